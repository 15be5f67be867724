/*
 * Builds small jobs of 4 mm squares and checks the order in which the travel stage visits their
 * slices, the lines it logs, the order tree and phase settings it stores in a slice, and the
 * printed region around a slice. In the stage tests, build fills the job's slice tables, runStage
 * calls one of three planning functions for both passes, and plannedOrder rebuilds the visiting
 * order from the stored tours. That works because a square's position encodes its instance, layer
 * and raft flag, which owner decodes. The region tests fill a SliceLayer by hand.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "slicing/CommonSlicer.h"
#include "slicing/JobSteps.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/supports/SkirtGenerator.h"
#include "slicing/supports/SupportSlices.h"
#include "slicing/travel/SliceTravelPreparation.h"
#include "slicing/travel/TravelOrderConfiguration.h"
#include "slicing/travel/TravelTSP.h"
#include "support/Borrowed.h"
#include "support/LogCapture.h"

using ClipperLib::IntPoint;
using ClipperLib::Path;

namespace {

// The empty override makes the job usable without slicing: the tests fill the slice tables
// themselves and call the travel functions directly.
class StageJob : public CommonSlicer {
public:
    void slice(SlicingStatusBar*, SlicingProgressBar*) override {}
};

// The corners run counter-clockwise with y pointing up. The first corner is not repeated at the
// end, since Clipper treats a polygon as closed. One unit is a micrometre, so a side of 4000 is 4
// mm.
Path square(int64_t x, int64_t y, int64_t side)
{
    return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
}

// Slice (instance g, layer L) holds one 4 mm square at a place of its own, so a position
// tells which slice it belongs to. Raft squares lie above the slice squares.
constexpr int64_t kPitch = 20000;
// Instance g sits at y = 20000 * (g + 1). Up to g = 8 (y = 180000) slice squares stay below this
// row, so owner can tell rafts by y alone; a tenth instance would be read as a raft.
constexpr int64_t kRaftRow = 200000;

struct StageTest : testing::Test {
    StageTest()
    {
        conf.schedulingRoot.reset(new TravelOrderConfiguration("Main"));
        conf.schedulingRoot->Type = TravelOrderItemSequentialLayer;
        // Insets is the one phase under the root, so a planned slice has a single item to tour.
        auto* insets = conf.schedulingRoot->addChild(new TravelOrderConfiguration("Insets"));
        insets->Type = TravelOrderItemInset;
        for (size_t k = 0; k < conf.travelConfs.size(); ++k)
            conf.travelConfs[k].avoidCrossingPerimeters = true; // differs from a reset
    }
    SliceLayer* makeSlice(uint32_t g, uint32_t L, double acc, bool raft)
    {
        SliceLayer* s = job.makeSlice();
        s->zHeight = 0.2;
        s->accZHeight = acc;
        s->configuration = &conf;
        const int64_t x = kPitch * (L + 1);
        const int64_t y = kPitch * (g + 1) + (raft ? kRaftRow : 0);
        s->contours.closedPolygons = {square(x, y, 4000)};
        s->islands.insets.resize(1);
        // The inset starts 200 inside the contour, so its points lie 200 to 3800 past a multiple
        // of kPitch, within the 0 to 4000 window that owner accepts.
        s->islands.insets[0].paths = {square(x + 200, y + 200, 3600)};
        return s;
    }

    // Instance g gets counts[g] slices (and rafts[g] raft slices), 0.2 mm apart.
    void build(const std::vector<uint32_t>& counts, const std::vector<uint32_t>& rafts = {})
    {
        job.slices.resize(counts.size());
        if (!rafts.empty())
            job.raftSlices.resize(rafts.size());
        for (uint32_t g = 0; g < counts.size(); ++g) {
            // A non-empty rafts needs an entry for every instance in counts, because it is indexed
            // by the same g.
            const uint32_t r = rafts.empty() ? 0 : rafts[g];
            for (uint32_t L = 0; L < r; ++L)
                job.raftSlices[g].push_back(makeSlice(g, L, 0.2 * (L + 1), true));
            // Slices continue above the rafts: with two raft slices at 0.2 and 0.4, the first
            // slice of the instance gets 0.6.
            for (uint32_t L = 0; L < counts[g]; ++L)
                job.slices[g].push_back(makeSlice(g, L, 0.2 * (L + 1 + r), false));
        }
    }

    // "A0", "B3", "rA1" (raft) for the slice whose square holds `p`, "" for none.
    static std::string owner(const IntPoint& p)
    {
        // The raft offset comes off first, then both coordinates are divided by the pitch. (60200,
        // 240200) is a raft point with y = 40200, so L = 2 and g = 1, which gives "rB2". The
        // origin gives L = -1 and so "", the name plannedOrder uses for the start of the plan.
        const bool raft = p.Y >= kRaftRow;
        const int64_t y = raft ? p.Y - kRaftRow : p.Y;
        const int64_t L = p.X / kPitch - 1;
        const int64_t g = y / kPitch - 1;
        if (L < 0 || g < 0 || p.X % kPitch > 4000 || y % kPitch > 4000)
            return "";
        return std::string(raft ? "r" : "") + char('A' + g) + std::to_string(L);
    }

    // The planning order, read back from where each slice's first tour started.
    std::vector<std::string> plannedOrder()
    {
        // A tour's first point lies in its own slice, and its last point is the position the tool
        // came from, in the slice planned before. For A0 followed by B0 the map holds "" -> A0 and
        // A0 -> B0. Slices without a tour add no entry.
        std::map<std::string, std::string> next; // predecessor -> slice
        for (const bool raft : {true, false})
            for (SliceTable& t : raft ? job.raftSlices : job.slices)
                for (SliceLayer* s : t) {
                    const std::vector<TravelTSP*> tours = s->travelOrder.allTours();
                    if (tours.empty() || tours.front()->points.empty())
                        continue;
                    const std::string self = owner(tours.front()->points.front());
                    next[owner(tours.front()->points.back())] = self;
                }
        std::vector<std::string> order;
        // Follows the links from the start position until a slice has no successor. A slice that
        // is not linked to this chain does not show up in the result. The limit of 100 ends the
        // walk if the links form a circle.
        for (std::string at = ""; next.count(at) && order.size() < 100;)
            order.push_back(at = next[at]);
        return order;
    }

    // Both passes, as the run calls them; the lines logged in `log`.
    void runStage(uint32_t mode, uint32_t layerCount = 3, TravelStartValues start = {})
    {
        LogCapture capture;
        // The first pass must come before the second. One capture spans both, so a message logged
        // by each pass appears twice in log, and a later runStage replaces the text.
        for (const uint8_t firstPass : {1, 0}) {
            if (mode == 0)
                ComputeTravelComputation_ContinuousSlices(job, nullptr, nullptr, start, firstPass);
            else if (mode == 1)
                ComputeTravelComputation_PartialSequentialMeshes(job, nullptr, nullptr, start,
                                                                 layerCount, firstPass);
            else
                ComputeTravelComputation(job, nullptr, nullptr, start, firstPass);
        }
        log = capture.text();
    }

    // Declared before job and therefore destroyed after it, since the slices hold a pointer to
    // this object. Changes made to it after build are seen by the next runStage.
    SlicerConfiguration conf;
    StageJob job;
    std::string log;
};

std::vector<std::string> names(std::initializer_list<const char*> list)
{
    return std::vector<std::string>(list.begin(), list.end());
}

} // namespace

TEST_F(StageTest, ContinuousLayersAcrossInstances)
{
    build({10, 4});
    runStage(0);
    // Layers alternate between the instances while both have one. B ends after B3, so A4 to A9
    // follow each other.
    EXPECT_EQ(plannedOrder(), names({"A0", "B0", "A1", "B1", "A2", "B2", "A3", "B3", "A4", "A5",
                                     "A6", "A7", "A8", "A9"}));
    ASSERT_EQ(job.stepTimings.size(), 2u);
    EXPECT_EQ(job.stepTimings[0].name, "Travel Computations");
    // the tours of the second pass are ordered
    for (const TravelTSP* t : job.slices[0][5]->travelOrder.allTours())
        EXPECT_FALSE(t->order.empty());
}

TEST_F(StageTest, ContinuousEndsAtALayerOfPlaceholders)
{
    build({3, 3});
    // Layer 1 is marked in both instances. Planning stops there for good: layer 2 holds ordinary
    // slices, yet A2 and B2 are missing from the order.
    for (SliceTable& t : job.slices)
        t[1]->insertedByMerger = 1;
    runStage(0);
    EXPECT_EQ(plannedOrder(), names({"A0", "B0"}));
}

TEST_F(StageTest, SequentialRaftsFirstThenEachInstanceWhole)
{
    // Raft slices reach 0.2 and 0.4, the slices above them 0.6, 0.8 and 1.0. Moving from A2 to B0
    // therefore goes from 1 down to 0.6, the change looked for in the log.
    build({3, 3}, {2, 2});
    runStage(2);
    EXPECT_EQ(plannedOrder(),
              names({"rA0", "rA1", "rB0", "rB1", "A0", "A1", "A2", "B0", "B1", "B2"}));
    // B's first slice comes down from A's top
    EXPECT_NE(log.find("ComputeTravelComputation Layer Change from = 1 to = 0.6\n"),
              std::string::npos)
        << log;
}

struct BandCase {
    uint32_t layerCount;
    std::vector<std::string> order;
};

class BandOrders : public StageTest, public testing::WithParamInterface<BandCase> {};

TEST_P(BandOrders, PartialSequentialBands)
{
    build({7, 4});
    runStage(1, GetParam().layerCount);
    EXPECT_EQ(plannedOrder(), GetParam().order);
}

// With 7 and 4 layers, bands of 3 give A0-A2, B0-B2, then A3-A5 with B3 alone, then A6. The count
// 0xFFFFFFFF is the largest uint32_t: added to any non-zero layer index it wraps round, so a
// band's end must not be lost to overflow.
INSTANTIATE_TEST_SUITE_P(
    Counts, BandOrders,
    testing::Values(
        BandCase{3, names({"A0", "A1", "A2", "B0", "B1", "B2", "A3", "A4", "A5", "B3", "A6"})},
        // larger than every table: the sequential order
        BandCase{100, names({"A0", "A1", "A2", "A3", "A4", "A5", "A6", "B0", "B1", "B2", "B3"})},
        BandCase{0xFFFFFFFFu,
                 names({"A0", "A1", "A2", "A3", "A4", "A5", "A6", "B0", "B1", "B2", "B3"})},
        // one layer: the continuous order
        BandCase{1, names({"A0", "B0", "A1", "B1", "A2", "B2", "A3", "B3", "A4", "A5", "A6"})}));

TEST_F(StageTest, PartialSequentialWithoutLayersPlansNothing)
{
    build({2});
    runStage(1, 0);
    // A layer count of zero is refused in each of the two passes, hence the repeated message. The
    // refusal comes before any timing is recorded or any tour is stored.
    EXPECT_EQ(log, "ComputeTravelComputation_PartialSequentialMeshes Broken invariant : "
                   "layerCount > 0 \n"
                   "ComputeTravelComputation_PartialSequentialMeshes Broken invariant : "
                   "layerCount > 0 \n");
    EXPECT_TRUE(job.stepTimings.empty());
    EXPECT_TRUE(plannedOrder().empty());
}

TEST_F(StageTest, LayerChangeNeedsATenthOfAMicrometre)
{
    build({1, 1});
    // 0.4 and 0.40005 differ by 0.05 micrometres, under the limit, so the move counts as staying
    // on the same height. Comparing the heights for plain equality would log a change here.
    job.slices[0][0]->accZHeight = 0.4;
    job.slices[1][0]->accZHeight = 0.40005;
    runStage(2);
    EXPECT_EQ(log.find("Layer Change"), std::string::npos) << log;
    job.slices[1][0]->accZHeight = 0.2;
    runStage(2);
    EXPECT_NE(log.find("ComputeTravelComputation Layer Change from = 0.4 to = 0.2\n"),
              std::string::npos)
        << log;
}

TEST_F(StageTest, DebugLineGivesTheSignedPoint)
{
    build({1}, {1});
    // With insets and contours removed there is nothing to tour, so the position stays at the
    // start value and both lines show the same point. The negative x shows that the sign survives
    // printing.
    conf.travelDebug = true;
    for (SliceTable* t : {&job.slices[0], &job.raftSlices[0]}) {
        (*t)[0]->islands.insets.clear();
        (*t)[0]->contours.closedPolygons.clear();
    }
    runStage(2, 3, TravelStartValues{-1500, 20000});
    // raft slice: the point only; slice: the order dump first
    EXPECT_NE(log.find(" Point (X,Y) = (-1500,20000)\ndebugOrder : Main\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("debugOrder : Insets\n Point (X,Y) = (-1500,20000)\n"), std::string::npos)
        << log;
}

// ---- the tree of a slice ----

TEST_F(StageTest, TreeFollowsTheConfiguration)
{
    build({1}, {1});
    SliceLayer& slice = *job.slices[0][0];
    // root without children
    TravelOrderConfiguration empty("Main");
    empty.Type = TravelOrderItemSequentialLayer;
    // Keeps the fixture's tree alive while the root is swapped. The replacement is a local object,
    // so the shared pointer to it must not delete it.
    std::shared_ptr<TravelOrderConfiguration> kept = conf.schedulingRoot;
    conf.schedulingRoot = borrowed(empty);
    prepareSliceTravelOrder(slice, 4, 2, SliceTravelKind::Slice);
    EXPECT_EQ(slice.travelOrder.name, "Main");
    EXPECT_EQ(slice.travelOrder.node.type, uint32_t(TravelOrderItemSequentialLayer));
    EXPECT_TRUE(slice.travelOrder.children.empty());
    conf.schedulingRoot = kept;

    // three children, the second with two, one of them without extruder data
    auto* root = new TravelOrderConfiguration("Main");
    root->Type = TravelOrderItemSequentialLayer;
    auto* a = root->addChild(new TravelOrderConfiguration("Skirt Insets"));
    auto* b = root->addChild(new TravelOrderConfiguration("Sequential Island"));
    root->addChild(new TravelOrderConfiguration("Infills"));
    b->addChild(new TravelOrderConfiguration("Insets"));
    b->addChild(new TravelOrderConfiguration("Infills"));
    a->extruders.infillExtruder = new GCodeExtruder();
    a->extruders.infillExtruder->tool = "T1";
    conf.schedulingRoot.reset(root);
    // Preparing the same slice twice must replace the children, not append to them; appending
    // would leave six.
    for (int build = 0; build < 2; ++build)
        prepareSliceTravelOrder(slice, 4, 2, SliceTravelKind::Slice);
    const TravelOrder& t = slice.travelOrder;
    ASSERT_EQ(t.children.size(), 3u); // one set of items after the rebuild
    ASSERT_EQ(t.children[1]->children.size(), 2u);
    EXPECT_EQ(t.children[1]->children[1]->name, "Infills");
    EXPECT_EQ(t.children[1]->children[1]->layerIndex, 4u);
    EXPECT_EQ(t.children[1]->children[1]->meshIndex, 2u);
    EXPECT_EQ(t.children[1]->children[1]->parent, t.children[1]);
    const ExtruderSelection& none = t.children[2]->node.extruders;
    EXPECT_EQ(none.infillExtruder, nullptr);
    EXPECT_EQ(none.perimetersExtruder, nullptr);
    EXPECT_EQ(none.advancedInfillExtruder, nullptr);
    EXPECT_EQ(none.selectionIndex, -1);
    EXPECT_EQ(t.children[2]->node.islandExtruders, nullptr);
    // a clone: the configuration's extruder changes alone
    ASSERT_NE(t.children[0]->node.extruders.infillExtruder, nullptr);
    a->extruders.infillExtruder->tool = "T3";
    EXPECT_EQ(t.children[0]->node.extruders.infillExtruder->tool, "T1");
}

TEST_F(StageTest, PerPhaseSettingsByKind)
{
    build({1}, {1});
    // The fixture sets this flag to true in all phases of the configuration, so true means that
    // the phase was copied and false that it kept its reset value.
    auto copied = [](const SliceLayer& s, const char* phase) {
        return s.travelOrder.phaseCombing[size_t(printPhaseIndex(phase))].avoidCrossingPerimeters;
    };
    // the skirt and the brim go round a raft on its first slice
    const char* parts[] = {"Insets", "Infills", "Top/Bottom", "Top", "Bottom", "Skirt Insets",
                           "Brim Insets"};
    const char* others[] = {"Supports Bed Insets", "Supports Object Infills"};
    const char* interfaces[] = {"Supports Bed Top Infills", "Supports Object Top Infills",
                                "Supports Object Bottom Infills", "Supports Bed Bottom Infills"};
    const char* rafts[] = {"Raft Insets", "Raft Infills", "Raft Thin Infills",
                           "Raft Thick Infills"};
    runStage(2);
    const SliceLayer& raft = *job.raftSlices[0][0];
    const SliceLayer& slice = *job.slices[0][0];
    for (const char* p : parts)
        EXPECT_TRUE(copied(raft, p) && copied(slice, p)) << p;
    for (const char* p : others)
        EXPECT_TRUE(!copied(raft, p) && copied(slice, p)) << p;
    for (const char* p : interfaces)
        EXPECT_FALSE(copied(slice, p)) << p; // sequential meshes keep the reset values
    for (const char* p : rafts)
        EXPECT_FALSE(copied(raft, p) || copied(slice, p)) << p;
    // The same slices are planned again in bands of 5, so the settings left by the sequential run
    // must be overwritten for the interface phases.
    runStage(1, 5);
    for (const char* p : interfaces)
        EXPECT_TRUE(copied(slice, p) && !copied(raft, p)) << p; // the bands copy them
}

namespace {

// Inside the region: an odd number of its paths hold the point.
bool inRegion(const ClipperLib::Paths& region, const IntPoint& p)
{
    // PointInPolygon returns 0 outside, 1 inside and -1 on the edge, so a point on an edge counts
    // as held. A point in a hole is held by the outer path and by the hole, which makes 2 and so
    // outside.
    int holders = 0;
    for (const Path& path : region)
        holders += ClipperLib::PointInPolygon(p, path) != 0;
    return holders % 2 == 1;
}

} // namespace

TEST(SliceRegion, PrintedAreasOnlyWithTheAirBetweenThemLeftOut)
{
    SliceLayer s;
    s.contours.closedPolygons = {square(0, 0, 10000)};
    // supports on both sides, 0.4 mm clear of the part
    for (SupportSlices** slot : {&s.bedSupports, &s.bedSupports2}) {
        *slot = new SupportSlices();
        const int64_t x = slot == &s.bedSupports ? -6400 : 10400;
        // The supports span x from -6400 to -400 and from 10400 to 16400; half the 400 line width
        // widens them to -6600..-200 and 10200..16600. The support paths are cleared afterwards,
        // so the region has to come from the computed outline.
        pushRegion(**slot, {square(x, 0, 6000)});
        (*slot)->computeOutline(400);
        (*slot)->support.clear();
    }
    SkirtGenerator skirt;
    skirt.extrusionWidth = 400;
    skirt.output.emplace_back();
    skirt.output[0].paths = {square(-12000, -5000, 34000)};
    s.skirt = &skirt;

    const ClipperLib::Paths region = sliceRegion(s);
    struct Probe {
        IntPoint point;
        bool inside;
    };
    // The probes sit close to the borders: -6500 is past the support path but within the widened
    // -6600, while -100 lies in the gap from -200 to 0. The skirt line at -12000 covers -12200 to
    // -11800, so -12100 is on it.
    const Probe probes[] = {
        {{5000, 5000}, true},    // the part
        {{-3000, 5000}, true},   // a support
        {{-6500, 5000}, true},   // a support line on its edge, with half its width
        {{13000, 5000}, true},   // the other support
        {{-100, 5000}, false},   // the clearance between support and part
        {{10100, 5000}, false},  // the same on the other side
        {{-6700, -350}, false},  // a corner of the supports' box
        {{-12100, 5000}, true},  // the skirt line
        {{-9000, 5000}, false},  // between skirt and support
    };
    for (const Probe& p : probes)
        EXPECT_EQ(inRegion(region, p.point), p.inside) << p.point.X << "," << p.point.Y;
    // The skirt is a local declared after the slice and is destroyed first, so the slice must not
    // keep the pointer.
    s.skirt = nullptr;
}

TEST(SliceRegion, KeptSupportBandGivesWhatAFreshOneGives)
{
    // slices in the order one caller meets them, all through one cache
    struct Row {
        const char* what;
        std::vector<ClipperLib::Paths> bed; // per support kind slot: empty for none
        std::vector<ClipperLib::Paths> object;
    };
    const ClipperLib::Paths left = {square(-6400, 0, 6000)};
    const ClipperLib::Paths right = {square(10400, 0, 6000)};
    // Same number of paths and points as left, with only y shifted by 10. A cache that compared
    // counts or sizes would return the old band here.
    const ClipperLib::Paths moved = {square(-6400, 10, 6000)};
    const Row rows[] = {
        {"a bed support", {left}, {}},
        {"the same outline again", {left}, {}},
        {"moved by 10 micrometres", {moved}, {}},
        {"the first again", {left}, {}},
        {"no support", {}, {}},
        {"the first after none", {left}, {}},
        {"an object support beside it", {left}, {right}},
        {"the same pair", {left}, {right}},
        {"the pair's outlines in other slots", {right}, {left}},
    };
    // One cache serves all rows, so each row meets what the rows before it left behind. The last
    // row holds the same two outlines as the one before with the slots exchanged.
    SupportBandCache cache;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SliceLayer s;
        s.contours.closedPolygons = {square(0, 0, 10000)};
        if (!row.bed.empty()) {
            s.bedSupports = new SupportSlices();
            pushRegion(*s.bedSupports, row.bed[0]);
            s.bedSupports->computeOutline(400);
        }
        if (!row.object.empty()) {
            s.objectSupports = new SupportSlices();
            pushRegion(*s.objectSupports, row.object[0]);
            s.objectSupports->computeOutline(400);
        }
        const ClipperLib::Paths kept = sliceRegion(s, &cache);
        // The uncached call is the reference. The final check that the region is not empty keeps
        // two empty results from passing as equal.
        EXPECT_EQ(kept, sliceRegion(s));
        EXPECT_EQ(printedAroundOutlines(s, &cache), printedAroundOutlines(s));
        EXPECT_FALSE(kept.empty());
    }
}

TEST_F(StageTest, CombingStoredPerPhaseReachesTheItemsOfThatPhase)
{
    // Sets a second flag beside the one from the fixture, to show that more than a single field
    // reaches the item.
    for (TravelConf& phase : conf.travelConfs)
        phase.acpShortestOne = true;
    build({1});
    runStage(2);
    const TravelOrder& order = job.slices[0][0]->travelOrder;
    ASSERT_EQ(order.children.size(), 1u);
    const TravelConf& insets = order.children[0]->node.travelConf;
    EXPECT_TRUE(insets.avoidCrossingPerimeters);
    EXPECT_TRUE(insets.acpShortestOne);
    EXPECT_FALSE(order.node.travelConf.avoidCrossingPerimeters); // "Main" is no phase
}
