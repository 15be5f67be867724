// The detailed slicer's number checks: one box per failing tab, the tab and sub-page brought
// forward, whole numbers where the stores read whole numbers, the clearance rule of the
// sequential mode and the adhesion dialogs' own checks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include <map>
#include <string>
#include <vector>

#include "dialogs/BrimDialog.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/SkirtDialog.h"
#include "dialogs/SliceDialog.h"
#include "dialogs/DialogTestTools.h"
#include "dialogs/SliceDialogWindowFixture.h"
#include "support/GuiTestEnv.h"
#include "ui_dialogBrim.h"
#include "ui_dialogSkirt.h"
#include "ui_infillConfiguration.h"
#include "ui_slice.h"

namespace slicedialogcheckstest {

using Check = void (SliceDialog::*)(bool&);

// Every field a tab check reads.
const char* const kCheckedFields[] = {
    "layerHeight", "layerStart", "layerEnd", "InsetsCount", "InsetsXYShellThickness", "InsetsCleanupMinimumLength",
    "InsetsCleanupMinimumArea", "offsetMiterLimit", "InfillDensity", "TopLayers", "ZTopShell", "TopDensity",
    "BottomLayers", "ZBottomShell", "BottomDensity", "PlaterTemperature", "FanSpeed", "FanPercentage",
    "overhangsAngle", "SupportAirGapLayers", "SupportBedTopThickness", "SupportBedTopInfillDensity",
    "SupportBedTopOffsetDistance", "SupportBedTopEnlargeSmallSurfaceTo", "SupportBedBottomThickness",
    "SupportBedBottomInfillDensity", "SupportBedBottomOffsetDistance", "SupportBedBottomEnlargeSmallSurfaceTo",
    "SupportBedClearance", "SupportBedInfillPercentage", "SupportBedEnlargeFromLayer", "coneOverhangsAngle",
    "SupportBedOffsetDistance", "SupportBedEnlargeSmallSurfaceTo", "SupportObjTopAirGap", "SupportObjTopThickness",
    "SupportObjTopInfillDensity", "SupportObjTopOffsetDistance", "SupportObjTopEnlargeSmallSurfaceTo",
    "SupportObjBottomAirGap", "SupportObjBottomThickness", "SupportObjBottomInfillDensity",
    "SupportObjBottomOffsetDistance", "SupportObjBottomEnlargeSmallSurfaceTo", "SupportObjClearance",
    "SupportObjInfillPercentage", "SupportObjConicBottomHeight", "SupportObjConeAngle", "SupportObjOffsetDistance",
    "SupportObjEnlargeSmallSurfaceTo", "SupportMinLayerHeightThreshold", "SupportMaxLayerHeightThreshold",
    "SupportOffsetInOutDistance", "CoolingMinimumXYMoveSpeed", "CoolingMinimumPrintSpeed",
    "CoolingThresholdSpeedLayerTime", "CoolingMaximumSpeed", "CoolingMaximumSpeedPercentage",
    "CoolingThresholdFanLayerTime", "CoolingFwdMaxSpeedRatio", "CoolingBwdMaxSpeedRatio", "OriginX", "OriginY",
    "OriginZ", "GCodeXYPrecision", "GCodeEPrecision", "GCodeZPrecision", "sequentialPrintingHeightClearance",
    "sequentialPrintingClearance", "TEMinimumPlannerSpeed", "TEMinimumFeedRate", "TEAcceleration", "TEMaxXYJerk",
    "TEMaxZJerk", "TEMaxEJerk", "TEMaxFeedRateX", "TEMaxFeedRateY", "TEMaxFeedRateZ", "TEMaxFeedRateE",
    "TEMaxAccelerationX", "TEMaxAccelerationY", "TEMaxAccelerationZ", "TEMaxAccelerationE", "polygonCleanDistance"};

// Keeps the order in which the boxes came up, so one comparison with a list of titles checks their
// number, their order and their wording together.
std::vector<QString> titles(const ModalAnswerer& answerer)
{
    std::vector<QString> out;
    for (const auto& box : answerer.boxes)
        out.push_back(box.title);
    return out;
}

// The starting state is a form on which every check passes. A test then spoils one or two fields
// and can put any box down to them; the tests that loop over cases put a 3 back after each case
// for the same reason.
class SliceDialogChecksTest : public SliceDialogWindowFixture {
protected:
    void SetUp() override
    {
        // A fatal failure inside the base class only returns from that function. Without this
        // wrapper the lines below would go on to use a dialog that may not have been built.
        ASSERT_NO_FATAL_FAILURE(SliceDialogWindowFixture::SetUp());
        dialog->createDialogs();
        // every check passes: whole numbers everywhere, continuous mode, no adhesion
        for (const char* name : kCheckedFields)
            field(name)->setText("3");
        // In this mode the height clearance may be zero, and with the three adhesion boxes off the
        // full run leaves the adhesion dialogs alone. Tests of those rules switch on what they
        // need.
        u().continuousPrintingMode->setChecked(true);
        u().Skirt->setChecked(false);
        u().Raft->setChecked(false);
        u().Brim->setChecked(false);
        // No check in this suite is expected to bring tab_6 forward, so a different current tab
        // afterwards is the work of the check under test.
        u().tabWidget->setCurrentWidget(u().tab_6);
    }
    void TearDown() override
    {
        // googletest calls TearDown even when SetUp failed fatally, so the dialog may be null
        // here. The flag has to be cleared before the base class takes the dialog down, since the
        // tests have been writing into its fields.
        if (dialog != nullptr)
            dialog->setModified(false);
        SliceDialogWindowFixture::TearDown();
    }
    // Searches the whole window by object name, at any depth. A name that is not on the form is
    // reported by name, but the null still goes back to the caller, so the names in the tables
    // must match the form exactly.
    QLineEdit* field(const char* name)
    {
        auto* found = dialog->form.window->findChild<QLineEdit*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    Ui_slice& u() { return dialog->form.ui; }
    // Runs a single tab check through its member pointer. The flag starts as false, so a true
    // result can only have been set by that check.
    bool check(Check slot)
    {
        bool error = false;
        (dialog.get()->*slot)(error);
        return error;
    }
};

// Each row spoils one field and expects the same single box from the tab's own check and from the
// run of all checks. The field named in a row is just one example of what that tab reads.
TEST_F(SliceDialogChecksTest, EachTabRefusesAFieldThatIsNoNumberAndComesForward)
{
    struct Case {
        // The check as a member pointer, so that the loop can call it directly as well as through
        // checkValues.
        Check slot;
        const char* title;
        const char* field;
        const char* tab;
        const char* subPage;  // of tabWidget_2 or tabWidget_3; null for none
    };
    const Case cases[] = {
        {&SliceDialog::checkValuesCurrentRange, "SliceDialog CurrentRange", "layerHeight", "tab_3", nullptr},
        {&SliceDialog::checkValuesInsets, "SliceDialog Insets", "InsetsCount", "tab_9", nullptr},
        {&SliceDialog::checkValuesTop, "SliceDialog Top", "TopLayers", "tab_13", nullptr},
        {&SliceDialog::checkValuesBottom, "SliceDialog Bottom", "BottomLayers", "tab_33", nullptr},
        {&SliceDialog::checkValuesTemperatures, "SliceDialog Temperatures", "PlaterTemperature", "tab_2", nullptr},
        {&SliceDialog::checkValuesSupportGeneral, "SliceDialog Support General", "overhangsAngle", "tab_8", "tab_17"},
        {&SliceDialog::checkValuesSupportBedTop, "SliceDialog Support Bed Top", "SupportAirGapLayers", "tab_8",
         "tab_18"},
        {&SliceDialog::checkValuesSupportBedBottom, "SliceDialog Support Bed Bottom", "SupportBedBottomThickness",
         "tab_8", "tab_24"},
        {&SliceDialog::checkValuesSupportBedPillars, "SliceDialog Support Bed Pillars", "SupportBedClearance", "tab_8",
         "tab_19"},
        {&SliceDialog::checkValuesSupportObjTop, "SliceDialog Support Object Top", "SupportObjTopAirGap", "tab_8",
         "tab_20"},
        {&SliceDialog::checkValuesSupportObjBottom, "SliceDialog Support Object Bottom", "SupportObjBottomAirGap",
         "tab_8", "tab_21"},
        {&SliceDialog::checkValuesSupportObjPillars, "SliceDialog Support Object Pillars", "SupportObjClearance",
         "tab_8", "tab_22"},
        {&SliceDialog::checkValuesSupportAdvanced, "SliceDialog Support Advanced", "SupportMinLayerHeightThreshold",
         "tab_8", "tab_23"},
        {&SliceDialog::checkValuesCooling, "SliceDialog Cooling", "CoolingMinimumXYMoveSpeed", "tab_15", nullptr},
        {&SliceDialog::checkValuesGCodeGeneral, "SliceDialog GCode General", "OriginX", "tab_7", "tab_25"},
        {&SliceDialog::checkValuesGCodeAdvanced, "SliceDialog GCode Advanced", "GCodeXYPrecision", "tab_7", "tab_34"},
        {&SliceDialog::checkValuesScheduling, "SliceDialog Scheduling", "sequentialPrintingHeightClearance", "tab_4",
         nullptr},
        {&SliceDialog::checkValuesTimeEvaluation, "SliceDialog Time Evaluation", "TEMinimumPlannerSpeed", "tab_11",
         nullptr},
        {&SliceDialog::checkValuesPolygon, "SliceDialog Polygon", "polygonCleanDistance", "tab", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        field(c.field)->setText("abc");
        // Starting away from the expected tab keeps the comparison below from holding just because
        // the row before left that tab open.
        u().tabWidget->setCurrentWidget(u().tab_6);
        u().tabWidget_2->setCurrentIndex(u().tabWidget_2->count() - 1);
        u().tabWidget_3->setCurrentIndex(u().tabWidget_3->count() - 1);
        // The first pass calls the row's own check alone, the second the complete run. One box in
        // the second pass also proves that no other tab complains about this field.
        for (bool whole : {false, true}) {
            // A new recorder for each pass keeps the count at one. It has to exist before the
            // check is called, because the check opens its message box during the call.
            ModalAnswerer answerer;
            bool error = false;
            if (whole)
                dialog->checkValues(error);
            else
                (dialog.get()->*c.slot)(error);
            EXPECT_TRUE(error);
            // Fatal on purpose: the lines below read boxes[0], which must not be touched when no
            // box came up.
            ASSERT_EQ(answerer.boxes.size(), 1u);
            EXPECT_EQ(answerer.boxes[0].title, c.title);
            // The text is compared exactly, including the two spaces before the word highlighted.
            EXPECT_EQ(answerer.boxes[0].text, "A number is expected, please correct  highlighted fields.");
            EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
            EXPECT_EQ(u().tabWidget->currentWidget()->objectName(), c.tab);
            if (c.subPage != nullptr) {
                // Rows on tab_8 have their sub-pages in tabWidget_2, the remaining rows with a
                // sub-page, those on tab_7, in tabWidget_3. The std::string makes this a
                // comparison of characters; two plain pointers would be compared by address.
                QTabWidget* inner = std::string(c.tab) == "tab_8" ? u().tabWidget_2 : u().tabWidget_3;
                EXPECT_EQ(inner->currentWidget()->objectName(), c.subPage);
            }
        }
        // Without this the next row's complete run would meet two bad fields instead of one.
        field(c.field)->setText("3");
    }
}

// A read-only summary shows what a sub-dialog holds (empty while it holds no pattern, as on
// a fresh database): there is nothing in it for a user to correct, so no tab refuses it.
TEST_F(SliceDialogChecksTest, TheReadOnlySummariesAreNoInput)
{
    std::vector<QString> readOnly;
    for (QLineEdit* line : dialog->form.window->findChildren<QLineEdit*>())
        if (line->isReadOnly()) {
            // Read-only stops the user from typing, not the program, so clear() still works. An
            // empty text is a hard test: an editable number field such as layerHeight is refused
            // when empty.
            line->clear();
            readOnly.push_back(line->objectName());
        }
    // Guards the loop above. If no field were read-only any more, nothing would be cleared, and
    // the run below would pass simply because every field still held a 3.
    ASSERT_GE(readOnly.size(), 4u);
    {
        ModalAnswerer answerer;
        bool error = false;
        dialog->checkValues(error);
        EXPECT_FALSE(error);
        EXPECT_TRUE(answerer.boxes.empty());
    }
    // Not only an empty summary passes but also one with a text that is no number. The Top check
    // is not idle here: it does refuse a bad TopLayers in the table of tabs above.
    field("InfillDensity")->setText("y");
    field("TopDensity")->setText("nan");
    ModalAnswerer answerer;
    EXPECT_FALSE(check(&SliceDialog::checkValuesInfill));
    EXPECT_FALSE(check(&SliceDialog::checkValuesTop));
    EXPECT_TRUE(answerer.boxes.empty());
}

// The table fixes which texts count as numbers. The complete run is used rather than single
// checks, so a row needs no word on which tab its field belongs to.
TEST_F(SliceDialogChecksTest, DecimalAndWholeFieldsReadTheirTexts)
{
    struct Case {
        const char* field;
        const char* text;
        bool fails;
    };
    // For a decimal field the point is the separator, so 1,5 fails, while 1e3 and -3 pass: the
    // form of the number is judged here, not its range. A whole-number field takes digits such as
    // 3 or 12 and refuses 1e3, although its value would be whole.
    const Case cases[] = {
        {"layerHeight", "", true},     {"layerHeight", "1,5", true}, {"layerHeight", "abc", true},
        {"layerHeight", "1.5", false}, {"layerHeight", "-3", false}, {"layerHeight", "1e3", false},
        {"InsetsCount", "1.5", true},  {"InsetsCount", "1e3", true}, {"InsetsCount", "2.5", true},
        {"InsetsCount", "3", false},   {"TopLayers", "2.5", true},   {"BottomLayers", "2.5", true},
        // the clean-up limits are stored as whole numbers; the form's own defaults fail
        {"InsetsCleanupMinimumArea", "1.2", true}, {"InsetsCleanupMinimumLength", "0.4", true},
        {"InsetsCleanupMinimumArea", "12", false}, {"GCodeXYPrecision", "3.5", true},
        {"GCodeXYPrecision", "3", false},          {"GCodeZPrecision", "1e3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = '" + c.text + "'");
        field(c.field)->setText(c.text);
        ModalAnswerer answerer;
        bool error = false;
        dialog->checkValues(error);
        EXPECT_EQ(error, c.fails);
        // A refusal must bring exactly one box even in the complete run, and an accepted text
        // none.
        EXPECT_EQ(answerer.boxes.size(), c.fails ? 1u : 0u);
        field(c.field)->setText("3");
    }
}

// One bad field, the run of all checks: only its tab speaks.
TEST_F(SliceDialogChecksTest, TheRunStopsAtTheTabOfTheBadField)
{
    struct Case {
        // The keys are pointers and are ordered by address, not by spelling. That does no harm as
        // long as the map is only walked through; looking up a name in it would not be reliable.
        std::map<const char*, const char*> texts;
        std::vector<QString> boxes;
        const char* tab;
    };
    // In the rows with two texts only one may cause a box. FanPercentage and
    // CoolingMaximumSpeedPercentage hold a valid 50 next to a bad speed, and InfillDensity is let
    // through even with a y in it.
    const std::vector<Case> cases = {
        {{{"InsetsCount", "x"}, {"InfillDensity", "y"}}, {"SliceDialog Insets"}, "tab_9"},
        {{{"FanSpeed", "x"}, {"FanPercentage", "50"}}, {"SliceDialog Temperatures"}, "tab_2"},
        {{{"CoolingMaximumSpeed", "x"}, {"CoolingMaximumSpeedPercentage", "50"}}, {"SliceDialog Cooling"}, "tab_15"},
        {{{"SupportBedTopOffsetDistance", "x"}}, {"SliceDialog Support Bed Top"}, "tab_8"},
        {{{"SupportBedOffsetDistance", "x"}}, {"SliceDialog Support Bed Pillars"}, "tab_8"},
    };
    for (const Case& c : cases) {
        // Every row must list at least one title, because the first one names the trace.
        SCOPED_TRACE(c.boxes[0].toStdString());
        for (const auto& [name, text] : c.texts)
            field(name)->setText(text);
        ModalAnswerer answerer;
        bool error = false;
        dialog->checkValues(error);
        EXPECT_TRUE(error);
        EXPECT_EQ(titles(answerer), c.boxes);
        EXPECT_EQ(u().tabWidget->currentWidget()->objectName(), c.tab);
        for (const auto& [name, text] : c.texts)
            field(name)->setText("3");
    }
    // the infill field was never looked at
    field("InsetsCount")->setText("x");
    // Both fields hold a bad text again, this time to look at the state of the field and not at
    // the boxes.
    field("InfillDensity")->setText("y");
    ModalAnswerer answerer;
    bool error = false;
    dialog->checkValues(error);
    // A check that refuses a field leaves its text selected, so an empty selection shows that the
    // field was not marked as bad.
    EXPECT_EQ(field("InfillDensity")->selectedText(), "");
    // the bed top check showed its own sub-page
    field("InsetsCount")->setText("3");
    field("InfillDensity")->setText("3");
    field("SupportBedTopOffsetDistance")->setText("x");
    // The flag is still true from the run before. That does not matter, as this run is judged by
    // the sub-page alone, and the recorder declared above takes its box too.
    dialog->checkValues(error);
    EXPECT_EQ(u().tabWidget_2->currentWidget(), u().tab_18);
}

// A tab check does not stop at its first bad field. It goes through its fields, marks each bad one
// by selecting its text, and then reports them all in one box, with the focus on the one it met
// last.
TEST_F(SliceDialogChecksTest, TwoBadFieldsGiveOneBoxAndTheSecondKeepsTheFocus)
{
    field("InsetsCleanupMinimumLength")->setText("xy");
    field("offsetMiterLimit")->setText("miter");
    ModalAnswerer answerer;
    EXPECT_TRUE(check(&SliceDialog::checkValuesInsets));
    EXPECT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(field("InsetsCleanupMinimumLength")->selectedText(), "xy");
    EXPECT_EQ(field("offsetMiterLimit")->selectedText(), "miter");
    // Asks the window and not the application: QWidget::focusWidget() answers even when the window
    // is not the active one, so the test does not depend on the window manager.
    EXPECT_EQ(dialog->form.window->focusWidget(), field("offsetMiterLimit"));
}

// Two separate rules meet in this field. In the sequential mode its value must be above zero, and
// in every mode tried here its text must be a number.
TEST_F(SliceDialogChecksTest, TheHeightClearanceCountsInTheSequentialModeOnly)
{
    const QString clearance = "The height clearance cannot be 0 please fix it or use the continuous mode.";
    const QString number = "A number is expected, please correct  highlighted fields.";
    struct Case {
        const char* mode;
        const char* text;
        std::vector<QString> boxes;
    };
    // The limit is strict and not rounded: 0 and -2 are refused, 0.0001 passes. In the sequential
    // mode abc breaks both rules and gives two boxes, the clearance first; in the continuous mode
    // the same text gives only the number box, and 0.0 gives none.
    const std::vector<Case> cases = {
        {"sequentialPrintingMode", "0", {clearance}},
        {"sequentialPrintingMode", "-2", {clearance}},
        {"sequentialPrintingMode", "0.0001", {}},
        {"sequentialPrintingMode", "abc", {clearance, number}},
        {"continuousPrintingMode", "0.0", {}},
        {"sequentialFilesPrintingMode", "0.0", {}},
        {"continuousPrintingMode", "abc", {number}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " '" + c.text + "'");
        // Radio buttons of one group exclude each other, so checking this one also leaves the mode
        // of the row before.
        dialog->form.window->findChild<QRadioButton*>(c.mode)->setChecked(true);
        field("sequentialPrintingHeightClearance")->setText(c.text);
        // Needed for each row: a failing row leaves tab_4 in front, and a passing row has to show
        // that the tab stayed where it was.
        u().tabWidget->setCurrentWidget(u().tab_6);
        ModalAnswerer answerer;
        const bool failed = check(&SliceDialog::checkValuesScheduling);
        // The list of boxes doubles as the expected result, an empty list meaning that the check
        // passes.
        EXPECT_EQ(failed, !c.boxes.empty());
        std::vector<QString> texts;
        for (const auto& box : answerer.boxes) {
            texts.push_back(box.text);
            EXPECT_EQ(box.title, "SliceDialog Scheduling");
        }
        EXPECT_EQ(texts, c.boxes);
        EXPECT_EQ(u().tabWidget->currentWidget(), failed ? u().tab_4 : u().tab_6);
    }
}

// The same bad text is tried with its adhesion switched off and then on, and only the second run
// may complain. The brim follows with the skirt still on, which by then holds a good value.
TEST_F(SliceDialogChecksTest, AdhesionDialogsAreCheckedOnlyWhenSwitchedOn)
{
    dialog->form.skirtDialog->ui.Distance->setText("far");
    {
        ModalAnswerer answerer;
        // Starts as true so that the false below proves that a passing run writes the flag itself
        // instead of leaving the caller's value.
        bool error = true;
        dialog->checkValues(error);
        EXPECT_FALSE(error);
        EXPECT_TRUE(answerer.boxes.empty());
    }
    u().Skirt->setChecked(true);
    {
        ModalAnswerer answerer;
        bool error = false;
        dialog->checkValues(error);
        EXPECT_TRUE(error);
        EXPECT_EQ(titles(answerer), std::vector<QString>({"Skirt Dialog"}));
        // The failing sub-dialog is left open on the screen, where the user can correct the field.
        EXPECT_TRUE(dialog->form.skirtDialog->isVisible());
    }
    // Puts the skirt back in order, because it stays switched on and would otherwise add its own
    // box to the brim's run.
    dialog->form.skirtDialog->hide();
    dialog->form.skirtDialog->ui.Distance->setText("3");
    // Perimeters takes whole numbers, so 2.5 is refused although it is a number.
    dialog->form.brimDialog->ui.Perimeters->setText("2.5");
    u().Brim->setChecked(true);
    ModalAnswerer answerer;
    bool error = false;
    dialog->checkValues(error);
    EXPECT_TRUE(error);
    // The brim gives two boxes, first its dialog's own and then one from the slice dialog, whereas
    // the skirt gave just the first kind.
    EXPECT_EQ(titles(answerer), std::vector<QString>({"Brim Dialog", "SliceDialog Adhesion Brim"}));
    EXPECT_TRUE(dialog->form.brimDialog->isVisible());
    dialog->form.brimDialog->hide();
}

// The raft infill overlaps show what the raft's infill dialogs hold: a text typed into the
// dialog's overlap reaches the form's field when the dialog's OK is clicked, even one the
// dialog itself refuses. Such a text, no finite number, is refused by the run of checks with
// a box naming the field, which comes forward with the focus; what the dialogs write once
// they accept (one number per line set) passes.
TEST_F(SliceDialogChecksTest, ARaftInfillOverlapThatIsNoNumberIsRefusedByName)
{
    // This test works with real clicks and key presses, which need the window on the screen, and
    // the focus check further down needs it active.
    ASSERT_TRUE(showActive(dialog->form.window));
    struct Field {
        QPushButton* opener;
        // Position in infillDialogs. It must belong to the same infill as the button and the field
        // of the row, or the text typed into the dialog would not turn up in the field that is
        // compared.
        size_t dialog;
        QLineEdit* edit;
        const char* name;
        QWidget* page;
    };
    const Field fields[] = {
        {u().raftThinInfillConfiguration, 5, u().RaftThinInfillOverlap, "Thin Infill Overlap (%)", u().tab_37},
        {u().raftThickInfillConfiguration, 6, u().RaftThickInfillOverlap, "Thick Infill Overlap (%)", u().tab_38}};
    // The button sits three tab widgets deep. Each level has to be in front, from the outside in,
    // before a simulated click can reach it.
    const auto reveal = [&](const Field& f) {
        u().tabWidget->setCurrentWidget(u().tab_5);
        u().tabWidget_5->setCurrentWidget(u().tab_35);
        u().tabWidget_6->setCurrentWidget(f.page);
    };
    // Moves away from the raft's tab first, so that finding it in front later is the work of the
    // run. The result is true when the flag is set or a box came up, so false means that neither
    // happened.
    const auto runChecks = [&](ModalAnswerer& answerer) {
        u().tabWidget->setCurrentWidget(u().tab_6);
        bool error = false;
        dialog->checkValues(error);
        return error || !answerer.boxes.empty();
    };
    // The dialog opened with its button, as the form's tab shows it.
    const auto open = [&](const Field& f, InfillDialog* infill) {
        reveal(f);
        ModalAnswerer opening;  // the dialog checks itself as it opens
        QTest::mouseClick(f.opener, Qt::LeftButton);
        // An assertion inside a lambda leaves only the lambda, which is why the callers wrap this
        // one in ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(infill->isVisible());
    };
    // The overlap field of the page the dialog shows.
    const auto shownOverlap = [](InfillDialog* infill) {
        // The search is limited to the page in front, since other pages of the stack may have
        // overlap fields of their own that are not in use.
        QWidget* shown = infill->form()->stackedWidget->currentWidget();
        QLineEdit* overlap = nullptr;
        for (QLineEdit* e : shown->findChildren<QLineEdit*>())
            if (e->objectName().endsWith("Overlap"))
                overlap = e;
        EXPECT_NE(overlap, nullptr) << shown->objectName().toStdString();
        return overlap;
    };
    // Returns how many boxes the click brought up: one when OK refuses the text, none when it
    // accepts. They are recorded here and so do not mix with the boxes of the later run of checks.
    const auto clickButton = [](InfillDialog* infill, QDialogButtonBox::StandardButton which) {
        ModalAnswerer closing;
        QTest::mouseClick(infill->form()->buttonBox->button(which), Qt::LeftButton);
        return closing.boxes.size();
    };
    for (const Field& f : fields) {
        InfillDialog* infill = dialog->form.infillDialogs[f.dialog];
        ASSERT_NE(infill, nullptr);
        // Most of these get past a simple conversion test. The words nan and inf can be read as
        // floating-point values, 1e999 is too large for a double, and 15 nan begins with a good
        // number, so each entry of the text has to be finite.
        for (const char* text : {"nan", "inf", "-inf", "1e999", "abc", "15 nan"}) {
            SCOPED_TRACE(std::string(f.name) + " = '" + text + "'");
            ASSERT_NO_FATAL_FAILURE(open(f, infill));
            QLineEdit* overlap = shownOverlap(infill);
            ASSERT_NE(overlap, nullptr);
            ASSERT_TRUE(dialogtesttools::typeThenLeave(overlap, text, infill->form()->buttonBox));
            // Makes sure that the field took the text unchanged; otherwise the rest of the pass
            // would be testing some other text.
            ASSERT_EQ(overlap->text(), text) << overlap->objectName().toStdString();
            // OK: the dialog refuses the text in a box of its own and stays open, the form's
            // field shows what the dialog holds
            EXPECT_EQ(clickButton(infill, QDialogButtonBox::Ok), 1u);
            ASSERT_TRUE(infill->isVisible());
            ASSERT_EQ(f.edit->text(), text);

            // The infill dialog is still open during this run. Cancelling first would put 15 back
            // into the form's field, and there would be nothing left to refuse.
            ModalAnswerer answerer;
            EXPECT_TRUE(runChecks(answerer));
            ASSERT_EQ(answerer.boxes.size(), 1u);
            EXPECT_EQ(answerer.boxes[0].title, "SliceDialog Adhesion Raft");
            EXPECT_EQ(answerer.boxes[0].text,
                      QString("A number is expected, please correct  highlighted fields.\n") + f.name);
            EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
            EXPECT_EQ(u().tabWidget->currentWidget(), u().tab_5);
            EXPECT_EQ(u().tabWidget_5->currentWidget(), u().tab_35);
            EXPECT_EQ(u().tabWidget_6->currentWidget(), f.page);
            // The application's focus widget belongs to the active window. That can be another
            // window, such as the infill dialog that is still open, and then the focus says
            // nothing about the form.
            if (QApplication::activeWindow() == dialog->form.window)
                EXPECT_EQ(QApplication::focusWidget(), f.edit);
            // Cancel: the dialog and the summary are back as they were
            clickButton(infill, QDialogButtonBox::Cancel);
            ASSERT_FALSE(infill->isVisible());
            // Shows that the refused text was not kept, and gives the next text the same starting
            // point.
            EXPECT_EQ(f.edit->text(), "15");
        }
        // what the dialogs write once they accept passes
        struct Accepted {
            const char* pattern;  // the dialog's list
            const char* typed;    // into the page's overlap, or null
            const char* shown;    // the form's field then
        };
        // The spaces around 7.5 reach the form's field as typed and must not make it fail. The
        // text 15 15 is no single number, so the run has to read the field entry by entry.
        const Accepted accepted[] = {
            {"Line", "15", "15"},
            {"Line", " 7.5 ", " 7.5 "},
            {"Grid", nullptr, "15 15"},  // one overlap per line set
        };
        for (const Accepted& a : accepted) {
            SCOPED_TRACE(std::string(f.name) + " " + a.pattern + " '" + (a.typed ? a.typed : "") + "'");
            ASSERT_NO_FATAL_FAILURE(open(f, infill));
            QComboBox* list = infill->form()->comboBox;
            // The pattern is picked by mouse and keyboard as a user would do it. Setting the index
            // from code would not send the list's activated signal.
            QTest::mouseClick(list, Qt::LeftButton);
            ASSERT_TRUE(list->view()->isVisible());
            // The list opens on its current entry, so the count of steps must start from the top.
            // An entry at index 2, for example, is then reached with two presses of Down.
            QTest::keyClick(list->view(), Qt::Key_Home);
            for (int down = 0; down < list->findText(a.pattern); ++down)
                QTest::keyClick(list->view(), Qt::Key_Down);
            QTest::keyClick(list->view(), Qt::Key_Return);
            // Also catches a pattern that is not in the list: findText then returns -1, the loop
            // makes no step, and the first entry ends up chosen.
            ASSERT_EQ(list->currentText(), a.pattern);
            if (a.typed != nullptr)
                ASSERT_TRUE(dialogtesttools::typeThenLeave(shownOverlap(infill), a.typed, infill->form()->buttonBox));
            EXPECT_EQ(clickButton(infill, QDialogButtonBox::Ok), 0u);
            ASSERT_FALSE(infill->isVisible());
            ASSERT_EQ(f.edit->text(), a.shown);
            ModalAnswerer answerer;
            EXPECT_FALSE(runChecks(answerer));
        }
    }
}

TEST_F(SliceDialogChecksTest, APassingRunChangesNoTextAndNoTab)
{
    // Another tab that no check is expected to bring forward, so staying on it means that the run
    // switched nothing.
    u().tabWidget->setCurrentWidget(u().tab_12);
    // by name: showing a page restacks the children
    const auto texts = [&] {
        // Several line edits can share a name or have none. Their texts are appended to one entry,
        // each closed by a semicolon, so that none overwrites another and a change in any of them
        // shows.
        std::map<QString, QString> out;
        for (QLineEdit* line : dialog->form.window->findChildren<QLineEdit*>())
            out[line->objectName()] += line->text() + QLatin1Char(';');
        return out;
    };
    const std::map<QString, QString> before = texts();
    ModalAnswerer answerer;
    // Starts as true, so the pass must be written by the run itself.
    bool error = true;
    dialog->checkValues(error);
    EXPECT_FALSE(error);
    EXPECT_TRUE(answerer.boxes.empty());
    EXPECT_EQ(texts(), before);
    EXPECT_EQ(u().tabWidget->currentWidget(), u().tab_12);
}

}  // namespace slicedialogcheckstest
