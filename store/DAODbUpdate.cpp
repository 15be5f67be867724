#include "store/DAODbUpdate.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>

#include <limits>

void DAODbUpdate::BackupDatabaseFile(const QString& fileName, bool& error, QString& backupName)
{
    backupName = fileName;
    const QFileInfo info(fileName);
    const QString folder = info.dir().absolutePath();
    const QString base = info.baseName();
    const QString suffix = info.completeSuffix();

    for (int n = 0;; ++n) {
        backupName = folder + QLatin1Char('/') + base + QLatin1Char('_') + QString::number(n)
                     + QLatin1Char('.') + suffix;
        if (!QFile::exists(backupName))
            break;
        if (n == std::numeric_limits<int>::max()) {
            error = true;
            return;
        }
    }

    if (!QFile::copy(fileName, backupName)) {
        // a copy is whole or absent: the name was free, so whatever is there now is ours
        if (QFile::exists(backupName))
            QFile::remove(backupName);
        error = true;
    }
}
