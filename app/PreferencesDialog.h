#pragma once

#include <vector>

#include <QDialog>
#include <QMap>
#include <QString>

class OgreBed;
class QComboBox;

namespace Ui {
class Preferences;
}

// The per-user preferences: 47 flat text keys in the settings store of the organisation
// and application names (32 material names, 6 bed values, 6 bed-model values, 2 database
// files, the post-processing time-out); empty or missing text means the key's default. Other windows read the values from
// `ui` after loadPreferences. Material lists hold the materials OGRE's material manager
// knows when they are filled.
class PreferencesDialog : public QDialog {
    Q_OBJECT
public:
    PreferencesDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~PreferencesDialog() override;

    Ui::Preferences* ui;  // owned

    // One material combo box and the key it is stored under.
    struct MaterialKey {
        QString key;
        QComboBox* box;
    };
    // The 32 material keys: 15 viewer keys, then 17 toolpath keys, in form order.
    const std::vector<MaterialKey>& materialKeys() const { return materialKeys_; }
    // The default text of a key (empty for the bed model's file and material).
    QString defaultOf(const QString& key) const { return defaults_.value(key); }
    // Every key, in the order setPreferences writes them.
    static QStringList allKeys();
    // The time-out of one post-processing command in milliseconds; 0: none.
    int postProcessingTimeoutMs() const;

public slots:
    // Writes all 47 keys from the form, changed or not.
    void setPreferences();
    // Reads every key into the form, defaults filling the gaps.
    void loadPreferences();
    void defaultMaterial(QString& value, QString defaultValue = QStringLiteral("BaseWhite"));
    // Refills the 32 material combo boxes from OGRE's material manager, in handle order.
    void updateMaterialPreferences();
    void onStartupDatabaseButton();
    // Bed and bed-model widgets into `bed` (numbers by QString::toDouble; 0.0 when not one).
    void setOgreBed(OgreBed& bed);
    // `bed` into the bed and bed-model widgets (6 significant digits); stores nothing.
    void setFromOgreBed(const OgreBed& bed);

private:
    QMap<QString, QString> defaults_;
    std::vector<MaterialKey> materialKeys_;
};
