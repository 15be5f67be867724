#include "projects/ImportDBVersionDialogs.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {

QString translated(const char* text) { return QCoreApplication::translate("ImportDBVersionDialogs", text); }

}  // namespace

void ImportDBVersionDialogs::versionUnreadable()
{
    QMessageBox::critical(parent_, translated("DB version issue"),
                          translated("Cannot load the DB version, this is not supported by the version of this "
                                     "product"),
                          QMessageBox::Ok);
}

bool ImportDBVersionDialogs::askUpgrade(const QString&)
{
    return QMessageBox::question(parent_, translated("Old DB version found"),
                                 translated("The version of the provided DB is an older version that this version "
                                            "does not support. Can we upgrade it in a temporary DB to allow the "
                                            "import ?"),
                                 QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

void ImportDBVersionDialogs::backupFailed(const QString&) { upgradeFailed(QString()); }

void ImportDBVersionDialogs::copyNotOpened(const QString& error)
{
    QMessageBox::critical(parent_, title_, error, QMessageBox::Ok);
}

void ImportDBVersionDialogs::upgradeFailed(const QString& details)
{
    QMessageBox::critical(parent_, translated("DB Upgrade issue"),
                          translated("Error detected during the upgrade of the DB: ") + details, QMessageBox::Ok);
}

void ImportDBVersionDialogs::newerRefused(const QString&)
{
    if (!reportNewer_)
        return;
    QMessageBox::critical(parent_, translated("DB version issue"),
                          translated("The version of the provided DB is newer than this version of the product "
                                     "supports."),
                          QMessageBox::Ok);
}
