#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

class DAOPrinterModeConfData;
class DAOQuickFirstLayerDiff;
class DAOQuickProfileDiff;
class InfillFactory;
class QCryptographicHash;
class Ui_gCodeSimpleEditor;
class Ui_quickSlice;

// One quickslicerprofile row without its keys. Speeds in mm/min, densities in percent.
class DAOQuickProfileData
{
public:
    QString name;
    QString description;
    double nozzleDiameter = 0.0; // mm
    double allPrintSpeed = 0.0;
    double infillPercentage = 0.0;
    int infillType = 0; // index of the form's InfillType list
    QString gcodePrefix;
    QString gcodeSuffix;
    QString layerStartGCode;
    QString layerEndGCode;
    double homeOffsetX = 0.0; // mm
    double homeOffsetY = 0.0;
    double homeOffsetZ = 0.0;
    double lastInsetPrintSpeed = 0.0;
    bool enableAllPrintSpeed = false; // true: one speed for every feature
    double topInfillPercentage = 0.0;
    double bottomInfillPercentage = 0.0;
    QString CreationDate; // "dd.MM.yyyy hh:mm:ss.zzz", UTC stored, local once loaded
    QString sha1;         // 40 lower-case hex digits, empty when never written

    // Eight lines between " BEGIN() " and " END() ".
    void dump() const;
};

// One quickslicerfirstlayer row. Speeds in mm/min.
class DAOQuickFirstLayerData
{
public:
    double layerIncrement = 0.0; // mm
    double extruderFlow = 0.0;
    double bedTemperature = 0.0;      // degrees Celsius
    double extruderTemperature = 0.0; // degrees Celsius
    double fanSpeed = 0.0;
    double allPrintSpeed = 0.0;
    bool enableAllPrintSpeed = false; // true: one speed for every feature
    double insetPrintSpeed = 0.0;
    double infillPrintSpeed = 0.0;
    double topPrintSpeed = 0.0;
    std::optional<double> bottomPrintSpeed; // present after every load
    double lastInsetPrintSpeed = 0.0;
};

// The quick profile tables: quickslicerprofile, quickslicerfirstlayer and
// mapQuickSlicerToSlicer. Stateless; the database by value; 0 on success. The operations
// taking a form live in the GUI library.
class DAOQuickSlicer
{
public:
    // Profile row, first-layer row, printer mode row and its link, then the digest of hash
    // written into the profile's sha1. Without job settings nothing is written (-1).
    static int SaveProfile_QuickConf(QSqlDatabase db, const QString& name, const QString& description,
                                     qlonglong printerConfKey, Ui_quickSlice* form,
                                     InfillFactory* jobSettings, qlonglong& outProfileKey,
                                     QCryptographicHash* hash);
    static int LoadProfile_QuickSlice(QSqlDatabase db, qlonglong profileKey, DAOQuickProfileData& record,
                                      bool& found);
    // jobSettings may be null; the four editors are written.
    static int LoadProfile_QuickSliceToGUI(QSqlDatabase db, qlonglong profileKey, Ui_quickSlice* form,
                                           InfillFactory* jobSettings, DAOQuickProfileData& record,
                                           DAOQuickFirstLayerData& firstLayerRecord,
                                           DAOPrinterModeConfData& printerModeRecord,
                                           Ui_gCodeSimpleEditor* prefixEditor,
                                           Ui_gCodeSimpleEditor* suffixEditor,
                                           Ui_gCodeSimpleEditor* layerStartEditor,
                                           Ui_gCodeSimpleEditor* layerEndEditor);
    // Adds the profile fields (not the name, description, date or sha1), then dumps.
    static void Sha1_QuickConf(const DAOQuickProfileData& record, QCryptographicHash* hash);
    static int UpdateProfile_QuickConf(QSqlDatabase db, qlonglong profileKey, QCryptographicHash* hash);
    static int SaveProfile_Map(QSqlDatabase db, qlonglong slicerConfKey, qlonglong profileKey,
                               qlonglong& outMapKey);
    static int LoadProfile_Map(QSqlDatabase db, qlonglong profileKey, qlonglong& outSlicerConfKey);
    // A profile replaced by a new row: what names the old key (projects, per-mesh sets,
    // statistics, adaptive profiles, the default choice) names the new one, and the old
    // profile's link, first-layer and printer mode rows go. In the caller's transaction.
    static int RepointProfile(QSqlDatabase db, qlonglong oldKey, qlonglong newKey);
    static int LoadParentPrinterConf(QSqlDatabase db, qlonglong profileKey, qlonglong& outPrinterConfKey);
    // "Brand Name/configuration/profile".
    static int LoadProfileWithPrinter(QSqlDatabase db, qlonglong printerCoreKey, qlonglong printerConfKey,
                                      qlonglong profileKey, QString& outText);
    // Appends key and checksum of every profile of the configuration; lists not cleared.
    static int LoadAll(QSqlDatabase db, qlonglong printerConfKey, QList<qlonglong>& outKeys,
                       QStringList& outChecksums);

    // The first-layer row of a profile, read from the form's first-layer tab and hashed
    // value by value as it is bound.
    static int SaveProfile_QuickSlicerFirstLayer(QSqlDatabase db, Ui_quickSlice* form, qlonglong profileKey,
                                                 QCryptographicHash* hash);
    // A profile without a first-layer row is a failure (three lines, -1).
    static int LoadProfile_QuickSlicerFirstLayer(QSqlDatabase db, qlonglong profileKey,
                                                 DAOQuickFirstLayerData& record, bool& found);
    static int LoadProfile_QuickSlicerFirstLayerToGUI(QSqlDatabase db, qlonglong profileKey,
                                                      Ui_quickSlice* form,
                                                      DAOQuickFirstLayerData& firstLayerRecord);
    static void Sha1_FirstLayer(const DAOQuickFirstLayerData& record, QCryptographicHash* hash);

    // The first-layer rows and the whole profiles of two files (store/DAOProfileDiff.h).
    static bool Equals(QSqlDatabase dbA, const qlonglong& keyA, QSqlDatabase dbB, const qlonglong& keyB,
                       DAOQuickFirstLayerDiff& diff);
    static bool Equals(QSqlDatabase dbA, const qlonglong& keyA, QSqlDatabase dbB, const qlonglong& keyB,
                       DAOQuickProfileDiff& diff);
};
