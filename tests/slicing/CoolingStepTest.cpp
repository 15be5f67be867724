/*
 * Checks the cooling stage of a slicing job in two ways: by running runCooling on small hand-built
 * jobs, and by constructing a Cooling object directly and letting it read the settings of the
 * meshes. The job tests look at what the stage leaves behind: Z moves per slice, step timings, log
 * text and status messages. A recording form receives the statistics totals during the run and
 * keeps copies for the checks that follow. Jobs hold configurations by address, so each test
 * declares them before the job and they outlive it.
 */
#include <gtest/gtest.h>

#include "slicing/gcode/FirstLayerSettings.h"
#include "slicing/StepsFixtures.h"
#include "slicing/SlicingStatsForm.h"
#include "slicing/gcode/Cooling.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/gcode/JobStatistics.h"
#include "support/LogCapture.h"

namespace {

struct RecordingForm : SlicingStatsForm {
    void fillStatistics(CommonSlicer& job, const JobStatisticsTotals& totals) override
    {
        ++fills;
        naiveTotal = job.statistics.totalTime();
        // A null entry is stored as -1.0, so the pointer is not followed and the key still shows
        // up as present. A key missing from the totals has count 0 instead.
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
    addSlice(*job, 0, 0.2, &configuration);
    addSlice(*job, 0, 0.2, &configuration);
    addSlice(*job, 1, 0.2, &configuration);
    RecordingForm form;
    job->statisticsForm = &form;
    RecordingStatusBar status;

    job->runCooling(&status, nullptr, job->homeOffsetX, job->homeOffsetY, job->homeOffsetZ,
                    job->printMode, job->clearanceHeight, job->clearance);

    // Three slices in two tables still give a single call: the form gets totals for the whole job,
    // not per slice or instance.
    EXPECT_EQ(form.fills, 1);
    EXPECT_EQ(form.infill.count("Z Move"), 1u);
    EXPECT_EQ(status.messages, (std::vector<std::string>{"Slicing progress: Cooling [RUNNING]",
                                                         "Slicing progress: Cooling [DONE]"}));
    EXPECT_EQ(job->stepTimings.back().name, "Cooling");
}

// Both instances have a slice topping out at 0.2, and in this mode they are printed at the same
// height in turn. The nozzle rises once for the pair, so the second instance's slice must show a Z
// distance of 0.
TEST(CoolingStepTest, OneZMoveCountsPerHeightInContinuousSlices)
{
    SlicerConfiguration configuration;
    auto job = makeStepsJob({1, 1}, &configuration);
    addSlice(*job, 0, 0.2, &configuration);
    addSlice(*job, 0, 0.2, &configuration);
    addSlice(*job, 1, 0.2, &configuration);
    job->runCooling(nullptr, nullptr, job->homeOffsetX, job->homeOffsetY, job->homeOffsetZ,
                    job->printMode, job->clearanceHeight, job->clearance);
    // 0 -> 0.2 by the first instance only, then 0.2 -> 0.4
    EXPECT_NEAR(job->slices[0][0]->GCodes.extruder.moveZDistance, 0.2, 1e-9);
    EXPECT_DOUBLE_EQ(job->slices[1][0]->GCodes.extruder.moveZDistance, 0.0);
    EXPECT_NEAR(job->slices[0][1]->GCodes.extruder.moveZDistance, 0.2, 1e-9);
    // the flag is clear again after the stage
    EXPECT_FALSE(job->slices[1][0]->GCodes.noStatistics);
}

TEST(CoolingStepTest, NoStatisticsFormSkipsTheOutput)
{
    SlicerConfiguration configuration;
    auto job = makeStepsJob({1}, &configuration);
    addSlice(*job, 0, 0.2, &configuration);
    // The null form is set explicitly; the stage must still finish and record its timing, which
    // the last entry of stepTimings proves.
    job->statisticsForm = nullptr;
    job->runCooling(nullptr, nullptr, job->homeOffsetX, job->homeOffsetY, job->homeOffsetZ,
                    job->printMode, job->clearanceHeight, job->clearance);
    EXPECT_EQ(job->stepTimings.back().name, "Cooling");
}

TEST(CoolingStepTest, CoolingPassLogsByPrintMode)
{
    struct Case {
        PrintMode printMode;
        std::string log;
    };
    const Case cases[] = {
        {PrintModeContinuousSlices, ""},
        {PrintModePartialSequentialMeshes, ""},
        // the sequential mode names both smoothing ratios
        {PrintModeSequentialMeshes,
         "Run fwdSliceSmoothCooling.maximumSpeedRatioDifference = 1.25\n"
         "Run bwdSliceSmoothCooling.maximumSpeedRatioDifference = 1.5\n"},
        {static_cast<PrintMode>(3), "Run : Unknown kind of printMode \n"},
    };
    for (const Case& c : cases) {
        SlicerConfiguration configuration;
        configuration.speedOverrides = true;
        configuration.fwdSliceSpeedSmoothing = true;
        configuration.fwdMaxSpeedRatio = 1.25;
        configuration.bwdSliceSpeedSmoothing = true;
        configuration.bwdMaxSpeedRatio = 1.5;
        // No slice is added, so the expected text comes from the choice of print mode alone and
        // not from any cooling work on slices.
        auto job = makeStepsJob({1}, &configuration);
        job->printMode = c.printMode;
        captureLog();
        job->runCooling(nullptr, nullptr, job->homeOffsetX, job->homeOffsetY, job->homeOffsetZ,
                        job->printMode, job->clearanceHeight, job->clearance);
        EXPECT_EQ(capturedLog(), c.log) << c.printMode;
    }
}

TEST(CoolingStepTest, SettingsFromTheInstancesAndTheJob)
{
    SlicerConfiguration early;
    early.coolingDebug = true;
    early.maximumSpeed = 90;
    SlicerConfiguration late;
    late.coolingDebug = false;
    late.fwdSliceSpeedSmoothing = true;
    late.fwdMaxSpeedRatio = 1.7;
    // a second layer range of the first instance does not count
    SlicerConfiguration upper;
    upper.maximumSpeed = 200;
    auto job = makeStepsJob({1, 1}, &early);
    // Appended behind the early configuration, so index 0 still gives 90 as the maximum speed;
    // reading the last entry would give 200.
    job->meshes[0]->instances[0]->configurations.push_back(&upper);
    job->meshes[1]->instances[0]->configurations = {&late};
    FirstLayerSettings firstLayer;
    firstLayer.layerIncrement = 0.35;

    Cooling detailed(1.0, 2.0, 3.0, nullptr, PrintModeSequentialMeshes, 5.0, 7.0);
    detailed.readSettings(job->meshes);
    EXPECT_FALSE(detailed.debug); // the later instance's value
    ASSERT_EQ(detailed.settings.size(), 2u);
    EXPECT_EQ(detailed.settings[0].maximumSpeed, 90);
    EXPECT_TRUE(detailed.settings[1].fwdSliceSpeedSmoothing);
    EXPECT_DOUBLE_EQ(detailed.settings[1].fwdMaxSpeedRatio, 1.7);
    EXPECT_TRUE(detailed.fwdSliceSmoothCooling.enabled);
    // Reading the settings enables the smoothing but leaves this ratio at 1.3, although the late
    // configuration says 1.7. The configured value is found in the per-instance settings checked
    // above.
    EXPECT_DOUBLE_EQ(detailed.fwdSliceSmoothCooling.maximumSpeedRatioDifference, 1.3);
    EXPECT_EQ(detailed.evaluationTime, 2u); // measured as the printer takes it
    EXPECT_EQ(detailed.firstLayer, nullptr);
    EXPECT_DOUBLE_EQ(detailed.origin[2], 3.0);
    EXPECT_EQ(detailed.printMode, 2u);

    Cooling quick(1.0, 2.0, 3.0, &firstLayer, PrintModeContinuousSlices, 0.0, 0.0);
    ASSERT_NE(quick.firstLayer, nullptr);
    // Cooling keeps its own first layer object with the same values, so its address must differ
    // from that of the argument.
    EXPECT_NE(quick.firstLayer.get(), &firstLayer);
    EXPECT_DOUBLE_EQ(quick.firstLayer->layerIncrement, 0.35);
}

} // namespace
