#include <gtest/gtest.h>

#include "slicing/FirstLayerSettings.h"
#include "slicing/StepsFixtures.h"
#include "slicing/SlicingStatsForm.h"
#include "slicing/gcode/CoolingState.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/gcode/JobStatistics.h"
#include "slicing/gcode/MainCooling.h"

namespace {

struct RecordingForm : SlicingStatsForm {
    void fillStatistics(CommonSlicer& job, const JobStatisticsTotals& totals) override
    {
        ++fills;
        naiveTotal = job.statistics.totalTime();
        for (const auto& entry : totals.infill)
            infill[entry.first] = entry.second ? entry.second->writeXYDistance : -1.0;
    }

    int fills = 0;
    double naiveTotal = 0.0;
    std::map<std::string, double> infill; // key -> summed writeXYDistance
};

TEST(CoolingStepTest, HandsTheJobTotalsToTheStatisticsForm)
{
    SlicerConfiguration configuration;
    auto job = makeStepsJob({1, 1}, &configuration);
    addSlice(*job, 0, 0.2, &configuration)->GCodes.naiveTimeEstimator.moveTime = 2.0;
    addSlice(*job, 0, 0.2, &configuration)->GCodes.naiveTimeEstimator.moveTime = 3.0;
    addSlice(*job, 1, 0.2, &configuration)->GCodes.naiveTimeEstimator.moveTime = 4.0;
    for (const SliceTable& table : job->slices)
        for (SliceLayer* slice : table)
            slice->GCodes.extruder.writeXYDistance = 1.5;
    RecordingForm form;
    job->statisticsForm = &form;
    RecordingStatusBar status;

    job->runCooling(&status, nullptr, job->homeOffsetX, job->homeOffsetY, job->homeOffsetZ,
                    job->printMode, job->clearanceHeight, job->clearance);

    EXPECT_EQ(form.fills, 1);
    EXPECT_DOUBLE_EQ(form.naiveTotal, 9.0);
    // every slice's own extruder counts under "Z Move"
    EXPECT_EQ(form.infill, (std::map<std::string, double>{{"Z Move", 4.5}}));
    EXPECT_EQ(status.messages, (std::vector<std::string>{"Slicing progress: Cooling [RUNNING]",
                                                         "Slicing progress: Cooling [DONE]"}));
    EXPECT_EQ(job->stepTimings.back().name, "Cooling");
}

TEST(CoolingStepTest, NoStatisticsFormSkipsTheOutput)
{
    SlicerConfiguration configuration;
    auto job = makeStepsJob({1}, &configuration);
    addSlice(*job, 0, 0.2, &configuration);
    job->statisticsForm = nullptr;
    job->runCooling(nullptr, nullptr, job->homeOffsetX, job->homeOffsetY, job->homeOffsetZ,
                    job->printMode, job->clearanceHeight, job->clearance);
    EXPECT_EQ(job->stepTimings.back().name, "Cooling");
}

TEST(CoolingStepTest, CoolingPassLogsByPrintMode)
{
    struct Case {
        uint32_t printMode;
        std::string log;
    };
    const Case cases[] = {
        {0, ""},
        {1, ""},
        // smoothing is always on in the state: both ratios are written
        {2, "Run fwdSliceSmoothCooling.maximumSpeedRatioDifference = 1.3\n"
            "Run bwdSliceSmoothCooling.maximumSpeedRatioDifference = 1.3\n"},
        {3, "Run : Unknown kind of printMode \n"},
    };
    for (const Case& c : cases) {
        SlicerConfiguration configuration;
        auto job = makeStepsJob({1}, &configuration);
        job->printMode = c.printMode;
        testing::internal::CaptureStdout();
        job->runCooling(nullptr, nullptr, job->homeOffsetX, job->homeOffsetY, job->homeOffsetZ,
                        job->printMode, job->clearanceHeight, job->clearance);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.log) << c.printMode;
    }
}

TEST(CoolingStepTest, StateFromTheInstancesAndTheJob)
{
    SlicerConfiguration early;
    early.cooling.debug = true;
    early.cooling.maximumSpeed = 90;
    SlicerConfiguration late;
    late.cooling.debug = false;
    late.cooling.fwdSliceSpeedSmoothing = true;
    late.cooling.fwdMaxSpeedRatio = 1.7;
    auto job = makeStepsJob({1, 1}, &early);
    job->meshes[1]->instances[0]->configurations = {&late};
    FirstLayerSettings firstLayer;
    firstLayer.layerIncrement = 0.35;
    double x = 1.0, y = 2.0, z = 3.0;

    CoolingState detailed;
    buildCoolingState(detailed, *job, x, y, z, 2, 5.0, 7.0);
    EXPECT_FALSE(detailed.debug); // the later instance's value
    ASSERT_EQ(detailed.instances.size(), 2u);
    EXPECT_EQ(detailed.instances[0].maximumSpeed, 90);
    EXPECT_TRUE(detailed.instances[1].fwdSliceSpeedSmoothing);
    EXPECT_DOUBLE_EQ(detailed.instances[1].fwdMaxSpeedRatio, 1.7);
    // the state's own smoothing keeps its fixed values
    EXPECT_TRUE(detailed.fwdSliceSmoothCooling.enabled);
    EXPECT_DOUBLE_EQ(detailed.fwdSliceSmoothCooling.maximumSpeedRatioDifference, 1.3);
    EXPECT_EQ(detailed.firstLayer, nullptr);
    EXPECT_DOUBLE_EQ(detailed.homeOffsetZ, 3.0);
    EXPECT_EQ(detailed.printMode, 2u);
    EXPECT_DOUBLE_EQ(detailed.clearance, 7.0);

    job->firstLayer = &firstLayer;
    CoolingState quick;
    buildCoolingState(quick, *job, x, y, z, 0, 0.0, 0.0);
    ASSERT_NE(quick.firstLayer, nullptr);
    EXPECT_NE(quick.firstLayer.get(), &firstLayer);
    EXPECT_DOUBLE_EQ(quick.firstLayer->layerIncrement, 0.35);
}

} // namespace
