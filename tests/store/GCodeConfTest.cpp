// G-code rows with their time-estimate rows: NULL reads, checksum pieces and comparison.
#include <gtest/gtest.h>

#include <QCryptographicHash>

#include <algorithm>
#include <functional>
#include <vector>

#include "store/DAOGCode.h"
#include "store/DAOLog.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;

namespace {

// Leaves the plater temperature and the fan speed unset, which the NULL test depends on. The E
// precision of 5 differs from the 6 that older rows read, so the two can't be confused.
DAOGCodeConfData quickConf()
{
    DAOGCodeConfData r;
    r.name = "QuickConf";
    r.description = "d";
    r.sliceFromBed = true;
    r.dialect = 1;
    r.XYPrecision = 3;
    r.ZPrecision = 3;
    r.EPrecision = 5;
    r.layerStart = "; start";
    return r;
}

// Covers the row alone; time estimate and extruders are not part of this digest.
QByteArray hashOf(const DAOGCodeConfData& r)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    DAOGCode::Sha1_GCode(r, &hash);
    return hash.result();
}

// The last value has more digits than a six-digit number format would keep, so a shortened value
// shows up after storing. Positions 4 and 13 are changed by the tests below.
const double kTimes[14] = {0.05, 0, 3000, 20, 0.4, 5, 500, 500, 12, 120, 9000, 9000, 100, 1234567.89};

// Saves in the order of the references: the time estimate first because the G-code row stores its
// key, then the row, then the extruder that belongs to the row. Returns the key of the G-code row,
// or -1 as soon as one save fails; rows saved up to then are not removed here. A null extruder is
// skipped.
qlonglong saveWith(QSqlDatabase* db, const DAOGCodeConfData& r, const double times[14], const ExtruderModel* extruder)
{
    qlonglong timeKey = -1, key = -1, extruderKey = -1;
    if (DAOGCode::SaveProfile_TimeEval(*db, times, timeKey) != 0)
        return -1;
    if (DAOGCode::SaveProfile_GCode(*db, 1, timeKey, r, key, nullptr) != 0)
        return -1;
    if (extruder && DAOGCode::SaveProfile_GCodeExtruder(*db, key, *extruder, extruderKey, extruder->retraction,
                                                        nullptr) != 0)
        return -1;
    return key;
}

} // namespace

TEST(GCodeConfStore, AbsentTemperaturesAreNullAndHashAsNothingBothWays)
{
    TestDatabase t("gcodeconf-absent");
    ASSERT_TRUE(t.ok);
    DAOGCodeConfData r = quickConf();
    QCryptographicHash onSave(QCryptographicHash::Sha1);
    qlonglong key = -1;
    ASSERT_EQ(DAOGCode::SaveProfile_GCode(*t.db(), 1, 5, r, key, &onSave), 0);
    // quote() turns an SQL NULL into the text NULL. Joining the bare columns would give NULL as a
    // whole and hide which of the two was set.
    EXPECT_EQ(scalar(t.db(), "SELECT quote(platerTemperature) || quote(fanSpeed) FROM gcodeconf").toString(),
              "NULLNULL");
    // The pieces run together without separators. The second "1" after the start text is the
    // dialect, and the absent temperature and fan speed contribute no byte, not even a "0".
    EXPECT_EQ(onSave.result(),
              QCryptographicHash::hash("QuickConf" "d" "0" "0" "; start" "" "1" "1" "0" "0" "0" "3" "3" "5",
                                       QCryptographicHash::Sha1));
    DAOGCodeConfData loaded;
    // Preset to the opposite of what the row says, so the load has to clear the flags and put the
    // temperature back to 0 itself.
    loaded.hasPlaterTemperature = loaded.hasFanSpeed = true;
    loaded.platerTemperature = 99;
    qlonglong timeKey = 0;
    bool ok = false;
    ASSERT_EQ(DAOGCode::LoadProfile_GCode(*t.db(), key, loaded, timeKey, ok), 0);
    EXPECT_FALSE(loaded.hasPlaterTemperature);
    EXPECT_FALSE(loaded.hasFanSpeed);
    EXPECT_EQ(loaded.platerTemperature, 0);
    EXPECT_EQ(timeKey, 5);
    EXPECT_EQ(hashOf(loaded), onSave.result());
}

// Inserts a row that names only some of the columns and checks what the load reports for the rest.
TEST(GCodeConfStore, OlderRowsReadTheirDefaultsAndTheNewFlagsHashOnlyWhenSet)
{
    TestDatabase t("gcodeconf-older");
    ASSERT_TRUE(t.ok);
    ASSERT_TRUE(exec(t.db(), "INSERT INTO gcodeconf(Name, Description, debug, doNotExtrude, layerStart, layerEnd, "
                             "filename, verbose) VALUES ('QuickConf', 'd', 0, 0, '; start', '', '', 0)"));
    const qlonglong key = scalar(t.db(), "SELECT max(PK) FROM gcodeconf").toLongLong();
    DAOGCodeConfData loaded;
    // A preset of 7 shows that the load writes 0 for the dialect and does not just leave the field
    // alone.
    loaded.dialect = 7;
    qlonglong timeKey = 3;
    bool ok = false;
    ASSERT_EQ(DAOGCode::LoadProfile_GCode(*t.db(), key, loaded, timeKey, ok), 0);
    EXPECT_TRUE(loaded.sliceFromBed);
    EXPECT_EQ(loaded.XYPrecision, 3u);
    EXPECT_EQ(loaded.ZPrecision, 3u);
    EXPECT_EQ(loaded.EPrecision, 6u);
    EXPECT_EQ(loaded.dialect, 0);
    EXPECT_FALSE(loaded.avoidBurningPrintSurface || loaded.hasIndividualObjects);

    // a row written before the two flags existed hashes like one with both clear
    DAOGCodeConfData current = loaded;
    const QByteArray before = hashOf(current);
    QCryptographicHash manual(QCryptographicHash::Sha1);
    // Name, description, two zeros and the start text come first. Then follow 1 for slicing from
    // the bed, four zeros beginning with the dialect, and the precisions 3, 3 and 6.
    manual.addData("QuickConfd00; start10000336");
    EXPECT_EQ(before, manual.result());
    current.avoidBurningPrintSurface = true;
    QCryptographicHash one(QCryptographicHash::Sha1);
    // A set flag adds a single "1" at the very end, while a cleared one adds nothing.
    one.addData("QuickConfd00; start100003361");
    EXPECT_EQ(hashOf(current), one.result());
    current.avoidBurningPrintSurface = false;
    current.hasIndividualObjects = true;
    // The other flag alone gives the same digest, because both add just "1" in the same place.
    EXPECT_EQ(hashOf(current), one.result());
}

// Compares one reference row in database a with a changed row in database b per case. The result
// is 1 for equal and 0 for different.
TEST(GCodeConfStore, TheComparisonCoversRowExtrudersAndTimeEstimate)
{
    TestDatabase a("gcodeconf-equals-a");
    TestDatabase b("gcodeconf-equals-b");
    ASSERT_TRUE(a.ok && b.ok);
    ExtruderModel extruder;
    extruder.Name = "Insets";
    extruder.writeSpeed = 1800;
    const qlonglong keyA = saveWith(a.db(), quickConf(), kTimes, &extruder);
    ASSERT_GT(keyA, 0);

    // The change may touch the row, the 14 time values and the extruder before they are saved. For
    // the extruders and the time estimate the expected line is the result of the inner comparison,
    // which reads 0 when they differ.
    struct Case {
        const char* what;
        std::function<void(DAOGCodeConfData&, double*, ExtruderModel&)> change;
        int expected;
        const char* reportLine; // a line that must read 1, or empty
    };
    const std::vector<Case> cases = {
        {"the same row under another name", [](DAOGCodeConfData& r, double*, ExtruderModel&) {
             // Name and description are outside the comparison, so the rows still count as equal.
             r.name = "DetailedConf";
             r.description = "other";
         }, 1, ""},
        {"another dialect, not in the report", [](DAOGCodeConfData& r, double*, ExtruderModel&) { r.dialect = 2; },
         0, ""},
        {"a bed temperature only on one side",
         [](DAOGCodeConfData& r, double*, ExtruderModel&) {
             r.hasPlaterTemperature = true;
             // An absent temperature is loaded as 0 too, so the two sides differ in the flag
             // alone.
             r.platerTemperature = 0;
         },
         0, "dDiff.dPlaterTemperature = 1"},
        {"an extruder value", [](DAOGCodeConfData&, double*, ExtruderModel& e) { e.writeSpeed = 1801; }, 0,
         "tt = 0"},
        {"a time-estimate value", [](DAOGCodeConfData&, double* times, ExtruderModel&) { times[13] += 0.01; }, 0,
         "t = 0"},
        {"layer end text", [](DAOGCodeConfData& r, double*, ExtruderModel&) { r.layerEnd = "M117"; }, 0,
         "dDiff.dLayerEnd = 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DAOGCodeConfData r = quickConf();
        // Row, times and extruder are copied anew for each case, so a change can't leak into the
        // next one.
        double times[14];
        std::copy(kTimes, kTimes + 14, times);
        ExtruderModel e = extruder;
        c.change(r, times, e);
        const qlonglong keyB = saveWith(b.db(), r, times, &e);
        ASSERT_GT(keyB, 0);
        DAOGCodeDiff diff;
        // A new capture per case keeps report lines of earlier cases out of the searches below.
        DAOLog::Capture capture;
        EXPECT_EQ(DAOGCode::Equals_GCode(*a.db(), *b.db(), keyA, keyB, diff), c.expected);
        EXPECT_FALSE(capture.text().contains("dDialect"));
        EXPECT_TRUE(capture.text().contains("Equals DEBUG BEGIN() \n"));
        if (*c.reportLine)
            EXPECT_TRUE(capture.text().contains(QString(c.reportLine) + "\n")) << capture.text().toStdString();
    }
    // two failing loads compare equal without touching the record
    ASSERT_TRUE(exec(a.db(), "DROP TABLE gcodeconf"));
    ASSERT_TRUE(exec(b.db(), "DROP TABLE gcodeconf"));
    DAOGCodeDiff diff;
    // Set beforehand, because a comparison that filled or reset the record would clear it.
    diff.dDebug = true;
    DAOLog::Capture capture;
    EXPECT_EQ(DAOGCode::Equals_GCode(*a.db(), *b.db(), keyA, keyA, diff), 1);
    EXPECT_TRUE(diff.dDebug);
    // One message per side: the second load is attempted even though the first has failed.
    EXPECT_EQ(capture.text().count("Equals Error : LoadProfile_GCode\n"), 2);
}

TEST(TimeEvalStore, ValuesAreStoredInFullAndComparedInThousandths)
{
    TestDatabase a("timeeval-a");
    TestDatabase b("timeeval-b");
    ASSERT_TRUE(a.ok && b.ok);
    qlonglong keyA = -1, keyB = -1;
    ASSERT_EQ(DAOGCode::SaveProfile_TimeEval(*a.db(), kTimes, keyA), 0);
    EXPECT_EQ(scalar(a.db(), "SELECT MaxAccelerationE FROM gcodetimeeval").toDouble(), 1234567.89);
    double loaded[14] = {};
    ASSERT_EQ(DAOGCode::LoadProfile_TimeEval(*a.db(), keyA, loaded), 0);
    EXPECT_TRUE(std::equal(loaded, loaded + 14, kTimes));
    // A key without a row is no error: the load returns 0 and leaves the array alone, as the
    // marker 7 shows.
    double untouched[14] = {7};
    ASSERT_EQ(DAOGCode::LoadProfile_TimeEval(*a.db(), keyA + 50, untouched), 0);
    EXPECT_EQ(untouched[0], 7);

    double other[14];
    std::copy(kTimes, kTimes + 14, other);
    // 0.4 against 0.4001 is a gap of 0.0001 and still counts as a difference, so values are not
    // cut to whole thousandths before comparing.
    other[4] = 0.4001;
    ASSERT_EQ(DAOGCode::SaveProfile_TimeEval(*b.db(), other, keyB), 0);
    DAOTimeEvalDiff diff;
    EXPECT_EQ(DAOGCode::Equals_TimeEval(*a.db(), *b.db(), keyA, keyB, diff), 0);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(diff.d[i], i == 4) << i;
    EXPECT_EQ(DAOGCode::Equals_TimeEval(*a.db(), *a.db(), keyA, keyA, diff), 1);

    // Dropped last, since the checks above need the table. From here on loads fail instead of
    // finding no row.
    ASSERT_TRUE(exec(a.db(), "DROP TABLE gcodetimeeval"));
    DAOLog::Capture capture;
    // Both loads fail, and that counts as equal although the keys differ. The return value alone
    // can't tell this from two matching rows; the log has one error per side.
    EXPECT_EQ(DAOGCode::Equals_TimeEval(*a.db(), *a.db(), 1, 2, diff), 1);
    EXPECT_EQ(capture.text(), "Equals Error \nEquals Error \n");
    EXPECT_EQ(DAOGCode::SaveProfile_TimeEval(*a.db(), kTimes, keyA), -1);
}
