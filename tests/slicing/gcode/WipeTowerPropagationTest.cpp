// Forced wipe towers between the two travel passes, over jobs whose print-order trees are
// built in code: each tool a slice prints with is one child item with infill paths.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "slicing/JobSteps.h"
#include "slicing/StepsFixtures.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/gcode/WipeTowerPropagation.h"
#include "support/LogCapture.h"

namespace {

// Paths the test items point at; a node does not own its path records.
TravelOrderPath& somePaths()
{
    static TravelOrderPath paths = [] {
        TravelOrderPath p;
        p.paths = {squarePath(0, 0, 1000)};
        return p;
    }();
    return paths;
}

TravelOrderPath& noPaths()
{
    static TravelOrderPath paths;
    return paths;
}

GCodeExtruder* extruder(const std::string& tool)
{
    auto* e = new GCodeExtruder();
    e->tool = tool;
    return e;
}

TravelOrderItem* addChild(TravelOrderItem& parent)
{
    auto* child = new TravelOrderItem();
    child->parent = &parent;
    parent.children.push_back(child);
    return child;
}

// The slice prints with `tool` (an infill item with paths) and the first pass recorded it.
void prints(SliceLayer* s, const std::string& tool)
{
    TravelOrderItem* item = addChild(s->travelOrder);
    item->node.infillPath = &somePaths();
    item->node.extruders.infillExtruder = extruder(tool);
    item->usedTools.push_back(tool);
}

// The first pass recorded `tool` on the tree, but no item prints with it.
void recordsOnly(SliceLayer* s, const std::string& tool)
{
    s->travelOrder.usedTools.push_back(tool);
}

std::vector<std::string> tools(const SliceLayer* s)
{
    std::vector<std::string> out;
    for (const ForcedWipeTower& f : s->forcedWipeTowers) {
        out.push_back(f.tool);
        EXPECT_EQ(f.placedItem, nullptr);
    }
    return out;
}

using Tools = std::vector<std::string>;

class WipeTowerPropagationTest : public testing::Test {
protected:
    // `layers[g]` slices on instance g, each with an island.
    void makeJob(const std::vector<size_t>& layers)
    {
        job = makeStepsJob(std::vector<int>(layers.size(), 1), &range);
        for (size_t g = 0; g < layers.size(); ++g)
            for (size_t k = 0; k < layers[g]; ++k) {
                SliceLayer* s = addSlice(*job, g, 0.2, &range);
                TravelOrderPath island;
                island.paths = {squarePath(0, 0, 5000)};
                s->islands.insets.push_back(island);
            }
    }
    SliceLayer* at(size_t g, size_t k) { return job->slices[g][k]; }
    void makeFiller(size_t g, size_t k)
    {
        at(g, k)->insertedByMerger = 1;
        at(g, k)->islands.insets.clear();
    }
    std::string propagate()
    {
        LogCapture capture;
        PropagateWipeTowersAccrossLayers(*job);
        log = capture.text();
        return log;
    }
    bool logHas(const std::string& line) const
    {
        return log.find(line + "\n") != std::string::npos;
    }

    SlicerConfiguration range;
    std::unique_ptr<Slicer> job;
    std::string log;
};

TEST_F(WipeTowerPropagationTest, OneToolEverywhereAddsNothing)
{
    makeJob({5});
    for (SliceLayer* s : job->slices[0])
        prints(s, "T0");
    EXPECT_EQ(propagate(), "computeMaxWipeTowerForEachMesh Mesh [ 0 ], tool = T0 low = 0 "
                           "it->second.high = 4\n");
    for (SliceLayer* s : job->slices[0])
        EXPECT_TRUE(s->forcedWipeTowers.empty());
}

TEST_F(WipeTowerPropagationTest, ToolUsedHigherUpGetsTowersFromTheFirstLayerToItsLast)
{
    // A on every layer; B printed at 10, 15 and 20 only, so first used above layer 0
    makeJob({30});
    for (size_t k = 0; k < 30; ++k) {
        prints(at(0, k), "A");
        if (k == 10 || k == 15 || k == 20)
            prints(at(0, k), "B");
    }
    // stale entries of an earlier run go
    at(0, 25)->forcedWipeTowers.push_back({"A", nullptr});
    propagate();
    for (size_t k = 0; k < 30; ++k) {
        const bool printsB = k == 10 || k == 15 || k == 20;
        EXPECT_EQ(tools(at(0, k)), k <= 20 && !printsB ? Tools{"B"} : Tools{}) << k;
    }
    EXPECT_TRUE(logHas("computeMaxWipeTowerForEachMesh Mesh [ 0 ], tool = B low = 10 "
                       "it->second.high = 20"));
    EXPECT_TRUE(logHas("PropagateWipeTowersAccrossLayers Add forcedWipeTower Mesh Index = 0 "
                       "Layer Index = 0 for WipeTowerId = B"));
    EXPECT_TRUE(logHas("PropagateWipeTowersAccrossLayersMesh[0]Layer[19]ForcedWipeTower[0] "
                       "Tool = B"));
    EXPECT_FALSE(logHas("PropagateWipeTowersAccrossLayers Add forcedWipeTower Mesh Index = 0 "
                        "Layer Index = 21 for WipeTowerId = B"));
}

TEST_F(WipeTowerPropagationTest, InstancesOfDifferentHeights)
{
    // instance 0: 10 layers of A; instance 1: 20 layers of B, and C at its top layer only
    makeJob({10, 20});
    for (size_t k = 0; k < 10; ++k)
        prints(at(0, k), "A");
    for (size_t k = 0; k < 20; ++k)
        prints(at(1, k), "B");
    prints(at(1, 19), "C");
    propagate();
    for (size_t k = 0; k < 10; ++k) {
        // instance 0's turn places C on its own slice from the other intervals; instance
        // 1's turn places it again on its own
        EXPECT_EQ(tools(at(0, k)), Tools{"C"}) << k;
        EXPECT_EQ(tools(at(1, k)), Tools{"C"}) << k;
    }
    for (size_t k = 10; k < 19; ++k)
        EXPECT_EQ(tools(at(1, k)), Tools{"C"}) << k; // never A: its last layer is 9
    EXPECT_EQ(tools(at(1, 19)), Tools{});
}

TEST_F(WipeTowerPropagationTest, FillerHandsItsEntriesToTheNextInstance)
{
    makeJob({3, 3});
    for (size_t k = 0; k < 3; ++k)
        prints(at(1, k), "B");
    prints(at(0, 0), "A");
    prints(at(0, 2), "A");
    makeFiller(0, 1);
    propagate();
    // instance 0's turn put A on instance 1's slice; instance 1's turn emptied that list
    // and placed A again from the filtered intervals
    EXPECT_TRUE(logHas("PropagateWipeTowersAccrossLayers Add forcedWipeTower Mesh Index = 0 "
                       "Layer Index = 1 for WipeTowerId = A"));
    EXPECT_TRUE(logHas("PropagateWipeTowersAccrossLayers Add FilteredToolIntervals "
                       "forcedWipeTower Mesh Index = 1 Layer Index = 1 for WipeTowerId = A"));
    EXPECT_TRUE(logHas("PropagateWipeTowersAccrossLayers FilteredToolIntervals[0] = A"));
    EXPECT_EQ(tools(at(0, 1)), Tools{});
    EXPECT_EQ(tools(at(1, 1)), Tools{"A"});
    // at layers 0 and 2 each instance records its own tool: nothing to force
    for (size_t k : {0u, 2u}) {
        EXPECT_EQ(tools(at(0, k)), Tools{}) << k;
        EXPECT_EQ(tools(at(1, k)), Tools{}) << k;
    }
}

TEST_F(WipeTowerPropagationTest, RecordedOnlyToolIsPlacedLast)
{
    makeJob({3});
    for (size_t k = 0; k < 3; ++k)
        prints(at(0, k), "A");
    for (size_t k : {0u, 2u}) {
        prints(at(0, k), "B");
        prints(at(0, k), "C");
    }
    recordsOnly(at(0, 1), "B");
    propagate();
    EXPECT_EQ(tools(at(0, 1)), (Tools{"C", "B"}));
    const size_t c = log.find("Add forcedWipeTower Mesh Index = 0 Layer Index = 1 for "
                              "WipeTowerId = C\n");
    const size_t b = log.find("PropagateWipeTowersAccrossLayers Add LAST  forcedWipeTower Mesh "
                              "Index = 0 Layer Index = 1 for WipeTowerId = B\n");
    ASSERT_NE(c, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    EXPECT_LT(c, b);
    EXPECT_FALSE(logHas("PropagateWipeTowersAccrossLayers Add forcedWipeTower Mesh Index = 0 "
                        "Layer Index = 1 for WipeTowerId = B"));
}

TEST_F(WipeTowerPropagationTest, RecordedToolsOfLaterInstancesRemoveFilteredIntervals)
{
    // instance 0 is exhausted at layer 2; instance 2 recorded B there without printing it
    makeJob({1, 3, 4});
    prints(at(0, 0), "A");
    for (size_t k = 0; k < 3; ++k)
        prints(at(1, k), "A");
    for (size_t k = 0; k < 4; ++k)
        prints(at(2, k), "A");
    for (size_t k : {0u, 1u, 3u})
        prints(at(2, k), "B");
    recordsOnly(at(2, 2), "B");
    propagate();
    EXPECT_EQ(tools(at(1, 2)), Tools{}); // B left filtered at step 7: no entry from it
    EXPECT_EQ(tools(at(2, 2)), Tools{"B"});
    EXPECT_TRUE(logHas("PropagateWipeTowersAccrossLayers Add LAST  forcedWipeTower Mesh Index "
                       "= 2 Layer Index = 2 for WipeTowerId = B"));
    EXPECT_FALSE(logHas("PropagateWipeTowersAccrossLayers Add FilteredToolIntervals "
                        "forcedWipeTower Mesh Index = 1 Layer Index = 2 for WipeTowerId = B"));
}

TEST_F(WipeTowerPropagationTest, LayerWithoutPrintableSliceDropsTheEntry)
{
    makeJob({3});
    prints(at(0, 0), "A");
    prints(at(0, 2), "A");
    makeFiller(0, 1);
    propagate();
    EXPECT_NE(log.find("PropagateWipeTowersAccrossLayers Error ...\n"
                       "PropagateWipeTowersAccrossLayers Add forcedWipeTower Mesh Index = 0 "
                       "Layer Index = 1 for WipeTowerId = A\n"),
              std::string::npos);
    for (SliceLayer* s : job->slices[0])
        EXPECT_TRUE(s->forcedWipeTowers.empty());
}

TEST_F(WipeTowerPropagationTest, JobWithoutSlicesWritesNothing)
{
    makeJob({0, 0});
    EXPECT_EQ(propagate(), "");
    std::vector<ToolIntervals> perInstance(5);
    LogCapture capture;
    computeMaxWipeTowerForEachMesh(*job, perInstance);
    EXPECT_EQ(capture.text(), "");
    EXPECT_EQ(perInstance.size(), 2u);
}

TEST(WipeTowerPropagationHelpers, AddingAToolTwiceKeepsTheFirstEntry)
{
    TravelOrderItem item;
    std::vector<ForcedWipeTower> list;
    addForcedWipeTower({"A", nullptr}, list);
    addForcedWipeTower({"B", nullptr}, list);
    addForcedWipeTower({"A", &item}, list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].tool, "A");
    EXPECT_EQ(list[0].placedItem, nullptr);
    EXPECT_EQ(list[1].tool, "B");
}

TEST(WipeTowerPropagationHelpers, FlattenAndFilterKeepOrder)
{
    std::vector<ToolIntervals> perInstance(2);
    perInstance[0]["B"] = {0, 4};
    perInstance[0]["A"] = {2, 9};
    perInstance[1]["A"] = {0, 3};
    std::vector<ToolIntervalRecord> all = {{"stale", {}}};
    flattenToolIntervals(perInstance, all);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].tool, "A");
    EXPECT_EQ(all[0].interval.last, 9u);
    EXPECT_EQ(all[1].tool, "B");
    EXPECT_EQ(all[2].tool, "A");
    EXPECT_EQ(all[2].interval.last, 3u);
    std::vector<ToolIntervalRecord> filtered = {{"stale", {}}};
    filterToolIntervals(all, 4, filtered);
    ASSERT_EQ(filtered.size(), 2u);
    EXPECT_EQ(filtered[0].interval.last, 9u);
    EXPECT_EQ(filtered[1].tool, "B");
}

// --- the tools a tree prints with ---

struct PrintsWithCase {
    const char* what;
    uint32_t layer;
    std::set<std::string> expected;
};

// One tree that holds each way of printing with a tool; some of them hold no paths.
void buildTree(TravelOrderItem& root)
{
    TravelOrderItem* infill = addChild(root); // infill extruder
    infill->node.infillPath = &somePaths();
    infill->node.extruders.infillExtruder = extruder("infill");

    TravelOrderItem* empty = addChild(root); // no paths: prints nothing
    empty->node.infillPath = &noPaths();
    empty->node.extruders.infillExtruder = extruder("unused");

    TravelOrderItem* advanced = addChild(*infill); // cyclic list, by layer
    advanced->node.infillPath = &somePaths();
    advanced->node.extruders.advancedInfillExtruder =
        new ExtruderList{extruder("even"), extruder("odd")};

    TravelOrderItem* insets = addChild(root); // one extruder per inset set with paths
    static std::vector<TravelOrderPath> sets = {somePaths(), noPaths(), somePaths()};
    insets->node.insetPaths = &sets;
    insets->node.extruders.perimetersExtruder =
        new ExtruderList{extruder("inset0"), extruder("inset1"), extruder("inset2")};

    TravelOrderItem* islands = addChild(root); // each part through its own selection
    islands->node.islandGroups = {{{somePaths()}, {noPaths()}}};
    islands->node.islandExtruders = std::make_unique<IslandExtruderRows>(1);
    std::vector<ExtruderSelection>& row = islands->node.islandExtruders->front();
    row.resize(2);
    row[0].perimetersExtruder = new ExtruderList{extruder("part0")};
    row[1].infillExtruder = extruder("part1");
}

TEST(PrintedToolIntervals, ToolsWithPathsAtTheLayer)
{
    TravelOrderItem root;
    buildTree(root);
    for (const PrintsWithCase& c :
         {PrintsWithCase{"even layer", 4, {"infill", "even", "inset0", "inset2", "part0"}},
          PrintsWithCase{"odd layer", 7, {"infill", "odd", "inset0", "inset2", "part0"}}}) {
        ToolIntervals intervals;
        intervals["inset0"] = {2, 3}; // widened, not replaced
        updatePrintedToolIntervals(root, intervals, c.layer);
        std::set<std::string> found;
        for (const auto& entry : intervals)
            found.insert(entry.first);
        EXPECT_EQ(found, c.expected) << c.what;
        EXPECT_EQ(intervals["inset0"].first, 2u) << c.what;
        EXPECT_EQ(intervals["inset0"].last, std::max(3u, c.layer)) << c.what;
        EXPECT_EQ(intervals["part0"].first, c.layer) << c.what;
        EXPECT_EQ(intervals["part0"].last, c.layer) << c.what;
    }
}

} // namespace
