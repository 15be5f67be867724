// The project store's operations that fill the project tree and the profile-link tables.
#include "store/DAOProject.h"

#include "store/DAODate.h"
#include "store/DAOKey.h"
#include "store/DAOLog.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidgetItem>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QVariant>

#include <memory>

namespace {

// Given to each tree item made here, top level and nested alike.
constexpr int ProjectItemType = 1;

// Columns 0, 1, 3, 4, then the date: the select gives PK, Name, Description,
// FK_parentproject, CreationDate.
void fillProjectItem(QTreeWidgetItem* item, const QSqlQuery& q)
{
    item->setData(0, Qt::DisplayRole, q.value(1).toString());
    item->setData(1, Qt::DisplayRole, q.value(2).toString());
    // The keys are kept as text in columns 3 and 4. A top-level project has a NULL parent, which
    // leaves column 4 empty.
    item->setData(3, Qt::DisplayRole, q.value(0).toString());
    item->setData(4, Qt::DisplayRole, q.value(3).toString());
    item->setData(2, Qt::DisplayRole, DAODate::storedToLocal(q.value(4).toString()));
}

// Holds what differs between the quick and detailed listings, so that one loop serves both.
// profilePlaceholder must be the name used inside profileLookup, and that lookup must select name,
// description and printer configuration key in this order, since they are read by position.
struct LinkListing
{
    const char* tag;
    const char* firstErrorText;
    QString linkQuery;
    QString profileLookup;
    QString profilePlaceholder;
};

// Follows each link from profile to printer configuration to printer and appends one row of eight
// cells. Columns 0 to 2 describe the printer, 3 and 4 the configuration, 5 to 7 the profile. A
// failed statement returns -1 and leaves the rows appended so far in the list, whose receiver then
// has to deal with their cells.
int listLinks(QSqlDatabase* db, qulonglong projectKey, DAOProject::ProfileRows* rows,
              const LinkListing& l)
{
    const QString tag = QLatin1String(l.tag);
    QSqlQuery links(*db);
    links.prepare(l.linkQuery);
    links.bindValue(QStringLiteral(":pk_slicerproject"), DAOKey::bind(static_cast<qlonglong>(projectKey)));
    if (!links.exec()) {
        DAOLog::line(tag + QLatin1String(l.firstErrorText));
        DAOLog::statementReport(links);
        return -1;
    }
    // The three lookups are prepared once and only bound anew for each link.
    QSqlQuery profile(*db);
    profile.prepare(l.profileLookup);
    QSqlQuery conf(*db);
    conf.prepare(QStringLiteral("SELECT Name, Description, FK_PRINTERCORE FROM printerconf WHERE PK = :fk_printerconf"));
    QSqlQuery printer(*db);
    printer.prepare(QStringLiteral("SELECT Brand, Name, Description FROM printercore WHERE PK = :fk_printercore "));

    while (links.next()) {
        // cells of an unfinished row go with these holders
        std::unique_ptr<QTableWidgetItem> cells[8];

        profile.bindValue(l.profilePlaceholder, DAOKey::bind(links.value(0).toLongLong()));
        if (!profile.exec()) {
            DAOLog::line(tag + QStringLiteral("Error 2"));
            return -1;
        }
        QString profileName, profileDescription;
        // Stays -1 when the link's profile row is not found. The row is then still built, with
        // empty profile names, and the chain goes on with this key.
        qlonglong confKey = -1;
        if (profile.next()) {
            profileName = profile.value(0).toString();
            profileDescription = profile.value(1).toString();
            confKey = profile.value(2).toLongLong();
        }
        cells[5].reset(new QTableWidgetItem(profileName));
        cells[6].reset(new QTableWidgetItem(profileDescription));
        cells[7].reset(new QTableWidgetItem(links.value(0).toString()));

        conf.bindValue(QStringLiteral(":fk_printerconf"), DAOKey::bind(confKey));
        if (!conf.exec()) {
            DAOLog::line(tag + QStringLiteral("Error 3"));
            return -1;
        }
        QString confName;
        qlonglong printerKey = -1;
        if (conf.next()) {
            confName = conf.value(0).toString();
            printerKey = conf.value(2).toLongLong();
        }
        cells[3].reset(new QTableWidgetItem(confName));
        // Printed unsigned: key 12 shows as 12, while the -1 of a missing row shows as
        // 18446744073709551615.
        cells[4].reset(new QTableWidgetItem(QString::number(static_cast<qulonglong>(confKey))));

        printer.bindValue(QStringLiteral(":fk_printercore"), DAOKey::bind(printerKey));
        if (!printer.exec()) {
            DAOLog::line(tag + QStringLiteral("Error 4"));
            return -1;
        }
        QString brand, printerName;
        if (printer.next()) {
            brand = printer.value(0).toString();
            printerName = printer.value(1).toString();
        }
        cells[0].reset(new QTableWidgetItem(brand));
        cells[1].reset(new QTableWidgetItem(printerName));
        cells[2].reset(new QTableWidgetItem(QString::number(static_cast<qulonglong>(printerKey))));

        // Only now, with all eight cells made, do the holders give them up, in column order. The
        // cells were filled from the right-hand columns to the left, because each lookup needs the
        // key found by the one before.
        DAOProject::ProfileRow row;
        for (auto& cell : cells)
            row.append(cell.release());
        rows->append(row);
    }
    return 0;
}

} // namespace

// Appends the projects to the tree without clearing it, so items already there stay. Each
// top-level project is followed at once by its whole subtree. An error returns early and leaves
// the items built until then in place.
int DAOProject::updateProjectList(QTreeWidget* tree, QSqlDatabase* db)
{
    QSqlQuery q(*db);
    // Only rows with a NULL parent start a branch; a project whose parent row does not exist is
    // therefore not listed.
    q.prepare(QStringLiteral("SELECT PK, Name, Description, FK_parentproject, CreationDate FROM slicerproject "
                             "WHERE FK_parentproject IS NULL ORDER BY PK ASC"));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("updateProjectListError"));
        return -1;
    }
    while (q.next()) {
        // Constructing the item with the tree as parent inserts it and hands over ownership, so
        // nothing here deletes it.
        auto* item = new QTreeWidgetItem(tree, ProjectItemType);
        fillProjectItem(item, q);
        // Expanding works only for an item that is already in a tree, which the constructor has
        // seen to.
        item->setExpanded(true);
        DAOLog::line(QStringLiteral("updateProjectList Create Top Level "));
        const int r = updateProjectList_rec(tree, db, item, q.value(0).toULongLong());
        if (r != 0)
            return r;
    }
    // Done last, so that the widths take in the nested names as well.
    tree->resizeColumnToContents(0);
    tree->resizeColumnToContents(1);
    return 0;
}

// Walks depth first, with a query of its own per level so that the caller's result set stays in
// place. If project 2 lies below 1 and 3 below 2, it runs for parents 1, 2 and 3, and the last
// call finds no rows and returns 0. A row names one parent and a root names none, so a walk that
// starts at a root cannot run in a circle.
int DAOProject::updateProjectList_rec(QTreeWidget* tree, QSqlDatabase* db, QTreeWidgetItem* parentItem,
                                      qulonglong parentKey)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT PK, Name, Description, FK_parentproject, CreationDate FROM slicerproject "
                             "WHERE FK_parentproject = :fk_parent ORDER BY PK ASC"));
    q.bindValue(QStringLiteral(":fk_parent"), DAOKey::bind(static_cast<qlonglong>(parentKey)));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("updateProjectList_recError"));
        return -1;
    }
    while (q.next()) {
        auto* item = new QTreeWidgetItem(parentItem, ProjectItemType);
        fillProjectItem(item, q);
        item->setExpanded(true);
        const int r = updateProjectList_rec(tree, db, item, q.value(0).toULongLong());
        if (r != 0)
            return r;
    }
    return 0;
}

// Lists the quick slicer profiles linked to the project. The braces fill LinkListing by position,
// so they must follow its field order.
int DAOProject::select_mapslicerproject2quickslicer(QSqlDatabase* db, qulonglong projectKey,
                                                    ProfileRows* rows)
{
    return listLinks(db, projectKey, rows,
                     {"select_mapslicerproject2quickslicer", "Error 1 ",
                      QStringLiteral("SELECT FK_quickslicerprofile FROM mapslicerprojectquickslicerprofile "
                                     "WHERE FK_slicerproject = :pk_slicerproject"),
                      QStringLiteral("SELECT Name, Description, FK_PRINTERCONF FROM quickslicerprofile "
                                     "WHERE PK = :fk_quickslicer"),
                      QStringLiteral(":fk_quickslicer")});
}

// The same listing for detailed profiles: only the tables, the placeholder and the log texts
// differ, so the cells come in the same columns.
int DAOProject::select_mapslicerproject2detailedslicer(QSqlDatabase* db, qulonglong projectKey,
                                                       ProfileRows* rows)
{
    return listLinks(db, projectKey, rows,
                     {"select_mapslicerproject2detailedslicer", "Error 1",
                      QStringLiteral("SELECT FK_detailedslicerprofile FROM mapslicerprojectdetailedslicerprofile "
                                     "WHERE FK_slicerproject = :pk_slicerproject"),
                      QStringLiteral("SELECT Name, Description, FK_PRINTERCONF FROM detailedslicerprofile "
                                     "WHERE PK = :fk_detailedslicer"),
                      QStringLiteral(":fk_detailedslicer")});
}
