#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class QSqlDatabase;

// One meshconf row: a mesh file of a project.
class MeshConfRecord
{
public:
    QString pathname; // full path as imported
    QString filename; // file-name part of pathname
    QString sha1;     // hexadecimal digest of the file's bytes
    qlonglong key = 0;
    qlonglong filesize = 0; // bytes
};

// Mesh file rows. Failures write the statement report alone.
class DAOMeshConf
{
public:
    // No row: 0 and the record unchanged.
    static int Load(QSqlDatabase* db, qlonglong key, MeshConfRecord& record);
    // Empty texts are stored as NULL; the record's own key is not changed.
    static int Save(QSqlDatabase* db, const MeshConfRecord& record, qlonglong& newKey);
    // Points the row at a replacement file: pathname, its file-name part, digest and size.
    static int Update(QSqlDatabase* db, qlonglong key, const QString& pathname, const QString& sha1,
                      qlonglong filesize);
    // 0 when at least one row has the digest, -1 when none (silent) or on failure.
    static int LoadBySha1(QSqlDatabase* db, const QString& sha1, QList<qlonglong>& keys,
                          QList<MeshConfRecord>& records);
};
