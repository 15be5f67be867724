// The schema file: fixed column positions that the table views read by number, the seed
// rows, and the seed files written by the build.
#include <gtest/gtest.h>

#include <memory>

#include <QFile>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

#include "store/DAOLog.h"
#include "store/DAOSchema.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;

namespace {

// Opens the connection's file again, read-only.
void reopenReadOnly(QSqlDatabase& db)
{
    // Qt reads the connect options when it opens, so the connection is closed before they are set.
    db.close();
    db.setConnectOptions("QSQLITE_OPEN_READONLY");
    // A failed ASSERT leaves only this helper, not the test, which is why the callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(db.open());
}

// One rule of the table below: this column stands at this position. Moving or inserting a column
// in the schema shifts the later positions, and code that reads by number would then take the
// wrong value without an error.
struct FixedColumn {
    const char* table;
    // Counted from 0 in the order of the table's columns, so the PK of PrinterCore is 0 and its
    // Brand 1.
    int position;
    // Compared without regard to case, as SQLite itself treats column names.
    const char* column;
};

// Positions read by number by the table views, the printer record and the upgrade chain.
const FixedColumn kFixed[] = {
    {"DbVersion", 0, "Version"}, {"DbVersion", 1, "PK"},
    // printer record: 4 to 6 and 20 to 28 read by the bed properties; 23 to 28 from an upgrade
    {"PrinterCore", 0, "PK"}, {"PrinterCore", 1, "Brand"}, {"PrinterCore", 3, "Description"},
    {"PrinterCore", 4, "volumeX"}, {"PrinterCore", 6, "volumeZ"}, {"PrinterCore", 8, "heatedBed"},
    {"PrinterCore", 13, "minLayerInc"}, {"PrinterCore", 14, "homeDirectionX"},
    {"PrinterCore", 19, "offsetZ"}, {"PrinterCore", 20, "gridX"}, {"PrinterCore", 22, "bedShapeType"},
    {"PrinterCore", 23, "enableMesh"}, {"PrinterCore", 24, "meshFile"},
    {"PrinterCore", 25, "meshMaterial"}, {"PrinterCore", 28, "meshPositionZ"},
    {"PrinterConf", 1, "Name"}, {"PrinterConf", 2, "Description"}, {"PrinterConf", 3, "FK_printercore"},
    {"extrudercore", 7, "FK_printercore"},
    // printer part tables: the printer or configuration key and the relational columns
    {"platercore", 16, "FK_printercore"}, {"fancore", 4, "FK_printercore"},
    {"chambercore", 4, "FK_printercore"}, {"displaycore", 3, "FK_printercore"},
    {"soundcore", 3, "FK_printercore"}, {"printerspeedaccelcore", 5, "FK_printercore"},
    {"retractioncore", 9, "FK_printercore"}, {"filamentextruderconfcore", 8, "FK_filamentcore"},
    {"filamentextruderconfcore", 9, "FK_extrudercore"},
    {"filamentextruderconfcore", 10, "FK_retractioncore"},
    {"filamentextruderconfcore", 11, "FK_printercore"},
    {"platerconf", 2, "FK_printerconf"}, {"platerconf", 3, "FK_platercore"},
    {"fanconf", 2, "FK_printerconf"}, {"fanconf", 3, "FK_fancore"},
    {"chamberconf", 2, "FK_printerconf"}, {"chamberconf", 3, "FK_chambercore"},
    // polygon view: the key at 5, then the three flags
    {"polygonconf", 3, "debug"}, {"polygonconf", 4, "cleanDistance"},
    {"polygonconf", 5, "FK_printerconf"}, {"polygonconf", 6, "performPolygonsUnion"},
    {"polygonconf", 7, "keepShellOnly"}, {"polygonconf", 8, "useIndexModel"},
    // inset and infill views
    {"insetconf", 3, "count"}, {"insetconf", 4, "cleanupMinimumLength"},
    {"insetconf", 5, "cleanupMinimumArea"}, {"insetconf", 6, "debug"},
    {"insetconf", 7, "FK_printerconf"}, {"insetconf", 8, "miterLimit"},
    {"insetconf", 9, "advancedInset"},
    {"insetextrusionwidthconf", 1, "order"}, {"insetextrusionwidthconf", 2, "extrusionWidth"},
    {"insetextrusionwidthconf", 3, "FK_insetconf"}, {"insetextrusionwidthconf", 4, "extrusionOverlap"},
    {"infillbaseconf", 3, "overlap"}, {"infillbaseconf", 4, "offset"}, {"infillbaseconf", 5, "rotation"},
    {"infillbaseconf", 6, "extrusionWidth"}, {"infillbaseconf", 7, "FK_infilltype"},
    {"infillbaseconf", 8, "FK_printerconf"},
    {"infilltype", 0, "PK"}, {"infilltype", 1, "Type"},
    {"lineinfillconf", 1, "distance"}, {"lineinfillconf", 2, "FK_infillbaseconf"},
    {"gridinfillconf", 1, "FK_horizontal_infillbaseconf"},
    {"gridinfillconf", 2, "FK_vertical_infillbaseconf"}, {"gridinfillconf", 3, "distance"},
    {"gridinfillconf", 4, "FK_infillbaseconf"},
    {"triangleinfillconf", 1, "FK_horizontal_infillbaseconf"},
    {"triangleinfillconf", 2, "FK_vertical_infillbaseconf"},
    {"triangleinfillconf", 3, "FK_closing_infillbaseconf"}, {"triangleinfillconf", 4, "distance"},
    {"triangleinfillconf", 5, "FK_infillbaseconf"},
    // travel views
    {"travelcomputationconf", 1, "Name"}, {"travelcomputationconf", 9, "FK_printerconf"},
    {"travelconf", 3, "useLocalMoveMatrix"}, {"travelconf", 4, "bucketSize"},
    {"travelconf", 7, "followDirectionWeight"}, {"travelconf", 10, "cutExtrusionBeforeMoveDistance"},
    {"travelconf", 11, "FK_travelconftype"}, {"travelconf", 12, "FK_travelcomputation"},
    {"travelconftype", 1, "Type"},
    // skin, G-code, skirt, brim views; raft in the order of its store's insert
    {"skinconf", 3, "downCount"}, {"skinconf", 5, "infillOverlap"},
    {"skinconf", 6, "FK_infill_infillbaseconf"}, {"skinconf", 7, "FK_topBottom_infillbaseconf"},
    {"skinconf", 9, "FK_printerconf"},
    {"gcodeconf", 4, "filename"}, {"gcodeconf", 5, "FK_printerconf"},
    {"skirtconf", 3, "distance"}, {"skirtconf", 8, "simplification"}, {"skirtconf", 11, "debug"},
    {"skirtconf", 12, "FK_printerconf"},
    {"brimconf", 3, "distance"}, {"brimconf", 8, "debug"}, {"brimconf", 9, "FK_printerconf"},
    {"raftconf", 3, "distance"}, {"raftconf", 9, "separation"},
    {"raftconf", 10, "FK_thick_infillbaseconf"}, {"raftconf", 11, "FK_thin_infillbaseconf"},
    {"raftconf", 12, "debug"}, {"raftconf", 13, "FK_printerconf"}, {"raftconf", 17, "thinSliceHeight"},
    // slicer configuration view
    {"slicerconf", 3, "sliceFrom"}, {"slicerconf", 5, "sliceInc"}, {"slicerconf", 6, "FK_polygonconf"},
    {"slicerconf", 7, "FK_insetconf"}, {"slicerconf", 8, "FK_skinconf"}, {"slicerconf", 9, "FK_skirtconf"},
    {"slicerconf", 10, "FK_brimconf"}, {"slicerconf", 11, "FK_raftconf"},
    {"slicerconf", 12, "FK_travelcomputationconf"}, {"slicerconf", 13, "FK_gcodeconf"},
    {"slicerconf", 14, "FK_printerconf"},
    // profile views
    {"quickslicerprofile", 1, "name"}, {"quickslicerprofile", 2, "description"},
    {"quickslicerprofile", 14, "FK_printerconf"}, {"quickslicerprofile", 20, "sha1"},
    {"detailedslicerprofile", 1, "Name"}, {"detailedslicerprofile", 2, "Description"},
    {"detailedslicerprofile", 3, "FK_printerconf"}, {"detailedslicerprofile", 4, "CreationDate"},
    {"detailedslicerprofile", 5, "sha1"}, {"detailedslicerprofile", 6, "gcodePrefix"},
    {"detailedslicerprofile", 7, "gcodeSuffix"}, {"detailedslicerprofile", 8, "homeOffsetX"},
    {"detailedslicerprofile", 10, "homeOffsetZ"},
    // project views
    {"slicerproject", 1, "Name"}, {"slicerproject", 2, "Description"},
    {"slicerproject", 3, "FK_printercore"}, {"slicerproject", 4, "FK_printerconf"},
    {"slicerproject", 5, "FK_slicerconf"},
    {"meshconf", 1, "filename"}, {"meshconf", 2, "pathname"}, {"meshconf", 4, "FK_slicerproject"},
    // viewer presets as the upgrade creates them: the strafing step last
    {"viewerpresets", 1, "Zoom_inc"}, {"viewerpresets", 11, "Name"}, {"viewerpresets", 13, "Strafing_inc"},
    // appended by upgrade steps
    {"gcodeconf", 20, "avoidBurningPrintSurface"}, {"gcodeconf", 21, "hasIndividualObjects"},
    {"gcodeextruderretractionconf", 11, "enableRetractionRestartSpeed"},
    {"gcodeextruderretractionconf", 12, "retractionRestartSpeed"},
    {"travelconf", 34, "hasHelicoidalLayerChange"}, {"travelconf", 40, "helicoidalMode"},
};

// The three files every position must hold in.
class SchemaFiles : public ::testing::TestWithParam<const char*>
{
};

// The parameter is a label and not a path: test-made stands for the file of the database the
// caller has just made, any other label is the name of a seed file.
QString fileFor(const char* which, TestDatabase& fresh)
{
    if (QString(which) == "test-made")
        return fresh.path;
    return seedFile(which);
}

} // namespace

TEST_P(SchemaFiles, EveryFixedPositionHolds)
{
    // Made for the seed parameters too, though only test-made uses its file.
    TestDatabase fresh("schema-positions");
    ASSERT_TRUE(fresh.ok) << fresh.error.toStdString();
    const QString file = fileFor(GetParam(), fresh);
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
    Connection c(file);
    ASSERT_TRUE(c.isOpen());
    for (const FixedColumn& f : kFixed) {
        const QStringList names = columns(c.db(), f.table);
        // Too few columns end the test, because at() would be out of range; a wrong name is only
        // an EXPECT, so one run lists the shifted columns together.
        ASSERT_GT(names.size(), f.position) << f.table;
        EXPECT_EQ(names.at(f.position).toLower().toStdString(), QString(f.column).toLower().toStdString())
            << f.table << " position " << f.position;
    }
}

TEST_P(SchemaFiles, HoldsTheSeedRowsAndNoOthers)
{
    TestDatabase fresh("schema-rows");
    ASSERT_TRUE(fresh.ok) << fresh.error.toStdString();
    Connection c(fileFor(GetParam(), fresh));
    ASSERT_TRUE(c.isOpen());

    QStringList tables;
    {
        // sqlite_sequence is SQLite's own table, made for AUTOINCREMENT keys, and its rows are no
        // seed rows. The block ends the listing query before the counts begin.
        QSqlQuery q(*c.db());
        ASSERT_TRUE(q.exec("SELECT name FROM sqlite_master WHERE type = 'table' "
                           "AND name <> 'sqlite_sequence'"));
        while (q.next())
            tables << q.value(0).toString();
    }
    // Without this, an empty or half-built file could pass, as the loop would have little or
    // nothing to check.
    ASSERT_GT(tables.size(), 90);
    // the start-up database also holds the ready printer and its profiles
    const bool withPrinter = QString(GetParam()) == "Core.db";
    // DbVersion, infilltype and travelconftype come first in the chain, so their counts are
    // checked in Core.db too; its other tables are skipped, while in the two remaining files they
    // must be empty.
    for (const QString& table : tables) {
        const int rows = scalar(c.db(), QString("SELECT COUNT(*) FROM \"%1\"").arg(table)).toInt();
        int expected = 0;
        if (table == "DbVersion")
            expected = 1;
        else if (table == "infilltype")
            expected = 8;
        else if (table == "travelconftype")
            expected = 3;
        else if (withPrinter)
            continue;
        EXPECT_EQ(rows, expected) << table.toStdString();
    }

    EXPECT_EQ(scalar(c.db(), "SELECT Version FROM DbVersion WHERE PK = 1").toString(), "R1_1_0");
    const char* const kinds[] = {"Linear", "Grid", "Triangle", "Concentric",
                                 "Hex", "ZigZag", "StrongHex", "RoundZigZag"};
    // Keys count from 1 and the array from 0: key 3 must be kinds[2], Triangle. The order matters
    // because infill rows name their type by this key.
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(scalar(c.db(), QString("SELECT Type FROM infilltype WHERE PK = %1").arg(k)).toString(),
                  kinds[k - 1]);
    const char* const travels[] = {"Perimeter", "Infill", "Top/Bottom"};
    for (int t = 1; t <= 3; ++t)
        EXPECT_EQ(scalar(c.db(), QString("SELECT Type FROM travelconftype WHERE PK = %1").arg(t)).toString(),
                  travels[t - 1]);
}

TEST_P(SchemaFiles, EveryKeyIsAnAutoIncrementedIntegerAndTheIndexesExist)
{
    TestDatabase fresh("schema-keys");
    ASSERT_TRUE(fresh.ok) << fresh.error.toStdString();
    Connection c(fileFor(GetParam(), fresh));
    ASSERT_TRUE(c.isOpen());
    QSqlQuery q(*c.db());
    ASSERT_TRUE(q.exec("SELECT name, sql FROM sqlite_master WHERE type = 'table' "
                       "AND name <> 'sqlite_sequence'"));
    while (q.next()) {
        const QString table = q.value(0).toString();
        // sqlite_master keeps the CREATE text as written, so this demands the exact wording and
        // not just an equivalent key. AUTOINCREMENT keeps SQLite from giving the key of a deleted
        // row to a new one.
        EXPECT_TRUE(q.value(1).toString().contains("PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT"))
            << table.toStdString();
        // No table may carry a constraint of these kinds, so a link to a missing row, or a second
        // row equal in all but its key, is accepted. The search is on plain text, and a column
        // name containing one of the words would fail too.
        for (const char* forbidden : {"FOREIGN", "UNIQUE", "CHECK"})
            EXPECT_FALSE(q.value(1).toString().toUpper().contains(forbidden)) << table.toStdString();
    }
    // In LIKE the underscore matches any one character and ASCII case is ignored. A new index
    // whose name begins with fk_ changes this count.
    EXPECT_EQ(scalar(c.db(), "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' "
                             "AND name LIKE 'fk_%'").toInt(), 37);
}

INSTANTIATE_TEST_SUITE_P(TestMadeAndSeeds, SchemaFiles,
                         ::testing::Values("test-made", "Core.db", "TemplateDB.db"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // Core.db becomes Core_db. The cast in the loop is needed because
                             // isalnum is undefined for negative char values.
                             std::string n = info.param;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

TEST(SeedFiles, UseARollbackJournalNotWal)
{
    // Bytes 18 and 19 of the header are 1 for a rollback journal and 2 for WAL.
    for (const char* name : {"Core.db", "TemplateDB.db"}) {
        // Read as bytes and not through a connection, since opening the database could itself
        // touch the journal files looked for.
        const std::string bytes = readFileBytes(seedFile(name).toStdString());
        // The SQLite header is 100 bytes long, so a longer file has bytes 18 and 19.
        ASSERT_GT(bytes.size(), 100u) << name;
        // The magic text has 15 characters; the sixteenth byte of the field is a zero and is not
        // compared.
        EXPECT_EQ(bytes.compare(0, 15, "SQLite format 3"), 0) << name;
        EXPECT_EQ(bytes[18], 1) << name;
        EXPECT_EQ(bytes[19], 1) << name;
        EXPECT_FALSE(QFile::exists(seedFile(name) + "-wal")) << name;
    }
}

TEST(SchemaText, SplitsOnSemicolonsOutsideQuotesAndComments)
{
    // Of the six semicolons only two end a statement: two lie in comments, one in a string, and
    // the lone one closes nothing but blank text. The last statement needs no semicolon, which
    // makes three.
    const QStringList s = DAOSchema::statements(
        "-- a comment; with a semicolon\n"
        "CREATE TABLE a (PK INTEGER, \"order\" INTEGER);\n"
        "INSERT INTO a VALUES (1, 'x;y'); -- trailing; comment\n"
        "  ;\n"
        "SELECT 1");
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0], "CREATE TABLE a (PK INTEGER, \"order\" INTEGER)");
    EXPECT_EQ(s[1], "INSERT INTO a VALUES (1, 'x;y')");
    EXPECT_EQ(s[2], "SELECT 1");
}

TEST(SchemaText, AFailingStatementLeavesNoFile)
{
    const QString dir = QString::fromStdString(scratchDir("schema-bad"));
    const QString schema = dir + "/bad.sql";
    // The first statement succeeds and the second fails because the table exists, so by then there
    // is a partly written database to clear away.
    writeFileBytes(schema.toStdString(), "CREATE TABLE a (PK INTEGER);\nCREATE TABLE a (PK INTEGER);\n");
    QString error;
    EXPECT_FALSE(DAOSchema::writeDatabaseFile(schema, dir + "/out.db", error));
    // The error must quote the statement, so that its place in the schema can be found.
    EXPECT_TRUE(error.contains("CREATE TABLE a")) << error.toStdString();
    EXPECT_FALSE(QFile::exists(dir + "/out.db"));
    // The .part name is checked as well, so no half-written file may stay beside the target
    // either.
    EXPECT_FALSE(QFile::exists(dir + "/out.db.part"));
    EXPECT_FALSE(DAOSchema::writeDatabaseFile(dir + "/missing.sql", dir + "/out.db", error));
    EXPECT_FALSE(QFile::exists(dir + "/out.db"));
}

TEST(SchemaText, AWriteStartsItsOwnTransactionJoinsAnOpenOneOrDoesNotStart)
{
    const QString dir = QString::fromStdString(scratchDir("schema-write-start"));
    Connection connection(dir + "/w.db");
    ASSERT_TRUE(connection.isOpen());
    QSqlDatabase& db = *connection.db();
    QSqlQuery(db).exec("CREATE TABLE t (v INTEGER)");
    // -1 marks a count that could not be read, so a failed query is not taken for an empty table.
    const auto rows = [&] {
        QSqlQuery q(db);
        return q.exec("SELECT count(*) FROM t") && q.next() ? q.value(0).toInt() : -1;
    };

    // Own tells the caller that beginWrite opened the transaction, so ending it is up to the
    // caller, here by the rollback. On AlreadyOpen the end belongs to whoever opened it.
    ASSERT_EQ(DAOSchema::beginWrite(db), DAOSchema::WriteStart::Own);
    // inside it a second write joins: the first one's rollback undoes both
    QSqlQuery(db).exec("INSERT INTO t VALUES (1)");
    EXPECT_EQ(DAOSchema::beginWrite(db), DAOSchema::WriteStart::AlreadyOpen);
    QSqlQuery(db).exec("INSERT INTO t VALUES (2)");
    ASSERT_TRUE(db.rollback());
    EXPECT_EQ(rows(), 0);

    // a savepoint opened by hand is an open transaction too
    ASSERT_TRUE(QSqlQuery(db).exec("SAVEPOINT outer_write"));
    // SAVEPOINT outside a transaction opens one without any call of Qt's transaction(), so the
    // answer must come from the state of SQLite and not from a flag kept in the program.
    EXPECT_EQ(DAOSchema::beginWrite(db), DAOSchema::WriteStart::AlreadyOpen);
    // ROLLBACK TO undoes the work but keeps the savepoint; only the RELEASE of this outermost one
    // ends the transaction.
    ASSERT_TRUE(QSqlQuery(db).exec("ROLLBACK TO outer_write"));
    ASSERT_TRUE(QSqlQuery(db).exec("RELEASE outer_write"));

    db.close();
    EXPECT_EQ(DAOSchema::beginWrite(db), DAOSchema::WriteStart::Failed);
}

// A write that cannot start says why in words: another program holding the file, a file
// opened read-only, a connection that is closed. The busy timeout of the connection is kept.
TEST(SchemaText, AWriteThatCannotStartNamesItsCause)
{
    const QString dir = QString::fromStdString(scratchDir("schema-write-cause"));
    const QString file = dir + "/c.db";
    {
        // In a block of its own, so this connection is gone before the cases open the file with
        // their locks.
        Connection made(file);
        ASSERT_TRUE(QSqlQuery(*made.db()).exec("CREATE TABLE t (v INTEGER)"));
    }
    struct Case {
        const char* name;
        const char* otherBegins;  // another connection's open transaction, or none
        bool readOnly;            // this connection opened read-only
        bool closed;
        const char* cause;
    };
    // The first two differ in the lock held: BEGIN IMMEDIATE still lets others read, BEGIN
    // EXCLUSIVE with a rollback journal does not. Either one keeps a second writer out.
    const Case cases[] = {
        {"reserved by another", "BEGIN IMMEDIATE", false, false, "the database is locked by another program"},
        {"exclusive to another", "BEGIN EXCLUSIVE", false, false, "the database is locked by another program"},
        // SQLite itself begins there and refuses only the first write
        {"opened read-only", nullptr, true, false, "the file is read-only"},
        {"closed", nullptr, false, true, "the database is not open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Connection own(file);
        QSqlDatabase& db = *own.db();
        if (c.readOnly) {
            ASSERT_NO_FATAL_FAILURE(reopenReadOnly(db));
        }
        // Set after the read-only reopen, because the timeout belongs to the open connection and a
        // close would lose it. 4321 is no likely default, so finding it again shows that
        // beginWrite puts back or leaves alone what it found.
        QSqlQuery(db).exec("PRAGMA busy_timeout = 4321");
        if (c.closed)
            db.close();
        // Declared outside the if so that the other connection, and with it the lock, outlives the
        // call under test.
        std::unique_ptr<Connection> other;
        if (c.otherBegins != nullptr) {
            other = std::make_unique<Connection>(file);
            ASSERT_TRUE(QSqlQuery(*other->db()).exec(c.otherBegins));
        }
        QString cause;
        const DAOSchema::WriteStart start = DAOSchema::beginWrite(db, &cause);
        EXPECT_EQ(start, DAOSchema::WriteStart::Failed);
        EXPECT_EQ(cause, c.cause);
        // A closed connection cannot be asked for its timeout.
        if (!c.closed) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec("PRAGMA busy_timeout") && q.next());
            EXPECT_EQ(q.value(0).toInt(), 4321);
        }
        if (other)
            QSqlQuery(*other->db()).exec("ROLLBACK");
    }
}

// The connection keeps the cause of its last failed statement, whatever the operation printed
// of it, until its next statement succeeds: the box of a step names it from there.
TEST(SchemaText, TheConnectionKeepsTheCauseOfItsLastFailedStatement)
{
    const QString dir = QString::fromStdString(scratchDir("schema-connection-cause"));
    const QString file = dir + "/c.db";
    {
        Connection made(file);
        ASSERT_TRUE(QSqlQuery(*made.db()).exec("CREATE TABLE t (v TEXT)"));
    }
    // larger than a page: it needs a page the file does not have yet
    const QString large(10000, QLatin1Char('x'));
    struct Case {
        const char* name;
        const char* setUp;        // run on the connection first, or none
        const char* otherBegins;  // another connection's open transaction, or none
        bool readOnly;            // the connection opened read-only
        const char* statement;    // the failing statement (":v" bound to the large text)
        const char* cause;        // in words; none: no error kept
    };
    // The file already fills two pages, the schema and the root of t, so a limit of 2 leaves no
    // room for the large text. busy_timeout 0 makes the locked case fail at once instead of
    // waiting. The trigger's message is passed on as it stands.
    const Case cases[] = {
        {"the file may not grow", "PRAGMA max_page_count = 2", nullptr, false, "INSERT INTO t VALUES (:v)",
         "the disk is full"},
        {"another program's lock", "PRAGMA busy_timeout = 0", "BEGIN EXCLUSIVE", false, "INSERT INTO t VALUES (:v)",
         "the database is locked by another program"},
        {"opened read-only", nullptr, nullptr, true, "INSERT INTO t VALUES (:v)", "the file is read-only"},
        {"a trigger refuses", "CREATE TEMP TRIGGER refuse BEFORE INSERT ON t BEGIN SELECT RAISE(ABORT, 'refused'); END",
         nullptr, false, "INSERT INTO t VALUES (:v)", "refused"},
        {"no such table", nullptr, nullptr, false, "INSERT INTO gone VALUES (:v)", "no such table: gone"},
        // a select that finds nothing did not fail
        {"no row", nullptr, nullptr, false, "SELECT v FROM t WHERE v = :v", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Connection own(file);
        QSqlDatabase& db = *own.db();
        if (c.readOnly) {
            ASSERT_NO_FATAL_FAILURE(reopenReadOnly(db));
        }
        // The setting and the TEMP trigger live in this connection only, so they are made after
        // any reopen, and before the other connection takes its lock.
        if (c.setUp != nullptr) {
            ASSERT_TRUE(QSqlQuery(db).exec(c.setUp));
        }
        std::unique_ptr<Connection> other;
        if (c.otherBegins != nullptr) {
            other = std::make_unique<Connection>(file);
            ASSERT_TRUE(QSqlQuery(*other->db()).exec(c.otherBegins));
        }
        {
            QSqlQuery q(db);
            // The result is not checked, because a missing table already fails here; exec then
            // returns false as well.
            q.prepare(c.statement);
            q.bindValue(":v", large);
            EXPECT_EQ(q.exec(), c.cause == nullptr);
        }
        // the query is gone, as after a data-access operation returned
        const QSqlError kept = DAOSchema::connectionError(db);
        if (c.cause == nullptr) {
            EXPECT_EQ(kept.type(), QSqlError::NoError) << kept.databaseText().toStdString();
        } else {
            // The SELECT 1 below reads no table, so another connection's exclusive lock does not
            // stop it and it can clear the kept error.
            EXPECT_EQ(DAOSchema::failureCause(kept), c.cause);
            // until the next statement succeeds
            ASSERT_TRUE(QSqlQuery(db).exec("SELECT 1"));
            EXPECT_EQ(DAOSchema::connectionError(db).type(), QSqlError::NoError);
        }
        if (other)
            QSqlQuery(*other->db()).exec("ROLLBACK");
    }
    // A default-made QSqlDatabase has no driver and no statement to report on, and must give no
    // error.
    QSqlDatabase closed;
    EXPECT_EQ(DAOSchema::connectionError(closed).type(), QSqlError::NoError);

    // SQLite cannot make its journal in a folder it may not write: the folder is named, not
    // the file (a root user writes any folder, so the code is SQLite's as it gives it)
    Connection own(file);
    // Both errors below carry the same text, so only the code can tell folder from file. 1544 is 6
    // * 256 + 8: its low byte is the plain read-only code 8, and a check of that byte alone would
    // name the file.
    const QSqlError folderError("", "attempt to write a readonly database", QSqlError::StatementError, "1544");
    EXPECT_EQ(DAOSchema::failureCause(folderError, *own.db()),
              "the folder " + QDir::toNativeSeparators(dir) + " is read-only");
    // Without the connection the path is unknown, so the wording falls back to a general one.
    EXPECT_EQ(DAOSchema::failureCause(folderError), "the folder of the database is read-only");
    const QSqlError fileError("", "attempt to write a readonly database", QSqlError::StatementError, "8");
    EXPECT_EQ(DAOSchema::failureCause(fileError, *own.db()), "the file is read-only");
}

TEST(SchemaText, IndexesAreSkippedForMissingTablesAndReadOnlyFilesAndOtherFailuresTold)
{
    const QString dir = QString::fromStdString(scratchDir("schema-indexes"));
    struct Case {
        const char* name;
        const char* table;  // made first, or nothing
        bool readOnly;
        bool ok;
        // Whether the log names the index; a skipped index leaves it out.
        bool reported;
    } cases[] = {
        {"no such table", nullptr, false, true, false},
        {"the table without the owner column", "CREATE TABLE gridsupportpillars (PK INTEGER)", false, false, true},
        {"a file opened read-only", "CREATE TABLE gridsupportpillars (PK INTEGER, FK_gridsupportconf INTEGER)",
         true, true, false},
    };
    // Numbers both the file and the connection name, so no case meets what an earlier one left.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir + QString("/i%1.db").arg(++n);
        {
            Connection made(file);
            ASSERT_TRUE(made.isOpen());
            if (c.table != nullptr)
                ASSERT_TRUE(QSqlQuery(*made.db()).exec(c.table));
            else
                ASSERT_TRUE(QSqlQuery(*made.db()).exec("CREATE TABLE other (v INTEGER)"));
        }
        // Taken after the making connection is gone and before the call, as the state a read-only
        // run must leave byte for byte.
        const std::string before = readFileBytes(file.toStdString());
        const QString name = QString("schema-indexes-%1").arg(n);
        {
            // This handle must be gone before removeDatabase, since Qt otherwise warns that the
            // connection is still in use; hence the inner block.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
            db.setDatabaseName(file);
            if (c.readOnly)
                db.setConnectOptions("QSQLITE_OPEN_READONLY");
            ASSERT_TRUE(db.open());
            DAOLog::Capture report;
            // Missing table and read-only file both count as success: there is nothing to index or
            // nowhere to put it. A table without FK_gridsupportconf is a real failure, returns
            // false and is logged under the index name.
            EXPECT_EQ(DAOSchema::ensureLookupIndexes(&db), c.ok);
            EXPECT_EQ(report.text().contains("lookupidx_gridsupportconf_pillars"), c.reported) << report.text().toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        if (c.readOnly) {
            EXPECT_EQ(readFileBytes(file.toStdString()), before);
        }
    }
}

// The start-up database opens on one ready printer: its bundle, one profile of each slicer
// kind, and each slicer's stored default naming exactly those rows.
TEST(SeedFiles, CoreHoldsTheReadyPrinterAndEachSlicersDefault)
{
    Connection c(seedFile("Core.db"));
    ASSERT_TRUE(c.isOpen());
    // The counts of one matter to the lookups below, which read a PK without a WHERE and would be
    // ambiguous with more rows.
    EXPECT_EQ(scalar(c.db(), "SELECT COUNT(*) FROM printercore").toInt(), 1);
    EXPECT_DOUBLE_EQ(scalar(c.db(), "SELECT volumeX FROM printercore").toDouble(), 200.0);
    EXPECT_DOUBLE_EQ(scalar(c.db(), "SELECT volumeY FROM printercore").toDouble(), 200.0);
    EXPECT_EQ(scalar(c.db(), "SELECT heatedBed FROM printercore").toInt(), 1);
    EXPECT_EQ(scalar(c.db(), "SELECT COUNT(*) FROM printerconf").toInt(), 1);
    // name selects the slicer's rows in defaultprofile, table is the label of its profile row
    // there, and profiles is the real table whose key that row must hold.
    const struct {
        const char* name;
        const char* table;
        const char* profiles;
    } kinds[] = {{"QuickSlice_DefaultPrinter", "QuickProfileTable", "quickslicerprofile"},
                 {"Slice_DefaultPrinter", "DetailedProfileTable", "detailedslicerprofile"},
                 {"AdaptativeSlice_DefaultPrinter", "AdaptativeProfileTable", "adaptativesliceprofile"}};
    for (const auto& k : kinds) {
        EXPECT_EQ(scalar(c.db(), QString("SELECT COUNT(*) FROM %1").arg(k.profiles)).toInt(), 1) << k.profiles;
        // FK_tablename holds the key and tablename says which table it belongs to, so each slicer
        // is asked three times with another label.
        const QString stored = QString("SELECT FK_tablename FROM defaultprofile WHERE name = '%1' AND tablename = '%2'");
        EXPECT_EQ(scalar(c.db(), stored.arg(k.name, "PrinterTable")).toLongLong(),
                  scalar(c.db(), "SELECT PK FROM printercore").toLongLong()) << k.name;
        EXPECT_EQ(scalar(c.db(), stored.arg(k.name, "PrinterConfTable")).toLongLong(),
                  scalar(c.db(), "SELECT PK FROM printerconf").toLongLong()) << k.name;
        EXPECT_EQ(scalar(c.db(), stored.arg(k.name, k.table)).toLongLong(),
                  scalar(c.db(), QString("SELECT PK FROM %1").arg(k.profiles)).toLongLong()) << k.name;
        // SHA-1 has 20 bytes, which are 40 characters in hexadecimal; an empty sum would give 0.
        EXPECT_EQ(scalar(c.db(), QString("SELECT length(sha1) FROM %1").arg(k.profiles)).toInt(), 40) << k.profiles;
    }
}

// The sequential modes keep each later part this far from the earlier ones: the shipped
// printer's head, not 0 (which would let the head sweep through finished parts).
TEST(SeedFiles, EveryPrintModeKeepsTheShippedHeadsClearance)
{
    Connection c(seedFile("Core.db"));
    ASSERT_TRUE(c.isOpen());
    // An empty table has no row with a wrong clearance, so the next check would pass on it without
    // testing anything.
    ASSERT_GT(scalar(c.db(), "SELECT COUNT(*) FROM printermodeconf").toInt(), 0);
    EXPECT_EQ(scalar(c.db(), "SELECT COUNT(*) FROM printermodeconf WHERE clearance <> 20").toInt(), 0);
}
