// Statistics entries, their profile links and the project links.
#include <gtest/gtest.h>

#include <QDateTime>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

#include "store/DAOLog.h"
#include "store/DAOStats.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;
using Stats = DAOStats;

namespace {

// Saves statistics entries into scratch databases, reads them back and checks values, write order,
// transactions, timestamps and failure lines. sampleEntry() supplies the data and
// expectSameEntry() compares it field by field, while temporary triggers record or refuse inserts
// inside the database. DAOLog::Capture collects what the data-access code reports, and an empty
// capture is part of the success checks in several tests. FixedClock replaces the clock that
// DAOStats shares across the process, so it must be gone before a test expects real time.
Stats::StatMetric metric(const QString& m, const QString& u, const QString& v)
{
    return {m, u, v};
}

// Two slices, each with two totals and two extruders of three rows; awkward texts included.
Stats::StatEntry sampleEntry()
{
    Stats::StatEntry e;
    e.logs = "Run time on: today\nsecond line";
    // The blanks around "padded" and "7" and the empty unit must survive storage, so nothing on
    // the way may trim or skip them.
    e.core = {metric("Total XY Distance:", "mm", "1234.5"), metric(" padded ", "", "  7 ")};
    e.project = {metric("Total Time", "Days/Hours/Minutes/Seconds", "0/1/2/3")};
    for (int s = 0; s < 2; ++s) {
        Stats::StatSlice slice;
        slice.slice = QString("Slice %1").arg(s);
        slice.totals = {metric("Write Time", "second", QString::number(s)), metric("Write Volume", "mm3", "2.5")};
        for (int x = 0; x < 2; ++x) {
            Stats::StatExtruder extruder;
            extruder.name = QString("T%1").arg(x);
            // The value encodes slice.extruder.row, which makes each detail row unique. "1.1.2" is
            // the very last one, and the rollback test selects it by this text, so changing the
            // scheme would disarm its trigger.
            for (int r = 0; r < 3; ++r)
                extruder.metrics.append(metric(QString("row %1:").arg(r), "mm", QString("%1.%2.%3").arg(s).arg(x).arg(r)));
            slice.extruders.append(extruder);
        }
        e.slices.append(slice);
    }
    return e;
}

// Equal sizes are asserted first because the loop indexes both lists. A failed ASSERT leaves only
// this helper; the calling test carries on.
void expectSameMetrics(const QVector<Stats::StatMetric>& a, const QVector<Stats::StatMetric>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].metric, b[i].metric);
        EXPECT_EQ(a[i].unit, b[i].unit);
        EXPECT_EQ(a[i].value, b[i].value);
    }
}

// Compares from the outside in, asserting the length of each nested list before indexing it, so
// that a missing slice or extruder is reported instead of read out of bounds.
void expectSameEntry(const Stats::StatEntry& a, const Stats::StatEntry& b)
{
    EXPECT_EQ(a.logs, b.logs);
    expectSameMetrics(a.core, b.core);
    expectSameMetrics(a.project, b.project);
    ASSERT_EQ(a.slices.size(), b.slices.size());
    for (int s = 0; s < a.slices.size(); ++s) {
        EXPECT_EQ(a.slices[s].slice, b.slices[s].slice);
        expectSameMetrics(a.slices[s].totals, b.slices[s].totals);
        ASSERT_EQ(a.slices[s].extruders.size(), b.slices[s].extruders.size());
        for (int x = 0; x < a.slices[s].extruders.size(); ++x) {
            EXPECT_EQ(a.slices[s].extruders[x].name, b.slices[s].extruders[x].name);
            expectSameMetrics(a.slices[s].extruders[x].metrics, b.slices[s].extruders[x].metrics);
        }
    }
}

// Logs every insert into the four slice tables, in order, into a temp table.
void logSliceInserts(QSqlDatabase* db)
{
    // The growing n preserves the order of inserts across tables. Temporary objects belong to this
    // connection, so the code under test has to run on the same one.
    ASSERT_TRUE(exec(db, "CREATE TEMP TABLE inserts(n INTEGER PRIMARY KEY AUTOINCREMENT, what TEXT)"));
    for (const char* table : {"statsliceentry", "statstotalsliceentries", "statsextruderssliceentries",
                              "statsextrudersdetailedentries"})
        ASSERT_TRUE(exec(db, QString("CREATE TEMP TRIGGER log_%1 AFTER INSERT ON %1 BEGIN "
                                     "INSERT INTO inserts(what) VALUES ('%1'); END")
                                 .arg(table)));
}

QString insertOrder(QSqlDatabase* db)
{
    // consecutive inserts into one table collapse into "<table>*<count>"
    QSqlQuery q(*db);
    q.exec("SELECT what FROM inserts ORDER BY n");
    QStringList runs;
    QString last;
    int count = 0;
    while (q.next()) {
        const QString what = q.value(0).toString();
        // A run is closed when the table name changes; the count test keeps the first row from
        // closing an empty run. The rows a, a, b become "a*2 b*1".
        if (what != last && count > 0) {
            runs << QString("%1*%2").arg(last).arg(count);
            count = 0;
        }
        last = what;
        ++count;
    }
    // The last run has no following row to close it, so it is added here. With no rows at all the
    // result is an empty string.
    if (count > 0)
        runs << QString("%1*%2").arg(last).arg(count);
    return runs.join(' ');
}

int sliceRows(QSqlDatabase* db)
{
    // Counts cannot be negative, so a sum of 0 proves that all four tables are empty.
    return scalar(db, "SELECT (SELECT count(*) FROM statsliceentry) + (SELECT count(*) FROM statstotalsliceentries) + "
                      "(SELECT count(*) FROM statsextruderssliceentries) + "
                      "(SELECT count(*) FROM statsextrudersdetailedentries)")
        .toInt();
}

// Holds the DAOStats clock at one moment for the lifetime of the object. The destructor installs
// an empty function, after which real time is used again; it does not bring back an earlier fixed
// clock, so two of these must not be nested.
class FixedClock
{
public:
    explicit FixedClock(const QDateTime& moment) { DAOStats::setClock([moment] { return moment; }); }
    ~FixedClock() { DAOStats::setClock({}); }
};

} // namespace

TEST(StatsStore, AnEntryRoundTripsAndItsSliceRowsGoInPhases)
{
    TestDatabase t("stats-roundtrip");
    ASSERT_TRUE(t.ok);
    // The triggers must exist before the save, or its inserts go unrecorded.
    logSliceInserts(t.db());
    const Stats::StatEntry saved = sampleEntry();
    qulonglong entryKey = 0, linkKey = 0;
    DAOLog::Capture out;
    ASSERT_EQ(Stats::SaveStats_QuickSlice(t.db(), 7, saved, linkKey, entryKey), 0);
    EXPECT_GT(linkKey, 0u);
    // Both slice rows come first, then the 2 x 2 totals, then each of the four extruders directly
    // followed by its three detail rows. Writing slice by slice would give a different string.
    EXPECT_EQ(insertOrder(t.db()), "statsliceentry*2 statstotalsliceentries*4 statsextruderssliceentries*1 "
                                   "statsextrudersdetailedentries*3 statsextruderssliceentries*1 "
                                   "statsextrudersdetailedentries*3 statsextruderssliceentries*1 "
                                   "statsextrudersdetailedentries*3 statsextruderssliceentries*1 "
                                   "statsextrudersdetailedentries*3");
    // The entry row stores the names of its two metric tables, and loading depends on them.
    EXPECT_EQ(scalar(t.db(), "SELECT coretable || '/' || projecttable FROM statentry").toString(), "statcore/statproject");

    Stats::StatEntry loaded;
    ASSERT_EQ(Stats::LoadStats_Entry(t.db(), entryKey, loaded), 0);
    expectSameEntry(loaded, saved);

    // a default entry
    qulonglong emptyKey = 0;
    // An entry with no texts, metrics or slices must also save and load, giving empty lists rather
    // than an error.
    ASSERT_EQ(Stats::SaveStats_Entry(t.db(), Stats::StatEntry(), emptyKey), 0);
    Stats::StatEntry empty;
    ASSERT_EQ(Stats::LoadStats_Entry(t.db(), emptyKey, empty), 0);
    expectSameEntry(empty, Stats::StatEntry());
    // The capture has been open since before the first save, so this covers every save and load in
    // the test.
    EXPECT_EQ(out.text(), "");
}

TEST(StatsStore, AFailedDetailRowRollsBackOnlyItsOwnTransaction)
{
    // the last extruder detail row of the last slice aborts
    const char* trigger = "CREATE TEMP TRIGGER f BEFORE INSERT ON statsextrudersdetailedentries WHEN "
                          "NEW.value = '1.1.2' BEGIN SELECT RAISE(ABORT, 'refused'); END";
    {
        TestDatabase t("stats-own-transaction");
        ASSERT_TRUE(t.ok);
        ASSERT_TRUE(exec(t.db(), trigger));
        qulonglong entryKey = 0;
        DAOLog::Capture out;
        // By the time the trigger refuses the last detail row, 2 slices, 4 totals, 4 extruders and
        // 11 details have been inserted. The check for 0 slice rows shows that these 21 are
        // undone.
        EXPECT_EQ(Stats::SaveStats_Entry(t.db(), sampleEntry(), entryKey), -1);
        EXPECT_EQ(sliceRows(t.db()), 0);
        // The entry row lies outside the transaction around the slice rows, so it remains after
        // the failure. A caller who wants all or nothing must open a transaction of its own, as
        // the next block does.
        EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM statentry").toInt(), 1);
        const QStringList lines = out.text().split('\n');
        // Four lines, each ending in a newline, split into five parts, the last one empty.
        ASSERT_EQ(lines.size(), 5);
        EXPECT_EQ(lines[0], "Save_SliceEntries Problem @ insert ");
        EXPECT_TRUE(lines[1].startsWith("INSERT INTO statsextrudersdetailedentries"));
        // The message raised by the trigger reaches the log as the database's own error text.
        EXPECT_EQ(lines[2], "refused");
        // the connection is back in automatic-commit mode: a new transaction opens
        EXPECT_TRUE(t.db()->transaction());
        // Ends the transaction that the check above has just opened.
        t.db()->rollback();
    }
    {
        TestDatabase t("stats-caller-transaction");
        ASSERT_TRUE(t.ok);
        ASSERT_TRUE(exec(t.db(), trigger));
        // SQLite does not nest transactions, so the save has to notice this one and work inside it
        // without committing or rolling back.
        ASSERT_TRUE(t.db()->transaction());
        qulonglong entryKey = 0;
        DAOLog::Capture out;
        EXPECT_EQ(Stats::SaveStats_Entry(t.db(), sampleEntry(), entryKey), -1);
        // still the caller's transaction: a second one cannot open, and its rollback removes all
        EXPECT_FALSE(t.db()->transaction());
        ASSERT_TRUE(t.db()->rollback());
        EXPECT_EQ(sliceRows(t.db()), 0);
        // Here the entry row goes as well, unlike the 1 left in the first block, because it was
        // written inside the caller's transaction.
        EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM statentry").toInt(), 0);
    }
    {
        // a successful save inside a caller's transaction commits nothing either
        TestDatabase t("stats-caller-success");
        ASSERT_TRUE(t.ok);
        ASSERT_TRUE(t.db()->transaction());
        qulonglong entryKey = 0, linkKey = 0;
        // Had the save committed on its own, the rollback below could not remove the slice rows
        // and the profile link.
        ASSERT_EQ(Stats::SaveStats_DetailedSlice(t.db(), 3, sampleEntry(), linkKey, entryKey), 0);
        ASSERT_TRUE(t.db()->rollback());
        EXPECT_EQ(sliceRows(t.db()), 0);
        EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM mapdetailslicertostats").toInt(), 0);
    }
}

TEST(StatsStore, MomentsAreIsoUtcUnderAnyZone)
{
    const QDateTime moment(QDate(2019, 3, 14), QTime(10, 5, 7), Qt::UTC);
    // In these POSIX zone strings the sign is the offset west of UTC, so "JST-9" is nine hours
    // ahead and "NPT-5:45" tests an offset that is not a whole hour. On the chosen day the EST5EDT
    // rule is already in daylight time, as it starts on the second Sunday of March.
    for (const char* tz : {"UTC0", "JST-9", "EST5EDT,M3.2.0,M11.1.0", "NPT-5:45"}) {
        SCOPED_TRACE(tz);
        const char* old = std::getenv("TZ");
        // The text is copied because setenv may invalidate the pointer from getenv. Afterwards the
        // old pointer serves only to tell whether TZ was set at all.
        const std::string previous = old ? old : "";
        ::setenv("TZ", tz, 1);
        ::tzset();
        {
            // the clock hands the moment in local time, as a local clock would
            FixedClock clock(moment.toLocalTime());
            TestDatabase t("stats-moment");
            ASSERT_TRUE(t.ok);
            qulonglong entryKey = 0, linkKey = 0;
            ASSERT_EQ(Stats::SaveStats_QuickSlice(t.db(), 1, {}, linkKey, entryKey), 0);
            // Under "JST-9" the clock delivers 19:05:07 local time, yet the stored text must be
            // 10:05:07 with a Z. Formatting without converting to UTC would fail here.
            EXPECT_EQ(scalar(t.db(), "SELECT datetime FROM mapquickslicertostats").toString(), "2019-03-14T10:05:07Z");
        }
        // The fixed clock ended with the block above, so this reads real time while the zone under
        // test is still active.
        const QString now = DAOStats::now();
        EXPECT_TRUE(now.endsWith('Z')) << now.toStdString();
        // Allows five seconds between the two clock readings. A result in local time marked with Z
        // would be off by hours in every zone here except UTC.
        EXPECT_LE(std::abs(QDateTime::fromString(now, Qt::ISODate).secsTo(QDateTime::currentDateTimeUtc())), 5);
        // A variable that was unset is removed again rather than set to an empty text, so later
        // tests see the environment as it was.
        if (old)
            ::setenv("TZ", previous.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
}

TEST(StatsStore, ProjectLinksWriteNothingQuickThenDetailedAndListBack)
{
    TestDatabase t("stats-project");
    ASSERT_TRUE(t.ok);
    FixedClock clock(QDateTime(QDate(2019, 3, 14), QTime(10, 5, 7), Qt::UTC));
    DAOLog::Capture out;
    // With both flags false the keys 5 and 6 are ignored, and doing nothing counts as success.
    ASSERT_EQ(Stats::SaveStats_Project(t.db(), 1, false, 5, false, 6), 0);
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM mapprojecttomapquickstats").toInt()
                  + scalar(t.db(), "SELECT count(*) FROM mapprojecttomapdetailedstats").toInt(),
              0);

    qulonglong quickEntry = 0, quickLink = 0, detailedEntry = 0, detailedLink = 0;
    ASSERT_EQ(Stats::SaveStats_QuickSlice(t.db(), 11, sampleEntry(), quickLink, quickEntry), 0);
    ASSERT_EQ(Stats::SaveStats_DetailedSlice(t.db(), 12, Stats::StatEntry(), detailedLink, detailedEntry), 0);
    // The order log is created only now, so it holds just the project links written by the next
    // call.
    ASSERT_TRUE(exec(t.db(), "CREATE TEMP TABLE order_log(what TEXT)"));
    ASSERT_TRUE(exec(t.db(), "CREATE TEMP TRIGGER q AFTER INSERT ON mapprojecttomapquickstats BEGIN "
                             "INSERT INTO order_log VALUES ('quick'); END"));
    ASSERT_TRUE(exec(t.db(), "CREATE TEMP TRIGGER d AFTER INSERT ON mapprojecttomapdetailedstats BEGIN "
                             "INSERT INTO order_log VALUES ('detailed'); END"));
    // A project links to the profile link rows, not to the entries themselves, hence quickLink and
    // detailedLink rather than the entry keys.
    ASSERT_EQ(Stats::SaveStats_Project(t.db(), 1, true, quickLink, true, detailedLink), 0);
    EXPECT_EQ(scalar(t.db(), "SELECT group_concat(what) FROM order_log").toString(), "quick,detailed");
    EXPECT_EQ(scalar(t.db(), "SELECT datetime FROM mapprojecttomapdetailedstats").toString(), "2019-03-14T10:05:07Z");

    QVector<Stats::StatLink> quick, detailed;
    ASSERT_EQ(Stats::LoadStats_Project(t.db(), 1, quick, detailed), 0);
    ASSERT_EQ(quick.size(), 1);
    ASSERT_EQ(detailed.size(), 1);
    // Loading follows project link to profile link to entry, so the key found here is the entry's
    // own. The cast bridges the unsigned key from the save and the signed field.
    EXPECT_EQ(quick[0].fk_statentry, static_cast<qlonglong>(quickEntry));
    EXPECT_EQ(detailed[0].fk_statentry, static_cast<qlonglong>(detailedEntry));
    EXPECT_EQ(quick[0].datetime, "2019-03-14T10:05:07Z");

    QVector<Stats::StatEntry> quickEntries, detailedEntries;
    ASSERT_EQ(Stats::LoadStats_ProjectEntries(t.db(), 1, quickEntries, detailedEntries), 0);
    ASSERT_EQ(quickEntries.size(), 1);
    expectSameEntry(quickEntries[0], sampleEntry());
    EXPECT_EQ(detailedEntries.size(), 1);
    EXPECT_EQ(out.text(), "");
}

TEST(StatsStore, ProfileEntriesGoOnOverAMissingEntry)
{
    TestDatabase t("stats-profile-entries");
    ASSERT_TRUE(t.ok);
    qulonglong entryKey = 0, linkKey = 0;
    ASSERT_EQ(Stats::SaveStats_QuickSlice(t.db(), 4, sampleEntry(), linkKey, entryKey), 0);
    // Adds a link to an entry that does not exist, between two valid ones, so that loading meets
    // the gap in the middle.
    ASSERT_TRUE(exec(t.db(), "INSERT INTO mapquickslicertostats(FK_quickslicerprofile, FK_statentry, datetime) "
                             "VALUES (4, 999, 'x')"));
    ASSERT_EQ(Stats::SaveStats_QuickSlice(t.db(), 4, Stats::StatEntry(), linkKey, entryKey), 0);
    // The list starts with one element to show that loading appends and keeps what is already
    // there.
    QVector<Stats::StatEntry> entries(1);
    ASSERT_EQ(Stats::LoadStats_QuickSliceEntries(t.db(), 4, entries), 0);
    // One element from before plus one for each of the three links. The missing entry 999 keeps
    // its place at index 2 as an empty entry, so entries stay in step with their links, and the
    // call still returns 0.
    ASSERT_EQ(entries.size(), 4);
    expectSameEntry(entries[1], sampleEntry());
    expectSameEntry(entries[2], Stats::StatEntry());
    QVector<Stats::StatLink> links;
    ASSERT_EQ(Stats::LoadStats_QuickSlice(t.db(), 4, links), 0);
    ASSERT_EQ(links.size(), 3);
    // The plain link list shows the stored row as it is: the key without an entry and a datetime
    // text that is not a date.
    EXPECT_EQ(links[1].fk_statentry, 999);
    EXPECT_EQ(links[1].datetime, "x");
    QVector<Stats::StatEntry> none;
    // Profile 4 has only quick links. The same number among the detailed profiles finds nothing,
    // and an empty result is a success.
    ASSERT_EQ(Stats::LoadStats_DetailedSliceEntries(t.db(), 4, none), 0);
    EXPECT_TRUE(none.isEmpty());
}

TEST(StatsStore, AStoredTableNameOtherThanTheMetricTablesRunsNothing)
{
    TestDatabase t("stats-table-name");
    ASSERT_TRUE(t.ok);
    qulonglong entryKey = 0;
    ASSERT_EQ(Stats::SaveStats_Entry(t.db(), sampleEntry(), entryKey), 0);
    // Replaces the stored table name with text that would carry a second statement if it were
    // pasted into a query.
    ASSERT_TRUE(exec(t.db(), "UPDATE statentry SET coretable = 'statcore; DROP TABLE statentry'"));
    Stats::StatEntry loaded;
    DAOLog::Capture out;
    // The load must refuse a name that is not one of the metric tables instead of building a
    // select from it.
    EXPECT_EQ(Stats::LoadStats_Entry(t.db(), entryKey, loaded), -1);
    EXPECT_EQ(out.text(), "Load_EntryBases Problem @ select \n");
    EXPECT_TRUE(loaded.core.isEmpty());
    EXPECT_EQ(loaded.slices.size(), 2); // read before the table name
    // The table still exists with its single row, so the DROP in the name was not executed.
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM statentry").toInt(), 1);
}

TEST(StatsStore, FailuresWriteTheirTagLines)
{
    // Each case breaks the database with one statement, runs one operation and names the exact
    // line it must log. The number at the end of most lines is the step that failed: saving a
    // quick slice without its link table reports 1, as the entry insert before it succeeded.
    struct Case
    {
        const char* statement; // makes the operation fail
        std::function<int(QSqlDatabase*)> run;
        QString line;
    } cases[] = {
        {"DROP TABLE statentry",
         [](QSqlDatabase* db) { qulonglong e = 0; return Stats::SaveStats_Entry(db, {}, e); },
         "SaveStats_EntryProblem @ insert 0"},
        {"DROP TABLE mapquickslicertostats",
         [](QSqlDatabase* db) { qulonglong e = 0, l = 0; return Stats::SaveStats_QuickSlice(db, 1, {}, l, e); },
         "SaveStats_QuickSliceProblem @ insert 1"},
        {"DROP TABLE mapdetailslicertostats",
         [](QSqlDatabase* db) { qulonglong e = 0, l = 0; return Stats::SaveStats_DetailedSlice(db, 1, {}, l, e); },
         "SaveStats_DetailedSliceProblem @ insert 1"},
        {"DROP TABLE statcore",
         [](QSqlDatabase* db) { return Stats::Save_EntryBases(db, "statcore", 1, {metric("a", "b", "c")}); },
         "Save_EntryBases Problem @ insert "},
        {"DROP TABLE mapprojecttomapquickstats",
         [](QSqlDatabase* db) { return Stats::SaveStats_Project(db, 1, true, 2, true, 3); },
         "SaveStats_Project Problem @ insert 0 "},
        {"DROP TABLE mapprojecttomapdetailedstats",
         [](QSqlDatabase* db) { return Stats::SaveStats_Project(db, 1, true, 2, true, 3); },
         "SaveStats_Project Problem @ insert 1 "},
        {"DROP TABLE statentry",
         [](QSqlDatabase* db) { Stats::StatEntry e; return Stats::LoadStats_Entry(db, 1, e); },
         "LoadStats_EntryProblem @ select 0"},
        {"DROP TABLE statsliceentry",
         [](QSqlDatabase* db) { QVector<Stats::StatSlice> s; return Stats::Load_SliceEntries(db, 1, s); },
         "Load_SliceEntries Problem @ select 0 "},
        {"DROP TABLE mapquickslicertostats",
         [](QSqlDatabase* db) { QVector<Stats::StatLink> l; return Stats::LoadStats_QuickSlice(db, 1, l); },
         "LoadStats_QuickSliceProblem @ select 0"},
        {"DROP TABLE mapdetailslicertostats",
         [](QSqlDatabase* db) { QVector<Stats::StatLink> l; return Stats::LoadStats_DetailedSlice(db, 1, l); },
         "LoadStats_DetailedSliceProblem @ select 0"},
        {"DROP TABLE mapprojecttomapquickstats",
         [](QSqlDatabase* db) { QVector<Stats::StatLink> q, d; return Stats::LoadStats_Project(db, 1, q, d); },
         "LoadStats_Project Problem @ select 0 "},
        {"DROP TABLE mapprojecttomapdetailedstats",
         [](QSqlDatabase* db) { QVector<Stats::StatLink> q, d; return Stats::LoadStats_Project(db, 1, q, d); },
         "LoadStats_Project Problem @ select 1 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // A new database for each case, because every case drops a table that other cases need.
        TestDatabase t("stats-failures");
        ASSERT_TRUE(t.ok);
        ASSERT_TRUE(exec(t.db(), c.statement));
        DAOLog::Capture out;
        EXPECT_EQ(c.run(t.db()), -1);
        // Exact equality also shows that the operation stops at its first failure: without the
        // quick link table the project save reports step 0 and nothing about the detailed link.
        // Blanks in the tags, trailing ones included, are part of the comparison.
        EXPECT_EQ(out.text(), c.line + "\n");
    }
}

TEST(StatsStore, SliceLoadFailuresAfterTheFirstSelect)
{
    struct Case
    {
        const char* drop;
        QString line;
    } cases[] = {{"statstotalsliceentries", "Load_SliceEntriesProblem @ select 1 "},
                 {"statsextruderssliceentries", "Load_SliceEntriesProblem @ select 2 "},
                 {"statsextrudersdetailedentries", "Load_SliceEntriesProblem @ select 3 "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drop);
        TestDatabase t("stats-slice-failures");
        ASSERT_TRUE(t.ok);
        qulonglong entryKey = 0;
        // The entry must be stored before the table is dropped, so that the first select finds
        // slices and the later selects are reached.
        ASSERT_EQ(Stats::SaveStats_Entry(t.db(), sampleEntry(), entryKey), 0);
        ASSERT_TRUE(exec(t.db(), QString("DROP TABLE %1").arg(c.drop)));
        // The one element put in beforehand tells kept content from newly loaded slices.
        QVector<Stats::StatSlice> slices(1);
        DAOLog::Capture out;
        EXPECT_EQ(Stats::Load_SliceEntries(t.db(), entryKey, slices), -1);
        EXPECT_EQ(out.text(), c.line + "\n");
        // All three failures hit while the first slice is being read, so no finished slice has
        // been appended and only the initial element remains.
        EXPECT_EQ(slices.size(), 1); // the slice in progress is dropped
    }
}
