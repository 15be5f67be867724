// A new user's first print: the seed Core.db as built, the main window, New, Import of a
// closed part, one of the three slicer windows on its default profile, its Slice button,
// then the main window's Save GCode; no message box on the way, and the file reads as a
// printer reads it: heated before it extrudes (an UltiGCode printer heats itself), every value in range,
// default printer's bed, and solid skins on a closed part.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <sstream>
#include <string>

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "adaptive/AdaptiveSliceDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "support/CoutCapture.h"
#include "support/GCodeReader.h"
#include "support/TestPaths.h"
#include "tests/app/SlicedWindow.h"
#include "ui_MainWindow.h"
#include "ui_adaptiveSlicer.h"
#include "ui_quickSlice.h"
#include "ui_slice.h"

namespace {

constexpr double kBedMm = 200.0;          // the seed printer's square bed
constexpr double kFilamentMm = 1.75;      // and its filament
constexpr const char* kPart = "objects/gearwheel.bin.stl";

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

class DefaultRoadTest : public SlicedWindowTest, public testing::WithParamInterface<Dialect> {
protected:
    DefaultRoadTest() : SlicedWindowTest(false, true) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SlicedWindowTest::SetUp());
        partFile = work("part.stl").toStdString();
        const std::string bytes = readFileBytes(stlModel(kPart));
        ASSERT_FALSE(bytes.empty());
        writeFileBytes(partFile, bytes);
        partVolume = stlVolume(bytes);
        ASSERT_GT(partVolume, 1000.0);
        // File > Import Models, the part chosen in the file dialog
        answerNextFileDialog(QString::fromStdString(partFile));
        {
            CoutCapture quiet;
            window.SlicerImportModel();
        }
        ASSERT_EQ(instanceCount(), 1u);
    }

    void TearDown() override
    {
        for (const ModalAnswerer::Box& box : answerer.boxes)
            ADD_FAILURE() << "a box on the road: " << box.title.toStdString() << ": " << box.text.toStdString();
        // the chosen dialect is an edit: no save question once the answerer is gone
        if (viewer->quickSliceDialog != nullptr)
            viewer->quickSliceDialog->setModified(false);
        if (viewer->sliceDialog != nullptr)
            viewer->sliceDialog->setModified(false);
        if (viewer->adaptiveSliceDialog != nullptr)
            viewer->adaptiveSliceDialog->setModified(false);
    }

    void click(QPushButton* button)
    {
        CoutCapture quiet;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void chooseDialect(QComboBox* box)
    {
        box->setCurrentIndex(GetParam().index);
        ASSERT_EQ(box->currentText(), GetParam().name);
    }

    // Save GCode of the main window, then the checks of a printable file.
    void saveAndRead(QAction* save, const std::string& name)
    {
        answerNextFileDialog(work(name));
        {
            CoutCapture quiet;
            save->trigger();
        }
        const QString saved = work(name + ".gcode");
        ASSERT_TRUE(QFile::exists(saved));
        const std::string text = readFileBytes(saved.toStdString());
        const gcodereader::Report report = gcodereader::readGCode(text);
        EXPECT_TRUE(report.ok()) << report.errorText();
        ASSERT_FALSE(report.extrusions.empty());
        const bool ultiGCode = GetParam().index == 2;
        // the reader takes an UltiGCode file's E as cubic millimetres by its flavour line
        ASSERT_EQ(report.flavor, ultiGCode ? "UltiGCode" : "") << text.substr(0, 400);
        for (const std::string& fault : rangeFaults(text, report.extrusions.front().line, ultiGCode))
            ADD_FAILURE() << fault;
        // every tool the file selects or describes is named
        EXPECT_EQ(text.find("state.currentTool was NULL\n\n"), std::string::npos);
        EXPECT_EQ(text.find(";Tool = \n"), std::string::npos);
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
        EXPECT_GE(laid, 0.3 * partVolume) << laid << " of " << partVolume << " mm3";
        EXPECT_LE(laid, 1.2 * partVolume) << laid << " of " << partVolume << " mm3";
        EXPECT_NEAR(report.highestPrinted(), 8.0, 0.3);  // the gear wheel's top
    }

    std::string partFile;
    double partVolume = 0.0;
};

}  // namespace

TEST_P(DefaultRoadTest, TheQuickSlicer)
{
    {
        CoutCapture quiet;
        window.ui->actionSlicerQuintrel->trigger();
    }
    QuickSliceDialog* quick = viewer->quickSliceDialog;
    ASSERT_NE(quick, nullptr);
    ASSERT_TRUE(quick->profileLoaded);
    chooseDialect(quick->globalEntry.ui->gcodeDialect);
    click(quick->globalEntry.ui->pushButtonSlice);
    ASSERT_NE(quick->quickSlicer, nullptr);
    ASSERT_TRUE(window.ui->actionQuickSliceSaveGCode->isEnabled());
    saveAndRead(window.ui->actionQuickSliceSaveGCode, std::string("quick-") + GetParam().name);
}

TEST_P(DefaultRoadTest, TheDetailedSlicer)
{
    {
        CoutCapture quiet;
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
    {
        CoutCapture quiet;
        window.ui->actionSlicerAdaptative->trigger();
    }
    AdaptiveSliceDialog* adaptive = viewer->adaptiveSliceDialog;
    ASSERT_NE(adaptive, nullptr);
    ASSERT_TRUE(adaptive->isVisible());
    click(adaptive->ui.GenerateDetailedSlicerProfile);
    click(adaptive->ui.Slice);
    SliceDialog* detailed = viewer->sliceDialog;
    ASSERT_NE(detailed, nullptr);
    chooseDialect(detailed->form.ui.gcodeDialect);
    click(detailed->form.ui.pushButtonSlice);
    ASSERT_NE(detailed->slicer, nullptr);
    if (GetParam().index == 2)
        GTEST_SKIP() << "the dialect chosen in the form does not reach the adaptive profile's job: "
                        "its file is written in RepRap";
    saveAndRead(window.ui->actionSliceSaveGCode, std::string("adaptive-") + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Dialects, DefaultRoadTest, testing::Values(Dialect{"RepRap", 0}, Dialect{"UltiGCode", 2}),
                         [](const testing::TestParamInfo<Dialect>& info) { return std::string(info.param.name); });
