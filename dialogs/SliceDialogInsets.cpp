// The inset extrusion-width table of the detailed slicer: one row and one extruder dialog
// per inset, kept in step.
#include "dialogs/SliceDialog.h"

#include <cmath>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTableWidget>

#include "app/WindowRaise.h"
#include "dialogs/DialogFieldChecks.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/SlicerSubWindows.h"
#include "ui_extruderConfiguration.h"
#include "viewer/OgreViewer.h"

namespace {

// Builds the title from the zero-based row. Qt replaces "[*]" by an asterisk while the window is
// marked modified and hides it otherwise; a title without the mark cannot show that state.
QString insetTitle(int row, bool mark)
{
    return QObject::tr("Extruder Configuration: Inset @ ") + QString::number(row)
           + (mark ? QStringLiteral("[*]") : QString());
}

QString g6(double value) { return QString::number(value, 'g', 6); }

// A cell without an item, and a text that is not a number, both count as 0, so the totals can be
// computed while the table is incomplete.
double cellNumber(QTableWidget* table, int row, int column)
{
    QTableWidgetItem* item = table->item(row, column);
    return item != nullptr ? item->text().toDouble() : 0.0;
}

// The text a width or overlap cell held before an edit that its cell does not know: the
// row's extruder keeps the width, the shown range's inset record the overlap.
QString previousInsetText(const std::vector<ExtruderDialog*>& dialogs, int shownRange,
                          const std::vector<DAOInsetConfData>& insetConfs, int row, int column)
{
    // the stored width: the row's open dialog may show a text its OK refused
    if (column == 0 && row >= 0 && size_t(row) < dialogs.size() && dialogs[size_t(row)] != nullptr)
        return g6(dialogs[size_t(row)]->getModel().lineWidth);
    // Two indexes apply here: the shown range selects the record, the row selects the entry within
    // it. Both are checked, since the table can have rows that the record does not know yet.
    if (column == 1 && shownRange >= 0 && size_t(shownRange) < insetConfs.size()) {
        const QList<DAOInsetEWConfData>& widths = insetConfs[size_t(shownRange)].widths;
        if (row >= 0 && row < widths.size())
            return g6(widths[row].extrusionOverlap);
    }
    return g6(0.0);
}

// The row's dialog takes its cell's width, stored and shown; its other fields are not read,
// since an open dialog may hold a text its OK refused.
void takeCellWidth(ExtruderDialog* dialog, const QTableWidgetItem* cell)
{
    // Works on a copy of the stored model and changes the width alone, so the other stored
    // settings survive. The dialog then shows the cell's own text: "0.40" stays "0.40" and is not
    // reformatted.
    ExtruderModel model = dialog->getModel();
    model.lineWidth = cell->text().toDouble();
    dialog->setModel(model);
    dialog->setExtrusionWidthText(cell->text());
}

}  // namespace

// Creates the dialog for a row whose width cell must already be in the table, because its item is
// looked up here. The caller has to store the result at the same row of insetExtruderDialogs.
ExtruderDialog* SliceDialog::createInsetExtruderDialog(QWidget* parent, int row, bool titleMark)
{
    auto* d = new ExtruderDialog(parent);
    d->setWindowTitle(insetTitle(row, titleMark));
    connect(d, SIGNAL(accepted()), d, SLOT(updateExtrusionWidth()));
    // Borrowed: the table owns the item. The pointer has to be renewed when rows move, which
    // syncInsetRows does.
    d->widthCell = form.ui.InsetsExtrusionWidths->item(row, 0);
    d->row = row;
    d->sliceForm = &form.ui;
    watchExtruderDialog(d);
    return d;
}

// Shell thickness is the sum of width minus overlap: rows of 0.4 and 0, then 0.4 and 0.1, give
// 0.7. Top and bottom thickness are layer count times layer height, so 5 layers of 0.2 give 1.
// Empty fields count as 0.
void SliceDialog::onSliceEditUpdateLayersInMM()
{
    if (form.window == nullptr)
        return;
    Ui_slice& u = form.ui;
    QTableWidget* table = u.InsetsExtrusionWidths;
    double sum = 0.0;
    for (int r = 0; r < table->rowCount(); ++r)
        sum += cellNumber(table, r, 0) - cellNumber(table, r, 1);
    u.InsetsXYShellThickness->setText(g6(sum));
    const double h = u.layerHeight->text().toDouble();
    u.ZTopShell->setText(g6(u.TopLayers->text().toDouble() * h));
    u.ZBottomShell->setText(g6(u.BottomLayers->text().toDouble() * h));
}

void SliceDialog::updateInsetCounts()
{
    if (form.window == nullptr)
        return;
    form.ui.InsetsCount->setText(QString::number(form.ui.InsetsExtrusionWidths->rowCount()));
    onSliceEditUpdateLayersInMM();
}

// Runs for an edited cell: the value is checked first, then the totals are renewed and the row's
// dialog takes the width. A refused value returns before any of this, so neither the dialog nor
// the modified mark changes.
void SliceDialog::InsetsExtrusionWidthsCellChanged(int row, int column)
{
    if (QTableWidgetItem* cell = form.ui.InsetsExtrusionWidths->item(row, column)) {
        // a nan or inf would reach the row's extruder and the range's inset record
        const QString previous =
            previousInsetText(form.insetExtruderDialogs, form.shownRange, globalEntry.insetConfs, row, column);
        if (dialogfieldchecks::refuseNonFiniteCell(cell, previous, tr("SliceDialog Insets")))
            return;
    }
    updateInsetCounts();
    // Column 0 is fetched whichever column changed; after an overlap edit the dialog simply takes
    // its width once more.
    QTableWidgetItem* width = form.ui.InsetsExtrusionWidths->item(row, 0);
    if (row >= 0 && size_t(row) < form.insetExtruderDialogs.size() && width != nullptr) {
        if (ExtruderDialog* d = form.insetExtruderDialogs[size_t(row)])
            takeCellWidth(d, width);
    }
    // a cell a user edits; the moves of Insert and Delete come with their signals blocked
    setModified(true);
}

namespace {
// Every dialog takes its row's number, Width cell and width, once, after a move.
void syncInsetRows(QTableWidget* table, std::vector<ExtruderDialog*>& dialogs)
{
    // Stops at the shorter of the two lists, as there may be rows without a dialog.
    for (int r = 0; r < table->rowCount() && size_t(r) < dialogs.size(); ++r) {
        ExtruderDialog* d = dialogs[size_t(r)];
        if (d == nullptr)
            continue;
        d->row = r;
        d->widthCell = table->item(r, 0);
        if (d->widthCell != nullptr)
            takeCellWidth(d, d->widthCell);
    }
}

// takeItem releases the item without deleting it and setItem gives it back to the table. setItem
// would delete an item still in the target cell, so callers move rows in an order that leaves the
// target empty.
void moveRow(QTableWidget* table, int from, int to)
{
    for (int c = 0; c < 2; ++c)
        table->setItem(to, c, table->takeItem(from, c));
}
}  // namespace

void SliceDialog::insetsExtrusionWidthsContextMenu(const QPoint& pos)
{
    if (form.window == nullptr)
        return;
    QTableWidget* table = form.ui.InsetsExtrusionWidths;
    QMenu menu(this);
    QAction* insert = menu.addAction(tr("Insert"));
    QAction* remove = menu.addAction(tr("Delete"));
    // Waits until the menu closes. Dismissing it returns null, which matches neither action, so
    // nothing changes.
    QAction* chosen = menu.exec(table->mapToGlobal(pos));
    std::vector<ExtruderDialog*>& dialogs = form.insetExtruderDialogs;
    if (chosen == insert) {
        // Without a current row this is -1, so the new row becomes row 0 and all others move down.
        const int r = table->currentRow();
        const int newRow = r + 1;
        {
            // Keeps the cell-changed slot from running while cells and dialogs are out of step.
            // The block ends with this scope, before the rows are synchronised.
            const QSignalBlocker block(table);
            const int last = table->rowCount();
            table->setRowCount(last + 1);
            table->setColumnCount(2);
            dialogs.resize(size_t(last + 1), nullptr);
            // Bottom up, so no row is overwritten before it has moved: with 3 rows and row 0
            // current, 2 goes to 3, then 1 to 2, and row 1 is free.
            for (int s = last - 1; s > r; --s) {
                moveRow(table, s, s + 1);
                dialogs[size_t(s + 1)] = dialogs[size_t(s)];
                if (ExtruderDialog* moved = dialogs[size_t(s + 1)])
                    moved->setWindowTitle(insetTitle(s + 1, true));
            }
            // the default extruder's stored width, not a text its open form may hold
            const double width =
                form.defaultExtruderDialog != nullptr ? form.defaultExtruderDialog->getModel().lineWidth : 0.0;
            // Both cells are placed before the dialog is created, since its creation looks up the
            // width cell.
            table->setItem(newRow, 0, new QTableWidgetItem(g6(width)));
            table->setItem(newRow, 1, new QTableWidgetItem(g6(0.0)));
            QWidget* parent = viewer != nullptr ? static_cast<QWidget*>(viewer) : form.window;
            // Replaces the pointer left over here from a dialog that the loop has already copied
            // one place down.
            dialogs[size_t(newRow)] = createInsetExtruderDialog(parent, newRow, true);
        }
        syncInsetRows(table, dialogs);
        updateInsetCounts();
        table->setCurrentCell(newRow, 0);
        onInsetsUseDefaultExtruder(false);
        setModified(true);
    } else if (chosen == remove) {
        const int r = table->currentRow();
        if (r < 0)
            return;
        {
            const QSignalBlocker block(table);
            const int count = table->rowCount();
            // takeItem hands ownership to this code, hence the delete; a null from an empty cell
            // is harmless.
            delete table->takeItem(r, 0);
            delete table->takeItem(r, 1);
            if (size_t(r) < dialogs.size()) {
                delete dialogs[size_t(r)];
                dialogs[size_t(r)] = nullptr;
            }
            // Top down this time, closing the gap: with row 0 of 3 deleted, 1 goes to 0 and 2 to
            // 1. The empty last row is then removed.
            for (int s = r + 1; s < count; ++s) {
                moveRow(table, s, s - 1);
                if (size_t(s) < dialogs.size()) {
                    dialogs[size_t(s - 1)] = dialogs[size_t(s)];
                    // Cleared after the move so that each dialog stays in one place only, and the
                    // resize below drops a null, not a live dialog.
                    dialogs[size_t(s)] = nullptr;
                    if (ExtruderDialog* moved = dialogs[size_t(s - 1)])
                        moved->setWindowTitle(insetTitle(s - 1, true));
                }
            }
            table->removeRow(count - 1);
            dialogs.resize(size_t(table->rowCount()), nullptr);
        }
        syncInsetRows(table, dialogs);
        updateInsetCounts();
        setModified(true);
    }
}

void SliceDialog::showInsetsExtruderConfiguration()
{
    if (form.window == nullptr)
        return;
    QTableWidget* table = form.ui.InsetsExtrusionWidths;
    // A negative row means there is nothing to configure, and no dialog opens.
    const int row = slicersubwindows::insetRowToConfigure(table, form.window);
    if (row < 0)
        return;
    if (size_t(row) >= form.insetExtruderDialogs.size()) return;
    ExtruderDialog* d = form.insetExtruderDialogs[size_t(row)];
    if (d == nullptr)
        return;
    if (QTableWidgetItem* width = table->item(row, 0)) {
        // The table's text wins over what the dialog last showed, and the cell pointer is renewed
        // with it before the dialog comes up.
        d->form()->ExtrusionWidth->setText(width->text());
        d->widthCell = width;
    }
    showRaiseActivate(d);
}
