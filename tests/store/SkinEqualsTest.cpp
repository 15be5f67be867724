// Two stored skins compared, with their infill bases.
#include <gtest/gtest.h>

#include "store/DAOInfill.h"
#include "store/DAOLog.h"
#include "tests/store/InfillFixtures.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;

namespace {

class SkinEquals : public ::testing::Test
{
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs on a database that did
    // not open.
    void SetUp() override { ASSERT_TRUE(a.ok && b.ok); }

    // Stores a new kind 1 base on every call, so equal overlaps still get separate rows and keys.
    // EXPECT is used because ASSERT cannot return from a function with a value; a failed insert
    // shows up as key -1.
    qlonglong base(TestDatabase& t, double overlap)
    {
        DAOInfillModel m = infillOfKind(1);
        m.base.overlap = overlap;
        qlonglong key = -1;
        EXPECT_EQ(DAOInfill::SaveProfile_InsertInfillBase(t.db(), 1, m, key, nullptr), 0);
        return key;
    }
    // A non-null shared selects the shared layout; otherwise top and bottom must both be given.
    qlonglong skin(TestDatabase& t, const DAOSkinConfData& r, qlonglong infill, const qlonglong* shared,
                   const qlonglong* top, const qlonglong* bottom)
    {
        qlonglong key = -1;
        EXPECT_EQ(DAOInfill::SaveProfile_Infill(t.db(), 1, infill, shared, top, bottom, r, key), 0);
        return key;
    }
    struct Result {
        bool equal;
        DAOSkinDiff diff;
        DAOSkinKeys src, tgt;
        // Indexed by slot like the keys: 0 infill, 1 shared, 2 top, 3 bottom. An entry stays null
        // when that slot was not compared.
        DAOSkinBaseDiffs bases;
        QStringList lines;
    };
    // The log ends in a newline, so splitting leaves an empty last element and lines.size() is one
    // more than the number of logged lines.
    void compare(QSqlDatabase* s, qlonglong ks, QSqlDatabase* t, qlonglong kt, Result& r)
    {
        DAOLog::Capture capture;
        r.equal = DAOInfill::Equals_Skin(s, ks, t, kt, r.diff, r.src, r.tgt, r.bases);
        r.lines = capture.text().split('\n');
    }

    TestDatabase a{"skin-eq-a"};
    TestDatabase b{"skin-eq-b"};
    DAOSkinConfData record = DAOInfill::skinRecord("QuickSlice", "3", "4", "15", 0, 0);
};

} // namespace

// Both sides keep the same -1 defaults, so two missing skins match and no base is looked up.
TEST_F(SkinEquals, NoRowOnEitherSideIsEqual)
{
    Result r;
    compare(a.db(), 5, b.db(), 6, r);
    EXPECT_TRUE(r.equal);
    // Thirteen logged lines, indexes 0 to 12, plus the empty element.
    ASSERT_EQ(r.lines.size(), 14);
    EXPECT_EQ(r.lines[0], "Equals DEBUG BEGIN() ");
    EXPECT_EQ(r.lines[4], "srcInfillOverlap = -1");
    EXPECT_EQ(r.lines[8], "t0 = 1");
    EXPECT_EQ(r.lines[12], "Equals DEBUG END() ");
    for (auto& d : r.bases)
        EXPECT_EQ(d, nullptr);
}

TEST_F(SkinEquals, ACountDifferenceStopsBeforeTheBases)
{
    const qlonglong shared = base(a, 15);
    const qlonglong ka = skin(a, record, base(a, 15), &shared, nullptr, nullptr);
    DAOSkinConfData other = record;
    // The record holds 3, so this count is the only difference: every base has overlap 15.
    other.downCount = 9;
    const qlonglong sharedB = base(b, 15);
    const qlonglong kb = skin(b, other, base(b, 15), &sharedB, nullptr, nullptr);
    Result r;
    compare(a.db(), ka, b.db(), kb, r);
    EXPECT_FALSE(r.equal);
    EXPECT_TRUE(r.diff.dDownCount);
    // Nine lines plus the empty element. The end marker stands at index 8, where a full comparison
    // logs t0.
    ASSERT_EQ(r.lines.size(), 10);
    EXPECT_EQ(r.lines[7], "dDiff.dVaseMode = 0");
    EXPECT_EQ(r.lines[8], "Equals DEBUG END() ");
    EXPECT_NE(r.src[0], nullptr); // the keys stay filled
    for (auto& d : r.bases)
        EXPECT_EQ(d, nullptr);

    // one side missing: its -1 values differ from the stored ones
    Result missing;
    compare(a.db(), ka, b.db(), 99, missing);
    EXPECT_FALSE(missing.equal);
    EXPECT_TRUE(missing.diff.dUpCount);
}

// Slots 1 to 3 are each filled on one side only, so they are left out and the result rests on slot
// 0. Equal therefore does not mean that both skins use the same layout.
TEST_F(SkinEquals, SharedAgainstSeparateComparesOnlyTheInfillSlot)
{
    const qlonglong shared = base(a, 15);
    const qlonglong ka = skin(a, record, base(a, 15), &shared, nullptr, nullptr);
    const qlonglong top = base(b, 15), bottom = base(b, 15);
    const qlonglong kb = skin(b, record, base(b, 15), nullptr, &top, &bottom);
    Result r;
    compare(a.db(), ka, b.db(), kb, r);
    EXPECT_TRUE(r.equal);
    EXPECT_NE(r.bases[0], nullptr);
    EXPECT_EQ(r.bases[1], nullptr);
    EXPECT_EQ(r.bases[2], nullptr);
    EXPECT_EQ(r.bases[3], nullptr);
    // The fallback -7 turns a null key into a failed expectation instead of a crash, and differs
    // from the -1 that base() returns on failure.
    EXPECT_EQ(r.src[1] ? *r.src[1] : -7, shared);
    EXPECT_EQ(r.tgt[2] ? *r.tgt[2] : -7, top);
}

TEST_F(SkinEquals, AnInfillOverlapDifferenceIsTheInfillSlotsAndSymmetric)
{
    const qlonglong sa = base(a, 15), sb = base(b, 15);
    const qlonglong ka = skin(a, record, base(a, 15), &sa, nullptr, nullptr);
    // Only the infill base differs, 20 against 15; the shared bases both hold 15.
    const qlonglong kb = skin(b, record, base(b, 20), &sb, nullptr, nullptr);
    Result r, swapped;
    compare(a.db(), ka, b.db(), kb, r);
    compare(b.db(), kb, a.db(), ka, swapped);
    for (Result* x : {&r, &swapped}) {
        EXPECT_FALSE(x->equal);
        ASSERT_NE(x->bases[0], nullptr);
        EXPECT_TRUE(x->bases[0]->dOverlap);
        // The shared slot is still compared after the infill slot has differed, hence t0 = 0 and
        // t1 = 1 in the same log.
        ASSERT_NE(x->bases[1], nullptr);
        EXPECT_FALSE(x->bases[1]->dOverlap);
        EXPECT_TRUE(x->lines.contains("t0 = 0"));
        EXPECT_TRUE(x->lines.contains("t1 = 1"));
    }
    // Swapping the sides moves the infill key of skin ka from src to tgt unchanged.
    EXPECT_EQ(*r.src[0], *swapped.tgt[0]);

    // All bases match again, so the debug flag alone must make the skins unequal.
    DAOSkinConfData debugOnly = record;
    debugOnly.debug = 1;
    const qlonglong kd = skin(b, debugOnly, base(b, 15), &sb, nullptr, nullptr);
    Result d;
    compare(a.db(), ka, b.db(), kd, d);
    EXPECT_FALSE(d.equal);
    EXPECT_TRUE(d.diff.dDebug);
    EXPECT_FALSE(d.diff.dDownCount);
}
