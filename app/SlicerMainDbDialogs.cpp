#include "app/SlicerMainDbDialogs.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "app/DebugLog.h"

namespace {
// The texts belong to the main window's translation context.
QString tr(const char* text) { return QCoreApplication::translate("SlicerMain", text); }
}  // namespace

void SlicerMainDbDialogs::versionUnreadable()
{
    DebugLog::write("Cannot load version of the DB");
    QMessageBox::critical(parent_, tr("DB version issue"),
                          tr("Cannot load the DB version, this is not supported by the version of this product"),
                          QMessageBox::Ok);
}

bool SlicerMainDbDialogs::askUpgrade(const QString&)
{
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
    DebugLog::write(details.toStdString());
    QMessageBox::critical(parent_, tr("DB Upgrade issue"),
                          tr("Error detected during the upgrade of the DB, please overwrite the file with the "
                             "backup file"),
                          QMessageBox::Ok);
}

void SlicerMainDbDialogs::notSupported(const QString&)
{
    const QString text = tr("The version of this DB is not supported by the version of this product.");
    QMessageBox::critical(parent_, tr("DB version Issue"), text, QMessageBox::Ok);
    DebugLog::write(text.toStdString());
}
