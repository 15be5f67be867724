// The detailed slicer's inset table: rows and their extruder dialogs kept in step.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include "dialogs/ExtruderDialog.h"
#include "dialogs/SliceDialog.h"
#include "dialogs/SliceDialogWindowFixture.h"
#include "support/GuiTestEnv.h"
#include "support/PopupMenus.h"
#include "ui_extruderConfiguration.h"

namespace slicedialoginsetstest {

// Drives a slicer dialog's inset table through its context menu and cell edits, then compares the
// table with the list of extruder dialogs behind it. SetUp stores 0.45 as the default width before
// any row exists, and the tests expect that value in new rows. The menu helper picks the current
// row first, because the inserted or deleted position depends on it. The tests cover an empty
// table, moved rows, edits in both directions and a long random sequence, with expectInStep as the
// shared check of row order, cells and widths.
class SliceDialogInsetsTest : public SliceDialogWindowFixture {
protected:
    void SetUp() override
    {
        SliceDialogWindowFixture::SetUp();
        dialog->createDialogs();
        // a width the default extruder has taken: a new row copies its stored width
        dialog->form.defaultExtruderDialog->form()->ExtrusionWidth->setText("0.45");
        dialog->form.defaultExtruderDialog->setModelFromGUI();
        table = dialog->form.ui.InsetsExtrusionWidths;
    }
    void TearDown() override
    {
        dialog->setModified(false);  // no save question
        SliceDialogWindowFixture::TearDown();
    }
    // A currentRow of -1 leaves the table without a current cell. Events are processed before
    // returning, so callers see the table after posted work has run.
    void menu(int currentRow, const QString& entry)
    {
        table->setCurrentCell(currentRow, 0);
        popup::withMenu([&] { dialog->insetsExtrusionWidthsContextMenu(QPoint(5, 5)); },
                        [](QMenu* m) { EXPECT_EQ(popup::entries(m), QStringList({"Insert", "Delete"})); }, entry);
        QCoreApplication::processEvents();
    }
    // A missing item reads as "null", so comparing it with an expected text fails the test instead
    // of dereferencing a null pointer.
    QString cell(int r, int c) { return table->item(r, c) != nullptr ? table->item(r, c)->text() : "null"; }
    ExtruderDialog* at(int r) { return dialog->form.insetExtruderDialogs.at(size_t(r)); }
    QString width(int r) { return at(r)->extrusionWidthText(); }
    // The cell must already exist. Changing its text emits the table's change signals, so the
    // dialog reacts as it would to a user's edit.
    void setWidth(int r, const QString& text) { table->item(r, 0)->setText(text); }
    // Dialog k has row k, cell (k, 0) and that cell's width.
    void expectInStep()
    {
        // A size mismatch leaves this helper here, before the loop could index past the shorter
        // list. It doesn't end the calling test.
        ASSERT_EQ(dialog->form.insetExtruderDialogs.size(), size_t(table->rowCount()));
        for (int k = 0; k < table->rowCount(); ++k) {
            SCOPED_TRACE(k);
            ASSERT_NE(at(k), nullptr);
            EXPECT_EQ(at(k)->row, k);
            EXPECT_EQ(at(k)->widthCell, table->item(k, 0));
            // Two null cell pointers would pass the check above; here the missing cell reads
            // "null" and can't match a numeric width.
            EXPECT_EQ(width(k), cell(k, 0));
            // An exact comparison: the model must hold the very double parsed from the cell's
            // text, not a rounded one.
            EXPECT_EQ(at(k)->getModel().lineWidth, cell(k, 0).toDouble());
        }
        EXPECT_EQ(dialog->form.ui.InsetsCount->text(), QString::number(table->rowCount()));
    }
    QTableWidget* table = nullptr;
};

TEST_F(SliceDialogInsetsTest, InsertOnAnEmptyTableGivesRowZeroWithTheDefaultWidth)
{
    ASSERT_EQ(table->rowCount(), 0);
    menu(-1, "Insert");
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(cell(0, 0), "0.45");
    EXPECT_EQ(cell(0, 1), "0");
    EXPECT_EQ(dialog->form.ui.InsetsCount->text(), "1");
    // The [*] is Qt's placeholder for the modified mark, and windowTitle() returns it unreplaced.
    EXPECT_EQ(at(0)->windowTitle(), "Extruder Configuration: Inset @ 0[*]");
    EXPECT_EQ(at(0)->parent(), dialog->form.window);  // the viewer's place without a viewer
    EXPECT_TRUE(dialog->form.modified);
    expectInStep();
}

TEST_F(SliceDialogInsetsTest, InsertAndDeleteMoveRowsWithTheirDialogs)
{
    for (int i = 0; i < 3; ++i)
        menu(table->rowCount() - 1, "Insert");  // the last row current: appended
    ASSERT_EQ(table->rowCount(), 3);
    setWidth(0, "0.41");
    setWidth(1, "0.42");
    setWidth(2, "0.43");
    // Kept pointers show that existing dialogs move with their rows and aren't rebuilt: inserting
    // after row 0 shifts these from rows 1 and 2 to 2 and 3.
    ExtruderDialog* second = at(1);
    ExtruderDialog* third = at(2);
    menu(0, "Insert");
    ASSERT_EQ(table->rowCount(), 4);
    EXPECT_EQ(cell(1, 0), "0.45");
    EXPECT_EQ(at(2), second);
    EXPECT_EQ(at(3), third);
    EXPECT_EQ(width(2), "0.42");
    EXPECT_EQ(width(3), "0.43");
    EXPECT_EQ(third->windowTitle(), "Extruder Configuration: Inset @ 3[*]");
    expectInStep();

    // Widths go from 0.41, 0.45, 0.42, 0.43 to 0.41, 0.42, 0.43, and after the second delete to
    // 0.41, 0.43.
    menu(1, "Delete");  // the inserted row
    menu(1, "Delete");  // the former row 1
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(at(0)->windowTitle(), "Extruder Configuration: Inset @ 0[*]");
    EXPECT_EQ(at(1), third);
    EXPECT_EQ(at(1)->windowTitle(), "Extruder Configuration: Inset @ 1[*]");
    EXPECT_EQ(width(0), "0.41");
    EXPECT_EQ(width(1), "0.43");
    expectInStep();

    dialog->setModified(false);
    table->setCurrentCell(-1, -1);
    menu(-1, "Delete");  // no current row: nothing
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_FALSE(dialog->form.modified);
}

TEST_F(SliceDialogInsetsTest, CellEditsReachTheRowsDialogAndTheShellThickness)
{
    menu(-1, "Insert");
    menu(0, "Insert");
    setWidth(0, "0.5");
    table->item(0, 1)->setText("0.1");
    table->item(1, 1)->setText("0.05");
    // Widths less overlaps: 0.5 + 0.45 - 0.1 - 0.05 = 0.8. With the second overlap at 0 it becomes
    // 0.85.
    EXPECT_EQ(dialog->form.ui.InsetsXYShellThickness->text(), "0.8");
    at(1)->form()->ExtrusionWidth->setText("junk");
    table->item(1, 1)->setText("0");  // the Overlap cell resends the Width
    EXPECT_EQ(width(1), "0.45");
    EXPECT_EQ(dialog->form.ui.InsetsXYShellThickness->text(), "0.85");

    dialog->setModified(false);
    setWidth(1, "0.6");  // as typed
    EXPECT_TRUE(dialog->form.modified);
    // The configuration opens for the current row, so row 1 is selected first.
    table->setCurrentCell(1, 0);
    dialog->showInsetsExtruderConfiguration();
    ASSERT_TRUE(at(1)->isVisible());
    EXPECT_EQ(width(1), "0.6");

    // a changed OK in the row's dialog writes the cell and marks the profile modified
    dialog->setModified(false);
    ModalAnswerer answerer;
    at(1)->form()->ExtrusionWidth->setText("0.66");
    at(1)->form()->buttonBox->button(QDialogButtonBox::Ok)->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(cell(1, 0), "0.66");
    EXPECT_TRUE(dialog->form.modified);
    expectInStep();
}

TEST_F(SliceDialogInsetsTest, RandomInsertsDeletesAndEditsKeepEveryDialogInStep)
{
    // A fixed seed repeats the same sequence on each run, so the traced step number is enough to
    // find a failure again.
    std::mt19937 random(20261216);
    for (int step = 0; step < 200; ++step) {
        SCOPED_TRACE(step);
        const int rows = table->rowCount();
        // Ranges from -1 to the last row: with 3 rows the draw is 0 to 3, giving -1 to 2.
        // Inserting and deleting without a current row are thus covered too.
        const int current = rows == 0 ? -1 : int(random() % unsigned(rows + 1)) - 1;
        const unsigned what = random() % 3;
        if (what == 0 || rows == 0) {
            menu(current, "Insert");
        } else if (what == 1) {
            menu(current, "Delete");
        } else {
            const int r = int(random() % unsigned(rows));
            // Column 0 is the width and column 1 the overlap. Values cycle from 0.3 to 0.49; step
            // 27 writes 0.37.
            table->item(r, int(random() % 2))->setText(QString::number(0.3 + 0.01 * (step % 20)));
        }
        expectInStep();
        // A fatal assertion in a helper returns only from that helper, so the loop has to stop
        // itself.
        if (HasFatalFailure())
            return;
    }
    // the rows' dialogs took their widths without making a form nobody opened
    for (int k = 0; k < table->rowCount(); ++k)
        EXPECT_TRUE(at(k)->findChildren<QWidget*>().isEmpty()) << k;
}

}  // namespace slicedialoginsetstest
