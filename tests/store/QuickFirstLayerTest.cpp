// First-layer rows of quick profiles, read back from rows written by plain SQL.
#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "store/DAOLog.h"
#include "store/DAOQuickSlicer.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;

namespace {

// Checks how first-layer rows written by plain SQL come back through DAOQuickSlicer, where columns
// that older rows left NULL get fallback values and a missing row is an error. The helper gives
// the expected digest: the hash test feeds it the field texts joined in hash order and compares
// that with what Sha1_FirstLayer fed to its own hash.
QByteArray sha1(const QByteArray& text)
{
    return QCryptographicHash::hash(text, QCryptographicHash::Sha1);
}

} // namespace

TEST(QuickFirstLayerStore, OlderRowsLoadTheTopSpeedAsBottomAndNoFlagAsDetailed)
{
    TestDatabase t("quickfirstlayer-older");
    ASSERT_TRUE(t.ok);
    ASSERT_TRUE(exec(t.db(), "INSERT INTO quickslicerfirstlayer(layerIncrement, extruderFlow, bedTemperature, "
                             "extruderTemperature, fanSpeed, allPrintSpeed, enableAllPrintSpeed, insetPrintSpeed, "
                             "infillPrintSpeed, topPrintSpeed, bottomPrintSpeed, lastInsetPrintSpeed, "
                             "PK_quickslicerprofile) VALUES (0.3, 95, 60, 215, 0, 1200, NULL, 1000, 1100, 900, "
                             "NULL, 800, 12)"));
    DAOQuickFirstLayerData record;
    bool found = false;
    ASSERT_EQ(DAOQuickSlicer::LoadProfile_QuickSlicerFirstLayer(*t.db(), 12, record, found), 0);
    EXPECT_TRUE(found);
    EXPECT_FALSE(record.enableAllPrintSpeed);
    ASSERT_TRUE(record.bottomPrintSpeed.has_value());
    EXPECT_EQ(*record.bottomPrintSpeed, 900.0);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // The filled values are hashed, not the stored NULLs: the flag enters as the second 0 after
    // 215 and the bottom speed as the second 900. No separators stand between the fields.
    DAOQuickSlicer::Sha1_FirstLayer(record, &hash);
    // the hash order puts the last inset speed before the infill speed
    EXPECT_EQ(hash.result(), sha1("0.3" "95" "60" "215" "0" "0" "1200" "1000" "800" "1100" "900" "900"));
}

TEST(QuickFirstLayerStore, AProfileWithoutItsRowFailsAndLeavesTheRecord)
{
    TestDatabase t("quickfirstlayer-missing");
    ASSERT_TRUE(t.ok);
    DAOQuickFirstLayerData record;
    // A marker value, to show that a failed load does not reset the record on the way.
    record.layerIncrement = 0.25;
    bool found = true;
    DAOLog::Capture capture;
    EXPECT_EQ(DAOQuickSlicer::LoadProfile_QuickSlicerFirstLayer(*t.db(), 3, record, found), -1);
    EXPECT_FALSE(found);
    EXPECT_EQ(record.layerIncrement, 0.25);
    EXPECT_FALSE(record.bottomPrintSpeed.has_value());
    const QStringList lines = capture.text().split('\n');
    ASSERT_EQ(lines.size(), 4) << capture.text().toStdString();
    EXPECT_TRUE(lines[0].startsWith("SELECT layerIncrement, extruderFlow"));
}
