/*
 * Finds out why a start-up database gives no version and keeps the answer as state that the other
 * steps consult. versionUnreadable() tries unreadableCause() first and foreignCause() only if that
 * finds nothing, then stores the text in refusal_ and sets unusable_. From then on askUpgrade()
 * declines without asking, notSupported() leaves the stored cause alone and warnIfNotWritable()
 * stays silent, which works only if versionUnreadable() ran before them. The two cause functions
 * keep no state of their own; an empty string from them means that no cause was found.
 */
#include "app/SlicerMainDbDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "store/DebugLog.h"

namespace {
// The texts belong to the main window's translation context.
QString tr(const char* text) { return QCoreApplication::translate("SlicerMain", text); }
}  // namespace

QString SlicerMainDbDialogs::unreadableCause(QSqlDatabase& db, bool* notADatabase) {
    if (notADatabase != nullptr) *notADatabase = false;
    const QString name = QDir::toNativeSeparators(QFileInfo(db.databaseName()).absoluteFilePath());
    QSqlQuery check(db);
    if (check.exec(QStringLiteral("PRAGMA quick_check"))) {
        // A result without a row counts as readable, just like "ok"; otherwise only the first row
        // goes into the message.
        if (!check.next() || check.value(0).toString() == QLatin1String("ok"))
            return QString();
        // The two-argument arg() fills both places in one pass, so a path that itself contains
        // "%2" stays intact.
        return tr("The database %1 is damaged: %2").arg(name, check.value(0).toString());
    }
    // The mask below reduces an extended result code to its primary one: 517 is 2 * 256 + 5, so it
    // is handled as 5. A code that is not a number becomes 0 and ends in the default case.
    const QSqlError error = check.lastError();
    // SQLite's primary result codes
    switch (error.nativeErrorCode().toInt() & 0xff) {
        case 5:  // SQLITE_BUSY
        case 6:  // SQLITE_LOCKED
            return tr("The database %1 is locked by another program. Please close it and start "
                      "again.")
                .arg(name);
        case 11:  // SQLITE_CORRUPT
            return tr("The database %1 is damaged: %2").arg(name, error.databaseText());
        case 26:  // SQLITE_NOTADB
            if (notADatabase != nullptr) *notADatabase = true;
            return tr("The file %1 is not a database.").arg(name);
        default:
            return tr("The database %1 cannot be read: %2").arg(name, error.databaseText());
    }
}

QString SlicerMainDbDialogs::foreignCause(QSqlDatabase& db) {
    const QFileInfo file(db.databaseName());
    const QString name = QDir::toNativeSeparators(file.absoluteFilePath());
    // Tested before the query because SQLite opens a zero-byte file as a valid empty database: the
    // query would find no table and give the less exact message below.
    if (file.exists() && file.size() == 0)
        return tr("The file %1 is empty: it holds no database.").arg(name);
    // A query that fails also returns an empty string, so a file is called foreign only when a
    // count of 0 was really read.
    QSqlQuery tables(db);
    if (!tables.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND "
                                    "name = 'DbVersion' COLLATE NOCASE")) ||
        !tables.next() || tables.value(0).toInt() > 0)
        return QString();
    return tr("The database %1 is not one of this product (it has no DbVersion table): another "
              "program's, or "
              "empty.")
        .arg(name);
}

void SlicerMainDbDialogs::versionUnreadable() {
    DebugLog::write("Cannot load version of the DB");
    // replaceable_ becomes true here only for a file that is no database; a locked or damaged one
    // leaves it false.
    QString cause = db_ != nullptr ? unreadableCause(*db_, &replaceable_) : QString();
    // an empty or foreign file is a file to replace, not a version to upgrade
    if (cause.isEmpty() && db_ != nullptr) {
        cause = foreignCause(*db_);
        replaceable_ = !cause.isEmpty();
    }
    if (!cause.isEmpty()) {
        unusable_ = true;
        DebugLog::write(cause.toStdString());
        refusal_ = cause;
        refusalTitle_ = tr("Startup Database");
        return;
    }
    // Reached when neither function found a cause. unusable_ stays false, so a later askUpgrade()
    // still asks and notSupported() still sets its refusal.
    QMessageBox::critical(parent_, tr("DB version issue"),
                          tr("Cannot load the DB version, this is not supported by the version of this product"),
                          QMessageBox::Ok);
}

bool SlicerMainDbDialogs::askUpgrade(const QString&)
{
    if (unusable_)
        return false;
    const QMessageBox::StandardButton answer = QMessageBox::question(
        parent_, tr("Old DB version found"),
        tr("The version of the provided DB is an older version that this version does not support. Can we "
           "backup it and we upgrade it ?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    return answer == QMessageBox::Yes;
}

void SlicerMainDbDialogs::backupFailed(const QString&)
{
    DebugLog::write("Cannot perform a backup of the DB");
    QMessageBox::critical(parent_, tr("DB Upgrade issue"),
                          tr("Cannot create the backup of the DB to upgrade, please check disk usage and "
                             "permission rights"),
                          QMessageBox::Ok);
}

void SlicerMainDbDialogs::upgradeFailed(const QString& details)
{
    DebugLog::write("Error when performing the DB upgrade see details after");
    // The details go to the log only; the box does not show them.
    DebugLog::write(details.toStdString());
    QMessageBox::critical(parent_, tr("DB Upgrade issue"),
                          tr("Error detected during the upgrade of the DB, please overwrite the file with the "
                             "backup file"),
                          QMessageBox::Ok);
}

void SlicerMainDbDialogs::notSupported(const QString&)
{
    if (unusable_)
        return;  // its cause is the refusal already
    const QString text = tr("The version of this DB is not supported by the version of this product.");
    DebugLog::write(text.toStdString());
    refusal_ = text;
    refusalTitle_ = tr("DB version Issue");
}

void SlicerMainDbDialogs::warnIfNotWritable()
{
    if (db_ == nullptr || unusable_ || !db_->isOpen())
        return;
    const QFileInfo file(db_->databaseName());
    // SQLite writes its journal beside the file
    const QFileInfo folder(file.absolutePath());
    // Both must be writable: a writable file in a read-only folder still gets the warning.
    if (file.isWritable() && folder.isWritable())
        return;
    const QString text =
        tr("The database %1 or its folder cannot be written: nothing of this session can be saved. Please set a "
           "writable startup database in Settings/Preferences")
            .arg(QDir::toNativeSeparators(file.absoluteFilePath()));
    DebugLog::write(text.toStdString());
    QMessageBox::warning(parent_, tr("Startup Database"), text, QMessageBox::Ok);
}
