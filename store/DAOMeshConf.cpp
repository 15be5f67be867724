/*
 * Reads and writes meshconf rows, which describe mesh files by path, name, digest and size. Each
 * method runs one prepared statement and returns -1 after reporting a failed one. Rows are found
 * by key or by digest, and Save hands back the key that the other methods take.
 */
#include "store/DAOMeshConf.h"

#include "store/DAOKey.h"
#include "store/DAOLog.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The null QVariant still carries the String type; the driver binds it as SQL NULL rather than as
// an empty text.
QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant(QVariant::String) : QVariant(text);
}

} // namespace

int DAOMeshConf::Load(QSqlDatabase* db, qlonglong key, MeshConfRecord& record)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT pathname, filename, sha1, filesize FROM meshconf WHERE PK = :fk_meshconf"));
    q.bindValue(QStringLiteral(":fk_meshconf"), DAOKey::bind(key));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        return -1;
    }
    while (q.next()) {
        record.pathname = q.value(0).toString();
        record.filename = q.value(1).toString();
        record.sha1 = q.value(2).toString();
        record.filesize = q.value(3).toLongLong();
        // Set only when a row was read. As a missing row also returns 0, a caller starting from a
        // fresh record can tell the cases apart by the key, which then stays 0.
        record.key = key;
    }
    return 0;
}

int DAOMeshConf::Save(QSqlDatabase* db, const MeshConfRecord& record, qlonglong& newKey)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("INSERT INTO meshconf(filename, pathname, sha1, filesize) "
                             "VALUES (:filename, :pathname, :sha1, :filesize)"));
    q.bindValue(QStringLiteral(":filename"), textOrNull(record.filename));
    q.bindValue(QStringLiteral(":pathname"), textOrNull(record.pathname));
    q.bindValue(QStringLiteral(":sha1"), textOrNull(record.sha1));
    q.bindValue(QStringLiteral(":filesize"), QVariant(record.filesize));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        return -1;
    }
    newKey = q.lastInsertId().toLongLong();
    return 0;
}

// The file name is derived from the path, so the two columns cannot disagree: "/a/b/part.stl"
// stores "part.stl". A key without a row changes nothing and still returns 0, because the
// statement itself succeeds.
int DAOMeshConf::Update(QSqlDatabase* db, qlonglong key, const QString& pathname, const QString& sha1,
                        qlonglong filesize)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("UPDATE meshconf SET pathname = :pathname, filename = :filename, sha1 = :sha1, "
                             "filesize = :filesize WHERE PK = :pk"));
    q.bindValue(QStringLiteral(":pathname"), pathname);
    q.bindValue(QStringLiteral(":filename"), QFileInfo(pathname).fileName());
    q.bindValue(QStringLiteral(":sha1"), sha1);
    q.bindValue(QStringLiteral(":filesize"), QVariant(filesize));
    q.bindValue(QStringLiteral(":pk"), DAOKey::bind(key));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        return -1;
    }
    return 0;
}

int DAOMeshConf::LoadBySha1(QSqlDatabase* db, const QString& sha1, QList<qlonglong>& keys,
                            QList<MeshConfRecord>& records)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT pathname, filename, sha1, filesize, PK FROM meshconf WHERE sha1 = :sha1_key"));
    q.bindValue(QStringLiteral(":sha1_key"), sha1);
    if (!q.exec()) {
        DAOLog::statementReport(q);
        return -1;
    }
    bool found = false;
    while (q.next()) {
        MeshConfRecord r;
        r.pathname = q.value(0).toString();
        r.filename = q.value(1).toString();
        r.sha1 = q.value(2).toString();
        r.filesize = q.value(3).toLongLong();
        r.key = q.value(4).toLongLong();
        // Both lists grow together, so entries added by this call correspond by position if the
        // lists had equal lengths before it. Earlier content is kept.
        records.append(r);
        keys.append(r.key);
        found = true;
    }
    return found ? 0 : -1;
}
