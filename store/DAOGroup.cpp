/*
 * Writes project groups and their mesh links, one row per call. A group has to be saved first,
 * because the key Save hands back is what inner groups take as parent and links take as groupKey.
 * Both methods return 0, or -1 once the failed statement is logged, and neither opens a
 * transaction.
 */
#include "store/DAOGroup.h"

#include "store/DAOKey.h"
#include "store/DAOLog.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

int DAOGroup::Save(QSqlDatabase* db, qulonglong projectKey, const DAOGroupData& group, qulonglong* newGroupKey)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("INSERT INTO mapslicerprojectgroup( FK_slicerproject, name, fk_parent) "
                             "VALUES (:FK_slicerproject, :name, :FK_parent)"));
    q.bindValue(QStringLiteral(":FK_slicerproject"), DAOKey::bind(static_cast<qlonglong>(projectKey)));
    q.bindValue(QStringLiteral(":name"), group.name);
    // Binds the absent value first, so a top-level group still has its placeholder filled; a given
    // parent key then replaces it under the same name.
    q.bindValue(QStringLiteral(":FK_parent"), DAOKey::absent());
    if (group.parentGroupKey)
        q.bindValue(QStringLiteral(":FK_parent"), DAOKey::bind(static_cast<qlonglong>(*group.parentGroupKey)));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("Save"));
        DAOLog::statementReport(q);
        return -1;
    }
    *newGroupKey = static_cast<qulonglong>(q.lastInsertId().toLongLong());
    return 0;
}

int DAOGroup::SaveMeshInstance(QSqlDatabase* db, const DAOGroupMeshInstanceData& link)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("INSERT INTO mapgroupmeshinstance( FK_group, FK_meshinstance) "
                             "VALUES (:FK_group, :FK_meshinstance)"));
    q.bindValue(QStringLiteral(":FK_group"), DAOKey::bind(static_cast<qlonglong>(link.groupKey)));
    q.bindValue(QStringLiteral(":FK_meshinstance"), DAOKey::bind(static_cast<qlonglong>(link.meshInstanceKey)));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("SaveMeshInstance"));
        DAOLog::statementReport(q);
        return -1;
    }
    return 0;
}
