// A new user's first print: the seed Core.db as built, the main window, New, Import of a
// closed part, one of the three slicer windows on its default profile, its Slice button,
// then the main window's Save GCode; no message box on the way, and the file reads as a
// printer reads it: heated before it extrudes (an UltiGCode printer heats itself), every value in range,
// default printer's bed, and solid skins on a closed part.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSqlTableModel>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include "adaptive/AdaptiveSliceDialog.h"
#include "slicing/QuickSlicer.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/SupportConfiguration.h"
#include "slicing/infill/ConcentricInfill.h"
#include "slicing/infill/GridLineInfill.h"
#include "slicing/infill/HexInfill.h"
#include "slicing/infill/InfillKind.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "support/LogCapture.h"
#include "tables/ProfileTables.h"
#include "support/GCodeReader.h"
#include "support/PopupMenus.h"
#include "support/TestPaths.h"
#include "tests/app/SlicedWindow.h"
#include "tests/dialogs/DialogTestTools.h"
#include "ui_extruderConfiguration.h"
#include "ui_MainWindow.h"
#include "ui_adaptiveSlicer.h"
#include "ui_quickSlice.h"
#include "ui_slice.h"

namespace {

constexpr double kBedMm = 200.0;          // the seed printer's square bed
constexpr double kFilamentMm = 1.75;      // and its filament
constexpr const char* kPart = "objects/gearwheel.bin.stl";

// A binary STL of a sphere of radius `r` mm standing on z = 0, outward facets.
std::string sphereStl(double r)
{
    const int stacks = 32, slices = 64;
    std::vector<std::array<float, 9>> facets;
    auto p = [&](int i, int j) {
        const double theta = M_PI * i / stacks, phi = 2.0 * M_PI * j / slices;
        return std::array<double, 3>{r * std::sin(theta) * std::cos(phi), r * std::sin(theta) * std::sin(phi),
                                     r + r * std::cos(theta)};
    };
    auto add = [&](const std::array<double, 3>& a, const std::array<double, 3>& b, const std::array<double, 3>& c) {
        facets.push_back({float(a[0]), float(a[1]), float(a[2]), float(b[0]), float(b[1]), float(b[2]), float(c[0]),
                          float(c[1]), float(c[2])});
    };
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            const auto a = p(i, j), b = p(i + 1, j), c = p(i + 1, j + 1), d = p(i, j + 1);
            if (i != stacks - 1)
                add(a, b, c);
            if (i != 0)
                add(a, c, d);
        }
    std::string bytes(80, '\0');
    const uint32_t count = uint32_t(facets.size());
    bytes.append(reinterpret_cast<const char*>(&count), 4);
    for (const auto& f : facets) {
        const float normal[3] = {0.0f, 0.0f, 0.0f};
        bytes.append(reinterpret_cast<const char*>(normal), sizeof normal);
        bytes.append(reinterpret_cast<const char*>(f.data()), sizeof(float) * 9);
        bytes.append(2, '\0');
    }
    return bytes;
}

// The enclosed volume of a binary STL (mm³), from the signed tetrahedra of its facets.
double stlVolume(const std::string& bytes)
{
    if (bytes.size() < 84)
        return 0.0;
    uint32_t count = 0;
    std::memcpy(&count, bytes.data() + 80, 4);
    double volume = 0.0;
    for (uint32_t i = 0; i < count && 84 + 50 * size_t(i + 1) <= bytes.size(); ++i) {
        float v[12];
        std::memcpy(v, bytes.data() + 84 + 50 * size_t(i), sizeof v);
        const float* a = v + 3;
        const float* b = v + 6;
        const float* c = v + 9;
        volume += (double(a[0]) * (double(b[1]) * c[2] - double(b[2]) * c[1])
                   - double(a[1]) * (double(b[0]) * c[2] - double(b[2]) * c[0])
                   + double(a[2]) * (double(b[0]) * c[1] - double(b[1]) * c[0]))
                  / 6.0;
    }
    return std::fabs(volume);
}

// The highest Z of a binary STL's vertices (mm).
double stlTop(const std::string& bytes)
{
    if (bytes.size() < 84)
        return 0.0;
    uint32_t count = 0;
    std::memcpy(&count, bytes.data() + 80, 4);
    double top = 0.0;
    for (uint32_t i = 0; i < count && 84 + 50 * size_t(i + 1) <= bytes.size(); ++i) {
        float v[12];
        std::memcpy(v, bytes.data() + 84 + 50 * size_t(i), sizeof v);
        top = std::max({top, double(v[5]), double(v[8]), double(v[11])});
    }
    return top;
}

// Binary STL of closed boxes, each {x0, y0, z0, x1, y1, z1} in mm, outward facets.
std::string boxesStl(const std::vector<std::array<float, 6>>& boxes)
{
    std::string bytes(80, '\0');
    const uint32_t count = uint32_t(12 * boxes.size());
    bytes.append(reinterpret_cast<const char*>(&count), 4);
    for (const auto& b : boxes) {
        const auto corner = [&](int i) {
            return std::array<float, 3>{(i & 1) ? b[3] : b[0], (i & 2) ? b[4] : b[1], (i & 4) ? b[5] : b[2]};
        };
        // two triangles per face, counter-clockwise seen from outside
        const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& f : faces)
            for (const auto& t : {std::array<int, 3>{f[0], f[1], f[2]}, std::array<int, 3>{f[0], f[2], f[3]}}) {
                const float normal[3] = {0.0f, 0.0f, 0.0f};
                bytes.append(reinterpret_cast<const char*>(normal), sizeof normal);
                for (int k : t)
                    bytes.append(reinterpret_cast<const char*>(corner(k).data()), sizeof(float) * 3);
                bytes.append(2, '\0');
            }
    }
    return bytes;
}

// The value of `letter` on a command line, when it has one.
bool wordValue(const std::string& line, char letter, double& value)
{
    std::istringstream in(line);
    std::string word;
    in >> word;  // the command
    while (in >> word) {
        if (word[0] == ';')
            return false;
        if (word[0] == letter && word.size() > 1)
            return gcodereader::detail::parseNumber(word.substr(1), value);
    }
    return false;
}

// What a printer would refuse or misprint in the file, one text per fault. An UltiGCode
// printer (`printerHeats`) heats from its own material settings: no wait to find.
std::vector<std::string> rangeFaults(const std::string& text, int firstExtrusionLine,
                                     bool printerHeats)
{
    std::vector<std::string> faults;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    bool heatedAndWaited = false;
    while (std::getline(in, line)) {
        ++n;
        const std::string code = line.substr(0, line.find(';'));
        if (code.find("nan") != std::string::npos || code.find("inf") != std::string::npos)
            faults.push_back("line " + std::to_string(n) + ": not a number: " + line);
        std::istringstream words(code);
        std::string command;
        words >> command;
        double s = 0.0;
        const bool hasS = wordValue(code, 'S', s);
        if (command == "M104" || command == "M109" || command == "M140" || command == "M190") {
            if (hasS && (s < 0.0 || s > 300.0))
                faults.push_back("line " + std::to_string(n) + ": temperature out of range: " + line);
            if (command == "M109" && hasS && s >= 170.0 && n < firstExtrusionLine)
                heatedAndWaited = true;
        }
        if (command == "M106" && hasS && (s < 0.0 || s > 255.0))
            faults.push_back("line " + std::to_string(n) + ": fan out of range: " + line);
        double f = 0.0;
        if ((command == "G0" || command == "G1") && wordValue(code, 'F', f) && f <= 0.0)
            faults.push_back("line " + std::to_string(n) + ": feed rate not positive: " + line);
    }
    if (!heatedAndWaited && !printerHeats)
        faults.push_back("no heat-and-wait at 170 degrees or more before the first extrusion");
    return faults;
}

struct Dialect {
    const char* name;  // the text of the dialect box
    int index;
};

// The seed database's main window with the part imported.
class SeedRoadTest : public SlicedWindowTest {
protected:
    SeedRoadTest() : SlicedWindowTest(false, true) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SlicedWindowTest::SetUp());
        partFile = work("part.stl").toStdString();
        const std::string bytes = partBytes();
        ASSERT_FALSE(bytes.empty());
        writeFileBytes(partFile, bytes);
        partVolume = stlVolume(bytes);
        ASSERT_GT(partVolume, 500.0);
        partTop = stlTop(bytes);
        // File > Import Models, the part chosen in the file dialog
        answerNextFileDialog(QString::fromStdString(partFile));
        {
            LogCapture quiet;
            window.SlicerImportModel();
        }
        ASSERT_EQ(instanceCount(), 1u);
    }

    void TearDown() override
    {
        for (const ModalAnswerer::Box& box : answerer.boxes)
            ADD_FAILURE() << "a box on the road: " << box.title.toStdString() << ": " << box.text.toStdString();
        // the chosen dialect is an edit: no save question once the answerer is gone (a
        // window the road never opened was never made, nor is it now)
        if (viewer != nullptr)
            forgetSlicerDialogEdits(viewer);
    }

    // A click on the menu's title in the menu bar, then on the entry.
    void choose(QMenu* menu, QAction* entry) { popup::chooseFromMenuBar(window, menu, entry); }

    void click(QPushButton* button)
    {
        LogCapture quiet;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The adaptive window's "Generate Detailed Slicer Profile", then its "Slice !": the
    // detailed window comes up holding the handed ranges.
    SliceDialog* handOverAdaptive()
    {
        {
            LogCapture quiet;
            window.ui->actionSlicerAdaptative->trigger();
        }
        AdaptiveSliceDialog* adaptive = viewer->adaptiveSliceDialog;
        if (adaptive == nullptr)
            return nullptr;
        EXPECT_TRUE(adaptive->isVisible());
        click(adaptive->ui.GenerateDetailedSlicerProfile);
        click(adaptive->ui.Slice);
        return viewer->sliceDialog;
    }

    // Save GCode of the main window, then the checks of a printable file.
    void saveAndRead(QAction* save, const std::string& name)
    {
        answerNextFileDialog(work(name));
        {
            LogCapture quiet;
            save->trigger();
        }
        const QString saved = work(name + ".gcode");
        ASSERT_TRUE(QFile::exists(saved));
        // kept for a look or a measurement when asked
        if (!qEnvironmentVariableIsEmpty("ROAD_GCODE_DIR")) {
            const QString kept = qEnvironmentVariable("ROAD_GCODE_DIR") + "/" + QString::fromStdString(name) + ".gcode";
            QFile::remove(kept);
            QFile::copy(saved, kept);
        }
        const std::string text = readFileBytes(saved.toStdString());
        const gcodereader::Report report = gcodereader::readGCode(text);
        EXPECT_TRUE(report.ok()) << report.errorText();
        ASSERT_FALSE(report.extrusions.empty());
        const bool ultiGCode = writesUltiGCode();
        // the reader takes an UltiGCode file's E as cubic millimetres by its flavour line
        ASSERT_EQ(report.flavor, ultiGCode ? "UltiGCode" : "") << text.substr(0, 400);
        for (const std::string& fault : rangeFaults(text, report.extrusions.front().line, ultiGCode))
            ADD_FAILURE() << fault;
        // every tool the file selects or describes is named, and the one tool is never changed
        EXPECT_EQ(text.find("state.currentTool was NULL"), std::string::npos);
        EXPECT_EQ(text.find(";Tool = \n"), std::string::npos);
        EXPECT_EQ(text.find("; Change from current tool"), std::string::npos);
        EXPECT_EQ(text.find("; Warning no GCODE Provided for this toolChange"), std::string::npos);
        EXPECT_EQ(report.toolsUsed, (std::set<std::string>{"T0"}));
        int outside = 0;
        for (const gcodereader::Extrusion& e : report.extrusions)
            outside += e.x < 0.0 || e.x > kBedMm || e.y < 0.0 || e.y > kBedMm;
        EXPECT_EQ(outside, 0) << "extrusions off the bed, first at X" << report.extrusions.front().x << " Y"
                              << report.extrusions.front().y;
        double laid = 0.0;
        for (const auto& tool : ultiGCode ? report.extrudedMm3 : report.extrudedMm)
            laid += ultiGCode ? tool.second : tool.second * M_PI * kFilamentMm * kFilamentMm / 4.0;
        // a closed part at 20 % with solid skins and two walls lays well above 0.3 of its volume
        const double volume = partVolume * double(instanceCount());
        EXPECT_GE(laid, 0.3 * volume) << laid << " of " << volume << " mm3";
        if (!featuresOn)
            EXPECT_LE(laid, 1.2 * volume) << laid << " of " << volume << " mm3";
        // a raft lifts the part
        if (featuresOn) {
            EXPECT_GE(report.highestPrinted(), partTop - 0.3);
            EXPECT_LE(report.highestPrinted(), partTop + 3.0);
        } else {
            EXPECT_NEAR(report.highestPrinted(), partTop, 0.3);
        }
        // the start primes the nozzle with a line on the bed, clear of what the slices print
        {
            double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9, primeMm = 0.0;
            for (const gcodereader::Extrusion& e : report.extrusions)
                if (e.block >= 0)
                    x0 = std::min(x0, e.x), y0 = std::min(y0, e.y), x1 = std::max(x1, e.x), y1 = std::max(y1, e.y);
            for (const gcodereader::Extrusion& e : report.extrusions)
                if (e.block < 0) {
                    primeMm += e.lengthMm;
                    EXPECT_FALSE(e.x > x0 - 1.0 && e.x < x1 + 1.0 && e.y > y0 - 1.0 && e.y < y1 + 1.0)
                        << "the prime line at line " << e.line << " runs into the print";
                }
            EXPECT_GE(primeMm, 50.0);
        }
        // the end leaves the printer safe: heaters (an UltiGCode printer's are its own) and
        // fan off, the nozzle lifted clear of the part, the motors released
        if (!ultiGCode) {
            EXPECT_FALSE(report.nozzleTarget.empty());
            for (const auto& [tool, target] : report.nozzleTarget)
                EXPECT_EQ(target, 0.0) << tool;
            EXPECT_EQ(report.bedTarget, 0.0);
        }
        EXPECT_EQ(report.endFan, 0.0);
        EXPECT_GE(report.endZ, report.highestPrinted() + 5.0);
        EXPECT_TRUE(report.motorsReleased);
        lastReport = report;
        lastText = text;
    }

    // Supports, raft and brim around the part: more than its volume is laid.
    bool featuresOn = false;
    gcodereader::Report lastReport; // what the last saveAndRead read
    std::string lastText;

    // Whether the window was set to write UltiGCode (its E in cubic millimetres).
    virtual bool writesUltiGCode() const { return false; }

    // The STL file imported; the gear wheel of the test meshes, 8 mm tall (ROAD_PART_STL
    // names another file, for a measurement on the same road).
    virtual std::string partBytes() const
    {
        if (!qEnvironmentVariableIsEmpty("ROAD_PART_STL"))
            return readFileBytes(qEnvironmentVariable("ROAD_PART_STL").toStdString());
        return readFileBytes(stlModel(kPart));
    }
    double partTop = 0.0; // mm, from the file

    std::string partFile;
    double partVolume = 0.0;
};

class DefaultRoadTest : public SeedRoadTest, public testing::WithParamInterface<Dialect> {
protected:
    bool writesUltiGCode() const override { return GetParam().index == 2; }

    void chooseDialect(QComboBox* box)
    {
        box->setCurrentIndex(GetParam().index);
        ASSERT_EQ(box->currentText(), GetParam().name);
    }
};

}  // namespace

TEST_P(DefaultRoadTest, TheQuickSlicer)
{
    {
        LogCapture quiet;
        window.ui->actionSlicerQuintrel->trigger();
    }
    QuickSliceDialog* quick = viewer->quickSliceDialog;
    ASSERT_NE(quick, nullptr);
    ASSERT_TRUE(quick->profileLoaded);
    // the support densities as the profile stores them
    EXPECT_EQ(quick->globalEntry.ui->SupportBedInfillPercentage->text(), "15");
    EXPECT_EQ(quick->globalEntry.ui->SupportObjInfillPercentage->text(), "15");
    chooseDialect(quick->globalEntry.ui->gcodeDialect);
    click(quick->globalEntry.ui->pushButtonSlice);
    ASSERT_NE(quick->quickSlicer, nullptr);
    ASSERT_TRUE(window.ui->actionQuickSliceSaveGCode->isEnabled());
    saveAndRead(window.ui->actionQuickSliceSaveGCode, std::string("quick-") + GetParam().name);
}

TEST_P(DefaultRoadTest, TheDetailedSlicer)
{
    {
        LogCapture quiet;
        window.ui->actionSlicerSlice->trigger();
    }
    SliceDialog* detailed = viewer->sliceDialog;
    ASSERT_NE(detailed, nullptr);
    ASSERT_TRUE(detailed->form.window->isVisible());
    chooseDialect(detailed->form.ui.gcodeDialect);
    click(detailed->form.ui.pushButtonSlice);
    ASSERT_NE(detailed->slicer, nullptr);
    saveAndRead(window.ui->actionSliceSaveGCode, std::string("detailed-") + GetParam().name);
}

TEST_P(DefaultRoadTest, TheAdaptiveSlicer)
{
    SliceDialog* detailed = handOverAdaptive();
    ASSERT_NE(detailed, nullptr);
    chooseDialect(detailed->form.ui.gcodeDialect);
    click(detailed->form.ui.pushButtonSlice);
    ASSERT_NE(detailed->slicer, nullptr);
    saveAndRead(window.ui->actionSliceSaveGCode, std::string("adaptive-") + GetParam().name);
}

// Two parts handed over: each slices with its own set, the form shows the second one's,
// and the dialect chosen there is the whole file's.
TEST_P(DefaultRoadTest, TheAdaptiveSlicerWithTwoParts)
{
    answerNextFileDialog(QString::fromStdString(partFile));
    {
        LogCapture quiet;
        window.SlicerImportModel();
    }
    ASSERT_EQ(instanceCount(), 2u);
    SliceDialog* detailed = handOverAdaptive();
    ASSERT_NE(detailed, nullptr);
    ASSERT_EQ(detailed->meshEntries.size(), 2u);
    chooseDialect(detailed->form.ui.gcodeDialect);
    click(detailed->form.ui.pushButtonSlice);
    ASSERT_NE(detailed->slicer, nullptr);
    saveAndRead(window.ui->actionSliceSaveGCode, std::string("adaptive-two-") + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Dialects, DefaultRoadTest, testing::Values(Dialect{"RepRap", 0}, Dialect{"UltiGCode", 2}),
                         [](const testing::TestParamInfo<Dialect>& info) { return std::string(info.param.name); });

namespace {

// Jobs that cannot print, on the same road: refused before they start in one box, and
// neither the status bar nor the save calls them a success.
class RefusedRoadTest : public SeedRoadTest {
protected:
    // The tabs that hold `w` brought forward, as the user's clicks on them would.
    static QWidget* reveal(QWidget* w)
    {
        for (QWidget* child = w; child != nullptr && child->parentWidget() != nullptr;
             child = child->parentWidget())
            if (auto* stack = qobject_cast<QStackedWidget*>(child->parentWidget()))
                if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                    tabs->setCurrentWidget(child);
        return w;
    }
    bool typeInto(QLineEdit* field, const QString& text, QWidget* next)
    {
        return dialogtesttools::typeThenLeave(qobject_cast<QLineEdit*>(reveal(field)), text, next);
    }
    // The extruder dialog its button opens, the tool and its tool-change code typed, OK.
    void typeTool(QPushButton* opener, ExtruderDialog* dialog, const QString& tool, const QString& change)
    {
        ASSERT_NE(dialog, nullptr);
        click(qobject_cast<QPushButton*>(reveal(opener)));
        ASSERT_TRUE(dialog->isVisible());
        Ui_extruderConfiguration* f = dialog->form();
        ASSERT_TRUE(typeInto(f->tool, tool, f->toolChange));
        f->toolChange->setFocus();
        QTest::keyClick(f->toolChange, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(f->toolChange, Qt::Key_Delete);
        QTest::keyClicks(f->toolChange, change);
        click(f->buttonBox->button(QDialogButtonBox::Ok));
        ASSERT_FALSE(dialog->isVisible());
        ASSERT_EQ(f->tool->text(), tool);
    }

    // The detailed window's first range into its form (its row clicked, then "Edit" of the
    // table's menu); the part's tool cleared and T1 set on the bed pillars.
    void clearToolBesideT1(SliceDialog* detailed)
    {
        QTableWidget* rows = detailed->form.ui.layerWidget;
        ASSERT_GE(rows->rowCount(), 1);
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(rows->item(0, 0)).center());
        {
            LogCapture quiet;
            popup::withMenu([&] { emit rows->customContextMenuRequested(QPoint(5, 5)); }, [](QMenu*) {}, "Edit");
        }
        auto& dialogs = detailed->form.extruderDialogs;
        ASSERT_NO_FATAL_FAILURE(typeTool(detailed->form.ui.infillExtruderConfiguration, dialogs[0], "", ""));
        ASSERT_NO_FATAL_FAILURE(
            typeTool(detailed->form.ui.SupportBedPillarsInfillExtruderConfiguration, dialogs[8], "T1", "T1"));
    }

    QuickSliceDialog* openQuick()
    {
        LogCapture quiet;
        window.ui->actionSlicerQuintrel->trigger();
        return viewer->quickSliceDialog;
    }
    SliceDialog* openDetailed()
    {
        LogCapture quiet;
        window.ui->actionSlicerSlice->trigger();
        return viewer->sliceDialog;
    }
    // The hand-over, the adaptive window then put away as a user closes it.
    SliceDialog* handOverAndCloseAdaptive()
    {
        SliceDialog* detailed = handOverAdaptive();
        if (AdaptiveSliceDialog* adaptive = viewer->adaptiveSliceDialog) {
            adaptive->setModified(false);
            adaptive->hide();
        }
        return detailed;
    }
    // Save GCode writes nothing: no file, whatever the action shows, and one box says so.
    void expectNoFileSaved(QAction* save, const std::string& name)
    {
        answerNextFileDialog(work(name));
        {
            LogCapture quiet;
            save->trigger();  // runs the save even while the action shows disabled
        }
        EXPECT_FALSE(QFile::exists(work(name + ".gcode")));
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_TRUE(answerer.boxes[0].text.contains("No file was written.")) << answerer.boxes[0].text.toStdString();
        answerer.boxes.clear();
    }

    // The one box of a refused job, holding `line`; then the boxes are done with.
    void expectOneRefusal(const QString& line)
    {
        ASSERT_EQ(answerer.boxes.size(), 1u) << (answerer.boxes.empty() ? "no box" : answerer.boxes[0].text.toStdString());
        EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(answerer.boxes[0].text.startsWith("This job cannot be printed:\n"))
            << answerer.boxes[0].text.toStdString();
        EXPECT_TRUE(answerer.boxes[0].text.contains(line)) << answerer.boxes[0].text.toStdString();
        answerer.boxes.clear();
        EXPECT_EQ(window.statusBar()->currentMessage(), "Not sliced: the job cannot be printed");
    }
};

}  // namespace

// One extra tool on the bed pillars while the part's own tool is left empty: T1 would print
// the whole part. The detailed slicer (on its own profile and on the ranges the adaptive
// slicer handed it) and the quick slicer refuse it in one box and leave nothing to save.
TEST_F(RefusedRoadTest, AnEmptyToolBesideASecondToolIsRefusedInEveryWindow)
{
    const QString line = "has no tool while the job also prints with T1: name the tool it prints with";
    struct Case {
        const char* name;
        std::function<SliceDialog*()> open;
    };
    const Case cases[] = {{"detailed", [this] { return openDetailed(); }},
                          {"adaptive", [this] { return handOverAndCloseAdaptive(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SliceDialog* detailed = c.open();
        ASSERT_NE(detailed, nullptr);
        ASSERT_TRUE(detailed->form.window->isVisible());
        ASSERT_NO_FATAL_FAILURE(clearToolBesideT1(detailed));
        click(detailed->form.ui.pushButtonSlice);
        ASSERT_NO_FATAL_FAILURE(expectOneRefusal(line));
        EXPECT_EQ(detailed->slicer, nullptr);
        expectNoFileSaved(window.ui->actionSliceSaveGCode, std::string("refused-") + c.name);
        detailed->setModified(false);
        detailed->form.window->hide();
    }

    QuickSliceDialog* quick = openQuick();
    ASSERT_NE(quick, nullptr);
    Ui_quickSlice* f = quick->globalEntry.ui;
    ASSERT_TRUE(typeInto(f->gCodeTool, "", f->gCodeToolChange));
    ASSERT_NO_FATAL_FAILURE(typeTool(f->SupportBedPillarsInfillExtruderConfiguration,
                                     quick->globalEntry.supportBedPillarsExtruderDialog, "T1", "T1"));
    click(f->pushButtonSlice);
    ASSERT_NO_FATAL_FAILURE(expectOneRefusal(line));
    EXPECT_EQ(quick->quickSlicer, nullptr);
    expectNoFileSaved(window.ui->actionQuickSliceSaveGCode, "refused-quick");
}

// A zero filament diameter and a missing tool together: both in the one box of the quick slicer.
TEST_F(RefusedRoadTest, TheQuickSlicerListsEveryProblemInOneBox)
{
    QuickSliceDialog* quick = openQuick();
    ASSERT_NE(quick, nullptr);
    Ui_quickSlice* f = quick->globalEntry.ui;
    ASSERT_TRUE(typeInto(f->FilamentDiameter, "0", f->FilamentExtruderFlow));
    ASSERT_TRUE(typeInto(f->AllPrintSpeed, "0", f->XYMoveSpeed));
    ASSERT_TRUE(typeInto(f->gCodeTool, "", f->gCodeToolChange));
    ASSERT_NO_FATAL_FAILURE(typeTool(f->SupportBedPillarsInfillExtruderConfiguration,
                                     quick->globalEntry.supportBedPillarsExtruderDialog, "T1", "T1"));
    click(f->pushButtonSlice);
    ASSERT_EQ(answerer.boxes.size(), 1u);
    const QString text = answerer.boxes[0].text;
    for (const char* line : {"Extruder: the extruder has no filament diameter",
                             "Extruder: the extruder has no print speed",
                             "has no tool while the job also prints with T1"})
        EXPECT_TRUE(text.contains(line)) << line << " in " << text.toStdString();
    ASSERT_NO_FATAL_FAILURE(expectOneRefusal("Extruder: the extruder has no filament diameter"));
    EXPECT_EQ(quick->quickSlicer, nullptr);
}

// On the seed's one-tool printer a feature left without a tool prints with that tool: no box,
// and the file uses T0 alone.
TEST_F(RefusedRoadTest, AnEmptyToolOnAOneToolJobPrintsWithThatTool)
{
    QuickSliceDialog* quick = openQuick();
    ASSERT_NE(quick, nullptr);
    Ui_quickSlice* f = quick->globalEntry.ui;
    ASSERT_TRUE(typeInto(f->gCodeTool, "", f->gCodeToolChange));
    click(f->pushButtonSlice);
    EXPECT_TRUE(answerer.boxes.empty()) << (answerer.boxes.empty() ? "" : answerer.boxes[0].text.toStdString());
    ASSERT_NE(quick->quickSlicer, nullptr);
    saveAndRead(window.ui->actionQuickSliceSaveGCode, "one-tool-quick");

    SliceDialog* detailed = openDetailed();
    ASSERT_NE(detailed, nullptr);
    ASSERT_NO_FATAL_FAILURE(
        typeTool(detailed->form.ui.infillExtruderConfiguration, detailed->form.extruderDialogs[0], "", ""));
    click(detailed->form.ui.pushButtonSlice);
    EXPECT_TRUE(answerer.boxes.empty()) << (answerer.boxes.empty() ? "" : answerer.boxes[0].text.toStdString());
    ASSERT_NE(detailed->slicer, nullptr);
    saveAndRead(window.ui->actionSliceSaveGCode, "one-tool-detailed");
    detailed->setModified(false);
}

// A Slice that is refused after one that printed: the window shows settings that were not
// sliced, so the earlier result is no longer saved as if it were theirs.
TEST_F(RefusedRoadTest, ARefusedSliceLeavesNoEarlierResultToSave)
{
    const auto expectNothingToSave = [&](QAction* save, const std::string& name) {
        EXPECT_FALSE(save->isEnabled());
        expectNoFileSaved(save, name);
    };

    QuickSliceDialog* quick = openQuick();
    ASSERT_NE(quick, nullptr);
    Ui_quickSlice* f = quick->globalEntry.ui;
    click(f->pushButtonSlice);
    ASSERT_TRUE(answerer.boxes.empty()) << answerer.boxes[0].text.toStdString();
    ASSERT_NE(quick->quickSlicer, nullptr);
    EXPECT_TRUE(window.ui->actionQuickSliceSaveGCode->isEnabled());
    ASSERT_EQ(openQuick(), quick);  // a Slice that printed hides the window
    ASSERT_TRUE(typeInto(f->FilamentDiameter, "0", f->FilamentExtruderFlow));
    click(f->pushButtonSlice);
    ASSERT_NO_FATAL_FAILURE(expectOneRefusal("Extruder: the extruder has no filament diameter"));
    EXPECT_EQ(quick->quickSlicer, nullptr);
    expectNothingToSave(window.ui->actionQuickSliceSaveGCode, "stale-quick");

    SliceDialog* detailed = openDetailed();
    ASSERT_NE(detailed, nullptr);
    click(detailed->form.ui.pushButtonSlice);
    ASSERT_TRUE(answerer.boxes.empty()) << answerer.boxes[0].text.toStdString();
    ASSERT_NE(detailed->slicer, nullptr);
    EXPECT_TRUE(window.ui->actionSliceSaveGCode->isEnabled());
    ASSERT_EQ(openDetailed(), detailed);
    ASSERT_TRUE(detailed->form.window->isVisible());
    ASSERT_NO_FATAL_FAILURE(clearToolBesideT1(detailed));
    // refused before the one question a re-slice asks
    click(detailed->form.ui.pushButtonSlice);
    ASSERT_NO_FATAL_FAILURE(expectOneRefusal("has no tool while the job also prints with T1"));
    EXPECT_EQ(detailed->slicer, nullptr);
    expectNothingToSave(window.ui->actionSliceSaveGCode, "stale-detailed");
    detailed->setModified(false);
}

// Settings that lay no filament: reported, not "Slicing Complete", and the save writes no
// empty file.
TEST_F(RefusedRoadTest, ASliceThatLaysNoFilamentIsReportedAndNotSaved)
{
    QuickSliceDialog* quick = openQuick();
    ASSERT_NE(quick, nullptr);
    Ui_quickSlice* f = quick->globalEntry.ui;
    ASSERT_TRUE(typeInto(f->InsetsCount, "0", f->LayerIncrement));
    for (QComboBox* type : {f->InfillType, f->TopInfillType, f->BottomInfillType}) {
        const int none = type->findText("None");
        ASSERT_GE(none, 0);
        reveal(type)->setFocus();
        type->setCurrentIndex(none);
    }
    if (reveal(f->Skirt) && f->Skirt->isChecked())
        QTest::mouseClick(f->Skirt, Qt::LeftButton, {}, QPoint(2, f->Skirt->height() / 2));
    ASSERT_FALSE(f->Skirt->isChecked());
    click(f->pushButtonSlice);
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(answerer.boxes[0].text.startsWith("The slice lays no filament")) << answerer.boxes[0].text.toStdString();
    answerer.boxes.clear();
    EXPECT_EQ(window.statusBar()->currentMessage(), "Nothing to print: the slice lays no filament");
    ASSERT_NE(quick->quickSlicer, nullptr);
    expectNoFileSaved(window.ui->actionQuickSliceSaveGCode, "empty-quick");
}

// A printer added in one slicer window is listed at once by every other window that shows
// printers, and a printer deleted in another goes from all of them.
TEST_F(SeedRoadTest, APrinterAddedOrDeletedInOneWindowIsListedByEveryOther)
{
    {
        LogCapture quiet;
        window.ui->actionSlicerQuintrel->trigger();
        window.ui->actionSlicerSlice->trigger();
        window.ui->actionSlicerAdaptative->trigger();
        window.SettingsPrinters();
    }
    ASSERT_NE(viewer->quickSliceDialog, nullptr);
    ASSERT_NE(viewer->sliceDialog, nullptr);
    ASSERT_NE(viewer->adaptiveSliceDialog, nullptr);
    auto* inner = qobject_cast<QTabWidget*>(window.tabs->currentWidget());
    ASSERT_NE(inner, nullptr);
    PrinterTable* const tables[] = {viewer->quickSliceDialog->printerTable, viewer->sliceDialog->printerTable,
                                    viewer->adaptiveSliceDialog->printerTable,
                                    qobject_cast<PrinterTable*>(inner->widget(0))};
    const char* const names[] = {"quick", "detailed", "adaptive", "settings"};
    for (PrinterTable* table : tables)
        ASSERT_NE(table, nullptr);
    const int before = tables[0]->model->rowCount();
    ASSERT_GE(before, 1);
    const auto expectRows = [&](int rows) {
        for (size_t t = 0; t < std::size(tables); ++t)
            EXPECT_EQ(tables[t]->model->rowCount(), rows) << names[t];
    };
    expectRows(before);

    PrinterTable* quick = tables[0];
    {
        LogCapture quiet;
        popup::withMenu([&] { emit quick->customContextMenuRequested(QPoint(5, 5)); }, [](QMenu*) {},
                        "Add New Entry");
    }
    expectRows(before + 1);
    // the windows keep the printer their user chose
    EXPECT_EQ(tables[1]->getCurrentName(), "200 mm RepRap");

    PrinterTable* detailed = tables[1];
    detailed->window()->show();
    const QModelIndex added = detailed->model->index(before, 1);
    detailed->scrollTo(added);
    QTest::mouseClick(detailed->viewport(), Qt::LeftButton, {}, detailed->visualRect(added).center());
    ASSERT_EQ(detailed->getCurrentPk(), detailed->model->record(before).value(0).toLongLong());
    answerer.answers = {QMessageBox::Yes};
    {
        LogCapture quiet;
        popup::withMenu([&] { emit detailed->customContextMenuRequested(QPoint(5, 5)); }, [](QMenu*) {},
                        "Delete Entry");
    }
    EXPECT_EQ(answerer.boxes.size(), 1u);  // the question
    answerer.boxes.clear();
    expectRows(before);
    EXPECT_EQ(tables[2]->getCurrentName(), "200 mm RepRap");
}

// A new tab builds none of the three slicer windows, nor does an import; each Slicer menu
// entry builds its own window alone, which lists the part imported before it was made and
// slices it to a file that reads back. A window opened again is the one made first, with
// what it held, and all three go with their tab.
TEST_F(SeedRoadTest, EachSlicerWindowIsBuiltByItsOwnMenuEntryAndSlicesThePlate)
{
    struct Built {
        int quick, detailed, adaptive;
        bool operator==(const Built& o) const
        {
            return quick == o.quick && detailed == o.detailed && adaptive == o.adaptive;
        }
    };
    const auto built = [this] {
        return Built{int(viewer->findChildren<QuickSliceDialog*>().size()),
                     int(viewer->findChildren<SliceDialog*>().size()),
                     int(viewer->findChildren<AdaptiveSliceDialog*>().size())};
    };
    const auto said = [](const Built& b) {
        return std::to_string(b.quick) + " quick, " + std::to_string(b.detailed) + " detailed, " +
               std::to_string(b.adaptive) + " adaptive";
    };
    Ui::MainWindow& ui = *window.ui;
    ASSERT_TRUE(built() == (Built{0, 0, 0})) << said(built());
    EXPECT_FALSE(ui.actionQuickSliceSaveGCode->isEnabled());
    EXPECT_FALSE(ui.actionSliceSaveGCode->isEnabled());
    Ogre::ManualObject* part = viewer->meshList.entries.at(0).instances.at(0);
    ASSERT_NE(part, nullptr);

    // the part's one mesh item with its instance, in a tree the plate filled before
    using Items = std::map<Ogre::ManualObject*, QTreeWidgetItem*>;
    const auto expectPartListed = [part](QTreeWidget* tree, const Items& items) {
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        ASSERT_EQ(tree->topLevelItem(0)->childCount(), 1);
        const auto found = items.find(part);
        ASSERT_NE(found, items.end());
        EXPECT_EQ(found->second, tree->topLevelItem(0)->child(0));
        EXPECT_EQ(found->second->text(0), "New instance");
    };

    // the quick slicer
    ASSERT_NO_FATAL_FAILURE(choose(ui.menuSlicer, ui.actionSlicerQuintrel));
    ASSERT_TRUE(built() == (Built{1, 0, 0})) << said(built());
    QPointer<QuickSliceDialog> quick(viewer->findChild<QuickSliceDialog*>());
    EXPECT_TRUE(quick->window->isVisible());
    EXPECT_TRUE(quick->profileLoaded);
    ASSERT_NO_FATAL_FAILURE(expectPartListed(quick->cfgTreeMeshes, quick->objectItems));
    click(quick->globalEntry.ui->pushButtonSlice);
    ASSERT_NE(quick->quickSlicer, nullptr);
    ASSERT_NO_FATAL_FAILURE(saveAndRead(ui.actionQuickSliceSaveGCode, "quick-on-demand"));
    quick->window->hide();

    // the detailed slicer
    ASSERT_NO_FATAL_FAILURE(choose(ui.menuSlicer, ui.actionSlicerSlice));
    ASSERT_TRUE(built() == (Built{1, 1, 0})) << said(built());
    QPointer<SliceDialog> detailed(viewer->findChild<SliceDialog*>());
    EXPECT_TRUE(detailed->form.window->isVisible());
    ASSERT_NO_FATAL_FAILURE(expectPartListed(detailed->form.ui.cfgTreeMeshes, detailed->instanceItems));
    click(detailed->form.ui.pushButtonSlice);
    ASSERT_NE(detailed->slicer, nullptr);
    ASSERT_NO_FATAL_FAILURE(saveAndRead(ui.actionSliceSaveGCode, "detailed-on-demand"));
    detailed->form.window->hide();

    // the adaptive slicer, handing its ranges to the detailed one made before
    ASSERT_NO_FATAL_FAILURE(choose(ui.menuSlicer, ui.actionSlicerAdaptative));
    ASSERT_TRUE(built() == (Built{1, 1, 1})) << said(built());
    QPointer<AdaptiveSliceDialog> adaptive(viewer->findChild<AdaptiveSliceDialog*>());
    EXPECT_TRUE(adaptive->isVisible());
    click(adaptive->ui.GenerateDetailedSlicerProfile);
    click(adaptive->ui.Slice);
    EXPECT_EQ(viewer->findChild<SliceDialog*>(), detailed.data());
    EXPECT_TRUE(detailed->form.window->isVisible());
    // the result of the first slice went with the ranges it was sliced from: nothing asked
    EXPECT_EQ(detailed->slicer, nullptr);
    click(detailed->form.ui.pushButtonSlice);
    EXPECT_TRUE(answerer.boxes.empty()) << answerer.boxes[0].text.toStdString();
    answerer.boxes.clear();
    ASSERT_NE(detailed->slicer, nullptr);
    ASSERT_NO_FATAL_FAILURE(saveAndRead(ui.actionSliceSaveGCode, "adaptive-on-demand"));
    adaptive->hide();
    detailed->form.window->hide();

    // opened again: the same window, still holding its result
    const std::shared_ptr<QuickSlicer> result = quick->quickSlicer;
    ASSERT_NO_FATAL_FAILURE(choose(ui.menuSlicer, ui.actionSlicerQuintrel));
    EXPECT_TRUE(built() == (Built{1, 1, 1})) << said(built());
    EXPECT_EQ(viewer->findChild<QuickSliceDialog*>(), quick.data());
    EXPECT_TRUE(quick->window->isVisible());
    EXPECT_EQ(quick->quickSlicer, result);
    EXPECT_TRUE(ui.actionQuickSliceSaveGCode->isEnabled());

    // the tab's close button and Yes: the three windows go with it
    quick->setModified(false);
    detailed->setModified(false);
    adaptive->setModified(false);
    answerer.answers = {QMessageBox::Yes};
    QTabBar* bar = window.tabs->tabBar();
    QWidget* close = bar->tabButton(window.tabs->indexOf(viewer), QTabBar::RightSide);
    ASSERT_NE(close, nullptr);
    {
        LogCapture quiet;
        QTest::mouseClick(close, Qt::LeftButton);
    }
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, "Closing tab");
    answerer.boxes.clear();
    EXPECT_EQ(window.tabs->count(), 0);
    viewer = nullptr;
    EXPECT_TRUE(quick.isNull());
    EXPECT_TRUE(detailed.isNull());
    EXPECT_TRUE(adaptive.isNull());
}

namespace {

class SphereRoadTest : public SeedRoadTest {
protected:
    std::string partBytes() const override { return sphereStl(10.0); }
};

}  // namespace

// The adaptive slicer's hand-over on a sphere, whose slope runs through every angle:
// "Generate Detailed Slicer Profile", "Slice !", then the detailed "Slice !" slices the
// handed ranges at once, and the saved file prints the whole sphere.
TEST_F(SphereRoadTest, TheAdaptiveHandOverSlicesAtOnce)
{
    SliceDialog* detailed = handOverAdaptive();
    ASSERT_NE(detailed, nullptr);
    ASSERT_TRUE(detailed->form.window->isVisible());
    EXPECT_GE(detailed->form.ui.layerWidget->rowCount(), 1);
    click(detailed->form.ui.pushButtonSlice);
    ASSERT_NE(detailed->slicer, nullptr);
    saveAndRead(window.ui->actionSliceSaveGCode, "adaptive-sphere");
}

// The bed-pillars pattern a user picks in its infill dialog is the kind the form shows and
// the job's supports are built with (the dialog lists Hex before Concentric).
TEST_F(RefusedRoadTest, TheBedPillarsKindPickedIsTheKindSliced)
{
    QuickSliceDialog* quick = openQuick();
    ASSERT_NE(quick, nullptr);
    Ui_quickSlice* f = quick->globalEntry.ui;
    InfillDialog* pattern = quick->globalEntry.supportBedPillarsInfillDialog;
    ASSERT_NE(pattern, nullptr);
    for (QCheckBox* on : {f->SupportGenerateSupports, f->SupportGenerateBedSupports}) {
        if (!qobject_cast<QCheckBox*>(reveal(on))->isChecked())
            QTest::mouseClick(on, Qt::LeftButton, {}, QPoint(2, on->height() / 2));
        ASSERT_TRUE(on->isChecked()) << on->objectName().toStdString();
    }
    struct Case {
        const char* entry;  // the dialog's list
        const char* shown;  // the form's type box
        InfillKind kind;
        std::function<bool(const InfillBase2D*)> isPattern;
    };
    const Case cases[] = {
        {"Concentric", "Concentric", InfillKindConcentric,
         [](const InfillBase2D* p) { return dynamic_cast<const ConcentricInfill*>(p) != nullptr; }},
        {"Hex", "Hex", InfillKindHex, [](const InfillBase2D* p) { return dynamic_cast<const HexInfill*>(p) != nullptr; }},
        {"Grid", "Grid", InfillKindGridLine,
         [](const InfillBase2D* p) { return dynamic_cast<const GridLineInfill*>(p) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        ASSERT_EQ(openQuick(), quick);  // a Slice that printed hides the window
        click(qobject_cast<QPushButton*>(reveal(f->SupportBedPillarsInfillConfiguration)));
        ASSERT_TRUE(pattern->isVisible());
        QComboBox* list = pattern->form()->comboBox;
        QTest::mouseClick(list, Qt::LeftButton);  // the list opens
        ASSERT_TRUE(list->view()->isVisible());
        const int row = list->findText(c.entry);
        ASSERT_GE(row, 0);
        // the list's keys: to its top, down to the entry, Return
        QTest::keyClick(list->view(), Qt::Key_Home);
        for (int down = 0; down < row; ++down)
            QTest::keyClick(list->view(), Qt::Key_Down);
        QTest::keyClick(list->view(), Qt::Key_Return);
        ASSERT_EQ(list->currentText(), c.entry);
        click(pattern->form()->buttonBox->button(QDialogButtonBox::Ok));
        ASSERT_FALSE(pattern->isVisible());
        EXPECT_EQ(f->SupportBedInfillType->currentText(), c.shown);
        answerer.answers = {QMessageBox::Yes};  // the earlier result goes
        click(f->pushButtonSlice);
        for (const ModalAnswerer::Box& shown : answerer.boxes)
            EXPECT_EQ(shown.text, "Do you want to delete the current sliced project ?") << shown.text.toStdString();
        answerer.boxes.clear();
        ASSERT_NE(quick->quickSlicer, nullptr);
        const SlicerConfiguration* sliced = quick->quickSlicer->meshes.at(0)->instances.at(0)->configurations.at(0);
        ASSERT_NE(sliced->support, nullptr);
        EXPECT_EQ(sliced->support->bedPillars.infillKind, c.kind);
        EXPECT_TRUE(c.isPattern(sliced->support->bedPillars.infill.get()));
    }
}

namespace {

// Every feature a user switches on, on the seed's printer: a T part (a bar 20 x 6 x 3 mm on a
// 6 x 6 mm stem 8 mm high, whose wings need supports) with supports, raft and brim ticked in
// the window named by the parameter. The refused road's helpers reach the fields.
class FeatureRoadTest : public RefusedRoadTest, public testing::WithParamInterface<const char*> {
protected:
    FeatureRoadTest() { featuresOn = true; }
    std::string partBytes() const override { return boxesStl({{7, 0, 0, 13, 6, 8}, {0, 0, 8, 20, 6, 11}}); }

    void tick(std::initializer_list<QCheckBox*> boxes)
    {
        for (QCheckBox* on : boxes) {
            if (!qobject_cast<QCheckBox*>(reveal(on))->isChecked())
                QTest::mouseClick(on, Qt::LeftButton, {}, QPoint(2, on->height() / 2));
            ASSERT_TRUE(on->isChecked()) << on->objectName().toStdString();
        }
    }

    // The window's Slice with supports, raft and brim on, then its Save GCode.
    void sliceWithEveryFeature(const std::string& name)
    {
        const std::string which = GetParam();
        QAction* save = nullptr;
        if (which == "quick") {
            QuickSliceDialog* quick = openQuick();
            ASSERT_NE(quick, nullptr);
            Ui_quickSlice* f = quick->globalEntry.ui;
            ASSERT_NO_FATAL_FAILURE(tick({f->SupportGenerateSupports, f->SupportGenerateBedSupports, f->Raft, f->Brim}));
            click(f->pushButtonSlice);
            ASSERT_NE(quick->quickSlicer, nullptr);
            save = window.ui->actionQuickSliceSaveGCode;
        } else {
            SliceDialog* detailed = which == "detailed" ? openDetailed() : handOverAndCloseAdaptive();
            ASSERT_NE(detailed, nullptr);
            ASSERT_TRUE(detailed->form.window->isVisible());
            // the first range into the form: its row clicked, then "Edit" of the table's menu
            QTableWidget* rows = detailed->form.ui.layerWidget;
            ASSERT_GE(rows->rowCount(), 1);
            QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(rows->item(0, 0)).center());
            {
                LogCapture quiet;
                popup::withMenu([&] { emit rows->customContextMenuRequested(QPoint(5, 5)); }, [](QMenu*) {}, "Edit");
            }
            Ui_slice& f = detailed->form.ui;
            ASSERT_NO_FATAL_FAILURE(tick({f.SupportGenerateSupports, f.SupportGenerateBedSupports, f.Raft, f.Brim}));
            click(f.pushButtonSlice);
            ASSERT_NE(detailed->slicer, nullptr);
            save = window.ui->actionSliceSaveGCode;
        }
        ASSERT_NO_FATAL_FAILURE(saveAndRead(save, name + "-" + which));
    }
};

}  // namespace

// Raft, brim, skirt, supports and the part lay the filament of their line: 0.4 mm wide at
// their layer's height, on the printer's 1.75 mm filament; the fan stays off on the layer on
// the bed and comes on above it; the file's head tells its time and filament.
TEST_P(FeatureRoadTest, EveryFeatureLaysItsLineOnThePrintersFilamentWithoutFanOnTheBed)
{
    ASSERT_NO_FATAL_FAILURE(sliceWithEveryFeature("features"));
    const gcodereader::Report& r = lastReport;
    const double area = M_PI * kFilamentMm * kFilamentMm / 4.0;
    const double lineWidth = 0.4; // the seed's nozzle, every feature's width
    struct Kind {
        int moves = 0, off = 0;
        double worst = 1.0; // the ratio farthest from 1
        int line = 0;
    };
    std::map<std::string, Kind> kinds; // "raft", "first layer", "layers"
    int bedBlock = -1;                 // the first block that extrudes: the layer on the bed
    bool fanAbove = false;
    int fanOnBed = 0, fanLine = 0; // moves on the bed's layer with the fan on, the first one
    // the start code's prime line lies on the bed before the first slice; nothing else does
    int prefixEnd = 1;
    for (size_t at = 0; at < lastText.size() && lastText.compare(at, 17, ";End GCode Prefix") != 0;
         at = lastText.find('\n', at) + 1, ++prefixEnd)
        if (lastText.find('\n', at) == std::string::npos)
            break;
    double primed = 0.0;
    for (const gcodereader::Extrusion& e : r.extrusions) {
        if (e.line < prefixEnd) {
            primed += e.filamentMm;
            continue;
        }
        ASSERT_GE(e.block, 0) << "an extrusion before the first slice, line " << e.line;
        if (bedBlock < 0)
            bedBlock = e.block;
        const gcodereader::SliceBlock& b = r.blocks[size_t(e.block)];
        if (e.block == bedBlock) {
            if (e.fan != 0.0 && fanOnBed++ == 0)
                fanLine = e.line;
        } else
            fanAbove = fanAbove || e.fan > 0.0;
        if (e.lengthMm < 1.0)
            continue; // the written coordinates' rounding counts on short moves
        Kind& k = kinds[b.raft ? "raft" : b.layer == 0 ? "first layer" : "layers"];
        const double ratio = e.filamentMm / e.lengthMm / (lineWidth * b.zHeight / area);
        ++k.moves;
        k.off += std::fabs(ratio - 1.0) > 0.02;
        if (std::fabs(ratio - 1.0) > std::fabs(k.worst - 1.0))
            k.worst = ratio, k.line = e.line;
    }
    EXPECT_EQ(fanOnBed, 0) << fanOnBed << " moves on the layer on the bed with the fan on, first at line " << fanLine;
    EXPECT_TRUE(fanAbove) << "no fan above the layer on the bed";
    for (const char* kind : {"raft", "first layer", "layers"}) {
        const Kind& k = kinds[kind];
        EXPECT_GT(k.moves, 0) << kind;
        EXPECT_EQ(k.off, 0) << kind << ": " << k.off << " of " << k.moves << " moves off by more than 2 %, worst "
                            << k.worst << " of the line's filament at line " << k.line;
    }
    // supports under the wings: more is laid than the part holds
    double laid = 0.0;
    for (const auto& tool : r.extrudedMm)
        laid += tool.second;
    laid -= primed;
    EXPECT_GT(laid * area, partVolume);

    EXPECT_GT(r.estimatedSeconds, 0.0) << lastText.substr(0, 300);
    EXPECT_NEAR(r.estimatedFilamentMm, laid, 0.02 * laid);
    // the raft's time included: near the reader's trapezoids
    EXPECT_NEAR(r.estimatedSeconds, r.moveSeconds, 0.05 * r.moveSeconds);
}

INSTANTIATE_TEST_SUITE_P(Windows, FeatureRoadTest, testing::Values("quick", "detailed", "adaptive"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

namespace {

// A 20 mm cube: one island on every layer, whose paths a travel joins without leaving it.
class CombingRoadTest : public RefusedRoadTest {
protected:
    std::string partBytes() const override { return boxesStl({{0, 0, 0, 20, 20, 20}}); }

    // The quick window's Slice on its default profile, then its Save GCode read back.
    void sliceQuick(const std::string& name)
    {
        QuickSliceDialog* quick = openQuick();
        ASSERT_NE(quick, nullptr);
        click(quick->globalEntry.ui->pushButtonSlice);
        ASSERT_NE(quick->quickSlicer, nullptr);
        ASSERT_NO_FATAL_FAILURE(saveAndRead(window.ui->actionQuickSliceSaveGCode, name));
    }
};

// The box of what the layers above `zMin` print with X in [xFrom, xTo): a part's footprint.
struct Footprint {
    double box[4] = {1e9, 1e9, -1e9, -1e9};
    bool contains(double x, double y) const
    {
        return x >= box[0] - 0.01 && x <= box[2] + 0.01 && y >= box[1] - 0.01 && y <= box[3] + 0.01;
    }
    double width() const { return box[2] - box[0]; }
};

Footprint footprintAbove(const gcodereader::Report& r, double zMin, double xFrom = -1e9, double xTo = 1e9)
{
    Footprint f;
    for (const gcodereader::Extrusion& e : r.extrusions)
        if (e.z > zMin && e.x >= xFrom && e.x < xTo)
            f.box[0] = std::min(f.box[0], e.x), f.box[1] = std::min(f.box[1], e.y), f.box[2] = std::max(f.box[2], e.x),
            f.box[3] = std::max(f.box[3], e.y);
    return f;
}

// One part of two islands: two 10 mm blocks 10 mm apart, joined by nothing.
class TwoIslandRoadTest : public CombingRoadTest {
protected:
    std::string partBytes() const override { return boxesStl({{0, 0, 0, 10, 10, 10}, {20, 0, 0, 30, 10, 10}}); }
};

}  // namespace

// Travels between the paths of one island stay inside it and keep the filament in: only a
// travel from outside the part (the skirt) or one of 40 mm and more may retract.
TEST_F(CombingRoadTest, ATravelInsideOneIslandDoesNotRetract)
{
    ASSERT_NO_FATAL_FAILURE(sliceQuick("combing"));
    const gcodereader::Report& r = lastReport;
    // the part's footprint on the bed, from what its layers above the first print
    const Footprint cube = footprintAbove(r, 1.0);
    ASSERT_NEAR(cube.width(), 20.0, 1.0);
    int within = 0, retracted = 0, firstLine = 0;
    for (const gcodereader::Travel& t : r.travels) {
        if (!cube.contains(t.x0, t.y0) || !cube.contains(t.x1, t.y1) || std::hypot(t.x1 - t.x0, t.y1 - t.y0) >= 40.0)
            continue;
        ++within;
        if (t.retracted && retracted++ == 0)
            firstLine = t.line;
    }
    EXPECT_GT(within, 100);
    EXPECT_EQ(retracted, 0) << retracted << " of " << within << " travels inside the cube retract, first at line "
                            << firstLine;
}

// The part's two islands: a travel inside one of them keeps the filament in, one that
// crosses the air between them (from one island to the other, or on a layer change) pulls
// it back first.
TEST_F(TwoIslandRoadTest, ATravelOverTheAirRetractsAndOneInsideAnIslandDoesNot)
{
    ASSERT_NO_FATAL_FAILURE(sliceQuick("two-islands"));
    const gcodereader::Report& r = lastReport;
    // the two footprints, from what the layers above the first print, split at the middle
    const Footprint both = footprintAbove(r, 1.0);
    const double middle = (both.box[0] + both.box[2]) / 2.0;
    const Footprint left = footprintAbove(r, 1.0, -1e9, middle), right = footprintAbove(r, 1.0, middle);
    ASSERT_NEAR(left.width(), 10.0, 1.0);
    ASSERT_NEAR(right.box[0] - left.box[2], 10.0, 1.0);
    int within = 0, withinRetracted = 0, across = 0, acrossDry = 0, firstWithin = 0, firstAcross = 0;
    for (const gcodereader::Travel& t : r.travels) {
        const bool fromLeft = left.contains(t.x0, t.y0), toLeft = left.contains(t.x1, t.y1);
        const bool fromRight = right.contains(t.x0, t.y0), toRight = right.contains(t.x1, t.y1);
        if ((fromLeft && toLeft) || (fromRight && toRight)) {
            ++within;
            if (t.retracted && withinRetracted++ == 0)
                firstWithin = t.line;
        } else if ((fromLeft && toRight) || (fromRight && toLeft)) {
            ++across;
            if (!t.retracted && acrossDry++ == 0)
                firstAcross = t.line;
        }
    }
    EXPECT_GT(within, 50);
    EXPECT_GT(across, 40);
    EXPECT_EQ(withinRetracted, 0) << withinRetracted << " of " << within
                                  << " travels inside one island retract, first at line " << firstWithin;
    EXPECT_EQ(acrossDry, 0) << acrossDry << " of " << across
                            << " travels from one island to the other do not retract, first at line " << firstAcross;
}
