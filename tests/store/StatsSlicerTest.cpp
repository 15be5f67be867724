// Stored slice statistics to and from a job's per-slice records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "store/DAOStatsSlicer.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;
using Stats = DAOStats;

namespace {

// The records a slicing job keeps for its statistics window.
struct Row
{
    std::string label, unit, value;
};
struct Group
{
    std::string name;
    // Six slots exist, but the conversion fills at most five of them.
    Row rows[6];
};
struct Record
{
    std::string label;
    std::vector<Group> groups;
    // All six slots are usable here; a seventh total is reported and dropped.
    Row timeRows[6];
};
struct Job
{
    std::vector<std::unique_ptr<Record>> sliceStatEntries;
};

// Builds a slice from counts: extruderRows has one number per extruder, so {6, 2} gives T0 six
// rows and T1 two. The slice's own name is left unset.
Stats::StatSlice slice(int totals, std::vector<int> extruderRows)
{
    Stats::StatSlice s;
    for (int j = 0; j < totals; ++j)
        s.totals.append({QString("total %1").arg(j), "s", QString::number(j)});
    for (size_t k = 0; k < extruderRows.size(); ++k) {
        Stats::StatExtruder e;
        e.name = QString("T%1").arg(k);
        // The value encodes its origin as extruder.row, so "1.4" is the fifth row of T1.
        for (int m = 0; m < extruderRows[k]; ++m)
            e.metrics.append({QString("row %1").arg(m), "mm", QString("%1.%2").arg(k).arg(m)});
        s.extruders.append(e);
    }
    return s;
}

} // namespace

TEST(StatsSlicer, RecordsHoldAtMostSixTotalsAndFiveRowsPerExtruder)
{
    Job job;
    DAOLog::Capture out;
    // The first slice exceeds both limits by one: its seventh total and the sixth row of T0 each
    // log a line. The surplus is dropped and the call still returns 0.
    ASSERT_EQ(SetSlicerFromStatSliceEntry({slice(7, {6, 2}), slice(0, {3})}, &job), 0);
    EXPECT_EQ(out.text(), "SetSlicerFromStatSliceEntry Unhandled case @ Total \n"
                          "SetSlicerFromStatSliceEntry Unhandled case @ extruder \n");
    ASSERT_EQ(job.sliceStatEntries.size(), 2u);
    const Record& first = *job.sliceStatEntries[0];
    EXPECT_EQ(first.label, "");
    EXPECT_EQ(first.timeRows[5].label, "total 5");
    ASSERT_EQ(first.groups.size(), 2u);
    EXPECT_EQ(first.groups[0].rows[4].value, "0.4");
    EXPECT_EQ(first.groups[0].rows[5].label, ""); // the sixth row is never filled
    EXPECT_EQ(first.groups[1].name, "T1");
    // a slice without totals keeps its extruder blocks and names
    const Record& second = *job.sliceStatEntries[1];
    EXPECT_EQ(second.timeRows[0].label, "");
    ASSERT_EQ(second.groups.size(), 1u);
    EXPECT_EQ(second.groups[0].name, "T0");
    EXPECT_EQ(second.groups[0].rows[2].label, "row 2");

    // An empty list is a success that creates no records.
    Job empty;
    ASSERT_EQ(SetSlicerFromStatSliceEntry({}, &empty), 0);
    EXPECT_TRUE(empty.sliceStatEntries.empty());
}

TEST(StatsSlicer, AJobsRecordsAreStoredAsSliceRows)
{
    TestDatabase t("stats-slicer");
    ASSERT_TRUE(t.ok);
    Job job;
    // These counts stay within both limits, so nothing is lost before the save.
    ASSERT_EQ(SetSlicerFromStatSliceEntry({slice(6, {5, 5}), slice(4, {})}, &job), 0);
    // A null job counts as success and stores nothing; the two rows loaded below all come from the
    // next call.
    EXPECT_EQ(SaveStats_SliceEntriesFromSlicer(t.db(), 3, static_cast<Job*>(nullptr)), 0);
    ASSERT_EQ(SaveStats_SliceEntriesFromSlicer(t.db(), 3, &job), 0);
    QVector<Stats::StatSlice> loaded;
    ASSERT_EQ(Stats::Load_SliceEntries(t.db(), 3, loaded), 0);
    ASSERT_EQ(loaded.size(), 2);
    // The stored names come from the position in the job, since the records were built from slices
    // without a name.
    EXPECT_EQ(loaded[0].slice, "Slice 0");
    EXPECT_EQ(loaded[1].slice, "Slice 1");
    ASSERT_EQ(loaded[0].totals.size(), 4); // the first four total rows
    EXPECT_EQ(loaded[0].totals[3].metric, "total 3");
    ASSERT_EQ(loaded[0].extruders.size(), 2);
    ASSERT_EQ(loaded[0].extruders[1].metrics.size(), 5);
    EXPECT_EQ(loaded[0].extruders[1].metrics[4].value, "1.4");
    // A slice without extruders is still stored and comes back with an empty list.
    EXPECT_TRUE(loaded[1].extruders.isEmpty());
}
