/*
 * Checks the tables for the sections of a printer bundle: which rows they show, how links appear
 * and are edited, and which defaults a new row gets. Each table is filtered by a master record,
 * usually bundle 10, given to the constructor or later through updateMasterRecord(). New rows are
 * added through the menu and then read back, either as raw SQL fields or through the DAO loaders,
 * so that the defaults are proved readable by the code that uses them. The last test builds one
 * table of each listed kind and compares only its wiring of model, delegate and menu policy.
 */
#include <functional>
#include <memory>

#include <QSqlRelationalTableModel>

#include "TableFixtures.h"
#include "store/DAOBrim.h"
#include "store/DAORaft.h"
#include "store/DAOSkirt.h"
#include "tables/ProfileTables.h"

namespace {

// Bundle 10 has infill bases, two skins (one without infill link, one whose top/bottom base
// is gone) and a G-code setting; bundle 20 a base of its own.
class SectionTablesTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        const char* rows[] = {
            "INSERT INTO infillbaseconf (PK, Name, FK_printerconf) VALUES (200, 'inner', 10), "
            "(201, 'outer', 10), (202, 'far', 20)",
            "INSERT INTO skinconf (PK, Name, FK_infill_infillbaseconf, "
            "FK_topBottom_infillbaseconf, FK_printerconf) VALUES (1, 's1', NULL, 201, 10), "
            "(2, 's2', 200, 999, 10), (3, 's3', 200, 201, 20)",
            "INSERT INTO gcodeconf (PK, Name, filename, FK_printerconf) VALUES (1, 'g1', "
            "'out.gcode', 10)",
        };
        // The failing statement is printed, as the assertion alone would not tell which of the
        // rows was refused.
        for (const char* row : rows) ASSERT_TRUE(storetest::exec(db(), row)) << row;
    }
    QSqlRecord bundle() { return recordOf("printerconf", 10); }
};

}  // namespace

TEST_F(SectionTablesTest, SkinLinksShowNamesOrNothingAndOfferEveryBase) {
    SkinConfTable skins(*db(), bundle(), nullptr);
    // Skin 3 belongs to bundle 20 and must not appear. Skins 1 and 2 must, although each has one
    // link that leads nowhere.
    ASSERT_EQ(keysOf(skins.model), std::vector<qlonglong>({1, 2}));
    EXPECT_EQ(hiddenColumns(skins), std::vector<int>({0, 9}));
    const auto cell = [&](int row, int column) {
        return skins.model->data(skins.model->index(row, column)).toString();
    };
    // Row 0 is skin 1, with a NULL infill link; row 1 is skin 2, whose top/bottom link is 999.
    // Both kinds of missing base give an empty text and do not cost the row its place.
    EXPECT_EQ(cell(0, 6), "");
    EXPECT_EQ(cell(0, 7), "outer");
    EXPECT_EQ(cell(1, 6), "inner");
    EXPECT_EQ(cell(1, 7), "");

    CellEditor editor(&skins, 0, 6);
    ASSERT_TRUE(editor.editor);
    // The choice is not narrowed to the bundle: "far" belongs to bundle 20 and is still offered to
    // a skin of bundle 10.
    EXPECT_EQ(editor.items(), QStringList({"inner", "outer", "far"}));
    editor.choose("far");
    // The key 202 is stored, not the name "far", and choosing it is enough to write it to the
    // database.
    EXPECT_EQ(scalar("SELECT FK_infill_infillbaseconf FROM skinconf WHERE PK = 1"), 202);

    choose(&skins, "Add New Entry");
    // Fields 1 to 9 after the key: the two links, 6 and 7, start as NULL, and field 9 holds the
    // bundle's key 10, without which the row would not show in this table.
    EXPECT_EQ(quoted("skinconf", newest("skinconf")).mid(1, 9),
              QStringList({"'ChangeMe'", "'ChangeMe'", "6", "6", "15", "NULL", "NULL", "0", "10"}));
    EXPECT_EQ(keysOf(skins.model).size(), 3u);

    // before any bundle
    SkinConfTable orphan(*db(), nullptr);
    choose(&orphan, "Add New Entry");
    // With no master the bundle key is written as -1. The row is stored but shown nowhere, and it
    // does not move to the bundle that is set afterwards: only skin 3 appears for bundle 20.
    EXPECT_EQ(quoted("skinconf", newest("skinconf")).value(9), "-1");
    EXPECT_TRUE(keysOf(orphan.model).empty());
    orphan.updateMasterRecord(recordOf("printerconf", 20));
    EXPECT_EQ(keysOf(orphan.model), std::vector<qlonglong>({3}));
}

TEST_F(SectionTablesTest, NewGCodeRowsWriteToTheDefaultFile) {
    GCodeConfTable gcodes(*db(), nullptr);
    // Without a master record the table shows no rows, although bundle 10 has a setting stored.
    EXPECT_TRUE(keysOf(gcodes.model).empty());
    gcodes.updateMasterRecord(bundle());
    EXPECT_EQ(keysOf(gcodes.model), std::vector<qlonglong>({1}));
    EXPECT_EQ(hiddenColumns(gcodes), std::vector<int>({0, 5}));
    choose(&gcodes, "Add New Entry");
    // Field 4 is the output file and field 5 the bundle key, the same column 5 that the view
    // hides. The later mid(20) takes all fields from 20 on, so it also fixes the row length at 22
    // fields.
    EXPECT_EQ(quoted("gcodeconf", newest("gcodeconf")).mid(1, 5),
              QStringList({"'ChangeMe'", "'ChangeMe'", "0", "'defaultFilename.gcode'", "10"}));
    // the table's own defaults for the rest
    EXPECT_EQ(quoted("gcodeconf", newest("gcodeconf")).mid(20), QStringList({"0", "0"}));
    EXPECT_EQ(menuOf(&gcodes), QStringList({"Add New Entry", "Delete Entry"}));
}

TEST_F(SectionTablesTest, NewAdhesionRowsLoadAsTheStoresReadThem) {
    SkirtConfTable skirts(*db(), bundle(), nullptr);
    choose(&skirts, "Add New Entry");
    const qlonglong skirt = newest("skirtconf");
    // The fixture stores no skirts, so the new row must be the only one listed.
    EXPECT_EQ(keysOf(skirts.model), std::vector<qlonglong>({skirt}));
    EXPECT_EQ(hiddenColumns(skirts), std::vector<int>({0, 12}));
    {
        QString name, description;
        double distance = 0, width = 0, simplificationDistance = 0, minimumLength = 0;
        int perimeters = 0, slices = 0, additional = 0;
        // The flags start opposite to what is expected, so a loader that left them untouched would
        // fail the checks below.
        bool simplification = true, debug = true, found = false;
        DAOSkirt::LoadProfile_Skirt(db(), true, skirt, &name, &description, &distance, &width,
                                    &perimeters, &slices, &additional, &simplification,
                                    &simplificationDistance, &minimumLength, &debug, &found);
        // This has to stop the block: with no row found, the comparisons that follow would only
        // test the initial values above.
        ASSERT_TRUE(found);
        EXPECT_EQ(name, "ChangeMe");
        EXPECT_DOUBLE_EQ(distance, 100.0);
        EXPECT_DOUBLE_EQ(width, 0.4);
        EXPECT_EQ(perimeters, 2);
        EXPECT_EQ(slices, 10);
        EXPECT_EQ(additional, 3);
        EXPECT_FALSE(simplification);
        EXPECT_DOUBLE_EQ(simplificationDistance, 1.0);
        EXPECT_DOUBLE_EQ(minimumLength, 1.6);
        EXPECT_FALSE(debug);
    }

    BrimConfTable brims(*db(), bundle(), nullptr);
    choose(&brims, "Add New Entry");
    const qlonglong brim = newest("brimconf");
    EXPECT_EQ(keysOf(brims.model), std::vector<qlonglong>({brim}));
    EXPECT_EQ(hiddenColumns(brims), std::vector<int>({0, 9}));
    {
        QString name, description;
        double distance = 0, width = 0;
        int perimeters = 0, slices = 0, additional = 0;
        // As with the skirt, debug starts as true and found as false, so the expected values must
        // come from the loader.
        bool debug = true, found = false;
        DAOBrim::LoadProfile_Brim(db(), true, brim, &name, &description, &distance, &width,
                                  &perimeters, &slices, &additional, &debug, &found);
        ASSERT_TRUE(found);
        EXPECT_DOUBLE_EQ(distance, 100.0);
        EXPECT_DOUBLE_EQ(width, 0.4);
        EXPECT_EQ(perimeters, 2);
        EXPECT_EQ(slices, 10);
        EXPECT_EQ(additional, 3);
        EXPECT_FALSE(debug);
    }

    RaftConfTable rafts(*db(), bundle(), nullptr);
    choose(&rafts, "Add New Entry");
    const qlonglong raft = newest("raftconf");
    // shown by its own table: the key went into the bundle column
    EXPECT_EQ(keysOf(rafts.model), std::vector<qlonglong>({raft}));
    // The position of the bundle column is looked up by name, and so is the link column edited
    // further down, so the test does not depend on where they stand in the raft table.
    const QSqlRecord columns = db()->record("raftconf");
    EXPECT_EQ(hiddenColumns(rafts), std::vector<int>({0, columns.indexOf("FK_printerconf")}));
    {
        QString name, description;
        double distance = 0, minimumLength = 0, minimumArea = 0, separation = 0;
        double thinHeight = 0, thickHeight = 0;
        int perimeters = 0, slices = 0, additional = 0, thin = 0, thick = 0;
        bool debug = true, found = false;
        // Both keys start at 0, so the -1 expected below, meaning no base chosen yet, cannot be a
        // leftover of the initialisation.
        qlonglong thickKey = 0, thinKey = 0;
        DAORaft::LoadRaft(db(), true, raft, &name, &description, &distance, &perimeters, &slices,
                          &additional, &minimumLength, &minimumArea, &separation, &thin, &thick,
                          &thinHeight, &thickHeight, &debug, &thickKey, &thinKey, &found);
        ASSERT_TRUE(found);
        EXPECT_EQ(name, "ChangeMe");
        EXPECT_DOUBLE_EQ(distance, 0.1);
        EXPECT_EQ(perimeters, 3);
        EXPECT_EQ(slices, 3);
        EXPECT_EQ(additional, 2);
        EXPECT_DOUBLE_EQ(minimumLength, 1600);
        EXPECT_DOUBLE_EQ(minimumArea, 16000);
        EXPECT_DOUBLE_EQ(separation, 0.1);
        EXPECT_EQ(thickKey, -1);
        EXPECT_EQ(thinKey, -1);
        EXPECT_FALSE(debug);
    }
    // the links are chosen by name among every base
    CellEditor thick(&rafts, 0, columns.indexOf("FK_thick_infillbaseconf"));
    ASSERT_TRUE(thick.editor);
    // As for skins, the base of bundle 20 is among the choices.
    EXPECT_EQ(thick.items(), QStringList({"inner", "outer", "far"}));
    thick.choose("outer");
    // "outer" is stored as its key 201. The new raft is the only row of the view, so row 0 is
    // certain to be the one looked up.
    EXPECT_EQ(
        scalar(QString("SELECT FK_thick_infillbaseconf FROM raftconf WHERE PK = %1").arg(raft)),
        201);
    for (QTableView* view : std::vector<QTableView*>{&skirts, &brims, &rafts})
        EXPECT_EQ(menuOf(view), QStringList({"Add New Entry", "Delete Entry"}));
}

TEST_F(SectionTablesTest, RelationalMembersEditThroughTheRelationalDelegate) {
    // The table is built by a function and not stored ready-made, so each case creates its view
    // inside its own trace and destroys it before the next one.
    struct Case {
        const char* what;
        std::function<QTableView*()> make;
        bool relational;
    };
    QSqlDatabase& database = *db();
    // Every case that needs a master gets the bundle record, even the mesh table, whose master is
    // a project elsewhere. That is enough here, because no rows are compared.
    const QSqlRecord master = bundle();
    const Case cases[] = {
        {"plater choices", [&] { return new PlaterConfTable(database, master, nullptr); }, true},
        {"insets", [&] { return new InsetConfTable(database, master, nullptr); }, true},
        {"inset widths",
         [&] { return new InsetExtrusionWidthConfTable(database, master, nullptr); }, true},
        {"infills", [&] { return new InfillConfTable(database, master, nullptr); }, true},
        {"lines", [&] { return new LinearInfillConfTable(database, master, nullptr); }, false},
        {"polygons", [&] { return new PolygonConfTable(database, master, nullptr); }, false},
        {"travel computations",
         [&] { return new TravelComputationTable(database, master, nullptr); }, false},
        {"travels", [&] { return new TravelConfTable(database, master, 1, nullptr); }, true},
        {"skins", [&] { return new SkinConfTable(database, master, nullptr); }, true},
        {"G-code", [&] { return new GCodeConfTable(database, master, nullptr); }, true},
        {"skirts", [&] { return new SkirtConfTable(database, master, nullptr); }, false},
        {"brims", [&] { return new BrimConfTable(database, master, nullptr); }, false},
        {"rafts", [&] { return new RaftConfTable(database, master, nullptr); }, true},
        {"projects", [&] { return new SlicerProjectTable(database, nullptr); }, true},
        {"meshes", [&] { return new MeshConfTable(database, master, nullptr); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The views are made without a parent, so the unique_ptr is their only owner.
        std::unique_ptr<QTableView> view(c.make());
        // Model and delegate have to agree: the relational delegate is what offers a list of names
        // for a link, and it can do so only when the model knows the relation.
        EXPECT_EQ(qobject_cast<QSqlRelationalTableModel*>(view->model()) != nullptr, c.relational);
        EXPECT_EQ(dynamic_cast<QSqlRelationalDelegate*>(view->itemDelegate()) != nullptr,
                  c.relational);
        // Without this policy Qt does not emit customContextMenuRequested, the signal a custom
        // menu hangs on.
        EXPECT_EQ(view->contextMenuPolicy(), Qt::CustomContextMenu);
    }
}
