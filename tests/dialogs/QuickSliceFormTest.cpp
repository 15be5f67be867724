// The quick slicer's global form and the slicing side: the form filled from a configuration,
// infill patterns from its trios, the modified and read-only wiring, and the linked fields
// (units, detailed speeds, shells, vase, fans).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "dialogs/AdvancedInfillDialog.h"
#include "dialogs/DialogTestTools.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/QuickSliceTestTools.h"
#include "dialogs/TravelConfigurationDialog.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/infill/GridLineInfill.h"
#include "slicing/infill/InfillFactory.h"
#include "slicing/infill/ParallelLineInfill.h"
#include "support/GuiTestEnv.h"
#include "ui_extruderConfiguration.h"
#include "ui_quickSlice.h"
#include "support/LogCapture.h"

namespace {

// Builds a new quick slice dialog for each test and drives its global form through the real
// widgets, reading results back from texts, check states and the modified flags. Data runs both
// ways: configurations are poured into the form, and infill patterns, counts and converted speeds
// come out of it. Message boxes raised by a check are collected by a ModalAnswerer and log lines
// by the capture helpers, and both must be in place before the call they observe. Several tests
// clear the modified flag just before the step they judge, because preparing the form can set it
// too.
class QuickSliceFormTest : public testing::Test {
protected:
    // Qt needs its application object before the first widget exists, so it is set up once ahead
    // of every dialog here.
    static void SetUpTestSuite() { ensureGuiApp(); }
    void SetUp() override
    {
        dialog = makeQuickSliceDialog();
        // Borrowed from the dialog's global entry and not owned; it is valid only as long as the
        // dialog lives.
        ui = dialog->globalEntry.ui;
    }
    // Edited forms would ask the save question at destruction.
    void TearDown() override
    {
        dialog->setModified(false);
        // From here on ui dangles, so nothing may touch the form after the reset.
        dialog.reset();
    }
    // Ends an edit as a user's move would: the field's text then its editingFinished.
    static void finishEdit(QLineEdit* field, const QString& text)
    {
        field->setText(text);
        // setText emits textChanged but neither textEdited nor editingFinished, so a handler
        // waiting for the end of an edit runs only through this explicit emission.
        emit field->editingFinished();
    }

    std::unique_ptr<QuickSliceDialog> dialog;
    Ui_quickSlice* ui = nullptr;
};

// ---- the form filled from a configuration ------------------------------------------------

TEST_F(QuickSliceFormTest, FillingTheFormFollowsTheConfigurationAndItsUnits)
{
    SlicerConfiguration c;
    // A start of 0 must leave its box unchecked while still showing "0"; the end of 12.5 must
    // check its box.
    c.sliceFrom = 0.0;
    c.sliceTo = 12.5;
    // Nozzle and line width differ so that the check on the ExtruderNozzleSize field can tell
    // which of the two was shown.
    c.defaultExtruder.nozzleSize = 0.4;
    c.defaultExtruder.lineWidth = 0.45;
    // The stored scale ends at 256, so 128 shows as 50 percent here and 256 as 100 percent further
    // down.
    c.maximumSpeed = 128;
    c.infillKind = InfillKindGridLine;
    c.vaseMode = false;
    InfillFactory record;
    // Stored in mm/min: with the mm/s button checked the form shows 1800 / 60 = 30.
    record.firstLayerAllPrintSpeed = 1800.0;
    record.oneFirstLayerSpeed = false;
    ui->FSpeedUnitmms->setChecked(true);
    // Switching the unit marks the dialog as an edit does, so the mark is cleared before the fill;
    // otherwise the "loading is no edit" checks would fail for the wrong reason.
    dialog->setModified(false);

    dialog->SetQuickSliceUIFromConf(ui, &c, &record);
    EXPECT_FALSE(ui->SliceFrom->isChecked());
    EXPECT_EQ(ui->sliceFrom->text(), "0");
    EXPECT_TRUE(ui->SliceTo->isChecked());
    EXPECT_EQ(ui->sliceTo->text(), "12.5");
    EXPECT_EQ(ui->ExtruderNozzleSize->text(), "0.45");  // the line width, not the nozzle
    EXPECT_EQ(ui->FirstLayerAllPrintSpeed->text(), "30");
    EXPECT_EQ(ui->FirstLayerInsetPrintSpeed->text(), "30");
    EXPECT_EQ(ui->CoolingMaximumSpeedPercentage->text(), "50");
    EXPECT_EQ(ui->InfillType->currentIndex(), 2);
    EXPECT_TRUE(ui->CoolUnitmmmin->isChecked());
    EXPECT_EQ(ui->CoolingMinimumXYMoveSpeed->text(), "1200");  // as stored, mm/min
    // loading is no edit
    EXPECT_FALSE(dialog->modified);
    // The mark lives in three places, the dialog, its global entry and the window title state, and
    // loading must leave all three clear.
    EXPECT_FALSE(dialog->globalEntry.modified);
    EXPECT_FALSE(dialog->window->isWindowModified());

    c.maximumSpeed = 256;
    dialog->SetQuickSliceUIFromConf(ui, &c, &record);
    EXPECT_EQ(ui->CoolingMaximumSpeedPercentage->text(), "100");
}

TEST_F(QuickSliceFormTest, MainSpeedsAreShownInTheCheckedUnit)
{
    SlicerConfiguration c;
    // This one stored speed, in mm/min, must reach all five fields below: 3000 as it is, or 3000 /
    // 60 = 50 per second.
    c.defaultExtruder.writeSpeed = 3000;
    InfillFactory record;
    for (const bool perSecond : {false, true}) {
        (perSecond ? ui->SpeedUnitmms : ui->SpeedUnitmmmin)->setChecked(true);
        // The fill comes after the unit switch and rewrites the texts from the configuration, so
        // the result does not depend on what the switch did to the old texts.
        dialog->SetQuickSliceUIFromConf(ui, &c, &record);
        const QString expected = perSecond ? "50" : "3000";
        for (QLineEdit* field : {ui->AllPrintSpeed, ui->InsetSpeed, ui->InfillSpeed, ui->TopSpeed, ui->BottomSpeed})
            EXPECT_EQ(field->text(), expected) << field->objectName().toStdString() << " per second " << perSecond;
    }
}

TEST_F(QuickSliceFormTest, AnUnknownInfillKindIsLoggedAndLeavesNoSelection)
{
    SlicerConfiguration c;
    c.infillKind = static_cast<InfillKind>(9);  // no kind
    // Capturing has to start before the fill, as the message is written during that call.
    captureLog();
    // The fill also works without a first layer record: null is passed here and in the overlap
    // test.
    dialog->SetQuickSliceUIFromConf(ui, &c, nullptr);
    const std::string logged = capturedLog();
    EXPECT_NE(logged.find("SetQuickSliceUIFromConfUnknown kind of infill"), std::string::npos) << logged;
    // -1 is QComboBox's index for no selection; a leftover index would show a kind the
    // configuration does not hold.
    EXPECT_EQ(ui->InfillType->currentIndex(), -1);
}

TEST_F(QuickSliceFormTest, AnOverlapWithoutItsPatternKeepsItsText)
{
    SlicerConfiguration c;
    // Only this pattern is set, so the top infill has none to read an overlap from.
    c.infill.reset(InfillFactory::generateParallelLine(400.0, 20.0, 45.0));
    c.infill->setOverlap(30);
    // A text that differs from the 30 of the other pattern, so that both an overwrite and a
    // clearing of the field would be noticed.
    ui->TopInfillOverlap->setText("12");
    dialog->SetQuickSliceUIFromConf(ui, &c, nullptr);
    EXPECT_EQ(ui->InfillOverlap->text(), "30");
    EXPECT_EQ(ui->TopInfillOverlap->text(), "12");
}

// ---- infill patterns from the form --------------------------------------------------------

TEST_F(QuickSliceFormTest, InfillTriosBecomeTheirPatterns)
{
    struct Case {
        const char* type;
        const char* density;
        const char* overlap;
        unsigned kind;
        // False when no pattern is expected; the out pointer must then stay exactly as it was
        // passed.
        bool built;
        uint32_t distance;  // of the pattern, or of each grid set
        uint32_t overlapValue;
    };
    // Distances are in thousandths of a millimetre. A 0.4 mm line is 400 wide, and at 20 percent
    // density lines lie 400 / 0.20 = 2000 apart. A grid shares the density between two crossing
    // sets, so each is spaced 4000. An overlap of "15.5" ends as 15, so the fraction is cut off
    // and not rounded to 16.
    const Case cases[] = {
        {"Linear", "20", "25", 1, true, 2000, 25},
        {"Grid", "20", "15", 2, true, 4000, 15},
        {"None", "20", "15", 0, false, 0, 0},
        {"Linear", "20", "15.5", 1, true, 2000, 15},  // a number the checks let through
        {"Linear", "0", "15", 1, true, 0, 15},        // vase mode's density: the spacing guard keeps it empty
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.type) + " " + k.density + " " + k.overlap);
        ui->InfillType->setCurrentIndex(ui->InfillType->findText(k.type));
        ui->InfillDensity->setText(k.density);
        ui->InfillOverlap->setText(k.overlap);
        // 99 is no expected kind, so a call that forgets to write the kind fails, even in the
        // "None" case that expects 0.
        unsigned kind = 99;
        // A marker address that is never dereferenced; comparing with it shows whether the call
        // wrote the pointer, which a null start could not tell apart from a null result.
        InfillBase2D* untouched = reinterpret_cast<InfillBase2D*>(0x1);
        InfillBase2D* pattern = untouched;
        captureLog();
        dialog->setInfillConfigurationFromGUI(&kind, &pattern, ui->InfillType, ui->InfillDensity, 0.4,
                                              ui->InfillOverlap);
        const std::string out = capturedLog();
        EXPECT_EQ(kind, k.kind);
        if (!k.built) {
            EXPECT_EQ(pattern, untouched);
            EXPECT_NE(out.find("setInfillConfigurationFromGUI : no infill "), std::string::npos) << out;
            continue;
        }
        // This must stop the test before the unique_ptr below takes the pointer, or the marker
        // address would be deleted.
        ASSERT_NE(pattern, untouched);
        // The caller owns the pattern it receives, so it is released here on every path out of the
        // loop body.
        std::unique_ptr<InfillBase2D> owned(pattern);
        EXPECT_EQ(pattern->getOverlap(), k.overlapValue);
        if (k.kind == 1) {
            auto* lines = dynamic_cast<ParallelLineInfill*>(pattern);
            ASSERT_NE(lines, nullptr);
            EXPECT_EQ(lines->getExtrusionWidth(), 400u);
            EXPECT_EQ(lines->getDistance(), k.distance);
            EXPECT_DOUBLE_EQ(lines->getRotation(), 45.0);
            if (k.distance == 0) {
                // A square of 20 mm sides at 1000 units per millimetre. With a distance of 0 a
                // line generator could step forever, so the result must be empty.
                const ClipperLib::Paths square{{{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}}};
                EXPECT_TRUE(pattern->getInfill(square, nullptr, 1).empty());
            }
        } else {
            auto* grid = dynamic_cast<GridLineInfill*>(pattern);
            ASSERT_NE(grid, nullptr);
            EXPECT_EQ(grid->horizontalLines().getDistance(), k.distance);
            EXPECT_EQ(grid->verticalLines().getDistance(), k.distance);
        }
    }
    // No overlap field: the generator's own.
    ui->InfillType->setCurrentIndex(1);
    ui->InfillDensity->setText("20");
    unsigned kind = 0;
    InfillBase2D* pattern = nullptr;
    // A null overlap field is allowed; the pattern then keeps the overlap of 15 its generator gave
    // it.
    dialog->setInfillConfigurationFromGUI(&kind, &pattern, ui->InfillType, ui->InfillDensity, 0.4, nullptr);
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->getOverlap(), 15u);
    delete pattern;
}

// ---- wiring -------------------------------------------------------------------------------

TEST_F(QuickSliceFormTest, EditsMarkTheDialogExceptTheEstimatorFields)
{
    ASSERT_TRUE(showActive(dialog->window));
    dialog->setModified(false);
    ui->TEAcceleration->setFocus();
    // A real key press emits textEdited, which setText would not, so this follows the path of a
    // user's edit.
    QTest::keyClick(ui->TEAcceleration, Qt::Key_5);
    EXPECT_FALSE(dialog->window->isWindowModified());
    EXPECT_FALSE(dialog->modified);
    ui->AllPrintSpeed->setFocus();
    QTest::keyClick(ui->AllPrintSpeed, Qt::Key_5);
    EXPECT_TRUE(dialog->window->isWindowModified());
    EXPECT_TRUE(dialog->modified);
    // The edit must reach the entry as well as the dialog and its window.
    EXPECT_TRUE(dialog->globalEntry.modified);
    dialog->window->hide();
}

TEST_F(QuickSliceFormTest, SubDialogsOfTheGlobalSetMarkTheDialog)
{
    QuickSliceMeshEntry& e = dialog->globalEntry;
    std::vector<QObject*> senders;
    // The entry hands out the addresses of its dialog pointers, hence the extra dereference when
    // the senders are gathered.
    for (ExtruderDialog** x : e.placeExtruders())
        senders.push_back(*x);
    for (AdvancedInfillDialog* a : {e.advancedInfillDialog, e.advancedTopDialog, e.advancedBottomDialog})
        senders.push_back(a);
    for (TravelConfigurationDialog** t : e.travelDialogs())
        senders.push_back(*t);
    for (QObject* sender : senders) {
        // Cleared for each sender, because a mark left by the previous one would hide a missing
        // connection.
        dialog->setModified(false);
        // The signal is raised by name, so the three unrelated dialog classes can share one loop
        // as plain QObjects.
        QMetaObject::invokeMethod(sender, "modified");
        EXPECT_TRUE(dialog->modified) << sender->metaObject()->className() << " "
                                      << qobject_cast<QWidget*>(sender)->windowTitle().toStdString();
    }
    // each infill dialog and the extruder of its place point at each other
    for (const QuickSliceMeshEntry::InfillPlace& p : e.infillPlaces()) {
        // The link is checked in both directions, since setting one side alone would leave the
        // other dialog with a wrong or null partner.
        EXPECT_EQ((*p.infill)->extruderDialog, *p.extruder);
        EXPECT_EQ((*p.extruder)->infillDialog, *p.infill);
    }
}

TEST_F(QuickSliceFormTest, AnExtruderShownFromHiddenRunsItsCheck)
{
    ExtruderDialog* extruder = dialog->globalEntry.raftPerimeterExtruderDialog;
    // No number, so the extruder's check has something to complain about when it runs.
    extruder->form()->ExtrusionWidth->setText("abc");
    ModalAnswerer answerer;
    dialog->showRaftPerimeterExtruderConfiguration();
    processEventsFor(100);
    EXPECT_FALSE(answerer.boxes.empty());
    EXPECT_TRUE(extruder->isVisible());
    // The count is taken after the first showing; the second call on the visible dialog must add
    // no box to it.
    const size_t boxes = answerer.boxes.size();
    dialog->showRaftPerimeterExtruderConfiguration();  // already shown: no check
    processEventsFor(100);
    EXPECT_EQ(answerer.boxes.size(), boxes);
    extruder->hide();
}

TEST_F(QuickSliceFormTest, InfillSummariesAreMirrorsOfTheirDialogs)
{
    QLineEdit* summary = ui->SupportBedTopInfillDensity;
    const QString shown = summary->text();
    // If the dialog already gave 50, the check at the end would pass without the text ever being
    // put back.
    ASSERT_NE(shown, "50");
    summary->setText("50");
    // setText alone does not emit textEdited, so the signal is sent by hand to imitate typing; the
    // form answers by restoring the dialog's value.
    emit summary->textEdited("50");
    EXPECT_EQ(summary->text(), shown);
}

TEST_F(QuickSliceFormTest, EachSchedulingButtonOpensItsPhase)
{
    const std::vector<std::pair<QPushButton*, TravelConfigurationDialog*>> buttons = {
        {ui->SchedulingInsets, dialog->insetsTConfDialog},
        {ui->SchedulingInfills, dialog->infillsTConfDialog},
        {ui->SchedulingTop, dialog->topTConfDialog},
        {ui->SchedulingBottom, dialog->bottomTConfDialog},
        {ui->SchedulingBedPillarsSupportsInsets, dialog->bedSupportsInsetsTConfDialog},
        {ui->SchedulingBedPillarsSupportsInfills, dialog->bedSupportsInfillsTConfDialog},
        {ui->SchedulingObjectPillarsSupportsInsets, dialog->objSupportsInsetsTConfDialog},
        {ui->SchedulingObjectPillarsSupportsInfills, dialog->objSupportsInfillsTConfDialog},
        {ui->SchedulingSkirtInsets, dialog->skirtInsetsTConfDialog},
        {ui->SchedulingBrimInsets, dialog->brimInsetsTConfDialog},
        {ui->SchedulingRaftInsets, dialog->raftInsetsTConfDialog},
        {ui->SchedulingRaftInfills, dialog->raftInfillsTConfDialog},
        {ui->SchedulingRaftThinInfills, dialog->raftThinInfillsTConfDialog},
        {ui->SchedulingRaftThickInfills, dialog->raftThickInfillsTConfDialog},
        {ui->SchedulingBedTopSupportsInfills, dialog->bedTopSupportsInfillsTConfDialog},
        {ui->SchedulingObjectTopSupportsInfills, dialog->objTopSupportsInfillsTConfDialog},
        {ui->SchedulingObjectBottomSupportsInfills, dialog->objBottomSupportsInfillsTConfDialog},
        {ui->SchedulingBedBottomSupportsInfills, dialog->bedBottomSupportsInfillsTConfDialog}};
    ModalAnswerer answerer;
    for (const auto& b : buttons) {
        // A dialog that was already open would make the check after the click meaningless.
        ASSERT_FALSE(b.second->isVisible());
        b.first->click();
        EXPECT_TRUE(b.second->isVisible()) << b.first->objectName().toStdString();
        // Looking at every other dialog too catches a button wired to two phases, not only one
        // wired to the wrong phase.
        for (const auto& other : buttons) {
            if (other.second != b.second)
                EXPECT_FALSE(other.second->isVisible()) << b.first->objectName().toStdString();
        }
        // Hidden again so that the next button starts with all the dialogs closed.
        b.second->hide();
    }
    EXPECT_TRUE(answerer.boxes.empty());
}

TEST_F(QuickSliceFormTest, AdvancedInsetsSwitchTheirWidgetsWithoutMarking)
{
    dialog->setModified(false);
    // 2 and 0 are Qt::Checked and Qt::Unchecked. The slot is called directly, so the check box
    // itself does not change.
    for (const int state : {2, 0}) {
        dialog->onQuickSliceUseAdvancedInsets(state);
        for (QWidget* w : std::vector<QWidget*>{ui->label_156, ui->InsetsExtrusionWidths,
                                                ui->InsetsEnableExtrusionOverlaps, ui->insetsExtruderConfiguration,
                                                ui->InsetsUseDefaultExtruderAll, ui->InsetsUseDefaultExtruder})
            EXPECT_EQ(w->isEnabled(), state != 0) << w->objectName().toStdString();
    }
    EXPECT_FALSE(dialog->modified);
}

// ---- linked fields ------------------------------------------------------------------------

TEST_F(QuickSliceFormTest, OneConversionPerUnitSwitch)
{
    ui->AllPrintSpeed->setText("3000");
    ui->XYMoveSpeed->setText("12000");
    ui->DetailedPrintSpeeds->setChecked(true);
    dialog->setModified(false);
    // Checking one radio button of a pair also unchecks the other, and both emit toggled.
    // Converting on each signal would turn 3000 into 50 and then into 0.83, so 50 proves that only
    // one conversion ran.
    ui->SpeedUnitmms->setChecked(true);
    EXPECT_EQ(ui->AllPrintSpeed->text(), "50");
    EXPECT_EQ(ui->XYMoveSpeed->text(), "200");
    EXPECT_TRUE(dialog->modified);
    ui->SpeedUnitmmmin->setChecked(true);
    EXPECT_EQ(ui->AllPrintSpeed->text(), "3000");
    EXPECT_EQ(ui->XYMoveSpeed->text(), "12000");

    ui->FirstLayerAllPrintSpeed->setText("1800");
    dialog->setModified(false);
    ui->FSpeedUnitmms->setChecked(true);
    EXPECT_EQ(ui->FirstLayerAllPrintSpeed->text(), "30");
    EXPECT_TRUE(dialog->modified);

    ui->CoolingMinimumXYMoveSpeed->setText("1200");
    // The text is set before this line, which works because the pair already stands on mm/min: a
    // real switch here would convert 1200 to 72000, and the 20 expected below would not come out.
    ui->CoolUnitmmmin->setChecked(true);
    dialog->setModified(false);
    ui->CoolUnitmms->setChecked(true);
    EXPECT_EQ(ui->CoolingMinimumXYMoveSpeed->text(), "20");
    // Unlike the two print speed pairs above, the cooling unit converts its text without marking
    // the dialog.
    EXPECT_FALSE(dialog->modified);
}

TEST_F(QuickSliceFormTest, OneSpeedForAllFillsTheDetailedSpeeds)
{
    ui->DetailedPrintSpeeds->setChecked(false);
    // With the detailed speeds off, ending the edit of the common speed copies it to each detailed
    // field, the last inset included.
    finishEdit(ui->AllPrintSpeed, "2400");
    for (QLineEdit* field : {ui->InsetSpeed, ui->LastInsetSpeed, ui->InfillSpeed, ui->TopSpeed, ui->BottomSpeed})
        EXPECT_EQ(field->text(), "2400") << field->objectName().toStdString();
    ui->FirstLayerDetailedPrintSpeeds->setChecked(false);
    finishEdit(ui->FirstLayerAllPrintSpeed, "900");
    EXPECT_EQ(ui->FirstLayerTopPrintSpeed->text(), "900");
}

TEST_F(QuickSliceFormTest, ShellThicknessesBecomeCountsWithTheirChecks)
{
    struct Case {
        const char* nozzle;
        const char* xy;
        const char* layer;
        const char* top;
        const char* insets;     // expected
        const char* xyShown;    // expected
        const char* topLayers;  // expected
        const char* topShown;   // expected
        std::vector<QString> boxes;
        std::vector<QString> texts;
    };
    // A thickness becomes a count and is then rewritten as count times size. With a 0.4 nozzle,
    // 1.0 / 0.4 = 2.5 gives 3 insets and shows 3 x 0.4 = 1.2; with 0.2 layers, 0.5 gives 3 layers
    // and shows 0.6. A thickness below one size is raised to one with a box, while a top thickness
    // of 0 means no top layers and raises none.
    const Case cases[] = {
        {"0.4", "1.0", "0.2", "0.5", "3", "1.2", "3", "0.6", {}, {}},
        {"0.4", "0.3", "0.2", "0.5", "1", "0.4", "3", "0.6", {"XY Shell issue"},
         {"The XY Shell thickness cannot be less than the extruder nozzle size"}},
        {"0.4", "1.0", "0.2", "0", "3", "1.2", "0", "0", {}, {}},
        {"0.4", "1.0", "0.2", "0.1", "3", "1.2", "1", "0.2", {"Z Top Shell issue"},
         {"The Z Top Shell thickness cannot be less than the layer increment"}},
        // a size of 0 keeps that side's count and thickness
        {"0", "1.0", "0.2", "0.5", "7", "1.0", "3", "0.6", {"XY Shell issue"},
         {"The extruder nozzle size must be greater than 0"}},
        {"0.4", "1.0", "0", "0.5", "3", "1.2", "7", "0.5", {"Z Top Shell issue"},
         {"The layer increment must be greater than 0"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string("nozzle ") + k.nozzle + " xy " + k.xy + " layer " + k.layer + " top " + k.top);
        ui->UseAdvancedInsets->setChecked(false);
        ui->ExtruderNozzleSize->setText(k.nozzle);
        ui->LayerIncrement->setText(k.layer);
        // No case computes a count of 7, so a 7 read afterwards proves that the count was left
        // alone, as the zero sizes require.
        ui->InsetsCount->setText("7");
        ui->TopLayers->setText("7");
        ui->BottomLayers->setText("7");
        // Three whole layers of 0.2, so the bottom side adds no box of its own to those counted.
        ui->ZBottomShellThickness->setText("0.6");
        ui->ZTopShellThickness->setText(k.top);
        // A new answerer for each case starts the box count at zero, and it must exist before the
        // edit that may open a box.
        ModalAnswerer answerer;
        // Only the XY field is edited, yet the top count and thickness are checked as well: one
        // finished edit recomputes both sides.
        finishEdit(ui->XYShellThickness, k.xy);
        EXPECT_EQ(ui->InsetsCount->text(), k.insets);
        EXPECT_EQ(ui->XYShellThickness->text(), k.xyShown);
        EXPECT_EQ(ui->TopLayers->text(), k.topLayers);
        EXPECT_EQ(ui->ZTopShellThickness->text(), k.topShown);
        // Fatal on a mismatch, because the loop below indexes both lists by the expected size.
        ASSERT_EQ(answerer.boxes.size(), k.boxes.size());
        for (size_t i = 0; i < k.boxes.size(); ++i) {
            EXPECT_EQ(answerer.boxes[i].title, k.boxes[i]);
            EXPECT_EQ(answerer.boxes[i].text, k.texts[i]);
        }
        // Dividing by a nozzle or layer size of 0 would give infinity or NaN, which could surface
        // in a linked field, so every line edit of the window is searched.
        for (const QLineEdit* field : dialog->window->findChildren<QLineEdit*>()) {
            EXPECT_FALSE(field->text().contains("inf")) << field->objectName().toStdString();
            EXPECT_FALSE(field->text().contains("nan")) << field->objectName().toStdString();
        }
    }
}

TEST_F(QuickSliceFormTest, AdvancedInsetsSumTheirRows)
{
    ui->UseAdvancedInsets->setChecked(true);
    QTableWidget* table = ui->InsetsExtrusionWidths;
    table->setRowCount(2);
    // Column 0 holds the width and column 1 the overlap, which is subtracted: 0.45 - 0.05 + 0.4 -
    // 0 = 0.8.
    table->setItem(0, 0, new QTableWidgetItem("0.45"));
    table->setItem(0, 1, new QTableWidgetItem("0.05"));
    table->setItem(1, 0, new QTableWidgetItem("0.4"));
    table->setItem(1, 1, new QTableWidgetItem("0"));
    dialog->onQuickSliceEditUpdateLayersInMM();
    EXPECT_EQ(ui->XYShellThickness->text(), "0.8");
    // A count that does not match the two rows, so the 2 expected below must have been written by
    // the edit.
    ui->InsetsCount->setText("5");
    ui->ExtruderNozzleSize->setText("0.4");
    ModalAnswerer answerer;
    finishEdit(ui->XYShellThickness, "0.8");
    EXPECT_EQ(ui->InsetsCount->text(), "2");
    EXPECT_EQ(ui->XYShellThickness->text(), "0.8");
}

// Typed values on the 0 to 255 scale and their percentages, each followed by a move out of
// the field; a move that types nothing changes nothing, so a value goes round unchanged.
TEST_F(QuickSliceFormTest, FanValuesAndPercentagesFollowEachOther)
{
    // Real key events over the selected text, unlike finishEdit, so handlers of textEdited run
    // too; the edit is then closed by hand, without a change of focus.
    const auto typeAndLeave = [](QLineEdit* field, const QString& text) {
        field->selectAll();
        QTest::keyClicks(field, text);
        emit field->editingFinished();
    };
    struct Case {
        QLineEdit* from;
        const char* text;
        QLineEdit* to;
        const char* expected;
    };
    // The cases share one form and run in order: a refused text is judged by what an earlier case
    // left, such as the 84 that survives "150" and the 10 that survives "abc" and "-5".
    // Percentages scale to 255 and round to nearest: 50 gives 127.5, so 128, and 10 gives 25.5, so
    // 26. Back again, 64 / 255 is 25.1 and shows as 25.
    const Case cases[] = {{ui->FanSpeed, "128", ui->FanPercentage, "50"},
                          {ui->FanPercentage, "33", ui->FanSpeed, "84"},     // 84.15 to the nearest
                          {ui->FanPercentage, "150", ui->FanSpeed, "84"},    // no percentage: the speed stays
                          {ui->FanPercentage, "100", ui->FanSpeed, "255"},   // full is M106's 255
                          {ui->FanSpeed, "255", ui->FanPercentage, "100"},
                          {ui->FanSpeed, "127", ui->FanPercentage, "49.8"},  // no whole percentage gives 127
                          {ui->CoolingMaximumSpeed, "64", ui->CoolingMaximumSpeedPercentage, "25"},
                          {ui->CoolingMaximumSpeedPercentage, "50", ui->CoolingMaximumSpeed, "128"},
                          {ui->FirstLayerFanSpeed, "256", ui->FirstLayerFanSpeedPercentage, "100"},  // stored top
                          {ui->FirstLayerFanSpeedPercentage, "10", ui->FirstLayerFanSpeed, "26"},
                          {ui->FirstLayerFanSpeed, "abc", ui->FirstLayerFanSpeedPercentage, "10"},  // no speed
                          {ui->FirstLayerFanSpeed, "-5", ui->FirstLayerFanSpeedPercentage, "10"}};
    dialog->setModified(false);
    for (const Case& k : cases) {
        typeAndLeave(k.from, k.text);
        EXPECT_EQ(k.to->text(), k.expected) << k.from->objectName().toStdString() << " " << k.text;
    }

    // 50 % typed, then both fields left again without typing: 50 and 128 stay
    typeAndLeave(ui->FanPercentage, "50");
    // Several rounds, because a conversion that drifts a little each time might still look right
    // after the first.
    for (int round = 0; round < 3; ++round) {
        emit ui->FanSpeed->editingFinished();
        emit ui->FanPercentage->editingFinished();
    }
    EXPECT_EQ(ui->FanPercentage->text(), "50");
    EXPECT_EQ(ui->FanSpeed->text(), "128");
    // a typed letter stays as typed: leaving its percentage does not write over it
    typeAndLeave(ui->FirstLayerFanSpeed, "abc");
    emit ui->FirstLayerFanSpeedPercentage->editingFinished();
    EXPECT_EQ(ui->FirstLayerFanSpeed->text(), "abc");
    // every speed shown as its percentage and typed back is the same speed
    for (int speed = 0; speed <= 255; ++speed) {
        typeAndLeave(ui->FanSpeed, QString::number(speed));
        const QString shown = ui->FanPercentage->text();
        typeAndLeave(ui->FanPercentage, shown);
        ASSERT_EQ(ui->FanSpeed->text(), QString::number(speed)) << shown.toStdString();
    }
}

TEST_F(QuickSliceFormTest, VaseModeOnThenOffRestoresTheDefaults)
{
    // 40 and 30 are neither the zeros vase mode writes nor the defaults of 100 and 15, so the end
    // of the test shows that switching off brings back defaults and not the earlier texts.
    ui->TopInfillDensity->setText("40");
    ui->InfillDensity->setText("30");
    ui->UseAdvancedTopInfill->setChecked(true);
    dialog->setModified(false);
    ui->VaseMode->setChecked(true);
    EXPECT_EQ(ui->TopInfillDensity->text(), "0");
    EXPECT_EQ(ui->InfillDensity->text(), "0");
    EXPECT_FALSE(ui->MergeTopAndBottomSurfaces->isChecked());
    EXPECT_FALSE(ui->UseAdvancedTopInfill->isChecked());
    // With the surfaces no longer merged the bottom has its own infill type; merging them again
    // disables it.
    EXPECT_TRUE(ui->BottomInfillType->isEnabled());
    EXPECT_TRUE(dialog->modified);
    ui->VaseMode->setChecked(false);
    EXPECT_EQ(ui->TopInfillDensity->text(), "100");
    EXPECT_EQ(ui->InfillDensity->text(), "15");
    EXPECT_TRUE(ui->MergeTopAndBottomSurfaces->isChecked());
    EXPECT_FALSE(ui->BottomInfillType->isEnabled());
    EXPECT_FALSE(ui->SetAdvancedBottomInfill->isEnabled());
}

}  // namespace

namespace {

// The advanced insets travel with a copied set: switch, overlaps flag, rows and each row's
// extruder; the unit pairs arrive without converting the copied texts.
TEST_F(QuickSliceFormTest, ACopiedSetCarriesItsAdvancedInsetsAndUnits)
{
    QuickSliceMeshEntry& global = dialog->globalEntry;
    QTableWidget* table = ui->InsetsExtrusionWidths;
    table->setRowCount(2);
    table->setItem(0, 0, new QTableWidgetItem("0.45"));
    table->setItem(0, 1, new QTableWidgetItem("0.05"));
    // The overlap cell of this row is left without an item, and the copy must keep it null instead
    // of inventing a text.
    table->setItem(1, 0, new QTableWidgetItem("0.4"));
    for (int row = 0; row < 2; ++row) {
        // The window is the Qt parent and deletes the dialog, so the list of inset extruders only
        // borrows it.
        auto* extruder = new ExtruderDialog(dialog->window);
        extruder->form()->ExtrusionWidth->setText(row == 0 ? "0.45" : "0.4");
        // Moves the typed width into the stored model; without it the form and the model that are
        // compared later would disagree.
        extruder->setModelFromGUI();
        // The list runs parallel to the table, one extruder for each row in row order.
        global.insetExtruderDialogs.push_back(extruder);
    }
    ui->UseAdvancedInsets->setChecked(true);
    ui->InsetsEnableExtrusionOverlaps->setChecked(true);
    // The unit is switched before the speed is typed; in the other order the switch would convert
    // the 50.
    ui->SpeedUnitmms->setChecked(true);
    ui->AllPrintSpeed->setText("50");

    QuickSliceMeshEntry copy(nullptr, Qt::WindowFlags());
    // Source first, target second. If the target converted while taking over mm/s, the copied 50
    // would become 0.83.
    dialog->copyMeshEntry(&global, &copy);
    EXPECT_TRUE(copy.ui->UseAdvancedInsets->isChecked());
    EXPECT_TRUE(copy.ui->InsetsEnableExtrusionOverlaps->isChecked());
    ASSERT_EQ(copy.ui->InsetsExtrusionWidths->rowCount(), 2);
    EXPECT_EQ(copy.ui->InsetsExtrusionWidths->item(0, 1)->text(), "0.05");
    EXPECT_EQ(copy.ui->InsetsExtrusionWidths->item(1, 1), nullptr);
    ASSERT_EQ(copy.insetExtruderDialogs.size(), 2u);
    EXPECT_EQ(copy.insetExtruderDialogs[0]->getModel().lineWidth, global.insetExtruderDialogs[0]->getModel().lineWidth);
    EXPECT_EQ(copy.insetExtruderDialogs[1]->form()->ExtrusionWidth->text(), "0.4");
    EXPECT_TRUE(copy.ui->SpeedUnitmms->isChecked());
    EXPECT_EQ(copy.ui->AllPrintSpeed->text(), "50");

    // and back into the shown form, which converts nothing either
    ui->SpeedUnitmmmin->setChecked(true);
    ui->UseAdvancedInsets->setChecked(false);
    // The shown form has been moved to mm/min and its advanced insets switched off, so the copy
    // back must really change both, and still bring 50 over unconverted.
    dialog->copyMeshEntry(&copy, &global);
    EXPECT_TRUE(ui->SpeedUnitmms->isChecked());
    EXPECT_EQ(ui->AllPrintSpeed->text(), "50");
    EXPECT_TRUE(ui->UseAdvancedInsets->isChecked());
    // Restoring the switch must also enable the table, not only check the box.
    EXPECT_TRUE(ui->InsetsExtrusionWidths->isEnabled());
}

}  // namespace
