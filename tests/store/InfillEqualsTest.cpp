// Two stored infill configurations compared field by field, across two files.
#include <gtest/gtest.h>

#include "store/DAOInfill.h"
#include "store/DAOLog.h"
#include "tests/store/InfillFixtures.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;

namespace {

// Keeps two databases, so that keys from one file mean nothing in the other. Side a is the source
// of each comparison and b the one compared against. The fixture is built anew for each test, but
// within one test the rows of earlier saves stay.
class InfillEquals : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a database that
    // did not open.
    void SetUp() override { ASSERT_TRUE(a.ok && b.ok); }

    // Stores the model without a checksum and returns the key of its base row. The log is
    // swallowed here, so it cannot mix with text that a test captures later.
    qlonglong save(TestDatabase& t, const DAOInfillModel& m)
    {
        qlonglong key = -1;
        DAOLog::Capture quiet;
        EXPECT_EQ(DAOInfill::SaveProfile_InsertInfillBase(t.db(), 1, m, key, nullptr), 0);
        return key;
    }
    // Runs the comparison with its own capture and copies the text out before that capture ends.
    // The flags land in d, which several tests pass in again without clearing it.
    bool equals(qlonglong ka, qlonglong kb, DAOInfillBaseDiff& d, QString* output = nullptr)
    {
        DAOLog::Capture capture;
        const bool r = DAOInfill::Equals_InfillBase(a.db(), ka, b.db(), kb, d);
        if (output)
            *output = capture.text();
        return r;
    }

    TestDatabase a{"equals-a"};
    TestDatabase b{"equals-b"};
};

// Looks at the base flags only. Differences in line distances or radii sit in d.pattern and have
// to be checked separately.
bool anyBase(const DAOInfillBaseDiff& d)
{
    return d.dOverlap || d.dOffset || d.dRotation || d.dExtrusionWidth || d.dType;
}

} // namespace

TEST_F(InfillEquals, NoRowOnEitherSideIsEqualAndUnknown)
{
    DAOInfillBaseDiff d;
    // Raised beforehand to show which flags a comparison of unknown kinds writes: the base flags
    // are set to false, the pattern flags keep what the caller left in them.
    d.pattern[0] = true;
    QString out;
    EXPECT_TRUE(equals(5, 6, d, &out));
    EXPECT_FALSE(anyBase(d));
    EXPECT_TRUE(d.pattern[0]); // untouched
    const QStringList lines = out.split('\n');
    // Eight log lines plus the empty piece after the final newline.
    ASSERT_EQ(lines.size(), 9) << out.toStdString();
    EXPECT_EQ(lines[0], "Equals_InfillBaseUnknown kind of infill");
    EXPECT_EQ(lines[1], "Equals_InfillBaseDEBUG BEGIN()");
    EXPECT_EQ(lines[2], "dDiff.dOverlap = 0");
    EXPECT_EQ(lines[3], "dDiff.dOffset = 0");
    EXPECT_EQ(lines[4], "dDiff.dRotation = 0");
    EXPECT_EQ(lines[5], "dDiff.dExtrusionWidth = 0");
    EXPECT_EQ(lines[6], "dDiff.dType = 0");
    EXPECT_EQ(lines[7], "Equals_InfillBaseDEBUG END()");
}

TEST_F(InfillEquals, OneMissingSideDiffersByType)
{
    const qlonglong ka = save(a, infillOfKind(4));
    DAOInfillBaseDiff d;
    // Key 99 has no row in b, so a's values are held against the defaults of an unread record, and
    // "Concentric" against no type at all.
    EXPECT_FALSE(equals(ka, 99, d));
    EXPECT_TRUE(d.dType);
    EXPECT_TRUE(d.dOverlap); // 15 against the default 0.0
}

TEST_F(InfillEquals, TheTypeIsComparedByItsTextNotItsKey)
{
    const qlonglong ka = save(a, infillOfKind(4));
    // the same kind under another infilltype key in the other file
    ASSERT_TRUE(exec(b.db(), "UPDATE infilltype SET Type = 'Spare' WHERE PK = 4"));
    // Type 4 in b now reads "Spare" and 40 reads "Concentric". A comparison by key would see 4
    // against 40 and call them different, while one by text finds the same word on both sides.
    ASSERT_TRUE(exec(b.db(), "INSERT INTO infilltype (PK, Type) VALUES (40, 'Concentric')"));
    DAOInfillModel m = infillOfKind(4);
    const qlonglong kb = save(b, m);
    // The base row is saved as kind 4, which also creates its concentric row, and only then
    // pointed at type 40. The pattern row stays in place and is still found through the text.
    ASSERT_TRUE(exec(b.db(), QString("UPDATE infillbaseconf SET FK_infilltype = 40 WHERE PK = %1").arg(kb)));
    DAOInfillBaseDiff d;
    EXPECT_TRUE(equals(ka, kb, d));
    EXPECT_FALSE(d.dType);
    EXPECT_FALSE(d.pattern[0]);

    const qlonglong other = save(b, infillOfKind(6));
    EXPECT_FALSE(equals(ka, other, d));
    EXPECT_TRUE(d.dType);
}

TEST_F(InfillEquals, NoToleranceAndPatternDifferencesCount)
{
    DAOInfillModel m = infillOfKind(7);
    m.base.overlap = 0.1;
    const qlonglong ka = save(a, m);
    // The two overlaps are one ten-millionth apart, which is enough to count as different, because
    // the values are compared exactly.
    m.base.overlap = 0.1000001;
    const qlonglong kb = save(b, m);
    DAOInfillBaseDiff d;
    EXPECT_FALSE(equals(ka, kb, d));
    EXPECT_TRUE(d.dOverlap);

    m.base.overlap = 0.1;
    m.strongHexRadius = 2.0;
    const qlonglong same = save(b, infillOfKind(7));
    const qlonglong closer = save(b, m);
    DAOInfillModel two = infillOfKind(7);
    two.base.overlap = 0.1;
    two.strongHexRadius = 2.5;
    const qlonglong ka25 = save(a, two);
    two.strongHexRadius = 2.5;
    const qlonglong kb25 = save(b, two);
    // d still holds dOverlap from the first comparison. The flags checked after this call and the
    // next one show that they are written anew and not accumulated.
    EXPECT_TRUE(equals(ka25, kb25, d));
    EXPECT_FALSE(d.pattern[0]);
    // 2.5 against 2.0: only the radius differs, and that alone makes them unequal
    EXPECT_FALSE(equals(ka25, closer, d));
    EXPECT_FALSE(anyBase(d));
    EXPECT_TRUE(d.pattern[0]);
    (void)same;
}

TEST_F(InfillEquals, GridSubBasesCompareByLineDistanceOnly)
{
    DAOInfillModel m = infillOfKind(2);
    const qlonglong ka = save(a, m);
    // Overlap and rotation of the two sub-bases now differ between the files, yet the result must
    // stay equal: for a grid, the sub-bases count through the distance of their lines alone.
    m.gridHorizontal.overlap = 99;
    m.gridVertical.rotation = 12;
    const qlonglong kb = save(b, m);
    DAOInfillBaseDiff d;
    EXPECT_TRUE(equals(ka, kb, d));
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(d.pattern[i]) << i;

    // Vertical lines at 4.0 against 4.5. For a grid, flags 1 and 2 stand for the horizontal and
    // vertical line sets, and 3 and 4 repeat them, so this one change raises 2 and 4.
    m.gridVerticalDistance = 4.5;
    const qlonglong kc = save(b, m);
    EXPECT_FALSE(equals(ka, kc, d));
    EXPECT_FALSE(d.pattern[0]);
    EXPECT_FALSE(d.pattern[1]);
    EXPECT_TRUE(d.pattern[2]);
    EXPECT_FALSE(d.pattern[3]);
    EXPECT_TRUE(d.pattern[4]);
}

TEST_F(InfillEquals, AFailedStatementIsReportedWithTheSourceKey)
{
    const qlonglong ka = save(a, infillOfKind(1));
    // Only b loses its table, so the read of a still works. The failure must come out as unequal
    // with the type flagged, since a caller gets no separate error code.
    ASSERT_TRUE(exec(b.db(), "DROP TABLE infillbaseconf"));
    DAOInfillBaseDiff d;
    QString out;
    EXPECT_FALSE(equals(ka, 3, d, &out));
    EXPECT_TRUE(out.contains(QString("Equals_InfillBase pk_srcinfillbase = %1\n").arg(ka))) << out.toStdString();
    EXPECT_TRUE(d.dType);
}

namespace {

// A quick-profile infill (the line rows hang on the base and are named by their own keys),
// after `shift` unrelated line and base rows, so its keys differ from file to file.
qlonglong saveQuick(TestDatabase& t, uint32_t kind, double density, int shift)
{
    DAOLog::Capture quiet;
    // Each round adds one base row and one line row. In an empty file a shift of 3 puts the next
    // base at key 4 and its line rows at 4 and 5, instead of 1 and at 1 and 2.
    for (int i = 0; i < shift; ++i) {
        qlonglong other = -1;
        EXPECT_EQ(DAOInfill::SaveProfile_InsertInfillBase(t.db(), 1, infillOfKind(1), other, nullptr), 0);
    }
    qlonglong key = -1;
    EXPECT_EQ(DAOInfill::SaveProfile_InsertInfillBaseHelper(t.db(), infillBase("QuickSlice_Infill", kind, 0.2, 0, 0, 0.4),
                                                            1, key),
              0);
    // The line distance is worked out from the width and the density. With the width fixed at 0.4,
    // the density alone decides whether two such infills match.
    EXPECT_EQ(DAOInfill::SaveProfile_SimpleInfill(t.db(), kind, key, 0.4, density, nullptr), 0);
    return key;
}

} // namespace

TEST_F(InfillEquals, QuickLayoutLineSetsAreReadInTheirOwnLayout)
{
    struct Case {
        const char* what;
        uint32_t kind;
        double densityB;
        int shiftA, shiftB;
        bool equal;
    };
    const Case cases[] = {
        {"grid, same settings, keys shifted in the second file", 2, 20.0, 0, 3, true},
        {"grid, same settings, keys shifted in both files", 2, 20.0, 2, 5, true},
        {"triangles, same settings, keys shifted", 3, 20.0, 0, 4, true},
        {"grid, other density", 2, 35.0, 0, 3, false},
        {"triangles, other density", 3, 35.0, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are shared by the cases, so rows of earlier cases add to the shifts given in
        // the table and push base keys and line keys further apart.
        const qlonglong ka = saveQuick(a, c.kind, 20.0, c.shiftA);
        const qlonglong kb = saveQuick(b, c.kind, c.densityB, c.shiftB);
        DAOInfillBaseDiff d;
        EXPECT_EQ(equals(ka, kb, d), c.equal);
        EXPECT_FALSE(anyBase(d));
        const int lines = c.kind == 2 ? 2 : 3;
        for (int i = 0; i < lines; ++i) {
            // One density drives all line sets of an infill, so they differ together or not at
            // all. For triangles the sets use flags 1 to 3, repeated in 4 to 6.
            EXPECT_EQ(d.pattern[1 + i], !c.equal) << "line set " << i;
            EXPECT_EQ(d.pattern[1 + lines + i], d.pattern[1 + i]) << "line set " << i;
        }
    }
}
