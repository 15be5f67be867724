// The travel configuration dialog: its model, the slots that tie the form's options together,
// the unit switch, the number checks after OK and the restore on Cancel.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

#include "dialogs/DialogTestTools.h"
#include "dialogs/TravelConfigurationDialog.h"
#include "forms/QuickFormTestTools.h"
#include "support/GuiTestEnv.h"
#include "ui_TravelConfiguration.h"

using dialogtesttools::BoxShowWatch;
using dialogtesttools::type;

namespace {

// Compared both with the text of the message box and with the source string handed to the
// translator, so a rewording in the dialog has to be repeated here.
const char* const kMessage = "A number is expected, please correct highlighted fields.";

// A stored record unlike the form's initial values.
DAOTConfData storedRecord()
{
    // The int distances are in micrometres and the form shows them in millimetres, so 4500 appears
    // as "4.5" and 400 as "0.4". The bucket size is a plain whole number shown as it is, and
    // helicoidalDistance and helicoidalOffset are doubles shown without scaling. Fields not set
    // here keep the record's own defaults, and several tests count on the helicoidal layer change
    // being off among them.
    DAOTConfData r;
    r.Name = "Insets";
    r.Description = "QuickSlice";
    r.useLocalMoveMatrix = true;
    r.bucketSize = 15000;
    r.useFollowDirection = true;
    r.followDirectionWeight = 3;
    r.cutExtrusionBeforeMoveDistance = 2000;
    r.wipeAfterRetractionDistance = 4500;
    r.maxNonRetractionMoveDistance = 30000;
    r.gridGranularity = 8000;
    r.gridNeighbourLevels = 3;
    r.additionalOffsetDistance = 400;
    r.helicoidalDistance = 12.5;
    r.helicoidalOffset = 0.75;
    r.helicoidalXYSpeed = 1500;
    r.helicoidalMode = 2;
    return r;
}

}  // namespace

// Gives each test a fresh, hidden dialog under its own parent widget, with a running count of the
// modified() signals. No form exists yet after SetUp: the first call of form() or show() builds
// it, so a test that cares about the time before must not touch form() early.
class TravelConfigurationDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The parent owns the dialog and deletes it in its destructor, which is why there is no
        // matching delete or TearDown.
        dialog = new TravelConfigurationDialog(&owner, Qt::WindowFlags());
        // Counts emissions, not changed widgets. Tests compare the running total, or set it back
        // to 0 before the step they measure.
        QObject::connect(dialog, &TravelConfigurationDialog::modified, [this] { ++modified; });
    }
    // Goes through a real click, so the dialog's own accept and reject handling runs. The button
    // must exist in the box, since button() returns null for one that does not.
    void press(QDialogButtonBox::StandardButton which) { dialog->form().buttonBox->button(which)->click(); }
    // The helicoidal options made clickable as a user would: change on, speed override on.
    void enableHelicoidalSpeed()
    {
        // The order matters: the override box is disabled until the layer change is on, and
        // click() on a disabled button does nothing. Both clicks toggle, so this expects a form
        // where the two boxes are still off. It also adds to the modified count.
        dialog->form().helicoidalLayerChange->click();
        dialog->form().helicoidalOverrideXYSpeed->click();
    }
    std::vector<bool> enabled(std::initializer_list<QWidget*> widgets) const
    {
        // The result follows the order of the arguments, so an expected vector reads position by
        // position. isEnabled() also answers false when a parent widget is disabled.
        std::vector<bool> out;
        for (QWidget* w : widgets)
            out.push_back(w->isEnabled());
        return out;
    }

    // Declared before the widgets so that it is constructed first and destroyed last, after owner
    // has deleted the dialog.
    GuiTestEnv env{"travel-dialog"};
    QWidget owner;
    // Not an owning pointer: it stays valid until owner is destroyed.
    TravelConfigurationDialog* dialog = nullptr;
    int modified = 0;
};

// A window holds dozens of these dialogs, most never opened: the form is made when the
// dialog is first shown (or an owner reaches it), as it would have been made with it.
TEST_F(TravelConfigurationDialogTest, TheFormIsMadeWhenFirstShownAsItWouldHaveBeen)
{
    // Three calls arrive before there is a form. The values to show are those of the moment
    // setGUIFromModel() was called, not those of the model when the form is finally built.
    dialog->setModel(storedRecord());
    dialog->setGUIFromModel();
    DAOTConfData later = storedRecord();
    later.bucketSize = 99000;
    dialog->setModel(later);  // not put into the form
    // Comes after setGUIFromModel(), so the title below carries "Infills" and not the record's own
    // "Insets".
    dialog->setNameDesc("Infills", "");
    // Has to be checked before anything calls form(), because that call would create the children.
    EXPECT_TRUE(dialog->findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(dialog->objectName(), "TravelConfiguration");

    dialog->show();
    EXPECT_EQ(dialog->windowTitle(), "Travel Configuration: Infills[*]");
    // 15000 is the value from the time of setGUIFromModel(); 99000 here would mean that the late
    // build had read the current model instead.
    EXPECT_EQ(dialog->form().BucketSize->text(), "15000");
    EXPECT_TRUE(dialog->form().UseLocalMoveMatrix->isChecked());
    EXPECT_FALSE(dialog->isWindowModified());
    // Filling the form during the late build must look like no user edit: no signal and no
    // modified mark.
    EXPECT_EQ(modified, 0);
    // what the form shows is what OK stores
    press(QDialogButtonBox::Ok);
    // The model held 99000 until now. OK reads the form back, so the 15000 on show replaces it.
    EXPECT_EQ(dialog->getModel().bucketSize, 15000);
}

TEST_F(TravelConfigurationDialogTest, DeclaresItsSignalAndTwentySlotsInOrder)
{
    const QMetaObject* meta = dialog->metaObject();
    QStringList methods;
    // methodOffset() skips the methods inherited from the base classes, leaving those the dialog
    // declares itself.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
        methods << QString::fromLatin1(meta->method(i).methodSignature());
    // The meta-object lists signals before slots and keeps the order of declaration within each
    // group, so moving, renaming or adding a slot in the header changes this list.
    EXPECT_EQ(methods, QStringList({"modified()",
                                    "onUseLocalMoveMatrix(int)",
                                    "onUseGridMoveMatrix(int)",
                                    "onAvoidCrossingPerimeters(int)",
                                    "onACPShortestOne(int)",
                                    "onACPFollowPerimetersDirection(int)",
                                    "onHelicoidalLayerChange(int)",
                                    "onHelicoidalAdditionalOffset(int)",
                                    "onHelicoidalOverrideXYSpeed(int)",
                                    "onHelicoidalUnitMmMin(bool)",
                                    "onHelicoidalUnitMms(bool)",
                                    "checkValues()",
                                    "setModified()",
                                    "setUnModified()",
                                    "setNameDesc(QString,QString)",
                                    "setModel(DAOTConfData)",
                                    "getModel()",
                                    "setModelFromGUI()",
                                    "setGUIFromModel()",
                                    "onReject()",
                                    "onAccept()"}));
    // methodSignature() leaves out the return type, so the bool is checked separately.
    EXPECT_EQ(QString(meta->method(meta->indexOfSlot("checkValues()")).typeName()), "bool");
}

TEST_F(TravelConfigurationDialogTest, ANewDialogShowsTheFormAsBuilt)
{
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->parentWidget(), &owner);
    const DAOTConfData m = dialog->getModel();
    EXPECT_TRUE(m.Name.isEmpty());
    EXPECT_TRUE(m.Description.isEmpty());
    EXPECT_TRUE(dialog->form().UseLocalMoveMatrix->isChecked());
    EXPECT_FALSE(dialog->form().UseGridMoveMatrix->isChecked());
    // The grid fields are enabled although the local matrix is the checked one. The slot that
    // would disable them runs on a click, and none has happened yet.
    EXPECT_EQ(enabled({dialog->form().BucketSize, dialog->form().label_8, dialog->form().GridGranularity, dialog->form().label_9,
                       dialog->form().GridNeighbourLevels}),
              std::vector<bool>(5, true));
    EXPECT_EQ(enabled({dialog->form().helicoidalXYDistance, dialog->form().helicoidalAdditionalOffset,
                       dialog->form().helicoidalOffset, dialog->form().helicoidalOverrideXYSpeed, dialog->form().helicoidalXYSpeed,
                       dialog->form().helicoidalUnitMmMin, dialog->form().helicoidalUnitMms, dialog->form().helicoidalMode}),
              std::vector<bool>(8, false));
    // neither unit is checked until a model is shown
    EXPECT_FALSE(dialog->form().helicoidalUnitMmMin->isChecked());
    EXPECT_FALSE(dialog->form().helicoidalUnitMms->isChecked());
    EXPECT_FALSE(dialog->isWindowModified());
    EXPECT_EQ(modified, 0);
}

TEST_F(TravelConfigurationDialogTest, AModelIsShownWithoutRunningASlot)
{
    DAOTConfData r = storedRecord();
    // Grid on and local off is the reverse of the form's initial state, so the boxes really change
    // when the model is shown.
    r.useLocalMoveMatrix = false;
    r.useGridMoveMatrix = true;
    r.hasHelicoidalLayerChange = true;
    r.acpShortestOne = true;
    r.acpFollowPerimetersDirection = true;  // both: shown as stored
    r.avoidCrossingPerimetersSecondStage = true;
    dialog->setModel(r);
    EXPECT_EQ(dialog->windowTitle(), "Travel Configuration");  // setModel leaves form and title alone
    // 20000 is the form's own initial text. The form is built by this very call, after setModel(),
    // and still does not pick up the record's 15000.
    EXPECT_EQ(dialog->form().BucketSize->text(), "20000");
    dialog->setGUIFromModel();

    // setGUIFromModel() takes the name from the record. The trailing [*] is Qt's placeholder,
    // drawn as an asterisk while the window is marked modified.
    EXPECT_EQ(dialog->windowTitle(), "Travel Configuration: Insets[*]");
    EXPECT_FALSE(dialog->form().UseLocalMoveMatrix->isChecked());
    EXPECT_TRUE(dialog->form().UseGridMoveMatrix->isChecked());
    // the enabled states stay as they were: nothing ran
    EXPECT_EQ(enabled({dialog->form().label, dialog->form().BucketSize, dialog->form().GridGranularity,
                       dialog->form().GridNeighbourLevels}),
              std::vector<bool>(4, true));
    // The box is on while the fields that depend on it stay disabled, which shows that its slot
    // did not run when the model was put into the form.
    EXPECT_TRUE(dialog->form().helicoidalLayerChange->isChecked());
    EXPECT_FALSE(dialog->form().helicoidalXYDistance->isEnabled());
    EXPECT_FALSE(dialog->form().helicoidalMode->isEnabled());
    EXPECT_TRUE(dialog->form().ACPShortestOne->isChecked());
    EXPECT_TRUE(dialog->form().ACPFollowPerimetersDirection->isChecked());
    EXPECT_TRUE(dialog->form().AvoidCrossingPerimetersSecondStage->isChecked());
    EXPECT_EQ(dialog->form().helicoidalXYDistance->text(), "12.5");
    EXPECT_EQ(dialog->form().helicoidalOffset->text(), "0.75");
    EXPECT_EQ(dialog->form().ACPAdditionalOffsetDistance->text(), "0.4");
    EXPECT_EQ(dialog->form().WipeAfterRetractionDistance->text(), "4.5");
    EXPECT_EQ(dialog->form().helicoidalXYSpeed->text(), "1500");
    // The model keeps the speed in mm/min, so showing it selects that unit and needs no conversion
    // of 1500.
    EXPECT_TRUE(dialog->form().helicoidalUnitMmMin->isChecked());
    EXPECT_EQ(dialog->form().helicoidalMode->currentIndex(), 2);
    EXPECT_EQ(modified, 0);
    EXPECT_FALSE(dialog->isWindowModified());

    // the first click puts the pair in order
    dialog->form().UseGridMoveMatrix->click();
    EXPECT_TRUE(dialog->form().UseLocalMoveMatrix->isChecked());
    EXPECT_FALSE(dialog->form().UseGridMoveMatrix->isChecked());
    EXPECT_EQ(enabled({dialog->form().label, dialog->form().BucketSize, dialog->form().label_8, dialog->form().GridGranularity,
                       dialog->form().label_9, dialog->form().GridNeighbourLevels}),
              std::vector<bool>({true, true, false, false, false, false}));
    // Two boxes changed but there is one signal, because the partner is switched with its signals
    // blocked.
    EXPECT_EQ(modified, 1);
}

TEST_F(TravelConfigurationDialogTest, TheMoveMatrixBoxesActAsOneChoice)
{
    // Unchecking one box checks the other, so there is no state with both off after a click.
    dialog->form().UseLocalMoveMatrix->click();  // unchecking local
    EXPECT_FALSE(dialog->form().UseLocalMoveMatrix->isChecked());
    EXPECT_TRUE(dialog->form().UseGridMoveMatrix->isChecked());
    EXPECT_EQ(enabled({dialog->form().label, dialog->form().BucketSize, dialog->form().label_8, dialog->form().GridGranularity,
                       dialog->form().label_9, dialog->form().GridNeighbourLevels}),
              std::vector<bool>({false, false, true, true, true, true}));
    EXPECT_EQ(modified, 1);
    EXPECT_TRUE(dialog->isWindowModified());

    dialog->form().UseLocalMoveMatrix->click();  // checking local
    EXPECT_TRUE(dialog->form().UseLocalMoveMatrix->isChecked());
    EXPECT_FALSE(dialog->form().UseGridMoveMatrix->isChecked());
    EXPECT_EQ(enabled({dialog->form().BucketSize, dialog->form().GridGranularity}), std::vector<bool>({true, false}));
    dialog->form().UseGridMoveMatrix->click();  // checking grid
    EXPECT_FALSE(dialog->form().UseLocalMoveMatrix->isChecked());
    EXPECT_EQ(enabled({dialog->form().BucketSize, dialog->form().GridGranularity}), std::vector<bool>({false, true}));
    // Three clicks, three signals: the partner box adds none of its own.
    EXPECT_EQ(modified, 3);
    // the pair's signals are unblocked again
    EXPECT_FALSE(dialog->form().UseLocalMoveMatrix->signalsBlocked());
    EXPECT_FALSE(dialog->form().UseGridMoveMatrix->signalsBlocked());
}

TEST_F(TravelConfigurationDialogTest, TheOptionSlotsEnableTheirFields)
{
    auto& ui = dialog->form();
    // The first click turns the option on and the second off, so the off branch of the slot has
    // run and this is not just the state the form was built with.
    ui.AvoidCrossingPerimeters->click();
    ui.AvoidCrossingPerimeters->click();  // off: its options go off
    EXPECT_EQ(enabled({ui.ACPAdditionalOffset, ui.label_10, ui.ACPShortestOne, ui.ACPFollowPerimetersDirection,
                       ui.ACPAdditionalOffsetDistance, ui.AvoidCrossingPerimetersSecondStage}),
              std::vector<bool>(6, false));
    // Turning the option on brings back its fields except the second stage box, which stays
    // disabled.
    ui.AvoidCrossingPerimeters->click();
    EXPECT_EQ(enabled({ui.ACPAdditionalOffset, ui.ACPAdditionalOffsetDistance, ui.AvoidCrossingPerimetersSecondStage}),
              std::vector<bool>({true, true, false}));

    // The two choices exclude each other, and switching off the active one selects its partner.
    // The three clicks therefore give shortest, follow, then shortest again.
    ui.ACPShortestOne->click();
    EXPECT_EQ(std::vector<bool>({ui.ACPShortestOne->isChecked(), ui.ACPFollowPerimetersDirection->isChecked()}),
              std::vector<bool>({true, false}));
    ui.ACPFollowPerimetersDirection->click();
    EXPECT_EQ(std::vector<bool>({ui.ACPShortestOne->isChecked(), ui.ACPFollowPerimetersDirection->isChecked()}),
              std::vector<bool>({false, true}));
    ui.ACPFollowPerimetersDirection->click();
    EXPECT_EQ(std::vector<bool>({ui.ACPShortestOne->isChecked(), ui.ACPFollowPerimetersDirection->isChecked()}),
              std::vector<bool>({true, false}));
    EXPECT_EQ(modified, 6);  // one per click: the partner set by the slot is silent

    // The first eight widgets listed come on with the box. The offset and the speed, with their
    // labels, come last because each also waits for a box of its own.
    ui.helicoidalLayerChange->click();
    EXPECT_EQ(enabled({ui.label_11, ui.helicoidalXYDistance, ui.helicoidalAdditionalOffset,
                       ui.helicoidalOverrideXYSpeed, ui.helicoidalUnitMmMin, ui.helicoidalUnitMms, ui.label_14,
                       ui.helicoidalMode, ui.label_13, ui.helicoidalOffset, ui.label_12, ui.helicoidalXYSpeed}),
              std::vector<bool>({true, true, true, true, true, true, true, true, false, false, false, false}));
    ui.helicoidalAdditionalOffset->click();
    ui.helicoidalOverrideXYSpeed->click();
    EXPECT_EQ(enabled({ui.label_13, ui.helicoidalOffset, ui.label_12, ui.helicoidalXYSpeed}),
              std::vector<bool>(4, true));
    ui.helicoidalLayerChange->click();  // off: everything on the page but the box goes off
    // Walks all child widgets of the page, labels included, so a widget added there later must
    // also go off with the layer change box.
    for (QWidget* w : ui.tab_7->findChildren<QWidget*>())
        EXPECT_EQ(w->isEnabled(), w == ui.helicoidalLayerChange) << w->objectName().toStdString();
    ui.helicoidalLayerChange->click();  // on again: offset and speed wait for their boxes
    EXPECT_EQ(enabled({ui.helicoidalXYDistance, ui.helicoidalOffset, ui.helicoidalXYSpeed}),
              std::vector<bool>({true, false, false}));
}

TEST_F(TravelConfigurationDialogTest, ModifiedSeesTheMatrixSlotRunFirstAndTheHelicoidalOneAfter)
{
    // Records what a listener of modified() sees at the moment of the signal, which depends on the
    // order in which the dialog connected its slots: Qt calls the slots of a signal in the order
    // of connection.
    std::vector<bool> bucketEnabledAtSignal, distanceEnabledAtSignal;
    QObject::connect(dialog, &TravelConfigurationDialog::modified, [&] {
        bucketEnabledAtSignal.push_back(dialog->form().BucketSize->isEnabled());
        distanceEnabledAtSignal.push_back(dialog->form().helicoidalXYDistance->isEnabled());
    });
    dialog->form().UseLocalMoveMatrix->click();     // its slot before setModified
    dialog->form().helicoidalLayerChange->click();  // setModified before its slot
    // The first entry is already false at the first click, so the matrix slot had disabled the
    // bucket size before the signal went out.
    EXPECT_EQ(bucketEnabledAtSignal, std::vector<bool>({false, false}));
    // The second entry is the telling one: the click has turned the layer change on, yet the
    // distance field is still disabled during the signal. It is enabled once the click has
    // finished, as the last check shows.
    EXPECT_EQ(distanceEnabledAtSignal, std::vector<bool>({false, false}));
    EXPECT_TRUE(dialog->form().helicoidalXYDistance->isEnabled());
}

TEST_F(TravelConfigurationDialogTest, EveryInputButTheModeMarksTheDialogModified)
{
    // The unit buttons and the dependent fields start out disabled. Switching their options on
    // first lets the clicks and the typing below reach them.
    enableHelicoidalSpeed();
    dialog->form().helicoidalAdditionalOffset->click();
    dialog->form().AvoidCrossingPerimeters->click();
    modified = 0;
    // No unit was checked before, so a single button toggles and there is one signal. The next
    // click toggles both buttons and adds two, which gives 3.
    dialog->form().helicoidalUnitMmMin->click();
    EXPECT_EQ(modified, 1);
    dialog->form().helicoidalUnitMms->click();  // one radio off, one on
    EXPECT_EQ(modified, 3);
    // The count stays at 3: choosing another mode changes the form without marking it modified.
    dialog->form().helicoidalMode->setCurrentIndex(1);
    EXPECT_EQ(modified, 3);
    // The text fields come before the check boxes because clicking the boxes disables some of
    // these fields again.
    for (QLineEdit* e : dialog->findChildren<QLineEdit*>()) {
        SCOPED_TRACE(e->objectName().toStdString());
        modified = 0;
        e->setText("12");  // the program's texts are not edits
        EXPECT_EQ(modified, 0);
        type(e, "3");
        EXPECT_EQ(modified, 1);
    }
    for (QCheckBox* b : dialog->findChildren<QCheckBox*>()) {
        // The enabled state is read when the loop reaches the box, so it reflects the clicks made
        // on the boxes before it.
        if (!b->isEnabled())
            continue;  // "Second Stage": only the model sets it
        SCOPED_TRACE(b->objectName().toStdString());
        modified = 0;
        const bool wasLocal = dialog->form().UseLocalMoveMatrix->isChecked();
        b->click();
        EXPECT_EQ(modified, 1);
        // Whichever of the pair is clicked, the choice moves to the other one, so the local box
        // must flip in both cases.
        if (b == dialog->form().UseGridMoveMatrix || b == dialog->form().UseLocalMoveMatrix) {
            EXPECT_NE(dialog->form().UseLocalMoveMatrix->isChecked(), wasLocal);
        }
    }
}

// A length as typed in the cut distance field and the int that the model must hold after reading
// it.
struct CutCase {
    const char* typed;  // millimetres
    int stored;         // micrometres
};

TEST_F(TravelConfigurationDialogTest, MillimetresBecomeTruncatedMicrometres)
{
    // The value is multiplied by 1000 and cut toward zero: 0.0015 mm is 1.5 micrometres and gives
    // 1, its negative gives -1, and 0.0009 gives 0. Text that is no finite number reads as 0. The
    // last two cases are the ends of the 32-bit range; the lower one is written as a subtraction
    // because 2147483648 does not fit an int.
    const CutCase cases[] = {
        {"0.0015", 1}, {"-0.0015", -1}, {"2", 2000}, {"0.0009", 0}, {"1e-3", 1}, {"letters", 0}, {"inf", 0}, {"nan", 0},
        {"2147483.647", 2147483647}, {"-2147483.648", -2147483647 - 1},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.typed);
        dialog->form().CutExtrusionBeforeMoveDistance->setText(c.typed);
        // Called directly, without the check that OK makes, so unreadable text turns into 0 here
        // instead of a message box.
        dialog->setModelFromGUI();
        EXPECT_EQ(dialog->getModel().cutExtrusionBeforeMoveDistance, c.stored);
    }
    DAOTConfData r = storedRecord();
    r.cutExtrusionBeforeMoveDistance = 2000;
    // The way back for the smallest step: 1 micrometre must appear as "0.001" and not vanish in
    // the formatting.
    r.maxNonRetractionMoveDistance = 1;
    dialog->setModel(r);
    dialog->setGUIFromModel();
    EXPECT_EQ(dialog->form().CutExtrusionBeforeMoveDistance->text(), "2");
    EXPECT_EQ(dialog->form().MaximumNonRetractionMoveDistance->text(), "0.001");
}

TEST_F(TravelConfigurationDialogTest, FormAndModelRoundTrip)
{
    DAOTConfData r = storedRecord();
    r.useLocalMoveMatrix = false;
    r.useGridMoveMatrix = true;
    r.enableWipeBeforeDeRetraction = true;
    r.nonStationaryDeRetraction = true;
    r.hasHelicoidalOverrideSpeed = true;
    dialog->setModel(r);
    dialog->setGUIFromModel();
    // Spoils one field after the form is filled, so that a value really read from the form can be
    // told from one merely left in the model.
    dialog->form().BucketSize->setText("1.5");  // unchecked: a fraction reads as 0
    dialog->setModelFromGUI();
    DAOTConfData expected = r;
    expected.bucketSize = 0;
    DAOTConfData back = dialog->getModel();
    // Name and description have to survive setModelFromGUI(), which replaces the values around
    // them.
    EXPECT_EQ(back.Name, "Insets");
    EXPECT_EQ(back.Description, "QuickSlice");
    // every field: the record's own comparison is not ours to lean on here
    EXPECT_EQ(back.bucketSize, expected.bucketSize);
    EXPECT_EQ(back.useGridMoveMatrix, true);
    EXPECT_EQ(back.useLocalMoveMatrix, false);
    EXPECT_EQ(back.gridGranularity, 8000);
    EXPECT_EQ(back.gridNeighbourLevels, 3);
    EXPECT_EQ(back.followDirectionWeight, 3);
    EXPECT_EQ(back.wipeAfterRetractionDistance, 4500);
    EXPECT_EQ(back.maxNonRetractionMoveDistance, 30000);
    EXPECT_EQ(back.additionalOffsetDistance, 400);
    EXPECT_EQ(back.enableWipeBeforeDeRetraction, true);
    EXPECT_EQ(back.nonStationaryDeRetraction, true);
    EXPECT_EQ(back.minimizeRetraction, false);
    EXPECT_EQ(back.hasHelicoidalOverrideSpeed, true);
    EXPECT_DOUBLE_EQ(back.helicoidalDistance, 12.5);
    EXPECT_DOUBLE_EQ(back.helicoidalOffset, 0.75);
    EXPECT_EQ(back.helicoidalXYSpeed, 1500);
    EXPECT_EQ(back.helicoidalMode, 2);
}

TEST_F(TravelConfigurationDialogTest, TheXYSpeedIsStoredInMmPerMinute)
{
    // One typed speed with the unit it is read in. The unit pointer belongs to the fixture's
    // dialog and serves as a label: the loop compares it and then clicks the matching button of
    // its own dialog.
    struct SpeedCase {
        const char* what;
        QRadioButton* unit;  // the one checked, or none
        const char* typed;
        int stored;
    };
    // Speeds in mm/s are multiplied by 60, so 20 becomes 1200, and 0.99 becomes 59.4 and is cut to
    // 59. With no unit checked the text counts as mm/s.
    const SpeedCase cases[] = {
        {"mm/s", dialog->form().helicoidalUnitMms, "20", 1200},
        {"mm/min", dialog->form().helicoidalUnitMmMin, "20", 20},
        {"neither unit: mm/s", nullptr, "20", 1200},
        {"truncated", dialog->form().helicoidalUnitMms, "0.99", 59},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new dialog per case is needed for the "neither unit" row, since showing a model checks
        // mm/min.
        TravelConfigurationDialog d(&owner);
        if (c.unit != nullptr) {
            d.form().helicoidalLayerChange->click();
            d.form().helicoidalOverrideXYSpeed->click();
            (c.unit == dialog->form().helicoidalUnitMms ? d.form().helicoidalUnitMms : d.form().helicoidalUnitMmMin)->click();
        }
        // Must follow the unit click, because switching the unit rewrites the text: typed earlier,
        // the 20 of the mm/min row would have become 1200.
        d.form().helicoidalXYSpeed->setText(c.typed);
        d.setModelFromGUI();
        EXPECT_EQ(d.getModel().helicoidalXYSpeed, c.stored);
        // Whatever unit was used for typing, showing the model again gives the stored number and
        // selects mm/min, so the mm/s row now reads 1200.
        d.setGUIFromModel();  // shown in mm/min
        EXPECT_EQ(d.form().helicoidalXYSpeed->text(), QString::number(c.stored));
        EXPECT_TRUE(d.form().helicoidalUnitMmMin->isChecked());
        EXPECT_FALSE(d.form().helicoidalUnitMms->isChecked());
    }
}

TEST_F(TravelConfigurationDialogTest, SwitchingTheUnitRewritesTheSpeed)
{
    enableHelicoidalSpeed();
    // 1200 is 60 times the form's initial 20.
    dialog->form().helicoidalUnitMmMin->click();  // from neither: the text is taken as mm/s
    EXPECT_EQ(dialog->form().helicoidalXYSpeed->text(), "1200");
    dialog->form().helicoidalXYSpeed->setText("1000");
    // 1000 / 60 is written with six significant digits as 16.6667.
    dialog->form().helicoidalUnitMms->click();
    EXPECT_EQ(dialog->form().helicoidalXYSpeed->text(), "16.6667");
    // The rounded text gives 16.6667 * 60 = 1000.002, which six significant digits bring back to
    // 1000, so switching there and back does not drift here.
    dialog->form().helicoidalUnitMmMin->click();
    EXPECT_EQ(dialog->form().helicoidalXYSpeed->text(), "1000");
    dialog->form().helicoidalUnitMmMin->click();  // already checked: nothing
    EXPECT_EQ(dialog->form().helicoidalXYSpeed->text(), "1000");
    dialog->form().helicoidalXYSpeed->setText("fast");
    // Unreadable text counts as 0 in the conversion, so switching the unit replaces it with "0"
    // and no message appears.
    dialog->form().helicoidalUnitMms->click();
    EXPECT_EQ(dialog->form().helicoidalXYSpeed->text(), "0");
}

TEST_F(TravelConfigurationDialogTest, OkWithABadFieldKeepsTheModel)
{
    dialog->setNameDesc("Insets", "");
    dialog->setModel(storedRecord());
    dialog->setGUIFromModel();
    // The window has to be active for the typing and for the focus check further down, so the test
    // stops here if that fails.
    ASSERT_TRUE(showActive(dialog));
    // Typing adds to the text already there: the stored 4500 shows as "4.5" and becomes "4.5mm".
    type(dialog->form().WipeAfterRetractionDistance, "mm");
    EXPECT_TRUE(dialog->isWindowModified());
    EXPECT_EQ(dialog->windowHandle()->title(), "Travel Configuration: Insets*");

    BoxShowWatch watch(dialog);
    // Has to exist before OK is pressed, because the message box opens within that click.
    ModalAnswerer answerer;
    press(QDialogButtonBox::Ok);
    // OK hides the dialog even when it refuses the input, so the user, like this test below, has
    // to open it again to correct the field.
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, "Travel Configuration");
    EXPECT_EQ(answerer.boxes[0].text, kMessage);
    EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
    // The box was shown once, and the dialog was already hidden at that moment.
    EXPECT_EQ(watch.watchedVisible, std::vector<bool>{false});
    EXPECT_EQ(dialog->getModel().wipeAfterRetractionDistance, 4500);
    // The refused text stays in the form, selected and focused, while the model keeps 4500.
    EXPECT_EQ(dialog->form().WipeAfterRetractionDistance->text(), "4.5mm");
    EXPECT_EQ(dialog->form().WipeAfterRetractionDistance->selectedText(), "4.5mm");
    EXPECT_EQ(dialog->focusWidget(), dialog->form().WipeAfterRetractionDistance);
    EXPECT_TRUE(dialog->isWindowModified());

    // corrected, OK takes the form into the model and keeps the mark
    dialog->form().WipeAfterRetractionDistance->setText("3.25");
    dialog->show();
    press(QDialogButtonBox::Ok);
    // Still the one box from the first attempt, so the corrected text of 3.25 passed and was
    // stored as 3250.
    EXPECT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(dialog->getModel().wipeAfterRetractionDistance, 3250);
    EXPECT_TRUE(dialog->isWindowModified());
}

TEST_F(TravelConfigurationDialogTest, CancelRestoresTheFormAndClearsTheMark)
{
    dialog->setNameDesc("Insets", "");
    dialog->setModel(storedRecord());
    dialog->setGUIFromModel();
    dialog->show();
    type(dialog->form().BucketSize, "9");
    dialog->form().UseChebyshevDistance->click();
    // Changing the mode sets no mark of its own, but Cancel must restore it all the same. The mark
    // asserted below comes from the two edits before it.
    dialog->form().helicoidalMode->setCurrentIndex(0);
    ASSERT_TRUE(dialog->isWindowModified());
    ModalAnswerer answerer;
    press(QDialogButtonBox::Cancel);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(answerer.boxes.empty());
    // Cancel refills the form from the model, which the edits never reached, and then the dialog
    // counts as unmodified.
    EXPECT_EQ(dialog->form().BucketSize->text(), "15000");
    EXPECT_FALSE(dialog->form().UseChebyshevDistance->isChecked());
    EXPECT_EQ(dialog->form().helicoidalMode->currentIndex(), 2);
    EXPECT_FALSE(dialog->isWindowModified());
    EXPECT_EQ(dialog->getModel().bucketSize, 15000);
}

TEST_F(TravelConfigurationDialogTest, TheTitleCarriesTheName)
{
    // Collects the translation requests made while it is installed, as pairs of context and source
    // text. It is removed before the checks, and so before it goes out of scope.
    formtesttools::RecordingTranslator recorder;
    QCoreApplication::installTranslator(&recorder);
    dialog->setNameDesc("Insets", "phase");
    {
        ModalAnswerer answerer;
        // A bad number is the way to make checkValues() put up its message, so that the box's
        // title and text are requested from the translator too.
        dialog->form().BucketSize->setText("x");
        dialog->checkValues();
        dialog->form().BucketSize->setText("20000");
    }
    QCoreApplication::removeTranslator(&recorder);
    using Asked = std::pair<QString, QString>;
    // The title prefix is looked up under "QObject", the message box strings under the dialog's
    // class. A translation file entry under the wrong context would not be found.
    EXPECT_EQ(recorder.asked.count(Asked{"QObject", "Travel Configuration: "}), 1u);
    EXPECT_EQ(recorder.asked.count(Asked{"TravelConfigurationDialog", "Travel Configuration"}), 1u);
    EXPECT_EQ(recorder.asked.count(Asked{"TravelConfigurationDialog", kMessage}), 1u);
    EXPECT_EQ(dialog->windowTitle(), "Travel Configuration: Insets[*]");
    EXPECT_EQ(dialog->getModel().Name, "Insets");
    EXPECT_EQ(dialog->getModel().Description, "phase");
    EXPECT_EQ(dialog->form().BucketSize->text(), "20000");  // nothing else changes
    // windowHandle() is null until the native window exists, so the dialog must be shown before
    // its real title can be read.
    dialog->show();
    EXPECT_EQ(dialog->windowHandle()->title(), "Travel Configuration: Insets");
    dialog->setModified();
    EXPECT_EQ(dialog->windowHandle()->title(), "Travel Configuration: Insets*");
    // Setting the mark emits modified(); clearing it below does not, so the count remains 1.
    EXPECT_EQ(modified, 1);
    dialog->setUnModified();
    EXPECT_EQ(dialog->windowHandle()->title(), "Travel Configuration: Insets");
    EXPECT_EQ(modified, 1);
}

// One OK attempt: a label for the trace, the object name of the line edit to change, the text to
// put there and whether OK must refuse it.
struct RefusedCase {
    const char* what;
    const char* field;
    const char* text;
    bool refused;
};

// OK on a shown record with one field's text replaced: a refused text shows the message,
// stays selected and leaves the model as it was.
void expectOkOutcomes(QWidget* owner, const std::vector<RefusedCase>& cases)
{
    // A new dialog for each case keeps a refused text or a stored value from reaching the next
    // one.
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        TravelConfigurationDialog d(owner);
        d.setModel(storedRecord());
        d.setGUIFromModel();
        // Needed before findChild(), which finds nothing until the form has been built.
        d.form();  // made as the dialog opens
        auto* field = d.findChild<QLineEdit*>(c.field);
        // A misspelt field name ends this helper at once, and with it the remaining cases, instead
        // of using a null pointer.
        ASSERT_NE(field, nullptr);
        field->setText(c.text);
        ModalAnswerer answerer;
        d.show();
        d.form().buttonBox->button(QDialogButtonBox::Ok)->click();
        EXPECT_EQ(answerer.boxes.size(), c.refused ? 1u : 0u);
        const DAOTConfData m = d.getModel();
        if (!c.refused) {
            // An accepted text must be stored when the bucket size is the field under test, as
            // with -12. For other fields the record's 15000 must come through untouched.
            EXPECT_EQ(m.bucketSize, field == d.form().BucketSize ? field->text().toInt() : 15000);
            continue;
        }
        EXPECT_EQ(answerer.titles(), std::vector<QString>{"Travel Configuration"});
        // The whole text has to be selected, so that typing replaces it.
        EXPECT_EQ(field->selectedText(), QString(c.text));
        const DAOTConfData stored = storedRecord();  // unchanged
        EXPECT_EQ(m.bucketSize, stored.bucketSize);
        EXPECT_EQ(m.gridGranularity, stored.gridGranularity);
        EXPECT_EQ(m.cutExtrusionBeforeMoveDistance, stored.cutExtrusionBeforeMoveDistance);
        EXPECT_EQ(m.wipeBeforeRetractionDistance, stored.wipeBeforeRetractionDistance);
        EXPECT_EQ(m.maxNonRetractionMoveDistance, stored.maxNonRetractionMoveDistance);
    }
}

TEST_F(TravelConfigurationDialogTest, CountsMustBeWholeNumbers)
{
    // The rule is about the notation, not the value: "2.0" and "2e4" are whole amounts but do not
    // parse as integers and are refused. There is no check of the sign, so -12 passes.
    expectOkOutcomes(&owner, {
        {"fractional bucket size", "BucketSize", "1.5", true},
        {"fractional grid granularity", "GridGranularity", "100.5", true},
        {"fractional neighbour levels", "GridNeighbourLevels", "2.0", true},
        {"fractional follow weight", "FollowDirectionWeight", "0.5", true},
        {"a count in exponent form", "BucketSize", "2e4", true},
        {"a whole bucket size", "BucketSize", "-12", false},
    });
}

TEST_F(TravelConfigurationDialogTest, StoredValuesMustFit32Bits)
{
    // The limit applies to the stored int after scaling, not to the number typed. 2147483.647 mm
    // is exactly 2147483647 micrometres and fits; one more does not, while the negative side
    // reaches one further. 2.2e6 mm would be 2200000000. The helicoidal distance is stored as a
    // double and has no such limit. The speeds are in mm/min, the unit selected by showing the
    // record, so they are not scaled.
    expectOkOutcomes(&owner, {
        {"1e10 mm", "CutExtrusionBeforeMoveDistance", "1e10", true},
        {"the largest distance", "CutExtrusionBeforeMoveDistance", "2147483.647", false},
        {"one micrometre more", "CutExtrusionBeforeMoveDistance", "2147483.648", true},
        {"the most negative distance", "WipeBeforeRetractionDistance", "-2147483.648", false},
        {"one micrometre less", "WipeBeforeRetractionDistance", "-2147483.649", true},
        {"a huge retraction distance", "MaximumNonRetractionMoveDistance", "3e6", true},
        {"a huge wipe", "WipeAfterRetractionDistance", "-1e300", true},
        {"a huge de-retraction wipe", "WipeBeforeDeRetractionDistance", "2.2e6", true},
        {"a huge offset", "ACPAdditionalOffsetDistance", "5e9", true},
        {"a huge helicoidal distance stays a double", "helicoidalXYDistance", "1e10", false},
        {"the largest speed in mm/min", "helicoidalXYSpeed", "2147483647", false},
        {"a speed beyond it", "helicoidalXYSpeed", "2147483648", true},
    });
}

TEST_F(TravelConfigurationDialogTest, TheSpeedLimitFollowsTheUnit)
{
    dialog->setModel(storedRecord());
    dialog->setGUIFromModel();  // mm/min
    // Must follow setGUIFromModel(), which sets the boxes from the record and would undo the
    // clicks.
    enableHelicoidalSpeed();
    dialog->form().helicoidalUnitMms->click();
    // 35791394.2 * 60 = 2147483652, five above the largest int, although the typed number itself
    // would fit. The text is set after the unit click, which would otherwise have divided it by
    // 60.
    dialog->form().helicoidalXYSpeed->setText("35791394.2");  // times 60 is beyond 32 bits
    ModalAnswerer answerer;
    dialog->show();
    press(QDialogButtonBox::Ok);
    EXPECT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(dialog->getModel().helicoidalXYSpeed, 1500);
    // 35791394.1 * 60 = 2147483646, one below the limit, so the same unit now passes.
    dialog->form().helicoidalXYSpeed->setText("35791394.1");
    // The refused OK hid the dialog, so it is shown again for the second attempt.
    dialog->show();
    press(QDialogButtonBox::Ok);
    EXPECT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(dialog->getModel().helicoidalXYSpeed, 2147483646);
}

TEST_F(TravelConfigurationDialogTest, ChecksEveryFieldAndLeavesTheFocusOnTheLastBadOne)
{
    ModalAnswerer answerer;
    // The result is true when a bad field was found and false when all is well, so the untouched
    // form gives false and no box.
    EXPECT_FALSE(dialog->checkValues());
    EXPECT_TRUE(answerer.boxes.empty());
    dialog->form().BucketSize->setText("a");
    dialog->form().ACPAdditionalOffsetDistance->setText("b");
    dialog->form().helicoidalOffset->setText("c");  // disabled: checked all the same
    EXPECT_TRUE(dialog->checkValues());
    // Three bad fields share one message; the check does not stop at the first.
    EXPECT_EQ(answerer.boxes.size(), 1u);
    for (QLineEdit* e : {dialog->form().BucketSize, dialog->form().ACPAdditionalOffsetDistance, dialog->form().helicoidalOffset})
        EXPECT_EQ(e->selectedText(), e->text()) << e->objectName().toStdString();
    // a disabled field cannot take the focus: the last enabled bad one keeps it
    EXPECT_EQ(dialog->focusWidget(), dialog->form().ACPAdditionalOffsetDistance);
}

TEST_F(TravelConfigurationDialogTest, PicturesOfEveryPageAreNotBlank)
{
    dialog->setNameDesc("Insets", "");
    ASSERT_TRUE(showActive(dialog));
    struct Page {
        int outer, inner;
        const char* name;
    };
    // The outer index picks a page of tabWidget. The inner one picks a page of the tab widget
    // nested there: tabWidget_3 on the first page, tabWidget_2 on the second.
    const Page pages[] = {{0, 0, "move-general"}, {0, 1, "move-z"}, {1, 0, "retraction-general"},
                          {1, 1, "retraction-wipe"}, {1, 2, "retraction-acp"}};
    for (const Page& p : pages) {
        SCOPED_TRACE(p.name);
        dialog->form().tabWidget->setCurrentIndex(p.outer);
        (p.outer == 0 ? dialog->form().tabWidget_3 : dialog->form().tabWidget_2)->setCurrentIndex(p.inner);
        const QImage shot = saveWindowPng(dialog, std::string("TravelConfiguration-") + p.name);
        // Stops before the colours of an empty image are counted.
        ASSERT_FALSE(shot.isNull());
        EXPECT_GE(formtesttools::colourCount(shot, 2, 8), 8u);
    }
}
