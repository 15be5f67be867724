/*
 * Exercises the quick and detailed profile tables: filtering by bundle, hidden columns, deletion,
 * selection readers, menus, import and export, and the statistics windows. The fixture stores
 * profiles and runs under a fixed clock, so that dates and texts can be compared exactly.
 * showStatistics() carries the longest path: it opens the selector from the menu, reads it, opens
 * a run from it and reads that window too, all from handlers that run while the modal dialogs are
 * up. Clocks are replaced for the whole process through static setters, so whoever sets one has to
 * clear it before the variables it refers to are gone.
 */
#include <filesystem>
#include <functional>

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

#include "TableFixtures.h"
#include "app/StatDialog.h"
#include "store/DAODate.h"
#include "store/DAOStats.h"
#include "tables/SlicerProfileTables.h"
#include "tables/TableFrame.h"
#include "support/LogCapture.h"

namespace {

// Three quick and two detailed profiles of bundle 10, one quick profile of bundle 11; three
// stored runs of quick profile 100 and one of detailed profile 200.
class SlicerProfileTableTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        // Profile 103 sits in bundle 11. It must never show up in a table for bundle 10, and it
        // must survive whatever is deleted there.
        ASSERT_TRUE(storetest::exec(
            db(),
            "INSERT INTO quickslicerprofile (PK, name, description, FK_printerconf, CreationDate, "
            "sha1) VALUES (100, 'q1', 'first', 10, '01.02.2024 10:00:00.000', 'aa'), "
            "(101, 'q2', 'second', 10, '', 'bb'), (102, 'q3', 'third', 10, '', 'cc'), "
            "(103, 'other', 'x', 11, '', 'dd')"));
        ASSERT_TRUE(storetest::exec(
            db(),
            "INSERT INTO detailedslicerprofile (PK, Name, Description, FK_printerconf) VALUES "
            "(200, 'd1', 'one', 10), (201, 'd2', 'two', 10)"));
        // Each reading of the clock moves on by one minute, so the three quick runs are dated
        // 10:00:07, 10:01:07 and 10:02:07 and can be told apart by date.
        int minute = 0;
        DAOStats::setClock(
            [&] { return QDateTime(QDate(2024, 3, 14), QTime(10, minute++, 7), Qt::UTC); });
        for (int run = 0; run < 3; ++run) {
            qulonglong link = 0, entry = 0;
            // The save returns 0 on success and hands back the key of the stored entry, which the
            // selector later lists beside the date.
            ASSERT_EQ(DAOStats::SaveStats_QuickSlice(db(), 100, storedRun(run), link, entry), 0);
            quickRuns.push_back(qlonglong(entry));
        }
        qulonglong link = 0, entry = 0;
        // Run number 7 is used by no quick run, so a text carrying it can only come from the
        // detailed profile.
        ASSERT_EQ(DAOStats::SaveStats_DetailedSlice(db(), 200, storedRun(7), link, entry), 0);
        detailedRun = qlonglong(entry);
        // The clock function refers to the local minute and must be dropped before SetUp returns.
        DAOStats::setClock({});
    }

    static DAOStats::StatMetric metric(const QString& name, const QString& value) {
        return DAOStats::StatMetric{name, QStringLiteral("mm"), value};
    }
    // A run whose every text carries its number.
    static DAOStats::StatEntry storedRun(int run) {
        // Run and slice numbers are built into the values: storedRun(1) gives its second slice the
        // write time "1.1" and the extruder value "r1.1". A window showing the wrong run or slice
        // is thereby caught.
        DAOStats::StatEntry e;
        e.logs = QStringLiteral("log of run %1").arg(run);
        e.core = {metric(QStringLiteral("Total XY Distance:"), QString::number(run))};
        e.project = {metric(QStringLiteral("Total Time"), QStringLiteral("p%1").arg(run))};
        for (int s = 0; s < 2; ++s) {
            DAOStats::StatSlice slice;
            slice.slice = QStringLiteral("Slice %1").arg(s);
            slice.totals = {metric(QStringLiteral("Write Time"), QStringLiteral("%1.%2").arg(run).arg(s))};
            DAOStats::StatExtruder extruder;
            extruder.name = QStringLiteral("T0");
            extruder.metrics = {metric(QStringLiteral("row:"), QStringLiteral("r%1.%2").arg(run).arg(s))};
            slice.extruders = {extruder};
            e.slices.append(slice);
        }
        return e;
    }

    // Asks the view and not the model, as hiding a column is a property of the view and the model
    // still has it.
    static std::vector<int> shownColumns(const QTableView& view) {
        std::vector<int> shown;
        for (int column = 0; column < view.model()->columnCount(); ++column)
            if (!view.isColumnHidden(column)) shown.push_back(column);
        return shown;
    }
    // The cells come row by row in one flat list, so three rows of two columns give six strings. A
    // cell without an item reads "<null>", which keeps it distinct from one with an empty text.
    static QStringList cells(const QTableWidget* table) {
        QStringList out;
        for (int row = 0; row < table->rowCount(); ++row)
            for (int column = 0; column < table->columnCount(); ++column)
                out << (table->item(row, column) != nullptr ? table->item(row, column)->text()
                                                            : QStringLiteral("<null>"));
        return out;
    }
    // Every column needs a header item; horizontalHeaderItem() gives null for one that was never
    // set.
    static QStringList headers(const QTableWidget* table) {
        QStringList out;
        for (int column = 0; column < table->columnCount(); ++column)
            out << table->horizontalHeaderItem(column)->text();
        return out;
    }

    // What a statistics window showed, and the detail after a click on its second slice.
    struct ShownRun {
        QString log;
        QStringList core, project, slices, detail;
    };
    // What the selector showed and what its "Show" on `row` opened (rows < 0: no current
    // row); the message boxes of that road go to `showBoxes`.
    struct Selector {
        // Counts how often the selector was handled, so a test can tell that it came up once and
        // not twice.
        int opened = 0;
        QString title;
        QSize size;
        QStringList headers, rows;
        std::vector<ShownRun> runs;
        std::vector<ModalAnswerer::Box> showBoxes;
        // Whether the selector was still visible after "Show" had returned.
        bool openAfterShow = false;
    };
    // Opens "Show Statistics" of `view`; the selector is read and "Show" chosen on `row`.
    template <class View>
    Selector showStatistics(View* view, int row, std::vector<ModalAnswerer::Box>* boxes = nullptr,
                            const std::string& shots = std::string()) {
        // Filled from inside the handlers by reference. This works because choose() below does not
        // return until the selector has been closed.
        Selector seen;
        // While the inner "Show" is running, the outer handler can be called again for a modal
        // window. The flag makes it stand aside; without it, it would start reading the selector
        // and choosing "Show" a second time.
        bool busy = false;
        ModalAnswerer answerer;
        answerer.otherModal = [&](QWidget* modal) {
            if (busy) return true;
            auto* selector = qobject_cast<QDialog*>(modal);
            // Other modals are declined by returning false and are left to the answerer's usual
            // treatment, such as recording message boxes.
            if (selector == nullptr || modal->objectName() != "slicerStatisticsDialog") return false;
            busy = true;
            ++seen.opened;
            auto* list = selector->findChild<QTableWidget*>("tableWidget");
            seen.title = selector->windowTitle();
            seen.size = selector->size();
            seen.headers = headers(list);
            seen.rows = cells(list);
            if (!shots.empty()) shot(selector, shots + "-selector");
            // A negative row sets the cell (-1, -1), which leaves the list without a current cell.
            // Row 0 of an empty list does the same, since there is no such cell.
            list->setCurrentCell(row, row < 0 ? -1 : 0);
            {
                // A second answerer serves only the "Show" step, so that its message boxes are
                // kept apart from those raised while the selector was opening.
                ModalAnswerer inner;
                inner.otherModal = [&](QWidget* window) {
                    auto* stats = qobject_cast<StatDialog*>(window);
                    // the selector, modal under the menu, is the outer answerer's to close
                    if (stats == nullptr) return window == selector;
                    // The detail list starts empty, because the window fills it only in answer to
                    // the click on a slice.
                    ShownRun run{stats->textEdit->toPlainText(), cells(stats->tableCore),
                                 cells(stats->tableProject), cells(stats->tableSlices), {}};
                    // a click makes the slice current, then reports it
                    if (stats->tableSlices->rowCount() > 1) {
                        stats->tableSlices->setCurrentCell(1, 0);
                        emit stats->tableSlices->itemClicked(stats->tableSlices->item(1, 0));
                    }
                    // Read after the click and not together with the other tables, which were
                    // copied before it.
                    run.detail = cells(stats->tableSliceDetail);
                    if (!shots.empty()) shot(stats, shots + "-run");
                    seen.runs.push_back(run);
                    // Closes the run window; until then the "Show" action does not return and the
                    // selector cannot go on.
                    stats->reject();
                    return true;
                };
                // The signal is emitted by hand, in place of a right click at (5, 5). The menu
                // itself is not inspected, and its "Show" entry is chosen.
                popup::withMenu([&] { emit list->customContextMenuRequested(QPoint(5, 5)); },
                                [](QMenu*) {}, "Show");
                seen.showBoxes = inner.boxes;
            }
            // Must be read before the reject() below, which would hide the selector in any case.
            seen.openAfterShow = selector->isVisible();
            selector->reject();
            busy = false;
            return true;
        };
        choose(view, "Show Statistics");
        // Only the outer boxes are handed out here; those of the "Show" step are already in
        // showBoxes.
        if (boxes != nullptr) *boxes = answerer.boxes;
        return seen;
    }

    // Pending events are processed first, so that layout and contents are up to date when the
    // widget is grabbed. An existing folder is no error, and a picture that cannot be saved fails
    // the test without stopping it.
    static void shot(QWidget* widget, const std::string& name) {
        QApplication::processEvents();
        const std::string folder = std::string(SLICER_BUILD_DIR) + "/screenshots";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(widget->grab().save(QString::fromStdString(folder + "/" + name + ".png")));
    }

    // Entry keys of the runs of profile 100, indexed by run number.
    std::vector<qlonglong> quickRuns;
    qlonglong detailedRun = 0;
};

}  // namespace

TEST_F(SlicerProfileTableTest, ShownColumnsSurviveRefiltersAndDatabaseSwitches) {
    const std::vector<int> quickShown{1, 2, 19, 20};
    storetest::TestDatabase other("tables-other");  // outlives the table's copy of it
    ASSERT_TRUE(other.ok);
    // An empty master record gives the key 0 and an empty list, but the columns are already hidden
    // as they will be later.
    QuickProfileTable quick(*db(), QSqlRecord(), nullptr);
    EXPECT_EQ(quick.masterPk, 0u);
    EXPECT_TRUE(keysOf(quick.model).empty());
    EXPECT_EQ(shownColumns(quick), quickShown);
    EXPECT_EQ(quick.viewer, nullptr);
    EXPECT_EQ(quick.hostFlags, 0);
    // Setting the master filters the rows anew. Profile 103 of bundle 11 stays out, and the hidden
    // columns must not come back.
    quick.updateMasterRecord(recordOf("printerconf", 10));
    EXPECT_EQ(keysOf(quick.model), std::vector<qlonglong>({100, 101, 102}));
    EXPECT_EQ(shownColumns(quick), quickShown);
    ASSERT_TRUE(storetest::exec(
        db(), "INSERT INTO quickslicerprofile (PK, name, FK_printerconf) VALUES (104, 'n', 10)"));
    // Row 104 was inserted behind the model's back and appears only after this reload.
    quick.updateModel();
    EXPECT_EQ(keysOf(quick.model), std::vector<qlonglong>({100, 101, 102, 104}));
    EXPECT_EQ(shownColumns(quick), quickShown);

    ASSERT_TRUE(storetest::exec(
        other.db(), "INSERT INTO quickslicerprofile (PK, name, FK_printerconf) VALUES (7, 'o', 10)"));
    // The table keeps its master key 10 across the switch and applies it in the new database,
    // where profile 7 is the one that matches.
    quick.SwitchToDB(other.db());
    EXPECT_EQ(quick.masterPk, 10u);
    EXPECT_EQ(keysOf(quick.model), std::vector<qlonglong>({7}));
    EXPECT_EQ(shownColumns(quick), quickShown);
    EXPECT_EQ(quick.database.databaseName(), other.db()->databaseName());
    QSqlTableModel* kept = quick.model;
    // A null database is ignored: the table keeps the very same model object and does not build a
    // new one.
    quick.SwitchToDB(nullptr);
    EXPECT_EQ(quick.model, kept);

    // with a tab widget every setting is shown
    QTabWidget tabs;
    QuickProfileTable tabbed(*db(), recordOf("printerconf", 10), &tabs);
    // The set of shown columns depends on the tab widget handed to the constructor: 19 here,
    // against four without one.
    EXPECT_EQ(shownColumns(tabbed).size(), 19u);
    EXPECT_TRUE(tabbed.isColumnHidden(0) && tabbed.isColumnHidden(14));

    // detailed: the home offsets are hidden by the constructor with master only
    DetailedProfileTable withMaster(*db(), recordOf("printerconf", 10), nullptr);
    EXPECT_EQ(shownColumns(withMaster), std::vector<int>({1, 2, 4, 5}));
    EXPECT_EQ(keysOf(withMaster.model), std::vector<qlonglong>({200, 201}));
    // Changing to a bundle without profiles still leaves columns 8, 9 and 10 hidden.
    withMaster.updateMasterRecord(recordOf("printerconf", 11));
    EXPECT_EQ(shownColumns(withMaster), std::vector<int>({1, 2, 4, 5}));
    DetailedProfileTable withoutMaster(*db(), &tabs);
    // This constructor has no master at all and uses the largest quint64 value for it, unlike the
    // 0 that comes from an empty record.
    EXPECT_EQ(withoutMaster.masterPk, quint64(-1));
    EXPECT_TRUE(keysOf(withoutMaster.model).empty());
    EXPECT_EQ(shownColumns(withoutMaster), std::vector<int>({1, 2, 4, 5, 8, 9, 10}));
    // The later master brings the rows but does not hide columns 8, 9 and 10: that choice falls in
    // the constructor and is not made again on a refilter.
    withoutMaster.updateMasterRecord(recordOf("printerconf", 10));
    withoutMaster.updateModel();
    EXPECT_EQ(shownColumns(withoutMaster), std::vector<int>({1, 2, 4, 5, 8, 9, 10}));
    EXPECT_EQ(keysOf(withoutMaster.model), std::vector<qlonglong>({200, 201}));

    quick.updateMasterRecord(QSqlRecord());
    tabbed.selectRecord(101);
    // The table was last set to bundle 11, so it has to go back to 10 before profile 200 can be
    // selected for the picture.
    withMaster.updateMasterRecord(recordOf("printerconf", 10));
    withMaster.selectRecord(200);
    tabbed.resize(700, 200), withMaster.resize(500, 150);
    shot(&tabbed, "quick-profiles");
    shot(&withMaster, "detailed-profiles");
}

TEST_F(SlicerProfileTableTest, DeleteEntryRemovesEachChosenProfileOnce) {
    using Button = QMessageBox::StandardButton;
    // With single set, a selection over several rows is refused with a message; with force set, no
    // question is asked. The answers are what the user replies to the questions in turn, boxes the
    // messages expected, and left the keys that remain in bundle 10.
    struct Case {
        const char* what;
        std::function<void(QuickProfileTable*)> select;
        bool single, force;
        std::vector<Button> answers;
        std::vector<QString> boxes;
        std::vector<qlonglong> left;
    };
    // Boxes are compared as title and text joined by a bar.
    const QString question = "Deletion confirmation|Really delete?";
    // Selected cells are reduced to distinct rows. In the case asked per row, cells (0,1), (0,2)
    // and (2,1) lead to two questions, not three: Yes removes 100 and No keeps 102, which leaves
    // 101 and 102. A whole selected row leads to one question, so its second answer is never used.
    const Case cases[] = {
        {"one cell, forced", [](QuickProfileTable* t) { selectCell(t, 1, 1); }, true, true, {}, {},
         {100, 102}},
        {"a row chosen again", [](QuickProfileTable* t) { t->selectRecord(102); }, true, true, {},
         {}, {100, 101}},
        {"cells of two rows, single",
         [](QuickProfileTable* t) { selectCell(t, 0, 1), selectCell(t, 2, 2); },
         true,
         true,
         {},
         {"DeleteEntry|Only a single selected entry is expected"},
         {100, 101, 102}},
        {"nothing selected", [](QuickProfileTable*) {}, true, true, {}, {}, {100, 101, 102}},
        {"nothing selected, not single", [](QuickProfileTable*) {}, false, false, {}, {},
         {100, 101, 102}},
        {"cells of two rows, asked per row",
         [](QuickProfileTable* t) { selectCell(t, 0, 1), selectCell(t, 0, 2), selectCell(t, 2, 1); },
         false,
         false,
         {QMessageBox::Yes, QMessageBox::No},
         {question, question},
         {101, 102}},
        {"a whole row, asked once", [](QuickProfileTable* t) { t->selectRow(1); }, false, false,
         {QMessageBox::Yes, QMessageBox::Yes}, {question}, {100, 102}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same three profiles, whatever the previous one deleted. Only
        // bundle 10 is emptied, so profile 103 stays.
        ASSERT_TRUE(storetest::exec(db(), "DELETE FROM quickslicerprofile WHERE FK_printerconf = 10"));
        ASSERT_TRUE(storetest::exec(
            db(), "INSERT INTO quickslicerprofile (PK, name, FK_printerconf) VALUES "
                  "(100, 'q1', 10), (101, 'q2', 10), (102, 'q3', 10)"));
        // A fresh table per case also means that no selection is carried over.
        QuickProfileTable quick(*db(), recordOf("printerconf", 10), nullptr);
        c.select(&quick);
        ModalAnswerer answerer(c.answers);
        captureLog();
        quick.DeleteEntry(c.single, c.force);
        EXPECT_EQ(capturedLog(), "");
        EXPECT_EQ(texts(answerer.boxes), c.boxes);
        EXPECT_EQ(keysOf(quick.model), c.left);
        // The one extra row is profile 103, which no case may touch.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM quickslicerprofile").toUInt(), c.left.size() + 1);
        // Deleting reloads the rows but must not bring hidden columns back.
        EXPECT_EQ(shownColumns(quick), std::vector<int>({1, 2, 19, 20}));
    }

    // the menu entry asks
    DetailedProfileTable detailed(*db(), recordOf("printerconf", 10), nullptr);
    detailed.selectRecord(201);
    ModalAnswerer answerer({QMessageBox::Yes});
    // The menu entry goes the way without force: the question comes up once and the profile goes
    // only after Yes.
    choose(&detailed, "Delete Entry");
    EXPECT_EQ(texts(answerer.boxes), std::vector<QString>({question}));
    EXPECT_EQ(keysOf(detailed.model), std::vector<qlonglong>({200}));
    EXPECT_EQ(shownColumns(detailed), std::vector<int>({1, 2, 4, 5}));
}

TEST_F(SlicerProfileTableTest, ForcedDeletionStaysInTheCallersTransaction) {
    QuickProfileTable quick(*db(), recordOf("printerconf", 10), nullptr);
    DetailedProfileTable detailed(*db(), recordOf("printerconf", 10), nullptr);
    quick.selectRecord(101);
    detailed.selectRecord(200);
    // Opened on the connection the tables work on. If DeleteEntry committed on its own, the
    // rollback further down could not restore the rows.
    ASSERT_TRUE(db()->transaction());
    quick.DeleteEntry(true, true);
    detailed.DeleteEntry(true, true);
    // Within the open transaction the deletion is already visible, both to the reloaded model and
    // to plain SQL.
    EXPECT_EQ(keysOf(quick.model), std::vector<qlonglong>({100, 102}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM detailedslicerprofile").toInt(), 1);
    ASSERT_TRUE(db()->rollback());
    // Both tables are complete again after the rollback. Profile 103 is listed too, because this
    // query has no bundle filter.
    EXPECT_EQ(scalar("SELECT group_concat(PK) FROM quickslicerprofile").toString(),
              "100,101,102,103");
    EXPECT_EQ(scalar("SELECT group_concat(PK) FROM detailedslicerprofile").toString(), "200,201");
}

TEST_F(SlicerProfileTableTest, ReadersGiveTheChoiceOrTheirEmptyValues) {
    QuickProfileTable quick(*db(), recordOf("printerconf", 10), nullptr);
    DetailedProfileTable detailed(*db(), recordOf("printerconf", 10), nullptr);
    captureLog();
    // With nothing selected the two tables answer differently: the quick one gives empty texts and
    // logs nothing, while the detailed one gives "Error" and logs each failed call. The missing
    // key is quint64(-1) in both.
    EXPECT_EQ(quick.getCurrentPk(), quint64(-1));
    EXPECT_EQ(quick.getCurrentName(), "");
    EXPECT_EQ(quick.getCurrentDescription(), "");
    EXPECT_EQ(capturedLog(), "");
    captureLog();
    EXPECT_EQ(detailed.getCurrentPk(), quint64(-1));
    EXPECT_EQ(detailed.getCurrentName(), "Error");
    EXPECT_EQ(detailed.getCurrentDescription(), "Error");
    EXPECT_EQ(capturedLog(),
              "getCurrentPk error \ngetCurrentName error \ngetCurrentDescription error \n");
    EXPECT_TRUE(quick.getSelectedRecord().isEmpty() && detailed.getSelectedRecord().isEmpty());

    // Both signals write to one list, so the order of announcements across the two tables is
    // checked as well.
    std::vector<qlonglong> announced;
    QObject::connect(&quick, &QuickProfileTable::quickProfileRowChanged,
                     [&](const QSqlRecord& r) { announced.push_back(r.value(0).toLongLong()); });
    QObject::connect(&detailed, &DetailedProfileTable::detailedProfileRowChanged,
                     [&](const QSqlRecord& r) { announced.push_back(r.value(0).toLongLong()); });
    // An invalid index with no selection announces nothing.
    quick.quickProfileTableChanged(QModelIndex());
    detailed.detailedProfileTableChanged(QModelIndex());
    quick.selectRecord(103);  // another bundle's profile
    EXPECT_TRUE(announced.empty());
    quick.selectRecord(101);
    detailed.selectRecord(201);
    quick.quickProfileTableChanged(QModelIndex());
    // The first two keys come from selectRecord(), the third from the slot called directly. That
    // call passed an invalid index and still announced 101, so the slot goes by the selection and
    // not by its argument.
    EXPECT_EQ(announced, std::vector<qlonglong>({101, 201, 101}));
    EXPECT_EQ(quick.getCurrentPk(), 101u);
    EXPECT_EQ(quick.getCurrentName() + quick.getCurrentDescription(), "q2second");
    EXPECT_EQ(detailed.getCurrentPk(), 201u);
    EXPECT_EQ(detailed.getCurrentName() + detailed.getCurrentDescription(), "d2two");
    EXPECT_EQ(detailed.getSelectedRecord().value("Name").toString(), "d2");
    // All records means those of the current bundle: three, without profile 103.
    EXPECT_EQ(quick.getAllRecords().size(), 3u);
    EXPECT_EQ(detailed.getAllRecords().back().value(0).toLongLong(), 201);
}

TEST_F(SlicerProfileTableTest, MenusFollowTheReadOnlyValueTwo) {
    // A "-" in these lists is a separator.
    const QStringList quickFull{"Delete Entry", "-", "Export Selected Profile", "Import Profiles",
                                "-", "Show Statistics"};
    QStringList detailedFull = quickFull;
    detailedFull.prepend("Add New Entry");
    const QStringList readOnly{"Export Selected Profile", "Show Statistics"};
    struct Case {
        qint32 flags;
        QStringList quick, detailed;
    };
    // The value 2 is tested as a bit and not by equality: 6 is 4 + 2 and gives the short menu,
    // while 4 alone gives the full one.
    const Case cases[] = {
        {0, quickFull, detailedFull},
        {2, readOnly, readOnly},
        {4, quickFull, detailedFull},
        {6, readOnly, readOnly},
    };
    QuickProfileTable quick(*db(), recordOf("printerconf", 10), nullptr);
    DetailedProfileTable detailed(*db(), recordOf("printerconf", 10), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // The flags change on tables that already exist, so the menu has to be put together at
        // each request and not once in the constructor.
        quick.hostFlags = detailed.hostFlags = c.flags;
        EXPECT_EQ(menuOf(&quick), c.quick);
        EXPECT_EQ(menuOf(&detailed), c.detailed);
    }
    QTabWidget tabs;
    QuickProfileTable tabbed(*db(), recordOf("printerconf", 10), &tabs);
    // With a tab widget the menu ends in one more separator.
    EXPECT_EQ(menuOf(&tabbed), quickFull + QStringList{"-"});

    captureLog();
    menuOf(&quick);
    // menuOf() opens the menu and leaves it without a choice, which is traced by this line alone.
    EXPECT_EQ(capturedLog(), "Nothing selected, bye !\n");
}

TEST_F(SlicerProfileTableTest, DetailedAddStampsADateTheStoreReadsBack) {
    const QDateTime moment(QDate(2024, 5, 6), QTime(7, 8, 9, 10), Qt::UTC);
    // The function refers to the local moment, so the clock is cleared again below, before the
    // test ends.
    DAODate::setClock([&] { return moment; });
    DetailedProfileTable detailed(*db(), recordOf("printerconf", 10), nullptr);
    // A selection is made on purpose: the check near the end finds no selected row, so adding an
    // entry drops it.
    detailed.selectRecord(200);
    captureLog();
    choose(&detailed, "Add New Entry");
    EXPECT_EQ(capturedLog(), "NewEntry selected\nSelected\n");
    DAODate::setClock({});
    const qlonglong added = scalar("SELECT MAX(PK) FROM detailedslicerprofile").toLongLong();
    EXPECT_GT(added, 201);
    EXPECT_EQ(keysOf(detailed.model), std::vector<qlonglong>({200, 201, added}));
    // typeof() shows that the bundle key was stored as an integer and not as text; "integer" and
    // 10 join to "integer10".
    EXPECT_EQ(scalar(QString("SELECT Name || '/' || Description || '/' || typeof(FK_printerconf) "
                             "|| FK_printerconf FROM detailedslicerprofile WHERE PK = %1")
                         .arg(added))
                  .toString(),
              "ChangeMe/ChangeMe/integer10");
    const QString stored =
        scalar(QString("SELECT CreationDate FROM detailedslicerprofile WHERE PK = %1").arg(added))
            .toString();
    // Day, month and year come first, and the milliseconds are padded to three digits, so 10 ms is
    // written as "010".
    EXPECT_EQ(stored.toStdString(), "06.05.2024 07:08:09.010");
    // Only checked for being readable, because the local time it gives depends on the time zone of
    // the machine.
    EXPECT_FALSE(DAODate::storedToLocal(stored).isEmpty());
    EXPECT_EQ(TableFrame::firstSelectedRow(&detailed), -1);
    EXPECT_EQ(shownColumns(detailed), std::vector<int>({1, 2, 4, 5}));
}

TEST_F(SlicerProfileTableTest, FailedExchangesNameTheirFunction) {
    // Takes the place of the real import and export, notes the function name and viewer of each
    // call and returns the result set in it.
    RecordingExchange exchange;
    QuickProfileTable quick(*db(), recordOf("printerconf", 10), nullptr);
    DetailedProfileTable detailed(*db(), recordOf("printerconf", 10), nullptr);
    auto* viewer = reinterpret_cast<OgreViewer*>(&quick);  // only passed on
    // Both tables get the same pointer, which the loop at the end compares with what was passed
    // on.
    quick.viewer = detailed.viewer = viewer;
    {
        ModalAnswerer answerer;
        choose(&quick, "Export Selected Profile");
        choose(&detailed, "Import Profiles");
        EXPECT_TRUE(answerer.boxes.empty());
    }
    // From here on every exchange reports failure, so the four calls below must raise one box
    // each, in the order they were chosen.
    exchange.result = -1;
    ModalAnswerer answerer;
    choose(&quick, "Export Selected Profile");
    choose(&detailed, "Export Selected Profile");
    choose(&quick, "Import Profiles");
    choose(&detailed, "Import Profiles");
    EXPECT_EQ(texts(answerer.boxes),
              std::vector<QString>({"DB Issue|ExportDBQuickSlicerProfile",
                                    "DB Issue|ExportDBSlicerProfile",
                                    "DB Issue|ImportDBQuickSlicerProfile",
                                    "DB Issue|ImportDBSlicerProfile"}));
    // The first two names belong to the successful calls above, which raised no box; the other
    // four match the boxes one by one.
    EXPECT_EQ(exchange.calls,
              std::vector<std::string>({"ExportDBQuickSlicerProfile", "ImportDBSlicerProfile",
                                        "ExportDBQuickSlicerProfile", "ExportDBSlicerProfile",
                                        "ImportDBQuickSlicerProfile", "ImportDBSlicerProfile"}));
    for (OgreViewer* passed : exchange.viewers) EXPECT_EQ(passed, viewer);
}

TEST_F(SlicerProfileTableTest, StoredRunsOpenAgainFromTheSelector) {
    QuickProfileTable quick(*db(), recordOf("printerconf", 10), nullptr);
    quick.selectRecord(100);
    captureLog();
    // Row 1 is the second run of profile 100. The last argument names the pictures,
    // statistics-selector and statistics-run.
    const Selector seen = showStatistics(&quick, 1, nullptr, "statistics");
    EXPECT_EQ(capturedLog(), "Show selected\nSelected\n");
    EXPECT_EQ(seen.opened, 1);
    EXPECT_EQ(seen.title, "Statistics");
    EXPECT_EQ(seen.size, QSize(608, 451));
    EXPECT_EQ(seen.headers, QStringList({"Date", "fk_statentry"}));
    QStringList rows;
    // The expected list alternates date and entry key, as cells() reads it. The minute equals the
    // run number, so run 2 is dated 2024-03-14T10:02:07Z.
    for (int run = 0; run < 3; ++run)
        rows << QString("2024-03-14T10:0%1:07Z").arg(run) << QString::number(quickRuns[run]);
    EXPECT_EQ(seen.rows, rows);
    ASSERT_EQ(seen.runs.size(), 1u);
    const ShownRun& run = seen.runs[0];
    // The texts all carry the number 1, so row 1 of the selector opened its own entry and not the
    // first or the latest.
    EXPECT_EQ(run.log, "log of run 1");
    EXPECT_TRUE(run.core.contains("Total XY Distance:") && run.core.contains("1"));
    EXPECT_TRUE(run.project.contains("p1"));
    EXPECT_EQ(run.slices, QStringList({"Slice 0", "Slice 1"}));
    // The helper clicked the slice with index 1, so the detail must hold "r1.1" of run 1; "r1.0"
    // would belong to the slice before it.
    EXPECT_TRUE(run.detail.contains("r1.1")) << run.detail.join("|").toStdString();
    EXPECT_TRUE(run.detail.contains("1.1")) << run.detail.join(",").toStdString();
    EXPECT_TRUE(seen.showBoxes.empty());
    // Closing the run window leaves the selector open for another choice.
    EXPECT_TRUE(seen.openAfterShow);

    // the detailed road, with the detailed holder
    DetailedProfileTable detailed(*db(), recordOf("printerconf", 10), nullptr);
    detailed.selectRecord(200);
    const Selector detailedSeen = showStatistics(&detailed, 0);
    // Two cells are one row: the single stored run of profile 200.
    EXPECT_EQ(detailedSeen.rows.size(), 2);
    ASSERT_EQ(detailedSeen.runs.size(), 1u);
    EXPECT_EQ(detailedSeen.runs[0].log, "log of run 7");
    EXPECT_TRUE(detailedSeen.runs[0].detail.contains("r7.1"));
    EXPECT_TRUE(detailedSeen.openAfterShow);
}

TEST_F(SlicerProfileTableTest, WithoutAChosenRunNothingOpens) {
    struct Case {
        const char* what;
        qlonglong profile;  // -1: nothing selected
        int row;
        const char* trace;
    };
    // Three ways to have nothing to show: no profile, a profile without runs, and runs with none
    // of them current. None of them may raise a message.
    const Case cases[] = {
        {"no profile selected", -1, 0, "Show selected\nSelected\n"},
        {"a profile without runs", 102, 0, "Show selected\nSelected\n"},
        {"runs, no current row", 100, -1, "Show selected\nSelected\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QuickProfileTable quick(*db(), recordOf("printerconf", 10), nullptr);
        if (c.profile >= 0) quick.selectRecord(c.profile);
        std::vector<ModalAnswerer::Box> boxes;
        captureLog();
        const Selector seen = showStatistics(&quick, c.row, &boxes);
        EXPECT_EQ(capturedLog(), c.trace);
        // The selector opens even when there is nothing to list, with its headers in place.
        EXPECT_EQ(seen.opened, 1);
        EXPECT_EQ(seen.headers, QStringList({"Date", "fk_statentry"}));
        // Only profile 100 has runs, so the list is filled in the last case alone.
        EXPECT_EQ(seen.rows.isEmpty(), c.profile != 100);
        EXPECT_TRUE(seen.runs.empty());
        EXPECT_TRUE(boxes.empty() && seen.showBoxes.empty());
    }
    DetailedProfileTable detailed(*db(), recordOf("printerconf", 10), nullptr);
    captureLog();
    const Selector seen = showStatistics(&detailed, 0);
    // The detailed table logs the failed key lookup first, where the quick one stayed silent
    // above; otherwise the outcome is the same.
    EXPECT_EQ(capturedLog(), "getCurrentPk error \nShow selected\nSelected\n");
    EXPECT_TRUE(seen.rows.isEmpty() && seen.runs.empty());
}

TEST_F(SlicerProfileTableTest, StoreFailuresAreShownAndTheWindowsStillOpen) {
    // drop names the table that is taken away. Boxes are split by when they appear: while the
    // selector opens, or after "Show". rows counts cells, so 6 stands for three runs of two
    // columns and 2 for a single run.
    struct Case {
        const char* what;
        const char* drop;
        bool detailed;
        std::vector<QString> selectorBoxes, showBoxes;
        size_t rows;  // cells in the selector
        size_t runs;
    };
    // Without the link table the selector comes up empty and no run can be opened. Without the
    // core table the list is intact and the message follows only on "Show", yet the run window
    // still opens. The wording of the boxes differs between the two kinds of profile.
    const Case cases[] = {
        {"quick links", "mapquickslicertostats", false, {"DB Issue|LoadStats_QuickSlice"}, {}, 0, 0},
        {"detailed links", "mapdetailslicertostats", true,
         {"Show Statistics|DB issue dao.LoadStats_DetailedSlice"}, {}, 0, 0},
        {"quick entry", "statcore", false, {}, {"DB Issue|LoadStats_Entry"}, 6, 1},
        {"detailed entry", "statcore", true, {}, {"Show|DB issue dao.LoadStats_Entry"}, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // gone for this case only
        ASSERT_TRUE(storetest::exec(db(), QString("ALTER TABLE %1 RENAME TO gone").arg(c.drop)));
        QuickProfileTable quick(*db(), recordOf("printerconf", 10), nullptr);
        DetailedProfileTable detailed(*db(), recordOf("printerconf", 10), nullptr);
        quick.selectRecord(100);
        detailed.selectRecord(200);
        std::vector<ModalAnswerer::Box> boxes;
        const Selector seen =
            c.detailed ? showStatistics(&detailed, 0, &boxes) : showStatistics(&quick, 0, &boxes);
        EXPECT_EQ(texts(boxes), c.selectorBoxes);
        EXPECT_EQ(texts(seen.showBoxes), c.showBoxes);
        EXPECT_EQ(seen.opened, 1);
        EXPECT_EQ(size_t(seen.rows.size()), c.rows);
        EXPECT_EQ(seen.runs.size(), c.runs);
        // The part that could be loaded is still shown: the slices are there although the core
        // table is missing. The guard is needed because runs[0] does not exist in the cases that
        // open no run.
        if (c.runs > 0) EXPECT_EQ(seen.runs[0].slices, QStringList({"Slice 0", "Slice 1"}));
        // The table gets its name back for the next case, which also needs the name "gone" to be
        // free. The checks before this line use EXPECT, so a failed one does not skip the
        // renaming.
        ASSERT_TRUE(storetest::exec(db(), QString("ALTER TABLE gone RENAME TO %1").arg(c.drop)));
    }
}
