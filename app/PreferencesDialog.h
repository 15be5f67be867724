#pragma once

#include <QDialog>
#include <QString>

namespace Ui {
class Preferences;
}

// The per-user preferences, one flat text key each in the settings store of the
// organisation and application names; empty or missing text means the default. Other
// windows read the values from `ui` after loadPreferences. Holds the database page for now.
class PreferencesDialog : public QDialog {
    Q_OBJECT
public:
    PreferencesDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~PreferencesDialog() override;

    Ui::Preferences* ui;  // owned

public slots:
    // Writes every key from the form, changed or not.
    void setPreferences();
    // Reads every key into the form, defaults filling the gaps.
    void loadPreferences();
    void defaultMaterial(QString& value, QString defaultValue = QStringLiteral("BaseWhite"));
    void onStartupDatabaseButton();

private:
    QString startupDatabaseDefault;
    QString templateDatabaseDefault;
};
