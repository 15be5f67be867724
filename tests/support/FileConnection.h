#pragma once
// A connection of the test's own on another database file, gone with the object.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

class FileConnection {
public:
    explicit FileConnection(const QString& file)
    {
        static int counter = 0;
        name_ = QString("test-file-connection-%1").arg(++counter);
        QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", name_);
        d.setDatabaseName(file);
        d.open();
        db_ = d;
    }
    ~FileConnection()
    {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    FileConnection(const FileConnection&) = delete;
    FileConnection& operator=(const FileConnection&) = delete;

    QSqlDatabase& db() { return db_; }
    // Runs `statement`; a failure is a test failure.
    bool exec(const QString& statement)
    {
        QSqlQuery q(db_);
        const bool ok = q.exec(statement);
        if (!ok)
            ADD_FAILURE() << statement.toStdString() << ": " << q.lastError().text().toStdString();
        return ok;
    }
    // The first column of every row of `query`.
    QStringList column(const QString& query)
    {
        QStringList out;
        QSqlQuery q(db_);
        q.exec(query);
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // The first value of `query`, or an invalid one.
    QVariant scalar(const QString& query)
    {
        QSqlQuery q(db_);
        return q.exec(query) && q.next() ? q.value(0) : QVariant();
    }
    int count(const QString& table) { return scalar("SELECT count(*) FROM " + table).toInt(); }
    // Every table's row count, "table=n" in name order.
    QStringList counts()
    {
        QStringList out;
        for (const QString& t :
             column("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"))
            out << t + "=" + QString::number(count(t));
        return out;
    }

private:
    QString name_;
    QSqlDatabase db_;
};
