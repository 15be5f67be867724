// The support settings rows: flags, last rows, the comparison and the tables.
#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "store/DAOLog.h"
#include "store/DAOSupport.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;

namespace {

// Builds a row in which the angle is the one thing a caller chooses. Fields not set here keep the
// defaults of DAOSupportConfData, and they too are part of the digest expected below, so a changed
// value or default changes that digest.
DAOSupportConfData conf(double angle)
{
    DAOSupportConfData c;
    c.GenerateSupports = true;
    c.OverhangAngle = angle;
    c.GenerateObjectSupports = true;
    c.Debug = true;
    c.OffsetInOut = 2;
    c.minLayerHeightThreshold = 100;
    c.maxLayerHeightThreshold = 300;
    return c;
}

} // namespace

TEST(SupportStore, RowsLoadAsStoredWhateverTheirFlagValuesAndPrinter)
{
    TestDatabase t("support-rows");
    ASSERT_TRUE(t.ok);
    QCryptographicHash h(QCryptographicHash::Sha1);
    qlonglong key = -1;
    ASSERT_EQ(DAOSupport::SaveSupportConf(t.db(), 4, conf(45.5), key, &h), 0);
    // Ten texts joined without a separator: 1, 45.5, 0, 1, 0, 0, 1, 2, 100, 300. The printer key 4
    // is not among them, so the same settings hash alike under different printers.
    EXPECT_EQ(h.result(), QCryptographicHash::hash("145.5010012100300", QCryptographicHash::Sha1));
    EXPECT_EQ(scalar(t.db(), "SELECT FK_printerconf FROM supportconf").toInt(), 4);
    // A flag of 2 is neither 0 nor 1 and must still load as true. The load goes by the row's key
    // alone, so the changed printer key 99 must not hide the row.
    ASSERT_TRUE(exec(t.db(), "UPDATE supportconf SET GenerateBedSupports = 2, FK_printerconf = 99"));
    DAOSupportConfData r;
    bool found = false;
    ASSERT_EQ(DAOSupport::LoadSupportConf(t.db(), key, r, &found), 0);
    EXPECT_TRUE(found);
    EXPECT_TRUE(r.GenerateBedSupports);
    EXPECT_DOUBLE_EQ(r.OverhangAngle, 45.5);
    EXPECT_EQ(r.maxLayerHeightThreshold, 300);

    // A key without a row is no error: the call returns 0 and reports the miss through found,
    // which is still true from the load before and so has to be reset. The caller's record keeps
    // its angle of 1.0.
    DAOSupportConfData untouched = conf(1);
    ASSERT_EQ(DAOSupport::LoadSupportConf(t.db(), 77, untouched, &found), 0);
    EXPECT_FALSE(found);
    EXPECT_DOUBLE_EQ(untouched.OverhangAngle, 1.0);
}

TEST(SupportStore, ElementLoadsKeepTheLastRow)
{
    TestDatabase t("support-elements");
    ASSERT_TRUE(t.ok);
    // Both rows are saved under support key 5, and the second save does not fail on the first. The
    // load must give the values and the base key, 11, of the row saved last.
    DAOSupportTopConfData first{0.1, 0.2, 0.3, 0.4}, last{1.1, 1.2, 1.3, 1.4};
    ASSERT_EQ(DAOSupport::SaveObjBottomSupportConf(t.db(), 5, first, 10, nullptr), 0);
    ASSERT_EQ(DAOSupport::SaveObjBottomSupportConf(t.db(), 5, last, 11, nullptr), 0);
    DAOSupportTopConfData r;
    qlonglong base = -1;
    ASSERT_EQ(DAOSupport::LoadObjBottomSupportConf(t.db(), 5, r, base), 0);
    EXPECT_DOUBLE_EQ(r.AirGap, 1.1);
    EXPECT_EQ(base, 11);
    // The object bottom rows use the same record type as the top rows, so this makes sure that
    // they did not end up in the top table.
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM ObjTopSupportConf").toInt(), 0);

    DAOSupportConicBottomConfData cone{true, 2.5, 30};
    QCryptographicHash h(QCryptographicHash::Sha1);
    ASSERT_EQ(DAOSupport::SaveBedConicBottomSupportConf(t.db(), cone, 5, &h), 0);
    // The texts are 1, 2.5 and 30. The support key 5 stays out of the digest, as the printer key
    // does for the main row.
    EXPECT_EQ(h.result(), QCryptographicHash::hash("12.530", QCryptographicHash::Sha1));
    ASSERT_TRUE(exec(t.db(), "UPDATE BedConicBottomSupportConf SET Enabled = 2"));
    DAOSupportConicBottomConfData c;
    bool found = false;
    ASSERT_EQ(DAOSupport::LoadBedConicBottomSupportConf(t.db(), 5, c, &found), 0);
    EXPECT_TRUE(found && c.Enabled);
    EXPECT_DOUBLE_EQ(c.ConeAngle, 30);
    // Key 5 exists in the bed table but not in the object table, so a load that looked in the
    // wrong table would find a row. found is true from the call before and must be cleared.
    ASSERT_EQ(DAOSupport::LoadObjConicBottomSupportConf(t.db(), 5, c, &found), 0);
    EXPECT_FALSE(found);
}

TEST(SupportStore, AnglesCompareInThousandthsAcrossTwoFiles)
{
    struct Case {
        double a, b;
        int equal;
    };
    // Angles are cut to thousandths, not rounded. 45.0001 and 45.0004 both become 45000 and are
    // equal; 45.0009 becomes 45000 and 45.001 becomes 45001, so they differ although they are
    // closer together. Rounding would turn both into 45001.
    const Case cases[] = {{45.0001, 45.0004, 1}, {45.0009, 45.001, 0}, {45, 45, 1}};
    TestDatabase one("support-equals-a");
    TestDatabase two("support-equals-b", "other.db");
    ASSERT_TRUE(one.ok && two.ok);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.b);
        // A key means something only in the file that gave it out, which is why the comparison
        // takes a database beside each key.
        qlonglong k1 = -1, k2 = -1;
        ASSERT_EQ(DAOSupport::SaveSupportConf(one.db(), 1, conf(c.a), k1, nullptr), 0);
        ASSERT_EQ(DAOSupport::SaveSupportConf(two.db(), 2, conf(c.b), k2, nullptr), 0);
        // The array starts without values, so the call has to write entry 1, the angle, for equal
        // rows as well as for different ones.
        char differs[10];
        EXPECT_EQ(DAOSupport::Equals_SupportConf(one.db(), k1, two.db(), k2, differs), c.equal);
        EXPECT_EQ(differs[1] != 0, c.equal == 0);
    }
    qlonglong k = -1;
    DAOSupportConfData other = conf(45);
    other.minLayerHeightThreshold = 101;
    ASSERT_EQ(DAOSupport::SaveSupportConf(two.db(), 2, other, k, nullptr), 0);
    char differs[10] = {};
    // Key 3 is the row of the last case, the third one saved in this file, with an angle of 45.
    // The two rows differ in minLayerHeightThreshold alone, 100 against 101, which is entry 8.
    EXPECT_EQ(DAOSupport::Equals_SupportConf(one.db(), 3, two.db(), k, differs), 0);
    EXPECT_TRUE(differs[8]);

    // With the table gone from both files neither row can be loaded. Two records left at their
    // defaults would look equal, so the failure itself has to make the answer 0.
    ASSERT_TRUE(exec(two.db(), "DROP TABLE supportconf"));
    ASSERT_TRUE(exec(one.db(), "DROP TABLE supportconf"));
    DAOLog::Capture quiet;
    EXPECT_EQ(DAOSupport::Equals_SupportConf(one.db(), 1, two.db(), 1, differs), 0); // both fail
}

TEST(SupportStore, AFailedInsertReportsAndHashesNothing)
{
    TestDatabase t("support-fail");
    ASSERT_TRUE(t.ok);
    ASSERT_TRUE(exec(t.db(), "DROP TABLE BedBottomSupportConf"));
    QCryptographicHash h(QCryptographicHash::Sha1);
    DAOLog::Capture capture;
    EXPECT_EQ(DAOSupport::SaveBedBottomSupportConf(t.db(), DAOSupportBottomConfData{1, 2, 3}, 1, 1, &h), -1);
    EXPECT_TRUE(capture.text().endsWith("SaveCommonSupportConfError\n"));
    // The number of lines is fixed as well as the ending, so an error that is logged twice or
    // loses a part of its text is noticed.
    EXPECT_EQ(capture.text().count('\n'), 4);
    // This is the digest of a hash that was fed nothing: the fields may enter the hash only once
    // the insert has succeeded. A caller can therefore go on using its hash after -1 without a
    // trace of the row that failed.
    EXPECT_EQ(h.result(), QCryptographicHash(QCryptographicHash::Sha1).result());
}

TEST(SupportStore, SchemaColumns)
{
    TestDatabase t("support-schema");
    ASSERT_TRUE(t.ok);
    // The lists are compared element by element, so the order of the columns counts as well as
    // their names.
    const QStringList top = {"PK", "AirGap", "Thickness", "OffsetDistance", "EnlargeSmallSurfaceTo",
                             "fk_infillbaseconf", "fk_supportconf"};
    for (const char* table : {"BedTopSupportConf", "ObjTopSupportConf", "ObjBottomSupportConf"})
        EXPECT_EQ(columns(t.db(), table), top) << table;
    // The bed bottom table is the one without an AirGap column; the rest follows the order of the
    // top tables.
    EXPECT_EQ(columns(t.db(), "BedBottomSupportConf"),
              QStringList({"PK", "Thickness", "OffsetDistance", "EnlargeSmallSurfaceTo", "fk_infillbaseconf",
                           "fk_supportconf"}));
    for (const char* table : {"BedPillarSupportConf", "ObjPillarSupportConf"})
        EXPECT_EQ(columns(t.db(), table), QStringList({"PK", "Clearance", "OffsetDistance", "EnlargeSmallSurfaceTo",
                                                       "fk_infillbaseconf", "fk_supportconf"}))
            << table;
    for (const char* table : {"BedConicBottomSupportConf", "ObjConicBottomSupportConf"})
        EXPECT_EQ(columns(t.db(), table), QStringList({"PK", "Enabled", "Height", "ConeAngle", "fk_supportconf"}))
            << table;
    EXPECT_EQ(scalar(t.db(), "SELECT type FROM pragma_table_info('BedTopSupportConf') WHERE name = "
                             "'fk_infillbaseconf'").toString(), "INTEGER");
    EXPECT_EQ(columns(t.db(), "supportconf").size(), 12);
}
