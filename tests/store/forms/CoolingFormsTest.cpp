// The cooling section between the slicer forms and the file.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QWidget>

#include "store/DAOCooling.h"
#include "store/DAOLog.h"
#include "ui_quickSlice.h"
#include "tests/store/StoreFixtures.h"
#include "ui_slice.h"

using namespace storetest;

namespace {

// A template because Ui_quickSlice and Ui_slice are separate generated classes that merely share
// widget names. The speeds, their unit and the fan maximum vary by caller; thresholds, ratios and
// check states are fixed. Two boxes are partially checked, which the save has to store as 1, like
// a full check.
template <typename Form>
void fill(Form& f, const QString& xy, const QString& print, bool perSecond, const QString& maximum)
{
    f.CoolingSpeedOverrides->setCheckState(Qt::PartiallyChecked);
    f.CoolingMinimumXYMoveSpeed->setText(xy);
    f.CoolingMinimumPrintSpeed->setText(print);
    f.CoolingThresholdSpeedLayerTime->setText("15.5");
    f.CoolingFanOverrides->setCheckState(Qt::Checked);
    f.CoolingMaximumSpeed->setText(maximum);
    f.CoolingThresholdFanLayerTime->setText("30");
    f.CoolingFwdSliceSpeedSmoothing->setCheckState(Qt::Unchecked);
    f.CoolingFwdMaxSpeedRatio->setText("1.5");
    f.CoolingBwdSliceSpeedSmoothing->setCheckState(Qt::PartiallyChecked);
    f.CoolingBwdMaxSpeedRatio->setText("2");
    (perSecond ? f.CoolUnitmms : f.CoolUnitmmmin)->setChecked(true);
}

// In SQL a NULL operand makes the whole || chain NULL, so a single missing column spoils the
// complete text. The two typeof calls show whether the values were stored as integers or as text
// or real numbers.
QString row(QSqlDatabase* db, qlonglong key)
{
    return scalar(db, QString("SELECT Name || '|' || speedOverrides || '|' || minimumXYMoveSpeed || '|' || "
                              "minimumPrintSpeed || '|' || maximumSpeed || '|' || bwdSliceSpeedSmoothing || '|' || "
                              "typeof(minimumXYMoveSpeed) || typeof(maximumSpeed) FROM coolingconf WHERE PK = %1")
                          .arg(key)).toString();
}

} // namespace

// Each case saves one form, checks the row, then loads it into a second form and compares both the
// widgets and the two digests.
TEST(CoolingForms, SpeedsAreStoredWholeInMmPerMinuteWithOneDigest)
{
    struct Case {
        const char* xy;
        const char* print;
        bool perSecond;
        const char* maximum;
        const char* stored;     // the row as row() shows it
        const char* percentage; // what the form shows for the fan
    };
    // Speeds per second are multiplied by 60 and stored whole: 10.01 gives 600.6 and is stored as
    // 601, 0.5 gives 30. Speeds per minute are only made whole, so 10.5 becomes 11. Text that is
    // no number, or empty, is stored as 0.
    const Case cases[] = {
        {"10", "20", true, "128", "QuickSlice|1|600|1200|128|1|integerinteger", "50"},
        {"10.01", "0.5", true, "256", "QuickSlice|1|601|30|256|1|integerinteger", "100"},
        {"10.5", "1800", false, "100.4", "QuickSlice|1|11|1800|100|1|integerinteger", "39.2"},
        // M106's full speed is full, not 99.6094 %
        {"10", "20", true, "255", "QuickSlice|1|600|1200|255|1|integerinteger", "100"},
        {"abc", "", false, "x", "QuickSlice|1|0|0|0|1|integerinteger", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xy);
        TestDatabase t("cooling-forms");
        ASSERT_TRUE(t.ok);
        QWidget page;
        Ui_quickSlice saved;
        saved.setupUi(&page);
        fill(saved, c.xy, c.print, c.perSecond, c.maximum);
        QCryptographicHash onSave(QCryptographicHash::Sha1);
        qlonglong key = -1;
        ASSERT_EQ(DAOCooling::SaveProfile_InsertCooling(t.db(), 1, &saved, nullptr, key, &onSave), 0);
        EXPECT_EQ(row(t.db(), key), c.stored);

        QWidget other;
        Ui_quickSlice loaded;
        loaded.setupUi(&other);
        // The second form starts with speeds of 1, the per-second unit and, on the next line, a
        // checked forward smoothing. These differ from what the load should produce, so a widget
        // it skipped would show.
        fill(loaded, "1", "1", true, "1");
        loaded.CoolingFwdSliceSpeedSmoothing->setCheckState(Qt::Checked);
        QCryptographicHash onLoad(QCryptographicHash::Sha1);
        ASSERT_EQ(DAOCooling::LoadProfile_Cooling(t.db(), key, &loaded, nullptr, &onLoad), 0);
        // The digests can match only if the save hashes the converted values: the load reads 601
        // and cannot know that 10.01 per second was typed.
        EXPECT_EQ(onLoad.result().toHex(), onSave.result().toHex());
        // After the split, part 2 is the XY speed, part 3 the print speed and part 4 the fan
        // maximum.
        const QStringList parts = QString(c.stored).split('|');
        EXPECT_EQ(loaded.CoolingMinimumXYMoveSpeed->text(), parts[2]);
        EXPECT_EQ(loaded.CoolingMinimumPrintSpeed->text(), parts[3]);
        EXPECT_EQ(loaded.CoolingMaximumSpeed->text(), parts[4]);
        EXPECT_EQ(loaded.CoolingMaximumSpeedPercentage->text(), c.percentage);
        // The stored speeds are per minute, so the load switches the unit to match, even for a
        // form saved with speeds per second.
        EXPECT_TRUE(loaded.CoolUnitmmmin->isChecked());
        EXPECT_FALSE(loaded.CoolUnitmms->isChecked());
        // The partial check does not survive the trip: it was stored as 1 and comes back as a full
        // check.
        EXPECT_EQ(loaded.CoolingSpeedOverrides->checkState(), Qt::Checked);
        EXPECT_EQ(loaded.CoolingFwdSliceSpeedSmoothing->checkState(), Qt::Unchecked);
        EXPECT_EQ(loaded.CoolingBwdSliceSpeedSmoothing->checkState(), Qt::Checked);
        EXPECT_EQ(loaded.CoolingThresholdSpeedLayerTime->text(), "15.5");
        EXPECT_EQ(loaded.CoolingBwdMaxSpeedRatio->text(), "2");
    }
}

// The same section saved from the other form class, which gives the row the name Slice. The digest
// is optional here and passed as null.
TEST(CoolingForms, DetailedFormsAndMissingInput)
{
    TestDatabase t("cooling-detailed");
    ASSERT_TRUE(t.ok);
    QWidget page;
    Ui_slice form;
    form.setupUi(&page);
    fill(form, "20", "30", false, "64");
    qlonglong key = -1;
    ASSERT_EQ(DAOCooling::SaveProfile_InsertCooling(t.db(), 1, nullptr, &form, key, nullptr), 0);
    EXPECT_EQ(row(t.db(), key), "Slice|1|20|30|64|1|integerinteger");

    DAOLog::Capture capture;
    qlonglong untouched = 5;
    // With neither form given, the save returns -1 without inserting: the key stays 5 and the
    // table keeps just the row from above.
    EXPECT_EQ(DAOCooling::SaveProfile_InsertCooling(t.db(), 1, nullptr, nullptr, untouched, nullptr), -1);
    EXPECT_EQ(untouched, 5);
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM coolingconf").toInt(), 1);

    // a key without a row: -1, the form keeps what it shows, nothing hashed
    QCryptographicHash h(QCryptographicHash::Sha1);
    EXPECT_EQ(DAOCooling::LoadProfile_Cooling(t.db(), 42, nullptr, &form, &h), -1);
    EXPECT_EQ(form.CoolingMinimumXYMoveSpeed->text(), "20");
    EXPECT_EQ(form.CoolingSpeedOverrides->checkState(), Qt::PartiallyChecked);
    // A fresh hash yields the digest of no data, so equality means that not one byte was added.
    EXPECT_EQ(h.result(), QCryptographicHash(QCryptographicHash::Sha1).result());
}

// Each case changes one column of the second file's row and asks whether Equals still takes the
// two rows as the same, with 1 for equal and 0 for different.
TEST(CoolingForms, ComparisonAcrossTwoFiles)
{
    struct Case {
        const char* column;
        const char* value;
        bool equal;
    };
    // The untouched row has ratio 1.5 and maximum 64. Ratios are compared in thousandths, so 1.501
    // counts as 1501 and differs. The name does not take part in the comparison, while the debug
    // column does.
    const Case cases[] = {
        {"fwdMaxSpeedRatio", "1.5004", true},          // 1500 both ways
        {"fwdMaxSpeedRatio", "1.501", false},
        {"thresholdSpeedLayerTime", "15.5000001", false}, // thresholds differ at all
        {"Name", "'Other'", true},
        {"debug", "1", false},
        {"maximumSpeed", "65", false},
    };
    TestDatabase one("cooling-equals-a");
    TestDatabase two("cooling-equals-b", "other.db");
    ASSERT_TRUE(one.ok && two.ok);
    QWidget page;
    Ui_quickSlice f;
    f.setupUi(&page);
    fill(f, "20", "30", false, "64");
    qlonglong a = -1;
    ASSERT_EQ(DAOCooling::SaveProfile_InsertCooling(one.db(), 1, &f, nullptr, a, nullptr), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // The first file's row is saved once and reused, but the second file gets a new row per
        // case, so the changes do not add up.
        qlonglong b = -1;
        ASSERT_EQ(DAOCooling::SaveProfile_InsertCooling(two.db(), 2, &f, nullptr, b, nullptr), 0);
        // The value is pasted in as SQL, which is why the text case brings its own quotes. The
        // first arg call fills %1 and %2 together and leaves %3 for the key.
        ASSERT_TRUE(exec(two.db(), QString("UPDATE coolingconf SET %1 = %2 WHERE PK = %3").arg(c.column, c.value)
                                       .arg(b)));
        DAOCoolingDiff d;
        EXPECT_EQ(DAOCooling::Equals(one.db(), two.db(), a, b, d), c.equal ? 1 : 0);
    }
    DAOCoolingDiff d;
    EXPECT_EQ(DAOCooling::Equals(one.db(), two.db(), a, 99, d), 0);  // one side without a row
    EXPECT_EQ(DAOCooling::Equals(one.db(), two.db(), 98, 99, d), 1); // neither
}

// List comparison respects order, so a column that is moved or inserted in between fails here just
// as a renamed one does.
TEST(CoolingForms, SchemaColumns)
{
    TestDatabase t("cooling-schema");
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(columns(t.db(), "coolingconf"),
              QStringList({"PK", "Name", "Description", "speedOverrides", "minimumXYMoveSpeed", "minimumPrintSpeed",
                           "thresholdSpeedLayerTime", "fanOverrides", "maximumSpeed", "thresholdFanLayerTime", "debug",
                           "fwdSliceSpeedSmoothing", "fwdMaxSpeedRatio", "bwdSliceSpeedSmoothing", "bwdMaxSpeedRatio",
                           "FK_printerconf"}));
}
