/*
 * Checks the views of travel computations and of their settings against rows with known keys. The
 * fixture adds computations and settings below the bundles of the base fixture; each test then
 * opens views on a master record, drives them through the context menu and compares the keys
 * listed or the values stored. Settings views are told apart by a kind number and filtered by kind
 * and computation together. The computation view opens such settings views as tabs when it is
 * given a tab widget, and passes on its selected row by signal.
 */
#include <memory>

#include <QTabWidget>

#include "TableFixtures.h"
#include "tables/ProfileTables.h"

namespace {

// Bundle 10 has the travel computations 300 and 301; 300 has settings of every kind, one of
// a kind the database does not know (9); the kinds come with the schema (1 to 3).
class TravelTablesTest : public TableTest {
protected:
    // The base rows come first, since the computations refer to bundles 10 and 20. Computation 302
    // under bundle 20 and setting 6 under 301 are there to be left out: a view that ignored its
    // master would list them.
    void SetUp() override {
        TableTest::SetUp();
        const char* rows[] = {
            "INSERT INTO travelcomputationconf (PK, Name, Description, FK_printerconf) VALUES "
            "(300, 'tc1', 'd1', 10), (301, 'tc2', 'd2', 10), (302, 'far', 'x', 20)",
            "INSERT INTO travelconf (PK, Name, FK_travelconftype, FK_travelcomputation) VALUES "
            "(1, 'p', 1, 300), (2, 'i', 2, 300), (3, 'tb', 3, 300), (4, 'tb2', 3, 300), "
            "(5, 'odd', 9, 300), (6, 'tb3', 3, 301)",
        };
        for (const char* row : rows) ASSERT_TRUE(storetest::exec(db(), row)) << row;
    }
};

}  // namespace

TEST_F(TravelTablesTest, EachViewListsItsOwnKindOnly) {
    const QSqlRecord computation = recordOf("travelcomputationconf", 300);
    struct Case {
        // The kind is a `quint64`, like the view's `travelConfType` it is compared with.
        quint64 type;
        std::vector<qlonglong> keys;
    };
    // a kind without its row in the kinds table is still listed by a view of that kind
    for (const Case& c : {Case{1, {1}}, Case{2, {2}}, Case{3, {3, 4}}, Case{9, {5}}}) {
        SCOPED_TRACE(c.type);
        TravelConfTable travels(*db(), computation, c.type, nullptr);
        EXPECT_EQ(travels.travelConfType, c.type);
        // Kind 3 gives 3 and 4 but not 6, which has the same kind under computation 301. Kind 9
        // gives 5 although no kinds row matches; an inner join with the kinds table would lose it.
        EXPECT_EQ(keysOf(travels.model), c.keys);
        // Column 0 is the key, 11 the kind and 12 the computation; the view fixes these, so the
        // user does not see them.
        EXPECT_EQ(hiddenColumns(travels), std::vector<int>({0, 11, 12}));
    }
    // Without a master record the key is -1 turned unsigned, which matches none of the seeded
    // rows, so the list starts empty. `updateMasterRecord` then fills it and has to leave both the
    // kind and the hidden columns as they were.
    TravelConfTable following(*db(), 3, nullptr);
    EXPECT_EQ(following.masterPk, quint64(-1));
    EXPECT_TRUE(keysOf(following.model).empty());
    following.updateMasterRecord(recordOf("travelcomputationconf", 301));
    EXPECT_EQ(keysOf(following.model), std::vector<qlonglong>({6}));
    EXPECT_EQ(following.travelConfType, 3u);
    EXPECT_EQ(hiddenColumns(following), std::vector<int>({0, 11, 12}));
    // the kind is shown by its text, though hidden
    TravelConfTable perimeters(*db(), computation, 1, nullptr);
    // The stored value is the number 1; the model replaces it with the text from the kinds table.
    EXPECT_EQ(perimeters.model->data(perimeters.model->index(0, 11)).toString(), "Perimeter");
}

TEST_F(TravelTablesTest, NewRowsCarryTheirKindAndMaster) {
    TravelConfTable orphan(*db(), 3, nullptr);
    choose(&orphan, "Add New Entry");
    // `mid(1, 12)` skips the key, which differs per row, and takes columns 1 to 12. The last two
    // are the kind, 3, and the master, -1 because this view has none. Unquoted digits show that
    // numbers are stored as numbers and not as text.
    EXPECT_EQ(quoted("travelconf", newest("travelconf")).mid(1, 12),
              QStringList({"'ChangeMe'", "'ChangeMe'", "1", "20000", "0", "1", "1", "1", "0",
                           "20000", "3", "-1"}));
    TravelConfTable topBottom(*db(), recordOf("travelcomputationconf", 301), 3, nullptr);
    choose(&topBottom, "Add New Entry");
    // Columns 11 and 12 alone: kind 3 and computation 301, both taken from the view.
    EXPECT_EQ(quoted("travelconf", newest("travelconf")).mid(11, 2), QStringList({"3", "301"}));
    // The row added through `orphan` has kind 3 too, but its master is -1, so it must not appear
    // here.
    EXPECT_EQ(keysOf(topBottom.model), std::vector<qlonglong>({6, newest("travelconf")}));

    TravelComputationTable computations(*db(), recordOf("printerconf", 10), nullptr);
    choose(&computations, "Add New Entry");
    // Nine values follow the key, ending with bundle 10. The placeholder is 'Change Me' with a
    // space, unlike the settings' 'ChangeMe'.
    EXPECT_EQ(quoted("travelcomputationconf", newest("travelcomputationconf")).mid(1),
              QStringList({"'Change Me'", "'Change Me'", "0", "1", "0", "1", "0", "0", "10"}));
    EXPECT_EQ(hiddenColumns(computations), std::vector<int>({0, 9}));
}

TEST_F(TravelTablesTest, SettingsGoWithoutAQuestionComputationsAfterOne) {
    TravelConfTable travels(*db(), recordOf("travelcomputationconf", 300), 3, nullptr);
    // One answerer serves both halves. Deleting the setting must not use up its single Yes, which
    // the computation's question needs afterwards.
    ModalAnswerer answerer({QMessageBox::Yes});
    // Row 1 of this view is setting 4, since the view lists 3 and 4; 3 is what remains.
    EXPECT_EQ(chooseWithCells(&travels, "Delete Entry", {{1, 1}}),
              "DeleteEntry selected\nRemove row 1\nSelected\n");
    EXPECT_TRUE(answerer.boxes.empty());
    EXPECT_EQ(keysOf(travels.model), std::vector<qlonglong>({3}));

    TravelComputationTable computations(*db(), recordOf("printerconf", 10), nullptr);
    chooseWithCells(&computations, "Delete Entry", {{1, 1}});
    // The list covers the whole test so far, so exactly one box means that the second deletion
    // asked and the first did not.
    EXPECT_EQ(texts(answerer.boxes),
              std::vector<QString>({"Deletion confirmation|Really delete?"}));
    EXPECT_EQ(keysOf(computations.model), std::vector<qlonglong>({300}));
}

TEST_F(TravelTablesTest, TravelEntriesOpenATabPerSelectedCell) {
    QTabWidget tabs;
    TravelComputationTable computations(*db(), recordOf("printerconf", 10), &tabs);
    EXPECT_EQ(menuOf(&computations),
              QStringList({"Add New Entry", "Delete Entry", "-", "Infill Travel Configuration",
                           "Perimeter Travel Configuration", "Top/Bottom Travel Configuration"}));

    EXPECT_EQ(chooseWithCells(&computations, "Top/Bottom Travel Configuration", {{0, 1}}),
              "TopBottomTravelConf selected\nSelected\n");
    ASSERT_EQ(tabs.count(), 1);
    // The title is built from the name and description of the computation in the selected row,
    // here tc1 and d1 of 300.
    EXPECT_EQ(tabs.tabText(0), "Top/Bottom travel conf for tc1/d1");
    auto* topBottom = qobject_cast<TravelConfTable*>(tabs.currentWidget());
    ASSERT_NE(topBottom, nullptr);
    EXPECT_EQ(topBottom->travelConfType, 3u);
    EXPECT_EQ(keysOf(topBottom->model), std::vector<qlonglong>({3, 4}));
    EXPECT_EQ(menuOf(topBottom), QStringList({"Add New Entry", "Delete Entry"}));

    // two cells of one row: two tabs, the last current
    EXPECT_EQ(chooseWithCells(&computations, "Top/Bottom Travel Configuration", {{1, 1}, {1, 2}}),
              "TopBottomTravelConf selected\nSelected\n");
    // One tab was open and two cells were selected, so 1 + 2 = 3. Cells of the same row are not
    // merged, hence the two equal titles.
    ASSERT_EQ(tabs.count(), 3);
    EXPECT_EQ(tabs.tabText(1), "Top/Bottom travel conf for tc2/d2");
    EXPECT_EQ(tabs.tabText(2), "Top/Bottom travel conf for tc2/d2");
    EXPECT_EQ(tabs.currentIndex(), 2);
    EXPECT_EQ(keysOf(qobject_cast<TravelConfTable*>(tabs.widget(2))->model),
              std::vector<qlonglong>({6}));

    struct Case {
        const char* entry;
        const char* trace;
        quint64 type;
        const char* title;
        qlonglong key;
    };
    // The keys equal the kinds here only because settings 1 and 2 were seeded with kinds 1 and 2;
    // `type` and `key` are still separate checks.
    const Case cases[] = {
        {"Infill Travel Configuration", "InfillTravelConf selected\nSelected\n", 2,
         "Infill travel conf for tc1/d1", 2},
        {"Perimeter Travel Configuration", "PerimeterTravelConf selected\nSelected\n", 1,
         "Perimeter travel conf for tc1/d1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(chooseWithCells(&computations, c.entry, {{0, 2}}), c.trace);
        // Reading the current tab relies on a newly opened tab becoming the current one.
        auto* opened = qobject_cast<TravelConfTable*>(tabs.currentWidget());
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(tabs.tabText(tabs.currentIndex()), c.title);
        EXPECT_EQ(opened->travelConfType, c.type);
        EXPECT_EQ(keysOf(opened->model), std::vector<qlonglong>({c.key}));
    }
    // Three tabs from before and one for each of the two cases.
    EXPECT_EQ(tabs.count(), 5);
    // nothing selected opens nothing
    chooseWithCells(&computations, "Infill Travel Configuration", {});
    EXPECT_EQ(tabs.count(), 5);
    // a row chosen by its header: one tab per shown cell, the hidden key and bundle left out
    computations.selectRow(1);
    // `choose` and not `chooseWithCells`, which would clear the row selection first. The table has
    // ten columns, and with 0 and 9 hidden eight selected cells remain, hence 8 more tabs.
    choose(&computations, "Infill Travel Configuration");
    EXPECT_EQ(tabs.count(), 5 + 8);
}

TEST_F(TravelTablesTest, WithoutTabsTheTravelEntriesOpenNothing) {
    TravelComputationTable computations(*db(), recordOf("printerconf", 10), nullptr);
    for (const char* entry : {"Infill Travel Configuration", "Perimeter Travel Configuration",
                              "Top/Bottom Travel Configuration"})
        chooseWithCells(&computations, entry, {{0, 1}});
    // With no tab widget to take them, the settings views must not turn up as children of the
    // table either.
    EXPECT_TRUE(computations.findChildren<QTableView*>().empty());
}

TEST_F(TravelTablesTest, AComputationRowIsHandedOnWhenChosen) {
    TravelComputationTable computations(*db(), nullptr);
    EXPECT_TRUE(keysOf(computations.model).empty());
    computations.updateMasterRecord(recordOf("printerconf", 20));
    EXPECT_EQ(keysOf(computations.model), std::vector<qlonglong>({302}));
    std::vector<qlonglong> announced;
    QObject::connect(&computations, &TravelComputationTable::travelComputationRowChanged,
                     [&](const QSqlRecord& r) { announced.push_back(r.value(0).toLongLong()); });
    // Both calls pass an invalid index, so the selection decides: nothing selected announces
    // nothing, row 0 selected announces 302.
    computations.travelComputationTableChanged(QModelIndex());
    EXPECT_TRUE(announced.empty());
    computations.selectRow(0);
    computations.travelComputationTableChanged(QModelIndex());
    // A single entry also shows that selecting the row and the call after it do not announce it
    // twice.
    EXPECT_EQ(announced, std::vector<qlonglong>({302}));
}
