// The extruder dialog typed by hand: its form, the speed units, the fan scale, the checks,
// both loaders, the stored record and its row, the slicer forms' width cells, and the
// width it shares with a linked infill dialog.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "dialogs/DialogTestTools.h"
#include <QTextEdit>

#include <map>
#include <memory>

#include "dialogs/ExtruderDialog.h"
#include "dialogs/FormCells.h"
#include "dialogs/InfillDialog.h"
#include "store/DAOLog.h"
#include "support/GuiTestEnv.h"
#include "tests/store/StoreFixtures.h"
#include "ui_extruderConfiguration.h"
#include "ui_quickSlice.h"
#include "ui_slice.h"

using namespace storetest;

namespace {

// Compared character for character with the box's text, so the two spaces before "highlighted"
// belong to it. This text comes with a critical box and a refused OK, while the one below comes
// with a warning box after which the dialog is accepted all the same.
const char* const kNumberExpected = "A number is expected, please correct  highlighted fields.";
const char* const kWidthAdvice = "Extrusion Width is less than the Nozzle Diameter";

// Gives each test a fresh extruder dialog that is already shown and active. `f` points into that
// dialog's form and is valid only as long as `dialog` lives. Since SetUp asks for the form at
// once, the path without a form is left to the tests that build their own dialogs.
class ExtruderDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before the dialog is built: Qt aborts when a widget is constructed without an
        // application object.
        ensureGuiApp();
        dialog = std::make_unique<ExtruderDialog>();
        f = dialog->form();
        // Keyboard focus exists only in the active window. Without it, typing would not end in
        // editingFinished and the tests that rely on that signal would fail for the wrong reason.
        ASSERT_TRUE(showActive(dialog.get()));
    }

    // Shows the field's tab and replaces its text by typing, then moves the focus away
    // (editingFinished).
    void type(QLineEdit* field, const QString& text)
    {
        // A field on a hidden tab page cannot take the focus, so its page comes forward first.
        showTabOf(field);
        // The OK button only receives the focus here, it is not pressed. A failed ASSERT in a
        // helper returns from the helper alone: the calling test is marked failed but runs on.
        ASSERT_TRUE(dialogtesttools::typeThenLeave(field, text, f->buttonBox->button(QDialogButtonBox::Ok)));
    }

    // Finds the page by ancestry, so it works however deeply the widget is nested in group boxes
    // or layouts. A widget that lies on none of the pages leaves the current tab as it is.
    void showTabOf(QWidget* w)
    {
        for (int i = 0; i < f->tabWidget->count(); ++i) {
            if (f->tabWidget->widget(i)->isAncestorOf(w))
                f->tabWidget->setCurrentIndex(i);
        }
    }

    void click(QAbstractButton* button)
    {
        showTabOf(button);
        // Aims 8 pixels from the left edge, at half height, where the indicator of a check box or
        // radio button sits. Such a button ignores clicks beyond its indicator and label, so the
        // centre of one stretched wide by its layout could miss.
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
    }

    // Both presses go through click(), which needs neither an active window nor a mouse position,
    // so they also work on a dialog that was closed and shown again.
    void pressOk() { f->buttonBox->button(QDialogButtonBox::Ok)->click(); }
    void pressCancel() { f->buttonBox->button(QDialogButtonBox::Cancel)->click(); }

    std::unique_ptr<ExtruderDialog> dialog;
    Ui_extruderConfiguration* f = nullptr;
};

// Pins the form as it is set up, without showing it: the order of the tabs, which tab each field
// sits on and the text it starts with. The defaults matter beyond looks, because a dialog nobody
// opened hands out the same values as its record.
TEST(ExtruderDialogForm, SevenTabsWithTheirFieldsAndDefaults)
{
    ensureGuiApp();
    ExtruderDialog dialog;
    Ui_extruderConfiguration* f = dialog.form();
    EXPECT_EQ(dialog.objectName(), "extruderConfiguration");
    EXPECT_EQ(dialog.windowTitle(), "Extruder Configuration");
    EXPECT_FALSE(dialog.isVisible());
    QStringList tabs;
    for (int i = 0; i < f->tabWidget->count(); ++i)
        tabs << f->tabWidget->tabText(i);
    EXPECT_EQ(tabs, QStringList({"Core", "Retraction", "Speeds", "Acceleration", "Temperatures", "Cooling", "GCode"}));
    EXPECT_EQ(f->tabWidget->currentIndex(), 0);

    // `tab` is an index into the list of tab names checked above, so 2 means "Speeds". Moving a
    // tab breaks that list and the rows here together.
    struct Field {
        QLineEdit* field;
        int tab;
        const char* text;  // the form default
    };
    const Field fields[] = {
        {f->NozzleDiameter, 0, "0.4"},
        {f->ExtrusionWidth, 0, "0.4"},
        {f->FilamentDiameter, 0, "2.85"},
        {f->ExtrusionFlow, 0, "100"},
        {f->FilamentDensity, 0, "1.3"},
        {f->FilamentCost, 0, "25"},
        {f->RetractionDistance, 1, "2.0"},
        {f->RetractionRestartDistance, 1, "2.0"},
        {f->RetractionLiftZ, 1, "0.0"},
        {f->RetractionMinimumTravelDistance, 1, "2.0"},
        {f->RetractionMinimumExtrusionDistance, 1, "0.5"},
        {f->RetractionToolChangeDistance, 1, "12"},
        {f->RetractionToolChangeRestartDistance, 1, "12"},
        {f->PrintSpeed, 2, "3000"},
        {f->XYMoveSpeed, 2, "4500"},
        {f->ZMoveSpeed, 2, "600"},
        {f->RetractionSpeed, 2, "2000"},
        {f->XYAvoidCrossingPerimetersSpeed, 2, "3000"},
        {f->overSpeedDistance, 2, "20"},
        {f->overSpeedPrintSpeed, 2, "4500"},
        {f->RetractionRestartSpeed, 2, "2000"},  // the retraction speed's, disabled
        {f->XJerk, 3, ""},
        {f->JunctionDeviation, 3, ""},
        {f->travelAcceleration, 3, ""},
        {f->temperature, 4, "210"},
        {f->standbyTemperature, 4, "110"},
        {f->FanSpeed, 5, ""},
        {f->FanSpeedPercentage, 5, ""},
        {f->offsetX, 6, "0"},
        {f->offsetZ, 6, "0"},
        {f->tool, 6, ""},
        {f->FirmwareRetraction, 6, ""},
    };
    for (const Field& c : fields) {
        SCOPED_TRACE(c.field->objectName().toStdString());
        EXPECT_EQ(c.field->text(), c.text);
        // isAncestorOf accepts any depth, so a field may move between groups of its page, but not
        // to another page.
        EXPECT_TRUE(f->tabWidget->widget(c.tab)->isAncestorOf(c.field));
    }
    EXPECT_EQ(f->label_27->text(), "Retraction Restart Speed:");
    EXPECT_FALSE(f->label_27->isEnabled());
    EXPECT_FALSE(f->RetractionRestartSpeed->isEnabled());
    EXPECT_TRUE(f->SpeedUnitmmmin->isChecked());
    EXPECT_FALSE(f->SpeedUnitmms->isChecked());
    EXPECT_EQ(f->SpeedUnitmms->text(), "Unit mm/s");
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_FALSE(box->isTristate());
        // The comparison with RetractionEnabled is itself the expected value: true for that one
        // box, false for each other box found. A new check box that starts checked therefore fails
        // here until it is given its own exception.
        EXPECT_EQ(box->isChecked(), box == f->RetractionEnabled);
    }
    EXPECT_EQ(f->hasXJerk->text(), "X Jerk Override");
    EXPECT_EQ(f->FanOverride->text(), "Fan Overrides");
    EXPECT_TRUE(f->toolChange->toPlainText().isEmpty());
}

TEST(ExtruderDialogModel, ANewDialogHandsOutTheFormDefaults)
{
    ensureGuiApp();
    ExtruderDialog dialog;
    const ExtruderModel m = dialog.getModel();
    // Exact comparison of doubles is fine here, since the text "0.4" and the literal 0.4 give the
    // same double when parsed.
    EXPECT_EQ(m.nozzleSize, 0.4);
    EXPECT_EQ(m.lineWidth, 0.4);
    EXPECT_EQ(m.filamentDiameter, 2.85);
    EXPECT_EQ(m.flow, 100);
    EXPECT_EQ(m.writeSpeed, 3000);
    EXPECT_EQ(m.moveSpeed, 4500);
    EXPECT_EQ(m.zMoveSpeed, 600);
    EXPECT_EQ(m.overspeed, 4500);
    EXPECT_EQ(m.temperature, 210);
    EXPECT_EQ(m.standbyTemperature, 110);
    EXPECT_EQ(m.retraction.enabled, 1);
    EXPECT_EQ(m.retraction.retractionSpeed, 2000);
    EXPECT_EQ(m.retraction.retractionRestartSpeed, 2000);
    EXPECT_EQ(m.retraction.toolchangeDistance, 12);
    EXPECT_TRUE(m.Name.isEmpty());

    // a never-accepted entry still slices with a real extruder
    GCodeExtruder e;
    // Starts the speeds at 1 so that 3000 and 4500 below can only have been written by the call,
    // not left over from the constructor of GCodeExtruder. The layer thickness is the second
    // argument, not a value of the form.
    e.writeSpeed = 1;
    e.moveSpeed = 1;
    dialog.SetExtruderConfiguration(&e, 0.2);
    EXPECT_EQ(e.writeSpeed, 3000);
    EXPECT_EQ(e.moveSpeed, 4500);
    EXPECT_EQ(e.filamentDiameter, 2.85);
    EXPECT_EQ(e.flow, 100);
    EXPECT_EQ(e.layerThickness, 0.2);
    EXPECT_EQ(e.retraction.retractionSpeed, 2000);
}

// A window holds a dozen of these dialogs, most never opened: the form is made when the
// dialog is first shown (or an owner reaches it), as it would have been made with it; what
// was set, linked and watched before is there.
TEST(ExtruderDialogLazy, TheFormIsMadeWhenFirstShownAsItWouldHaveBeen)
{
    ensureGuiApp();
    QWidget owner;
    // Owned by `owner` through the Qt parent link, so it is not deleted by hand. Everything up to
    // show() happens while it has no child widgets.
    auto* dialog = new ExtruderDialog(&owner);
    int oks = 0;
    // Registered while there is no OK button yet. The count after the click near the end shows
    // that the callback was carried over to the form and runs once per OK.
    dialog->watchOk(&owner, [&] { ++oks; });
    InfillDialog infill;
    infill.setExtruderDialog(dialog);
    dialog->setWindowTitle("Extruder: Infill");
    ExtruderModel m = dialog->getModel();
    m.lineWidth = 0.55;
    m.tool = "T2";
    m.retraction.retractionSpeed = 1800;
    m.nozzleSize = 0.35;
    m.useFirmwareRetraction = 1;
    dialog->setModel(m);
    // Fixes what the form is going to show at this moment. The record set next, with width 0.9,
    // changes the stored model only, so the texts read below still give 0.55.
    dialog->setGUIFromModel();
    ExtruderModel later = m;
    later.lineWidth = 0.9;
    dialog->setModel(later);  // not put into the form
    EXPECT_EQ(dialog->extrusionWidthText(), "0.55");
    EXPECT_EQ(dialog->nozzleDiameterText(), "0.35");
    EXPECT_TRUE(dialog->firmwareRetractionChecked());
    infill.updateExtrusionWidthFromEDialog();
    EXPECT_EQ(infill.form()->LineExtrusionWidth->text(), "0.55");
    // This has to stay ahead of show() and form(): either of them makes the widgets. An empty list
    // shows that none of the reads and links above needed the form.
    EXPECT_TRUE(dialog->findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(dialog->objectName(), "extruderConfiguration");

    dialog->show();
    EXPECT_FALSE(dialog->findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(dialog->windowTitle(), "Extruder: Infill");
    Ui_extruderConfiguration* f = dialog->form();
    EXPECT_EQ(f->ExtrusionWidth->text(), "0.55");
    EXPECT_EQ(f->tool->text(), "T2");
    EXPECT_EQ(f->NozzleDiameter->text(), "0.35");
    EXPECT_TRUE(f->UseFirmwareRetraction->isChecked());
    EXPECT_EQ(f->RetractionSpeed->text(), "1800");
    EXPECT_FALSE(f->RetractionRestartSpeed->isEnabled());
    // the link made before reaches the field
    f->ExtrusionWidth->setText("0.6");
    // setText emits textChanged but not editingFinished, which Qt sends only when an edit ends by
    // Enter or loss of focus. The test therefore emits it by hand to set off the link.
    emit f->ExtrusionWidth->editingFinished();
    EXPECT_EQ(infill.form()->LineExtrusionWidth->text(), "0.6");
    // what the form shows is what OK stores; the owner's check runs after it
    f->buttonBox->button(QDialogButtonBox::Ok)->click();
    // The nozzle is 0.35 and the width 0.6, so OK raises no width advice and nothing has to answer
    // a box. The stored width is then 0.6 from the field, not the 0.9 of the record that was set
    // but never shown.
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(dialog->getModel().lineWidth, 0.6);
    EXPECT_EQ(dialog->getModel().tool, "T2");
    EXPECT_EQ(dialog->getModel().retraction.retractionSpeed, 1800);

    // a new dialog's record is the one its made form gives
    ExtruderDialog fresh, made;
    // `made` gets a form and reads its record back from it, while `fresh` is asked for its record
    // without ever having one. Equal values mean the built-in defaults and the form's texts agree;
    // a default changed in just one of the two places fails here.
    made.form();
    made.setModelFromGUI();
    const ExtruderModel a = fresh.getModel(), b = made.getModel();
    EXPECT_EQ(std::vector<double>({a.nozzleSize, a.lineWidth, a.writeSpeed, a.moveSpeed, a.fanSpeed,
                                   double(a.retraction.retractionRestartSpeed), a.retraction.toolchangeDistance}),
              std::vector<double>({b.nozzleSize, b.lineWidth, b.writeSpeed, b.moveSpeed, b.fanSpeed,
                                   double(b.retraction.retractionRestartSpeed), b.retraction.toolchangeDistance}));
    EXPECT_EQ(a.tool, b.tool);
    EXPECT_EQ(a.toolChange, b.toolChange);
}

// Every stored field of a record, numbers to their last digit.
QStringList everyField(const ExtruderModel& m)
{
    // Seventeen significant digits tell any two different doubles apart, so 0.123456789 and a
    // rounded 0.123457 give different strings. The integer fields and flags pass through double as
    // well, which holds a 32-bit int exactly.
    const auto n = [](double v) { return QString::number(v, 'g', 17); };
    const RetractionModel& r = m.retraction;
    // A field added to either model is compared by the test below only once it is listed here. The
    // position in the list has no meaning of its own, as both sides are built by this function.
    return {m.Name, m.Description, n(m.nozzleSize), n(m.order), n(m.lineWidth), n(m.layerThickness),
            n(m.filamentDiameter), n(m.flow), n(m.useFirmwareRetraction), n(m.moveSpeed), n(m.writeSpeed),
            n(m.zMoveSpeed), n(m.temperature), n(m.standbyTemperature), n(m.blockUntilStandbyTemperature),
            n(m.useStandbyTemperatureOnTC), n(m.overspeed), n(m.overspeedDistance), n(m.enableOverspeed),
            n(m.offsetX), n(m.offsetY), n(m.offsetZ), m.toolChange, m.postToolChange, m.tool, n(m.filamentCost),
            n(m.filamentDensity), n(m.avoidCrossingPerimetersMoveSpeed), m.firmwareRetraction,
            m.firmwareDeRetraction, n(m.hasPrintAcceleration), n(m.printAcceleration), n(m.hasRetractAcceleration),
            n(m.retractAcceleration), n(m.hasTravelAcceleration), n(m.travelAcceleration), n(m.hasXJerk),
            n(m.XJerk), n(m.hasYJerk), n(m.YJerk), n(m.hasZJerk), n(m.ZJerk), n(m.hasEJerk), n(m.EJerk),
            n(m.hasJunctionDeviation), n(m.JunctionDeviation), n(m.hasFan), n(m.fanSpeed), n(r.enabled),
            n(r.minimumTravelDistance), n(r.minimumExtrusionDistance), n(r.liftZ), n(r.retractionSpeed),
            n(r.retractionDistance), n(r.retractionRestartDistance), n(r.toolchangeDistance),
            n(r.toolchangeRestartDistance), n(r.enableRetractionRestartSpeed), n(r.retractionRestartSpeed)};
}

// What an opened dialog shows: every field, box and switch by name.
std::map<QString, QString> shownFields(const ExtruderDialog& d)
{
    // Keyed by object name, so the comparison does not depend on the order in which the widgets
    // were made. Of two widgets with the same name, the one found later would replace the other.
    std::map<QString, QString> shown;
    // The enabled state is part of the text, so a field with the right value but the wrong state
    // still counts as a difference.
    for (const QLineEdit* e : d.findChildren<QLineEdit*>())
        shown[e->objectName()] = e->text() + (e->isEnabled() ? "" : " (disabled)");
    // Push buttons such as OK and Cancel are not checkable and have no state to compare, so they
    // are left out.
    for (const QAbstractButton* b : d.findChildren<QAbstractButton*>())
        if (b->isCheckable())
            shown[b->objectName()] = b->isChecked() ? "on" : "off";
    for (const QTextEdit* t : d.findChildren<QTextEdit*>())
        shown[t->objectName()] = t->toPlainText();
    return shown;
}

// Owners read and write dialogs nobody opened without making their forms: the record shown
// and a width given since are read as the made form would read them, and shown once the
// dialog opens.
TEST(ExtruderDialogLazy, WithoutItsFormItReadsAndStoresWhatTheFormWould)
{
    ensureGuiApp();
    // A record full of values that do not survive a trip through a form unchanged: too many
    // digits, flags of 2, foreign line breaks, an overlong text, values under unchecked overrides.
    // Plain values would pass even if the path without a form simply handed the record back.
    ExtruderModel odd;
    odd.Name = "Stored";  // the form has no field for these two: read back empty
    odd.Description = "kept";
    odd.order = 3;        // nor for these: kept
    odd.layerThickness = 0.25;
    odd.nozzleSize = 0.35;
    odd.lineWidth = 0.123456789;  // more digits than the field shows
    odd.filamentDiameter = 1.75;
    odd.flow = 97.5;
    odd.useFirmwareRetraction = 2;  // a flag other than 1 is a checked box
    odd.writeSpeed = 1234.56789;
    odd.moveSpeed = 12000000.5;
    odd.zMoveSpeed = 600;
    odd.overspeed = 4500.25;
    odd.enableOverspeed = 2;
    odd.temperature = 215;
    odd.standbyTemperature = 150;
    odd.blockUntilStandbyTemperature = 1;
    odd.offsetX = -1.0000001;
    odd.tool = "T1";
    odd.toolChange = QString("G91\r\nG1 Z1") + QChar(0x2029) + "T1" + QChar(0x00a0);  // a text edit's own breaks
    odd.postToolChange = "M400\n";
    odd.firmwareRetraction = QString(40000, 'G');  // beyond a line edit's length
    odd.firmwareDeRetraction = "G11\nG1";
    odd.hasXJerk = 0;  // a value under an unchecked override reads 0
    odd.XJerk = 7.5;
    odd.hasYJerk = 1;
    odd.YJerk = 3.14159265;
    odd.hasFan = 1;
    odd.fanSpeed = 127.777777;
    odd.retraction.retractionSpeed = 1799;
    odd.retraction.liftZ = 0.0000001234;
    odd.retraction.enableRetractionRestartSpeed = 2;
    odd.retraction.retractionRestartSpeed = 1234;

    struct Case {
        const char* name;
        bool shown;          // the record put into the form, else a new dialog's form
        const char* width;   // then given to ExtrusionWidth; null: none
        bool shownAgain;     // then the record put into the form once more
    };
    const Case cases[] = {
        {"a new dialog, a width typed into its row", false, "0.47", false},
        {"a loaded record, read back", true, nullptr, false},
        {"a loaded record, then a width", true, "0.5234567", false},
        {"a width, then the record again: the record's width", true, "0.61", true},
        {"a width that is no number reads 0", false, "junk", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both dialogs go through the same calls in the same order; the only difference is that
        // `made` has its widgets from the start. Its results are the reference, so no expected
        // values are written down.
        ExtruderDialog lazy, made;
        made.form();
        for (ExtruderDialog* d : {&lazy, &made}) {
            d->setModel(odd);
            if (c.shown)
                d->setGUIFromModel();
            // Comes after the record is shown and before it may be shown again, so the last writer
            // wins. In the case with 0.61 the second setGUIFromModel puts the record's 0.123456789
            // back over the typed width, as far as the field shows it.
            if (c.width != nullptr)
                d->setExtrusionWidthText(c.width);
            if (c.shownAgain)
                d->setGUIFromModel();
            // Reads the shown state into the record. In the cases where the record was set but not
            // shown, this replaces its form-backed values with those of a new form, while fields
            // without a widget, such as order 3, stay.
            d->setModelFromGUI();
        }
        EXPECT_EQ(lazy.extrusionWidthText(), made.extrusionWidthText());
        EXPECT_EQ(lazy.toolText(), made.toolText());
        EXPECT_EQ(lazy.toolChangeText(), made.toolChangeText());
        EXPECT_EQ(everyField(lazy.getModel()), everyField(made.getModel()));
        // Checked before show(), which makes the widgets. It shows that loading, giving a width
        // and reading back were all done without the form.
        EXPECT_TRUE(lazy.findChildren<QWidget*>().isEmpty());

        lazy.show();  // opened at last
        // Opening must bring up the state gathered so far, including enabled states, and not the
        // form defaults or the record read back last.
        EXPECT_EQ(shownFields(lazy), shownFields(made));
        lazy.hide();
    }
}

TEST_F(ExtruderDialogTest, TheUnitRadiosConvertTheSevenSpeeds)
{
    // A text that does not parse counts as 0 in the conversion, hence the "0" expected below
    // instead of the old text or a refusal.
    f->ZMoveSpeed->setText("not a number");
    click(f->SpeedUnitmms);
    ASSERT_TRUE(f->SpeedUnitmms->isChecked());
    // 3000 mm/min divided by 60 is 50 mm/s, 4500 gives 75 and 2000 gives 33.3333 in six digits.
    // The way back must end at 2000, although 33.3333 times 60 is only 1999.998, so the shown text
    // alone is not enough to convert from.
    EXPECT_EQ(f->PrintSpeed->text(), "50");
    EXPECT_EQ(f->XYMoveSpeed->text(), "75");
    EXPECT_EQ(f->ZMoveSpeed->text(), "0");
    EXPECT_EQ(f->RetractionRestartSpeed->text(), "33.3333");
    click(f->SpeedUnitmmmin);
    EXPECT_EQ(f->PrintSpeed->text(), "3000");
    EXPECT_EQ(f->XYMoveSpeed->text(), "4500");
    EXPECT_EQ(f->RetractionSpeed->text(), "2000");
    EXPECT_EQ(f->RetractionRestartSpeed->text(), "2000");

    // a radio turning off does nothing of its own
    dialog->changeSpeedmms(false);
    dialog->changeSpeedmmmin(false);
    EXPECT_EQ(f->PrintSpeed->text(), "3000");
}

TEST_F(ExtruderDialogTest, AcceptInMmPerSecondStoresMmPerMinuteAndCancelShowsMmPerMinute)
{
    click(f->SpeedUnitmms);
    type(f->PrintSpeed, "40");
    type(f->RetractionSpeed, "33.3333");
    pressOk();
    EXPECT_FALSE(dialog->isVisible());
    const ExtruderModel m = dialog->getModel();
    // 40 mm/s times 60 is 2400. The move speed was not edited and returns from 75 to 4500. For the
    // retraction speed 33.3333 times 60 is 1999.998, which cutting off the fraction would have
    // stored as 1999.
    EXPECT_EQ(m.writeSpeed, 2400);
    EXPECT_EQ(m.moveSpeed, 4500);
    EXPECT_EQ(m.retraction.retractionSpeed, 2000);  // the nearest whole mm/min

    // reopened (a window shown again is not made active here: no typing)
    dialog->show();
    // Switching the unit converts the texts at once, so the 10 set next means 10 mm/s. Had it been
    // accepted, the record would hold 600; Cancel drops it and shows the stored 2400 in mm/min
    // again.
    f->SpeedUnitmms->setChecked(true);
    f->PrintSpeed->setText("10");
    pressCancel();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(f->SpeedUnitmmmin->isChecked());
    EXPECT_FALSE(f->SpeedUnitmms->isChecked());
    EXPECT_EQ(f->PrintSpeed->text(), "2400");
    EXPECT_EQ(f->XYMoveSpeed->text(), "4500");
    EXPECT_EQ(dialog->getModel().writeSpeed, 2400);
}

TEST_F(ExtruderDialogTest, OkInMmPerSecondKeepsSpeedsThatDoNotDivideBySixty)
{
    // 2000 and 1000 have no finite mm/s text: they show as 33.3333 and 16.6667, which multiply
    // back to 1999.998 and 1000.002. The rounds below check that speeds left unedited come back
    // exact, however often the dialog is accepted in mm/s.
    type(f->PrintSpeed, "2000");
    type(f->ZMoveSpeed, "1000");
    pressOk();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        dialog->show();  // shown again, not made active here: clicks only
        click(f->SpeedUnitmms);
        // An ASSERT, because the rest of the round proves nothing unless the rounded text is what
        // OK gets to see.
        ASSERT_EQ(f->PrintSpeed->text(), "33.3333");
        pressOk();
        ASSERT_FALSE(dialog->isVisible());
        const ExtruderModel m = dialog->getModel();
        EXPECT_EQ(m.writeSpeed, 2000);
        EXPECT_EQ(m.zMoveSpeed, 1000);
        EXPECT_EQ(m.retraction.retractionSpeed, 2000);
        EXPECT_EQ(m.retraction.retractionRestartSpeed, 2000);
    }

    // a text edited in mm/s is read as typed
    dialog->show();
    click(f->SpeedUnitmms);
    // Differs from the shown text in its last digit only, which is enough to count as an edit. The
    // stored speed is then the product of what was typed, about 2000.004, and not the remembered
    // 2000.
    f->PrintSpeed->setText("33.3334");
    pressOk();
    EXPECT_DOUBLE_EQ(dialog->getModel().writeSpeed, 33.3334 * 60.0);
}

TEST_F(ExtruderDialogTest, TheFanSpeedAndItsPercentageStayOnTheirScales)
{
    struct Case {
        bool percentage;    // typed into FanSpeedPercentage, else FanSpeed
        const char* typed;
        const char* speed;  // FanSpeed afterwards
        const char* shownPercentage;
    };
    // The speed runs from 0 to 255 and the percentage from 0 to 100, each rounded to a whole
    // number. 50 percent of 255 is 127.5 and gives 128; back again, 64 of 255 is 25.098 and gives
    // 25. Values out of range are cut to the nearer end in both fields.
    const Case cases[] = {
        {false, "300", "255", "100"},
        {false, "-5", "0", "0"},
        {false, "255", "255", "100"},  // M106's top passes unchanged
        {false, "256", "255", "100"},  // above it is cut to it
        {false, "51", "51", "20"},
        {false, "64", "64", "25"},
        {true, "50", "128", "50"},
        {true, "20", "51", "20"},
        {true, "150", "255", "100"},
        {true, "-1", "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        type(c.percentage ? f->FanSpeedPercentage : f->FanSpeed, c.typed);
        EXPECT_EQ(f->FanSpeed->text(), c.speed);
        EXPECT_EQ(f->FanSpeedPercentage->text(), c.shownPercentage);
        // Each field writes the other one. A block left behind by that write would silence the
        // field, and the typing of a later case would no longer reach its partner.
        EXPECT_FALSE(f->FanSpeed->signalsBlocked());
        EXPECT_FALSE(f->FanSpeedPercentage->signalsBlocked());
    }
    // a blocking state set by someone else is given back
    f->FanSpeed->blockSignals(true);
    dialog->updateFanSpeed();
    EXPECT_TRUE(f->FanSpeed->signalsBlocked());
}

TEST(ExtruderDialogChecks, ANozzleWiderThanTheWidthOnlyWarns)
{
    ensureGuiApp();
    struct Case {
        const char* width;
        bool warned;
    };
    // Equal widths do not warn, and 0.3999999 does: the comparison is strict and has no tolerance.
    // Each case builds its own dialog because OK closes it.
    for (const Case& c : {Case{"0.4", false}, Case{"0.35", true}, Case{"0.3999999", true}}) {
        SCOPED_TRACE(c.width);
        ExtruderDialog d;
        Ui_extruderConfiguration* f = d.form();
        ASSERT_TRUE(showActive(&d));
        f->NozzleDiameter->setText("0.4");
        f->ExtrusionWidth->setText(c.width);
        // Has to exist before the click. A modal box runs its own event loop inside click(), which
        // would not return until something answered it.
        ModalAnswerer answerer;
        f->buttonBox->button(QDialogButtonBox::Ok)->click();
        ASSERT_EQ(answerer.boxes.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(answerer.boxes[0].title, "Extruder");
            EXPECT_EQ(answerer.boxes[0].text, kWidthAdvice);
            EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Warning);
        }
        // The advice does not refuse anything: the dialog closes, the narrow width is stored and
        // no error is flagged.
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.getModel().lineWidth, QString(c.width).toDouble());
        EXPECT_FALSE(d.getErrorValue());
    }
}

TEST_F(ExtruderDialogTest, OverridesAreTestedOnlyWhenTheirBoxIsChecked)
{
    type(f->XJerk, "");
    type(f->FanSpeed, "");
    {
        ModalAnswerer answerer;
        // checkValues returns true when a field is refused, so false here means the empty jerk and
        // fan texts were passed over while their boxes are unchecked.
        EXPECT_FALSE(dialog->checkValues());
        EXPECT_TRUE(answerer.boxes.empty());
    }
    dialog->setModelFromGUI();
    EXPECT_EQ(dialog->getModel().hasXJerk, 0);
    EXPECT_EQ(dialog->getModel().XJerk, 0.0);
    EXPECT_EQ(dialog->getModel().hasFan, 0);
    EXPECT_EQ(dialog->getModel().fanSpeed, 0.0);

    for (QCheckBox* box : {f->hasXJerk, f->FanOverride}) {
        SCOPED_TRACE(box->objectName().toStdString());
        click(box);
        ASSERT_TRUE(box->isChecked());
        ModalAnswerer answerer;
        EXPECT_TRUE(dialog->checkValues());
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].text, kNumberExpected);
        EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
        // Unchecks the box again, so that the second round tests the fan override alone and still
        // gets exactly one message box.
        click(box);
    }
    // a checked override stores its value, an unchecked one 0 whatever it shows
    type(f->YJerk, "12.5");
    type(f->ZJerk, "3");
    click(f->hasYJerk);
    dialog->setModelFromGUI();
    // The Y box is checked and its 12.5 is stored. The Z field shows 3, but its box is not
    // checked, so the record gets 0.
    EXPECT_EQ(dialog->getModel().hasYJerk, 1);
    EXPECT_EQ(dialog->getModel().YJerk, 12.5);
    EXPECT_EQ(dialog->getModel().ZJerk, 0.0);
}

TEST(ExtruderDialogChecks, RefusedFieldsKeepTheDialogOpenAndTheRecord)
{
    ensureGuiApp();
    struct Case {
        const char* what;
        const char* field;  // object name
        const char* text;
        bool mms;  // shown in mm/s
    };
    // Two texts fail to parse, the others parse but do not fit their integer type. 64 bits end
    // near 9.22e18, so 1e30 and -1e19 are out on either side. The last case fits in 32 bits as
    // typed, but 40000000 mm/s is 2400000000 mm/min, above 2147483647.
    const Case cases[] = {
        {"a tool-change distance that is no number", "RetractionToolChangeDistance", "12mm", false},
        {"an empty tool-change restart distance", "RetractionToolChangeRestartDistance", "", false},
        {"a print speed beyond 64 bits", "PrintSpeed", "1e30", false},
        {"a move speed beyond 64 bits", "XYMoveSpeed", "-1e19", false},
        {"a retraction speed beyond 32 bits", "RetractionSpeed", "1e30", false},
        {"a restart speed beyond 32 bits once in mm/min", "RetractionRestartSpeed", "40000000", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExtruderDialog d;
        Ui_extruderConfiguration* u = d.form();
        ASSERT_TRUE(showActive(&d));
        // The unit is switched before the text is set; the other way round, the switch would
        // convert the text under test.
        if (c.mms)
            u->SpeedUnitmms->setChecked(true);
        u->UseRetractionRestartSpeed->setChecked(true);
        // A valid edit next to the refused one. The record must still hold 0.4 afterwards, which
        // shows that a refusal stores nothing at all, not even the fields that were fine.
        u->ExtrusionWidth->setText("0.5");
        QLineEdit* field = u->tabWidget->findChild<QLineEdit*>(c.field);
        ASSERT_NE(field, nullptr);
        field->setText(c.text);
        // Taken after the edits, since setting texts in the form does not touch the record. Only
        // an accepted OK or an explicit read of the form does.
        const ExtruderModel before = d.getModel();
        ModalAnswerer answerer;
        u->buttonBox->button(QDialogButtonBox::Ok)->click();
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "Extruder");
        EXPECT_EQ(answerer.boxes[0].text, kNumberExpected);
        EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.getErrorValue());
        EXPECT_TRUE(d.getModel().Equals(before));
        EXPECT_EQ(d.getModel().lineWidth, 0.4);
        // The refused field is left with its whole text selected, ready to be typed over. For the
        // empty text both sides are empty.
        EXPECT_EQ(field->selectedText(), field->text());
    }
    // the largest speeds that fit still pass
    ExtruderDialog d;
    // The upper ends of what passes: 2147483647.9 is stored as 2147483647, the largest 32-bit int,
    // where rounding it up would overflow. 9.2e18 lies just under the 64-bit limit. The dialog is
    // never shown, so the check does not need a visible window.
    d.form()->RetractionSpeed->setText("2147483647.9");
    d.form()->PrintSpeed->setText("9.2e18");
    ModalAnswerer answerer;
    EXPECT_FALSE(d.checkValues());
    EXPECT_TRUE(answerer.boxes.empty());
    d.setModelFromGUI();
    EXPECT_EQ(d.getModel().retraction.retractionSpeed, 2147483647);
}

TEST_F(ExtruderDialogTest, TheRestartSpeedFollowsItsBox)
{
    type(f->RetractionSpeed, "1500");
    click(f->UseRetractionRestartSpeed);
    EXPECT_TRUE(f->RetractionRestartSpeed->isEnabled());
    EXPECT_TRUE(f->label_27->isEnabled());
    type(f->RetractionRestartSpeed, "900");
    // Unchecking copies the retraction speed into the restart field, so the typed 900 is gone.
    // Checking the box again only enables the field: it shows 1500, not the earlier 900.
    click(f->UseRetractionRestartSpeed);
    EXPECT_FALSE(f->RetractionRestartSpeed->isEnabled());
    EXPECT_FALSE(f->label_27->isEnabled());
    EXPECT_EQ(f->RetractionRestartSpeed->text(), "1500");
    click(f->UseRetractionRestartSpeed);
    EXPECT_TRUE(f->RetractionRestartSpeed->isEnabled());
    EXPECT_EQ(f->RetractionRestartSpeed->text(), "1500");
}

TEST_F(ExtruderDialogTest, TheStoredRecordHasNoNameAndKeepsOrderAndThickness)
{
    ExtruderModel m = dialog->getModel();
    m.Name = "named";
    m.Description = "described";
    m.order = 3;
    m.layerThickness = 0.25;
    // Replaces the record without touching the form, which is why the name can still be read back
    // on the next line. Reading the form then clears name and description; the typed tool proves
    // that this read took place.
    dialog->setModel(m);
    EXPECT_EQ(dialog->getModel().Name, "named");
    type(f->tool, "T1");
    dialog->setModelFromGUI();
    const ExtruderModel back = dialog->getModel();
    EXPECT_TRUE(back.Name.isEmpty());
    EXPECT_TRUE(back.Description.isEmpty());
    EXPECT_EQ(back.order, 3);
    EXPECT_EQ(back.layerThickness, 0.25);
    EXPECT_EQ(back.tool, "T1");
}

TEST_F(ExtruderDialogTest, BothLoadersFillTheOverrideFields)
{
    // a slicer record without jerks empties the jerk fields
    GCodeExtruder e;
    e.hasPrintAcceleration = true;
    e.printAcceleration = 1500;
    e.hasFan = false;
    // Set although hasFan is false: the loader shows the value all the same and leaves the box
    // unchecked.
    e.fanSpeed = 64;
    e.writeSpeed = 2500;
    e.retraction.retractionSpeed = 2100;
    e.retraction.enableRetractionRestartSpeed = true;
    e.retraction.retractionRestartSpeed = 1700;
    e.tool = "T1";
    // Something for the loader to clear. Without it, the empty jerk field expected below would
    // prove nothing.
    f->XJerk->setText("9");
    click(f->SpeedUnitmms);
    // Created after the switch to mm/s, so the edits it counts come from the load alone. That
    // switch also makes the load prove that it returns to mm/min and shows 2500 as it is.
    QSignalSpy edits(dialog.get(), &ExtruderDialog::modified);
    dialog->SetFromExtruderConfiguration(e);
    EXPECT_GT(edits.count(), 0);  // nothing blocked: the boxes' slots ran
    EXPECT_TRUE(f->SpeedUnitmmmin->isChecked());
    EXPECT_EQ(f->PrintSpeed->text(), "2500");
    EXPECT_EQ(f->RetractionSpeed->text(), "2100");
    EXPECT_EQ(f->RetractionRestartSpeed->text(), "1700");
    EXPECT_TRUE(f->RetractionRestartSpeed->isEnabled());
    EXPECT_TRUE(f->hasPrintAcceleration->isChecked());
    EXPECT_EQ(f->printAcceleration->text(), "1500");
    EXPECT_FALSE(f->hasXJerk->isChecked());
    EXPECT_EQ(f->XJerk->text(), "");
    EXPECT_EQ(f->JunctionDeviation->text(), "");
    EXPECT_FALSE(f->FanOverride->isChecked());
    EXPECT_EQ(f->FanSpeed->text(), "64");
    EXPECT_EQ(f->FanSpeedPercentage->text(), "25");
    EXPECT_EQ(f->tool->text(), "T1");

    // a stored record writes its values into the disabled overrides too
    ExtruderModel m = dialog->getModel();
    m.hasXJerk = 0;
    m.XJerk = 0;
    m.hasEJerk = 1;
    m.EJerk = 2.5;
    m.hasFan = 0;
    m.fanSpeed = 128;
    m.retraction.enableRetractionRestartSpeed = 0;
    m.retraction.retractionRestartSpeed = 1234;
    dialog->setModel(m);
    dialog->setGUIFromModel();
    EXPECT_FALSE(f->hasXJerk->isChecked());
    // The two loaders differ here: a stored record writes its 0 into the unchecked override, while
    // the slicer record above left the field empty.
    EXPECT_EQ(f->XJerk->text(), "0");
    EXPECT_TRUE(f->hasEJerk->isChecked());
    EXPECT_EQ(f->EJerk->text(), "2.5");
    EXPECT_EQ(f->FanSpeed->text(), "128");
    EXPECT_EQ(f->FanSpeedPercentage->text(), "50");
    // Loading with the restart box off keeps the record's own 1234, unlike a user's uncheck, which
    // copies the retraction speed, 2100 here.
    EXPECT_EQ(f->RetractionRestartSpeed->text(), "1234");  // not the retraction speed's
    EXPECT_FALSE(f->RetractionRestartSpeed->isEnabled());
    EXPECT_FALSE(f->label_27->isEnabled());
}

TEST_F(ExtruderDialogTest, OnlyTheUsersEditsMarkItModified)
{
    QSignalSpy spy(dialog.get(), &ExtruderDialog::modified);
    ExtruderModel m = dialog->getModel();
    m.hasXJerk = 1;
    m.fanSpeed = 10;
    m.retraction.enableRetractionRestartSpeed = 1;
    m.toolChange = "T0";
    m.useFirmwareRetraction = 1;
    dialog->setModel(m);
    // Leaves the form in mm/s, so the load has to change the unit back itself. If that change ran
    // the usual conversion after the texts were written, the print speed would not read 3000. The
    // spy is cleared next because this switch is not what is being counted.
    f->SpeedUnitmms->setChecked(true);
    spy.clear();
    dialog->blockSignals(false);
    // Blocked on purpose before the load. The load silences the widgets while it writes, and must
    // then restore the state each had before, not simply unblock them all.
    f->PrintSpeed->blockSignals(true);
    dialog->setGUIFromModel();
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(f->UseRetractionRestartSpeed->isChecked());
    EXPECT_EQ(f->PrintSpeed->text(), "3000");  // not converted back from mm/s
    EXPECT_TRUE(f->PrintSpeed->signalsBlocked());  // previous states given back
    EXPECT_FALSE(f->XYMoveSpeed->signalsBlocked());
    EXPECT_FALSE(dialog->signalsBlocked());
    f->PrintSpeed->blockSignals(false);

    type(f->temperature, "215");
    // One signal for each of the three characters; leaving the field adds none. The box click
    // below makes it four and the two characters in the text edit make it six.
    EXPECT_EQ(spy.count(), 3);
    click(f->checkBoxEnableOverSpeed);
    EXPECT_EQ(spy.count(), 4);
    showTabOf(f->toolChange);
    f->toolChange->setFocus();
    QTest::keyClicks(f->toolChange, "G1");
    EXPECT_EQ(spy.count(), 6);
}

TEST(ExtruderDialogStore, SaveModelToDbWritesBothRowsUnderTheKey)
{
    ensureGuiApp();
    TestDatabase t("extruder-dialog-save");
    ASSERT_TRUE(t.ok);
    ExtruderDialog dialog, other;
    // Checked only in the other dialog. As the first save passes no flag pointer, the 1 found in
    // the stored row can only have come from this box.
    other.form()->UseFirmwareRetraction->setChecked(true);
    ExtruderModel m = dialog.getModel();
    m.writeSpeed = 2222;
    m.retraction.retractionSpeed = 1111;
    dialog.setModel(m);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    ASSERT_EQ(dialog.saveModelToDB(&other, t.db(), 42, "Insets#1", "QuickSlice", 2, 0.15, nullptr, &hash), 0);
    // Joins six columns into one string so that a single query checks the whole row. SQLite writes
    // a real number as text with a decimal point, hence 2222.0 for the speed.
    EXPECT_EQ(scalar(t.db(), "SELECT Name || '|' || Description || '|' || \"order\" || '|' || layerThickness || '|' || "
                             "useFirmwareRetraction || '|' || writeSpeed FROM gcodeextruderconf WHERE FK_gcodeconf = 42")
                  .toString(),
              "Insets#1|QuickSlice|2|0.15|1|2222.0");
    // Going through the join also checks that the retraction row refers to the primary key of the
    // extruder row just written, and not merely that such a row exists.
    EXPECT_EQ(scalar(t.db(), "SELECT r.retractionSpeed FROM gcodeextruderretractionconf r JOIN gcodeextruderconf e "
                             "ON r.FK_gcodeextruderconf = e.PK WHERE e.FK_gcodeconf = 42")
                  .toInt(),
              1111);
    EXPECT_FALSE(hash.result().isEmpty());

    // the pointer's flag wins over the other dialog's box
    int off = 0;
    ASSERT_EQ(dialog.saveModelToDB(&other, t.db(), 43, "Infill", "d", 0, 0.2, &off, &hash), 0);
    EXPECT_EQ(scalar(t.db(), "SELECT useFirmwareRetraction FROM gcodeextruderconf WHERE FK_gcodeconf = 43").toInt(), 0);

    // a refused retraction row fails the save; the names stay in the record
    ASSERT_TRUE(exec(t.db(), "CREATE TEMP TRIGGER refuse BEFORE INSERT ON gcodeextruderretractionconf "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    DAOLog::Capture quiet;
    // With no other dialog and no flag pointer the firmware flag ends up 0. Name and order go into
    // the record before the rows are written and are not rolled back when the save returns -1.
    EXPECT_EQ(dialog.saveModelToDB(nullptr, t.db(), 44, "Top", "t", 5, 0.3, nullptr, &hash), -1);
    EXPECT_EQ(dialog.getModel().Name, "Top");
    EXPECT_EQ(dialog.getModel().order, 5);
    EXPECT_EQ(dialog.getModel().useFirmwareRetraction, 0);
}

TEST(ExtruderDialogCells, TheWidthGoesIntoTheSlicerFormsCells)
{
    ensureGuiApp();
    QWidget quickPage, detailedPage;
    Ui_quickSlice quick;
    Ui_slice detailed;
    quick.setupUi(&quickPage);
    detailed.setupUi(&detailedPage);
    ExtruderDialog dialog;
    dialog.form()->ExtrusionWidth->setText("0.45");
    // The row of the width tables this dialog writes to. Row 0 belongs to another entry and has to
    // stay untouched.
    dialog.row = 1;

    // no form bound, no cell there: nothing happens
    dialog.updateSliceDialog();
    dialog.updateQuickSliceDialog();
    dialog.updateExtrusionWidth();
    dialog.sliceForm = &detailed;
    dialog.quickSliceForm = &quick;
    // The tables are bound now but have a single row, so there is no cell at row 1. The updates
    // must skip it without creating one.
    for (QTableWidget* table : {quick.InsetsExtrusionWidths, detailed.InsetsExtrusionWidths})
        table->setRowCount(1);
    dialog.updateSliceDialog();
    dialog.updateQuickSliceDialog();
    EXPECT_EQ(detailed.InsetsExtrusionWidths->item(1, 0), nullptr);

    for (QTableWidget* table : {quick.InsetsExtrusionWidths, detailed.InsetsExtrusionWidths}) {
        table->setRowCount(2);
        // The table takes ownership of the item, so it is not deleted here. updateSliceDialog
        // writes only the detailed form and updateQuickSliceDialog only the quick one, which the
        // checks after each call tell apart.
        table->setItem(1, 0, new QTableWidgetItem("0.4"));
        table->setItem(0, 0, new QTableWidgetItem("0.4"));
    }
    dialog.updateSliceDialog();
    EXPECT_EQ(detailed.InsetsExtrusionWidths->item(1, 0)->text(), "0.45");
    EXPECT_EQ(quick.InsetsExtrusionWidths->item(1, 0)->text(), "0.4");
    dialog.updateQuickSliceDialog();
    EXPECT_EQ(quick.InsetsExtrusionWidths->item(1, 0)->text(), "0.45");
    EXPECT_EQ(quick.InsetsExtrusionWidths->item(0, 0)->text(), "0.4");

    // OK pushes the accepted width into both
    ASSERT_TRUE(showActive(&dialog));
    dialog.form()->ExtrusionWidth->setText("0.5");
    dialog.form()->buttonBox->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(detailed.InsetsExtrusionWidths->item(1, 0)->text(), "0.5");
    EXPECT_EQ(quick.InsetsExtrusionWidths->item(1, 0)->text(), "0.5");

    // A cell that sits in no table: widthCell is written directly, without looking up a row in
    // either form.
    QTableWidgetItem cell("0.4");
    dialog.widthCell = &cell;
    dialog.updateExtrusionWidth();
    EXPECT_EQ(cell.text(), "0.5");
}

// An extruder dialog linked to an infill dialog.
class ExtruderInfillLinkTest : public ExtruderDialogTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, as it creates the dialog linked here. The link is then
        // made in both directions: the infill dialog learns its extruder dialog, and the extruder
        // dialog gets a pointer back.
        ExtruderDialogTest::SetUp();
        infill = std::make_unique<InfillDialog>();
        infill->setExtruderDialog(dialog.get());
        dialog->infillDialog = infill.get();
    }

    // Counterpart of type() for the infill window, which must take the active state over from the
    // extruder dialog first. Moving the focus to `next` in the same window ends the edit and emits
    // editingFinished.
    void typeInInfill(QLineEdit* field, const QString& text, QLineEdit* next)
    {
        ASSERT_TRUE(showActive(infill.get()));
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        next->setFocus();
        QCoreApplication::processEvents();
    }

    // A member of the derived fixture, so it is destroyed before the extruder dialog it is linked
    // to.
    std::unique_ptr<InfillDialog> infill;
};

TEST_F(ExtruderInfillLinkTest, TheLinePagesTypingReachesTheExtruderAtEachKeystroke)
{
    Ui_infillConfiguration& u = *infill->form();
    ASSERT_TRUE(showActive(infill.get()));
    u.LineExtrusionWidth->setFocus();
    u.LineExtrusionWidth->selectAll();
    QStringList seen;
    // Sends one key at a time and reads the extruder's field in between. The first key replaces
    // the selected text, so the unfinished texts "0" and "0." are handed over too, before any edit
    // has ended.
    for (const QChar c : QString("0.5")) {
        QTest::keyClicks(u.LineExtrusionWidth, QString(c));
        seen << f->ExtrusionWidth->text();
    }
    EXPECT_EQ(seen, QStringList({"0", "0.", "0.5"}));

    // leaving the hexagon page's width hands it over
    u.stackedWidget->setCurrentIndex(3);
    typeInInfill(u.HexExtrusionWidth, "0.45", u.HexOverlap);
    EXPECT_EQ(f->ExtrusionWidth->text(), "0.45");
    EXPECT_FALSE(f->ExtrusionWidth->signalsBlocked());
}

TEST_F(ExtruderInfillLinkTest, GridAndTrianglePagesHandOverTheirWidestLineForm)
{
    Ui_infillConfiguration& u = *infill->form();
    QSignalSpy edits(f->ExtrusionWidth, &QLineEdit::textChanged);
    u.stackedWidget->setCurrentIndex(1);
    infill->forms()->uiGridHorizontal.extrusionWidth->setText("0.35");
    infill->forms()->uiGridVertical.extrusionWidth->setText("0.6");
    // Emitted from the horizontal form although the vertical one holds the larger width: 0.6 must
    // win over 0.35 whichever field the edit ended in.
    emit infill->forms()->uiGridHorizontal.extrusionWidth->editingFinished();
    EXPECT_EQ(f->ExtrusionWidth->text(), "0.6");
    EXPECT_EQ(edits.count(), 0);  // written with the extruder's signals blocked

    u.stackedWidget->setCurrentIndex(2);
    infill->forms()->uiTriangleClosing.extrusionWidth->setText("0.7");
    emit infill->forms()->uiTriangleVertical.extrusionWidth->editingFinished();
    EXPECT_EQ(f->ExtrusionWidth->text(), "0.7");
}

TEST_F(ExtruderInfillLinkTest, TheExtrudersWidthKeepsTheDensities)
{
    Ui_infillConfiguration& u = *infill->form();
    u.LinePercentage->setText("50");
    u.HexDensity->setText("30");
    u.stackedWidget->setCurrentIndex(3);
    // Computes the radius for the old width first, as the baseline. The density stays at 30 when
    // the width changes, so the radius has to move instead.
    infill->updateHexRadius();
    const QString radiusBefore = u.RadiusDistance->text();
    type(f->ExtrusionWidth, "0.5");
    for (QLineEdit* w : {u.LineExtrusionWidth, u.ConcentricExtrusionWidth, u.ZigZagExtrusionWidth,
                         u.RoundZigZagExtrusionWidth, u.HexExtrusionWidth, u.StrongHexExtrusionWidth,
                         infill->forms()->uiGridHorizontal.extrusionWidth,
                         infill->forms()->uiTriangleClosing.extrusionWidth})
        EXPECT_EQ(w->text(), "0.5") << w->objectName().toStdString();
    // Distance is width divided by density: 0.5 at 50 percent gives 1. With the width at 0.25
    // further down, the same 50 percent gives 0.5.
    EXPECT_EQ(u.LineDistance->text(), "1");
    EXPECT_EQ(u.LinePercentage->text(), "50");
    EXPECT_EQ(u.HexDensity->text(), "30");
    EXPECT_NE(u.RadiusDistance->text(), radiusBefore);

    // the slot the extruder's owner connects does the same
    f->ExtrusionWidth->setText("0.25");
    dialog->updateInfillDialog();
    EXPECT_EQ(u.LineDistance->text(), "0.5");
}

TEST_F(ExtruderInfillLinkTest, LinkingAgainGivesOneUpdatePerEdit)
{
    // SetUp has linked the two once already, so this makes three links to the same dialog. If
    // their connections piled up, one edit would run the update three times.
    infill->setExtruderDialog(dialog.get());
    infill->setExtruderDialog(dialog.get());
    // each run of the update writes the extruder's width into LineExtrusionWidth; the probe
    // then changes that width, so a second run would write the field again
    int runs = 0;
    QObject::connect(infill->form()->LineExtrusionWidth, &QLineEdit::textChanged, dialog.get(), [&] {
        // The first run writes 0.5 into the line field, which sets the extruder's width to 2. A
        // second run would write that 2 and be counted. Without this change it would write 0.5
        // again, and textChanged stays silent when the text is the same.
        ++runs;
        f->ExtrusionWidth->setText(QString::number(runs + 1));
    });
    f->ExtrusionWidth->setText("0.5");
    emit f->ExtrusionWidth->editingFinished();
    EXPECT_EQ(runs, 1);

    // unlinked, the slots leave everything alone
    infill->setExtruderDialog(nullptr);
    runs = 0;
    f->ExtrusionWidth->setText("0.8");
    emit f->ExtrusionWidth->editingFinished();
    // Both forms of the slot are called directly, with no extruder dialog to write to. The
    // extruder's field must keep its 0.8 and never show the 9.
    infill->updateExtrusionWidthToEDialog(QStringLiteral("9"));
    infill->updateExtrusionWidthToEDialog();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(f->ExtrusionWidth->text(), "0.8");
}

TEST_F(ExtruderDialogTest, PicturesOfTheSevenTabs)
{
    for (int i = 0; i < f->tabWidget->count(); ++i) {
        f->tabWidget->setCurrentIndex(i);
        // The index goes into the name, so each tab gets a picture of its own. The check asks only
        // that the picture is not blank; how the tab looks is not compared with anything.
        const QImage image = saveWindowPng(dialog.get(), "extruder-dialog-tab-" + std::to_string(i));
        EXPECT_TRUE(formcells::notBlank(image));
    }
}

}  // namespace
