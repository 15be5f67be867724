/*
 * Checks how the slice tables of several instances are brought to common levels. Tables are filled
 * by height, the merger runs once and changes them in place, and the result is compared entry by
 * entry. Where one instance has a slice and another does not, the other gets an empty one, but
 * only up to its own top. Heights count as the same level when their integer micrometre keys are
 * equal.
 */
#include <gtest/gtest.h>

#include "slicing/ContinuousSliceMerger.h"
#include "slicing/JobSteps.h"
#include "slicing/StepsFixtures.h"

namespace {

struct Expected {
    double accZHeight;
    double zHeight;
    bool inserted;
};

// The size is asserted first, since the loop indexes the table by the expected rows. The tolerance
// is needed because thicknesses are differences: 0.3 - 0.2 is not exactly 0.1 in doubles.
void expectTable(const SliceTable& table, const std::vector<Expected>& expected)
{
    ASSERT_EQ(table.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(table[i]->accZHeight, expected[i].accZHeight, 1e-12);
        EXPECT_NEAR(table[i]->zHeight, expected[i].zHeight, 1e-12);
        EXPECT_EQ(table[i]->insertedByMerger, expected[i].inserted ? 1 : 0);
        if (expected[i].inserted) {
            EXPECT_EQ(table[i]->configuration, nullptr);
        }
    }
}

// The key is not rounded to the nearest micrometre: 200.9 still gives 200, and 200.91 gives 201.
TEST(ContinuousSliceMergerTest, LevelKeyCountsMicrometres)
{
    struct Case {
        double height;
        int64_t key;
    };
    const Case cases[] = {
        {0.2, 200},
        {0.2009, 200},    // still inside key 200
        {0.20091, 201},   // just above: next level
        {0.1 + 0.2, 300}, // 0.30000000000000004 stays with 0.3
        {0.3, 300},
        {0.0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContinuousSliceMerger::levelKey(c.height), c.key) << c.height;
}

TEST(ContinuousSliceMergerTest, InsertsEmptySlicesWhereOthersSlice)
{
    SlicerConfiguration configuration;
    auto job = makeStepsJob({1, 1}, &configuration);
    addSlicesAt(*job, 0, {0.2, 0.4, 0.6}, &configuration);
    addSlicesAt(*job, 1, {0.3, 0.6}, &configuration);
    // Kept to show that the merge moves the real slice from index 1 to 2 and does not replace it.
    SliceLayer* realA04 = job->slices[0][1];

    ContinuousSliceMerger(*job).run();

    // The inserted slice at 0.3 is 0.1 thick, the distance to the slice below it. The real slice
    // at 0.4 keeps its 0.2 and is not cut down to the gap that is left.
    expectTable(job->slices[0], {{0.2, 0.2, false}, {0.3, 0.1, true}, {0.4, 0.2, false},
                                 {0.6, 0.2, false}});
    expectTable(job->slices[1], {{0.2, 0.2, true}, {0.3, 0.3, false}, {0.4, 0.1, true},
                                 {0.6, 0.3, false}});
    EXPECT_EQ(job->slices[0][2], realA04);
}

TEST(ContinuousSliceMergerTest, SameLevelsInsertNothing)
{
    struct Case {
        std::vector<double> a, b;
        size_t sizeA, sizeB;
    };
    // In the third case only B grows: level 201 lies above the top of A, so A gets nothing there.
    const Case cases[] = {
        {{0.2, 0.4}, {0.2, 0.4}, 2, 2},       // identical heights
        {{0.2}, {0.2009}, 1, 1},              // key 200 both
        {{0.2}, {0.20091}, 1, 2},             // keys 200 and 201: B gets a slice at 0.2
        {{0.1, 0.1 + 0.2}, {0.1, 0.3}, 2, 2}, // accumulated 0.3 is the same level
    };
    for (const Case& c : cases) {
        SlicerConfiguration configuration;
        auto job = makeStepsJob({2}, &configuration);
        addSlicesAt(*job, 0, c.a, &configuration);
        addSlicesAt(*job, 1, c.b, &configuration);
        ContinuousSliceMerger(*job).run();
        EXPECT_EQ(job->slices[0].size(), c.sizeA);
        EXPECT_EQ(job->slices[1].size(), c.sizeB);
    }
}

TEST(ContinuousSliceMergerTest, ShortInstanceGetsNothingAboveItsTop)
{
    SlicerConfiguration configuration;
    auto job = makeStepsJob({1, 1, 1}, &configuration);
    addSlicesAt(*job, 0, {0.2, 0.4, 0.6, 0.8}, &configuration);
    addSlicesAt(*job, 1, {0.3}, &configuration);
    // instance 2 has no slices and must not block the merge

    ContinuousSliceMerger(*job).run();

    expectTable(job->slices[0], {{0.2, 0.2, false}, {0.3, 0.1, true}, {0.4, 0.2, false},
                                 {0.6, 0.2, false}, {0.8, 0.2, false}});
    // The top of this instance is 0.3, so the levels 0.4, 0.6 and 0.8 of instance 0 add nothing
    // here.
    expectTable(job->slices[1], {{0.2, 0.2, true}, {0.3, 0.3, false}});
    EXPECT_TRUE(job->slices[2].empty());
}

TEST(ContinuousSliceMergerTest, RaftTablesUntouchedAndEmptyJobEnds)
{
    SlicerConfiguration configuration;
    auto job = makeStepsJob({1, 1}, &configuration);
    addSlicesAt(*job, 0, {0.2, 0.4}, &configuration);
    addSlicesAt(*job, 1, {0.3}, &configuration);
    // Only instance 1 gets a raft slice. The part tables differ and are merged, while the raft
    // tables must keep their sizes of 0 and 1.
    SliceLayer* raft = job->makeSlice();
    raft->accZHeight = 0.1;
    job->raftSlices[1].push_back(raft);

    ContinuousSliceMerger(*job).run();
    ASSERT_EQ(job->raftSlices[1].size(), 1u);
    EXPECT_EQ(job->raftSlices[1][0], raft);
    EXPECT_TRUE(job->raftSlices[0].empty());

    // With no tables there is no level to start from, and the run must still return.
    Slicer empty;
    ContinuousSliceMerger(empty).run();
    EXPECT_TRUE(empty.slices.empty());
}

} // namespace
