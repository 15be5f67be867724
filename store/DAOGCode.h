#pragma once

#include "slicing/travel/ExtruderModel.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QtGlobal>

class ExtruderDialog;
class QCheckBox;
class QCryptographicHash;
class DAOSlicerConfData;
class GCodePPDialog;
class GPXDialog;
class Ui_dialogBrim;
class Ui_dialogSkirt;
class Ui_gCodeSimpleEditor;
class Ui_gcodePProcessDialog;
class Ui_gpxOutputDialog;
class Ui_quickSlice;
class Ui_slice;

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

// What the comparison of two time-estimate rows found: one flag per value, column order.
class DAOTimeEvalDiff
{
public:
    bool d[14] = {};
};

// What the comparison of two gcodeconf rows found, with their time-estimate rows and
// extruder lists.
class DAOGCodeDiff
{
public:
    bool dDebug = false;
    bool dDoNotExtrude = false;
    bool dPlaterTemperature = false;
    bool dLayerStart = false;
    bool dLayerEnd = false;
    bool dFanSpeed = false;
    bool dFilename = false;
    bool dSliceFromBed = false;
    bool dDialect = false;
    bool dResetExtruderLayer = false;
    bool dResetExtruderToolChange = false;
    bool dVerbose = false;
    bool dXYPrecision = false;
    bool dZPrecision = false;
    bool dEPrecision = false;
    bool dAvoidBurningPrintSurface = false;
    bool dHasIndividualObjects = false;
    DAOTimeEvalDiff timeEval;
    QList<DAOGCodeExtruderDiff> extruders;
};

// One gcodegpx row without its keys: the GPX converter's options.
class DAOGCodeGPXData
{
public:
    int machineType = 0; // index of the machine-type list, 0 to 12
    QString customMachineType;
    double xaxisoffset = 0;
    double yaxisoffset = 0;
    double zaxisoffset = 0;
    int quiet = 0; // the flags hold 0 or 1
    int verbose = 0;
    int logToFile = 0;
    int reprapGCode = 0;
    int makerbotGCode = 0;
    int rewriteExtrusionValue = 0;
    int truncateFilename = 0;
    int overrideBuildPercentage = 0;
    QString gpxPath;
    QString gpxFilename;
    QString customMachineDef;
    QString eepromSettings;
    QString outputPath;
    QString outputFilename;
    QString customCmdLine;
};

// One gcodepostprocess row in memory. Texts kept byte for byte; nothing here runs them.
class DAOGCodePPData
{
public:
    QString enabled; // "Y", "N", or empty
    QString description;
    QString name;
    QString cmdLine; // may hold "${GCODE_FILENAME}"
};

// G-code settings and the extruder rows under them. Takes the open database by value;
// 0 on success, -1 on a failed statement.
class DAOGCode
{
public:
    // An absent plater temperature or fan speed is stored as NULL. Hashes after success.
    static int SaveProfile_GCode(QSqlDatabase db, qlonglong fkPrinterConf, qlonglong fkTimeEval,
                                 const DAOGCodeConfData& record, qlonglong& outKey, QCryptographicHash* sha1);
    // ok is false when the statement failed; no row leaves the outputs and returns 0, and
    // clears *found when given.
    static int LoadProfile_GCode(QSqlDatabase db, qlonglong key, DAOGCodeConfData& record, qlonglong& outTimeEvalKey,
                                 bool& ok, bool* found = nullptr);
    static void Sha1_GCode(const DAOGCodeConfData& record, QCryptographicHash* sha1);
    // 1 when the rows, their time-estimate rows and extruder lists are equal, else 0.
    // Names, descriptions and the dialect's report line are left out.
    static int Equals_GCode(QSqlDatabase db1, QSqlDatabase db2, qlonglong key1, qlonglong key2, DAOGCodeDiff& diff);

    // Time-estimate rows: fourteen doubles in column order (minimum planner speed,
    // minimum feed rate, acceleration, XY/Z/E jerks, X/Y/Z/E feed rates, X/Y/Z/E
    // accelerations); never in a profile checksum.
    static int SaveProfile_TimeEval(QSqlDatabase db, const double values[14], qlonglong& outKey);
    // A key without a row writes nothing and returns 0.
    static int LoadProfile_TimeEval(QSqlDatabase db, qlonglong key, double values[14]);
    static int Equals_TimeEval(QSqlDatabase db1, QSqlDatabase db2, qlonglong key1, qlonglong key2,
                               DAOTimeEvalDiff& diff);
    // The fourteen TE line edits of either slicer form (GUI library).
    static int SaveProfile_TimeEvalQuickSlice(QSqlDatabase db, Ui_quickSlice* form, qlonglong& outKey);
    static int SaveProfile_TimeEvalDetailedSlice(QSqlDatabase db, Ui_slice* form, qlonglong& outKey);
    static int LoadProfile_TimeEvalQuickSlice(QSqlDatabase db, qlonglong key, Ui_quickSlice* form);
    static int LoadProfile_TimeEvalDetailedSlice(QSqlDatabase db, qlonglong key, Ui_slice* form);

    // The GPX row of a G-code row, from and into the GPX dialog's form (GUI library). A box
    // counts only when fully checked. The load unchecks useGpxBox, then checks it for
    // each row found (the last row shows; every row is hashed). The save refuses an offset
    // whose text reads as nan or inf (marked as the field checks mark it), writing nothing.
    static int SaveProfile_GCodeGPX(QSqlDatabase db, qlonglong gcodeKey, const Ui_gpxOutputDialog* gpxForm,
                                    qlonglong& outKey, QCryptographicHash* sha1);
    static int LoadProfile_GCodeGPX(QSqlDatabase db, qlonglong gcodeKey, Ui_gpxOutputDialog* gpxForm,
                                    QCheckBox* useGpxBox, QCryptographicHash* sha1);
    static void Sha1_GCodeGPX(const DAOGCodeGPXData& record, QCryptographicHash* sha1);

    // The post-processing rows of a G-code row, in table order, from and into the
    // dialog's table (GUI library). An empty or missing Enabled or Description cell is
    // stored NULL; the load empties the table and gives every column a cell.
    static int SaveProfile_GCodePP(QSqlDatabase db, qlonglong gcodeKey, const Ui_gcodePProcessDialog* ppForm,
                                   QCryptographicHash* sha1);
    static int LoadProfile_GCodePP(QSqlDatabase db, qlonglong gcodeKey, Ui_gcodePProcessDialog* ppForm,
                                   QCryptographicHash* sha1);
    // enabled, description, name, cmdLine.
    static void Sha1_GCodePP(const DAOGCodePPData& record, QCryptographicHash* sha1);

    // The G-code section of a quick profile (GUI library): the gcodeconf row, the GPX row
    // while UseGPX is fully checked, the post-processing rows, then one extruder row per
    // printing feature in the feature order. Stops at the first failure (-1).
    // The dialogs: bed top, bed pillar, object top, object bottom, object pillar, bed
    // bottom infills, raft insets, thin raft, thick raft.
    static int SaveProfile_GCodeQuickSlice(QSqlDatabase db, qlonglong printerConfKey, qlonglong timeEvalKey,
                                           Ui_quickSlice* form, const QList<ExtruderModel>& insets,
                                           const Ui_dialogSkirt* skirt, const Ui_dialogBrim* brim,
                                           const Ui_gcodePProcessDialog* ppForm, const Ui_gpxOutputDialog* gpxForm,
                                           ExtruderDialog* bedTop, ExtruderDialog* bedPillar,
                                           ExtruderDialog* objectTop, ExtruderDialog* objectBottom,
                                           ExtruderDialog* objectPillar, ExtruderDialog* bedBottom,
                                           ExtruderDialog* raftInsets, ExtruderDialog* thinRaft,
                                           ExtruderDialog* thickRaft, qlonglong& outKey, QCryptographicHash* sha1);
    // The "QuickConf" row of the quick form's G-code settings (no debug, no layer texts).
    static DAOGCodeConfData QuickConfRecord(Ui_quickSlice* form);
    // The "DetailedConf" row of a layer range's form and its two layer editors (either may
    // be null: empty text).
    static DAOGCodeConfData DetailedConfRecord(Ui_slice* form, const Ui_gCodeSimpleEditor* layerStartEditor,
                                               const Ui_gCodeSimpleEditor* layerEndEditor);
    // The section of one layer range: every extruder row a copy of its model with the
    // range's layer height. The GPX and post-processing dialogs may be null.
    static int SaveProfile_GCodeDetailedSlice(
        Ui_slice* form, const DAOSlicerConfData& range, Ui_gCodeSimpleEditor* layerStartEditor,
        Ui_gCodeSimpleEditor* layerEndEditor, const Ui_dialogSkirt* skirt, const Ui_dialogBrim* brim,
        const QList<ExtruderModel>& insets, const ExtruderModel& infills, const ExtruderModel& top,
        const ExtruderModel& bottom, const ExtruderModel& brimModel, const ExtruderModel& skirtModel,
        const ExtruderModel& raftInsets, const ExtruderModel& thinRaft, const ExtruderModel& thickRaft,
        const ExtruderModel& bedSupports, const ExtruderModel& objectSupports, const ExtruderModel& bedTop,
        const ExtruderModel& objectTop, const ExtruderModel& objectBottom, const ExtruderModel& bedBottom,
        GPXDialog* gpx, GCodePPDialog* pp, QSqlDatabase db, qlonglong printerConfKey, qlonglong timeEvalKey,
        qlonglong& outKey, QCryptographicHash* sha1);
    static int LoadProfile_GCodeQuickSlice(QSqlDatabase db, qlonglong gcodeKey, Ui_quickSlice* form,
                                           QList<ExtruderModel>& insets, Ui_gcodePProcessDialog* ppForm,
                                           Ui_gpxOutputDialog* gpxForm, ExtruderModel& bedTop,
                                           ExtruderModel& bedSupports, ExtruderModel& objectTop,
                                           ExtruderModel& objectBottom, ExtruderModel& objectSupports,
                                           ExtruderModel& bedBottom, ExtruderModel& raftInsets,
                                           ExtruderModel& thinRaft, ExtruderModel& thickRaft,
                                           QCryptographicHash* sha1);
    // Writes the stored layer-start and layer-end texts into the range's two editors, so
    // the range's next save keeps them.
    static int LoadProfile_GCodeDetailedSlice(
        QSqlDatabase db, qlonglong gcodeKey, Ui_slice* form, Ui_gCodeSimpleEditor* layerStartEditor,
        Ui_gCodeSimpleEditor* layerEndEditor, QList<ExtruderModel>& insets, ExtruderModel& infills,
        ExtruderModel& top, ExtruderModel& bottom, ExtruderModel& bedSupports, ExtruderModel& objectSupports,
        ExtruderModel& brim, ExtruderModel& skirt, ExtruderModel& bedTop, ExtruderModel& objectTop,
        ExtruderModel& objectBottom, ExtruderModel& bedBottom, ExtruderModel& raftInsets, ExtruderModel& thinRaft,
        ExtruderModel& thickRaft, GPXDialog* gpx, GCodePPDialog* pp, QCryptographicHash* sha1);
    // Shows loaded extruders in the quick form, every speed in the form's unit.
    static int LoadProfile_GCodeExtrudersToGUI(Ui_quickSlice* form, const QList<ExtruderModel>& extruders);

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
    // DetailedPrintSpeeds is set (3 and 4 both read TopSpeed).
    enum SpeedKind { InsetSpeedKind = 1, InfillSpeedKind = 2, TopBottomSpeedKind = 3, TopSpeedKind = 4,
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
