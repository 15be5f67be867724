#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "slicing/gcode/FirstLayerSettings.h"
#include "slicing/QuickSlicer.h"
#include "slicing/SliceLayer.h"
#include "slicing/Slicer.h"
#include "support/LogCapture.h"
#include "tests/slicing/JobFixtures.h"

using namespace jobfixtures;

namespace {

struct Range {
    double from, to, inc; // mm
};

struct AllocationCase {
    const char* name;
    double meshHeightMm;
    std::vector<Range> ranges;
    size_t count;
    double firstTop; // mm, when count > 0
    double lastTop;
};

const AllocationCase kCases[] = {
    // one range over a 10 mm cube: 50 slices 0.2 ... 10.0
    {"OneRange", 10.0, {{0, 10, 0.2}}, 50, 0.2, 10.0},
    // a second, finer range continues at 10.1 and adds 100 slices
    {"SecondRange", 20.0, {{0, 10, 0.2}, {10, 20, 0.1}}, 150, 0.2, 20.0},
    // a range top off the increment grid is rounded up: six slices, the last above 1.05
    {"TopRoundedUp", 2.0, {{0, 1.05, 0.2}}, 6, 0.2, 1.2},
    // a lower mesh top limits the range before the rounding
    {"MeshTopLimits", 0.9, {{0, 1.05, 0.2}}, 5, 0.2, 1.0},
    // a range entirely above the mesh gives no slice
    {"RangeAboveMesh", 10.0, {{20, 30, 0.2}}, 0, 0, 0},
};

class SliceAllocationTest : public testing::TestWithParam<AllocationCase> {};

} // namespace

TEST_P(SliceAllocationTest, SliceCountsAndHeights)
{
    const AllocationCase& c = GetParam();
    ProjectBuilder b;
    std::vector<SlicerConfiguration*> ranges;
    for (const Range& r : c.ranges)
        ranges.push_back(b.range(r.from, r.to, r.inc));
    SlicerProjectInstance* instance = ProjectBuilder::instance(b.mesh(b.box(c.meshHeightMm)), ranges);

    Slicer job;
    b.launch(job);
    job.runModelOptimization(nullptr, nullptr);
    job.computeSmallestLayerHeight();
    double lowest = 0, highest = 0;
    job.AllocateSlices(0, instance, lowest, highest);

    const SliceTable& table = job.slices[0];
    ASSERT_EQ(table.size(), c.count);
    if (c.count == 0)
        return;
    EXPECT_NEAR(table.front()->accZHeight, c.firstTop, 1e-9);
    EXPECT_NEAR(table.back()->accZHeight, c.lastTop, 1e-9);
    // every slice belongs to a range, is one increment thick and stacks on the one below
    for (size_t i = 0; i < table.size(); ++i) {
        const SliceLayer* s = table[i];
        ASSERT_NE(s->configuration, nullptr);
        EXPECT_EQ(s->zHeight, s->configuration->sliceInc);
        if (i > 0) {
            EXPECT_NEAR(s->accZHeight, table[i - 1]->accZHeight + s->zHeight, 1e-12);
        }
    }
    // each range's lower end now holds the top of its first layer
    for (size_t r = 0; r < c.ranges.size(); ++r)
        EXPECT_NEAR(ranges[r]->sliceFrom, c.ranges[r].from + c.ranges[r].inc, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Ranges, SliceAllocationTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<AllocationCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(SliceAllocation, SecondRangeStartsOneIncrementAboveTheFirst)
{
    ProjectBuilder b;
    SlicerConfiguration* low = b.range(0, 10, 0.2);
    SlicerConfiguration* high = b.range(10, 20, 0.1);
    SlicerProjectInstance* instance = ProjectBuilder::instance(b.mesh(b.box(20)), {low, high});
    Slicer job;
    b.launch(job);
    job.runModelOptimization(nullptr, nullptr);
    job.computeSmallestLayerHeight();
    double lowest = 0, highest = 0;
    job.AllocateSlices(0, instance, lowest, highest);

    ASSERT_EQ(job.slices[0].size(), 150u);
    EXPECT_NEAR(job.slices[0][49]->accZHeight, 10.0, 1e-9);
    EXPECT_NEAR(job.slices[0][50]->accZHeight, 10.1, 1e-9);
    EXPECT_EQ(job.slices[0][50]->configuration, high);
    EXPECT_EQ(job.smallestLayerHeight_microns, 100);
    EXPECT_NEAR(lowest, 0.2, 1e-12);
    EXPECT_NEAR(highest, 20.0, 1e-12);
}

TEST(SliceAllocation, ZeroIncrementIsLoggedAndGivesNoSlice)
{
    ProjectBuilder b;
    SlicerProjectInstance* instance =
        ProjectBuilder::instance(b.mesh(b.box(10)), {b.range(0, 10, 0.0), b.range(0, 10, 0.5)});
    Slicer job;
    b.launch(job);
    LogCapture capture;
    job.runModelOptimization(nullptr, nullptr);
    job.computeSmallestLayerHeight();
    double lowest = 0, highest = 0;
    job.AllocateSlices(0, instance, lowest, highest);
    const std::string log = capture.text();

    EXPECT_NE(log.find("AllocateSlices Error : smallestLayerHeight_microns == 0 \n"),
              std::string::npos);
    EXPECT_NE(log.find("AllocateSlices Error : _inc cannot be 0 \n"), std::string::npos);
    // the next range is still allocated: 0.5 ... 10.0
    EXPECT_EQ(job.slices[0].size(), 20u);
}

TEST(SliceAllocation, MissingSliceTableIsLoggedNotWritten)
{
    ProjectBuilder b;
    SlicerProjectInstance* instance = ProjectBuilder::instance(b.mesh(b.box(10)), {b.range(0, 10, 0.2)});
    Slicer job;
    b.launch(job); // no model optimisation: no slice tables yet
    LogCapture capture;
    double lowest = 0, highest = 0;
    job.AllocateSlices(0, instance, lowest, highest);
    const std::string log = capture.text();
    EXPECT_EQ(log.rfind("AllocateSlices Error : no slice table for instance 0", 0), 0u);
    EXPECT_TRUE(job.slices.empty());
}

// One configuration shared by two instances: the second instance must slice at the same
// heights as the first, not one increment higher. Another job raises it again.
TEST(SliceAllocation, SharedConfigurationGivesEveryInstanceTheSameSlices)
{
    ProjectBuilder b;
    SlicerConfiguration* shared = b.range(0, 10, 0.2);
    shared->sliceFromBed = false; // the heights as sliced, not lowered to the bed
    SlicerProjectMesh* mesh = b.mesh(b.box(10));
    ProjectBuilder::instance(mesh, {shared});
    ProjectBuilder::instance(mesh, {shared});
    Slicer job;
    b.launch(job);
    job.run(nullptr, nullptr, nullptr, nullptr, nullptr);

    ASSERT_EQ(job.slices.size(), 2u);
    ASSERT_EQ(job.slices[0].size(), 50u);
    ASSERT_EQ(job.slices[1].size(), 50u);
    for (size_t i = 0; i < 50; ++i)
        EXPECT_EQ(job.slices[0][i]->accZHeight, job.slices[1][i]->accZHeight);
    EXPECT_NEAR(shared->sliceFrom, 0.2, 1e-12);

    ProjectBuilder again;
    ProjectBuilder::instance(again.mesh(b.box(10)), {shared});
    Slicer second;
    again.launch(second);
    second.run(nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NEAR(shared->sliceFrom, 0.4, 1e-12);
    ASSERT_FALSE(second.slices[0].empty());
    EXPECT_NEAR(second.slices[0][0]->accZHeight, 0.4, 1e-12);
}

// The quick slicer's first layer with one configuration shared by two instances: both
// start on the bed (first layer 0.3, then 0.5, 0.7 ...) and get identical slice tops.
TEST(SliceAllocation, SharedQuickConfigurationGivesEveryInstanceTheSameSlices)
{
    ProjectBuilder b;
    SlicerConfiguration* shared = b.range(-1.0, 0.0, 0.2); // the whole mesh height
    SlicerProjectMesh* mesh = b.mesh(b.box(2));
    ProjectBuilder::instance(mesh, {shared});
    ProjectBuilder::instance(mesh, {shared});
    FirstLayerSettings firstLayer;
    firstLayer.layerIncrement = 0.3;
    QuickSlicer job;
    job.firstLayer = &firstLayer;
    b.launch(job);
    job.run(nullptr, nullptr, nullptr, nullptr, nullptr);

    ASSERT_EQ(job.slices.size(), 2u);
    const SliceTable& first = job.slices[0];
    const SliceTable& second = job.slices[1];
    ASSERT_EQ(first.size(), 9u); // 0.3, then 0.5 ... 1.9 over the 2 mm box
    EXPECT_NEAR(first[0]->accZHeight, 0.3, 1e-9);
    EXPECT_NEAR(first[0]->zHeight, 0.3, 1e-9);
    EXPECT_NEAR(first[1]->accZHeight, 0.5, 1e-9);
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(second[i]->accZHeight, first[i]->accZHeight) << "slice " << i;
        EXPECT_EQ(second[i]->zHeight, first[i]->zHeight) << "slice " << i;
    }
    // both instances share the one first-layer range the job made
    const SlicerProjectInstance* a = job.meshes[0]->instances[0];
    const SlicerProjectInstance* c = job.meshes[0]->instances[1];
    ASSERT_EQ(a->configurations.size(), 2u);
    ASSERT_EQ(c->configurations.size(), 2u);
    EXPECT_EQ(a->configurations[0], c->configurations[0]);
    EXPECT_EQ(job.ownConfigurations.size(), 1u);
}
