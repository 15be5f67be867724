// The quick slicer dialog's structure: the creation protocol, its configuration sets and
// sub-dialogs, the shown window's connections and items, and what goes at destruction.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "app/GCodePPDialog.h"
#include "app/GCodePPRunner.h"
#include "app/GPXDialog.h"
#include "app/ProcessDetailsDialog.h"
#include "app/StatDialog.h"
#include "app/StatusReportDialog.h"
#include "dialogs/AdvancedInfillDialog.h"
#include "dialogs/BrimDialog.h"
#include "dialogs/DialogTestTools.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/QuickSliceTestTools.h"
#include "dialogs/RaftDialog.h"
#include "dialogs/SkirtDialog.h"
#include "dialogs/TravelConfigurationDialog.h"
#include "slicing/SlicerProject.h"
#include "slicing/infill/InfillFactory.h"
#include "forms/QuickFormTestTools.h"
#include "support/GuiTestEnv.h"
#include "support/LiveAllocations.h"
#include "ui_TravelConfiguration.h"
#include "ui_dialogBrim.h"
#include "ui_dialogRaft.h"
#include "ui_dialogSkirt.h"
#include "ui_quickSlice.h"

namespace {

// Warnings that mention a failed string connection, recorded while it lives.
class ConnectWarnings {
public:
    // Installing the handler returns the one it replaces, which is kept for the destructor. The
    // list is shared by all instances, so it is emptied here and a new guard starts without old
    // lines.
    ConnectWarnings() : previous_(qInstallMessageHandler(&ConnectWarnings::record)) { lines().clear(); }
    // Puts back the handler found at construction. Guards that overlap would have to end in
    // reverse order, or a stale handler would be installed again.
    ~ConnectWarnings() { qInstallMessageHandler(previous_); }
    static std::vector<QString>& lines()
    {
        // Qt takes a plain function pointer as message handler, which carries no object with it.
        // The recorded lines therefore live in a function-local static that the static handler can
        // reach.
        static std::vector<QString> recorded;
        return recorded;
    }

private:
    static void record(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        // Qt reports a failed string-based connection only as a warning at run time that names
        // QObject::connect. Messages that match neither text are dropped, and none are passed on
        // to the previous handler.
        if (text.contains("QObject::connect") || text.contains("createWindow"))
            lines().push_back(text);
    }
    QtMessageHandler previous_;
};

std::unique_ptr<QuickSliceDialog> makeDialog() { return makeQuickSliceDialog(); }

class QuickSliceDialogTest : public testing::Test {
protected:
    // Runs once before the first test of the suite, because Qt widgets cannot be created without
    // an application object.
    static void SetUpTestSuite() { ensureGuiApp(); }
};

// The declared interface, in meta-object order: each default-argument twin once more.
const char* const kSlots[] = {
    "ShowStatistics", "ShowStatusReports", "showSkirtConfiguration", "showBrimConfiguration",
    "showRaftConfiguration", "showQuickSliceDialog", "showQuickSliceDialog", "showInsetsTConfDialog",
    "showInfillsTConfDialog", "showTopTConfDialog", "showBottomTConfDialog", "showBedSupportsInsetsTConfDialog",
    "showBedSupportsInfillsTConfDialog", "showObjSupportsInsetsTConfDialog", "showObjSupportsInfillsTConfDialog",
    "showSkirtInsetsTConfDialog", "showBrimInsetsTConfDialog", "showRaftInsetsTConfDialog",
    "showRaftInfillsTConfDialog", "showRaftThinInfillsTConfDialog", "showRaftThickInfillsTConfDialog",
    "showBedTopSupportsInfillsTConfDialog", "showObjTopSupportsInfillsTConfDialog",
    "showObjBottomSupportsInfillsTConfDialog", "showBedBottomSupportsInfillsTConfDialog", "showGPXGCodeDialog",
    "showGPXGCodeProcessDialog", "showGCodePPDialog", "showGCodePPRDialog", "gcodePPRContextMenu",
    "schedulingTravelContextMenu", "runQuickSlice", "showSupportBedTopInfillConfiguration",
    "showSupportBedBottomInfillConfiguration", "showSupportBedPillarsInfillConfiguration",
    "showSupportObjTopInfillConfiguration", "showSupportObjBottomInfillConfiguration",
    "showSupportObjPillarsInfillConfiguration", "showRaftThinInfillConfiguration",
    "showRaftThickInfillConfiguration", "showSupportBedTopExtruderConfiguration",
    "showSupportBedBottomExtruderConfiguration", "showSupportBedPillarsExtruderConfiguration",
    "showSupportObjTopExtruderConfiguration", "showSupportObjBottomExtruderConfiguration",
    "showSupportObjPillarsExtruderConfiguration", "showRaftPerimeterExtruderConfiguration",
    "showRaftThinExtruderConfiguration", "showRaftThickExtruderConfiguration",
    "setExtruderDialogFromDefaultExtruder", "onSupportsUseDefaultExtruder", "onSupportBedUseDefaultExtruder",
    "onSupportBedUseDefaultExtruder", "onSupportBedTopUseDefaultExtruder", "onSupportBedTopUseDefaultExtruder",
    "onSupportBedBottomUseDefaultExtruder", "onSupportBedBottomUseDefaultExtruder",
    "onSupportObjUseDefaultExtruder", "onSupportObjUseDefaultExtruder", "onSupportObjTopUseDefaultExtruder",
    "onSupportObjTopUseDefaultExtruder", "onSupportObjBottomUseDefaultExtruder",
    "onSupportObjBottomUseDefaultExtruder", "onRaftThinUseDefaultExtruder", "onRaftThinUseDefaultExtruder",
    "onRaftThickUseDefaultExtruder", "onRaftThickUseDefaultExtruder", "onRaftPerimeterUseDefaultExtruder",
    "onRaftPerimeterUseDefaultExtruder", "onRaftUseDefaultExtruder", "onRaftUseDefaultExtruder",
    "onUseDefaultExtruder", "onCloseSkirtDialog", "onCloseBrimDialog", "onCloseRaftDialog",
    "onQuickSliceEditStartGCode", "onQuickSliceEditEndGCode", "onQuickSliceEditStartLayerGCode",
    "onQuickSliceEditEndLayerGCode", "onQuickSliceChangeSpeedUnitmmmin", "onQuickSliceChangeSpeedUnitmms",
    "onQuickSliceChangeSpeedUnit", "onQuickSliceFLChangeSpeedUnitmmmin", "onQuickSliceFLChangeSpeedUnitmms",
    "onQuickSliceFLChangeSpeedUnit", "onQuickSliceDetailedSpeeds", "onQuickSliceFLDetailedSpeeds",
    "onQuickSliceEditAllPrintSpeed", "onQuickSliceEditFLAllPrintSpeed", "onQuickSliceEditUpdateLayersInMM",
    "onQuickSliceEditUpdateLayersInAmount", "onQuickSliceCoolingChangeSpeedUnitmmmin",
    "onQuickSliceCoolingChangeSpeedUnitmms", "onQuickSliceCoolingChangeSpeedUnit",
    "onQuickSliceMergeTopAndBottomSurfaces", "onQuickSliceVaseMode", "onQuickSliceUseAdvancedInsets", "SetCore",
    "SetCore", "SwitchToDB", "LoadProfile", "LoadProfile", "Profile_Load", "LoadProfile_Optional", "SaveProfile",
    "SaveProfile_Delete", "SaveProfile_Insert", "SaveProfile_InsertOptional", "showAdvancedInfillDialog",
    "showAdvancedTopDialog", "showAdvancedBottomDialog", "UseCfgPerModel", "cfgTreeMeshContextMenu",
    "cfgTreeMeshChangeSelectedItem", "checkValuesCoreGeneral", "checkValuesCoreTopBottom",
    "checkValuesCoreInfill", "checkValuesCoreFilament", "checkValuesCoreAdvanced", "checkValuesTemperatures",
    "checkValuesSpeeds", "checkValuesAccelerations", "checkValuesRetraction", "checkValuesFirstLayer",
    "checkValuesSupportGeneral", "checkValuesSupportBedTop", "checkValuesSupportBedBottom",
    "checkValuesSupportBedPillars", "checkValuesSupportObjTop", "checkValuesSupportObjBottom",
    "checkValuesSupportObjPillars", "checkValuesSupportAdvanced", "checkValuesCooling",
    "checkValuesGCodeGeneral", "checkValuesGCodeTool", "checkValuesGCodeAdvanced", "checkValuesScheduling",
    "checkValuesTimeEvaluation", "checkValuesSkirt", "checkValuesRaft", "checkValuesBrim",
    "checkValuesMultipleTools", "checkValues", "checkValuesGlobal", "checkValuesGlobalMultipleTools",
    "checkValuesMultipleToolsHelper", "onFanSpeedChange", "onFanPercentageChange", "onFanCoolingSpeedChange",
    "onFanCoolingPercentageChange", "onFanFirstLayerSpeedChange", "onFanFirstLayerPercentageChange",
    "onUseRetractionRestartSpeed", "setModified", "setModified", "setModifiedCallbacks", "setReadOnlyCallbacks",
    "setReadOnly", "checkCurrentModified", "disableCurrentPk", "checkAnyMeshModified",
    "buildMapTreeWidgetItemToQuickSliceConfiguration", "insetsExtrusionWidthsContextMenu",
    "onInsetsUseDefaultExtruder", "onInsetsUseDefaultExtruder", "onInsetsUseDefaultExtruderAll",
    "onInsetsUseDefaultExtruderAll", "showInsetsExtruderConfiguration", "InsetsExtrusionWidthsCellChanged"};

TEST_F(QuickSliceDialogTest, ProtocolBuildsAHiddenControllerAndItsShownWindow)
{
    // Declared outside the inner block so that the dialog outlives the warning guard and stays
    // available for the rest of the test.
    std::unique_ptr<QuickSliceDialog> dialog;
    {
        // The guard has to exist before the dialog is built, since the connections are made during
        // construction and a warning given earlier would be missed.
        ConnectWarnings warnings;
        dialog = makeDialog();
        // The message after << is evaluated only when the expectation fails, and then the list has
        // a first element, so front() is not called on an empty list.
        EXPECT_TRUE(ConnectWarnings::lines().empty()) << ConnectWarnings::lines().front().toStdString();
    }
    // The controller object and the window that users see are two different widgets. The
    // visibility checks below depend on this: showing the window must leave the controller hidden.
    ASSERT_NE(dialog->window, dialog.get());
    EXPECT_EQ(dialog->window->windowTitle(), "Quick Slicer [*]");
    EXPECT_EQ(dialog->cfgTreeMeshes, dialog->globalEntry.ui->cfgTreeMeshes);
    EXPECT_EQ(dialog->cfgTreeMeshes->window(), dialog->window);
    dialog->window->show();  // without a plate there is nothing to open it for
    EXPECT_TRUE(dialog->window->isVisible());
    EXPECT_FALSE(dialog->isVisible());
    // The conversion of -1 gives 18446744073709551615, the key that a new dialog holds before a
    // profile has been loaded.
    EXPECT_EQ(dialog->globalEntry.profilePk, quint64(-1));

    const QMetaObject* meta = dialog->metaObject();
    // A meta-object counts inherited methods first, so the class's own methods start at this
    // offset and entry i of the table belongs to index first + i.
    const int first = meta->methodOffset();
    // Fatal, because the loop below uses one index for both lists. A slot added to the class
    // without a line in the table stops the test here.
    ASSERT_EQ(meta->methodCount() - first, int(std::size(kSlots)));
    // Fixes the length of the table itself, so a slot removed from both the class and the table is
    // still noticed.
    ASSERT_EQ(std::size(kSlots), 169u);
    for (int i = 0; i < int(std::size(kSlots)); ++i) {
        const QMetaMethod m = meta->method(first + i);
        EXPECT_EQ(m.methodType(), QMetaMethod::Slot) << i;
        EXPECT_EQ(m.access(), QMetaMethod::Public) << i;
        // name() leaves out the parameters, so a method with one default argument shows up as two
        // equal names in a row, such as setModified twice.
        EXPECT_EQ(m.name(), QByteArray(kSlots[i])) << i;
    }
    // Twins answer to the shorter form.
    EXPECT_GE(meta->indexOfSlot("setModified()"), first);
    // indexOfSlot() searches by full signature and gives -1 for an unknown one. Finding the form
    // without arguments proves that string connections can use the default value.
    EXPECT_GE(meta->indexOfSlot("LoadProfile()"), first);
    // The method that takes a shared pointer must not be known as a slot, hence the -1.
    EXPECT_EQ(meta->indexOfSlot("runQuickSliceJob(std::shared_ptr<QuickSlicer>)"), -1);
}

TEST_F(QuickSliceDialogTest, SubDialogsCarryTheirTitlesAndLinks)
{
    auto dialog = makeDialog();
    QuickSliceMeshEntry& e = dialog->globalEntry;
    // The order matters: entry i is compared with element i of travelDialogs(), so the same
    // dialogs in another order would fail.
    const std::vector<std::pair<TravelConfigurationDialog*, const char*>> travel = {
        {dialog->insetsTConfDialog, "Insets"},
        {dialog->infillsTConfDialog, "Infills"},
        {dialog->topTConfDialog, "Top"},
        {dialog->bottomTConfDialog, "Bottom"},
        {dialog->bedSupportsInsetsTConfDialog, "Bed Pillars Supports Insets"},
        {dialog->bedSupportsInfillsTConfDialog, "Bed Pillars Supports Infills"},
        {dialog->objSupportsInsetsTConfDialog, "Object Pillars Supports Insets"},
        {dialog->objSupportsInfillsTConfDialog, "Object Pillars Supports Infills"},
        {dialog->skirtInsetsTConfDialog, "Skirt Insets"},
        {dialog->brimInsetsTConfDialog, "Brim Insets"},
        {dialog->raftInsetsTConfDialog, "Raft Insets"},
        {dialog->raftInfillsTConfDialog, "Raft Infills"},
        {dialog->raftThinInfillsTConfDialog, "Raft Thin Infills"},
        {dialog->raftThickInfillsTConfDialog, "Raft Thick Infills"},
        {dialog->bedTopSupportsInfillsTConfDialog, "Bed Top Supports Infills"},
        {dialog->objTopSupportsInfillsTConfDialog, "Object Top Supports Infills"},
        {dialog->objBottomSupportsInfillsTConfDialog, "Object Bottom Supports Infills"},
        {dialog->bedBottomSupportsInfillsTConfDialog, "Bed Bottom Supports Infills"}};
    // The list holds the addresses of the entry's pointers and not the pointers themselves, which
    // is why the comparison below dereferences each element once.
    const std::vector<TravelConfigurationDialog**> entryTravel = e.travelDialogs();
    ASSERT_EQ(entryTravel.size(), travel.size());
    for (size_t i = 0; i < travel.size(); ++i) {
        ASSERT_NE(travel[i].first, nullptr) << i;
        EXPECT_EQ(*entryTravel[i], travel[i].first) << i;
        // windowTitle() returns the text with its "[*]" placeholder. Qt shows an asterisk there
        // only while the window counts as modified.
        EXPECT_EQ(travel[i].first->windowTitle(), QString("Travel Configuration: %1[*]").arg(travel[i].second)) << i;
    }

    // One place that has its own extruder settings. The infill half is null where there is only an
    // extruder, as for the raft perimeter and the default extruder.
    struct Place {
        InfillDialog* infill;
        ExtruderDialog* extruder;
        const char* infillTitle;
        const char* extruderTitle;
    };
    // The two titles of a place need not agree: the raft's thin layers are "Raft Thin" for the
    // infill dialog and "Raft Thin Infill" for the extruder dialog.
    const std::vector<Place> places = {
        {e.supportBedTopInfillDialog, e.supportBedTopExtruderDialog, "Support Bed Top", "Support Bed Top"},
        {e.supportBedBottomInfillDialog, e.supportBedBottomExtruderDialog, "Support Bed Bottom", "Support Bed Bottom"},
        {e.supportBedPillarsInfillDialog, e.supportBedPillarsExtruderDialog, "Support Bed Pillars",
         "Support Bed Pillars"},
        {e.supportObjTopInfillDialog, e.supportObjTopExtruderDialog, "Support Object Top", "Support Object Top"},
        {e.supportObjBottomInfillDialog, e.supportObjBottomExtruderDialog, "Support Object Bottom",
         "Support Object Bottom"},
        {e.supportObjPillarsInfillDialog, e.supportObjPillarsExtruderDialog, "Support Object Pillars",
         "Support Object Pillars"},
        {e.raftThinInfillDialog, e.raftThinExtruderDialog, "Raft Thin", "Raft Thin Infill"},
        {e.raftThickInfillDialog, e.raftThickExtruderDialog, "Raft Thick", "Raft Thick Infill"},
        {nullptr, e.raftPerimeterExtruderDialog, nullptr, "Raft Perimeter"},
        {nullptr, e.defaultExtruderDialog, nullptr, "Default Extruder"}};
    for (const Place& p : places) {
        ASSERT_NE(p.extruder, nullptr) << p.extruderTitle;
        EXPECT_EQ(p.extruder->windowTitle(), QString("Extruder Configuration: %1 [*]").arg(p.extruderTitle));
        if (p.infill == nullptr)
            continue;
        EXPECT_EQ(p.infill->windowTitle(), QString("Infill Configuration: %1 [*]").arg(p.infillTitle));
        // The infill dialog must point to the extruder dialog of its own place; a mix-up between
        // two places would show only here, as the titles would still be right.
        EXPECT_EQ(p.infill->extruderDialog, p.extruder) << p.infillTitle;
        // The parent is the visible window and not the hidden controller, which ties the dialog's
        // lifetime and its place on the screen to that window.
        EXPECT_EQ(p.infill->parent(), dialog->window) << p.infillTitle;
    }
    // The global set's infills mirror the form's fields of their place.
    EXPECT_EQ(e.supportBedPillarsInfillDialog->kindComboBox, e.ui->SupportBedInfillType);
    // These compare pointers, so the dialog has to hold the form's own widget and not another one
    // with the same content. One type box, one percentage field and one overlap field stand for
    // the rest.
    EXPECT_EQ(e.supportBedPillarsInfillDialog->optionalLineEdit, e.ui->SupportBedInfillPercentage);
    EXPECT_EQ(e.raftThickInfillDialog->optionalLineEditOverlap, e.ui->RaftThickInfillOverlap);
    // Advanced infills know their switch and the default extruder.
    const std::vector<std::pair<AdvancedInfillDialog*, QCheckBox*>> advanced = {
        {e.advancedInfillDialog, e.ui->UseAdvancedInfill},
        {e.advancedTopDialog, e.ui->UseAdvancedTopInfill},
        {e.advancedBottomDialog, e.ui->UseAdvancedBottomInfill}};
    // Each advanced dialog has its own switch on the form, but all three must share the one
    // default extruder dialog.
    for (const auto& a : advanced) {
        ASSERT_NE(a.first, nullptr);
        EXPECT_EQ(a.first->advancedInfillCheckBox, a.second);
        EXPECT_EQ(a.first->defaultExtruderDialog, e.defaultExtruderDialog);
    }
    // The controller's own members point to the same dialogs as the global set, so a change made
    // through either is seen through both.
    EXPECT_EQ(dialog->skirtDialog, e.skirtDialog);
    EXPECT_EQ(dialog->gpxDialog, e.gpxDialog);
    EXPECT_EQ(dialog->gcodePPDialog, e.gcodePPDialog);
    for (QObject* child : std::vector<QObject*>{dialog->skirtDialog, dialog->brimDialog, dialog->raftDialog,
                                                 dialog->gpxDialog, dialog->gpxProcess, dialog->gcodePPDialog,
                                                 dialog->gcodePPRunner})
        EXPECT_EQ(child->parent(), dialog->window) << child->metaObject()->className();
}

TEST_F(QuickSliceDialogTest, SchedulingTreeStartsWithTheNineteenItems)
{
    auto dialog = makeDialog();
    // Type 1 marks inset items, which have a direction, and type 2 the others, whose order column
    // reads "NA". The type is the number that QTreeWidgetItem::type() returns.
    struct Row {
        int type;
        const char* feature;
        const char* order;
    };
    const Row rows[] = {{1, "Raft Insets", "Inside to Outside"},
                        {2, "Raft Infills", "NA"},
                        {1, "Brim Insets", "Inside to Outside"},
                        {1, "Skirt Insets", "Outside to Inside"},
                        {1, "Supports Bed Insets", "Inside to Outside"},
                        {2, "Supports Bed Infills", "NA"},
                        {1, "Supports Object Insets", "Inside to Outside"},
                        {2, "Supports Object Infills", "NA"},
                        {2, "Supports Bed Top Infills", "NA"},
                        {2, "Supports Bed Bottom Infills", "NA"},
                        {2, "Supports Object Top Infills", "NA"},
                        {2, "Supports Object Bottom Infills", "NA"},
                        {1, "Insets", "Inside to Outside"},
                        {2, "Infills", "NA"},
                        {2, "Top", "NA"},
                        {2, "Bottom", "NA"},
                        {2, "Top/Bottom", "NA"},
                        {2, "Raft Thin Infills", "NA"},
                        {2, "Raft Thick Infills", "NA"}};
    QTreeWidget* tree = dialog->globalEntry.ui->SchedulingTravel;
    // Fatal on a wrong count, because the loop runs over the tree's items and would otherwise read
    // past the end of the table when the tree is longer.
    ASSERT_EQ(tree->topLevelItemCount(), int(std::size(rows)));
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        // Compared by position, so the order of the items counts as well as their content.
        const QTreeWidgetItem* item = tree->topLevelItem(i);
        EXPECT_EQ(item->type(), rows[i].type) << i;
        EXPECT_EQ(item->text(0), rows[i].feature) << i;
        EXPECT_EQ(item->text(1), rows[i].order) << i;
    }
    // Only with this policy does a Qt widget emit customContextMenuRequested. With the default
    // one, a slot connected to that signal would not be called.
    EXPECT_EQ(tree->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(dialog->cfgTreeMeshes->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(dialog->globalEntry.ui->InsetsExtrusionWidths->contextMenuPolicy(), Qt::CustomContextMenu);
}

TEST_F(QuickSliceDialogTest, PerModelSwitchAndRestartSpeed)
{
    auto dialog = makeDialog();
    Ui_quickSlice* ui = dialog->globalEntry.ui;
    // The constructor adds the item to the tree, which then owns it, so the test does not delete
    // it.
    auto* item = new QTreeWidgetItem(dialog->cfgTreeMeshes, QStringList("cube"), 1);
    ui->applyCfgAllMeshes->setChecked(false);
    // Called directly because setChecked(false) emits nothing if the box is already off, and the
    // tree's starting state would then be left to chance. 0 is Qt::Unchecked.
    dialog->UseCfgPerModel(0);
    EXPECT_TRUE(dialog->cfgTreeMeshes->isEnabled());
    // Gives the next switch something to clear, since the expectation of an empty selection would
    // otherwise hold without any work by the slot.
    item->setSelected(true);
    ui->applyCfgAllMeshes->setChecked(true);  // through the connection
    EXPECT_FALSE(dialog->cfgTreeMeshes->isEnabled());
    EXPECT_TRUE(dialog->cfgTreeMeshes->selectedItems().isEmpty());
    ui->applyCfgAllMeshes->setChecked(false);
    EXPECT_TRUE(dialog->cfgTreeMeshes->isEnabled());
    // Switching back enables the tree but does not bring the old selection back.
    EXPECT_TRUE(dialog->cfgTreeMeshes->selectedItems().isEmpty());

    ui->RetractionSpeed->setText("2400");
    ui->RetractionRestartSpeed->setText("1200");
    // 2 is Qt::Checked: the restart speed becomes editable and keeps its own 1200.
    dialog->onUseRetractionRestartSpeed(2);
    EXPECT_EQ(ui->RetractionRestartSpeed->text(), "1200");
    EXPECT_TRUE(ui->RetractionRestartSpeed->isEnabled());
    EXPECT_TRUE(ui->label_155->isEnabled());
    dialog->onUseRetractionRestartSpeed(0);
    // Switched off, the field is overwritten with the retraction speed, so 1200 becomes 2400. The
    // typed restart speed is not kept in the field.
    EXPECT_EQ(ui->RetractionRestartSpeed->text(), "2400");
    EXPECT_FALSE(ui->RetractionRestartSpeed->isEnabled());
    EXPECT_FALSE(ui->label_155->isEnabled());
}

TEST_F(QuickSliceDialogTest, ShownDialogsAreNotCheckedAgainAndBadAdhesionFormsReopen)
{
    auto dialog = makeDialog();
    {
        // A travel dialog shown from hidden runs its check; shown again it does not.
        TravelConfigurationDialog* travel = dialog->insetsTConfDialog;
        // The bad text is in place before the first showing, so the check has something to
        // complain about whenever it runs.
        travel->form().BucketSize->setText("abc");
        ModalAnswerer answerer;
        // Shown directly and not through the slot, so the slot called next finds a dialog that is
        // already visible.
        travel->show();
        dialog->showInsetsTConfDialog();
        processEventsFor(100);
        // Events are processed first, so a box raised with a delay would have been recorded by
        // now.
        EXPECT_TRUE(answerer.boxes.empty());
        travel->hide();
        // The text is the same as before and only the visibility has changed, so the box that
        // appears now comes from the step from hidden to shown.
        dialog->showInsetsTConfDialog();
        processEventsFor(100);
        EXPECT_FALSE(answerer.boxes.empty());
        EXPECT_TRUE(travel->isVisible());
        travel->hide();
    }
    {
        SkirtDialog* skirt = dialog->skirtDialog;
        dialog->showSkirtConfiguration();
        ASSERT_TRUE(skirt->isVisible());
        skirt->ui.Distance->setText("abc");
        ModalAnswerer answerer;
        // Clicks the real OK button, so the test covers the connection from the button box to the
        // check as well as the check itself.
        skirt->ui.buttonBox->button(QDialogButtonBox::Ok)->click();
        processEventsFor(100);
        EXPECT_TRUE(skirt->error);
        EXPECT_TRUE(skirt->isVisible());
        skirt->ui.Distance->setText("3");
        skirt->ui.buttonBox->button(QDialogButtonBox::Ok)->click();
        processEventsFor(50);
        // The error flag must go back to false after a good value, and the dialog must now really
        // close.
        EXPECT_FALSE(skirt->error);
        EXPECT_FALSE(skirt->isVisible());
    }
    // Without a viewer the run windows stand alone.
    EXPECT_EQ(dialog->statDialog->parent(), nullptr);
    EXPECT_EQ(dialog->statusReportDialog->parent(), nullptr);
}

// The form's skirt, brim and raft buttons: OK on a bad field shows one message and the form
// again; Cancel closes it whatever it holds.
TEST_F(QuickSliceDialogTest, AdhesionFormsShowOneMessageAndCancelCloses)
{
    auto dialog = makeDialog();
    Ui_quickSlice* ui = dialog->globalEntry.ui;
    struct Row {
        const char* title;
        QPushButton* button;
        QDialog* form;
        QDialogButtonBox* buttons;
        QLineEdit* field;
    };
    // The three dialogs are separate classes with their own form types, so the table stores the
    // common parts: the dialog, its button box and one field to spoil.
    const Row rows[] = {
        {"Skirt Dialog", ui->SkirtButton, dialog->skirtDialog, dialog->skirtDialog->ui.buttonBox,
         dialog->skirtDialog->ui.Distance},
        {"Brim Dialog", ui->BrimButton, dialog->brimDialog, dialog->brimDialog->ui.buttonBox,
         dialog->brimDialog->ui.Distance},
        {"Raft Dialog", ui->RaftButton, dialog->raftDialog, dialog->raftDialog->ui.buttonBox,
         dialog->raftDialog->ui.Distance},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.title);
        r.button->click();
        processEventsFor(20);
        ASSERT_TRUE(r.form->isVisible());
        // Read after opening and before the bad text goes in, because this is the value that
        // Cancel is expected to restore.
        const QString shown = r.field->text();
        r.field->setText("abc");
        {
            // A new answerer for each phase starts with an empty list, so the messages of the OK
            // click are not counted again for Cancel.
            ModalAnswerer answerer;
            r.buttons->button(QDialogButtonBox::Ok)->click();
            processEventsFor(100);
            // The comparison with a list of one title also rules out a second message when the
            // form opens again.
            EXPECT_EQ(answerer.titles(), std::vector<QString>{r.title});
            EXPECT_TRUE(r.form->isVisible());
        }
        {
            ModalAnswerer answerer;
            r.buttons->button(QDialogButtonBox::Cancel)->click();
            processEventsFor(100);
            EXPECT_FALSE(r.form->isVisible());
            EXPECT_EQ(r.field->text(), shown);  // Cancel puts back what the dialog showed
            EXPECT_TRUE(answerer.boxes.empty());
        }
        // Opened a second time after Cancel, so the accepted value is tested on the path that a
        // user takes next.
        r.button->click();
        processEventsFor(20);
        ASSERT_TRUE(r.form->isVisible());
        r.field->setText("3");
        ModalAnswerer answerer;
        r.buttons->button(QDialogButtonBox::Ok)->click();
        processEventsFor(50);
        EXPECT_TRUE(answerer.boxes.empty());
        EXPECT_FALSE(r.form->isVisible());
    }
}

TEST_F(QuickSliceDialogTest, DestructionAsksOnlyForAModifiedWritableProfile)
{
    // questions is the number of boxes expected while the dialog is destroyed: one for a modified
    // profile that can be written, and none when either condition is missing.
    struct Case {
        bool modify;
        bool readOnly;
        size_t questions;
    };
    for (const Case c : {Case{true, false, 1}, Case{false, false, 0}, Case{true, true, 0}}) {
        auto dialog = makeDialog();
        dialog->readOnly = c.readOnly;
        // The change is reported by the skirt dialog and not set on the quick slicer itself, so
        // the two expectations below also cover the way from a sub-dialog to the controller and
        // its window.
        if (c.modify)
            dialog->globalEntry.skirtDialog->modified();
        EXPECT_EQ(dialog->modified, c.modify);
        EXPECT_EQ(dialog->window->isWindowModified(), c.modify);
        // The question comes up inside the destructor, so the answerer must exist before reset()
        // and outlive it. Without it a modal box would wait for a user.
        ModalAnswerer answerer({QMessageBox::No});
        dialog.reset();
        ASSERT_EQ(answerer.boxes.size(), c.questions);
        if (c.questions == 1) {
            EXPECT_EQ(answerer.boxes[0].title, "Quick Slice");
            EXPECT_EQ(answerer.boxes[0].text, "Do you want to save the modified profile ?");
        }
    }
}

// Per-mesh sets are freed with the dialog and when the plate is cleared. The sets here are
// top-level so that a set left behind keeps thousands of objects alive; Qt's own caches move
// the count by a few dozen between runs, far below that.
TEST_F(QuickSliceDialogTest, PerMeshSetsGoWithTheDialogAndWithTheClearedPlate)
{
    if (!liveallocations::available())
        GTEST_SKIP() << "allocation count unavailable";
    // An object given to deleteLater() is freed only when its DeferredDelete event is delivered.
    // This delivers those events by type, so that pending objects do not distort a count.
    auto settle = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    };
    int64_t entryCost = 0;
    {
        // first uses fill Qt's caches
        auto warm = makeDialog();
        // One set is created and thrown away before measuring, so that allocations made only on
        // first use are not counted as part of a set's cost.
        delete new QuickSliceMeshEntry(nullptr, Qt::WindowFlags());
        new QTreeWidgetItem(warm->cfgTreeMeshes, QStringList("instance"), 2);
        const int64_t before = liveallocations::count();
        auto* entry = new QuickSliceMeshEntry(nullptr, Qt::WindowFlags());
        // The number of live allocations that one set holds. It is measured instead of written
        // down, so the limits below follow when the form grows.
        entryCost = liveallocations::count() - before;
        delete entry;
    }
    const int64_t noise = 500;  // the toolkit's own caches vary by a few hundred on a loaded machine
    // Makes the test meaningful: a set must hold more than 5000 allocations, so that a single
    // leaked one cannot hide within the tolerance of 500.
    ASSERT_GT(entryCost, 10 * noise);
    auto addEntries = [](QuickSliceDialog* dialog, int n) {
        for (int i = 0; i < n; ++i) {
            auto* item = new QTreeWidgetItem(dialog->cfgTreeMeshes, QStringList("instance"), 2);
            // The sets have no Qt parent, so no parent would free them. They go only if the dialog
            // deletes what its map holds.
            dialog->meshEntries[item] = new QuickSliceMeshEntry(nullptr, Qt::WindowFlags());
            dialog->itemObjects[item] = nullptr;
        }
    };
    // Clears away what the first dialog left pending, so the starting count does not include
    // objects that would disappear later.
    settle();
    const int64_t before = liveallocations::count();
    {
        auto dialog = makeDialog();
        // Three sets go in and the dialog dies at the end of the block. Each set left behind would
        // add its whole cost to the count.
        addEntries(dialog.get(), 3);
    }
    settle();
    // The absolute value is used because caches may shrink as well as grow between the two counts.
    EXPECT_LT(std::llabs(liveallocations::count() - before), noise);

    auto dialog = makeDialog();
    addEntries(dialog.get(), 1);
    // Plain objects handed to the dialog, so that there is something to drop; without them the
    // null checks below could pass on pointers that were never set.
    dialog->infillFactory = new InfillFactory;
    dialog->slicerProject = new SlicerProject;
    const int64_t withEntry = liveallocations::count();
    dialog->clearPlater();
    // the project's job settings go with it; the next opening makes new ones
    EXPECT_EQ(dialog->infillFactory, nullptr);
    EXPECT_EQ(dialog->slicerProject, nullptr);
    EXPECT_TRUE(dialog->meshEntries.empty());
    EXPECT_TRUE(dialog->itemObjects.empty());
    EXPECT_TRUE(dialog->meshItems.empty());
    EXPECT_EQ(dialog->cfgTreeMeshes->topLevelItemCount(), 0);
    // The count has to fall by about one set. With a cost of 6000, for example, it must end more
    // than 5500 below the earlier count. settle() is not called in between, so the test itself
    // does not help a delayed deletion along.
    EXPECT_LT(liveallocations::count(), withEntry - entryCost + noise);
}

TEST_F(QuickSliceDialogTest, PicturesOfEveryTopTab)
{
    auto dialog = makeDialog();
    // A fixed size keeps the pictures comparable between runs and gives the pages room.
    dialog->window->resize(900, 800);
    dialog->window->show();
    QTabWidget* tabs = dialog->globalEntry.ui->tabWidget;
    // The number of pages comes from the widget, so a tab added later is covered without a change
    // here.
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        // The index is part of the name, so the pages do not overwrite each other's picture.
        const QImage picture = saveWindowPng(dialog->window, "quickslice-tab-" + std::to_string(i));
        // A page that was not painted would show hardly more than its background. Asking for more
        // than four colours catches that without tying the test to an exact look.
        EXPECT_GT(formtesttools::colourCount(picture, 4, 8), 4u) << tabs->tabText(i).toStdString();
    }
}

}  // namespace
