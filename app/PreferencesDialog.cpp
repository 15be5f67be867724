#include "app/PreferencesDialog.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

#include "ui_Preferences.h"

PreferencesDialog::PreferencesDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), ui(new Ui::Preferences)
{
    startupDatabaseDefault = QStringLiteral("Core.db");
    templateDatabaseDefault = QStringLiteral("TemplateDB.db");
    ui->setupUi(this);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &PreferencesDialog::setPreferences);
    connect(ui->startupDatabaseButton, &QPushButton::released, this,
            &PreferencesDialog::onStartupDatabaseButton);
}

PreferencesDialog::~PreferencesDialog() { delete ui; }

void PreferencesDialog::defaultMaterial(QString& value, QString defaultValue)
{
    if (value.isEmpty())
        value = defaultValue;
}

void PreferencesDialog::loadPreferences()
{
    QSettings settings;
    QString startup = settings.value("startupDatabase").toString();
    QString templ = settings.value("templateDatabase").toString();
    defaultMaterial(startup, startupDatabaseDefault);
    defaultMaterial(templ, templateDatabaseDefault);
    ui->startupDatabase->setText(startup);
    ui->templateDatabase->setText(templ);
}

void PreferencesDialog::setPreferences()
{
    QSettings settings;
    settings.setValue("startupDatabase", ui->startupDatabase->text());
    settings.setValue("templateDatabase", ui->templateDatabase->text());
}

void PreferencesDialog::onStartupDatabaseButton()
{
    const QString file = QFileDialog::getOpenFileName(this, tr("Open startup database"),
                                                      ui->startupDatabase->text(),
                                                      tr("Database (*.db)"));
    if (file.isEmpty())
        return;
    ui->startupDatabase->setText(file);
    setPreferences();
    QMessageBox::warning(this, tr("Startup Database"),
                         tr("It is a good time to restart the slicer to switch to the provided database."),
                         QMessageBox::Ok);
}
