#pragma once

#include <QString>

class QCheckBox;
class QCryptographicHash;
class QSqlDatabase;
class Ui_quickSlice;
class Ui_slice;

// The optional brim section: one brimconf row while the form's Brim box is on; the skirt
// store's conventions (store/DAOSkirt.h). Form operations in store/forms/DAOBrimForms.h.
class DAOBrim
{
public:
    static int SaveProfile_InsertBrimValues(QSqlDatabase* db, qlonglong fkPrinterConf, double distance,
                                            double extrusionWidth, double perimeters, double slices,
                                            double additionalSlices, bool debug, qlonglong** outKey,
                                            QCryptographicHash* sha1);
    template <typename DialogForm>
    static int SaveProfile_InsertBrim(QSqlDatabase* db, qlonglong fkPrinterConf, double extrusionWidth,
                                      QCheckBox* brimBox, DialogForm* dialogForm, qlonglong** outKey,
                                      QCryptographicHash* sha1);
    // A stored nan or inf fails with -1 after a report.
    static int LoadProfile_Brim(QSqlDatabase* db, bool enabled, qlonglong key, QString* name, QString* description,
                                double* distance, double* extrusionWidth, int* perimeters, int* slices,
                                int* additionalSlices, bool* debug, bool* found = nullptr);
    static void Sha1_Brim(const QString& name, const QString& description, double distance, double extrusionWidth,
                          int perimeters, int slices, int additionalSlices, bool debug, QCryptographicHash* sha1);
    template <typename DialogForm>
    static int LoadProfile_Brim(QSqlDatabase* db, bool present, qlonglong key, Ui_quickSlice* quickForm,
                                Ui_slice* detailedForm, DialogForm* dialogForm, QCryptographicHash* sha1);
    // Six "differs" flags when both have a brim.
    static bool Equals(QSqlDatabase* db1, QSqlDatabase* db2, bool has1, bool has2, qlonglong key1, qlonglong key2,
                       bool* differs);
    static QString selectStatement();
};
