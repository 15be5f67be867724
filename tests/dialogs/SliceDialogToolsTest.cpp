// The detailed slicer's multi-tool checks on a plate of two cubes: tool-change code per
// layer range, per set and over every model's set, missing towers warned, nothing changed
// or left behind by a check; and the check for per-model sets that are missing or unsaved.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QMessageBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QLineEdit>

#include "dialogs/ExtruderDialog.h"
#include "dialogs/WipeTowersDialog.h"
#include "support/LiveAllocations.h"
#include "support/LogCapture.h"
#include "tests/dialogs/SliceDialogPlateFixture.h"
#include "ui_extruderConfiguration.h"

// Runs checkAllValues and checkAnyMeshModified on two imported cubes and compares boxes, error
// result and log lines with exact expectations. The fixture writes tools and codes into
// dialog->globalEntry; giveSet copies that entry to one model, so later writes leave earlier
// copies alone. A table of cases comes first, followed by a block on leftover allocations and one
// on missing or unsaved sets. Wipe towers stay in the viewer's dialog from case to case, so the
// order of the table matters. Model sets are dropped before each new setup, because giveSet
// demands an empty slot.
class SliceDialogToolsTest : public SliceDialogPlateTest {
protected:
    SliceDialogToolsTest() : SliceDialogPlateTest("slicedialog-tools") {}

    // Every inset (two per range) and feature extruder of range r.
    static std::vector<ExtruderModel*> rangeExtruders(SliceMeshEntry& set, size_t r)
    {
        // The pointers lead into the set's own lists and hold only until one of these is resized
        // to another length. Resizing to two again moves nothing, so repeated calls on one set are
        // fine.
        std::vector<ExtruderModel*> all;
        // Fixes the number of insets, on which the expected counts of 11 uses per range depend. It
        // also means that merely listing a set's extruders can change the set.
        set.insetsExtruders[r].resize(2);
        for (ExtruderModel& e : set.insetsExtruders[r])
            all.push_back(&e);
        for (auto& list : set.extruders)
            all.push_back(&list[r]);
        return all;
    }
    void setRange(size_t r, const char* tool, const char* change)
    {
        // Writes to globalEntry only; a model's set given earlier keeps its old tools and codes.
        for (ExtruderModel* e : rangeExtruders(dialog->globalEntry, r)) {
            e->tool = tool;
            e->toolChange = change;
        }
    }
    ExtruderModel& feature(size_t r, SliceMeshEntry::Extruder which)
    {
        return dialog->globalEntry.extruders[which][r];
    }

    // The model's own copy of globalEntry, as the tree's "Use Current Configuration" makes it.
    void giveSet(QTreeWidgetItem* item)
    {
        // A reference to the slot, which operator[] adds as null for a new item. It has to be null
        // here, or the assignment below would lose the set it held.
        SliceMeshEntry*& set = dialog->meshEntries[item];
        ASSERT_EQ(set, nullptr);
        // Built without a parent, so dropModelSets has to delete it.
        set = new SliceMeshEntry(nullptr, Qt::WindowFlags());
        dialog->copyMeshEntry(&dialog->globalEntry, set);
    }

    // No per-model set left.
    void dropModelSets()
    {
        // Null slots may be among the entries, and delete accepts them. The map is cleared right
        // after, so that no slot keeps a pointer to a deleted set.
        for (auto& entry : dialog->meshEntries)
            delete entry.second;
        dialog->meshEntries.clear();
    }

    // Every tool and tool-change text of every set, to see that a check changes nothing.
    std::vector<std::string> toolTexts()
    {
        // One flat list with the global entry first. Two lists are comparable as long as
        // meshEntries keeps the same items, since the map is then walked in the same order; a set
        // added or lost changes the length.
        std::vector<std::string> texts;
        auto add = [&texts](SliceMeshEntry& set) {
            for (size_t r = 0; r < set.slicerConfs.size(); ++r)
                for (ExtruderModel* e : rangeExtruders(set, r))
                    texts.push_back((e->tool + "|" + e->toolChange).toStdString());
        };
        add(dialog->globalEntry);
        for (auto& entry : dialog->meshEntries)
            if (entry.second != nullptr)
                add(*entry.second);
        return texts;
    }

    // An empty phase makes a tower that is tied to no phase. The tool goes into both the tower
    // form and its extruder form, and the row count must grow by exactly one, which shows that the
    // tower was really added.
    void placeTower(const char* tool, const char* phase = "")
    {
        WipeTowersDialog* towers = viewer->wipeTowersDialog;
        towers->ui.width->setText("10");
        towers->ui.length->setText("20");
        towers->ui.tool->setText(tool);
        towers->ui.printingPhase->setText(phase);
        towers->ui.mesh->setText("");
        towers->extruderDialog->form()->tool->setText(tool);
        const int rows = towers->ui.tableWidget->rowCount();
        towers->createWipeTower();
        ASSERT_EQ(towers->ui.tableWidget->rowCount(), rows + 1);
    }
};

namespace {

struct Box {
    QMessageBox::Icon icon;
    QString title;
    QString text;
};

// Moves on by one character after each hit, so overlapping hits count too: "aa" is found twice in
// "aaa". The needle must not be empty, as that would match at every position.
size_t countOf(const std::string& log, const std::string& needle)
{
    size_t n = 0;
    for (size_t at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1))
        ++n;
    return n;
}

// The tail "Extruder = Infill Tool = T1" is the key's own text, here naming the use that lacks the
// code.
const QString kT1Infill = "At least an empty toolChange for the tool : Extruder = Infill Tool = T1\n";
const QString kEmptyBesideT1 =
    "SupportObjBottom has no tool while the job also prints with T1: name the tool it prints with\n";
const QString kT1Inset = "At least an empty toolChange for the tool : Extruder = Inset_0 Tool = T1\n";
// The three tower texts differ in small ways: the set text has one underscore after T1 where the
// others have two, and only the global text has a blank before the second "Extruder". They are
// compared exactly, so they cannot be merged.
const QString kRangeTower = "Missing wipe tower for the tool : WipeTower_T1__ Extruder =Extruder = Infill Tool = T1\n";
const QString kSetTower = "Missing wipe tower for the tool : WipeTower_T1_ Extruder =Extruder = Infill Tool = T1\n";
const QString kGlobalTower =
    "Missing wipe tower for the tool : WipeTower_T1__ Extruder = Extruder = Infill Tool = T1\n";
const QString kRange0 = "Multiple Tools : layer range = 0";
const QString kMesh = "Mesh Multiple Tools";
const QString kGlobal = "Global Multiple Tools";
constexpr auto kCrit = QMessageBox::Critical;
constexpr auto kWarn = QMessageBox::Warning;

}  // namespace

TEST_F(SliceDialogToolsTest, ToolChecksReportPerRangePerSetAndOverAllModels)
{
    ASSERT_NO_FATAL_FAILURE(importCubes(2));
    const std::vector<QTreeWidgetItem*> models = modelItems();
    WipeTowersDialog* towers = viewer->wipeTowersDialog;
    ASSERT_NE(towers, nullptr);
    QCheckBox* allMeshes = dialog->form.ui.applyCfgAllMeshes;

    // The values are ordered steps: from NoneYet on, each one is reached by one action on the
    // state before it. NoDialog stands apart and hides the dialog without touching its towers.
    enum Towers { NoDialog, NoneYet, T0Only, T1Phase, BothLive, T1Removed };
    int towerStep = NoneYet;
    // Only moves forward. A case that wants an earlier step than the current one would get the
    // later towers, so new rows must be placed in the table with their step not below that of the
    // rows above.
    auto reachTowers = [&](Towers wanted) {
        for (; towerStep < wanted; ++towerStep) {
            if (towerStep == NoneYet)
                placeTower("T0");
            else if (towerStep == T0Only)
                placeTower("T1", "Insets");
            else if (towerStep == T1Phase)
                placeTower("T1");
            else if (towerStep == BothLive)
                towers->removeWipeTower(towers->idToObject.at(WipeTowerId{"T1", "", ""}));
        }
    };
    // the two-tool range: T0 with its code, the infill on T1 with or without code
    auto twoTools = [this](const char* t1Change) {
        // The whole range is written first and the infill after it; the other way round, setRange
        // would overwrite T1 again.
        setRange(0, "T0", "M6 T0");
        feature(0, SliceMeshEntry::InfillE).tool = "T1";
        feature(0, SliceMeshEntry::InfillE).toolChange = t1Change;
    };

    struct Case {
        const char* name;
        int ranges;
        std::function<void()> setUp;  // after every range is T0 without code
        int modelSets;                // models given the set as it stands (0: the switch checked)
        std::function<void()> secondSet;  // changes for the second model's set, if any
        Towers towers;
        std::vector<Box> boxes;
        // Critical boxes go with true; missing-tower warnings alone leave it false.
        bool error;
        // Each use without code is logged twice when the all-meshes switch is checked and four
        // times per model that has its own set. With 11 uses in a range, one bare range gives 11 *
        // 2 = 22 lines, or 11 * 4 = 44 for one model's set and 88 for two.
        size_t emptyUses;  // checkSetValueMultipleTools lines
        size_t rangeLines;
        size_t setLines;
    };
    const std::vector<Case> cases = {
        {"one tool without code", 1, [] {}, 2, nullptr, NoDialog, {}, false, 11 * 2 * 4, 0, 0},
        {"two tools in range 0, T1 without code, all meshes", 1, [&] { twoTools(""); }, 0, nullptr, NoDialog,
         {{kCrit, kRange0, kT1Infill}, {kCrit, kMesh, kT1Infill}}, true, 2, 1, 1},
        {"T0 in range 0, T1 without code in range 1, one model's set", 2,
         [&] {
             // Each range uses a single tool, so no range box is expected. Both tools only meet
             // when the set is looked at as a whole, and the box then names Inset_0.
             setRange(0, "T0", "M6 T0");
             setRange(1, "T1", "");
         },
         1, nullptr, NoDialog, {{kCrit, kMesh, kT1Inset}, {kCrit, kGlobal, kT1Inset}}, true, 11 * 4, 0, 1},
        {"the same two ranges with all meshes: the set check runs", 2,
         [&] {
             setRange(0, "T0", "M6 T0");
             setRange(1, "T1", "");
         },
         0, nullptr, NoDialog, {{kCrit, kMesh, kT1Inset}}, true, 11 * 2, 0, 1},
        // a feature without a tool prints with the first tool: a one-tool job
        {"an empty tool among T0", 1, [&] { feature(0, SliceMeshEntry::SupportObjBottomE).tool = ""; }, 0, nullptr,
         NoDialog, {}, false, 11 * 2, 0, 0},
        {"an empty tool beside T1", 1,
         [&] {
             // Only the tool's name is taken away; the feature keeps its code "M6 T0". So no empty
             // code is logged, and the error comes from the missing name alone.
             twoTools("M6 T1");
             feature(0, SliceMeshEntry::SupportObjBottomE).tool = "";
         },
         0, nullptr, NoDialog, {{kCrit, kRange0, kEmptyBesideT1}, {kCrit, kMesh, kEmptyBesideT1}}, true, 0, 0, 0},
        // no tool named anywhere: the printer's one tool prints it all, nothing to warn about
        {"every tool empty", 1, [&] { setRange(0, "", ""); }, 0, nullptr, NoDialog, {}, false, 11 * 2, 0, 0},
        {"two tools, a tower for T0 only", 1, [&] { twoTools("M6 T1"); }, 0, nullptr, T0Only,
         {{kWarn, kRange0, kRangeTower}, {kWarn, kMesh, kSetTower}}, false, 0, 0, 0},
        {"two tools, no wipe-tower dialog", 1, [&] { twoTools("M6 T1"); }, 0, nullptr, NoDialog, {}, false, 0, 0, 0},
        {"two tools, the T1 tower tied to a phase", 1, [&] { twoTools("M6 T1"); }, 0, nullptr, T1Phase,
         {{kWarn, kRange0, kRangeTower}, {kWarn, kMesh, kSetTower}}, false, 0, 0, 0},
        {"two tools, both towers", 1, [&] { twoTools("M6 T1"); }, 0, nullptr, BothLive, {}, false, 0, 0, 0},
        {"two tools, the T1 tower removed", 1, [&] { twoTools("M6 T1"); }, 0, nullptr, T1Removed,
         {{kWarn, kRange0, kRangeTower}, {kWarn, kMesh, kSetTower}}, false, 0, 0, 0},
        {"two tools, the T1 tower removed, one model's set", 1, [&] { twoTools("M6 T1"); }, 1, nullptr, T1Removed,
         {{kWarn, kRange0, kRangeTower}, {kWarn, kMesh, kSetTower}, {kWarn, kRange0, kRangeTower},
          {kWarn, kGlobal, kGlobalTower}},
         false, 0, 0, 0},
        {"two models' sets, the first with a range error", 1, [&] { twoTools(""); }, 2, [&] { setRange(0, "T0", "M6 T0"); },
         NoDialog,
         {{kCrit, kRange0, kT1Infill},
          {kCrit, kMesh, kT1Infill},
          {kCrit, kRange0, kT1Infill},
          {kCrit, kMesh, kT1Infill}},
         true, 4, 2, 2},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dropModelSets();
        // All ranges of a case share the bounds 0 to 10, as the cases depend on how many there are
        // and not on their heights.
        setGlobalRanges(std::vector<Range>(size_t(c.ranges), Range{0.0, 10.0, 0.2}));
        for (int r = 0; r < c.ranges; ++r)
            setRange(size_t(r), "T0", "");
        c.setUp();
        // Without model sets the switch is checked and the global entry is what gets tested.
        allMeshes->setChecked(c.modelSets == 0);
        for (int m = 0; m < c.modelSets; ++m) {
            // Changes the global entry between the two copies. In the last case the first model
            // keeps its T1 infill without code, while the second gets T0 with code everywhere.
            if (m == 1 && c.secondSet)
                c.secondSet();
            giveSet(models[size_t(m)]);
        }
        if (c.towers != NoDialog)
            reachTowers(c.towers);
        // Taking the pointer away plays the case without a dialog, while the towers built so far
        // live on through the local pointer.
        viewer->wipeTowersDialog = c.towers == NoDialog ? nullptr : towers;

        // Taken after the setup, because listing the extruders may resize the insets; the later
        // comparison then sees only what the check did.
        const std::vector<std::string> texts = toolTexts();
        const size_t towerKeys = towers->idToObject.size();
        const size_t towerRows = towers->ui.tableWidget->rowCount();
        answerer.boxes.clear();
        // Starts as the opposite of the expected result, so a check that never writes the flag
        // fails in both directions.
        bool error = !c.error;
        captureLog();
        dialog->checkAllValues(error);
        const std::string log = capturedLog();
        // Put back before the assertions, since a failed ASSERT leaves the test at once and the
        // viewer would be left with a null pointer.
        viewer->wipeTowersDialog = towers;

        std::vector<Box> expected = c.boxes;
        // This case expects five boxes: the four in its row and a closing global one.
        if (std::string(c.name) == "two models' sets, the first with a range error")
            expected.push_back({kCrit, kGlobal, kT1Infill});
        // Must stop the test on a mismatch, as the loop below indexes both lists by the expected
        // length.
        ASSERT_EQ(answerer.boxes.size(), expected.size());
        for (size_t b = 0; b < expected.size(); ++b) {
            SCOPED_TRACE(b);
            EXPECT_EQ(answerer.boxes[b].icon, expected[b].icon);
            EXPECT_EQ(answerer.boxes[b].title, expected[b].title);
            EXPECT_EQ(answerer.boxes[b].text, expected[b].text);
        }
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(countOf(log, "checkSetValueMultipleTools Empty toolChange for : "), c.emptyUses);
        EXPECT_EQ(countOf(log, "checkMultipleToolsHelper At least an empty toolChange for Extruder : Extruder = "),
                  c.rangeLines);
        EXPECT_EQ(countOf(log, "checkMultipleTools At least an empty toolChange for Extruder : Extruder = "),
                  c.setLines);
        EXPECT_EQ(toolTexts(), texts);
        EXPECT_EQ(towers->idToObject.size(), towerKeys);
        EXPECT_EQ(size_t(towers->ui.tableWidget->rowCount()), towerRows);
    }

    {
        SCOPED_TRACE("a check leaves nothing behind: one tool, two models' sets; two tools and both towers");
        dropModelSets();
        setGlobalRanges({{0.0, 2.0, 0.2}, {2.0, 10.0, 0.3}});
        setRange(0, "T0", "");
        setRange(1, "T0", "");
        allMeshes->setChecked(false);
        giveSet(models[0]);
        giveSet(models[1]);
        // Carries its own error flag, so that it can be run repeatedly with nothing kept between
        // runs.
        auto check = [this] {
            bool error = false;
            dialog->checkAllValues(error);
        };
        EXPECT_EQ(liveallocations::leastLeftBehind(check, 3), 0);
        // The second half takes the other route: no model sets, two tools with code and a
        // phase-free tower for each, so no box should appear.
        dropModelSets();
        setRange(1, "T1", "M6 T1");
        setRange(0, "T0", "M6 T0");
        placeTower("T1");  // the removed one's again
        allMeshes->setChecked(true);
        answerer.boxes.clear();
        EXPECT_EQ(liveallocations::leastLeftBehind(check, 3), 0);
        EXPECT_TRUE(answerer.boxes.empty());
    }

    {
        SCOPED_TRACE("sets missing or not saved");
        dropModelSets();
        setGlobalRanges({{0.0, 2.0, 0.2}, {2.0, 10.0, 0.3}});
        allMeshes->setChecked(false);
        giveSet(models[0]);
        SliceMeshEntry* set = setOf(models[0]);
        ASSERT_NE(set, nullptr);
        // Sets the flags of both ranges by hand, so the starting point is a saved, unchanged set
        // whatever the copy carried over.
        std::fill(set->profileLoaded.begin(), set->profileLoaded.end(), true);
        std::fill(set->modified.begin(), set->modified.end(), false);
        // Selects the other model first; otherwise the jump to the model at fault, tested below,
        // could not be seen.
        tree()->setCurrentItem(models[1]);
        answerer.boxes.clear();
        // Passes although models[1] was given no set here; the null slot stored further down is
        // what gets reported.
        EXPECT_FALSE(dialog->checkAnyMeshModified());
        EXPECT_TRUE(answerer.boxes.empty());

        // One changed range out of two is enough to report the whole set.
        set->modified[1] = true;
        EXPECT_TRUE(dialog->checkAnyMeshModified());
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].icon, kWarn);
        EXPECT_EQ(answerer.boxes[0].title, "Detailed Slice Mesh Configuration");
        EXPECT_EQ(answerer.boxes[0].text, "At least a mesh is having a slicer configuration not saved");
        EXPECT_EQ(tree()->currentItem(), models[0]);

        // Cleared so that the missing profile is the only reason left for the next warning.
        set->modified[1] = false;
        set->profileLoaded[0] = false;  // never saved
        answerer.boxes.clear();
        tree()->setCurrentItem(models[1]);
        EXPECT_TRUE(dialog->checkAnyMeshModified());
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].icon, kWarn);
        EXPECT_EQ(tree()->currentItem(), models[0]);

        set->profileLoaded[0] = true;
        // A slot holding null counts as a missing set: the box is critical instead of a warning,
        // and the selection moves to this model.
        dialog->meshEntries[models[1]] = nullptr;
        answerer.boxes.clear();
        EXPECT_TRUE(dialog->checkAnyMeshModified());
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].icon, kCrit);
        EXPECT_EQ(answerer.boxes[0].title, "Detailed Slice Mesh Configuration");
        EXPECT_EQ(answerer.boxes[0].text, "At least a mesh is not having any slicer configuration, please correct it.");
        EXPECT_EQ(tree()->currentItem(), models[1]);

        // With the switch checked the same null slot is ignored, as the models' own sets are not
        // used.
        allMeshes->setChecked(true);
        answerer.boxes.clear();
        EXPECT_FALSE(dialog->checkAnyMeshModified());
        EXPECT_TRUE(answerer.boxes.empty());
        dialog->meshEntries.erase(models[1]);
        dropModelSets();
    }
}
