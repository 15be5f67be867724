// Detailed and adaptive profile rows: dates, checksums, range maps and lists.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>

#include <cstdlib>
#include <ctime>
#include <string>

#include "store/DAOAdaptiveSlicer.h"
#include "store/DAODetailedSlicer.h"
#include "store/DAOLog.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;

namespace {

// Sets the process time zone while it lives.
class TimeZone
{
public:
    // The old value is copied into a string before setenv runs, because the pointer getenv returns
    // may no longer be valid once the variable is overwritten. tzset then makes the C library read
    // the new zone.
    explicit TimeZone(const char* tz)
    {
        const char* old = std::getenv("TZ");
        hadOld = old != nullptr;
        if (hadOld)
            previous = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~TimeZone()
    {
        // A variable that was not set has to be removed again, since an empty TZ is not the same
        // as none. The closing tzset is needed here too, or later tests would keep running in the
        // test zone.
        if (hadOld)
            ::setenv("TZ", previous.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    bool hadOld = false;
    std::string previous;
};

// Builds a range whose PK follows from its start angle, so from = 60 gives 1060. The round trip
// test relies on that rule to show that a save leaves the caller's PK alone.
DAOAdaptiveRangeData range(int type, double from, double to, double height, qlonglong quick = 7)
{
    DAOAdaptiveRangeData r;
    r.PK = 1000 + int(from);
    r.type = type;
    r.from = from;
    r.to = to;
    r.layerHeight = height;
    r.FK_printer = 3;
    r.FK_printerconf = 4;
    r.FK_quickslicerprofile = quick;
    return r;
}

// Leaves the digest and the first-layer profile at the defaults of the struct. The date is a UTC
// text, which a load in a zone one hour ahead turns into 11:00.
DAOAdaptiveProfileData profile(const QString& name)
{
    DAOAdaptiveProfileData p;
    p.name = name;
    p.description = "about " + name;
    p.date = "15.12.2026 10:00:00.000";
    p.FK_printer = 3;
    p.FK_printerconf = 4;
    return p;
}

} // namespace

TEST(DetailedProfileRows, SaveStampsUtcAndLoadShowsLocalTime)
{
    // The sign in a POSIX zone text is reversed: "TEST-1" is one hour ahead of UTC. With a zone
    // equal to UTC the test could not tell a local stamp from a UTC one.
    TimeZone plusOne("TEST-1");
    TestDatabase t("detailed-date");
    ASSERT_TRUE(t.ok);
    DAODetailedProfileData r;
    r.Name = "range profile";
    r.gcodePrefix = "G28";
    r.homeOffsetY = 1.5;
    qlonglong key = -1;
    const QDateTime before = QDateTime::currentDateTimeUtc();
    ASSERT_EQ(DAODetailedSlicer::SaveProfile_DetailedSlice(t.db(), r, 4, key), 0);
    // The stored text names no zone, so it parses as local time. Setting the spec to UTC
    // afterwards keeps the clock digits and changes just their meaning; a conversion would shift
    // them by an hour.
    QDateTime stamped = QDateTime::fromString(r.CreationDate, "dd.MM.yyyy hh:mm:ss.zzz");
    ASSERT_TRUE(stamped.isValid());
    stamped.setTimeSpec(Qt::UTC); // a local stamp would be an hour off here
    EXPECT_LE(std::llabs(stamped.secsTo(before)), 5);
    EXPECT_EQ(scalar(t.db(), "SELECT CreationDate FROM detailedslicerprofile").toString(), r.CreationDate);

    // A fixed date replaces the stamp so that the expected text is known: 10:00 in UTC must load
    // as 11:00 in the test zone.
    ASSERT_TRUE(exec(t.db(), "UPDATE detailedslicerprofile SET CreationDate = '15.12.2026 10:00:00.000'"));
    DAODetailedProfileData back;
    ASSERT_EQ(DAODetailedSlicer::LoadProfile_DetailedSlice(t.db(), key, back), 0);
    EXPECT_EQ(back.CreationDate, "15.12.2026 11:00:00.000");
    EXPECT_EQ(back.Name, "range profile");
    EXPECT_EQ(back.gcodePrefix, "G28");
    EXPECT_DOUBLE_EQ(back.homeOffsetY, 1.5);
    // A date that cannot be parsed does not fail the load. The call still returns 0 and hands back
    // an empty date, also replacing the one left in the record by the load before.
    ASSERT_TRUE(exec(t.db(), "UPDATE detailedslicerprofile SET CreationDate = 'yesterday'"));
    ASSERT_EQ(DAODetailedSlicer::LoadProfile_DetailedSlice(t.db(), key, back), 0);
    EXPECT_EQ(back.CreationDate, "");

    // A missing key is an error for this load: it returns -1, writes three lines to the log and
    // leaves the caller's record as it was.
    DAODetailedProfileData untouched;
    untouched.Name = "kept";
    DAOLog::Capture capture;
    EXPECT_EQ(DAODetailedSlicer::LoadProfile_DetailedSlice(t.db(), key + 1, untouched), -1);
    EXPECT_EQ(untouched.Name, "kept");
    EXPECT_EQ(capture.text().count('\n'), 3);
}

TEST(DetailedProfileRows, ChecksumTakesPrefixSuffixAndOffsetsOnly)
{
    DAODetailedProfileData a;
    QCryptographicHash empty(QCryptographicHash::Sha1);
    DAODetailedSlicer::Sha1_DetailedSlice(a, &empty);
    // In a default record the prefix and suffix add nothing and each of the three offsets adds
    // "0", which makes the hashed text "000".
    EXPECT_EQ(empty.result(), QCryptographicHash::hash("000", QCryptographicHash::Sha1));

    a.gcodePrefix = "G28";
    a.gcodeSuffix = "M84";
    a.homeOffsetX = 1.25;
    DAODetailedProfileData b = a;
    b.Name = "other";
    b.Description = "else";
    b.CreationDate = "01.01.2020 00:00:00.000";
    QCryptographicHash ha(QCryptographicHash::Sha1), hb(QCryptographicHash::Sha1);
    DAODetailedSlicer::Sha1_DetailedSlice(a, &ha);
    DAODetailedSlicer::Sha1_DetailedSlice(b, &hb);
    EXPECT_EQ(ha.result(), hb.result());
    // The parts are joined without separators: "G28", "M84", then 1.25, 0 and 0 for the offsets.
    // Changing the order or the number format changes the digest of each profile that has such
    // values.
    EXPECT_EQ(ha.result(), QCryptographicHash::hash("G28M841.2500", QCryptographicHash::Sha1));
}

TEST(DetailedProfileRows, MapsListsAndDigests)
{
    TestDatabase t("detailed-maps");
    ASSERT_TRUE(t.ok);
    DAODetailedProfileData r;
    qlonglong one = -1, two = -1;
    ASSERT_EQ(DAODetailedSlicer::SaveProfile_DetailedSlice(t.db(), r, 4, one), 0);
    ASSERT_EQ(DAODetailedSlicer::SaveProfile_DetailedSlice(t.db(), r, 4, two), 0);
    // The rows are out of order and mixed with one of the second profile, so the result 10, 20, 30
    // shows both the sorting and the filter by profile.
    ASSERT_TRUE(exec(t.db(), QString("INSERT INTO mapdetailedslicertoslicer (FK_detailedslicerprofile, FK_slicer) "
                                     "VALUES (%1, 30), (%1, 10), (%2, 5), (%1, 20)").arg(one).arg(two)));
    // The 99 must vanish: this load replaces the contents of the list. For a profile without rows
    // it therefore leaves an empty list and still returns 0.
    QList<qlonglong> ranges = {99};
    ASSERT_EQ(DAODetailedSlicer::LoadProfile_MapDetailedSlice(t.db(), one, ranges), 0);
    EXPECT_EQ(ranges, QList<qlonglong>({10, 20, 30}));
    ASSERT_EQ(DAODetailedSlicer::LoadProfile_MapDetailedSlice(t.db(), 77, ranges), 0);
    EXPECT_TRUE(ranges.isEmpty());

    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData("x");
    ASSERT_EQ(DAODetailedSlicer::UpdateProfile_DetailedSlice(t.db(), two, &h), 0);
    // The starting text shows that the load writes its output even for NULL. A missing profile
    // gives the same 0 and empty text, so the caller cannot tell the two apart from this call.
    QString digest = "stale";
    ASSERT_EQ(DAODetailedSlicer::LoadSha1(t.db(), two, digest), 0);
    EXPECT_EQ(digest, QString::fromLatin1(h.result().toHex()));
    ASSERT_EQ(DAODetailedSlicer::LoadSha1(t.db(), one, digest), 0);
    EXPECT_EQ(digest, ""); // NULL
    ASSERT_EQ(DAODetailedSlicer::LoadSha1(t.db(), 77, digest), 0);
    EXPECT_EQ(digest, "");

    // LoadAll appends, unlike the map load above. Both lists start with one element so that an
    // index keeps pointing at a key and its own digest; the profile without a digest adds an empty
    // text to hold its place.
    QList<qlonglong> keys = {1};
    QStringList sums = {"first"};
    ASSERT_EQ(DAODetailedSlicer::LoadAll(t.db(), 4, keys, sums), 0);
    EXPECT_EQ(keys, QList<qlonglong>({1, one, two}));
    EXPECT_EQ(sums, QStringList({"first", "", digest = QString::fromLatin1(h.result().toHex())}));
    ASSERT_EQ(DAODetailedSlicer::LoadAll(t.db(), 5, keys, sums), 0);
    EXPECT_EQ(keys.size(), 3);

    // Here a missing profile returns 0 and leaves the output alone, so a caller has to preset the
    // variable to a value it can recognise.
    qlonglong printer = 42;
    ASSERT_EQ(DAODetailedSlicer::LoadParentPrinterConf(t.db(), one, printer), 0);
    EXPECT_EQ(printer, 4);
    printer = 42;
    ASSERT_EQ(DAODetailedSlicer::LoadParentPrinterConf(t.db(), 77, printer), 0);
    EXPECT_EQ(printer, 42);
}

TEST(AdaptiveProfileRows, ProfilesRoundTripWithTheirDigest)
{
    struct Case {
        const char* what;
        int top, bottom;
    };
    const Case cases[] = {{"both kinds", 2, 1}, {"no bottom range", 2, 0}, {"no top range", 0, 2}, {"none", 0, 0}};
    // Each case opens a new database, which is why the queries below can read the profile table
    // without a WHERE clause: it holds one row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDatabase t("adaptive-round");
        ASSERT_TRUE(t.ok);
        DAOAdaptiveRanges top, bottom;
        // With i = 1 this gives a range from 10 to 20 with height 0.15, so the last top range
        // differs from the first in each value checked later.
        for (int i = 0; i < c.top; ++i)
            top.push_back(range(AdaptiveTopRange, 10 * i, 10 * i + 10, 0.1 + 0.05 * i));
        for (int i = 0; i < c.bottom; ++i)
            bottom.push_back(range(AdaptiveBottomRange, 50 + i, 60 + i, 0.3));
        QCryptographicHash onSave(QCryptographicHash::Sha1);
        qlonglong key = -1;
        ASSERT_EQ(DAOAdaptiveSlicer::SaveProfile_AdaptiveSlice(t.db(), profile("p"), top, bottom, key, &onSave), 0);
        // The save writes the new profile key into the caller's ranges, so both lists have to be
        // modifiable variables.
        for (const auto* list : {&top, &bottom}) {
            for (const DAOAdaptiveRangeData& r : *list) {
                EXPECT_EQ(r.FK_adaptativeslicerprofile, key);
                EXPECT_EQ(r.PK, 1000 + int(r.from)); // the caller's PK stays
            }
        }
        EXPECT_EQ(scalar(t.db(), "SELECT SHA1 FROM adaptativesliceprofile").toString(),
                  QString::fromLatin1(onSave.result().toHex()));
        EXPECT_EQ(scalar(t.db(), "SELECT PK_firstlayer_quickprofile FROM adaptativesliceprofile").toLongLong(), -1);

        DAOAdaptiveProfileData loaded;
        DAOAdaptiveRanges loadedTop, loadedBottom;
        bool found = false;
        QCryptographicHash onLoad(QCryptographicHash::Sha1);
        ASSERT_EQ(DAOAdaptiveSlicer::LoadProfile_AdaptiveSlice(t.db(), key, loaded, loadedTop, loadedBottom, found,
                                                               &onLoad), 0);
        EXPECT_TRUE(found);
        // The digest comes back in two ways: onLoad is fed during the load, and loaded.sha1 is the
        // text stored in the row. Both must equal the one from the save, so the values have to
        // print the same after their trip through the database.
        EXPECT_EQ(onLoad.result().toHex(), onSave.result().toHex());
        EXPECT_EQ(loaded.sha1, QString::fromLatin1(onSave.result().toHex()));
        EXPECT_EQ(loaded.PK_firstlayer_quickprofile, -1);
        EXPECT_EQ(loaded.PK, key);
        ASSERT_EQ(int(loadedTop.size()), c.top);
        ASSERT_EQ(int(loadedBottom.size()), c.bottom);
        for (const DAOAdaptiveRangeData& r : loadedBottom)
            EXPECT_EQ(r.type, AdaptiveBottomRange);
        if (c.top) {
            EXPECT_DOUBLE_EQ(loadedTop.back().layerHeight, top.back().layerHeight);
        }
    }
}

TEST(AdaptiveProfileRows, OnlyTheRangesValuesEnterTheDigest)
{
    auto digest = [](const DAOAdaptiveRanges& top, const DAOAdaptiveRanges& bottom) {
        QCryptographicHash h(QCryptographicHash::Sha1);
        DAOAdaptiveSlicer::Sha1_AdaptiveRanges(top, bottom, &h);
        return h.result();
    };
    const DAOAdaptiveRanges top = {range(0, 0, 10, 0.1)}, bottom = {range(1, 60, 90, 0.3)};
    // The two literals join into one text. "00100.1" is type 0, from 0, to 10 and height 0.1;
    // "160900.3" is type 1, from 60, to 90 and height 0.3. Top ranges go first.
    EXPECT_EQ(digest(top, bottom), QCryptographicHash::hash("00100.1" "160900.3", QCryptographicHash::Sha1));
    DAOAdaptiveRanges otherQuick = top;
    otherQuick[0].FK_quickslicerprofile = 99;
    otherQuick[0].PK = 5;
    EXPECT_EQ(digest(otherQuick, bottom), digest(top, bottom));
    struct Change {
        const char* what;
        void (*apply)(DAOAdaptiveRangeData&);
    };
    const Change changes[] = {
        {"angle", [](DAOAdaptiveRangeData& r) { r.to = 11; }},
        {"height", [](DAOAdaptiveRangeData& r) { r.layerHeight = 0.15; }},
        {"kind", [](DAOAdaptiveRangeData& r) { r.type = 1; }},
    };
    // Each change works on a fresh copy of the top list, so one value at a time differs from the
    // reference digest.
    for (const Change& c : changes) {
        DAOAdaptiveRanges changed = top;
        c.apply(changed[0]);
        EXPECT_NE(digest(changed, bottom), digest(top, bottom)) << c.what;
    }
}

TEST(AdaptiveProfileRows, DatesListsAndMissingRows)
{
    TimeZone plusOne("TEST-1");
    TestDatabase t("adaptive-rows");
    ASSERT_TRUE(t.ok);
    qlonglong a = -1, b = -1;
    DAOAdaptiveProfileData p = profile("first");
    p.PK_firstlayer_quickprofile = 12;
    ASSERT_EQ(DAOAdaptiveSlicer::InsertAdaptiveProfile(t.db(), p, a), 0);
    ASSERT_EQ(DAOAdaptiveSlicer::InsertAdaptiveProfile(t.db(), profile("second"), b), 0);
    // The insert stores the date text unchanged and the load does the shift to local time. PK = 1
    // is the first row of the new table.
    EXPECT_EQ(scalar(t.db(), "SELECT Date FROM adaptativesliceprofile WHERE PK = 1").toString(),
              "15.12.2026 10:00:00.000");
    DAOAdaptiveProfileData loaded;
    bool found = false;
    ASSERT_EQ(DAOAdaptiveSlicer::LoadAdaptiveProfile(t.db(), a, loaded, found), 0);
    EXPECT_EQ(loaded.date, "15.12.2026 11:00:00.000");
    EXPECT_EQ(loaded.PK_firstlayer_quickprofile, 12);
    EXPECT_EQ(loaded.description, "about first");

    // These profiles were inserted without their ranges and without a hash, so their digests come
    // back as empty texts behind the element already in the list.
    QVector<qlonglong> keys = {9};
    QStringList sums = {"kept"};
    ASSERT_EQ(DAOAdaptiveSlicer::LoadAll(t.db(), 4, keys, sums), 0);
    EXPECT_EQ(keys, QVector<qlonglong>({9, a, b}));
    EXPECT_EQ(sums, QStringList({"kept", "", ""}));

    DAOLog::Capture capture;
    DAOAdaptiveRanges top, bottom;
    EXPECT_EQ(DAOAdaptiveSlicer::LoadProfile_AdaptiveSlice(t.db(), 77, loaded, top, bottom, found, nullptr), -1);
    EXPECT_FALSE(found);
    EXPECT_EQ(capture.text().count('\n'), 3);

    // loading into lists that already hold ranges appends after them
    top = {range(0, 1, 2, 0.2)};
    ASSERT_TRUE(exec(t.db(), QString("INSERT INTO adaptativesliceprofilerange (FK_adaptativeslicerprofile, Type, "
                                     "_From, _To, LayerHeight, FK_printer, FK_printerconf, FK_quicksliceprofile) "
                                     "VALUES (%1, 0, 5, 6, 0.25, 3, 4, 7)").arg(a)));
    bool any = false;
    ASSERT_EQ(DAOAdaptiveSlicer::LoadAdaptiveRanges(t.db(), a, top, bottom, any), 0);
    EXPECT_TRUE(any);
    // The inserted row has type 0 and so lands in the top list, behind the range from 1 to 2.
    ASSERT_EQ(top.size(), 2u);
    EXPECT_DOUBLE_EQ(top[1].from, 5);
}

TEST(AdaptiveProfileRows, SchemaTables)
{
    TestDatabase t("adaptive-schema");
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(columns(t.db(), "adaptativesliceprofile"),
              QStringList({"PK", "FK_printer", "FK_printerconf", "Name", "Description", "Date", "SHA1",
                           "PK_firstlayer_quickprofile"}));
    EXPECT_EQ(columns(t.db(), "adaptativesliceprofilerange"),
              QStringList({"PK", "FK_adaptativeslicerprofile", "Type", "_From", "_To", "LayerHeight", "FK_printer",
                           "FK_printerconf", "FK_quicksliceprofile"}));
    const QStringList detailed = columns(t.db(), "detailedslicerprofile");
    // For this table just the last three columns are pinned; the other lists here are compared
    // whole, including the order of the columns.
    EXPECT_EQ(detailed.mid(detailed.size() - 3), QStringList({"homeOffsetX", "homeOffsetY", "homeOffsetZ"}));
    EXPECT_EQ(columns(t.db(), "mapdetailedslicertoslicer"),
              QStringList({"PK", "FK_detailedslicerprofile", "FK_slicer"}));
    EXPECT_EQ(columns(t.db(), "mapdefaultextruder"), QStringList({"PK", "FK_detailedprofile", "FK_gcodeconf"}));
}
