/*
 * Takes a database back to the oldest schema, brings it forward step by step and turns its state
 * into text for comparison. makeBeta0 runs undoStatements and then adds sample rows; advanceTo
 * runs the DAODbUpdate steps on the same file and checks each against upgradeVersions.
 * schemaSignature and dump each give one string, so two states can be compared as plain text. The
 * order of calls matters: advanceTo begins its record at BETA_0 without reading the file, so the
 * file must already be in that state.
 */
#pragma once

// Older database files for the upgrade tests: the current schema with the upgrade undone.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include "store/DAODbUpdate.h"
#include "store/DAODbVersion.h"
#include "tests/store/StoreFixtures.h"

namespace storetest {

// The upgrade's versions in order: kVersions[i] is the start of step i + 1.
inline const QStringList& upgradeVersions()
{
    // Fifteen versions for the fourteen steps in advanceTo. The list has to stay one entry longer
    // than the step table and in the same order, because the step at index i is checked against
    // entry i + 1.
    static const QStringList v = {"BETA_0",  "BETA_01", "BETA_02", "BETA_03", "BETA_04",
                                  "BETA_05", "BETA_06", "BETA_07", "BETA_08", "BETA_09",
                                  "BETA_10", "BETA_11", "BETA_12", "BETA_13", "R1_1_0"};
    return v;
}

// Undoes the upgrade in reverse, written out here independently of the upgrade code:
// dropped indexes, columns and tables.
inline QStringList undoStatements()
{
    // The list runs front to back, newest change first. SQLite refuses DROP COLUMN while an index
    // still uses the column, so an index on a column dropped here has to go earlier in the list.
    // Each name must exist in the current schema, since one failing statement makes makeBeta0 give
    // up.
    QStringList s;
    s << "ALTER TABLE wipetower DROP COLUMN mesh"; // older files came without it
    for (const char* index : {"statsidx_core", "statsidx_project", "statsidx_slices",
                              "statsidx_totals", "statsidx_extruders", "statsidx_details"})
        s << QString("DROP INDEX %1").arg(index); // nor these
    for (const char* index :
         {"lookupidx_gridsupportconf_pillars", "lookupidx_meshinstance_gridsupportconf", "lookupidx_meshconf_meshinstance",
          "lookupidx_project_meshconf", "lookupidx_project_camera", "lookupidx_project_group", "lookupidx_group_meshinstance",
          "lookupidx_project_meshconfigurations", "lookupidx_meshconfigurations_entry", "lookupidx_project_wipetower",
          "lookupidx_wipetower_extruder", "lookupidx_wipetower_infill", "lookupidx_wipetower_meshinstance",
          "lookupidx_quickslicer_firstlayer", "lookupidx_quickslicer_slicer", "lookupidx_quickslicer_printermode",
          "lookupidx_detailedslicer_printermode", "lookupidx_detailedslicer_slicer", "lookupidx_detailedslicer_defaultextruder",
          "lookupidx_adaptative_range"})
        s << QString("DROP INDEX %1").arg(index); // nor the owner lookups
    s << "ALTER TABLE insetConf DROP COLUMN advancedInset";
    for (const char* index :
         {"fk_gcodeconf_gcodeextruderconf", "fk_gcodeextruderretractionconf", "fk_printerconf_coolingconf",
          "fk_extruder_gcodeextruderretraction", "fk_infill_concentric", "fk_infill_hex",
          "fk_printerconf_infillbase", "fk_infill_line", "fk_infill_grid", "fk_infill_roundzigzag",
          "fk_infill_stronghex", "fk_infill_zigzag", "fk_infill_triangle", "fk_printerconf_travelcompconf",
          "fk_travelcompcf_travelconf", "fk_travelcompconf_travelorder", "fk_gcode_gcodegpx",
          "fk_gcode_gcodepostprocess", "fk_printerconf_gcodeconf", "fk_printerconf_brim",
          "fk_printerconf_inset", "fk_inset_extrusionwidth", "fk_printerconf_polygon",
          "fk_printerconf_printermode", "fk_printerconf_raft", "fk_printerconf_skin",
          "fk_printerconf_skirt", "fk_printerconf_slicer", "fk_printerconf_support",
          "fk_support_bedbottom", "fk_support_bedconicbottom", "fk_support_bedpillar",
          "fk_support_bedtop", "fk_support_objbottom", "fk_support_objconicbottom",
          "fk_support_objpillar", "fk_support_objtop"})
        s << QString("DROP INDEX %1").arg(index);
    s << "ALTER TABLE insetextrusionwidthconf DROP COLUMN extrusionOverlap";
    for (const char* c : {"homeOffsetX", "homeOffsetY", "homeOffsetZ"})
        s << QString("ALTER TABLE detailedslicerprofile DROP COLUMN %1").arg(c);
    s << "ALTER TABLE travelconf DROP COLUMN helicoidalMode";
    for (const char* c : {"hasHelicoidalLayerChange", "helicoidalDistance", "hasHelicoidalOffset",
                          "helicoidalOffset", "hasHelicoidalOverrideSpeed", "helicoidalXYSpeed"})
        s << QString("ALTER TABLE travelconf DROP COLUMN %1").arg(c);
    s << "ALTER TABLE gcodeconf DROP COLUMN hasIndividualObjects";
    for (const char* c : {"hasXJerk", "hasYJerk", "hasZJerk", "hasEJerk", "hasJunctionDeviation", "hasFan",
                          "XJerk", "YJerk", "ZJerk", "EJerk", "JunctionDeviation", "fanSpeed",
                          "hasPrintAcceleration", "hasRetractAcceleration", "hasTravelAcceleration",
                          "printAcceleration", "retractAcceleration", "travelAcceleration"})
        s << QString("ALTER TABLE gcodeextruderconf DROP COLUMN %1").arg(c);
    s << "DROP TABLE viewerpresets";
    for (const char* c : {"enableMesh", "meshFile", "meshMaterial", "meshPositionX", "meshPositionY",
                          "meshPositionZ"})
        s << QString("ALTER TABLE PrinterCore DROP COLUMN %1").arg(c);
    // SQLite drops a table's indexes along with the table, so a DROP INDEX for an index on one of
    // these tables would fail if it came after this line.
    s << "DROP TABLE adaptativesliceprofile" << "DROP TABLE adaptativesliceprofilerange";
    s << "ALTER TABLE gcodeconf DROP COLUMN avoidBurningPrintSurface";
    s << "ALTER TABLE gcodeextruderretractionconf DROP COLUMN enableRetractionRestartSpeed"
      << "ALTER TABLE gcodeextruderretractionconf DROP COLUMN retractionRestartSpeed";
    s << "DROP TABLE detailedslicerprintermodeconf";
    return s;
}

// Turns a fresh database into a "BETA_0" file with rows for every migration; empty on
// success, else the statement that failed.
inline QString makeBeta0(QSqlDatabase* db)
{
    QStringList s = undoStatements();
    // The rows go in after the undo, so these statements can name only columns the old schema has.
    // The two profiles carry different keys, 5 and 9, and the two retraction rows different
    // speeds, 30 and 45, so a migration that mixed up rows would show.
    s << "UPDATE DbVersion SET Version = 'BETA_0'"
      << "INSERT INTO detailedslicerprofile (Name, FK_printerconf) VALUES ('first', 5)"
      << "INSERT INTO detailedslicerprofile (Name, FK_printerconf) VALUES ('second', 9)"
      << "INSERT INTO gcodeextruderretractionconf (enabled, retractionSpeed, FK_gcodeextruderconf) "
         "VALUES (1, 30, 1)"
      << "INSERT INTO gcodeextruderretractionconf (enabled, retractionSpeed, FK_gcodeextruderconf) "
         "VALUES (0, 45, 2)";
    // Foreign key for the width rows, counted along with the names instead of read back. It
    // matches only if insetConf starts empty and numbers its keys from 1: QuickSlice 1,
    // DetailedSlice 2, Other 3.
    int inset = 0;
    for (const char* name : {"QuickSlice", "DetailedSlice", "Other"}) {
        ++inset;
        s << QString("INSERT INTO insetConf (Name, count) VALUES ('%1', 2)").arg(name);
        // The column name is quoted because ORDER is an SQL keyword.
        s << QString("INSERT INTO insetextrusionwidthconf (\"order\", extrusionWidth, FK_insetconf) "
                     "VALUES (0, 0.4, %1)").arg(inset);
    }
    // Schema changes in SQLite are transactional too. A statement that fails halfway therefore
    // takes back the drops before it, and the file keeps the current schema instead of a mixture.
    db->transaction();
    for (const QString& statement : s)
        if (!exec(db, statement)) {
            db->rollback();
            return statement;
        }
    db->commit();
    return QString();
}

// Runs the steps one by one from "BETA_0" until the file is at upgradeVersions()[index].
inline bool advanceTo(QSqlDatabase* db, int index)
{
    using Step = void (*)(DAODbVersionData&, QSqlDatabase*, bool&, QString&);
    // Index 0 ends at BETA_01 and index 13 at R1_1_0. The index argument must lie between 0 and
    // 14: 0 runs nothing and returns true, 3 runs three steps and ends at BETA_03, 14 runs them
    // all.
    static const Step steps[] = {
        DAODbUpdate::updateTo_BETA01, DAODbUpdate::updateTo_BETA02, DAODbUpdate::updateTo_BETA03,
        DAODbUpdate::updateTo_BETA04, DAODbUpdate::updateTo_BETA05, DAODbUpdate::updateTo_BETA06,
        DAODbUpdate::updateTo_BETA07, DAODbUpdate::updateTo_BETA08, DAODbUpdate::updateTo_BETA09,
        DAODbUpdate::updateTo_BETA10, DAODbUpdate::updateTo_BETA11, DAODbUpdate::updateTo_BETA12,
        DAODbUpdate::updateTo_BETA13, DAODbUpdate::updateTo_R1_1_0,
    };
    // One record is handed through all the steps, so each step sees the version the step before it
    // left there.
    DAODbVersionData record;
    record.version = "BETA_0";
    bool error = false;
    QString text;
    for (int i = 0; i < index; ++i) {
        steps[i](record, db, error, text);
        // A step has to pass both checks: one that reports no error but leaves another version in
        // the record also ends the run. The file then stays as that step left it, and the error
        // text is not passed on.
        if (error || record.version != upgradeVersions()[i + 1])
            return false;
    }
    return true;
}

// The schema as SQLite describes it: objects sorted by type and name (re-created objects
// move in sqlite_master), each table's columns and each index's columns in order.
inline QString schemaSignature(QSqlDatabase* db)
{
    // The SQL text is left out, so two schemas whose CREATE statements are only written
    // differently still compare equal. The owning table's name is lowercased for the same reason,
    // while an object's own name keeps its case.
    QString out;
    QStringList tables, indexes;
    QSqlQuery q(*db);
    q.exec("SELECT type, name, tbl_name FROM sqlite_master ORDER BY type, name");
    while (q.next()) {
        out += q.value(0).toString() + " " + q.value(1).toString() + " " + q.value(2).toString().toLower()
               + "\n";
        if (q.value(0).toString() == "table")
            tables << q.value(1).toString();
        else if (q.value(0).toString() == "index")
            indexes << q.value(1).toString();
    }
    for (const QString& t : tables) {
        QSqlQuery c(*db);
        // Value 5 is the column's place in the primary key, counted from 1, and 0 for a column
        // outside it. Value 0 is the column's position, so a reordered table gives a different
        // signature.
        c.exec(QString("PRAGMA table_info(\"%1\")").arg(t));
        while (c.next())
            out += t + ": " + c.value(0).toString() + " " + c.value(1).toString() + " " + c.value(2).toString()
                   + " notnull=" + c.value(3).toString() + " default=" + c.value(4).toString()
                   + " pk=" + c.value(5).toString() + "\n";
    }
    for (const QString& i : indexes) {
        QSqlQuery c(*db);
        // Value 1, the column's number within the table, is skipped, because the table part above
        // already records the column order.
        c.exec(QString("PRAGMA index_info(\"%1\")").arg(i));
        while (c.next())
            out += i + ": " + c.value(0).toString() + " " + c.value(2).toString() + "\n";
    }
    return out;
}

// Everything in the main schema: sqlite_master with its SQL, then every row of every table.
inline QString dump(QSqlDatabase* db)
{
    QString out;
    QStringList tables;
    QSqlQuery q(*db);
    // Unlike schemaSignature this keeps the SQL text, so even a table re-created with the same
    // columns but other wording counts as a change. The main prefix keeps temporary objects out of
    // the result.
    q.exec("SELECT type, name, tbl_name, sql FROM main.sqlite_master ORDER BY type, name");
    while (q.next()) {
        out += q.value(0).toString() + "|" + q.value(1).toString() + "|" + q.value(2).toString() + "|"
               + q.value(3).toString() + "\n";
        if (q.value(0).toString() == "table")
            tables << q.value(1).toString();
    }
    for (const QString& t : tables) {
        QSqlQuery r(*db);
        // Sorting by rowid makes the row order repeatable, so equal contents give equal text. It
        // needs tables that have a rowid.
        r.exec(QString("SELECT * FROM main.\"%1\" ORDER BY rowid").arg(t));
        while (r.next()) {
            out += t + ":";
            // NULL is spelled out because toString would turn it into an empty string, just like a
            // stored empty text.
            for (int i = 0; i < r.record().count(); ++i)
                out += " " + (r.value(i).isNull() ? QString("NULL") : r.value(i).toString());
            out += "\n";
        }
    }
    return out;
}

// Reads the version from the file itself, whereas advanceTo checks the one in the record.
inline QString versionOf(QSqlDatabase* db)
{
    return scalar(db, "SELECT Version FROM DbVersion").toString();
}

} // namespace storetest
