// The multi-tool checks of the quick slicer: tools gathered from every feature's extruder
// dialog, tool-change code required once two tools are in use, missing towers warned.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QLineEdit>
#include <QTextEdit>

#include "dialogs/AdvancedInfillDialog.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/QuickSliceToolChecks.h"
#include "dialogs/WipeTowersDialog.h"
#include "slicing/SlicerConfiguration.h"
#include "support/GuiTestEnv.h"
#include "support/LogCapture.h"
#include "support/PopupMenus.h"
#include "support/ProjectWindowTest.h"
#include "dialogs/DialogTestTools.h"
#include "tests/dialogs/QuickSliceTestTools.h"
#include "ui_extruderConfiguration.h"
#include "ui_quickSlice.h"

namespace {

// Four calls leave three keys, because two keys are equal when their tool texts are equal.
// SupportBedTop and AdvancedInfill_0 both name "2" and share one key, while " 1" with its leading
// space stays apart from "1".
TEST(CheckValueToolChangeTest, KeysAreTheirToolAloneAndTheFirstFeatureStays)
{
    ToolChangeMap map;
    captureLog();
    // The call with empty code comes before the one with "T2" for the same tool: the later code
    // must neither turn the flag true again nor replace the stored feature name.
    checkSetValueMultipleTools(map, {"SupportBedTop", "2"}, "");
    checkSetValueMultipleTools(map, {"AdvancedInfill_0", "2"}, "T2");
    checkSetValueMultipleTools(map, {"RaftThin", "1"}, "T1");
    checkSetValueMultipleTools(map, {"DefaultExtruder", " 1"}, "T1");
    const std::string log = capturedLog();
    ASSERT_EQ(map.size(), 3u);
    std::vector<std::string> tools;
    for (const auto& [key, flag] : map)
        tools.push_back(key.tool);
    // The map sorts by the tool as text, and a space sorts before a digit, so " 1" precedes "1".
    EXPECT_EQ(tools, (std::vector<std::string>{" 1", "1", "2"}));
    // An empty feature name is enough for a lookup, since the comparison ignores it.
    const auto two = map.find({"", "2"});
    EXPECT_EQ(two->first.extruder, "SupportBedTop");
    EXPECT_FALSE(*two->second);  // once false, false for good
    EXPECT_TRUE(*map.find({"", "1"})->second);
    // The whole log is compared, so the three calls that pass code must log nothing, the second
    // one for tool 2 included.
    EXPECT_EQ(log, "checkSetValueMultipleTools Empty toolChange for : Extruder = SupportBedTop Tool = 2\n");
    // The map's values are pointers to the flags, so this has to follow the last dereference
    // above.
    releaseToolFlags(map);
}

// Works on the quick dialog the viewer itself made. The starting state is one tool, "1", with no
// tool-change code. A test then changes a few extruders, runs perEntry or global, and reads the
// recorded boxes.
class QuickSliceToolChecksTest : public CubeWindowTest {
protected:
    QuickSliceToolChecksTest() : CubeWindowTest("quickslice-tools") {}

    void SetUp() override
    {
        // Leaves this SetUp if the base one failed fatally, so that viewer is not dereferenced
        // without a window behind it.
        ASSERT_NO_FATAL_FAILURE(CubeWindowTest::SetUp());
        quick = viewer->quickSliceDialog;
        ASSERT_NE(quick, nullptr);
        ui = quick->globalEntry.ui;
        ASSERT_NE(ui, nullptr);
        SlicerConfiguration defaults;
        quick->SetQuickSliceUIFromConf(ui, &defaults, nullptr);
        quick->onQuickSliceEditUpdateLayersInMM();
        // Comes after the defaults, so that the tool and the empty code stand over whatever those
        // wrote into the form.
        setAll(&quick->globalEntry, "1", "");
    }

    // a modified dialog would ask on closing, after the answerer is gone
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, and quick is still null if
        // that happened before it was assigned.
        if (quick != nullptr)
            quick->setModified(false);
    }

    // Writes to the form's widgets, as typing would, instead of going through setModel.
    static void setTool(ExtruderDialog* d, const char* tool, const char* change)
    {
        d->form()->tool->setText(tool);
        d->form()->toolChange->setPlainText(change);
    }
    // Every feature of the entry, the default extruder through its form.
    static void setAll(QuickSliceMeshEntry* e, const char* tool, const char* change)
    {
        // The list holds addresses of the dialog pointers, hence the dereference. The entry's own
        // form keeps a tool and a tool-change text too, which the two lines after the loop set.
        for (ExtruderDialog** d : e->placeExtruders())
            setTool(*d, tool, change);
        e->ui->gCodeTool->setText(tool);
        e->ui->gCodeToolChange->setPlainText(change);
    }

    // Runs the check on one entry and returns its error flag. Old boxes are cleared first, so
    // boxes() afterwards shows what this call alone raised; a warning can leave a box while the
    // result is false.
    bool perEntry(QuickSliceMeshEntry* e)
    {
        answerer.boxes.clear();
        bool error = false;
        quick->checkValuesMultipleTools(e, error);
        return error;
    }
    // Checks the entries together, so tools that differ between entries count as several tools
    // even when each entry uses a single one.
    bool global(const std::vector<QuickSliceMeshEntry*>& entries)
    {
        answerer.boxes.clear();
        bool error = false;
        quick->checkValuesGlobalMultipleTools(entries, error);
        return error;
    }
    // Adds a wipe tower through the dialog's own fields. With phase and mesh left empty the tower
    // serves the whole plate; a text in either ties it to that phase or mesh, and the
    // missing-tower check then does not accept it.
    void placeTower(const char* tool, const char* phase = "", const char* mesh = "")
    {
        WipeTowersDialog* towers = viewer->wipeTowersDialog;
        towers->ui.width->setText("10");
        towers->ui.length->setText("20");
        towers->ui.tool->setText(tool);
        towers->ui.printingPhase->setText(phase);
        towers->ui.mesh->setText(mesh);
        // The tool is held in two places, the tower's own field and the form of its extruder
        // dialog, and both get the same text.
        towers->extruderDialog->form()->tool->setText(tool);
        const int rows = towers->ui.tableWidget->rowCount();
        towers->createWipeTower();
        // One more row shows that the tower was really added. A fatal failure here leaves this
        // helper, not the test that called it.
        ASSERT_EQ(towers->ui.tableWidget->rowCount(), rows + 1);
    }
    // Returns a copy, so a result kept by a test outlives the clearing done by the next check.
    std::vector<ModalAnswerer::Box> boxes() const { return answerer.boxes; }

    QuickSliceDialog* quick = nullptr;
    Ui_quickSlice* ui = nullptr;
    ModalAnswerer answerer;
};

// The starting state has empty code everywhere, but with "1" as the single tool there is no change
// to make: neither the code nor a tower is asked for.
TEST_F(QuickSliceToolChecksTest, OneToolNeedsNoToolChangeCode)
{
    EXPECT_FALSE(perEntry(&quick->globalEntry));
    EXPECT_TRUE(boxes().empty());
}

// Tool 2 is used by AdvancedInfill_0 with code and by SupportBedTop without. The missing code
// belongs to SupportBedTop, yet the box names AdvancedInfill_0, because the key keeps the feature
// gathered first.
TEST_F(QuickSliceToolChecksTest, AnEmptyToolChangeNamesTheFirstFeatureOfItsTool)
{
    setAll(&quick->globalEntry, "1", "T1");
    ASSERT_NE(quick->globalEntry.advancedInfillDialog, nullptr);
    // The new entry has index 0, which gives it the name AdvancedInfill_0 in the messages.
    quick->globalEntry.advancedInfillDialog->menuNew();
    ASSERT_EQ(quick->globalEntry.advancedInfillDialog->entryCount(), 1);
    setTool(quick->globalEntry.advancedInfillDialog->extruderDialogOf(0), "2", "T2");
    ui->UseAdvancedInfill->setCheckState(Qt::PartiallyChecked);  // counts as checked
    setTool(quick->globalEntry.supportBedTopExtruderDialog, "2", "");
    // Both tools get a whole-plate tower, so the box holds the tool-change line and no tower
    // lines.
    placeTower("1");
    placeTower("2");

    captureLog();
    EXPECT_TRUE(perEntry(&quick->globalEntry));
    const std::string log = capturedLog();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, "Multiple Tools");
    EXPECT_EQ(boxes()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(boxes()[0].text, "At least an empty toolChange for the tool : 2 Extruder : AdvancedInfill_0\n");
    // The log names the feature whose code is really empty, while the box and the next log line
    // name the first feature of the tool.
    EXPECT_NE(log.find("checkSetValueMultipleTools Empty toolChange for : Extruder = SupportBedTop Tool = 2"),
              std::string::npos);
    EXPECT_NE(log.find("checkValuesMultipleTools At least an empty toolChange for Extruder : Extruder = "
                       "AdvancedInfill_0 Tool = 2"),
              std::string::npos);

    // unchecked, the advanced entries are not gathered: the bed top alone names tool 2
    ui->UseAdvancedInfill->setCheckState(Qt::Unchecked);
    // The advanced entry still exists with tool 2; the state of the check box decides whether it
    // is gathered.
    EXPECT_TRUE(perEntry(&quick->globalEntry));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "At least an empty toolChange for the tool : 2 Extruder : SupportBedTop\n");
}

TEST_F(QuickSliceToolChecksTest, ToolTextsAreTakenAsTyped)
{
    setAll(&quick->globalEntry, "1", "T1");
    // The two spaces in the expected text are one from the message and one from the tool " 1". The
    // beginning alone is compared, as no towers were placed and more lines may follow.
    setTool(quick->globalEntry.raftThinExtruderDialog, " 1", "");
    EXPECT_TRUE(perEntry(&quick->globalEntry));  // two tools, one without code
    ASSERT_FALSE(boxes().empty());
    EXPECT_TRUE(boxes()[0].text.startsWith(
        "At least an empty toolChange for the tool :  1 Extruder : RaftThin\n"))
        << boxes()[0].text.toStdString();
}

// A feature without a tool prints with the first tool: beside "T0" alone, or with no tool
// named at all, nothing to say; beside another tool the sets together are refused.
TEST_F(QuickSliceToolChecksTest, AnEmptyToolIsTheFirstToolOrARefusal)
{
    // others is the tool given to the remaining features, and refused is the result expected from
    // the global check.
    struct Case {
        const char* name;
        const char* others;
        bool refused;
    };
    for (const Case& c : {Case{"no tool named", "", false}, Case{"T0 named", "T0", false},
                          Case{"another tool named", "1", true}}) {
        SCOPED_TRACE(c.name);
        setAll(&quick->globalEntry, c.others, "");
        // Has to follow setAll, which would otherwise overwrite the empty tool.
        setTool(quick->globalEntry.supportObjTopExtruderDialog, "", "");
        EXPECT_FALSE(perEntry(&quick->globalEntry));  // the refusal is the printable check's
        EXPECT_TRUE(boxes().empty());
        // The per-entry check passes in all three cases, so the refusal beside "1" shows up here
        // alone.
        EXPECT_EQ(global({&quick->globalEntry}), c.refused);
        if (!c.refused) {
            EXPECT_TRUE(boxes().empty());
            continue;
        }
        // the one box of a job that cannot print, before any tool-change or tower report
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].icon, QMessageBox::Critical);
        EXPECT_EQ(boxes()[0].title, "QuickSlice");
        EXPECT_EQ(boxes()[0].text, "This job cannot be printed:\nSupportObjTop has no tool while the job also "
                                   "prints with 1: name the tool it prints with");
    }
}

TEST_F(QuickSliceToolChecksTest, MissingTowersAreWarnedPerToolInToolOrder)
{
    setAll(&quick->globalEntry, "2", "T2");
    setTool(quick->globalEntry.raftPerimeterExtruderDialog, "1", "T1");
    // Starts with the full stop that ends the tower's name and finishes with a line break, so the
    // two warnings join into one text.
    const QString explanation =
        ".\n Such wipe tower may be required when changing from a printing phase to another one inside the same "
        "mesh.\n";
    // Nearly all features use tool 2, yet tool 1 is reported first: the order follows the tool
    // text. Missing towers raise a warning and leave the error flag false.
    EXPECT_FALSE(perEntry(&quick->globalEntry));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes()[0].title, "Multiple Tools");
    EXPECT_EQ(boxes()[0].text, "Missing wipe tower for the tool : WipeTower_1__" + explanation
                                   + "Missing wipe tower for the tool : WipeTower_2__" + explanation);

    // a tower tied to a phase or a mesh is no whole-plate tower
    placeTower("1", "Insets");
    placeTower("1", "", "0");
    EXPECT_FALSE(perEntry(&quick->globalEntry));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxes()[0].text.startsWith("Missing wipe tower for the tool : WipeTower_1__"));

    // These two have neither phase nor mesh and end the warnings; the tied towers stay in the
    // table and do not disturb the result.
    placeTower("1");
    placeTower("2");
    EXPECT_FALSE(perEntry(&quick->globalEntry));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(QuickSliceToolChecksTest, SupportToolsCountWithSupportsOff)
{
    ui->SupportGenerateSupports->setChecked(false);
    // Tool 2 has no code here, so the error proves that the pillar extruder was gathered although
    // support generation is off.
    setTool(quick->globalEntry.supportObjPillarsExtruderDialog, "2", "");
    EXPECT_TRUE(perEntry(&quick->globalEntry));
}

TEST_F(QuickSliceToolChecksTest, EntriesOfOneToolEachFailTogether)
{
    auto first = std::make_unique<QuickSliceMeshEntry>(nullptr, Qt::WindowFlags());
    auto second = std::make_unique<QuickSliceMeshEntry>(nullptr, Qt::WindowFlags());
    // The copies are made before the tools are set, so that each entry can get a tool of its own.
    quick->copyMeshEntry(&quick->globalEntry, first.get());
    quick->copyMeshEntry(&quick->globalEntry, second.get());
    setAll(first.get(), "1", "");
    setAll(second.get(), "2", "");
    ui->gCodeTool->setText("1");  // the shown form

    EXPECT_FALSE(perEntry(first.get()));
    EXPECT_FALSE(perEntry(second.get()));
    // Tool 1 from the first entry and tool 2 from the second make two tools, both without code.
    // Both lines name SupportBedTop, the feature gathered first in each entry.
    EXPECT_TRUE(global({first.get(), second.get()}));
    // the faults and the towers they lack in one box
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, "Global Multiple Tools");
    EXPECT_EQ(boxes()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(boxes()[0].text,
              "At least an empty toolChange for the tool : Extruder = SupportBedTop Tool = 1\n"
              "At least an empty toolChange for the tool : Extruder = SupportBedTop Tool = 2\n"
              "Missing wipe tower for the tool : WipeTower_1__Extruder = SupportBedTop Tool = 1\n"
              "Missing wipe tower for the tool : WipeTower_2__Extruder = SupportBedTop Tool = 2\n");
    // each per-mesh set's default extruder comes from its own form, not the shown one
    EXPECT_EQ(second->defaultExtruderDialog->form()->tool->text(), "2");
    EXPECT_EQ(first->defaultExtruderDialog->form()->tool->text(), "1");

    // the global check only ever sets the flag
    setAll(second.get(), "1", "");
    // Cleared by hand, because the check below is called directly and not through global().
    answerer.boxes.clear();
    // Starts true while both entries now use tool 1 and give nothing to report: a check that wrote
    // its own result would reset the flag to false.
    bool error = true;
    quick->checkValuesGlobal({first.get(), second.get()}, error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(answerer.boxes.empty());
}


// "Use Default Extruder" of the quick form reaches every advanced entry, the one never
// opened through its record; the tool checks read that record.
TEST_F(QuickSliceToolChecksTest, AnAdvancedEntryNeverOpenedTakesTheDefaultExtruderAndCountsItsTool)
{
    setAll(&quick->globalEntry, "1", "T1");
    AdvancedInfillDialog* advanced = quick->globalEntry.advancedInfillDialog;
    ASSERT_NE(advanced, nullptr);
    // The windows are shown for real, since the test works with mouse clicks and context menus.
    quick->window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(quick->window));
    advanced->window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(advanced->window));
    QTableWidget* table = advanced->ui.tableWidget;
    const auto choose = [&](const QString& entry) {
        popup::withMenu([&] { advanced->showContextMenu(table->viewport()->rect().center()); }, [](QMenu*) {}, entry);
    };
    choose("New");
    choose("New");
    ASSERT_EQ(advanced->entryCount(), 2);
    // The click makes row 0 the current one, and "Edit Extruder" then opens that entry's dialog.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualItemRect(table->item(0, 0)).center());
    ASSERT_EQ(table->currentRow(), 0);
    choose("Edit Extruder");
    ExtruderDialog* opened = advanced->builtExtruderDialog(0);
    ASSERT_NE(opened, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(opened));
    QPushButton* cancel = opened->form()->buttonBox->button(QDialogButtonBox::Cancel);
    QTest::mouseClick(cancel, Qt::LeftButton, Qt::NoModifier, cancel->rect().center());
    // Cancelling keeps the dialog of entry 0 built, while entry 1 has a record and no dialog. The
    // rest of the test depends on this difference.
    ASSERT_EQ(advanced->builtExtruderDialog(1), nullptr);

    // the default extruder: tool 2 without tool-change code, a 0.6 mm nozzle
    ui->gCodeTool->setText("2");
    ui->gCodeToolChange->setPlainText("");
    ui->ExtruderNozzleSize->setText("0.6");
    ASSERT_NO_FATAL_FAILURE(dialogtesttools::clickTabsTo(ui->CoreUseDefaultExtruder));
    ASSERT_TRUE(ui->CoreUseDefaultExtruder->isVisible());
    // The answer must be queued before the click, which raises a question box and would otherwise
    // find no reply prepared.
    answerer.answers = {QMessageBox::Yes};
    answerer.boxes.clear();
    QTest::mouseClick(ui->CoreUseDefaultExtruder, Qt::LeftButton, Qt::NoModifier,
                      ui->CoreUseDefaultExtruder->rect().center());
    ASSERT_EQ(boxes().size(), 1u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // The record is read for both entries, so the values must arrive whether or not a dialog
        // was built.
        EXPECT_EQ(advanced->entryExtruder(i).tool, "2");
        EXPECT_DOUBLE_EQ(advanced->entryExtruder(i).nozzleSize, 0.6);
    }
    EXPECT_EQ(advanced->builtExtruderDialog(1), nullptr);

    // every feature back on tool 1, the opened entry too: the other entry alone names tool 2
    setAll(&quick->globalEntry, "1", "T1");
    // setAll does not reach the advanced entries, so entry 0 is put back through its own dialog
    // and entry 1 keeps tool 2 with empty code.
    setTool(opened, "1", "T1");
    ui->UseAdvancedInfill->setCheckState(Qt::Checked);
    placeTower("1");
    placeTower("2");
    EXPECT_TRUE(perEntry(&quick->globalEntry));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "At least an empty toolChange for the tool : 2 Extruder : AdvancedInfill_1\n");
    // The check has read entry 1 from its record without building a dialog for it.
    EXPECT_EQ(advanced->builtExtruderDialog(1), nullptr);
    advanced->window->hide();
    quick->window->hide();
}

}  // namespace
