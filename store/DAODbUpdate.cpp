/*
 * Upgrades an SQLite file's schema along a chain of versions and makes numbered backup copies.
 * updateToLast loads the file's version into one record and hands that record, the error flag and
 * the error text to each step in turn. A step compares the record with its own start version,
 * mostly through runStep, which runs its statements with runStatements and lets finishStep write
 * the new version and advance the record, so that the next step matches. Steps open no transaction
 * themselves: updateToLast holds one around the whole chain, and a step called on its own leaves
 * commit and rollback to its caller.
 */
#include "store/DAODbUpdate.h"

#include "store/DAODbVersion.h"
#include "store/DAOLog.h"
#include "store/DAOPrinterMode.h"
#include "store/DAOSchema.h"
#include "store/DAOStats.h"
#include "store/DAOWipeTowers.h"
#include "slicing/gcode/PrintMode.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <limits>
#include <utility>
#include <vector>

// The flag is only ever set here, so the caller clears it beforehand. After a failure backupName
// holds the last name tried, which does not name a usable backup.
void DAODbUpdate::BackupDatabaseFile(const QString& fileName, bool& error, QString& backupName)
{
    backupName = fileName;
    const QFileInfo info(fileName);
    const QString folder = info.dir().absolutePath();
    // baseName ends at the first dot and completeSuffix starts after it, so the number goes in
    // front of all suffixes: /data/my.store.db gives /data/my_0.store.db, then
    // /data/my_1.store.db.
    const QString base = info.baseName();
    const QString suffix = info.completeSuffix();

    for (int n = 0;; ++n) {
        backupName = folder + QLatin1Char('/') + base + QLatin1Char('_') + QString::number(n)
                     + QLatin1Char('.') + suffix;
        // QFile::copy never overwrites, so the name must be free before the copy. Existing backups
        // are kept, and each further call takes the next free number.
        if (!QFile::exists(backupName))
            break;
        // Tested before the loop increments n: at the largest int the search gives up, because one
        // more increment would overflow a signed int.
        if (n == std::numeric_limits<int>::max()) {
            error = true;
            return;
        }
    }

    // Copies the file as it is on disk at this moment; the function opens no database and takes no
    // lock.
    if (!QFile::copy(fileName, backupName)) {
        // a copy is whole or absent: the name was free, so whatever is there now is ours
        if (QFile::exists(backupName))
            QFile::remove(backupName);
        error = true;
    }
}

namespace {

// One SQL statement of a step. The text is a string literal, so nothing owns or frees it, and it
// must stay plain Latin-1 because it is read through QLatin1String.
struct Statement {
    const char* text;
    bool prepared; // prepare then exec, instead of exec(text)
};

// Runs the statements in order and stops at the first failure, appending its three pieces.
bool runStatements(QSqlDatabase* db, const std::vector<Statement>& statements, QString& errorText)
{
    // The order in the list is the order of execution, so a column must be added before an update
    // that fills it. Statements that ran before a failure stay applied until the caller rolls
    // back.
    for (const Statement& s : statements) {
        // A new query for each statement: it is destroyed at the end of the pass, so no earlier
        // statement is still active when the next one changes the schema.
        QSqlQuery query(*db);
        bool ok;
        if (s.prepared) {
            query.prepare(QLatin1String(s.text));
            ok = query.exec();
        } else {
            ok = query.exec(QLatin1String(s.text));
        }
        if (!ok) {
            // Appended rather than assigned, so text the caller already collected is kept. It is
            // taken from this query before the query goes out of scope.
            errorText += DAOLog::statementErrorText(query);
            return false;
        }
    }
    return true;
}

// Writes the target version and moves the chain's record there; a failed write leaves the
// flag set so that the run rolls back.
void finishStep(DAODbVersionData& record, QSqlDatabase* db, bool& error, const char* to)
{
    // The version write gets a record of its own, so the chain's record changes in one place only,
    // after the write has succeeded. Until then it still names the version the file really has.
    DAODbVersionData written;
    DAODbVersion::UpdateVersion(written, db, QLatin1String(to), error);
    if (!error)
        record.version = QLatin1String(to);
}

// The common step: applies only at its start version; stepName, when given, also prints
// the " Error = " line of a failed statement.
void runStep(DAODbVersionData& record, QSqlDatabase* db, bool& error, QString& errorText,
             const char* from, const char* to, const std::vector<Statement>& statements,
             const char* stepName = nullptr)
{
    // A step for another version returns without touching the file, the flag or the text. This
    // lets updateToLast call all steps blindly.
    if (record.version != QLatin1String(from))
        return;
    if (!runStatements(db, statements, errorText)) {
        error = true;
        // Prints all of errorText, including anything the caller had collected before this step,
        // not just the statement that failed.
        if (stepName) // errorText ends with its own newline
            DAOLog::line(QLatin1String(stepName) + QStringLiteral(" Error = ") + errorText, LogLevel::Error);
        return;
    }
    // Reached only when all statements succeeded, so the stored version never runs ahead of the
    // schema within the transaction.
    finishStep(record, db, error, to);
}

// Has to be called before the rollback, since the connection keeps only its last error and a
// further operation may replace it. The three pieces match the layout used for a failed BEGIN.
QString commitErrorText(const QSqlDatabase& db)
{
    return QStringLiteral("COMMIT\n") + db.lastError().databaseText() + QLatin1Char('\n')
           + db.lastError().driverText() + QLatin1Char('\n');
}

} // namespace

// Callers decide by the flag, not by the text: the version load, the version write and the row
// inserts of the first step set the flag without adding anything to errorText here.
void DAODbUpdate::updateToLast(QSqlDatabase* db, bool& error, QString& errorText)
{
    // Cleared at the start because the steps only report failure through it and finishStep reads
    // it after writing the version; a leftover true would look like a failed step.
    error = false;
    // SQLite includes CREATE and ALTER TABLE in transactions, so a rollback also removes new
    // tables and columns along with the changed version.
    if (!db->transaction()) {
        // a transaction already open, or a locked file: nothing has run
        error = true;
        errorText += QStringLiteral("BEGIN\n") + db->lastError().databaseText() + QLatin1Char('\n')
                     + db->lastError().driverText() + QLatin1Char('\n');
        // No rollback on this path: this call opened no transaction, and rolling back could
        // discard work in one that the caller has open.
        return;
    }

    // Read inside the transaction, so the version that selects the steps and the changes made from
    // it belong to one unit.
    DAODbVersionData record;
    DAODbVersion::Load(record, db, error);
    if (error) {
        db->rollback();
        return;
    }

    using Step = void (*)(DAODbVersionData&, QSqlDatabase*, bool&, QString&);
    // Order matters, because the table is walked once and each step starts at the version the
    // previous one ends at. A file at BETA_11 passes eleven steps untouched, then runs the last
    // three: BETA_11 to BETA_12, BETA_13 and R1_1_0. A later schema change needs a new step at the
    // end, since a file already past an existing step never runs it again.
    static const Step steps[] = {
        updateTo_BETA01, updateTo_BETA02, updateTo_BETA03, updateTo_BETA04, updateTo_BETA05,
        updateTo_BETA06, updateTo_BETA07, updateTo_BETA08, updateTo_BETA09, updateTo_BETA10,
        updateTo_BETA11, updateTo_BETA12, updateTo_BETA13, updateTo_R1_1_0,
    };
    for (Step step : steps) {
        // Printed before the step, so it shows the version the step finds. It appears for skipped
        // steps too: a file already at R1_1_0 prints that version fourteen times.
        DAOLog::line(QStringLiteral("updateToLast") + QStringLiteral("version.version = ")
                     + record.version);
        step(record, db, error, errorText);
        if (error) {
            db->rollback();
            return;
        }
    }

    // after the last step: an upgraded file gets the columns of a fresh one
    if (record.version == QLatin1String("R1_1_0")) {
        // Runs on every call that ends at R1_1_0, including for a file that was there from the
        // start, so these three calls must cope with columns and indexes that already exist. They
        // come before the commit and so share the upgrade's transaction.
        DAOWipeTowers::ensureMeshColumn(db);
        DAOStats::ensureIndexes(db);
        DAOSchema::ensureLookupIndexes(db);
    }

    if (!db->commit()) {
        // The text is built before the rollback, while the connection's last error is still the
        // one from the commit.
        errorText += commitErrorText(*db);
        db->rollback();
        error = true;
    }
}

// Written out instead of using runStep, because rows have to be created between the new table and
// the version write. The table links a detailed profile to a printer mode row; each existing
// profile gets a mode row and a link of its own, so three profiles give three of both. Without
// profiles the table stays empty and the version still moves.
void DAODbUpdate::updateTo_BETA01(DAODbVersionData& record, QSqlDatabase* db, bool& error,
                                  QString& errorText)
{
    if (record.version != QLatin1String("BETA_0"))
        return;
    if (!runStatements(db,
                       {{"CREATE TABLE detailedslicerprintermodeconf (PK INTEGER NOT NULL PRIMARY KEY "
                         "AUTOINCREMENT, FK_printermodeconf INTEGER NOT NULL, FK_detailedslicerprofile "
                         "INTEGER NOT NULL)",
                         false}},
                       errorText)) {
        error = true;
        return;
    }

    // Every profile is read before the first insert, so no select is left open.
    std::vector<std::pair<qlonglong, qlonglong>> profiles; // profile key, printer configuration key
    {
        // The inner block ends the query's life, and with it the read, before the inserts below
        // begin.
        QSqlQuery query(*db);
        query.prepare(QStringLiteral("SELECT PK, FK_PRINTERCONF from detailedslicerprofile"));
        if (!query.exec()) {
            errorText += DAOLog::statementErrorText(query);
            error = true;
            return;
        }
        while (query.next())
            profiles.emplace_back(query.value(0).toLongLong(), query.value(1).toLongLong());
    }

    for (const auto& profile : profiles) {
        // Built afresh for each profile with the same values: continuous slices, clearance height
        // 1.0 and clearance 0.0. The row is filed under the profile's own printer configuration.
        DAOPrinterModeConfData mode;
        mode.mode = PrintModeContinuousSlices;
        mode.clearanceHeight = 1.0;
        mode.clearance = 0.0;
        QCryptographicHash hash(QCryptographicHash::Sha1); // not kept
        qlonglong modeKey = -1;
        // The save returns 0 on success and hands back the new row's key in modeKey, which the
        // link below needs; hence this order. Failure stops the step at once, and rows of earlier
        // profiles go with the caller's rollback.
        if (DAOPrinterMode::SaveProfile_PrinterModeConf(*db, profile.second, mode, modeKey, &hash) != 0) {
            error = true;
            return;
        }
        qlonglong linkKey = -1;
        if (DAOPrinterMode::SaveProfile_DetailedSlicerPrinterModeConf(*db, profile.first, modeKey, linkKey)
            != 0) {
            error = true;
            return;
        }
    }
    // Only after the last profile is linked, so a file marked BETA_01 has a link for each profile
    // it held.
    finishStep(record, db, error, "BETA_01");
}

// Adds a restart speed to retraction rows and starts it off as a copy of the retraction speed,
// switched off. A row with retractionSpeed 40 ends with restart speed 40 and the enable flag 0; a
// row with NULL keeps 0 in both.
void DAODbUpdate::updateTo_BETA02(DAODbVersionData& record, QSqlDatabase* db, bool& error,
                                  QString& errorText)
{
    // runStep makes the same test, but the count and the log line around it would otherwise run
    // for files at other versions as well.
    if (record.version != QLatin1String("BETA_01"))
        return;
    // a row without a retraction speed keeps the new column's default: copying its NULL
    // would break the column's NOT NULL and leave the file impossible to upgrade
    qlonglong withoutSpeed = 0;
    {
        // The count serves the log line only. If it fails, withoutSpeed stays 0, the line is left
        // out and the step goes on. The block closes this select before runStep alters the same
        // table.
        QSqlQuery q(*db);
        if (q.exec(QStringLiteral("SELECT count(*) FROM gcodeextruderretractionconf WHERE retractionSpeed IS NULL"))
            && q.next())
            withoutSpeed = q.value(0).toLongLong();
    }
    // SQLite accepts a new NOT NULL column only with a default that is not NULL, which is why both
    // have DEFAULT(0). The update comes last because it writes to both new columns.
    runStep(record, db, error, errorText, "BETA_01", "BETA_02",
            {{"ALTER TABLE gcodeextruderretractionconf ADD enableRetractionRestartSpeed INTEGER NOT NULL "
              "DEFAULT(0) ",
              false},
             {"ALTER TABLE gcodeextruderretractionconf ADD retractionRestartSpeed INTEGER NOT NULL "
              "DEFAULT(0) ",
              false},
             {"UPDATE gcodeextruderretractionconf SET enableRetractionRestartSpeed = 0, "
              "retractionRestartSpeed = retractionSpeed WHERE retractionSpeed IS NOT NULL",
              true}});
    // Says that the step itself succeeded, not that the upgrade was kept: a later step can still
    // fail and roll everything back.
    if (!error && withoutSpeed > 0)
        DAOLog::line(QStringLiteral("updateTo_BETA02 %1 retraction rows without retractionSpeed: "
                                    "retractionRestartSpeed left at its default 0")
                         .arg(withoutSpeed));
}

void DAODbUpdate::updateTo_BETA03(DAODbVersionData& record, QSqlDatabase* db, bool& error,
                                  QString& errorText)
{
    // Existing rows read the default 0. The column has no NOT NULL, so a row may also hold NULL if
    // one is written explicitly.
    runStep(record, db, error, errorText, "BETA_02", "BETA_03",
            {{"ALTER TABLE gcodeconf ADD avoidBurningPrintSurface INTEGER DEFAULT(0) ", false}});
}

void DAODbUpdate::updateTo_BETA04(DAODbVersionData& record, QSqlDatabase* db, bool& error,
                                  QString& errorText)
{
    // Ranges refer to their profile through FK_adaptativeslicerprofile. None of the FK columns has
    // a REFERENCES clause, so SQLite checks no keys and removes no ranges when a profile is
    // deleted; code that deletes has to do it. The first layer key defaults to -1, which matches
    // no automatically assigned key, as those start at 1. FROM and TO are SQL keywords, so _From
    // and _To would need quoting without the underscore.
    runStep(record, db, error, errorText, "BETA_03", "BETA_04",
            {{"CREATE TABLE adaptativesliceprofile (PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
              "FK_printer INTEGER NOT NULL, FK_printerconf INTEGER NOT NULL, Name TEXT NOT NULL, "
              "Description TEXT, Date TEXT NOT NULL, SHA1 TEXT, PK_firstlayer_quickprofile INTEGER NOT "
              "NULL DEFAULT(-1) )",
              false},
             {"CREATE TABLE adaptativesliceprofilerange(PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
              "FK_adaptativeslicerprofile INTEGER NOT NULL, Type INTEGER NOT NULL, _From REAL NOT NULL, "
              "_To REAL NOT NULL, LayerHeight REAL NOT NULL, FK_printer INTEGER NOT NULL, FK_printerconf "
              "INTEGER NOT NULL, FK_quicksliceprofile INTEGER NOT NULL)",
              false}});
}

void DAODbUpdate::updateTo_BETA05(DAODbVersionData& record, QSqlDatabase* db, bool& error,
                                  QString& errorText)
{
    // The presets table is created empty. Existing printers read enableMesh as 0, while the mesh
    // file, material and position have no default and read as NULL.
    runStep(record, db, error, errorText, "BETA_04", "BETA_05",
            {{"CREATE TABLE viewerpresets(PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, Zoom_inc REAL "
              "NOT NULL, Translate_inc REAL NOT NULL, Rotate_inc REAL NOT NULL, Scale_inc REAL NOT NULL, "
              "moveJob_Scale_Inc REAL NOT NULL, moveJob_Translate_Inc REAL NOT NULL, moveJob_Rotate_Inc "
              "REAL NOT NULL, moveJob_GRotate_Inc REAL NOT NULL, moveJob_GTranslate_Inc REAL NOT NULL, "
              "moveJob_GScale_Inc REAL NOT NULL, Name TEXT NOT NULL, Description TEXT, Strafing_inc REAL "
              "NOT NULL)",
              false},
             {"ALTER TABLE PrinterCore ADD enableMesh INTEGER DEFAULT(0)", false},
             {"ALTER TABLE PrinterCore ADD meshFile TEXT", false},
             {"ALTER TABLE PrinterCore ADD meshMaterial TEXT", false},
             {"ALTER TABLE PrinterCore ADD meshPositionX REAL", false},
             {"ALTER TABLE PrinterCore ADD meshPositionY REAL", false},
             {"ALTER TABLE PrinterCore ADD meshPositionZ REAL", false}});
}

void DAODbUpdate::updateTo_BETA06(DAODbVersionData& record, QSqlDatabase* db, bool& error,
                                  QString& errorText)
{
    // SQLite adds one column per ALTER TABLE, hence the long list. The columns form pairs of a has
    // flag and a value: in existing rows the flag is 0 and the value NULL, so a 0 read from the
    // value does not mean that 0 was stored.
    runStep(record, db, error, errorText, "BETA_05", "BETA_06",
            {{"ALTER TABLE gcodeextruderconf ADD hasXJerk INTEGER DEFAULT(0)", false},
             {"ALTER TABLE gcodeextruderconf ADD hasYJerk INTEGER DEFAULT(0)", false},
             {"ALTER TABLE gcodeextruderconf ADD hasZJerk INTEGER DEFAULT(0)", false},
             {"ALTER TABLE gcodeextruderconf ADD hasEJerk INTEGER DEFAULT(0)", false},
             {"ALTER TABLE gcodeextruderconf ADD hasJunctionDeviation INTEGER DEFAULT(0)", false},
             {"ALTER TABLE gcodeextruderconf ADD hasFan INTEGER DEFAULT(0)", false},
             {"ALTER TABLE gcodeextruderconf ADD XJerk REAL", false},
             {"ALTER TABLE gcodeextruderconf ADD YJerk REAL", false},
             {"ALTER TABLE gcodeextruderconf ADD ZJerk REAL", false},
             {"ALTER TABLE gcodeextruderconf ADD EJerk REAL", false},
             {"ALTER TABLE gcodeextruderconf ADD JunctionDeviation REAL", false},
             {"ALTER TABLE gcodeextruderconf ADD fanSpeed REAL", false},
             {"ALTER TABLE gcodeextruderconf ADD hasPrintAcceleration INTEGER DEFAULT(0)", false},
             {"ALTER TABLE gcodeextruderconf ADD hasRetractAcceleration INTEGER DEFAULT(0)", false},
             {"ALTER TABLE gcodeextruderconf ADD hasTravelAcceleration INTEGER DEFAULT(0)", false},
             {"ALTER TABLE gcodeextruderconf ADD printAcceleration REAL", false},
             {"ALTER TABLE gcodeextruderconf ADD retractAcceleration REAL", false},
             {"ALTER TABLE gcodeextruderconf ADD travelAcceleration REAL", false}});
}

void DAODbUpdate::updateTo_BETA07(DAODbVersionData& record, QSqlDatabase* db, bool& error,
                                  QString& errorText)
{
    runStep(record, db, error, errorText, "BETA_06", "BETA_07",
            {{"ALTER TABLE gcodeconf ADD hasIndividualObjects INTEGER DEFAULT(0)", false}});
}

void DAODbUpdate::updateTo_BETA08(DAODbVersionData& record, QSqlDatabase* db, bool& error,
                                  QString& errorText)
{
    // Unlike the pairs of the BETA_06 step, the values here default to 0 too, so existing travel
    // rows read 0 and not NULL in all six columns.
    runStep(record, db, error, errorText, "BETA_07", "BETA_08",
            {{"ALTER TABLE travelconf ADD hasHelicoidalLayerChange INTEGER DEFAULT(0)", false},
             {"ALTER TABLE travelconf ADD helicoidalDistance REAL DEFAULT(0)", false},
             {"ALTER TABLE travelconf ADD hasHelicoidalOffset INTEGER DEFAULT(0)", false},
             {"ALTER TABLE travelconf ADD helicoidalOffset REAL DEFAULT(0)", false},
             {"ALTER TABLE travelconf ADD hasHelicoidalOverrideSpeed INTEGER DEFAULT(0)", false},
             {"ALTER TABLE travelconf ADD helicoidalXYSpeed REAL DEFAULT(0)", false}});
}

void DAODbUpdate::updateTo_BETA09(DAODbVersionData& record, QSqlDatabase* db, bool& error,
                                  QString& errorText)
{
    // Relies on nothing but the travelconf table; existing rows, including those that got their
    // helicoidal columns one step earlier, read mode 0.
    runStep(record, db, error, errorText, "BETA_08", "BETA_09",
            {{"ALTER TABLE travelconf ADD helicoidalMode INTEGER DEFAULT(0)", false}});
}

void DAODbUpdate::updateTo_BETA10(DAODbVersionData& record, QSqlDatabase* db, bool& error,
                                  QString& errorText)
{
    // Existing detailed profiles read an offset of 0.0 on all three axes.
    runStep(record, db, error, errorText, "BETA_09", "BETA_10",
            {{"ALTER TABLE detailedslicerprofile ADD homeOffsetX REAL DEFAULT(0.0)", false},
             {"ALTER TABLE detailedslicerprofile ADD homeOffsetY REAL DEFAULT(0.0)", false},
             {"ALTER TABLE detailedslicerprofile ADD homeOffsetZ REAL DEFAULT(0.0)", false}});
}

void DAODbUpdate::updateTo_BETA11(DAODbVersionData& record, QSqlDatabase* db, bool& error,
                                  QString& errorText)
{
    // The update has to follow the ALTER that creates its column; afterwards every existing row
    // holds 0.0.
    runStep(record, db, error, errorText, "BETA_10", "BETA_11",
            {{"ALTER TABLE insetextrusionwidthconf ADD extrusionOverlap REAL DEFAULT(0.0)", false},
             {"UPDATE insetextrusionwidthconf SET extrusionOverlap = 0.0", false}});
}

void DAODbUpdate::updateTo_BETA12(DAODbVersionData& record, QSqlDatabase* db, bool& error,
                                  QString& errorText)
{
    // Indexes the columns that point to a parent row, so finding the children of a key needs no
    // full table scan; no row changes. There is no IF NOT EXISTS: an index name already in the
    // file, or a table that is absent, fails the statement and with it the whole upgrade. SQLite
    // keeps index names unique across the database, not per table, so a new entry needs an unused
    // name.
    runStep(record, db, error, errorText, "BETA_11", "BETA_12",
            {
                {"CREATE INDEX fk_gcodeconf_gcodeextruderconf ON gcodeextruderconf (FK_gcodeconf)", false},
                {"CREATE INDEX fk_gcodeextruderretractionconf ON gcodeextruderretractionconf "
                 "(FK_gcodeextruderconf)",
                 false},
                {"CREATE INDEX fk_printerconf_coolingconf ON coolingconf (FK_printerconf)", false},
                {"CREATE INDEX fk_extruder_gcodeextruderretraction ON gcodeextruderretractionconf "
                 "(FK_gcodeextruderconf)",
                 false},
                {"CREATE INDEX fk_infill_concentric ON concentricinfillconf (FK_infillbaseconf)", false},
                {"CREATE INDEX fk_infill_hex ON hexinfillconf (FK_infillbaseconf)", false},
                {"CREATE INDEX fk_printerconf_infillbase ON infillbaseconf (FK_printerconf)", false},
                {"CREATE INDEX fk_infill_line ON lineinfillconf (FK_infillbaseconf)", false},
                {"CREATE INDEX fk_infill_grid ON gridinfillconf (FK_infillbaseconf)", false},
                {"CREATE INDEX fk_infill_roundzigzag ON roundzigzaginfillconf (FK_infillbaseconf)", false},
                {"CREATE INDEX fk_infill_stronghex ON stronghexinfillconf (FK_infillbaseconf)", false},
                {"CREATE INDEX fk_infill_zigzag ON zigzaginfillconf (FK_infillbaseconf)", false},
                {"CREATE INDEX fk_infill_triangle ON triangleinfillconf (FK_infillbaseconf)", false},
                {"CREATE INDEX fk_printerconf_travelcompconf ON travelcomputationconf (FK_printerconf)", false},
                {"CREATE INDEX fk_travelcompcf_travelconf ON travelconf (FK_travelcomputation)", false},
                {"CREATE INDEX fk_travelcompconf_travelorder ON travelorderconf (FK_travelcomputationconf)",
                 false},
                {"CREATE INDEX fk_gcode_gcodegpx ON gcodegpx (FK_gcodeconf)", false},
                {"CREATE INDEX fk_gcode_gcodepostprocess ON gcodepostprocess (FK_gcodeconf)", false},
                {"CREATE INDEX fk_printerconf_gcodeconf ON gcodeconf (FK_printerconf)", false},
                {"CREATE INDEX fk_printerconf_brim ON brimconf (FK_printerconf)", false},
                {"CREATE INDEX fk_printerconf_inset ON insetconf (FK_printerconf)", false},
                {"CREATE INDEX fk_inset_extrusionwidth ON insetextrusionwidthconf (FK_insetconf)", false},
                {"CREATE INDEX fk_printerconf_polygon ON polygonConf (FK_printerconf)", false},
                {"CREATE INDEX fk_printerconf_printermode ON printermodeconf (FK_printerconf)", false},
                {"CREATE INDEX fk_printerconf_raft ON raftconf (FK_printerconf)", false},
                {"CREATE INDEX fk_printerconf_skin ON skinconf (FK_printerconf)", false},
                {"CREATE INDEX fk_printerconf_skirt ON skirtconf (FK_printerconf)", false},
                {"CREATE INDEX fk_printerconf_slicer ON slicerconf (FK_printerconf)", false},
                {"CREATE INDEX fk_printerconf_support ON supportconf (FK_printerconf)", false},
                {"CREATE INDEX fk_support_bedbottom ON bedbottomsupportconf (fk_supportconf)", false},
                {"CREATE INDEX fk_support_bedconicbottom ON bedconicbottomsupportconf (fk_supportconf)", false},
                {"CREATE INDEX fk_support_bedpillar ON bedpillarsupportconf (fk_supportconf)", false},
                {"CREATE INDEX fk_support_bedtop ON bedtopsupportconf (fk_supportconf)", false},
                {"CREATE INDEX fk_support_objbottom ON objbottomsupportconf (fk_supportconf)", false},
                {"CREATE INDEX fk_support_objconicbottom ON objconicbottomsupportconf (fk_supportconf)", false},
                {"CREATE INDEX fk_support_objpillar ON objpillarsupportconf (fk_supportconf)", false},
                {"CREATE INDEX fk_support_objtop ON objtopsupportconf (fk_supportconf)", false},
            },
            "updateTo_BETA12");
}

void DAODbUpdate::updateTo_BETA13(DAODbVersionData& record, QSqlDatabase* db, bool& error,
                                  QString& errorText)
{
    // Existing rows are sorted by name. All start at the default 0, then rows named DetailedSlice
    // become 1. SQL text comparison with = is case-sensitive in SQLite by default, so a row with
    // any other spelling or name stays at 0. Table names ignore case, so insetConf is the table
    // indexed as insetconf in the step before.
    runStep(record, db, error, errorText, "BETA_12", "BETA_13",
            {{"ALTER TABLE insetConf ADD advancedInset INTEGER DEFAULT (0)", false},
             {"UPDATE insetConf SET advancedInset = 0 WHERE Name = 'QuickSlice'", false},
             {"UPDATE insetConf SET advancedInset = 1 WHERE Name = 'DetailedSlice'", false}},
            "updateTo_BETA13");
}

// Changes the version only, no tables. The unused text parameter remains because the step table in
// updateToLast needs one signature for all. The additions belonging to R1_1_0 run after the loop
// there and not here, since this step is skipped for files already at that version.
void DAODbUpdate::updateTo_R1_1_0(DAODbVersionData& record, QSqlDatabase* db, bool& error,
                                  QString& /*errorText*/)
{
    if (record.version != QLatin1String("BETA_13"))
        return;
    finishStep(record, db, error, "R1_1_0");
}
