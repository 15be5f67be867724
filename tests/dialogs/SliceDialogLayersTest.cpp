// The detailed slicer's layers table: setting one or all ranges, its menu (split, join,
// edit, intervals), the quick profile import and the derived thickness fields. Ranges are
// told apart by their slicerConfs names.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>
#include <string>
#include <vector>

#include <Ogre.h>

#include "projects/ImportQuickSlicerToSlicer.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "dialogs/SliceDialogWindowFixture.h"
#include "dialogs/SplitSliceIntervalDialog.h"
#include "support/GuiTestEnv.h"
#include "support/PopupMenus.h"
#include "support/ProjectWindowTest.h"
#include "support/ViewerTestTools.h"
#include "ui_slice.h"
#include "viewer/OgreViewer.h"

namespace slicedialoglayerstest {

using Row = std::vector<const char*>;  // the five texts

// Replaces the whole content of the table. A row may list fewer than five texts; the cells it
// leaves out get no item, and an empty list leaves a table without rows.
void fill(QTableWidget* table, const std::vector<Row>& rows)
{
    // With the table's own signals held back its change handlers do not run, so the texts stay
    // exactly as given, even those a recomputation would correct.
    const QSignalBlocker block(table);
    // clearContents drops the items but keeps the row count, so the count is set separately; no
    // old item survives in a cell the new rows leave out.
    table->clearContents();
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[size_t(r)].size()); ++c)
            table->setItem(r, c, new QTableWidgetItem(QString(rows[size_t(r)][size_t(c)])));
}

QStringList rowOf(const QTableWidget* table, int row)
{
    QStringList texts;
    for (int c = 0; c < 5; ++c) {
        const QTableWidgetItem* item = table->item(row, c);
        texts << (item != nullptr ? item->text() : QStringLiteral("<none>"));
    }
    return texts;
}

// Flattens the boxes to "title: text" in the order they are held, so one comparison covers their
// number, order and wording.
std::vector<QString> texts(const std::vector<ModalAnswerer::Box>& boxes)
{
    std::vector<QString> out;
    for (const auto& box : boxes)
        out.push_back(box.title + ": " + box.text);
    return out;
}

// Selects exactly the given cells, the first of them current.
void selectCells(QTableWidget* table, const std::vector<std::pair<int, int>>& cells)
{
    // The order matters: setCurrentCell may itself change the selection, depending on the
    // selection mode, so the old selection goes first and the wanted cells are selected last.
    table->clearSelection();
    if (!cells.empty())
        table->setCurrentCell(cells[0].first, cells[0].second);
    // Each listed cell must have an item, as the result of item() is used without a null check.
    for (const auto& cell : cells)
        table->item(cell.first, cell.second)->setSelected(true);
}

// Opens the slicer dialog through the base fixture and keeps the layers table and the global
// entry's ranges in step: rows() gives both the same count, which the index-based checks of the
// tests depend on.
class SliceDialogLayersTest : public SliceDialogWindowFixture {
protected:
    void SetUp() override
    {
        // A fatal failure in the base's SetUp returns only from that function. The macro makes
        // this one return too, before dialog is dereferenced.
        ASSERT_NO_FATAL_FAILURE(SliceDialogWindowFixture::SetUp());
        dialog->createDialogs();
        table = dialog->form.ui.layerWidget;
    }
    void TearDown() override
    {
        // Destroying the dialog while a range is unsaved asks whether to save it. The form's flag
        // and the flags of the ranges are both cleared, so that no such question comes up after a
        // test.
        if (dialog != nullptr) {
            dialog->setModified(false);
            std::fill(e().modified.begin(), e().modified.end(), false);
        }
        SliceDialogWindowFixture::TearDown();
    }
    // The rows, one allocated range each, named "r0", "r1", ...
    void rows(const std::vector<Row>& cells)
    {
        fill(table, cells);
        const int n = int(cells.size());
        const int held = int(e().rangeForms.size());
        // Ranges left from an earlier call are erased from index n on: with 5 held and 2 wanted, 3
        // are erased from index 2. This lets a test call rows() once per case with differing row
        // counts.
        if (held > n)
            dialog->eraseLayerRanges(&e(), n, held - n);
        // The entry's lists are sized before the ranges are allocated. The allocation is asked for
        // from index 1 here, while a newly made SliceMeshEntry in the load tests is allocated from
        // 0.
        dialog->resizeLayerRanges(&e(), n);
        dialog->allocateLayerRanges(&e(), 1, n);
        // The name goes into the configuration and not into the table, whose fifth column has a
        // text of its own. A test can therefore tell which range survived separately from which
        // row did.
        for (int i = 0; i < n; ++i)
            e().slicerConfs[size_t(i)].Name = "r" + QString::number(i);
    }
    // Gives the names in the order the ranges are held, so comparing them with an expected list
    // shows both which ranges are left and whether they moved.
    std::vector<QString> rangeNames()
    {
        std::vector<QString> out;
        for (const DAOSlicerConfData& conf : e().slicerConfs)
            out.push_back(conf.Name);
        return out;
    }
    // Picks a menu entry by its text. The request is emitted as a signal, without a mouse event,
    // and the callback that could inspect the open menu does nothing.
    void choose(const char* entry)
    {
        popup::withMenu([&] { emit table->customContextMenuRequested(QPoint(4, 4)); }, [](QMenu*) {}, entry);
    }
    SliceMeshEntry& e() { return dialog->globalEntry; }
    Ui_slice& u() { return dialog->form.ui; }

    QTableWidget* table = nullptr;
};

TEST_F(SliceDialogLayersTest, TheMenuListsItsEntriesInOrder)
{
    rows({{"0.2", "0", "1", "5", "a"}});
    // No entry is passed to withMenu here, so the menu is merely read; its entries are copied out
    // while it is open and compared once it is gone.
    QStringList seen;
    popup::withMenu([&] { emit table->customContextMenuRequested(QPoint(4, 4)); },
                    [&](QMenu* menu) { seen = popup::entries(menu); });
    EXPECT_EQ(seen, QStringList({"Split", "Join", "Edit", "-", "Load Quick Slice Profile", "-", "Check Intervals",
                                 "Show Intervals", "Hide Intervals"}));
}

// Each case runs setLayerRange on two rows and checks four results together: the boxes shown, the
// modified flag, the stored configuration and the cells. Row 0 is never the current row, so it
// must keep its texts throughout.
TEST_F(SliceDialogLayersTest, SetCurrentRangeStoresWritesTheCellsAndChecksTheLayersTable)
{
    struct Case {
        const char* name;
        std::vector<Row> cells;
        const char* start;
        const char* end;
        int current;  // -1: none
        std::vector<QMessageBox::StandardButton> answers;
        std::vector<QString> boxes;
        // Whether the configuration and the row take the typed values. It is true for the overlap
        // as well: the interval check follows the storing and reports the conflict without undoing
        // anything.
        bool stored;
    };
    const QString question = "Slice: Are you sure you want to update the slicer configuration for this Layer Range ?";
    const std::vector<Case> cases = {
        {"no end", {{"0.2", "0", "1", "5", "a"}, {"0.2", "1", "2", "5", "b"}}, "1", "", 1, {},
         {"Slice: Incorrect range, please correct it."}, false},
        {"no current cell", {{"0.2", "0", "1", "5", "a"}, {"0.2", "1", "2", "5", "b"}}, "1", "2", -1, {},
         {"Slice: No layer, selected please correct it."}, false},
        {"answered No", {{"0.2", "0", "1", "5", "a"}, {"0.2", "1", "2", "5", "b"}}, "1", "2", 1, {QMessageBox::No},
         {question}, false},
        {"overlap", {{"0.2", "0", "1", "5", "a"}, {"0.2", "1", "2", "5", "b"}}, "0.8", "2", 1, {QMessageBox::Yes},
         {question, "Interval: Range 2: Incorrect interval for From@2 < To@1, please correct the highlighted row."},
         true},
        {"contiguous", {{"0.2", "0", "1", "5", "a"}, {"0.2", "3", "4", "5", "b"}}, "1", "2", 1, {QMessageBox::Yes},
         {question}, true},  // the success goes to the status bar, not into a box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rows(c.cells);
        dialog->setModified(false);
        u().layerHeight->setText("0.2");
        u().layerStart->setText(c.start);
        u().layerEnd->setText(c.end);
        // Row and column are both -1 for the case without a current cell, which leaves the table
        // with an invalid current index.
        table->setCurrentCell(c.current, c.current < 0 ? -1 : 0);
        {
            // The answers are given per case and can be fewer than the boxes: the overlap case
            // lists one Yes for the question and none for the interval message after it.
            ModalAnswerer answerer(c.answers);
            dialog->setLayerRange();
            EXPECT_EQ(texts(answerer.boxes), c.boxes);
        }
        EXPECT_EQ(dialog->form.modified, c.stored);
        // Every case has two rows, so rows() erases no range between them. The cases that store
        // nothing stand before those that leave 2 in sliceTo; a new case that stores nothing
        // belongs with the former.
        EXPECT_EQ(e().slicerConfs[1].sliceTo, c.stored ? 2.0 : 0.0);
        // For the overlap From becomes "0.8", for the contiguous case the "3" of the row becomes
        // "1"; otherwise the cell keeps the text of the case. The name in the last column stays in
        // all of them.
        EXPECT_EQ(rowOf(table, 1)[1], c.stored ? QString(c.start) : QString(c.cells[1][1]));
        EXPECT_EQ(rowOf(table, 1)[4], "b");
        EXPECT_EQ(rowOf(table, 0), QStringList({"0.2", "0", "1", "5", "a"}));
    }
}

// After this call the configurations and the table differ: sliceFrom is 7 in all three ranges,
// while the From cells still read 0, 1 and 2. The closing message therefore asks the user to check
// From, To and Layers.
TEST_F(SliceDialogLayersTest, SetAllStoresEveryRangeAndWritesOnlyTheHeights)
{
    rows({{"0.1", "0", "1", "10", "a"}, {"0.2", "1", "2", "5", "b"}, {"0.5", "2", "3", "2", "c"}});
    // The three values match no row: the heights there are 0.1, 0.2 and 0.5 and no row spans 7 to
    // 8, so whatever is written can be told from what was there.
    u().layerHeight->setText("0.25");
    u().layerStart->setText("7");
    u().layerEnd->setText("8");
    dialog->setModified(false);
    ModalAnswerer answerer({QMessageBox::Yes});
    dialog->setAllLayers();
    // One question and one closing message; the single Yes above belongs to the question.
    EXPECT_EQ(texts(answerer.boxes),
              std::vector<QString>({"Slice: Are you sure you want to apply this slicing parameters to ALL Layer Ranges ?",
                                    "Slice: Setting all ranges is performed. Do not forget to check From,To,Layers"}));
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_DOUBLE_EQ(e().slicerConfs[size_t(r)].sliceInc, 0.25);
        EXPECT_DOUBLE_EQ(e().slicerConfs[size_t(r)].sliceFrom, 7.0);
        EXPECT_EQ(rowOf(table, r)[0], "0.25");
        // The rows were filled with From equal to their index, so the row number is the expected
        // text.
        EXPECT_EQ(rowOf(table, r)[1], QString::number(r));
    }
    // To and Layers follow the new height through the recomputation
    EXPECT_EQ(rowOf(table, 0), QStringList({"0.25", "0", "1", "4", "a"}));
    // Row 2 still spans 1 mm, from 2 to 3. Its 2 layers of 0.5 become 1 / 0.25 = 4, and To needs
    // no change as 4 layers of 0.25 end at 3 again.
    EXPECT_EQ(rowOf(table, 2), QStringList({"0.25", "2", "3", "4", "c"}));
    EXPECT_TRUE(dialog->form.modified);
}

// Setting all follows the rows of the table and not the allocated ranges: with no row left, the
// one range that is still there keeps its height. Answering Yes marks the form modified all the
// same.
TEST_F(SliceDialogLayersTest, SetAllOnAnEmptyTableAsksStoresNothingAndInforms)
{
    rows({{"0.2", "0", "1", "5", "a"}});
    // A height that neither the row (0.2) nor the form (0.25) has, so a write from either of them
    // would show.
    e().slicerConfs[0].sliceInc = 0.5;
    // Takes away the row but not its range, so the table and slicerConfs differ in length from
    // here until rows() is called again.
    table->setRowCount(0);
    u().layerHeight->setText("0.25");
    dialog->setModified(false);
    {
        ModalAnswerer answerer({QMessageBox::Yes});
        dialog->setAllLayers();
        // Must hold before boxes[1] is read.
        ASSERT_EQ(answerer.boxes.size(), 2u);
        EXPECT_EQ(answerer.boxes[1].icon, QMessageBox::Information);
    }
    EXPECT_DOUBLE_EQ(e().slicerConfs[0].sliceInc, 0.5);
    EXPECT_TRUE(dialog->form.modified);
    // answered No: nothing at all
    dialog->setModified(false);
    // The row returns after the flag was cleared, so the last check also needs rows() to leave the
    // flag alone.
    rows({{"0.2", "0", "1", "5", "a"}});
    {
        ModalAnswerer answerer({QMessageBox::No});
        dialog->setAllLayers();
        // The question alone: after No the closing message does not appear.
        EXPECT_EQ(answerer.boxes.size(), 1u);
    }
    EXPECT_EQ(rowOf(table, 0)[0], "0.2");
    EXPECT_FALSE(dialog->form.modified);
}

// Joining keeps From of the first selected row and To of the last, recounts the layers and keeps
// the first row's range; the range of the other row is erased. A selection within one row changes
// nothing, and one with a gap is refused with a message.
TEST_F(SliceDialogLayersTest, JoinMergesConsecutiveRowsAndTheirRangesOnly)
{
    const std::vector<Row> five = {{"0.2", "0", "1", "5", "n0"},
                                   {"0.2", "1", "2", "5", "n1"},
                                   {"0.2", "2", "3", "5", "n2"},
                                   {"0.2", "3", "4", "5", "n3"},
                                   {"0.2", "4", "5", "5", "n4"}};
    const std::vector<QStringList> untouched = {{"0.2", "0", "1", "5", "n0"},
                                                {"0.2", "1", "2", "5", "n1"},
                                                {"0.2", "2", "3", "5", "n2"},
                                                {"0.2", "3", "4", "5", "n3"},
                                                {"0.2", "4", "5", "5", "n4"}};
    // Rows 1 and 2 become one from 1 to 3 with 2 / 0.2 = 10 layers and a placeholder name; the
    // rows around them keep their texts.
    const std::vector<QStringList> joined = {{"0.2", "0", "1", "5", "n0"},
                                             {"0.2", "1", "3", "10", "ChangeMe"},
                                             {"0.2", "3", "4", "5", "n3"},
                                             {"0.2", "4", "5", "5", "n4"}};
    struct Case {
        const char* name;
        std::vector<Row> cells;
        std::vector<std::pair<int, int>> selected;
        std::vector<QString> boxes;
        std::vector<QStringList> after;
        // The expected slicerConfs names. After joining rows 1 and 2 the list lacks "r2", which
        // shows that the range of the upper row is the one kept.
        std::vector<QString> ranges;
    };
    const std::vector<QString> all = {"r0", "r1", "r2", "r3", "r4"};
    // The rounding cases by number: 0.4 - 0.1 over 0.1 comes out slightly above 3 in doubles, so a
    // plain ceiling would give 4 where 3 is right. From 0.2 to 3 in layers of 0.3 gives 9.33,
    // hence 10 layers, and 2.8 / 10 = 0.28 is the new height. "two rows" names the lower row
    // first, so the order of selection must not matter.
    const std::vector<Case> cases = {
        {"one row", five, {{1, 0}}, {}, untouched, all},
        {"cells of one row", five, {{1, 0}, {1, 2}, {1, 4}}, {}, untouched, all},
        {"a gap", five, {{1, 0}, {3, 0}}, {"Join: Cannot merge non contiguous intervals."}, untouched, all},
        {"two rows", five, {{2, 1}, {1, 1}}, {}, joined, {"r0", "r1", "r3", "r4"}},
        {"every cell of two rows", five, {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}},
         {}, joined, {"r0", "r1", "r3", "r4"}},
        {"a double ceiling would count 4", {{"0.1", "0.1", "0.2", "1", "a"}, {"0.1", "0.2", "0.4", "2", "b"}},
         {{0, 0}, {1, 0}}, {}, {{"0.1", "0.1", "0.4", "3", "ChangeMe"}}, {"r0"}},
        {"the whole default height", {{"0.1", "0", "500", "5000", "a"}, {"0.1", "500", "1000", "5000", "b"}},
         {{0, 0}, {1, 0}}, {}, {{"0.1", "0", "1000", "10000", "ChangeMe"}}, {"r0"}},
        // kept as typed, for the interval check to name it, and counted from 0
        {"a From that is no number", {{"0.2", "abc", "1", "5", "a"}, {"0.2", "1", "2", "5", "b"}},
         {{0, 0}, {1, 0}}, {}, {{"0.2", "abc", "2", "10", "ChangeMe"}}, {"r0"}},
        // 0.2 to 3 mm is no whole number of 0.3 mm layers: the nearest thinner height that
        // is, so the joined row still ends where the row below starts
        {"a height that leaves a part layer",
         {{"0.3", "0.2", "1.1", "3", "a"}, {"0.2", "1.1", "3", "10", "b"}, {"0.2", "3", "4", "5", "c"}},
         {{0, 0}, {1, 0}}, {}, {{"0.28", "0.2", "3", "10", "ChangeMe"}, {"0.2", "3", "4", "5", "c"}}, {"r0", "r2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rows(c.cells);
        dialog->setModified(false);
        selectCells(table, c.selected);
        {
            ModalAnswerer answerer;
            choose("Join");
            EXPECT_EQ(texts(answerer.boxes), c.boxes);
        }
        // A wrong count ends the test here, as the loop below uses the table's row numbers as
        // indexes into the expected rows.
        ASSERT_EQ(table->rowCount(), int(c.after.size()));
        for (int r = 0; r < table->rowCount(); ++r)
            EXPECT_EQ(rowOf(table, r), c.after[size_t(r)]) << r;
        EXPECT_EQ(rangeNames(), c.ranges);
        // A join is the one thing here that lowers the number of ranges, so the form must be
        // modified exactly when fewer ranges than rows are expected.
        EXPECT_EQ(dialog->form.modified, c.ranges.size() != c.cells.size());
    }
}

// Takes the split dialog through four openings or refusals: no current cell, two selected rows, a
// current cell without a selection, and an accepted split. The first three use a handler that
// rejects the dialog, so the layers stay as they are until the last.
TEST_F(SliceDialogLayersTest, SplitCopiesTheSelectedRowsAndAnAcceptedSplitKeepsTheRangesBelow)
{
    const std::vector<Row> three = {
        {"0.2", "0", "1", "5", "a"}, {"0.1", "1", "2", "10", "b"}, {"0.5", "2", "3", "2", "c"}};
    SplitSliceIntervalDialog* split = dialog->splitDialog;
    ASSERT_NE(split, nullptr);
    QTableWidget* intervals = split->ui.tableWidget;
    std::vector<QStringList> seen;
    int opened = 0;
    // Handles modal windows that are no message boxes. It returns false for any window but the
    // split dialog; for that one it notes the interval rows and rejects it, so that the menu call
    // can return. seen holds the latest opening alone, opened counts them all.
    const auto look = [&](QWidget* modal) {
        if (modal != split)
            return false;
        ++opened;
        seen.clear();
        for (int r = 0; r < intervals->rowCount(); ++r)
            seen.push_back(rowOf(intervals, r));
        split->reject();
        return true;
    };

    // no current cell: nothing opens
    rows(three);
    table->setCurrentCell(-1, -1);
    dialog->setModified(false);
    {
        ModalAnswerer answerer;
        answerer.otherModal = look;
        choose("Split");
    }
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(dialog->form.modified);

    // two rows selected, the lower one first: both, in ascending order
    selectCells(table, {{2, 0}, {0, 4}});
    {
        ModalAnswerer answerer;
        answerer.otherModal = look;
        choose("Split");
        EXPECT_TRUE(answerer.boxes.empty());
    }
    EXPECT_EQ(opened, 1);
    // Row 2 is both the current row and the last of the selected ones here, as selectCells makes
    // its first cell current.
    EXPECT_EQ(split->rangeIndex, 2);
    // The expected rows are read from the layers table after the dialog was rejected, in ascending
    // order although row 2 was selected first.
    EXPECT_EQ(seen, std::vector<QStringList>({rowOf(table, 0), rowOf(table, 2)}));
    EXPECT_TRUE(dialog->form.modified);  // whatever the choice
    EXPECT_TRUE(split->isHidden());

    // a current cell without a selection: the dialog opens on an empty table
    {
        // Whatever the rejected opening left is removed, so a row found in seen would have to come
        // from the next opening.
        const QSignalBlocker block(intervals);
        intervals->setRowCount(0);
    }
    table->setCurrentCell(1, 0);
    // clearSelection leaves the current cell in place. It has to follow setCurrentCell, which may
    // select the cell it makes current.
    table->clearSelection();
    {
        ModalAnswerer answerer;
        answerer.otherModal = look;
        choose("Split");
    }
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(seen.empty());

    // row 1 of three split in two and accepted: the new ranges hold its settings, row 3
    // holds the old row 2's range
    rows(three);
    // The densities 10, 20 and 30 mark the ranges by a setting of their forms, so a copy of range
    // 1 can be recognised by its 20 wherever it ends up.
    for (int i = 0; i < 3; ++i)
        e().rangeForms[size_t(i)]->InfillDensity->setText(QString::number(10 * (i + 1)));
    selectCells(table, {{1, 0}});
    {
        ModalAnswerer answerer;
        // This handler accepts: it checks that the selected row was copied, replaces it with two
        // intervals covering the same 1 to 2, and presses OK.
        answerer.otherModal = [&](QWidget* modal) {
            if (modal != split)
                return false;
            EXPECT_EQ(rowOf(intervals, 0), QStringList({"0.1", "1", "2", "10", "b"}));
            // fill() holds the signals back, so the dialog gets these texts without a
            // recomputation for each cell.
            fill(intervals, {{"0.1", "1", "1.5", "5", "b1"}, {"0.1", "1.5", "2", "5", "b2"}});
            split->ui.buttonBox->button(QDialogButtonBox::Ok)->click();
            return true;
        };
        choose("Split");
        EXPECT_TRUE(answerer.boxes.empty());
    }
    // Three rows, less the one that was split, plus its two parts. The reads below need all four.
    ASSERT_EQ(table->rowCount(), 4);
    EXPECT_EQ(rowOf(table, 1), QStringList({"0.1", "1", "1.5", "5", "b1"}));
    EXPECT_EQ(rowOf(table, 2), QStringList({"0.1", "1.5", "2", "5", "b2"}));
    EXPECT_EQ(rowOf(table, 3), QStringList({"0.5", "2", "3", "2", "c"}));
    ASSERT_EQ(e().slicerConfs.size(), 4u);
    EXPECT_EQ(e().slicerConfs[0].Name, "r0");
    // The range below the split moved from index 2 to 3 and kept its name, so it was shifted and
    // not made anew.
    EXPECT_EQ(e().slicerConfs[3].Name, "r2");
    for (int i : {1, 2})
        EXPECT_EQ(e().rangeForms[size_t(i)]->InfillDensity->text(), "20") << i;
    EXPECT_EQ(e().rangeForms[0]->InfillDensity->text(), "10");
    EXPECT_EQ(e().rangeForms[3]->InfillDensity->text(), "30");
    // Accepting leaves the interval table empty for the next opening.
    EXPECT_EQ(intervals->rowCount(), 0);
}

// One pair of overlapping rows serves both entries: Edit copies the current row's cells into the
// fields, and the check then reports that From 0.8 of the second row lies below To 1 of the first.
// The message counts rows from 1, so index 1 is "Range 2".
TEST_F(SliceDialogLayersTest, EditAndCheckIntervalsFromTheMenu)
{
    rows({{"0.2", "0", "1", "5", "a"}, {"0.3", "0.8", "2", "4", "b"}});
    table->setCurrentCell(1, 0);
    choose("Edit");
    EXPECT_EQ(u().layerStart->text(), "0.8");
    EXPECT_EQ(u().layerHeight->text(), "0.3");
    // Made after Edit, so its boxes hold the interval check's message alone.
    ModalAnswerer answerer;
    choose("Check Intervals");
    EXPECT_EQ(texts(answerer.boxes),
              std::vector<QString>(
                  {"Interval: Range 2: Incorrect interval for From@2 < To@1, please correct the highlighted row."}));
}

// Each case changes one cell as an edit would. To = 1 with layers of 0.3 needs 3.33 layers, which
// becomes 4, and To returns to 4 x 0.3 = 1.2; there the row ends as it began and the modified flag
// is what shows that the change was seen.
TEST_F(SliceDialogLayersTest, TypedCellsRecomputeAndMarkTheProfileModified)
{
    struct Case {
        const char* name;
        Row cells;
        int column;
        const char* typed;
        QStringList after;
    };
    const std::vector<Case> cases = {
        {"To up to a whole layer", {"0.3", "0", "1.2", "4", "a"}, 2, "1", {"0.3", "0", "1.2", "4", "a"}},
        {"a From that is no number", {"0.2", "0", "1", "5", "a"}, 1, "abc", {"0.2", "abc", "1", "5", "a"}},
        {"a name", {"0.2", "0", "1", "5", "a"}, 4, "top", {"0.2", "0", "1", "5", "top"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rows({c.cells});
        dialog->setModified(false);
        // The table's signals are live here, unlike in fill(), so its change handler runs and may
        // rewrite the row.
        table->item(0, c.column)->setText(c.typed);
        EXPECT_EQ(rowOf(table, 0), c.after);
        EXPECT_TRUE(dialog->form.modified);
    }
}

// The shell thicknesses are the layer counts times the height, 4 x 0.2 = 0.8 for the top and 3 x
// 0.2 = 0.6 for the bottom. Without inset rows the XY thickness is "0" and not an empty text.
TEST_F(SliceDialogLayersTest, DerivedThicknessFields)
{
    u().InsetsExtrusionWidths->setRowCount(0);
    u().TopLayers->setText("4");
    u().BottomLayers->setText("3");
    u().layerHeight->setText("0.2");
    // Called directly, so the result does not depend on which signals of the fields lead to this
    // slot.
    dialog->onSliceEditUpdateLayersInMM();
    EXPECT_EQ(u().InsetsXYShellThickness->text(), "0");
    EXPECT_EQ(u().ZTopShell->text(), "0.8");
    EXPECT_EQ(u().ZBottomShell->text(), "0.6");
}

TEST_F(SliceDialogLayersTest, PictureOfTheLayersPage)
{
    rows({{"0.2", "0", "1", "5", "Base"}, {"0.1", "1", "2", "10", "Top"}});
    // The page is looked up by its title, so moving the tabs does no harm. If no tab has that
    // title, the current page stays and the visibility check below is there to notice.
    for (int i = 0; i < u().tabWidget->count(); ++i)
        if (u().tabWidget->tabText(i) == "Layers")
            u().tabWidget->setCurrentIndex(i);
    dialog->form.window->resize(900, 700);
    dialog->form.window->show();
    const QImage window = saveWindowPng(dialog->form.window, "slice-layers-page");
    EXPECT_FALSE(isUniform(window));
    // the page shows the table with both rows: every cell in view, with its text drawn, and
    // nothing drawn in the table below the last row
    ASSERT_TRUE(table->isVisible());
    // The viewport is grabbed and not the whole table, because visualItemRect answers in viewport
    // coordinates; headers and frame would shift every rectangle.
    const QImage cells = table->viewport()->grab().toImage();
    // The grabbed image counts device pixels, the item rectangles logical ones. Dividing by the
    // ratio gives the visible area in logical units.
    const QRect view(QPoint(0, 0), cells.size() / cells.devicePixelRatio());
    const double scale = cells.devicePixelRatio();
    // Cuts a logical rectangle out of the image. At a ratio of 2, a cell at (10, 20) of size 30 x
    // 15 is read from (20, 40) at size 60 x 30.
    const auto picture = [&](const QRect& r) {
        return cells.copy(QRect(r.topLeft() * scale, r.size() * scale));
    };
    int bottom = 0;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 5; ++c) {
            SCOPED_TRACE(rowOf(table, r).join(" ").toStdString() + " column " + std::to_string(c));
            const QRect rect = table->visualItemRect(table->item(r, c));
            ASSERT_TRUE(view.contains(rect)) << "the cell is out of view";
            // the text's pixels, inside the cell's frame
            EXPECT_FALSE(isUniform(picture(rect.adjusted(2, 2, -2, -2))));
            bottom = std::max(bottom, rect.bottom());
        }
    // A strip from 2 pixels below the lowest cell, at most 40 high and ending 2 pixels above the
    // viewport's edge. With a height of 90 and a lowest edge at 60 it starts at 62 and is 26 high.
    const QRect below(0, bottom + 2, view.width(), std::min(40, view.height() - bottom - 4));
    // A strip that is too thin, or of negative height, would prove nothing about the empty area.
    ASSERT_GT(below.height(), 4);
    EXPECT_TRUE(isUniform(picture(below)));
    dialog->form.window->hide();
}

// Runs against the slicer dialog of a whole project window, because drawing the intervals and
// opening the quick slicer need the viewer.
class SliceDialogLayersOnThePlateTest : public ProjectWindowTest {
protected:
    SliceDialogLayersOnThePlateTest() : ProjectWindowTest("slicelayers") {}
    void TearDown() override
    {
        // existing() can give null, so the flag is cleared only when the dialog is there; an
        // unsaved form could otherwise ask on closing.
        if (SliceDialog* dialog = viewer->sliceDialog.existing())
            dialog->setModified(false);
    }
    void choose(const char* entry)
    {
        QTableWidget* table = viewer->sliceDialog->form.ui.layerWidget;
        popup::withMenu([&] { emit table->customContextMenuRequested(QPoint(4, 4)); }, [](QMenu*) {}, entry);
    }
};

TEST_F(SliceDialogLayersOnThePlateTest, ShowDrawsOneRedBoxPerRowAndHideRemovesThem)
{
    SliceDialog* slice = viewer->sliceDialog;
    ASSERT_NE(slice, nullptr);
    ASSERT_NE(slice->splitDialog, nullptr);
    // With no material name set, the boxes are expected to use "layer_red_widget".
    slice->splitDialog->detailedRangeMaterial.clear();
    QTableWidget* table = slice->form.ui.layerWidget;
    fill(table, {{"0.2", "0", "10", "50", "a"}, {"0.2", "10", "20", "50", "b"}, {"0.2", "20", "30", "50", "c"}});
    // Taken before the boxes exist, as the reference for the pixel compared below.
    const QImage before = grabViewer(viewer, "slice-layers-none");
    choose("Show Intervals");
    ASSERT_EQ(viewer->layerRangeObjects.size(), 3);
    // The section check guards the access to element 0 on the next line.
    for (Ogre::ManualObject* box : viewer->layerRangeObjects) {
        ASSERT_FALSE(box->getSections().empty());
        EXPECT_EQ(box->getSections()[0]->getMaterialName(), "layer_red_widget");
    }
    const QImage shown = grabViewer(viewer, "slice-layers-shown");
    // Height 5 lies within the first row's 0 to 10, so this is a point the first box should cover
    // in the picture.
    const QPoint inside = projectToImage(viewer, 0.0f, 0.0f, 5.0f);
    // Reading a pixel outside the image gives no usable colour, so the projected point must fall
    // inside it first.
    ASSERT_TRUE(shown.rect().contains(inside));
    EXPECT_NE(shown.pixel(inside), before.pixel(inside));
    EXPECT_FALSE(isUniform(shown));
    choose("Hide Intervals");
    EXPECT_TRUE(viewer->layerRangeObjects.empty());
    // an empty table: the old boxes go, none come
    choose("Show Intervals");
    // Emptying the table does not go through the menu, so the three boxes of the previous Show are
    // still there when Show is chosen again; it has to remove them itself.
    fill(table, {});
    choose("Show Intervals");
    EXPECT_TRUE(viewer->layerRangeObjects.empty());
}

// Without a selection a message appears and no importer is made. With one, the importer gets a row
// number for each selected cell, so two cells of row 0 give {0, 0}: duplicates are kept.
TEST_F(SliceDialogLayersOnThePlateTest, LoadQuickSliceHandsOverOneRowPerSelectedCell)
{
    SliceDialog* slice = viewer->sliceDialog;
    ASSERT_NE(slice, nullptr);
    QTableWidget* table = slice->form.ui.layerWidget;
    fill(table, {{"0.2", "0", "1", "5", "a"}, {"0.2", "1", "2", "5", "b"}});
    table->clearSelection();
    {
        ModalAnswerer answerer;
        slice->onLoadQuickSlice();
        EXPECT_EQ(texts(answerer.boxes), std::vector<QString>({"Slice: Please select at least a range of layers"}));
    }
    EXPECT_EQ(slice->quickImporter, nullptr);

    selectCells(table, {{0, 0}, {0, 1}});
    {
        ModalAnswerer answerer;  // whatever the quick dialog's opening asks
        choose("Load Quick Slice Profile");
    }
    ASSERT_NE(slice->quickImporter, nullptr);
    EXPECT_EQ(slice->quickImporter->rows, std::vector<int>({0, 0}));
    EXPECT_EQ(slice->quickImporter->sliceDialog, slice);
    ASSERT_NE(slice->quickImporter->quickDialog, nullptr);
    QDialog* quickWindow = slice->quickImporter->quickDialog->window;
    // "[*]" is Qt's placeholder for the modified mark; windowTitle() returns it unreplaced.
    EXPECT_EQ(quickWindow->windowTitle(), "Quick Slicer - read only mode - [*]");
    EXPECT_EQ(slice->quickImporter->firstLayerButton->text(), "Import Only First Layer");
    // Cancel: the importer and its quick dialog go
    QPointer<QDialog> watched = quickWindow;
    slice->quickImporter->reject();
    // Objects released with deleteLater go when their DeferredDelete event is delivered. Sending
    // these events here makes the pointers below null before they are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(slice->quickImporter, nullptr);
    EXPECT_EQ(watched, nullptr);
    slice->onLoadQuickSliceClose(nullptr);  // ignored
}

}  // namespace slicedialoglayerstest
