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
};

}  // namespace

TEST_F(SplitJoinRoadTest, TheFormShowsTheRangeItWillEditAfterSplitAndJoin)
{
    {
        LogCapture quiet;
        window.ui->actionSlicerSlice->trigger();
    }
    SliceDialog* detailed = viewer->sliceDialog;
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
              "Incorrect layerHeight above 0.32 mm, 0.8 of the nozzle, please correct the highlighted cell.");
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
