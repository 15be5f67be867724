#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "slicing/SliceLayer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/gcode/Cooling.h"
#include "support/LogCapture.h"
#include "tests/slicing/gcode/CoolingFixtures.h"

namespace {

using namespace coolingtest;

// Slice tables whose slices each hold one perimeter item with one extruder; the item
// gets a 10 mm extruding path set when `printed`.
struct CoolingJob {
    explicit CoolingJob(const std::vector<std::vector<int64_t>>& speedsPerInstance,
                        bool printed = false, uint32_t type = kInset)
    {
        for (const std::vector<int64_t>& speeds : speedsPerInstance) {
            slices.emplace_back();
            for (int64_t speed : speeds) {
                SliceLayer* s = oneItemSlice(0.2 * static_cast<double>(slices.back().size() + 1), type, speed);
                TravelOrderItem* item = &theItem(*s);
                if (printed) {
                    item->node.insetTours = std::make_unique<TourList>();
                    item->node.insetTours->emplace_back();
                    TravelTSP& t = item->node.insetTours->back();
                    t.points = {{0, 0}, {10000, 0}};
                    t.order = {0, 1};
                    t.stepKinds.resize(1);
                    t.stepKinds.set(0);
                }
                slices.back().push_back(s);
            }
        }
    }
    ~CoolingJob()
    {
        for (SliceTable& t : slices)
            for (SliceLayer* s : t)
                delete s;
    }
    GCodeExtruder& x(size_t k, size_t j) { return theExtruder(*slices[k][j]); }
    std::vector<int64_t> speeds(size_t k)
    {
        std::vector<int64_t> out;
        for (size_t j = 0; j < slices[k].size(); ++j)
            out.push_back(x(k, j).writeSpeed);
        return out;
    }
    std::vector<SliceTable> slices;
    std::vector<SliceTable> raft;
    std::vector<SlicerProjectMesh*> meshes;
};

Cooling makeCooling(PrintMode mode, size_t instances, CoolingSettings s = {})
{
    Cooling c(0.0, 0.0, 0.0, nullptr, mode, 0.0, 0.0);
    c.settings.assign(instances, s);
    return c;
}

TEST(CoolingTest, ReductionStepByMeasuredTime)
{
    // threshold 10 s, aimed at 10.07 s
    const double aim = 10.0 * 1.005 + 0.02;
    struct Case {
        const char* name;
        double printing; // s, the printing moves by lengths over speeds
        double travel;   // s, the travels by lengths over speeds
        double printer;  // s, the whole layer as the printer takes it
        bool airGap;
        double printFactor, lastTime;
        bool finished, atMinimum;
        bool speedRules;
        double stalledStep; // the factor's next step when the time does not change
    };
    const Case cases[] = {
        // printing longer by the missing time
        {"printing only, 4 s", 4.0, 0.0, 4.0, false, 4.0 / aim, 4.0, false, false, true,
         4.05 / aim},
        {"printing only, 6 s", 6.0, 0.0, 6.0, false, 6.0 / aim, 6.0, false, false, true,
         6.05 / aim},
        // the 1 s the printer adds keeps its share; once no time was gained, the moves
        // take 5.05 s by their lengths and the travel its 1 s
        {"5 s printing, 1 s travel, 7 s on the printer", 5.0, 1.0, 7.0, false,
         5.0 / (5.0 + aim - 7.0), 7.0, false, false, true, 5.05 / (aim - 1.0)},
        {"at the threshold: only time and finish", 10.0, 0.0, 10.0, false, 1.0, 10.0, true,
         false, true, 1.0},
        {"air gap: measured at 0, never slowed", 4.0, 0.0, 4.0, true, 1.0, 0.0, true, true, true,
         1.0},
        {"speed rules off: only time and finish", 4.0, 0.0, 4.0, false, 1.0, 4.0, true, false,
         false, 1.0},
        {"printer time over the threshold, lengths under it: kept", 4.0, 1.0, 10.5, false, 1.0,
         10.5, true, false, true, 1.0},
    };
    for (const Case& t : cases) {
        CoolingSettings s;
        s.speedOverrides = t.speedRules;
        s.thresholdSpeedLayerTime = 10.0;
        Cooling c = makeCooling(PrintModeContinuousSlices, 1, s);
        c.layers.resize(1);
        c.layers[0].resize(1);
        CoolingLayer& L = c.layers[0][0];
        auto measured = [&](double more) {
            L.naive.writeTime = t.printing + more;
            L.naive.moveTime = t.travel;
            L.marlin.writeTime = t.printer + more;
        };
        measured(0.0);
        L.airGap = t.airGap;
        c.ReduceSpeed(0, 0);
        EXPECT_NEAR(L.printSpeedFactor, t.printFactor, 1e-12) << t.name;
        EXPECT_DOUBLE_EQ(L.moveSpeedFactor, 1.0) << t.name; // travels keep their speed
        EXPECT_DOUBLE_EQ(L.lastTime, t.lastTime) << t.name;
        EXPECT_EQ(L.finished, t.finished) << t.name;
        EXPECT_EQ(L.atMinimum, t.atMinimum) << t.name;
        EXPECT_DOUBLE_EQ(L.naive.totalTime(), 0.0) << t.name; // ready for the re-measure
        EXPECT_DOUBLE_EQ(L.marlin.totalTime(), 0.0) << t.name;
        if (t.finished)
            continue;
        // the same time once more: a step below the speeds the moves reach
        measured(0.05);
        c.ReduceSpeed(0, 0);
        EXPECT_FALSE(L.finished) << t.name;
        EXPECT_NEAR(L.printSpeedFactor, t.printFactor * t.stalledStep, 1e-12) << t.name;
        // and once more again: nothing will gain time, the reduction stops
        measured(0.1);
        c.ReduceSpeed(0, 0);
        EXPECT_TRUE(L.finished && L.atMinimum) << t.name;
    }
}

TEST(CoolingTest, ReducedSpeedsStopAtTheirFloors)
{
    CoolingSettings s;
    s.minimumPrintSpeed = 2000;
    s.minimumXYMoveSpeed = 6000;
    CoolingJob job(std::vector<std::vector<int64_t>>{{3000}});
    Cooling c = makeCooling(PrintModePartialSequentialMeshes, 1, s);
    c.layers.resize(1);
    c.layers[0].resize(1);
    c.layers[0][0].printSpeedFactor = 0.9;
    c.layers[0][0].moveSpeedFactor = 0.9;
    job.x(0, 0).moveSpeed = 12000;
    c.updateReducedSpeedLayer(0, 0, job.slices);
    EXPECT_EQ(job.x(0, 0).writeSpeed, 2700);
    EXPECT_EQ(job.x(0, 0).moveSpeed, 10800);
    EXPECT_FALSE(c.layers[0][0].finished);
    // from the saved speeds again, not from the reduced ones
    c.layers[0][0].printSpeedFactor = 0.5;
    c.layers[0][0].moveSpeedFactor = 0.4;
    c.updateReducedSpeedLayer(0, 0, job.slices);
    EXPECT_EQ(job.x(0, 0).writeSpeed, 2000);
    EXPECT_EQ(job.x(0, 0).moveSpeed, 6000);
    EXPECT_TRUE(c.layers[0][0].finished && c.layers[0][0].atMinimum);
    // at the floor: not touched any more
    c.layers[0][0].printSpeedFactor = 0.1;
    c.updateReducedSpeedLayer(0, 0, job.slices);
    EXPECT_EQ(job.x(0, 0).writeSpeed, 2000);
}

TEST(CoolingTest, MergePathsAndInstanceZeroFloorsInContinuousSlices)
{
    CoolingSettings first;
    first.minimumPrintSpeed = 100;
    CoolingSettings second;
    second.minimumPrintSpeed = 2900;
    CoolingJob job({{3000}, {3000}}, false, kMerge);
    Cooling c = makeCooling(PrintModeContinuousSlices, 2);
    c.settings = {first, second};
    c.layers.resize(1);
    c.layers[0].resize(1);
    c.layers[0][0].printSpeedFactor = 0.5;
    c.updateReducedSpeedLayer(0, 0, job.slices);
    // Merge Paths items slow down too, both with instance 0's floor
    EXPECT_EQ(job.x(0, 0).writeSpeed, 1500);
    EXPECT_EQ(job.x(1, 0).writeSpeed, 1500);
}

TEST(CoolingTest, ShortLayersAreSlowedUntilTheThreshold)
{
    // 10 mm at 3000 mm/min: 0.2 s per layer, against 1 s
    CoolingSettings s;
    s.speedOverrides = true;
    s.thresholdSpeedLayerTime = 1.0;
    s.minimumPrintSpeed = 60;
    CoolingJob job({{3000, 3000, 3000}}, true);
    Cooling c = makeCooling(PrintModeContinuousSlices, 1, s);
    c.Main_Setup(job.meshes, job.raft, job.slices);
    c.Main_DryRunContinuousSlices(job.raft, job.slices);
    bool speedRules = false, fanRules = false;
    c.Main_LayerTimesContinuousSlices(job.slices, speedRules, fanRules);
    EXPECT_TRUE(speedRules);
    for (const CoolingLayer& L : c.layers[0])
        EXPECT_NEAR(L.naive.writeTime, 0.2, 1e-9);
    c.Main_ReduceSpeedContinuousSlices(job.slices);
    for (size_t j = 0; j < 3; ++j) {
        const CoolingLayer& L = c.layers[0][j];
        EXPECT_TRUE(L.finished) << j;
        // slowed in steps until the layer, as the printer takes it, reaches the threshold
        EXPECT_GT(L.lastTime, 0.7) << j;
        EXPECT_GE(job.slices[0][j]->GCodes.marlinTimeEstimator.totalTime(), 1.0) << j;
        EXPECT_LT(job.x(0, j).writeSpeed, 1000) << j;
        EXPECT_GT(job.x(0, j).writeSpeed, 400) << j;
        // the slice's own estimator holds the time of its last walk
        EXPECT_NEAR(job.slices[0][j]->GCodes.naiveTimeEstimator.writeTime,
                    10.0 / (job.x(0, j).writeSpeed / 60.0), 1e-9);
    }
}

TEST(CoolingTest, FanValueByLayerTime)
{
    struct Case {
        const char* name;
        int32_t base;
        double time;
        int32_t expected;
    };
    const Case cases[] = {
        {"half the threshold doubles", 100, 10.0, 200},
        {"a quarter is capped", 100, 5.0, 255},
        {"at the threshold unchanged", 100, 20.0, 100},
        {"above it unchanged", 100, 30.0, 100},
        {"air gap (time 0) gets the maximum", 100, 0.0, 255},
        {"base 0 at time 0 has no value", 0, 0.0, -1},
        {"base 0 otherwise stays 0", 0, 10.0, 0},
    };
    for (const Case& t : cases) {
        CoolingSettings s;
        s.thresholdFanLayerTime = 20.0;
        s.maximumSpeed = 255;
        Cooling c = makeCooling(PrintModeContinuousSlices, 1, s);
        c.layers.resize(1);
        c.layers[0].resize(1);
        c.layers[0][0].lastTime = t.time;
        c.fanSpeeds.resize(1);
        c.fanSpeeds[0].push_back(std::make_shared<int32_t>(t.base));
        int32_t value = 7;
        c.computeFanSpeed(0, 0, value);
        EXPECT_EQ(value, t.expected) << t.name;
    }
}

TEST(CoolingTest, FanPassGivesEachSliceItsOwnValue)
{
    CoolingSettings on;
    on.fanOverrides = true;
    on.thresholdFanLayerTime = 20.0;
    on.maximumSpeed = 255;
    CoolingSettings off = on;
    off.fanOverrides = false;
    int32_t shared = 100;
    CoolingJob job({{3000, 3000}, {3000}});
    for (SliceTable& t : job.slices)
        for (SliceLayer* s : t)
            s->GCodes.fanSpeed = &shared;
    job.slices[0][1]->GCodes.fanSpeed = nullptr;
    {
        Cooling c = makeCooling(PrintModePartialSequentialMeshes, 2);
        c.settings = {on, off};
        c.layers = {std::vector<CoolingLayer>(2), std::vector<CoolingLayer>(1)};
        c.layers[0][0].lastTime = 10.0;
        c.layers[0][1].lastTime = 10.0;
        c.layers[1][0].lastTime = 10.0;
        c.Main_FanFile(job.meshes, job.slices);
    }
    EXPECT_EQ(shared, 100); // never written through
    EXPECT_EQ(*job.slices[0][0]->GCodes.fanSpeed, 200);
    // no fan value before: a new one of 0
    ASSERT_NE(job.slices[0][1]->GCodes.fanSpeed, nullptr);
    EXPECT_EQ(*job.slices[0][1]->GCodes.fanSpeed, 0);
    // the instance without fan rules keeps its value; the new ones outlive the stage
    EXPECT_EQ(job.slices[1][0]->GCodes.fanSpeed, &shared);
    EXPECT_EQ(job.slices[0][0]->GCodes.coolingFanSpeed.use_count(), 1);
}

// copyFanSpeeds: one list per instance table, a copy of each slice's fan value (null
// where it has none); the slices keep theirs. Main_FanContinuousSlicesIf runs the
// continuous fan pass only when asked.
TEST(CoolingTest, FanSpeedCopiesAndTheConditionalPass)
{
    int32_t a = 90, b = 180;
    CoolingJob job({{3000, 3000, 3000}, {3000}});
    job.slices[0][0]->GCodes.fanSpeed = &a;
    job.slices[0][2]->GCodes.fanSpeed = &b;
    job.slices[1][0]->GCodes.fanSpeed = &b;
    Cooling c = makeCooling(PrintModeContinuousSlices, 2);
    c.copyFanSpeeds(job.slices);
    ASSERT_EQ(c.fanSpeeds.size(), 2u);
    ASSERT_EQ(c.fanSpeeds[0].size(), 3u);
    ASSERT_EQ(c.fanSpeeds[1].size(), 1u);
    ASSERT_NE(c.fanSpeeds[0][0], nullptr);
    EXPECT_EQ(*c.fanSpeeds[0][0], 90);
    EXPECT_NE(c.fanSpeeds[0][0].get(), &a);
    EXPECT_EQ(c.fanSpeeds[0][1], nullptr);
    EXPECT_EQ(*c.fanSpeeds[0][2], 180);
    EXPECT_EQ(*c.fanSpeeds[1][0], 180);
    EXPECT_NE(c.fanSpeeds[0][2], c.fanSpeeds[1][0]);
    EXPECT_EQ(job.slices[0][0]->GCodes.fanSpeed, &a);

    CoolingSettings on;
    on.fanOverrides = true;
    on.thresholdFanLayerTime = 20.0;
    on.maximumSpeed = 255;
    Cooling pass = makeCooling(PrintModeContinuousSlices, 1, on);
    pass.layers = {std::vector<CoolingLayer>(3)};
    for (CoolingLayer& l : pass.layers[0])
        l.lastTime = 10.0;
    std::vector<SliceTable> first(job.slices.begin(), job.slices.begin() + 1);
    pass.Main_FanContinuousSlicesIf(first, false);
    EXPECT_EQ(job.slices[0][0]->GCodes.fanSpeed, &a);
    pass.Main_FanContinuousSlicesIf(first, true);
    ASSERT_NE(job.slices[0][0]->GCodes.fanSpeed, &a);
    EXPECT_EQ(*job.slices[0][0]->GCodes.fanSpeed, 180);
    EXPECT_EQ(a, 90);
}

TEST(CoolingTest, SmoothingCapsTheRiseBetweenSlices)
{
    struct Case {
        const char* name;
        bool forward, backward;
        double ratio;
        int64_t minimumPrintSpeed;
        std::vector<int64_t> in, out;
    };
    const Case cases[] = {
        {"forward", true, false, 1.3, 0, {3000, 1500, 3000, 3000}, {3000, 1500, 1950, 2535}},
        {"backward alone", false, true, 1.3, 0, {3000, 1500, 3000, 3000}, {1950, 1500, 3000, 3000}},
        {"both", true, true, 1.3, 0, {3000, 1500, 3000, 3000}, {1950, 1500, 1950, 2535}},
        {"ratio below 1 stops at the floor", true, false, 0.5, 500, {3000, 3000, 3000, 3000},
         {1500, 750, 500, 500}},
        {"and never below 1 mm/min", true, false, 0.1, 0, {3000, 3000, 3000, 3000},
         {300, 30, 3, 1}},
    };
    for (const Case& t : cases) {
        CoolingSettings s;
        s.minimumPrintSpeed = t.minimumPrintSpeed;
        CoolingJob job({t.in});
        Cooling c = makeCooling(PrintModeContinuousSlices, 1, s);
        c.layers.resize(1);
        c.layers[0].resize(t.in.size());
        c.fwdSliceSmoothCooling.maximumSpeedRatioDifference = t.ratio;
        c.bwdSliceSmoothCooling.maximumSpeedRatioDifference = t.ratio;
        if (t.forward)
            c.Main_FwdSliceSmoothingContinuousSlices(job.slices);
        if (t.backward) {
            c.smoothedSpeeds.clear();
            c.Main_BwdSliceSmoothingContinuousSlices(job.slices);
        }
        EXPECT_EQ(job.speeds(0), t.out) << t.name;
    }
}

TEST(CoolingTest, RulesOffChangeNothingButTheTimes)
{
    CoolingSettings s;
    s.thresholdSpeedLayerTime = 100.0;
    s.thresholdFanLayerTime = 100.0;
    s.maximumSpeed = 255;
    s.fwdSliceSpeedSmoothing = s.bwdSliceSpeedSmoothing = true;
    s.fwdMaxSpeedRatio = s.bwdMaxSpeedRatio = 0.5;
    int32_t fan = 50;
    for (PrintMode mode :
         {PrintModeContinuousSlices, PrintModePartialSequentialMeshes, PrintModeSequentialMeshes}) {
        CoolingJob job({{3000, 1000}}, true);
        for (SliceLayer* sl : job.slices[0])
            sl->GCodes.fanSpeed = &fan;
        Cooling c = makeCooling(mode, 1, s);
        LogCapture capture;
        c.Run(job.meshes, job.raft, job.slices);
        EXPECT_EQ(capture.text(), "") << mode;
        EXPECT_EQ(job.speeds(0), (std::vector<int64_t>{3000, 1000})) << mode;
        for (SliceLayer* sl : job.slices[0]) {
            EXPECT_EQ(sl->GCodes.fanSpeed, &fan) << mode;
            EXPECT_GT(sl->GCodes.naiveTimeEstimator.totalTime(), 0.0) << mode;
        }
        // per-file passes time slice 0 too
        ASSERT_EQ(c.layers.size(), 1u);
        EXPECT_GT(c.layers[0][0].naive.totalTime(), 0.0) << mode;
    }
}

TEST(CoolingTest, FirstLayerValuesGoToTheFirstLayerRangeOnly)
{
    SlicerConfiguration firstRange;
    SlicerConfiguration regular;
    firstRange.platerTemperature = 60.0;
    regular.platerTemperature = 55.0;
    CoolingJob job({{3000, 3000, 3000}});
    job.slices[0][0]->configuration = &firstRange;
    job.slices[0][1]->configuration = &regular;
    job.slices[0][2]->configuration = &regular;
    auto* mesh = new SlicerProjectMesh();
    auto* instance = new SlicerProjectInstance();
    instance->configurations = {&firstRange, &regular};
    mesh->instances.push_back(instance);
    job.meshes.push_back(mesh);
    FirstLayerSettings first;
    first.layerIncrement = 0.3;
    first.bedTemperature = 65.0;
    first.allPrintSpeed = 1200.0;
    Cooling c(0.0, 0.0, 0.0, &first, PrintModeContinuousSlices, 0.0, 0.0);
    c.readSettings(job.meshes);
    c.Main_Setup(job.meshes, job.raft, job.slices);
    EXPECT_DOUBLE_EQ(job.x(0, 0).layerThickness, 0.3);
    EXPECT_EQ(job.x(0, 0).writeSpeed, 1200);
    EXPECT_DOUBLE_EQ(*job.slices[0][0]->GCodes.platerTemperature, 65.0);
    // slice 1 lies in the regular range of a quick job
    EXPECT_DOUBLE_EQ(job.x(0, 1).layerThickness, job.x(0, 2).layerThickness);
    EXPECT_EQ(job.x(0, 1).writeSpeed, 3000);
    // and it takes its own range's bed
    EXPECT_EQ(job.slices[0][1]->GCodes.platerTemperature, valueOrNull(regular.platerTemperature));
    delete mesh; // and its instance
}

} // namespace
