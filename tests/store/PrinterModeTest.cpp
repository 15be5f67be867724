// The two printer-mode inserts the upgrade uses.
#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "store/DAOLog.h"
#include "store/DAOPrinterMode.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;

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
    EXPECT_EQ(hash.result(), QCryptographicHash::hash("2105", QCryptographicHash::Sha1));
    EXPECT_EQ(scalar(t.db(), "SELECT mode || ' ' || clearanceHeight || ' ' || clearance || ' ' || "
                             "FK_printerconf FROM printermodeconf").toString(), "2 10.0 5.0 -1");

    qlonglong linkKey = -1;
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
    EXPECT_EQ(key, 77);
    EXPECT_EQ(hash.result(), QCryptographicHash::hash("010", QCryptographicHash::Sha1));
    const QStringList lines = capture.text().split('\n');
    ASSERT_EQ(lines.size(), 9) << capture.text().toStdString();
    EXPECT_TRUE(lines[0].startsWith("INSERT INTO printermodeconf("));
    EXPECT_EQ(lines[3], "SaveProfile_PrinterModeConfError");
    EXPECT_TRUE(lines[4].startsWith("INSERT INTO detailedslicerprintermodeconf("));
    EXPECT_EQ(lines[7], "SaveProfile_DetailedSlicerPrinterModeConfError");
}
