// The detailed window's layers table on the seed database's road: its row split in two by the
// table's "Split" (the split table typed into, a row inserted from its menu, OK), then the two
// rows joined again by "Join". After each the Current Range tab shows the range its "Set"
// would store, with that range's bounds; a split row thicker than 0.8 of the nozzle shows red
// and is refused.
#include <gtest/gtest.h>

#include <QBrush>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "dialogs/SliceDialog.h"
#include "dialogs/SplitSliceIntervalDialog.h"
#include "support/LogCapture.h"
#include "support/PopupMenus.h"
#include "tests/app/SlicedWindow.h"
#include "tests/dialogs/DialogTestTools.h"
#include "ui_MainWindow.h"
#include "ui_slice.h"
#include "ui_splitLayerDialog.h"

namespace {

class SplitJoinRoadTest : public SeedCubeRoadTest {
protected:
    // A click on the row's first cell, Shift held for the ones after the first.
    static void clickRows(QTableWidget* table, std::initializer_list<int> rows)
    {
        bool first = true;
        for (int row : rows) {
            QTest::mouseClick(table->viewport(), Qt::LeftButton, first ? Qt::NoModifier : Qt::ShiftModifier,
                              table->visualItemRect(table->item(row, 0)).center());
            first = false;
        }
    }
    static void menu(QTableWidget* table, const char* entry)
    {
        LogCapture quiet;
        popup::withMenu([&] { emit table->customContextMenuRequested(QPoint(4, 4)); }, [](QMenu*) {}, entry);
    }
    // The detailed window from its menu, shown; null when it did not open.
    SliceDialog* openDetailed()
    {
        {
            LogCapture quiet;
            window.ui->actionSlicerSlice->trigger();
        }
        return viewer->sliceDialog;
    }
};

}  // namespace

TEST_F(SplitJoinRoadTest, TheFormShowsTheRangeItWillEditAfterSplitAndJoin)
{
    SliceDialog* detailed = openDetailed();
    ASSERT_NE(detailed, nullptr);
    Ui_slice& u = detailed->form.ui;
    QTableWidget* rows = u.layerWidget;
    // the seed's profile: the first layer's range, then the base range this test splits
    const int n = rows->rowCount();
    ASSERT_GE(n, 1);
    const int b = n - 1;
    const QString top = rows->item(b, 2)->text();
    const QString height = rows->item(b, 0)->text();
    ASSERT_TRUE(showActive(detailed->form.window));
    clickRows(rows, {b});
    menu(rows, "Edit");
    ASSERT_EQ(u.layerEnd->text(), top);

    SplitSliceIntervalDialog* split = detailed->splitDialog;
    ASSERT_NE(split, nullptr);
    bool typed = false;
    QBrush thickBrush;
    answerer.otherModal = [&](QWidget* modal) {
        if (modal != split)
            return answerFileDialog(modal);
        if (typed)
            return true;
        typed = true;
        // out of the answerer's own poll, which answers the box the first OK brings
        QTimer::singleShot(0, split, [&] {
        QTableWidget* intervals = split->ui.tableWidget;
        // the copied row ends at 4 mm, a row inserted below it runs to the old top, 200 mm thick
        dialogtesttools::typeIntoCell(intervals->item(0, 2), "4");
        clickRows(intervals, {0});
        menu(intervals, "Insert");
        EXPECT_EQ(intervals->rowCount(), 2);
        if (intervals->rowCount() != 2)
            return;
        dialogtesttools::typeIntoCell(intervals->item(1, 0), "200");
        dialogtesttools::typeIntoCell(intervals->item(1, 2), top);
        thickBrush = intervals->item(1, 0)->background();
        answerer.boxes.clear();
        split->ui.buttonBox->button(QDialogButtonBox::Ok)->click();  // refused: the box comes and goes
        EXPECT_TRUE(split->isVisible());
        dialogtesttools::typeIntoCell(intervals->item(1, 0), "0.3");
        dialogtesttools::typeIntoCell(intervals->item(1, 2), top);
        split->ui.buttonBox->button(QDialogButtonBox::Ok)->click();
        });
        return true;
    };
    clickRows(rows, {b});
    menu(rows, "Split");
    ASSERT_TRUE(typed);
    EXPECT_EQ(thickBrush.color(), QColor(Qt::red));
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].text,
              "Range 2: Incorrect layerHeight above 0.32 mm, 0.8 of the nozzle, please correct the highlighted cell.");
    answerer.boxes.clear();
    ASSERT_EQ(rows->rowCount(), n + 1);
    // the first interval is the one shown, with its own bounds
    EXPECT_EQ(detailed->form.shownRange, b);
    EXPECT_EQ(rows->currentRow(), b);
    EXPECT_EQ(u.layerStart->text(), rows->item(b, 1)->text());
    EXPECT_EQ(u.layerEnd->text(), "4");
    EXPECT_EQ(u.layerHeight->text(), height);

    // the two rows joined: the form shows the joined range, from the first From to the last To
    ASSERT_TRUE(showActive(detailed->form.window));
    clickRows(rows, {b, b + 1});
    ASSERT_EQ(rows->selectedItems().size(), 2);
    menu(rows, "Join");
    ASSERT_EQ(rows->rowCount(), n);
    EXPECT_EQ(detailed->form.shownRange, b);
    EXPECT_EQ(u.layerStart->text(), rows->item(b, 1)->text());
    EXPECT_EQ(u.layerEnd->text(), rows->item(b, 2)->text());

    // the second range shown, then joined into the first: the form shows the joined range
    clickRows(rows, {b});
    answerer.otherModal = [&](QWidget* modal) {
        if (modal != split)
            return answerFileDialog(modal);
        QTableWidget* intervals = split->ui.tableWidget;
        dialogtesttools::typeIntoCell(intervals->item(0, 2), "4");
        clickRows(intervals, {0});
        menu(intervals, "Insert");
        dialogtesttools::typeIntoCell(intervals->item(1, 2), top);
        split->ui.buttonBox->button(QDialogButtonBox::Ok)->click();
        return true;
    };
    menu(rows, "Split");
    ASSERT_EQ(rows->rowCount(), n + 1);
    ASSERT_TRUE(showActive(detailed->form.window));
    clickRows(rows, {b + 1});
    menu(rows, "Edit");
    ASSERT_EQ(detailed->form.shownRange, b + 1);
    clickRows(rows, {b, b + 1});
    menu(rows, "Join");
    ASSERT_EQ(rows->rowCount(), n);
    EXPECT_EQ(detailed->form.shownRange, b);
    EXPECT_EQ(u.layerStart->text(), rows->item(b, 1)->text());
    EXPECT_EQ(u.layerEnd->text(), rows->item(b, 2)->text());
    answerer.boxes.clear();
}

// The base range's bounds typed into the Current Range tab and Set: a To past the 200 mm
// machine and a text that is no number are refused, every fault of the range in one box
// numbered as the table numbers it; the split table's Insert stops at the machine's top; a
// Join over rows of other heights leaves rows that still meet.
TEST_F(SplitJoinRoadTest, RangesStayOnTheMachineEveryFaultIsNamedAndJoinedRowsMeet)
{
    SliceDialog* detailed = openDetailed();
    ASSERT_NE(detailed, nullptr);
    Ui_slice& u = detailed->form.ui;
    QTableWidget* rows = u.layerWidget;
    const int n = rows->rowCount();
    ASSERT_GE(n, 1);
    const int b = n - 1;  // the base range, up to the machine's 200 mm
    ASSERT_EQ(rows->item(b, 2)->text(), "200");
    const QString range = QString("Range %1: ").arg(b + 1);
    ASSERT_TRUE(showActive(detailed->form.window));
    clickRows(rows, {b});
    menu(rows, "Edit");
    const QString height = u.layerHeight->text();
    struct Case {
        const char* what;
        const char* height;
        const char* end;
        QStringList lines;  // the one box's lines
    };
    const Case cases[] = {
        {"past the machine", nullptr, "1e3",
         {range + "Incorrect To above the machine's height of 200 mm, please correct the highlighted cell."}},
        {"no number, and no height", "0", "abc",
         {range + "To \"abc\" is not a number, please correct the highlighted cell.",
          range + "Incorrect layerHeight <= 0.0, please correct the highlighted cell."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clickRows(rows, {b});
        if (c.height != nullptr)
            ASSERT_TRUE(dialogtesttools::typeThenLeave(u.layerHeight, c.height, u.setLayerRange));
        ASSERT_TRUE(dialogtesttools::typeThenLeave(u.layerEnd, c.end, u.setLayerRange));
        answerer.boxes.clear();
        answerer.answers = {QMessageBox::Yes};
        click(u.setLayerRange);
        ASSERT_EQ(answerer.boxes.size(), 2u);  // the question, then the refusal
        EXPECT_EQ(answerer.boxes[1].title, "Interval");
        EXPECT_EQ(answerer.boxes[1].text, c.lines.join('\n'));
        EXPECT_EQ(rows->currentRow(), b);
    }
    // typed back: the range is right again
    clickRows(rows, {b});
    ASSERT_TRUE(dialogtesttools::typeThenLeave(u.layerHeight, height, u.setLayerRange));
    ASSERT_TRUE(dialogtesttools::typeThenLeave(u.layerEnd, "200", u.setLayerRange));
    answerer.boxes.clear();
    answerer.answers = {QMessageBox::Yes};
    click(u.setLayerRange);
    ASSERT_EQ(answerer.boxes.size(), 1u) << answerer.boxes.back().text.toStdString();
    ASSERT_EQ(rows->item(b, 2)->text(), "200");

    // split in three of other heights: 0.3 mm to 10.4, 0.1 mm to 30, 0.2 mm to the top; an
    // Insert below a row that reaches the top adds nothing, one less than a layer below it
    // ends at the top
    SplitSliceIntervalDialog* split = detailed->splitDialog;
    ASSERT_NE(split, nullptr);
    bool typed = false;
    std::vector<ModalAnswerer::Box> insertBoxes;
    int rowsAfterTopInsert = -1;
    QString toBelowTop;
    answerer.otherModal = [&](QWidget* modal) {
        if (modal != split)
            return answerFileDialog(modal);
        if (typed)
            return true;
        typed = true;
        QTimer::singleShot(0, split, [&] {
            QTableWidget* intervals = split->ui.tableWidget;
            clickRows(intervals, {0});
            answerer.boxes.clear();
            menu(intervals, "Insert");
            insertBoxes = answerer.boxes;
            rowsAfterTopInsert = intervals->rowCount();
            // 799 layers of 0.25 mm end at 199.95: a whole layer more would end at 200.2
            dialogtesttools::typeIntoCell(intervals->item(0, 0), "0.25");
            dialogtesttools::typeIntoCell(intervals->item(0, 2), "199.95");
            clickRows(intervals, {0});
            menu(intervals, "Insert");
            if (intervals->rowCount() != 2)
                return split->reject();
            toBelowTop = intervals->item(1, 2)->text();
            {
                const QSignalBlocker block(intervals);
                intervals->removeRow(1);
            }
            dialogtesttools::typeIntoCell(intervals->item(0, 0), "0.3");
            dialogtesttools::typeIntoCell(intervals->item(0, 2), "10.4");
            clickRows(intervals, {0});
            menu(intervals, "Insert");
            dialogtesttools::typeIntoCell(intervals->item(1, 0), "0.1");
            dialogtesttools::typeIntoCell(intervals->item(1, 2), "30");
            clickRows(intervals, {1});
            menu(intervals, "Insert");
            if (intervals->rowCount() != 3)
                return split->reject();
            dialogtesttools::typeIntoCell(intervals->item(2, 0), "0.2");
            dialogtesttools::typeIntoCell(intervals->item(2, 2), "200");
            split->ui.buttonBox->button(QDialogButtonBox::Ok)->click();
        });
        return true;
    };
    clickRows(rows, {b});
    menu(rows, "Split");
    ASSERT_TRUE(typed);
    ASSERT_EQ(insertBoxes.size(), 1u);
    EXPECT_EQ(insertBoxes[0].text, "Range 1 ends at the machine's height of 200 mm: no range fits above it.");
    EXPECT_EQ(rowsAfterTopInsert, 1);
    EXPECT_EQ(toBelowTop, "200");
    ASSERT_EQ(rows->rowCount(), n + 2);
    EXPECT_EQ(rows->item(b + 1, 2)->text(), "30");

    // the first two joined: 0.2 to 30 mm is no whole number of 0.3 mm layers
    ASSERT_TRUE(showActive(detailed->form.window));
    clickRows(rows, {b, b + 1});
    menu(rows, "Join");
    ASSERT_EQ(rows->rowCount(), n + 1);
    EXPECT_EQ(rows->item(b, 2)->text(), "30");
    EXPECT_EQ(rows->item(b, 2)->background().color(), QColor(Qt::green));
    EXPECT_EQ(rows->item(b + 1, 1)->background().color(), QColor(Qt::green));
    answerer.boxes.clear();
    menu(rows, "Check Intervals");
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].text, "Correct: the interval is contiguous.");
    answerer.boxes.clear();
}
