// The polygon section: save, load, checksum and the comparison of two stored sections.
#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "store/DAOLog.h"
#include "store/DAOPolygon.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;

// Runs the polygon section through DAOPolygon on test databases: form values become a record, the
// record is inserted, loaded back and compared with another row. The insert hands back its key
// through a reference, and that key is what the load and the comparison take. Insert and load can
// both feed a SHA-1, and the expected digests fix which values go in and in what order. Failure
// shows as -1, as outputs left alone and as the text a DAOLog::Capture collects.
TEST(PolygonStore, QuickFormValuesBecomeTheStoredRecord)
{
    struct Case {
        const char* text;
        int unionState, shellsState;
        double distance;
        int unite, shells;
    };
    const Case cases[] = {
        {"", 0, 0, 10.0, 0, 0},       // empty field: the default distance
        {"2.5", 2, 0, 2.5, 1, 0},     // checked
        {"abc", 1, 1, 0.0, 1, 1},     // not a number gives 0; partly checked counts as set
    };
    for (const Case& c : cases) {
        const DAOPolygonConfData r = DAOPolygon::quickSliceRecord(c.text, c.unionState, c.shellsState);
        EXPECT_EQ(r.Name, "QuickSlice");
        EXPECT_EQ(r.Description, "");
        EXPECT_EQ(r.debug, 0);
        EXPECT_EQ(r.cleanDistance, c.distance) << c.text;
        EXPECT_EQ(r.performPolygonsUnion, c.unite) << c.text;
        EXPECT_EQ(r.keepShellOnly, c.shells) << c.text;
    }
}

TEST(PolygonStore, SaveAndLoadAddTheSamePiecesInOrder)
{
    TestDatabase t("polygon-roundtrip");
    ASSERT_TRUE(t.ok);
    const DAOPolygonConfData saved = DAOPolygon::quickSliceRecord("0.125", 2, 0);
    QCryptographicHash onSave(QCryptographicHash::Sha1);
    qlonglong key = -1;
    ASSERT_EQ(DAOPolygon::SaveProfile_InsertPolygon(t.db(), 4, saved, key, &onSave), 0);
    // The values are hashed run together with no separator: QuickSlice, debug 0, distance 0.125,
    // union 1, shells 0. The empty description adds no characters.
    EXPECT_EQ(onSave.result(), QCryptographicHash::hash("QuickSlice00.12510", QCryptographicHash::Sha1));
    EXPECT_EQ(scalar(t.db(), "SELECT FK_printerconf FROM polygonConf").toLongLong(), 4);

    QCryptographicHash onLoad(QCryptographicHash::Sha1);
    DAOPolygonConfData loaded;
    ASSERT_EQ(DAOPolygon::LoadProfile_Polygon(t.db(), key, loaded, &onLoad), 0);
    // Equal digests mean the load formats each value as the insert did and in the same order.
    // Changing one side alone breaks this.
    EXPECT_EQ(onLoad.result(), onSave.result());
    EXPECT_EQ(loaded.cleanDistance, 0.125);
    EXPECT_EQ(loaded.performPolygonsUnion, 1);
}

TEST(PolygonStore, NullColumnsLoadAsZeroAndAMissingKeyIsSilent)
{
    TestDatabase t("polygon-nulls");
    ASSERT_TRUE(t.ok);
    // Names two columns only, so the load has to cope with the rest unset. The key 1 used below
    // relies on this being the table's first row.
    ASSERT_TRUE(exec(t.db(), "INSERT INTO polygonConf (Name, cleanDistance) VALUES ('N', 1.5)"));
    DAOPolygonConfData r;
    // Preset to 7, so the 0 expected below must have been written by the load.
    r.debug = 7;
    QCryptographicHash h(QCryptographicHash::Sha1);
    ASSERT_EQ(DAOPolygon::LoadProfile_Polygon(t.db(), 1, r, &h), 0);
    EXPECT_EQ(r.debug, 0);
    EXPECT_EQ(r.Description, "");

    DAOPolygonConfData kept;
    kept.Name = "kept";
    DAOLog::Capture capture;
    EXPECT_EQ(DAOPolygon::LoadProfile_Polygon(t.db(), 99, kept, &h), -1);
    EXPECT_EQ(kept.Name, "kept");
    EXPECT_EQ(capture.text(), "");
}

TEST(PolygonStore, AFailedInsertWritesOneLineAndHashesNothing)
{
    TestDatabase t("polygon-fail");
    ASSERT_TRUE(t.ok);
    ASSERT_TRUE(exec(t.db(), "DROP TABLE polygonConf"));
    QCryptographicHash h(QCryptographicHash::Sha1);
    qlonglong key = 3;
    DAOLog::Capture capture;
    EXPECT_EQ(DAOPolygon::SaveProfile_InsertPolygon(t.db(), 1, DAOPolygonConfData(), key, &h), -1);
    EXPECT_EQ(capture.text(), "SaveProfile_InsertPolygonError\n");
    EXPECT_EQ(key, 3);
    // The digest equals that of empty input, so no value went into the hash before the insert
    // failed.
    EXPECT_EQ(h.result(), QCryptographicHash::hash("", QCryptographicHash::Sha1));
}

TEST(PolygonStore, ComparesTwoFilesFieldByField)
{
    TestDatabase a("polygon-eq-a"), b("polygon-eq-b");
    ASSERT_TRUE(a.ok && b.ok);
    qlonglong ka = -1, kb = -1, kc = -1;
    DAOPolygonConfData r = DAOPolygon::quickSliceRecord("0.4", 2, 0);
    ASSERT_EQ(DAOPolygon::SaveProfile_InsertPolygon(a.db(), 1, r, ka, nullptr), 0);
    ASSERT_EQ(DAOPolygon::SaveProfile_InsertPolygon(b.db(), 1, r, kb, nullptr), 0);
    r.keepShellOnly = 1;
    ASSERT_EQ(DAOPolygon::SaveProfile_InsertPolygon(b.db(), 1, r, kc, nullptr), 0);

    // Left uninitialised on purpose of the check: Equals has to write all four flags itself,
    // whatever its result.
    bool diff[4];
    EXPECT_TRUE(DAOPolygon::Equals(a.db(), ka, b.db(), kb, diff));
    EXPECT_FALSE(diff[0] || diff[1] || diff[2] || diff[3]);

    EXPECT_FALSE(DAOPolygon::Equals(a.db(), ka, b.db(), kc, diff));
    EXPECT_FALSE(diff[0]);
    EXPECT_FALSE(diff[1]);
    EXPECT_FALSE(diff[2]);
    EXPECT_TRUE(diff[3]);

    // a side without a row compares as -1.0 and zeros, not as whatever memory held
    EXPECT_FALSE(DAOPolygon::Equals(a.db(), ka, b.db(), 99, diff));
    // Against the missing row, distance 0.4 meets -1.0 and union 1 meets 0, which sets two flags.
    // Debug and shells are 0 on both sides, so theirs stay clear.
    EXPECT_TRUE(diff[0]);
    EXPECT_FALSE(diff[1]);
    EXPECT_TRUE(diff[2]);
    EXPECT_FALSE(diff[3]);
    // With no row on either side the two sets of defaults match, so true does not prove that the
    // rows exist.
    EXPECT_TRUE(DAOPolygon::Equals(a.db(), 98, b.db(), 99, diff));
}
