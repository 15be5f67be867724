// Skins in their two layouts.
#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "store/DAOInfill.h"
#include "store/DAOLog.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;

namespace {

struct Loaded {
    DAOSkinConfData record;
    // The keys start at -1 so that a test can tell one the load left alone from one it set, even
    // to 0.
    qlonglong infill = -1, shared = -1, top = -1, bottom = -1;
    bool isShared = false;
    int result = -2;
};

// Passes the fields of a new Loaded by reference, so whatever LoadProfile_Skin does not write
// keeps its default.
Loaded load(QSqlDatabase* db, qlonglong key)
{
    Loaded l;
    l.result = DAOInfill::LoadProfile_Skin(db, key, l.record, l.infill, l.isShared, l.shared, l.top, l.bottom);
    return l;
}

} // namespace

TEST(SkinStore, BothLayoutsRoundTrip)
{
    TestDatabase t("skin-layouts");
    ASSERT_TRUE(t.ok);
    // The first count is the down count and the second the up count. The final 2 is stored as vase
    // mode 1.
    DAOSkinConfData r = DAOInfill::skinRecord("QuickSlice", "3", "4", "15", 0, 2);
    // Four different keys, counting infill 11, make a value written to the wrong column visible.
    // The test creates no base rows for them.
    const qlonglong sharedKey = 12, top = 13, bottom = 14;
    qlonglong a = -1, b = -1;
    // A shared key takes precedence: the top key passed along with it is dropped and its column
    // stays NULL.
    ASSERT_EQ(DAOInfill::SaveProfile_Infill(t.db(), 1, 11, &sharedKey, &top, nullptr, r, a), 0);
    ASSERT_EQ(DAOInfill::SaveProfile_Infill(t.db(), 1, 11, nullptr, &top, &bottom, r, b), 0);
    // In SQLite, joining NULL with || makes the whole result NULL, so columns expected to be empty
    // go through ifnull and read as N.
    EXPECT_EQ(scalar(t.db(), QString("SELECT FK_topBottom_infillbaseconf || '/' || ifnull(FK_top_infillbaseconf, 'N') "
                                     "|| '/' || ifnull(FK_bottom_infillbaseconf, 'N') FROM skinconf WHERE PK = %1")
                                 .arg(a)).toString(), "12/N/N");
    EXPECT_EQ(scalar(t.db(), QString("SELECT ifnull(FK_topBottom_infillbaseconf, 'N') || '/' || FK_top_infillbaseconf "
                                     "|| '/' || FK_bottom_infillbaseconf FROM skinconf WHERE PK = %1")
                                 .arg(b)).toString(), "N/13/14");

    Loaded s = load(t.db(), a);
    EXPECT_EQ(s.result, 0);
    EXPECT_TRUE(s.isShared);
    EXPECT_EQ(s.shared, 12);
    EXPECT_EQ(s.top, -1);
    EXPECT_EQ(s.infill, 11);
    EXPECT_EQ(s.record.upCount, 4);
    EXPECT_EQ(s.record.downCount, 3);
    EXPECT_EQ(s.record.vaseMode, 1);

    Loaded p = load(t.db(), b);
    EXPECT_FALSE(p.isShared);
    EXPECT_EQ(p.top, 13);
    EXPECT_EQ(p.bottom, 14);
    EXPECT_EQ(p.shared, -1);
}

// The separate layout needs both keys. With only top = 5 the skin loads as shared, and the top key
// is not handed back.
TEST(SkinStore, ATopKeyWithoutABottomKeyLoadsShared)
{
    TestDatabase t("skin-half");
    ASSERT_TRUE(t.ok);
    ASSERT_TRUE(exec(t.db(), "INSERT INTO skinconf (Name, FK_top_infillbaseconf) VALUES ('Half', 5)"));
    Loaded l = load(t.db(), 1);
    EXPECT_TRUE(l.isShared);
    // The row was found but holds no shared key, which reads as 0; -1 would mean the field was
    // never written.
    EXPECT_EQ(l.shared, 0);
    EXPECT_EQ(l.top, -1);
}

TEST(SkinStore, NoKeysOrAFailureWriteNoRow)
{
    TestDatabase t("skin-nokeys");
    ASSERT_TRUE(t.ok);
    DAOSkinConfData r;
    // A starting value other than -1 shows that neither failure below touches the caller's key.
    qlonglong key = 4;
    const qlonglong top = 3;
    DAOLog::Capture capture;
    // A top key without a bottom key completes neither layout, so the call fails before any insert
    // and logs nothing.
    EXPECT_EQ(DAOInfill::SaveProfile_Infill(t.db(), 1, 2, nullptr, &top, nullptr, r, key), -1);
    EXPECT_EQ(capture.text(), "");
    ASSERT_TRUE(exec(t.db(), "DROP TABLE skinconf"));
    // The same variable now goes in as the shared key, so the layout is complete and the call gets
    // as far as the failing insert, which is logged.
    EXPECT_EQ(DAOInfill::SaveProfile_Infill(t.db(), 1, 2, &top, nullptr, nullptr, r, key), -1);
    EXPECT_EQ(capture.text(), "SaveProfile_InfillError\n");
    EXPECT_EQ(key, 4);
}

TEST(SkinStore, FormTextsAndTheChecksumPieces)
{
    const DAOSkinConfData r = DAOInfill::skinRecord("QuickSlice", "3", "4", "15", 0, 1);
    QCryptographicHash h(QCryptographicHash::Sha1);
    DAOInfill::Sha1_Skin(r, &h);
    // The pieces are the name, 3, 4, 15, vase mode 1 and debug 0. The two flags are hashed in the
    // opposite order to skinRecord's arguments.
    EXPECT_EQ(h.result(), QCryptographicHash::hash("QuickSlice341510", QCryptographicHash::Sha1));
    // Text that is not a whole number, such as "3.5", becomes 0 and is not rounded to 3 or 4.
    EXPECT_EQ(DAOInfill::skinRecord("Q", "2", "3.5", "x", 1, 0).upCount, 0);
    EXPECT_EQ(DAOInfill::skinRecord("Q", "2", "3.5", "x", 1, 0).debug, 1);
}

// A missing row still returns 0, so callers must look at the keys, which keep their -1, to notice
// it.
TEST(SkinStore, AMissingKeyIsReportedAndChangesNothing)
{
    TestDatabase t("skin-missing");
    ASSERT_TRUE(t.ok);
    DAOLog::Capture capture;
    Loaded l = load(t.db(), 42);
    EXPECT_EQ(l.result, 0);
    EXPECT_EQ(l.infill, -1);
    EXPECT_EQ(l.shared, -1);
    // Four elements mean three newlines in the log, the last element being what follows the final
    // one.
    EXPECT_EQ(capture.text().split('\n').size(), 4);
}
