#pragma once

#include <QString>

class DAOInfillModel;
class QCheckBox;
class QCryptographicHash;
class QSqlDatabase;
class Ui_quickSlice;
class Ui_slice;

// The raft's values besides its two infill bases, in the raft store's checksum order.
class DAORaftValues
{
public:
    double distance = 0.0; // mm
    double perimeters = 0.0;
    int slices = 0;
    int additionalSlices = 0;
    double minimumLength = 0.0;
    double minimumArea = 0.0;
    double separation = 0.0; // mm
    int thinSlices = 0;
    int thickSlices = 0;
    double thinSliceHeight = 0.0;  // mm
    double thickSliceHeight = 0.0; // mm
    bool debug = false;
};

// The optional raft section: its thin and thick infill bases, then one raftconf row while the
// form's Raft box is on; the skirt store's conventions (store/DAOSkirt.h). Form operations in
// store/forms/DAORaftForms.h.
class DAORaft
{
public:
    // Renames the caller's models "QuickSlice_Thin" and "QuickSlice_Thick", stores them,
    // then the row; a base the infill store does not keep leaves its key column NULL.
    static int SaveProfile_InsertRaftValues(QSqlDatabase* db, qlonglong fkPrinterConf, const DAORaftValues& values,
                                            DAOInfillModel& thinModel, DAOInfillModel& thickModel, qlonglong** outKey,
                                            QCryptographicHash* sha1);
    template <typename DialogForm>
    static int SaveProfile_InsertRaft(QSqlDatabase* db, qlonglong fkPrinterConf, QCheckBox* raftBox,
                                      DialogForm* dialogForm, DAOInfillModel& thinModel, DAOInfillModel& thickModel,
                                      qlonglong** outKey, QCryptographicHash* sha1);
    // A NULL base key reads as -1. A stored nan or inf fails with -1 after a report.
    static int LoadRaft(QSqlDatabase* db, bool enabled, qlonglong key, QString* name, QString* description,
                        double* distance, int* perimeters, int* slices, int* additionalSlices, double* minimumLength,
                        double* minimumArea, double* separation, int* thinSlices, int* thickSlices,
                        double* thinSliceHeight, double* thickSliceHeight, bool* debug, qlonglong* thickKey,
                        qlonglong* thinKey, bool* found = nullptr);
    static void Sha1_Raft(bool enabled, const QString& name, const QString& description, double distance,
                          int perimeters, int slices, int additionalSlices, double minimumLength, double minimumArea,
                          double separation, int thinSlices, int thickSlices, double thinSliceHeight,
                          double thickSliceHeight, bool debug, QCryptographicHash* sha1);
    template <typename DialogForm>
    static int LoadProfile_Raft(QSqlDatabase* db, bool present, qlonglong key, Ui_quickSlice* quickForm,
                                Ui_slice* detailedForm, DialogForm* dialogForm, DAOInfillModel& thinModel,
                                DAOInfillModel& thickModel, QCryptographicHash* sha1);
    // Twelve "differs" flags when both have a raft; the bases are not compared.
    static bool Equals(QSqlDatabase* db1, QSqlDatabase* db2, bool has1, bool has2, qlonglong key1, qlonglong key2,
                       bool* differs);
    static QString selectStatement();
};
