#pragma once

#include <QString>

class DbVersionDialogs;
class QSqlDatabase;

// Outcome of a schema-version check.
class DbVersionCheckResult
{
public:
    enum Outcome {
        Current,       // the file carries the current version
        Upgraded,      // an older file was backed up (or copied) and upgraded
        Newer,         // a version after the current one: left alone
        Declined,      // the user answered No: nothing copied, nothing changed
        BackupFailed,  // the copy could not be written: no step ran
        CopyNotOpened, // an import's copy could not be opened
        UpgradeFailed, // the upgrade was rolled back: the file is as it was
        NotSupported,  // the upgrade applied no step: the file is as it was
    };

    Outcome outcome = Current;
    QString version;    // the version text read last (empty when unreadable)
    QString backupName; // the copy that was made, or empty
    QString details;    // the upgrade's error text, when it failed

    // The file now carries the current version.
    bool isCurrent() const { return outcome == Current || outcome == Upgraded; }
    // An import may read the file the connection is open on (never a newer one).
    bool canImport() const { return isCurrent(); }
};

// The check of a freshly opened database file: read the version, compare it with the
// current one ("BETA_n" before "R<a>_<b>_<c>", each by its numbers; the empty text older,
// any other text newer), ask, back up, upgrade in one transaction and read again.
class DbVersionCheck
{
public:
    static QString currentVersion(); // "R1_1_0"

    // The working database: backs up the connection's own file beside it and upgrades it in
    // place. A failed backup upgrades nothing. Any outcome other than Current and Upgraded
    // ends with dialogs->notSupported.
    static DbVersionCheckResult checkWorkingDatabase(QSqlDatabase* db, DbVersionDialogs* dialogs);

    // A file opened for import: an older file is never changed; on Yes the connection is
    // closed, the file copied beside itself, the connection reopened on the copy and the
    // copy upgraded. A newer file is refused (outcome Newer, dialogs->newerRefused).
    // When canImport() is false, the caller imports nothing; a copy that was made is
    // named in backupName and left on disk.
    static DbVersionCheckResult openForImport(QSqlDatabase* db, DbVersionDialogs* dialogs);
};
