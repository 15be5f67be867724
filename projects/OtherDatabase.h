#pragma once

#include <QSqlDatabase>
#include <QString>

class PreferencesDialog;
class QWidget;

// A named QSQLITE connection on another database file, for one export or import. The name
// is made unique when a connection of that name is still registered; the connection is
// closed and removed from Qt's registry when this object goes.
class OtherDatabase {
public:
    explicit OtherDatabase(const QString& baseName)
    {
        name_ = baseName;
        for (int n = 1; QSqlDatabase::contains(name_); ++n)
            name_ = baseName + QLatin1Char(' ') + QString::number(n);
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    }
    ~OtherDatabase()
    {
        if (db_.isOpen())
            db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    OtherDatabase(const OtherDatabase&) = delete;
    OtherDatabase& operator=(const OtherDatabase&) = delete;

    QSqlDatabase& db() { return db_; }
    const QString& name() const { return name_; }

    // Opens the connection on `fileName`; a failure shows "Problem opening the DB file" and
    // then the database's and the driver's texts, both titled `title`.
    bool open(QWidget* parent, const QString& title, const QString& fileName);

private:
    QString name_;
    QSqlDatabase db_;
};

// The template database file of new export files: the `templateDatabase` preference,
// "TemplateDB.db" when empty or without preferences; a relative name is the installed seed's
// (ResourcePaths::seedFile), whatever folder the program was started from.
QString templateDatabaseName(const PreferencesDialog* preferences);

// An export's target file: an existing one is taken as it is; otherwise the user is asked
// "Do you want to create a new empty DB ?" (Yes default) and the template is copied there
// (StartupDatabase::copyToNewFile: a failed copy leaves no file).
// 1: the file is there; 0: the user declined; -1: the copy failed ("Cannot copy the
// Template DB to the file" shown). Boxes are titled `title`.
int prepareExportFile(QWidget* parent, const QString& title, const QString& fileName,
                      const QString& templateName);
