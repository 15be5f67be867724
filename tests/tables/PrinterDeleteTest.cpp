// Deleting a printer: the question lists what goes with it, Yes removes all of it in one
// transaction, No and a lock keep every row, a printer a project uses stays.
#include <functional>
#include <map>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>

#include "TableFixtures.h"
#include "tables/ProfileTables.h"
#include "tests/store/OtherConnectionLock.h"

namespace {

// The first two tests share one pattern: take everyRow() as a snapshot, run deleteRow(), then
// compare a second snapshot. A row lost or changed in a table the test does not name therefore
// still shows up.
class PrinterDeleteTest : public TableTest {
protected:
    PrinterDeleteTest() : TableTest("printer-delete") {}

    // Printers 1 and 2 and bundles 10, 11, 12 and 20 come from TableTest; the rows added here hang
    // below them. The profiles of printer 1 are spread over its bundles (quick profiles in 10 and
    // 11, the detailed one in 12), so a delete that handled a single bundle would leave rows
    // behind.
    void SetUp() override {
        // A fatal failure inside the base SetUp returns from that function alone. The macro makes
        // this one return too, so no rows are inserted into a database that was not set up.
        ASSERT_NO_FATAL_FAILURE(TableTest::SetUp());
        // printer 1 (bundles 10, 11, 12): two quick profiles with their sections and links,
        // a detailed profile with one range, an adaptive profile with two ranges, a part and
        // its default choice; printer 2 (bundle 20) the same kinds once, which must all stay
        const char* rows[] = {
            "INSERT INTO polygonconf (PK, Name, FK_printerconf) VALUES (1, 'p', 10), (2, 'p', 11), (3, 'p', 20)",
            "INSERT INTO coolingconf (PK, Name, FK_printerconf) VALUES (1, 'c', 10), (2, 'c', 20)",
            "INSERT INTO slicerconf (PK, Name, FK_polygonconf, FK_printerconf) VALUES (1, 's', 1, 10), "
            "(2, 's', 2, 11), (3, 's', 3, 20)",
            "INSERT INTO quickslicerprofile (PK, name, FK_PRINTERCONF) VALUES (1, 'q1', 10), (2, 'q2', 11), "
            "(3, 'q3', 20)",
            "INSERT INTO mapQuickSlicerToSlicer (fk_slicerconf, fk_quickslicerprofile) VALUES (1, 1), (2, 2), (3, 3)",
            "INSERT INTO quickslicerfirstlayer (layerIncrement, PK_quickslicerprofile) VALUES (0.2, 1), (0.2, 2), "
            "(0.2, 3)",
            "INSERT INTO printermodeconf (PK, mode, FK_printerconf) VALUES (1, 0, 10), (2, 0, 20)",
            "INSERT INTO quickslicerprintermodeconf (FK_printermodeconf, FK_quickslicerprofile) VALUES (1, 1), (2, 3)",
            "INSERT INTO detailedslicerprofile (PK, Name, FK_printerconf) VALUES (1, 'd1', 12), (2, 'd2', 20)",
            "INSERT INTO mapdetailedslicertoslicer (FK_detailedslicerprofile, FK_slicer) VALUES (1, 1), (2, 3)",
            "INSERT INTO adaptativesliceprofile (PK, FK_printer, FK_printerconf, Name, Date) VALUES "
            "(1, 1, 10, 'a1', ''), (2, 2, 20, 'a2', '')",
            "INSERT INTO adaptativesliceprofilerange (FK_adaptativeslicerprofile, Type, _From, _To, LayerHeight, "
            "FK_printer, FK_printerconf, FK_quicksliceprofile) VALUES (1, 0, 0, 90, 0.1, 1, 10, 1), "
            "(1, 2, 0, 0.2, 0.2, 1, 10, 1), (2, 0, 0, 90, 0.1, 2, 20, 3)",
            "INSERT INTO extrudercore (Name, Description, FK_printercore) VALUES ('e1', '', 1), ('e2', '', 2)",
            "INSERT INTO defaultprofile (name, tablename, FK_tablename) VALUES ('QuickSlice_DefaultPrinter', "
            "'PrinterTable', 1), ('QuickSlice_DefaultPrinter', 'PrinterConfTable', 10), "
            "('QuickSlice_DefaultPrinter', 'QuickProfileTable', 1), ('Slice_DefaultPrinter', 'PrinterTable', 2)",
        };
        // Stops at the first statement that fails and prints it, since the row counts expected by
        // the tests hold only for the complete set.
        for (const char* row : rows) ASSERT_TRUE(storetest::exec(db(), row)) << row;
        // Made last, so the rows are already stored when the table under test is built on them.
        printers.reset(new PrinterTable(db(), nullptr));
    }

    // Every row of every table, as text, by table.
    std::map<QString, QStringList> everyRow() {
        // A table gets an entry when its first row is read, so an empty table has no key in the
        // map. Code that looks up a table in a snapshot must allow for it being absent.
        std::map<QString, QStringList> out;
        QSqlQuery tables(*db());
        // Asking the schema for the table names, instead of listing them here, keeps the snapshot
        // complete when a table is added. SQLite's own bookkeeping tables are left out.
        tables.exec("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
        QStringList names;
        while (tables.next()) names << tables.value(0).toString();
        for (const QString& table : names) {
            QSqlQuery q(*db());
            q.exec(QString("SELECT * FROM \"%1\"").arg(table));
            while (q.next()) {
                QStringList values;
                // Columns are joined in the order SELECT * gives them, so a change in one value
                // makes a different string. NULL and empty text both become an empty part.
                for (int i = 0; i < q.record().count(); ++i) values << q.value(i).toString();
                out[table] << values.join('|');
            }
        }
        return out;
    }
    int count(const QString& statement) { return scalar(statement).toInt(); }
    // Selects the given row and runs the menu entry as a user would, then returns the boxes that
    // came up. The answerer has to exist before choose() is called, because a modal question keeps
    // choose() from returning until it is answered. The row is a position in the list, not a key:
    // row 0 is printer 1 as long as both printers are there.
    std::vector<ModalAnswerer::Box> deleteRow(int row, QMessageBox::StandardButton answer) {
        printers->clearSelection();
        printers->selectRow(row);
        ModalAnswerer answerer({answer});
        choose(printers.get(), "Delete Entry");
        return answerer.boxes;
    }

    std::unique_ptr<PrinterTable> printers;
};

}  // namespace

// The checks complement each other. The COUNT queries show that nothing of printer 1 is left
// dangling, but they would also pass on empty tables; the comparison with the snapshot shows that
// no more than the expected number of rows went and that the remaining ones are unchanged.
TEST_F(PrinterDeleteTest, TheQuestionListsWhatGoesAndYesRemovesAllOfItOnly) {
    const std::map<QString, QStringList> before = everyRow();
    const std::vector<ModalAnswerer::Box> boxes = deleteRow(0, QMessageBox::Yes);
    // The size is asserted before boxes[0] is read, and exactly one box also means that no error
    // message followed the question.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Deletion confirmation");
    // The 18 other rows are counted from SetUp: 2 polygonconf, 1 coolingconf, 2 slicerconf, 2
    // mapQuickSlicerToSlicer, 2 quickslicerfirstlayer, 1 printermodeconf, 1
    // quickslicerprintermodeconf, 1 mapdetailedslicertoslicer, 2 adaptativesliceprofilerange, 1
    // extrudercore and 3 defaultprofile. A row added to SetUp for printer 1 changes this text and
    // the sum further down.
    EXPECT_EQ(boxes[0].text,
              "Really delete?\n\nWith the printer Acme first go:\n- 3 bundle(s)\n- 2 quick profile(s)\n"
              "- 1 detailed profile(s)\n- 1 adaptive profile(s)\n"
              "- 18 other row(s): their sections, the printer's parts and the default choices");
    EXPECT_EQ(keysOf(printers->model), std::vector<qlonglong>({2}));

    // nothing of printer 1 is left anywhere
    for (const char* orphan :
         {"SELECT COUNT(*) FROM printerconf WHERE FK_printercore = 1",
          "SELECT COUNT(*) FROM quickslicerprofile WHERE FK_PRINTERCONF NOT IN (SELECT PK FROM printerconf)",
          "SELECT COUNT(*) FROM detailedslicerprofile WHERE FK_printerconf NOT IN (SELECT PK FROM printerconf)",
          "SELECT COUNT(*) FROM adaptativesliceprofile WHERE FK_printer NOT IN (SELECT PK FROM printercore)",
          "SELECT COUNT(*) FROM adaptativesliceprofilerange WHERE FK_adaptativeslicerprofile NOT IN "
          "(SELECT PK FROM adaptativesliceprofile)",
          "SELECT COUNT(*) FROM polygonconf WHERE FK_printerconf NOT IN (SELECT PK FROM printerconf)",
          "SELECT COUNT(*) FROM coolingconf WHERE FK_printerconf NOT IN (SELECT PK FROM printerconf)",
          "SELECT COUNT(*) FROM slicerconf WHERE FK_printerconf NOT IN (SELECT PK FROM printerconf)",
          "SELECT COUNT(*) FROM printermodeconf WHERE FK_printerconf NOT IN (SELECT PK FROM printerconf)",
          "SELECT COUNT(*) FROM mapQuickSlicerToSlicer WHERE fk_quickslicerprofile NOT IN "
          "(SELECT PK FROM quickslicerprofile)",
          "SELECT COUNT(*) FROM quickslicerfirstlayer WHERE PK_quickslicerprofile NOT IN "
          "(SELECT PK FROM quickslicerprofile)",
          "SELECT COUNT(*) FROM quickslicerprintermodeconf WHERE FK_quickslicerprofile NOT IN "
          "(SELECT PK FROM quickslicerprofile)",
          "SELECT COUNT(*) FROM mapdetailedslicertoslicer WHERE FK_detailedslicerprofile NOT IN "
          "(SELECT PK FROM detailedslicerprofile)",
          "SELECT COUNT(*) FROM extrudercore WHERE FK_printercore NOT IN (SELECT PK FROM printercore)",
          "SELECT COUNT(*) FROM defaultprofile WHERE name = 'QuickSlice_DefaultPrinter'"})
        EXPECT_EQ(count(orphan), 0) << orphan;

    // and every row of printer 2 is as it was
    const std::map<QString, QStringList> after = everyRow();
    // Counts the missing rows over all tables that had rows before the delete.
    int gone = 0;
    for (const auto& [table, rows] : before) {
        // A table emptied by the delete has no entry in the second snapshot, and at() would throw
        // for it, so an empty list stands in. The conditional yields a temporary list, which the
        // const reference keeps alive for the loop body.
        const QStringList& now = after.count(table) ? after.at(table) : QStringList();
        // Every remaining row must have been there before in the same words. A row of printer 2
        // that the delete had altered, for instance by clearing a key, would not be found in the
        // old list.
        for (const QString& row : now) EXPECT_TRUE(rows.contains(row)) << table.toStdString();
        gone += rows.size() - now.size();
    }
    // The terms follow the question: 1 printer, 3 bundles, 2 quick profiles, 1 detailed, 1
    // adaptive and 18 others, 26 rows in all. A larger number means that rows of printer 2 went as
    // well; a smaller one means that the question promised more than was removed.
    EXPECT_EQ(gone, 1 + 3 + 2 + 1 + 1 + 18);
    EXPECT_EQ(count("SELECT COUNT(*) FROM quickslicerprofile WHERE PK = 3"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM adaptativesliceprofilerange WHERE FK_adaptativeslicerprofile = 2"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM defaultprofile WHERE name = 'Slice_DefaultPrinter'"), 1);
}

// Goes through the ways a delete can end without effect: the user declines, the database is
// locked, or a project refers to the printer or to something below it. All of them run on the same
// fixture, so each step has to leave the data as it found it for the next one to be meaningful.
TEST_F(PrinterDeleteTest, NoALockAndAProjectKeepEveryRow) {
    const std::map<QString, QStringList> before = everyRow();

    const std::vector<ModalAnswerer::Box> no = deleteRow(0, QMessageBox::No);
    ASSERT_EQ(no.size(), 1u);
    EXPECT_TRUE(no[0].text.startsWith("Really delete?\n\nWith the printer Acme first go:\n- 3 bundle(s)\n"));
    EXPECT_EQ(everyRow(), before);
    EXPECT_EQ(keysOf(printers->model), std::vector<qlonglong>({1, 2}));

    {
        // BEGIN IMMEDIATE takes SQLite's write lock for the other connection, so this one can
        // still read but cannot start to write. The enclosing block limits the lock to this one
        // attempt.
        OtherConnectionLock other(db()->databaseName(), "BEGIN IMMEDIATE");
        ASSERT_TRUE(other.held());
        const std::vector<ModalAnswerer::Box> locked = deleteRow(0, QMessageBox::Yes);
        // One box in all: the lock is reported in place of the question, so the user is not asked
        // to confirm something that cannot be done.
        EXPECT_EQ(texts(locked),
                  std::vector<QString>({"Deletion confirmation|Cannot delete the printer: the database is "
                                        "locked by another program."}));
    }
    EXPECT_EQ(everyRow(), before);

    // One way for a project to hold on to printer 1, with a label for the trace of a failure.
    struct ProjectLink {
        const char* name;
        const char* row;  // a project row that keeps printer 1
    };
    // Each row makes exactly one connection, so a refusal proves that this one path is checked.
    // The second row has printer key 0 and names bundle 11; the last two name quick profile 2 of
    // bundle 11 and detailed profile 1 of bundle 12. These two add no slicerproject row, yet still
    // have to count as one project.
    const ProjectLink links[] = {
        {"the printer", "INSERT INTO slicerproject (PK, Name, FK_printercore, FK_printerconf) VALUES (7, 'x', 1, 0)"},
        {"a bundle", "INSERT INTO slicerproject (PK, Name, FK_printercore, FK_printerconf) VALUES (7, 'x', 0, 11)"},
        {"a quick profile",
         "INSERT INTO mapslicerprojectquickslicerprofile (FK_slicerproject, FK_quickslicerprofile) VALUES (7, 2)"},
        {"a detailed profile",
         "INSERT INTO mapslicerprojectdetailedslicerprofile (FK_slicerproject, FK_detailedslicerprofile) "
         "VALUES (7, 1)"},
    };
    for (const ProjectLink& link : links) {
        SCOPED_TRACE(link.name);
        ASSERT_TRUE(storetest::exec(db(), link.row));
        // Taken after the project row is inserted, so the comparison below also covers that row:
        // the refusal must leave the project alone too.
        const std::map<QString, QStringList> withProject = everyRow();
        const std::vector<ModalAnswerer::Box> refused = deleteRow(0, QMessageBox::Yes);
        ASSERT_EQ(refused.size(), 1u);
        // The refusal is a warning that comes instead of the question. Yes is passed as the
        // answer, so it is not a No that keeps the rows.
        EXPECT_EQ(refused[0].icon, QMessageBox::Warning);
        EXPECT_EQ(refused[0].text,
                  "The printer Acme first cannot be deleted: 1 project(s) use it or its profiles.");
        EXPECT_EQ(everyRow(), withProject);
        // Empties all three project tables whichever one the link used, so the next link is tested
        // alone and the count in the message stays at 1. The comparison with the first snapshot
        // after the loop relies on this too.
        for (const char* table : {"slicerproject", "mapslicerprojectquickslicerprofile",
                                  "mapslicerprojectdetailedslicerprofile"})
            ASSERT_TRUE(storetest::exec(db(), QString("DELETE FROM %1").arg(table)));
    }
    EXPECT_EQ(everyRow(), before);
}

// The window that deleted the printer lists no bundle of it; the other tables of the same file
// list it again as well.
TEST_F(PrinterDeleteTest, EveryListOfTheFileFollowsTheDelete) {
    // Two pairs of tables stand for two windows on one file. A bundle table learns of its printer
    // through printerRowChanged, so it is connected before a printer is selected; otherwise it
    // would miss the record that fills it.
    PrinterConfTable bundles(*db(), nullptr);
    QObject::connect(printers.get(), &PrinterTable::printerRowChanged, &bundles,
                     &PrinterConfTable::updateMasterRecord);
    PrinterTable other(db(), nullptr);
    // Both printer tables follow the changes, so a delete in one makes the other list its printers
    // again. The bundle tables are not registered themselves: the news reaches them through their
    // own printer table.
    other.followPrinterChanges();
    printers->followPrinterChanges();
    PrinterConfTable otherBundles(*db(), nullptr);
    QObject::connect(&other, &PrinterTable::printerRowChanged, &otherBundles,
                     &PrinterConfTable::updateMasterRecord);
    printers->selectRecord(1);
    other.selectRecord(1);
    // The lists must be filled first, as finding them empty after the delete would otherwise prove
    // nothing.
    ASSERT_EQ(keysOf(bundles.model), std::vector<qlonglong>({10, 11, 12}));
    ASSERT_EQ(keysOf(otherBundles.model), std::vector<qlonglong>({10, 11, 12}));

    deleteRow(0, QMessageBox::Yes);
    EXPECT_TRUE(keysOf(bundles.model).empty());
    // This list is two steps away from the delete: the first printer table tells the second, which
    // then signals its own bundle table.
    EXPECT_TRUE(keysOf(otherBundles.model).empty());
    EXPECT_EQ(keysOf(other.model), std::vector<qlonglong>({2}));
}

namespace {

// A row naming a key of another table: `child`.`column` holds a PK of `parent`.
struct KeyLink {
    const char* child;
    const char* column;
    const char* parent;
};

// Every key column of the printers' and profiles' tables, the sections' own children included.
std::vector<KeyLink> keyLinks() {
    // The column name does not tell which side holds the key: PK_quickslicerprofile and
    // PK_firstlayer_quickprofile refer to another table's row despite their prefix. A table with
    // two parents appears once for each, as mapQuickSlicerToSlicer does for its profile and its
    // slicerconf.
    std::vector<KeyLink> links = {
        {"printerconf", "FK_printercore", "printercore"},
        {"gcodeextruderretractionconf", "FK_gcodeextruderconf", "gcodeextruderconf"},
        {"insetextrusionwidthconf", "FK_insetconf", "insetConf"},
        {"travelconf", "FK_travelcomputation", "travelcomputationconf"},
        {"travelorderconf", "FK_travelcomputationconf", "travelcomputationconf"},
        {"mapQuickSlicerToSlicer", "fk_quickslicerprofile", "quickslicerprofile"},
        {"mapQuickSlicerToSlicer", "fk_slicerconf", "slicerconf"},
        {"quickslicerfirstlayer", "PK_quickslicerprofile", "quickslicerprofile"},
        {"quickslicerprintermodeconf", "FK_quickslicerprofile", "quickslicerprofile"},
        {"mapdetailedslicertoslicer", "FK_detailedslicerprofile", "detailedslicerprofile"},
        {"mapdetailedslicertoslicer", "FK_slicer", "slicerconf"},
        {"detailedslicerprintermodeconf", "FK_detailedslicerprofile", "detailedslicerprofile"},
        {"mapdefaultextruder", "FK_detailedprofile", "detailedslicerprofile"},
        {"adaptativesliceprofilerange", "FK_adaptativeslicerprofile", "adaptativesliceprofile"},
        {"adaptativesliceprofile", "PK_firstlayer_quickprofile", "quickslicerprofile"},
    };
    // These tables hang directly on the printer, not on a bundle, so deleting a bundle alone gives
    // no reason to remove their rows.
    for (const char* part :
         {"extrudercore", "platercore", "fancore", "chambercore", "displaycore", "soundcore",
          "printerspeedaccelcore", "retractioncore", "filamentextruderconfcore"})
        links.push_back({part, "FK_printercore", "printercore"});
    // The spelling varies, as in polygonConf here and polygonconf in the inserts above; SQLite
    // ignores the case of ASCII letters in table names, so both reach the same table.
    for (const char* section : {"platerconf",
                                "fanconf",
                                "chamberconf",
                                "polygonConf",
                                "infillbaseconf",
                                "skinconf",
                                "insetConf",
                                "travelcomputationconf",
                                "skirtconf",
                                "brimconf",
                                "raftconf",
                                "gcodeconf",
                                "coolingconf",
                                "supportconf",
                                "slicerconf",
                                "quickslicerprofile",
                                "detailedslicerprofile",
                                "printermodeconf",
                                "adaptativesliceprofile",
                                "adaptativesliceprofilerange"})
        links.push_back({section, "FK_printerconf", "printerconf"});
    // mapinfilltemplateconf is listed here and again under gcodeconf, because it holds a key of
    // each and either one could be left dangling.
    for (const char* infill :
         {"lineinfillconf", "gridinfillconf", "triangleinfillconf", "concentricinfillconf",
          "hexinfillconf", "stronghexinfillconf", "zigzaginfillconf", "roundzigzaginfillconf",
          "mapinfilltemplateconf"})
        links.push_back({infill, "FK_infillbaseconf", "infillbaseconf"});
    for (const char* child :
         {"gcodeextruderconf", "gcodegpx", "gcodepostprocess", "mapinfilltemplateconf"})
        links.push_back({child, "FK_gcodeconf", "gcodeconf"});
    for (const char* support :
         {"BedTopSupportConf", "BedBottomSupportConf", "BedPillarSupportConf",
          "BedConicBottomSupportConf", "ObjTopSupportConf", "ObjBottomSupportConf",
          "ObjPillarSupportConf", "ObjConicBottomSupportConf"})
        links.push_back({support, "fk_supportconf", "supportconf"});
    return links;
}

// The seed database as the build wrote it (its rows stored by the windows' own save code),
// with a second bundle of the seed printer holding a copy of the first one's quick profile
// set, so a bundle delete has a neighbour to keep.
class SeedDeleteTest : public TableTest {
protected:
    SeedDeleteTest() : TableTest("seed-delete") {}

    // Replaces the base SetUp without calling it, so the tests here reach the database through
    // seed() and not through db().
    void SetUp() override {
        file = QString::fromStdString(env.root + "/Core.db");
        ASSERT_TRUE(QFile::copy(storetest::seedFile("Core.db"), file));
        // QFile::copy takes over the permissions of the source. If the seed file is read-only the
        // copy would be too, and SQLite could not write to it; the owner's write permission is
        // added to the ones already set.
        QFile(file).setPermissions(QFile(file).permissions() | QFileDevice::WriteOwner);
        connection = std::make_unique<storetest::Connection>(file);
        ASSERT_TRUE(connection->isOpen());
    }

    QSqlDatabase* seed() { return connection->db(); }
    int count(const QString& statement) { return storetest::scalar(seed(), statement).toInt(); }
    // Hands the printer's row to a bundle table directly, without a PrinterTable to signal it. If
    // there is no printer 1 the record is empty.
    QSqlRecord printerRecord() {
        QSqlQuery q(*seed());
        q.exec("SELECT * FROM printercore WHERE PK = 1");
        return q.next() ? q.record() : QSqlRecord();
    }

    // Rows naming a key that no row holds, by link, as "child.column: n".
    std::vector<std::string> orphans() {
        std::vector<std::string> out;
        for (const KeyLink& link : keyLinks()) {
            // A key of 0 or less, or NULL, counts as naming nothing and is skipped. A row with key
            // 5 is reported when the parent table has no PK 5; two such rows in slicerconf would
            // give "slicerconf.FK_printerconf: 2".
            const int n = count(QString("SELECT COUNT(*) FROM \"%1\" WHERE %2 > 0 AND %2 NOT IN "
                                        "(SELECT PK FROM \"%3\")")
                                    .arg(link.child, link.column, link.parent));
            if (n != 0)
                out.push_back(std::string(link.child) + "." + link.column + ": " +
                              std::to_string(n));
        }
        // a time evaluation is named by its extrusion set
        const int times = count(
            "SELECT COUNT(*) FROM gcodetimeeval WHERE PK NOT IN (SELECT FK_timeeval FROM "
            "gcodeconf)");
        if (times != 0) out.push_back("gcodetimeeval: " + std::to_string(times));
        // a default choice names rows of the printer, bundle and profile tables
        const char* defaults[][2] = {{"PrinterTable", "printercore"},
                                     {"PrinterConfTable", "printerconf"},
                                     {"QuickProfileTable", "quickslicerprofile"},
                                     {"DetailedProfileTable", "detailedslicerprofile"},
                                     {"AdaptativeProfileTable", "adaptativesliceprofile"}};
        for (const auto& d : defaults) {
            const int n =
                count(QString("SELECT COUNT(*) FROM defaultprofile WHERE tablename = '%1' AND "
                              "FK_tablename NOT IN (SELECT PK FROM %2)")
                          .arg(d[0], d[1]));
            if (n != 0)
                out.push_back(std::string("defaultprofile ") + d[0] + ": " + std::to_string(n));
        }
        return out;
    }

    // The tables holding rows, but for the fixed lists every file has.
    std::vector<std::string> filledTables() {
        std::vector<std::string> out;
        QSqlQuery tables(*seed());
        // The names are compared as text here, so the case of the three excluded tables has to
        // match the schema. The result also carries the schema's spelling, which is why a caller
        // expects "PrinterCore" while the queries say printercore.
        tables.exec(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' AND "
            "name NOT "
            "IN ('DbVersion', 'infilltype', 'travelconftype')");
        QStringList names;
        while (tables.next()) names << tables.value(0).toString();
        for (const QString& table : names)
            if (count(QString("SELECT COUNT(*) FROM \"%1\"").arg(table)) > 0)
                out.push_back(table.toStdString());
        return out;
    }

    // Answers the deletion question after checking that another program can write meanwhile.
    std::vector<QString> answerQuestion(const std::function<void()>& ask,
                                        QMessageBox::StandardButton answer,
                                        bool& writableMeanwhile) {
        std::vector<QString> texts;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The timer can fire before the box is up, or while another modal widget is active; it
            // then does nothing and tries again at the next tick.
            if (box == nullptr || !box->isVisible()) return;
            texts.push_back(box->text());
            {
                // Getting the write lock from a second connection proves that the table under test
                // holds none while the user is thinking. The block ends before the button is
                // clicked, because the delete that follows Yes needs that same lock.
                OtherConnectionLock other(file, "BEGIN IMMEDIATE");
                writableMeanwhile = other.held();
            }
            QAbstractButton* button = box->button(answer);
            // button() returns null when the box does not offer the wanted answer. A refusal has
            // no Yes to press, so Ok closes it and lets ask() return.
            if (button == nullptr) button = box->button(QMessageBox::Ok);
            button->click();
        });
        poll.start(10);
        ask();
        return texts;
    }

    QString file;
    std::unique_ptr<storetest::Connection> connection;
};

}  // namespace

// The seed printer deleted: every row of its bundle, profiles, sections and the rows under the
// sections goes (no row is left naming a key that is gone), and no write lock is held while the
// question is open.
TEST_F(SeedDeleteTest, APrinterGoesWithEveryRowOfIt) {
    // The seed must be free of orphans at the start, so that one found after the delete can be
    // blamed on the delete.
    ASSERT_EQ(orphans(), std::vector<std::string>{});
    PrinterTable printers(seed(), nullptr);
    printers.selectRow(0);
    bool writable = false;
    const std::vector<QString> texts =
        answerQuestion([&] { choose(&printers, "Delete Entry"); }, QMessageBox::Yes, writable);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].startsWith("Really delete?\n\nWith the printer "))
        << texts[0].toStdString();
    EXPECT_TRUE(
        texts[0].contains("- 1 bundle(s)\n- 1 quick profile(s)\n- 1 detailed profile(s)\n"
                          "- 1 adaptive profile(s)\n"))
        << texts[0].toStdString();
    EXPECT_TRUE(writable);
    EXPECT_EQ(orphans(), std::vector<std::string>{});
    // The seed has a single printer, so apart from the fixed lists nothing may remain. This also
    // catches rows in tables that keyLinks() does not mention.
    EXPECT_EQ(filledTables(), std::vector<std::string>{});
}

// The seed bundle deleted from the bundle table: the question lists what goes, Yes takes all of
// it and keeps the printer; a bundle a project uses is refused and keeps every row.
TEST_F(SeedDeleteTest, ABundleGoesWithEveryRowOfItUnlessAProjectUsesIt) {
    // The printer key is 0, so the bundle key alone has to cause the refusal. MIN(PK) picks the
    // seed's bundle without fixing its number here.
    ASSERT_TRUE(
        storetest::exec(seed(),
                        "INSERT INTO slicerproject (PK, Name, FK_printercore, FK_printerconf) "
                        "VALUES (7, 'x', 0, (SELECT MIN(PK) FROM printerconf))"));
    PrinterConfTable bundles(*seed(), nullptr);
    // The bundle table lists the bundles of one printer and has to be given that printer's record
    // before there is a row to select.
    bundles.updateMasterRecord(printerRecord());
    ASSERT_EQ(keysOf(bundles.model).size(), 1u);
    bundles.selectRow(0);
    bool writable = false;
    std::vector<QString> texts =
        answerQuestion([&] { choose(&bundles, "Delete Entry"); }, QMessageBox::Yes, writable);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].endsWith("cannot be deleted: 1 project(s) use it or its profiles."))
        << texts[0].toStdString();
    EXPECT_EQ(keysOf(bundles.model).size(), 1u);

    // Removes the reason for the refusal, so the same delete can go through. It is also needed at
    // the end, where a remaining slicerproject row would show up in filledTables().
    ASSERT_TRUE(storetest::exec(seed(), "DELETE FROM slicerproject"));
    bundles.selectRow(0);
    texts = answerQuestion([&] { choose(&bundles, "Delete Entry"); }, QMessageBox::Yes, writable);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].startsWith("Really delete?\n\nWith the bundle "))
        << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(
        "- 1 quick profile(s)\n- 1 detailed profile(s)\n- 1 adaptive profile(s)\n"))
        << texts[0].toStdString();
    EXPECT_TRUE(writable);
    EXPECT_TRUE(keysOf(bundles.model).empty());
    EXPECT_EQ(orphans(), std::vector<std::string>{});
    // The printer's own row is all that may be left: the delete stops at the bundle and does not
    // climb to its parent.
    EXPECT_EQ(filledTables(), std::vector<std::string>{"PrinterCore"});
}
