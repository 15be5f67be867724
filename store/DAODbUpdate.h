#pragma once

#include <QString>

class QSqlDatabase;

// Backup copies of a database file and the schema upgrade. No state.
class DAODbUpdate
{
public:
    // Copies the file beside itself under the first free name
    // <absolute folder>/<base name>_<n>.<complete suffix>, n from 0 up, and hands that name
    // back. Sets the flag when the copy fails (leaves it untouched otherwise); a failed copy
    // leaves no file under the new name.
    static void BackupDatabaseFile(const QString& fileName, bool& error, QString& backupName);
};
