// G-code rows compared, time-estimate rows, and the checksums of the GPX and
// post-processing rows.
#include "store/DAOGCode.h"

#include "store/DAOChecksum.h"
#include "store/DAOFinite.h"
#include "store/DAOKey.h"
#include "store/DAOLog.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// The position in this table is also the index into the values arrays: saving binds values[i] to
// the placeholder of name i, while loading reads result column i. So values[2] is bound to
// :Acceleration and comes back from the third column of timeEvalSelect(). Changing the order here
// alone would make a saved row load into other slots.
const char* const kTimeEvalColumns[14] = {
    "MinimumPlannerSpeed", "MinimumFeedRate", "Acceleration", "MaxXYJerk", "MaxZJerk",
    "MaxEJerk", "MaxFeedRateX", "MaxFeedRateY", "MaxFeedRateZ", "MaxFeedRateE",
    "MaxAccelerationX", "MaxAccelerationY", "MaxAccelerationZ", "MaxAccelerationE"};

// Both readers, LoadProfile_TimeEval and Equals_TimeEval, fetch by column number, so this column
// list has to keep the order of kTimeEvalColumns.
QString timeEvalSelect()
{
    return QStringLiteral(
        "SELECT MinimumPlannerSpeed, MinimumFeedRate, Acceleration, MaxXYJerk, MaxZJerk, MaxEJerk, "
        "MaxFeedRateX, MaxFeedRateY, MaxFeedRateZ, MaxFeedRateE, MaxAccelerationX, MaxAccelerationY, "
        "MaxAccelerationZ, MaxAccelerationE FROM gcodetimeeval WHERE PK = :fk_timeeval");
}

// Products in thousandths; a value that is not a number differs.
bool differs(double a, double b)
{
    // No tolerance is applied: 1.5 and 1.5001 become 1500 and 1500.1 and differ.
    return !(a * 1000.0 == b * 1000.0);
}

QString bit(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

int DAOGCode::SaveProfile_TimeEval(QSqlDatabase db, const double values[14], qlonglong& outKey)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO gcodetimeeval(MinimumPlannerSpeed, MinimumFeedRate, Acceleration, MaxXYJerk, MaxZJerk, "
        "MaxEJerk, MaxFeedRateX, MaxFeedRateY, MaxFeedRateZ, MaxFeedRateE, MaxAccelerationX, MaxAccelerationY, "
        "MaxAccelerationZ, MaxAccelerationE) VALUES (:MinimumPlannerSpeed, :MinimumFeedRate, :Acceleration, "
        ":MaxXYJerk, :MaxZJerk, :MaxEJerk, :MaxFeedRateX, :MaxFeedRateY, :MaxFeedRateZ, :MaxFeedRateE, "
        ":MaxAccelerationX, :MaxAccelerationY, :MaxAccelerationZ, :MaxAccelerationE)"));
    // The placeholder names are built from the column table, so each name in it must also stand in
    // the VALUES list above with a leading colon.
    for (int i = 0; i < 14; ++i)
        q.bindValue(QLatin1Char(':') + QLatin1String(kTimeEvalColumns[i]), values[i]);
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("SaveProfile_TimeEval"));
        DAOLog::statementReport(q);
        return -1;
    }
    outKey = q.lastInsertId().toLongLong();
    return 0;
}

// A key without a row is not an error: the loop body never runs, values keeps what the caller put
// there, and the result is 0. Defaults therefore have to be set before the call.
int DAOGCode::LoadProfile_TimeEval(QSqlDatabase db, qlonglong key, double values[14])
{
    QSqlQuery q(db);
    q.prepare(timeEvalSelect());
    q.bindValue(QStringLiteral(":fk_timeeval"), DAOKey::bind(key));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("LoadProfile_TimeEval") + QStringLiteral(" Error "), LogLevel::Error);
        return -1;
    }
    bool bad = false;
    while (q.next())
        for (int i = 0; i < 14; ++i)
            values[i] = DAOFinite::value(q, i, bad);
    // Judged after the loop, so values may already be overwritten when -1 is returned.
    return bad ? -1 : 0;
}

// The two rows may lie in different databases. The result is 1 when all fourteen values match and
// 0 otherwise; there is no error result.
int DAOGCode::Equals_TimeEval(QSqlDatabase db1, QSqlDatabase db2, qlonglong key1, qlonglong key2,
                              DAOTimeEvalDiff& diff)
{
    // Both arrays start at zero because a key without a row, or a query that fails, leaves them
    // untouched. Two missing rows therefore compare equal, and a missing row equals one whose
    // values are all 0.
    double a[14] = {};
    double b[14] = {};
    const auto read = [](QSqlDatabase db, qlonglong key, double* values) {
        QSqlQuery q(db);
        q.prepare(timeEvalSelect());
        q.bindValue(QStringLiteral(":fk_timeeval"), DAOKey::bind(key));
        if (!q.exec()) {
            DAOLog::line(QStringLiteral("Equals") + QStringLiteral(" Error "), LogLevel::Error);
            return;
        }
        while (q.next())
            for (int i = 0; i < 14; ++i)
                values[i] = DAOFinite::number(q.value(i));
    };
    read(db1, key1, a);
    read(db2, key2, b);
    bool equal = true;
    for (int i = 0; i < 14; ++i) {
        // Each column is recorded even after the first mismatch, so diff is complete for the
        // caller.
        diff.d[i] = differs(a[i], b[i]);
        equal = equal && !diff.d[i];
    }
    return equal ? 1 : 0;
}

int DAOGCode::Equals_GCode(QSqlDatabase db1, QSqlDatabase db2, qlonglong key1, qlonglong key2, DAOGCodeDiff& diff)
{
    DAOGCodeConfData a;
    DAOGCodeConfData b;
    qlonglong timeA = -1;
    qlonglong timeB = -1;
    bool okA = false;
    bool okB = false;
    // A failed load is logged but does not end the comparison; okA and okB decide what happens
    // next.
    if (LoadProfile_GCode(db1, key1, a, timeA, okA) != 0)
        DAOLog::line(QStringLiteral("Equals") + QStringLiteral(" Error : LoadProfile_GCode"), LogLevel::Error);
    if (LoadProfile_GCode(db2, key2, b, timeB, okB) != 0)
        DAOLog::line(QStringLiteral("Equals") + QStringLiteral(" Error : LoadProfile_GCode"), LogLevel::Error);
    // When just one side is ok the rows count as different, and when neither is they count as
    // equal. Both exits come before any diff field is set, so diff keeps the caller's values.
    if (okA != okB)
        return 0;
    if (!okA)
        return 1;
    // an absent value loads as 0, so two absent values compare equal
    const auto optional = [](bool hasA, double valueA, bool hasB, double valueB) {
        // Presence is compared before value: an absent temperature against a stored 0 differs
        // through hasA != hasB although both numbers are 0, while 210 against 210 with both
        // present does not.
        return hasA != hasB || differs(valueA, valueB);
    };
    diff.dDebug = a.debug != b.debug;
    diff.dDoNotExtrude = a.doNotExtrude != b.doNotExtrude;
    diff.dPlaterTemperature = optional(a.hasPlaterTemperature, a.platerTemperature, b.hasPlaterTemperature,
                                       b.platerTemperature);
    diff.dLayerStart = a.layerStart != b.layerStart;
    diff.dLayerEnd = a.layerEnd != b.layerEnd;
    diff.dFanSpeed = optional(a.hasFanSpeed, a.fanSpeed, b.hasFanSpeed, b.fanSpeed);
    diff.dFilename = a.filename != b.filename;
    diff.dSliceFromBed = a.sliceFromBed != b.sliceFromBed;
    diff.dDialect = a.dialect != b.dialect;
    diff.dResetExtruderLayer = a.resetExtruderLayer != b.resetExtruderLayer;
    diff.dResetExtruderToolChange = a.resetExtruderToolChange != b.resetExtruderToolChange;
    diff.dVerbose = a.verbose != b.verbose;
    diff.dXYPrecision = a.XYPrecision != b.XYPrecision;
    diff.dZPrecision = a.ZPrecision != b.ZPrecision;
    diff.dEPrecision = a.EPrecision != b.EPrecision;
    diff.dAvoidBurningPrintSurface = a.avoidBurningPrintSurface != b.avoidBurningPrintSurface;
    diff.dHasIndividualObjects = a.hasIndividualObjects != b.hasIndividualObjects;
    // The extruders and the time estimate are compared even when a field above already differs.
    // The extruders go by the G-code keys, the time estimate by timeA and timeB, which the two
    // loads hand back.
    const bool tt = Equals_GCodeExtruders(db1, db2, key1, key2, diff.extruders);
    const int t = Equals_TimeEval(db1, db2, timeA, timeB, diff.timeEval);

    DAOLog::line(QStringLiteral("Equals") + QStringLiteral(" DEBUG BEGIN() "));
    const std::pair<const char*, bool> lines[] = {
        {"dDiff.dDebug = ", diff.dDebug},
        {"dDiff.dDoNotExtrude = ", diff.dDoNotExtrude},
        {"dDiff.dPlaterTemperature = ", diff.dPlaterTemperature},
        {"dDiff.dFanSpeed = ", diff.dFanSpeed},
        {"dDiff.dLayerStart = ", diff.dLayerStart},
        {"dDiff.dLayerEnd = ", diff.dLayerEnd},
        {"dDiff.dFilename = ", diff.dFilename},
        {"dDiff.dSliceFromBed = ", diff.dSliceFromBed},
        {"dDiff.dVerbose = ", diff.dVerbose},
        {"dDiff.dXYPrecision = ", diff.dXYPrecision},
        {"dDiff.dZPrecision = ", diff.dZPrecision},
        {"dDiff.dEPrecision = ", diff.dEPrecision},
        {"dDiff.dAvoidBurningPrintSurface = ", diff.dAvoidBurningPrintSurface},
        {"dDiff.dHasIndividualObjects = ", diff.dHasIndividualObjects},
    };
    for (const auto& [label, value] : lines)
        DAOLog::line(QLatin1String(label) + bit(value));
    DAOLog::line(QStringLiteral("tt = ") + bit(tt));
    DAOLog::line(QStringLiteral("t = ") + bit(t == 1));
    DAOLog::line(QStringLiteral("Equals") + QStringLiteral(" DEBUG END() "));

    // A difference counts only if its flag is in this list: a new field has to be added here as
    // well as compared above, or unequal rows would still return 1.
    const bool flagsClear = !(diff.dDebug || diff.dDoNotExtrude || diff.dPlaterTemperature || diff.dLayerStart
                              || diff.dLayerEnd || diff.dFanSpeed || diff.dFilename || diff.dSliceFromBed
                              || diff.dDialect || diff.dResetExtruderLayer || diff.dResetExtruderToolChange
                              || diff.dVerbose || diff.dXYPrecision || diff.dZPrecision || diff.dEPrecision
                              || diff.dAvoidBurningPrintSurface || diff.dHasIndividualObjects);
    return flagsClear && tt && t == 1 ? 1 : 0;
}

// The digest depends on the order of these calls and of the two lists, so moving, adding or
// dropping a field changes the checksum of unchanged data.
void DAOGCode::Sha1_GCodeGPX(const DAOGCodeGPXData& r, QCryptographicHash* sha1)
{
    DAOChecksum::addInt(sha1, r.machineType);
    DAOChecksum::addText(sha1, r.customMachineType);
    DAOChecksum::addDouble(sha1, r.xaxisoffset);
    DAOChecksum::addDouble(sha1, r.yaxisoffset);
    DAOChecksum::addDouble(sha1, r.zaxisoffset);
    for (int flag : {r.quiet, r.verbose, r.logToFile, r.reprapGCode, r.makerbotGCode, r.rewriteExtrusionValue,
                     r.truncateFilename, r.overrideBuildPercentage})
        DAOChecksum::addInt(sha1, flag);
    for (const QString* text : {&r.gpxPath, &r.gpxFilename, &r.customMachineDef, &r.eepromSettings, &r.outputPath,
                                &r.outputFilename, &r.customCmdLine})
        DAOChecksum::addText(sha1, *text);
}

// The order is fixed as in Sha1_GCodeGPX, but enabled is hashed as text here, not as an integer
// flag.
void DAOGCode::Sha1_GCodePP(const DAOGCodePPData& r, QCryptographicHash* sha1)
{
    DAOChecksum::addText(sha1, r.enabled);
    DAOChecksum::addText(sha1, r.description);
    DAOChecksum::addText(sha1, r.name);
    DAOChecksum::addText(sha1, r.cmdLine);
}
