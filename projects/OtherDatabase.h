#pragma once

#include <QSqlDatabase>
#include <QString>

// A named QSQLITE connection on another database file, for one export or import. The name
// is made unique when a connection of that name is still registered; the connection is
// closed and removed from Qt's registry when this object goes.
class OtherDatabase {
public:
    explicit OtherDatabase(const QString& baseName)
    {
        name_ = baseName;
        for (int n = 1; QSqlDatabase::contains(name_); ++n)
            name_ = baseName + QLatin1Char(' ') + QString::number(n);
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    }
    ~OtherDatabase()
    {
        if (db_.isOpen())
            db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    OtherDatabase(const OtherDatabase&) = delete;
    OtherDatabase& operator=(const OtherDatabase&) = delete;

    QSqlDatabase& db() { return db_; }
    const QString& name() const { return name_; }

private:
    QString name_;
    QSqlDatabase db_;
};
