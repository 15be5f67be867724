#pragma once
// Another program holding a database file locked: a second connection of its own with an open
// BEGIN EXCLUSIVE (or IMMEDIATE, which still lets readers in) until it goes.

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

class OtherConnectionLock {
public:
    explicit OtherConnectionLock(const QString& file, const char* begin = "BEGIN EXCLUSIVE")
        : name_(QStringLiteral("other-program-%1").arg(counter().fetchAndAddRelaxed(1)))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        held_ = db.open() && QSqlQuery(db).exec(QString::fromLatin1(begin));
    }
    ~OtherConnectionLock()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            if (db.isOpen()) {
                QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(name_);
    }
    OtherConnectionLock(const OtherConnectionLock&) = delete;
    OtherConnectionLock& operator=(const OtherConnectionLock&) = delete;

    bool held() const { return held_; }

private:
    static QAtomicInt& counter()
    {
        static QAtomicInt n;
        return n;
    }
    QString name_;
    bool held_ = false;
};
