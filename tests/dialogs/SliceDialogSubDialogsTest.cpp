// The detailed slicer's sub-dialogs as createDialogs builds them: class, parent, title,
// hidden, and the infill dialogs' initial values in the form.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QTest>
#include <QDialog>
#include <QLineEdit>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextEdit>

#include "ui_TravelConfiguration.h"
#include "ui_extruderConfiguration.h"

#include "app/GCodePPDialog.h"
#include "app/GCodePPRunner.h"
#include "app/GPXDialog.h"
#include "app/ProcessDetailsDialog.h"
#include "app/StatDialog.h"
#include "app/StatusReportDialog.h"
#include "dialogs/AdvancedInfillDialog.h"
#include "dialogs/BrimDialog.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/RaftDialog.h"
#include "dialogs/SkirtDialog.h"
#include "dialogs/SliceDialog.h"
#include "dialogs/SliceDialogWindowFixture.h"
#include "dialogs/SplitSliceIntervalDialog.h"
#include "dialogs/TravelConfigurationDialog.h"
#include "support/GuiTestEnv.h"

namespace slicesubdialogstest {

// One expected window. The tests fill it in member order, so a new member belongs at the end.
struct Window {
    QWidget* widget;
    const char* className;
    QString title;  // empty: its own
};

// Each test starts with all sub-dialogs built and an unmodified form. The tests address the
// dialogs by their index in the form's arrays, so the order in which createDialogs fills these
// arrays is part of what is tested.
class SliceDialogSubDialogsTest : public SliceDialogWindowFixture {
protected:
    void SetUp() override
    {
        SliceDialogWindowFixture::SetUp();
        // The form's dialog pointers used by the tests are set here, after the base has made
        // dialog.
        dialog->createDialogs();
    }
    void TearDown() override
    {
        dialog->setModified(false);  // no save question
        SliceDialogWindowFixture::TearDown();
    }
};

// Gathers all windows in one list and then applies the same checks to each. The number in a
// failure message is the position in that list: 0 is the statistics dialog, 5 the first travel
// dialog and 23 the first extruder dialog.
TEST_F(SliceDialogSubDialogsTest, EveryWindowHasItsClassParentTitleAndIsHidden)
{
    SliceRangeForm& f = dialog->form;
    std::vector<Window> windows = {
        {dialog->statDialog, "StatDialog", {}},
        {dialog->statusReportDialog, "StatusReportDialog", {}},
        {f.skirtDialog, "SkirtDialog", {}},
        {f.brimDialog, "BrimDialog", {}},
        {f.raftDialog, "RaftDialog", {}},
    };
    // The position in this list is the index in travelDialogs, so the button test can take 0 for
    // the insets and 17 for the bed bottom infills. "[*]" is Qt's placeholder for the modified
    // mark, and windowTitle() returns it unreplaced.
    const char* travel[18] = {"Insets", "Infills", "Top", "Bottom", "Bed Pillars Supports Insets",
                              "Bed Pillars Supports Infills", "Object Pillars Supports Insets",
                              "Object Pillars Supports Infills", "Skirt Insets", "Brim Insets", "Raft Insets",
                              "Raft Infills", "Raft Thin Infills", "Raft Thick Infills", "Bed Top Supports Infills",
                              "Object Top Supports Infills", "Object Bottom Supports Infills",
                              "Bed Bottom Supports Infills"};
    for (size_t k = 0; k < 18; ++k)
        windows.push_back({f.travelDialogs[k], "TravelConfigurationDialog",
                           QString("Travel Configuration: ") + travel[k] + "[*]"});
    // Same rule for extruderDialogs. These titles have a space before the placeholder, which the
    // travel titles lack.
    const char* extruders[14] = {"Infill", "Top", "Bottom", "Brim", "Skirt", "Raft Inset", "Raft Thin", "Raft Thick",
                                 "Support Bed Pillars", "Support Object Pillars", "Support Bed Top",
                                 "Support Object Top", "Support Object Bottom", "Support Bed Bottom"};
    for (size_t k = 0; k < 14; ++k)
        windows.push_back({f.extruderDialogs[k], "ExtruderDialog",
                           QString("Extruder Configuration: ") + extruders[k] + " [*]"});
    windows.push_back({f.defaultExtruderDialog, "ExtruderDialog", "Extruder Configuration: Default Extruder [*]"});
    // The order differs from the extruders' order: the bed pillars are 3 here and 8 there, so an
    // index of one array must not be used for the other.
    const char* infills[11] = {"Infill", "Top", "Bottom", "Support Bed Pillars", "Support Object Pillars",
                               "Raft Thin", "Raft Thick", "Support Bed Top", "Support Object Top",
                               "Support Object Bottom", "Support Bed Bottom"};
    for (size_t k = 0; k < 11; ++k)
        windows.push_back(
            {f.infillDialogs[k], "InfillDialog", QString("Infill Configuration: ") + infills[k] + " [*]"});
    for (QDialog* editor : f.gcodeEditorDialogs)
        windows.push_back({editor, "QDialog", "GCode"});
    windows.push_back({dialog->splitDialog, "SplitSliceIntervalDialog", "Split Interval"});
    for (AdvancedInfillDialog* advanced : f.advancedInfillDialogs)
        windows.push_back({advanced, "AdvancedInfillDialog", {}});
    windows.push_back({f.gpxDialog, "GPXDialog", {}});
    windows.push_back({dialog->gpxProcess, "GPXGCodeProcess", {}});
    windows.push_back({f.gcodePPDialog, "GCodePPDialog", {}});
    windows.push_back({dialog->gcodePPRunner, "GCodePPRunner", {}});
    // 5 + 18 + 14 + 1 + 11 make 49; four code editors, the split dialog, three advanced infill
    // dialogs and the last four windows make 61. The loops over the form's arrays add whatever
    // those hold, so this sum also checks the arrays' lengths.
    ASSERT_EQ(windows.size(), 61u);

    for (size_t k = 0; k < windows.size(); ++k) {
        const Window& w = windows[k];
        // Stops the test at a null pointer, which the lines below would dereference.
        ASSERT_NE(w.widget, nullptr) << k;
        QObject* object = w.widget;
        // The meta object names the actual class, so a plain QDialog in place of a derived one
        // fails. STREQ compares the characters and not the two pointers.
        EXPECT_STREQ(object->metaObject()->className(), w.className) << k;
        // without a viewer the statistics windows live on the window too
        EXPECT_EQ(object->parent(), dialog->form.window) << k;
        if (auto* widget = qobject_cast<QWidget*>(object)) {
            // isHidden() tells more than !isVisible() would: it asks for the window's own state,
            // while a widget can also be invisible because of its parent.
            EXPECT_TRUE(widget->isHidden()) << k;
            if (!w.title.isEmpty())
                EXPECT_EQ(widget->windowTitle(), w.title) << k;
        }
    }
    // Both names must lead to one and the same dialog; a second one would have settings of its
    // own.
    EXPECT_EQ(dialog->gcodePPDialogMain, f.gcodePPDialog);
    EXPECT_EQ(dialog->splitDialog->sliceDialog, dialog.get());
}

TEST_F(SliceDialogSubDialogsTest, InfillDialogsAreBoundToTheirFormWidgetsAndExtruders)
{
    SliceRangeForm& f = dialog->form;
    const char* kinds[11] = {"InfillInfillType",        "TopInfillType",           "BottomInfillType",
                             "SupportBedInfillType",    "SupportObjInfillType",    "RaftThinInfillType",
                             "RaftThickInfillType",     "SupportBedTopInfillType", "SupportObjTopInfillType",
                             "SupportObjBottomInfillType", "SupportBedBottomInfillType"};
    // Gives the extruder index for each infill dialog: number 3, the bed pillars, belongs to
    // extruder 8, and number 5, the thin raft, to extruder 6. Extruders 3, 4 and 5 (brim, skirt,
    // raft inset) do not occur, having no infill dialog in this table.
    const size_t extruders[11] = {0, 1, 2, 8, 9, 6, 7, 10, 11, 12, 13};
    for (size_t k = 0; k < 11; ++k) {
        InfillDialog* infill = f.infillDialogs[k];
        EXPECT_EQ(infill->kindComboBox, f.window->findChild<QComboBox*>(kinds[k])) << k;
        // The comparison above would pass with null on both sides if the name were not found.
        EXPECT_NE(infill->kindComboBox, nullptr) << k;
        EXPECT_EQ(infill->extruderDialog, f.extruderDialogs[extruders[k]]) << k;
        // The link has to hold in both directions, so a new pair needs both pointers set.
        EXPECT_EQ(f.extruderDialogs[extruders[k]]->infillDialog, infill) << k;
    }
    // The three advanced dialogs share the one default extruder dialog.
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_NE(f.advancedInfillDialogs[k]->advancedInfillCheckBox, nullptr) << k;
        EXPECT_EQ(f.advancedInfillDialogs[k]->defaultExtruderDialog, f.defaultExtruderDialog) << k;
    }
}

// Each button of the form opens its dialog.
TEST_F(SliceDialogSubDialogsTest, EveryButtonOpensItsDialog)
{
    SliceRangeForm& f = dialog->form;
    // Answers message boxes that may come up while a dialog opens; an unanswered modal box would
    // hold up the test.
    ModalAnswerer answerer;
    // The window has to be on screen, as otherwise no button counts as visible and the loop would
    // not make a single real click.
    ASSERT_TRUE(showActive(f.window));
    // The editors are stored with the layer codes first: start layer 0, end layer 1, start 2, end
    // 3. For the advanced infill the widget to watch is its window member, not the dialog object.
    const std::vector<std::pair<const char*, QWidget*>> buttons = {
        {"SchedulingInsets", f.travelDialogs[0]},
        {"SchedulingBedBottomSupportsInfills", f.travelDialogs[17]},
        {"infillExtruderConfiguration", f.extruderDialogs[0]},
        {"raftPerimeterExtruderConfiguration", f.extruderDialogs[5]},
        {"raftThinExtruderConfiguration", f.extruderDialogs[6]},
        {"SupportBedBottomInfillExtruderConfiguration", f.extruderDialogs[13]},
        {"LayersEditDefaultExtruder", f.defaultExtruderDialog},
        {"infillInfillConfiguration", f.infillDialogs[0]},
        {"SupportBedBottomInfillConfiguration", f.infillDialogs[10]},
        {"pushButtonEditStartGCode", f.gcodeEditorDialogs[2]},
        {"pushButtonEditEndGCode", f.gcodeEditorDialogs[3]},
        {"pushButtonEditStartLayerGCode", f.gcodeEditorDialogs[0]},
        {"pushButtonEditEndLayerGCode", f.gcodeEditorDialogs[1]},
        {"SetAdvancedInfill", f.advancedInfillDialogs[0]->window},
        {"pushButtonGPXSettings", f.gpxDialog},
        {"gcodePostProcessing", f.gcodePPDialog},
    };
    for (const auto& [name, target] : buttons) {
        auto* button = f.window->findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        // Only with the target hidden beforehand does its being visible afterwards prove that this
        // button opened it.
        EXPECT_TRUE(target->isHidden()) << name;
        if (!button->isVisible() || !button->isEnabled()) {
            // on another page: its signal as a click gives it
            QMetaObject::invokeMethod(button, "released");
        } else {
            // A real click also emits released, so both branches reach the same connection.
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QCoreApplication::processEvents();
        EXPECT_TRUE(target->isVisible()) << name;
        // The next button is then pressed with no dialog open over the form.
        target->hide();
    }
}

namespace {
// The ASSERT needs a function returning void and leaves just this helper: with the button absent,
// the calling test records the failure and goes on.
void press(QDialogButtonBox* box, QDialogButtonBox::StandardButton which)
{
    ASSERT_NE(box->button(which), nullptr);
    box->button(which)->click();
    QCoreApplication::processEvents();
}
}  // namespace

// Cancel puts back the text the editor showed; only an OK that changed it marks modified.
TEST_F(SliceDialogSubDialogsTest, GCodeEditorsRestoreOnCancelAndMarkAChangedOk)
{
    SliceRangeForm& f = dialog->form;
    // Each slot is paired with the index of its editor, so one loop body can open all four.
    const std::vector<std::pair<void (SliceDialog::*)(), size_t>> editors = {
        {&SliceDialog::onSliceEditStartLayerGCode, 0},
        {&SliceDialog::onSliceEditEndLayerGCode, 1},
        {&SliceDialog::onSliceEditStartGCode, 2},
        {&SliceDialog::onSliceEditEndGCode, 3}};
    EXPECT_FALSE(f.modified);
    for (const auto& [slot, k] : editors) {
        SCOPED_TRACE(k);
        QTextEdit* text = f.gcodeEditors[k].textEditGCode;
        QDialogButtonBox* box = f.gcodeEditors[k].buttonBox;
        // Set before the slot runs, so this is the text that the editor shows on opening and that
        // Cancel has to bring back.
        text->setPlainText("G28 ; home=all");
        (dialog.get()->*slot)();
        ASSERT_TRUE(f.gcodeEditorDialogs[k]->isVisible());
        EXPECT_EQ(f.gcodeEditorDialogs[k]->windowTitle(), "GCode");
        text->setPlainText("edited");
        press(box, QDialogButtonBox::Cancel);
        EXPECT_FALSE(f.gcodeEditorDialogs[k]->isVisible());
        // The text edit is the same object across openings, so without the restore "edited" would
        // still be in it.
        EXPECT_EQ(text->toPlainText(), "G28 ; home=all");
        EXPECT_FALSE(f.modified);
        (dialog.get()->*slot)();
        // The text is the one shown on opening, so the OK finds no difference and the flag has to
        // stay off.
        press(box, QDialogButtonBox::Ok);
        EXPECT_FALSE(f.modified);  // unchanged
        (dialog.get()->*slot)();
        text->setPlainText("G1 X1");
        press(box, QDialogButtonBox::Ok);
        EXPECT_EQ(text->toPlainText(), "G1 X1");
        EXPECT_TRUE(f.modified);
        // The window's own flag has to follow f.modified, since it controls the "[*]" mark in a
        // title.
        EXPECT_TRUE(f.window->isWindowModified());
        // Without this the next editor would start with the flag set and fail its check after
        // Cancel.
        dialog->setModified(false);
    }
}

// Every stored value edited marks the profile modified; a Cancel or an unchanged OK does not.
TEST_F(SliceDialogSubDialogsTest, StoredEditsMarkTheProfileModified)
{
    SliceRangeForm& f = dialog->form;
    EXPECT_FALSE(f.modified);  // building leaves it clean
    // The last member is the state expected after the edit, not a state to set.
    struct Case {
        const char* label;
        std::function<void()> edit;
        bool modified;
    };
    const auto typeInto = [&](const char* name) {
        auto* line = f.window->findChild<QLineEdit*>(name);
        ASSERT_NE(line, nullptr) << name;
        line->setEnabled(true);
        // Emits the signal that Qt sends when a user types. setText does not emit textEdited, so
        // it would not stand for typing; the "5" is just the signal's argument, and the field's
        // text does not change here.
        QMetaObject::invokeMethod(line, "textEdited", Q_ARG(QString, "5"));
    };
    const auto dialogOk = [&](QWidget* shown, QDialogButtonBox* box, QLineEdit* field, const QString& text,
                              bool cancel) {
        // Shown before the field is written, so that whatever the dialog does to its fields on
        // opening comes first and cannot overwrite the new text.
        shown->show();
        QCoreApplication::processEvents();
        // A null field means that the button is pressed with nothing edited.
        if (field != nullptr)
            field->setText(text);
        press(box, cancel ? QDialogButtonBox::Cancel : QDialogButtonBox::Ok);
        // Closes the window even if a refused OK has left it open, so the next case starts without
        // it.
        shown->hide();
    };
    ExtruderDialog* infillExtruder = f.extruderDialogs[0];
    // Covers both outcomes for each kind of input. A combo box emits activated for a user's choice
    // but not for setCurrentIndex, which is why the chosen kind counts as an edit and the one set
    // by the program does not. "extruder OK unchanged" runs after 0.61 was accepted, so it
    // compares with the new value and not with the initial one.
    const std::vector<Case> cases = {
        {"time evaluation field", [&] { typeInto("TEMinimumPlannerSpeed"); }, true},
        {"time evaluation field, last", [&] { typeInto("TEMaxAccelerationE"); }, true},
        {"infill density summary", [&] { typeInto("InfillDensity"); }, true},
        {"support bed overlap summary", [&] { typeInto("SupportBedInfillOverlap"); }, true},
        {"infill kind chosen",
         [&] { QMetaObject::invokeMethod(f.ui.InfillInfillType, "activated", Q_ARG(int, 1)); }, true},
        {"infill kind set by the program", [&] { f.ui.TopInfillType->setCurrentIndex(2); }, false},
        {"cooling unit pressed", [&] { QMetaObject::invokeMethod(f.ui.CoolUnitmms, "pressed"); }, true},
        {"layer height typed", [&] { typeInto("layerHeight"); }, true},
        {"extruder OK changed",
         [&] { dialogOk(infillExtruder, infillExtruder->form()->buttonBox, infillExtruder->form()->ExtrusionWidth,
                        "0.61", false); }, true},
        {"extruder OK unchanged",
         [&] { dialogOk(infillExtruder, infillExtruder->form()->buttonBox, nullptr, {}, false); }, false},
        {"extruder Cancel",
         [&] { dialogOk(infillExtruder, infillExtruder->form()->buttonBox, infillExtruder->form()->ExtrusionWidth,
                        "0.77", true); }, false},
        {"default extruder OK changed",
         [&] { dialogOk(f.defaultExtruderDialog, f.defaultExtruderDialog->form()->buttonBox,
                        f.defaultExtruderDialog->form()->ExtrusionWidth, "0.52", false); }, true},
        {"travel OK unchanged",
         [&] { dialogOk(f.travelDialogs[0], f.travelDialogs[0]->form().buttonBox, nullptr, {}, false); }, false},
        {"travel OK changed",
         [&] {
             f.travelDialogs[3]->form();  // made as the dialog opens
             QLineEdit* field = f.travelDialogs[3]->findChild<QLineEdit*>();
             ASSERT_NE(field, nullptr);
             // Appending "1" gives a text that differs from the present one whatever the field
             // holds: "5" becomes "51".
             dialogOk(f.travelDialogs[3], f.travelDialogs[3]->form().buttonBox, field, field->text() + "1", false);
         }, true},
        {"infill OK unchanged",
         [&] { dialogOk(f.infillDialogs[1], f.infillDialogs[1]->form()->buttonBox, nullptr, {}, false); }, false},
        {"infill Cancel",
         [&] {
             // Any field will do here, because Cancel has to drop the change whichever one it was.
             QLineEdit* field = f.infillDialogs[1]->findChild<QLineEdit*>();
             dialogOk(f.infillDialogs[1], f.infillDialogs[1]->form()->buttonBox, field, "3", true);
         }, false},
        {"advanced infill OK unchanged",
         [&] { dialogOk(f.advancedInfillDialogs[0]->window, f.advancedInfillDialogs[0]->ui.buttonBox, nullptr, {},
                        false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ModalAnswerer answerer;  // a refused field's box
        // Clears the mark left by the previous case; otherwise the cases that expect no change
        // would fail after one that expects it.
        dialog->setModified(false);
        c.edit();
        EXPECT_EQ(f.modified, c.modified);
        EXPECT_EQ(f.window->isWindowModified(), c.modified);
    }
}

// A travel dialog checks its fields only as it opens; an extruder dialog checks on every show.
TEST_F(SliceDialogSubDialogsTest, TravelChecksWhenItOpensExtruderOnEveryShow)
{
    SliceRangeForm& f = dialog->form;
    // Holds a window, a field to spoil, the slot that opens the window and the titles of the
    // message boxes expected over two calls.
    struct Case {
        const char* label;
        QWidget* window;
        QLineEdit* badField;
        void (SliceDialog::*show)();
        std::vector<QString> titles;
    };
    // The numbers of titles make the difference: the slot is called twice in both cases, but the
    // travel dialog may complain once and the extruder dialog has to do it both times.
    const std::vector<Case> cases = {
        {"travel", f.travelDialogs[0], f.travelDialogs[0]->form().BucketSize, &SliceDialog::showInsetsTConfDialog,
         {"Travel Configuration"}},
        {"extruder", f.extruderDialogs[0], f.extruderDialogs[0]->form()->ExtrusionWidth,
         &SliceDialog::showInfillExtruderConfiguration, {"Extruder", "Extruder"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ModalAnswerer answerer;
        // "x" is no number, so each check that runs reports it in a box. Nothing corrects the text
        // between the two calls.
        c.badField->setText("x");
        (dialog.get()->*c.show)();
        QCoreApplication::processEvents();
        EXPECT_TRUE(c.window->isVisible());
        (dialog.get()->*c.show)();
        QCoreApplication::processEvents();
        // The window was not hidden after the first call, so the second one meets a dialog that is
        // already open, and the bad field must not close it.
        EXPECT_TRUE(c.window->isVisible());
        // Compares the whole list with its order, so one box too many fails just like one too few.
        EXPECT_EQ(answerer.titles(), c.titles);
        c.window->hide();
    }
}

// Opening an infill dialog gives every pattern page the linked extruder's width; Cancel
// puts the committed kind, density and overlap back into the form.
TEST_F(SliceDialogSubDialogsTest, InfillDialogTakesTheExtruderWidthAndCancelRestoresTheForm)
{
    SliceRangeForm& f = dialog->form;
    InfillDialog* infill = f.infillDialogs[0];
    ModalAnswerer answerer;
    // The three values are read before the dialog opens; they are what Cancel has to bring back.
    const int kind = f.ui.InfillInfillType->currentIndex();
    const QString density = f.ui.InfillDensity->text();
    const QString overlap = f.ui.InfillInfillOverlap->text();
    ASSERT_GT(kind, 0);

    const InfillDialog::Forms& forms = *infill->forms();
    // The grid has two width fields and the triangle pattern three, in forms of their own, which
    // makes eleven together with the six single ones. A new pattern page with a width needs an
    // entry here to be covered.
    const std::vector<QLineEdit*> widths = {
        forms.ui.LineExtrusionWidth,          forms.ui.ConcentricExtrusionWidth,
        forms.ui.ZigZagExtrusionWidth,        forms.ui.RoundZigZagExtrusionWidth,
        forms.uiGridHorizontal.extrusionWidth, forms.uiGridVertical.extrusionWidth,
        forms.uiTriangleHorizontal.extrusionWidth, forms.uiTriangleVertical.extrusionWidth,
        forms.uiTriangleClosing.extrusionWidth, forms.ui.HexExtrusionWidth,
        forms.ui.StrongHexExtrusionWidth};
    // All start at 0.4, so a field that the opening skips is found by its old value.
    for (QLineEdit* width : widths)
        width->setText("0.4");
    // The width is just typed here, without an OK or setModelFromGUI, so the 0.5 expected below is
    // the text now in the extruder's field.
    f.extruderDialogs[0]->form()->ExtrusionWidth->setText("0.5");
    dialog->showInfillInfillConfiguration();
    ASSERT_TRUE(infill->isVisible());
    for (size_t k = 0; k < widths.size(); ++k)
        EXPECT_EQ(widths[k]->text(), "0.5") << k;

    // another kind with other values in the dialog, other texts in the form
    const qlonglong other = kind == 6 ? 4 : 6;
    // The dialog's combo box counts pages and the form's counts kinds, so the kind has to be
    // converted here but not below. The new kind is 6, or 4 if the form already has 6, so it
    // differs from the committed one in either case.
    infill->form()->comboBox->setCurrentIndex(InfillDialog::pageOfKind(other));
    (other == 6 ? infill->form()->ZigZagOverlap : infill->form()->ConcentricOverlap)->setText("33");
    (other == 6 ? infill->form()->ZigZagDistance : infill->form()->ConcentricDistance)->setText("2");
    // Kind, density and overlap are changed in the form as well. Otherwise the checks after Cancel
    // would pass even if it wrote nothing back.
    f.ui.InfillInfillType->setCurrentIndex(int(other));
    f.ui.InfillDensity->setText("99");
    f.ui.InfillInfillOverlap->setText("77");
    press(infill->form()->buttonBox, QDialogButtonBox::Cancel);
    EXPECT_FALSE(infill->isVisible());
    EXPECT_EQ(f.ui.InfillInfillType->currentIndex(), kind);
    EXPECT_EQ(f.ui.InfillDensity->text(), density);
    EXPECT_EQ(f.ui.InfillInfillOverlap->text(), overlap);
    // Neither opening the dialog nor cancelling it may bring up a message box.
    EXPECT_TRUE(answerer.boxes.empty());
}

}  // namespace slicesubdialogstest
