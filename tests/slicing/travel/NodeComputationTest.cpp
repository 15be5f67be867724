/*
 * Checks how computing a travel-order node dispatches on its type, passes the tool position on and
 * reacts to the stop flag and to deferred tools. Small item trees are built by hand, and the state
 * that a computation reads and writes is kept in a struct beside them. Each test runs a
 * computation and then inspects the end position, the done flags and the tours left in the nodes.
 * For islands, the tree must be prepared first, because the computation works on the groups that
 * this creates.
 */
#include <gtest/gtest.h>

#include "slicing/travel/TravelOrderItem.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/gcode/MultimaterialScheduling.h"
#include "slicing/travel/GroupPreparation.h"
#include "slicing/travel/IslandTree.h"
#include "slicing/travel/NodeComputation.h"
#include "slicing/travel/PrintPhase.h"
#include "support/LogCapture.h"

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

namespace {

Path square(int64_t x, int64_t y, int64_t side)
{
    return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
}

GCodeExtruder* extruder(const char* tool)
{
    auto* e = new GCodeExtruder();
    e->tool = tool;
    return e;
}

// Links both ways: the child knows its parent and the parent lists the child. The child keeps the
// parent's address, so the parent must stay where it is.
TravelOrderItem* addItem(TravelOrderItem& parent, const std::string& name, uint32_t type)
{
    auto* item = new TravelOrderItem();
    item->name = name;
    item->parent = &parent;
    item->node.type = type;
    parent.children.push_back(item);
    return item;
}

// Gives the computation's pointers something to point at, so a test can set a flag such as stop
// before a run or read it afterwards. The pointers refer to this object's own members; a copy
// would still point into the original.
struct Computation {
    TravelTSP* last = nullptr;
    bool stop = false;
    bool layerChange = false;
    ToolStatePtr tool;
    Paths pending;
    std::unique_ptr<IslandCache> cache;
    TravelComputation c;
    Computation()
    {
        c.lastTour = &last;
        c.stop = &stop;
        c.layerChange = &layerChange;
        c.toolState = &tool;
        c.pendingRegion = &pending;
        c.islandCache = &cache;
    }
};

// Two square islands of one inset level at x = 0 and x = 20000, with an infill line each.
struct TwoIslands {
    // The item nodes keep the addresses of this vector and of infill, so a TwoIslands must stay in
    // place while its tree is used.
    std::vector<TravelOrderPath> insets{1};
    TravelOrderPath infill;
    TravelOrderItem root;
    TravelOrderItem* island = nullptr;

    // `tools`: one per child, Inset children for "I", Infill children for "F".
    TwoIslands(const std::string& kinds, std::vector<const char*> tools)
    {
        insets[0].paths = {square(0, 0, 5000), square(20000, 0, 5000)};
        infill.paths = {{{1000, 2500}, {4000, 2500}}, {{21000, 2500}, {24000, 2500}}};
        root.node.type = TravelOrderItemSequentialLayer;
        island = addItem(root, "island", TravelOrderItemSequentialIsland);
        island->node.islandExtruders = std::make_unique<IslandExtruderRows>(1);
        // Needs at least as many tools as letters. Any letter other than 'I' gives an Infill
        // child, and children of one kind share the same paths.
        for (size_t k = 0; k < kinds.size(); ++k) {
            if (kinds[k] == 'I') {
                TravelOrderItem* c = addItem(*island, "Insets", TravelOrderItemInset);
                c->node.insetPaths = &insets;
                c->node.extruders.perimetersExtruder = new ExtruderList{extruder(tools[k])};
            } else {
                TravelOrderItem* c = addItem(*island, "Infills", TravelOrderItemInfill);
                c->node.infillPath = &infill;
                c->node.extruders.infillExtruder = extruder(tools[k]);
            }
            // One default entry per child keeps the row as long as the list of children.
            island->node.islandExtruders->front().emplace_back();
        }
        // Comes last because it splits the paths of the finished children into groups, one per
        // island.
        prepare(*island);
    }
};

} // namespace

TEST(NodeComputationTest, DispatchAndSequentialLayer)
{
    TravelOrderItem root;
    root.name = "odd";
    // A type that the dispatch does not know: the item is only logged by name, and the end becomes
    // the start position, replacing the {1, 1} set below.
    root.node.type = 9;
    Computation s;
    IntPoint end{1, 1};
    LogCapture capture;
    compute(root, {5, 6}, end, s.c, root);
    EXPECT_EQ(capture.text(), "compute no such kind of type : odd\n");
    EXPECT_EQ(end, IntPoint(5, 6));

    root.node.type = TravelOrderItemSequentialLayer;
    compute(root, {7, 8}, end, s.c, root);
    EXPECT_EQ(end, IntPoint(7, 8)); // no children

    // the tool position threads through the children
    TravelOrderPath a, b;
    a.paths = {{{1000, 0}, {2000, 0}}};
    b.paths = {{{5000, 0}, {3000, 0}}};
    TravelOrderItem* first = addItem(root, "Infills", TravelOrderItemInfill);
    first->node.infillPath = &a;
    TravelOrderItem* second = addItem(root, "Infills", TravelOrderItemInfill);
    second->node.infillPath = &b;
    compute(root, {0, 0}, end, s.c, root);
    // The second tour stores its starting position as its last point, so this shows that it began
    // where the first ended. The end position alone would not: from the origin, too, the line is
    // entered at its nearer end, 3000, and left at 5000.
    EXPECT_EQ(second->node.infillTour->points.back(), IntPoint(2000, 0));
    EXPECT_EQ(end, IntPoint(5000, 0));

    // entered with the stop flag set: the first child runs, then the layer stops
    first->node.resetDone();
    // Both children ran above, so their flags are cleared to let the checks below see this run
    // alone.
    second->node.resetDone();
    s.stop = true;
    compute(root, {0, 0}, end, s.c, root);
    EXPECT_TRUE(first->node.done);
    EXPECT_FALSE(second->node.done);
}

TEST(NodeComputationTest, IslandOrderAndStopFlag)
{
    TwoIslands t("IF", {"T0", "T0"});
    ASSERT_EQ(t.island->node.islandGroups.size(), 2u);
    Computation s;
    IntPoint end;
    compute(t.root, {30000, 0}, end, s.c, t.root); // nearer the second island
    // The order of the groups is not assumed: the island whose first inset point lies beyond 10000
    // is the one at 20000. From x = 30000 it is 5000 away, the other 25000.
    const uint32_t near = t.island->node.islandGroups[0][0][0].paths[0][0].X > 10000 ? 0 : 1;
    EXPECT_EQ(t.island->node.islandOrder, (std::vector<uint32_t>{near, 1 - near}));
    for (uint32_t k = 0; k < 2; ++k) {
        // The indices are island, then child; child 0 is the insets and child 1 the single infill
        // line.
        EXPECT_TRUE(t.island->node.islandPathDone[k][0].all());
        EXPECT_TRUE(t.island->node.islandPathDone[k][1][0]);
        EXPECT_EQ(t.island->node.islandTours[k][1].size(), 1u);
    }

    TwoIslands stopped("IF", {"T0", "T0"});
    Computation st;
    st.stop = true;
    // Unlike the sequential layer, which still runs its first child, the island node checks the
    // flag before it picks an island, so nothing is recorded.
    computeSequentialIsland(*stopped.island, {0, 0}, end, st.c);
    EXPECT_TRUE(stopped.island->node.islandOrder.empty());
    EXPECT_TRUE(stopped.island->node.islandTours.empty());
}

TEST(NodeComputationTest, DeferralLimitsLaterIslands)
{
    // The pass prints T0; child 2 needs T1 and is deferred in the first island, so the
    // resume index is 3 and the second island computes only children 0 to 2.
    TwoIslands t("IFFF", {"T0", "T0", "T1", "T0"});
    Computation s;
    MultimaterialScheduling schedule;
    schedule.roundTool = "T0";
    s.c.schedule = &schedule;
    IntPoint end;
    computeSequentialIsland(*t.island, {0, 0}, end, s.c);
    // The flag was clear on entry; the deferral itself raised it.
    EXPECT_TRUE(s.stop);
    const auto& node = t.island->node;
    ASSERT_EQ(node.islandOrder.size(), 2u);
    // Groups and flags are indexed by island number, not by visiting order, so the numbers are
    // looked up here.
    const uint32_t firstIsland = node.islandOrder[0], secondIsland = node.islandOrder[1];
    ASSERT_EQ(node.islandGroups.size(), 2u);
    EXPECT_FALSE(node.islandPathDone[firstIsland][2][0]);
    EXPECT_TRUE(node.islandPathDone[firstIsland][1][0]);
    EXPECT_FALSE(node.islandPathDone[firstIsland][3][0]); // after the deferral
    EXPECT_TRUE(node.islandPathDone[secondIsland][0].all());
    EXPECT_TRUE(node.islandPathDone[secondIsland][1][0]);
    EXPECT_FALSE(node.islandPathDone[secondIsland][3][0]); // beyond the resume index
    // The slot for the child exists but holds no tour.
    EXPECT_TRUE(node.islandTours[secondIsland][3].empty());
}
