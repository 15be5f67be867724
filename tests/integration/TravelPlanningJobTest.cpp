// Travel planning over real slices: every slice of a sliced model (supports, skirt and
// brim on) planned in two passes, with one item per print phase or with the part's
// insets and infills under a Sequential Island.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "slicing/BrimConfiguration.h"
#include "slicing/JobSteps.h"
#include "slicing/SkirtConfiguration.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicingReport.h"
#include "slicing/travel/TravelTSP.h"
#include "support/TestPaths.h"
#include "tests/integration/QuickJobLauncher.h"

namespace {

struct PlanCase {
    const char* name;
    const char* file;
    double unitFactor;
    bool islands;
};

class TravelPlanningJob : public testing::TestWithParam<PlanCase> {};

TEST_P(TravelPlanningJob, TwoPassesOverEverySlice)
{
    const PlanCase& c = GetParam();
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(scratchDir(std::string("TravelPlanningJob_") + c.name));
    SkirtConfiguration skirt;
    skirt.slices = 1;
    skirt.additionalSlices = 1;
    skirt.perimeters = 2;
    BrimConfiguration brim;
    brim.slices = 1;
    brim.additionalSlices = 0;
    brim.perimeters = 2;
    {
        harness::QuickJobSettings settings;
        settings.supports = true;
        settings.printMode = 2; // the slices in slice order
        settings.layerHeight = 0.4;
        settings.sequentialIslands = c.islands;
        harness::QuickJobLauncher launcher(settings);
        MeshModel* model = launcher.readMesh(stlModel(c.file), c.unitFactor);
        ASSERT_NE(model, nullptr);
        launcher.addMesh(model, c.name, {{0, 0}});
        QuickSlicer& job = launcher.launch();
        for (SlicerProjectMesh* mesh : job.meshes)
            for (SlicerProjectInstance* instance : mesh->instances)
                for (SlicerConfiguration* conf : instance->configurations) {
                    conf->skirt = &skirt;
                    conf->brim = &brim;
                }
        testing::internal::CaptureStdout();
        job.run(nullptr, nullptr, nullptr, nullptr, nullptr);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(job.slices.size(), 1u);
        SliceTable& slices = job.slices[0];
        ASSERT_GT(slices.size(), 5u);

        // first pass: points gathered, nothing ordered yet
        testing::internal::CaptureStdout();
        ComputeTravelComputation(job, nullptr, nullptr, TravelStartValues(), 1);
        testing::internal::GetCapturedStdout();
        size_t tours = 0;
        for (SliceLayer* s : slices)
            for (const TravelTSP* t : s->travelOrder.allTours()) {
                EXPECT_TRUE(t->order.empty());
                tours += !t->points.empty();
            }
        EXPECT_GT(tours, slices.size());

        testing::internal::CaptureStdout();
        ComputeTravelComputation(job, nullptr, nullptr, TravelStartValues(), 0);
        testing::internal::GetCapturedStdout();
        ClipperLib::IntPoint tool(0, 0);
        size_t islandItems = 0;
        for (size_t k = 0; k < slices.size(); ++k) {
            SCOPED_TRACE(k);
            const TravelOrder& order = slices[k]->travelOrder;
            for (const TravelOrderItem* item : order.children)
                islandItems += item->node.type == TravelOrderItemSequentialIsland;
            const std::vector<TravelTSP*> all = order.allTours();
            bool first = true;
            for (const TravelTSP* t : all) {
                if (t->points.size() < 2)
                    continue;
                ASSERT_FALSE(t->order.empty());
                // the walk starts at the tool and reaches every vertex of its group
                EXPECT_EQ(size_t(t->order.front()), t->points.size() - 1);
                std::set<int32_t> seen(t->order.begin(), t->order.end());
                EXPECT_EQ(seen.size(), t->points.size());
                if (first && !c.islands) {
                    // each slice starts where the slice before ended
                    EXPECT_EQ(t->points.back(), tool);
                }
                first = false;
            }
            tool = order.currentPosition;
        }
        EXPECT_EQ(islandItems, c.islands ? slices.size() : 0u);
    }
    std::filesystem::current_path(previous);
}

INSTANTIATE_TEST_SUITE_P(
    Models, TravelPlanningJob,
    testing::Values(PlanCase{"Cube", "polytopes/cube.bin.stl", 5000.0, false},
                    PlanCase{"CubeIslands", "polytopes/cube.bin.stl", 5000.0, true},
                    PlanCase{"GearWheel", "objects/gearwheel.bin.stl", 1000.0, false},
                    PlanCase{"GearWheelIslands", "objects/gearwheel.bin.stl", 1000.0, true}),
    [](const testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

} // namespace
