#pragma once

#include <QString>

class QCryptographicHash;
class QSqlDatabase;
class Ui_quickSlice;
class Ui_slice;

// Twelve "differs" flags in the order of the stored values; Name and Description are not
// compared.
class DAOCoolingDiff
{
public:
    bool speedOverrides = false;
    bool minimumXYMoveSpeed = false;
    bool minimumPrintSpeed = false;
    bool thresholdSpeedLayerTime = false;
    bool fanOverrides = false;
    bool maximumSpeed = false;
    bool thresholdFanLayerTime = false;
    bool fwdSliceSpeedSmoothing = false;
    bool fwdMaxSpeedRatio = false;
    bool bwdSliceSpeedSmoothing = false;
    bool bwdMaxSpeedRatio = false;
    bool debug = false;
};

// The cooling section: one coolingconf row, speeds in mm/min, the fan on 0 to 256. No
// record type: values travel one by one in column order. 0 on success, -1 on failure.
// The form variants are built into the GUI library.
class DAOCooling
{
public:
    // From exactly one form (the quick one when given); neither form gives -1. Speeds are
    // read in the form's unit, stored whole in mm/min; the fan speed is stored whole.
    static int SaveProfile_InsertCooling(QSqlDatabase* db, qlonglong fkPrinterConf, Ui_quickSlice* quickForm,
                                         Ui_slice* detailedForm, qlonglong& outKey, QCryptographicHash* sha1);
    // Outputs written for every row read (the last one wins); found true once a row came.
    static int LoadProfile_Cooling(QSqlDatabase* db, qlonglong key, QString* name, QString* description,
                                   bool* speedOverrides, int* minimumXYMoveSpeed, int* minimumPrintSpeed,
                                   double* thresholdSpeedLayerTime, bool* fanOverrides, int* maximumSpeed,
                                   double* thresholdFanLayerTime, bool* debug, bool* fwdSliceSpeedSmoothing,
                                   double* fwdMaxSpeedRatio, bool* bwdSliceSpeedSmoothing, double* bwdMaxSpeedRatio,
                                   bool* found);
    static void Sha1_Cooling(const QString& name, const QString& description, bool speedOverrides,
                             int minimumXYMoveSpeed, int minimumPrintSpeed, double thresholdSpeedLayerTime,
                             bool fanOverrides, int maximumSpeed, double thresholdFanLayerTime, bool debug,
                             bool fwdSliceSpeedSmoothing, double fwdMaxSpeedRatio, bool bwdSliceSpeedSmoothing,
                             double bwdMaxSpeedRatio, QCryptographicHash* sha1);
    // Into exactly one form, speeds in mm/min; a key without a row gives -1 and leaves the
    // form and the checksum untouched.
    static int LoadProfile_Cooling(QSqlDatabase* db, qlonglong key, Ui_quickSlice* quickForm, Ui_slice* detailedForm,
                                   QCryptographicHash* sha1);
    // 1 when the rows agree (also when neither side has one), else 0.
    static int Equals(QSqlDatabase* db1, QSqlDatabase* db2, qlonglong key1, qlonglong key2, DAOCoolingDiff& diff);

    // What the insert stores for a speed text: a number in either unit, x60 from mm/s,
    // rounded to whole mm/min.
    static int storedSpeed(const QString& text, bool perSecond);
    // The values load's statement, for the report of a missing row.
    static QString selectStatement();
};
