// The advanced-infill dialog: its entry menu, rows, OK and Cancel, checks, the slicer record
// and the two generators.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <typeinfo>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "dialogs/AdvancedInfillDialog.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/FormCells.h"
#include "dialogs/InfillDialog.h"
#include "slicing/AdvancedInfillConfiguration.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "store/AdvancedInfillModel.h"
#include "support/GuiTestEnv.h"
#include "support/PopupMenus.h"
#include "tests/dialogs/InfillPatternFields.h"
#include "tests/store/InfillFixtures.h"
#include "ui_extruderConfiguration.h"

namespace advancedinfilltest {

QStringList rowTexts(AdvancedInfillDialog& d, int row)
{
    QStringList out;
    for (int column = 0; column < d.ui.tableWidget->columnCount(); ++column) {
        const QTableWidgetItem* item = d.ui.tableWidget->item(row, column);
        out << (item ? item->text() : QStringLiteral("<none>"));
    }
    return out;
}

// Chooses a menu entry on the table as a user does.
void choose(AdvancedInfillDialog& d, const QString& entry)
{
    // The callback in the middle is for looking at the open menu; nothing is looked at here, so it
    // is empty.
    popup::withMenu([&] { d.showContextMenu(QPoint(4, 4)); }, [](QMenu*) {}, entry);
}

// Takes the model of a freshly made ExtruderDialog and changes only the tool, so the other fields
// hold that form's defaults. It builds a widget, so the application object must exist before the
// call.
ExtruderModel extruderWithTool(const QString& tool)
{
    ExtruderDialog defaults;
    ExtruderModel m = defaults.getModel();
    m.tool = tool;
    return m;
}

// Four entries whose infill rotations are 10, 20, 30, 40 and whose tools are T0 .. T3.
AdvancedInfillModel fourEntries()
{
    AdvancedInfillModel m;
    // Rotation and tool both come from the index, so an entry can be recognised after a move or a
    // deletion: i = 2 gives rotation 30 and tool T2.
    for (int i = 0; i < 4; ++i) {
        DAOInfillModel infill = storetest::infillOfKind(1);
        infill.base.rotation = 10 * (i + 1);
        m.infillModels.append(infill);
        m.extruderModels.append(extruderWithTool(QString("T%1").arg(i)));
    }
    return m;
}

// Lists the tools of the stored model, not of the entries or the table. The three can differ
// between an accepted edit of an entry and the dialog's own OK, and several tests below depend on
// that difference.
QStringList storedTools(const AdvancedInfillDialog& d)
{
    QStringList out;
    for (const ExtruderModel& e : d.getModel().extruderModels)
        out << e.tool;
    return out;
}

// The base rotations of the stored model, in list order. The separate line sets of a grid or
// triangle infill are not included.
std::vector<double> storedRotations(const AdvancedInfillDialog& d)
{
    std::vector<double> out;
    for (const DAOInfillModel& m : d.getModel().infillModels)
        out.push_back(m.base.rotation);
    return out;
}

// The base offsets of the stored model, in list order; the shifted series steps this value.
std::vector<double> storedOffsets(const AdvancedInfillDialog& d)
{
    std::vector<double> out;
    for (const DAOInfillModel& m : d.getModel().infillModels)
        out.push_back(m.base.offset);
    return out;
}


// Gives each test a shown dialog without entries, with both generator windows already made. Tests
// that need entries call loadFour or choose "New". The tests reach straight into the dialog's
// forms and windows, so a renamed form field breaks them at compile time.
class AdvancedInfillDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureGuiApp();
        owner = std::make_unique<QWidget>();
        dialog = std::make_unique<AdvancedInfillDialog>(owner.get());
        dialog->createBouligandInfillDialog();  // the generators the tests drive
        dialog->createShiftedInfillDialog();
        dialog->window->show();
        // Lets the show events be handled before a test sends its first click.
        processEventsFor(20);
    }
    // The dialog goes before its owner: its window is a Qt child of the owner, so deleting the
    // owner first would delete that window while the dialog still points to it. The last check
    // catches an override cursor that a test's actions set and did not restore.
    void TearDown() override
    {
        dialog.reset();
        owner.reset();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // Two steps on purpose: setModel only replaces the stored list, and setGUIFromModel then
    // builds the entries and rows from it. Some tests call the first alone to make the stored list
    // and the entries differ.
    void loadFour()
    {
        dialog->setModel(fourEntries());
        dialog->setGUIFromModel();
    }
    // Declared before the dialog, so that even plain member destruction, which runs in reverse
    // order, deletes the dialog first.
    std::unique_ptr<QWidget> owner;
    std::unique_ptr<AdvancedInfillDialog> dialog;
};

// Does without the fixture, because the fixture's SetUp makes both generators and this test must
// see them absent first. It therefore calls ensureGuiApp itself before any widget is made.
TEST(AdvancedInfillDialogForm, TheWindowAndTheGeneratorForms)
{
    ensureGuiApp();
    QWidget owner;
    AdvancedInfillDialog d(&owner);
    EXPECT_EQ(d.window->parent(), &owner);
    EXPECT_EQ(d.window->windowTitle(), "Advanced Infill");
    EXPECT_EQ(d.window->size(), QSize(549, 439));
    QStringList headers;
    for (int column = 0; column < d.ui.tableWidget->columnCount(); ++column)
        headers << d.ui.tableWidget->horizontalHeaderItem(column)->text();
    EXPECT_EQ(headers, (QStringList{"Type", "Density", "Rotation", "Extrusion Width", "Tool"}));
    EXPECT_EQ(d.ui.tableWidget->contextMenuPolicy(), Qt::CustomContextMenu);

    // the generators are made when first opened, and only once
    EXPECT_EQ(d.bouligandWindow, nullptr);
    // Both pointers must be null until a show call makes the windows; the fixture's tests avoid
    // depending on this by calling the create methods up front.
    EXPECT_EQ(d.shiftedWindow, nullptr);
    d.showBouligandInfillDialog();
    d.showShiftedInfillDialog();
    ASSERT_NE(d.bouligandWindow, nullptr);
    ASSERT_NE(d.shiftedWindow, nullptr);
    EXPECT_TRUE(d.bouligandWindow->isVisible());
    // The pointer is kept to show that a second create call leaves the window alone. A rebuilt
    // window would lose what the user had typed and leave uiBouligand tied to other widgets.
    QDialog* const made = d.bouligandWindow;
    d.createBouligandInfillDialog();
    EXPECT_EQ(d.bouligandWindow, made);
    EXPECT_EQ(d.bouligandWindow->windowTitle(), "Bouligand Infill");
    // The double space is part of the label's text, so the comparison needs it as well.
    EXPECT_EQ(d.uiBouligand.label_7->text(), "Rotation Increment  per Layer (Deg.):");
    EXPECT_EQ(d.uiBouligand.rotationIncrement->text(), "30");
    EXPECT_EQ(d.uiBouligand.lineEdit->text(), "12");
    // The parents form a chain: the line form and the extruder dialog belong to the generator
    // window, which belongs to the main window. Qt deletes them along that chain.
    EXPECT_EQ(d.bouligandWindow->parent(), d.window);
    EXPECT_EQ(d.bouligandLineWindow->parent(), d.bouligandWindow);
    EXPECT_EQ(d.bouligandExtruder->parent(), d.bouligandWindow);

    EXPECT_EQ(d.shiftedWindow->windowTitle(), "Shifted Infill");
    EXPECT_EQ(d.uiShifted.shiftPerLayer->text(), "1");
    EXPECT_EQ(d.uiShifted.layers->text(), "4");
    EXPECT_FALSE(d.uiShifted.alternateRotationPerLayer->isChecked());
    EXPECT_EQ(d.uiShifted.alternateRotationAngle->text(), "90");
    // The angle and its label follow the check box: disabled while it is off, enabled as soon as
    // it is set below. The 90 stays in the field while it is disabled.
    EXPECT_FALSE(d.uiShifted.alternateRotationAngle->isEnabled());
    EXPECT_FALSE(d.uiShifted.label_3->isEnabled());
    d.uiShifted.alternateRotationPerLayer->setChecked(true);
    EXPECT_TRUE(d.uiShifted.alternateRotationAngle->isEnabled());
    EXPECT_TRUE(d.uiShifted.label_3->isEnabled());
    EXPECT_EQ(d.shiftedInfill->parent(), d.shiftedWindow);
    EXPECT_EQ(d.shiftedExtruder->parent(), d.shiftedWindow);
}

TEST_F(AdvancedInfillDialogTest, TheMenuListsItsEntriesTheDefaultOnesOnlyWithADefaultExtruder)
{
    // The expected menu is put together from parts, because the two default-extruder entries
    // appear between the common ones and the generators, and only while defaultExtruderDialog is
    // set.
    const QStringList common{"Move Up", "Move Down", "-", "New", "Delete", "Delete Selection", "Edit",
                             "Edit Extruder"};
    const QStringList generators{"-", "Bouligand Infill Generator", "Shifted Infill Generator"};
    QStringList seen;
    popup::withMenu([&] { dialog->showContextMenu(QPoint(4, 4)); }, [&](QMenu* m) { seen = popup::entries(m); });
    EXPECT_EQ(seen, common + generators);
    ExtruderDialog defaults;
    dialog->defaultExtruderDialog = &defaults;
    popup::withMenu([&] { dialog->showContextMenu(QPoint(4, 4)); }, [&](QMenu* m) { seen = popup::entries(m); });
    const QStringList withDefault{"Use Default Extruder", "Use Default Extruder for All Entries"};
    EXPECT_EQ(seen, common + withDefault + generators);
    // The local dialog dies at the end of this body, but the fixture's dialog lives on until
    // TearDown, so the pointer is cleared before it can dangle. Other tests that set it do the
    // same.
    dialog->defaultExtruderDialog = nullptr;
}

TEST_F(AdvancedInfillDialogTest, ANewRowShowsTheDefaultLineAndAnEmptyTool)
{
    int modified = 0;
    // Connected before the menu is used, so that the count covers the whole action; one "New" must
    // give one signal.
    QObject::connect(dialog.get(), &AdvancedInfillDialog::modified, [&] { ++modified; });
    choose(*dialog, "New");
    ASSERT_EQ(dialog->ui.tableWidget->rowCount(), 1);
    EXPECT_EQ(rowTexts(*dialog, 0), (QStringList{"Line", "100", "45", "0.4", ""}));
    EXPECT_EQ(dialog->ui.tableWidget->currentRow(), 0);
    EXPECT_EQ(modified, 1);
    ASSERT_EQ(dialog->entryCount(), 1);
    EXPECT_EQ(dialog->builtInfillDialog(0), nullptr);  // built when opened
    // "New" extends the stored list at once, both infills and extruders, without waiting for OK.
    // The two lists have to stay equally long, as an entry is the pair at one index.
    EXPECT_EQ(dialog->getModel().infillModels.size(), 1);
    EXPECT_EQ(dialog->getModel().extruderModels.size(), 1);

    // a grid entry shows its two rotations run together
    InfillDialog* infill = dialog->infillDialogOf(0);
    EXPECT_EQ(infill->parent(), dialog->window);
    EXPECT_EQ(infill->extruderDialog, dialog->builtExtruderDialog(0));
    // Page 1 of the stacked widget is the grid, as the row's "Grid" below shows; the page decides
    // which of the forms the row is written from.
    infill->form()->stackedWidget->setCurrentIndex(1);
    infill->forms()->uiGridHorizontal.rotation->setText("0");
    infill->forms()->uiGridVertical.rotation->setText("90");
    // The texts were set but not accepted, and the row shows them all the same, so updateEntry
    // writes from the open form rather than from an accepted model.
    dialog->updateEntry(0);
    EXPECT_EQ(rowTexts(*dialog, 0)[0], "Grid");
    EXPECT_EQ(rowTexts(*dialog, 0)[2], "H = 0 V = 90");
    // rows outside the table are ignored
    dialog->updateEntry(-1);
    // With one row, 5 lies past the end, and -1 is what currentRow gives when no cell is current.
    // There is nothing to compare: the calls pass by returning without a crash.
    dialog->updateEntry(5);
}

TEST_F(AdvancedInfillDialogTest, MovesExchangeTheRowsAndBothListsAtTheEnds)
{
    loadFour();
    QTableWidget* table = dialog->ui.tableWidget;
    const QStringList tools{"T0", "T1", "T2", "T3"};

    // At the ends a move has no neighbour to exchange with, so "Move Up" on row 0 and "Move Down"
    // on row 3 must leave the order as it was.
    table->setCurrentCell(0, 2);
    choose(*dialog, "Move Up");
    EXPECT_EQ(storedTools(*dialog), tools);
    table->setCurrentCell(3, 2);
    choose(*dialog, "Move Down");
    EXPECT_EQ(storedTools(*dialog), tools);
    EXPECT_EQ(rowTexts(*dialog, 3)[4], "T3");

    // Building this entry's dialog before the move lets the test follow it: the dialog has to
    // travel with its entry to index 1 and not stay at index 2.
    InfillDialog* second = dialog->infillDialogOf(2);
    table->setCurrentCell(2, 3);
    choose(*dialog, "Move Up");
    // Rows 1 and 2 have changed places in both stored lists: rotations 10, 20, 30, 40 become 10,
    // 30, 20, 40. Moving only one list would pair an infill with another entry's extruder.
    EXPECT_EQ(storedTools(*dialog), (QStringList{"T0", "T2", "T1", "T3"}));
    EXPECT_EQ(storedRotations(*dialog), (std::vector<double>{10, 30, 20, 40}));
    EXPECT_EQ(rowTexts(*dialog, 1)[4], "T2");
    EXPECT_EQ(rowTexts(*dialog, 2)[4], "T1");
    EXPECT_EQ(rowTexts(*dialog, 1)[2], "30");
    EXPECT_EQ(dialog->builtInfillDialog(1), second);
    EXPECT_EQ(dialog->entryExtruder(1).tool, "T2");
    // The current cell follows the moved entry and keeps its column, so a user can repeat "Move
    // Up" without selecting again.
    EXPECT_EQ(table->currentRow(), 1);
    EXPECT_EQ(table->currentColumn(), 3);

    // Moving the same entry down again undoes the exchange, which brings back T0, T1, T2, T3.
    table->setCurrentCell(1, 0);
    choose(*dialog, "Move Down");
    EXPECT_EQ(storedTools(*dialog), tools);
}

TEST_F(AdvancedInfillDialogTest, DeletionsTakeTheEntryEverywhere)
{
    loadFour();
    QTableWidget* table = dialog->ui.tableWidget;
    // Clears whatever loading left selected, so that only the cells chosen below decide what is
    // deleted.
    table->clearSelection();
    table->item(1, 0)->setSelected(true);
    table->item(3, 2)->setSelected(true);
    // A second cell of row 3: a row counts once however many of its cells are selected. Deleting
    // by cell, or from the top without adjusting the indices, would hit the wrong entries, since
    // T3 moves to index 2 once row 1 is gone.
    table->item(3, 4)->setSelected(true);
    int modified = 0;
    QObject::connect(dialog.get(), &AdvancedInfillDialog::modified, [&] { ++modified; });
    choose(*dialog, "Delete Selection");
    // One signal for the whole selection, not one for each row.
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(storedTools(*dialog), (QStringList{"T0", "T2"}));
    EXPECT_EQ(storedRotations(*dialog), (std::vector<double>{10, 30}));
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(rowTexts(*dialog, 1)[4], "T2");
    ASSERT_EQ(dialog->entryCount(), 2);
    EXPECT_EQ(dialog->entryExtruder(1).tool, "T2");

    // "Delete" goes by the current cell's row, unlike "Delete Selection". Row 0 holds T0, so T2 is
    // the one that stays.
    table->setCurrentCell(0, 1);
    choose(*dialog, "Delete");
    EXPECT_EQ(storedTools(*dialog), QStringList{"T2"});
    EXPECT_EQ(table->rowCount(), 1);
    EXPECT_EQ(dialog->entryCount(), 1);
}

TEST_F(AdvancedInfillDialogTest, CancelKeepsTheEntriesButDropsTheirAcceptedEditsOkKeepsThem)
{
    for (int i = 0; i < 3; ++i)
        choose(*dialog, "New");
    QPushButton* cancel = dialog->ui.buttonBox->button(QDialogButtonBox::Cancel);
    QPushButton* ok = dialog->ui.buttonBox->button(QDialogButtonBox::Ok);

    // Accepts an edit inside the entry's own extruder dialog. That changes the entry, but the
    // stored list keeps the old tool until the outer OK, which is what the Cancel below relies on.
    const auto acceptTool = [&](const QString& tool) {
        ExtruderDialog* e = dialog->extruderDialogOf(1);
        e->form()->tool->setText(tool);
        e->form()->buttonBox->button(QDialogButtonBox::Ok)->click();
        EXPECT_EQ(e->getModel().tool, tool);
    };
    acceptTool("T5");
    cancel->click();
    EXPECT_FALSE(dialog->window->isVisible());
    ASSERT_EQ(dialog->entryCount(), 3);
    EXPECT_EQ(dialog->ui.tableWidget->rowCount(), 3);
    // The stored list still holds the empty tool from "New", so Cancel brings that back in the
    // entry, its dialog and its row. The entry itself stays, because "New" had stored it already.
    EXPECT_EQ(dialog->entryExtruder(1).tool, "");
    EXPECT_EQ(dialog->builtExtruderDialog(1)->getModel().tool, "");
    EXPECT_EQ(rowTexts(*dialog, 1)[4], "");
    // the relink after Cancel ties the reloaded infill dialog to its own extruder
    EXPECT_EQ(dialog->builtInfillDialog(1)->extruderDialog, dialog->builtExtruderDialog(1));
    // Entry 0 was never opened, and reloading it on Cancel must not build its dialogs.
    EXPECT_EQ(dialog->builtInfillDialog(0), nullptr);

    // Cancel hid the window; it is shown again to begin a second round, this time ended with OK.
    dialog->window->show();
    acceptTool("T6");
    ok->click();
    EXPECT_EQ(storedTools(*dialog), (QStringList{"", "T6", ""}));
    // Cancel returns to the list as last stored, not as first loaded: after the OK that is T6, so
    // nothing changes here.
    cancel->click();
    EXPECT_EQ(dialog->entryExtruder(1).tool, "T6");
    EXPECT_EQ(rowTexts(*dialog, 1)[4], "T6");
}

// Every text field of the dialog, by object name.
std::map<QString, QString> fieldTexts(QWidget* dialog)
{
    // The key adds the parent's name because the forms reuse object names, such as a rotation
    // field for each grid direction. By field name alone, a later one would overwrite an earlier
    // one and a difference could go unseen.
    std::map<QString, QString> out;
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
        out[edit->objectName() + "@" + edit->parent()->objectName()] = edit->text();
    return out;
}

// Goes through real mouse and key events, so focus, validators and the signals for user edits take
// part, which setText would bypass. Ctrl+A selects the old text, so the first key typed replaces
// it. The field must be visible.
void typeInto(QLineEdit* edit, const QString& text)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

// A mouse click at the button's centre needs a shown, enabled button, while QPushButton::click,
// used in other tests, also works on a hidden window.
void clickOk(QDialogButtonBox* box)
{
    QPushButton* ok = box->button(QDialogButtonBox::Ok);
    QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
}

// Cancel after accepted edits of an entry: the opened entry keeps its dialogs, which show
// the stored list as new dialogs would; the others stay records and show the same.
TEST_F(AdvancedInfillDialogTest, CancelLoadsTheStoredEntriesIntoTheirOwnDialogs)
{
    loadFour();
    // Row 2 as loaded, kept to compare with the row after Cancel.
    const QStringList loaded = rowTexts(*dialog, 2);
    ASSERT_EQ(loaded[2], "30");

    QTableWidget* table = dialog->ui.tableWidget;
    // Item rectangles are in viewport coordinates, so the click has to go to the viewport and not
    // to the table.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualItemRect(table->item(2, 1)).center());
    ASSERT_EQ(table->currentRow(), 2);
    choose(*dialog, "Edit");
    // QPointer turns null when the dialog is deleted. The end of the test uses that to see the
    // surplus dialogs go, which a raw pointer could not show.
    QPointer<InfillDialog> infill = dialog->builtInfillDialog(2);
    ASSERT_TRUE(infill);
    // The typed keys and clicks that follow need the window on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(infill));
    typeInto(infill->form()->LineRotation, "77");
    clickOk(infill->form()->buttonBox);
    // Accepting the inner dialog updates the row at once, although the stored list still holds 30.
    EXPECT_EQ(rowTexts(*dialog, 2)[2], "77");
    choose(*dialog, "Edit Extruder");
    QPointer<ExtruderDialog> extruder = dialog->builtExtruderDialog(2);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(extruder));
    typeInto(extruder->form()->tool, "T9");
    clickOk(extruder->form()->buttonBox);
    EXPECT_EQ(rowTexts(*dialog, 2)[4], "T9");
    choose(*dialog, "Edit");  // left open over the window

    QPushButton* cancel = dialog->ui.buttonBox->button(QDialogButtonBox::Cancel);
    QTest::mouseClick(cancel, Qt::LeftButton, Qt::NoModifier, cancel->rect().center());
    EXPECT_FALSE(dialog->window->isVisible());
    ASSERT_EQ(dialog->entryCount(), 4);
    // The same pointers as before: Cancel loads the stored values into the existing dialogs
    // instead of making new ones, so pointers and connections to them stay valid.
    EXPECT_EQ(dialog->builtInfillDialog(2), infill.data()) << "the entry's infill dialog was built again";
    EXPECT_EQ(dialog->builtExtruderDialog(2), extruder.data()) << "the entry's extruder dialog was built again";
    EXPECT_FALSE(infill->isVisible());
    EXPECT_EQ(infill->extruderDialog, extruder.data());
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Only the opened entry has dialogs; reloading must not build any for the other three.
        EXPECT_EQ(dialog->builtInfillDialog(i) != nullptr, i == 2);
        // what a new pair of dialogs shows for the stored entry
        InfillDialog freshInfill;
        // The reference pair is filled in the order that matters: models and forms first, then the
        // link to the extruder, then the width. The width step reads the linked extruder dialog,
        // so it has to come last.
        freshInfill.setModel(dialog->getModel().infillModels[i]);
        freshInfill.setGUIFromModel();
        ExtruderDialog freshExtruder;
        freshExtruder.setModel(dialog->getModel().extruderModels[i]);
        freshExtruder.setGUIFromModel();
        freshInfill.setExtruderDialog(&freshExtruder);
        freshInfill.updateExtrusionWidthFromEDialog();
        // Gives forms showing the entry, also for entries that were never opened, so all four can
        // be compared with the fresh pair in the same way.
        const AdvancedInfillDialog::EntryForms shown = dialog->shownForms(i);
        freshInfill.form();  // made as the dialog opens
        EXPECT_EQ(fieldTexts(shown.infill), fieldTexts(&freshInfill));
        shown.extruder->form();  // both made as the dialog opens
        freshExtruder.form();
        EXPECT_EQ(fieldTexts(shown.extruder), fieldTexts(&freshExtruder));
        EXPECT_EQ(shown.infill->form()->stackedWidget->currentIndex(),
                  freshInfill.form()->stackedWidget->currentIndex());
        // The records agree with the forms: entry 2 has rotation 30 and T2 again, not the accepted
        // 77 and T9.
        EXPECT_EQ(dialog->entryInfill(i).base.rotation, 10 * (i + 1));
        EXPECT_EQ(dialog->entryExtruder(i).tool, QString("T%1").arg(i));
    }
    EXPECT_EQ(rowTexts(*dialog, 2), loaded);
    EXPECT_EQ(storedRotations(*dialog), (std::vector<double>{10, 20, 30, 40}));
    // The reload leaves the last row current, not row 2, which the user had clicked.
    EXPECT_EQ(table->currentRow(), 3);

    // a shorter stored list: the surplus entries go with their dialogs
    AdvancedInfillModel two = fourEntries();
    // The first two of four entries are kept, so entry 2, the only one with dialogs, falls away.
    two.infillModels = two.infillModels.mid(0, 2);
    two.extruderModels = two.extruderModels.mid(0, 2);
    dialog->setModel(two);
    dialog->setGUIFromModel();
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_EQ(dialog->entryCount(), 2);
    EXPECT_TRUE(infill.isNull());
    EXPECT_TRUE(extruder.isNull());
    EXPECT_EQ(rowTexts(*dialog, 1)[4], "T1");
}

TEST_F(AdvancedInfillDialogTest, ACheckedSwitchWithoutEntriesRefusesOkAndKeepsTheList)
{
    QCheckBox box;
    box.setChecked(true);
    dialog->advancedInfillCheckBox = &box;
    // Without setGUIFromModel the stored list holds four entries while the dialog has none. That
    // makes it visible whether a refused OK overwrites the list with nothing.
    dialog->setModel(fourEntries());  // stored, not rebuilt: no entries
    // Must exist before the click: the message box is modal, and without something to answer it
    // the click would not return.
    ModalAnswerer answerer;
    dialog->ui.buttonBox->button(QDialogButtonBox::Ok)->click();
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(answerer.boxes[0].title, "AdvancedInfill");
    EXPECT_EQ(answerer.boxes[0].text, "You did not set any infill and the AdvancedInfill checkbox is selected.");
    // The refusal keeps the four stored entries, yet the window still closes.
    EXPECT_EQ(dialog->getModel().infillModels.size(), 4);
    EXPECT_FALSE(dialog->window->isVisible());
}

// OK checks every entry, opened or not: an entry never opened whose record the checks
// refuse shows its form, which from then on is that entry's own; nothing is stored.
TEST_F(AdvancedInfillDialogTest, OkChecksEntriesNeverOpenedAndShowsTheRefusedOnesForm)
{
    AdvancedInfillModel m = fourEntries();
    m.extruderModels[2].writeSpeed = 1e30;  // a speed the extruder form refuses
    dialog->setModel(m);
    dialog->setGUIFromModel();
    ASSERT_EQ(dialog->builtExtruderDialog(2), nullptr);
    // Again only the stored list is replaced. The entries keep the refused speed while the stored
    // list has the normal one, so the check further down can tell whether OK stored anything.
    dialog->setModel(fourEntries());  // what OK would replace
    {
        ModalAnswerer answerer;
        QPushButton* ok = dialog->ui.buttonBox->button(QDialogButtonBox::Ok);
        QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
    }
    ExtruderDialog* refused = dialog->builtExtruderDialog(2);
    // Was null before OK; the check built and showed this dialog so that the user can mend the
    // value on the spot.
    ASSERT_NE(refused, nullptr);
    EXPECT_TRUE(refused->isVisible());
    EXPECT_EQ(refused->form()->tool->text(), "T2");
    // Entries that passed the check stay without an extruder dialog of their own.
    for (int i : {0, 1, 3})
        EXPECT_EQ(dialog->builtExtruderDialog(i), nullptr) << i;
    EXPECT_DOUBLE_EQ(dialog->getModel().extruderModels[2].writeSpeed, fourEntries().extruderModels[2].writeSpeed);
    // the shown form mended and accepted: the entry's record, then the list's
    typeInto(refused->form()->PrintSpeed, "1500");
    clickOk(refused->form()->buttonBox);
    // Accepting the form changes the entry's record only; the stored list follows with the next
    // OK, which must now pass without a message box.
    EXPECT_DOUBLE_EQ(dialog->entryExtruder(2).writeSpeed, 1500);
    {
        ModalAnswerer answerer;
        clickOk(dialog->ui.buttonBox);
        EXPECT_TRUE(answerer.boxes.empty());
    }
    EXPECT_DOUBLE_EQ(dialog->getModel().extruderModels[2].writeSpeed, 1500);
    EXPECT_EQ(storedTools(*dialog), (QStringList{"T0", "T1", "T2", "T3"}));
}

// Two equal entries, one opened by its Edit and accepted, one never opened, show and slice
// alike through the list's steps: the infill forms keep the width they took from their
// extruder until OK or Cancel links them again.
TEST_F(AdvancedInfillDialogTest, AnOpenedEntryAndOneNeverOpenedShowAndSliceAlike)
{
    AdvancedInfillModel m;
    for (int i = 0; i < 2; ++i) {
        m.infillModels.append(storetest::infillOfKind(1));
        ExtruderModel e = extruderWithTool("T0");
        // The extruder sets 0.5 so that the width column shows where its value comes from; the
        // steps below then change the extruder to 0.6 and to 0.4.
        e.lineWidth = 0.5;
        m.extruderModels.append(e);
    }
    dialog->setModel(m);
    dialog->setGUIFromModel();
    QTableWidget* table = dialog->ui.tableWidget;
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualItemRect(table->item(0, 1)).center());
    choose(*dialog, "Edit");
    InfillDialog* opened = dialog->builtInfillDialog(0);
    ASSERT_NE(opened, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(opened));
    clickOk(opened->form()->buttonBox);  // accepts the form as shown, its extruder's width
    ASSERT_FALSE(opened->isVisible());
    ASSERT_EQ(dialog->builtInfillDialog(1), nullptr);

    ExtruderDialog defaults;
    ExtruderModel wide = extruderWithTool("T1");
    wide.lineWidth = 0.6;
    defaults.setModel(wide);
    dialog->defaultExtruderDialog = &defaults;
    // Compares the two entries after each step, first as table rows and then as slicer objects.
    // The ASSERT leaves only this lambda, so a failed size check still lets the later steps run.
    const auto expectAlike = [&](const char* step, const QString& width) {
        SCOPED_TRACE(step);
        EXPECT_EQ(rowTexts(*dialog, 0), rowTexts(*dialog, 1));
        EXPECT_EQ(rowTexts(*dialog, 1)[3], width);
        AdvancedInfillConfiguration fill;
        dialog->setAdvancedInfillConfiguration(&fill, 0.2);
        ASSERT_EQ(fill.infills.size(), 2u);
        EXPECT_EQ(infilltest::patternFields(fill.infills[0].get()), infilltest::patternFields(fill.infills[1].get()));
        EXPECT_EQ(fill.extruders[0]->tool, fill.extruders[1]->tool);
        EXPECT_DOUBLE_EQ(fill.extruders[0]->lineWidth, fill.extruders[1]->lineWidth);
        // Neither showing nor slicing may build the dialog of the entry that was never opened;
        // otherwise the later steps would compare two opened entries.
        EXPECT_EQ(dialog->builtInfillDialog(1), nullptr);
    };
    expectAlike("loaded", "0.5");
    {
        ModalAnswerer answerer({QMessageBox::Yes});
        choose(*dialog, "Use Default Extruder for All Entries");
    }
    EXPECT_EQ(dialog->entryExtruder(1).tool, "T1");
    // The extruder is now T1 with 0.6, but the width column still says 0.5, because nothing has
    // linked the forms again.
    expectAlike("default extruder", "0.5");
    clickOk(dialog->ui.buttonBox);
    // OK linked the forms to their extruders, so 0.6 arrives in both rows and both infills.
    expectAlike("OK", "0.6");
    dialog->window->show();
    {
        ModalAnswerer answerer({QMessageBox::Yes});
        defaults.setModel(extruderWithTool("T2"));  // 0.4 mm
        choose(*dialog, "Use Default Extruder for All Entries");
    }
    // the default extruder is stored at once: Cancel keeps it and links both entries to it
    QPushButton* cancel = dialog->ui.buttonBox->button(QDialogButtonBox::Cancel);
    QTest::mouseClick(cancel, Qt::LeftButton, Qt::NoModifier, cancel->rect().center());
    expectAlike("Cancel", "0.4");
    EXPECT_EQ(dialog->entryExtruder(1).tool, "T2");
    dialog->defaultExtruderDialog = nullptr;
}

TEST_F(AdvancedInfillDialogTest, TheDefaultExtruderGoesIntoTheCurrentEntryOrIntoAll)
{
    loadFour();
    ExtruderDialog defaults;
    defaults.setModel(extruderWithTool("T9"));
    // Typed into the default form but never accepted. The copies must come from its model, T9, and
    // not from the text on screen.
    defaults.form()->tool->setText("not accepted");
    dialog->defaultExtruderDialog = &defaults;

    // With a current row, "Use Default Extruder" changes that entry alone: T2 becomes T9 and the
    // neighbours stay.
    dialog->ui.tableWidget->setCurrentCell(2, 0);
    choose(*dialog, "Use Default Extruder");
    EXPECT_EQ(storedTools(*dialog), (QStringList{"T0", "T1", "T9", "T3"}));
    EXPECT_EQ(dialog->shownForms(2).extruder->form()->tool->text(), "T9");
    EXPECT_EQ(rowTexts(*dialog, 2)[4], "T9");

    defaults.setModel(extruderWithTool("T8"));
    // Without a current item, the same menu entry writes the default extruder into all four
    // entries, and does so without a question.
    dialog->ui.tableWidget->setCurrentItem(nullptr);
    ASSERT_EQ(dialog->ui.tableWidget->currentRow(), -1);
    choose(*dialog, "Use Default Extruder");
    EXPECT_EQ(storedTools(*dialog), (QStringList{"T8", "T8", "T8", "T8"}));

    // the question for all entries: No keeps them, Yes copies
    defaults.setModel(extruderWithTool("T7"));
    {
        // The answers are given in advance, one for each expected box; the size check shows that
        // exactly one question was asked.
        ModalAnswerer answerer({QMessageBox::No});
        choose(*dialog, "Use Default Extruder for All Entries");
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "Use default extruder for all entries");
        EXPECT_EQ(answerer.boxes[0].text, "Are you sure to use the default extruder ?");
    }
    EXPECT_EQ(storedTools(*dialog), (QStringList{"T8", "T8", "T8", "T8"}));
    {
        ModalAnswerer answerer({QMessageBox::Yes});
        choose(*dialog, "Use Default Extruder for All Entries");
    }
    EXPECT_EQ(storedTools(*dialog), (QStringList{"T7", "T7", "T7", "T7"}));
    dialog->defaultExtruderDialog = nullptr;
}

TEST_F(AdvancedInfillDialogTest, EachFillGivesNewListsOfTheEntryCount)
{
    loadFour();
    AdvancedInfillConfiguration first;
    dialog->setAdvancedInfillConfiguration(&first, 0.2);
    AdvancedInfillConfiguration second;
    // After this assignment second starts out with first's objects. The inequalities below then
    // prove that the fill made new ones instead of changing those that first still uses.
    second = first;  // refilling empties what it held
    dialog->setAdvancedInfillConfiguration(&second, 0.2);
    // Four and not eight: a fill replaces the lists and does not append to them.
    ASSERT_EQ(second.infills.size(), 4u);
    ASSERT_EQ(second.extruders.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NE(second.infills[i], first.infills[i]);
        EXPECT_NE(second.extruders[i], first.extruders[i]);
        EXPECT_EQ(second.extruders[i]->tool, QString("T%1").arg(i).toStdString());
    }
}

TEST_F(AdvancedInfillDialogTest, TheDialogsFillEqualsTheStoresFillOfItsModel)
{
    // One entry for each infill kind from 1 to 8, so the comparison covers eight patterns at once.
    // Kind k becomes entry k - 1.
    for (qlonglong kind = 1; kind <= 8; ++kind) {
        dialog->menuNew();
        const int last = dialog->entryCount() - 1;
        InfillDialog* infill = dialog->infillDialogOf(last);
        // the widths of the entry's extruder, which OK hands to the infill forms again
        DAOInfillModel model = storetest::infillOfKind(kind);
        for (DAOInfillBaseConfData* b : {&model.base, &model.gridHorizontal, &model.gridVertical,
                                         &model.triangleHorizontal, &model.triangleVertical, &model.triangleClosing})
            b->extrusionWidth = 0.4;
        // and distances whose densities convert back exactly (radii in tenths of a millimetre)
        model.lineDistance = model.zigZagDistance = model.roundZigZagDistance = 2.0;
        model.concentricDistance = model.gridHorizontalDistance = model.triangleHorizontalDistance = 4.0;
        model.gridVerticalDistance = model.triangleVerticalDistance = model.triangleClosingDistance = 8.0;
        model.hexRadius = 2.0;
        model.strongHexRadius = 3.0;
        infill->setModel(model);
        infill->setGUIFromModel();
        ExtruderDialog* extruder = dialog->extruderDialogOf(last);
        // Odd kinds get T0 and even kinds T1. As entry i has kind i + 1, even indices must show T0
        // later on.
        extruder->form()->tool->setText(kind % 2 ? "T0" : "T1");
        extruder->form()->NozzleDiameter->setText(kind % 2 ? "0.4" : "0.35");
        // Takes the form's texts into the extruder model without clicking its OK.
        extruder->setModelFromGUI();
    }
    // each infill form as its linked extruder leaves it, accepted
    dialog->updateExtruders();
    for (int i = 0; i < dialog->entryCount(); ++i)
        dialog->builtInfillDialog(i)->setModelFromGUI();
    dialog->ui.buttonBox->button(QDialogButtonBox::Ok)->click();
    ASSERT_EQ(dialog->getModel().infillModels.size(), 8);

    // Both routes start from the same data: one goes through the dialog, the other through the
    // stored model's own SetSlicerConfiguration.
    AdvancedInfillConfiguration fromDialog;
    dialog->setAdvancedInfillConfiguration(&fromDialog, 0.15);
    AdvancedInfillConfiguration fromStore;
    dialog->getModel().SetSlicerConfiguration(fromStore, 0.15);
    ASSERT_EQ(fromDialog.infills.size(), 8u);
    ASSERT_EQ(fromStore.infills.size(), 8u);
    ASSERT_EQ(fromStore.extruders.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const InfillBase2D* a = fromDialog.infills[i].get();
        const InfillBase2D* b = fromStore.infills[i].get();
        // Stops before the dereferences below; typeid on a null pointer's target would throw.
        ASSERT_TRUE(a && b);
        // Compares the concrete classes, since patternFields is given base-class pointers.
        EXPECT_EQ(typeid(*a), typeid(*b));
        EXPECT_EQ(infilltest::patternFields(a), infilltest::patternFields(b));
        const GCodeExtruder& e = *fromDialog.extruders[i];
        const GCodeExtruder& f = *fromStore.extruders[i];
        EXPECT_EQ(e.tool, f.tool);
        EXPECT_EQ(e.tool, i % 2 ? "T1" : "T0");
        EXPECT_DOUBLE_EQ(e.nozzleSize, f.nozzleSize);
        EXPECT_DOUBLE_EQ(e.lineWidth, f.lineWidth);
        EXPECT_DOUBLE_EQ(e.layerThickness, f.layerThickness);
        EXPECT_EQ(e.writeSpeed, f.writeSpeed);
        EXPECT_DOUBLE_EQ(e.temperature, f.temperature);
    }
}

// An entry the stored list gives no extruder for, and one Cancel right after "New", both
// print with the extruder form's defaults.
TEST_F(AdvancedInfillDialogTest, EntriesWithoutAStoredExtruderTakeTheFormDefaults)
{
    // Two fields are checked as a sign that the record came from the extruder form's defaults and
    // is not just an empty one.
    const auto expectDefaults = [](const ExtruderModel& m) {
        EXPECT_DOUBLE_EQ(m.nozzleSize, 0.4);
        EXPECT_DOUBLE_EQ(m.writeSpeed, 3000);
    };
    choose(*dialog, "New");
    dialog->ui.buttonBox->button(QDialogButtonBox::Cancel)->click();
    ASSERT_EQ(dialog->entryCount(), 1);
    expectDefaults(dialog->entryExtruder(0));
    // The stored list must hold the defaults as well, because Cancel reads it back and a later
    // fill depends on it.
    expectDefaults(dialog->getModel().extruderModels[0]);
    EXPECT_EQ(dialog->extruderDialogOf(0)->form()->PrintSpeed->text(), "3000");

    AdvancedInfillModel m;
    for (int i = 0; i < 3; ++i)
        m.infillModels.append(storetest::infillOfKind(1));
    // Three infills but only two extruders: entry 2 has no partner in the list.
    for (int i = 0; i < 2; ++i)
        m.extruderModels.append(extruderWithTool(QString("T%1").arg(i)));
    dialog->setModel(m);
    dialog->setGUIFromModel();
    ASSERT_EQ(dialog->entryCount(), 3);
    EXPECT_EQ(dialog->getModel().infillModels.size(), 3);
    // Loading fills the shorter list up, so infills and extruders are again paired index by index,
    // and the two extruders that were given keep their tools.
    ASSERT_EQ(dialog->getModel().extruderModels.size(), 3);
    expectDefaults(dialog->entryExtruder(2));
    expectDefaults(dialog->getModel().extruderModels[2]);
    EXPECT_EQ(dialog->extruderDialogOf(2)->form()->NozzleDiameter->text(), "0.4");
    EXPECT_EQ(dialog->getModel().extruderModels[1].tool, "T1");
}

// Each layer is turned by one increment more than the layer before, starting at 0: layer k gets k
// times the increment. With 45, the twelfth layer is 11 * 45 = 495 and must stay 495, not 135.
TEST_F(AdvancedInfillDialogTest, BouligandAccumulatesTheIncrementWithoutWrap)
{
    struct Case {
        const char* increment;
        double twelfth;
    };
    for (const Case& c : {Case{"30", 330}, Case{"45", 495}}) {
        SCOPED_TRACE(c.increment);
        // Starts each case from an empty list, so that the count of 12 belongs to this case alone.
        dialog->setModel(AdvancedInfillModel());
        dialog->setGUIFromModel();
        dialog->uiBouligand.rotationIncrement->setText(c.increment);
        dialog->uiBouligand.lineEdit->setText("12");
        // the extruder form as shown, not accepted
        dialog->bouligandExtruder->form()->PrintSpeed->setText("2000");
        dialog->generateBouligandInfillDialog();
        const std::vector<double> rotations = storedRotations(*dialog);
        ASSERT_EQ(rotations.size(), 12u);
        for (int k = 0; k < 12; ++k)
            EXPECT_DOUBLE_EQ(rotations[k], k * std::stod(c.increment));
        EXPECT_DOUBLE_EQ(rotations[11], c.twelfth);
        const AdvancedInfillModel m = dialog->getModel();
        ASSERT_EQ(m.extruderModels.size(), 12);
        EXPECT_DOUBLE_EQ(m.extruderModels[5].writeSpeed, 2000);
        // The remaining checks take samples from the middle of the series: kind 1 is the line
        // infill, and a width of 0.4 at a distance of 1 gives the 40 in the density column.
        EXPECT_EQ(m.infillModels[3].base.kind, 1);
        EXPECT_DOUBLE_EQ(m.infillModels[3].lineDistance, 1);
        EXPECT_DOUBLE_EQ(m.infillModels[3].base.extrusionWidth, 0.4);
        EXPECT_EQ(rowTexts(*dialog, 1)[0], "Line");
        EXPECT_EQ(rowTexts(*dialog, 1)[2], c.increment);
        EXPECT_EQ(rowTexts(*dialog, 1)[1], "40");
        EXPECT_EQ(dialog->entryInfill(1).base.rotation, std::stod(c.increment));
    }
}

TEST_F(AdvancedInfillDialogTest, GeneratorChecksRunBeforeTheFirstEntry)
{
    // One entry exists beforehand, so a refused generator that cleared the list or added to it
    // would show up as a count other than 1.
    dialog->menuNew();
    struct Case {
        bool shifted;
        const char* increment;  // Bouligand increment or shifted shift
        const char* layers;
        const char* angle;      // shifted only
        const char* message;
    };
    const char* positive = "Number of layers must be strictly positive";
    // Each case has one bad value among valid ones, so the message names the field at fault. "2.5"
    // layers is a number but not a whole one and gets the message for 0 and -1, whereas "x" gets
    // the one for text that is no number. A shift of 0 is refused together with tiny ones.
    const Case cases[] = {
        {false, "30", "0", "", positive},
        {false, "30", "-1", "", positive},
        {false, "30", "2.5", "", positive},
        {false, "30", "x", "", "A number is expected for the layer increment."},
        {false, "y", "12", "", "A number is expected for the rotation increment."},
        {true, "0.00000001", "4", "90", "Shift per Layer is way too small"},
        {true, "0", "4", "90", "Shift per Layer is way too small"},
        {true, "1", "4", "z", "A number is expected for alternate rotation"},
        {true, "1", "2.5", "90", positive},
        {true, "1", "q", "90", "A number is expected for the layers"},
        {true, "s", "4", "90", "A number is expected for the shift per layer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.increment) + " " + c.layers + " " + c.angle);
        // A new answerer for each case, so that the box count starts at zero again.
        ModalAnswerer answerer;
        if (c.shifted) {
            dialog->uiShifted.shiftPerLayer->setText(c.increment);
            dialog->uiShifted.layers->setText(c.layers);
            dialog->uiShifted.alternateRotationAngle->setText(c.angle);
            dialog->generateShiftedInfillDialog();
        } else {
            dialog->uiBouligand.rotationIncrement->setText(c.increment);
            dialog->uiBouligand.lineEdit->setText(c.layers);
            dialog->generateBouligandInfillDialog();
        }
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
        EXPECT_EQ(answerer.boxes[0].title, c.shifted ? "Shifted Infill" : "Bouligand Infill");
        EXPECT_EQ(answerer.boxes[0].text, c.message);
        EXPECT_EQ(dialog->getModel().infillModels.size(), 1);
        EXPECT_EQ(dialog->entryCount(), 1);
        // A refusal must not leave a wait cursor behind.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// The parent and text of the message box that `run` opens; the box is closed at once.
struct OpenedBox {
    // Stays null if no box opens, so the comparison with the generator window then fails instead
    // of passing by chance.
    QWidget* parent = nullptr;
    QString text;
};
// A modal box blocks run() in its own event loop, so the box can only be looked at from inside
// that loop. The timer does this: every 10 ms it looks for an active message box, notes parent and
// text, and closes it so that run() returns.
OpenedBox boxOpenedBy(const std::function<void()>& run)
{
    OpenedBox seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The cast gives null for no modal widget and for one that is not a message box, so the
        // timer just tries again.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen.parent = box->parentWidget();
            seen.text = box->text();
            box->done(QMessageBox::Ok);
        }
    });
    poll.start(10);
    run();
    return seen;
}

TEST_F(AdvancedInfillDialogTest, GeneratorsRefuseMoreEntriesThanLayersAndSpeakOnTheirWindow)
{
    struct Case {
        bool shifted;
        const char* layers;
        bool tooMany;
    };
    // 1001 is the first count above the limit of 1000. Its message must name the limit, while 0
    // and -3 are refused with a text that does not mention it.
    const Case cases[] = {
        {false, "0", false}, {false, "1001", true}, {false, "10000", true},
        {true, "-3", false}, {true, "1001", true},  {true, "10000", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shifted ? "shifted " : "Bouligand ") + c.layers);
        QDialog* generator = c.shifted ? dialog->shiftedWindow : dialog->bouligandWindow;
        QPushButton* generate = c.shifted ? dialog->uiShifted.generateButton : dialog->uiBouligand.generateButton;
        if (c.shifted) {
            dialog->showShiftedInfillDialog();
            // The other fields get valid values, so only the number of layers can be the reason
            // for a refusal.
            dialog->uiShifted.shiftPerLayer->setText("1");
            dialog->uiShifted.alternateRotationAngle->setText("90");
            dialog->uiShifted.layers->setText(c.layers);
        } else {
            dialog->showBouligandInfillDialog();
            dialog->uiBouligand.rotationIncrement->setText("1");
            dialog->uiBouligand.lineEdit->setText(c.layers);
        }
        // The button is clicked with the mouse this time, so its window has to be on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(generator));
        const OpenedBox box = boxOpenedBy(
            [&] { QTest::mouseClick(generate, Qt::LeftButton, Qt::NoModifier, generate->rect().center()); });
        EXPECT_EQ(box.parent, generator);  // centred on the window the user works in
        EXPECT_EQ(box.text.contains("1000"), c.tooMany) << box.text.toStdString();
        // No entries existed before, so a refused series leaves both counts at 0.
        EXPECT_EQ(dialog->entryCount(), 0);
        EXPECT_EQ(dialog->getModel().infillModels.size(), 0);
        // Hidden again, so that the next case shows its own generator afresh.
        generator->hide();
    }
}

TEST_F(AdvancedInfillDialogTest, ShiftedSeriesStepTheOffsetAndAlternateTheRotation)
{
    struct Case {
        const char* shift;
        bool alternate;
        std::vector<double> offsets;
        std::vector<double> rotations;  // added to the base rotation
    };
    // Without alternation, layer k has offset k * shift: -0.5 gives -1.5 for k = 3, and negative
    // shifts are allowed. With alternation, two layers share an offset and the second is turned by
    // the angle: k = 3 has offset 1 and rotation 15 + 90 = 105.
    const Case cases[] = {
        {"1", false, {0, 1, 2, 3}, {0, 0, 0, 0}},
        {"1", true, {0, 0, 1, 1}, {0, 90, 0, 90}},
        {"-0.5", false, {0, -0.5, -1, -1.5}, {0, 0, 0, 0}},
    };
    DAOInfillModel base = storetest::infillOfKind(1);
    // An offset of 0 makes the expected offsets the plain steps; the rotation of 15 shows that the
    // angle is added to the base and does not replace it.
    base.base.offset = 0;
    base.base.rotation = 15;
    dialog->shiftedInfill->setModel(base);
    dialog->shiftedInfill->setGUIFromModel();
    dialog->shiftedExtruder->setModel(extruderWithTool("T4"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shift);
        dialog->setModel(AdvancedInfillModel());
        dialog->setGUIFromModel();
        dialog->uiShifted.shiftPerLayer->setText(c.shift);
        dialog->uiShifted.layers->setText("4");
        dialog->uiShifted.alternateRotationPerLayer->setChecked(c.alternate);
        dialog->generateShiftedInfillDialog();
        // Exact comparison works here, as multiples of 0.5 and whole degrees have exact binary
        // values.
        EXPECT_EQ(storedOffsets(*dialog), c.offsets);
        std::vector<double> added;
        for (double r : storedRotations(*dialog))
            added.push_back(r - 15);
        EXPECT_EQ(added, c.rotations);
        EXPECT_EQ(storedTools(*dialog), (QStringList{"T4", "T4", "T4", "T4"}));
        ASSERT_EQ(dialog->entryCount(), 4);
        EXPECT_DOUBLE_EQ(dialog->entryInfill(3).base.offset, c.offsets[3]);
        EXPECT_EQ(rowTexts(*dialog, 3)[4], "T4");
    }
}

TEST_F(AdvancedInfillDialogTest, AShiftedGridSeriesKeepsItsLineSets)
{
    // Kind 2 is the grid, whose two line sets have offsets and rotations of their own beside the
    // base.
    const DAOInfillModel grid = storetest::infillOfKind(2);
    dialog->shiftedInfill->setModel(grid);
    dialog->shiftedInfill->setGUIFromModel();
    dialog->uiShifted.layers->setText("3");
    dialog->generateShiftedInfillDialog();
    ASSERT_EQ(dialog->entryCount(), 3);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const DAOInfillModel m = dialog->getModel().infillModels[k];
        // The shift per layer keeps the form's initial 1, so entry k lies k above the base offset.
        // Only the base moves; both line sets keep their values in each entry.
        EXPECT_DOUBLE_EQ(m.base.offset, grid.base.offset + k);
        EXPECT_DOUBLE_EQ(m.gridHorizontal.offset, grid.gridHorizontal.offset);
        EXPECT_DOUBLE_EQ(m.gridVertical.rotation, grid.gridVertical.rotation);
        EXPECT_DOUBLE_EQ(m.gridVerticalDistance, grid.gridVerticalDistance);
        EXPECT_EQ(rowTexts(*dialog, k)[0], "Grid");
        EXPECT_EQ(rowTexts(*dialog, k)[2], "H = 0 V = 90");
    }
}

TEST_F(AdvancedInfillDialogTest, TheGeneratorsAskBeforeTakingTheDefaultExtruder)
{
    ExtruderDialog defaults;
    defaults.setModel(extruderWithTool("T9"));
    dialog->defaultExtruderDialog = &defaults;
    // The member pointer lets both generators go through the same steps, each with the extruder
    // dialog that its question is about.
    struct Case {
        ExtruderDialog* target;
        void (AdvancedInfillDialog::*ask)();
    };
    for (const Case& c : {Case{dialog->bouligandExtruder, &AdvancedInfillDialog::useDefaultExtruderBouligandInfillDialog},
                          Case{dialog->shiftedExtruder, &AdvancedInfillDialog::useDefaultExtruderShiftedInfillDialog}}) {
        {
            ModalAnswerer answerer({QMessageBox::No});
            (dialog.get()->*c.ask)();
            ASSERT_EQ(answerer.boxes.size(), 1u);
            EXPECT_EQ(answerer.boxes[0].title, "Use default extruder");
            EXPECT_EQ(answerer.boxes[0].text, "Are you sure to use the default extruder ?");
        }
        // After No, the generator's extruder still has its empty tool. After Yes, both its model
        // and its form must show T9.
        EXPECT_EQ(c.target->getModel().tool, "");
        {
            ModalAnswerer answerer({QMessageBox::Yes});
            (dialog.get()->*c.ask)();
        }
        EXPECT_EQ(c.target->getModel().tool, "T9");
        EXPECT_EQ(c.target->form()->tool->text(), "T9");
    }
    dialog->defaultExtruderDialog = nullptr;
}

// Density is width / distance * 100, so 0.5 / 2 gives 25 percent. The other way, 50 percent of the
// same width gives a distance of 0.5 / 0.5 = 1. Each update method reads one field and writes the
// other, so the one just set is the input.
TEST_F(AdvancedInfillDialogTest, TheBouligandLineFormsDensityAndDistance)
{
    Ui_lineInfillDialog& f = dialog->uiBouligandLine;
    f.extrusionWidth->setText("0.5");
    f.distance->setText("2");
    dialog->updatePercentageBouligand();
    EXPECT_EQ(f.percentage->text(), "25");
    f.percentage->setText("50");
    dialog->updateDistanceBouligand();
    EXPECT_EQ(f.distance->text(), "1");
}

TEST_F(AdvancedInfillDialogTest, PicturesOfTheWindowAndBothGenerators)
{
    // Rows are loaded first so that the picture shows a filled table. The checks only ask that an
    // image is not blank; what it shows is not compared.
    loadFour();
    dialog->ui.tableWidget->resizeColumnsToContents();
    EXPECT_TRUE(formcells::notBlank(saveWindowPng(dialog->window, "advanced-infill-dialog")));
    dialog->showBouligandInfillDialog();
    EXPECT_TRUE(formcells::notBlank(saveWindowPng(dialog->bouligandWindow, "advanced-infill-bouligand")));
    dialog->showShiftedInfillDialog();
    EXPECT_TRUE(formcells::notBlank(saveWindowPng(dialog->shiftedWindow, "advanced-infill-shifted")));
}

}  // namespace advancedinfilltest
