/*
 * Checks the multi-material step in two areas: which layers each tool is used on, and the geometry
 * of wipe towers. For the first, RunMultiMaterial reads the scheduling tree of each slice's
 * configuration and fills one interval map per instance, keyed by tool, phase and mesh, plus a map
 * in the slice itself. For the second, a MultiMaterialRecord turns its towers into footprints,
 * then insets, then infill, and each stage builds on the one before. Slices added by
 * ContinuousSliceMerger count as positions in a table but are skipped by the step, so the order of
 * merging and interval computation matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "slicing/ContinuousSliceMerger.h"
#include "slicing/MultiMaterialRecord.h"
#include "slicing/MultiMaterialStep.h"
#include "slicing/StepsFixtures.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/infill/InfillBase2D.h"
#include "slicing/travel/TravelOrderConfiguration.h"
#include "support/Borrowed.h"
#include "support/LogCapture.h"

namespace {

// Returns its region, so the region the step computed can be checked.
class RegionEcho : public InfillBase2D {
public:
    // The region comes back unchanged and the instance and layer are ignored, so the area found in
    // a record's infills is the area of the region handed to the pattern.
    ClipperLib::Paths getInfill(const ClipperLib::Paths& region, const SlicerProjectInstance*,
                                int32_t) override
    {
        return region;
    }
    // The copy takes the base class state along, so the extrusion width and overlap set on the
    // original hold for the clone too.
    std::unique_ptr<InfillBase2D> clone() const override
    {
        return std::make_unique<RegionEcho>(*this);
    }
    void setAngle(double) override {}
};

// "Main" with an "Insets" node on T0 and an "Infills" node on T1.
struct TwoToolTree {
    // The tool names are set before the extruders are cloned, so that the nodes carry them. The
    // node names "Insets" and "Infills" come back as the phase in the interval keys.
    TwoToolTree()
    {
        t0.tool = "T0";
        t1.tool = "T1";
        auto* insets = new TravelOrderConfiguration("Insets");
        insets->extruders.infillExtruder = cloneExtruder(&t0);
        auto* infills = new TravelOrderConfiguration("Infills");
        infills->extruders.infillExtruder = cloneExtruder(&t1);
        root.addChild(insets);
        root.addChild(infills);
    }
    GCodeExtruder t0, t1;
    TravelOrderConfiguration root{"Main"};
};

// A missing key is reported as a failure with its three parts, and an empty interval is returned
// so that the end iterator is never dereferenced. ASSERT_NE cannot be used here, because it needs
// a function returning void.
ToolInterval interval(const ToolIntervalMap& map, const std::string& tool,
                      const std::string& phase, const std::string& mesh)
{
    auto it = map.find(WipeTowerId{tool, phase, mesh});
    EXPECT_NE(it, map.end()) << tool << " " << phase << " " << mesh;
    return it == map.end() ? ToolInterval() : it->second;
}

TEST(MultiMaterialStepTest, IntervalsPerToolAndPhase)
{
    TwoToolTree tree;
    SlicerConfiguration configuration;
    // The tree lives on the test's stack and is declared before the job, so it is still there when
    // the job goes.
    configuration.schedulingRoot = borrowed(tree.root);
    auto job = makeStepsJob({1}, &configuration);
    for (int s = 0; s < 10; ++s)
        addSlice(*job, 0, 0.2, &configuration);

    captureLog();
    job->RunMultiMaterial(nullptr, nullptr);
    const std::string log = capturedLog();

    // One map for the one instance, with one entry per tool and phase. Ten slices that all share
    // the configuration give the inclusive range 0 to 9.
    ASSERT_EQ(job->toolIntervals.size(), 1u);
    const ToolIntervalMap& map = job->toolIntervals[0];
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(interval(map, "T0", "Insets", "0").first, 0u);
    EXPECT_EQ(interval(map, "T0", "Insets", "0").last, 9u);
    EXPECT_EQ(interval(map, "T1", "Infills", "0").first, 0u);
    EXPECT_EQ(interval(map, "T1", "Infills", "0").last, 9u);
    // each slice's own map holds only its layer
    EXPECT_EQ(interval(job->slices[0][5]->toolIntervalMap, "T1", "Infills", "0").first, 5u);
    EXPECT_EQ(interval(job->slices[0][5]->toolIntervalMap, "T1", "Infills", "0").last, 5u);
    // The lines follow the order of the map, T0 before T1, and show both ends of the range as
    // included.
    EXPECT_EQ(log, "RunMultiMaterial : mesh instance @ 0\n"
                   "      Tool : T0 Printing Phase : Insets layerIdx = [0;9]\n"
                   "      Tool : T1 Printing Phase : Infills layerIdx = [0;9]\n");
    EXPECT_EQ(job->stepTimings.back().name, "MultiMaterial");
}

// Covers extruders given as lists instead of single ones, a tool needed on one layer only, and a
// slice marked as inserted by the merger.
TEST(MultiMaterialStepTest, SingleLayerToolAndListsAndMergedSlices)
{
    GCodeExtruder t0, t2, t3;
    t0.tool = "T0";
    t2.tool = "T2";
    t3.tool = "T3";
    std::vector<GCodeExtruder*> perimeters{&t2};
    std::vector<GCodeExtruder*> advanced{&t3};
    TravelOrderConfiguration root("Main");
    auto* insets = new TravelOrderConfiguration("Insets");
    insets->extruders.perimetersExtruder = cloneExtruderList(&perimeters);
    insets->extruders.advancedInfillExtruder = cloneExtruderList(&advanced);
    root.addChild(insets);

    SlicerConfiguration plain;
    SlicerConfiguration withTool;
    withTool.schedulingRoot = borrowed(root);
    auto job = makeStepsJob({1, 1}, &plain);
    // The instance itself has the plain configuration and only slice 5 has the one with tools. An
    // interval of 5 to 5 therefore shows that the slice's own configuration decides.
    for (int s = 0; s < 8; ++s)
        addSlice(*job, 0, 0.2, s == 5 ? &withTool : &plain);
    // instance 1: a merged-in slice carrying a configuration must still be skipped
    addSlice(*job, 1, 0.2, &withTool)->insertedByMerger = 1;

    job->RunMultiMaterial(nullptr, nullptr);

    ASSERT_EQ(job->toolIntervals.size(), 2u);
    // T2 comes from the perimeter list and T3 from the advanced infill list; both belong to the
    // node "Insets" and so share its phase.
    EXPECT_EQ(interval(job->toolIntervals[0], "T2", "Insets", "0").first, 5u);
    EXPECT_EQ(interval(job->toolIntervals[0], "T2", "Insets", "0").last, 5u);
    EXPECT_EQ(interval(job->toolIntervals[0], "T3", "Insets", "0").last, 5u);
    EXPECT_TRUE(job->toolIntervals[1].empty());
    EXPECT_TRUE(job->slices[1][0]->toolIntervalMap.empty());
}

// The mesh number is compared as text, character by character, so "10" comes before "9". The
// entries go in out of order, so the expected sequence can only come from the comparison.
TEST(MultiMaterialStepTest, KeysOrderByToolThenPhaseThenMeshAsText)
{
    ToolIntervalMap map;
    map[{"T1", "Insets", "0"}] = {};
    map[{"T0", "Skirt", "0"}] = {};
    map[{"T0", "Insets", "10"}] = {};
    map[{"T0", "Insets", "9"}] = {};
    std::vector<WipeTowerId> order;
    for (const auto& entry : map)
        order.push_back(entry.first);
    const std::vector<WipeTowerId> expected{
        {"T0", "Insets", "10"}, {"T0", "Insets", "9"}, {"T0", "Skirt", "0"}, {"T1", "Insets", "0"}};
    EXPECT_EQ(order, expected);
}

// Intervals computed in print mode 0 must index the merged tables the travel pass walks.
TEST(MultiMaterialStepTest, IntervalsIndexMergedTablesWhenMergedFirst)
{
    TwoToolTree tree;
    SlicerConfiguration a;
    a.schedulingRoot = borrowed(tree.root);
    SlicerConfiguration b;
    b.schedulingRoot = borrowed(tree.root);
    auto job = makeStepsJob({1, 1}, &a);
    // The second instance gets its own configuration object, matching the one its slices are added
    // with below.
    job->meshes[1]->instances[0]->configurations = {&b};
    addSlicesAt(*job, 0, {0.2, 0.4, 0.6}, &a);
    addSlicesAt(*job, 1, {0.3, 0.6}, &b);

    ContinuousSliceMerger(*job).run();
    job->RunMultiMaterial(nullptr, nullptr);

    // B after merging: 0.2 (empty), 0.3, 0.4 (empty), 0.6: its real slices are 1 and 3
    const ToolInterval b0 = interval(job->toolIntervals[1], "T0", "Insets", "1");
    EXPECT_EQ(b0.first, 1u);
    EXPECT_EQ(b0.last, 3u);
    EXPECT_EQ(job->slices[1][b0.first]->insertedByMerger, 0);
    EXPECT_EQ(job->slices[1][b0.last]->insertedByMerger, 0);
    // A after merging: 0.2, 0.3 (empty), 0.4, 0.6. Its last real slice has moved from position 2
    // to 3, and the interval must reach it.
    const ToolInterval a0 = interval(job->toolIntervals[0], "T0", "Insets", "0");
    EXPECT_EQ(a0.first, 0u);
    EXPECT_EQ(a0.last, 3u);
}

// The other order leaves intervals on pre-merge positions: they then name empty slices.
TEST(MultiMaterialStepTest, IntervalsGoStaleWhenMergedAfterwards)
{
    TwoToolTree tree;
    SlicerConfiguration a;
    a.schedulingRoot = borrowed(tree.root);
    auto job = makeStepsJob({1, 1}, &a);
    addSlicesAt(*job, 0, {0.2, 0.4, 0.6}, &a);
    addSlicesAt(*job, 1, {0.3, 0.6}, &a);

    job->RunMultiMaterial(nullptr, nullptr);
    ContinuousSliceMerger(*job).run();

    // B had its 0.3 slice at position 0 when the intervals were computed. Merging then put an
    // empty slice for 0.2 in front, so position 0 now names that one.
    const ToolInterval b0 = interval(job->toolIntervals[1], "T0", "Insets", "1");
    EXPECT_EQ(b0.first, 0u);
    EXPECT_EQ(job->slices[1][b0.first]->insertedByMerger, 1);
}

TEST(MultiMaterialStepTest, Footprints)
{
    struct Case {
        bool rectangular;
        double width, length, x, y;
        double w, qz; // orientation about Z
        ClipperLib::Path expected; // empty: check the circle instead
    };
    // A quaternion holds the half angle: a turn of 90 degrees has w = cos 45 and z = sin 45, both
    // the square root of 0.5. It takes the corner (-5000, -10000) to (10000, -5000).
    const double h = std::sqrt(0.5);
    const Case cases[] = {
        // rectangle at the origin, identity orientation
        {true, 10, 20, 0, 0, 1, 0, {{-5000, -10000}, {5000, -10000}, {5000, 10000}, {-5000, 10000}}},
        // scene units are 100 micrometres
        {true, 10, 20, 100, 50, 1, 0, {{5000, -5000}, {15000, -5000}, {15000, 15000}, {5000, 15000}}},
        // a quarter turn about Z swaps the sides (single-precision rounding may cut a unit)
        {true, 10, 20, 0, 0, h, h, {{10000, -5000}, {10000, 5000}, {-10000, 5000}, {-10000, -5000}}},
        {false, 10, 0, 100, 50, 1, 0, {}},
    };
    for (const Case& c : cases) {
        MultiMaterialRecord record;
        WipeTowerEntry tower;
        tower.rectangular = c.rectangular;
        tower.width = c.width;
        tower.length = c.length;
        tower.positionX = c.x;
        tower.positionY = c.y;
        tower.orientationW = c.w;
        tower.orientationZ = c.qz;
        const ClipperLib::Paths footprint = towerFootprint(record, tower);
        ASSERT_EQ(footprint.size(), 1u);
        if (!c.expected.empty()) {
            ASSERT_EQ(footprint[0].size(), c.expected.size());
            // Corners are compared by index, so the starting corner and the direction of the
            // outline are checked as well as the shape.
            for (size_t i = 0; i < c.expected.size(); ++i) {
                EXPECT_NEAR(double(footprint[0][i].X), double(c.expected[i].X), 1.0) << i;
                EXPECT_NEAR(double(footprint[0][i].Y), double(c.expected[i].Y), 1.0) << i;
            }
            continue;
        }
        // A round tower is a polygon of 20 corners whose diameter is the width, with the length
        // left at 0. Position (100, 50) puts the centre at (10000, 5000); the tolerance of 2
        // covers rounding to whole micrometres.
        ASSERT_EQ(footprint[0].size(), 20u);
        for (const ClipperLib::IntPoint& p : footprint[0])
            EXPECT_NEAR(std::hypot(double(p.X - 10000), double(p.Y - 5000)), 5000.0, 2.0);
    }
}

// Each test gets a fresh fixture and may change the tower freely. A record takes a copy of the
// tower, so its fields must be set before it is assigned to the record.
struct TowerFixture : testing::Test {
    void SetUp() override
    {
        extruder.lineWidth = 0.4;
        tower.width = 10;
        tower.length = 10;
        tower.extruder = borrowed(extruder);
        pattern.setExtrusionWidth(400);
        pattern.setOverlap(15);
    }
    GCodeExtruder extruder; // 0.4 mm lines: insets 200 micrometres apart
    WipeTowerEntry tower;
    RegionEcho pattern;
};

// The insets lie 200, 400 and 600 micrometres inside the 10 mm square, which leaves sides of 9600,
// 9200 and 8800.
TEST_F(TowerFixture, InsetsStepHalfLineWidths)
{
    tower.insetsCount = 3;
    MultiMaterialRecord record;
    record.towers = {tower};
    record.computeFootprints();
    record.computeInsets();
    ASSERT_EQ(record.insets.size(), 1u);
    ASSERT_EQ(record.insets[0].size(), 3u);
    for (size_t j = 0; j < 3; ++j) {
        const double inside = 200.0 * double(j + 1);
        const double side = 10000.0 - 2.0 * inside;
        ASSERT_EQ(record.insets[0][j].size(), 1u);
        // Only the size matters here, so the sign that the outline's direction gives the area is
        // dropped.
        EXPECT_NEAR(std::fabs(ClipperLib::Area(record.insets[0][j][0])), side * side, 1.0) << j;
    }
    EXPECT_TRUE(record.infills.empty());
}

// The infill region starts from the innermost inset, so computeInsets must run before
// computeInfill. The expected side is 10000 - 2 * 540 = 8920.
TEST_F(TowerFixture, InfillRegionInsideInnermostInset)
{
    tower.insetsCount = 2;
    tower.infill = borrowed(pattern);
    MultiMaterialRecord record;
    record.towers = {tower};
    record.computeFootprints();
    record.computeInsets();
    record.computeInfill();
    ASSERT_EQ(record.infills.size(), 1u);
    ASSERT_EQ(record.infills[0].size(), 1u);
    // innermost inset 400 inside, then 400 * 15 / 100 - 200 = -140
    const double side = 10000.0 - 2.0 * (400.0 + 140.0);
    EXPECT_NEAR(std::fabs(ClipperLib::Area(record.infills[0][0])), side * side, 1.0);
}

// Without insets the tower still has its entry in the list, an empty one, and the region starts
// from the footprint: 10000 - 2 * 140 = 9720.
TEST_F(TowerFixture, NoInsetsInfillFromFootprint)
{
    tower.insetsCount = 0;
    tower.infill = borrowed(pattern);
    MultiMaterialRecord record;
    record.towers = {tower};
    record.computeFootprints();
    record.computeInsets();
    record.computeInfill();
    ASSERT_EQ(record.insets.size(), 1u);
    EXPECT_TRUE(record.insets[0].empty());
    ASSERT_EQ(record.infills[0].size(), 1u);
    const double side = 10000.0 - 2.0 * 140.0;
    EXPECT_NEAR(std::fabs(ClipperLib::Area(record.infills[0][0])), side * side, 1.0);
}

// Of the three slices only the first gets a record: the second has a configuration without towers,
// although the instance's own has them, and the third is marked as inserted by the merger.
TEST_F(TowerFixture, StepGivesTowerRecordsOnlyToSlicesWithTowers)
{
    WipeTowerConfiguration towers;
    towers.towers = {tower};
    SlicerConfiguration with;
    with.wipeTowers = borrowed(towers);
    SlicerConfiguration without;
    auto job = makeStepsJob({1}, &with);
    addSlice(*job, 0, 0.2, &with);
    addSlice(*job, 0, 0.2, &without);
    addSlice(*job, 0, 0.2, &with)->insertedByMerger = 1;

    job->RunMultiMaterial(nullptr, nullptr);

    ASSERT_NE(job->slices[0][0]->multiMaterial, nullptr);
    EXPECT_EQ(job->slices[0][0]->multiMaterial->footprints.size(), 1u);
    EXPECT_EQ(job->slices[0][1]->multiMaterial, nullptr);
    EXPECT_EQ(job->slices[0][2]->multiMaterial, nullptr);
}

} // namespace
