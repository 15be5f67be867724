#pragma once

#include <QString>

class QCheckBox;
class QCryptographicHash;
class QSqlDatabase;
class Ui_quickSlice;
class Ui_slice;

// The optional skirt section: one skirtconf row while the form's Skirt box is on. No record
// type: values travel one by one in column order. 0 on success, -1 on failure. The
// operations on the dialog's form are templates over its generated form class, defined in
// store/forms/DAOSkirtForms.h.
class DAOSkirt
{
public:
    // Counts are whole numbers once stored: rounded once, bound as integers and hashed in
    // decimal, as the loads read them. On success *outKey holds a new integer with the
    // row's key; the caller owns it.
    static int SaveProfile_InsertSkirtValues(QSqlDatabase* db, qlonglong fkPrinterConf, double distance,
                                             double extrusionWidth, double perimeters, double slices,
                                             double additionalSlices, bool simplification,
                                             double simplificationDistance, double minimumLength, bool debug,
                                             qlonglong** outKey, QCryptographicHash* sha1);
    template <typename DialogForm>
    static int SaveProfile_InsertSkirt(QSqlDatabase* db, qlonglong fkPrinterConf, double extrusionWidth,
                                       QCheckBox* skirtBox, DialogForm* dialogForm, qlonglong** outKey,
                                       QCryptographicHash* sha1);
    // Nothing when not enabled; every row read overwrites the outputs (found then true). A
    // stored nan or inf fails with -1 after a report.
    static int LoadProfile_Skirt(QSqlDatabase* db, bool enabled, qlonglong key, QString* name, QString* description,
                                 double* distance, double* extrusionWidth, int* perimeters, int* slices,
                                 int* additionalSlices, bool* simplification, double* simplificationDistance,
                                 double* minimumLength, bool* debug, bool* found = nullptr);
    static void Sha1_Skirt(const QString& name, const QString& description, double distance, double extrusionWidth,
                           int perimeters, int slices, int additionalSlices, bool simplification,
                           double simplificationDistance, double minimumLength, bool debug, QCryptographicHash* sha1);
    // Exactly one slicer form is given. Without a section its Skirt box is cleared; a key
    // without a row fails with -1 and touches nothing.
    template <typename DialogForm>
    static int LoadProfile_Skirt(QSqlDatabase* db, bool present, qlonglong key, Ui_quickSlice* quickForm,
                                 Ui_slice* detailedForm, DialogForm* dialogForm, QCryptographicHash* sha1);
    // Both without a skirt: equal; one without: unequal; else nine "differs" flags.
    static bool Equals(QSqlDatabase* db1, QSqlDatabase* db2, bool has1, bool has2, qlonglong key1, qlonglong key2,
                       bool* differs);
    static QString selectStatement();
};
