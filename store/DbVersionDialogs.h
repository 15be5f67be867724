#pragma once

#include <QString>

// What the schema-version check asks and tells the user. The main window and the import
// dialogs implement it with their own boxes and texts; every operation does nothing by
// default, and a null pointer (or the default) answers No to the question.
class DbVersionDialogs
{
public:
    virtual ~DbVersionDialogs() = default;

    // The version record could not be read; the check goes on with an empty version.
    virtual void versionUnreadable() {}
    // The file is older than this program: back it up (or copy it) and upgrade?
    virtual bool askUpgrade(const QString& version)
    {
        Q_UNUSED(version);
        return false;
    }
    // The backup copy could not be written; nothing was upgraded.
    virtual void backupFailed(const QString& backupName) { Q_UNUSED(backupName); }
    // An import could not open its upgraded copy (the database's and driver's texts).
    virtual void copyNotOpened(const QString& error) { Q_UNUSED(error); }
    // The upgrade failed and was rolled back; details are the upgrade's error text.
    virtual void upgradeFailed(const QString& details) { Q_UNUSED(details); }
    // A file to import is of a newer version than this program knows: nothing is read.
    virtual void newerRefused(const QString& version) { Q_UNUSED(version); }
    // The file's version is not one this program can work with.
    virtual void notSupported(const QString& version) { Q_UNUSED(version); }
};
