// The statistics store's exchange with statistics windows and selector tables.
#include "store/DAOStats.h"

#include <QObject>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QTextEdit>

namespace {

// item() gives null for a cell that was never filled, so the pointer is tested before its text is
// read.
QString cellText(QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->data(Qt::DisplayRole).toString() : QString();
}

// Both selector methods at the end come through here, so their tables have the same columns.
int fillSelector(const QVector<DAOStats::StatLink>& links, QTableWidget* table)
{
    table->clearContents();
    table->setRowCount(links.size());
    // The columns must exist before their headers are set. clearContents above leaves headers
    // alone, so they are set anew on every fill.
    table->setColumnCount(2);
    table->setHorizontalHeaderItem(0, new QTableWidgetItem(QObject::tr("Date")));
    table->setHorizontalHeaderItem(1, new QTableWidgetItem(QObject::tr("fk_statentry")));
    for (int r = 0; r < links.size(); ++r) {
        // The table takes ownership of the items and deletes those it replaces.
        table->setItem(r, 0, new QTableWidgetItem(links[r].datetime));
        table->setItem(r, 1,
                       new QTableWidgetItem(QString::number(static_cast<qulonglong>(links[r].fk_statentry), 10)));
    }
    return 0;
}

} // namespace

// Reads the logs, the core table and the project table. The slices table is not read back, so
// entry.slices stays as the caller passed it.
int DAOStats::SetStatEntryFromStatDialog(const StatWindowWidgets& window, StatEntry& entry)
{
    entry.logs = window.textEdit->toPlainText();
    const int r = SetEntryBasesFromTable(window.tableCore, entry.core);
    if (r != 0)
        return r;
    return SetEntryBasesFromTable(window.tableProject, entry.project);
}

// Rows are appended to what the list already holds: a list of 2 and a table of 3 rows give 5. Pass
// an empty list to get just the table. A blank table row still adds a metric, with three empty
// texts.
int DAOStats::SetEntryBasesFromTable(QTableWidget* table, QVector<StatMetric>& rows)
{
    for (int r = 0; r < table->rowCount(); ++r) {
        // an empty cell reads as an empty text
        StatMetric m;
        m.metric = cellText(table, r, 0);
        m.unit = cellText(table, r, 1);
        m.value = cellText(table, r, 2);
        rows.append(m);
    }
    return 0;
}

// Each table is filled only if the one before it returned 0, and the first other result is handed
// back.
int DAOStats::SetStatDialogFromStatEntry(const StatEntry& entry, const StatWindowWidgets& window)
{
    window.textEdit->clear();
    window.textEdit->setPlainText(entry.logs);
    int r = SetTableFromEntryBases(entry.core, window.tableCore);
    if (r == 0)
        r = SetTableFromEntryBases(entry.project, window.tableProject);
    if (r == 0)
        r = SetSliceTableFromEntry(entry.slices, window.tableSlices);
    return r;
}

// The columns metric, unit, value must stay at 0, 1, 2, where SetEntryBasesFromTable reads them
// again. The column count is not set here, so the table has to bring its three columns.
int DAOStats::SetTableFromEntryBases(const QVector<StatMetric>& rows, QTableWidget* table)
{
    table->clearContents();
    table->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        table->setItem(r, 0, new QTableWidgetItem(rows[r].metric));
        table->setItem(r, 1, new QTableWidgetItem(rows[r].unit));
        table->setItem(r, 2, new QTableWidgetItem(rows[r].value));
    }
    return 0;
}

// Shows only the slice text of each entry, in column 0.
int DAOStats::SetSliceTableFromEntry(const QVector<StatSlice>& slices, QTableWidget* table)
{
    table->clearContents();
    table->setRowCount(slices.size());
    for (int r = 0; r < slices.size(); ++r)
        table->setItem(r, 0, new QTableWidgetItem(slices[r].slice));
    return 0;
}

// Replaces the table's old rows, with the date in column 0 and the entry's key as decimal text in
// column 1.
int DAOStats::SetStatSelectorFromEntry(const QVector<StatLink>& links, QTableWidget* table)
{
    return fillSelector(links, table);
}

int DAOStats::SetStatSelectorFromEntry_Detailed(const QVector<StatLink>& links, QTableWidget* table)
{
    return fillSelector(links, table);
}
