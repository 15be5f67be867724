#pragma once

#include "store/ExtruderModel.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QtGlobal>

class ExtruderDialog;
class QCryptographicHash;
class Ui_quickSlice;

// What the comparison of two extruder lists found for one pair.
class DAOGCodeExtruderDiff
{
public:
    bool dMain = false;       // a field of the main part differs
    bool dRetraction = false; // a field of the retraction part differs
};

// One gcodeconf row without its keys. Numbers start at zero.
class DAOGCodeConfData
{
public:
    QString name;
    QString description;
    bool debug = false;
    bool doNotExtrude = false;
    bool hasPlaterTemperature = false;
    double platerTemperature = 0; // degrees Celsius
    bool hasLayerStart = false;   // set by the load; not stored
    bool hasLayerEnd = false;
    QString layerStart;
    QString layerEnd;
    bool hasFanSpeed = false;
    double fanSpeed = 0;          // 0 (off) to 256 (full)
    QString filename;
    bool sliceFromBed = false;
    int dialect = 0;              // GCodeDialect
    bool resetExtruderLayer = false;
    bool resetExtruderToolChange = false;
    bool hasIndividualObjects = false;
    int verbose = 0;
    uint XYPrecision = 0;
    uint ZPrecision = 0;
    uint EPrecision = 0;
    bool avoidBurningPrintSurface = false;

    void dump() const;
};

// G-code settings and the extruder rows under them. Takes the open database by value;
// 0 on success, -1 on a failed statement.
class DAOGCode
{
public:
    // An absent plater temperature or fan speed is stored as NULL. Hashes after success.
    static int SaveProfile_GCode(QSqlDatabase db, qlonglong fkPrinterConf, qlonglong fkTimeEval,
                                 const DAOGCodeConfData& record, qlonglong& outKey, QCryptographicHash* sha1);
    // ok is false when the statement failed; no row leaves the outputs and returns 0.
    static int LoadProfile_GCode(QSqlDatabase db, qlonglong key, DAOGCodeConfData& record, qlonglong& outTimeEvalKey,
                                 bool& ok);
    static void Sha1_GCode(const DAOGCodeConfData& record, QCryptographicHash* sha1);

    static int SaveProfile_GCodeExtruderRetraction(QSqlDatabase db, qlonglong extruderKey, const RetractionModel& model,
                                                   qlonglong& outKey, QCryptographicHash* sha1);
    static int SaveProfile_GCodeExtruder(QSqlDatabase db, qlonglong gcodeKey, const ExtruderModel& model,
                                         qlonglong& outKey, const RetractionModel& retraction,
                                         QCryptographicHash* sha1);
    static int LoadProfile_GCodeExtruderRetraction(QSqlDatabase db, qlonglong extruderKey, RetractionModel& model);
    static int LoadProfile_GCodeExtruderRetractionInto(QSqlDatabase db, qlonglong extruderKey, ExtruderModel& model,
                                                       QCryptographicHash* sha1);
    // Appends every extruder row of the configuration (only those named name, unless it
    // is empty) in key order, each with its retraction row.
    static int LoadProfile_GCodeExtruders(QSqlDatabase db, qlonglong gcodeKey, QList<ExtruderModel>& models,
                                          const QString& name, QCryptographicHash* sha1);
    // Reads the rows of that name into one model (the last wins); none leaves it unchanged.
    static int LoadProfile_GCodeExtrudersByName(QSqlDatabase db, qlonglong gcodeKey, ExtruderModel& model,
                                                const QString& name, QCryptographicHash* sha1);
    static void Sha1_GCodeExtruder(const ExtruderModel& model, QCryptographicHash* sha1);

    // Speed kinds of the quick form: which field gives the print speed while
    // DetailedPrintSpeeds is set.
    enum SpeedKind { InsetSpeedKind = 1, InfillSpeedKind = 2, TopSpeedKind = 3, TopBottomSpeedKind = 4,
                     BottomSpeedKind = 5 };
    // An extruder built from the quick slicer form (GUI library); speeds stored in mm/min.
    static int SaveProfile_GCodeExtruderQuickSlice(QSqlDatabase db, qlonglong gcodeKey, Ui_quickSlice* form,
                                                   const QString& name, const QString& description, int order,
                                                   int speedKind, qlonglong& outKey, QCryptographicHash* sha1);
    // An extruder built from an extruder dialog's form, with the layer height and firmware
    // flag of the quick form (GUI library). The speed kind is not used.
    static int SaveProfile_GCodeExtruderDialog(QSqlDatabase db, qlonglong gcodeKey, Ui_quickSlice* form,
                                               const QString& name, const QString& description, int order,
                                               int speedKind, ExtruderDialog* dialog, qlonglong& outKey,
                                               QCryptographicHash* sha1);
    // A copy of source with name, description, order and layer thickness replaced. The
    // speed kind is not used.
    static int SaveProfile_GCodeExtruderCopy(QSqlDatabase db, qlonglong gcodeKey, const QString& name,
                                             const QString& description, int order, int speedKind,
                                             const ExtruderModel& source, double layerThickness, qlonglong& outKey,
                                             QCryptographicHash* sha1);
    // Compares the extruder lists of two configurations pair by pair, every field; one
    // record per pair is appended to diffs.
    static bool Equals_GCodeExtruders(QSqlDatabase srcDb, QSqlDatabase tgtDb, qlonglong srcKey, qlonglong tgtKey,
                                      QList<DAOGCodeExtruderDiff>& diffs);
};
