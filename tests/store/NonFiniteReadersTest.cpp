// Stored nan, inf and texts that are no number: every reader that meets one fails with a report instead of handing the
// value on to a job.
#include <gtest/gtest.h>

#include <functional>

#include <QCryptographicHash>
#include <QSqlQuery>

#include "slicing/travel/ExtruderModel.h"
#include "store/DAOBrim.h"
#include "store/DAOGCode.h"
#include "store/DAOInset.h"
#include "store/DAOLog.h"
#include "store/DAOPolygon.h"
#include "store/DAOPrinterMode.h"
#include "store/DAOQuickSlicer.h"
#include "store/DAORaft.h"
#include "store/DAOSkirt.h"
#include "store/DAOTConf.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;

// Runs every reader through the same steps: a readable row loads, each bad value in one column
// fails with a report, and a plain number loads again. The cases share one database and run in
// order, and some need rows left by earlier ones.
TEST(NonFiniteReaders, AStoredNanInfOrTextFailsTheLoadWithAReport)
{
    TestDatabase file("non-finite");
    ASSERT_TRUE(file.ok) << file.error.toStdString();
    QSqlDatabase* db = file.db();
    // One reader with the row it needs and the column to spoil. To cover another reader, add an
    // entry here; the loop below needs no change.
    struct Case {
        const char* reader;
        const char* row;     // a readable row with key 90
        const char* table;   // the column made non-finite in it
        const char* column;
        // Returns the reader's own result, 0 for success and -1 for failure. It is called eight
        // times per case, so each closure declares fresh targets and must not depend on what an
        // earlier call left behind.
        std::function<int()> load;
    };
    // Shared by the readers that take a hash and fed by load after load. Its digest is never
    // compared, so what piles up in it does not matter.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const Case cases[] = {
        {"inset", "INSERT INTO insetconf(PK, Name, count, cleanupMinimumLength, cleanupMinimumArea, miterLimit, "
                  "advancedInset) VALUES (90, 'i', 1, 0, 0, 2.5, 0)",
         "insetconf", "miterLimit",
         [&] {
             // The row says count 1, but no entry belongs to section 90. The load still succeeds
             // on the good value, so the result depends on the section row alone.
             DAOInsetConfData r;
             return DAOInset::LoadProfile_Inset(db, 90, r, &hash);
         }},
        {"inset widths", "INSERT INTO insetextrusionwidthconf(\"order\", extrusionWidth, extrusionOverlap, "
                         "FK_insetconf) VALUES (0, 0.4, 0.1, 91)",
         "insetextrusionwidthconf", "extrusionWidth",
         [&] {
             QList<DAOInsetEWConfData> widths;
             // Here 91 is the owner key in FK_insetconf, not the key of the entry row.
             return DAOInset::LoadProfile_InsetEWConf(db, 91, widths);
         }},
        {"polygon", "INSERT INTO polygonConf(PK, Name, debug, cleanDistance, performPolygonsUnion, keepShellOnly) "
                    "VALUES (90, 'p', 0, 10, 0, 0)",
         "polygonConf", "cleanDistance",
         [&] {
             DAOPolygonConfData r;
             return DAOPolygon::LoadProfile_Polygon(db, 90, r, &hash);
         }},
        {"print mode", "INSERT INTO printermodeconf(PK, mode, clearanceHeight, clearance) VALUES (90, 1, 20, 5)",
         "printermodeconf", "clearance",
         [&] {
             DAOPrinterModeConfData r;
             // Needed by the call but not checked: the loop judges a reader by its return value
             // and its report.
             bool found = false;
             return DAOPrinterMode::LoadProfile_PrinterModeConf(*db, 90, r, found);
         }},
        {"quick profile", "INSERT INTO quickslicerprofile(PK, name, nozzleDiameter, allPrintSpeed, infillPercentage) "
                          "VALUES (90, 'q', 0.4, 30, 20)",
         "quickslicerprofile", "nozzleDiameter",
         [&] {
             DAOQuickProfileData r;
             bool found = false;
             return DAOQuickSlicer::LoadProfile_QuickSlice(*db, 90, r, found);
         }},
        {"quick first layer", "INSERT INTO quickslicerfirstlayer(PK_quickslicerprofile, layerIncrement, extruderFlow, "
                              "bedTemperature) VALUES (90, 0.2, 1, 60)",
         "quickslicerfirstlayer", "bedTemperature",
         [&] {
             DAOQuickFirstLayerData r;
             bool found = false;
             return DAOQuickSlicer::LoadProfile_QuickSlicerFirstLayer(*db, 90, r, found);
         }},
        {"time estimate", "INSERT INTO gcodetimeeval(PK, MinimumPlannerSpeed, Acceleration) VALUES (90, 0.05, 3000)",
         "gcodetimeeval", "Acceleration",
         [&] {
             double values[14] = {};
             return DAOGCode::LoadProfile_TimeEval(*db, 90, values);
         }},
        {"g-code section", "INSERT INTO gcodeconf(PK, Name, platerTemperature, fanSpeed) VALUES (90, 'g', 60, 100)",
         "gcodeconf", "platerTemperature",
         [&] {
             DAOGCodeConfData r;
             qlonglong timeEval = 0;
             bool ok = false;
             return DAOGCode::LoadProfile_GCode(*db, 90, r, timeEval, ok);
         }},
        {"retraction", "INSERT INTO gcodeextruderretractionconf(PK, enabled, liftZ, FK_gcodeextruderconf) "
                       "VALUES (93, 1, 0.2, 92)",
         "gcodeextruderretractionconf", "liftZ",
         [&] {
             RetractionModel r;
             // Selects by the owning extruder 92, while the row's own key is 93. The next case
             // inserts the extruder with that key, so this row then becomes its retraction.
             return DAOGCode::LoadProfile_GCodeExtruderRetraction(*db, 92, r);
         }},
        {"extruder", "INSERT INTO gcodeextruderconf(PK, Name, temperature, FK_gcodeconf) VALUES (92, 'e', 210, 91)",
         "gcodeextruderconf", "temperature",
         [&] {
             // with the retraction row of the case before
             QList<ExtruderModel> models;
             // Loads the extruders of g-code section 91 together with their retraction rows. It
             // can succeed only because the case before ended by setting liftZ back to a plain 1;
             // a bad value left there would fail this load for the wrong reason.
             return DAOGCode::LoadProfile_GCodeExtruders(*db, 91, models, QString(), &hash);
         }},
        // the skirt and brim rows begin alike; one column of the shared part and one of each own part
        {"skirt distance", "INSERT INTO skirtconf(PK, Name, distance, extrusionWidth, perimeters, slices, "
                           "simplificationDistance, minimumLength) VALUES (90, 's', 3, 0.4, 1, 1, 0.1, 2)",
         "skirtconf", "distance",
         [&] {
             // Targets for the reader, which hands back each column through a pointer. They are
             // local to the closure, so every load starts from the same zeros.
             QString name, description;
             double distance = 0, width = 0, simplification = 0, length = 0;
             int perimeters = 0, slices = 0, additional = 0;
             bool simplify = false, debug = false;
             return DAOSkirt::LoadProfile_Skirt(db, true, 90, &name, &description, &distance, &width, &perimeters,
                                                &slices, &additional, &simplify, &simplification, &length, &debug);
         }},
        {"skirt minimum length", "UPDATE skirtconf SET minimumLength = 2 WHERE PK = 90", "skirtconf", "minimumLength",
         [&] {
             // This case inserts nothing. Its row statement updates skirt 90 from the case before,
             // so it has to stay directly after that one or at least later. The distance was set
             // back to 1 there, which leaves minimumLength as the only bad value.
             QString name, description;
             double distance = 0, width = 0, simplification = 0, length = 0;
             int perimeters = 0, slices = 0, additional = 0;
             bool simplify = false, debug = false;
             return DAOSkirt::LoadProfile_Skirt(db, true, 90, &name, &description, &distance, &width, &perimeters,
                                                &slices, &additional, &simplify, &simplification, &length, &debug);
         }},
        {"brim", "INSERT INTO brimconf(PK, Name, distance, extrusionWidth, perimeters, slices) "
                 "VALUES (90, 'b', 0, 0.4, 5, 1)",
         "brimconf", "extrusionWidth",
         [&] {
             // The brim call has no simplification or minimum length targets, so its list is
             // shorter than the skirt's.
             QString name, description;
             double distance = 0, width = 0;
             int perimeters = 0, slices = 0, additional = 0;
             bool debug = false;
             return DAOBrim::LoadProfile_Brim(db, true, 90, &name, &description, &distance, &width, &perimeters,
                                              &slices, &additional, &debug);
         }},
        {"raft", "INSERT INTO raftconf(PK, Name, distance, separation, thinSliceHeight, thickSliceHeight) "
                 "VALUES (90, 'r', 3, 0.1, 0.2, 0.3)",
         "raftconf", "separation",
         [&] {
             QString name, description;
             double distance = 0, length = 0, area = 0, separation = 0, thin = 0, thick = 0;
             int perimeters = 0, slices = 0, additional = 0, thinSlices = 0, thickSlices = 0;
             bool debug = false;
             // The raft reader also hands back two keys besides its values. They are received but
             // not checked.
             qlonglong thickKey = 0, thinKey = 0;
             return DAORaft::LoadRaft(db, true, 90, &name, &description, &distance, &perimeters, &slices,
                                      &additional, &length, &area, &separation, &thinSlices, &thickSlices, &thin,
                                      &thick, &debug, &thickKey, &thinKey);
         }},
        {"travel", "INSERT INTO travelconf(PK, Name, helicoidalDistance, helicoidalOffset, fk_travelcomputation) "
                   "VALUES (90, 'Insets', 5, 0.5, 94)",
         "travelconf", "helicoidalDistance",
         [&] {
             // The travel row refers to computation 94, which must exist as well. The closure runs
             // several times, so OR IGNORE makes the first call insert the row and the later ones
             // pass over it. The result -2 keeps a failed setup apart from the reader's own -1.
             if (!exec(db, "INSERT OR IGNORE INTO travelcomputationconf(PK, Name) VALUES (94, 't')"))
                 return -2;
             DAOTConfData records[DAOTConf::kFeatureCount];
             // The loader finds the rows of computation 94 and calls back for each with its
             // position and the query standing on it. The callback reads the row into the record
             // at that position, and its -1 has to come back through loadTravelRows for this case
             // to pass.
             return DAOTConf::loadTravelRows(db, 94, false, &hash, [&](int position, const QSqlQuery& q) {
                 return DAOTConf::LoadProfile_TConf(records[position], q, &hash);
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        ASSERT_TRUE(exec(db, c.row)) << c.row;
        // Shows first that the untouched row loads. Without this, a -1 further down could come
        // from a wrong key or a missing table and not from the bad value.
        EXPECT_EQ(c.load(), 0);
        // typed by hand ('nan', 'inf'), or a literal SQLite reads as infinity
        for (const char* value : {"'nan'", "'inf'", "'-inf'", "1e999", "-1e999"}) {
            SCOPED_TRACE(value);
            // There is no WHERE, so every row of the table takes the value, whether the reader
            // selects by 90, 91, 92 or 94. The quoted values stay texts in the column, while 1e999
            // is too large for a double and becomes infinity. SQLite turns a real NaN into NULL,
            // so nan can only be stored as text.
            ASSERT_TRUE(exec(db, QString("UPDATE %1 SET %2 = %3").arg(c.table, c.column, value)));
            // A new capture for each value, so the report of an earlier value cannot satisfy the
            // check for this one.
            DAOLog::Capture report;
            EXPECT_EQ(c.load(), -1);
            EXPECT_TRUE(report.text().contains("not finite")) << report.text().toStdString();
        }
        // a text that is no number is no 0
        ASSERT_TRUE(exec(db, QString("UPDATE %1 SET %2 = 'abc'").arg(c.table, c.column)));
        {
            DAOLog::Capture report;
            EXPECT_EQ(c.load(), -1);
            // The report must name the column and quote the stored text, for example "column
            // miterLimit (abc)" in the first case, so that a user can find the bad cell.
            EXPECT_TRUE(report.text().contains(QString("A stored number is not finite: column %1 (abc)").arg(c.column)))
                << report.text().toStdString();
        }
        // A plain 1 is readable in each of these columns. Loading it shows that the value alone
        // caused the failures and that a reader works again after one, and it leaves the row
        // usable for the cases that build on it.
        ASSERT_TRUE(exec(db, QString("UPDATE %1 SET %2 = 1").arg(c.table, c.column)));
        EXPECT_EQ(c.load(), 0);
    }
}
