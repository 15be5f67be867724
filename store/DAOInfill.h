#pragma once

#include "store/DAOInfillModel.h"

#include <QList>

#include <QtGlobal>

#include <cstdint>
#include <memory>

class QComboBox;
class QCryptographicHash;
class QLineEdit;
class QSqlDatabase;
class AdvancedInfillDialog;
class AdvancedInfillModel;
class Ui_quickSlice;
class Ui_slice;

// One skinconf row without its keys. No numeric defaults of its own beyond zero.
class DAOSkinConfData
{
public:
    QString Name;        // "QuickSlice" or "DetailedSlice"
    QString Description; // written empty
    int downCount = 0;   // solid bottom layers
    int upCount = 0;     // solid top layers
    int infillOverlap = 0; // percent
    int debug = 0;       // 0 or 1
    int vaseMode = 0;    // 0 or 1
};

// The difference record of two stored infill bases: true means "differs". The pattern
// part is written from its start by the kind compared (seven flags for triangles).
class DAOInfillBaseDiff
{
public:
    bool dOverlap = false;
    bool dOffset = false;
    bool dRotation = false;
    bool dExtrusionWidth = false;
    bool dType = false;
    bool pattern[7] = {false, false, false, false, false, false, false};
};

// What a sub-base load found that a form shows: the base's overlap once it was read, and
// the kind once its infilltype row was found.
class DAOInfillShown
{
public:
    bool baseRead = false;
    double overlap = 0.0;
    bool typeFound = false;
    qlonglong kind = 0;
};

// The difference record of two stored skins: true means "differs".
class DAOSkinDiff
{
public:
    bool dDownCount = false;
    bool dUpCount = false;
    bool dInfillOverlap = false;
    bool dDebug = false;
    bool dVaseMode = false;
};

// The difference record of two template lists: the first list is only emptied here;
// the second holds one base difference per compared template pair.
class DAOAdvancedInfillDiff
{
public:
    QList<bool> extruders;
    QList<DAOInfillBaseDiff> infills;
};

// A skin's four infill-base slots: 0 sparse infill, 1 shared top/bottom, 2 top, 3 bottom.
// A key holder is null for a NULL column (or no row); the caller owns what they hold.
using DAOSkinKeys = std::unique_ptr<qlonglong>[4];
using DAOSkinBaseDiffs = std::unique_ptr<DAOInfillBaseDiff>[4];

// Infill configurations: one base row, its pattern row and, for grid and triangle, the
// line sub-configurations. 0 on success, -1 on failure; writes new rows on every save.
// The overloads taking a type box or an overlap edit are built into the GUI library.
class DAOInfill
{
public:
    // Kinds 1 to 8 store their rows; kind 0 stores its base row alone; any other kind
    // stores nothing and sets outPK to -1 (no key). outPK holds the configuration's own base.
    static int SaveProfile_InsertInfillBase(QSqlDatabase* db, qlonglong fkPrinterConf,
                                            const DAOInfillModel& model, qlonglong& outPK,
                                            QCryptographicHash* sha1);
    static int SaveProfile_InsertInfillBaseHelper(QSqlDatabase* db, const DAOInfillBaseConfData& base,
                                                  qlonglong fkPrinterConf, qlonglong& outPK);

    static int SaveProfile_InsertLinearInfill(QSqlDatabase* db, qlonglong fkBase, double& distance,
                                              qlonglong& outPK);
    static int SaveProfile_InsertGridInfill(QSqlDatabase* db, qlonglong fkBase, qlonglong fkHorizontal,
                                            qlonglong fkVertical, double distance, qlonglong& outPK,
                                            QCryptographicHash* sha1);
    static int SaveProfile_InsertTriangleInfill(QSqlDatabase* db, qlonglong fkBase, qlonglong fkHorizontal,
                                                qlonglong fkVertical, qlonglong fkClosing, double distance,
                                                qlonglong& outPK, QCryptographicHash* sha1);
    static int SaveProfile_InsertConcentricInfill(QSqlDatabase* db, qlonglong fkBase, double distance,
                                                  qlonglong& outPK, QCryptographicHash* sha1);
    static int SaveProfile_InsertHexInfill(QSqlDatabase* db, qlonglong fkBase, double radius,
                                           qlonglong& outPK, QCryptographicHash* sha1);
    static int SaveProfile_InsertStrongHexInfill(QSqlDatabase* db, qlonglong fkBase, double radius,
                                                 qlonglong& outPK, QCryptographicHash* sha1);
    static int SaveProfile_InsertZigZagInfill(QSqlDatabase* db, qlonglong fkBase, double distance,
                                              qlonglong& outPK, QCryptographicHash* sha1);
    static int SaveProfile_InsertRoundZigZagInfill(QSqlDatabase* db, qlonglong fkBase, double distance,
                                                   qlonglong& outPK, QCryptographicHash* sha1);

    // Name, Description, offset, overlap (offset first), rotation, extrusionWidth, kind.
    static void Sha1_InfillBase(const DAOInfillBaseConfData& base, QCryptographicHash* sha1);
    static void Sha1_LineDistance(double distance, QCryptographicHash* sha1);

    static int LoadProfile_InfillBaseHelper(QSqlDatabase* db, qlonglong fkInfillBase,
                                            DAOInfillBaseConfData& base, qlonglong& outFkPrinterConf,
                                            QCryptographicHash* sha1);
    static int LoadProfile_LineInfillBase(QSqlDatabase* db, qlonglong fkInfillBase, DAOInfillModel& model,
                                          QCryptographicHash* sha1);
    // A configuration of the sub-base layout; sha1 may be null. shown, when given, tells
    // what the form would show.
    static int LoadProfile_InfillBase(QSqlDatabase* db, qlonglong fkInfillBase, DAOInfillModel& model,
                                      QCryptographicHash* sha1, DAOInfillShown* shown = nullptr);
    static int LoadProfile_InfillBase(QSqlDatabase* db, qlonglong fkInfillBase, DAOInfillModel& model,
                                      QComboBox* typeBox, QLineEdit* overlapEdit, QCryptographicHash* sha1);
    // The checksum of a simple-layout configuration whose base the caller has read.
    static int LoadProfile_SimpleInfill(QSqlDatabase* db, qlonglong fkInfillBase, qlonglong kind,
                                        QCryptographicHash* sha1);
    static int LoadProfile_SimpleInfill(QSqlDatabase* db, qlonglong fkInfillBase, qlonglong kind,
                                        QComboBox* typeBox, QCryptographicHash* sha1);
    // Selects entry kind of the box (0 "None" included); a kind the box does not offer
    // leaves it as it is. Always 0.
    static int SetInfillTypeFromDB(qlonglong kind, QComboBox* typeBox);
    // The entry a type box of `entries` entries shows for a stored kind, or -1 (with its
    // line) when it offers none; the raft boxes have one entry fewer than the nine kinds.
    static int typeBoxIndex(qlonglong kind, int entries = 9);

    static int LoadProfile_LineDistanceByKey(QSqlDatabase* db, qlonglong lineKey, double& distance);
    static int LoadProfile_LineDistance(QSqlDatabase* db, qlonglong fkInfillBase, double& distance);
    // The base's kind (0 outside 1 to 8 or without its infilltype row), or -1 on failure.
    static int GetInfillType(QSqlDatabase* db, qlonglong fkInfillBase);

    // The quick slicer's simple layout: the pattern rows the infill factory would generate
    // for the kind from width (mm) and density (percent), hung on base B; distances and
    // radii stored in millimetres. Kinds 0 and above 8 store nothing.
    static int SaveProfile_SimpleInfill(QSqlDatabase* db, uint32_t kind, qlonglong fkBase, double widthMm,
                                        double density, QCryptographicHash* sha1);

    // Skins. The statement follows the keys given: the shared key when there is one, else
    // both the top and the bottom key; neither gives -1 with no output. Adds no checksum.
    static int SaveProfile_Infill(QSqlDatabase* db, qlonglong fkPrinterConf, qlonglong fkInfill,
                                  const qlonglong* fkTopBottom, const qlonglong* fkTop,
                                  const qlonglong* fkBottom, const DAOSkinConfData& record, qlonglong& outPK);
    // The form variants: record from the form, SaveProfile_Infill, then Sha1_Skin on success.
    static int SaveProfile_InfillQuickSliceTopBottom(QSqlDatabase* db, qlonglong fkPrinterConf,
                                                     qlonglong fkInfill, qlonglong fkTopBottom,
                                                     Ui_quickSlice* form, qlonglong& outPK,
                                                     QCryptographicHash* sha1);
    static int SaveProfile_InfillQuickSliceTopAndBottom(QSqlDatabase* db, qlonglong fkPrinterConf,
                                                        qlonglong fkInfill, qlonglong fkTop, qlonglong fkBottom,
                                                        Ui_quickSlice* form, qlonglong& outPK,
                                                        QCryptographicHash* sha1);
    static int SaveProfile_InfillDetailedSliceTopBottom(QSqlDatabase* db, qlonglong fkPrinterConf,
                                                        qlonglong fkInfill, qlonglong fkTopBottom, Ui_slice* form,
                                                        qlonglong& outPK, QCryptographicHash* sha1);
    static int SaveProfile_InfillDetailedSliceTopAndBottom(QSqlDatabase* db, qlonglong fkPrinterConf,
                                                           qlonglong fkInfill, qlonglong fkTop,
                                                           qlonglong fkBottom, Ui_slice* form, qlonglong& outPK,
                                                           QCryptographicHash* sha1);
    // The record a form stands for: counts as whole numbers (else 0), flags 1 for any
    // check state but unchecked.
    static DAOSkinConfData skinRecord(const QString& name, const QString& bottomLayers,
                                      const QString& topLayers, const QString& overlap, int debugState,
                                      int vaseModeState);
    // Separate only when both the top and the bottom key are present; a missing row is
    // reported and changes nothing (result 0).
    static int LoadProfile_Skin(QSqlDatabase* db, qlonglong pk, DAOSkinConfData& record, qlonglong& fkInfill,
                                bool& shared, qlonglong& fkTopBottom, qlonglong& fkTop, qlonglong& fkBottom);
    // Name, Description, downCount, upCount, infillOverlap, vaseMode, debug.
    static void Sha1_Skin(const DAOSkinConfData& record, QCryptographicHash* sha1);

    // Two stored skins: their five values, then, when those agree, each slot whose key both
    // sides hold (its difference record made in diffs). True when everything is equal.
    static bool Equals_Skin(QSqlDatabase* srcDb, qlonglong srcKey, QSqlDatabase* tgtDb, qlonglong tgtKey,
                            DAOSkinDiff& diff, DAOSkinKeys& srcKeys, DAOSkinKeys& tgtKeys, DAOSkinBaseDiffs& diffs);

    // Advanced-infill templates of one feature's configuration (fkInfillBase). The save
    // writes one "AdvancedInfill" G-code row and, per template i, its configuration and
    // extruder named "AdInfill_" + i and its template row; with no template it stores and
    // hashes nothing.
    static int SaveProfile_InsertAdvancedInfillDetailedSlice(QSqlDatabase* db, qlonglong fkPrinterConf,
                                                             qlonglong fkInfillBase, const AdvancedInfillModel& model,
                                                             double layerThickness, int useFirmwareRetraction,
                                                             qlonglong fkTimeEval, QCryptographicHash* sha1);
    // The dialog's entries (GUI library) under one "QuickConf" G-code row taken from the
    // quick form; each entry's extruder dialog stores its model renamed "AdInfill_" + i.
    // No entry stores and hashes nothing.
    static int SaveProfile_InsertAdvancedInfillQuickSlice(QSqlDatabase* db, qlonglong fkPrinterConf,
                                                          qlonglong fkInfillBase, AdvancedInfillDialog* dialog,
                                                          double layerThickness, int useFirmwareRetraction,
                                                          Ui_quickSlice* form, QCryptographicHash* sha1);
    static int LoadProfile_AdvancedInfill(QSqlDatabase* db, qlonglong fkInfillBase, AdvancedInfillModel& model,
                                          bool& hasTemplates, QCryptographicHash* sha1);
    // A quick profile's infill section into the quick form and the three advanced dialogs
    // (GUI library; a null dialog is skipped, its templates still hashed), in the quick
    // save's checksum order: bases, simple patterns (shared or top and bottom, then
    // sparse), templates, skin. A shared skin reads no bottom templates.
    static int LoadProfile_InfillQuickSlice(QSqlDatabase* db, qlonglong skinKey, Ui_quickSlice* form,
                                            AdvancedInfillDialog* sparseDialog, AdvancedInfillDialog* topDialog,
                                            AdvancedInfillDialog* bottomDialog, QCryptographicHash* sha1);
    // One detailed layer range's infill section into its form, infill records and template
    // models, adding the checksum in the detailed save's order (configurations, skin,
    // templates). The keys start at -1, so a skin key without a row ends at the first read.
    static int LoadProfile_Infill(QSqlDatabase* db, qlonglong skinKey, Ui_slice* form, DAOInfillModel& sparse,
                                  DAOInfillModel& top, DAOInfillModel& bottom, AdvancedInfillModel& advancedSparse,
                                  AdvancedInfillModel& advancedTop, AdvancedInfillModel& advancedBottom,
                                  QCryptographicHash* sha1);
    static bool Equals_AdvancedInfill(QSqlDatabase* srcDb, QSqlDatabase* tgtDb, qlonglong srcKey, qlonglong tgtKey,
                                      DAOAdvancedInfillDiff& diff);

    // Comparison of two stored bases, also across two files. The verdict is false when a
    // base flag or a flag of the pattern group written by this call is set.
    static bool Equals_InfillBase(QSqlDatabase* srcDb, qlonglong srcKey, QSqlDatabase* tgtDb, qlonglong tgtKey,
                                  DAOInfillBaseDiff& diff);
    static bool Equals_LineInfill(QSqlDatabase* srcDb, QSqlDatabase* tgtDb, qlonglong srcKey, qlonglong tgtKey,
                                  bool* group);
    static void Equals_GridInfill(QSqlDatabase* srcDb, QSqlDatabase* tgtDb, qlonglong srcKey, qlonglong tgtKey,
                                  bool* group);
    static void Equals_TriangleInfill(QSqlDatabase* srcDb, QSqlDatabase* tgtDb, qlonglong srcKey,
                                      qlonglong tgtKey, bool* group);
    static void Equals_ConcentricInfill(QSqlDatabase* srcDb, QSqlDatabase* tgtDb, qlonglong srcKey,
                                        qlonglong tgtKey, bool* group);
    static void Equals_HexInfill(QSqlDatabase* srcDb, QSqlDatabase* tgtDb, qlonglong srcKey, qlonglong tgtKey,
                                 bool* group);
    static void Equals_ZigZagInfill(QSqlDatabase* srcDb, QSqlDatabase* tgtDb, qlonglong srcKey, qlonglong tgtKey,
                                    bool* group);
    static void Equals_StrongHexInfill(QSqlDatabase* srcDb, QSqlDatabase* tgtDb, qlonglong srcKey,
                                       qlonglong tgtKey, bool* group);
    static void Equals_RoundZigZagInfill(QSqlDatabase* srcDb, QSqlDatabase* tgtDb, qlonglong srcKey,
                                         qlonglong tgtKey, bool* group);
};
