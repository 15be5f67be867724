#include "store/DbVersionCheck.h"

#include "store/DAODbUpdate.h"
#include "store/DAODbVersion.h"
#include "store/DAOSchema.h"
#include "store/DAOStats.h"
#include "store/DAOWipeTowers.h"
#include "store/DbVersionDialogs.h"

#include <array>
#include <limits>

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>

namespace {

// Reads the version; an unreadable record is reported and taken as the empty text.
QString readVersion(QSqlDatabase* db, DbVersionDialogs* dialogs, bool report)
{
    DAODbVersionData record;
    bool error = false;
    DAODbVersion::Load(record, db, error);
    if (error) {
        if (report && dialogs)
            dialogs->versionUnreadable();
        return QString();
    }
    return record.version;
}

// A version as numbers that order it: "BETA_n" before every "R<a>_<b>_<c>"; the empty text
// before both and a text of neither form after both (an unknown, hence later, schema).
std::array<long long, 4> versionRank(const QString& version)
{
    constexpr long long kLowest = std::numeric_limits<long long>::min();
    constexpr long long kHighest = std::numeric_limits<long long>::max();
    if (version.isEmpty())
        return {kLowest, 0, 0, 0};
    static const QRegularExpression beta(QStringLiteral("^BETA_(\\d{1,9})$"));
    static const QRegularExpression release(QStringLiteral("^R(\\d{1,9})_(\\d{1,9})_(\\d{1,9})$"));
    QRegularExpressionMatch m = beta.match(version);
    if (m.hasMatch())
        return {0, m.captured(1).toLongLong(), 0, 0};
    m = release.match(version);
    if (m.hasMatch())
        return {1, m.captured(1).toLongLong(), m.captured(2).toLongLong(), m.captured(3).toLongLong()};
    return {kHighest, 0, 0, 0};
}

bool isOlder(const QString& version)
{
    return versionRank(version) < versionRank(DbVersionCheck::currentVersion());
}

// Runs the upgrade on the open connection and reads the version again. A run in which no
// step applied commits unchanged: such a file stays unsupported and nothing is stamped.
void upgrade(QSqlDatabase* db, DbVersionDialogs* dialogs, DbVersionCheckResult& result)
{
    bool error = false;
    QString details;
    DAODbUpdate::updateToLast(db, error, details);
    if (error) {
        result.outcome = DbVersionCheckResult::UpgradeFailed;
        result.details = details;
        if (dialogs)
            dialogs->upgradeFailed(details);
        return;
    }
    result.version = readVersion(db, dialogs, false);
    result.outcome = result.version == DbVersionCheck::currentVersion()
                         ? DbVersionCheckResult::Upgraded
                         : DbVersionCheckResult::NotSupported;
}

} // namespace

QString DbVersionCheck::currentVersion()
{
    return QStringLiteral("R1_1_0");
}

DbVersionCheckResult DbVersionCheck::checkWorkingDatabase(QSqlDatabase* db, DbVersionDialogs* dialogs)
{
    DbVersionCheckResult result;
    result.version = readVersion(db, dialogs, true);
    if (result.version == currentVersion()) {
        result.outcome = DbVersionCheckResult::Current;
        // a current file made without the towers' mesh column or the indexes gets them here
        DAOWipeTowers::ensureMeshColumn(db);
        DAOStats::ensureIndexes(db);
        DAOSchema::ensureLookupIndexes(db);
        return result;
    }
    if (!isOlder(result.version)) {
        result.outcome = DbVersionCheckResult::Newer;
    } else if (!dialogs || !dialogs->askUpgrade(result.version)) {
        result.outcome = DbVersionCheckResult::Declined;
    } else {
        // the file the connection really works on, after any fallback of the caller
        bool error = false;
        DAODbUpdate::BackupDatabaseFile(db->databaseName(), error, result.backupName);
        if (error) {
            result.outcome = DbVersionCheckResult::BackupFailed;
            dialogs->backupFailed(result.backupName);
            result.backupName.clear();
        } else {
            upgrade(db, dialogs, result);
        }
    }
    if (!result.isCurrent() && dialogs)
        dialogs->notSupported(result.version);
    return result;
}

DbVersionCheckResult DbVersionCheck::openForImport(QSqlDatabase* db, DbVersionDialogs* dialogs)
{
    DbVersionCheckResult result;
    result.version = readVersion(db, dialogs, true);
    if (result.version == currentVersion()) {
        result.outcome = DbVersionCheckResult::Current;
        // a source is otherwise read as it is; its lookups still need the indexes
        DAOSchema::ensureLookupIndexes(db);
        return result;
    }
    if (!isOlder(result.version)) {
        // an unknown schema is not safe to read
        result.outcome = DbVersionCheckResult::Newer;
        if (dialogs)
            dialogs->newerRefused(result.version);
        return result;
    }
    if (!dialogs || !dialogs->askUpgrade(result.version)) {
        result.outcome = DbVersionCheckResult::Declined;
        return result;
    }

    const QString imported = db->databaseName();
    db->close();
    bool error = false;
    QString copy;
    DAODbUpdate::BackupDatabaseFile(imported, error, copy);
    if (error) {
        result.outcome = DbVersionCheckResult::BackupFailed;
        dialogs->backupFailed(copy);
        return result;
    }
    result.backupName = copy;
    db->setDatabaseName(copy);
    db->setConnectOptions(QString());  // the copy is ours to upgrade, even for a source opened read-only
    if (!db->open()) {
        result.outcome = DbVersionCheckResult::CopyNotOpened;
        dialogs->copyNotOpened(db->lastError().databaseText() + QLatin1Char(' ')
                               + db->lastError().driverText());
        return result;
    }
    upgrade(db, dialogs, result);
    if (result.outcome == DbVersionCheckResult::NotSupported)
        dialogs->notSupported(result.version);
    return result;
}
