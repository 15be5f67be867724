#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QtGlobal>

class DAOSlicerConfDiff;
class QCryptographicHash;
class Ui_slice;

// The own columns of one slicerconf row: one layer range of a profile.
class DAOSlicerConfData
{
public:
    QString Name;
    QString Description;
    double sliceFrom = 0.0; // mm
    double sliceTo = 0.0;   // mm
    double sliceInc = 0.0;  // mm, layer height of the range
};

// slicerconf: the row that ties the sections of one layer range together. Stateless;
// the database by value; 0 on success, -1 on failure.
class DAOSlicerConf
{
public:
    // Name, Description, sliceFrom, sliceTo, sliceInc; the keys do not enter the hash.
    static void Sha1_SlicerConf(const DAOSlicerConfData& record, QCryptographicHash* hash);

    // The four optional keys may be null: the section is absent and its column stays NULL.
    static int SaveProfile_SlicerConf(QSqlDatabase db, qlonglong printerConfKey, const DAOSlicerConfData& record,
                                      qlonglong polygonKey, qlonglong insetKey, qlonglong skinKey,
                                      qlonglong travelComputationKey, qlonglong gcodeKey, qlonglong coolingKey,
                                      const qlonglong* skirtKey, const qlonglong* brimKey,
                                      const qlonglong* raftKey, const qlonglong* supportKey, qlonglong& outKey,
                                      QCryptographicHash* hash);

    // NULL keys read 0 with their has flag false; a missing row fails with the flags false.
    static int LoadProfile_SlicerConf(QSqlDatabase db, qlonglong key, qlonglong& polygonKey, qlonglong& insetKey,
                                      qlonglong& skinKey, qlonglong& travelComputationKey, qlonglong& gcodeKey,
                                      qlonglong& coolingKey, bool& hasSkirt, qlonglong& skirtKey, bool& hasBrim,
                                      qlonglong& brimKey, bool& hasRaft, qlonglong& raftKey, bool& hasSupport,
                                      qlonglong& supportKey, DAOSlicerConfData& record);
    // The same, and a detailed form, when given, gets the range as one more layerWidget row
    // (GUI library).
    static int LoadProfile_SlicerConf(QSqlDatabase db, qlonglong key, qlonglong& polygonKey, qlonglong& insetKey,
                                      qlonglong& skinKey, qlonglong& travelComputationKey, qlonglong& gcodeKey,
                                      qlonglong& coolingKey, bool& hasSkirt, qlonglong& skirtKey, bool& hasBrim,
                                      qlonglong& brimKey, bool& hasRaft, qlonglong& raftKey, bool& hasSupport,
                                      qlonglong& supportKey, DAOSlicerConfData& record, Ui_slice* form);
    // The five cells of a range row: layer height, from, to, layer count, name.
    static void appendLayerRow(const DAOSlicerConfData& record, Ui_slice* form);

    // The statement text for the keys present, from fixed pieces only.
    static QString insertStatement(bool skirt, bool brim, bool raft, bool support);

    // Two rows, each from its own file, section by section (store/DAOProfileDiff.h).
    static bool Equals_SlicerConf(QSqlDatabase dbA, QSqlDatabase dbB, qlonglong keyA, qlonglong keyB,
                                  DAOSlicerConfDiff& diff);
};
