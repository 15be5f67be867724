/*
 * Builds, filters and edits SQL table models on behalf of table views that keep their own fields;
 * nothing is stored here between calls. createModel binds a model to a view, refilter points it at
 * another master key, and the lookup functions load the remaining rows before they count or
 * search. Edits go straight to the database under OnFieldChange, except that addEntry switches to
 * manual submission for its one row and back again. After a select the frame hides the spec's
 * columns again. Menu handlers run synchronously, and most failures end in a trace line or a
 * message box.
 */
#include "tables/TableFrame.h"

#include <algorithm>

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRelationalDelegate>
#include <QSqlRelationalTableModel>
#include <QTabWidget>
#include <QTableView>

#include "dialogs/ProfileExchange.h"
#include "geometry/Log.h"
#include "store/DAOKey.h"

namespace TableFrame {

// The key is printed as unsigned decimal: 7 turns "x = %1" into "x = 7", while all bits set gives
// 18446744073709551615, above the largest signed 64-bit key.
QString filterFor(const TableSpec& spec, quint64 masterPk) { return spec.filter.arg(masterPk); }

// The result is never null: a failed select is traced and the model is still set on the view, with
// no rows to show.
QSqlTableModel* createModel(QTableView* view, const QSqlDatabase& database, QWidget* parent,
                            const TableSpec& spec, quint64 masterPk) {
    // The model lives as long as this owner, which may outlive the view; the cast gives both
    // branches one pointer type.
    QObject* owner = parent != nullptr ? static_cast<QObject*>(parent) : view;
    QSqlTableModel* model = nullptr;
    if (spec.relational || !spec.relations.empty()) {
        auto* relational = new QSqlRelationalTableModel(owner, database);
        relational->setTable(spec.table);
        if (!spec.filter.isEmpty()) relational->setFilter(filterFor(spec, masterPk));
        if (spec.strategyBeforeRelations)
            relational->setEditStrategy(QSqlTableModel::OnFieldChange);
        for (const Relation& relation : spec.relations)
            relational->setRelation(
                relation.column,
                QSqlRelation(relation.table, QStringLiteral("PK"), relation.shown));
        relational->setEditStrategy(QSqlTableModel::OnFieldChange);
        // A left join keeps rows whose foreign key is null or points to no row; the default inner
        // join would drop them from the view.
        relational->setJoinMode(QSqlRelationalTableModel::LeftJoin);
        model = relational;
    } else {
        model = new QSqlTableModel(owner, database);
        model->setTable(spec.table);
        if (!spec.filter.isEmpty()) model->setFilter(filterFor(spec, masterPk));
        model->setEditStrategy(QSqlTableModel::OnFieldChange);
    }
    if (!model->select())
        trace(QStringLiteral("createModel %1 : %2").arg(spec.table, model->lastError().text()));
    // setModel creates a new selection model but does not delete the previous one, so it is taken
    // here first and deleted once the view has let go of it. On the first call it is null, which
    // delete accepts.
    QItemSelectionModel* oldSelection = view->selectionModel();
    view->setModel(model);
    delete oldSelection;
    hideColumns(view, spec);
    if (spec.relational || !spec.relations.empty()) {
        QAbstractItemDelegate* oldDelegate = view->itemDelegate();
        view->setItemDelegate(new QSqlRelationalDelegate(view));
        // The view does not own its delegate through setItemDelegate, so the replaced one would
        // linger. The parent check leaves alone a delegate that belongs to another object.
        if (oldDelegate != nullptr && oldDelegate->parent() == view) delete oldDelegate;
    }
    return model;
}

void refilter(QTableView* view, QSqlTableModel* model, const TableSpec& spec, quint64 masterPk) {
    model->setFilter(filterFor(spec, masterPk));
    if (!model->select())
        trace(QStringLiteral("updateMasterRecord %1 : %2")
                  .arg(spec.table, model->lastError().text()));
    hideColumns(view, spec);
}

void hideColumns(QTableView* view, const TableSpec& spec) {
    for (int column : spec.hidden) view->hideColumn(column);
}

// Each fetchMore adds one batch, so with 600 rows the loop runs twice after the select. Until it
// ends, rowCount is the number of loaded rows, not of matching ones.
void fetchAll(QSqlTableModel* model) {
    while (model->canFetchMore()) model->fetchMore();
}

// First means first in the selection model's list, which need not be the topmost selected row.
int firstSelectedRow(const QTableView* view) {
    if (view->model() == nullptr || view->selectionModel() == nullptr) return -1;
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    if (selected.isEmpty() || !selected.first().isValid()) return -1;
    return selected.first().row();
}

QSqlRecord selectedRecord(const QTableView* view, const QSqlTableModel* model) {
    const int row = firstSelectedRow(view);
    return row < 0 || model == nullptr ? QSqlRecord() : model->record(row);
}

int rowOfKey(QSqlTableModel* model, qlonglong key) {
    fetchAll(model);
    for (int row = 0; row < model->rowCount(); ++row) {
        const QVariant value = model->record(row).value(0);
        // A null converts to 0, so without the null test a search for key 0 would stop at a row
        // that has no key.
        if (!value.isNull() && value.toLongLong() == key) return row;
    }
    return -1;
}

int selectKey(QTableView* view, QSqlTableModel* model, qlonglong key) {
    const int row = rowOfKey(model, key);
    if (row >= 0) view->selectRow(row);
    return row;
}

std::vector<QSqlRecord> allRecords(QSqlTableModel* model) {
    fetchAll(model);
    std::vector<QSqlRecord> records(size_t(std::max(0, model->rowCount())));
    for (size_t row = 0; row < records.size(); ++row) records[row] = model->record(int(row));
    return records;
}

QSqlRecord changeMeRecord(const QSqlTableModel* model) {
    QSqlRecord record = model->record();
    record.setValue(1, QStringLiteral("ChangeMe"));
    record.setValue(2, QStringLiteral("ChangeMe"));
    return record;
}

// Clearing the generated flags has to come before the values are set. With values for columns 1
// and 3 of a five-column table, the insertion names just those two; an invalid value in column 3
// is written as an explicit null, which overrides the column's default.
QSqlRecord newRecord(const QSqlTableModel* model, const std::vector<ColumnValue>& values) {
    QSqlRecord record = model->record();
    // columns without a value stay out of the insertion, so the table's defaults apply
    for (int column = 0; column < record.count(); ++column) record.setGenerated(column, false);
    for (const ColumnValue& value : values) {
        if (value.value.isValid())
            record.setValue(value.column, value.value);
        else
            record.setNull(value.column);
        record.setGenerated(value.column, true);
    }
    return record;
}

QVariant storedKey(quint64 masterPk) { return DAOKey::bind(qlonglong(masterPk)); }

bool addEntry(QTableView* view, QSqlTableModel* model, const TableSpec& spec,
              const QSqlRecord& record, bool selectNew) {
    // Manual submission holds the new row in the model's cache until submitAll, so insertion and
    // writing can be judged separately. Changing the strategy also reverts edits still pending in
    // the model.
    model->setEditStrategy(QSqlTableModel::OnManualSubmit);
    fetchAll(model);
    const int n = model->rowCount();
    // With 5 rows the new one is placed before row 4; with none the position is -1, which Qt takes
    // as append. The place is temporary, as a successful submitAll selects the model again and the
    // query decides the order.
    const bool inserted = model->insertRecord(n - 1, record);
    // attempted even when the insertion failed, as the error comes from either
    const bool submitted = model->submitAll();
    // The error is read before the strategy is set back, while it still describes this insertion.
    if (!inserted || !submitted)
        QMessageBox::critical(view, QStringLiteral("SQL Error"), model->lastError().text(),
                              QMessageBox::Ok);
    // drops a pending row that was not written
    model->setEditStrategy(QSqlTableModel::OnFieldChange);
    hideColumns(view, spec);
    if (selectNew) {
        // The select inside submitAll leaves just the first batch loaded, so the rows are fetched
        // again to make rowCount - 1 the real last row. This also runs after a refusal, when the
        // last row is one that was there before.
        fetchAll(model);
        view->selectRow(model->rowCount() - 1);
        view->scrollToBottom();
    }
    return inserted && submitted;
}

int deleteEntries(QTableView* view, QSqlTableModel* model, const TableSpec& spec, bool traceRows,
                  bool ask) {
    // one entry per row, in the order of the selection: a row selected through its header
    // gives one index per shown column
    std::vector<int> rows;
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes())
        if (std::find(rows.begin(), rows.end(), index.row()) == rows.end())
            rows.push_back(index.row());
    // Keys are read before the first question, because the message box runs its own event loop and
    // the model may change meanwhile. Selected rows 4 and 7 are remembered by their keys, and each
    // key is looked up again just before its removal.
    std::vector<QVariant> keys;
    for (int row : rows) keys.push_back(model->record(row).value(0));

    int removed = 0;
    bool tried = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (traceRows) trace(QStringLiteral("Remove row %1").arg(rows[i]));
        if (ask && QMessageBox::question(view, QStringLiteral("Deletion confirmation"),
                                         QStringLiteral("Really delete?"),
                                         QMessageBox::Yes | QMessageBox::No,
                                         QMessageBox::NoButton) != QMessageBox::Yes)
            continue;
        if (keys[i].isNull()) continue;
        // rows keep their numbers until the next select, but look the key up anyway
        const int row = rowOfKey(model, keys[i].toLongLong());
        if (row < 0) continue;
        // Set before the removal, so a refused one also leads to the select below; declined or
        // vanished rows alone leave the model as it is.
        tried = true;
        // Under OnFieldChange the row is deleted from the database at once, so the result tells
        // whether the database accepted it.
        if (model->removeRows(row, 1)) ++removed;
    }
    if (tried) {
        // Qt leaves a removed row empty in the view until the model is selected again, and
        // keeps a refused removal pending, to be tried with the next edit
        if (!model->select())
            trace(
                QStringLiteral("deleteEntries %1 : %2").arg(spec.table, model->lastError().text()));
        hideColumns(view, spec);
    }
    return removed;
}

// The host value is compared as a whole, not bit by bit: 2 runs the detailed export, but 6, which
// adds the read-only bit, matches no branch.
void exportAllProfiles(QWidget* view, OgreViewer* viewer, qint32 hostFlags, ExportCall quick,
                       const char* quickName, ExportCall detailed, const char* detailedName,
                       const QString& notSupportedTitle) {
    // A free function has no tr() of its own, so the view's class name serves as the translation
    // context.
    const char* context = view->metaObject()->className();
    auto run = [&](ExportCall call, const char* name) {
        if ((ProfileExchange::instance().*call)(viewer) != 0)
            QMessageBox::critical(view, QCoreApplication::translate(context, "DB Issue"),
                                  QString::fromLatin1(name), QMessageBox::Ok);
    };
    if (hostFlags == TableHost::QuickSlicer)
        run(quick, quickName);
    else if (hostFlags == TableHost::DetailedSlicer)
        run(detailed, detailedName);
    else if (hostFlags == TableHost::AdaptiveSlicer)
        QMessageBox::critical(view, notSupportedTitle,
                              QStringLiteral("TODO ") + QString::fromLatin1(detailedName),
                              QMessageBox::Ok);
}

QAction* runMenu(QTableView* view, QMenu& menu, const QPoint& pos) {
    // Context menu positions of a scroll area are relative to its viewport; mapping from the view
    // itself would shift the menu by the size of the headers.
    return menu.exec(view->viewport()->mapToGlobal(pos));
}

void runTracedMenu(QTableView* view, QMenu& menu, const QPoint& pos,
                   const std::vector<MenuEntry>& entries) {
    QAction* chosen = runMenu(view, menu, pos);
    if (chosen == nullptr) {
        trace(QStringLiteral("Nothing selected, bye !"));
        return;
    }
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [&](const MenuEntry& e) { return e.action == chosen; });
    // An entry whose function is empty counts as an error too, since calling an empty
    // std::function would throw.
    if (entry != entries.end() && entry->run)
        entry->run();
    else
        trace(QStringLiteral("Error"));
    trace(QStringLiteral("Selected"));
}

void addEntryTraced(QTableView* view, QSqlTableModel* model, const TableSpec& spec,
                    const QSqlRecord& record) {
    trace(QStringLiteral("NewEntry selected"));
    addEntry(view, model, spec, record, false);
}

void deleteEntriesTraced(QTableView* view, QSqlTableModel* model, const TableSpec& spec) {
    trace(QStringLiteral("DeleteEntry selected"));
    deleteEntries(view, model, spec, true);
}

void openDetailTabs(QTableView* view, QSqlTableModel* model, QTabWidget* tabs,
                    const QString& tracePrefix, const QString& title,
                    const std::function<QWidget*(const QSqlRecord&)>& make) {
    if (tabs == nullptr) return;
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes()) {
        // the view's own list leaves hidden cells out
        if (view->isColumnHidden(index.column()) || view->isRowHidden(index.row())) continue;
        if (!tracePrefix.isEmpty()) trace(tracePrefix + QString::number(index.row()));
        const QSqlRecord record = model->record(index.row());
        QWidget* detail = make(record);
        // addTab makes the tab widget the parent of the new view. Both texts go through one arg
        // call, so a name such as "50%2" is shown as it is; chained calls would replace its %2
        // with the description.
        tabs->addTab(detail, title.arg(record.value(1).toString(), record.value(2).toString()));
        tabs->setCurrentWidget(detail);
    }
}

void trace(const QString& line) { SLOG_DEBUG(Window) << line.toStdString(); }

// Table and column names cannot be bound in SQL, so they are put into the text and must be plain
// identifiers chosen by the calling code. The profile name is bound, so one with a quote, such as
// O'Ring, is compared as it stands.
bool refuseTakenName(QWidget* parent, QSqlDatabase& db, const QString& title, const QString& table,
                     const QString& bundleColumn, qlonglong bundle, const QString& name) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :bundle AND name = :name")
                  .arg(table, bundleColumn));
    q.bindValue(QStringLiteral(":bundle"), bundle);
    q.bindValue(QStringLiteral(":name"), name);
    // The order matters: the count can be read only after exec succeeded and next moved to the
    // single result row.
    if (!q.exec() || !q.next() || q.value(0).toInt() == 0) return false;
    QMessageBox::warning(
        parent, title,
        QCoreApplication::translate("TableFrame",
                                    "A profile named %1 is in this bundle already: nothing "
                                    "is saved. Choose another name, or select that profile "
                                    "and save over it.")
            .arg(name),
        QMessageBox::Ok);
    return true;
}

}  // namespace TableFrame
