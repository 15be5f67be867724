// The inset section as a record: save, load, checksum and comparison.
#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "store/DAOInset.h"
#include "store/DAOLog.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;

namespace {

// Builds a record whose count and number of entries agree. Entry i gets the width plus i times the
// step, so section(4, 0.4) holds 0.4, 0.45, 0.5 and 0.55. A step of 0 gives every entry the same
// width, which the comparison test relies on.
DAOInsetConfData section(int count, double width, double overlap = 0.0, double step = 0.05)
{
    DAOInsetConfData s;
    s.Name = "DetailedSlice";
    s.count = count;
    s.cleanupMinimumArea = 100;
    s.cleanupMinimumLength = 200;
    s.debug = 1;
    s.miterLimit = 2.5;
    s.advancedInset = 1;
    for (int i = 0; i < count; ++i) {
        DAOInsetEWConfData e;
        e.order = i;
        e.extrusionWidth = width + i * step;
        e.extrusionOverlap = overlap;
        s.widths.append(e);
    }
    return s;
}

// Digests are compared as hex so that a mismatch prints as readable text. Reading the result does
// not reset the hash.
QByteArray hex(QCryptographicHash& h) { return h.result().toHex(); }

} // namespace

TEST(InsetStore, ChecksumTextsOfASection)
{
    DAOInsetConfData s;
    s.Name = "QuickSlice";
    s.count = 3;
    s.cleanupMinimumArea = 100;
    s.cleanupMinimumLength = 200;
    s.debug = 0;
    s.miterLimit = 2.0;
    s.advancedInset = 0;
    QCryptographicHash h(QCryptographicHash::Sha1);
    // The expected text is the fields joined without separators: QuickSlice, 3, 100, 200, 0, 2, 0.
    // The area comes before the length, and the limit 2.0 is written as 2. The 3 comes from the
    // count field alone, since this record has no entries in its list.
    DAOInset::Sha1_Inset(s, &h);
    EXPECT_EQ(hex(h), QCryptographicHash::hash("QuickSlice3100200020", QCryptographicHash::Sha1).toHex());

    DAOInsetEWConfData e;
    e.order = 2;
    e.extrusionWidth = 0.45;
    e.extrusionOverlap = 0.1;
    QCryptographicHash he(QCryptographicHash::Sha1);
    // The same joining for one entry: order 2, width 0.45, overlap 0.1 give "20.450.1". Changing
    // the order or the number format changes the digest.
    DAOInset::Sha1_InsetEW(e, &he);
    EXPECT_EQ(hex(he), QCryptographicHash::hash("20.450.1", QCryptographicHash::Sha1).toHex());
}

TEST(InsetStore, RecordRoundTripsWithOneDigest)
{
    // A section with no entries is a valid record, so 0 is tried along with one and several
    // entries.
    for (int count : {0, 1, 4}) {
        SCOPED_TRACE(count);
        TestDatabase t("inset-record");
        ASSERT_TRUE(t.ok);
        const DAOInsetConfData saved = section(count, 0.4, 0.02);
        QCryptographicHash onSave(QCryptographicHash::Sha1);
        qlonglong key = -1;
        // The save writes the section under owner key 7, then its entries, and hands back the new
        // section's key through the -1 placeholder. The count below finds the entries by that key.
        ASSERT_EQ(DAOInset::SaveProfile_InsertInset(t.db(), 7, saved, key, &onSave), 0);
        EXPECT_EQ(scalar(t.db(), QString("SELECT count(*) FROM insetextrusionwidthconf WHERE FK_insetconf = %1")
                                     .arg(key)).toInt(), count);
        // There is no WHERE here, so the section just saved has to be the only row. That is why
        // the database is set up anew in each pass.
        EXPECT_EQ(scalar(t.db(), "SELECT FK_printerconf FROM insetConf").toInt(), 7);

        DAOInsetConfData loaded;
        loaded.widths.append(DAOInsetEWConfData()); // replaced, not appended to
        QCryptographicHash onLoad(QCryptographicHash::Sha1);
        ASSERT_EQ(DAOInset::LoadProfile_Inset(t.db(), key, loaded, &onLoad), 0);
        // Loading must feed the hash the same texts in the same order as saving did. A field
        // hashed on one side only, or entries read back in another order, would break this
        // equality.
        EXPECT_EQ(hex(onLoad), hex(onSave));
        EXPECT_EQ(loaded.Name, saved.Name);
        EXPECT_EQ(loaded.count, count);
        EXPECT_EQ(loaded.cleanupMinimumArea, 100);
        EXPECT_EQ(loaded.cleanupMinimumLength, 200);
        EXPECT_EQ(loaded.debug, 1);
        EXPECT_DOUBLE_EQ(loaded.miterLimit, 2.5);
        // A fatal check, because the loop below indexes the loaded list up to count.
        ASSERT_EQ(loaded.widths.size(), count);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(loaded.widths[i].order, i);
            EXPECT_DOUBLE_EQ(loaded.widths[i].extrusionWidth, saved.widths[i].extrusionWidth);
            EXPECT_DOUBLE_EQ(loaded.widths[i].extrusionOverlap, 0.02);
        }
    }
}

TEST(InsetStore, EntriesLoadInOrderWhateverTheirInsertion)
{
    TestDatabase t("inset-order");
    ASSERT_TRUE(t.ok);
    // The rows go in as 2, 0, 1, so insertion order cannot pass for sorted order, and the fourth
    // row belongs to owner 6 and must stay out of the list for 5. The column name is quoted
    // because ORDER is an SQL keyword. No overlap is given, which leaves that column to its
    // default.
    ASSERT_TRUE(exec(t.db(), "INSERT INTO insetextrusionwidthconf (\"order\", extrusionWidth, FK_insetconf) VALUES "
                             "(2, 0.3, 5), (0, 0.5, 5), (1, 0.4, 5), (0, 9, 6)"));
    QList<DAOInsetEWConfData> list;
    ASSERT_EQ(DAOInset::LoadProfile_InsetEWConf(t.db(), 5, list), 0);
    ASSERT_EQ(list.size(), 3);
    EXPECT_DOUBLE_EQ(list[0].extrusionWidth, 0.5);
    EXPECT_DOUBLE_EQ(list[2].extrusionWidth, 0.3);
    EXPECT_DOUBLE_EQ(list[1].extrusionOverlap, 0.0); // the column's default
}

TEST(InsetStore, MissingKeyLeavesEverythingAndANullDebugReadsZero)
{
    TestDatabase t("inset-missing");
    ASSERT_TRUE(t.ok);
    // Starts filled, so that a load which cleared or partly overwrote the record would show in the
    // checks of count and entries.
    DAOInsetConfData record = section(2, 0.6);
    QCryptographicHash h(QCryptographicHash::Sha1);
    // The digest of no input at all. The hash passed to the failing load must still equal it,
    // which shows that nothing was added.
    const QByteArray empty = QCryptographicHash(QCryptographicHash::Sha1).result();
    {
        // A key without a row is told by the return value -1 alone; nothing goes to the log. The
        // inner scope ends the capture before the second half of the test.
        DAOLog::Capture capture;
        EXPECT_EQ(DAOInset::LoadProfile_Inset(t.db(), 99, record, &h), -1);
        EXPECT_TRUE(capture.text().isEmpty());
    }
    EXPECT_EQ(h.result(), empty);
    EXPECT_EQ(record.count, 2);
    EXPECT_EQ(record.widths.size(), 2);

    // The table has no rows yet, so this one gets key 1, which the entry's owner key and the load
    // below use.
    ASSERT_TRUE(exec(t.db(), "INSERT INTO insetConf (Name, count, debug, miterLimit) VALUES ('n', 1, NULL, 3)"));
    ASSERT_TRUE(exec(t.db(), "INSERT INTO insetextrusionwidthconf (\"order\", extrusionWidth, FK_insetconf) "
                             "VALUES (0, 0.4, 1)"));
    // The hash is optional, and null skips it. The record still holds debug 1 and advancedInset 1
    // from the start of the test, so the zeros below can only come from the row.
    ASSERT_EQ(DAOInset::LoadProfile_Inset(t.db(), 1, record, nullptr), 0);
    EXPECT_EQ(record.debug, 0);
    EXPECT_EQ(record.advancedInset, 0); // the column's default
}

TEST(InsetStore, AFailedInsertHashesNothingAndKeepsTheKey)
{
    TestDatabase t("inset-fail");
    ASSERT_TRUE(t.ok);
    // Without the entry table the section row can still be written, and the failure comes at the
    // first entry.
    ASSERT_TRUE(exec(t.db(), "DROP TABLE insetextrusionwidthconf"));
    QCryptographicHash h(QCryptographicHash::Sha1);
    QCryptographicHash sectionOnly(QCryptographicHash::Sha1);
    const DAOInsetConfData s = section(2, 0.4);
    // The digest to expect when only the section's own text was hashed and none of the entry's.
    DAOInset::Sha1_Inset(s, &sectionOnly);
    qlonglong key = -1;
    DAOLog::Capture capture;
    // The save returns -1 but does not undo the section row, and the caller still receives its
    // key. Undoing the partial save is left to the caller.
    EXPECT_EQ(DAOInset::SaveProfile_InsertInset(t.db(), 1, s, key, &h), -1);
    EXPECT_GT(key, 0); // the section row stays
    EXPECT_EQ(h.result(), sectionOnly.result());
    EXPECT_TRUE(capture.text().startsWith("SaveProfile_InsertInsetEWConfError\n"));
}

TEST(InsetStore, ComparisonsTruncateThousandths)
{
    struct Case {
        double a, b;
        bool equal;
    };
    const Case cases[] = {
        {0.4, 0.4004, true},  // agree after x1000 and truncation
        {0.4, 0.3999, false}, // 399 against 400
        {2.0, 2.0009, true},
    };
    // Equals takes a database with each key, so the two records can be in different files, as they
    // are here.
    TestDatabase one("inset-equals-a");
    TestDatabase two("inset-equals-b", "other.db");
    ASSERT_TRUE(one.ok && two.ok);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.b);
        qlonglong k1 = -1, k2 = -1;
        // With a step of 0 both entries carry the case's value, and the miter limit below gets the
        // same value. Each case thus tries the comparison on both fields at once.
        DAOInsetConfData a = section(2, c.a, 0.0, 0.0), b = section(2, c.b, 0.0, 0.0);
        a.miterLimit = c.a;
        b.miterLimit = c.b;
        b.Name = "Other"; // names are not compared
        ASSERT_EQ(DAOInset::SaveProfile_InsertInset(one.db(), 1, a, k1, nullptr), 0);
        ASSERT_EQ(DAOInset::SaveProfile_InsertInset(two.db(), 2, b, k2, nullptr), 0);
        // All flags start true, so the false ones expected below prove that Equals writes the
        // slots of equal fields too, not just those that differ.
        bool differs[6] = {true, true, true, true, true, true};
        EXPECT_EQ(DAOInset::Equals(one.db(), k1, two.db(), k2, differs), c.equal);
        EXPECT_EQ(differs[4], !c.equal);
        EXPECT_FALSE(differs[0] || differs[1] || differs[2] || differs[3] || differs[5]);
        DAOInsetEWDiff d;
        // The databases outlive the loop and collect a section per pass; the fresh keys select the
        // right pair. The list gets one flag per entry pair, hence the size of 2.
        EXPECT_EQ(DAOInset::Equals_ExtrusionWidths(one.db(), k1, two.db(), k2, d), c.equal);
        ASSERT_EQ(d.widthDiffers.size(), 2);
        EXPECT_EQ(d.widthDiffers[0], !c.equal);
        EXPECT_FALSE(d.countDiffers);
    }
}

TEST(InsetStore, EntryListsOfDifferentLengthsDiffer)
{
    TestDatabase t("inset-lengths");
    ASSERT_TRUE(t.ok);
    qlonglong two = -1, three = -1, none = -1, none2 = -1;
    ASSERT_EQ(DAOInset::SaveProfile_InsertInset(t.db(), 1, section(2, 0.4), two, nullptr), 0);
    ASSERT_EQ(DAOInset::SaveProfile_InsertInset(t.db(), 1, section(3, 0.4), three, nullptr), 0);
    ASSERT_EQ(DAOInset::SaveProfile_InsertInset(t.db(), 1, section(0, 0.4), none, nullptr), 0);
    ASSERT_EQ(DAOInset::SaveProfile_InsertInset(t.db(), 1, section(0, 0.4), none2, nullptr), 0);
    DAOInsetEWDiff d;
    // The first two entries are equal on both sides, so the extra third one alone makes the lists
    // differ. On unequal lengths no pairs are compared, and the list of entry flags stays empty.
    EXPECT_FALSE(DAOInset::Equals_ExtrusionWidths(t.db(), two, t.db(), three, d));
    EXPECT_TRUE(d.countDiffers);
    EXPECT_TRUE(d.widthDiffers.isEmpty());
    DAOInsetEWDiff e;
    // Two empty lists count as equal, not as missing data.
    EXPECT_TRUE(DAOInset::Equals_ExtrusionWidths(t.db(), none, t.db(), none2, e));
    bool differs[6];
    EXPECT_FALSE(DAOInset::Equals(t.db(), two, t.db(), three, differs));
    // Slot 0 stands for the count, here 2 against 3.
    EXPECT_TRUE(differs[0]);
}

TEST(InsetStore, SchemaColumns)
{
    TestDatabase t("inset-schema");
    ASSERT_TRUE(t.ok);
    // Pins the last column of each table, so a column added after it in the schema fails here.
    EXPECT_EQ(columns(t.db(), "insetConf").last(), "advancedInset");
    EXPECT_EQ(columns(t.db(), "insetextrusionwidthconf").last(), "extrusionOverlap");
    EXPECT_TRUE(columns(t.db(), "insetextrusionwidthconf").contains("order"));
}
