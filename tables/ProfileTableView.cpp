/*
 * Shows one database table in a grid where a single row can be selected and edits are written cell
 * by cell. With an empty filter text the rows are read once, at construction; otherwise the grid
 * waits for updateMasterRecord, which puts the master's key into the filter and reads the matching
 * rows.
 */
#include "tables/ProfileTableView.h"

#include <iostream>

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRelationalTableModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QVariant>

ProfileTableView::ProfileTableView(QSqlDatabase* database, const QString& table, const QString& filterText,
                                   QTabWidget* tabs, QWidget* parent, const QString& relatedTable)
    : QFrame(parent), mainTabs(tabs), filterText_(filterText)
{
    const QSqlDatabase db = database != nullptr ? *database : QSqlDatabase();
    if (relatedTable.isEmpty()) {
        model = new QSqlTableModel(this, db);
    } else {
        auto* relational = new QSqlRelationalTableModel(this, db);
        // The left join keeps rows whose column 3 is null or matches no related row; the default
        // inner join would drop them.
        relational->setJoinMode(QSqlRelationalTableModel::LeftJoin);
        model = relational;
    }
    model->setTable(table);
    // The relation needs the columns of the table, so it is set after setTable. Column 3 then
    // shows the related Name in place of its key.
    if (!relatedTable.isEmpty())
        static_cast<QSqlRelationalTableModel*>(model)->setRelation(
            3, QSqlRelation(relatedTable, QStringLiteral("PK"), QStringLiteral("Name")));
    model->setEditStrategy(QSqlTableModel::OnFieldChange);

    view = new QTableView(this);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->horizontalHeader()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    connect(view, &QTableView::activated, this, &ProfileTableView::activated);
    connect(view, &QTableView::clicked, this, &ProfileTableView::clicked);

    if (filterText_.isEmpty()) {
        if (!model->select())
            std::cout << "ProfileTableView" << " " << table.toStdString() << " : "
                      << model->lastError().text().toStdString() << '\n';
    }
}

QSqlRecord ProfileTableView::selectedRecord() const
{
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return QSqlRecord();
    return model->record(rows.first().row());
}

// With a filter text of "FK = %1" and key 7 this gives "FK = 7".
QString ProfileTableView::filterFor(qlonglong masterKey) const { return filterText_.arg(masterKey); }

void ProfileTableView::updateMasterRecord(const QSqlRecord& master)
{
    if (filterText_.isEmpty())
        return;
    // a master without a key (nothing selected) shows nothing
    const QVariant key = master.value(QStringLiteral("PK"));
    // The filter "0" is a condition that is false for every row, so the grid empties.
    model->setFilter(key.isValid() ? filterFor(key.toLongLong()) : QStringLiteral("0"));
    if (!model->select())
        std::cout << "updateMasterRecord" << " " << model->tableName().toStdString() << " : "
                  << model->lastError().text().toStdString() << '\n';
}
