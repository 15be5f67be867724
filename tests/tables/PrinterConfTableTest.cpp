/*
 * Checks the table of printer bundles and the tables around it: printers, slicer configurations,
 * filaments and extruders. Tests choose context menu entries or call the public methods, then
 * compare the rows shown, the database, the trace and the message boxes. A master record sets the
 * filter and is also the owner stored in new rows, so many tests first set the master, then add or
 * delete, then read back with SQL. Message boxes are modal, so a ModalAnswerer has to exist before
 * the step that opens one.
 */
#include <functional>

#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include "TableFixtures.h"
#include "tables/ProfileTables.h"
#include "tables/TableFrame.h"
#include "support/LogCapture.h"

namespace {

// The tests rely on bundles 10, 11 and 12 of printer 1 and bundle 20 of printer 2 being there at
// the start.
class PrinterConfTableTest : public TableTest {
protected:
    // Columns 0 to 3 are the key, name, description and owning printer. The tests ask again after
    // refilters, additions and deletions, because the user must not see the two key columns come
    // back when the model is filled anew.
    static bool onlyKeyAndMasterHidden(const QTableView& view) {
        return view.isColumnHidden(0) && !view.isColumnHidden(1) && !view.isColumnHidden(2) &&
               view.isColumnHidden(3);
    }
};

}  // namespace

TEST_F(PrinterConfTableTest, FollowsItsMasterAcrossRefiltersAndDatabases) {
    PrinterConfTable bundles(*db(), nullptr);
    // masterPk is unsigned, so "no master" is -1 turned into the largest 64-bit value, which
    // differs from the key 0 used further down.
    EXPECT_EQ(bundles.masterPk, quint64(-1));
    EXPECT_TRUE(keysOf(bundles.model).empty());
    EXPECT_TRUE(onlyKeyAndMasterHidden(bundles));
    EXPECT_EQ(bundles.viewer, nullptr);
    EXPECT_EQ(bundles.hostFlags, 0);

    bundles.updateMasterRecord(recordOf("printercore", 1));
    EXPECT_EQ(keysOf(bundles.model), std::vector<qlonglong>({10, 11, 12}));
    EXPECT_TRUE(onlyKeyAndMasterHidden(bundles));
    // A second master replaces the first filter: the bundles of printer 1 must be gone.
    bundles.updateMasterRecord(recordOf("printercore", 2));
    EXPECT_EQ(keysOf(bundles.model), std::vector<qlonglong>({20}));
    EXPECT_TRUE(onlyKeyAndMasterHidden(bundles));

    // another file: the same master key shows that file's bundles
    storetest::TestDatabase other("tables-other");
    ASSERT_TRUE(other.ok);
    ASSERT_TRUE(
        storetest::exec(other.db(),
                        "INSERT INTO printerconf (PK, Name, FK_printercore) VALUES (30, 'x', 2), "
                        "(31, 'y', 2), (32, 'z', 1)"));
    // The table keeps its master key 2 over the switch and applies it to the new file, so 30 and
    // 31 are shown while 32, of printer 1, is not.
    bundles.SwitchToDB(other.db());
    EXPECT_EQ(bundles.masterPk, 2u);
    EXPECT_EQ(keysOf(bundles.model), std::vector<qlonglong>({30, 31}));
    EXPECT_TRUE(onlyKeyAndMasterHidden(bundles));
    QSqlTableModel* kept = bundles.model;
    // A null database changes nothing here: the table goes on with the model it has.
    bundles.SwitchToDB(nullptr);
    EXPECT_EQ(bundles.model, kept);

    // an empty master record means key 0
    ASSERT_TRUE(storetest::exec(
        db(), "INSERT INTO printerconf (PK, Name, FK_printercore) VALUES (40, 'orphan', 0)"));
    // Passing an empty record is not the same as passing no record: it sets the master to 0, and
    // the row stored under 0 is shown.
    PrinterConfTable orphans(*db(), QSqlRecord(), nullptr);
    EXPECT_EQ(orphans.masterPk, 0u);
    EXPECT_EQ(keysOf(orphans.model), std::vector<qlonglong>({40}));
}

TEST_F(PrinterConfTableTest, AddStoresTheMasterAndSelectsTheNewRow) {
    PrinterConfTable bundles(*db(), recordOf("printercore", 1), nullptr);
    captureLog();
    choose(&bundles, "Add New Entry");
    EXPECT_EQ(capturedLog(), "");  // the short trace set has no Add lines
    // The new row has the highest key, so MAX(PK) finds it without asking the table under test.
    const qlonglong added = scalar("SELECT MAX(PK) FROM printerconf").toLongLong();
    EXPECT_EQ(keysOf(bundles.model), std::vector<qlonglong>({10, 11, 12, added}));
    // The printer key is read back with the two texts, to prove that the master was stored and not
    // just used as a filter.
    EXPECT_EQ(
        scalar(
            QString("SELECT Name || '/' || Description || '/' || FK_printercore FROM printerconf "
                    "WHERE PK = %1")
                .arg(added))
            .toString(),
        "ChangeMe/ChangeMe/1");
    // The new bundle is selected at once, so a following step works on it without a click.
    EXPECT_EQ(bundles.getCurrentPk(), quint64(added));
    EXPECT_TRUE(onlyKeyAndMasterHidden(bundles));
}

TEST_F(PrinterConfTableTest, ABundleAddedUnderANewPrinterIsStoredUnderIt) {
    // the printers and their bundles as the settings page chains them
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    // The page owns both tables, so they are destroyed with it.
    auto* printers = new PrinterTable(db(), nullptr, &page);
    auto* bundles = new PrinterConfTable(*db(), nullptr, &page);
    layout->addWidget(printers);
    layout->addWidget(bundles);
    // Two links make the chain: a click runs printerTableChanged on the printers, and the
    // printerRowChanged it leads to gives the bundles their new master.
    QObject::connect(printers, &PrinterTable::printerRowChanged, bundles,
                     &PrinterConfTable::updateMasterRecord);
    QObject::connect(printers, &QAbstractItemView::clicked, printers,
                     &PrinterTable::printerTableChanged);
    page.resize(600, 500);
    page.show();
    // The click below needs real positions, so the window has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

    choose(printers, "Add New Entry");
    const qlonglong printer = scalar("SELECT MAX(PK) FROM printercore").toLongLong();
    // Printers 1 and 2 exist already, so a higher key means that a row was really added.
    ASSERT_GT(printer, 2);
    // The row is taken from the selection that Add New Entry left, which must not be empty.
    const int row = TableFrame::firstSelectedRow(printers);
    ASSERT_GE(row, 0);
    // A real mouse click makes the view emit clicked, and so runs the chain set up above. Calling
    // the slot directly would leave that link untested.
    QTest::mouseClick(printers->viewport(), Qt::LeftButton, Qt::NoModifier,
                      printers->visualRect(printers->model->index(row, 1)).center());
    choose(bundles, "Add New Entry");
    const QString stored = QStringLiteral("SELECT FK_printercore FROM printerconf WHERE PK = "
                                          "(SELECT MAX(PK) FROM printerconf)");
    // With a stale master the bundle would be stored under another key, or under -1.
    EXPECT_EQ(scalar(stored).toLongLong(), printer);

    // read again, as after a restart
    PrinterConfTable reopened(*db(), recordOf("printercore", printer), nullptr);
    EXPECT_EQ(keysOf(reopened.model).size(), 1u);
}

TEST_F(PrinterConfTableTest, ARefusedAddIsShownAndLeavesNoRow) {
    // The trigger makes SQLite refuse inserts into this table with the given text. Being
    // temporary, it belongs to this connection and isn't kept in the file.
    ASSERT_TRUE(storetest::exec(db(),
                                "CREATE TEMP TRIGGER refuse BEFORE INSERT ON printerconf "
                                "BEGIN SELECT RAISE(ABORT, 'no new bundles'); END"));
    PrinterConfTable bundles(*db(), recordOf("printercore", 1), nullptr);
    ModalAnswerer answerer;
    choose(&bundles, "Add New Entry");
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, "SQL Error");
    // The database's own message has to reach the user, not just a general title.
    EXPECT_TRUE(answerer.boxes[0].text.contains("no new bundles"));
    EXPECT_EQ(keysOf(bundles.model), std::vector<qlonglong>({10, 11, 12}));
    // The count covers both printers: 10, 11, 12 and 20.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM printerconf").toInt(), 4);
    EXPECT_EQ(bundles.getCurrentPk(), 12u);  // the last row that exists
    EXPECT_TRUE(onlyKeyAndMasterHidden(bundles));
}

TEST_F(PrinterConfTableTest, AddPastTheFirstFetchSelectsTheNewRow) {
    // On SQLite the model fetches rows in blocks of 255. With 300 bundles there, the new one is
    // number 301 and can only be selected after more rows are fetched.
    addManyBundles(3, 300);
    PrinterConfTable bundles(*db(), recordOf("printercore", 3), nullptr);
    choose(&bundles, "Add New Entry");
    const qlonglong added = scalar("SELECT MAX(PK) FROM printerconf").toLongLong();
    EXPECT_EQ(bundles.getCurrentPk(), quint64(added));
    // getAllRecords too must go past the first block.
    EXPECT_EQ(bundles.getAllRecords().size(), 301u);
}

TEST_F(PrinterConfTableTest, AddWithoutMasterStoresMinusOneThatNoTableShows) {
    PrinterConfTable first(*db(), nullptr);
    choose(&first, "Add New Entry");
    // The four bundles from the start and the new one: without a master the row is still written.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM printerconf").toInt(), 5);
    // typeof shows that the unsigned "no master" value arrives in the database as the integer -1,
    // and not as a huge number or a text.
    EXPECT_EQ(scalar("SELECT typeof(FK_printercore) || ' ' || FK_printercore FROM printerconf "
                     "WHERE Name = 'ChangeMe'")
                  .toString(),
              "integer -1");
    // A table without a master doesn't match the stored -1, neither when newly built nor in the
    // table that added the row.
    PrinterConfTable second(*db(), nullptr);
    EXPECT_TRUE(keysOf(second.model).empty());
    EXPECT_TRUE(keysOf(first.model).empty());
}

TEST_F(PrinterConfTableTest, DeleteAsksOncePerRowAndRemovesEachConfirmedRecord) {
    using Button = QMessageBox::StandardButton;
    // One deletion: what to select, the answers for the boxes in the order they appear, how many
    // questions are expected, and the keys that remain.
    struct Case {
        const char* what;
        std::function<void(QTableView*)> select;
        std::vector<Button> answers;
        size_t questions;
        std::vector<qlonglong> left;
    };
    // Questions go by row, not by cell, so a whole row asks once. Such cases carry a spare Yes, so
    // a wrong second question would be answered and then counted. In "No then Yes", row 0 is kept
    // and row 2 removed, which leaves 10 and 11. In "Yes twice", rows 0 and 2 must both go
    // although removing one can shift the other, which leaves 11.
    const Case cases[] = {
        {"one cell, No keeps it",
         [](QTableView* v) { selectCell(v, 0, 1); },
         {QMessageBox::No},
         1,
         {10, 11, 12}},
        {"one cell, Yes removes it",
         [](QTableView* v) { selectCell(v, 1, 2); },
         {QMessageBox::Yes},
         1,
         {10, 12}},
        // a header click selects every shown column of the row
        {"a whole row",
         [](QTableView* v) { v->selectRow(2); },
         {QMessageBox::Yes, QMessageBox::Yes},
         1,
         {10, 11}},
        {"two cells of one row",
         [](QTableView* v) { selectCell(v, 1, 1), selectCell(v, 1, 2); },
         {QMessageBox::Yes, QMessageBox::Yes},
         1,
         {10, 12}},
        {"cells of two rows, No then Yes",
         [](QTableView* v) { selectCell(v, 0, 1), selectCell(v, 2, 2); },
         {QMessageBox::No, QMessageBox::Yes},
         2,
         {10, 11}},
        {"cells of two rows, Yes twice",
         [](QTableView* v) { selectCell(v, 2, 1), selectCell(v, 0, 2); },
         {QMessageBox::Yes, QMessageBox::Yes},
         2,
         {11}},
        {"nothing selected", [](QTableView*) {}, {}, 0, {10, 11, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases remove bundles, so the three of printer 1 are written afresh and the row numbers
        // mean the same in each case. Bundle 20 is left alone and checked at the end of the loop.
        ASSERT_TRUE(storetest::exec(db(), "DELETE FROM printerconf WHERE FK_printercore = 1"));
        ASSERT_TRUE(storetest::exec(
            db(),
            "INSERT INTO printerconf (PK, Name, Description, FK_printercore) VALUES "
            "(10, 'b1', 'one', 1), (11, 'b2', 'two', 1), (12, 'b3', 'three', 1)"));
        PrinterConfTable bundles(*db(), recordOf("printercore", 1), nullptr);
        c.select(&bundles);
        // Built after the selection and just before the menu entry, so that it records only the
        // boxes of this deletion.
        ModalAnswerer answerer(c.answers);
        choose(&bundles, "Delete Entry");
        ASSERT_EQ(answerer.boxes.size(), c.questions);
        // each question lists what goes with its bundle
        for (const ModalAnswerer::Box& box : answerer.boxes) {
            EXPECT_EQ(box.title, "Deletion confirmation");
            // The fixed start of the text is compared, up to the "b" that the three bundle names
            // share.
            EXPECT_TRUE(box.text.startsWith("Really delete?\n\nWith the bundle b"))
                << box.text.toStdString();
        }
        // no emptied row stays in the view
        EXPECT_EQ(keysOf(bundles.model), c.left);
        // The view alone could hide a row that is still stored, so the table is counted as well.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM printerconf WHERE FK_printercore = 1").toUInt(),
                  c.left.size());
        // Deleting under printer 1 must not touch the bundle of printer 2.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM printerconf WHERE FK_printercore = 2").toInt(), 1);
        EXPECT_TRUE(onlyKeyAndMasterHidden(bundles));
    }
}

TEST_F(PrinterConfTableTest, SelectRecordSelectsAndAnnouncesShownKeysOnly) {
    PrinterConfTable bundles(*db(), recordOf("printercore", 1), nullptr);
    std::vector<QSqlRecord> announced;
    // Records are kept whole, because an empty one has a meaning of its own: no bundle is chosen.
    QObject::connect(&bundles, &PrinterConfTable::printerConfRowChanged,
                     [&](const QSqlRecord& record) { announced.push_back(record); });

    // nothing selected: the readers say so and a row click announces nothing
    EXPECT_EQ(bundles.getCurrentPk(), quint64(-1));
    EXPECT_EQ(bundles.getCurrentName(), "");
    EXPECT_TRUE(bundles.getSelectedRecord().isEmpty());
    bundles.printerConfTableChanged(QModelIndex());
    EXPECT_TRUE(announced.empty());

    bundles.selectRow(0);
    // A key that isn't shown is ignored: the selection stays on bundle 10 and no signal goes out.
    bundles.selectRecord(20);  // the other printer's bundle is not shown
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(bundles.getCurrentPk(), 10u);
    // Here the key is shown, so selectRecord moves the selection and announces the record itself,
    // with no click.
    bundles.selectRecord(12);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].value(0).toLongLong(), 12);
    EXPECT_EQ(bundles.getCurrentPk(), 12u);
    EXPECT_EQ(bundles.getCurrentName(), "b3");
    EXPECT_EQ(bundles.getSelectedRecord().value("Description").toString(), "three");
    // The slot announces the selected row even when it was announced before, which makes two.
    bundles.printerConfTableChanged(QModelIndex());
    EXPECT_EQ(announced.size(), 2u);

    // the last of 300 bundles lies past the model's first fetch
    const qlonglong last = addManyBundles(3, 300);
    bundles.updateMasterRecord(recordOf("printercore", 3));
    // the refilter lost the choice: the profile tables hear that no bundle is chosen
    ASSERT_EQ(announced.size(), 3u);
    EXPECT_TRUE(announced[2].isEmpty());
    // Finding this key means fetching past the first block of rows. Stopping there would leave
    // nothing selected and no fourth signal.
    bundles.selectRecord(last);
    ASSERT_EQ(announced.size(), 4u);
    EXPECT_EQ(bundles.getCurrentPk(), quint64(last));
    const std::vector<QSqlRecord> all = bundles.getAllRecords();
    ASSERT_EQ(all.size(), 300u);
    // The last key and the first name together show that the list is complete and in the order of
    // insertion.
    EXPECT_EQ(all.back().value(0).toLongLong(), last);
    EXPECT_EQ(all.front().value(1).toString(), "many1");
}

TEST_F(PrinterConfTableTest, SlicingProfilesOpenOneSlicerConfigurationTabPerCell) {
    ASSERT_TRUE(storetest::exec(db(), "INSERT INTO polygonconf (PK, Name) VALUES (5, 'poly')"));
    // Configuration 101 belongs to bundle 20, which isn't opened below. It must be listed all the
    // same.
    ASSERT_TRUE(
        storetest::exec(db(),
                        "INSERT INTO slicerconf (PK, Name, FK_polygonconf, FK_printerconf) VALUES "
                        "(100, 'sc1', 5, 10), (101, 'sc2', NULL, 20)"));
    QWidget page;
    QTabWidget tabs(&page);
    PrinterConfTable bundles(*db(), recordOf("printercore", 1), &tabs, &page);
    // Cells in different rows and columns: the row decides which bundle a tab is for.
    selectCell(&bundles, 0, 1);
    selectCell(&bundles, 1, 2);
    captureLog();
    choose(&bundles, "Slicing Profiles");
    EXPECT_EQ(capturedLog(), "Slicing Profiles  0\nSlicing Profiles  1\n");
    ASSERT_EQ(tabs.count(), 2);
    EXPECT_EQ(tabs.tabText(0), "Slicer conf for b1/one");
    EXPECT_EQ(tabs.tabText(1), "Slicer conf for b2/two");
    EXPECT_EQ(tabs.currentIndex(), 1);

    auto* configurations = qobject_cast<SlicerConfTable*>(tabs.currentWidget());
    ASSERT_NE(configurations, nullptr);
    // Bundle 11 comes from the second cell, whose tab is current. It doesn't filter the list, but
    // new configurations are stored under it.
    EXPECT_EQ(configurations->masterPk, 11u);
    // every configuration of the file, sections by name
    EXPECT_EQ(keysOf(configurations->model), std::vector<qlonglong>({100, 101}));
    // The cell shows the name behind FK_polygonconf, though the row stores the key 5.
    EXPECT_EQ(configurations->model->data(configurations->model->index(0, 6)).toString(), "poly");
    EXPECT_TRUE(configurations->isColumnHidden(0) && configurations->isColumnHidden(14));
    EXPECT_FALSE(configurations->isColumnHidden(6));
    EXPECT_EQ(menuOf(configurations), QStringList({"Add New Entry", "Delete Entry", "-", "Import",
                                                   "-", "Show Slicing Profiles"}));

    captureLog();
    // Of the three entries only the first adds a row. The other two write "Error" to the trace and
    // change nothing.
    choose(configurations, "Add New Entry");
    choose(configurations, "Import");
    choose(configurations, "Show Slicing Profiles");
    EXPECT_EQ(capturedLog(),
              "NewEntry selected\nSelected\nError\nSelected\nError\nSelected\n");
    EXPECT_EQ(keysOf(configurations->model).size(), 3u);
    // coalesce returns the first value that isn't NULL, so the closing NULL proves that the listed
    // columns are all unset. Before it come the two default texts, then "integer" and the bundle
    // key 11.
    EXPECT_EQ(
        scalar("SELECT Name || Description || typeof(FK_printerconf) || FK_printerconf || "
               "quote(coalesce(sliceFrom, sliceTo, sliceInc, FK_polygonconf, FK_insetconf, "
               "FK_skinconf, "
               "FK_skirtconf, FK_brimconf, FK_raftconf, FK_travelcomputationconf, FK_gcodeconf)) "
               "FROM slicerconf WHERE PK > 101")
            .toString(),
        "ChangeMeChangeMeinteger11NULL");

    // a refused insertion is shown and leaves no row
    ASSERT_TRUE(storetest::exec(db(),
                                "CREATE TEMP TRIGGER refuse BEFORE INSERT ON slicerconf "
                                "BEGIN SELECT RAISE(ABORT, 'no new configurations'); END"));
    // Declared after the successful additions, so the single box it records comes from the refused
    // one.
    ModalAnswerer answerer;
    choose(configurations, "Add New Entry");
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, "SQL Error");
    EXPECT_TRUE(answerer.boxes[0].text.contains("no new configurations"))
        << answerer.boxes[0].text.toStdString();
    EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(keysOf(configurations->model).size(), 3u);
    // Still 100, 101 and the row added earlier, in the database as well as in the view.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM slicerconf").toInt(), 3);
}

TEST_F(PrinterConfTableTest, FilamentsAndExtrudersAddTheirDefaultsWithoutMovingTheSelection) {
    ASSERT_TRUE(storetest::exec(db(), "INSERT INTO filamentcore (PK, Name) VALUES (7, 'PLA')"));
    ASSERT_TRUE(storetest::exec(
        db(), "INSERT INTO extrudercore (PK, Name, FK_printercore) VALUES (8, 'e1', 2)"));
    FilamentTable filaments(*db());
    ExtruderTable extruders(*db(), nullptr);
    EXPECT_TRUE(keysOf(extruders.model).empty());
    {
        // no printer clicked yet: the row would belong to no printer, so none is made
        ModalAnswerer answerer({QMessageBox::Ok});
        // Unlike a bundle without a printer, which is stored under -1, an extruder without one is
        // not written at all.
        choose(&extruders, "Add New Entry");
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "Extruders");
        EXPECT_TRUE(answerer.boxes[0].text.startsWith("Click the printer"));
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM extrudercore").toInt(), 1);
    }
    extruders.updateMasterRecord(recordOf("printercore", 2));
    EXPECT_EQ(keysOf(extruders.model), std::vector<qlonglong>({8}));
    EXPECT_TRUE(filaments.isColumnHidden(0) && !filaments.isColumnHidden(1));
    EXPECT_TRUE(extruders.isColumnHidden(0) && extruders.isColumnHidden(7) &&
                !extruders.isColumnHidden(6));

    // Rows are selected first, so that the checks below can tell whether adding cleared the
    // selection or moved it to the new row.
    filaments.selectRow(0);
    extruders.selectRow(0);
    captureLog();
    choose(&filaments, "Add New Entry");
    choose(&extruders, "Add New Entry");
    EXPECT_EQ(capturedLog(),
              "NewEntry selected\nSelected\nNewEntry selected\nSelected\n");
    // The filament there before has key 7, so a higher key can only be the new one.
    EXPECT_EQ(scalar("SELECT Name || Description FROM filamentcore WHERE PK > 7").toString(),
              "ChangeMeChangeMe");
    // the printer's second row is its tool T1, with a nozzle and a filament a profile can use
    EXPECT_EQ(scalar("SELECT Name || '|' || Description || '|' || nozzleSize || '|' || "
                     "filamentDiameter || '|' || FK_printercore FROM extrudercore WHERE PK > 8")
                  .toString(),
              "T1|Tool T1 of the printer|0.4|1.75|2");
    {
        // a printer without rows has its one tool T0: the extruder added is T1, with T0
        ExtruderTable others(*db(), nullptr);
        // Printer 1 has no extruder rows, so a single Add New Entry has to write two.
        others.updateMasterRecord(recordOf("printercore", 1));
        ASSERT_TRUE(keysOf(others.model).empty());
        choose(&others, "Add New Entry");
        // The inner query sorts by key, so "T0,T1" also shows that T0 was written first.
        EXPECT_EQ(scalar("SELECT group_concat(Name, ',') FROM (SELECT Name FROM extrudercore "
                         "WHERE FK_printercore = 1 ORDER BY PK)")
                      .toString(),
                  "T0,T1");
        EXPECT_EQ(keysOf(others.model).size(), 2u);
    }
    EXPECT_EQ(keysOf(filaments.model).size(), 2u);
    // Adding selects the model again, which drops the selection. This differs from the bundles,
    // where the new row becomes the selected one.
    EXPECT_EQ(TableFrame::firstSelectedRow(&filaments), -1);  // the model was selected again
    EXPECT_EQ(TableFrame::firstSelectedRow(&extruders), -1);
    EXPECT_TRUE(extruders.isColumnHidden(7));

    captureLog();
    // No entry is chosen here, just looked at. Leaving the menu this way gives the first line of
    // the trace checked below, "Nothing selected, bye !".
    popup::withMenu(
        [&] { emit filaments.customContextMenuRequested(QPoint(5, 5)); },
        [](QMenu* menu) {
            EXPECT_EQ(popup::entries(menu), QStringList({"Add New Entry", "Delete Entry"}));
        });
    // Row 1 is the filament added above, so deleting it leaves the key 7.
    filaments.selectRow(1);
    ModalAnswerer answerer({QMessageBox::Yes});
    choose(&filaments, "Delete Entry");
    EXPECT_EQ(capturedLog(),
              "Nothing selected, bye !\nDeleteEntry selected\nRemove row 1\nSelected\n");
    EXPECT_EQ(keysOf(filaments.model), std::vector<qlonglong>({7}));
}

TEST_F(PrinterConfTableTest, ARefusedRemovalKeepsTheRowAndIsNotTriedAgain) {
    // Blocks deletion of bundles at the database, to see what the table does when a removal is
    // refused.
    ASSERT_TRUE(storetest::exec(db(),
                                "CREATE TEMP TRIGGER kept BEFORE DELETE ON printerconf "
                                "BEGIN SELECT RAISE(ABORT, 'bundle in use'); END"));
    PrinterConfTable bundles(*db(), recordOf("printercore", 1), nullptr);
    selectCell(&bundles, 1, 1);
    {
        ModalAnswerer answerer({QMessageBox::Yes});
        choose(&bundles, "Delete Entry");
        // refused while counting what would go, before any question: named with its cause
        EXPECT_EQ(texts(answerer.boxes),
                  std::vector<QString>(
                      {"Deletion confirmation|Cannot delete the bundle: bundle in use."}));
    }
    // The bundle stays in the view, without an emptied row in its place.
    EXPECT_EQ(keysOf(bundles.model), std::vector<qlonglong>({10, 11, 12}));
    // a later edit in the grid writes only itself
    ASSERT_TRUE(storetest::exec(db(), "DROP TRIGGER kept"));
    // With the trigger gone, a removal still waiting in the model would now succeed along with
    // this edit, and b2 would be missing from the names below. The edit reaches the database
    // without a separate submit.
    ASSERT_TRUE(bundles.model->setData(bundles.model->index(0, 1), "renamed"));
    EXPECT_EQ(
        scalar("SELECT group_concat(Name) FROM printerconf WHERE FK_printercore = 1").toString(),
        "renamed,b2,b3");
}

TEST_F(PrinterConfTableTest, DetailTabsOutliveTheSettingsPageThatOpenedThem) {
    // Gives the inset, infill and travel tables one row each under bundle 10, so that row 0 exists
    // to open a detail tab from. The bundles are there already.
    const char* rows[] = {
        "INSERT INTO insetconf (PK, Name, Description, FK_printerconf) VALUES (100, 'i', 'x', 10)",
        "INSERT INTO infillbaseconf (PK, Name, Description, FK_infilltype, FK_printerconf) "
        "VALUES (200, 'lines', 'l', 1, 10)",
        "INSERT INTO travelcomputationconf (PK, Name, Description, FK_printerconf) VALUES "
        "(300, 'tc', 'd', 10)",
    };
    for (const char* row : rows) ASSERT_TRUE(storetest::exec(db(), row)) << row;

    struct Case {
        const char* entry;
        // Builds the table on the page, which owns it, while its detail views go to the tab
        // widget.
        std::function<QTableView*(QTabWidget*, QWidget*)> make;  // the master on a page
    };
    const Case cases[] = {
        {"Slicing Profiles",
         [&](QTabWidget* t, QWidget* p) {
             return new PrinterConfTable(*db(), recordOf("printercore", 1), t, p);
         }},
        {"Extrusion Widths Settings",
         [&](QTabWidget* t, QWidget* p) {
             return new InsetConfTable(*db(), recordOf("printerconf", 10), t, p);
         }},
        {"Set Linear Settings",
         [&](QTabWidget* t, QWidget* p) {
             return new InfillConfTable(*db(), recordOf("printerconf", 10), t, p);
         }},
        {"Perimeter Travel Configuration",
         [&](QTabWidget* t, QWidget* p) {
             return new TravelComputationTable(*db(), recordOf("printerconf", 10), t, p);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        QTabWidget tabs;
        // addTab hands the page to the tab widget, and deleting a page also takes its tab away.
        auto* page = new QWidget;  // a settings page, closed below
        tabs.addTab(page, "page");
        QTableView* master = c.make(&tabs, page);
        selectCell(master, 0, 1);
        choose(master, c.entry);
        ASSERT_EQ(tabs.count(), 2);
        auto* detail = qobject_cast<QTableView*>(tabs.widget(1));
        ASSERT_NE(detail, nullptr);
        // QPointer turns null if the model is destroyed, so a lost model shows up as a failed
        // check and not as a read of freed memory.
        QPointer<QAbstractItemModel> model(detail->model());
        ASSERT_FALSE(model.isNull());
        const int rowsShown = model->rowCount();

        // This destroys the master table too. A detail model owned by the master would go with it
        // and leave the open tab empty.
        delete page;  // as closing its tab does
        ASSERT_EQ(tabs.count(), 1);
        ASSERT_FALSE(model.isNull());
        EXPECT_EQ(model->rowCount(), rowsShown);
        // The view must still hold the very same model, and not one put in its place.
        EXPECT_EQ(detail->model(), model.data());
    }
}
