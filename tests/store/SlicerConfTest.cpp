// The slicer configuration row: optional keys by presence, NULL reads and missing rows.
#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "store/DAOLog.h"
#include "store/DAOSlicerConf.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;

namespace {

// Saves one slicer configuration row per combination of optional keys and checks the statement
// text, the stored columns, the hash and the values read back; then it provokes a missing row and
// a failing insert. Loaded receives the results of load() and starts from values no successful
// load leaves in place, -5 for the keys and true for the flags. An output that was never written
// therefore stands out, and the missing-row test relies on this too.
struct Loaded {
    qlonglong polygon = -5, inset = -5, skin = -5, travel = -5, gcode = -5, cooling = -5;
    qlonglong skirt = -5, brim = -5, raft = -5, support = -5;
    bool hasSkirt = true, hasBrim = true, hasRaft = true, hasSupport = true;
    DAOSlicerConfData record;
};

// Passes each field of l as an output, with the flag before the key in each optional pair, and
// hands back the status unchanged: 0 when the row was read, -1 when it was not.
int load(QSqlDatabase* db, qlonglong key, Loaded& l)
{
    return DAOSlicerConf::LoadProfile_SlicerConf(*db, key, l.polygon, l.inset, l.skin, l.travel, l.gcode,
                                                 l.cooling, l.hasSkirt, l.skirt, l.hasBrim, l.brim, l.hasRaft,
                                                 l.raft, l.hasSupport, l.support, l.record);
}

} // namespace

TEST(SlicerConfStore, OptionalKeysAreWrittenOnlyWhenPresentAndReadBackWithTheirFlags)
{
    // Four different values, so that two swapped columns show up in the checks. The cases keep
    // pointers to these locals, which must therefore outlive the loop.
    const qlonglong skirt = 21, brim = 22, raft = 23, support = 24;
    struct Case {
        const char* what;
        // A null pointer stands for an absent section, whose column and placeholder are then left
        // out of the statement.
        const qlonglong *skirt, *brim, *raft, *support;
        const char* columns;      // optional column pieces in the statement
        const char* placeholders; // optional placeholder pieces
    };
    const Case cases[] = {
        {"no optional section", nullptr, nullptr, nullptr, nullptr, "", ""},
        {"brim only", nullptr, &brim, nullptr, nullptr, "FK_brimconf,", ":FK_brimconf,"},
        {"all four", &skirt, &brim, &raft, &support, "FK_skirtconf,FK_brimconf,FK_raftconf,FK_supportconf,",
         ":FK_skirtconf,:FK_brimconf,:FK_raftconf,:FK_supportconf,"},
        {"skirt and support", &skirt, nullptr, nullptr, &support, "FK_skirtconf,FK_supportconf,",
         ":FK_skirtconf,:FK_supportconf,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString statement = DAOSlicerConf::insertStatement(c.skirt, c.brim, c.raft, c.support);
        // The comparison is exact, including the uneven spaces after commas. With only a brim, the
        // middle of the column list reads "FK_coolingconf, FK_brimconf,FK_printerconf".
        EXPECT_EQ(statement,
                  QString("INSERT INTO slicerconf(Name, Description, sliceFrom, sliceTo, sliceInc,FK_polygonconf, "
                          "FK_insetconf, FK_skinconf, FK_travelcomputationconf, FK_gcodeconf, FK_coolingconf, %1"
                          "FK_printerconf) VALUES (:Name, :Description, :sliceFrom, :sliceTo, :sliceInc,"
                          ":FK_polygonconf, :FK_insetconf, :FK_skinconf, :FK_travelcomputationconf, "
                          ":FK_gcodeconf, :FK_coolingconf, %2:FK_printerconf)")
                      .arg(c.columns, c.placeholders));

        TestDatabase t("slicerconf-keys");
        ASSERT_TRUE(t.ok);
        DAOSlicerConfData record;
        record.Name = "QuickSlice";
        record.sliceFrom = 0.2;
        record.sliceTo = 10.2;
        record.sliceInc = 0.2;
        QCryptographicHash hash(QCryptographicHash::Sha1);
        // A successful save replaces the -1 with the new row's key, which the query and the load
        // below use.
        qlonglong key = -1;
        ASSERT_EQ(DAOSlicerConf::SaveProfile_SlicerConf(*t.db(), 9, record, 1, 2, 3, 4, 5, 6, c.skirt, c.brim,
                                                        c.raft, c.support, key, &hash),
                  0);
        // The digest covers the name and the three numbers as text with no separator:
        // "QuickSlice", "0.2", "10.2", "0.2". The foreign keys do not enter it, so one expected
        // value serves all four cases.
        EXPECT_EQ(hash.result(), QCryptographicHash::hash("QuickSlice0.210.20.2", QCryptographicHash::Sha1));
        // quote() turns NULL into the text NULL; a bare NULL would make the whole concatenation
        // NULL. For "brim only" the result is NULL22NULLNULL9, where 9 is the printer key. The
        // blank in the expected pattern keeps "%4" from being read as "%49" and is removed
        // afterwards.
        EXPECT_EQ(scalar(t.db(), QString("SELECT quote(FK_skirtconf) || quote(FK_brimconf) || quote(FK_raftconf) "
                                         "|| quote(FK_supportconf) || FK_printerconf FROM slicerconf WHERE PK = %1")
                                     .arg(key))
                      .toString(),
                  QString("%1%2%3%4 9")
                      .arg(c.skirt ? "21" : "NULL", c.brim ? "22" : "NULL", c.raft ? "23" : "NULL",
                           c.support ? "24" : "NULL")
                      .remove(' '));

        Loaded l;
        ASSERT_EQ(load(t.db(), key, l), 0);
        EXPECT_EQ(l.record.Name, "QuickSlice");
        EXPECT_EQ(l.record.sliceTo, 10.2);
        EXPECT_EQ((std::vector<qlonglong>{l.polygon, l.inset, l.skin, l.travel, l.gcode, l.cooling}),
                  (std::vector<qlonglong>{1, 2, 3, 4, 5, 6}));
        // The flags began as true, so an absent section must have been cleared actively, and its
        // key below must read 0 rather than the initial -5.
        EXPECT_EQ(l.hasSkirt, c.skirt != nullptr);
        EXPECT_EQ(l.hasBrim, c.brim != nullptr);
        EXPECT_EQ(l.hasRaft, c.raft != nullptr);
        EXPECT_EQ(l.hasSupport, c.support != nullptr);
        EXPECT_EQ(l.skirt, c.skirt ? skirt : 0);
        EXPECT_EQ(l.brim, c.brim ? brim : 0);
        EXPECT_EQ(l.raft, c.raft ? raft : 0);
        EXPECT_EQ(l.support, c.support ? support : 0);
        // Hashing the loaded record must give the digest of the save, so the round trip may not
        // alter how any hashed field prints.
        QCryptographicHash again(QCryptographicHash::Sha1);
        DAOSlicerConf::Sha1_SlicerConf(l.record, &again);
        EXPECT_EQ(again.result(), hash.result());
    }
}

TEST(SlicerConfStore, AMissingRowFailsWithItsFlagsClearAndAFailedInsertHasHashed)
{
    TestDatabase t("slicerconf-missing");
    ASSERT_TRUE(t.ok);
    Loaded l;
    {
        // The inner scope ends this capture before the second one starts, so the texts of the two
        // failures stay apart.
        DAOLog::Capture capture;
        EXPECT_EQ(load(t.db(), 77, l), -1);
        EXPECT_EQ(capture.text().count('\n'), 3);
        EXPECT_TRUE(capture.text().startsWith("SELECT Name, Description, sliceFrom"));
    }
    // The flags are cleared even though no row was found, while the keys keep their initial -5. A
    // caller can rely on the flags after a failure, but not on the keys.
    EXPECT_FALSE(l.hasSkirt || l.hasBrim || l.hasRaft || l.hasSupport);
    EXPECT_EQ(l.polygon, -5);

    ASSERT_TRUE(exec(t.db(), "DROP TABLE slicerconf"));
    DAOSlicerConfData record;
    record.Name = "R";
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // A recognisable start value: a failed insert must leave the caller's key at 12.
    qlonglong key = 12;
    DAOLog::Capture capture;
    EXPECT_EQ(DAOSlicerConf::SaveProfile_SlicerConf(*t.db(), 1, record, 1, 1, 1, 1, 1, 1, nullptr, nullptr,
                                                    nullptr, nullptr, key, &hash),
              -1);
    EXPECT_EQ(key, 12);
    // The record was hashed although the insert failed: "R" followed by 0 for each of the three
    // default numbers. A caller that continues with the same hash object after a failure carries
    // this data along.
    EXPECT_EQ(hash.result(), QCryptographicHash::hash("R000", QCryptographicHash::Sha1));
    EXPECT_TRUE(capture.text().startsWith("SaveProfile_SlicerConfError\nINSERT INTO slicerconf("));
}
