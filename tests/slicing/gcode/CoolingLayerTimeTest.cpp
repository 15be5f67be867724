// The cooling's layer time against the time a printer takes: acceleration and junction
// speeds of the planner, not lengths over speeds.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "slicing/SlicerProjectMesh.h"
#include "slicing/gcode/Cooling.h"
#include "tests/slicing/gcode/CoolingFixtures.h"

namespace {

using namespace coolingtest;

// One layer of one slice: a perimeter item printing a zigzag of `moves` moves of
// `stepMicrons` each, turning back at every point, by one extruder at `speed` mm/min. The
// turns stop the head at every point, so the printer takes far longer than the lengths
// over the speed say.
struct ZigzagLayer {
    ZigzagLayer(int moves, int64_t stepMicrons, int64_t speed)
    {
        SliceLayer* s = oneItemSlice(0.2, kInset, speed);
        TravelOrderItem* item = &theItem(*s);
        theExtruder(*s).moveSpeed = 9000;
        item->node.insetTours = std::make_unique<TourList>();
        item->node.insetTours->emplace_back();
        TravelTSP& t = item->node.insetTours->back();
        ClipperLib::Path points;
        for (int k = 0; k <= moves; ++k) {
            points.push_back({k % 2 == 0 ? 0 : stepMicrons, 0});
            t.order.push_back(static_cast<uint32_t>(k));
        }
        t.points = points;
        t.stepKinds.resize(static_cast<size_t>(moves));
        for (int k = 0; k < moves; ++k)
            t.stepKinds.set(static_cast<size_t>(k));
        slices.emplace_back();
        slices.back().push_back(s);
    }
    ~ZigzagLayer()
    {
        for (SliceTable& t : slices)
            for (SliceLayer* s : t)
                delete s;
    }
    SliceLayer& slice() { return *slices[0][0]; }
    GCodeExtruder& x() { return theExtruder(slice()); }
    std::vector<SliceTable> slices;
    std::vector<SliceTable> raft;
    std::vector<SlicerProjectMesh*> meshes;
};

CoolingSettings speedRules(double threshold)
{
    CoolingSettings s;
    s.speedOverrides = true;
    s.thresholdSpeedLayerTime = threshold;
    s.minimumPrintSpeed = 60; // 1 mm/s: far below what the cases reach
    s.minimumXYMoveSpeed = 60;
    return s;
}

// The layer as the printer takes it, measured once more from its final speeds.
double printerTime(ZigzagLayer& layer)
{
    Cooling again(0.0, 0.0, 0.0, nullptr, PrintModeContinuousSlices, 0.0, 0.0);
    again.settings = {CoolingSettings()};
    again.Run(layer.meshes, layer.raft, layer.slices);
    return again.layers[0][0].marlin.totalTime();
}

// 200 moves of 0.5 mm at 50 mm/s: 2 s by lengths over speed, about 6 s on the printer.
constexpr int kMoves = 200;
constexpr int64_t kStep = 500;  // micrometres
constexpr int64_t kSpeed = 3000; // mm/min

TEST(CoolingLayerTimeTest, TheFixtureTakesThePrinterLongerThanItsLengthsSay)
{
    ZigzagLayer layer(kMoves, kStep, kSpeed);
    Cooling c(0.0, 0.0, 0.0, nullptr, PrintModeContinuousSlices, 0.0, 0.0);
    c.settings = {CoolingSettings()};
    c.Run(layer.meshes, layer.raft, layer.slices);
    const CoolingLayer& L = c.layers[0][0];
    EXPECT_NEAR(L.naive.writeTime, 2.0, 1e-6);
    EXPECT_GT(L.marlin.totalTime(), 5.0);
}

TEST(CoolingLayerTimeTest, ALayerThePrinterTakesLongEnoughKeepsItsSpeed)
{
    // under 4 s by lengths over speed, over it on the printer
    ZigzagLayer layer(kMoves, kStep, kSpeed);
    const double before = printerTime(layer);
    ASSERT_GT(before, 4.0);
    Cooling c(0.0, 0.0, 0.0, nullptr, PrintModeContinuousSlices, 0.0, 0.0);
    c.settings = {speedRules(4.0)};
    c.Run(layer.meshes, layer.raft, layer.slices);
    EXPECT_EQ(layer.x().writeSpeed, kSpeed);
    EXPECT_TRUE(c.layers[0][0].finished);
    EXPECT_NEAR(c.layers[0][0].lastTime, before, 1e-6);
}

TEST(CoolingLayerTimeTest, ALayerUnderTheMinimumIsSlowedToItAsThePrinterTakesIt)
{
    struct Case {
        const char* name;
        double threshold; // s
    };
    const Case cases[] = {
        // the first slower speeds are more than the short moves reach: no time is gained
        // until the speed falls under what they reach
        {"just over the printer's time", 7.0},
        {"three times the printer's time", 20.0},
        {"ten times: far under the speed the moves reach", 60.0},
    };
    for (const Case& c : cases) {
        ZigzagLayer layer(kMoves, kStep, kSpeed);
        Cooling cooling(0.0, 0.0, 0.0, nullptr, PrintModeContinuousSlices, 0.0, 0.0);
        cooling.settings = {speedRules(c.threshold)};
        cooling.Run(layer.meshes, layer.raft, layer.slices);
        const double after = printerTime(layer);
        // as slow as the minimum asks, and not much slower
        EXPECT_GE(after, c.threshold - 0.1) << c.name;
        // where a step buys nothing, the next takes the moves' lengths alone, and the
        // printer's acceleration at the new speed comes on top
        EXPECT_LE(after, c.threshold * 1.05 + 0.1) << c.name;
        EXPECT_GT(layer.x().writeSpeed, speedRules(c.threshold).minimumPrintSpeed) << c.name;
        EXPECT_FALSE(cooling.layers[0][0].atMinimum) << c.name;
    }
}

} // namespace
