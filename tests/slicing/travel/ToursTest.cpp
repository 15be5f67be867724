/*
 * Runs the inset, infill and merged tours and the choice of wipe towers on small hand-built trees.
 * A Computation holds the state that successive calls share: last tour, current tool, stop flag
 * and the towers already used. A call takes a start position and writes an end position, which the
 * next call can take as its start, so the tours form one continuous path. The tests check the
 * visiting order, these joins, the done flags and who keeps the data behind a tour. Later tests
 * repeat a tree in two passes and interrupt it at a tool change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "slicing/MultiMaterialRecord.h"
#include "slicing/travel/TravelOrderItem.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/gcode/MultimaterialScheduling.h"
#include "slicing/travel/GroupPreparation.h"
#include "slicing/travel/IslandTree.h"
#include "slicing/travel/PrintPhase.h"
#include "slicing/travel/Tours.h"
#include "slicing/travel/WipeTowerChoice.h"
#include "slicing/travel/WipeTowerItem.h"
#include "support/Borrowed.h"
#include "support/LogCapture.h"

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

namespace {

// For a positive side the corners run counterclockwise from the lower left one, which Clipper
// reports as orientation true.
Path square(int64_t x, int64_t y, int64_t side)
{
    return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
}

// With no names this gives an allocated list without entries, which is a different case from a
// null list.
ExtruderList* tools(std::initializer_list<const char*> names)
{
    auto* list = new ExtruderList();
    for (const char* name : names) {
        auto* e = new GCodeExtruder();
        e->tool = name;
        list->push_back(e);
    }
    return list;
}

// The shared state of one slice computation, owned by the test.
struct Computation {
    TravelTSP* last = nullptr;
    bool stop = false;
    bool layerChange = false;
    ToolStatePtr tool;
    Paths pending;
    std::unique_ptr<IslandCache> cache;
    WipeTowerUse used, reused;
    std::vector<ForcedWipeTowerEntry> forced;
    MultiMaterialRecord towers;
    TravelComputation c;

    // The pointers in c refer to members of this same object, so a copy would still point into the
    // original. Each test therefore builds its Computation in place and keeps it alive during the
    // calls.
    explicit Computation(bool withTowers = false)
    {
        c.lastTour = &last;
        c.stop = &stop;
        c.layerChange = &layerChange;
        c.toolState = &tool;
        c.pendingRegion = &pending;
        c.islandCache = &cache;
        c.usedTowers = &used;
        c.reusedTowers = &reused;
        c.forcedTowers = &forced;
        // Left out by default, so a plain Computation has no tower record and its tours run
        // without tower visits.
        if (withTowers)
            c.wipeTowers = &towers;
    }
};

// Each vertex of the group once, loop entries twice, after the tool position.
void expectVisitsEachVertex(const TravelTSP& tour, size_t vertices, bool loops)
{
    ASSERT_FALSE(tour.order.empty());
    EXPECT_EQ(size_t(tour.order.front()), tour.points.size() - 1); // the tool position
    std::vector<int> seen(tour.points.size(), 0);
    // Starts at 1 to leave out the tool position, which opens the order but is not a vertex of the
    // group.
    for (size_t k = 1; k < tour.order.size(); ++k)
        ++seen[size_t(tour.order[k])];
    // A closed loop comes back to the vertex it was entered at, for example 2, 3, 0, 1, 2, so that
    // vertex is counted twice. An open path has no such return, so the sum must stay 0.
    size_t twice = 0;
    for (size_t v = 0; v < vertices; ++v) {
        EXPECT_GE(seen[v], 1) << v;
        EXPECT_LE(seen[v], loops ? 2 : 1) << v;
        twice += seen[v] == 2;
    }
    // The index after the last vertex is the tool position; no later step may lead back to it.
    EXPECT_EQ(seen[vertices], 0);
    if (!loops) {
        EXPECT_EQ(twice, 0u);
    }
}

TravelOrderItem& insetItem(TravelOrderItem& root, std::vector<TravelOrderPath>& levels,
                           std::initializer_list<const char*> names)
{
    auto* item = new TravelOrderItem();
    item->name = "Insets";
    item->parent = &root;
    item->node.type = TravelOrderItemInset;
    // The node keeps only the address, so the levels must live as long as the item is used.
    item->node.insetPaths = &levels;
    item->node.extruders.perimetersExtruder = tools(names);
    // Comes after the levels are set, because the done flags are kept per level and a test may
    // write one of them right after this helper returns.
    item->node.initDone();
    root.children.push_back(item);
    return *item;
}

TravelOrderItem& infillItem(TravelOrderItem& root, TravelOrderPath& group, const char* name,
                            const char* tool)
{
    auto* item = new TravelOrderItem();
    item->name = name;
    item->parent = &root;
    item->node.type = TravelOrderItemInfill;
    item->node.infillPath = &group;
    // With a null name no infill extruder exists and the tool has to come from the advanced list.
    if (tool) {
        item->node.extruders.infillExtruder = new GCodeExtruder();
        item->node.extruders.infillExtruder->tool = tool;
    }
    root.children.push_back(item);
    return *item;
}

} // namespace

TEST(ToursTest, LevelOrderLonePointsAndFirstPass)
{
    for (bool outsideIn : {false, true}) {
        // Three nested squares with sides 1000, 800 and 600, index 0 being the outermost.
        std::vector<TravelOrderPath> levels(3);
        for (int k = 0; k < 3; ++k)
            levels[k].paths = {square(k * 100, k * 100, 1000 - 200 * k)};
        TravelOrderItem root;
        TravelOrderItem& item = insetItem(root, levels, {"T0", "T0", "T0"});
        item.node.OutsideToInsidePerimeters = outsideIn;
        Computation s;
        IntPoint end;
        computeInsetItem(item, {0, 0}, end, s.c, item);
        ASSERT_EQ(item.node.insetTours->size(), 3u);
        // The tours are stored in printing order, so insetLevel and not the position in the list
        // tells which level a tour belongs to.
        const std::vector<uint32_t> expected = outsideIn ? std::vector<uint32_t>{0, 1, 2}
                                                         : std::vector<uint32_t>{2, 1, 0};
        for (size_t k = 0; k < 3; ++k) {
            const TravelTSP& t = (*item.node.insetTours)[k];
            EXPECT_EQ(t.insetLevel, expected[k]);
            EXPECT_TRUE(t.closedLoops);
            expectVisitsEachVertex(t, 4, true);
            // The last point of a tour is where the tool stood when it began: the given start for
            // the first one, the end of the tour before for the others.
            EXPECT_EQ(t.points.back(), k == 0 ? IntPoint(0, 0)
                                              : (*item.node.insetTours)[k - 1].endPoint);
        }
        EXPECT_EQ(end, item.node.insetTours->back().endPoint);
        EXPECT_TRUE(item.node.allDone());
        EXPECT_EQ(item.tours.size(), 3u);
        // The shared pointer refers to the stored record itself and not to a copy, so later calls
        // can read the last tool through it.
        EXPECT_EQ(s.last, &item.node.insetTours->back());
        ASSERT_TRUE(s.tool);
        EXPECT_EQ(s.tool->extruder->tool, "T0");
        // Three levels were printed with T0, yet the name is recorded once for the item.
        EXPECT_EQ(item.usedTools, std::vector<std::string>{"T0"});
    }

    // lone points: a record with travels only, no tool change
    std::vector<TravelOrderPath> lone(1);
    lone[0].paths = {{{10, 10}}, {{500, 10}}};
    TravelOrderItem root;
    TravelOrderItem& item = insetItem(root, lone, {"T1"});
    Computation s;
    IntPoint end;
    computeInsetItem(item, {0, 0}, end, s.c, item);
    ASSERT_EQ(item.node.insetTours->size(), 1u);
    // Two lone points plus the tool position.
    EXPECT_EQ((*item.node.insetTours)[0].points.size(), 3u);
    // A single point extrudes nothing, so the level neither sets a current tool nor asks for a
    // wipe tower.
    EXPECT_FALSE(s.tool);
    EXPECT_EQ(lone[0].wipeTower, nullptr);

    // first pass: points, no order, no post-step data
    std::vector<TravelOrderPath> levels(2);
    levels[0].paths = {square(0, 0, 1000)};
    levels[1].paths = {square(100, 100, 800)};
    TravelOrderItem& first = insetItem(root, levels, {"T0", "T0"});
    first.node.firstPass = true;
    computeInsetItem(first, {5, 5}, end, s.c, first);
    ASSERT_EQ(first.node.insetTours->size(), 2u);
    for (const TravelTSP& t : *first.node.insetTours) {
        // Four corners plus the tool position. The points are present although no order has been
        // computed from them.
        EXPECT_EQ(t.points.size(), 5u);
        EXPECT_TRUE(t.order.empty());
        EXPECT_EQ(t.retractions, nullptr);
        EXPECT_EQ(t.combedTravels, nullptr);
        EXPECT_EQ(t.extrusionCuts, nullptr);
    }
    EXPECT_EQ(end, IntPoint(5, 5)); // the tool does not move
}

TEST(ToursTest, DoneLevelStillOrientedAndOwnsForcedTowers)
{
    std::vector<TravelOrderPath> levels(2);
    Path clockwise = square(0, 0, 1000);
    // Makes the outline clockwise, so that a correction of its direction can be seen after the
    // call.
    std::reverse(clockwise.begin(), clockwise.end());
    levels[0].paths = {clockwise};
    levels[1].paths = {square(100, 100, 800)};
    TravelOrderItem root;
    TravelOrderItem& item = insetItem(root, levels, {"T0", "T0"});
    item.node.OutsideToInsidePerimeters = true;
    // Level 0 counts as printed already. It must be left out of the tours and still get its
    // outline turned, because orientation is applied before the done flag is of use to the tour.
    item.node.pathDone[0] = true;
    Computation s(true);
    WipeTowerEntry tower;
    // No level prints with T5, so this tower can be reached only through the forced list below.
    tower.id = {"T5", "", ""};
    GCodeExtruder wipe;
    wipe.tool = "T5";
    // The extruder lives on the stack of the test, so the entry refers to it without owning it.
    tower.extruder = borrowed(wipe);
    s.towers.towers = {tower};
    s.towers.footprints = {{square(50000, 0, 5000)}};
    s.towers.insets = {{}};
    s.towers.infills = {{{{50500, 500}, {54500, 500}}}};
    s.forced = {{"T5", nullptr}};
    IntPoint end;
    computeInsetItem(item, {0, 0}, end, s.c, item);
    EXPECT_TRUE(ClipperLib::Orientation(levels[0].paths[0]));
    // The forced entry starts without an item and now names the one that took it.
    EXPECT_EQ(s.forced[0].placedItem, &item);
    ASSERT_EQ(levels[0].forcedWipeTowers.size(), 1u); // planned on the first level met
    ASSERT_EQ(item.node.insetTours->size(), 1u);      // level 0 was done
    EXPECT_EQ((*item.node.insetTours)[0].insetLevel, 1u);
}

TEST(ToursTest, InfillTourOfOneLine)
{
    TravelOrderPath group;
    group.paths = {{{1000, 0}, {5000, 0}}};
    TravelOrderItem root;
    TravelOrderItem& item = infillItem(root, group, "Infills", "T0");
    Computation s;
    IntPoint end;
    computeInfillItem(item, {6000, 100}, end, s.c, item);
    ASSERT_NE(item.node.infillTour, nullptr);
    const TravelTSP& t = *item.node.infillTour;
    // Vertices 0 and 1 are the ends of the line and 2 is the tool at (6000, 100). The end at x =
    // 5000 is nearer than the one at x = 1000, so the line is printed backwards and the tour ends
    // at (1000, 0).
    EXPECT_EQ(t.order, (std::vector<int32_t>{2, 1, 0}));
    ASSERT_EQ(t.stepKinds.size(), 3u);
    EXPECT_FALSE(t.stepKinds[0]);
    // The only true flag sits at the step that prints the line from vertex 1 to vertex 0. The
    // approach from the tool position is a travel, and nothing follows the last vertex.
    EXPECT_TRUE(t.stepKinds[1]);
    EXPECT_FALSE(t.stepKinds[2]);
    EXPECT_FALSE(t.closedLoops);
    EXPECT_EQ(end, IntPoint(1000, 0));
    EXPECT_TRUE(item.node.done);
    EXPECT_EQ(item.tours, std::vector<TravelTSP*>{item.node.infillTour.get()});
    // done: nothing more
    computeInfillItem(item, {0, 0}, end, s.c, item);
    // A finished item hands its start position through as the end, so a chain of calls stays
    // connected.
    EXPECT_EQ(end, IntPoint(0, 0));

    // only an advanced list: entry layer modulo its length; an empty one is no tool
    TravelOrderItem& top = infillItem(root, group, "Top/Bottom", nullptr);
    // Layer 3 with two entries: 3 modulo 2 is 1, which picks T2.
    top.layerIndex = 3;
    top.node.extruders.advancedInfillExtruder = tools({"T1", "T2"});
    Computation t2;
    computeInfillItem(top, {0, 0}, end, t2.c, top);
    ASSERT_TRUE(t2.tool);
    EXPECT_EQ(t2.tool->extruder->tool, "T2");
    TravelOrderItem& bottom = infillItem(root, group, "Bottom", nullptr);
    bottom.node.extruders.advancedInfillExtruder = tools({});
    Computation t3;
    LogCapture capture;
    computeInfillItem(bottom, {0, 0}, end, t3.c, bottom);
    // The empty list yields a warning instead of a modulo by zero. The line is still toured and
    // marked done, only no current tool is set.
    EXPECT_TRUE(capture.contains("Warning : extruder list too short"));
    EXPECT_FALSE(t3.tool);
    EXPECT_TRUE(bottom.node.done);
}

// The slice's records outlive its tours, which read their points there; a Merge Paths
// node makes its records again when an item is prepared again (a deferred item resumes), so
// its tours keep copies that stay right.
TEST(ToursTest, SliceRecordToursViewTheirPathsMergedOnesKeepCopies)
{
    std::vector<TravelOrderPath> levels(2);
    levels[0].paths = {square(0, 0, 1000), square(3000, 0, 500)};
    // The empty path in front contributes no points; the view has to step over it and start with
    // the square.
    levels[1].paths = {Path(), square(100, 100, 800)};
    TravelOrderPath group;
    group.paths = {{{1000, 0}, {5000, 0}}, {{1000, 400}, {5000, 400}}};
    TravelOrderItem root;
    TravelOrderItem& insets = insetItem(root, levels, {"T0", "T0"});
    TravelOrderItem& infills = infillItem(root, group, "Infills", "T0");
    Computation s;
    IntPoint end;
    computeInsetItem(insets, {0, 0}, end, s.c, insets);
    const IntPoint afterInsets = end;
    computeInfillItem(infills, afterInsets, end, s.c, infills);
    ASSERT_EQ(insets.node.insetTours->size(), 2u);
    for (const TravelTSP& t : *insets.node.insetTours) {
        EXPECT_TRUE(t.points.isView());
        Path copy;
        for (const Path& path : levels[t.insetLevel].paths)
            copy.insert(copy.end(), path.begin(), path.end());
        // The start position is not part of the level, so it is taken from the tour itself and the
        // comparison covers only the vertices.
        copy.push_back(t.points.back());
        EXPECT_EQ(t.points.flat(), copy);
    }
    ASSERT_NE(infills.node.infillTour, nullptr);
    EXPECT_TRUE(infills.node.infillTour->points.isView());
    // Two lines with two ends each, plus the tool position.
    EXPECT_EQ(infills.node.infillTour->points.size(), 5u);

    TravelOrderItem mergeRoot;
    auto* merge = new TravelOrderItem();
    merge->name = "Insets";
    merge->parent = &mergeRoot;
    merge->node.type = TravelOrderItemMergePaths;
    merge->node.extruders.perimetersExtruder = tools({"T0", "T0"});
    mergeRoot.children.push_back(merge);
    TravelOrderItem& child = insetItem(*merge, levels, {"T0", "T0"});
    child.parent = merge;
    // Builds the merged records from the child, so it has to run before the merged tours are
    // computed.
    prepare(*merge);
    Computation m;
    computeMergePathsItem(*merge, {0, 0}, end, m.c, *merge);
    ASSERT_TRUE(merge->node.insetTours);
    ASSERT_FALSE(merge->node.insetTours->empty());
    const TravelTSP& merged = merge->node.insetTours->front();
    EXPECT_FALSE(merged.points.isView());
    // A flat copy taken before the records are replaced. If the tour looked into them, the
    // comparison after the second preparation would read changed or freed memory.
    const Path before = merged.points.flat();
    prepare(*merge); // the merged records are made again
    EXPECT_EQ(merged.points.flat(), before);
}

// Lines kept in one block are toured as the same lines kept as paths.
TEST(ToursTest, InfillBlockTourIsThePathsTour)
{
    TravelOrderPath asPaths;
    // The second line runs the other way and the last lies far off, so the order has to choose
    // both a sequence and a direction.
    asPaths.paths = {{{1000, 0}, {5000, 0}}, {{5000, 400}, {1000, 400}}, {{1000, 800}, {5000, 800}},
                     {{9000, 9000}, {9500, 9000}}};
    // Copied before the conversion, so both groups hold the same lines and differ only in how they
    // are stored.
    TravelOrderPath asBlock(asPaths);
    asBlock.keepSegmentsFlat();
    ASSERT_FALSE(asBlock.segments.empty());
    for (bool firstPass : {false, true}) {
        TravelOrderItem root;
        TravelOrderItem& a = infillItem(root, asPaths, "Infills", "T0");
        TravelOrderItem& b = infillItem(root, asBlock, "Infills", "T0");
        a.node.firstPass = b.node.firstPass = firstPass;
        // Separate states, so the tool and last tour left by the first run cannot influence the
        // second.
        Computation sa, sb;
        IntPoint endA, endB;
        computeInfillItem(a, {6000, 100}, endA, sa.c, a);
        computeInfillItem(b, {6000, 100}, endB, sb.c, b);
        const TravelTSP& ta = *a.node.infillTour;
        const TravelTSP& tb = *b.node.infillTour;
        EXPECT_TRUE(tb.points.isView());
        EXPECT_EQ(tb.points.flat(), ta.points.flat());
        EXPECT_EQ(tb.order, ta.order);
        EXPECT_EQ(tb.stepKinds, ta.stepKinds);
        EXPECT_EQ(endB, endA);
        EXPECT_EQ(b.usedTools, a.usedTools);
        // The visit check rejects an empty order, so it is applied to the full pass only.
        if (!firstPass)
            expectVisitsEachVertex(tb, 8, false);
    }
}

TEST(ToursTest, DebugFileNamesKeepPhaseWords)
{
    struct Case {
        const char* phase;
        const char* file;
    };
    // Slashes, backslashes and dots are dropped while spaces stay. The third name would otherwise
    // lead out of the output directory; it shrinks to xy.
    const Case cases[] = {
        {"Top/Bottom", "output/TSP_Infill_TopBottom_7.svg"},
        {"Supports Bed Infills", "output/TSP_Infill_Supports Bed Infills_7.svg"},
        {"../x\\y", "output/TSP_Infill_xy_7.svg"},
    };
    (void)system("mkdir -p output");
    for (const Case& c : cases) {
        // Removes a file left by an earlier run, so finding it afterwards proves that this run
        // wrote it.
        std::remove(c.file);
        TravelOrderPath group;
        group.paths = {{{0, 0}, {100, 0}}};
        TravelOrderItem root;
        TravelOrderItem& item = infillItem(root, group, c.phase, "T0");
        item.debugOutput = true;
        Computation s;
        // Supplies the 7 at the end of the expected file names.
        s.c.meshIndex = 7;
        IntPoint end;
        computeInfillItem(item, {0, 0}, end, s.c, item);
        EXPECT_TRUE(std::ifstream(c.file).good()) << c.file;
        // the file and its retraction pictures
        const std::string stem = std::string(c.file).substr(7);
        // The 7 characters cut from the path are the directory name and its slash. Searching
        // backwards from position 0 is a prefix test, so files whose names begin with the full
        // name, ending included, are removed too.
        for (const auto& entry : std::filesystem::directory_iterator("output"))
            if (entry.path().filename().string().rfind(stem, 0) == 0)
                std::filesystem::remove(entry.path());
    }
}

namespace {

// One tower per case on the far side of the plate, with `insets` rings and an infill line.
void addTower(MultiMaterialRecord& towers, WipeTowerId id, GCodeExtruder* wipe, int insets,
              bool infill)
{
    // The four lists of the record run in parallel: the same index describes one tower in each of
    // them. An absent infill is therefore stored as an empty group and not skipped.
    WipeTowerEntry entry;
    entry.id = id;
    entry.extruder = borrowed(*wipe);
    towers.towers.push_back(entry);
    towers.footprints.push_back({square(80000, 0, 6000)});
    // Ring k moves in by 200 on every side: ring 1 starts at (80200, 200) and has side 5600.
    std::vector<Paths> rings;
    for (int k = 0; k < insets; ++k)
        rings.push_back({square(80000 + 200 * k, 200 * k, 6000 - 400 * k)});
    towers.insets.push_back(rings);
    towers.infills.push_back(infill ? Paths{{{81000, 3000}, {85000, 3000}}} : Paths{});
}

} // namespace

TEST(WipeTowerChoiceTest, VisitsAndKeys)
{
    GCodeExtruder wipe;
    wipe.tool = "T1";
    GCodeExtruder t0, t1, none;
    t0.tool = "T0";
    t1.tool = "T1";
    TravelOrderItem root, phase;
    phase.name = "Insets";
    phase.meshIndex = 2;
    std::vector<TravelOrderPath> lastLevels(1);
    phase.node.insetPaths = &lastLevels;
    // The previous tour points at this item, so the tool printed last is read from here as T0.
    phase.node.extruders.perimetersExtruder = tools({"T0"});
    TravelTSP previous;
    previous.item = &phase;

    struct Case {
        const char* what;
        GCodeExtruder* extruder;
        bool hasPrevious;
        bool forced;
        bool visit;
    };
    // A visit is needed when there is no previous tour, when the tool differs from the last one,
    // or when it is forced. An empty tool name stands for the current tool and needs none by
    // itself.
    const Case cases[] = {
        {"same tool, not forced", &t0, true, false, false},
        {"no previous tour", &t0, false, false, true},
        {"other tool", &t1, true, false, true},
        {"empty tool", &none, true, false, false},
        {"empty tool, forced", &none, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Computation s(true);
        // The tower carries the tool of the case itself, so a missing visit comes from the
        // decision and not from a failed search.
        addTower(s.towers, {c.extruder->tool, "", ""}, &wipe, 1, true);
        if (c.hasPrevious)
            s.last = &previous;
        TravelOrderPath group;
        // Starts at a position that no case expects, so without a visit the call must still write
        // the start position into it.
        IntPoint end{-1, -1};
        computeWipeTower(phase, {10, 10}, end, group, c.extruder, s.c, phase.node.travelConf,
                         phase, c.forced);
        // Ordinary and forced visits are stored in different members, so both are looked at.
        const bool visited = group.wipeTower || !group.forcedWipeTowers.empty();
        EXPECT_EQ(visited, c.visit);
        if (!c.visit) {
            EXPECT_EQ(end, IntPoint(10, 10));
        }
        if (c.forced) {
            EXPECT_EQ(group.forcedWipeTowers.size(), 1u);
        }
    }

    // a tower with empty phase and mesh serves once; the retry's lines in order
    Computation s(true);
    // Registered under the tool alone. The search first asks for T1_Insets_2, then drops the phase
    // for T1__2, then the mesh for T1__, where it matches; the two misses give the four lines
    // below.
    addTower(s.towers, {"T1", "", ""}, &wipe, 2, true);
    TravelOrderPath a, b;
    IntPoint end;
    LogCapture capture;
    computeWipeTower(phase, {0, 0}, end, a, &t1, s.c, phase.node.travelConf, phase, false);
    EXPECT_EQ(capture.text(),
              "computeWipeTowerWarning: No wipe tower set for T1_Insets_2 @ layerIndex 0\n"
              "computeWipeTower Removing the explicit printing phase and retry \n"
              "computeWipeTowerWarning: No wipe tower set for T1__2 @ layerIndex 0\n"
              "computeWipeTower Removing the explicit mesh id and retry \n");
    // the way to a tower set per tool, taken at every tool change: traces only
    EXPECT_EQ(capture.count(LogLevel::Warning), 0u);
    ASSERT_NE(a.wipeTower, nullptr);
    // The visit was created during the call and belongs to the path it is attached to.
    EXPECT_TRUE(a.ownsWipeTower);
    ASSERT_NE(a.wipeTower->towerInsetTours, nullptr);
    ASSERT_EQ(a.wipeTower->towerInsetTours->size(), 2u);
    ASSERT_NE(a.wipeTower->towerInfillTour, nullptr);
    // the infill starts where the insets started
    EXPECT_EQ(a.wipeTower->towerInfillTour->points.back(), IntPoint(0, 0));
    EXPECT_EQ(a.wipeTower->towerInsetTours->front().points.back(), IntPoint(0, 0));
    // The tower's infill is printed after its insets, so the tool ends at the last vertex of the
    // infill order.
    EXPECT_EQ(end, a.wipeTower->towerInfillTour->points[size_t(a.wipeTower->towerInfillTour->order.back())]);
    // The shared pointer now leads into the visit owned by this path, so the path must outlive its
    // use.
    EXPECT_EQ(s.last, a.wipeTower->towerInfillTour.get());
    EXPECT_EQ(s.last->item->name, "WipeTower Infill_");
    EXPECT_EQ((*a.wipeTower->towerInsetTours)[1].item->name, "WipeTower Inset_1");
    EXPECT_FALSE(a.wipeTower->towerInsetTours->front().travelConf->nonStationaryDeRetraction);

    s.last = nullptr; // so the next group needs a tower again
    capture.clear();
    computeWipeTower(phase, {0, 0}, end, b, &t1, s.c, phase.node.travelConf, phase, false);
    EXPECT_TRUE(capture.contains("computeWipeTower Error: wipe tower already used : T1__"));
    EXPECT_EQ(b.wipeTower, nullptr);
    // The reuse is noted under the full key that was asked for, not under the shortened T1__ that
    // matched the tower.
    EXPECT_TRUE(s.reused["T1_Insets_2"]);

    // a tower record without entries: the key's warning once, then the reductions
    Computation empty(true);
    TravelOrderPath unserved;
    capture.clear();
    computeWipeTower(phase, {0, 0}, end, unserved, &t1, empty.c, phase.node.travelConf, phase,
                     false);
    // In contrast to the search that succeeded, the step with T1__2 prints no miss of its own, and
    // the last line names the final key.
    EXPECT_EQ(capture.text(),
              "computeWipeTowerWarning: No wipe tower set for T1_Insets_2 @ layerIndex 0\n"
              "computeWipeTower Removing the explicit printing phase and retry \n"
              "computeWipeTower Removing the explicit mesh id and retry \n"
              "computeWipeTower Warning: wipe tower not found T1__\n");
    EXPECT_EQ(capture.count(LogLevel::Warning), 1u);
    EXPECT_EQ(unserved.wipeTower, nullptr);

    // no insets: infill tour only; neither: an order of the start position alone
    for (bool infill : {true, false}) {
        Computation n(true);
        // The id matches phase and mesh at once, so no part of the key has to be dropped.
        addTower(n.towers, {"T1", "Insets", "2"}, &wipe, 0, infill);
        TravelOrderPath g;
        computeWipeTower(phase, {7, 7}, end, g, &t1, n.c, phase.node.travelConf, phase, false);
        ASSERT_NE(g.wipeTower, nullptr);
        // Without rings the pointer stays null; it does not refer to an empty list.
        EXPECT_EQ(g.wipeTower->towerInsetTours, nullptr);
        ASSERT_NE(g.wipeTower->towerInfillTour, nullptr);
        if (!infill) {
            // The start position is then the only point and so has index 0. The tool does not
            // move.
            EXPECT_EQ(g.wipeTower->towerInfillTour->order, std::vector<int32_t>{0});
            EXPECT_EQ(end, IntPoint(7, 7));
        }
    }

    // no wipe extruder: one line, no visit, the tool stays, the used map is untouched
    Computation broken(true);
    addTower(broken.towers, {"T1", "Insets", "2"}, nullptr, 1, true);
    TravelOrderPath g;
    capture.clear();
    computeWipeTower(phase, {3, 4}, end, g, &t1, broken.c, phase.node.travelConf, phase, false);
    EXPECT_TRUE(capture.contains(" wipeExtruder not set: bug ! "));
    EXPECT_EQ(g.wipeTower, nullptr);
    EXPECT_EQ(end, IntPoint(3, 4));
    EXPECT_TRUE(broken.used.empty());

    // no tower record at all
    Computation bare;
    capture.clear();
    computeWipeTower(phase, {3, 4}, end, g, &t1, bare.c, phase.node.travelConf, phase, false);
    EXPECT_EQ(capture.text(), "computeWipeTowerWarning: No Wipe Tower \n");
    EXPECT_EQ(capture.count(LogLevel::Warning), 0u); // every job without towers comes here
}

TEST(ToursTest, RandomIslandsAndInfillsVisitEveryVertex)
{
    // A fixed seed gives the same islands on each run, so a failure can be repeated.
    std::mt19937 rng(11);
    // The smallest side, 500, keeps the shapes below valid: the inner square still has side 300
    // and the infill line a length of 100.
    std::uniform_int_distribution<int64_t> coordinate(0, 100000), size(500, 5000), count(1, 12);
    for (int round = 0; round < 30; ++round) {
        std::vector<TravelOrderPath> levels(2);
        TravelOrderPath infill;
        const int64_t islands = count(rng);
        for (int64_t k = 0; k < islands; ++k) {
            const int64_t x = coordinate(rng), y = coordinate(rng), side = size(rng);
            levels[0].paths.push_back(square(x, y, side));
            levels[1].paths.push_back(square(x + 100, y + 100, side - 200));
            infill.paths.push_back({{x + 200, y + 200}, {x + side - 200, y + 200},
                                    {x + side - 200, y + side / 2}});
            // A path of a single point between the polylines: it extrudes nothing but must still
            // be visited once.
            infill.paths.push_back({{x + 200, y + side - 200}});
        }
        TravelOrderItem root;
        TravelOrderItem& insets = insetItem(root, levels, {"T0", "T0"});
        TravelOrderItem& infills = infillItem(root, infill, "Infills", "T0");
        insets.node.travelConf.avoidCrossingPerimeters = true;
        infills.node.travelConf.avoidCrossingPerimeters = true;
        Computation s;
        // The outer squares serve both as the island region and as the contours. These are
        // pointers into the levels, so the levels stay unchanged until both tours are computed.
        s.c.islandRegion = &levels[0].paths;
        s.c.contourPaths = &levels[0].paths;
        s.c.combingLevels = &levels;
        const IntPoint tool{coordinate(rng), coordinate(rng)};
        IntPoint end, end2;
        computeInsetItem(insets, tool, end, s.c, insets);
        computeInfillItem(infills, end, end2, s.c, infills);
        for (const TravelTSP& t : *insets.node.insetTours)
            expectVisitsEachVertex(t, t.points.size() - 1, true);
        // Infill paths are open, so here no vertex may appear twice.
        expectVisitsEachVertex(*infills.node.infillTour,
                               infills.node.infillTour->points.size() - 1, false);
        EXPECT_EQ((*insets.node.insetTours)[0].points.back(), tool);
        EXPECT_EQ(infills.node.infillTour->points.back(), end);
        // The full pass fills in the retractions, which a first pass leaves null.
        ASSERT_NE(infills.node.infillTour->retractions, nullptr);
    }
}

TEST(ToursTest, TwoPassesOverOneTree)
{
    // the second pass rebuilds the records and frees the first pass's tower visits
    GCodeExtruder wipe;
    wipe.tool = "T1";
    std::vector<TravelOrderPath> levels(2);
    levels[0].paths = {square(0, 0, 1000)};
    levels[1].paths = {square(100, 100, 800)};
    TravelOrderPath infill;
    infill.paths = {{{200, 200}, {800, 200}}};
    TravelOrderItem root;
    TravelOrderItem& insets = insetItem(root, levels, {"T0", "T0"});
    TravelOrderItem& infills = infillItem(root, infill, "Infills", "T1");
    for (bool firstPass : {true, false}) {
        // A new state for each pass, so the towers used in the first pass are free again in the
        // second.
        Computation s(true);
        addTower(s.towers, {"T0", "", ""}, &wipe, 1, true);
        addTower(s.towers, {"T1", "", ""}, &wipe, 1, true);
        insets.node.firstPass = infills.node.firstPass = firstPass;
        // Without the reset the second pass would find the items finished and return at once.
        insets.node.resetDone();
        infills.node.resetDone();
        // The list holds pointers to the tour records, which the next call rebuilds, so the old
        // ones are dropped first.
        insets.tours.clear();
        infills.tours.clear();
        IntPoint end, end2;
        computeInsetItem(insets, {0, 0}, end, s.c, insets);
        computeInfillItem(infills, end, end2, s.c, infills);
        // The inner level is printed first and has no tour before it, so the visit hangs on it.
        // The infill needs one as well, because T1 follows T0.
        EXPECT_NE(levels[1].wipeTower, nullptr);
        EXPECT_NE(infill.wipeTower, nullptr);
        EXPECT_EQ(insets.node.insetTours->size(), 2u);
    }
    // Frees the visits of the second pass while the wipe extruder and the tree still exist.
    levels[1].releaseWipeTowers();
    infill.releaseWipeTowers();
}

TEST(ToursTest, ToolScheduleDefersAndResumes)
{
    // The pass already prints T0: a level of T1 is deferred with its level, the tour stops
    // and the levels toured before it keep their records.
    std::vector<TravelOrderPath> levels(3);
    for (int k = 0; k < 3; ++k)
        levels[k].paths = {square(k * 100, k * 100, 1000 - 200 * k)};
    TravelOrderItem root;
    TravelOrderItem& item = insetItem(root, levels, {"T0", "T1", "T0"});
    item.node.OutsideToInsidePerimeters = true;
    Computation s;
    MultimaterialScheduling schedule;
    // Only levels of this tool may be printed in the current round.
    schedule.roundTool = "T0";
    s.c.schedule = &schedule;
    IntPoint end;
    computeInsetItem(item, {0, 0}, end, s.c, item);
    EXPECT_TRUE(s.stop);
    ASSERT_EQ(schedule.pending.size(), 1u);
    EXPECT_EQ(schedule.pending[0].item, &item);
    EXPECT_EQ(schedule.pending[0].pathIndex, 1u);
    // Level 2 also prints with T0 but is not brought forward: the order of the levels is kept, and
    // the tour stops at the first one with another tool.
    ASSERT_EQ(item.node.insetTours->size(), 1u);
    EXPECT_TRUE(item.node.pathDone[0]);
    EXPECT_FALSE(item.node.pathDone[1]);
    EXPECT_EQ(end, item.node.insetTours->front().endPoint);

    // resumed in the T1 pass: the record of level 0 stays, levels 1 and 2 follow
    TravelTSP* first = &item.node.insetTours->front();
    // The caller clears the stop flag and the pending list between rounds, so what is found
    // afterwards comes from the resumed call.
    s.stop = false;
    schedule.roundTool = "T1";
    schedule.pending.clear();
    s.tool.reset();
    // The same variable is start and result: the tour goes on from where level 0 ended and writes
    // the new end there.
    computeInsetItem(item, end, end, s.c, item);
    EXPECT_TRUE(s.stop);
    ASSERT_EQ(item.node.insetTours->size(), 2u); // level 2 (T0) is deferred again
    ASSERT_EQ(schedule.pending.size(), 1u);
    EXPECT_EQ(schedule.pending[0].pathIndex, 2u);
    EXPECT_EQ(&item.node.insetTours->front(), first);
    // One tour from each round, so resuming adds to the list without entering level 0 again.
    EXPECT_EQ(item.tours.size(), 2u);
}
