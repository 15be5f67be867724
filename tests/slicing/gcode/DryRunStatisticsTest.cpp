/*
 * Builds small slices by hand, runs the statistics walk over them and checks the distances,
 * extrusion, retractions and times it leaves in the extruders, the tool state and the two time
 * estimators. DryRun holds one slice with the state a walk needs; a test either walks the whole
 * tree or calls single steps to look at the state in between. Extruders have to be set up first,
 * and a test that begins with a travel or a wipe also selects a tool. RandomTree fills two DryRuns
 * alike, so that one can be emitted as G-code, the other walked dry, and their totals compared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "slicing/SliceLayer.h"
#include "slicing/travel/TravelOrderItem.h"
#include "slicing/gcode/DryRunStatistics.h"
#include "slicing/gcode/ExtruderSetup.h"
#include "slicing/gcode/GCodeEmission.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/travel/ExtruderSelection.h"
#include "slicing/travel/TravelConf.h"
#include "slicing/travel/TravelOrderPath.h"
#include "slicing/travel/TravelTSP.h"
#include "slicing/travel/WipeTowerItem.h"
#include "support/GCodeReader.h"

namespace {

enum : uint32_t { kInset = 1, kInfill = 2, kMerge = 3, kLayer = 4 };

using ClipperLib::IntPoint;

// The raw pointer goes straight into a selection's extruder list or infill slot, and the tests
// reach it again through there. Two calls with the same tool name give two objects with separate
// counters, which the tower test and countersOf() rely on.
GCodeExtruder* extruder(const std::string& tool)
{
    auto* e = new GCodeExtruder();
    e->tool = tool;
    e->toolChange = tool;
    return e;
}

// A path set over `points` in order; `prints` tells which steps extrude.
void fillTour(TravelTSP& t, const std::vector<IntPoint>& points, const std::vector<bool>& prints,
              const TravelConf* conf)
{
    // Step s runs from points[s] to points[s + 1], so `prints` has one entry fewer than `points`:
    // four points go with {true, false, true}, where step 1 is the travel. Flags, wipes, cuts and
    // detours use the same step index.
    t.points = points;
    t.order.clear();
    for (size_t i = 0; i < points.size(); ++i)
        t.order.push_back(static_cast<int32_t>(i));
    t.stepKinds.resize(prints.size());
    for (size_t s = 0; s < prints.size(); ++s)
        t.stepKinds.set(s, prints[s]);
    // The retraction flags start clear; a test that wants a retraction sets the bit of the travel
    // step afterwards.
    t.retractions = std::make_unique<TravelBits>(prints.size());
    // Borrowed, so the conf has to outlive the tour. The forced tower's tour gets none.
    t.travelConf = conf;
}

// One slice with a Sequential Layer root and hand-built children.
struct DryRun {
    // The slice keeps a pointer to `map`, and the tours built later point to `conf`, both members
    // of this object, so a DryRun has to stay where it was built.
    DryRun()
    {
        root.name = "Main";
        root.node.type = kLayer;
        root.slice = &slice;
        g().lastExtruderByTool = &map;
        g().dialect = GCodeDialect::RepRap;
    }
    SliceGCodes& g() { return slice.GCodes; }

    // Appends one child with a single perimeter extruder, a single tour and a single path record,
    // which is why tour() and x() can take the first element. Neither works for an item without a
    // perimeter list or inset tours, such as the infill items of RandomTree.
    TravelOrderItem* insets(const std::string& tool, const std::vector<IntPoint>& points,
                            const std::vector<bool>& prints)
    {
        auto* item = new TravelOrderItem();
        item->name = "Insets";
        item->node.type = kInset;
        item->parent = &root;
        item->slice = &slice;
        root.children.push_back(item);
        item->node.extruders.perimetersExtruder = new ExtruderList{extruder(tool)};
        item->node.insetTours = std::make_unique<TourList>();
        item->node.insetTours->emplace_back();
        fillTour(item->node.insetTours->back(), points, prints, &conf);
        // The node holds just a raw pointer to this vector. Each one is allocated on its own, so
        // it keeps its address when `records` grows with the next child.
        records.emplace_back(new std::vector<TravelOrderPath>(1));
        item->node.insetPaths = records.back().get();
        return item;
    }
    TravelTSP& tour(TravelOrderItem* item) { return item->node.insetTours->front(); }
    GCodeExtruder& x(TravelOrderItem* item) { return *(*item->node.extruders.perimetersExtruder)[0]; }

    // Setup comes before the walk, so calling walk() twice gives the same counters rather than
    // doubled ones. The pending flags and the last tool state are members and carry over from one
    // call to the next.
    void walk()
    {
        setupExtruders(g(), &root);
        statsWithScheduling(g(), 0, &root, false, lastToolState, extrusionResetPending, nullptr,
                            toolChangeRequested, layerChangePending);
    }

    // Has to be declared before `root`, which is bound to the travel order inside this slice when
    // the members are initialized.
    SliceLayer slice;
    TravelOrderItem& root = slice.travelOrder.root();
    TravelConf conf;
    ExtruderByTool map;
    ToolStatePtr lastToolState;
    bool extrusionResetPending = false;
    bool toolChangeRequested = false;
    bool layerChangePending = true;
    std::vector<std::unique_ptr<std::vector<TravelOrderPath>>> records;
};

// print 10 mm, travel `travel` mm, print 10 mm
std::vector<IntPoint> printTravelPrint(int64_t travelMicrons)
{
    // Coordinates are in microns while the counters are in millimetres. With 5000 the x values are
    // 0, 10000, 15000 and 25000: 10 mm printed, 5 mm travelled, 10 mm printed.
    return {{0, 0}, {10000, 0}, {10000 + travelMicrons, 0}, {20000 + travelMicrons, 0}};
}

// The same 1 mm travel is walked with and without force. Unforced, the retraction is refused and
// its flag is cleared, so that later readers of the flag see what was really done; forced, the
// flag stays, E drops by the retraction distance and both estimators hold retraction time.
TEST(DryRunStatisticsTest, ShortTravelRetractsOnlyWhenForced)
{
    for (bool force : {false, true}) {
        DryRun d;
        TravelOrderItem* item = d.insets("T0", printTravelPrint(1000), {true, false, true});
        d.tour(item).retractions->set(1);
        // Walking the whole tree first sets up the extruder and leaves a current tool, whose E is
        // read below.
        d.walk();
        GCodeExtruder& x = d.x(item);
        // walk the travel again with a ready state, so only the retraction differs
        const double E = d.g().state.currentTool->E;
        const double retractTime = d.g().naiveTimeEstimator.retractTime;
        // The walk above may already have refused this retraction and cleared the flag, so it is
        // set again for the single step.
        d.tour(item).retractions->set(1);
        // The 10 mm that the print step before this travel lays down.
        x.lastContinuousExtrusionDistance = 10.0;
        d.g().state.retracted = false;
        statsMoveFromTo(d.g(), {10000, 0}, {11000, 0}, x, true, d.tour(item), 1, force);
        EXPECT_EQ(d.g().state.retracted, force);
        EXPECT_EQ(d.tour(item).retractions->test(1), force);
        if (force) {
            EXPECT_DOUBLE_EQ(d.g().state.currentTool->E, E - x.retraction.retractionDistance);
            EXPECT_GT(d.g().naiveTimeEstimator.retractTime, retractTime);
            EXPECT_GT(d.g().marlinTimeEstimator.retractTime, 0.0);
        } else {
            EXPECT_DOUBLE_EQ(d.g().state.currentTool->E, E);
            EXPECT_DOUBLE_EQ(d.g().naiveTimeEstimator.retractTime, retractTime);
        }
    }
}

// The steps are called one by one because the lift is visible only between the travel and the next
// print step; after a whole walk Z would be back at its start.
TEST(DryRunStatisticsTest, LiftRaisesAndLowersZOncePerRetraction)
{
    DryRun d;
    TravelOrderItem* item = d.insets("T0", printTravelPrint(5000), {true, false, true});
    d.tour(item).retractions->set(1);
    d.x(item).retraction.liftZ = 0.5;
    // With no minimum, the extrusion length before the travel cannot hold the retraction back.
    d.x(item).retraction.minimumExtrusionDistance = 0.0;
    d.g().state.z = 200;
    setupExtruders(d.g(), &d.root);
    GCodeExtruder& x = d.x(item);
    x.lastContinuousExtrusionDistance = 0.0;
    const TravelTSP& p = d.tour(item);
    // Printing first gives the state its tool; the tests that go straight to a travel or a wipe
    // call ensureCurrentTool themselves.
    statsWriteFromTo(d.g(), p.points[0], p.points[1], x, d.tour(item), 0);
    statsMoveFromTo(d.g(), p.points[1], p.points[2], x, true, d.tour(item), 1, false);
    // 200 microns plus the 0.5 mm lift. Lowering again brings Z back to 200 and moveZDistance to
    // 1.0, as both directions count.
    EXPECT_EQ(d.g().state.z, 700);
    EXPECT_DOUBLE_EQ(x.moveZDistance, 0.5);
    statsWriteFromTo(d.g(), p.points[2], p.points[3], x, d.tour(item), 2);
    EXPECT_EQ(d.g().state.z, 200);
    EXPECT_DOUBLE_EQ(x.moveZDistance, 1.0);
    EXPECT_FALSE(d.g().state.retracted);
    // the restart gives back what the retraction took
    EXPECT_NEAR(x.retraction.totalRetraction, 4.0, 1e-12);
}

// A routed travel whose retraction flag is clear adds neither distance nor time, yet the state
// must still arrive at the end point, or the next step would start from the wrong place.
TEST(DryRunStatisticsTest, CombedTravelWithClearFlagOnlyMovesTheState)
{
    DryRun d;
    d.conf.avoidCrossingPerimeters = true;
    TravelOrderItem* item = d.insets("T0", printTravelPrint(5000), {true, false, true});
    TravelTSP& p = d.tour(item);
    p.combedTravels = std::make_unique<DetourList>(3);
    (*p.combedTravels)[1] = std::make_unique<ClipperLib::Path>(
        ClipperLib::Path{{10000, 0}, {12000, 3000}, {15000, 0}});
    setupExtruders(d.g(), &d.root);
    GCodeExtruder& x = d.x(item);
    d.g().ensureCurrentTool(&x);
    statsMoveFromTo(d.g(), p.points[1], p.points[2], x, false, p, 1, false);
    EXPECT_DOUBLE_EQ(x.moveXYDistance, 0.0);
    EXPECT_DOUBLE_EQ(d.g().naiveTimeEstimator.moveTime, 0.0);
    EXPECT_EQ(d.g().state.x, 15000);
    // with the flag set the route is walked and counted once
    p.retractions->set(1);
    // The step starts from the point passed in, not from state.x, which is already 15000 after the
    // first call. The detour over (12000, 3000) is about 3.61 + 4.24 = 7.85 mm, against 5 mm
    // straight.
    statsMoveFromTo(d.g(), p.points[1], p.points[2], x, false, p, 1, false);
    const double route = std::sqrt(4.0 + 9.0) + std::sqrt(9.0 + 9.0);
    EXPECT_NEAR(x.moveXYDistance, route, 1e-9);
    EXPECT_NEAR(x.avoidCrossingPerimetersXYDistance, route, 1e-9);
    EXPECT_GT(d.g().naiveTimeEstimator.moveTime, 0.0);
}

TEST(DryRunStatisticsTest, WipeIsTimedAsMovesWithoutVolume)
{
    DryRun d;
    TravelOrderItem* item = d.insets("T0", printTravelPrint(5000), {true, false, true});
    TravelTSP& p = d.tour(item);
    p.retractions->set(1);
    p.wipeBeforeRetraction = std::make_unique<WipeList>(3);
    auto w = std::make_unique<WipeRecord>();
    w->points = {{1000, 0}, {2000, 0}, {2000, 1000}};
    w->repetition = 2;
    w->backAndForth = true;
    (*p.wipeBeforeRetraction)[1] = std::move(w);
    setupExtruders(d.g(), &d.root);
    GCodeExtruder& x = d.x(item);
    d.g().ensureCurrentTool(&x);
    // Without planning switched on, the block count below would have nothing to check.
    d.g().marlinTimeEstimator.planningEnabled = true;
    statsWipe(d.g(), p, p.wipeBeforeRetraction.get(), 1, x, {0, 0});
    // 12 moves: 1, 1, 1 | 0, 1, 1 | 1 (back to the first point: 0), ... of which three are 0
    // start (0,0): 1 1 1 0 1 1 | 0 1 1 0 1 1 -> 9 moves of 1 mm
    EXPECT_NEAR(x.moveXYDistance, 9.0, 1e-12);
    // The zero-length moves at the turning points give no planner block.
    EXPECT_EQ(d.g().marlinTimeEstimator.planner.blocks.size(), 9u);
    // writeSpeed is per minute and the estimate is in seconds, hence the division by 60. The wipe
    // runs at the print speed but is booked as move time.
    EXPECT_NEAR(d.g().naiveTimeEstimator.moveTime, 9.0 / (x.writeSpeed / 60.0), 1e-12);
    EXPECT_DOUBLE_EQ(d.g().naiveTimeEstimator.writeVolume, 0.0);
    EXPECT_DOUBLE_EQ(d.g().naiveTimeEstimator.writeWeight, 0.0);
    EXPECT_DOUBLE_EQ(d.g().naiveTimeEstimator.writeTime, 0.0);
    // The wipe does not move the state: its last point is (1000, 0), while x stays at 0.
    EXPECT_EQ(d.g().state.x, 0);
}

// A tower hung on an inset path is walked along with the item and registered under a key that
// contains the item's name. Its extruder is a separate object with the same tool name, so its 10
// mm are not mixed with those of the item.
TEST(DryRunStatisticsTest, ForcedTowerIsCountedOnceUnderItsKey)
{
    DryRun d;
    TravelOrderItem* item = d.insets("T0", printTravelPrint(5000), {true, false, true});
    auto* tower = new WipeTowerItem();
    tower->towerSelection = std::make_unique<ExtruderSelection>();
    tower->towerSelection->perimetersExtruder = new ExtruderList{extruder("T0")};
    (*tower->towerSelection->perimetersExtruder)[0]->retraction.minimumExtrusionDistance = 0.0;
    tower->towerInsetTours = std::make_unique<TourList>();
    tower->towerInsetTours->emplace_back();
    TravelTSP& t = tower->towerInsetTours->back();
    // Only the middle step prints. No retraction flag is set here, so the one found on step 0
    // afterwards comes from the walk.
    fillTour(t, {{50000, 0}, {60000, 0}, {70000, 0}, {80000, 0}}, {false, true, false}, nullptr);
    // Points into the tower's own selection, so the tower has to live as long as its tour is used.
    t.extruderSelection = tower->towerSelection.get();
    (*item->node.insetPaths)[0].appendForcedWipeTower(tower);
    d.walk();
    GCodeExtruder* towerX = (*tower->towerSelection->perimetersExtruder)[0];
    ASSERT_EQ(d.g().infillExtruders.count("ForcedWipeTower_Insets_0_0"), 1u);
    EXPECT_EQ(d.g().infillExtruders["ForcedWipeTower_Insets_0_0"], towerX);
    EXPECT_NEAR(towerX->writeXYDistance, 10.0, 1e-12);
    // only the tower's first travel keeps its retraction flag
    EXPECT_TRUE(t.retractions->test(0));
    EXPECT_FALSE(t.retractions->test(2));
    // A second walk must give 10 mm again; counters that were not started over would show 20.
    d.walk();
    EXPECT_NEAR(towerX->writeXYDistance, 10.0, 1e-12);
}

TEST(DryRunStatisticsTest, LayerResetAtTheFirstPathSetOnly)
{
    DryRun d;
    d.g().resetExtruderLayer = true;
    TravelOrderItem* a = d.insets("T0", {{0, 0}, {10000, 0}, {20000, 0}}, {false, true});
    TravelOrderItem* b = d.insets("T0", {{20000, 0}, {20000, 5000}, {30000, 5000}}, {false, true});
    // Extruders are registered by item name, so two children with the same name would share one
    // entry.
    b->name = "Skirt Insets";
    // A tool has to be current before the walk, or there would be no tool state to hold the E of 7
    // that the reset moves into totalE.
    d.g().ensureCurrentTool(&d.x(a));
    d.g().state.currentTool->E = 7.0;
    d.extrusionResetPending = true;
    d.walk();
    ToolState& tool = *d.g().state.currentTool;
    EXPECT_DOUBLE_EQ(tool.totalE, 7.0);
    EXPECT_FALSE(d.extrusionResetPending);
    // both path sets' extrusion stays in E: the second one was not reset
    const double e10 = 10.0 * d.x(a).lineWidth * d.x(a).extrusionPerMM;
    // A reset at the second path set as well would leave e10 here instead of twice that.
    EXPECT_NEAR(tool.E, 2.0 * e10, 1e-12);
}

// The second child needs T1 while T0 is current; it must be walked with a tool change, not
// skipped, so both extruders show 10 mm and T1 is current at the end.
TEST(DryRunStatisticsTest, ChildOfAnotherToolIsStillWalked)
{
    DryRun d;
    TravelOrderItem* a = d.insets("T0", {{0, 0}, {10000, 0}, {20000, 0}}, {false, true});
    TravelOrderItem* b = d.insets("T1", {{20000, 0}, {20000, 5000}, {30000, 5000}}, {false, true});
    b->name = "Skirt Insets";
    d.walk();
    EXPECT_NEAR(d.x(a).writeXYDistance, 10.0, 1e-12);
    EXPECT_NEAR(d.x(b).writeXYDistance, 10.0, 1e-12);
    EXPECT_EQ(d.g().state.currentTool->extruder->tool, "T1");
    EXPECT_EQ(d.g().perimeterExtruders.count("Skirt Insets"), 1u);
}

// ---- the dry walk against the emission of the same tree ----

// Random single-tool trees of inset, infill and merged path sets with retraction flags,
// wipes, cuts and routed travels; the same seed builds the same tree.
struct RandomTree {
    // Everything built is stored in `d`, so the RandomTree itself can be a temporary. The draws
    // happen in a fixed order; adding, removing or moving one changes the trees of all seeds.
    explicit RandomTree(unsigned seed, DryRun& d) : rng(seed)
    {
        d.conf.enableWipeBeforeDeRetraction = coin();
        d.conf.avoidCrossingPerimeters = coin();
        d.g().resetExtruderLayer = coin();
        const int items = 1 + static_cast<int>(rng() % 3);
        for (int i = 0; i < items; ++i) {
            auto* item = new TravelOrderItem();
            item->parent = &d.root;
            item->slice = &d.slice;
            item->node.travelConf.retractBetweenLayers = coin();
            d.root.children.push_back(item);
            // 0 gives insets, 1 infill and 2 a merged set, which is built like insets but with
            // another node type. No path records are attached, so these trees have no forced
            // towers.
            const uint32_t kind = rng() % 3;
            // the real thresholds: travels and extrusions are long or short enough for a
            // retraction by chance
            GCodeExtruder* x = extruder("T0");
            TravelTSP* tour = nullptr;
            if (kind == 0 || kind == 2) {
                item->name = "Insets";
                item->node.type = kind == 0 ? kInset : kMerge;
                item->node.subtype = 1;
                item->node.extruders.perimetersExtruder = new ExtruderList{x};
                item->node.insetTours = std::make_unique<TourList>();
                item->node.insetTours->emplace_back();
                tour = &item->node.insetTours->back();
            } else {
                item->name = "Infills";
                item->node.type = kInfill;
                item->node.extruders.infillExtruder = x;
                item->node.infillTour = std::make_unique<TravelTSP>();
                tour = item->node.infillTour.get();
            }
            fillRandom(*tour, &d.conf);
        }
    }

    bool coin() { return rng() % 2 == 0; }

    void fillRandom(TravelTSP& t, const TravelConf* conf)
    {
        // Three to ten points, so two to nine steps.
        const size_t n = 3 + rng() % 8;
        std::vector<IntPoint> points;
        std::vector<bool> prints;
        for (size_t i = 0; i < n; ++i) {
            points.push_back({static_cast<ClipperLib::cInt>(rng() % 40000),
                              static_cast<ClipperLib::cInt>(rng() % 40000)});
            if (i + 1 < n)
                prints.push_back(rng() % 3 != 0);
        }
        fillTour(t, points, prints, conf);
        const size_t steps = prints.size();
        t.wipeBeforeRetraction = std::make_unique<WipeList>(steps);
        t.wipeAfterRetraction = std::make_unique<WipeList>(steps);
        t.wipeBeforeDeRetraction = std::make_unique<WipeList>(steps);
        t.extrusionCuts = std::make_unique<CutList>(steps);
        t.combedTravels = std::make_unique<DetourList>(steps);
        for (size_t s = 0; s < steps; ++s) {
            if (prints[s]) {
                if (rng() % 5 == 0) {
                    auto cut = std::make_unique<ExtrusionCut>();
                    cut->active = true;
                    cut->cutHere = coin();
                    cut->cutPoint = points[s + 1];
                    (*t.extrusionCuts)[s] = std::move(cut);
                }
                // Print steps get at most a cut; flags, wipes and detours belong to travels.
                continue;
            }
            t.retractions->set(s, coin());
            for (WipeList* list : {t.wipeBeforeRetraction.get(), t.wipeAfterRetraction.get(),
                                   t.wipeBeforeDeRetraction.get()})
                if (coin()) {
                    auto w = std::make_unique<WipeRecord>();
                    w->points = {points[s], points[s + 1]};
                    // Zero repetitions are drawn too, so a wipe record that asks for no pass is
                    // covered.
                    w->repetition = rng() % 3;
                    w->backAndForth = coin();
                    (*list)[s] = std::move(w);
                }
            if (coin())
                (*t.combedTravels)[s] = std::make_unique<ClipperLib::Path>(
                    ClipperLib::Path{points[s], {points[s].X, points[s + 1].Y}, points[s + 1]});
        }
    }

    // The standard fixes the number sequence of std::mt19937, so a seed reported by a failing
    // check rebuilds the same tree anywhere.
    std::mt19937 rng;
};

struct Counters {
    double write = 0, move = 0, z = 0, extrusion = 0, retraction = 0, combed = 0;
};

// Each item has its own extruder object although all use T0, so summing over the children counts
// nothing twice.
Counters countersOf(TravelOrderItem& root)
{
    Counters c;
    for (TravelOrderItem* item : root.children) {
        const ExtruderSelection& s = item->node.extruders;
        GCodeExtruder* x = s.infillExtruder ? s.infillExtruder : (*s.perimetersExtruder)[0];
        c.write += x->writeXYDistance;
        c.move += x->moveXYDistance;
        c.z += x->moveZDistance;
        c.extrusion += x->extrusionDistance;
        c.retraction += x->retraction.totalRetraction;
        c.combed += x->avoidCrossingPerimetersXYDistance;
    }
    return c;
}

// Two trees are built from each seed instead of walking one twice, because a walk changes
// retraction flags, counters and tool state, and the second run would start from what the first
// left.
TEST(DryRunStatisticsTest, DryWalkCountsWhatTheEmissionCounts)
{
    for (unsigned seed = 1; seed <= 200; ++seed) {
        DryRun emitted;
        RandomTree(seed, emitted);
        DryRun dry;
        RandomTree(seed, dry);
        emitted.extrusionResetPending = dry.extrusionResetPending = true;

        // walk() does this for the dry side; the emission is called directly and needs it done by
        // hand.
        setupExtruders(emitted.g(), &emitted.root);
        EmissionContext c{emitted.g(),
                          nullptr,
                          emitted.lastToolState,
                          emitted.extrusionResetPending,
                          nullptr,
                          emitted.toolChangeRequested,
                          emitted.layerChangePending,
                          0};
        generateWithSchedulingHelper(c, &emitted.root);
        dry.walk();

        const Counters a = countersOf(emitted.root);
        const Counters b = countersOf(dry.root);
        EXPECT_NEAR(a.write, b.write, 1e-9) << seed;
        EXPECT_NEAR(a.move, b.move, 1e-9) << seed;
        EXPECT_NEAR(a.z, b.z, 1e-9) << seed;
        EXPECT_NEAR(a.extrusion, b.extrusion, 1e-9) << seed;
        EXPECT_NEAR(a.retraction, b.retraction, 1e-9) << seed;
        EXPECT_NEAR(a.combed, b.combed, 1e-9) << seed;
        const ToolState* ta = emitted.g().state.currentTool.get();
        const ToolState* tb = dry.g().state.currentTool.get();
        // a tree of routed travels only gives the writer no tool at all
        EXPECT_NEAR(ta ? ta->E : 0.0, tb ? tb->E : 0.0, 1e-9) << seed;
        EXPECT_EQ(emitted.g().state.retracted, dry.g().state.retracted) << seed;
    }
}

// A slice far from the origin: the firmware-style time of its walk is what the moves
// take from where the tool stands, as the reader's trapezoids of the written moves give.
TEST(DryRunStatisticsTest, FirmwareStyleTimeStartsWhereTheToolIs)
{
    const std::vector<IntPoint> square = {
        {150000, 150000}, {200000, 150000}, {200000, 200000}, {150000, 200000}, {150000, 150000}};
    DryRun emitted;
    TravelOrderItem* a = emitted.insets("T0", square, {true, true, true, true});
    DryRun dry;
    dry.insets("T0", square, {true, true, true, true});
    // Has to be on before the walk, since the planner is filled while the moves are counted.
    dry.g().marlinTimeEstimator.planningEnabled = true;
    dry.walk();
    // The dry state is left at the origin on purpose of the check: counting the way to the first
    // corner would add about 212 mm to a square of 200 mm and break the comparison.
    const double planned = dry.g().marlinTimeEstimator.planner.calculate();

    setupExtruders(emitted.g(), &emitted.root);
    // Puts the emitting tool on the first corner, matching the G92 line below, which tells the
    // reader the same position in millimetres without a move.
    emitted.g().state.x = square[0].X;
    emitted.g().state.y = square[0].Y;
    EmissionContext c{emitted.g(), nullptr, emitted.lastToolState, emitted.extrusionResetPending,
                      nullptr, emitted.toolChangeRequested, emitted.layerChangePending, 0};
    const std::string text = "G90\nG21\nG92 X150 Y150\n" +
                             generateWithSchedulingHelper(c, &emitted.root);
    const gcodereader::Report r = gcodereader::readGCode(text);
    // With zero seconds the tolerance below would be zero as well, and an empty walk would pass
    // against an empty text.
    ASSERT_GT(r.moveSeconds, 0.0) << text;
    EXPECT_NEAR(planned, r.moveSeconds, 0.01 * r.moveSeconds) << text;
    (void)a;
}

} // namespace
