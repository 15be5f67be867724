// The extruder form as a user sees it (tabs out of name order, blanks in labels, the unit
// pair, the script editors, a button box left to the dialog) and the extruder dialog's
// declared signals and slots.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include <memory>
#include <vector>

#include "dialogs/ExtruderDialog.h"
#include "dialogs/FormCells.h"
#include "support/DeclaredMethods.h"
#include "support/GuiTestEnv.h"
#include "ui_extruderConfiguration.h"

namespace extruderformtest {

using declaredmethods::Signal;
using declaredmethods::Slot;
using formcells::FormCell;

// Tests the generated extruder form twice over: set up on a bare QDialog, and inside
// ExtruderDialog, so that what the form does by itself stays apart from what the dialog adds.
// Expected widgets stand in tables that formcells::expectCells looks up by object name, and the
// dialog's signals and slots in a table for declaredmethods::expectDeclaredMethods. Every test
// that makes a widget calls ensureGuiApp first, since Qt widgets need an application object. The
// tests that click or type also call showActive before they do so.
const char* const kPrintSpeedTip =
    "<html><head/><body><p>This sets all print speed for insets, infill, top/bottom ...etc...</p></body></html>";
const char* const kRetractionSpeedTip = "<html><head/><body><p>This sets the retraction speed.</p></body></html>";
const char* const kToolTip =
    "<html><head/><body><p>The name of the tool. It can be anything meaningful for you from a configuration point of "
    "view.</p><p>The &quot;real&quot; tool must be set in the Tool Change.</p></body></html>";
const char* const kNozzleTip = "<html><head/><body><p>This is the nozzle diameter of your hotend</p></body></html>";

TEST(ExtruderFormCells, TabsBlanksAndInitialTexts)
{
    ensureGuiApp();
    QDialog window;
    Ui_extruderConfiguration f;
    f.setupUi(&window);
    EXPECT_EQ(window.objectName(), "extruderConfiguration");
    EXPECT_FALSE(window.windowIcon().isNull());

    struct Tab {
        const char* page;
        const char* text;
        bool icon;
        const char* layout;  // the page's own layout
    };
    // The array index is the tab index, so the rows must stay in the order shown on screen. The
    // page names do not follow it: tab_7 comes fourth, between tab_3 and tab_4.
    const Tab tabs[] = {{"tab", "Core", true, "verticalLayout_3"},       {"tab_2", "Retraction", true, "formLayout"},
                        {"tab_3", "Speeds", true, "formLayout_2"},       {"tab_7", "Acceleration", true, "formLayout_7"},
                        {"tab_4", "Temperatures", true, "formLayout_3"}, {"tab_6", "Cooling", true, "formLayout_6"},
                        {"tab_5", "GCode", false, "verticalLayout_2"}};
    // Fatal, because with fewer pages widget(i) in the loop below would return null and be
    // dereferenced.
    ASSERT_EQ(f.tabWidget->count(), 7);
    EXPECT_EQ(f.tabWidget->currentIndex(), 0);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(tabs[i].text);
        EXPECT_EQ(f.tabWidget->widget(i)->objectName(), tabs[i].page);
        EXPECT_EQ(f.tabWidget->tabText(i), tabs[i].text);
        EXPECT_EQ(!f.tabWidget->tabIcon(i).isNull(), tabs[i].icon);
        EXPECT_EQ(f.tabWidget->widget(i)->layout()->objectName(), tabs[i].layout);
    }
    // A nested layout has the outer layout as its QObject parent, not the page widget, so this
    // also tells on which page the inner form layout sits.
    EXPECT_EQ(f.formLayout_5->parent(), f.verticalLayout_3);
    EXPECT_EQ(f.formLayout_4->parent(), f.verticalLayout_2);

    const std::vector<FormCell> cells = {
        {"label_8", "QLabel", " Print Speed:", kPrintSpeedTip},  // a leading blank
        {"PrintSpeed", "QLineEdit", "3000", kPrintSpeedTip},
        {"label_9", "QLabel", "XY Move Speed :", nullptr},      // blanks before the colons
        {"label_16", "QLabel", "Retraction Speed :", kRetractionSpeedTip},
        {"RetractionSpeed", "QLineEdit", "2000", kRetractionSpeedTip},
        {"label", "QLabel", "Z Move Speed:", ""},
        {"label_28", "QLabel", "Fan Speed Percentage  (%):", ""},  // two blanks
        {"label_18", "QLabel", "Nozzle Diameter (mm):", ""},        // the tooltip is on the field only
        {"NozzleDiameter", "QLineEdit", "0.4", kNozzleTip},
        {"standbyTemperature", "QLineEdit", "110", nullptr},
        {"temperature", "QLineEdit", "210", nullptr},
        {"RetractionDistance", "QLineEdit", "2.0", nullptr},
        {"RetractionRestartDistance", "QLineEdit", "2.0", nullptr},
        {"RetractionToolChangeDistance", "QLineEdit", "12", nullptr},
        {"RetractionToolChangeRestartDistance", "QLineEdit", "12", nullptr},
        {"label_14", "QLabel", "Tool:", kToolTip},
        {"tool", "QLineEdit", "", kToolTip},
        {"toolChange", "QTextEdit", "", nullptr},
        {"postToolChange", "QTextEdit", "", nullptr},
        {"FanSpeed", "QLineEdit", "", ""},
        {"FanSpeedPercentage", "QLineEdit", "", ""},
        {"FanOverride", "QCheckBox", "Fan Overrides", ""},
        {"hasJunctionDeviation", "QCheckBox", "Junction Deviation Override", ""},
        {"JunctionDeviation", "QLineEdit", "", ""},
        {"SpeedUnitmmmin", "QRadioButton", "Unit mm/min", ""},
        {"SpeedUnitmms", "QRadioButton", "Unit mm/s", ""},
    };
    // A widget that is not found ends expectCells only, as a fatal assertion returns from the
    // function it stands in. The checks below still run, and they use the pointers of f instead of
    // a lookup by name.
    formcells::expectCells(&window, cells);
    EXPECT_FALSE(f.FanOverride->icon().isNull());
    EXPECT_TRUE(f.RetractionEnabled->isChecked());
    EXPECT_TRUE(f.SpeedUnitmmmin->isChecked());
    EXPECT_FALSE(f.SpeedUnitmms->isChecked());
    EXPECT_FALSE(f.UseStandbyTemperatureTC->isChecked());
    // the acceleration rows run print, retract, travel, then the jerks
    EXPECT_EQ(f.formLayout_7->itemAt(0, QFormLayout::LabelRole)->widget(), f.hasPrintAcceleration);
    // Rows count from 0: the three accelerations take rows 0 to 2, so the first jerk is row 3.
    EXPECT_EQ(f.formLayout_7->itemAt(3, QFormLayout::FieldRole)->widget(), f.XJerk);
    // the script tab leaves its first row empty
    EXPECT_EQ(f.formLayout_4->itemAt(0, QFormLayout::LabelRole), nullptr);
    EXPECT_EQ(f.formLayout_4->itemAt(1, QFormLayout::FieldRole)->widget(), f.tool);
    // a lone check box sits in the label column
    EXPECT_EQ(f.formLayout_2->itemAt(4, QFormLayout::LabelRole)->widget(), f.UseRetractionRestartSpeed);
    // The two radio buttons share no row label; this one stands in the field column of row 10.
    EXPECT_EQ(f.formLayout_2->itemAt(10, QFormLayout::FieldRole)->widget(), f.SpeedUnitmms);
    formcells::expectPlainFields(&window);
}

TEST(ExtruderFormCells, TheUnitPairExcludesItselfAndTheFormAloneConvertsNothing)
{
    ensureGuiApp();
    QDialog window;
    Ui_extruderConfiguration f;
    f.setupUi(&window);
    // Neither button is in a QButtonGroup, so the exclusion rests on Qt's auto-exclusive radio
    // buttons, which works only among buttons with the same parent. That is why both parents are
    // checked: on different parents both could be checked at once.
    EXPECT_EQ(f.SpeedUnitmmmin->group(), nullptr);
    EXPECT_EQ(f.SpeedUnitmms->group(), nullptr);
    EXPECT_EQ(f.SpeedUnitmmmin->parentWidget(), f.tab_3);
    EXPECT_EQ(f.SpeedUnitmms->parentWidget(), f.tab_3);
    // The pair is on the Speeds page. Behind another current page the buttons would stay hidden
    // even with the window shown.
    f.tabWidget->setCurrentWidget(f.tab_3);
    ASSERT_TRUE(showActive(&window));
    // The point is 8 pixels from the left edge at half height, on the button's indicator. The
    // default point is the middle of the widget, which can fall right of the text on a wide
    // button, where a radio button ignores the click.
    QTest::mouseClick(f.SpeedUnitmms, Qt::LeftButton, Qt::NoModifier, QPoint(8, f.SpeedUnitmms->height() / 2));
    EXPECT_TRUE(f.SpeedUnitmms->isChecked());
    EXPECT_FALSE(f.SpeedUnitmmmin->isChecked());
    // A conversion from mm/min to mm/s would have divided by 60 and turned 3000 into 50; the form
    // leaves the digits alone.
    EXPECT_EQ(f.PrintSpeed->text(), "3000");
    EXPECT_EQ(f.RetractionRestartSpeed->text(), "2000");
    QTest::mouseClick(f.SpeedUnitmmmin, Qt::LeftButton, Qt::NoModifier, QPoint(8, f.SpeedUnitmmmin->height() / 2));
    EXPECT_FALSE(f.SpeedUnitmms->isChecked());
    EXPECT_TRUE(f.SpeedUnitmmmin->isChecked());

    // the form connects its button box to nothing: OK leaves the window open
    QSignalSpy accepted(&window, &QDialog::accepted);
    f.buttonBox->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(accepted.count(), 0);
    EXPECT_TRUE(window.isVisible());
}

TEST(ExtruderFormCells, LettersTypedIntoAnyFieldAreKept)
{
    ensureGuiApp();
    // Declared before the dialog, so it exists while the dialog's constructor runs and is
    // destroyed only after the dialog.
    const declaredmethods::FailOnConnectWarnings connections;
    ExtruderDialog dialog;
    Ui_extruderConfiguration* f = dialog.form();
    ASSERT_TRUE(showActive(&dialog));
    int fields = 0;
    for (int tab = 0; tab < f->tabWidget->count(); ++tab) {
        // Each page has to be the current one before its fields can take the focus.
        f->tabWidget->setCurrentIndex(tab);
        for (QLineEdit* e : f->tabWidget->widget(tab)->findChildren<QLineEdit*>()) {
            SCOPED_TRACE(e->objectName().toStdString());
            if (!e->isEnabled())
                continue;  // the restart speed waits for its box
            ++fields;
            e->setFocus();
            // With everything selected the first key replaces the initial text; without this, 3000
            // could become 3000abc.
            e->selectAll();
            QTest::keyClicks(e, "abc");
            EXPECT_EQ(e->text(), "abc");
        }
    }
    // The fixed count keeps the loop from passing without work, for instance when no field is
    // found or more fields than expected are disabled.
    EXPECT_EQ(fields, 38);
    // the script editors take several lines
    f->tabWidget->setCurrentWidget(f->tab_5);
    f->toolChange->setFocus();
    QTest::keyClicks(f->toolChange, "T0");
    // Return starts a new paragraph in the editor, which toPlainText gives back as a newline.
    QTest::keyClick(f->toolChange, Qt::Key_Return);
    QTest::keyClicks(f->toolChange, "G92 E0");
    EXPECT_EQ(f->toolChange->toPlainText(), "T0\nG92 E0");
}

TEST(ExtruderFormCells, TheDialogAloneAnswersItsButtonBox)
{
    ensureGuiApp();
    const declaredmethods::FailOnConnectWarnings connections;
    ExtruderDialog dialog;
    Ui_extruderConfiguration* f = dialog.form();
    ASSERT_TRUE(showActive(&dialog));
    f->ExtrusionWidth->setText("0.5");
    // OK has to do two things here: store the typed text in the model and close the dialog.
    f->buttonBox->button(QDialogButtonBox::Ok)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.getModel().lineWidth, 0.5);
    // click() works on a hidden button too, so the dialog that OK has just closed can still be
    // cancelled. The field goes from 0.7 back to the 0.5 stored before, and the model never sees
    // 0.7.
    f->ExtrusionWidth->setText("0.7");
    f->buttonBox->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(f->ExtrusionWidth->text(), "0.5");
    EXPECT_EQ(dialog.getModel().lineWidth, 0.5);
}

TEST(ExtruderFormTexts, RetranslationPutsTheInitialTextsBackInTheFormsContext)
{
    ensureGuiApp();
    formcells::expectRetranslationRestores(formcells::formUnderTest<Ui_extruderConfiguration>("extruderConfiguration"));
    // and on a dialog that filled its fields
    ExtruderDialog dialog;
    dialog.form();  // made as the dialog opens
    // Taken before the model is changed, and after form(), because snapshot walks the child
    // widgets and can only record those already made.
    const std::map<QString, QString> initial = formcells::snapshot(&dialog);
    ExtruderModel m = dialog.getModel();
    m.writeSpeed = 1234;
    m.tool = "T3";
    m.hasFan = 1;
    m.fanSpeed = 128;
    dialog.setModel(m);
    // setModel comes first, as this call fills the fields from the stored model.
    dialog.setGUIFromModel();
    // Proves that the fields really left their initial texts (3000 became 1234); otherwise the
    // comparison at the end could pass without retranslateUi doing anything.
    ASSERT_EQ(dialog.form()->PrintSpeed->text(), "1234");
    dialog.form()->retranslateUi(&dialog);
    // The snapshot holds texts, tooltips and the window title. Check states are not in it, so the
    // box for hasFan is not compared beyond its text.
    EXPECT_EQ(formcells::snapshot(&dialog), initial);
}

// The rows follow the method index, with signals before slots as moc numbers them: index 0 is the
// signal and 1 to 22 are the slots. Signatures are in Qt's normalized form, without blanks after
// commas. Adding, removing or reordering a declaration shifts the indices and needs the table
// changed with it.
TEST(ExtruderDialogMeta, OneSignalAndTwentyTwoSlotsAsDeclared)
{
    // clang-format off
    const std::vector<declaredmethods::DeclaredMethod> table = {
        {0, Signal, "void", "modified()", ""},
        {1, Slot, "void", "changeSpeedmmmin(bool)", "s"},
        {2, Slot, "void", "changeSpeedmms(bool)", "s"},
        {3, Slot, "void", "changeSpeed(int)", "state"},
        {4, Slot, "void", "updateSliceDialog()", ""},
        {5, Slot, "void", "updateQuickSliceDialog()", ""},
        {6, Slot, "void", "updateInfillDialog()", ""},
        {7, Slot, "void", "updateFanSpeed()", ""},
        {8, Slot, "void", "updateFanSpeedPercentage()", ""},
        {9, Slot, "void", "SetFromExtruderConfiguration(GCodeExtruder)", "conf"},
        {10, Slot, "void", "SetExtruderConfiguration(GCodeExtruder*,double)", "conf,layerThickness"},
        {11, Slot, "bool", "checkValues()", ""},
        {12, Slot, "void", "checkToolChangeValues()", ""},
        {13, Slot, "bool", "getErrorValue()", ""},
        {14, Slot, "void", "updateExtrusionWidth()", ""},
        {15, Slot, "void", "setModified()", ""},
        {16, Slot, "void", "onUseRetractionRestartSpeed(int)", "state"},
        {17, Slot, "void", "setModel(ExtruderModel)", "model"},
        {18, Slot, "ExtruderModel", "getModel()", ""},
        {19, Slot, "void", "setModelFromGUI()", ""},
        {20, Slot, "void", "setGUIFromModel()", ""},
        {21, Slot, "void", "onReject()", ""},
        {22, Slot, "void", "onAccept()", ""},
    };
    // clang-format on
    ASSERT_EQ(table.size(), 23u);
    // The static meta-object is read without making a dialog, so this test needs no application
    // object.
    declaredmethods::expectDeclaredMethods(ExtruderDialog::staticMetaObject, table);
}

}  // namespace extruderformtest
