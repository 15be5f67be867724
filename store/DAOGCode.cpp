#include "store/DAOGCode.h"

#include "store/DAOChecksum.h"
#include "store/DAOFinite.h"
#include "store/DAOKey.h"
#include "store/DAOLog.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <QVariant>

namespace {

QString flagText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

bool setFlag(const QVariant& v)
{
    return !v.isNull() && v.toInt() != 0;
}

QString extruderSelect(const QString& condition)
{
    return QStringLiteral(
               "SELECT Name, Description, \"order\", lineWidth, layerThickness, filamentDiameter, flow, "
               "useFirmwareRetraction, moveSpeed, writeSpeed, zMoveSpeed, temperature, standbyTemperature, "
               "useStandbyTemperatureOnTC, overspeed, overspeedDistance, enableOverspeed, offsetX, offsetY, offsetZ, "
               "toolchange, tool, filamentCost, filamentDensity, PK, nozzleSize, avoidCrossingPerimetersMoveSpeed, "
               "firmwareRetraction, firmwareDeRetraction, blockUntilStandbyTemperature, postToolChange, hasXJerk, "
               "hasYJerk, hasZJerk, hasEJerk, hasJunctionDeviation, hasFan, XJerk, YJerk, ZJerk, EJerk, "
               "JunctionDeviation, fanSpeed, hasPrintAcceleration, printAcceleration, hasRetractAcceleration, "
               "retractAcceleration, hasTravelAcceleration, travelAcceleration FROM gcodeextruderconf WHERE ")
           + condition;
}

// The main part of one extruder row; hands back the row's key. `bad` is set when a number
// is not finite.
qlonglong readMain(const QSqlQuery& q, ExtruderModel& m, bool& bad)
{
    m.Name = q.value(0).toString();
    m.Description = q.value(1).toString();
    m.order = q.value(2).toInt();
    m.lineWidth = DAOFinite::value(q, 3, bad);
    m.layerThickness = DAOFinite::value(q, 4, bad);
    m.filamentDiameter = DAOFinite::value(q, 5, bad);
    m.flow = DAOFinite::value(q, 6, bad);
    m.useFirmwareRetraction = q.value(7).toInt();
    // as stored, fractions included, so a reloaded model hashes as it was saved
    m.moveSpeed = DAOFinite::value(q, 8, bad);
    m.writeSpeed = DAOFinite::value(q, 9, bad);
    m.zMoveSpeed = DAOFinite::value(q, 10, bad);
    m.temperature = DAOFinite::value(q, 11, bad);
    m.standbyTemperature = DAOFinite::value(q, 12, bad);
    m.useStandbyTemperatureOnTC = q.value(13).toInt();
    m.overspeed = DAOFinite::value(q, 14, bad);
    m.overspeedDistance = DAOFinite::value(q, 15, bad);
    m.enableOverspeed = q.value(16).toInt();
    m.offsetX = DAOFinite::value(q, 17, bad);
    m.offsetY = DAOFinite::value(q, 18, bad);
    m.offsetZ = DAOFinite::value(q, 19, bad);
    m.toolChange = q.value(20).toString();
    m.tool = q.value(21).toString();
    m.filamentCost = DAOFinite::value(q, 22, bad);
    m.filamentDensity = DAOFinite::value(q, 23, bad);
    const qlonglong key = q.value(24).toLongLong();
    m.nozzleSize = DAOFinite::value(q, 25, bad);
    m.avoidCrossingPerimetersMoveSpeed = DAOFinite::value(q, 26, bad);
    m.firmwareRetraction = q.value(27).toString();
    m.firmwareDeRetraction = q.value(28).toString();
    m.blockUntilStandbyTemperature = q.value(29).toInt();
    m.postToolChange = q.value(30).toString();
    m.hasXJerk = q.value(31).toInt();
    m.hasYJerk = q.value(32).toInt();
    m.hasZJerk = q.value(33).toInt();
    m.hasEJerk = q.value(34).toInt();
    m.hasJunctionDeviation = q.value(35).toInt();
    m.hasFan = q.value(36).toInt();
    m.XJerk = DAOFinite::value(q, 37, bad);
    m.YJerk = DAOFinite::value(q, 38, bad);
    m.ZJerk = DAOFinite::value(q, 39, bad);
    m.EJerk = DAOFinite::value(q, 40, bad);
    m.JunctionDeviation = DAOFinite::value(q, 41, bad);
    m.fanSpeed = DAOFinite::value(q, 42, bad);
    m.hasPrintAcceleration = q.value(43).toInt();
    m.printAcceleration = DAOFinite::value(q, 44, bad);
    m.hasRetractAcceleration = q.value(45).toInt();
    m.retractAcceleration = DAOFinite::value(q, 46, bad);
    m.hasTravelAcceleration = q.value(47).toInt();
    m.travelAcceleration = DAOFinite::value(q, 48, bad);
    return key;
}

void addOptional(QCryptographicHash* sha1, int flag, double value)
{
    if (flag == 0)
        return;
    DAOChecksum::addText(sha1, QStringLiteral("1"));
    DAOChecksum::addDouble(sha1, value);
}

} // namespace

void DAOGCodeConfData::dump() const
{
    DAOLog::line(QStringLiteral("dump") + QStringLiteral(" BEGIN() "));
    DAOLog::line(QStringLiteral("name = ") + name + QStringLiteral(" description = ") + description);
    DAOLog::line(QStringLiteral("debug = ") + flagText(debug) + QStringLiteral(" doNotExtrude = ") + flagText(doNotExtrude));
    DAOLog::line(QStringLiteral("hasPlaterTemperature = ") + flagText(hasPlaterTemperature)
                 + QStringLiteral(" platerTemperature = ") + QString::number(platerTemperature));
    DAOLog::line(QStringLiteral("hasLayerStart = ") + flagText(hasLayerStart) + QStringLiteral(" hasLayerEnd = ")
                 + flagText(hasLayerEnd));
    DAOLog::line(QStringLiteral("layerStart = ") + layerStart + QStringLiteral(" layerEnd = ") + layerEnd);
    DAOLog::line(QStringLiteral("filename = ") + filename + QStringLiteral(" sliceFromBed = ") + flagText(sliceFromBed));
    DAOLog::line(QStringLiteral("dialect = ") + QString::number(dialect) + QStringLiteral(" resetExtruderLayer = ")
                 + flagText(resetExtruderLayer));
    DAOLog::line(QStringLiteral("resetExtruderToolChange = ") + flagText(resetExtruderToolChange)
                 + QStringLiteral(" verbose = ") + QString::number(verbose));
    DAOLog::line(QStringLiteral("XYPrecision = ") + QString::number(XYPrecision) + QStringLiteral(" ZPrecision = ")
                 + QString::number(ZPrecision) + QStringLiteral(" EPrecision = ") + QString::number(EPrecision));
    DAOLog::line(QStringLiteral("avoidBurningPrintSurface = ") + flagText(avoidBurningPrintSurface));
    DAOLog::line(QStringLiteral("hasIndividualObjects = ") + flagText(hasIndividualObjects));
    DAOLog::line(QStringLiteral("dump") + QStringLiteral(" END() "));
}

int DAOGCode::SaveProfile_GCode(QSqlDatabase db, qlonglong fkPrinterConf, qlonglong fkTimeEval,
                                const DAOGCodeConfData& r, qlonglong& outKey, QCryptographicHash* sha1)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO gcodeconf(Name, Description, debug, doNotExtrude, platerTemperature, layerStart, layerEnd, "
        "fanSpeed, filename, sliceFromBed, dialect, resetExtruderLayer, resetExtruderToolChange, verbose, "
        "XYPrecision, ZPrecision, EPrecision, avoidBurningPrintSurface, hasIndividualObjects, FK_printerconf, "
        "FK_timeeval) VALUES (:Name, :Description, :debug, :doNotExtrude, :platerTemperature, :layerStart, "
        ":layerEnd, :fanSpeed, :filename, :sliceFromBed, :dialect, :resetExtruderLayer, :resetExtruderToolChange, "
        ":verbose, :XYPrecision, :ZPrecision, :EPrecision, :avoidBurningPrintSurface, :hasIndividualObjects, "
        ":FK_printerconf, :FK_timeeval)"));
    q.bindValue(QStringLiteral(":Name"), r.name);
    q.bindValue(QStringLiteral(":Description"), r.description);
    q.bindValue(QStringLiteral(":debug"), r.debug);
    q.bindValue(QStringLiteral(":doNotExtrude"), r.doNotExtrude);
    q.bindValue(QStringLiteral(":platerTemperature"),
                r.hasPlaterTemperature ? QVariant(r.platerTemperature) : QVariant(QVariant::Double));
    q.bindValue(QStringLiteral(":layerStart"), r.layerStart);
    q.bindValue(QStringLiteral(":layerEnd"), r.layerEnd);
    q.bindValue(QStringLiteral(":fanSpeed"), r.hasFanSpeed ? QVariant(r.fanSpeed) : QVariant(QVariant::Double));
    q.bindValue(QStringLiteral(":filename"), r.filename);
    q.bindValue(QStringLiteral(":sliceFromBed"), r.sliceFromBed);
    q.bindValue(QStringLiteral(":dialect"), r.dialect);
    q.bindValue(QStringLiteral(":resetExtruderLayer"), r.resetExtruderLayer);
    q.bindValue(QStringLiteral(":resetExtruderToolChange"), r.resetExtruderToolChange);
    q.bindValue(QStringLiteral(":verbose"), r.verbose);
    q.bindValue(QStringLiteral(":XYPrecision"), r.XYPrecision);
    q.bindValue(QStringLiteral(":ZPrecision"), r.ZPrecision);
    q.bindValue(QStringLiteral(":EPrecision"), r.EPrecision);
    q.bindValue(QStringLiteral(":avoidBurningPrintSurface"), r.avoidBurningPrintSurface);
    q.bindValue(QStringLiteral(":hasIndividualObjects"), r.hasIndividualObjects);
    q.bindValue(QStringLiteral(":FK_printerconf"), DAOKey::bind(fkPrinterConf));
    q.bindValue(QStringLiteral(":FK_timeeval"), DAOKey::bind(fkTimeEval));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("SaveProfile_GCode") + QStringLiteral("Error"), LogLevel::Error);
        DAOLog::statementReport(q);
        return -1;
    }
    outKey = q.lastInsertId().toLongLong();
    Sha1_GCode(r, sha1);
    return 0;
}

int DAOGCode::LoadProfile_GCode(QSqlDatabase db, qlonglong key, DAOGCodeConfData& r, qlonglong& outTimeEvalKey,
                                bool& ok, bool* found)
{
    if (found)
        *found = false;
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "SELECT Name, Description, debug, doNotExtrude, platerTemperature, layerStart, layerEnd, fanSpeed, "
        "filename, FK_timeeval,  sliceFromBed, dialect, resetExtruderLayer, resetExtruderToolChange, verbose, "
        "XYPrecision, ZPrecision, EPrecision, avoidBurningPrintSurface, hasIndividualObjects FROM gcodeconf "
        "WHERE PK = :pk"));
    q.bindValue(QStringLiteral(":pk"), DAOKey::bind(key));
    ok = true;
    if (!q.exec()) {
        ok = false;
        DAOLog::line(QStringLiteral("LoadProfile_GCode") + QStringLiteral("Error"), LogLevel::Error);
        return -1;
    }
    bool bad = false;
    while (q.next()) {
        r.name = q.value(0).toString();
        r.description = q.value(1).toString();
        r.debug = setFlag(q.value(2));
        r.doNotExtrude = setFlag(q.value(3));
        r.platerTemperature = DAOFinite::value(q, 4, bad);
        r.hasPlaterTemperature = !q.value(4).isNull();
        r.layerStart = q.value(5).toString();
        r.hasLayerStart = !q.value(5).isNull();
        r.layerEnd = q.value(6).toString();
        r.hasLayerEnd = !q.value(6).isNull();
        r.fanSpeed = DAOFinite::value(q, 7, bad);
        r.hasFanSpeed = !q.value(7).isNull();
        r.filename = q.value(8).toString();
        outTimeEvalKey = q.value(9).toLongLong();
        r.sliceFromBed = q.value(10).isNull() || q.value(10).toInt() != 0;
        r.dialect = q.value(11).toInt();
        r.resetExtruderLayer = setFlag(q.value(12));
        r.resetExtruderToolChange = setFlag(q.value(13));
        r.verbose = setFlag(q.value(14)) ? 1 : 0;
        r.XYPrecision = q.value(15).isNull() ? 3 : q.value(15).toUInt();
        r.ZPrecision = q.value(16).isNull() ? 3 : q.value(16).toUInt();
        r.EPrecision = q.value(17).isNull() ? 6 : q.value(17).toUInt();
        r.avoidBurningPrintSurface = setFlag(q.value(18));
        r.hasIndividualObjects = setFlag(q.value(19));
        if (bad)
            return -1;
        if (found)
            *found = true;
    }
    return 0;
}

void DAOGCode::Sha1_GCode(const DAOGCodeConfData& r, QCryptographicHash* sha1)
{
    DAOChecksum::addText(sha1, r.name);
    DAOChecksum::addText(sha1, r.description);
    DAOChecksum::addFlag(sha1, r.debug);
    DAOChecksum::addFlag(sha1, r.doNotExtrude);
    if (r.hasPlaterTemperature)
        DAOChecksum::addDouble(sha1, r.platerTemperature);
    DAOChecksum::addText(sha1, r.layerStart);
    DAOChecksum::addText(sha1, r.layerEnd);
    if (r.hasFanSpeed)
        DAOChecksum::addDouble(sha1, r.fanSpeed);
    DAOChecksum::addText(sha1, r.filename);
    DAOChecksum::addFlag(sha1, r.sliceFromBed);
    DAOChecksum::addInt(sha1, r.dialect);
    DAOChecksum::addFlag(sha1, r.resetExtruderLayer);
    DAOChecksum::addFlag(sha1, r.resetExtruderToolChange);
    DAOChecksum::addInt(sha1, r.verbose);
    DAOChecksum::addUInt(sha1, r.XYPrecision);
    DAOChecksum::addUInt(sha1, r.ZPrecision);
    DAOChecksum::addUInt(sha1, r.EPrecision);
    if (r.avoidBurningPrintSurface)
        DAOChecksum::addText(sha1, QStringLiteral("1"));
    if (r.hasIndividualObjects)
        DAOChecksum::addText(sha1, QStringLiteral("1"));
}

int DAOGCode::SaveProfile_GCodeExtruderRetraction(QSqlDatabase db, qlonglong extruderKey, const RetractionModel& m,
                                                  qlonglong& outKey, QCryptographicHash* sha1)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO gcodeextruderretractionconf(enabled, minimumTravelDistance, minimumExtrusionDistance, liftZ, "
        "retractionSpeed, retractionDistance, retractionRestartDistance, FK_gcodeextruderconf, toolchangeDistance, "
        "toolchangeRestartDistance, enableRetractionRestartSpeed, retractionRestartSpeed) VALUES (:enabled, "
        ":minimumTravelDistance, :minimumExtrusionDistance, :liftZ, :retractionSpeed, :retractionDistance, "
        ":retractionRestartDistance, :FK, :toolchangeDistance, :toolchangeRestartDistance, "
        ":enableRetractionRestartSpeed, :retractionRestartSpeed)"));
    q.bindValue(QStringLiteral(":enabled"), m.enabled != 0 ? 1 : 0);
    q.bindValue(QStringLiteral(":minimumTravelDistance"), m.minimumTravelDistance);
    q.bindValue(QStringLiteral(":minimumExtrusionDistance"), m.minimumExtrusionDistance);
    q.bindValue(QStringLiteral(":liftZ"), m.liftZ);
    q.bindValue(QStringLiteral(":retractionSpeed"), m.retractionSpeed);
    q.bindValue(QStringLiteral(":retractionDistance"), m.retractionDistance);
    q.bindValue(QStringLiteral(":retractionRestartDistance"), m.retractionRestartDistance);
    q.bindValue(QStringLiteral(":FK"), DAOKey::bind(extruderKey));
    q.bindValue(QStringLiteral(":toolchangeDistance"), m.toolchangeDistance);
    q.bindValue(QStringLiteral(":toolchangeRestartDistance"), m.toolchangeRestartDistance);
    q.bindValue(QStringLiteral(":enableRetractionRestartSpeed"), m.enableRetractionRestartSpeed);
    q.bindValue(QStringLiteral(":retractionRestartSpeed"), m.retractionRestartSpeed);
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("SaveProfile_GCodeExtruderRetraction") + QStringLiteral("Error"), LogLevel::Error);
        DAOLog::statementReport(q);
        return -1;
    }
    m.Sha1(sha1);
    outKey = q.lastInsertId().toLongLong();
    return 0;
}

int DAOGCode::SaveProfile_GCodeExtruder(QSqlDatabase db, qlonglong gcodeKey, const ExtruderModel& m,
                                        qlonglong& outKey, const RetractionModel& retraction,
                                        QCryptographicHash* sha1)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO gcodeextruderconf(Name, Description, nozzleSize,  \"order\",  lineWidth, layerThickness, "
        "filamentDiameter, flow, useFirmwareRetraction, moveSpeed, writeSpeed, zMoveSpeed, temperature, "
        "standbyTemperature, useStandbyTemperatureOnTC, overspeed, overspeedDistance, enableOverspeed, offsetX, "
        "offsetY, offsetZ, toolChange, tool, filamentCost, filamentDensity, avoidCrossingPerimetersMoveSpeed, "
        "firmwareRetraction, firmwareDeRetraction, blockUntilStandbyTemperature, postToolChange,  hasXJerk, "
        "hasYJerk, hasZJerk, hasEJerk, hasJunctionDeviation, hasFan, XJerk, YJerk, ZJerk, EJerk, JunctionDeviation, "
        "fanSpeed, hasPrintAcceleration, printAcceleration, hasRetractAcceleration, retractAcceleration, "
        "hasTravelAcceleration, travelAcceleration, FK_gcodeconf) VALUES (:Name, :Description, :nozzleSize, "
        ":myOrder, :lineWidth, :layerThickness, :filamentDiameter, :flow, :useFirmwareRetraction, :moveSpeed, "
        ":writeSpeed, :zMoveSpeed, :temperature, :standbyTemperature, :useStandbyTemperatureOnTC, :overspeed, "
        ":overspeedDistance, :enableOverspeed, :offsetX, :offsetY, :offsetZ, :toolChange, :tool, :filamentCost, "
        ":filamentDensity, :avoidCrossingPerimetersMoveSpeed, :firmwareRetraction, :firmwareDeRetraction, "
        ":blockUntilStandbyTemperature, :postToolChange, :hasXJerk, :hasYJerk, :hasZJerk, :hasEJerk, "
        ":hasJunctionDeviation, :hasFan, :XJerk, :YJerk, :ZJerk, :EJerk, :JunctionDeviation, :fanSpeed, "
        ":hasPrintAcceleration, :printAcceleration, :hasRetractAcceleration, :retractAcceleration, "
        ":hasTravelAcceleration, :travelAcceleration, :FK)"));
    auto flag = [](int v) { return v != 0 ? 1 : 0; };
    q.bindValue(QStringLiteral(":Name"), m.Name);
    q.bindValue(QStringLiteral(":Description"), m.Description);
    q.bindValue(QStringLiteral(":nozzleSize"), m.nozzleSize);
    q.bindValue(QStringLiteral(":myOrder"), m.order);
    q.bindValue(QStringLiteral(":lineWidth"), m.lineWidth);
    q.bindValue(QStringLiteral(":layerThickness"), m.layerThickness);
    q.bindValue(QStringLiteral(":filamentDiameter"), m.filamentDiameter);
    q.bindValue(QStringLiteral(":flow"), m.flow);
    q.bindValue(QStringLiteral(":useFirmwareRetraction"), flag(m.useFirmwareRetraction));
    q.bindValue(QStringLiteral(":moveSpeed"), m.moveSpeed);
    q.bindValue(QStringLiteral(":writeSpeed"), m.writeSpeed);
    q.bindValue(QStringLiteral(":zMoveSpeed"), m.zMoveSpeed);
    q.bindValue(QStringLiteral(":temperature"), m.temperature);
    q.bindValue(QStringLiteral(":standbyTemperature"), m.standbyTemperature);
    q.bindValue(QStringLiteral(":useStandbyTemperatureOnTC"), flag(m.useStandbyTemperatureOnTC));
    q.bindValue(QStringLiteral(":overspeed"), m.overspeed);
    q.bindValue(QStringLiteral(":overspeedDistance"), m.overspeedDistance);
    q.bindValue(QStringLiteral(":enableOverspeed"), flag(m.enableOverspeed));
    q.bindValue(QStringLiteral(":offsetX"), m.offsetX);
    q.bindValue(QStringLiteral(":offsetY"), m.offsetY);
    q.bindValue(QStringLiteral(":offsetZ"), m.offsetZ);
    q.bindValue(QStringLiteral(":toolChange"), m.toolChange);
    q.bindValue(QStringLiteral(":tool"), m.tool);
    q.bindValue(QStringLiteral(":filamentCost"), m.filamentCost);
    q.bindValue(QStringLiteral(":filamentDensity"), m.filamentDensity);
    q.bindValue(QStringLiteral(":avoidCrossingPerimetersMoveSpeed"), m.avoidCrossingPerimetersMoveSpeed);
    q.bindValue(QStringLiteral(":firmwareRetraction"), m.firmwareRetraction);
    q.bindValue(QStringLiteral(":firmwareDeRetraction"), m.firmwareDeRetraction);
    q.bindValue(QStringLiteral(":blockUntilStandbyTemperature"), flag(m.blockUntilStandbyTemperature));
    q.bindValue(QStringLiteral(":postToolChange"), m.postToolChange);
    q.bindValue(QStringLiteral(":hasXJerk"), flag(m.hasXJerk));
    q.bindValue(QStringLiteral(":hasYJerk"), flag(m.hasYJerk));
    q.bindValue(QStringLiteral(":hasZJerk"), flag(m.hasZJerk));
    q.bindValue(QStringLiteral(":hasEJerk"), flag(m.hasEJerk));
    q.bindValue(QStringLiteral(":hasJunctionDeviation"), flag(m.hasJunctionDeviation));
    q.bindValue(QStringLiteral(":hasFan"), flag(m.hasFan));
    q.bindValue(QStringLiteral(":XJerk"), m.XJerk);
    q.bindValue(QStringLiteral(":YJerk"), m.YJerk);
    q.bindValue(QStringLiteral(":ZJerk"), m.ZJerk);
    q.bindValue(QStringLiteral(":EJerk"), m.EJerk);
    q.bindValue(QStringLiteral(":JunctionDeviation"), m.JunctionDeviation);
    q.bindValue(QStringLiteral(":fanSpeed"), m.fanSpeed);
    q.bindValue(QStringLiteral(":hasPrintAcceleration"), flag(m.hasPrintAcceleration));
    q.bindValue(QStringLiteral(":printAcceleration"), m.printAcceleration);
    q.bindValue(QStringLiteral(":hasRetractAcceleration"), flag(m.hasRetractAcceleration));
    q.bindValue(QStringLiteral(":retractAcceleration"), m.retractAcceleration);
    q.bindValue(QStringLiteral(":hasTravelAcceleration"), flag(m.hasTravelAcceleration));
    q.bindValue(QStringLiteral(":travelAcceleration"), m.travelAcceleration);
    q.bindValue(QStringLiteral(":FK"), DAOKey::bind(gcodeKey));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("SaveProfile_GCodeExtruder") + QStringLiteral("Error"), LogLevel::Error);
        DAOLog::statementReport(q);
        return -1;
    }
    Sha1_GCodeExtruder(m, sha1);
    outKey = q.lastInsertId().toLongLong();
    qlonglong retractionKey = -1;
    return SaveProfile_GCodeExtruderRetraction(db, outKey, retraction, retractionKey, sha1);
}

int DAOGCode::LoadProfile_GCodeExtruderRetraction(QSqlDatabase db, qlonglong extruderKey, RetractionModel& m)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "SELECT enabled, minimumTravelDistance, minimumExtrusionDistance, liftZ, retractionSpeed, retractionDistance, "
        "retractionRestartDistance, toolchangeDistance, toolchangeRestartDistance, enableRetractionRestartSpeed, "
        "retractionRestartSpeed FROM gcodeextruderretractionconf WHERE FK_gcodeextruderconf = :FK"));
    q.bindValue(QStringLiteral(":FK"), DAOKey::bind(extruderKey));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        DAOLog::line(QStringLiteral("LoadProfile_GCodeExtruderRetraction") + QStringLiteral("Error"), LogLevel::Error);
        return -1;
    }
    bool found = false;
    bool bad = false;
    while (q.next()) {
        found = true;
        m.enabled = q.value(0).toInt();
        m.minimumTravelDistance = DAOFinite::value(q, 1, bad);
        m.minimumExtrusionDistance = DAOFinite::value(q, 2, bad);
        m.liftZ = DAOFinite::value(q, 3, bad);
        m.retractionSpeed = q.value(4).toInt();
        m.retractionDistance = DAOFinite::value(q, 5, bad);
        m.retractionRestartDistance = DAOFinite::value(q, 6, bad);
        m.toolchangeDistance = DAOFinite::value(q, 7, bad);
        m.toolchangeRestartDistance = DAOFinite::value(q, 8, bad);
        m.enableRetractionRestartSpeed = q.value(9).toInt();
        m.retractionRestartSpeed = q.value(10).toInt();
    }
    if (bad)
        return -1;
    return found ? 0 : -1;
}

int DAOGCode::LoadProfile_GCodeExtruderRetractionInto(QSqlDatabase db, qlonglong extruderKey, ExtruderModel& model,
                                                      QCryptographicHash* sha1)
{
    RetractionModel r;
    const int result = LoadProfile_GCodeExtruderRetraction(db, extruderKey, r);
    if (result != 0)
        return result;
    model.retraction = r;
    r.Sha1(sha1);
    return 0;
}

int DAOGCode::LoadProfile_GCodeExtruders(QSqlDatabase db, qlonglong gcodeKey, QList<ExtruderModel>& models,
                                         const QString& name, QCryptographicHash* sha1)
{
    QSqlQuery q(db);
    if (name.isEmpty()) {
        q.prepare(extruderSelect(QStringLiteral("FK_gcodeconf = :fk_gcodeconf ORDER BY PK ASC")));
    } else {
        q.prepare(extruderSelect(QStringLiteral("FK_gcodeconf = :fk_gcodeconf AND Name = :id ORDER BY PK ASC")));
        q.bindValue(QStringLiteral(":id"), name);
    }
    q.bindValue(QStringLiteral(":fk_gcodeconf"), DAOKey::bind(gcodeKey));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("LoadProfile_GCodeExtruders") + QStringLiteral("Error"), LogLevel::Error);
        return -1;
    }
    while (q.next()) {
        ExtruderModel m;
        bool bad = false;
        const qlonglong key = readMain(q, m, bad);
        if (bad)
            return -1;
        Sha1_GCodeExtruder(m, sha1);
        RetractionModel r;
        const int result = LoadProfile_GCodeExtruderRetraction(db, key, r);
        if (result != 0)
            return result;
        r.Sha1(sha1);
        m.retraction = r;
        models.append(m);
    }
    return 0;
}

int DAOGCode::LoadProfile_GCodeExtrudersByName(QSqlDatabase db, qlonglong gcodeKey, ExtruderModel& model,
                                               const QString& name, QCryptographicHash* sha1)
{
    QSqlQuery q(db);
    q.prepare(extruderSelect(QStringLiteral("FK_gcodeconf = :fk_gcodeconf AND Name = :name ORDER BY PK ASC")));
    q.bindValue(QStringLiteral(":fk_gcodeconf"), DAOKey::bind(gcodeKey));
    q.bindValue(QStringLiteral(":name"), name);
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("LoadProfile_GCodeExtruders") + QStringLiteral("Error"), LogLevel::Error);
        return -1;
    }
    while (q.next()) {
        bool bad = false;
        const qlonglong key = readMain(q, model, bad);
        if (bad)
            return -1;
        Sha1_GCodeExtruder(model, sha1);
        const int result = LoadProfile_GCodeExtruderRetractionInto(db, key, model, sha1);
        if (result != 0)
            return result;
    }
    return 0;
}

void DAOGCode::Sha1_GCodeExtruder(const ExtruderModel& m, QCryptographicHash* sha1)
{
    DAOChecksum::addText(sha1, m.Name);
    DAOChecksum::addText(sha1, m.Description);
    DAOChecksum::addDouble(sha1, m.nozzleSize);
    DAOChecksum::addInt(sha1, m.order);
    DAOChecksum::addDouble(sha1, m.lineWidth);
    DAOChecksum::addDouble(sha1, m.layerThickness);
    DAOChecksum::addDouble(sha1, m.filamentDiameter);
    DAOChecksum::addDouble(sha1, m.flow);
    DAOChecksum::addInt(sha1, m.useFirmwareRetraction);
    DAOChecksum::addText(sha1, m.firmwareRetraction);
    DAOChecksum::addText(sha1, m.firmwareDeRetraction);
    DAOChecksum::addDouble(sha1, m.moveSpeed);
    DAOChecksum::addDouble(sha1, m.zMoveSpeed);
    DAOChecksum::addDouble(sha1, m.writeSpeed);
    DAOChecksum::addDouble(sha1, m.avoidCrossingPerimetersMoveSpeed);
    DAOChecksum::addDouble(sha1, m.temperature);
    DAOChecksum::addDouble(sha1, m.standbyTemperature);
    DAOChecksum::addInt(sha1, m.useStandbyTemperatureOnTC);
    DAOChecksum::addDouble(sha1, m.overspeed);
    DAOChecksum::addDouble(sha1, m.overspeedDistance);
    DAOChecksum::addInt(sha1, m.enableOverspeed);
    DAOChecksum::addDouble(sha1, m.offsetX);
    DAOChecksum::addDouble(sha1, m.offsetY);
    DAOChecksum::addDouble(sha1, m.offsetZ);
    DAOChecksum::addText(sha1, m.toolChange);
    DAOChecksum::addText(sha1, m.postToolChange);
    DAOChecksum::addText(sha1, m.tool);
    DAOChecksum::addDouble(sha1, m.filamentCost);
    DAOChecksum::addDouble(sha1, m.filamentDensity);
    DAOChecksum::addInt(sha1, m.blockUntilStandbyTemperature);
    addOptional(sha1, m.hasXJerk, m.XJerk);
    addOptional(sha1, m.hasYJerk, m.YJerk);
    addOptional(sha1, m.hasZJerk, m.ZJerk);
    addOptional(sha1, m.hasEJerk, m.EJerk);
    addOptional(sha1, m.hasJunctionDeviation, m.JunctionDeviation);
    addOptional(sha1, m.hasFan, m.fanSpeed);
    addOptional(sha1, m.hasPrintAcceleration, m.printAcceleration);
    addOptional(sha1, m.hasRetractAcceleration, m.retractAcceleration);
    addOptional(sha1, m.hasTravelAcceleration, m.travelAcceleration);
}

int DAOGCode::SaveProfile_GCodeExtruderCopy(QSqlDatabase db, qlonglong gcodeKey, const QString& name,
                                            const QString& description, int order, int /*speedKind*/,
                                            const ExtruderModel& source, double layerThickness, qlonglong& outKey,
                                            QCryptographicHash* sha1)
{
    ExtruderModel m;
    m.copyMain(source);
    m.Name = name;
    m.Description = description;
    m.order = order;
    m.layerThickness = layerThickness;
    RetractionModel r;
    r.copy(source.retraction);
    return SaveProfile_GCodeExtruder(db, gcodeKey, m, outKey, r, sha1);
}

bool DAOGCode::Equals_GCodeExtruders(QSqlDatabase srcDb, QSqlDatabase tgtDb, qlonglong srcKey, qlonglong tgtKey,
                                     QList<DAOGCodeExtruderDiff>& diffs)
{
    QList<ExtruderModel> src;
    QList<ExtruderModel> tgt;
    QCryptographicHash srcHash(QCryptographicHash::Sha1);
    QCryptographicHash tgtHash(QCryptographicHash::Sha1);
    if (LoadProfile_GCodeExtruders(srcDb, srcKey, src, QString(), &srcHash) != 0)
        DAOLog::line(QStringLiteral("Equals") + QStringLiteral(" LoadProfile_GCodeExtruders "));
    if (LoadProfile_GCodeExtruders(tgtDb, tgtKey, tgt, QString(), &tgtHash) != 0)
        DAOLog::line(QStringLiteral("Equals") + QStringLiteral(" LoadProfile_GCodeExtruders "));
    DAOLog::line(QStringLiteral("Equals") + QStringLiteral("DEBUG BEGIN() "));
    if (src.size() != tgt.size()) {
        DAOLog::line(QStringLiteral("srcExtruders.size() != tgtExtruders.size()"));
        DAOLog::line(QStringLiteral("Equals") + QStringLiteral("DEBUG END() "));
        return false;
    }
    bool equal = true;
    for (int i = 0; i < src.size(); ++i) {
        DAOGCodeExtruderDiff diff;
        diff.dMain = !src[i].EqualsMain(tgt[i]);
        diff.dRetraction = !src[i].retraction.Equals(tgt[i].retraction);
        diffs.append(diff);
        equal = equal && !diff.dMain && !diff.dRetraction;
    }
    return equal;
}
