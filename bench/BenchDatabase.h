#pragma once

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QString>

#include "store/DAOSchema.h"

// One database file `fileName` in the system's temporary folder, made from `schemaFile`,
// open on the connection "bench" while it lives; removed after.
class BenchDatabase
{
public:
    BenchDatabase(const QString& schemaFile, const QString& fileName)
    {
        path = QDir::tempPath() + "/" + fileName;
        QFile::remove(path);
        QString error;
        ok = DAOSchema::writeDatabaseFile(schemaFile, path, error);
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(path);
        ok = ok && db.open();
    }
    ~BenchDatabase()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("bench"));
        QFile::remove(path);
    }
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    QString path;
    QSqlDatabase db;
    bool ok = false;
};
