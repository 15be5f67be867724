/*
 * Checks the bookkeeping that decides when a tool changes and which extruder prints a path. The
 * first test follows a tool state that starts empty and is created by the first call that sets a
 * tool. The second builds a small tree and reads tool names, labels and layer intervals from it.
 * The third looks extruders up by position, with lists that are too short, empty or null. The
 * helpers return raw heap objects, which the tests put into a smart pointer, a list or a node.
 */
#include <gtest/gtest.h>

#include "slicing/travel/TravelOrderItem.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/travel/PrintPhase.h"
#include "slicing/travel/ToolTracking.h"
#include "slicing/travel/WipeTowerItem.h"
#include "support/LogCapture.h"

namespace {

GCodeExtruder* extruder(const std::string& tool)
{
    auto* e = new GCodeExtruder();
    e->tool = tool;
    return e;
}

ExtruderList* list(std::initializer_list<const char*> tools)
{
    auto* l = new ExtruderList();
    for (const char* t : tools)
        l->push_back(extruder(t));
    return l;
}

// Sets both links, the parent pointer and the entry in children, so the tree can be walked in
// either direction.
TravelOrderItem* addItem(TravelOrderItem& parent, uint32_t type)
{
    auto* item = new TravelOrderItem();
    item->parent = &parent;
    item->node.type = type;
    parent.children.push_back(item);
    return item;
}

} // namespace

TEST(ToolTrackingTest, ToolChangesAndCurrentTool)
{
    std::unique_ptr<GCodeExtruder> t0(extruder("T0")), t1(extruder("T1")), none(extruder(""));
    ToolStatePtr holder;
    EXPECT_TRUE(isToolChange(holder.get(), *none)); // no state yet
    setCurrentTool(holder, t0.get());
    ASSERT_TRUE(holder);
    // Once a state exists, an empty tool name means the current tool goes on, so it no longer
    // counts as a change.
    EXPECT_FALSE(isToolChange(holder.get(), *none));
    EXPECT_TRUE(isToolChange(holder.get(), *t1));
    EXPECT_FALSE(isToolChange(holder.get(), *t0));
    setCurrentTool(holder, t1.get()); // a state exists: nothing changes
    EXPECT_EQ(holder->extruder, t0.get());

    // A value other than the default, so that its copy into the extruder without a tool can be
    // seen below.
    t0->lastContinuousExtrusionDistance = 12.5;
    bool same = false;
    syncExtruderWithCurrentTool(holder.get(), *none, same, "Infills");
    EXPECT_TRUE(same);
    EXPECT_EQ(none->tool, "T0");
    EXPECT_EQ(none->lastContinuousExtrusionDistance, 12.5);
    EXPECT_EQ(none->Name, "Infills");
    // The flag is still true from the call before, so the function has to write false itself. A
    // different tool gets the new name but keeps its own distance of 0.0.
    syncExtruderWithCurrentTool(holder.get(), *t1, same, "Insets");
    EXPECT_FALSE(same);
    EXPECT_EQ(t1->Name, "Insets");
    EXPECT_EQ(t1->lastContinuousExtrusionDistance, 0.0);

    std::unique_ptr<GCodeExtruder> otherT1(extruder("T1"));
    changeCurrentTool(holder, t1.get());
    // The two T1 objects differ only in address. The current pointer moves to the new one, while
    // the list of extruders is matched by tool name and gains no second T1.
    changeCurrentTool(holder, otherT1.get()); // same tool: only becomes current
    EXPECT_EQ(holder->extruder, otherT1.get());
    EXPECT_EQ(holder->extruders, (std::vector<GCodeExtruder*>{t0.get(), t1.get()}));
    ToolStatePtr fresh;
    changeCurrentTool(fresh, t1.get());
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->extruders, (std::vector<GCodeExtruder*>{t1.get()}));
}

TEST(ToolTrackingTest, RawToolsLabelsAndIntervals)
{
    TravelOrderItem root;
    root.node.type = TravelOrderItemSequentialLayer;
    TravelOrderItem* a = addItem(root, TravelOrderItemInset);
    a->node.extruders.perimetersExtruder = list({"T0"});
    TravelOrderItem* b = addItem(root, TravelOrderItemInfill);
    b->node.extruders.infillExtruder = extruder("T1");
    b->node.extruders.advancedInfillExtruder = list({"T7"}); // hidden by the infill extruder
    TravelOrderItem* c = addItem(root, TravelOrderItemMergePaths);
    c->node.subtype = 2;
    c->node.extruders.advancedInfillExtruder = list({"T0"});
    std::vector<std::string> tools;
    // With true a repeated name is dropped, so T0, T1, T0 becomes T0, T1. With false the names
    // stay in child order with their repeats.
    getRawTools(root, tools, true);
    EXPECT_EQ(tools, (std::vector<std::string>{"T0", "T1"}));
    tools.clear();
    getRawTools(root, tools, false);
    EXPECT_EQ(tools, (std::vector<std::string>{"T0", "T1", "T0"}));

    recordUsedTool(*a, *(*a->node.extruders.perimetersExtruder)[0]);
    // The second record of T0 on the same node adds no label. T1 is recorded on two nodes and
    // appears twice, so repeats are dropped per node and not over the tree.
    recordUsedTool(*a, *(*a->node.extruders.perimetersExtruder)[0]);
    recordUsedTool(*b, *b->node.extruders.infillExtruder);
    recordUsedTool(root, *b->node.extruders.infillExtruder);
    EXPECT_EQ(collectNodeLabels(root), (std::vector<std::string>{"T0", "T1", "T1"}));

    // a tower visit on the inset level and on the infill
    std::vector<TravelOrderPath> levels(1);
    WipeTowerItem visit;
    levels[0].attachWipeTower(&visit, false);
    a->node.insetPaths = &levels;
    TravelOrderPath infill;
    ToolIntervals intervals;
    // The layers come out of order on purpose: 5 opens the interval as 5 to 5, 2 lowers its start
    // and 9 raises its end, which gives 2 to 9.
    for (uint32_t layer : {5u, 2u, 9u})
        updateToolIntervals(root, intervals, layer);
    ASSERT_EQ(intervals.count("T0"), 1u);
    EXPECT_EQ(intervals["T0"].first, 2u);
    EXPECT_EQ(intervals["T0"].last, 9u);
    EXPECT_EQ(intervals.count("T1"), 0u); // its infill has no tower visit
    b->node.infillPath = &infill;
    infill.attachWipeTower(&visit, false);
    updateToolIntervals(root, intervals, 4);
    EXPECT_EQ(intervals["T1"].first, 4u);
    EXPECT_EQ(intervals["T1"].last, 4u);
    // The visit is declared after the levels and so is destroyed before them. Detaching it here
    // keeps the paths from holding a pointer to a dead object.
    levels[0].attachWipeTower(nullptr, false);
    infill.attachWipeTower(nullptr, false);
}

TEST(ToolTrackingTest, LastExtruderAndShortLists)
{
    TravelOrderItem item;
    TravelOrderPath infill;
    item.node.infillPath = &infill;
    item.node.extruders.advancedInfillExtruder = list({"T3", "T4"});
    TravelTSP tour;
    tour.item = &item;
    // The lookup takes the address of the last-tour pointer, so both that address and the pointer
    // behind it may be null. Both cases are tried below.
    TravelTSP* last = &tour;
    ASSERT_NE(getLastGCodeExtruder(&last), nullptr);
    EXPECT_EQ(getLastGCodeExtruder(&last)->tool, "T3"); // entry 0 for infill tours
    TravelTSP* none = nullptr;
    EXPECT_EQ(getLastGCodeExtruder(&none), nullptr);
    EXPECT_EQ(getLastGCodeExtruder(nullptr), nullptr);

    // Lists shorter than the level: the last entry, else the infill extruder, else none,
    // with one warning line; nothing throws.
    using OwnedList = std::unique_ptr<ExtruderList, void (*)(ExtruderList*)>;
    OwnedList two(list({"T0", "T1"}), freeExtruderList);
    OwnedList empty(list({}), freeExtruderList);
    std::unique_ptr<GCodeExtruder> fill(extruder("T9"));
    struct Case {
        const ExtruderList* list;
        size_t k;
        GCodeExtruder* fallback;
        const char* tool; // null: no extruder
        bool warns;
    };
    const Case cases[] = {
        {two.get(), 1, nullptr, "T1", false},
        {two.get(), 5, fill.get(), "T1", true},
        {empty.get(), 0, fill.get(), "T9", true},
        {nullptr, 0, fill.get(), "T9", true},
        {nullptr, 0, nullptr, nullptr, true},
    };
    for (const Case& c : cases) {
        // A new capture per case, so the text compared holds the output of this one lookup.
        LogCapture capture;
        GCodeExtruder* e = extruderAt(c.list, c.k, c.fallback, "f");
        EXPECT_EQ(capture.text(), c.warns ? "f Warning : extruder list too short \n" : "");
        if (c.tool) {
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->tool, c.tool);
        } else {
            EXPECT_EQ(e, nullptr);
        }
    }
    EXPECT_EQ(extruderCyclic(empty.get(), 7, nullptr, "f"), nullptr); // no modulo by zero
    // The index wraps instead of stopping at the last entry: 7 modulo 2 is 1, which is T1.
    EXPECT_EQ(extruderCyclic(two.get(), 7, nullptr, "f")->tool, "T1");
    for (GCodeExtruder* e : *two) // the list only points at them
        delete e;
    two->clear();

    TravelOrderItem insets;
    std::vector<TravelOrderPath> levels(3);
    insets.node.insetPaths = &levels;
    insets.node.extruders.perimetersExtruder = list({"T5"});
    tour.item = &insets;
    // Level 2 of three levels with a list of one entry: the lookup falls back to the last entry,
    // T5. The variable last still points at this tour, so replacing its item is enough.
    tour.insetLevel = 2;
    ASSERT_NE(getLastGCodeExtruder(&last), nullptr);
    EXPECT_EQ(getLastGCodeExtruder(&last)->tool, "T5");
}
