// The two printer-mode inserts the upgrade uses.
#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "store/DAOLog.h"
#include "store/DAOPrinterMode.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;

// Exercises DAOPrinterMode: the mode rows, the quick and detailed link tables that tie a mode row
// to a profile, and the comparison of rows in two databases. A mode row is saved first because its
// new key goes into the link; loading runs the other way, from the profile key to the linked mode
// key and then to the row. The hash takes mode, clearance height and clearance in that order. A
// failing call returns -1 and leaves the caller's key as it was.
TEST(PrinterModeStore, SavesTheRowAndItsLinkWithTheValuesHashedInOrder)
{
    TestDatabase t("printermode-save");
    ASSERT_TRUE(t.ok) << t.error.toStdString();
    DAOPrinterModeConfData record;
    record.mode = 2;
    record.clearanceHeight = 10;
    record.clearance = 5;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    qlonglong modeKey = -1;
    ASSERT_EQ(DAOPrinterMode::SaveProfile_PrinterModeConf(*t.db(), -1, record, modeKey, &hash), 0);
    EXPECT_GT(modeKey, 0);
    // The pieces are 2, 10 and 5. Whole numbers are hashed without decimals, although SQLite shows
    // the same stored values as 10.0 and 5.0.
    EXPECT_EQ(hash.result(), QCryptographicHash::hash("2105", QCryptographicHash::Sha1));
    EXPECT_EQ(scalar(t.db(), "SELECT mode || ' ' || clearanceHeight || ' ' || clearance || ' ' || "
                             "FK_printerconf FROM printermodeconf").toString(), "2 10.0 5.0 -1");

    qlonglong linkKey = -1;
    // The profile key comes first and the mode key second. Both are plain integers, so swapping
    // them would compile; the query below would then show the wrong pair.
    ASSERT_EQ(DAOPrinterMode::SaveProfile_DetailedSlicerPrinterModeConf(*t.db(), 42, modeKey, linkKey), 0);
    EXPECT_GT(linkKey, 0);
    EXPECT_EQ(scalar(t.db(), "SELECT FK_printermodeconf || ' ' || FK_detailedslicerprofile "
                             "FROM detailedslicerprintermodeconf").toString(),
              QString("%1 42").arg(modeKey));
}

TEST(PrinterModeStore, AFailedInsertReportsKeepsTheKeyAndHasHashedAlready)
{
    TestDatabase t("printermode-fail");
    ASSERT_TRUE(t.ok) << t.error.toStdString();
    ASSERT_TRUE(exec(t.db(), "DROP TABLE printermodeconf"));
    ASSERT_TRUE(exec(t.db(), "DROP TABLE detailedslicerprintermodeconf"));
    DAOPrinterModeConfData record;
    record.mode = 0;
    record.clearanceHeight = 1.0;
    record.clearance = 0.0;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    qlonglong key = 77;
    DAOLog::Capture capture;
    EXPECT_EQ(DAOPrinterMode::SaveProfile_PrinterModeConf(*t.db(), 3, record, key, &hash), -1);
    EXPECT_EQ(DAOPrinterMode::SaveProfile_DetailedSlicerPrinterModeConf(*t.db(), 3, 4, key), -1);
    // One variable served both failed inserts, so 77 shows that neither touched it.
    EXPECT_EQ(key, 77);
    // The values 0, 1 and 0 are in the hash although the insert failed, so a caller that goes on
    // after a failure holds a digest that includes an unsaved row. The polygon insert, by
    // contrast, leaves the hash alone when it fails.
    EXPECT_EQ(hash.result(), QCryptographicHash::hash("010", QCryptographicHash::Sha1));
    const QStringList lines = capture.text().split('\n');
    // Two failures of four lines each, three of report and one tag, plus the empty piece after the
    // last line break.
    ASSERT_EQ(lines.size(), 9) << capture.text().toStdString();
    EXPECT_TRUE(lines[0].startsWith("INSERT INTO printermodeconf("));
    EXPECT_EQ(lines[3], "SaveProfile_PrinterModeConfError");
    EXPECT_TRUE(lines[4].startsWith("INSERT INTO detailedslicerprintermodeconf("));
    EXPECT_EQ(lines[7], "SaveProfile_DetailedSlicerPrinterModeConfError");
}

namespace {

// One row of the round-trip table; the text in what goes to SCOPED_TRACE, so a failure names its
// case.
struct ModeCase {
    const char* what;
    int mode;
    double clearanceHeight;
    double clearance;
};

// Clearance height comes before clearance, as in the hash. Both are doubles, so the compiler
// accepts them swapped.
DAOPrinterModeConfData modeRecord(int mode, double clearanceHeight, double clearance)
{
    DAOPrinterModeConfData record;
    record.mode = mode;
    record.clearanceHeight = clearanceHeight;
    record.clearance = clearance;
    return record;
}

} // namespace

TEST(PrinterModeStore, EachModeRoundTripsThroughItsQuickLinkAndComparesAcrossFiles)
{
    const ModeCase cases[] = {
        {"continuous, the upgrade's values", 0, 1.0, 0.0},
        {"partial sequential with both clearances", 1, 25.5, 3.25},
        {"sequential files", 2, 10.0, 5.0},
    };
    TestDatabase a("printermode-roundtrip-a");
    TestDatabase b("printermode-roundtrip-b");
    ASSERT_TRUE(a.ok && b.ok);
    qlonglong profileKey = 100;
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const DAOPrinterModeConfData saved = modeRecord(c.mode, c.clearanceHeight, c.clearance);
        QCryptographicHash onSave(QCryptographicHash::Sha1);
        qlonglong keyA = -1, keyB = -1, link = -1;
        ASSERT_EQ(DAOPrinterMode::SaveProfile_PrinterModeConf(*a.db(), 7, saved, keyA, &onSave), 0);
        // The profile key is raised before use, giving 101, 102 and 103, so each case has a link
        // of its own and the load below cannot find that of an earlier case.
        ASSERT_EQ(DAOPrinterMode::SaveProfile_QuickSlicerPrinterModeConf(*a.db(), ++profileKey, keyA, link), 0);
        ASSERT_EQ(DAOPrinterMode::SaveProfile_PrinterModeConf(*b.db(), 7, saved, keyB, nullptr), 0);

        qlonglong linked = -1;
        ASSERT_EQ(DAOPrinterMode::LoadProfile_QuickSlicerPrinterModeConf(*a.db(), profileKey, linked), 0);
        EXPECT_EQ(linked, keyA);
        // No case uses 9 in any field, so a field the load skipped would fail the comparisons
        // below.
        DAOPrinterModeConfData loaded = modeRecord(9, 9, 9);
        bool found = false;
        ASSERT_EQ(DAOPrinterMode::LoadProfile_PrinterModeConf(*a.db(), linked, loaded, found), 0);
        EXPECT_TRUE(found);
        EXPECT_EQ(loaded.mode, c.mode);
        EXPECT_DOUBLE_EQ(loaded.clearanceHeight, c.clearanceHeight);
        EXPECT_DOUBLE_EQ(loaded.clearance, c.clearance);
        QCryptographicHash onLoad(QCryptographicHash::Sha1);
        // This load takes no hash, so the digest is a separate step; it must add the same pieces
        // in the same order as the insert did.
        DAOPrinterMode::Sha1_PrinterModeConf(loaded, &onLoad);
        EXPECT_EQ(onLoad.result(), onSave.result());

        DAOPrinterModeDiff diff;
        // All flags start as true, so finding them clear shows that Equals resets them and does
        // not only set them.
        diff.dMode = diff.dClearance = diff.dClearanceHeight = true;
        // Both databases come first and then both keys, unlike DAOPolygon::Equals, which takes
        // each database followed by its key.
        EXPECT_TRUE(DAOPrinterMode::Equals(*a.db(), *b.db(), keyA, keyB, diff));
        EXPECT_FALSE(diff.dMode || diff.dClearance || diff.dClearanceHeight);

        // the same clearances under another mode
        qlonglong other = -1;
        // Adding 1 modulo 3 turns 0 into 1, 1 into 2 and 2 into 0, so the mode differs yet stays
        // within the three used here.
        ASSERT_EQ(DAOPrinterMode::SaveProfile_PrinterModeConf(
                      *b.db(), 7, modeRecord((c.mode + 1) % 3, c.clearanceHeight, c.clearance), other, nullptr),
                  0);
        EXPECT_FALSE(DAOPrinterMode::Equals(*a.db(), *b.db(), keyA, other, diff));
        EXPECT_TRUE(diff.dMode);
        EXPECT_FALSE(diff.dClearance || diff.dClearanceHeight);
    }
}

TEST(PrinterModeStore, ClearancesCompareInThousandthsAndAMissingRowMakesThePairUnequal)
{
    TestDatabase a("printermode-equals-a");
    TestDatabase b("printermode-equals-b");
    ASSERT_TRUE(a.ok && b.ok);
    qlonglong keyA = -1, keyB = -1;
    ASSERT_EQ(DAOPrinterMode::SaveProfile_PrinterModeConf(*a.db(), 1, modeRecord(1, 10.0, 5.0), keyA, nullptr), 0);
    // 10.0 and 10.001 are one thousandth apart, and that is enough to count as different.
    ASSERT_EQ(DAOPrinterMode::SaveProfile_PrinterModeConf(*b.db(), 1, modeRecord(1, 10.001, 5.0), keyB, nullptr), 0);
    DAOPrinterModeDiff diff;
    EXPECT_FALSE(DAOPrinterMode::Equals(*a.db(), *b.db(), keyA, keyB, diff));
    EXPECT_TRUE(diff.dClearanceHeight);
    EXPECT_FALSE(diff.dClearance || diff.dMode);

    // a key without a row on one side only
    DAOLog::Capture capture;
    EXPECT_FALSE(DAOPrinterMode::Equals(*a.db(), *b.db(), keyA, 999, diff));
    EXPECT_TRUE(capture.text().contains("Equals : Error LoadProfile_PrinterModeConf"));
    // on neither side
    EXPECT_TRUE(DAOPrinterMode::Equals(*a.db(), *b.db(), 998, 999, diff));
}

TEST(PrinterModeStore, MissingRowsAndLinksFailWithTheirReports)
{
    TestDatabase t("printermode-missing");
    ASSERT_TRUE(t.ok);
    {
        DAOLog::Capture capture;
        DAOPrinterModeConfData record = modeRecord(1, 2.5, 3.5);
        // Starts as true because the load has to clear it when there is no row; the record keeps
        // its old values.
        bool found = true;
        EXPECT_EQ(DAOPrinterMode::LoadProfile_PrinterModeConf(*t.db(), 42, record, found), -1);
        EXPECT_FALSE(found);
        EXPECT_EQ(record.mode, 1);
        EXPECT_EQ(record.clearanceHeight, 2.5);
        EXPECT_EQ(record.clearance, 3.5);
        const QStringList lines = capture.text().split('\n');
        // Three lines of statement report and the empty end. No tag line follows.
        ASSERT_EQ(lines.size(), 4) << capture.text().toStdString();
        EXPECT_TRUE(lines[0].startsWith("SELECT mode, clearanceHeight, clearance FROM printermodeconf"));
    }
    // Both link loaders share one signature, so a function pointer lets the same checks run on
    // either.
    struct LinkCase {
        const char* what;
        int (*load)(QSqlDatabase, qlonglong, qlonglong&);
        const char* statement;
    };
    const LinkCase links[] = {
        {"quick", &DAOPrinterMode::LoadProfile_QuickSlicerPrinterModeConf,
         "SELECT FK_printermodeconf FROM quickslicerprintermodeconf"},
        {"detailed", &DAOPrinterMode::LoadProfile_DetailedSlicerPrinterModeConf,
         "SELECT FK_printermodeconf FROM detailedslicerprintermodeconf"},
    };
    for (const LinkCase& c : links) {
        SCOPED_TRACE(c.what);
        DAOLog::Capture capture;
        qlonglong key = 5;
        EXPECT_EQ(c.load(*t.db(), 31, key), -1);
        EXPECT_EQ(key, 5);
        const QStringList lines = capture.text().split('\n');
        // The three-line report is followed by a line with the key that was looked for, and the
        // split adds the empty end.
        ASSERT_EQ(lines.size(), 5) << capture.text().toStdString();
        EXPECT_TRUE(lines[0].startsWith(c.statement));
        EXPECT_EQ(lines[3], "myPK =  31");
    }
}

TEST(PrinterModeStore, KeysAtTheEndsOfTheirRangeSurviveTheLinkTables)
{
    TestDatabase t("printermode-keys");
    ASSERT_TRUE(t.ok);
    // -1 is the value these tests give a key before it is set, and 2 to the power 62 lies far
    // beyond 32 bits.
    const qlonglong keys[] = {-1, qlonglong(1) << 62, 1};
    for (qlonglong key : keys) {
        SCOPED_TRACE(key);
        qlonglong link = 0;
        ASSERT_EQ(DAOPrinterMode::SaveProfile_QuickSlicerPrinterModeConf(*t.db(), key, key, link), 0);
        qlonglong back = 0;
        ASSERT_EQ(DAOPrinterMode::LoadProfile_QuickSlicerPrinterModeConf(*t.db(), key, back), 0);
        EXPECT_EQ(back, key);
        ASSERT_EQ(DAOPrinterMode::SaveProfile_DetailedSlicerPrinterModeConf(*t.db(), key, key, link), 0);
        ASSERT_EQ(DAOPrinterMode::LoadProfile_DetailedSlicerPrinterModeConf(*t.db(), key, back), 0);
        EXPECT_EQ(back, key);
    }
    // SQLite can hold a real or text value in a column whatever its declared type. As a power of
    // two, the large key would survive a trip through a double unchanged, so comparing values is
    // not enough and the stored type is checked too.
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM quickslicerprintermodeconf WHERE "
                             "typeof(FK_printermodeconf) <> 'integer' OR typeof(FK_quickslicerprofile) <> 'integer'")
                  .toInt(),
              0);
}
