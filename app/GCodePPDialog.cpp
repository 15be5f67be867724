/*
 * Edits the table of post-processing commands through a context menu and double clicks.
 * gcodePPContextMenu moves, adds and removes rows by handing item pointers from cell to cell, so
 * the items themselves survive a move. gcodePPCmdLineEditor picks an editor by column and puts an
 * item into the cell if it had none. Cells without an item are allowed, and the code tests for
 * null wherever it moves or reads one.
 */
#include "app/GCodePPDialog.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>

namespace {
// The columns in order: enabled, name, description, command line. The column switch in
// gcodePPCmdLineEditor relies on this bound, as its default branch stands for column 3.
constexpr int kColumns = 4;
}

GCodePPDialog::GCodePPDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    ui.setupUi(this);
    connect(ui.tableWidget, &QWidget::customContextMenuRequested, this, &GCodePPDialog::gcodePPContextMenu);
    connect(ui.tableWidget, &QTableWidget::cellDoubleClicked, this, &GCodePPDialog::gcodePPCmdLineEditor);
}

GCodePPDialog::~GCodePPDialog() = default;

void GCodePPDialog::setModified() { emit modified(); }

// Menus and boxes get this dialog's parent as their own; it may be null, which makes them
// top-level windows.
QWidget* GCodePPDialog::boxParent() const { return parentWidget(); }

void GCodePPDialog::exchangeRows(int first, int second)
{
    QTableWidget* table = ui.tableWidget;
    for (int c = 0; c < table->columnCount(); ++c) {
        // Both items are taken out before either is set, because setItem deletes an item still in
        // the target cell. An empty cell simply swaps its emptiness.
        QTableWidgetItem* a = table->takeItem(first, c);
        QTableWidgetItem* b = table->takeItem(second, c);
        if (b != nullptr)
            table->setItem(first, c, b);
        if (a != nullptr)
            table->setItem(second, c, a);
    }
}

void GCodePPDialog::openRowAt(int from)
{
    QTableWidget* table = ui.tableWidget;
    const int formerLast = table->rowCount() - 1;
    table->setRowCount(table->rowCount() + 1);
    // Runs from the bottom up so that each target row is already vacated. With 3 rows and from =
    // 1, row 2 moves to 3, then row 1 to 2, and row 1 is left empty.
    for (int r = formerLast; r >= from; --r)
        for (int c = 0; c < table->columnCount(); ++c) {
            QTableWidgetItem* item = table->takeItem(r, c);
            if (item != nullptr)
                table->setItem(r + 1, c, item);
        }
}

void GCodePPDialog::gcodePPContextMenu(const QPoint& pos)
{
    QTableWidget* table = ui.tableWidget;
    QMenu menu(boxParent());
    QAction* moveUp = menu.addAction(tr("Move Up"));
    QAction* moveDown = menu.addAction(tr("Move Down"));
    menu.addSeparator();
    QAction* insert = menu.addAction(tr("Insert"));
    QAction* remove = menu.addAction(tr("Delete"));
    QAction* duplicate = menu.addAction(tr("Duplicate"));
    QAction* edit = menu.addAction(tr("Edit"));
    QAction* chosen = menu.exec(table->viewport()->mapToGlobal(pos));
    if (chosen == nullptr)
        return;

    // The actions use the table's current cell, not the position of the click; both indices are -1
    // when there is none.
    const int r = table->currentRow();
    const int c = table->currentColumn();
    const int rows = table->rowCount();
    if (chosen == moveUp) {
        if (r <= 0)
            return;
        exchangeRows(r, r - 1);
        table->setCurrentCell(r - 1, c);
        emit modified();
    } else if (chosen == moveDown) {
        if (r < 0 || r >= rows - 1)
            return;
        exchangeRows(r, r + 1);
        table->setCurrentCell(r + 1, c);
        emit modified();
    } else if (chosen == insert) {
        // Inserts above the current row, or at the top when no row is current, as in an empty
        // table.
        const int at = r < 0 ? 0 : r;
        openRowAt(at);
        for (int column = 0; column < table->columnCount(); ++column)
            table->setItem(at, column, new QTableWidgetItem);
        emit modified();
    } else if (chosen == remove) {
        if (r < 0)
            return;
        // takeItem hands over ownership, so the row's items are deleted here.
        for (int column = 0; column < table->columnCount(); ++column)
            delete table->takeItem(r, column);
        // Closes the gap from the top down. Deleting row 1 of 4 moves row 2 to 1 and row 3 to 2;
        // the emptied last row is then dropped by setRowCount.
        for (int row = r + 1; row < rows; ++row)
            for (int column = 0; column < table->columnCount(); ++column) {
                QTableWidgetItem* item = table->takeItem(row, column);
                if (item != nullptr)
                    table->setItem(row - 1, column, item);
            }
        table->setRowCount(rows - 1);
        emit modified();
    } else if (chosen == duplicate) {
        // Also covers having no current cell, since item() returns null for row -1.
        if (table->item(r, c) == nullptr)
            return;
        openRowAt(r);
        for (int column = 0; column < table->columnCount(); ++column) {
            // openRowAt pushed the original down to r + 1, so the copy is filled in above it. Only
            // the text is copied; a missing item becomes an empty one.
            const QTableWidgetItem* source = table->item(r + 1, column);
            table->setItem(r, column, new QTableWidgetItem(source != nullptr ? source->text() : QString()));
        }
        emit modified();
    } else if (chosen == edit) {
        gcodePPCmdLineEditor(r, c);
    }
}

void GCodePPDialog::gcodePPCmdLineEditor(int row, int column)
{
    QTableWidget* table = ui.tableWidget;
    if (row < 0 || row >= table->rowCount() || column < 0 || column >= kColumns)
        return;
    QTableWidgetItem* item = table->item(row, column);
    // The editors take the pointer by reference and replace it only when it was null and a value
    // was given. A changed pointer therefore means a new item that the table doesn't own yet;
    // after a cancel on an empty cell it is still null and nothing is set.
    QTableWidgetItem* const before = item;
    switch (column) {
    case 0:
        editEnabled(item);
        break;
    case 1:
        editLine(item, tr("Edit Name"), tr("Name:"));
        break;
    case 2:
        editLine(item, tr("Edit Description"), tr("Description:"));
        break;
    default:
        editCmdLine(item);
        break;
    }
    if (item != before)
        table->setItem(row, column, item);
}

void GCodePPDialog::editEnabled(QTableWidgetItem*& item)
{
    const QMessageBox::StandardButton answer =
        QMessageBox::question(boxParent(), tr("Enable entry"), tr("Do you want to enable the entry ?"),
                              QMessageBox::Yes | QMessageBox::No);
    if (item == nullptr)
        item = new QTableWidgetItem;
    // Any answer other than Yes stores "N"; this question has no way to leave the cell unchanged.
    item->setText(answer == QMessageBox::Yes ? QStringLiteral("Y") : QStringLiteral("N"));
}

void GCodePPDialog::editLine(QTableWidgetItem*& item, const QString& title, const QString& label)
{
    bool ok = false;
    const QString text = QInputDialog::getText(boxParent(), title, label, QLineEdit::Normal,
                                               item != nullptr ? item->text() : QString(), &ok);
    // Cancel keeps the old text, whereas an empty text confirmed with OK is stored.
    if (!ok)
        return;
    if (item == nullptr)
        item = new QTableWidgetItem;
    item->setText(text);
}

void GCodePPDialog::editCmdLine(QTableWidgetItem*& item)
{
    QDialog editor(boxParent());
    editor.setObjectName(QStringLiteral("cmdLineEditorDialog"));
    editor.setWindowTitle(tr("Post Process Cmd Line"));
    editor.resize(400, 300);
    auto* layout = new QVBoxLayout(&editor);
    auto* textEdit = new QPlainTextEdit(&editor);
    textEdit->setObjectName(QStringLiteral("textEdit"));
    if (item != nullptr)
        textEdit->setPlainText(item->text());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &editor);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(textEdit);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &editor, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &editor, &QDialog::reject);
    // exec() blocks until the editor closes. The editor lives on the stack and owns its widgets,
    // so the text has to be read before this method returns.
    if (editor.exec() != QDialog::Accepted)
        return;
    if (item == nullptr)
        item = new QTableWidgetItem;
    item->setText(textEdit->toPlainText());
}
