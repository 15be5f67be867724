#pragma once

#include "store/DAOInfillModel.h"

#include <QtGlobal>

class QComboBox;
class QCryptographicHash;
class QLineEdit;
class QSqlDatabase;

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
    // Selects entry kind of the box (0 "None" included); always 0.
    static int SetInfillTypeFromDB(qlonglong kind, QComboBox* typeBox);
    // The entry a type box shows for a stored kind, or -1 (with its line) for none.
    static int typeBoxIndex(qlonglong kind);

    static int LoadProfile_LineDistanceByKey(QSqlDatabase* db, qlonglong lineKey, double& distance);
    static int LoadProfile_LineDistance(QSqlDatabase* db, qlonglong fkInfillBase, double& distance);
    // The base's kind (0 outside 1 to 8 or without its infilltype row), or -1 on failure.
    static int GetInfillType(QSqlDatabase* db, qlonglong fkInfillBase);
};
