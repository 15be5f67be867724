// The quick form's default extruder handed to the feature and inset extruders, and the inset
// widths table with one extruder dialog per row.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>

#include "dialogs/ExtruderDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/QuickSliceTestTools.h"
#include "support/GuiTestEnv.h"
#include "support/PopupMenus.h"
#include "ui_extruderConfiguration.h"
#include "ui_quickSlice.h"

namespace {

// Fixture that gives each test a newly made dialog. Tests drive the widgets or call the dialog's
// methods directly, then look at the extruder dialogs held in its globalEntry, so no state passes
// from one test to the next.
class QuickSliceExtrudersTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ensureGuiApp(); }
    void SetUp() override
    {
        dialog = makeQuickSliceDialog();
        // The form pointer is read out of the dialog, so the dialog has to be made first.
        ui = dialog->globalEntry.ui;
    }
    void TearDown() override
    {
        // Tests leave the form edited; the flag can only be cleared while the dialog still exists,
        // hence before the reset. After the reset the ui pointer dangles and must not be used.
        dialog->setModified(false);
        dialog.reset();
    }
    // Runs one entry of the inset table's context menu and checks on the way that the menu offers
    // exactly Insert and Delete. The click position is fixed, so it is the current cell that
    // selects the row: Insert adds a row after it, Delete removes it. Pass -1 for no current row,
    // as when the table is still empty.
    void tableMenu(int currentRow, const QString& entry)
    {
        QTableWidget* table = ui->InsetsExtrusionWidths;
        table->setCurrentCell(currentRow, 0);
        popup::withMenu([&] { dialog->insetsExtrusionWidthsContextMenu(QPoint(5, 5)); },
                        [](QMenu* m) { EXPECT_EQ(popup::entries(m), QStringList({"Insert", "Delete"})); }, entry);
        // Lets the event loop run so that anything queued by the menu action is done before the
        // caller checks the table.
        processEventsFor(30);
    }
    // Titles in list order, which should match the table's row order. A null entry becomes the
    // text "null", so a missing dialog shows as a readable mismatch instead of a crash.
    std::vector<QString> insetTitles() const
    {
        std::vector<QString> titles;
        for (ExtruderDialog* e : dialog->globalEntry.insetExtruderDialogs)
            titles.push_back(e != nullptr ? e->windowTitle() : QString("null"));
        return titles;
    }

    // Owns the dialog; ui below only borrows from it.
    std::unique_ptr<QuickSliceDialog> dialog;
    Ui_quickSlice* ui = nullptr;
};

TEST_F(QuickSliceExtrudersTest, TheDefaultExtruderIsCopiedFieldByField)
{
    // Ties a quick form field to its counterpart in the extruder form. The target is a pointer to
    // member, so the table can be written before a dialog is chosen, and one table serves both for
    // filling and for checking.
    struct Pair {
        QLineEdit* from;
        QLineEdit* Ui_extruderConfiguration::*to;
        const char* text;
    };
    // No two texts are alike, so a copy that swaps two fields fails on both. Keep a new row's
    // value different from the others.
    const Pair pairs[] = {
        {ui->ExtruderNozzleSize, &Ui_extruderConfiguration::NozzleDiameter, "0.6"},
        {ui->FilamentDiameter, &Ui_extruderConfiguration::FilamentDiameter, "1.75"},
        {ui->FilamentCost, &Ui_extruderConfiguration::FilamentCost, "31"},
        {ui->FilamentDensity, &Ui_extruderConfiguration::FilamentDensity, "1.24"},
        {ui->FilamentExtruderFlow, &Ui_extruderConfiguration::ExtrusionFlow, "97"},
        {ui->AllPrintSpeed, &Ui_extruderConfiguration::PrintSpeed, "2400"},
        {ui->XYMoveSpeed, &Ui_extruderConfiguration::XYMoveSpeed, "9000"},
        {ui->ZMoveSpeed, &Ui_extruderConfiguration::ZMoveSpeed, "600"},
        {ui->XYAvoidCrossingPerimetersSpeed, &Ui_extruderConfiguration::XYAvoidCrossingPerimetersSpeed, "2100"},
        {ui->ExtruderTemperature, &Ui_extruderConfiguration::temperature, "205"},
        {ui->StandbyTemperature, &Ui_extruderConfiguration::standbyTemperature, "140"},
        {ui->gCodeTool, &Ui_extruderConfiguration::tool, "T1"},
        {ui->gCodeOffsetX, &Ui_extruderConfiguration::offsetX, "1.5"},
        {ui->gCodeOffsetY, &Ui_extruderConfiguration::offsetY, "-2"},
        {ui->gCodeOffsetZ, &Ui_extruderConfiguration::offsetZ, "0.1"},
        {ui->FirmwareRetraction, &Ui_extruderConfiguration::FirmwareRetraction, "G10"},
        {ui->FirmwareDeRetraction, &Ui_extruderConfiguration::FirmwareDeRetraction, "G11"},
        {ui->RetractionDistance, &Ui_extruderConfiguration::RetractionDistance, "3.5"},
        {ui->RetractionRestartDistance, &Ui_extruderConfiguration::RetractionRestartDistance, "3.25"},
        {ui->RetractionSpeed, &Ui_extruderConfiguration::RetractionSpeed, "2700"},
        {ui->RetractionLiftZ, &Ui_extruderConfiguration::RetractionLiftZ, "0.4"},
        {ui->RetractionMinimumTravelDistance, &Ui_extruderConfiguration::RetractionMinimumTravelDistance, "1.1"},
        {ui->RetractionMinimumExtrusionDistance, &Ui_extruderConfiguration::RetractionMinimumExtrusionDistance,
         "0.7"},
        {ui->RetractionToolChangeDistance, &Ui_extruderConfiguration::RetractionToolChangeDistance, "11"},
        {ui->RetractionToolChangeRestartDistance, &Ui_extruderConfiguration::RetractionToolChangeRestartDistance,
         "10.5"},
        {ui->printAcceleration, &Ui_extruderConfiguration::printAcceleration, "800"},
        {ui->retractAcceleration, &Ui_extruderConfiguration::retractAcceleration, "900"},
        {ui->travelAcceleration, &Ui_extruderConfiguration::travelAcceleration, "1000"},
        {ui->XJerk, &Ui_extruderConfiguration::XJerk, "8"},
        {ui->YJerk, &Ui_extruderConfiguration::YJerk, "9"},
        {ui->ZJerk, &Ui_extruderConfiguration::ZJerk, "0.3"},
        {ui->EJerk, &Ui_extruderConfiguration::EJerk, "2.5"},
        {ui->JunctionDeviation, &Ui_extruderConfiguration::JunctionDeviation, "0.02"},
    };
    for (const Pair& p : pairs)
        p.from->setText(p.text);
    struct Box {
        QCheckBox* from;
        QCheckBox* Ui_extruderConfiguration::*to;
    };
    const Box boxes[] = {{ui->UseStandbyTemperatureTC, &Ui_extruderConfiguration::UseStandbyTemperatureTC},
                         {ui->BlockUntilStandbyTemperature, &Ui_extruderConfiguration::BlockUntilStandbyTemperature},
                         {ui->UseFirmwareRetraction, &Ui_extruderConfiguration::UseFirmwareRetraction},
                         {ui->RetractionEnabled, &Ui_extruderConfiguration::RetractionEnabled},
                         {ui->hasPrintAcceleration, &Ui_extruderConfiguration::hasPrintAcceleration},
                         {ui->hasYJerk, &Ui_extruderConfiguration::hasYJerk},
                         {ui->hasJunctionDeviation, &Ui_extruderConfiguration::hasJunctionDeviation}};
    // Flipping, rather than setting to true, moves each box away from its starting state, so a
    // target that merely kept the same default would not match.
    for (const Box& b : boxes)
        b.from->setChecked(!b.from->isChecked());
    ui->gCodeToolChange->setPlainText("M104 S0");
    ui->gCodePostToolChange->setPlainText("G92 E0");

    ExtruderDialog* target = dialog->globalEntry.supportObjTopExtruderDialog;
    Ui_extruderConfiguration* d = target->form();
    // Switched on beforehand so that the unchecked state expected after the copy proves the copy
    // clears it.
    d->checkBoxEnableOverSpeed->setChecked(true);
    dialog->setExtruderDialogFromDefaultExtruder(target);
    for (const Pair& p : pairs)
        EXPECT_EQ((d->*p.to)->text(), p.text) << p.from->objectName().toStdString();
    EXPECT_EQ(d->ExtrusionWidth->text(), "0.6");  // the nozzle field into both
    for (const Box& b : boxes)
        EXPECT_EQ((d->*b.to)->checkState(), b.from->checkState()) << b.from->objectName().toStdString();
    EXPECT_EQ(d->toolChange->toPlainText(), "M104 S0");
    EXPECT_EQ(d->postToolChange->toPlainText(), "G92 E0");
    EXPECT_FALSE(d->checkBoxEnableOverSpeed->isChecked());
    EXPECT_EQ(d->overSpeedDistance->text(), "80");
    // The over-speed print speed has no row in the table above; it is expected to equal the 2400
    // typed into AllPrintSpeed.
    EXPECT_EQ(d->overSpeedPrintSpeed->text(), "2400");
    // The copy must reach the target's model as well as its widgets. In the unit used here the
    // typed 2400 is stored unchanged.
    EXPECT_DOUBLE_EQ(target->getModel().writeSpeed, 2400.0);
}

TEST_F(QuickSliceExtrudersTest, ACopyInMillimetresPerSecondKeepsItsUnit)
{
    // The unit is chosen before the speed is typed, so 50 is entered as millimetres per second.
    ui->SpeedUnitmms->setChecked(true);
    ui->AllPrintSpeed->setText("50");
    ExtruderDialog* target = dialog->globalEntry.raftThinExtruderDialog;
    dialog->setExtruderDialogFromDefaultExtruder(target);
    EXPECT_EQ(target->form()->PrintSpeed->text(), "50");
    EXPECT_TRUE(target->form()->SpeedUnitmms->isChecked());
    // The form keeps showing 50 while the model holds the speed per minute: 50 * 60 = 3000.
    EXPECT_DOUBLE_EQ(target->getModel().writeSpeed, 3000.0);
}

TEST_F(QuickSliceExtrudersTest, FeatureButtonsAskAndMarkAsTheirTableSays)
{
    QuickSliceMeshEntry& e = dialog->globalEntry;
    ui->gCodeTool->setText("T3");
    auto tool = [](ExtruderDialog* x) { return x->form()->tool->text(); };
    const QString before = tool(e.supportBedPillarsExtruderDialog);
    const QString defaultBefore = tool(e.defaultExtruderDialog);
    // If either tool already were T3, the later checks could not tell a copy from no copy.
    ASSERT_NE(before, "T3");
    ASSERT_NE(defaultBefore, "T3");
    {
        dialog->setModified(false);
        // Each block has its own answerer, so its list of boxes holds just the questions asked in
        // that block, and a size of 1 means the click asked once.
        ModalAnswerer answerer({QMessageBox::No});
        ui->CoreUseDefaultExtruder->click();
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "Quick Slice");
        EXPECT_EQ(answerer.boxes[0].text,
                  "Do you want to replace ALL existing extruders configurations with the default extruder ?");
        EXPECT_EQ(tool(e.supportBedPillarsExtruderDialog), before);
        EXPECT_EQ(tool(e.defaultExtruderDialog), defaultBefore);
        // Declining the question for all extruders leaves the form unmarked, which also gives the
        // next block a clear flag to start from.
        EXPECT_FALSE(dialog->window->isWindowModified());
    }
    {
        ModalAnswerer answerer({QMessageBox::No});
        ui->SupportBedPillarsInfillDftExtruderConfiguration->click();
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "Supports");
        EXPECT_EQ(tool(e.supportBedPillarsExtruderDialog), before);
        // This button differs from the previous one: No keeps the old tool, yet the form is marked
        // as modified.
        EXPECT_TRUE(dialog->window->isWindowModified());
    }
    {
        // The previous click left the flag set; without clearing it, the check at the end of this
        // block would prove nothing.
        dialog->setModified(false);
        ModalAnswerer answerer({QMessageBox::Yes});
        ui->SupportsUseDefaultExtruder->click();
        ASSERT_EQ(answerer.boxes.size(), 1u);
        for (ExtruderDialog* x : {e.supportBedTopExtruderDialog, e.supportBedBottomExtruderDialog,
                                  e.supportBedPillarsExtruderDialog, e.supportObjTopExtruderDialog,
                                  e.supportObjBottomExtruderDialog, e.supportObjPillarsExtruderDialog})
            EXPECT_EQ(tool(x), "T3") << x->windowTitle().toStdString();
        // The supports button stays within its group of six; the raft extruder keeps its tool.
        EXPECT_NE(tool(e.raftThinExtruderDialog), "T3");
        EXPECT_TRUE(dialog->modified);
    }
    // all of them, the inset rows too: a row given a tool of its own keeps it
    ModalAnswerer answerer({QMessageBox::Yes});
    tableMenu(-1, "Insert");
    tableMenu(0, "Insert");
    ASSERT_EQ(e.insetExtruderDialogs.size(), 2u);
    // Row 0 gets a tool other than the default T3, so its temperature of 199 must survive. Row 1
    // shares T3, so its diameter of 2.85 must be replaced by the default 1.75.
    e.insetExtruderDialogs[0]->form()->tool->setText("T0");
    e.insetExtruderDialogs[0]->form()->temperature->setText("199");
    e.insetExtruderDialogs[1]->form()->tool->setText("T3");
    e.insetExtruderDialogs[1]->form()->FilamentDiameter->setText("2.85");
    ui->FilamentDiameter->setText("1.75");
    dialog->onUseDefaultExtruder();
    EXPECT_EQ(tool(e.raftPerimeterExtruderDialog), "T3");
    // The default extruder's own dialog is updated too, the one that stayed as it was when the
    // question was declined.
    EXPECT_EQ(tool(e.defaultExtruderDialog), "T3");
    EXPECT_EQ(tool(e.insetExtruderDialogs[0]), "T0");
    EXPECT_EQ(e.insetExtruderDialogs[0]->form()->temperature->text(), "199");
    EXPECT_EQ(tool(e.insetExtruderDialogs[1]), "T3");
    EXPECT_EQ(e.insetExtruderDialogs[1]->form()->FilamentDiameter->text(), "1.75");
}

TEST_F(QuickSliceExtrudersTest, TheInsetListFollowsTheTable)
{
    ModalAnswerer shellChecks;  // the recounts after table changes may warn
    QTableWidget* table = ui->InsetsExtrusionWidths;
    // a width the default extruder has taken: a new row copies its stored width
    dialog->globalEntry.defaultExtruderDialog->form()->ExtrusionWidth->setText("0.45");
    // Has to come after the text is set and before the first Insert, since the text alone changes
    // only the widget.
    dialog->globalEntry.defaultExtruderDialog->setModelFromGUI();
    tableMenu(-1, "Insert");
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 0)->text(), "0.45");
    EXPECT_EQ(table->item(0, 1)->text(), "0");
    EXPECT_EQ(insetTitles(), std::vector<QString>({"Extruder Configuration: Inset @ 0[*]"}));
    tableMenu(0, "Insert");
    tableMenu(1, "Insert");
    ASSERT_EQ(table->rowCount(), 3);
    table->item(2, 0)->setText("0.5");
    // Remembered by pointer, so the test can follow this very dialog as rows are added and removed
    // around it.
    ExtruderDialog* third = dialog->globalEntry.insetExtruderDialogs[2];
    // a new row after row 1: the old row 2 moves down with its dialog, which keeps its title
    tableMenu(1, "Insert");
    ASSERT_EQ(table->rowCount(), 4);
    EXPECT_EQ(table->currentRow(), 2);
    EXPECT_EQ(dialog->globalEntry.insetExtruderDialogs[3], third);
    // The insert updates the moved dialog's row number but not its title, so for a while two
    // dialogs are titled "Inset @ 2": the new one and the moved one.
    EXPECT_EQ(third->row, 3);
    EXPECT_EQ(table->item(3, 0)->text(), "0.5");
    EXPECT_EQ(insetTitles()[2], "Extruder Configuration: Inset @ 2[*]");
    EXPECT_EQ(insetTitles()[3], "Extruder Configuration: Inset @ 2[*]");
    // Removing row 0 twice leaves the inserted row and the moved one. Unlike an insert, a delete
    // renumbers the titles, so they read 0 and 1 again.
    tableMenu(0, "Delete");
    tableMenu(0, "Delete");
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(insetTitles(), std::vector<QString>({"Extruder Configuration: Inset @ 0[*]",
                                                   "Extruder Configuration: Inset @ 1[*]"}));
    EXPECT_EQ(dialog->globalEntry.insetExtruderDialogs[1], third);

    // an edit of either column re-reads column 0 and recomputes the shell
    ui->UseAdvancedInsets->setChecked(true);
    ui->ExtruderNozzleSize->setText("0.4");
    table->item(1, 0)->setText("0.6");
    EXPECT_EQ(third->form()->ExtrusionWidth->text(), "0.6");
    table->item(1, 1)->setText("0.1");
    // The 0.45 is row 0's width, taken from the default extruder when that row was inserted;
    // column 1 of row 1 is subtracted from the sum.
    EXPECT_EQ(ui->XYShellThickness->text(), "0.95");  // 0.45 + 0.6 - 0.1
    EXPECT_EQ(ui->InsetsCount->text(), "2");
}

TEST_F(QuickSliceExtrudersTest, ARowsDialogShownTwiceWritesOncePerOk)
{
    ModalAnswerer shellChecks;
    QTableWidget* table = ui->InsetsExtrusionWidths;
    tableMenu(-1, "Insert");
    ExtruderDialog* inset = dialog->globalEntry.insetExtruderDialogs[0];
    int writes = 0;
    // Connected after the row exists, so the cells filled by Insert are not counted. Only column
    // 0, the width, matters here.
    QObject::connect(table, &QTableWidget::itemChanged, [&](QTableWidgetItem* item) {
        if (item->column() == 0)
            ++writes;
    });
    table->setCurrentCell(0, 0);
    dialog->showInsetsExtruderConfiguration();
    // The second show must not add another write for a single acceptance.
    dialog->showInsetsExtruderConfiguration();
    EXPECT_TRUE(inset->isVisible());
    inset->form()->ExtrusionWidth->setText("0.55");
    // Emitting the signal stands in for pressing OK but does not close the window, so the test
    // hides it itself at the end.
    emit inset->accepted();
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(table->item(0, 0)->text(), "0.55");
    inset->hide();
}

}  // namespace
