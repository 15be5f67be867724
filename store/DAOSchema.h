#pragma once

#include <QStringList>

#include <initializer_list>

class QSqlDatabase;
class QSqlError;

// The schema file of a new database: every table, index and seed row of the current
// version. The seed-database tool and the tests make their files from it.
class DAOSchema
{
public:
    // How a write began its transaction: its own; one the connection already had open (whose
    // opener commits or rolls back); or none, and then the write must not run.
    enum class WriteStart { Own, AlreadyOpen, Failed };
    // Takes the file's write lock at once (BEGIN IMMEDIATE), waiting at most
    // kWriteLockWaitMs for another connection to let it go, so a file locked by another
    // program is told in a moment instead of at each statement. `cause` (when given) gets
    // the reason of a failure in words (failureCause).
    static WriteStart beginWrite(QSqlDatabase& db, QString* cause = nullptr);
    static constexpr int kWriteLockWaitMs = 250;

    // While it lives, a statement on the connection waits at most kWriteLockWaitMs for another
    // connection's lock, as a write's start does: the reads a write makes before it begins
    // tell a locked file at once too. The connection's own wait comes back after.
    class ShortLockWait
    {
    public:
        explicit ShortLockWait(QSqlDatabase& db);
        ~ShortLockWait();
        ShortLockWait(const ShortLockWait&) = delete;
        ShortLockWait& operator=(const ShortLockWait&) = delete;

    private:
        QSqlDatabase& db_;
        int previousMs_;
    };

    // The reason of a failed statement in words for the user: "the database is locked by
    // another program", "the disk is full", "the file is read-only", ...; the driver's own
    // text for a reason without words of its own.
    static QString failureCause(const QSqlError& error);
    // The same, naming the folder of `db`'s file when it is the folder that cannot be written
    // (SQLite keeps its journal beside the file): "the folder /x is read-only".
    static QString failureCause(const QSqlError& error, const QSqlDatabase& db);

    // The error of the statement last run on the connection as SQLite still holds it (its
    // extended code and message), so a caller can name the cause of a step whose data-access
    // operation printed only its tag line; no error when that statement succeeded.
    static QSqlError connectionError(const QSqlDatabase& db);

    // Splits a schema text into statements: "--" comments dropped, ";" outside quotes ends a
    // statement, blank statements skipped. The driver runs one statement per exec.
    static QStringList statements(const QString& sqlText);

    // Reads and splits a schema file; false with a message when it cannot be read or is empty.
    static bool readStatements(const QString& schemaPath, QStringList& out, QString& error);

    // Runs every statement on the open connection in one transaction; on the first failure
    // rolls back and describes the statement and the database's message.
    static bool create(QSqlDatabase* db, const QString& schemaPath, QString& error);

    // Writes a new database file from the schema: built under a temporary name in one
    // transaction with a rollback journal (a backup then copies the file alone), and moved
    // over fileName only when complete.
    static bool writeDatabaseFile(const QString& schemaPath, const QString& fileName,
                                  QString& error);

    // Adds the owner lookup indexes that a file made by an older program lacks; rows and
    // checksums stay as they are. A table the file does not have is skipped.
    static bool ensureLookupIndexes(QSqlDatabase* db);

    // Runs each "CREATE INDEX IF NOT EXISTS" statement. A file without the table keeps working
    // as before and a connection opened read-only is left as it is; any other failure (a
    // locked or unwritable file) gets its statement report and makes the result false, the
    // other statements still run.
    static bool createIndexes(QSqlDatabase* db, std::initializer_list<const char*> statements);
};
