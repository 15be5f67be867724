/*
 * Checks what runGCodeSetup leaves in a slice's GCodes record: settings taken over from the
 * configuration, time estimators and tool maps reset. SetUp fills one configuration with
 * recognisable values and shares it between two object slices and a raft slice. The tests then
 * prepare a slice, run the step once and read the records back. Bed temperature and fan speed are
 * held as pointers, so those checks compare addresses rather than numbers, and a pointer set
 * before the run may have to survive it.
 */
#include <gtest/gtest.h>

#include "slicing/StepsFixtures.h"

namespace {

struct GCodeSetupTest : testing::Test {
    void SetUp() override
    {
        configuration.platerTemperature = 60.0;
        configuration.fanSpeed = 100;
        configuration.layerStart = ";start";
        configuration.layerEnd = ";end";
        configuration.dialect = GCodeDialect::UltiGCode;
        configuration.verbose = true;
        configuration.XYPrecision = 4;
        configuration.EPrecision = 6;
        configuration.hasIndividualObjects = true;
        configuration.MaxFeedRateZ = 12.5;
        configuration.MaxAccelerationE = 777;
        job = makeStepsJob({1}, &configuration);
        // Two different values, one of them negative, so that a swapped axis or a lost sign would
        // show up in originX and originZ.
        job->homeOffsetX = 1.5;
        job->homeOffsetZ = -0.25;
        addSlice(*job, 0, 0.2, &configuration);
        addSlice(*job, 0, 0.2, &configuration);
        // The raft slice lies in a table of its own, which the step has to walk as well as slices.
        SliceLayer* raft = job->makeSlice();
        raft->configuration = &configuration;
        job->raftSlices[0].push_back(raft);
    }

    // where the slices point: the configuration's own values
    const double* bed() const { return valueOrNull(configuration.platerTemperature); }
    const int32_t* fan() const { return valueOrNull(configuration.fanSpeed); }
    // Declared before job and so destroyed after it: the slices keep pointers to this object and
    // into it.
    SlicerConfiguration configuration;
    std::unique_ptr<Slicer> job;
};

TEST_F(GCodeSetupTest, CopiesTheLayerRangeSettings)
{
    // State for the step to clear: estimator times, a planned move that ends at X = 5, and a
    // registered tool.
    SliceGCodes& g = job->slices[0][1]->GCodes;
    g.naiveTimeEstimator.moveTime = 12.0;
    g.marlinTimeEstimator.retractTime = 3.0;
    const double to[4] = {5.0, 0.0, 0.0, 0.0};
    g.marlinTimeEstimator.planner.plan(to, 10.0);
    GCodeExtruder t0;
    g.infillExtruders["Infills"] = &t0;
    g.createToolState(&t0);
    // Taken before the run because the maps it comes from are emptied; currentTool has to hold
    // this same state afterwards.
    ToolStatePtr kept = g.state.tools.begin()->second;
    g.state.currentTool = kept;

    job->runGCodeSetup(nullptr);

    for (SliceLayer* slice : {job->slices[0][0], job->slices[0][1], job->raftSlices[0][0]}) {
        const SliceGCodes& s = slice->GCodes;
        EXPECT_EQ(s.dialect, GCodeDialect::UltiGCode);
        EXPECT_EQ(s.platerTemperature, bed());
        EXPECT_EQ(s.fanSpeed, fan());
        EXPECT_EQ(s.layerStart, ";start");
        EXPECT_EQ(s.layerEnd, ";end");
        EXPECT_TRUE(s.verbose);
        EXPECT_EQ(s.XYPrecision, 4);
        EXPECT_EQ(s.EPrecision, 6);
        EXPECT_TRUE(s.hasIndividualObjects);
        EXPECT_DOUBLE_EQ(s.originX, 1.5);
        EXPECT_DOUBLE_EQ(s.originZ, -0.25);
        EXPECT_DOUBLE_EQ(s.marlinTimeEstimator.planner.MaxFeedRateZ, 12.5);
        EXPECT_DOUBLE_EQ(s.marlinTimeEstimator.planner.MaxAccelerationE, 777);
        EXPECT_TRUE(s.marlinTimeEstimator.planningEnabled);
    }
    EXPECT_EQ(g.naiveTimeEstimator.moveTime, 0.0);
    EXPECT_EQ(g.marlinTimeEstimator.retractTime, 0.0);
    EXPECT_TRUE(g.marlinTimeEstimator.planner.blocks.empty());
    // the planner keeps its position across the reset
    EXPECT_DOUBLE_EQ(g.marlinTimeEstimator.planner.currentPosition[0], 5.0);
    EXPECT_TRUE(g.infillExtruders.empty());
    EXPECT_TRUE(g.state.tools.empty());
    EXPECT_TRUE(g.state.toolStates.empty());
    EXPECT_EQ(g.state.currentTool, kept);
    ASSERT_EQ(job->stepTimings.size(), 1u);
    EXPECT_EQ(job->stepTimings[0].name, "GCode Setup");
}

TEST_F(GCodeSetupTest, InstanceFanSpeedSurvivesRaftFanSpeedDoesNot)
{
    // A value outside both the configuration and the slices. The object slice keeps its pointer to
    // it, while the raft slice is turned back to the configuration's 100.
    int32_t cooled = 40;
    job->slices[0][0]->GCodes.fanSpeed = &cooled;
    job->raftSlices[0][0]->GCodes.fanSpeed = &cooled;

    job->runGCodeSetup(nullptr);

    EXPECT_EQ(job->slices[0][0]->GCodes.fanSpeed, &cooled);
    EXPECT_EQ(job->slices[0][1]->GCodes.fanSpeed, fan());
    EXPECT_EQ(job->raftSlices[0][0]->GCodes.fanSpeed, fan());
}

// The raft's layer on the bed keeps the first layer's fan that the cooling step gave it.
TEST_F(GCodeSetupTest, ARaftsFirstLayerFanSurvives)
{
    SliceGCodes& raft = job->raftSlices[0][0]->GCodes;
    raft.firstLayerFanSpeed = 0;
    // Pointing at the slice's own field is what saves the raft's fan here; a pointer to a foreign
    // value is replaced, as in the test above. A speed of 0 does not count as unset.
    raft.fanSpeed = &raft.firstLayerFanSpeed;

    job->runGCodeSetup(nullptr);

    EXPECT_EQ(raft.fanSpeed, &raft.firstLayerFanSpeed);
}

// A slice's own first-layer bed survives, the raft's layer on the bed included.
TEST_F(GCodeSetupTest, FirstLayerBedTemperatureSurvives)
{
    // the first-layer set-up points a slice at its own value
    for (SliceLayer* s : {job->slices[0][0], job->raftSlices[0][0]}) {
        s->GCodes.firstLayerBedTemperature = 65.0;
        s->GCodes.platerTemperature = &s->GCodes.firstLayerBedTemperature;
    }

    job->runGCodeSetup(nullptr);

    EXPECT_EQ(job->slices[0][0]->GCodes.platerTemperature,
              &job->slices[0][0]->GCodes.firstLayerBedTemperature);
    EXPECT_EQ(job->slices[0][1]->GCodes.platerTemperature, bed());
    EXPECT_EQ(job->raftSlices[0][0]->GCodes.platerTemperature,
              &job->raftSlices[0][0]->GCodes.firstLayerBedTemperature);
}

TEST_F(GCodeSetupTest, MergedInSlicesKeepTheirState)
{
    SliceLayer* inserted = addSlice(*job, 0, 0.2, nullptr);
    inserted->insertedByMerger = 1;
    inserted->configuration = &configuration; // even with a range it is left alone
    // A non-zero time that a reset would wipe, so it tells a skipped slice from one that was set
    // up.
    inserted->GCodes.naiveTimeEstimator.moveTime = 5.0;

    job->runGCodeSetup(nullptr);

    EXPECT_EQ(inserted->GCodes.naiveTimeEstimator.moveTime, 5.0);
    EXPECT_EQ(inserted->GCodes.dialect, GCodeDialect::Makerbot);
    EXPECT_EQ(inserted->GCodes.layerStart, "");
}

} // namespace
