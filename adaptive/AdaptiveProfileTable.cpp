/*
 * Lists the stored adaptive profiles of one printer configuration and lets the user delete or
 * import them from a context menu. The configuration's key, masterPk, decides what is listed:
 * updateMasterRecord stores a new one, and updateModel then refilters the SQL model and hides the
 * key columns again. Lookups read the model row of the first selected cell, and selections are
 * announced through adaptativeProfileRowChanged. Filtering, fetching and running the menu are left
 * to TableFrame.
 */
#include "adaptive/AdaptiveProfileTable.h"

#include <algorithm>
#include <functional>

#include <QItemSelectionModel>
#include <QMenu>
#include <QMessageBox>
#include <QSqlTableModel>

#include "dialogs/ProfileExchange.h"
#include "tables/TableFrame.h"
#include "viewer/OgreViewer.h"

namespace {

// A bit in menuFlags, tested with a mask: a value of 3 also leaves the menu empty, since 3 & 2 is
// 2.
constexpr qint32 kAdaptiveTableNoMenu = 2;

TableFrame::TableSpec adaptiveSpec()
{
    // The %1 stays open here; masterPk travels beside the spec in each call that filters.
    return TableFrame::TableSpec{QStringLiteral("adaptativesliceprofile"), QStringLiteral("FK_PRINTERCONF = %1"),
                                 {}, false, {0, 1, 2, 7}};
}

}  // namespace

AdaptiveProfileTable::AdaptiveProfileTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs,
                                           QWidget* parent)
    : QTableView(parent), database(database), tabs(tabs)
{
    TableFrame::connectMenu(this);
    masterPk = master.isEmpty() ? quint64(-1) : master.value(0).toULongLong();
    // this-> picks the member, since the constructor parameter of the same name is gone once
    // construction ends.
    model = TableFrame::createModel(this, this->database, parent, adaptiveSpec(), masterPk);
    setAutoScroll(true);
}

quint64 AdaptiveProfileTable::getCurrentPk()
{
    const int row = TableFrame::firstSelectedRow(this);
    return row < 0 ? quint64(-1) : model->record(row).value(0).toULongLong();
}

QString AdaptiveProfileTable::getCurrentName()
{
    const int row = TableFrame::firstSelectedRow(this);
    return row < 0 ? QString() : model->record(row).value(3).toString();
}

QString AdaptiveProfileTable::getCurrentDescription()
{
    const int row = TableFrame::firstSelectedRow(this);
    return row < 0 ? QString() : model->record(row).value(4).toString();
}

void AdaptiveProfileTable::ShowContextMenu(const QPoint& pos)
{
    QMenu menu(this);
    QAction* deleteAction = nullptr;
    QAction* importAction = nullptr;
    if ((menuFlags & kAdaptiveTableNoMenu) == 0) {
        deleteAction = menu.addAction(tr("Delete Entry"));
        importAction = menu.addAction(tr("Import Profile"));
    }
    QAction* chosen = TableFrame::runMenu(this, menu, pos);
    if (chosen == nullptr)
        return;
    // With the flag set both action pointers stay null, and chosen is not null here, so neither
    // branch can match by accident.
    if (chosen == deleteAction) {
        DeleteEntry(false, false);
    } else if (chosen == importAction) {
        ProfileExchange::instance().ImportDBAdaptiveSlicerProfile(qobject_cast<OgreViewer*>(importParent));
    } else {
        TableFrame::trace(QStringLiteral("ShowContextMenu No matched menu entry, probable error "));
    }
}

void AdaptiveProfileTable::updateMasterRecord(const QSqlRecord& record)
{
    masterPk = record.isEmpty() ? quint64(-1) : record.value(0).toULongLong();
    updateModel();
}

void AdaptiveProfileTable::updateModel()
{
    TableFrame::refilter(this, model, adaptiveSpec(), masterPk);
    setModel(model);
    TableFrame::hideColumns(this, adaptiveSpec());
}

void AdaptiveProfileTable::adaptativeProfileTableChanged(const QModelIndex&)
{
    TableFrame::announceSelected(this, &AdaptiveProfileTable::adaptativeProfileRowChanged);
}

void AdaptiveProfileTable::selectRecord(qlonglong pk)
{
    TableFrame::fetchAll(model);
    for (int row = 0; row < model->rowCount(); ++row) {
        const QSqlRecord record = model->record(row);
        // A NULL key converts to 0, so without the isNull test it would match a search for key 0.
        if (!record.value(0).isNull() && record.value(0).toLongLong() == pk) {
            selectRow(row);
            emit adaptativeProfileRowChanged(record);
        }
    }
}

QSqlRecord AdaptiveProfileTable::getSelectedRecord() { return TableFrame::selectedRecord(this, model); }

std::vector<QSqlRecord> AdaptiveProfileTable::getAllRecords() { return TableFrame::allRecords(model); }

void AdaptiveProfileTable::DeleteEntry(bool singleOnly, bool noQuestion)
{
    // A view has no selection model until a model is set on it.
    if (selectionModel() == nullptr)
        return;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    if (singleOnly) {
        for (const QModelIndex& index : selected)
            if (index.row() != selected.first().row()) {
                QMessageBox::critical(this, tr("DeleteEntry"), tr("Only a single selected entry is expected"),
                                      QMessageBox::Ok);
                return;
            }
    }
    // selectedIndexes gives one index per cell, so a row with four selected cells appears four
    // times; each row is kept once and asked about once.
    std::vector<int> rows;
    for (const QModelIndex& index : selected)
        if (std::find(rows.begin(), rows.end(), index.row()) == rows.end())
            rows.push_back(index.row());
    // Highest first keeps the remaining numbers valid: of rows 2 and 5, removing 5 cannot shift 2.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    bool removedAny = false;
    for (int row : rows) {
        if (!noQuestion
            && QMessageBox::question(this, tr("Deletion confirmation"), tr("Really delete?"),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
                   != QMessageBox::Yes)
            continue;
        // removeRows stands left of the ||; the other way round, the first success would
        // short-circuit and the later rows would stay.
        removedAny = model->removeRows(row, 1) || removedAny;
    }
    if (removedAny) {
        // the removed rows stay as empty lines in the view until the model is selected again
        model->select();
        TableFrame::hideColumns(this, adaptiveSpec());
    }
}
