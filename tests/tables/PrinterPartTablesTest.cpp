/*
 * Drives the grids that list a printer's parts, and the grids in which a bundle picks such parts,
 * and compares what they show with the rows of an SQLite database. A part grid is filtered by a
 * printer, a choice grid by a bundle; that master arrives as a record, in the constructor or later
 * through updateMasterRecord. Changes go through the context menu as a user would make them, and
 * are then read back both from the model and by SQL. Where a message box is expected, a
 * ModalAnswerer has to exist before the menu entry is chosen.
 */
#include <functional>
#include <memory>

#include <QTabWidget>

#include "TableFixtures.h"
#include "tables/ProfileTables.h"
#include "support/LogCapture.h"

namespace {

// Both printers have parts; the bundles 10 (printer 1) and 20 (printer 2) choose some.
class PrinterPartTablesTest : public TableTest {
protected:
    // The base class goes first, because the rows added here refer to its printers 1 and 2 and its
    // bundles 10 and 20.
    void SetUp() override {
        TableTest::SetUp();
        // Parts come before the platerconf rows that point at them. Printer 7 gets no parts, so a
        // test can count its rows from zero.
        const char* rows[] = {
            "INSERT INTO printercore (PK, Name) VALUES (7, 'seventh')",
            "INSERT INTO fancore (PK, Name, FK_printercore) VALUES (1, 'f1', 1), (2, 'f2', 1), "
            "(3, 'g1', 2)",
            "INSERT INTO platercore (PK, Name, FK_printercore) VALUES (5, 'glass', 1), "
            "(6, 'steel', 2)",
            "INSERT INTO platerconf (PK, temperature, FK_printerconf, FK_platercore) VALUES "
            "(50, 60.0, 10, 5), (51, 70.0, 20, 6)",
            "INSERT INTO chambercore (PK, Name, FK_printercore) VALUES (8, 'box', 2)",
        };
        // Stops at the first statement that fails and prints it, as later rows may depend on it.
        for (const char* row : rows) ASSERT_TRUE(storetest::exec(db(), row)) << row;
    }
};

}  // namespace

TEST_F(PrinterPartTablesTest, FansFollowTheChosenPrinterOnly) {
    FanTable fans(*db(), nullptr);
    // Without a master the key is -1 converted to unsigned, the largest quint64, which matches no
    // printer, so the grid starts empty.
    EXPECT_EQ(fans.masterPk, quint64(-1));
    EXPECT_TRUE(keysOf(fans.model).empty());
    fans.updateMasterRecord(recordOf("printercore", 1));
    EXPECT_EQ(keysOf(fans.model), std::vector<qlonglong>({1, 2}));
    // Column 0 is the fan's own key and column 4 the printer key. The check is repeated after the
    // second printer, since a refilter must not bring them back.
    EXPECT_EQ(hiddenColumns(fans), std::vector<int>({0, 4}));
    fans.updateMasterRecord(recordOf("printercore", 2));
    EXPECT_EQ(keysOf(fans.model), std::vector<qlonglong>({3}));
    EXPECT_EQ(hiddenColumns(fans), std::vector<int>({0, 4}));
}

TEST_F(PrinterPartTablesTest, NewPartsCarryTheirDefaultsAndLeaveTheSelection) {
    // One row per part table, so that a single loop can check them all through QTableView.
    struct Case {
        const char* table;
        std::function<QTableView*(const QSqlRecord&)> make;
        // QTableView has no such member, so each lambda casts to its concrete class. The cast must
        // name the class that make created in the same row.
        QSqlTableModel* (*model)(QTableView*);
        // As SQL literals, so NULL, an empty text and 0 against 0.0 stay distinct.
        QStringList columns;  // 1 and up
        std::vector<int> hidden;
    };
    const QSqlRecord printer = recordOf("printercore", 7);
    // The last value of each list is 7, the printer passed as master: a new part has to belong to
    // the printer on show.
    const Case cases[] = {
        {"platercore",
         [&](const QSqlRecord& m) { return new PlaterTable(*db(), m, nullptr); },
         [](QTableView* v) { return static_cast<PlaterTable*>(v)->model; },
         {"'ChangeMe'", "'ChangeMe'", "200.0", "200.0", "200.0", "0.0", "0.0", "0.0", "0", "NULL",
          "0", "0", "0", "NULL", "NULL", "7"},
         {0, 16}},
        {"fancore",
         [&](const QSqlRecord& m) { return new FanTable(*db(), m, nullptr); },
         [](QTableView* v) { return static_cast<FanTable*>(v)->model; },
         {"'ChangeMe'", "'ChangeMe'", "'TODO Choice'", "7"},
         {0, 4}},
        {"chambercore",
         [&](const QSqlRecord& m) { return new ChamberTable(*db(), m, nullptr); },
         [](QTableView* v) { return static_cast<ChamberTable*>(v)->model; },
         {"'ChangeMe'", "'ChangeMe'", "0.0", "7"},
         {0, 4}},
        {"displaycore",
         [&](const QSqlRecord& m) { return new DisplayTable(*db(), m, nullptr); },
         [](QTableView* v) { return static_cast<DisplayTable*>(v)->model; },
         {"'ChangeMe'", "'ChangeMe'", "7"},
         {0, 3}},
        {"soundcore",
         [&](const QSqlRecord& m) { return new SoundTable(*db(), m, nullptr); },
         [](QTableView* v) { return static_cast<SoundTable*>(v)->model; },
         {"'ChangeMe'", "'ChangeMe'", "7"},
         {0, 3}},
        {"printerspeedaccelcore",
         [&](const QSqlRecord& m) { return new PrinterSpeedAccelTable(*db(), m, nullptr); },
         [](QTableView* v) { return static_cast<PrinterSpeedAccelTable*>(v)->model; },
         {"'Default'", "'ChangeMe'", "40", "1000", "7"},
         {0, 5}},
        {"retractioncore",
         [&](const QSqlRecord& m) { return new RetractionTable(*db(), m, nullptr); },
         [](QTableView* v) { return static_cast<RetractionTable*>(v)->model; },
         {"'ChangeMe'", "'ChangeMe'", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "7"},
         {0, 9}},
        // the printer key stays visible
        {"filamentextruderconfcore",
         [&](const QSqlRecord& m) { return new FilamentExtruderTable(*db(), m, nullptr); },
         [](QTableView* v) { return static_cast<FilamentExtruderTable*>(v)->model; },
         {"'Change Me'", "NULL", "NULL", "100.0", "0.4", "210.0", "150.0", "NULL", "NULL", "NULL",
          "7"},
         {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // a row already there keeps the selection
        ASSERT_TRUE(storetest::exec(
            db(), QStringLiteral("INSERT INTO %1 (Name, FK_printercore) VALUES ('old', 7)")
                      .arg(c.table)));
        std::unique_ptr<QTableView> view(c.make(printer));
        view->selectRow(0);
        // Capturing starts after selectRow, so the log compared below holds what the menu choice
        // writes and nothing from the setup.
        captureLog();
        choose(view.get(), "Add New Entry");
        EXPECT_EQ(capturedLog(), "NewEntry selected\nSelected\n");
        const qlonglong added = newest(c.table);
        // mid(1) drops the key, which the database assigns and the table above can't know.
        EXPECT_EQ(quoted(c.table, added).mid(1), c.columns);
        QSqlTableModel* model = c.model(view.get());
        // Row 0 is 'old' and row 1 the new part. The size is asserted first because back() needs a
        // list that isn't empty.
        ASSERT_EQ(keysOf(model).size(), 2u);
        EXPECT_EQ(keysOf(model).back(), added);
        EXPECT_FALSE(view->selectionModel()->isRowSelected(1, QModelIndex()));
        EXPECT_EQ(hiddenColumns(*view), c.hidden);
    }
}

// Follows a choice from its empty start to a stored part, using bundle 10 of printer 1 for the
// full path and bundle 20 for the other two kinds.
TEST_F(PrinterPartTablesTest, APartChoiceStartsWithoutPartAndListsThePartsOfEveryPrinter) {
    PlaterConfTable choices(*db(), recordOf("printerconf", 10), nullptr);
    EXPECT_EQ(keysOf(choices.model), std::vector<qlonglong>({50}));
    EXPECT_EQ(hiddenColumns(choices), std::vector<int>({0, 2}));
    choose(&choices, "Add New Entry");
    const qlonglong added = newest("platerconf");
    // The columns are key, temperature, bundle and plater: the new row belongs to bundle 10 and
    // names no plater yet.
    EXPECT_EQ(quoted("platerconf", added),
              QStringList({QString::number(added), "0.0", "10", "NULL"}));
    // shown with an empty name
    ASSERT_EQ(keysOf(choices.model), std::vector<qlonglong>({50, added}));
    EXPECT_EQ(choices.model->data(choices.model->index(0, 3)).toString(), "glass");
    EXPECT_EQ(choices.model->data(choices.model->index(1, 3)).toString(), "");

    CellEditor cell(&choices, 1, 3);
    ASSERT_TRUE(cell.editor);
    // 'steel' belongs to printer 2 but is offered to a bundle of printer 1: the list isn't
    // filtered by printer.
    EXPECT_EQ(cell.items(), QStringList({"glass", "steel"}));
    cell.choose("steel");
    // The editor shows names while the row stores the key: 'steel' becomes 6.
    EXPECT_EQ(scalar(QString("SELECT FK_platercore FROM platerconf WHERE PK = %1").arg(added)), 6);

    // the fan and chamber choices are made alike
    FanConfTable fans(*db(), recordOf("printerconf", 20), nullptr);
    choose(&fans, "Add New Entry");
    EXPECT_EQ(quoted("fanconf", newest("fanconf")).mid(1), QStringList({"0.0", "20", "NULL"}));
    ChamberConfTable chambers(*db(), recordOf("printerconf", 20), nullptr);
    choose(&chambers, "Add New Entry");
    CellEditor chamber(&chambers, 0, 3);
    ASSERT_TRUE(chamber.editor);
    chamber.choose("box");
    EXPECT_EQ(quoted("chamberconf", newest("chamberconf")).mid(1), QStringList({"0.0", "20", "8"}));
}

TEST_F(PrinterPartTablesTest, PlaterSelectRecordSelectsShownKeysOnly) {
    PlaterTable platers(*db(), recordOf("printercore", 1), nullptr);
    ASSERT_TRUE(storetest::exec(
        db(), "INSERT INTO platercore (PK, Name, FK_printercore) VALUES (9, 'pei', 1)"));
    // The plater was inserted behind the grid's back; setting the same master again makes the
    // model read it. The rows are then 5 and 9, so key 9 is row 1.
    platers.updateMasterRecord(recordOf("printercore", 1));
    platers.selectRecord(9);
    EXPECT_TRUE(platers.selectionModel()->isRowSelected(1, QModelIndex()));
    // Key 6 isn't listed under printer 1, so the call must leave row 1 selected rather than clear
    // the selection or fall back to row 0.
    platers.selectRecord(6);  // printer 2's
    EXPECT_TRUE(platers.selectionModel()->isRowSelected(1, QModelIndex()));
    EXPECT_FALSE(platers.selectionModel()->isRowSelected(0, QModelIndex()));
    // Equal numbers mean that no class between QTableView and this one adds meta methods. The loop
    // then checks that the class itself declares no signal.
    EXPECT_EQ(platers.metaObject()->methodOffset(), QTableView::staticMetaObject.methodCount());
    for (int i = platers.metaObject()->methodOffset(); i < platers.metaObject()->methodCount(); ++i)
        EXPECT_NE(platers.metaObject()->method(i).methodType(), QMetaMethod::Signal);
}

TEST_F(PrinterPartTablesTest, EveryMenuOffersAddAndDeleteOnlyAndKeepsItsTwoActions) {
    QTabWidget tabs;
    const QSqlRecord printer = recordOf("printercore", 1);
    const QSqlRecord bundle = recordOf("printerconf", 10);
    // Declared after tabs and so destroyed before it: each view removes itself from its parent,
    // and tabs doesn't delete it a second time.
    std::vector<std::unique_ptr<QTableView>> views;
    views.emplace_back(new PlaterTable(*db(), &tabs));
    views.emplace_back(new FanTable(*db(), &tabs));
    views.emplace_back(new ChamberTable(*db(), &tabs));
    views.emplace_back(new DisplayTable(*db(), &tabs));
    views.emplace_back(new SoundTable(*db(), &tabs));
    views.emplace_back(new PrinterSpeedAccelTable(*db(), &tabs));
    views.emplace_back(new RetractionTable(*db(), printer, &tabs));
    views.emplace_back(new FilamentExtruderTable(*db(), printer, &tabs));
    views.emplace_back(new PlaterConfTable(*db(), bundle, &tabs));
    views.emplace_back(new FanConfTable(*db(), &tabs));
    views.emplace_back(new ChamberConfTable(*db(), &tabs));
    for (const auto& view : views) {
        SCOPED_TRACE(view->metaObject()->className());
        // Opening the menu repeatedly shows whether actions pile up: the count of two below has to
        // hold after the third time as well.
        for (int shown = 0; shown < 3; ++shown) {
            QObject* parent = view.get();
            popup::withMenu(
                [&] { emit view->customContextMenuRequested(QPoint(5, 5)); },
                [&](QMenu* menu) {
                    EXPECT_EQ(popup::entries(menu), QStringList({"Add New Entry", "Delete Entry"}));
                    parent = menu->parent();
                });
            // The chamber grid's menu has no parent, while the others hand their menu to the view.
            const bool chamber = qobject_cast<ChamberTable*>(view.get()) != nullptr;
            EXPECT_EQ(parent, chamber ? nullptr : view.get());
            // Direct children only, so actions that belong to widgets inside the view aren't
            // counted.
            EXPECT_EQ(view->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly).size(),
                      2);
        }
        // The tab widget serves as a parent and nothing more: a grid must not add itself as a
        // page.
        EXPECT_EQ(tabs.count(), 0);
    }
}

TEST_F(PrinterPartTablesTest, DeletingAHeaderSelectedRowAsksOnce) {
    FanTable fans(*db(), recordOf("printercore", 1), nullptr);
    // Selecting a row selects each of its cells. One question and one "Remove row 1" show that the
    // deletion counts rows, not cells.
    fans.selectRow(1);
    ModalAnswerer answerer({QMessageBox::Yes});
    captureLog();
    choose(&fans, "Delete Entry");
    EXPECT_EQ(capturedLog(),
              "DeleteEntry selected\nRemove row 1\nSelected\n");
    EXPECT_EQ(texts(answerer.boxes),
              std::vector<QString>({"Deletion confirmation|Really delete?"}));
    EXPECT_EQ(keysOf(fans.model), std::vector<qlonglong>({1}));
    // Three fans were stored, one of them printer 2's, so two remain in the table although the
    // grid lists one.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM fancore").toInt(), 2);
}

TEST_F(PrinterPartTablesTest, ARefusedPartIsShownAndLeavesNoRow) {
    // The trigger makes SQLite reject the insert with a known text, which must reach the user in
    // the box.
    ASSERT_TRUE(storetest::exec(db(),
                                "CREATE TEMP TRIGGER refuse BEFORE INSERT ON soundcore "
                                "BEGIN SELECT RAISE(ABORT, 'no new sounds'); END"));
    SoundTable sounds(*db(), recordOf("printercore", 1), nullptr);
    ModalAnswerer answerer;
    choose(&sounds, "Add New Entry");
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, "SQL Error");
    EXPECT_TRUE(answerer.boxes[0].text.contains("no new sounds"));
    // The rejected row must not linger in the model as an unsaved line.
    EXPECT_TRUE(keysOf(sounds.model).empty());
}
