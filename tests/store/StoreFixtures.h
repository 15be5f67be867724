#pragma once

// Databases for the store tests, made from the schema file like the seed files.
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "store/DAOSchema.h"
#include "support/TestPaths.h"

namespace storetest {

inline QString schemaFile() { return QString::fromStdString(testSchemaFile()); }
inline QString seedFile(const char* name) { return QString::fromStdString(testSeedDir() + "/") + name; }

// One open connection of its own, closed and removed with the object.
class Connection
{
public:
    explicit Connection(const QString& fileName) : name(nextName())
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(fileName);
        opened = db.open();
        if (opened) {
            // test files need no durability; this keeps the many small writes fast
            QSqlQuery pragma(db);
            pragma.exec(QStringLiteral("PRAGMA synchronous = OFF"));
        }
    }
    ~Connection()
    {
        handle = QSqlDatabase();
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // A pointer the data-access classes take; valid while the object lives.
    QSqlDatabase* db()
    {
        handle = QSqlDatabase::database(name, false);
        return &handle;
    }
    bool isOpen() const { return opened; }

private:
    static QString nextName()
    {
        static int counter = 0;
        return QStringLiteral("storetest_%1").arg(++counter);
    }
    QString name;
    QSqlDatabase handle;
    bool opened = false;
};

// A fresh database file from the schema, in the test's own scratch folder.
class TestDatabase
{
public:
    explicit TestDatabase(const std::string& folder = "store", const QString& file = "test.db")
        : dir(QString::fromStdString(scratchDir(folder))), path(dir + "/" + file)
    {
        ok = DAOSchema::writeDatabaseFile(schemaFile(), path, error);
        if (ok)
            connection.reset(new Connection(path));
    }
    QSqlDatabase* db() { return connection ? connection->db() : nullptr; }
    bool ok = false;
    QString error;
    QString dir;
    QString path;

private:
    std::unique_ptr<Connection> connection;
};

// Runs one statement; false when it fails.
inline bool exec(QSqlDatabase* db, const QString& statement)
{
    QSqlQuery query(*db);
    return query.exec(statement);
}

// The first column of the first row, or an invalid value.
inline QVariant scalar(QSqlDatabase* db, const QString& statement)
{
    QSqlQuery query(*db);
    if (!query.exec(statement) || !query.next())
        return QVariant();
    return query.value(0);
}

// Column names of a table in their order.
inline QStringList columns(QSqlDatabase* db, const QString& table)
{
    QStringList names;
    QSqlQuery query(*db);
    query.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
    while (query.next())
        names << query.value(1).toString();
    return names;
}

// Makes a folder or a file unwritable while the object lives: read-only rights and, for
// root (whom rights do not stop), the immutable attribute. effective() tells whether it worked.
class WriteProtected
{
public:
    explicit WriteProtected(const QString& target) : path(target.toStdString())
    {
        struct stat info {};
        folder = ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        ::chmod(path.c_str(), folder ? 0555 : 0444);
        if (::geteuid() == 0)
            setImmutable(true);
    }
    ~WriteProtected()
    {
        if (::geteuid() == 0)
            setImmutable(false);
        ::chmod(path.c_str(), folder ? 0755 : 0644);
    }
    WriteProtected(const WriteProtected&) = delete;
    WriteProtected& operator=(const WriteProtected&) = delete;

    bool effective() const
    {
        const std::string probe = folder ? path + "/.probe" : path;
        const int fd = folder ? ::open(probe.c_str(), O_CREAT | O_WRONLY, 0644) : ::open(probe.c_str(), O_WRONLY);
        if (fd < 0)
            return true;
        ::close(fd);
        if (folder)
            ::unlink(probe.c_str());
        return false;
    }

private:
    void setImmutable(bool on)
    {
        const int fd = ::open(path.c_str(), folder ? O_RDONLY | O_DIRECTORY : O_RDONLY);
        if (fd < 0)
            return;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }
    std::string path;
    bool folder = false;
};
using UnwritableFolder = WriteProtected;

} // namespace storetest
