#include "projects/OtherDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QSqlError>

#include "app/PreferencesDialog.h"
#include "app/ResourcePaths.h"
#include "app/StartupDatabase.h"
#include "geometry/Log.h"
#include "ui_Preferences.h"

namespace {

QString translated(const char* text) { return QCoreApplication::translate("OtherDatabase", text); }

}  // namespace

bool OtherDatabase::open(QWidget* parent, const QString& title, const QString& fileName)
{
    db_.setDatabaseName(fileName);
    if (db_.open())
        return true;
    QMessageBox::critical(parent, title, translated("Problem opening the DB file"), QMessageBox::Ok);
    QMessageBox::critical(parent, title, db_.lastError().databaseText() + QLatin1Char(' ') + db_.lastError().driverText(),
                          QMessageBox::Ok);
    return false;
}

QString templateDatabaseName(const PreferencesDialog* preferences)
{
    QString name;
    if (preferences != nullptr && preferences->ui != nullptr)
        name = preferences->ui->templateDatabase->text();
    if (name.isEmpty()) name = QStringLiteral("TemplateDB.db");
    // a relative name is the installed template's, never a file of the working directory
    if (QFileInfo(name).isRelative()) name = ResourcePaths::seedFile(name);
    return name;
}

int prepareExportFile(QWidget* parent, const QString& title, const QString& fileName, const QString& templateName)
{
    if (QFileInfo::exists(fileName))
        return 1;
    if (QMessageBox::question(parent, title, translated("Do you want to create a new empty DB ?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        != QMessageBox::Yes)
        return 0;
    // a failed copy leaves no file behind, into which a retry would export
    const QString failed = StartupDatabase::copyToNewFile(templateName, fileName);
    if (!failed.isEmpty()) {
        SLOG_WARNING(Window) << "prepareExportFile " << failed.toStdString()
                             << ". Nothing exported.";
        QMessageBox::critical(parent, title, translated("Cannot copy the Template DB to the file"),
                              QMessageBox::Ok);
        return -1;
    }
    return 1;
}
