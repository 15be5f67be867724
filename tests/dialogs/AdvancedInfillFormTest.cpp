// The advanced infill forms as a user sees them (the entry table, the two generators and
// their wiring) and the advanced infill dialog's declared signals and slots.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>
#include <vector>

#include "dialogs/AdvancedInfillDialog.h"
#include "dialogs/DialogTestTools.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/FormCells.h"
#include "support/DeclaredMethods.h"
#include "support/GuiTestEnv.h"
#include "ui_extruderConfiguration.h"

namespace advancedinfillformtest {

using declaredmethods::Signal;
using declaredmethods::Slot;
using formcells::FormCell;

// Every test here gets its own freshly built dialog with both generator windows already created,
// so edits typed or clicked in one test cannot leak into the next.
class AdvancedInfillFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // QWidget needs an application object, so this has to run before owner is made.
        ensureGuiApp();
        owner = std::make_unique<QWidget>();
        // The guard lives until SetUp returns, so it covers the constructor and both create calls
        // below. A string-based connection that fails there only prints a warning at run time; the
        // guard turns that into a test failure.
        const declaredmethods::FailOnConnectWarnings connections;
        dialog = std::make_unique<AdvancedInfillDialog>(owner.get());
        dialog->createBouligandInfillDialog();  // the generators the tests look at
        dialog->createShiftedInfillDialog();
    }
    void TearDown() override
    {
        // Reverse order of construction: the dialog was given a raw pointer to owner, so it goes
        // while owner still exists. A Qt parent deletes its children, so if the parent went first,
        // a unique_ptr to a child would delete it a second time.
        dialog.reset();
        owner.reset();
    }
    // Declared before dialog, so implicit destruction also takes the dialog down first.
    std::unique_ptr<QWidget> owner;
    std::unique_ptr<AdvancedInfillDialog> dialog;
};

TEST_F(AdvancedInfillFormTest, TheEntryTableHasFiveHeadersAndNoRows)
{
    QTableWidget* table = dialog->ui.tableWidget;
    // Fatal on a mismatch, because the loop below reads exactly five headers.
    ASSERT_EQ(table->columnCount(), 5);
    EXPECT_EQ(table->rowCount(), 0);
    const char* const headers[] = {"Type", "Density", "Rotation", "Extrusion Width", "Tool"};
    for (int c = 0; c < 5; ++c) {
        // The table returns null for a column whose header item was never set, so this stops the
        // test before the item is dereferenced.
        ASSERT_NE(table->horizontalHeaderItem(c), nullptr);
        EXPECT_EQ(table->horizontalHeaderItem(c)->text(), headers[c]);
        EXPECT_EQ(table->horizontalHeaderItem(c)->type(), int(QTableWidgetItem::Type));
    }
    EXPECT_EQ(dialog->window->objectName(), "advancedInfillDialog");
    EXPECT_EQ(dialog->window->windowTitle(), "Advanced Infill");
    formcells::expectCells(dialog->window, {{"buttonBox", "QDialogButtonBox", "", nullptr}});
}

TEST_F(AdvancedInfillFormTest, TheBouligandFormLeavesRowsTwoThreeAndSixEmpty)
{
    const std::vector<FormCell> cells = {
        {"label_7", "QLabel", "Rotation Increment  per Layer (Deg.):",  // two blanks
         "<html><head/><body><p>Defines the rotation increment for each layer for the Bouligand "
         "structure.</p><p><br/></p></body></html>"},
        {"rotationIncrement", "QLineEdit", "30", ""},
        {"label", "QLabel", "Layers:",
         "<html><head/><body><p>Number of layers used to generate the Bouligand structure</p></body></html>"},
        {"lineEdit", "QLineEdit", "12", ""},
        {"infillButton", "QPushButton", "Infill", ""},
        {"useDefaultExtruder", "QPushButton", "Use Default Extruder", ""},
        {"extruderButton", "QPushButton", "Extruder", ""},
        {"generateButton", "QPushButton", "Generate",
         "<html><head/><body><p>Generate and append the given Bouligand Infill to the Advanced "
         "Infill</p></body></html>"},
        {"cancelButton", "QPushButton", "Cancel", ""},
    };
    QWidget* w = dialog->bouligandWindow;
    EXPECT_EQ(w->objectName(), "bouligandIDialog");
    EXPECT_EQ(w->windowTitle(), "Bouligand Infill");
    formcells::expectCells(w, cells);
    QFormLayout* layout = dialog->uiBouligand.formLayout;
    EXPECT_EQ(w->layout(), layout);
    // Empty rows count too: rows 0 to 7 give 8, although three of them hold nothing. Code that
    // appended rows one after another would close the gaps and give a smaller count.
    ASSERT_EQ(layout->rowCount(), 8);
    for (int row : {2, 3, 6}) {
        EXPECT_EQ(layout->itemAt(row, QFormLayout::LabelRole), nullptr) << row;
        EXPECT_EQ(layout->itemAt(row, QFormLayout::FieldRole), nullptr) << row;
    }
    EXPECT_EQ(layout->itemAt(1, QFormLayout::FieldRole)->widget(), dialog->uiBouligand.lineEdit);
    EXPECT_EQ(layout->itemAt(7, QFormLayout::FieldRole)->widget(), dialog->uiBouligand.cancelButton);
    // Only direct children are searched, so a button box inside some nested window would not
    // count.
    EXPECT_EQ(w->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly), nullptr);
}

TEST_F(AdvancedInfillFormTest, TheShiftedFormHasNoButtonBoxAndItsBoxEnablesThePair)
{
    const std::vector<FormCell> cells = {
        {"label", "QLabel", "Shift per Layer (mm):", ""},
        {"shiftPerLayer", "QLineEdit", "1", ""},
        {"label_2", "QLabel", "Layers:", ""},
        {"layers", "QLineEdit", "4", ""},
        {"alternateRotationPerLayer", "QCheckBox", "Alternate Rotation per Layer", ""},
        {"label_3", "QLabel", "Alternate Rotation (Deg.):", ""},
        {"alternateRotationAngle", "QLineEdit", "90", ""},
        {"useDefaultExtruderButton", "QPushButton", "Use Default Extruder", ""},
        {"extruderButton", "QPushButton", "Extruder", ""},
    };
    QWidget* w = dialog->shiftedWindow;
    Ui_shiftedIDialog& f = dialog->uiShifted;
    EXPECT_EQ(w->objectName(), "shiftedIDialog");
    formcells::expectCells(w, cells);
    EXPECT_EQ(w->layout(), f.formLayout);
    // The tick box and the default extruder button sit in the label column, not in the field
    // column beside it.
    EXPECT_EQ(f.formLayout->itemAt(2, QFormLayout::LabelRole)->widget(), f.alternateRotationPerLayer);
    EXPECT_EQ(f.formLayout->itemAt(5, QFormLayout::LabelRole)->widget(), f.useDefaultExtruderButton);
    EXPECT_EQ(w->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly), nullptr);
    EXPECT_FALSE(f.alternateRotationPerLayer->isChecked());
    EXPECT_TRUE(f.alternateRotationPerLayer->isEnabled());

    ASSERT_TRUE(showActive(w));
    // The box starts unticked, so three clicks give true, false, true. The third shows that the
    // pair can be enabled again after having been disabled.
    for (bool ticked : {true, false, true}) {
        // A QCheckBox reacts only over its indicator and text, not across the whole width a layout
        // may give it. The default click at the centre could miss, so this one lands 8 pixels from
        // the left edge at half height, for example (8, 10) in a box 20 high.
        QTest::mouseClick(f.alternateRotationPerLayer, Qt::LeftButton, Qt::NoModifier,
                          QPoint(8, f.alternateRotationPerLayer->height() / 2));
        EXPECT_EQ(f.alternateRotationPerLayer->isChecked(), ticked);
        EXPECT_EQ(f.label_3->isEnabled(), ticked);
        EXPECT_EQ(f.alternateRotationAngle->isEnabled(), ticked);
    }
}

TEST_F(AdvancedInfillFormTest, TheBouligandLineWindowRecomputesOnlyFromTheWidthAndTheDensity)
{
    Ui_lineInfillDialog& f = dialog->uiBouligandLine;
    ASSERT_TRUE(showActive(dialog->bouligandLineWindow));
    // Types into one field and then moves on to f.overlap, a field whose value this test never
    // reads. The ASSERT inside ends only the lambda, not the test.
    const auto type = [&](QLineEdit* field, const char* text) {
        ASSERT_TRUE(dialogtesttools::typeThenLeave(field, text, f.overlap));
    };
    type(f.extrusionWidth, "0.5");
    type(f.distance, "2");
    // Remembered rather than written as a number, because the width was typed before the distance
    // and so this density rests on the distance the form showed at that time.
    const QString density = f.percentage->text();
    type(f.distance, "4");  // the distance alone leaves the density
    EXPECT_EQ(f.percentage->text(), density);
    // Density is width over distance in percent: 1 / 4 * 100 = 25. The 4 typed earlier had no
    // effect by itself but is used now.
    type(f.extrusionWidth, "1");  // the width recomputes it from the distance shown
    EXPECT_EQ(f.percentage->text(), "25");
    // The same relation solved for the distance: 1 / 50 * 100 = 2, replacing the 4 in the field.
    type(f.percentage, "50");  // the density recomputes the distance
    EXPECT_EQ(f.distance->text(), "2");
}

TEST_F(AdvancedInfillFormTest, UseDefaultExtruderAnsweredNoChangesNothing)
{
    ExtruderDialog defaults;
    ExtruderModel m = defaults.getModel();
    // The tool and the write speed get conspicuous values, so that a copy made in spite of the
    // answer No would show up in the comparisons below.
    m.tool = "T7";
    m.writeSpeed = 999;
    defaults.setModel(m);
    // The dialog holds a plain pointer to a local of this test; it is cleared again at the end.
    dialog->defaultExtruderDialog = &defaults;
    struct Generator {
        QWidget* window;
        QPushButton* button;
        ExtruderDialog* extruder;
    };
    // Both generators go through the same steps, and the trace below puts the window's name into
    // any failure message.
    for (const Generator& g : {Generator{dialog->bouligandWindow, dialog->uiBouligand.useDefaultExtruder,
                                         dialog->bouligandExtruder},
                               Generator{dialog->shiftedWindow, dialog->uiShifted.useDefaultExtruderButton,
                                         dialog->shiftedExtruder}}) {
        SCOPED_TRACE(g.window->objectName().toStdString());
        // Two records are taken: what the extruder dialog's cells show, and the model behind them.
        // A change to either one alone would be noticed.
        const std::map<QString, QString> before = formcells::snapshot(g.extruder);
        const ExtruderModel stored = g.extruder->getModel();
        ASSERT_TRUE(showActive(g.window));
        {
            // Must exist before the click: a modal message box runs its own event loop inside the
            // click handler, so the answer has to be arranged beforehand.
            ModalAnswerer answerer({QMessageBox::No});
            QTest::mouseClick(g.button, Qt::LeftButton);
            processEventsUntil([&] { return !answerer.boxes.empty(); }, 2000);
            // Exactly one question per click. The check is fatal because the next lines read
            // element 0.
            ASSERT_EQ(answerer.boxes.size(), 1u);
            EXPECT_EQ(answerer.boxes[0].title, "Use default extruder");
            EXPECT_EQ(answerer.boxes[0].text, "Are you sure to use the default extruder ?");
        }
        EXPECT_EQ(formcells::snapshot(g.extruder), before);
        EXPECT_EQ(g.extruder->getModel().tool, stored.tool);
        EXPECT_EQ(g.extruder->getModel().writeSpeed, stored.writeSpeed);
    }
    // The local defaults is destroyed when this body ends, but the dialog lives on until TearDown,
    // so the pointer must not outlast it.
    dialog->defaultExtruderDialog = nullptr;
}

TEST(AdvancedInfillFormTexts, RetranslationPutsTheInitialTextsBackInTheFormsContext)
{
    // These tests do not use the fixture, so they have to set up the application themselves.
    ensureGuiApp();
    formcells::expectRetranslationRestores(formcells::formUnderTest<Ui_advancedInfillDialog>("advancedInfillDialog"));
    formcells::expectRetranslationRestores(formcells::formUnderTest<Ui_shiftedIDialog>("shiftedIDialog"));
    formcells::expectRetranslationRestores(formcells::formUnderTest<Ui_bouligandIDialog>("bouligandIDialog"));
}

TEST(AdvancedInfillFormTexts, FieldsTakeAnyText)
{
    ensureGuiApp();
    QWidget owner;
    // Declared after owner and therefore destroyed before it, the same order the fixture keeps.
    AdvancedInfillDialog d(&owner);
    d.createBouligandInfillDialog();
    d.createShiftedInfillDialog();
    formcells::expectPlainFields(d.bouligandWindow);
    formcells::expectPlainFields(d.shiftedWindow);
}

// The signal and the 34 slots in declaration order.
std::vector<declaredmethods::DeclaredMethod> advancedInfillMethods()
{
    // clang-format off
    return {
        {0, Signal, "void", "modified()", ""},
        {1, Slot, "void", "showContextMenu(QPoint)", "pos"},
        {2, Slot, "void", "updateEntry(int)", "index"},
        {3, Slot, "void", "updateSelectedEntry()", ""},
        {4, Slot, "void", "addNewSelectedEntry()", ""},
        {5, Slot, "void", "setAdvancedInfillConfiguration(AdvancedInfillConfiguration*,double)", "a,layerHeight"},
        {6, Slot, "bool", "checkValues()", ""},
        {7, Slot, "void", "useDefaultExtruder(ExtruderDialog*,int32_t)", "d,index"},
        // the default argument's clone
        {8, Slot, "void", "useDefaultExtruder(ExtruderDialog*)", "d", true},
        {9, Slot, "void", "updateExtruders()", ""},
        {10, Slot, "void", "setModified()", ""},
        {11, Slot, "void", "menuNew()", ""},
        {12, Slot, "void", "createBouligandInfillDialog()", ""},
        {13, Slot, "void", "showBouligandInfillDialog()", ""},
        {14, Slot, "void", "hideBouligandInfillDialog()", ""},
        {15, Slot, "void", "generateBouligandInfillDialog()", ""},
        {16, Slot, "void", "showInfillBouligandInfillDialog()", ""},
        {17, Slot, "void", "hideInfillBouligandInfillDialog()", ""},
        {18, Slot, "void", "showExtruderBouligandInfillDialog()", ""},
        {19, Slot, "void", "hideExtruderBouligandInfillDialog()", ""},
        {20, Slot, "void", "useDefaultExtruderBouligandInfillDialog()", ""},
        {21, Slot, "void", "updatePercentageBouligand()", ""},
        {22, Slot, "void", "updateDistanceBouligand()", ""},
        {23, Slot, "void", "createShiftedInfillDialog()", ""},
        {24, Slot, "void", "showShiftedInfillDialog()", ""},
        {25, Slot, "void", "hideShiftedInfillDialog()", ""},
        {26, Slot, "void", "generateShiftedInfillDialog()", ""},
        {27, Slot, "void", "showInfillShiftedInfillDialog()", ""},
        {28, Slot, "void", "hideInfillShiftedInfillDialog()", ""},
        {29, Slot, "void", "showExtruderShiftedInfillDialog()", ""},
        {30, Slot, "void", "hideExtruderShiftedInfillDialog()", ""},
        {31, Slot, "void", "useDefaultExtruderShiftedInfillDialog()", ""},
        {32, Slot, "void", "alternateRotationPerLayerShiftedInfillDialog(int)", "state"},
        {33, Slot, "void", "onReject()", ""},
        {34, Slot, "void", "onAccept()", ""},
    };
    // clang-format on
}

// The total is 35 because moc lists a slot with a default argument twice, once with and once
// without that argument. No instance is needed, as staticMetaObject is static data.
TEST(AdvancedInfillDialogMeta, OneSignalAndThirtyFourSlotsAsDeclared)
{
    const std::vector<declaredmethods::DeclaredMethod> table = advancedInfillMethods();
    ASSERT_EQ(table.size(), 35u);
    declaredmethods::expectDeclaredMethods(AdvancedInfillDialog::staticMetaObject, table);
}

// The helpers fail where they must: a clone declared as a second slot, a string connection
// to a missing slot.
TEST(DeclaredMethodsHelper, ReportsAWrongRowAndAFailedConnection)
{
    // the default argument's clone taken for a second declaration
    static std::vector<declaredmethods::DeclaredMethod> twoDeclarations;
    twoDeclarations = advancedInfillMethods();
    // Row 8 is useDefaultExtruder without its index, which moc marks as cloned. With the flag
    // cleared, the row disagrees with the meta-object in that one property.
    twoDeclarations[8].clone = false;
    // Passes only if the statement raises exactly one non-fatal failure and its message contains
    // the given text, so a second mismatch in the table would also be noticed here.
    EXPECT_NONFATAL_FAILURE(
        declaredmethods::expectDeclaredMethods(AdvancedInfillDialog::staticMetaObject, twoDeclarations), "row.clone");
    ensureGuiApp();
    // SIGNAL and SLOT are plain strings, so a missing slot compiles and shows up only as a
    // run-time warning. The guard lives inside the statement, so its failure is raised while the
    // macro is still collecting.
    EXPECT_NONFATAL_FAILURE(
        {
            const declaredmethods::FailOnConnectWarnings connections;
            QObject sender;
            QObject::connect(&sender, SIGNAL(destroyed()), &sender, SLOT(noSuchSlot()));
        },
        "QObject::connect");
}

}  // namespace advancedinfillformtest
