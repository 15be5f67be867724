// The support editor's two forms as built, their shortcuts, and the dialog's declared
// signal and slots.
#include <gtest/gtest.h>

#include <functional>

#include <Ogre.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

#include <string>
#include <vector>

#include "dialogs/MeshInstanceSupport.h"
#include "dialogs/SupportDialog.h"
#include "slicing/supports/FaceSupports.h"
#include "support/DeclaredMethods.h"
#include "support/GuiTestEnv.h"
#include "support/ProjectWindowTest.h"
#include "support/ViewerTestTools.h"
#include "ui_saveSupportDialog.h"
#include "ui_supportsDialog.h"
#include "viewer/OgreViewer.h"

namespace supportformtest {

// A column without a header item gives an empty string, so the list keeps one entry per column and
// a missing header shows in the comparison.
QStringList headers(const QTableWidget* table)
{
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c)
        texts << (table->horizontalHeaderItem(c) != nullptr ? table->horizontalHeaderItem(c)->text() : QString());
    return texts;
}

// Builds the generated form on a plain QDialog, without SupportDialog's own logic, so the values
// compared are those the form itself sets.
TEST(SupportFormTest, TheFormAsBuilt)
{
    ensureGuiApp();
    QDialog window;
    Ui::supportsDialog form;
    form.setupUi(&window);
    EXPECT_EQ(window.objectName(), "supportsDialog");
    EXPECT_EQ(window.windowTitle(), "Supports");
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_EQ(form.tabWidget->currentIndex(), 0);
    ASSERT_EQ(form.tabWidget->count(), 5);
    const QStringList tabs = {"Current", "Filters", "Selection", "Configurations", "Misc"};
    // The numbers in the page names do not follow the tab order: tab_3 is the second page and
    // tab_2 the fourth. Code that switches pages must go by this order.
    const std::vector<QWidget*> pages = {form.tab, form.tab_3, form.tab_4, form.tab_2, form.tab_5};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(form.tabWidget->tabText(i), tabs[i]);
        EXPECT_EQ(form.tabWidget->widget(i), pages[size_t(i)]);
    }
    EXPECT_EQ(form.tab_3->layout(), nullptr);  // fixed positions
    EXPECT_EQ(form.horizontalLayout->count(), 1);
    EXPECT_EQ(window.findChild<QDialogButtonBox*>(), nullptr);

    // One line edit with its label and the text it starts with.
    struct Field {
        QLineEdit* edit;
        QLabel* label;
        const char* text;
        const char* initial;
    };
    const Field fields[] = {
        {form.overhangsAngle, form.label_5, "Overhangs Angle (deg):", "45"},
        {form.width, form.label, "Pillar Width (mm):", "4"},
        {form.length, form.label_2, "Pillar Length (mm):", "4"},
        {form.mergePillarsMaxZHeight, form.label_3, "Merge Pillars Maximum Z Height (mm):", "4"},
        {form.bedMinimumZHeight, form.label_6, "Bed Pillars Minimum Z Height (mm):", "0"},
        {form.modelMinimumZHeight, form.label_7, "Model Pillars Minimum Z Height (mm):", "4"},
        {form.minSupportSurfaceArea, form.label_4, "Minimum Support Surface Area (mm\u00b2):", "1"},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.edit->objectName().toStdString());
        EXPECT_EQ(f.edit->text(), f.initial);
        // No validator means that the fields accept letters as well as numbers, so whoever reads
        // them has to cope with text that does not parse.
        EXPECT_EQ(f.edit->validator(), nullptr);
        EXPECT_TRUE(f.edit->toolTip().isEmpty());
        EXPECT_EQ(f.label->text(), QString::fromUtf8(f.text));
    }
    // Compares the superscript two by its code point, apart from how the compiler encodes the
    // literal in the table. The last six characters are the bracket, two m, the sign, the closing
    // bracket and the colon.
    EXPECT_EQ(form.label_4->text().right(6), QString("(mm") + QChar(0x00b2) + "):");
    // the Filters lines from top to bottom
    int lastY = -1;
    // This page has no layout, so the geometry is final right after setupUi and can be read
    // without showing the window.
    for (QLineEdit* edit : {form.mergePillarsMaxZHeight, form.bedMinimumZHeight, form.modelMinimumZHeight,
                            form.minSupportSurfaceArea}) {
        // Each edit must lie strictly below the one before. The start value of -1 lets the first
        // one sit at 0.
        EXPECT_GT(edit->geometry().y(), lastY);
        lastY = edit->geometry().y();
    }

    // the "Current" rows: label column and field column
    struct Cell {
        int row;
        QWidget* label;
        QWidget* field;
    };
    // Some rows have a check box or even a button in the label column. Row 5 has nothing there,
    // and the list goes from row 7 to row 9.
    const Cell cells[] = {
        {0, form.label_5, form.overhangsAngle},
        {1, form.label, form.width},
        {2, form.label_2, form.length},
        {3, form.showBedPillars, form.generateSupportsSurface},
        {4, form.showObjPillars, form.generateOnlyBedSupportsSurface},
        {5, nullptr, form.clearSupports},
        {6, form.showSupportsSurfaces, form.manualSupports},
        {7, form.showNormalValues, form.paintSupports},
        {9, form.clearPaintedSupports, form.usePaintedSupports},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.row);
        QLayoutItem* label = form.formLayout->itemAt(c.row, QFormLayout::LabelRole);
        QLayoutItem* field = form.formLayout->itemAt(c.row, QFormLayout::FieldRole);
        // itemAt returns null for an empty position, so an expected nullptr stands for a row
        // without a label.
        EXPECT_EQ(label != nullptr ? label->widget() : nullptr, c.label);
        // Fatal, because the next line dereferences the item.
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->widget(), c.field);
    }

    struct Button {
        QPushButton* button;
        const char* text;
        const char* shortcut;
    };
    // The texts are compared exactly, including the space that ends "Use Painted Supports Surfaces
    // ".
    const Button buttons[] = {
        {form.generateSupportsSurface, "Generate All Supports", "A"},
        {form.generateOnlyBedSupportsSurface, "Generate Only Bed Supports", "B"},
        {form.clearSupports, "Clear Supports", "C"},
        {form.manualSupports, "Manual Selection", "S"},
        {form.paintSupports, "Paint Supports Surfaces", "P"},
        {form.clearPaintedSupports, "Clear Painted Supports Surfaces", ""},
        {form.usePaintedSupports, "Use Painted Supports Surfaces ", "U"},
        {form.load, "Load", ""},
        {form.save, "Save", ""},
    };
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.text);
        EXPECT_EQ(b.button->text(), b.text);
        // The shortcuts are bare letters without a modifier, so they compete with typing in the
        // line edits. The shortcut test below covers that.
        EXPECT_EQ(b.button->shortcut(), QKeySequence(QString(b.shortcut)));
    }
    struct Box {
        QCheckBox* box;
        const char* text;
    };
    // Member names and captions do not match everywhere: showNormalValues reads "Show Support
    // Surfaces", while showSupportsSurfaces reads "Show Only Supports Surfaces".
    const Box boxes[] = {
        {form.showBedPillars, "Show Bed Pillars"},
        {form.showObjPillars, "Show Object Pillars"},
        {form.showSupportsSurfaces, "Show Only Supports Surfaces"},
        {form.showNormalValues, "Show Support Surfaces"},
        {form.showPillarSupportsSurfaces, "Show Pillar Supports Surfaces"},
        {form.showReverseSupportsSurfaces, "Show Reverse Support Surfaces"},
    };
    for (const Box& b : boxes) {
        EXPECT_EQ(b.box->text(), b.text);
        EXPECT_FALSE(b.box->isChecked());
    }
    EXPECT_EQ(form.label_8->text(), "Grid X:");
    EXPECT_EQ(form.label_9->text(), "Grid Y:");
    // The form brings no grid entries or table rows of its own. They have to be filled in at run
    // time.
    EXPECT_EQ(form.gridX->count(), 0);
    EXPECT_EQ(form.gridY->count(), 0);
    EXPECT_EQ(form.tablePillars->rowCount(), 0);
    EXPECT_EQ(headers(form.tablePillars), QStringList({"Selected", "From", "To"}));
    EXPECT_EQ(form.tableWidget->rowCount(), 0);
    EXPECT_EQ(headers(form.tableWidget), QStringList({"Default", "Name", "Description", "Overhang Angle",
                                                      "Pillar Width", "Pillar Length"}));
    // With this policy a right click only emits customContextMenuRequested, so a menu appears only
    // if a slot builds one.
    EXPECT_EQ(form.tablePillars->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(form.tableWidget->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_NE(form.verticalLayout_3, nullptr);
    EXPECT_NE(form.formLayout_3, nullptr);
    EXPECT_NE(form.verticalLayout_2, nullptr);
    EXPECT_NE(form.verticalLayout, nullptr);
    EXPECT_NE(form.horizontalLayout_2, nullptr);
    EXPECT_NE(form.formLayout_2, nullptr);

    // a second translation puts the initial texts back
    form.width->setText("9");
    // retranslateUi sets the line edits' texts along with the captions. Calling it on a dialog in
    // use would replace what the user typed, here 9 by 4.
    form.retranslateUi(&window);
    EXPECT_EQ(form.width->text(), "4");
}

TEST(SupportFormTest, TheSaveForm)
{
    ensureGuiApp();
    QDialog window;
    Ui::saveSupportDialog form;
    form.setupUi(&window);
    EXPECT_EQ(window.objectName(), "saveSupportDialog");
    EXPECT_EQ(window.windowTitle(), "Save Support Configuration");
    EXPECT_EQ(form.label->text(), "Name:");
    EXPECT_EQ(form.label_2->text(), "Description:");
    EXPECT_EQ(form.checkboxDefault->text(), "Default");
    EXPECT_FALSE(form.checkboxDefault->isChecked());
    EXPECT_TRUE(form.name->text().isEmpty());
    EXPECT_TRUE(form.description->toPlainText().isEmpty());
    EXPECT_EQ(window.layout(), form.formLayout);
    // The button box takes both columns of row 3, so it is found under the spanning role and not
    // under the label or field role.
    EXPECT_EQ(form.formLayout->itemAt(3, QFormLayout::SpanningRole)->widget(), form.buttonBox);
    EXPECT_EQ(form.buttonBox->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    window.show();
    // The plain QDialog has no code of its own here, so the click can only close it through
    // connections made by the form.
    form.buttonBox->button(QDialogButtonBox::Ok)->click();
    // A new QDialog's result equals Rejected, so testing Ok first shows that the button really
    // changed it, and Cancel then has to change it back.
    EXPECT_EQ(window.result(), QDialog::Accepted);
    // Accepting hid the window, so it is shown again for the second button.
    window.show();
    form.buttonBox->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

TEST(SupportFormTest, TheDeclaredSignalAndSlots)
{
    using namespace declaredmethods;
    const char* v = "void";
    // The rows ending in true are the extra entries moc adds for default arguments, one for each
    // argument that can be left out. The two defaults of generatePillarsFromSupportSurfaces fill
    // positions 10 to 12, so adding or removing a default shifts every later index.
    expectDeclaredMethods(
        SupportDialog::staticMetaObject,
        {{0, Signal, v, "modified()", ""},
         {1, Slot, v, "setModified(bool)", "value"},
         {2, Slot, v, "setModified()", "", true},
         {3, Slot, v, "onShowSupportsSurfaces(int)", "state"},
         {4, Slot, v, "onShowPillarSupportsSurfaces(int)", "state"},
         {5, Slot, v, "onShowReverseSupportsSurfaces(int)", "state"},
         {6, Slot, v, "onShowBedPillars(int)", "state"},
         {7, Slot, v, "onShowObjPillars(int)", "state"},
         {8, Slot, v, "onShowNormalValues(int)", "state"},
         {9, Slot, v, "cleanupPillars()", ""},
         {10, Slot, v, "generatePillarsFromSupportSurfaces(bool,bool)", "allPillars,resetEnabled"},
         {11, Slot, v, "generatePillarsFromSupportSurfaces(bool)", "allPillars", true},
         {12, Slot, v, "generatePillarsFromSupportSurfaces()", "", true},
         {13, Slot, v, "generateOnlyPlaterPillarsFromSupportSurfaces()", ""},
         {14, Slot, v, "clearAllPillars()", ""},
         {15, Slot, v, "clearPillars()", ""},
         {16, Slot, v, "clearFaces()", ""},
         {17, Slot, v, "meshConfigurationUpdateFromGUI()", ""},
         {18, Slot, v, "showPillars()", ""},
         {19, Slot, v, "showPillarsOnExit()", ""},
         {20, Slot, v, "hidePillarsOnExit()", ""},
         {21, Slot, v, "usePaintedFaces()", ""},
         {22, Slot, v, "clearPaintedFaces()", ""},
         {23, Slot, v, "checkMinSupportSurfaceArea()", ""},
         {24, Slot, v, "selectionGridX(int)", "index"},
         {25, Slot, v, "selectionGridY(int)", "index"},
         {26, Slot, v, "updateSelectionGridXGridY()", ""},
         {27, Slot, v, "updateSelectionTab()", ""},
         {28, Slot, v, "customMenuSelectionTab(QPoint)", "pos"},
         {29, Slot, v, "load()", ""},
         {30, Slot, v, "save()", ""},
         {31, Slot, v, "deleteConfiguration()", ""},
         {32, Slot, v, "editConfiguration()", ""},
         {33, Slot, v, "customMenuConfigurationsTab(QPoint)", "pos"},
         {34, Slot, v, "checkValues()", ""}});
}

// The shortcuts on a plate with a raised cube selected in the dialog.
class SupportShortcutsTest : public ProjectWindowTest {
protected:
    SupportShortcutsTest() : ProjectWindowTest("supportshortcuts") {}
    void SetUp() override
    {
        // Stops here if the base SetUp failed fatally, since the lines below use the viewer.
        ASSERT_NO_FATAL_FAILURE(ProjectWindowTest::SetUp());
        const std::string path = env.work + "/raised.stl";
        writeBoxesStl(path, {{0, 0, 10, 10, 10, 20}}, "raised");
        QStringList files{QString::fromStdString(path)};
        viewer->onImport(&files);
        dialog = viewer->supportsDialog;
        // The mesh has to be selected first, because selectedSupport returns the support of the
        // current selection.
        dialog->setSelectedMesh({0, 0});
        support = dialog->selectedSupport();
        ASSERT_NE(support, nullptr);
        // The scene counts ten units to the millimetre, so 100 is 10 mm. The lift leaves room for
        // pillars between the bed and the underside of the cube.
        support->node->setPosition(support->node->getPosition() + Ogre::Vector3(0, 0, 100));  // 10 mm up
        // Comes after the move, so that the saved transform is the raised one.
        support->saveTransform();
        // Shortcuts reach only the active window, so merely showing the dialog would not be
        // enough.
        ASSERT_TRUE(showActive(dialog));
    }
    void TearDown() override
    {
        // Override cursors form a stack that belongs to the application, not to the dialog. One
        // left over would carry into the next test, so the loop pops until none remains.
        while (QApplication::overrideCursor() != nullptr)
            QApplication::restoreOverrideCursor();
        dialog->hide();
    }

    // A member, so that it is in place for the whole test and answers a question box whenever a
    // key press opens one.
    ModalAnswerer answerer;
    SupportDialog* dialog = nullptr;
    MeshInstanceSupport* support = nullptr;
};

TEST_F(SupportShortcutsTest, ALetterTypedIntoAFieldIsTextAndOtherwiseItsButton)
{
    Ui::supportsDialog* form = dialog->ui;
    form->width->setFocus();
    // With the old text selected the typed letter replaces it, so the field reads "a" and not
    // "4a".
    form->width->selectAll();
    QTest::keyClick(form->width, Qt::Key_A);
    // A shortcut's click takes effect with a delay. Without this wait the check below could pass
    // simply because it came too early.
    processEventsFor(300);
    EXPECT_EQ(form->width->text(), "a");
    // No grid means that A did not also trigger its button, Generate All Supports.
    EXPECT_EQ(support->cGrid, nullptr);
    // Restores a number before pillars are generated with this width.
    form->width->setText("4");

    // Moves the focus to a widget that does not take letters as text, so the next keys reach the
    // shortcuts.
    form->tabWidget->setFocus();
    // a shortcut clicks its button after the click's animation: wait for what it does
    const auto press = [&](Qt::Key key, const std::function<bool()>& done) {
        QTest::keyClick(form->tabWidget, key);
        // Returns as soon as the condition holds and gives up after five seconds, so a slow
        // machine costs time but does not fail the test.
        return processEventsUntil(done, 5000);
    };
    // B comes before A because bed pillars alone must leave the object box unticked. After A both
    // kinds are shown and the two could no longer be told apart.
    ASSERT_TRUE(press(Qt::Key_B, [&] { return support->cGrid != nullptr; }));  // Generate Only Bed Supports
    EXPECT_TRUE(form->showBedPillars->isChecked());
    EXPECT_FALSE(form->showObjPillars->isChecked());
    EXPECT_TRUE(press(Qt::Key_A, [&] { return form->showObjPillars->isChecked(); }));
    // Queued before the key press, since clearing asks for confirmation and the box has to find
    // its answer waiting.
    answerer.answers = {QMessageBox::Yes};
    // Clearing is judged by the enabled pillars. The test does not expect the grid itself to go
    // away.
    EXPECT_TRUE(press(Qt::Key_C, [&] { return !support->hasEnabledPillars(); }));
    // the question box took the focus: the dialog's shortcuts wait for it to come back
    dialog->activateWindow();
    // Fatal, because the keys that follow would be lost while another window is active.
    ASSERT_TRUE(processEventsUntil([this] { return QApplication::activeWindow() == dialog; }, 5000));
    form->tabWidget->setFocus();
    EXPECT_TRUE(press(Qt::Key_S, [&] { return viewer->selectionMode == 32; }));
    // S works as a toggle: the first press sets the mode to 32, the second sets it to 1.
    EXPECT_TRUE(press(Qt::Key_S, [&] { return viewer->selectionMode == 1; }));
    EXPECT_TRUE(press(Qt::Key_P, [&] { return viewer->selectionMode == 256; }));
    // Starting to paint also ticks this box, which the user did not touch.
    EXPECT_TRUE(form->showSupportsSurfaces->isChecked());
}

TEST_F(SupportShortcutsTest, PicturesOfTheTabsAndTheSaveForm)
{
    Ui::supportsDialog* form = dialog->ui;
    // Generates supports first, so that the pictures show the tabs with data in them.
    form->generateSupportsSurface->click();
    const char* names[] = {"current", "filters", "selection", "configurations", "misc"};
    for (int page = 0; page < 5; ++page) {
        form->tabWidget->setCurrentIndex(page);
        EXPECT_FALSE(isUniform(saveWindowPng(dialog, std::string("supports-form-") + names[page]))) << names[page];
    }
    // The save form is built on a bare window with the dialog as its parent, so nothing is saved
    // when it closes.
    QDialog window(dialog);
    Ui::saveSupportDialog saveForm;
    saveForm.setupUi(&window);
    window.show();
    EXPECT_FALSE(isUniform(saveWindowPng(&window, "supports-save-form")));
}

// QComboBox emits activated even when the user picks the entry already shown, whereas
// currentIndexChanged stays silent then. The refresh therefore depends on the activated signal
// being connected.
TEST_F(SupportShortcutsTest, ChoosingTheSameGridIndexAgainRefreshesThePillars)
{
    Ui::supportsDialog* form = dialog->ui;
    form->generateSupportsSurface->click();
    ASSERT_NE(support->cGrid, nullptr);
    form->gridY->setCurrentIndex(0);
    // X index 1 with Y index 0 selects the cell that is read below as grid[0][1], so the row index
    // comes first.
    form->gridX->setCurrentIndex(1);
    // Fatal, because an empty table has no item at 0, 0 to read.
    ASSERT_GT(form->tablePillars->rowCount(), 0);
    ASSERT_EQ(form->tablePillars->item(0, 0)->text(), "Y");
    // Changes the pillar behind the dialog's back. The table still shows "Y" until something makes
    // it read the grid again.
    support->cGrid->grid[0][1].pillars[0].enabled = 0;
    emit form->gridX->activated(1);
    // The table was rebuilt from the grid although the index stayed at 1.
    EXPECT_EQ(form->tablePillars->item(0, 0)->text(), "N");
}

}  // namespace supportformtest
