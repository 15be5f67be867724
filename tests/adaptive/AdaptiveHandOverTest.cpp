// The adaptive dialog's generation, "Slice !" and the hand-over of the layer stacks to the
// detailed slicer, on a plate of cubes with three stored quick profiles.
#include <gtest/gtest.h>

#include <Ogre.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>

#include "adaptive/AdaptiveSliceDialog.h"
#include "adaptive/FaceMapping.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "slicing/Slicer.h"
#include "slicing/SlicerProject.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "support/LogCapture.h"
#include "support/GCodeReader.h"
#include "support/GuiTestEnv.h"
#include "support/ProjectWindowTest.h"
#include "tests/dialogs/QuickSliceTestTools.h"
#include "ui_quickSlice.h"
#include "ui_slice.h"
#include "viewer/OgreViewer.h"

namespace adaptivehandovertest {

// What tells the three quick profiles apart in a converted range.
struct QuickProfileTraits {
    // Kept as text because the values are typed into line edits. They differ in each profile, so a
    // number found in a converted range names its origin: 202 is P2's normal temperature, 221 is
    // P1's first-layer temperature.
    const char* name;
    const char* temperature;            // ExtruderTemperature
    const char* firstLayerTemperature;  // FirstLayerExtruderTemperature
    const char* firstLayerSpeed;        // FirstLayerAllPrintSpeed, mm/min
};

// One range-table row: limits in degrees, layer height in mm, the quick profile's key.
struct RangeRow {
    double from;
    double to;
    double height;
    qulonglong profile;
};

// Drives the adaptive and the detailed dialog of one viewer. setTables fills the adaptive form,
// press emits a button's signal and returns the message boxes, and layerRows, instanceSet,
// temperature and bounds read what arrived in the detailed dialog. A test normally generates first
// and presses "Slice !" afterwards, since the second step hands over the mapping made by the
// first.
class AdaptiveHandOverTest : public CubeWindowTest {
protected:
    AdaptiveHandOverTest() : CubeWindowTest("adaptive-handover", true) {}

    void SetUp() override
    {
        // A fatal failure in the base SetUp would leave that function alone, so it is checked here
        // before the viewer is used.
        ASSERT_NO_FATAL_FAILURE(CubeWindowTest::SetUp());
        ASSERT_NE(viewer->database, nullptr);
        ASSERT_TRUE(exec("INSERT INTO PrinterCore(PK, Brand, Name) VALUES (1, 'Acme', 'M1')"));
        ASSERT_TRUE(exec("INSERT INTO PrinterConf(PK, Name, Description, FK_PRINTERCORE) VALUES (1, 'Bundle', '', 1)"));
        // The printer and its bundle are inserted before this because the profiles are saved under
        // bundle key 1. The returned keys are what the range tables refer to later.
        p1 = saveQuickProfile({"P1", "201", "221", "17"});
        p2 = saveQuickProfile({"P2", "202", "222", "18"});
        p3 = saveQuickProfile({"P3", "203", "223", "19"});
        adaptive = viewer->adaptiveSliceDialog;
        detailed = viewer->sliceDialog;
        ASSERT_NE(adaptive, nullptr);
        ASSERT_NE(detailed, nullptr);
        answerer.otherModal = [this](QWidget* modal) { return answerFileDialog(modal); };
        // the detailed dialog's first showing loads its selected profile, of which there is none
        detailed->showSliceDialog();
        detailed->form.window->hide();
        // Drops whatever the first showing reported, so that the tests count their own boxes only.
        // The window was hidden again for a similar reason: a later check that it is visible then
        // proves that "Slice !" opened it.
        answerer.boxes.clear();
    }

    // Clears the modified marks of the adaptive dialog, the detailed form, the global set and each
    // mesh set, so that no changes count as unsaved when the windows go away. GoogleTest runs this
    // even after a fatal failure in SetUp, so either pointer may still be null.
    void TearDown() override
    {
        if (adaptive != nullptr)
            adaptive->setModified(false);
        if (detailed != nullptr) {
            detailed->form.modified = false;
            std::fill(detailed->globalEntry.modified.begin(), detailed->globalEntry.modified.end(), false);
            for (auto& entry : detailed->meshEntries)
                if (entry.second != nullptr)
                    std::fill(entry.second->modified.begin(), entry.second->modified.end(), false);
        }
    }

    bool exec(const QString& sql)
    {
        QSqlQuery q(*viewer->database);
        return q.exec(sql);
    }

    // A quick profile of the bundle as a user saves it from a first opening's form.
    qulonglong saveQuickProfile(const QuickProfileTraits& traits)
    {
        // A separate dialog working on the viewer's database, used for one save and destroyed on
        // return. Its windows are created before the form is filled, since the form's fields are
        // reached through globalEntry.ui.
        QuickSliceDialog quick(nullptr, Qt::WindowFlags());
        quick.db = viewer->database;
        quick.createWindow(nullptr);
        quick.createDialogs();
        quick.SetCore(true);
        fillAsFirstOpening(quick);
        Ui_quickSlice* ui = quick.globalEntry.ui;
        // These texts come after fillAsFirstOpening, which would otherwise overwrite them.
        ui->ExtruderTemperature->setText(traits.temperature);
        ui->FirstLayerExtruderTemperature->setText(traits.firstLayerTemperature);
        ui->FirstLayerAllPrintSpeed->setText(traits.firstLayerSpeed);
        // The traits give the first-layer speed in mm/min, so this unit has to be chosen for 17 to
        // be read back as 17.
        ui->FSpeedUnitmmmin->setChecked(true);
        ui->FirstLayerIncrement->setText("0.3");
        QCryptographicHash hash(QCryptographicHash::Sha1);
        qulonglong key = 0;
        LogCapture quiet;
        viewer->database->transaction();
        // Fills key with the new row's key and returns 0 on success. EXPECT is used because a
        // fatal assertion cannot stand in a function that returns a value.
        EXPECT_EQ(quick.SaveProfile_Insert(*viewer->database, traits.name, "", 1, key, hash), 0);
        viewer->database->commit();
        quick.modified = false;
        quick.readOnly = true;
        return key;
    }

    // A cube of `size` mm on the plate.
    void importCube(float size)
    {
        // The size becomes part of the file name in tenths of a millimetre: 1.0 gives cube10.stl
        // and 20.0 gives cube200.stl. Cubes of different sizes thus come from different files and
        // become separate meshes.
        const std::string path = env.work + "/cube" + std::to_string(int(size * 10)) + ".stl";
        writeCubeStl(path, size);
        QStringList files(QString::fromStdString(path));
        viewer->onImport(&files);
    }

    // Replaces all rows of a range table. Columns 0 to 2 hold the limits and the layer height,
    // column 3 a readable label, columns 4 and 5 the key 1 shared by the printer and its bundle,
    // and column 6 the quick profile's key. The table takes ownership of the items.
    static void setRows(QTableWidget* table, const std::vector<RangeRow>& rows)
    {
        table->setRowCount(0);
        for (const RangeRow& r : rows) {
            const int row = table->rowCount();
            table->insertRow(row);
            const QString texts[] = {QString::number(r.from), QString::number(r.to), QString::number(r.height),
                                     "Acme M1/Bundle/P" + QString::number(r.profile), "1", "1",
                                     QString::number(r.profile)};
            for (int c = 0; c < 7; ++c)
                table->setItem(row, c, new QTableWidgetItem(texts[c]));
        }
    }

    // Brings the adaptive form into a state from which a generation can run. The first-layer
    // profile is not a table row but a set of members, and firstLayerProfileSet must be true for
    // it to count. The "all meshes" box is checked because a configuration per mesh is refused.
    void setTables(const std::vector<RangeRow>& top, const std::vector<RangeRow>& bottom, const char* firstLayer,
                   qulonglong firstLayerProfile)
    {
        setRows(adaptive->ui.topRanges, top);
        setRows(adaptive->ui.bottomRanges, bottom);
        adaptive->ui.firstLayerHeight->setText(firstLayer);
        adaptive->firstLayerProfileSet = true;
        adaptive->firstLayerPrinterPk = 1;
        adaptive->firstLayerPrinterConfPk = 1;
        adaptive->firstLayerQuickProfilePk = firstLayerProfile;
        adaptive->ui.applyCfgAllMeshes->setChecked(true);
    }

    // The boxes of one press of an adaptive button, with standard output.
    std::vector<std::string> press(QPushButton* button, std::string* log = nullptr)
    {
        answerer.boxes.clear();
        LogCapture out;
        // The signal is emitted directly, so the window need not be visible. The handler's boxes
        // are closed by the answerer while it runs, and are collected afterwards.
        emit button->released();
        if (log != nullptr)
            *log = out.text();
        std::vector<std::string> said;
        for (const ModalAnswerer::Box& box : answerer.boxes)
            said.push_back((box.title + ": " + box.text).toStdString());
        // Emptied again so that the boxes of this press are not counted by a later check.
        answerer.boxes.clear();
        return said;
    }

    // The detailed dialog's layer table as text, in the order height, start, end and two more
    // columns. A cell without an item reads as an empty string, so it compares equal to a blank
    // one.
    std::vector<std::vector<std::string>> layerRows() const
    {
        QTableWidget* table = detailed->form.ui.layerWidget;
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < table->rowCount(); ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < 5; ++c) {
                const QTableWidgetItem* item = table->item(r, c);
                row.push_back(item != nullptr ? item->text().toStdString() : std::string());
            }
            rows.push_back(row);
        }
        return rows;
    }

    // The detailed set of an instance's item (null when none).
    SliceMeshEntry* instanceSet(Ogre::ManualObject* object) const
    {
        // Two lookups lead from the object to its tree item and from there to the set. find is
        // used so that asking for an unknown instance adds no entry.
        const auto item = detailed->instanceItems.find(object);
        if (item == detailed->instanceItems.end())
            return nullptr;
        const auto set = detailed->meshEntries.find(item->second);
        return set != detailed->meshEntries.end() ? set->second : nullptr;
    }

    // The infill extruder stands for the whole range here. The set must not be null and j must be
    // a valid range; callers check the number of ranges first.
    static double temperature(const SliceMeshEntry* set, size_t j)
    {
        return set->extruders[SliceMeshEntry::InfillE][j].temperature;
    }

    // The bounds and heights of every range of a set, as the job reads them.
    static std::vector<std::vector<double>> bounds(const SliceMeshEntry* set)
    {
        // Each range becomes start, end and layer height, the same order as in the overload for a
        // mapping result, so the two lists can be compared directly.
        std::vector<std::vector<double>> all;
        for (const DAOSlicerConfData& conf : set->slicerConfs)
            all.push_back({conf.sliceFrom, conf.sliceTo, conf.sliceInc});
        return all;
    }

    static std::vector<std::vector<double>> bounds(const FaceMappingResult& result)
    {
        std::vector<std::vector<double>> all;
        for (const AdaptiveLayerRange& range : result.layerRanges)
            all.push_back({range.zFrom, range.zTo, range.layerHeight});
        return all;
    }

    // Bounds equal to 1e-6 mm: the ranges take them through 6-digit texts.
    static void expectBounds(const std::vector<std::vector<double>>& actual,
                             const std::vector<std::vector<double>>& expected)
    {
        // The sizes must agree before the loop indexes both lists. A mismatch ends this helper but
        // not the test that called it.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t j = 0; j < actual.size(); ++j)
            for (size_t k = 0; k < 3; ++k)
                EXPECT_NEAR(actual[j][k], expected[j][k], 1e-6) << "range " << j << " value " << k;
    }

    static size_t count(const std::string& text, const std::string& what)
    {
        size_t n = 0;
        // The search moves on by one character, so overlapping matches count too: "aa" is found
        // twice in "aaa".
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }

    // Answers a file dialog with the path in saveAs and returns false for any other modal widget.
    // saveAs therefore has to be set before the action that opens the dialog.
    bool answerFileDialog(QWidget* modal)
    {
        auto* files = qobject_cast<QFileDialog*>(modal);
        if (files == nullptr)
            return false;
        // fileNameEdit is the name field of Qt's own file dialog; a native system dialog has no
        // such child.
        files->findChild<QLineEdit*>("fileNameEdit")->setText(saveAs);
        // accept is a protected slot of QFileDialog, so it is called by name through the meta
        // object.
        QMetaObject::invokeMethod(files, "accept");
        return true;
    }

    ModalAnswerer answerer;
    AdaptiveSliceDialog* adaptive = nullptr;
    SliceDialog* detailed = nullptr;
    qulonglong p1 = 0, p2 = 0, p3 = 0;
    QString saveAs;
};

}  // namespace adaptivehandovertest

using adaptivehandovertest::AdaptiveHandOverTest;
using adaptivehandovertest::RangeRow;

// Walks through presses that must stop early or stay silent, and one that succeeds. The steps
// share one window and build on each other, so their order matters: the cube imported in the third
// is still there for all that follow.
TEST_F(AdaptiveHandOverTest, GenerationStopsEarlyWithoutAMappingAndAnEmptyPlateIsSilent)
{
    const std::string slice = "Adaptive Slicer: Please click on generate detailed slicer profile before.";
    struct Road {
        const char* why;
        std::function<void()> prepare;
        bool sliceButton;  // "Slice !" instead of "Generate Detailed Slicer Profile"
        std::vector<std::string> said;
        int entries;  // of the mapping afterwards; -1 for none
    };
    const std::vector<RangeRow> top = {{0, 90, 0.2, p2}};
    const std::vector<RangeRow> bottom = {{0, 90, 0.2, p2}};
    // Taken before the first press, to prove that "Slice !" on an empty plate leaves the detailed
    // dialog's rows and box alone.
    const std::vector<std::vector<std::string>> untouched = layerRows();
    const bool allMeshes = detailed->form.ui.applyCfgAllMeshes->isChecked();
    // Zero entries and no mapping are different results. An empty plate leaves a mapping with 0
    // entries, which "Slice !" accepts silently. A refused generation leaves none, even if an
    // earlier one existed, so the next "Slice !" asks for a generation.
    const Road roads[] = {
        {"an empty plate generates silently", [&] { setTables(top, bottom, "0.3", p1); }, false, {}, 0},
        {"an empty plate's Slice ! changes nothing", [] {}, true, {}, 0},
        {"one per-mesh configuration is refused",
         [&] {
             importCube(1.0f);
             adaptive->ui.applyCfgAllMeshes->setChecked(false);
         },
         false,
         {"Adaptive Slicer: Sorry, custom mesh parameters are not supported for the moment."},
         -1},
        {"then Slice ! asks for a generation", [] {}, true, {slice}, -1},
        {"no first-layer profile",
         [&] {
             // setTables also checks the "all meshes" box again, which the refused step had
             // cleared. Only the missing first-layer profile is then left to stop the generation.
             setTables(top, bottom, "0.3", p1);
             adaptive->firstLayerProfileSet = false;
         },
         false,
         {"Adaptive Slicer: Please set the first layer profile."},
         -1},
        {"a failed check", [&] { setTables(top, {}, "0.3", p1); }, false, {"<the check's box>"}, -1},
        {"all set, two displays asked for",
         [&] {
             setTables(top, bottom, "0.3", p1);
             for (QCheckBox* box : {adaptive->ui.DebugTopFaces, adaptive->ui.DebugBottomRanges}) {
                 // Signals are blocked so that checking the boxes builds nothing by itself.
                 // Displays found afterwards must come from the generation.
                 const QSignalBlocker quiet(box);
                 box->setChecked(true);
             }
         },
         false,
         {},
         1},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.why);
        road.prepare();
        // Reset before the press, so that the flag read afterwards tells what this press did.
        adaptive->setModified(false);
        const std::vector<std::string> said =
            press(road.sliceButton ? adaptive->ui.Slice : adaptive->ui.GenerateDetailedSlicerProfile);
        // This text is a marker, not an expected message: the step requires exactly one box,
        // whatever it says.
        if (road.said == std::vector<std::string>{"<the check's box>"})
            EXPECT_EQ(said.size(), 1u);
        else
            EXPECT_EQ(said, road.said);
        EXPECT_EQ(adaptive->faceMapping == nullptr, road.entries < 0);
        if (adaptive->faceMapping != nullptr) {
            EXPECT_EQ(int(adaptive->faceMapping->entries.size()), road.entries);
        }
        // a generation marks the profile modified, also when it stops early; a Slice ! that
        // asks for one generates nothing
        const bool generated = !(road.sliceButton && road.entries < 0);
        // "Slice !" on the empty plate has 0 entries and so counts as generated, while the one
        // after a refusal has -1 and leaves the flag false.
        EXPECT_EQ(adaptive->modified, generated);
        EXPECT_EQ(adaptive->isWindowModified(), generated);
        // The wait cursor must be gone after each press, including those that stopped early.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // the generation refreshed the displays from their boxes
        EXPECT_EQ(adaptive->topFacesObjects.empty(), !adaptive->ui.DebugTopFaces->isChecked() || road.entries < 1);
        EXPECT_EQ(adaptive->bottomRangesObjects.empty(),
                  !adaptive->ui.DebugBottomRanges->isChecked() || road.entries < 1);
        // The boxes of these two displays are not checked in any step, so a refresh must leave
        // them empty.
        EXPECT_TRUE(adaptive->bottomFacesObjects.empty());
        EXPECT_TRUE(adaptive->topRangesObjects.empty());
        if (road.sliceButton && road.entries == 0) {
            EXPECT_TRUE(detailed->form.window->isVisible());
            EXPECT_EQ(layerRows(), untouched);
            EXPECT_EQ(detailed->form.ui.applyCfgAllMeshes->isChecked(), allMeshes);
        }
    }
}

// Checks a whole hand-over for a 1 mm cube, then repeats it with hand-made stacks to see which
// profile fills which range, and at last with keys that must be refused. The same cube and its set
// serve throughout.
TEST_F(AdaptiveHandOverTest, SliceGivesTheCubesStackRangeByRangeFromItsQuickProfiles)
{
    importCube(1.0f);
    ASSERT_EQ(viewer->meshList.entries.size(), 1u);
    Ogre::ManualObject* cube = viewer->meshList.entries[0].instances[0];
    setTables({{0, 90, 0.2, p3}}, {{0, 90, 0.2, p2}}, "0.3", p1);
    ASSERT_TRUE(press(adaptive->ui.GenerateDetailedSlicerProfile).empty());
    // Checked on purpose, since the hand-over has to clear it: each instance gets its own ranges.
    detailed->form.ui.applyCfgAllMeshes->setChecked(true);

    std::string log;
    EXPECT_TRUE(press(adaptive->ui.Slice, &log).empty());
    EXPECT_TRUE(detailed->form.window->isVisible());
    EXPECT_FALSE(detailed->form.ui.applyCfgAllMeshes->isChecked());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // After the first layer of 0.3, steps of 0.2 reach 0.9, which is short of the 1 mm top, so a
    // fourth step takes the stack to 1.1.
    EXPECT_EQ(layerRows(), (std::vector<std::vector<std::string>>{{"0.3", "0", "0.3", "", ""}, {"0.2", "0.3", "1.1", "", ""}}));

    // the global set and the cube's own set: the stack's bounds, range 0 from P1's first layer
    SliceMeshEntry* own = instanceSet(cube);
    // This pointer is used until the end of the test. Later hand-overs fill the same set again and
    // replace its ranges.
    ASSERT_NE(own, nullptr);
    for (const SliceMeshEntry* set : std::vector<const SliceMeshEntry*>{&detailed->globalEntry, own}) {
        SCOPED_TRACE(set == own ? "own set" : "global set");
        ASSERT_EQ(set->rangeForms.size(), 2u);
        // Exact comparison works here because short texts such as "1.1" are read back as the same
        // doubles as the literals.
        EXPECT_EQ(bounds(set), (std::vector<std::vector<double>>{{0, 0.3, 0.3}, {0.3, 1.1, 0.2}}));
        // 221 and 17 are P1's first-layer values. Range 1 shows 202 because it comes from the
        // bottom row, which names P2.
        EXPECT_DOUBLE_EQ(temperature(set, 0), 221);
        EXPECT_DOUBLE_EQ(set->extruders[SliceMeshEntry::InfillE][0].writeSpeed, 17);
        EXPECT_DOUBLE_EQ(temperature(set, 1), 202);
        EXPECT_NE(set->extruders[SliceMeshEntry::InfillE][1].writeSpeed, 17);
    }
    // the form shows range 0
    EXPECT_EQ(detailed->form.ui.layerStart->text(), "0");
    EXPECT_EQ(detailed->form.ui.layerEnd->text(), "0.3");

    // the timers, each line followed by an empty one
    const std::string stat = "attachDetailedSlicerProfiles2 stat = ";
    // The timers must finish from the inside out: the reset for the instance, the filling of the
    // rows, then the whole hand-over.
    const size_t specific = log.find(stat + "Create ranges sliceDialog specific,");
    const size_t creation = log.find(stat + "Create ranges sliceDialog,");
    const size_t whole = log.find(stat + "attachDetailedSlicerProfiles2,");
    ASSERT_NE(specific, std::string::npos) << log;
    ASSERT_NE(creation, std::string::npos);
    ASSERT_NE(whole, std::string::npos);
    EXPECT_LT(specific, creation);
    EXPECT_LT(creation, whole);
    // Both searches find the same position only if the line's end is followed at once by another
    // line break.
    EXPECT_EQ(log.find("\n\n", whole), log.find('\n', whole));
    EXPECT_EQ(count(log, stat), 3u);
    // P3 stands in the top table, but no range of this stack uses it, so it is not loaded.
    EXPECT_EQ(count(log, "LoadProfile Computed SHA1 = "), 2u);  // P1 and P2, once each

    saveWindowPng(detailed->form.window, "adaptive-detailed-after-handover");

    // Hand-made stacks on the same cube: which row's keys a range takes, and the groups.
    using Source = LayerRangeSource;
    struct Stack {
        const char* why;
        std::vector<RangeRow> top;
        std::vector<RangeRow> bottom;
        std::vector<AdaptiveLayerRange> ranges;
        std::vector<double> temperatures;  // of each range afterwards
        size_t loads;                      // quick profiles loaded
    };
    // The last two values of a range name the table it came from and the row in it. In the first
    // stack, bottom row 2 names P2, hence 202. In the second, top rows 0, 2 and 1 give 202, 202
    // and 203: four ranges, but three loads including P1. In the third, P1 is loaded once and
    // supplies 221 for the first layer and 201 above it.
    const Stack stacks[] = {
        {"a bottom range of row 2 takes row 2's keys",
         {{0, 30, 0.2, p3}, {30, 60, 0.2, p3}, {60, 90, 0.2, p3}},
         {{0, 30, 0.2, p1}, {30, 60, 0.2, p3}, {60, 90, 0.2, p2}},
         {{0, 0.3, 0.3, Source::FirstLayer, 0}, {0.3, 0.5, 0.2, Source::Bottom, 2}},
         {221, 202},
         2},
        {"two top rows of P2 make one group",
         {{0, 30, 0.1, p2}, {30, 60, 0.2, p3}, {60, 90, 0.3, p2}},
         {{0, 90, 0.2, p3}},
         {{0, 0.3, 0.3, Source::FirstLayer, 0}, {0.3, 0.4, 0.1, Source::Top, 0}, {0.4, 0.7, 0.3, Source::Top, 2},
          {0.7, 0.9, 0.2, Source::Top, 1}},
         {221, 202, 202, 203},
         3},
        {"the first-layer profile also serves a later range",
         {{0, 90, 0.2, p1}},
         {{0, 90, 0.2, p1}},
         {{0, 0.3, 0.3, Source::FirstLayer, 0}, {0.3, 0.5, 0.2, Source::Top, 0}},
         {221, 201},
         1},
    };
    for (const Stack& s : stacks) {
        SCOPED_TRACE(s.why);
        setTables(s.top, s.bottom, "0.3", p1);
        std::vector<FaceMappingEntry> entries(1);
        auto mapping = std::make_unique<FaceMapping>(std::move(entries));
        // The mapping is not computed; its results are written by hand, one for the single entry.
        mapping->results.resize(1);
        mapping->results[0].layerRanges = s.ranges;
        adaptive->setFaceMapping(std::move(mapping));
        LogCapture out;
        // Called directly, since this step is about the hand-over alone and not about the button.
        adaptive->attachDetailedSlicerProfiles2();
        EXPECT_TRUE(answerer.boxes.empty());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(count(out.text(), "LoadProfile Computed SHA1 = "), s.loads);
        EXPECT_EQ(detailed->form.ui.layerWidget->rowCount(), int(s.ranges.size()));
        for (const SliceMeshEntry* set : std::vector<const SliceMeshEntry*>{&detailed->globalEntry, own}) {
            ASSERT_EQ(set->rangeForms.size(), s.ranges.size());
            for (size_t j = 0; j < s.ranges.size(); ++j) {
                SCOPED_TRACE(j);
                EXPECT_DOUBLE_EQ(temperature(set, j), s.temperatures[j]);
                EXPECT_DOUBLE_EQ(set->slicerConfs[j].sliceTo, s.ranges[j].zTo);
            }
        }
    }

    // Keys that name no profile: the box, and the detailed dialog as it was.
    ASSERT_TRUE(exec(QString("DELETE FROM quickslicerprofile WHERE PK = %1").arg(p3)));
    struct Refusal {
        const char* why;
        std::function<void()> prepare;
    };
    // Each case spoils one of the three places a profile key comes from, and leaves the other two
    // valid: a top row, a bottom row, or the first-layer members.
    const Refusal refusals[] = {
        {"a top row names a deleted profile", [&] { setTables({{0, 90, 0.2, p3}}, {{0, 90, 0.2, p2}}, "0.3", p1); }},
        {"a single bottom row without its key cells",
         [&] {
             setTables({{0, 90, 0.2, p2}}, {{0, 90, 0.2, p2}}, "0.3", p1);
             // takeItem removes the cell from the table and passes ownership to the caller, so it
             // is deleted here. Column 6 held the quick profile's key.
             delete adaptive->ui.bottomRanges->takeItem(0, 6);
         }},
        {"a first-layer profile of another bundle",
         [&] {
             setTables({{0, 90, 0.2, p2}}, {{0, 90, 0.2, p2}}, "0.3", p1);
             // P1 itself still exists, but it belongs to bundle 1, so the combination of keys
             // names no profile.
             adaptive->firstLayerPrinterConfPk = 2;
         }},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.why);
        refusal.prepare();
        std::vector<FaceMappingEntry> entries(1);
        auto mapping = std::make_unique<FaceMapping>(std::move(entries));
        mapping->results.resize(1);
        // The stack has a first-layer, a top and a bottom range, so whichever key was spoiled is
        // really needed.
        mapping->results[0].layerRanges = {{0, 0.3, 0.3, Source::FirstLayer, 0}, {0.3, 0.5, 0.2, Source::Top, 0},
                                           {0.5, 0.7, 0.2, Source::Bottom, 0}};
        adaptive->setFaceMapping(std::move(mapping));
        const std::vector<std::vector<std::string>> rowsBefore = layerRows();
        const std::vector<std::vector<double>> boundsBefore = bounds(&detailed->globalEntry);
        // The form pointers are kept, not just the values, so rebuilding the forms with equal
        // content would be noticed as well.
        const std::vector<Ui_slice*> formsBefore = detailed->globalEntry.rangeForms;
        const std::vector<Ui_slice*> ownBefore = own->rangeForms;
        // A successful hand-over clears this box, so finding it still checked shows that the
        // refusal came before any change.
        detailed->form.ui.applyCfgAllMeshes->setChecked(true);
        answerer.boxes.clear();
        adaptive->attachDetailedSlicerProfiles2();
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "Adaptive Slicer");
        EXPECT_EQ(answerer.boxes[0].text, "Profile not set for the selected record");
        answerer.boxes.clear();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(layerRows(), rowsBefore);
        EXPECT_EQ(bounds(&detailed->globalEntry), boundsBefore);
        EXPECT_EQ(detailed->globalEntry.rangeForms, formsBefore);
        EXPECT_EQ(own->rangeForms, ownBefore);
        EXPECT_TRUE(detailed->form.ui.applyCfgAllMeshes->isChecked());
    }
}

// Hands over two cubes of different heights in one go, then assembles the slicer's project to see
// that each instance keeps its own ranges.
TEST_F(AdaptiveHandOverTest, EachInstanceGetsItsOwnStackAndTheJobSlicesBoth)
{
    importCube(10.0f);
    importCube(20.0f);
    std::vector<Ogre::ManualObject*> cubes;
    // Collected by mesh and then by instance, the order in which the mapping's results are
    // compared below.
    for (const ProjectMeshEntry& entry : viewer->meshList.entries)
        for (Ogre::ManualObject* object : entry.instances)
            cubes.push_back(object);
    ASSERT_EQ(cubes.size(), 2u);
    // first layer 0.2 then 0.3 steps: the 20 mm cube's top at 20.0 falls on a step and takes
    // the finer top range, the 10 mm cube's does not
    setTables({{0, 90, 0.1, p3}}, {{0, 90, 0.3, p2}}, "0.2", p1);
    // In numbers, 0.2 + 66 x 0.3 is exactly 20.0, the top of the large cube. For the small one,
    // 0.2 + 32 x 0.3 is 9.8 and the next step is 10.1, so its top at 10.0 lies inside a layer.
    ASSERT_TRUE(press(adaptive->ui.GenerateDetailedSlicerProfile).empty());
    std::string log;
    EXPECT_TRUE(press(adaptive->ui.Slice, &log).empty());
    ASSERT_NE(adaptive->faceMapping, nullptr);
    ASSERT_EQ(adaptive->faceMapping->results.size(), 2u);
    // one table reset per instance, both before the end of the row filling
    const std::string stat = "attachDetailedSlicerProfiles2 stat = ";
    EXPECT_EQ(count(log, stat + "Create ranges sliceDialog specific,"), 2u);
    // The last of the two inner timers must come before the outer one, which covers the filling
    // for both instances.
    EXPECT_LT(log.rfind(stat + "Create ranges sliceDialog specific,"), log.find(stat + "Create ranges sliceDialog,"));

    std::vector<size_t> counts;
    for (size_t i = 0; i < cubes.size(); ++i) {
        SCOPED_TRACE(i);
        const FaceMappingResult& result = adaptive->faceMapping->results[i];
        SliceMeshEntry* set = instanceSet(cubes[i]);
        ASSERT_NE(set, nullptr);
        // An instance without a set of its own might fall back on the global one, so the two must
        // differ.
        EXPECT_NE(set, &detailed->globalEntry);
        ASSERT_EQ(set->rangeForms.size(), result.layerRanges.size());
        for (Ui_slice* form : set->rangeForms)
            EXPECT_NE(form, nullptr);
        expectBounds(bounds(set), bounds(result));
        EXPECT_DOUBLE_EQ(temperature(set, 0), 221);
        // Range 0 is the first layer and was checked above. From 1 on, the source decides: top
        // ranges carry P3's 203, bottom ranges P2's 202.
        for (size_t j = 1; j < result.layerRanges.size(); ++j)
            EXPECT_DOUBLE_EQ(temperature(set, j), result.layerRanges[j].source == LayerRangeSource::Top ? 203 : 202);
        counts.push_back(result.layerRanges.size());
    }
    EXPECT_GT(adaptive->faceMapping->results[1].layerRanges.back().zTo, 20.0);
    EXPECT_LT(adaptive->faceMapping->results[0].layerRanges.back().zTo, 11.0);
    // With equal counts, stacks given to the wrong cube would be harder to notice, and the
    // comparison with the project below would say little.
    EXPECT_NE(counts[0], counts[1]);
    // the table and the global set keep the last instance's stack
    EXPECT_EQ(detailed->form.ui.layerWidget->rowCount(), int(counts[1]));
    expectBounds(bounds(&detailed->globalEntry), bounds(adaptive->faceMapping->results[1]));

    // the job takes each instance with its own ranges
    ASSERT_EQ(detailed->project, nullptr);
    // The project is created by hand because the assembly is called directly, without the slice
    // button. releaseProject gives it up at the end of the test.
    detailed->project = new SlicerProject;
    bool error = false;
    {
        LogCapture quiet;
        detailed->SetSlicerProjectFromSliceDialog(error);
    }
    // Unexpected boxes are reported with their text, which tells more than a wrong count would.
    for (const ModalAnswerer::Box& box : answerer.boxes)
        ADD_FAILURE() << box.title.toStdString() << ": " << box.text.toStdString();
    answerer.boxes.clear();
    EXPECT_FALSE(error);
    ASSERT_EQ(detailed->project->meshes.size(), 2u);
    // A multiset compares the range counts without relying on the order of the meshes in the
    // project, and still keeps equal counts apart.
    std::multiset<size_t> assembled;
    for (const SlicerProjectMesh* mesh : detailed->project->meshes) {
        ASSERT_EQ(mesh->instances.size(), 1u);
        assembled.insert(mesh->instances[0]->configurations.size());
    }
    EXPECT_EQ(assembled, std::multiset<size_t>(counts.begin(), counts.end()));
    detailed->releaseProject();
}

// Goes from the hand-over through slicing to the saved G-code, and compares the heights found
// there with the stack.
TEST_F(AdaptiveHandOverTest, TheDetailedSliceFollowsTheHandedStack)
{
    importCube(1.0f);
    setTables({{0, 90, 0.2, p2}}, {{0, 90, 0.2, p2}}, "0.3", p1);
    ASSERT_TRUE(press(adaptive->ui.GenerateDetailedSlicerProfile).empty());
    ASSERT_TRUE(press(adaptive->ui.Slice).empty());
    // The first layer and one bottom range; the G-code heights below rest on these two.
    ASSERT_EQ(detailed->form.ui.layerWidget->rowCount(), 2);

    std::string log;
    {
        LogCapture out;
        // A real click on the detailed dialog's button. It relies on the window having been opened
        // by the hand-over above.
        QTest::mouseClick(detailed->form.ui.pushButtonSlice, Qt::LeftButton);
        log = out.text();
    }
    for (const ModalAnswerer::Box& box : answerer.boxes)
        ADD_FAILURE() << box.title.toStdString() << ": " << box.text.toStdString();
    answerer.boxes.clear();
    ASSERT_NE(detailed->slicer, nullptr) << log;
    ASSERT_EQ(detailed->slicer->meshes.size(), 1u);
    EXPECT_EQ(detailed->slicer->meshes[0]->instances[0]->configurations.size(), 2u);

    // Set before saving starts, because the file dialog opens and is answered inside the next
    // call.
    saveAs = QString::fromStdString(env.work + "/adaptive.gcode");
    window.SlicerSliceSaveGCode();
    ASSERT_TRUE(QFile::exists(saveAs));
    std::ifstream in(saveAs.toStdString());
    std::stringstream text;
    text << in.rdbuf();
    const gcodereader::Report report = gcodereader::readGCode(text.str());
    EXPECT_TRUE(report.ok()) << report.errorText();
    // Whole micrometres make the heights exact to compare, and the set merges all extrusions of a
    // layer: 0.9 becomes 900 even if the double is slightly off. The handed range ends at 1.1, but
    // that height lies above the 1 mm cube, so 1100 is not expected.
    std::set<long> heights;  // micrometres
    for (const gcodereader::Extrusion& e : report.extrusions)
        heights.insert(std::lround(e.z * 1000.0));
    // the first layer at 0.3, then the bottom range's 0.2 up to the cube's top
    EXPECT_EQ(heights, (std::set<long>{300, 500, 700, 900}));
}
