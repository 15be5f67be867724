#pragma once

#include <QString>

class DAOInfillModel;
class InfillDialog;
class QCryptographicHash;
class QSqlDatabase;
class Ui_quickSlice;
class Ui_slice;

// One supportconf row. Zero until a producer fills it.
class DAOSupportConfData
{
public:
    bool GenerateSupports = false;
    double OverhangAngle = 0.0; // degrees
    bool GenerateBedSupports = false;
    bool GenerateObjectSupports = false;
    bool FilterAccordingToUserSelection = false;
    bool GenerateBasedOnUserSelection = false;
    bool Debug = false;
    int OffsetInOut = 0;             // mm, whole numbers
    int minLayerHeightThreshold = 0; // micrometres
    int maxLayerHeightThreshold = 0; // micrometres
};

// Element rows: top form (bed top, object top, object bottom), bottom form (bed bottom),
// pillar form (both pillars) and conic-bottom form (both conic bottoms). Millimetres,
// square millimetres for the surfaces, degrees for the cone.
class DAOSupportTopConfData
{
public:
    double AirGap = 0.0;
    double Thickness = 0.0;
    double OffsetDistance = 0.0;
    double EnlargeSmallSurfaceTo = 0.0;
};

class DAOSupportBottomConfData
{
public:
    double Thickness = 0.0;
    double OffsetDistance = 0.0;
    double EnlargeSmallSurfaceTo = 0.0;
};

class DAOSupportPillarConfData
{
public:
    double Clearance = 0.0;
    double OffsetDistance = 0.0;
    double EnlargeSmallSurfaceTo = 0.0;
};

class DAOSupportConicBottomConfData
{
public:
    bool Enabled = false;
    double Height = 0.0;
    double ConeAngle = 0.0;
};

// The support settings: one supportconf row and eight element rows pointing back to it.
// 0 on success, -1 on failure. Element rows reach their tables only through the fixed-name
// operations. A load that finds no row returns 0, leaves its outputs and clears *found.
// The section operations on the forms are built into the GUI library.
class DAOSupport
{
public:
    static int LoadSupportConf(QSqlDatabase* db, qlonglong key, DAOSupportConfData& record, bool* found = nullptr);
    static void Sha1_SupportConf(const DAOSupportConfData& record, QCryptographicHash* sha1);
    static int SaveSupportConf(QSqlDatabase* db, qlonglong fkPrinterConf, const DAOSupportConfData& record,
                               qlonglong& outKey, QCryptographicHash* sha1);
    // 1 when equal, 0 otherwise (also when both loads fail); differs: ten "differs" bytes.
    static int Equals_SupportConf(QSqlDatabase* db1, qlonglong key1, QSqlDatabase* db2, qlonglong key2,
                                  char* differs);

    static void Sha1_SupportTopConf(const DAOSupportTopConfData& record, QCryptographicHash* sha1);
    static void Sha1_SupportBottomConf(const DAOSupportBottomConfData& record, QCryptographicHash* sha1);
    static void Sha1_SupportPillarConf(const DAOSupportPillarConfData& record, QCryptographicHash* sha1);
    static void Sha1_SupportConicBottomConf(const DAOSupportConicBottomConfData& record, QCryptographicHash* sha1);

    static int SaveBedTopSupportConf(QSqlDatabase* db, const DAOSupportTopConfData& record, qlonglong infillKey,
                                     qlonglong supportKey, QCryptographicHash* sha1);
    static int SaveObjTopSupportConf(QSqlDatabase* db, qlonglong supportKey, const DAOSupportTopConfData& record,
                                     const qlonglong& infillKey, QCryptographicHash* sha1);
    static int SaveObjBottomSupportConf(QSqlDatabase* db, qlonglong supportKey, const DAOSupportTopConfData& record,
                                        const qlonglong& infillKey, QCryptographicHash* sha1);
    static int SaveBedBottomSupportConf(QSqlDatabase* db, const DAOSupportBottomConfData& record, qlonglong infillKey,
                                        qlonglong supportKey, QCryptographicHash* sha1);
    static int SaveBedPillarSupportConf(QSqlDatabase* db, const DAOSupportPillarConfData& record, qlonglong infillKey,
                                        qlonglong supportKey, QCryptographicHash* sha1);
    static int SaveObjPillarSupportConf(QSqlDatabase* db, const DAOSupportPillarConfData& record, qlonglong infillKey,
                                        qlonglong supportKey, QCryptographicHash* sha1);
    static int SaveBedConicBottomSupportConf(QSqlDatabase* db, const DAOSupportConicBottomConfData& record,
                                             qlonglong supportKey, QCryptographicHash* sha1);
    static int SaveObjConicBottomSupportConf(QSqlDatabase* db, const DAOSupportConicBottomConfData& record,
                                             qlonglong supportKey, QCryptographicHash* sha1);

    static int LoadBedTopSupportConf(QSqlDatabase* db, qlonglong supportKey, DAOSupportTopConfData& record,
                                     qlonglong& infillKey, bool* found = nullptr);
    static int LoadObjTopSupportConf(QSqlDatabase* db, qlonglong supportKey, DAOSupportTopConfData& record,
                                     qlonglong& infillKey, bool* found = nullptr);
    static int LoadObjBottomSupportConf(QSqlDatabase* db, qlonglong supportKey, DAOSupportTopConfData& record,
                                        qlonglong& infillKey, bool* found = nullptr);
    static int LoadBedBottomSupportConf(QSqlDatabase* db, qlonglong supportKey, DAOSupportBottomConfData& record,
                                        qlonglong& infillKey, bool* found = nullptr);
    static int LoadBedPillarSupportConf(QSqlDatabase* db, qlonglong supportKey, DAOSupportPillarConfData& record,
                                        qlonglong& infillKey, bool* found = nullptr);
    static int LoadObjPillarSupportConf(QSqlDatabase* db, qlonglong supportKey, DAOSupportPillarConfData& record,
                                        qlonglong& infillKey, bool* found = nullptr);
    static int LoadBedConicBottomSupportConf(QSqlDatabase* db, qlonglong supportKey,
                                             DAOSupportConicBottomConfData& record, bool* found = nullptr);
    static int LoadObjConicBottomSupportConf(QSqlDatabase* db, qlonglong supportKey,
                                             DAOSupportConicBottomConfData& record, bool* found = nullptr);

    // The support tab with its six infill configurations, in the order bed top, bed pillars,
    // object top, object bottom, object pillars, bed bottom. A missing supportconf or
    // element row fails the load with -1.
    static int SaveSupportConfQuickSlice(QSqlDatabase* db, qlonglong fkPrinterConf, Ui_quickSlice* form,
                                         InfillDialog* const* dialogs, qlonglong& outKey, QCryptographicHash* sha1);
    static int LoadProfile_SupportQuickSlice(QSqlDatabase* db, qlonglong key, Ui_quickSlice* form,
                                             InfillDialog* const* dialogs, QCryptographicHash* sha1);
    // The bed top model is renamed in place; the other five are saved from renamed copies.
    static int SaveSupportConfDetailedSlice(QSqlDatabase* db, qlonglong fkPrinterConf, Ui_slice* form,
                                            DAOInfillModel* const* models, qlonglong& outKey, QCryptographicHash* sha1);
    static int LoadProfile_Support(QSqlDatabase* db, qlonglong key, Ui_slice* form, DAOInfillModel* const* models,
                                   QCryptographicHash* sha1);

private:
    // The statements take one of the eight fixed table names, put in with QString::arg.
    static int SaveCommonSupportConf(QSqlDatabase* db, const QString& table, const DAOSupportTopConfData& record,
                                     qlonglong infillKey, qlonglong supportKey, QCryptographicHash* sha1);
    static int SaveCommonSupportConfBottom(QSqlDatabase* db, const QString& table,
                                           const DAOSupportBottomConfData& record, qlonglong infillKey,
                                           qlonglong supportKey, QCryptographicHash* sha1);
    static int SaveCommonPillarSupportConf(QSqlDatabase* db, const QString& table,
                                           const DAOSupportPillarConfData& record, qlonglong infillKey,
                                           qlonglong supportKey, QCryptographicHash* sha1);
    static int SaveCommonConicBottomSupportConf(QSqlDatabase* db, const QString& table,
                                                const DAOSupportConicBottomConfData& record, qlonglong supportKey,
                                                QCryptographicHash* sha1);
    static int LoadCommonSupportConf(QSqlDatabase* db, const QString& table, qlonglong supportKey,
                                     DAOSupportTopConfData& record, qlonglong& infillKey, bool* found);
    static int LoadCommonSupportConfBottom(QSqlDatabase* db, const QString& table, qlonglong supportKey,
                                           DAOSupportBottomConfData& record, qlonglong& infillKey, bool* found);
    static int LoadCommonPillarSupportConf(QSqlDatabase* db, const QString& table, qlonglong supportKey,
                                           DAOSupportPillarConfData& record, qlonglong& infillKey, bool* found);
    static int LoadCommonConicBottomSupportConf(QSqlDatabase* db, const QString& table, qlonglong supportKey,
                                                DAOSupportConicBottomConfData& record, bool* found);
};
