/*
 * Checks the tables for insets, infills and polygons of a printer bundle, and the detail tables
 * opened from them, against rows written straight into a test database. Tests drive a table
 * through its context menu, its cell editors or its slots, then compare the table's model with
 * what SQL reads back. A bundle's row filters the section tables, and a section's row filters its
 * widths or patterns in turn. Expected keys, row numbers and tab positions depend on the rows
 * SetUp inserts and on the order of the steps within a test.
 */
#include <memory>

#include <QTabWidget>

#include "TableFixtures.h"
#include "tables/ProfileTables.h"

namespace {

// Bundle 10 has two insets and three infill bases (a line, a grid and a triangle base);
// bundle 20 one base of its own. The kinds come with the schema (1 Linear, 2 Grid, ...).
class InsetInfillTablesTest : public TableTest {
protected:
    // The base SetUp runs first because these inserts need its database. The keys are fixed since
    // the tests name them: base 1 belongs to bundle 12 and so stays out of bundle 10's list, and
    // 999 names no base at all.
    void SetUp() override {
        TableTest::SetUp();
        const char* rows[] = {
            "INSERT INTO insetconf (PK, Name, Description, FK_printerconf) VALUES "
            "(100, 'i1', 'in1', 10), (101, 'i2', 'in2', 10), (102, 'j1', 'other', 20)",
            "INSERT INTO insetextrusionwidthconf (\"order\", extrusionWidth, FK_insetconf) "
            "VALUES (0, 0.4, 100), (1, 0.5, 100), (0, 0.6, 101)",
            // a new grid or triangle row points at base 1 for its sub-infills
            "INSERT INTO infillbaseconf (PK, Name, Description, FK_infilltype, FK_printerconf) "
            "VALUES (1, 'first', 'x', 1, 12), (200, 'lines', 'l', 1, 10), (201, 'grid', 'g', 2, "
            "10), "
            "(202, 'tri', 't', 3, 10), (203, 'far', 'f', 1, 20)",
            "INSERT INTO lineinfillconf (PK, distance, FK_infillbaseconf) VALUES (1, 2.0, 200)",
            // the vertical sub-infill of the grid is gone
            "INSERT INTO gridinfillconf (PK, FK_horizontal_infillbaseconf, "
            "FK_vertical_infillbaseconf, distance, FK_infillbaseconf) VALUES (1, 200, 999, 3.0, "
            "201)",
            "INSERT INTO polygonconf (PK, Name, FK_printerconf) VALUES (1, 'p1', 10), "
            "(2, 'p2', 20)",
        };
        for (const char* row : rows) ASSERT_TRUE(storetest::exec(db(), row)) << row;
    }
    QSqlRecord bundle() { return recordOf("printerconf", 10); }
};

}  // namespace

TEST_F(InsetInfillTablesTest, NewSectionRowsCarryTheirDefaults) {
    // widths and distances in millimetres; the inset's lengths in micrometres
    InsetConfTable insets(*db(), bundle(), nullptr);
    // choose picks the entry from the table's context menu, the way a user adds a row.
    choose(&insets, "Add New Entry");
    // mid(1) drops the key, which the database assigns. The rest is in column order, so the 10 at
    // column 7 is the bundle the row was stored under.
    EXPECT_EQ(
        quoted("insetconf", newest("insetconf")).mid(1),
        QStringList({"'ChangeMe'", "'ChangeMe'", "2", "400", "2400", "0", "10", "NULL", "0"}));
    // Hidden are the key and the bundle column, which the user has no reason to edit.
    EXPECT_EQ(hiddenColumns(insets), std::vector<int>({0, 7}));

    InfillConfTable infills(*db(), bundle(), nullptr);
    choose(&infills, "Add New Entry");
    EXPECT_EQ(quoted("infillbaseconf", newest("infillbaseconf")).mid(1),
              QStringList({"'ChangeMe'", "'ChangeMe'", "15.0", "0.0", "0.0", "0.4", "1", "10"}));
    EXPECT_EQ(hiddenColumns(infills), std::vector<int>({0, 8}));
    // the kind is shown by its text
    EXPECT_EQ(infills.model->data(infills.model->index(1, 7)).toString(), "Grid");
    // Bases 200, 201 and 202 fill rows 0 to 2, so row 3 is the one just added, with kind 1.
    EXPECT_EQ(infills.model->data(infills.model->index(3, 7)).toString(), "Linear");

    // One base serves the three pattern tables below, although its own kind is Grid: a pattern row
    // is stored under the base it is given, whatever the kind.
    const QSqlRecord base = recordOf("infillbaseconf", 201);
    LinearInfillConfTable lines(*db(), base, nullptr);
    choose(&lines, "Add New Entry");
    EXPECT_EQ(quoted("lineinfillconf", newest("lineinfillconf")).mid(1),
              QStringList({"4.0", "201"}));
    GridInfillConfTable grids(*db(), base, nullptr);
    choose(&grids, "Add New Entry");
    // Both sub-infills start at base 1, then come the distance and the owning base 201.
    EXPECT_EQ(quoted("gridinfillconf", newest("gridinfillconf")).mid(1),
              QStringList({"1", "1", "4.0", "201"}));
    TriangleInfillConfTable triangles(*db(), base, nullptr);
    choose(&triangles, "Add New Entry");
    EXPECT_EQ(quoted("triangleinfillconf", newest("triangleinfillconf")).mid(1),
              QStringList({"1", "1", "1", "4.0", "201"}));

    PolygonConfTable polygons(*db(), bundle(), nullptr);
    choose(&polygons, "Add New Entry");
    EXPECT_EQ(quoted("polygonconf", newest("polygonconf")).mid(1),
              QStringList({"'ChangeMe'", "'ChangeMe'", "0", "10.0", "10", "NULL", "NULL", "0"}));
    // Polygon 2 belongs to bundle 20 and must not appear.
    EXPECT_EQ(keysOf(polygons.model), std::vector<qlonglong>({1, newest("polygonconf")}));
}

TEST_F(InsetInfillTablesTest, NewExtrusionWidthsShareOrderZero) {
    // Inset 101 starts with a single width, 0.6 at order 0.
    InsetExtrusionWidthConfTable widths(*db(), recordOf("insetconf", 101), nullptr);
    EXPECT_EQ(widths.model->rowCount(), 1);
    // Added twice to show that the order isn't counted up: both new rows get 0, the same as the
    // row already there.
    choose(&widths, "Add New Entry");
    choose(&widths, "Add New Entry");
    EXPECT_EQ(scalar("SELECT group_concat(quote(\"order\") || '/' || quote(extrusionWidth), ' ') "
                     "FROM insetextrusionwidthconf WHERE FK_insetconf = 101")
                  .toString(),
              "0/0.6 0/0.4 0/0.4");
    ASSERT_EQ(widths.model->rowCount(), 3);
    // Column 1 is the order, and row 2 the second of the added rows.
    EXPECT_EQ(widths.model->data(widths.model->index(2, 1)).toInt(), 0);
    EXPECT_EQ(hiddenColumns(widths), std::vector<int>({0, 3}));
}

TEST_F(InsetInfillTablesTest, SubInfillsAndKindsAreShownAndChosenByName) {
    GridInfillConfTable grids(*db(), recordOf("infillbaseconf", 201), nullptr);
    // The filter is the base: grid row 1 is stored under 201.
    ASSERT_EQ(keysOf(grids.model), std::vector<qlonglong>({1}));
    // the gone sub-infill leaves an empty cell
    EXPECT_EQ(grids.model->data(grids.model->index(0, 1)).toString(), "lines");
    EXPECT_EQ(grids.model->data(grids.model->index(0, 2)).toString(), "");

    // Column 2 holds the vertical sub-infill, whose stored key 999 finds no base. The editor must
    // still open there, so that the user can choose another.
    CellEditor vertical(&grids, 0, 2);
    ASSERT_TRUE(vertical.editor);
    EXPECT_EQ(vertical.items(),
              QStringList({"first", "lines", "grid", "tri", "far"}));  // every bundle's
    vertical.choose("far");
    // The choice is in the database as soon as the editor is done, stored as the key 203 and not
    // as the name.
    EXPECT_EQ(scalar("SELECT FK_vertical_infillbaseconf FROM gridinfillconf WHERE PK = 1"), 203);

    TriangleInfillConfTable triangles(*db(), recordOf("infillbaseconf", 202), nullptr);
    choose(&triangles, "Add New Entry");
    // SetUp makes no triangle rows, so the added one is row 0, and the query below needs no WHERE.
    CellEditor closing(&triangles, 0, 3);
    ASSERT_TRUE(closing.editor);
    closing.choose("tri");
    EXPECT_EQ(scalar("SELECT FK_closing_infillbaseconf FROM triangleinfillconf"), 202);

    InfillConfTable infills(*db(), bundle(), nullptr);
    // Row 0 is base 200, and column 7 its kind.
    CellEditor kind(&infills, 0, 7);
    ASSERT_TRUE(kind.editor);
    EXPECT_EQ(kind.items(), QStringList({"Linear", "Grid", "Triangle", "Concentric", "Hex",
                                         "ZigZag", "StrongHex", "RoundZigZag"}));
    kind.choose("Hex");
    // The kinds are listed in key order from 1, so Hex, the fifth, is stored as 5.
    EXPECT_EQ(scalar("SELECT FK_infilltype FROM infillbaseconf WHERE PK = 200"), 5);
}

TEST_F(InsetInfillTablesTest, DetailEntriesOpenOneTabPerSelectedCell) {
    QTabWidget tabs;
    InfillConfTable infills(*db(), bundle(), &tabs);
    // The menu has entries for five of the eight kinds, and "-" stands for a separator.
    EXPECT_EQ(menuOf(&infills),
              QStringList({"Add New Entry", "Delete Entry", "-", "Set Linear Settings",
                           "Set Grid Settings", "Set Triangle Settings", "Set Concentric Settings",
                           "Set Hex Settings"}));

    // a grid tab on the line base: empty, and Add writes a grid row of that base
    EXPECT_EQ(chooseWithCells(&infills, "Set Grid Settings", {{0, 1}}),
              "Grid Infill conf  0\nSelected\n");
    ASSERT_EQ(tabs.count(), 1);
    // The tab's title joins the name and description of the base, here 'lines' and 'l'.
    EXPECT_EQ(tabs.tabText(0), "Grid Infill for lines/l");
    auto* grid = qobject_cast<GridInfillConfTable*>(tabs.widget(0));
    ASSERT_NE(grid, nullptr);
    // Base 200 has no grid row yet: the one from SetUp is under 201.
    EXPECT_TRUE(keysOf(grid->model).empty());
    choose(grid, "Add New Entry");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM gridinfillconf WHERE FK_infillbaseconf = 200"), 1);
    // The open view shows the added row without being opened again.
    EXPECT_EQ(keysOf(grid->model).size(), 1u);

    // two cells of one row: two tabs, the last current
    EXPECT_EQ(chooseWithCells(&infills, "Set Grid Settings", {{1, 1}, {1, 2}}),
              "Grid Infill conf  1\nGrid Infill conf  1\nSelected\n");
    ASSERT_EQ(tabs.count(), 3);
    // The trace names row 1 twice because tabs are opened per cell, not per row. Both show the
    // same grid row.
    for (int i : {1, 2}) {
        EXPECT_EQ(tabs.tabText(i), "Grid Infill for grid/g");
        auto* filled = qobject_cast<GridInfillConfTable*>(tabs.widget(i));
        ASSERT_NE(filled, nullptr);
        EXPECT_EQ(keysOf(filled->model), std::vector<qlonglong>({1}));
    }
    EXPECT_EQ(tabs.currentIndex(), 2);

    EXPECT_EQ(chooseWithCells(&infills, "Set Linear Settings", {{0, 2}}),
              "Linear Infill conf  0\nSelected\n");
    EXPECT_EQ(tabs.tabText(3), "Linear Infill for lines/l");
    // The line row of base 200 has key 1 in its own table, unrelated to grid row 1.
    EXPECT_EQ(keysOf(qobject_cast<LinearInfillConfTable*>(tabs.widget(3))->model),
              std::vector<qlonglong>({1}));
    EXPECT_EQ(chooseWithCells(&infills, "Set Triangle Settings", {{2, 1}}),
              "Triangle Infill conf  2\nSelected\n");
    EXPECT_EQ(tabs.tabText(4), "Triangle Infill for tri/t");
    EXPECT_NE(qobject_cast<TriangleInfillConfTable*>(tabs.widget(4)), nullptr);

    // no views for these two
    for (const char* entry : {"Set Concentric Settings", "Set Hex Settings"})
        EXPECT_EQ(chooseWithCells(&infills, entry, {{0, 1}}), "Error\nSelected\n") << entry;
    // Still 1 + 2 + 1 + 1 tabs: the two entries without a view wrote "Error" and added none.
    EXPECT_EQ(tabs.count(), 5);

    // The insets share the tab widget with the infills, so their tabs are appended at 5 and 6.
    InsetConfTable insets(*db(), bundle(), &tabs);
    EXPECT_EQ(menuOf(&insets),
              QStringList({"Add New Entry", "Delete Entry", "-", "Extrusion Widths Settings"}));
    EXPECT_EQ(chooseWithCells(&insets, "Extrusion Widths Settings", {{0, 1}, {1, 1}}),
              "Inset Extrusion width conf  0\nInset Extrusion width conf  1\nSelected\n");
    ASSERT_EQ(tabs.count(), 7);
    EXPECT_EQ(tabs.tabText(5), "Inset extrusion width for i1/in1");
    EXPECT_EQ(tabs.tabText(6), "Inset extrusion width for i2/in2");
    // Inset 100 has two widths in SetUp, and inset 101 one.
    EXPECT_EQ(keysOf(qobject_cast<InsetExtrusionWidthConfTable*>(tabs.widget(5))->model).size(),
              2u);
    EXPECT_EQ(tabs.currentIndex(), 6);

    // the pattern and width views offer the two entries only
    EXPECT_EQ(menuOf(grid), QStringList({"Add New Entry", "Delete Entry"}));
    EXPECT_EQ(menuOf(qobject_cast<QTableView*>(tabs.widget(5))),
              QStringList({"Add New Entry", "Delete Entry"}));
}

TEST_F(InsetInfillTablesTest, WithoutTabsTheDetailEntriesOpenNothing) {
    // Without a tab widget there is no place for a detail view, and the trace has just the closing
    // "Selected", with no line for the cell.
    InfillConfTable infills(*db(), bundle(), nullptr);
    InsetConfTable insets(*db(), bundle(), nullptr);
    for (const char* entry : {"Set Linear Settings", "Set Grid Settings", "Set Triangle Settings"})
        EXPECT_EQ(chooseWithCells(&infills, entry, {{0, 1}}), "Selected\n") << entry;
    EXPECT_EQ(chooseWithCells(&insets, "Extrusion Widths Settings", {{0, 1}}), "Selected\n");
    // Nor may a detail table be left behind as a child of the master.
    EXPECT_TRUE(infills.findChildren<QTableView*>().empty());
}

TEST_F(InsetInfillTablesTest, SectionsFollowTheirMasterRow) {
    // Built without a master record, the tables start empty until updateMasterRecord names a
    // bundle.
    InsetConfTable insets(*db(), nullptr);
    InfillConfTable infills(*db(), nullptr);
    PolygonConfTable polygons(*db(), nullptr);
    for (QTableView* view : std::vector<QTableView*>{&insets, &infills, &polygons})
        EXPECT_EQ(view->model()->rowCount(), 0);
    // Bundle 20 has one row in each of the three sections, so a single key per table shows that
    // the filter took effect.
    insets.updateMasterRecord(recordOf("printerconf", 20));
    infills.updateMasterRecord(recordOf("printerconf", 20));
    polygons.updateMasterRecord(recordOf("printerconf", 20));
    EXPECT_EQ(keysOf(insets.model), std::vector<qlonglong>({102}));
    EXPECT_EQ(keysOf(infills.model), std::vector<qlonglong>({203}));
    EXPECT_EQ(keysOf(polygons.model), std::vector<qlonglong>({2}));
    EXPECT_EQ(hiddenColumns(polygons), std::vector<int>({0, 5}));

    // a row click hands the row on; nothing selected hands nothing
    std::vector<qlonglong> announced;
    // infillConfTableChanged is both the signal that carries a record and the slot that takes an
    // index, so qOverload has to pick the signal.
    QObject::connect(&infills,
                     qOverload<const QSqlRecord&>(&InfillConfTable::infillConfTableChanged),
                     [&](const QSqlRecord& r) { announced.push_back(r.value(0).toLongLong()); });
    QObject::connect(&insets, &InsetConfTable::insetConfRowChanged,
                     [&](const QSqlRecord& r) { announced.push_back(r.value(0).toLongLong()); });
    // The slots read the row from the view's selection and not from the index. The same invalid
    // index announces nothing here, but announces the selected row further down.
    infills.infillConfTableChanged(QModelIndex());
    insets.insetConfTableChanged(QModelIndex());
    EXPECT_TRUE(announced.empty());
    infills.selectRow(0);
    infills.infillConfTableChanged(QModelIndex());
    insets.selectRow(0);
    insets.insetConfTableChanged(QModelIndex());
    // The keys come in the order of the calls, the infill before the inset.
    EXPECT_EQ(announced, std::vector<qlonglong>({203, 102}));
}
