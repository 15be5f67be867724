// Support-grid configurations of mesh instances.
#include <gtest/gtest.h>

#include "store/DAOGridSupport.h"
#include "store/DAOLog.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;

namespace {

// Gives each number a value away from the defaults that DefaultsOfANewRecord expects (2500 against
// 4000, 52.5 against 45.0, 1200 against 4000), so a column that a save or load drops comes back
// visibly wrong. The second argument sets how many pillars are made, and 0 leaves the list empty.
GridSupportConfiguration configuration(const QString& name, int pillars)
{
    GridSupportConfiguration c;
    c.Name = name;
    c.Description = name + " about";
    c.gridXInc = 2500;
    c.gridYInc = 3000;
    c.supportAngle = 52.5;
    c.bedMinimumZHeight = -200; // below the bed: a signed value must survive
    c.modelMinimumZHeight = 1200;
    c.mergeMaximumZHeight = 9000000000LL; // beyond 32 bits
    c.minSupportSurfaceArea = 2500000;
    c.showPillarSupportsSurfaces = true;
    c.showReverseSupportsSurfaces = false;
    // Pillar values derive from i, so rows that get mixed up or reordered show: i = 1 gives {1, 3,
    // 100, 150, false, 1} and i = 2 gives {2, 5, 200, 250, true, 2}. Enabled alternates, which
    // puts both states into any list of two or more.
    for (int i = 0; i < pillars; ++i)
        c.pillars.append({i, 2 * i + 1, 100 * i, 100 * i + 50, i % 2 == 0, i % 3});
    return c;
}

// Compares the settings part of two records. Keys, pillars and the other four display flags are
// left out, so the caller has to check those itself. The checks are EXPECTs, so one run reports
// each field that differs.
void expectSameSettings(const DAOGridSupportConfData& a, const DAOGridSupportConfData& b)
{
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Description, b.Description);
    EXPECT_EQ(a.isDefault, b.isDefault);
    EXPECT_EQ(a.gridXInc, b.gridXInc);
    EXPECT_EQ(a.gridYInc, b.gridYInc);
    EXPECT_DOUBLE_EQ(a.supportAngle, b.supportAngle);
    EXPECT_EQ(a.bedMinimumZHeight, b.bedMinimumZHeight);
    EXPECT_EQ(a.modelMinimumZHeight, b.modelMinimumZHeight);
    EXPECT_EQ(a.mergeMaximumZHeight, b.mergeMaximumZHeight);
    EXPECT_EQ(a.minSupportSurfaceArea, b.minSupportSurfaceArea);
    EXPECT_EQ(a.showPillarSupportsSurfaces, b.showPillarSupportsSurfaces);
    EXPECT_EQ(a.showReverseSupportsSurfaces, b.showReverseSupportsSurfaces);
}

void expectSamePillars(const QVector<DAOGridSupportPillarData>& a, const QVector<DAOGridSupportPillarData>& b)
{
    // Equal sizes must be settled first, because the loop indexes b with a's range. A failed
    // ASSERT leaves this helper only: the calling test is marked as failed but goes on with its
    // next line.
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].XIndex, b[i].XIndex);
        EXPECT_EQ(a[i].YIndex, b[i].YIndex);
        EXPECT_EQ(a[i].startZ, b[i].startZ);
        EXPECT_EQ(a[i].endZ, b[i].endZ);
        EXPECT_EQ(a[i].enabled, b[i].enabled);
        EXPECT_EQ(a[i].pillarIndex, b[i].pillarIndex);
    }
}

} // namespace

TEST(GridSupportStore, DefaultsOfANewRecord)
{
    const DAOGridSupportConfData d;
    EXPECT_EQ(d.gridXInc, 4000);
    EXPECT_EQ(d.gridYInc, 4000);
    EXPECT_DOUBLE_EQ(d.supportAngle, 45.0);
    EXPECT_EQ(d.bedMinimumZHeight, 0);
    EXPECT_EQ(d.modelMinimumZHeight, 4000);
    EXPECT_EQ(d.mergeMaximumZHeight, 4000);
    EXPECT_EQ(d.minSupportSurfaceArea, 1000000);
    // A fresh store counts as neither changed nor saved. The tests below rely on this start when
    // they read stored as proof that a save or load went through.
    const GridSupportConfigurationStore s;
    EXPECT_FALSE(s.modified);
    EXPECT_FALSE(s.stored);
}

TEST(GridSupportStore, ConfigurationsRoundTripInLinkOrderWithOnlyTwoDisplayOptions)
{
    TestDatabase t("grid-roundtrip");
    ASSERT_TRUE(t.ok);
    // a configuration of another instance first, so link order and key order differ below
    GridSupportConfiguration other = configuration("other", 1);
    ASSERT_EQ(DAOGridSupport::Save(t.db(), 99, other), 0);

    GridSupportConfigurationStore store;
    // Set by hand so that the false expected after the save proves that the save cleared it,
    // rather than that it was never set.
    store.modified = true;
    store.configurations.append(configuration("first", 3));
    store.configurations.append(configuration("second", 0));
    // The reference is taken after both appends, because a further append may move the elements
    // and leave it dangling.
    GridSupportConfiguration& first = store.configurations[0];
    first.isDefault = true;
    // These four flags are raised before the save and expected to be false after the load: they
    // are not stored, unlike the two display options that expectSameSettings compares.
    first.showSupportsSurfaces = first.showBedPillars = first.showObjPillars = first.showNormalValues = true;
    store.configurations[1].isDefault = true; // two defaults both load flagged
    store.configurations[1].showReverseSupportsSurfaces = true;
    // Stays active to the end of the test, so the empty text expected there covers the save and
    // both loads.
    DAOLog::Capture out;
    ASSERT_EQ(DAOGridSupport::SaveConfigurations(t.db(), 7, store), 0);
    EXPECT_FALSE(store.modified);
    EXPECT_TRUE(store.stored);
    EXPECT_EQ(store.meshInstanceKey, 7);

    GridSupportConfigurationStore loaded;
    // An entry that is already in the list has to vanish. If the load appended instead of
    // replacing, the size checked below would be 3 and not 2.
    loaded.configurations.append(configuration("replaced", 1));
    ASSERT_EQ(DAOGridSupport::LoadConfigurations(t.db(), 7, loaded), 0);
    ASSERT_EQ(loaded.configurations.size(), 2);
    EXPECT_EQ(loaded.meshInstanceKey, 7);
    EXPECT_TRUE(loaded.stored);
    EXPECT_FALSE(loaded.modified);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const GridSupportConfiguration& l = loaded.configurations[i];
        expectSameSettings(l, store.configurations[i]);
        expectSamePillars(l.pillars, store.configurations[i].pillars);
        // The save writes the new keys back into the caller's records, which is why the loaded
        // keys can be compared with the ones in store.
        EXPECT_EQ(l.PK, store.configurations[i].PK);
        EXPECT_FALSE(l.showSupportsSurfaces);
        EXPECT_FALSE(l.showBedPillars);
        EXPECT_FALSE(l.showObjPillars);
        EXPECT_FALSE(l.showNormalValues);
        EXPECT_TRUE(l.isDefault);
        EXPECT_TRUE(l.stored);
        EXPECT_FALSE(l.modified);
    }

    // link order rules, whatever the configuration keys
    ASSERT_TRUE(exec(t.db(), QString("UPDATE mapmeshinstancetogridsupportconf SET PK = PK + 100 WHERE "
                                     "FK_gridsupportconf = %1").arg(loaded.configurations[0].PK)));
    // The update above lifts the link row of "first" past that of "second". With link keys 2 and
    // 3, for example, they become 102 and 3, so "second" now loads first although its
    // configuration key is still the higher one.
    GridSupportConfigurationStore swapped;
    ASSERT_EQ(DAOGridSupport::LoadConfigurations(t.db(), 7, swapped), 0);
    ASSERT_EQ(swapped.configurations.size(), 2);
    EXPECT_EQ(swapped.configurations[0].Name, "second");
    EXPECT_EQ(swapped.configurations[1].Name, "first");
    EXPECT_EQ(out.text(), "");
}

TEST(GridSupportStore, AnInstanceWithoutConfigurations)
{
    TestDatabase t("grid-empty");
    ASSERT_TRUE(t.ok);
    GridSupportConfigurationStore store;
    // Finding no rows is a success, not an error: the list stays empty, and the store still takes
    // the instance key and counts as stored.
    ASSERT_EQ(DAOGridSupport::LoadConfigurations(t.db(), 12, store), 0);
    EXPECT_TRUE(store.configurations.isEmpty());
    EXPECT_TRUE(store.stored);
    EXPECT_FALSE(store.modified);
    EXPECT_EQ(store.meshInstanceKey, 12);
    GridSupportConfigurationStore empty;
    // Saving an empty list follows the same rule. It returns 0 and marks the store, while the
    // count below shows that no configuration row was written.
    ASSERT_EQ(DAOGridSupport::SaveConfigurations(t.db(), 13, empty), 0);
    EXPECT_TRUE(empty.stored);
    EXPECT_EQ(empty.meshInstanceKey, 13);
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM gridsupportconf").toInt(), 0);
}

TEST(GridSupportStore, UpdatesAfterASaveReachThatRowAlone)
{
    TestDatabase t("grid-update");
    ASSERT_TRUE(t.ok);
    // Puts a row in front of the two under test. With "a" and "b" in the middle and "fresh"
    // behind, an update that hits a neighbouring, first or last row changes the snapshot.
    GridSupportConfiguration before = configuration("before", 2);
    ASSERT_EQ(DAOGridSupport::Save(t.db(), 1, before), 0);
    GridSupportConfigurationStore store;
    store.configurations.append(configuration("a", 2));
    store.configurations.append(configuration("b", 2));
    ASSERT_EQ(DAOGridSupport::SaveConfigurations(t.db(), 2, store), 0);
    GridSupportConfiguration fresh = configuration("fresh", 2);
    ASSERT_EQ(DAOGridSupport::Save(t.db(), 3, fresh), 0);
    // Save has to hand the new key back in the record, since Update and UpdatePillars below find
    // the row by it.
    ASSERT_GT(fresh.PK, 0);

    // Folds the other configurations, joined with their pillars, into one text that changes if one
    // of the listed columns does. In SQLite, || with a NULL gives NULL and group_concat skips it,
    // so a configuration shows up here only while it has at least one pillar. All configurations
    // in this test do when the snapshot is taken.
    auto snapshot = [&](qlonglong except) {
        return scalar(t.db(), QString("SELECT group_concat(c.PK || c.Name || c.isDefault || c.gridXInc || p.XIndex || "
                                      "p.enabled, ',') FROM gridsupportconf c LEFT JOIN gridsupportpillars p ON "
                                      "p.FK_gridsupportconf = c.PK WHERE c.PK <> %1")
                                  .arg(except))
            .toString();
    };
    // each configuration saved here is addressed by its own key afterwards
    for (GridSupportConfiguration* c : {&store.configurations[1], &fresh}) {
        // The name is copied into the trace before it is overwritten, so a failure is reported
        // under "b" or "fresh" and not under "renamed".
        SCOPED_TRACE(c->Name.toStdString());
        // Taken before both updates and compared after them, so one comparison covers the
        // configuration rows and the pillar rows of the others.
        const QString others = snapshot(c->PK);
        c->Name = "renamed";
        c->Description = "new";
        c->isDefault = true;
        c->gridXInc = 1; // not written by Update
        ASSERT_EQ(DAOGridSupport::Update(t.db(), *c), 0);
        // One pillar takes the place of two. Appending would leave three rows and overwriting by
        // position two, and both would fail the size check in expectSamePillars.
        const QVector<DAOGridSupportPillarData> replaced{{9, 8, 7, 6, true, 5}};
        ASSERT_EQ(DAOGridSupport::UpdatePillars(t.db(), c->PK, replaced), 0);
        EXPECT_EQ(snapshot(c->PK), others);
        QVector<DAOGridSupportConfData> rows;
        ASSERT_EQ(DAOGridSupport::LoadAllConfigurations(t.db(), c == &fresh ? 3 : 2, rows), 0);
        // Rows come in link order, so the last one is "b" for instance 2, where it was saved after
        // "a", and the sole one for instance 3.
        const DAOGridSupportConfData& row = rows.last();
        EXPECT_EQ(row.Name, "renamed");
        EXPECT_EQ(row.Description, "new");
        EXPECT_TRUE(row.isDefault);
        // The object now holds 1 while the row keeps the 2500 from the first save, so a caller
        // that changes the grid spacing cannot store it through Update.
        EXPECT_EQ(row.gridXInc, 2500);
        QVector<DAOGridSupportPillarData> pillars;
        ASSERT_EQ(DAOGridSupport::LoadAllPillars(t.db(), c->PK, pillars), 0);
        expectSamePillars(pillars, replaced);
    }
    // An empty list clears the pillars of that configuration, and the call still reports success.
    ASSERT_EQ(DAOGridSupport::UpdatePillars(t.db(), fresh.PK, {}), 0);
    EXPECT_EQ(scalar(t.db(), QString("SELECT count(*) FROM gridsupportpillars WHERE FK_gridsupportconf = %1").arg(fresh.PK))
                  .toInt(),
              0);
}

TEST(GridSupportStore, FailuresReportAndKeepWhatWasWritten)
{
    TestDatabase t("grid-failures");
    ASSERT_TRUE(t.ok);
    // a failing link insert leaves a configuration that no instance reaches
    ASSERT_TRUE(exec(t.db(), "CREATE TEMP TRIGGER refuse BEFORE INSERT ON mapmeshinstancetogridsupportconf "
                             "BEGIN SELECT RAISE(ABORT, 'no link'); END"));
    GridSupportConfiguration c = configuration("c", 1);
    // Starts at -1 so that the positive value expected later shows that the key is handed out even
    // though the call as a whole returns -1.
    qlonglong key = -1;
    {
        DAOLog::Capture out;
        EXPECT_EQ(DAOGridSupport::SaveConfiguration(t.db(), 4, c, key), -1);
        EXPECT_GT(key, 0);
        const QStringList lines = out.text().split('\n');
        // The text ends with a newline, so split adds an empty last piece that is part of this
        // count.
        ASSERT_EQ(lines.size(), 4);
        EXPECT_TRUE(lines[0].startsWith("INSERT INTO mapmeshinstancetogridsupportconf"));
        EXPECT_EQ(lines[1], "no link");
    }
    // The configuration row was inserted before its link and is not taken back when the link
    // fails.
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM gridsupportconf").toInt(), 1);
    GridSupportConfigurationStore store;
    store.configurations.append(c);
    {
        DAOLog::Capture out;
        EXPECT_EQ(DAOGridSupport::SaveConfigurations(t.db(), 4, store), -1);
        EXPECT_FALSE(store.stored);
        // After a failed save the record keeps PK 0, so it cannot be mistaken for a stored one,
        // although its row may already exist.
        EXPECT_EQ(store.configurations[0].PK, 0);
    }
    ASSERT_TRUE(exec(t.db(), "DROP TRIGGER refuse"));

    // Without this table, pillar reads and pillar inserts fail, while the configuration and link
    // tables still work. That separates the steps of the save and the load that follow.
    ASSERT_TRUE(exec(t.db(), "DROP TABLE gridsupportpillars"));
    QVector<DAOGridSupportPillarData> pillars;
    {
        DAOLog::Capture out;
        EXPECT_EQ(DAOGridSupport::LoadAllPillars(t.db(), key, pillars), -1);
        EXPECT_EQ(out.text(), "LoadAllPillarsError\n");
    }
    {
        DAOLog::Capture out;
        // The save breaks at the pillars, after the configuration and its link are in. The load
        // below depends on that: it finds "c" under instance 5.
        ASSERT_EQ(DAOGridSupport::Save(t.db(), 5, c), -1);
    }
    GridSupportConfigurationStore partly;
    // This entry is gone after the failed load: the list is replaced before the pillars are read,
    // so a caller that gets -1 no longer has its old configurations.
    partly.configurations.append(configuration("kept", 0));
    {
        DAOLog::Capture out;
        EXPECT_EQ(DAOGridSupport::LoadConfigurations(t.db(), 5, partly), -1);
        // the configurations are in, the flags untouched
        ASSERT_EQ(partly.configurations.size(), 1);
        EXPECT_EQ(partly.configurations[0].Name, "c");
        EXPECT_FALSE(partly.stored);
    }
    // With the link table gone, the configurations of an instance can no longer be looked up, so
    // this time the failure comes from the first query and carries its own tag.
    ASSERT_TRUE(exec(t.db(), "DROP TABLE mapmeshinstancetogridsupportconf"));
    {
        DAOLog::Capture out;
        QVector<DAOGridSupportConfData> rows;
        EXPECT_EQ(DAOGridSupport::LoadAllConfigurations(t.db(), 5, rows), -1);
        EXPECT_EQ(out.text(), "LoadAllConfigurationsError\n");
    }
}
