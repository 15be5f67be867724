/*
 * Stores the wipe towers of a project in the database and rebuilds them from it. Each tower is a
 * wipetower row, tied through two link tables to a G-code settings record, which carries its
 * extruder, and to an infill record. Saving a profile yields a list of tower keys, and the mesh
 * instance methods take that list, so the profile has to be saved or loaded before its instances.
 * The save methods also feed the values they write into a running checksum, which makes the order
 * of those calls part of the result. Methods returning int use 0 for success and pass any other
 * code straight up, leaving rows already inserted for the caller to deal with.
 */
#include "store/DAOWipeTowers.h"
#include "store/DAOFinite.h"

#include "store/WipeTowerData.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/infill/InfillBase2D.h"
#include "store/DAOChecksum.h"
#include "store/DAOGCode.h"
#include "store/DAOInfill.h"
#include "store/DAOInfillModel.h"
#include "store/DAOKey.h"
#include "store/DAOLog.h"
#include "slicing/travel/ExtruderModel.h"

#include <QCryptographicHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace {

// SaveExtruder writes this name and LoadExtruder searches by it, so the two must agree. After a
// change of the text, extruders stored under the old name would no longer match.
const QString ExtruderName = QStringLiteral("Wipe Tower Infills");

// Narrows the unsigned keys used by this class to the signed type that DAOKey::bind is given, so
// that all of them are bound in the same way.
QVariant key(qulonglong value)
{
    return DAOKey::bind(static_cast<qlonglong>(value));
}

// The stored form of an extruder: the columns its form-to-model copy would store.
ExtruderModel extruderModelOf(const GCodeExtruder& e)
{
    // Flags become 0 or 1 and std::string text becomes QString here. The copy is field by field,
    // so a new extruder setting is not stored until it gets a line of its own.
    ExtruderModel m;
    m.Name = QString::fromStdString(e.Name);
    m.Description = QString::fromStdString(e.Description);
    m.nozzleSize = e.nozzleSize;
    m.lineWidth = e.lineWidth;
    m.layerThickness = e.layerThickness;
    m.filamentDiameter = e.filamentDiameter;
    m.flow = e.flow;
    m.useFirmwareRetraction = e.useFirmwareRetraction ? 1 : 0;
    m.firmwareRetraction = QString::fromStdString(e.firmwareRetraction);
    m.firmwareDeRetraction = QString::fromStdString(e.firmwareDeRetraction);
    m.moveSpeed = static_cast<double>(e.moveSpeed);
    m.writeSpeed = static_cast<double>(e.writeSpeed);
    m.zMoveSpeed = static_cast<double>(e.zMoveSpeed);
    m.avoidCrossingPerimetersMoveSpeed = static_cast<double>(e.avoidCrossingPerimetersMoveSpeed);
    m.temperature = e.temperature;
    m.standbyTemperature = e.standbyTemperature;
    m.blockUntilStandbyTemperature = e.blockUntilStandbyTemperature ? 1 : 0;
    m.useStandbyTemperatureOnTC = e.useStandbyTemperatureOnTC ? 1 : 0;
    m.overspeed = static_cast<double>(e.overspeed);
    m.overspeedDistance = e.overspeedDistance;
    m.enableOverspeed = e.enableOverspeed ? 1 : 0;
    m.offsetX = e.offsetX;
    m.offsetY = e.offsetY;
    m.offsetZ = e.offsetZ;
    m.toolChange = QString::fromStdString(e.toolChange);
    m.postToolChange = QString::fromStdString(e.postToolChange);
    m.tool = QString::fromStdString(e.tool);
    m.filamentCost = e.filamentCost;
    m.filamentDensity = e.filamentDensity;
    m.hasPrintAcceleration = e.hasPrintAcceleration ? 1 : 0;
    m.printAcceleration = e.printAcceleration;
    m.hasRetractAcceleration = e.hasRetractAcceleration ? 1 : 0;
    m.retractAcceleration = e.retractAcceleration;
    m.hasTravelAcceleration = e.hasTravelAcceleration ? 1 : 0;
    m.travelAcceleration = e.travelAcceleration;
    m.hasXJerk = e.hasXJerk ? 1 : 0;
    m.XJerk = e.XJerk;
    m.hasYJerk = e.hasYJerk ? 1 : 0;
    m.YJerk = e.YJerk;
    m.hasZJerk = e.hasZJerk ? 1 : 0;
    m.ZJerk = e.ZJerk;
    m.hasEJerk = e.hasEJerk ? 1 : 0;
    m.EJerk = e.EJerk;
    m.hasJunctionDeviation = e.hasJunctionDeviation ? 1 : 0;
    m.JunctionDeviation = e.JunctionDeviation;
    m.hasFan = e.hasFan ? 1 : 0;
    m.fanSpeed = e.fanSpeed;
    // An alias into the model: these writes land in m.retraction, which SaveExtruder later passes
    // on as a separate argument as well.
    RetractionModel& r = m.retraction;
    r.enabled = e.retraction.enabled ? 1 : 0;
    r.minimumTravelDistance = e.retraction.minimumTravelDistance;
    r.minimumExtrusionDistance = e.retraction.minimumExtrusionDistance;
    r.liftZ = e.retraction.liftZ;
    // The cast to int drops any fractional part of a speed, so 40.7 would be stored as 40. The
    // same holds for the restart speed below.
    r.retractionSpeed = static_cast<int>(e.retraction.retractionSpeed);
    r.retractionDistance = e.retraction.retractionDistance;
    r.retractionRestartDistance = e.retraction.retractionRestartDistance;
    r.toolchangeDistance = e.retraction.toolchangeDistance;
    r.toolchangeRestartDistance = e.retraction.toolchangeRestartDistance;
    r.enableRetractionRestartSpeed = e.retraction.enableRetractionRestartSpeed ? 1 : 0;
    r.retractionRestartSpeed = static_cast<int>(e.retraction.retractionRestartSpeed);
    return m;
}

// The G-code settings row that carries a tower's extruder.
DAOGCodeConfData towerGCodeRecord()
{
    // Only the name and the bed flag are set; everything else in the record keeps the defaults of
    // DAOGCodeConfData.
    DAOGCodeConfData g;
    g.name = QStringLiteral("Wipe Tower GCode");
    g.sliceFromBed = true;
    return g;
}

} // namespace

// Asks SQLite for the table's columns and compares names without regard to case, as SQLite itself
// does. A missing table gives no rows and a failed query is treated alike, so false means "not
// found" and not strictly "absent from an existing table".
bool DAOWipeTowers::hasMeshColumn(QSqlDatabase* db)
{
    QSqlQuery q(*db);
    if (!q.exec(QStringLiteral("PRAGMA table_info(wipetower)")))
        return false;
    // Column 1 of a table_info row is the column name; column 0 is its position.
    while (q.next())
        if (q.value(1).toString().compare(QLatin1String("mesh"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void DAOWipeTowers::ensureMeshColumn(QSqlDatabase* db)
{
    // SQLite refuses to add a column that already exists, so the check comes first and makes
    // repeated calls harmless.
    if (hasMeshColumn(db))
        return;
    QSqlQuery q(*db);
    // a file without the table (or read-only) keeps working as before
    q.exec(QStringLiteral("ALTER TABLE wipetower ADD mesh TEXT"));
}

// Writes each tower row followed by its extruder and infill. On success towerKeys runs parallel to
// towers, which SaveMeshInstances relies on to pair by index. If a tower fails, the method stops
// there and towerKeys holds only the towers completed before it.
int DAOWipeTowers::SaveProfile(QSqlDatabase* db, qulonglong projectKey, const std::vector<WipeTowerData*>& towers,
                               std::vector<qulonglong>& towerKeys, QCryptographicHash* sha1)
{
    towerKeys.clear();
    if (towers.empty())
        return 0;
    // Must run before the prepare below, because the INSERT names the mesh column and could not be
    // prepared without it.
    ensureMeshColumn(db);
    QSqlQuery q(*db);
    q.prepare(QStringLiteral(
        "INSERT INTO wipetower(FK_project, width, length, type, tool, printingPhase, defaultLayerHeight, "
        "insetsCount,  reuseCurrentToolForForcedWipeTowers , mesh) VALUES (:fk_project, :width, :length, :type, "
        ":tool, :printingPhase, :defaultLayerHeight, :insetsCount, :reuseCurrentToolForForcedWipeTowers, :mesh)"));
    // Bound once outside the loop: Qt keeps bound values between executions, so only the values
    // that differ per tower are bound again.
    q.bindValue(QStringLiteral(":fk_project"), key(projectKey));
    for (const WipeTowerData* t : towers) {
        q.bindValue(QStringLiteral(":width"), t->width);
        // The checksum takes the values in this sequence, right beside their binding. Reordering,
        // adding or dropping one of these calls changes the checksum of an otherwise identical
        // project.
        DAOChecksum::addDouble(sha1, t->width);
        q.bindValue(QStringLiteral(":length"), t->length);
        DAOChecksum::addDouble(sha1, t->length);
        // Stored as 0 for rectangular and 1 for the other shape. LoadProfile reads any nonzero
        // value as not rectangular, and a NULL as 0, hence rectangular.
        const int type = t->rectangular ? 0 : 1;
        q.bindValue(QStringLiteral(":type"), type);
        DAOChecksum::addInt(sha1, type);
        const QString tool = QString::fromStdString(t->id.tool);
        q.bindValue(QStringLiteral(":tool"), tool);
        DAOChecksum::addText(sha1, tool);
        const QString phase = QString::fromStdString(t->id.printingPhase);
        q.bindValue(QStringLiteral(":printingPhase"), phase);
        DAOChecksum::addText(sha1, phase);
        q.bindValue(QStringLiteral(":defaultLayerHeight"), t->defaultLayerHeight);
        DAOChecksum::addDouble(sha1, t->defaultLayerHeight);
        q.bindValue(QStringLiteral(":insetsCount"), QVariant(static_cast<uint>(t->insets)));
        DAOChecksum::addUInt(sha1, static_cast<uint>(t->insets));
        const int reuse = t->reuseCurrentTool ? 1 : 0;
        q.bindValue(QStringLiteral(":reuseCurrentToolForForcedWipeTowers"), reuse);
        DAOChecksum::addInt(sha1, reuse);
        // the tower's mesh part stays out of the checksum
        q.bindValue(QStringLiteral(":mesh"), t->id.mesh.empty() ? QVariant(QVariant::String)
                                                                : QVariant(QString::fromStdString(t->id.mesh)));
        if (!q.exec()) {
            DAOLog::statementReport(q);
            DAOLog::line(QStringLiteral("SaveProfileError"), LogLevel::Error);
            return -1;
        }
        // Read at once, before SaveExtruder and SaveInfill insert rows of their own. SQLite tracks
        // the last inserted row per connection, so a later read would return the key of one of
        // those rows.
        const qulonglong towerKey = static_cast<qulonglong>(q.lastInsertId().toLongLong());
        int r = SaveExtruder(db, t, towerKey, sha1);
        if (r == 0)
            r = SaveInfill(db, t, towerKey, sha1);
        if (r != 0)
            return r;
        // The key is added only after the tower, its extruder and its infill are all stored.
        towerKeys.push_back(towerKey);
    }
    return 0;
}

// Three inserts that depend on each other: the G-code record gives the key under which the
// extruder is stored, and the link row then joins that record to the tower. The link points at the
// G-code record and not at the extruder, which is why loading has to find the extruder by name.
int DAOWipeTowers::SaveExtruder(QSqlDatabase* db, const WipeTowerData* tower, qulonglong towerKey,
                                QCryptographicHash* sha1)
{
    qlonglong gcodeKey = -1;
    int r = DAOGCode::SaveProfile_GCode(*db, -1, -1, towerGCodeRecord(), gcodeKey, sha1);
    if (r != 0)
        return r;
    // A tower without an extruder still gets a record, built from the defaults of ExtruderModel.
    ExtruderModel model = tower->extruder ? extruderModelOf(*tower->extruder) : ExtruderModel();
    model.Name = ExtruderName;
    model.Description.clear();
    model.order = 0;
    // The tower's own layer height replaces the one copied from the extruder. With 0.3 in the
    // extruder and 0.2 in the tower, 0.2 is stored. Name, description and order are overridden in
    // the same way, so these lines must stay after the conversion above.
    model.layerThickness = tower->defaultLayerHeight;
    qlonglong extruderKey = -1;
    r = DAOGCode::SaveProfile_GCodeExtruder(*db, gcodeKey, model, extruderKey, model.retraction, sha1);
    if (r != 0)
        return r;
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("INSERT INTO mapwipetowerextruder(FK_wipetower, FK_gcodeconf) VALUES (:fk_wipetower, "
                             ":fk_gcodeconf )"));
    q.bindValue(QStringLiteral(":fk_wipetower"), key(towerKey));
    q.bindValue(QStringLiteral(":fk_gcodeconf"), DAOKey::bind(gcodeKey));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        DAOLog::line(QStringLiteral("SaveExtruderError"), LogLevel::Error);
        return -1;
    }
    return 0;
}

// Converts the tower's infill into its stored form, inserts that, and links the new key to the
// tower. A failed insert returns before the link row is written, so no link refers to a missing
// infill.
int DAOWipeTowers::SaveInfill(QSqlDatabase* db, const WipeTowerData* tower, qulonglong towerKey,
                              QCryptographicHash* sha1)
{
    DAOInfillModel model;
    // A local integer copy, as infillKind has an enum type; the tower is const and keeps its kind.
    uint32_t kind = tower->infillKind;
    model.SetFromSlicerConfiguration(kind, tower->infill);
    // Set after the conversion so that the fixed name holds whatever the conversion filled in.
    model.base.Name = QStringLiteral("Wipe Tower Infill");
    qlonglong baseKey = -1;
    const int r = DAOInfill::SaveProfile_InsertInfillBase(db, -1, model, baseKey, sha1);
    if (r != 0)
        return r;
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("INSERT INTO mapwipetowerinfill(FK_wipetower, FK_infill) VALUES (:fk_wipetower, :fk_infill )"));
    q.bindValue(QStringLiteral(":fk_wipetower"), key(towerKey));
    q.bindValue(QStringLiteral(":fk_infill"), DAOKey::bind(baseKey));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        DAOLog::line(QStringLiteral("SaveInfillError"), LogLevel::Error);
        return -1;
    }
    return 0;
}

// Pairs instances[i] with towerKeys[i], so both lists must be in the same tower order. An empty
// instance list returns before the table is touched.
int DAOWipeTowers::SaveMeshInstances(QSqlDatabase* db, const std::vector<qulonglong>& towerKeys,
                                     const std::vector<DAOWTMI>& instances, QCryptographicHash* sha1)
{
    if (instances.empty())
        return 0;
    QSqlQuery q(*db);
    q.prepare(QStringLiteral(
        "INSERT INTO wipetowermeshinstance(FK_wipetower, TranslationX, TranslationY, TranslationZ, ScaleX, ScaleY, "
        "ScaleZ, RotationW, RotationX, RotationY, RotationZ, MaterialName) VALUES (:FK_wipetower, :TranslationX, "
        ":TranslationY, :TranslationZ, :ScaleX, :ScaleY, :ScaleZ, :RotationW, :RotationX, :RotationY, :RotationZ, "
        ":MaterialName)"));
    // The loop ends with the shorter list: three instances and two keys write two rows.
    for (size_t i = 0; i < instances.size() && i < towerKeys.size(); ++i) {
        const DAOWTMI& m = instances[i];
        q.bindValue(QStringLiteral(":FK_wipetower"), key(towerKeys[i]));
        // Placeholder and value sit side by side so that one loop can both bind and hash them. The
        // order of the array is the order in which the checksum receives the numbers, so it
        // matters even though binding by name does not depend on it.
        const std::pair<const char*, double> values[] = {
            {":TranslationX", m.TranslationX}, {":TranslationY", m.TranslationY}, {":TranslationZ", m.TranslationZ},
            {":ScaleX", m.ScaleX},             {":ScaleY", m.ScaleY},             {":ScaleZ", m.ScaleZ},
            {":RotationW", m.RotationW},       {":RotationX", m.RotationX},       {":RotationY", m.RotationY},
            {":RotationZ", m.RotationZ}};
        for (const auto& [name, value] : values) {
            q.bindValue(QLatin1String(name), value);
            DAOChecksum::addDouble(sha1, value);
        }
        q.bindValue(QStringLiteral(":MaterialName"), m.MaterialName);
        DAOChecksum::addText(sha1, m.MaterialName);
        if (!q.exec()) {
            DAOLog::statementReport(q);
            return -1;
        }
    }
    return 0;
}

// Rebuilds the towers of one project as heap objects that pass to the caller through towers. A
// project without towers gives two empty lists and 0.
int DAOWipeTowers::LoadProfile(QSqlDatabase* db, qulonglong projectKey, std::vector<WipeTowerData*>& towers,
                               std::vector<qulonglong>& towerKeys)
{
    // Clearing drops the pointers without deleting what they point to, so towers from an earlier
    // load remain the caller's to free.
    towers.clear();
    towerKeys.clear();
    // a file made without the mesh column is read as it is, never changed here
    const QString mesh = hasMeshColumn(db) ? QStringLiteral("mesh") : QStringLiteral("NULL");
    QSqlQuery q(*db);
    // The column expression is either mesh or the literal NULL, so the result has ten columns in
    // both cases and index 9 stays valid.
    q.prepare(QStringLiteral("SELECT width, length, type, tool, printingPhase, defaultLayerHeight, insetsCount, "
                             "reuseCurrentToolForForcedWipeTowers, PK, %1 FROM wipetower WHERE FK_project = :fk_project")
                  .arg(mesh));
    q.bindValue(QStringLiteral(":fk_project"), key(projectKey));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        return -1;
    }
    while (q.next()) {
        auto* t = new WipeTowerData;
        t->width = DAOFinite::number(q.value(0));
        t->length = DAOFinite::number(q.value(1));
        t->rectangular = q.value(2).toInt() == 0;
        t->id.tool = q.value(3).toString().toStdString();
        t->id.printingPhase = q.value(4).toString().toStdString();
        // A NULL turns into an empty string here, whether it was stored for a tower with an empty
        // mesh or selected in place of a missing column.
        t->id.mesh = q.value(9).toString().toStdString();
        // Has to be set before LoadExtruder runs, which passes this height on when it fills in the
        // extruder.
        t->defaultLayerHeight = DAOFinite::number(q.value(5));
        t->insets = q.value(6).toInt();
        t->reuseCurrentTool = q.value(7).toInt() != 0;
        // Handed to the list before the extruder and infill are read, so a tower whose loading
        // fails is still reachable by the caller. In that case towers holds one entry more than
        // towerKeys.
        towers.push_back(t);
        const qulonglong towerKey = static_cast<qulonglong>(q.value(8).toLongLong());
        // The nested loads create their own queries on the same connection; q keeps its place
        // among the tower rows meanwhile.
        int r = LoadExtruder(db, towerKey, t);
        if (r == 0)
            r = LoadInfill(db, towerKey, t);
        if (r != 0)
            return r;
        towerKeys.push_back(towerKey);
    }
    return 0;
}

// Follows the link rows to the G-code record and picks the extruder there by its fixed name. With
// no link row the tower's extruder pointer is left as it was, and the result is still 0.
int DAOWipeTowers::LoadExtruder(QSqlDatabase* db, qulonglong towerKey, WipeTowerData* tower)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT FK_gcodeconf FROM mapwipetowerextruder WHERE FK_wipetower = :fk_wipetower"));
    q.bindValue(QStringLiteral(":fk_wipetower"), key(towerKey));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        return -1;
    }
    while (q.next()) {
        ExtruderModel model;
        const int r = DAOGCode::LoadProfile_GCodeExtrudersByName(*db, q.value(0).toLongLong(), model, ExtruderName,
                                                                 nullptr);
        if (r != 0)
            return r;
        auto* extruder = new GCodeExtruder;
        // The new object is filled in completely before the old one is deleted, and the tower then
        // owns it. Deleting a null pointer does nothing, so the first link needs no special case.
        model.SetExtruderConfiguration(*extruder, tower->defaultLayerHeight);
        delete tower->extruder; // several links: the last one is the tower's
        tower->extruder = extruder;
    }
    return 0;
}

// Works like LoadExtruder, but the link leads directly to the infill record. Without a link row
// the tower keeps the infill and kind it already has.
int DAOWipeTowers::LoadInfill(QSqlDatabase* db, qulonglong towerKey, WipeTowerData* tower)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT FK_infill FROM mapwipetowerinfill WHERE FK_wipetower = :fk_wipetower"));
    q.bindValue(QStringLiteral(":fk_wipetower"), key(towerKey));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        return -1;
    }
    while (q.next()) {
        DAOInfillModel model;
        // The infill loader is given a hash to feed, but loading has no use for the result, so a
        // fresh one is made for each link and dropped.
        QCryptographicHash discarded(QCryptographicHash::Sha1);
        const int r = DAOInfill::LoadProfile_InfillBase(db, q.value(0).toLongLong(), model, &discarded);
        if (r != 0)
            return r;
        // Starts from the tower's present kind and is handed to the model together with the
        // pattern pointer. Both are written back below, so that the kind and the pattern object
        // change together.
        uint32_t kind = tower->infillKind;
        InfillBase2D* pattern = nullptr;
        model.SetSlicerConfiguration(kind, pattern);
        delete tower->infill; // several links: the last one wins
        tower->infill = pattern;
        tower->infillKind = static_cast<InfillKind>(kind);
    }
    return 0;
}

// Collects the instances of all given towers into one flat list, in the order of the keys. A key
// without rows adds nothing and one with several rows adds them all, and the records do not say
// which tower they came from.
int DAOWipeTowers::LoadMeshInstances(QSqlDatabase* db, const std::vector<qulonglong>& towerKeys,
                                     std::vector<DAOWTMI>& instances)
{
    instances.clear();
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT TranslationX, TranslationY, TranslationZ, ScaleX, ScaleY, ScaleZ, RotationW, "
                             "RotationX, RotationY, RotationZ, MaterialName FROM wipetowermeshinstance "
                             "WHERE FK_wipetower = :FK_wipetower"));
    for (qulonglong towerKey : towerKeys) {
        // The statement is prepared once and run again for each key; only this binding changes. A
        // failure part way returns -1 with the instances read so far still in the list.
        q.bindValue(QStringLiteral(":FK_wipetower"), key(towerKey));
        if (!q.exec()) {
            DAOLog::statementReport(q);
            return -1;
        }
        while (q.next()) {
            DAOWTMI m;
            // The indexes follow the SELECT list, and the numbers pass through the same
            // DAOFinite::number conversion as the tower sizes in LoadProfile.
            m.TranslationX = DAOFinite::number(q.value(0));
            m.TranslationY = DAOFinite::number(q.value(1));
            m.TranslationZ = DAOFinite::number(q.value(2));
            m.ScaleX = DAOFinite::number(q.value(3));
            m.ScaleY = DAOFinite::number(q.value(4));
            m.ScaleZ = DAOFinite::number(q.value(5));
            m.RotationW = DAOFinite::number(q.value(6));
            m.RotationX = DAOFinite::number(q.value(7));
            m.RotationY = DAOFinite::number(q.value(8));
            m.RotationZ = DAOFinite::number(q.value(9));
            m.MaterialName = q.value(10).toString();
            instances.push_back(m);
        }
    }
    return 0;
}
