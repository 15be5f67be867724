// Quick profile rows read back from plain SQL: densities, dates, listings and labels.
#include <gtest/gtest.h>

#include "store/DAOLog.h"
#include "store/DAOPrinterCore.h"
#include "store/DAOQuickSlicer.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;

namespace {

// Reads quick profiles back from rows written by plain SQL, so that NULLs and unreadable dates
// which the store must cope with can be put in the table. The helper splices its text into the
// INSERT as SQL and returns the new key, or -1 when the insert fails; that key then drives the
// loads. The tests also cover the listing of a configuration, the printer label and the map row.
qlonglong insertProfile(QSqlDatabase* db, const QString& values)
{
    QSqlQuery q(*db);
    if (!q.exec("INSERT INTO quickslicerprofile(name, topInfillPercentage, bottomInfillPercentage, CreationDate, "
                "sha1, FK_PRINTERCONF, enableAllPrintSpeed) VALUES (" + values + ")"))
        return -1;
    return q.lastInsertId().toLongLong();
}

} // namespace

TEST(QuickProfileStore, OlderRowsFillTheDensitiesAndUnreadableDatesLoadEmpty)
{
    struct Case {
        const char* what;
        const char* values;
        double top, bottom;
        const char* date;
        bool oneSpeed;
    };
    // A missing bottom density takes the top one, so 40 and NULL load as 40 and 40; only when both
    // are missing do they become 100. A missing top beside a stored bottom loads as 0. 31.02.2020
    // has the right layout but is no day, and a flag of 2 counts as true.
    const Case cases[] = {
        {"both densities NULL", "'a', NULL, NULL, 'not a date', NULL, 1, 0", 100, 100, "", false},
        {"bottom alone NULL", "'b', 40, NULL, '31.02.2020 10:00:00.000', NULL, 1, 2", 40, 40, "", true},
        {"both stored", "'c', 40, 30, '', 'abc', 1, 1", 40, 30, "", true},
        {"top alone NULL reads 0", "'d', NULL, 30, NULL, NULL, 1, 1", 0, 30, "", true},
    };
    TestDatabase t("quickprofile-older");
    ASSERT_TRUE(t.ok);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qlonglong key = insertProfile(t.db(), c.values);
        ASSERT_GT(key, 0);
        DAOQuickProfileData record;
        // Filled beforehand so that a date that cannot be read must be cleared, not merely left
        // alone.
        record.CreationDate = "kept?";
        bool found = false;
        ASSERT_EQ(DAOQuickSlicer::LoadProfile_QuickSlice(*t.db(), key, record, found), 0);
        EXPECT_TRUE(found);
        EXPECT_EQ(record.topInfillPercentage, c.top);
        EXPECT_EQ(record.bottomInfillPercentage, c.bottom);
        EXPECT_EQ(record.CreationDate, c.date);
        EXPECT_EQ(record.enableAllPrintSpeed, c.oneSpeed);
    }
}

TEST(QuickProfileStore, LoadAllAppendsParallelListsAndLeavesThemForAnEmptyConfiguration)
{
    TestDatabase t("quickprofile-loadall");
    ASSERT_TRUE(t.ok);
    const qlonglong first = insertProfile(t.db(), "'a', 1, 1, '', 'aaaa', 4, 1");
    const qlonglong second = insertProfile(t.db(), "'b', 1, 1, '', NULL, 4, 1");
    insertProfile(t.db(), "'c', 1, 1, '', 'cccc', 5, 1");
    // The earlier entries must survive, since the call appends. A NULL sum is added as empty text
    // and not skipped, or the two lists would no longer match by index.
    QList<qlonglong> keys{99};
    QStringList sums{"earlier"};
    ASSERT_EQ(DAOQuickSlicer::LoadAll(*t.db(), 4, keys, sums), 0);
    EXPECT_EQ(keys, (QList<qlonglong>{99, first, second}));
    EXPECT_EQ(sums, (QStringList{"earlier", "aaaa", ""}));
    ASSERT_EQ(DAOQuickSlicer::LoadAll(*t.db(), 6, keys, sums), 0);
    EXPECT_EQ(keys.size(), 3);
    EXPECT_EQ(sums.size(), 3);
}

TEST(QuickProfileStore, TheLabelNamesPrinterConfigurationAndProfile)
{
    TestDatabase t("quickprofile-label");
    ASSERT_TRUE(t.ok);
    DAOPrinterCoreData core;
    core.Brand = "Brand";
    core.Name = "Name";
    qlonglong coreKey = -1, confKey = -1;
    DAOLog::Capture quiet;
    ASSERT_EQ(DAOPrinterCore::Save_Insert(t.db(), core, coreKey), 0);
    ASSERT_EQ(DAOPrinterConf::Save_Insert(t.db(), "conf", "", coreKey, confKey), 0);
    const qlonglong profile = insertProfile(t.db(), QString("'profile', 1, 1, '', NULL, %1, 1").arg(confKey));
    QString text = "old";
    ASSERT_EQ(DAOQuickSlicer::LoadProfileWithPrinter(*t.db(), coreKey, confKey, profile, text), 0);
    EXPECT_EQ(text, "Brand Name/conf/profile");
    qlonglong parent = -1;
    ASSERT_EQ(DAOQuickSlicer::LoadParentPrinterConf(*t.db(), profile, parent), 0);
    EXPECT_EQ(parent, confKey);

    DAOLog::Capture capture;
    // A missing profile fails here and empties the text, while LoadParentPrinterConf below returns
    // 0 for the same key and leaves its output, so its caller must preset a value it can
    // recognise.
    EXPECT_EQ(DAOQuickSlicer::LoadProfileWithPrinter(*t.db(), coreKey, confKey, profile + 10, text), -1);
    EXPECT_EQ(text, "");
    EXPECT_EQ(capture.text().count('\n'), 3);
    parent = 3;
    ASSERT_EQ(DAOQuickSlicer::LoadParentPrinterConf(*t.db(), profile + 10, parent), 0);
    EXPECT_EQ(parent, 3);
}

TEST(QuickProfileStore, AProfileWithoutItsMapRowFails)
{
    TestDatabase t("quickprofile-map");
    ASSERT_TRUE(t.ok);
    qlonglong mapKey = -1, slicerConf = 8;
    // -1 is stored and read back as a plain value; it is the return code, and not this number,
    // that tells a missing map row.
    ASSERT_EQ(DAOQuickSlicer::SaveProfile_Map(*t.db(), -1, 3, mapKey), 0);
    ASSERT_EQ(DAOQuickSlicer::LoadProfile_Map(*t.db(), 3, slicerConf), 0);
    EXPECT_EQ(slicerConf, -1);
    DAOLog::Capture capture;
    slicerConf = 8;
    EXPECT_EQ(DAOQuickSlicer::LoadProfile_Map(*t.db(), 4, slicerConf), -1);
    EXPECT_EQ(slicerConf, 8);
    EXPECT_EQ(capture.text().count('\n'), 3);
}
