/*
 * Creates database files from a schema text, starts write transactions with a short lock wait, and
 * turns SQLite errors into causes a user can read. For a new file, writeDatabaseFile has the text
 * split into statements, runs them in one transaction on a temporary file and renames that file
 * only after success. beginWrite asks for the write lock up front, so a locked or read-only
 * database is noticed before the caller changes data. Failures are reported through return values
 * and error strings, some also through the log.
 */
#include "store/DAOSchema.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

#include "geometry/Log.h"
#include "store/DAOLog.h"

namespace {

// Qt keeps connections in a registry by name, and adding a name already in use replaces the
// earlier connection. The atomic counter gives concurrent callers different names; relaxed order
// is enough because no other data depends on it.
QString uniqueConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("DAOSchema_%1").arg(counter.fetchAndAddRelaxed(1));
}

// Runs the statements inside a transaction that the caller has opened.
bool runAll(QSqlDatabase& db, const QStringList& statements, QString& error)
{
    // Stops at the first failure and leaves the transaction open; rolling back is the caller's
    // part, as create does.
    for (const QString& statement : statements) {
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            error = QStringLiteral("Schema statement failed: %1\n%2")
                        .arg(statement, query.lastError().text());
            return false;
        }
    }
    return true;
}

} // namespace

namespace {

// The connection's busy timeout in milliseconds; -1 when it cannot be read.
int connectionBusyTimeout(QSqlDatabase& db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("PRAGMA busy_timeout")) && q.next() ? q.value(0).toInt() : -1;
}

void setConnectionBusyTimeout(QSqlDatabase& db, int ms)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(ms));
}

}  // namespace

// The old timeout is read in the initializer list, before the body overwrites it. It has to stay
// in that order, or the destructor would restore the short wait.
DAOSchema::ShortLockWait::ShortLockWait(QSqlDatabase& db) : db_(db), previousMs_(connectionBusyTimeout(db))
{
    if (db_.isOpen())
        setConnectionBusyTimeout(db_, kWriteLockWaitMs);
}

DAOSchema::ShortLockWait::~ShortLockWait()
{
    // A previous value of -1 means the timeout could not be read; 5000 ms is set then, so the
    // connection does not keep the short wait.
    if (db_.isOpen())
        setConnectionBusyTimeout(db_, previousMs_ >= 0 ? previousMs_ : 5000);
}

// Own means a transaction was begun here and the caller has to commit or roll it back. AlreadyOpen
// means an outer transaction is running, whose owner ends it; cause is not set then. Failed leaves
// no transaction begun here and fills cause when it is not null.
DAOSchema::WriteStart DAOSchema::beginWrite(QSqlDatabase& db, QString* cause)
{
    if (!db.isOpen()) {
        if (cause != nullptr)
            *cause = QStringLiteral("the database is not open");
        return WriteStart::Failed;
    }
    const int previous = connectionBusyTimeout(db);
    setConnectionBusyTimeout(db, kWriteLockWaitMs);
    QSqlError error;
    bool begun = false;
    {
        // IMMEDIATE takes the write lock now, where a plain BEGIN would wait for the first write.
        // The query lives only in this block, so its error is copied out before it is destroyed
        // and the timeout is put back.
        QSqlQuery begin(db);
        begun = begin.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (!begun)
            error = begin.lastError();
    }
    setConnectionBusyTimeout(db, previous >= 0 ? previous : 5000);
    // SQLite begins on a file it can only read and refuses at the first write: say so now
    const QFileInfo file(db.databaseName());
    // Both tests are needed: a writable file can be opened with the read-only option, and a file
    // without write permission can be opened without it. A name such as ":memory:" is no file on
    // disk, so exists() is false and the permission does not count.
    const bool readOnly = db.connectOptions().contains(QLatin1String("QSQLITE_OPEN_READONLY"))
                          || (file.exists() && !file.isWritable());
    if (begun && readOnly) {
        db.rollback();
        SLOG_ERROR(Store) << "beginWrite" << " : the file is read-only, nothing written";
        if (cause != nullptr)
            *cause = QStringLiteral("the file is read-only");
        return WriteStart::Failed;
    }
    if (begun)
        return WriteStart::Own;
    // SQLite's own refusal of a nested BEGIN; any other one leaves the write unguarded
    if (error.databaseText().contains(QLatin1String("within a transaction"), Qt::CaseInsensitive))
        return WriteStart::AlreadyOpen;
    SLOG_ERROR(Store) << "beginWrite" << " : " << error.databaseText().toStdString() << ", nothing written";
    if (cause != nullptr)
        *cause = failureCause(error);
    return WriteStart::Failed;
}

// Tries the numeric code first and the message text second, and falls back to a fixed sentence
// when both texts are empty. An extended code is reduced to its primary one: 517 & 0xff is 5,
// reported as locked.
QString DAOSchema::failureCause(const QSqlError& error)
{
    // the driver gives SQLite's result code; the low byte is the primary one
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric) & 0xff;
    const QString text = error.databaseText();
    if (numeric) {
        switch (code) {
        case 5:   // SQLITE_BUSY
        case 6:   // SQLITE_LOCKED
            return QStringLiteral("the database is locked by another program");
        case 13:  // SQLITE_FULL
            return QStringLiteral("the disk is full");
        case 8:   // SQLITE_READONLY
            // The extended part sits above the low byte: 1544 is 6 * 256 + 8, so the switch sees 8
            // and this shift yields 6.
            if ((error.nativeErrorCode().toInt() >> 8) == 6)  // SQLITE_READONLY_DIRECTORY
                return QStringLiteral("the folder of the database is read-only");
            return QStringLiteral("the file is read-only");
        case 14:  // SQLITE_CANTOPEN
            return QStringLiteral("the file cannot be opened");
        case 10:  // SQLITE_IOERR
            return QStringLiteral("the file cannot be read or written");
        case 11:  // SQLITE_CORRUPT
        case 26:  // SQLITE_NOTADB
            return QStringLiteral("the file is damaged or not a database");
        default:
            break;
        }
    }
    // Reached when the code is not a number or is not listed above, so the wording of the message
    // decides.
    if (text.contains(QLatin1String("locked"), Qt::CaseInsensitive))
        return QStringLiteral("the database is locked by another program");
    if (text.contains(QLatin1String("readonly"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("read-only"), Qt::CaseInsensitive))
        return QStringLiteral("the file is read-only");
    if (text.contains(QLatin1String("full"), Qt::CaseInsensitive))
        return QStringLiteral("the disk is full");
    if (!text.isEmpty())
        return text;
    return error.text().trimmed().isEmpty() ? QStringLiteral("the database refused the change") : error.text().trimmed();
}

// Adds what the error alone cannot tell, by looking at the file and its folder on disk, and
// otherwise defers to the overload without a database. A plain code 8 or 14 counts as a folder
// problem only if the file exists and is writable while its folder is not.
QString DAOSchema::failureCause(const QSqlError& error, const QSqlDatabase& db)
{
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric);
    const int primary = code & 0xff;
    const QFileInfo file(db.databaseName());
    const QFileInfo folder(file.absolutePath());
    // the file may be written, its folder not: no journal can be made beside it
    const bool folderReadOnly = numeric && (code == SQLITE_READONLY_DIRECTORY ||
                                            ((primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN) &&
                                             file.exists() && file.isWritable() && !folder.isWritable()));
    if (folderReadOnly && !db.databaseName().isEmpty())
        return QStringLiteral("the folder %1 is read-only").arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
    return failureCause(error);
}

// Reads the connection's last error straight from SQLite. The result is an empty QSqlError when
// the database is closed, the driver is not SQLite or no error is pending. The extended code is
// stored as the native code, so failureCause can decode it.
QSqlError DAOSchema::connectionError(const QSqlDatabase& db)
{
    // the QSQLITE driver hands out its sqlite3 handle; another driver has no such record
    const QVariant handle = db.isOpen() && db.driver() != nullptr ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return QSqlError();
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
    if (connection == nullptr)
        return QSqlError();
    const int code = sqlite3_extended_errcode(connection);
    const int primary = code & 0xff;
    // ROW and DONE are the normal results of stepping a statement, not errors.
    if (primary == SQLITE_OK || primary == SQLITE_ROW || primary == SQLITE_DONE)
        return QSqlError();
    return QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(connection)), QSqlError::StatementError,
                     QString::number(code));
}

// Splits at semicolons outside quotes and comments; empty pieces are dropped and the semicolons
// are not kept. "SELECT ';'; -- a;b" followed by a line "SELECT 2" gives two statements, SELECT
// ';' and SELECT 2. Only quotes and -- comments are recognised, so a schema text must not hold a
// semicolon inside a block comment or a trigger body.
QStringList DAOSchema::statements(const QString& sqlText)
{
    QStringList result;
    QString current;
    bool inSingle = false;
    bool inDouble = false;
    const int n = sqlText.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = sqlText.at(i);
        if (!inSingle && !inDouble && c == QLatin1Char('-') && i + 1 < n
            && sqlText.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sqlText.at(i) != QLatin1Char('\n'))
                ++i;
            // The loop above stops on the line break, which the for loop then steps over. Adding
            // one here keeps the words before and after the comment apart.
            current += QLatin1Char('\n');
            continue;
        }
        // A doubled quote needs no special case: in 'it''s' the two middle quotes close and reopen
        // the string, so the state is right again after them.
        if (c == QLatin1Char('\'') && !inDouble)
            inSingle = !inSingle;
        else if (c == QLatin1Char('"') && !inSingle)
            inDouble = !inDouble;
        if (c == QLatin1Char(';') && !inSingle && !inDouble) {
            const QString statement = current.trimmed();
            if (!statement.isEmpty())
                result << statement;
            current.clear();
            continue;
        }
        current += c;
    }
    // The last statement may lack its semicolon.
    const QString rest = current.trimmed();
    if (!rest.isEmpty())
        result << rest;
    return result;
}

// A file without a single statement is an error, so an empty schema cannot pass for a created
// database.
bool DAOSchema::readStatements(const QString& schemaPath, QStringList& out, QString& error)
{
    QFile file(schemaPath);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot read the schema file %1: %2")
                    .arg(schemaPath, file.errorString());
        return false;
    }
    out = statements(QString::fromUtf8(file.readAll()));
    if (out.isEmpty()) {
        error = QStringLiteral("The schema file %1 holds no statement").arg(schemaPath);
        return false;
    }
    return true;
}

// SQLite rolls back table and index creation like data, so a failing statement leaves none of the
// earlier ones behind. The schema text must not contain its own BEGIN or COMMIT, which would clash
// with this transaction.
bool DAOSchema::create(QSqlDatabase* db, const QString& schemaPath, QString& error)
{
    QStringList list;
    if (!readStatements(schemaPath, list, error))
        return false;
    if (!db->transaction()) {
        error = QStringLiteral("Cannot open a transaction: %1").arg(db->lastError().text());
        return false;
    }
    if (!runAll(*db, list, error)) {
        db->rollback();
        return false;
    }
    if (!db->commit()) {
        error = QStringLiteral("Cannot commit the schema: %1").arg(db->lastError().text());
        db->rollback();
        return false;
    }
    return true;
}

bool DAOSchema::writeDatabaseFile(const QString& schemaPath, const QString& fileName,
                                  QString& error)
{
    QStringList list;
    if (!readStatements(schemaPath, list, error))
        return false;

    const QString partName = fileName + QStringLiteral(".part");
    QFile::remove(partName);
    // SQLite would take a journal left by an interrupted run for one belonging to the new file and
    // might try to roll it back into it.
    QFile::remove(partName + QStringLiteral("-journal"));

    const QString connection = uniqueConnectionName();
    bool ok = false;
    {
        // The inner block ends the life of this handle before removeDatabase, which Qt requires to
        // be called with no handle or query of the connection left.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(partName);
        if (!db.open()) {
            error = QStringLiteral("Cannot create %1: %2").arg(partName, db.lastError().text());
        } else {
            {
                QSqlQuery journal(db);
                // With this journal mode the finished database is a single file, with no -wal
                // beside it that the rename would leave behind.
                journal.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
            }
            ok = create(&db, schemaPath, error);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);

    if (ok) {
        // QFile::rename does not overwrite, so an existing target has to go first. This happens
        // only once the new file is complete and closed.
        QFile::remove(fileName);
        if (!QFile::rename(partName, fileName)) {
            error = QStringLiteral("Cannot move %1 to %2").arg(partName, fileName);
            ok = false;
        }
    }
    if (!ok)
        QFile::remove(partName);
    return ok;
}

// Can be called repeatedly on the same database, since an index that exists is left alone.
bool DAOSchema::ensureLookupIndexes(QSqlDatabase* db)
{
    // the same indexes as the schema file's owner lookups
    return createIndexes(db, {
        "CREATE INDEX IF NOT EXISTS lookupidx_gridsupportconf_pillars ON gridsupportpillars (FK_gridsupportconf)",
        "CREATE INDEX IF NOT EXISTS lookupidx_meshinstance_gridsupportconf ON mapmeshinstancetogridsupportconf (FK_meshinstance)",
        "CREATE INDEX IF NOT EXISTS lookupidx_meshconf_meshinstance ON meshinstance (FK_meshconf)",
        "CREATE INDEX IF NOT EXISTS lookupidx_project_meshconf ON mapslicerprojectmeshconf (FK_slicerproject)",
        "CREATE INDEX IF NOT EXISTS lookupidx_project_camera ON projectcamera (FK_slicerproject)",
        "CREATE INDEX IF NOT EXISTS lookupidx_project_group ON mapslicerprojectgroup (FK_slicerproject)",
        "CREATE INDEX IF NOT EXISTS lookupidx_group_meshinstance ON mapgroupmeshinstance (FK_group)",
        "CREATE INDEX IF NOT EXISTS lookupidx_project_meshconfigurations ON projectconfmapslicerconftomeshinstances (FK_slicerproject)",
        "CREATE INDEX IF NOT EXISTS lookupidx_meshconfigurations_entry ON projectmapslicerconftomeshinstances (FK_conf)",
        "CREATE INDEX IF NOT EXISTS lookupidx_project_wipetower ON wipetower (FK_project)",
        "CREATE INDEX IF NOT EXISTS lookupidx_wipetower_extruder ON mapwipetowerextruder (FK_wipetower)",
        "CREATE INDEX IF NOT EXISTS lookupidx_wipetower_infill ON mapwipetowerinfill (FK_wipetower)",
        "CREATE INDEX IF NOT EXISTS lookupidx_wipetower_meshinstance ON wipetowermeshinstance (FK_wipetower)",
        "CREATE INDEX IF NOT EXISTS lookupidx_quickslicer_firstlayer ON quickslicerfirstlayer (PK_quickslicerprofile)",
        "CREATE INDEX IF NOT EXISTS lookupidx_quickslicer_slicer ON mapQuickSlicerToSlicer (fk_quickslicerprofile)",
        "CREATE INDEX IF NOT EXISTS lookupidx_quickslicer_printermode ON quickslicerprintermodeconf (FK_quickslicerprofile)",
        "CREATE INDEX IF NOT EXISTS lookupidx_detailedslicer_printermode ON detailedslicerprintermodeconf (FK_detailedslicerprofile)",
        "CREATE INDEX IF NOT EXISTS lookupidx_detailedslicer_slicer ON mapdetailedslicertoslicer (FK_detailedslicerprofile)",
        "CREATE INDEX IF NOT EXISTS lookupidx_detailedslicer_defaultextruder ON mapdefaultextruder (FK_detailedprofile)",
        "CREATE INDEX IF NOT EXISTS lookupidx_adaptative_range ON adaptativesliceprofilerange (FK_adaptativeslicerprofile)",
    });
}

// A read-only connection counts as success without trying. Otherwise one failing statement does
// not stop the rest: it is reported, the loop goes on, and the result is false at the end.
bool DAOSchema::createIndexes(QSqlDatabase* db, std::initializer_list<const char*> statements)
{
    if (db->connectOptions().contains(QLatin1String("QSQLITE_OPEN_READONLY")))
        return true;
    bool ok = true;
    for (const char* statement : statements) {
        QSqlQuery q(*db);
        if (q.exec(QLatin1String(statement)))
            continue;
        // A database without the table needs no index on it, so this is neither logged nor counted
        // as a failure.
        if (q.lastError().databaseText().startsWith(QLatin1String("no such table")))
            continue;
        DAOLog::statementReport(q);
        ok = false;
    }
    return ok;
}
