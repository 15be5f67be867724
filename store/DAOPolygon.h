#pragma once

#include <QString>
#include <QtGlobal>

class QCryptographicHash;
class QSqlDatabase;
class Ui_quickSlice;

// One polygonConf row without its keys.
class DAOPolygonConfData
{
public:
    QString Name;                 // "QuickSlice" when saved from the quick slicer dialog
    QString Description;
    int debug = 0;                // 0 or 1
    double cleanDistance = 0.0;   // handed to the slicer's polygon clean-up
    int performPolygonsUnion = 0; // 0 or 1
    int keepShellOnly = 0;        // 0 or 1
};

// The polygon section of a slicing configuration. The *QuickSlice variants read or show
// the quick slicer form and are built into the GUI library.
class DAOPolygon
{
public:
    // On success adds the record to sha1 and hands back the key; on failure one tag line.
    static int SaveProfile_InsertPolygon(QSqlDatabase* db, qlonglong fkPrinterConf,
                                         const DAOPolygonConfData& record, qlonglong& outPK,
                                         QCryptographicHash* sha1);
    static int SaveProfile_InsertPolygonQuickSlice(QSqlDatabase* db, qlonglong fkPrinterConf,
                                                   Ui_quickSlice* form, qlonglong& outPK,
                                                   QCryptographicHash* sha1);
    // The record the quick form stands for: an empty distance means 10.0, any check state
    // but unchecked (0) means 1.
    static DAOPolygonConfData quickSliceRecord(const QString& cleanDistanceText, int unionCheckState,
                                               int shellsCheckState);

    // Fills the record from row pk and adds it to sha1 (not null). No row: -1, silent.
    static int LoadProfile_Polygon(QSqlDatabase* db, qlonglong pk, DAOPolygonConfData& record,
                                   QCryptographicHash* sha1);
    // form may be null; it is left alone when the load fails.
    static int LoadProfile_PolygonQuickSlice(QSqlDatabase* db, qlonglong pk, Ui_quickSlice* form,
                                             QCryptographicHash* sha1);

    static void Sha1_Polygon(const DAOPolygonConfData& record, QCryptographicHash* sha1);

    // Row pkSrc of srcDb against row pkTgt of tgtDb; dDiff receives four flags (distance,
    // debug, union, shells). A side without a row compares as distance -1.0 and zeros.
    static bool Equals(QSqlDatabase* srcDb, qlonglong pkSrc, QSqlDatabase* tgtDb, qlonglong pkTgt,
                       bool* dDiff);
};
