// The viewer presets dialog on its owners, and its stored profiles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QMetaMethod>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlTableModel>
#include <QTabWidget>
#include <QTimer>

#include "support/GuiTestEnv.h"
#include "store/DAOViewerPresets.h"
#include "support/ProjectWindowTest.h"
#include "tests/store/StoreFixtures.h"
#include "toolpath/OgrePathViewer.h"
#include "ui_viewerPresetsDialog.h"
#include "viewer/OgreViewer.h"
#include "viewer/tools/OgreViewerPresetsDialog.h"
#include "viewer/tools/PresetsProfileTable.h"

namespace {

// The eleven steps in record order, with their line edits and "Slow" values.
struct PresetField {
    // Object name of the line edit in the form, used for the lookup and as the label on failures.
    const char* edit;
    // A pointer to member, so one loop can read or write the same step in whichever record it is
    // given, be it a viewer's, the dialog's working copy or a local one.
    double OgreViewerPresets::*step;
    // Compared with exact equality. None of these values has more than three significant digits,
    // so each survives the trip through a field's six-digit text unchanged.
    double slow;
};
// The helpers below loop over this table, so a step added to OgreViewerPresets stays unchecked by
// them until it has a row here.
const PresetField presetFields[] = {
    {"ZoomIncrement", &OgreViewerPresets::ZoomIncrement, 0.2},
    {"StrafingIncrement", &OgreViewerPresets::StrafingIncrement, 0.2},
    {"TranslateIncrement", &OgreViewerPresets::TranslateIncrement, 0.1},
    {"RotateIncrement", &OgreViewerPresets::RotateIncrement, 0.1},
    {"ScaleIncrement", &OgreViewerPresets::ScaleIncrement, 0.92},
    {"MouseScaleIncrement", &OgreViewerPresets::MouseScaleIncrement, 0.5},
    {"MouseTranslateIncrement", &OgreViewerPresets::MouseTranslateIncrement, 0.2},
    {"MouseRotateIncrement", &OgreViewerPresets::MouseRotateIncrement, 0.1},
    {"GizmoRotateIncrement", &OgreViewerPresets::GizmoRotateIncrement, 0.25},
    {"GizmoTranslateIncrement", &OgreViewerPresets::GizmoTranslateIncrement, 0.2},
    {"GizmoScaleIncrement", &OgreViewerPresets::GizmoScaleIncrement, 0.987},
};

// Records a failure with EXPECT, since gtest's ASSERT macros need a function returning void.
// Callers use the result directly, so the name must match an object name in the form.
QLineEdit* edit(OgreViewerPresetsDialog* dialog, const char* name)
{
    QLineEdit* field = dialog->findChild<QLineEdit*>(name);
    EXPECT_NE(field, nullptr) << name;
    return field;
}

// The connected slot runs before click() returns. If it opens a modal box, the ModalAnswerer has
// to exist before this call. The ASSERT leaves this helper alone, not the calling test.
void click(OgreViewerPresetsDialog* dialog, const char* button)
{
    QPushButton* b = dialog->findChild<QPushButton*>(button);
    ASSERT_NE(b, nullptr) << button;
    b->click();
}

// Every step of `presets` equals `value`, or its "Slow" value.
void expectAll(const OgreViewerPresets& presets, double value)
{
    // Exact comparison suits the round values passed in, such as 1.0 or 4.0. The edit name in the
    // message tells which step differs.
    for (const PresetField& f : presetFields)
        EXPECT_EQ(presets.*f.step, value) << f.edit;
}
void expectSlow(const OgreViewerPresets& presets)
{
    for (const PresetField& f : presetFields)
        EXPECT_EQ(presets.*f.step, f.slow) << f.edit;
}

// Every field shows its own step of `presets`.
void expectShown(OgreViewerPresetsDialog* dialog, const OgreViewerPresets& presets)
{
    // Format 'g' with six digits drops trailing zeros, so 1.0 is expected as "1" and 0.987 as
    // "0.987".
    for (const PresetField& f : presetFields)
        EXPECT_EQ(edit(dialog, f.edit)->text(), QString::number(presets.*f.step, 'g', 6)) << f.edit;
}

// Gives a test a uniform starting record that differs from the defaults of 1.0 and from the slow
// steps, so an untouched viewer can be told from a reset one.
OgreViewerPresets allSteps(double value)
{
    OgreViewerPresets p;
    for (const PresetField& f : presetFields)
        p.*f.step = value;
    return p;
}

// The two spaces before "highlighted" belong to the compared text.
const char* const kNumberExpected = "A number is expected, please correct  highlighted fields.";

// "title / text" of the one box shown, or how many boxes there were.
std::string oneBox(const ModalAnswerer& answerer)
{
    // With no box or several, the count itself becomes the result, for example "0 boxes", so a
    // failed comparison says what happened and boxes[0] is not read from an empty list.
    if (answerer.boxes.size() != 1)
        return std::to_string(answerer.boxes.size()) + " boxes";
    return (answerer.boxes[0].title + " / " + answerer.boxes[0].text).toStdString();
}
QMessageBox::Icon iconOf(const ModalAnswerer& answerer)
{
    // NoIcon stands for "not exactly one box", so comparing with Critical or Information fails in
    // that case too.
    return answerer.boxes.size() == 1 ? answerer.boxes[0].icon : QMessageBox::NoIcon;
}

// ---------------------------------------------------------------------------------------
// The form and the slot tables.

// The labels and line edits of a form layout, row by row ("label text|edit name").
QStringList formRows(QFormLayout* layout)
{
    QStringList rows;
    // Each row must hold a QLabel and a field widget, because both are used without a null check.
    // The Profiles layout is therefore examined item by item in the test instead of being passed
    // here.
    for (int row = 0; row < layout->rowCount(); ++row) {
        auto* label = qobject_cast<QLabel*>(layout->itemAt(row, QFormLayout::LabelRole)->widget());
        QWidget* field = layout->itemAt(row, QFormLayout::FieldRole)->widget();
        // The class name is part of the entry, so swapping a line edit for another kind of widget
        // shows up even when its object name stays.
        rows << label->objectName() + ":" + label->text() + "|" + field->objectName() + ":" +
                    field->metaObject()->className();
    }
    return rows;
}

// The buttons of a box layout, left to right ("name:text").
QStringList buttonRow(QLayout* layout)
{
    // Items that are not push buttons, spacers among them, fail the cast and are skipped, so just
    // the order of the buttons counts.
    QStringList buttons;
    for (int i = 0; i < layout->count(); ++i)
        if (auto* b = qobject_cast<QPushButton*>(layout->itemAt(i)->widget()))
            buttons << b->objectName() + ":" + b->text();
    return buttons;
}

// Lists a class's own meta-object methods as "signature:return type" in meta-object order. A
// signal, or a slot that isn't public, is reported as a failure but still listed.
QStringList slotsOf(const QMetaObject& meta)
{
    QStringList out;
    // Starting at methodOffset() leaves out what is inherited from QDialog or the table's Qt base
    // class.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        EXPECT_EQ(method.methodType(), QMetaMethod::Slot) << method.methodSignature().toStdString();
        EXPECT_EQ(method.access(), QMetaMethod::Public) << method.methodSignature().toStdString();
        out << QString::fromLatin1(method.methodSignature()) + ":" + method.typeName();
    }
    return out;
}

// Pins the names, texts and order of the form and the slot lists, so a change to either has to be
// repeated here on purpose.
TEST(PresetsFormTest, TabsRowsAndButtonsInTheirOrder)
{
    // Declared before the dialog so that it is destroyed after it.
    GuiTestEnv env("presets-form");
    // A default-constructed QSqlDatabase is an invalid connection. The form and its slots have to
    // work without a store and without an owning viewer.
    OgreViewerPresetsDialog dialog{QSqlDatabase()};
    EXPECT_EQ(dialog.objectName(), "viewerPresetsDialog");
    EXPECT_EQ(dialog.windowTitle(), "Viewer Presets");
    EXPECT_EQ(dialog.size(), QSize(444, 266));
    QTabWidget* tabs = dialog.ui->tabWidget;
    EXPECT_EQ(tabs->currentIndex(), 0);
    // Fatal, because the loop below takes three pages by index.
    ASSERT_EQ(tabs->count(), 3);
    const char* const pages[][2] = {{"tab", "General"}, {"tab_2", "Mouse Sensitivity"}, {"tab_3", "Profiles"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tabs->widget(i)->objectName(), pages[i][0]);
        EXPECT_EQ(tabs->tabText(i), pages[i][1]);
    }
    EXPECT_EQ(formRows(dialog.ui->formLayout_3),
              (QStringList{"label:Zoom Increment :|ZoomIncrement:QLineEdit",
                           "label_12:Strafing Increment :|StrafingIncrement:QLineEdit",
                           "label_2:Translate Increment :|TranslateIncrement:QLineEdit",
                           "label_3:Rotate Increment :|RotateIncrement:QLineEdit",
                           "label_4:Scale Increment :|ScaleIncrement:QLineEdit"}));
    // The rows on screen follow their own order: Translate, Rotate, Scale here, while presetFields
    // has the mouse steps as Scale, Translate, Rotate.
    EXPECT_EQ(formRows(dialog.ui->formLayout_2),
              (QStringList{"label_5:Translate Increment :|MouseTranslateIncrement:QLineEdit",
                           "label_6:Rotate Increment :|MouseRotateIncrement:QLineEdit",
                           "label_7:Scale Increment :|MouseScaleIncrement:QLineEdit",
                           "label_8:Gizmo Translate Increment:|GizmoTranslateIncrement:QLineEdit",
                           "label_9:Gizmo Rotate Increment:|GizmoRotateIncrement:QLineEdit",
                           "label_10:Gizmo Scale Increment:|GizmoScaleIncrement:QLineEdit"}));
    for (const PresetField& f : presetFields) {
        QLineEdit* field = edit(&dialog, f.edit);
        // With no validator and no input mask, a field accepts letters or nothing at all. Bad
        // input is therefore found when the values are read, as the Apply, OK and Save tests show.
        EXPECT_EQ(field->validator(), nullptr) << f.edit;
        EXPECT_TRUE(field->inputMask().isEmpty()) << f.edit;
    }
    // the profile table in the third row of the Profiles tab, under "Profile:"
    QFormLayout* profiles = dialog.ui->formLayout;
    EXPECT_EQ(qobject_cast<QLabel*>(profiles->itemAt(0, QFormLayout::LabelRole)->widget())->text(), "Profile:");
    // itemAt() returns null for an empty cell, so this is checked before the widget is taken from
    // it.
    ASSERT_NE(profiles->itemAt(2, QFormLayout::FieldRole), nullptr);
    EXPECT_EQ(profiles->itemAt(2, QFormLayout::FieldRole)->widget(), dialog.profileTable);
    EXPECT_EQ(dialog.profileTable->parentWidget(), dialog.ui->tab_3);
    // The table keeps a pointer back to its dialog.
    EXPECT_EQ(dialog.profileTable->dialog, &dialog);
    EXPECT_EQ(buttonRow(dialog.ui->horizontalLayout_2), (QStringList{"Load:Load", "Save:Save"}));
    EXPECT_EQ(buttonRow(dialog.ui->horizontalLayout),
              (QStringList{"Reset:Reset", "ResetSlow:Slow", "Apply:Apply", "Ok:OK", "Cancel:Cancel"}));

    // The signatures are in Qt's normalized form, without spaces or parameter names. Adding,
    // renaming or reordering a slot changes this list.
    EXPECT_EQ(slotsOf(OgreViewerPresetsDialog::staticMetaObject),
              (QStringList{"onShow():void", "onReset():void", "onResetSlow():void", "onApply():void", "onOK():void",
                           "onCancel():void", "onLoad():void", "onSave():void",
                           "propagateToModel(OgreViewerPresets&):void", "propagateFromModel(OgreViewerPresets):void",
                           "checkValues():bool"}));
    EXPECT_EQ(slotsOf(PresetsProfileTable::staticMetaObject),
              (QStringList{"Load():void", "Save():void", "Delete():void", "ShowContextMenu(QPoint):void",
                           "getCurrentPk():qulonglong"}));
    EXPECT_NE(dialog.qt_metacast("OgreViewerPresetsDialog"), nullptr);
    EXPECT_NE(dialog.profileTable->qt_metacast("PresetsProfileTable"), nullptr);

    // a slot with a result hands it over through the meta-object system
    dialog.onShow();
    // Starts as true so that the false below must have come from the slot. checkValues() returns
    // true when a field is bad; after onShow() the fields hold valid numbers.
    bool bad = true;
    ASSERT_TRUE(QMetaObject::invokeMethod(&dialog, "checkValues", Q_RETURN_ARG(bool, bad)));
    EXPECT_FALSE(bad);
    // Starts as 0, so the all-bits-set value must come from the call. It is 18446744073709551615,
    // the answer when no row is selected.
    qulonglong key = 0;
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog.profileTable, "getCurrentPk", Q_RETURN_ARG(qulonglong, key)));
    EXPECT_EQ(key, ~qulonglong(0));

    // Cancel on a dialog that serves no viewer only hides it
    dialog.show();
    click(&dialog, "Cancel");
    EXPECT_FALSE(dialog.isVisible());
}

// ---------------------------------------------------------------------------------------
// The dialog of a plate viewer, and of a toolpath viewer of the same project.

class PresetsOnViewerTest : public ProjectWindowTest {
protected:
    PresetsOnViewerTest() : ProjectWindowTest("presets-viewer") {}
    void SetUp() override
    {
        // A fatal failure inside the base SetUp() ends just that function. This wrapper stops here
        // as well, before viewer is used.
        ASSERT_NO_FATAL_FAILURE(ProjectWindowTest::SetUp());
        // Just a borrowed pointer to the dialog the viewer already has; the fixture doesn't delete
        // it.
        dialog = viewer->presetsDialog;
        ASSERT_NE(dialog, nullptr);
    }
    // A shown preview of no slices on the plate; the caller deletes it.
    OgrePathViewer* openPreview(const std::string& name)
    {
        ModalAnswerer noSlices;  // a preview without slices says so before it opens
        // The empty first argument is the slice list. Qt::Window makes the preview a top-level
        // window although the project window is passed along with it.
        auto* path = new OgrePathViewer({}, "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                                        window.ogreCommon, name, viewer, &window, Qt::Window);
        path->resize(400, 300);
        path->show();
        // Lets the event loop run for a moment so that the pending show and resize events are
        // handled before the test goes on.
        processEventsFor(50);
        return path;
    }
    OgreViewerPresetsDialog* dialog = nullptr;
};

// The steps exist in three places: the field texts, the dialog's workingPresets and the viewer's
// presets. Slow and Reset change the first two; Apply and OK carry them on to the viewer. The
// checks after each click follow that path.
TEST_F(PresetsOnViewerTest, SlowThenOkGivesTheViewerExactlyTheSlowSteps)
{
    EXPECT_EQ(dialog->viewer, viewer);
    EXPECT_EQ(dialog->pathViewer, nullptr);
    expectAll(viewer->presets, 1.0);
    viewer->showPresetsDialog();
    ASSERT_TRUE(dialog->isVisible());
    expectShown(dialog, viewer->presets);
    click(dialog, "ResetSlow");
    expectAll(viewer->presets, 1.0);  // not before OK
    expectSlow(dialog->workingPresets);
    click(dialog, "Ok");
    expectSlow(viewer->presets);
    expectShown(dialog, viewer->presets);
    // Literal texts, in addition to expectShown(), which computes what it expects with the same
    // kind of formatting.
    EXPECT_EQ(dialog->ui->ScaleIncrement->text(), "0.92");
    EXPECT_EQ(dialog->ui->GizmoScaleIncrement->text(), "0.987");
    EXPECT_FALSE(dialog->isVisible());

    // Reset shows the defaults; Apply hands them over and keeps the dialog open
    viewer->showPresetsDialog();
    click(dialog, "Reset");
    expectAll(dialog->workingPresets, 1.0);
    expectShown(dialog, dialog->workingPresets);
    // Reset has changed the working copy to 1.0 by now, but the viewer still has the slow steps
    // from the earlier OK.
    expectSlow(viewer->presets);
    click(dialog, "Apply");
    expectAll(viewer->presets, 1.0);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(PresetsOnViewerTest, LettersThenApplyShowTheBoxSelectTheFieldAndLeaveTheViewer)
{
    // 2.0 is neither a default nor a slow value, so the later checks for 2.0 show that the viewer
    // was left alone and not reset.
    viewer->presets = allSteps(2.0);
    viewer->showPresetsDialog();
    ASSERT_TRUE(showActive(dialog));
    dialog->ui->MouseRotateIncrement->setText("abc");
    dialog->ui->ZoomIncrement->setText("0.5");
    {
        // A new answerer for each click, so the box count covers that click alone. It must be in
        // place first, because the box is modal and would otherwise hold up the test.
        ModalAnswerer answerer;
        click(dialog, "Apply");
        EXPECT_EQ(oneBox(answerer), std::string("Presets") + " / " + kNumberExpected);
        EXPECT_EQ(iconOf(answerer), QMessageBox::Critical);
    }
    // The whole bad text is selected, so typing replaces it.
    EXPECT_EQ(dialog->ui->MouseRotateIncrement->selectedText(), "abc");
    EXPECT_EQ(dialog->focusWidget(), dialog->ui->MouseRotateIncrement);
    // The valid 0.5 in ZoomIncrement isn't handed over either: one bad field holds back the entire
    // record.
    expectAll(viewer->presets, 2.0);
    // The working copy may thus differ from the viewer after a refused Apply: here 0.0 and 0.5
    // against 2.0. A text that is no number converts to 0.0.
    EXPECT_EQ(dialog->workingPresets.MouseRotateIncrement, 0.0);  // what was read stays
    EXPECT_EQ(dialog->workingPresets.ZoomIncrement, 0.5);

    // two bad fields: the later one in check order keeps the focus; OK stays open
    dialog->ui->ZoomIncrement->setText("1,5");
    // An empty field counts as bad, and so does "1,5", since the decimal sign is a point.
    // MouseRotateIncrement still holds "abc" as well, yet a single box covers them all.
    dialog->ui->GizmoScaleIncrement->setText("");
    {
        ModalAnswerer answerer;
        click(dialog, "Ok");
        EXPECT_EQ(oneBox(answerer), std::string("Presets") + " / " + kNumberExpected);
    }
    // (the earlier field loses its selection with the focus, as line edits do)
    EXPECT_EQ(dialog->focusWidget(), dialog->ui->GizmoScaleIncrement);
    // OK hides the dialog just when the values were accepted, so the user can correct them in
    // place.
    EXPECT_TRUE(dialog->isVisible());
    expectAll(viewer->presets, 2.0);
}

// Cancel returns to what the viewer had when the dialog was shown, not to the last Apply. Zoom
// goes 3 to 0.5 and Rotate 3 to 7 in two separate applies, and one Cancel brings both back to 3.
TEST_F(PresetsOnViewerTest, CancelAfterApplyRestoresTheValuesOfTheLastShowing)
{
    viewer->presets = allSteps(3.0);
    viewer->showPresetsDialog();
    dialog->ui->ZoomIncrement->setText("0.5");
    click(dialog, "Apply");
    EXPECT_EQ(viewer->presets.ZoomIncrement, 0.5);
    dialog->ui->RotateIncrement->setText("7");
    click(dialog, "Apply");
    EXPECT_EQ(viewer->presets.RotateIncrement, 7.0);
    click(dialog, "Cancel");
    expectAll(viewer->presets, 3.0);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->ui->RotateIncrement->text(), "7");  // the fields stay as they are
}

TEST_F(PresetsOnViewerTest, AToolpathViewersDialogChangesOnlyItsViewer)
{
    OgrePathViewer* path = openPreview("OgrePathViewer_presets");
    ASSERT_NE(path->presetsDialog, nullptr);
    // Each viewer has its own dialog, so neither can disturb the fields or the working copy of the
    // other.
    ASSERT_NE(path->presetsDialog, dialog);
    EXPECT_EQ(path->presetsDialog->pathViewer, path);
    // A dialog serves one kind of owner: with pathViewer set, viewer is null, and the reverse
    // holds for the plate's dialog.
    EXPECT_EQ(path->presetsDialog->viewer, nullptr);
    EXPECT_EQ(path->presetsDialog->parentWidget(), path);
    expectAll(path->presets, 1.0);

    // Set after the dialog was built, so the fields can show 4 just if they are refilled on
    // showing.
    path->presets = allSteps(4.0);
    path->showPresetsDialog();
    EXPECT_TRUE(path->presetsDialog->isVisible());
    expectShown(path->presetsDialog, path->presets);
    click(path->presetsDialog, "ResetSlow");
    click(path->presetsDialog, "Ok");
    expectSlow(path->presets);
    expectAll(viewer->presets, 1.0);

    // and the plate's dialog leaves the toolpath viewer alone
    viewer->showPresetsDialog();
    click(dialog, "Reset");
    dialog->ui->TranslateIncrement->setText("9");
    click(dialog, "Ok");
    EXPECT_EQ(viewer->presets.TranslateIncrement, 9.0);
    expectSlow(path->presets);

    // the three tabs, from the toolpath viewer's dialog
    OgreViewerPresetsDialog* shown = path->presetsDialog;
    path->showPresetsDialog();
    ASSERT_TRUE(showActive(shown));
    EXPECT_EQ(shown->ui->tabWidget->currentIndex(), 0);
    const char* const pictures[] = {"viewer-presets-general", "viewer-presets-mouse", "viewer-presets-profiles"};
    for (int tab = 0; tab < 3; ++tab) {
        shown->ui->tabWidget->setCurrentIndex(tab);
        const QImage image = saveWindowPng(shown, pictures[tab]);
        EXPECT_FALSE(image.isNull()) << pictures[tab];
        // A picture of one flat colour would mean that the tab's contents were not painted.
        EXPECT_FALSE(isUniform(image)) << pictures[tab];
    }
    shown->hide();
    // The dialog is a child widget of the preview and is deleted along with it, so shown must not
    // be used after this.
    delete path;
}

TEST_F(PresetsOnViewerTest, CancelAfterApplyRestoresTheShownValuesInEitherViewer)
{
    OgrePathViewer* path = openPreview("OgrePathViewer_cancel");
    // Pointers into the live viewers, so writes through presets and other reach the viewers
    // themselves. They stay valid until the preview is deleted at the end.
    struct Owner {
        const char* what;
        OgreViewerPresets* presets;
        OgreViewerPresetsDialog* dialog;
        OgreViewerPresets* other;  // the other viewer's, untouched
    };
    // Both viewers take both roles. The second round overwrites what the first left behind, so the
    // rounds don't depend on each other.
    const Owner owners[] = {{"plate", &viewer->presets, viewer->presetsDialog, &path->presets},
                            {"preview", &path->presets, path->presetsDialog, &viewer->presets}};
    for (const Owner& o : owners) {
        SCOPED_TRACE(o.what);
        ASSERT_NE(o.dialog, nullptr);
        o.presets->ZoomIncrement = 3.0;
        o.presets->GizmoScaleIncrement = 0.5;
        o.other->ZoomIncrement = 7.0;
        // Called directly instead of through the viewer's showPresetsDialog(). It fills the fields
        // and takes the values that Cancel will return to, so it has to come after the presets are
        // set.
        o.dialog->onShow();
        o.dialog->show();
        o.dialog->ui->ZoomIncrement->setText("0.25");
        o.dialog->ui->Apply->click();
        EXPECT_EQ(o.presets->ZoomIncrement, 0.25);
        o.dialog->ui->Cancel->click();
        EXPECT_EQ(o.presets->ZoomIncrement, 3.0);
        // This step was not edited, but Apply read it back from its field along with the rest, so
        // it must come through Apply and Cancel unchanged.
        EXPECT_EQ(o.presets->GizmoScaleIncrement, 0.5);
        EXPECT_EQ(o.other->ZoomIncrement, 7.0);
        EXPECT_EQ(o.dialog->ui->ZoomIncrement->text(), "0.25");  // the fields stay
        EXPECT_FALSE(o.dialog->isVisible());
    }
    delete path;
}

// ---------------------------------------------------------------------------------------
// Stored profiles, on a database made from the schema file; the dialog serves no viewer.

class PresetsProfilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.ok) << database.error.toStdString();
        // The dialog works on the test database's connection, so the checks by plain SQL see what
        // it writes.
        dialog = std::make_unique<OgreViewerPresetsDialog>(*database.db());
        dialog->onShow();  // without an owner: the defaults
        table = dialog->profileTable;
        ASSERT_NE(table, nullptr);
    }
    QSqlDatabase* db() { return database.db(); }
    // Counts in the database itself, not in the table's model, which can lag behind it.
    int rows() { return storetest::scalar(db(), "SELECT COUNT(*) FROM viewerpresets").toInt(); }

    // Answers the name question with `name` (accepted, or cancelled); counts the questions.
    void answerName(ModalAnswerer& answerer, const QString& name, bool accept = true)
    {
        // Called with a modal widget; false means it was not the name question, true that it was
        // dealt with. The name and the accept flag are captured by value because the hook runs
        // after answerName() has returned.
        answerer.otherModal = [this, name, accept](QWidget* modal) {
            auto* input = qobject_cast<QInputDialog*>(modal);
            if (input == nullptr)
                return false;
            ++nameQuestions;
            EXPECT_EQ(input->windowTitle(), "Name");
            EXPECT_EQ(input->labelText(), "Please set the name of the Profile");
            EXPECT_EQ(input->textValue(), "");
            // The text is entered before a rejection too, so the cancelled case shows that a typed
            // name is dropped.
            input->setTextValue(name);
            if (accept)
                input->accept();
            else
                input->reject();
            return true;
        };
    }
    // Saves through the dialog's own slot: the field check, the name question, the insert and the
    // success box. It adds one to nameQuestions, which tests counting the questions must allow
    // for.
    void saveAs(const QString& name)
    {
        ModalAnswerer answerer;
        answerName(answerer, name);
        dialog->onSave();
        ASSERT_EQ(oneBox(answerer), "Presets Saving / Preset saved with success");
    }
    // Selects the listed cells (row, column) of the table alone.
    void selectCells(std::initializer_list<std::pair<int, int>> cells)
    {
        // Select adds to the selection, so the old one is cleared first. The cells must exist in
        // the model: select an entry after saving it.
        table->clearSelection();
        for (const auto& cell : cells)
            table->selectionModel()->select(table->model->index(cell.first, cell.second), QItemSelectionModel::Select);
    }

    // Members are destroyed in reverse order: the dialog goes first, then the database it uses,
    // and the environment last. Keep this order of declaration.
    GuiTestEnv env{"presets-profiles"};
    storetest::TestDatabase database{"presets-profiles"};
    std::unique_ptr<OgreViewerPresetsDialog> dialog;
    PresetsProfileTable* table = nullptr;
    int nameQuestions = 0;
};

TEST_F(PresetsProfilesTest, OnlyNameAndDescriptionShowAndNothingSelectedHasAllBitsSet)
{
    ASSERT_EQ(table->model->columnCount(), 14);
    // Columns 11 and 12 are the visible ones; the other twelve, the key and the steps among them,
    // stay in the model but hidden.
    for (int column = 0; column < 14; ++column)
        EXPECT_EQ(table->isColumnHidden(column), column != 11 && column != 12) << column;
    EXPECT_EQ(table->model->headerData(11, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(table->model->headerData(12, Qt::Horizontal).toString(), "Description");
    EXPECT_EQ(table->model->editStrategy(), QSqlTableModel::OnFieldChange);
    EXPECT_EQ(table->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(table->getCurrentPk(), ~qulonglong(0));
    saveAs("first");
    saveAs("second");
    // The expected key is read by name with SQL, so it doesn't rely on the table's own idea of the
    // selected row.
    const qulonglong second =
        storetest::scalar(db(), "SELECT PK FROM viewerpresets WHERE Name = 'second'").toULongLong();
    // A cell in the Description column of the second row; the key follows from the row, whichever
    // visible column is selected.
    selectCells({{1, 12}});
    EXPECT_EQ(table->getCurrentPk(), second);
    for (int column = 0; column < 14; ++column)  // still so after the saves
        EXPECT_EQ(table->isColumnHidden(column), column != 11 && column != 12) << column;
}

TEST_F(PresetsProfilesTest, AnEmptyOrCancelledNameWritesNothing)
{
    // Two ways to give no name: accepting an empty text, and cancelling with a text typed in. Both
    // end without a box, neither success nor error.
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "empty name" : "cancelled");
        ModalAnswerer answerer;
        answerName(answerer, accept ? "" : "not taken", accept);
        dialog->onSave();
        EXPECT_TRUE(answerer.boxes.empty());
    }
    // Shows that the question was asked in both rounds, so the missing boxes don't come from a
    // save that stopped earlier.
    EXPECT_EQ(nameQuestions, 2);
    EXPECT_EQ(rows(), 0);
}

TEST_F(PresetsProfilesTest, SaveResetAndLoadBringBackTheSlowSteps)
{
    click(dialog.get(), "ResetSlow");
    {
        ModalAnswerer answerer;
        answerName(answerer, "slow");
        click(dialog.get(), "Save");
        EXPECT_EQ(oneBox(answerer), "Presets Saving / Preset saved with success");
        EXPECT_EQ(iconOf(answerer), QMessageBox::Information);
    }
    ASSERT_EQ(rows(), 1);
    // Joining with NULL would give NULL, so the bar in the result also shows that the description
    // is stored as a non-null text.
    EXPECT_EQ(storetest::scalar(db(), "SELECT Name || '|' || Description FROM viewerpresets").toString(), "slow|");
    ASSERT_EQ(table->model->rowCount(), 1);  // the table shows the new row
    EXPECT_EQ(table->model->index(0, 11).data().toString(), "slow");

    // Puts the working copy back to 1.0, so the slow steps found after Load must have come from
    // the stored row.
    click(dialog.get(), "Reset");
    expectAll(dialog->workingPresets, 1.0);
    selectCells({{0, 11}});
    {
        ModalAnswerer answerer;
        click(dialog.get(), "Load");
        EXPECT_EQ(oneBox(answerer), "Presets Loading / Preset loaded with success");
    }
    expectSlow(dialog->workingPresets);
    expectShown(dialog.get(), dialog->workingPresets);
}

TEST_F(PresetsProfilesTest, LoadFailuresAreShown)
{
    {
        ModalAnswerer answerer;
        // Nothing is selected yet, so no key is available and the dialog asks for a selection
        // instead of querying the store.
        dialog->onLoad();
        EXPECT_EQ(oneBox(answerer), "Presets Loading / Please select a preset to load.");
        EXPECT_EQ(iconOf(answerer), QMessageBox::Critical);
    }
    // a row the table still lists, deleted behind its back
    saveAs("gone");
    selectCells({{0, 11}});
    const qulonglong key = table->getCurrentPk();
    // Deleted by plain SQL, past the model, so the table still lists the row and its selection and
    // key remain.
    ASSERT_TRUE(storetest::exec(db(), "DELETE FROM viewerpresets"));
    OgreViewerPresets none;
    QString name, description, storeError;
    // The same load, made directly, yields the store's own error text. The dialog's box must
    // repeat it after its prefix; -1 is the failure result.
    ASSERT_EQ(DAOViewerPresets::Load(db(), key, none, name, description, storeError), -1);
    EXPECT_TRUE(storeError.startsWith("Error no record \n")) << storeError.toStdString();
    click(dialog.get(), "Reset");
    {
        ModalAnswerer answerer;
        dialog->onLoad();
        EXPECT_EQ(oneBox(answerer), "Presets Loading / Issue loading from DB : " + storeError.toStdString());
        EXPECT_EQ(iconOf(answerer), QMessageBox::Critical);
    }
    // A failed load leaves the working copy as Reset had set it.
    expectAll(dialog->workingPresets, 1.0);
}

TEST_F(PresetsProfilesTest, ADroppedTableGivesTheSavingErrorText)
{
    // Dropped after SetUp(), so the dialog was built on a complete schema and just the insert
    // fails.
    ASSERT_TRUE(storetest::exec(db(), "DROP TABLE viewerpresets"));
    qint64 key = 0;
    QString storeError;
    // Uses the name, empty description and steps that the dialog will save, because the error text
    // quotes the INSERT statement and is compared in full.
    ASSERT_EQ(DAOViewerPresets::Save_Insert(db(), dialog->workingPresets, "nowhere", "", key, storeError), -1);
    ModalAnswerer answerer;
    answerName(answerer, "nowhere");
    dialog->onSave();
    EXPECT_EQ(oneBox(answerer), "Presets Saving / Issue saving in DB : " + storeError.toStdString());
    EXPECT_TRUE(storeError.startsWith("Error \nINSERT INTO viewerpresets(")) << storeError.toStdString();
}

TEST_F(PresetsProfilesTest, DeleteTakesOneRowAfterOneQuestion)
{
    saveAs("a");
    saveAs("b");
    struct Row {
        const char* name;
        std::vector<std::pair<int, int>> cells;
        // Given to whichever box appears, including the one that refuses a selection across two
        // rows.
        QMessageBox::StandardButton answer;
        std::vector<QString> texts;  // the boxes shown
        int rowsLeft;
    };
    // The cases share one database and run in order; the deleting one comes last, so the first
    // three each find two rows. What counts is the number of rows, not cells: (0,11) and (0,12)
    // are one entry and raise one question.
    const Row rowsTable[] = {
        {"nothing selected", {}, QMessageBox::Yes, {}, 2},
        {"cells of two rows", {{0, 11}, {1, 12}}, QMessageBox::Yes, {"Only a single selected entry is expected"}, 2},
        {"one row, answered No", {{0, 11}, {0, 12}}, QMessageBox::No, {"Really delete?"}, 2},
        {"one row's two cells", {{0, 11}, {0, 12}}, QMessageBox::Yes, {"Really delete?"}, 1},
    };
    for (const Row& row : rowsTable) {
        SCOPED_TRACE(row.name);
        // Reads the table again and drops the old selection, so each case starts from the stored
        // rows with just its own cells selected.
        table->model->select();
        table->clearSelection();
        for (const auto& cell : row.cells)
            table->selectionModel()->select(table->model->index(cell.first, cell.second), QItemSelectionModel::Select);
        ModalAnswerer answerer({row.answer});
        table->Delete();
        std::vector<QString> texts;
        for (const auto& box : answerer.boxes)
            texts.push_back(box.text);
        EXPECT_EQ(texts, row.texts);
        if (!answerer.boxes.empty()) {
            // The confirmation and the refusal have different titles. Reading texts[0] relies on
            // the case expecting a text whenever a box was shown.
            const char* title = row.texts[0] == "Really delete?" ? "Deletion confirmation" : "DeleteEntry";
            EXPECT_EQ(answerer.boxes[0].title, title);
        }
        EXPECT_EQ(rows(), row.rowsLeft);
    }
    // Row 0 was "a", so the entry left shows that the selected row was deleted and not its
    // neighbour.
    EXPECT_EQ(storetest::scalar(db(), "SELECT Name FROM viewerpresets").toString(), "b");
}

TEST_F(PresetsProfilesTest, TheContextMenuOffersDeleteEntry)
{
    saveAs("only");
    selectCells({{0, 11}});
    QStringList entries;
    // ShowContextMenu() doesn't return while the menu is open, so the menu is worked from this
    // timer, which fires inside the menu's own event loop.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Waits until the menu is up, and does nothing once the entries are recorded, so a later
        // tick can't trigger the action twice.
        if (menu == nullptr || !entries.isEmpty())
            return;
        for (QAction* action : menu->actions())
            entries << action->text();
        // chosen by the keyboard, as a user would
        menu->setActiveAction(menu->actions().first());
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &press);
    });
    poll.start();
    // In place before the menu opens, since choosing the entry leads to the confirmation box.
    ModalAnswerer answerer({QMessageBox::Yes});
    dialog->show();
    table->ShowContextMenu(QPoint(5, 5));
    // The handler uses the test's local variables by reference and has no more work once the menu
    // has closed.
    poll.stop();
    EXPECT_EQ(entries, QStringList{"Delete Entry"});
    EXPECT_EQ(oneBox(answerer), "Deletion confirmation / Really delete?");
    EXPECT_EQ(rows(), 0);
}

// Save reads the fields first, as Apply does, so a typed value is stored without an Apply, and a
// bad one ends the save before the name question.
TEST_F(PresetsProfilesTest, SaveStoresTheFieldsAsTypedAndRefusesABadOne)
{
    dialog->ui->ZoomIncrement->setText("0.5");  // typed, never applied
    saveAs("typed");
    EXPECT_EQ(storetest::scalar(db(), "SELECT Zoom_inc FROM viewerpresets WHERE Name = 'typed'").toDouble(), 0.5);
    EXPECT_EQ(dialog->workingPresets.ZoomIncrement, 0.5);

    dialog->ui->StrafingIncrement->setText("fast");
    ModalAnswerer answerer;
    answerName(answerer, "refused");
    dialog->onSave();
    EXPECT_EQ(oneBox(answerer), std::string("Presets") + " / " + kNumberExpected);
    // The one question belongs to saveAs("typed"); the count would be 2 if the refused save had
    // asked as well.
    EXPECT_EQ(nameQuestions, 1);  // no name asked for the refused one
    EXPECT_EQ(rows(), 1);
}

}  // namespace
