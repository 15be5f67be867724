/*
 * Checks the adaptive slicing dialog itself: its form and slot order, its title, the rules for the
 * angle ranges, the editing of the two range tables, its context menus and what it selects at
 * start. Most tests fill the top or bottom table through appendRow, call the dialog's method
 * directly and then read the cells, the current cell and the modified flag. Messages are collected
 * by a ModalAnswerer that must exist before the call, as a box would otherwise block the test. The
 * start test builds further dialogs of its own, because the stored default is read while a dialog
 * is being made.
 */
#include <gtest/gtest.h>

#include <Ogre.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "adaptive/AdaptiveProfileTable.h"
#include "adaptive/AdaptiveTestFixture.h"
#include "support/PopupMenus.h"
#include "tables/ProfileTables.h"
#include "support/LogCapture.h"

using namespace adaptivetest;

namespace {

class AdaptiveSliceDialogTest : public AdaptiveWindowTest {
protected:
    AdaptiveSliceDialogTest() : AdaptiveWindowTest("adaptive-dialog") {}
};

TEST_F(AdaptiveSliceDialogTest, FormTabsColumnsAndSlotOrder)
{
    EXPECT_EQ(dialog->objectName(), "adaptiveSlicer");
    EXPECT_EQ(dialog->ui.tabWidget->count(), 4);
    EXPECT_EQ(dialog->ui.tabWidget->tabText(dialog->ui.tabWidget->currentIndex()), "Adaptive");
    EXPECT_EQ(dialog->ui.tabWidget->tabText(0), "Profile");
    EXPECT_NE(dialog->findChild<QVBoxLayout*>("verticalLayout_4"), nullptr);
    for (QTableWidget* table : {dialog->ui.topRanges, dialog->ui.bottomRanges}) {
        EXPECT_EQ(table->columnCount(), 7);
        // Columns 0 to 3 show from, to, height and profile text; 4 to 6 carry the keys of the
        // printer, bundle and quick profile and stay hidden.
        for (int column = 0; column < 7; ++column)
            EXPECT_EQ(table->isColumnHidden(column), column >= 4) << column;
    }
    // the viewer's dialog takes its material from the preferences; the default, and what
    // an empty name gives, is "Template/Grey30"
    EXPECT_FALSE(dialog->rangeMaterial().empty());
    {
        AdaptiveSliceDialog bare;
        EXPECT_EQ(bare.rangeMaterial(), "Template/Grey30");
    }
    dialog->setRangeMaterial("BaseWhite");
    EXPECT_EQ(dialog->rangeMaterial(), "BaseWhite");
    dialog->setRangeMaterial("");
    EXPECT_EQ(dialog->rangeMaterial(), "Template/Grey30");
    // The name alone is not enough: the material must also be registered with Ogre under it.
    EXPECT_TRUE(Ogre::MaterialManager::getSingleton().resourceExists("Template/Grey30"));
    EXPECT_TRUE(dialog->ui.applyCfgAllMeshes->isChecked());
    EXPECT_FALSE(dialog->ui.cfgTreeMeshes->isEnabled());
    EXPECT_EQ(dialog->ui.progressBar->maximum(), 10);

    // The slots in declaration order, written as Qt's normalized signatures without spaces or
    // const references. indexOfSlot finds a slot only when the text matches that form.
    const char* slotNames[] = {"onLoadProfile()", "Profile_Load(QSqlDatabase&,qulonglong,QCryptographicHash&,bool)",
                           "onSaveProfile()",
                           "SaveProfile_Insert(QSqlDatabase&,QString,QString,qulonglong&,QCryptographicHash&)",
                           "onSetFirstLayerProfile()", "onGenerateDetailedSlicerProfile()", "onSlice()",
                           "setModified(bool)", "setModified()", "createSliceDialog()", "showSliceDialog()",
                           "createActions()", "topRangesContextMenu(QPoint)", "bottomRangesContextMenu(QPoint)",
                           "add(QTableWidget*)", "remove(QTableWidget*)", "check(QTableWidget*)",
                           "onDebugTopFaces(int)", "onDebugBottomFaces(int)", "onDebugTopRanges(int)",
                           "onDebugBottomRanges(int)", "onShowRanges(int)", "onUpdateFirstLayerProfile()",
                           "createAdaptiveSliceDialogTitle()", "updateAdaptiveSliceDialogTitle()",
                           "updateAdaptiveSliceDialogTitle(QString)", "onSetRangeMaterial()", "onMaterialOK()",
                           "onMaterialCancel()", "onMaterialChangeMaterial(QListWidgetItem*)", "updateShowRanges()",
                           "updateRangesLayerPlanes()", "attachDetailedSlicerProfiles2()",
                           "duplicateRange(QTableWidget*,QTableWidget*)", "checkAll()"};
    const QMetaObject* meta = dialog->metaObject();
    int previous = -1;
    for (const char* slot : slotNames) {
        const int index = meta->indexOfSlot(slot);
        // Each index must lie above the one before. An unknown slot gives -1 and fails here too,
        // since `previous` starts at -1.
        EXPECT_GT(index, previous) << slot;
        previous = index;
    }
    // 35 rising indices that end at 34, counted from the class's own first method, leave no room
    // for a gap: a signal or slot added before checkAll() breaks this.
    EXPECT_EQ(previous - meta->methodOffset(), 34);
}

TEST_F(AdaptiveSliceDialogTest, TitleNamesTheSelectionAndTheReadOnlyMode)
{
    dialog->adaptiveProfileTable->clearSelection();
    // Qt replaces the "[*]" by an asterisk while the window is marked as modified, so the
    // placeholder has to be in each form of the title.
    EXPECT_EQ(dialog->createAdaptiveSliceDialogTitle(), "Adaptive Slicer[*]");
    dialog->readOnly = true;
    EXPECT_EQ(dialog->createAdaptiveSliceDialogTitle(), "Adaptive Slicer - read only mode[*]");
    dialog->readOnly = false;
    dialog->printerTable->selectRecord(1);
    dialog->printerConfTable->selectRecord(1);
    // Profile 7 is selected after its printer and bundle, and the three together give the title's
    // path "B1 N1/C1/A7".
    dialog->adaptiveProfileTable->selectRecord(7);
    EXPECT_EQ(dialog->createAdaptiveSliceDialogTitle(), "Adaptive Slicer : B1 N1/C1/A7[*]");
    // The create method only returns the text; the window's title changes with this call.
    dialog->updateAdaptiveSliceDialogTitle();
    EXPECT_EQ(dialog->windowTitle(), "Adaptive Slicer : B1 N1/C1/A7[*]");
}

// One table row as the user would type it. The values are texts because the rules have to read
// them from the cells; `profile` false leaves the row without a quick profile.
struct Row {
    const char* from;
    const char* to;
    const char* height;
    bool profile;
};
// One table and its expected outcome. When `message` is empty, `row` and `column` are not looked
// at.
struct RuleCase {
    const char* name;
    std::vector<Row> rows;
    const char* message;  // empty: the table passes
    int row, column;      // the selected cell after a failure
};

TEST_F(AdaptiveSliceDialogTest, RulesShowOneMessageAndSelectTheCell)
{
    // Where a row breaks two rules, the expected message shows which is tested first: 90 to 95
    // breaks the limits on From and To, and From is reported. Neighbours are compared by
    // thousandths, so 45 and 45.0004 join while 45 and 45.001 leave a gap. The end gets no such
    // rounding: 89.9999 is not accepted as 90.
    const RuleCase cases[] = {
        {"negative from", {{"-1", "90", "0.2", true}}, "From is negative, it should always be positive or zero", 0, 0},
        {"negative to", {{"0", "-5", "0.2", true}}, "To is negative, it should always be positive", 0, 1},
        {"from equals to", {{"45", "45", "0.2", true}}, "From cannot be greater than To", 0, 0},
        {"zero height", {{"0", "90", "0", true}}, "LayerHeight cannot be zero or negative", 0, 2},
        // a height below a micrometre would never end the sweep
        {"tiny height", {{"0", "90", "0.0005", true}}, "LayerHeight cannot be below 0.001 mm", 0, 2},
        {"from at 90", {{"90", "95", "0.1", true}}, "From cannot be >= 90.0", 0, 0},
        {"added past 90", {{"0", "85", "0.2", true}, {"85", "95", "0.1", true}}, "To cannot be > 90.0", 1, 1},
        {"gap", {{"0", "45", "0.2", true}, {"45.001", "90", "0.1", true}},
         "From of the layer must be equal to the To of the previous layer", 1, 0},
        {"same thousandth", {{"0", "45", "0.2", true}, {"45.0004", "90", "0.1", true}}, "", 0, 0},
        {"last below 90", {{"0", "89.9999", "0.2", true}}, "Last to item must be equal to 90", 0, 1},
        // a single row gets every rule too
        {"single row short", {{"0", "45", "0.2", true}}, "Last to item must be equal to 90", 0, 1},
        {"single row no profile", {{"0", "90", "0.2", false}}, "Profile not set for the selected record", 0, 0},
        {"second row no profile", {{"0", "45", "0.2", true}, {"45", "90", "0.1", false}},
         "Profile not set for the selected record", 1, 0},
        // sorted by value, not by text: "5" before "45"
        {"typed out of order", {{"45", "90", "0.2", true}, {"5", "45", "0.1", true}}, "", 0, 0},
    };
    QTableWidget* table = dialog->ui.topRanges;
    for (const RuleCase& c : cases) {
        table->setRowCount(0);
        // Clears the current cell so that a position left by the case before cannot satisfy the
        // check of row and column.
        table->setCurrentItem(nullptr);
        for (const Row& r : c.rows)
            appendRow(table, r.from, r.to, r.height, r.profile);
        // A new answerer for each case makes its box count belong to that case alone.
        ModalAnswerer answerer;
        const bool passed = dialog->check(table);
        EXPECT_EQ(passed, std::string(c.message).empty()) << c.name;
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(answerer.boxes.empty()) << c.name;
            continue;
        }
        // Ends the test if the count is wrong, because the next lines read the first box.
        ASSERT_EQ(answerer.boxes.size(), 1u) << c.name;
        EXPECT_EQ(answerer.boxes[0].title, "Adaptive Slicer") << c.name;
        EXPECT_EQ(answerer.boxes[0].text, c.message) << c.name;
        EXPECT_EQ(table->currentRow(), c.row) << c.name;
        EXPECT_EQ(table->currentColumn(), c.column) << c.name;
    }
    // the sort left the rows in ascending order
    table->setRowCount(0);
    // The rows go in backwards. Sorted as text they would come out as 0, 45, 5; sorted by value
    // they are 0, 5, 45.
    appendRow(table, "45", "90", "0.2");
    appendRow(table, "5", "45", "0.1");
    appendRow(table, "0", "5", "0.3");
    EXPECT_TRUE(dialog->check(table));
    EXPECT_EQ(cellText(table, 0, 0), "0");
    EXPECT_EQ(cellText(table, 1, 0), "5");
    EXPECT_EQ(cellText(table, 2, 0), "45");
    // The height 0.2 was entered with the row from 45, so finding it in the last row shows that
    // whole rows were moved.
    EXPECT_EQ(cellText(table, 2, 2), "0.2");

    // a missing cell fails without a message
    table->setRowCount(1);
    // takeItem gives the item to the caller, so it is deleted here, and the cell then holds no
    // item at all.
    delete table->takeItem(0, 2);
    ModalAnswerer answerer;
    EXPECT_FALSE(dialog->check(table));
    EXPECT_TRUE(answerer.boxes.empty());
}

TEST_F(AdaptiveSliceDialogTest, CheckAllNeedsBothTables)
{
    // Without a fifth argument appendRow gives the row a profile, so this table would pass by
    // itself and only the empty one can be the cause.
    appendRow(dialog->ui.bottomRanges, "0", "90", "0.2");
    {
        ModalAnswerer answerer;
        EXPECT_FALSE(dialog->checkAll());
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].text, "Sorry, you need at least an entry in the Top Ranges.");
    }
    dialog->ui.bottomRanges->setRowCount(0);
    appendRow(dialog->ui.topRanges, "0", "90", "0.2");
    {
        ModalAnswerer answerer;
        EXPECT_FALSE(dialog->checkAll());
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].text, "Sorry, you need at least an entry in the Bottom Ranges.");
    }
    appendRow(dialog->ui.bottomRanges, "0", "90", "0.2");
    ModalAnswerer answerer;
    // One row from 0 to 90 with a profile in each table is the smallest input that passes.
    EXPECT_TRUE(dialog->checkAll());
    EXPECT_TRUE(answerer.boxes.empty());
}

TEST_F(AdaptiveSliceDialogTest, AddRemoveAndDuplicate)
{
    QTableWidget* top = dialog->ui.topRanges;
    // An empty table gets a first row from 0 to 45 with height 0.2 and no profile items, so a
    // check would still refuse it.
    dialog->add(top);
    ASSERT_EQ(top->rowCount(), 1);
    EXPECT_EQ(cellText(top, 0, 0), "0");
    EXPECT_EQ(cellText(top, 0, 1), "45");
    EXPECT_EQ(cellText(top, 0, 2), "0.2");
    for (int column = 3; column < 7; ++column)
        EXPECT_EQ(top->item(0, column), nullptr);
    EXPECT_TRUE(dialog->modified);
    EXPECT_TRUE(dialog->isWindowModified());

    appendRow(top, "60", "90", "0.3");
    top->setCurrentCell(0, 0);
    // The new row goes below the current one and starts at its To: 0 to 45 is followed by 45 to 55
    // with height 0.1, and the row from 60 moves to index 2.
    dialog->add(top);
    ASSERT_EQ(top->rowCount(), 3);
    EXPECT_EQ(cellText(top, 1, 0), "45");
    EXPECT_EQ(cellText(top, 1, 1), "55");
    EXPECT_EQ(cellText(top, 1, 2), "0.1");
    EXPECT_EQ(cellText(top, 2, 0), "60");

    dialog->setModified(false);
    top->setCurrentItem(nullptr);
    dialog->remove(top);
    EXPECT_EQ(top->rowCount(), 3);
    // Without a current row nothing is removed, yet the dialog still counts as modified.
    EXPECT_TRUE(dialog->modified);
    top->setCurrentCell(1, 0);
    dialog->remove(top);
    ASSERT_EQ(top->rowCount(), 2);
    EXPECT_EQ(cellText(top, 1, 0), "60");

    // Duplicate: No leaves the target, Yes copies every text, hidden keys included
    QTableWidget* bottom = dialog->ui.bottomRanges;
    // The row from 90 to 90 would not pass the range rules; duplicating copies it all the same, as
    // it does not check the source.
    appendRow(top, "90", "90", "1");
    appendRow(bottom, "1", "2", "3", false);
    dialog->setModified(false);
    {
        ModalAnswerer answerer({QMessageBox::No});
        dialog->duplicateRange(top, bottom);
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "Adaptive Slice");
        // The target's single row differs from the source's rows, so an overwrite despite No would
        // show.
        EXPECT_EQ(bottom->rowCount(), 1);
        EXPECT_EQ(cellText(bottom, 0, 0), "1");
    }
    {
        ModalAnswerer answerer({QMessageBox::Yes});
        dialog->duplicateRange(top, bottom);
        // Yes replaces the target instead of adding to it: its one row gives way to the three of
        // the source.
        ASSERT_EQ(bottom->rowCount(), top->rowCount());
        for (int row = 0; row < top->rowCount(); ++row)
            for (int column = 0; column < 7; ++column)
                EXPECT_EQ(cellText(bottom, row, column), cellText(top, row, column)) << row << " " << column;
    }
    // Unlike add and remove, duplicating leaves the modified flag as it was.
    EXPECT_FALSE(dialog->modified);
    ModalAnswerer none;
    // The same table twice, or a null source, ends the call before the question is asked.
    dialog->duplicateRange(top, top);
    dialog->duplicateRange(nullptr, top);
    EXPECT_TRUE(none.boxes.empty());
}

TEST_F(AdaptiveSliceDialogTest, ContextMenusOfferTheirEntries)
{
    dialog->show();
    // Both menus begin with these entries. The lists are compared in order, so the shared part has
    // to come before each table's own.
    const QStringList common{"Add", "Remove", "Check", "Set QuickProfile for All Top and Bottom Entries"};
    popup::withMenu([&] { dialog->topRangesContextMenu(QPoint(5, 5)); },
                    [&](QMenu* menu) {
                        const QStringList own{"Set QuickProfile for All Top Entries",
                                              "Set QuickProfile for This Entry", "Duplicate Bottom Range"};
                        // Each menu offers the other table as the source to duplicate: the top
                        // menu copies the bottom range, the bottom menu the top one.
                        EXPECT_EQ(popup::entries(menu), common + own);
                    });
    popup::withMenu([&] { dialog->bottomRangesContextMenu(QPoint(5, 5)); },
                    [&](QMenu* menu) {
                        const QStringList own{"Set QuickProfile for All Bottom Entries",
                                              "Set QuickProfile for This Entry", "Duplicate Top Range"};
                        EXPECT_EQ(popup::entries(menu), common + own);
                    });
    popup::withMenu([&] { dialog->bottomRangesContextMenu(QPoint(5, 5)); }, [](QMenu*) {}, "Add");
    // Choosing Add in the bottom menu must reach the bottom table only, which shows that the menu
    // passes on its own table.
    EXPECT_EQ(dialog->ui.bottomRanges->rowCount(), 1);
    EXPECT_EQ(dialog->ui.topRanges->rowCount(), 0);
}

TEST_F(AdaptiveSliceDialogTest, StartSelectsTheStoredDefault)
{
    // none stored: one line, and the first printer's first bundle is listed
    captureLog();
    // Capturing is already on at this point because the line about the default is written while
    // the dialog is made.
    AdaptiveSliceDialog* plain = makeDialog();
    const std::string out = capturedLog();
    EXPECT_NE(out.find("createSliceDialog No default profile \n"), std::string::npos) << out;
    EXPECT_EQ(plain->adaptiveProfileTable->masterPk, 1u);
    EXPECT_EQ(plain->adaptiveProfileTable->getAllRecords().size(), 300u);
    delete plain;

    // profile 280 lies past the 256 rows SQLite hands out first
    ASSERT_TRUE(exec("INSERT INTO defaultprofile(name, tablename, FK_tablename) VALUES "
                     "('AdaptativeSlice_DefaultPrinter', 'PrinterTable', 1), "
                     "('AdaptativeSlice_DefaultPrinter', 'PrinterConfTable', 1), "
                     "('AdaptativeSlice_DefaultPrinter', 'AdaptativeProfileTable', 280)"));
    // the default is loaded too: profile 280 with quick profile 1 as its first layer
    ASSERT_TRUE(exec("INSERT INTO quickslicerfirstlayer(layerIncrement, PK_quickslicerprofile) VALUES (0.3, 1)"));
    // The link to quick profile 1 gives the load a visible effect: its stored increment of 0.3
    // must turn up in the first-layer field.
    ASSERT_TRUE(exec("UPDATE adaptativesliceprofile SET PK_firstlayer_quickprofile = 1 WHERE PK = 280"));
    // Created before the dialog, since the default profile is loaded during its making and a
    // failure there would open a box.
    ModalAnswerer answerer;
    AdaptiveSliceDialog* started = makeDialog();
    EXPECT_TRUE(answerer.boxes.empty());
    // Selecting profile 280 alone would not fill this field, so 0.3 shows that the profile was
    // loaded as well.
    EXPECT_EQ(started->ui.firstLayerHeight->text(), "0.3");
    EXPECT_EQ(started->windowTitle(), "Adaptive Slicer : B1 N1/C1/A280[*]");
    EXPECT_EQ(started->printerTable->getCurrentPk(), 1);
    EXPECT_EQ(started->printerConfTable->getCurrentPk(), 1u);
    EXPECT_EQ(started->adaptiveProfileTable->getCurrentPk(), 280u);
    EXPECT_EQ(started->adaptiveProfileTable->getCurrentName(), "A280");
    delete started;
}

TEST_F(AdaptiveSliceDialogTest, PicturesOfTheFourTabs)
{
    appendRow(dialog->ui.topRanges, "0", "45", "0.2");
    appendRow(dialog->ui.topRanges, "45", "90", "0.1");
    appendRow(dialog->ui.bottomRanges, "0", "90", "0.2", false);
    dialog->showSliceDialog();
    const char* names[] = {"adaptive-tab-profile", "adaptive-tab-models", "adaptive-tab-adaptive", "adaptive-tab-misc"};
    for (int tab = 0; tab < 4; ++tab) {
        // The tab is made current before the picture is taken, because only the current page is
        // drawn.
        dialog->ui.tabWidget->setCurrentIndex(tab);
        const QImage image = saveWindowPng(dialog, names[tab]);
        // The picture is not compared with a stored one; the test asks only that there is an
        // image.
        EXPECT_FALSE(image.isNull());
    }
    dialog->hide();
}

}  // namespace
