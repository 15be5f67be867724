// The split interval dialog: Layers and To following an edit, the row colours, the interval
// check, the table's menu, the interval boxes on the plate and the split applied to the
// detailed dialog's ranges.
#include <gtest/gtest.h>

#include <Ogre.h>

#include <QBrush>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTableWidget>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/SliceDialog.h"
#include "dialogs/SliceDialogWindowFixture.h"
#include "dialogs/SplitSliceIntervalDialog.h"
#include "support/DeclaredMethods.h"
#include "support/GuiTestEnv.h"
#include "support/PopupMenus.h"
#include "support/ProjectWindowTest.h"
#include "support/ViewerTestTools.h"
#include "ui_slice.h"
#include "viewer/OgreViewer.h"

namespace splitintervaltest {

using Row = std::vector<const char*>;  // the five texts, nullptr for a missing cell

// Replaces the table's whole content. A nullptr text leaves its cell without an item, so
// table->item() returns null there, which is a different state from an item with an empty text.
// The table takes ownership of the items.
void fill(QTableWidget* table, const std::vector<Row>& rows)
{
    // Without the blocker each setItem would raise cellChanged, and the dialog's handler would
    // recompute To and Layers on half-filled rows. Tests therefore start from exactly the texts
    // given, and the first change the dialog sees is the test's own edit.
    const QSignalBlocker block(table);
    // clearContents keeps the header items, which setRowCount does not touch either.
    table->clearContents();
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[size_t(r)].size()); ++c)
            if (rows[size_t(r)][size_t(c)] != nullptr)
                table->setItem(r, c, new QTableWidgetItem(QString(rows[size_t(r)][size_t(c)])));
}

QString text(const QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item != nullptr ? item->text() : QStringLiteral("<none>");
}

QStringList rowOf(const QTableWidget* table, int row)
{
    QStringList texts;
    for (int c = 0; c < 5; ++c)
        texts << text(table, row, c);
    return texts;
}

// The cell must hold an item. One that was never coloured returns a default brush, whose colour is
// black, so it counts as neither red nor green.
bool isRed(const QTableWidget* table, int row, int column)
{
    return table->item(row, column)->background().color() == QColor(Qt::red);
}
bool isGreen(const QTableWidget* table, int row, int column)
{
    return table->item(row, column)->background().color() == QColor(Qt::green);
}

// Each test gets a new dialog with no slice dialog attached, which is enough for everything that
// works on the table alone.
class SplitIntervalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs the application object before the first widget is constructed.
        ensureGuiApp();
        dialog = std::make_unique<SplitSliceIntervalDialog>();
        table = dialog->ui.tableWidget;
    }
    // Types `value` into cell (row, column) as an edit would.
    void edit(int row, int column, const char* value) { table->item(row, column)->setText(value); }

    std::unique_ptr<SplitSliceIntervalDialog> dialog;
    // Borrowed from the dialog's form and valid only as long as the dialog lives.
    QTableWidget* table = nullptr;
};

TEST_F(SplitIntervalTest, TheFormAndTheDeclaredMethods)
{
    EXPECT_EQ(dialog->objectName(), "splitLayerDialog");
    EXPECT_EQ(dialog->windowTitle(), "Split Interval");
    EXPECT_EQ(dialog->ui.label->text(), "Intervals:");
    ASSERT_EQ(table->columnCount(), 5);
    const char* headers[] = {"Layer Height (mm)", "From (mm)", "To (mm)", "Layers", "Name"};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(table->horizontalHeaderItem(c)->text(), headers[c]);
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_EQ(table->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_FALSE(dialog->error);
    // -1 stands for no range: the caller has to set rangeIndex before splitAccept can replace one.
    EXPECT_EQ(dialog->rangeIndex, -1);
    EXPECT_EQ(dialog->detailedRangeMaterial, "layer_red_widget");
    EXPECT_EQ(dialog->splitRangeMaterial, "layer_red_widget");
    using namespace declaredmethods;
    // The number in each row is the method's position in the meta-object, which follows the order
    // of declaration. Moving a slot or renaming a parameter in the header therefore changes this
    // table too.
    expectDeclaredMethods(SplitSliceIntervalDialog::staticMetaObject,
                          {{0, Slot, "void", "splitCellChanged(int,int)", "row,column"},
                           {1, Slot, "void", "splitContextMenu(QPoint)", "pos"},
                           {2, Slot, "void", "checkSplitIntervals(QTableWidget&,bool)", "table,reportSuccess"},
                           {3, Slot, "void", "splitAccept()", ""},
                           {4, Slot, "void", "commonLayersCellChanged(int,int,QTableWidget*)", "row,column,table"},
                           {5, Slot, "void", "commonLayersCellChangedColors(int,int,QTableWidget*)",
                            "row,column,table"}});
}

TEST_F(SplitIntervalTest, LayersAndToFollowTheEditedCell)
{
    // The Layers cell starts without an item, so the handler has to create it before it can write
    // the count.
    fill(table, {{"0.2", "0", "1.1", nullptr, "a"}});
    // "1.10" is the same number as "1.1" but another text. QTableWidgetItem raises no change when
    // the value set equals the old one, so the same text again would not reach the handler.
    table->item(0, 2)->setText("1.10");
    // To snaps to a whole number of layers: 1.1 / 0.2 = 5.5 rounds to 6, and 6 * 0.2 gives 1.2.
    EXPECT_EQ(text(table, 0, 2), "1.2");
    EXPECT_EQ(text(table, 0, 3), "6");
    // Editing Layers works the other way round: the count stands and To is derived from it, 0 + 4
    // * 0.2 = 0.8.
    edit(0, 3, "4");
    EXPECT_EQ(text(table, 0, 2), "0.8");
    EXPECT_EQ(text(table, 0, 3), "4");
    // a height of 0 divides by one micrometre and shows red
    edit(0, 0, "0");
    // The 0.8 mm between From and To divided by 0.001 mm gives 800 layers, and 800 * 0.001 leads
    // back to the same To.
    EXPECT_EQ(text(table, 0, 3), "800");
    EXPECT_EQ(text(table, 0, 2), "0.8");
    EXPECT_TRUE(isRed(table, 0, 0));
    EXPECT_TRUE(isGreen(table, 0, 1));
    // the name changes nothing
    edit(0, 4, "b");
    EXPECT_EQ(text(table, 0, 2), "0.8");
}

// Two rows meet when the upper To equals the lower From. An edit of one side has to recolour both
// cells of the pair, not just the edited one.
TEST_F(SplitIntervalTest, TheNeighboursFromAndToShowWhetherTheRowsMeet)
{
    fill(table, {{"0.1", "0", "1", "10", "a"}, {"0.1", "1", "2", "10", "b"}});
    // 0.9 / 0.1 is exactly 9 layers, so To stays as typed, but the next row still starts at 1 and
    // a gap of 0.1 mm opens.
    edit(0, 2, "0.9");
    EXPECT_EQ(text(table, 0, 2), "0.9");
    EXPECT_EQ(text(table, 0, 3), "9");
    EXPECT_TRUE(isRed(table, 1, 1));
    EXPECT_TRUE(isRed(table, 0, 2));
    edit(0, 2, "1");
    EXPECT_TRUE(isGreen(table, 1, 1));
    EXPECT_TRUE(isGreen(table, 0, 2));
    // The last row has no neighbour below, so nothing can contradict its To and it shows green.
    EXPECT_TRUE(isGreen(table, 1, 2));
    // the colouring raised no change of its own and left the signals as they were
    EXPECT_FALSE(table->signalsBlocked());
    // The lower From is only coloured and never moved to follow the upper To. Setting a background
    // raises cellChanged just as a new text does, so a handler that coloured with signals on would
    // call itself again.
    EXPECT_EQ(text(table, 1, 1), "1");
}

TEST_F(SplitIntervalTest, TheCheckRefusesTheFirstBrokenRule)
{
    // One table content with the outcome expected of it. The message is the complete text of the
    // box, so an extra or a missing line fails the case.
    struct Case {
        const char* what;
        std::vector<Row> rows;
        // When a range has several faults, this is the cell of the first one.
        int row, column;  // the current cell; -1: the check passes
        const char* message;
    };
    // The rules between rows need a row above. From 0.5 after a row from 1 to 2 breaks two of
    // them, being below both 1 and 2, while 0.8 after 0 to 1 is only below To. Layers is not
    // compared with the height: "overlap" has 5 layers for 1.2 mm at 0.2 and is refused for its
    // From alone.
    const Case cases[] = {
        {"no height", {{nullptr, "0", "1", "5", "a"}}, 0, 0,
         "Range 1: Empty layerHeight, please correct the highlighted cell."},
        {"no from", {{"0.2", nullptr, "1", "5", "a"}}, 0, 1, "Range 1: Empty From, please correct the highlighted cell."},
        {"no to", {{"0.2", "0", nullptr, "5", "a"}}, 0, 2, "Range 1: Empty To, please correct the highlighted cell."},
        {"no layers", {{"0.2", "0", "1", nullptr, "a"}}, 0, 3,
         "Range 1: Incorrect number of layers, please correct the highlighted row."},
        {"height 0", {{"0", "0", "1", "5", "a"}}, 0, 0,
         "Range 1: Incorrect layerHeight <= 0.0, please correct the highlighted cell."},
        {"from below 0", {{"0.2", "-1", "1", "5", "a"}}, 0, 1,
         "Range 1: Incorrect From <= 0.0, please correct the highlighted cell and/or translate on Z the set of meshes "
         "accordingly."},
        {"from 1 to 1", {{"0.2", "1", "1", "5", "a"}}, 0, 1,
         "Range 1: Incorrect Range From < To, please correct either From or/and To."},
        // every fault of the range in the one box, the rows numbered as the table shows them
        {"second from not above the first", {{"0.2", "1", "2", "5", "a"}, {"0.2", "0.5", "3", "5", "b"}}, 1, 1,
         "Range 2: Incorrect interval for From@2 <= From@1, please correct the highlighted row.\n"
         "Range 2: Incorrect interval for From@2 < To@1, please correct the highlighted row."},
        {"overlap", {{"0.2", "0", "1", "5", "a"}, {"0.2", "0.8", "2", "5", "b"}}, 1, 1,
         "Range 2: Incorrect interval for From@2 < To@1, please correct the highlighted row."},
        // a gap leaves layers without a range
        {"gap", {{"0.2", "0", "1", "5", "a"}, {"0.2", "1.5", "2", "5", "b"}}, 1, 1,
         "Range 2: Incorrect interval for From@2 > To@1, please correct the highlighted row."},
        // a text that is no number is named, not read as 0
        {"no numbers", {{"0.2", "0", "1", "5", "a"}, {"x", "1", "2", "y", "b"}}, 1, 0,
         "Range 2: layerHeight \"x\" is not a number, please correct the highlighted cell.\n"
         "Range 2: Layers \"y\" is not a number, please correct the highlighted cell."},
        {"no number and below zero", {{"abc", "-1", "1", "5", "a"}}, 0, 0,
         "Range 1: layerHeight \"abc\" is not a number, please correct the highlighted cell.\n"
         "Range 1: Incorrect From <= 0.0, please correct the highlighted cell and/or translate on Z the set of meshes "
         "accordingly."},
        {"from 0", {{"0.2", "0", "1", "5", "a"}}, -1, -1, nullptr},
        {"empty", {}, -1, -1, nullptr},
        {"contiguous", {{"0.2", "0", "1", "5", "a"}, {"0.2", "1", "2", "5", "b"}}, -1, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fill(table, c.rows);
        // Clears the current cell, so that one left by the previous case cannot pass for the cell
        // this check selects.
        table->setCurrentCell(-1, -1);
        // A new answerer for each case, so its list holds the boxes of this check alone.
        ModalAnswerer answerer;
        // Starts with the opposite of the expected result: the check has to write the flag both
        // when it passes and when it fails, or a stale value shows up here.
        dialog->error = c.row < 0;
        dialog->checkSplitIntervals(*table, false);
        EXPECT_EQ(dialog->error, c.row >= 0);
        if (c.row < 0) {
            // With reportSuccess false a passing check stays silent. Only a refusal opens a box.
            EXPECT_TRUE(answerer.boxes.empty());
            continue;
        }
        // Fatal, because the lines below index the first box.
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "Interval");
        EXPECT_EQ(answerer.boxes[0].text, c.message);
        EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
        EXPECT_EQ(table->currentRow(), c.row);
        EXPECT_EQ(table->currentColumn(), c.column);
    }
    fill(table, {{"0.2", "0", "1", "5", "a"}, {"0.2", "1", "2", "5", "b"}});
    ModalAnswerer answerer;
    // With reportSuccess true the same check also confirms a contiguous table.
    dialog->checkSplitIntervals(*table, true);
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].text, "Correct: the interval is contiguous.");
    EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Information);
}

TEST_F(SplitIntervalTest, InsertAndDeleteMoveRowsWithTheirTexts)
{
    // Raises the table's menu signal directly instead of a right click, compares the open menu's
    // entries and then picks one. The menu is thus compared on every use, also over the empty
    // table.
    const auto choose = [this](const char* entry) {
        popup::withMenu([this] { emit table->customContextMenuRequested(QPoint(4, 4)); },
                        [](QMenu* menu) {
                            EXPECT_EQ(popup::entries(menu), QStringList({"Insert", "Delete", "Check Intervals",
                                                                         "Show Intervals", "Hide Intervals"}));
                        },
                        entry);
    };
    // an empty table: nothing
    choose("Insert");
    // There is no row whose height and To a new one could continue.
    EXPECT_EQ(table->rowCount(), 0);

    fill(table, {{"0.2", "0", "1", "5", "a"}});
    table->setCurrentCell(0, 0);
    choose("Insert");
    ASSERT_EQ(table->rowCount(), 2);
    // The new row takes over the height, starts at the current row's To and is one layer high:
    // From 1, To 1 + 0.2 = 1.2.
    EXPECT_EQ(rowOf(table, 1), QStringList({"0.2", "1", "1.2", "1", "ChangeMe"}));
    EXPECT_EQ(rowOf(table, 0), QStringList({"0.2", "0", "1", "5", "a"}));

    // on the first of two rows the second moves down as it was
    fill(table, {{"0.2", "0", "1", "5", "a"}, {"0.3", "1", "2.2", "4", "b"}});
    table->setCurrentCell(0, 0);
    choose("Insert");
    ASSERT_EQ(table->rowCount(), 3);
    // Insert does not shift the intervals below. The new row ends at 1.2 while this one still
    // starts at 1, an overlap left for the user to correct.
    EXPECT_EQ(rowOf(table, 2), QStringList({"0.3", "1", "2.2", "4", "b"}));

    // without a current row: after the last one
    table->setCurrentCell(-1, -1);
    choose("Insert");
    ASSERT_EQ(table->rowCount(), 4);
    // The last row's values are continued: 2.2 + 0.3 = 2.5.
    EXPECT_EQ(rowOf(table, 3), QStringList({"0.3", "2.2", "2.5", "1", "ChangeMe"}));

    table->setCurrentCell(1, 0);
    choose("Delete");
    ASSERT_EQ(table->rowCount(), 3);
    // The inserted row at index 1 is gone and the old second row has moved up from index 2.
    EXPECT_EQ(rowOf(table, 1), QStringList({"0.3", "1", "2.2", "4", "b"}));
    table->setCurrentCell(-1, -1);
    choose("Delete");
    // Unlike Insert, Delete has no fallback to the last row: without a current row it removes
    // nothing.
    EXPECT_EQ(table->rowCount(), 3);
}

// Three touching ranges in the detailed dialog, each with its own settings window, and a split
// dialog pointed at them.
class SplitAcceptTest : public SliceDialogWindowFixture {
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp only returns from that function. The wrapper stops
        // here as well, before the dialog is used.
        ASSERT_NO_FATAL_FAILURE(SliceDialogWindowFixture::SetUp());
        dialog->createDialogs();  // the form's sub-dialogs, which a store reads
        split = std::make_unique<SplitSliceIntervalDialog>();
        split->sliceDialog = dialog.get();
        layers = dialog->form.ui.layerWidget;
        fill(layers, {{"0.2", "0", "1", "5", "first"}, {"0.1", "1", "2", "10", "second"},
                      {"0.3", "2", "3", "3", "third"}});
        // The rows above were filled with signals blocked, so the ranges' settings are set up
        // explicitly, resized to three first and then allocated for 0 to 3.
        dialog->resizeLayerRanges(&dialog->globalEntry, 3);
        dialog->allocateLayerRanges(&dialog->globalEntry, 0, 3);
        for (int i = 0; i < 3; ++i)
            windows.push_back(dialog->globalEntry.rangeWindows[size_t(i)]);
    }

    std::unique_ptr<SplitSliceIntervalDialog> split;
    QTableWidget* layers = nullptr;
    // A QPointer becomes null when its object is destroyed. A window deleted and rebuilt at the
    // same address therefore cannot pass for the original.
    std::vector<QPointer<QObject>> windows;  // each range's own settings window
};

TEST_F(SplitAcceptTest, TheSplitRangeGivesWayToTheRowsAndTheRangesBelowKeepTheirs)
{
    // Densities 10, 20 and 30 mark the ranges, so that after the split each form shows which range
    // its settings came from.
    for (int i = 0; i < 3; ++i)
        dialog->globalEntry.rangeForms[size_t(i)]->InfillDensity->setText(QString::number(10 * (i + 1)));
    layers->setCurrentCell(2, 0);  // the split row is the remembered one, not the current one
    split->rangeIndex = 1;
    // The rows cover exactly the split range, 1 to 2, so the ranges around it still touch them.
    fill(split->ui.tableWidget, {{"0.1", "1", "1.2", "2", "s1"}, {"0.1", "1.2", "1.5", "3", "s2"},
                                 {"0.1", "1.5", "2", "5", "s3"}});
    split->splitAccept();
    // One of three rows gives way to three: 3 - 1 + 3 = 5.
    ASSERT_EQ(layers->rowCount(), 5);
    EXPECT_EQ(rowOf(layers, 0), QStringList({"0.2", "0", "1", "5", "first"}));
    EXPECT_EQ(rowOf(layers, 1), QStringList({"0.1", "1", "1.2", "2", "s1"}));
    EXPECT_EQ(rowOf(layers, 3), QStringList({"0.1", "1.5", "2", "5", "s3"}));
    EXPECT_EQ(rowOf(layers, 4), QStringList({"0.3", "2", "3", "3", "third"}));
    ASSERT_EQ(dialog->globalEntry.rangeWindows.size(), 5u);
    EXPECT_EQ(dialog->globalEntry.rangeWindows[0], windows[0]);
    // The first interval keeps the split range's window, and just the two further ones need new
    // entries.
    EXPECT_EQ(dialog->globalEntry.rangeWindows[1], windows[1]);
    EXPECT_EQ(dialog->globalEntry.rangeWindows[4], windows[2]);  // the last range keeps its own
    // each interval holds the split range's settings
    const QStringList densities = {"10", "20", "20", "20", "30"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dialog->globalEntry.rangeForms[size_t(i)]->InfillDensity->text(), densities[i]) << i;
    // A successful accept empties the split table, so the rows cannot be applied a second time.
    EXPECT_EQ(split->ui.tableWidget->rowCount(), 0);
}

TEST_F(SplitAcceptTest, ARefusedCheckOrAnEmptyTableChangesNoRange)
{
    split->rangeIndex = 1;
    {
        ModalAnswerer answerer;
        // 1.2 to 1.5 is a gap, so the check inside splitAccept fails and opens its box.
        fill(split->ui.tableWidget, {{"0.1", "1", "1.2", "2", "s1"}, {"0.1", "1.5", "2", "5", "gap"}});
        split->splitAccept();
        ASSERT_EQ(answerer.boxes.size(), 1u);
    }
    EXPECT_EQ(layers->rowCount(), 3);
    // After a refusal the rows stay in the table, where the user can correct them and accept
    // again.
    EXPECT_EQ(split->ui.tableWidget->rowCount(), 2);
    fill(split->ui.tableWidget, {});
    // An empty table passes the interval check, so splitAccept has to stop on it separately.
    // Otherwise the range would be replaced by nothing.
    split->splitAccept();
    EXPECT_EQ(layers->rowCount(), 3);
    EXPECT_EQ(rowOf(layers, 1), QStringList({"0.1", "1", "2", "10", "second"}));
    EXPECT_EQ(dialog->globalEntry.rangeWindows.size(), 3u);
}

class SplitIntervalsOnThePlateTest : public ProjectWindowTest {
protected:
    SplitIntervalsOnThePlateTest() : ProjectWindowTest("splitintervals") {}
};

TEST_F(SplitIntervalsOnThePlateTest, ShowDrawsOneRedBoxPerRowAndHideRemovesThem)
{
    SplitSliceIntervalDialog split;
    split.sliceDialog = viewer->sliceDialog;
    QTableWidget* table = split.ui.tableWidget;
    fill(table, {{"0.2", "0", "10", "50", "a"}, {"0.2", "10", "20", "50", "b"}});
    // Taken before the boxes exist, as the reference for the pixel comparison below.
    const QImage before = grabViewer(viewer, "split-intervals-none");
    const auto choose = [&](const char* entry) {
        popup::withMenu([&] { emit table->customContextMenuRequested(QPoint(4, 4)); }, [](QMenu*) {}, entry);
    };
    choose("Show Intervals");
    ASSERT_EQ(viewer->layerRangeObjects.size(), 2u);
    for (Ogre::ManualObject* box : viewer->layerRangeObjects) {
        // rfind with position 0 can only match at the start, so this tests the name's prefix.
        EXPECT_EQ(box->getName().rfind("FFFadd_", 0), 0u);
        ASSERT_FALSE(box->getSections().empty());
        EXPECT_EQ(box->getSections()[0]->getMaterialName(), "layer_red_widget");
    }
    EXPECT_TRUE(Ogre::MaterialManager::getSingleton().resourceExists("layer_red_widget"));
    const QImage shown = grabViewer(viewer, "split-intervals-shown");
    // the middle of the first box, over the bed's centre: no longer what was there
    const QPoint inside = projectToImage(viewer, 0.0f, 0.0f, 5.0f);
    // Reading a pixel outside the image is invalid in QImage, hence the fatal check before it.
    ASSERT_TRUE(shown.rect().contains(inside));
    EXPECT_NE(shown.pixel(inside), before.pixel(inside));
    EXPECT_NE(QColor(shown.pixel(inside)), QColor(Qt::white));  // a missing material draws white
    choose("Hide Intervals");
    // Hide has to empty the list as well as the scene, since the list is what tells which boxes
    // are on the plate.
    EXPECT_TRUE(viewer->layerRangeObjects.empty());
}

TEST_F(SplitIntervalsOnThePlateTest, PictureOfTheDialog)
{
    SplitSliceIntervalDialog split(viewer);
    fill(split.ui.tableWidget, {{"0.2", "0", "1", "5", "a"}, {"0.2", "1", "2", "5", "b"}});
    split.show();
    // A picture in one single colour would mean that the window was not painted.
    EXPECT_FALSE(isUniform(saveWindowPng(&split, "split-interval-dialog")));
}

}  // namespace splitintervaltest
