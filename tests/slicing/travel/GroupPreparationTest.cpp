/*
 * Checks how travel groups are prepared and how the moves between their parts are planned. Helpers
 * build small item trees by hand; prepare fills an item's node with merged paths or with
 * islandGroups and islandHeights, the fields that nearestSequentialIsland is tested on. Tours are
 * made of points and an order, from which computeRetractions sets flags and combTravel plans a
 * detour or refuses one. Larger checks draw random shapes from a fixed seed, so they repeat
 * exactly, and hold the result against a plainer computation or a geometric rule.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "slicing/SliceLayer.h"
#include "slicing/travel/TravelOrder.h"
#include "slicing/travel/ClosedPathWithOffset.h"
#include "slicing/travel/Combing.h"
#include "slicing/travel/GroupPreparation.h"
#include "slicing/travel/HelicoidalLayerChange.h"
#include "slicing/travel/IslandSelection.h"
#include "slicing/travel/IslandTree.h"
#include "slicing/travel/PathBoxIndex.h"
#include "slicing/travel/TravelConf.h"
#include "support/LogCapture.h"

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

namespace {

// Corners run counterclockwise with Y up, starting at (x, y): index 1 is to its right, 2 opposite,
// 3 above it. Tests that pass vertex indexes rely on this order.
Path square(int64_t x, int64_t y, int64_t side)
{
    return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
}

// Links both ways, parent to child and back, and returns the item so that a test can set its inset
// or infill pointer. The tests do not delete the item themselves, and the paths it points to
// remain their own local variables.
TravelOrderItem* addItem(TravelOrderItem& parent, const std::string& name, uint32_t type)
{
    auto* item = new TravelOrderItem();
    item->name = name;
    item->parent = &parent;
    item->node.type = type;
    parent.children.push_back(item);
    return item;
}

// The tree is ordered by Pert and not by input path, so tree[i] need not be path i and the node is
// found by its stored index.
const IslandTreeNode& nodeOf(const IslandTree& tree, uint32_t index)
{
    for (const auto& node : tree)
        if (node->index == index)
            return *node;
    throw std::runtime_error("no node");
}

} // namespace

TEST(IslandTreeTest, NestingCases)
{
    struct Case {
        const char* what;
        Paths paths;
        // Listed by input path, not by place in the tree. Pert is 0 for a path that holds no other
        // and grows outwards: three nested squares give 2, 1, 0 from the outside in.
        std::vector<uint32_t> pert, level;
        std::vector<bool> island;
    };
    const Case cases[] = {
        {"outer first", {square(0, 0, 100), square(10, 10, 50)}, {1, 0}, {0, 1}, {true, false}},
        {"inner first", {square(10, 10, 50), square(0, 0, 100)}, {0, 1}, {0, 0}, {false, true}},
        {"three nested", {square(0, 0, 100), square(10, 10, 80), square(20, 20, 50)},
         {2, 1, 0}, {0, 1, 2}, {true, false, false}},
        {"disjoint", {square(0, 0, 10), square(50, 0, 10)}, {0, 0}, {0, 0}, {true, true}},
        {"overlapping", {square(0, 0, 100), square(50, 50, 100)}, {1, 0}, {0, 1}, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IslandTree tree;
        makeIslandTree(tree, c.paths);
        ASSERT_EQ(tree.size(), c.paths.size());
        for (uint32_t i = 0; i < c.paths.size(); ++i) {
            EXPECT_EQ(nodeOf(tree, i).Pert, c.pert[i]) << i;
            EXPECT_EQ(nodeOf(tree, i).IsIsland, c.island[i]) << i;
            if (std::string(c.what) != "inner first") {
                EXPECT_EQ(nodeOf(tree, i).Level, c.level[i]) << i;
            }
        }
        for (size_t i = 1; i < tree.size(); ++i)
            EXPECT_LE(tree[i - 1]->Pert, tree[i]->Pert);
    }
    IslandTree chain;
    makeIslandTree(chain, cases[2].paths);
    // Only direct children are linked: the outer square has the middle one as its single child,
    // though the innermost lies inside it too.
    ASSERT_EQ(nodeOf(chain, 0).children.size(), 1u);
    EXPECT_EQ(nodeOf(chain, 0).children[0]->index, 1u);
}

TEST(GroupPreparationTest, MergePathsLevelsAndInfills)
{
    // Insets are merged level by level. Three levels and two levels give three: level 0 holds a's
    // path followed by b's, level 2 only a's, since b has none there.
    std::vector<TravelOrderPath> three(3), two(2);
    for (int k = 0; k < 3; ++k)
        three[k].paths = {square(k * 10, 0, 5)};
    for (int k = 0; k < 2; ++k)
        two[k].paths = {square(k * 10, 100, 5)};
    TravelOrder order;
    TravelOrderItem* merge = addItem(order, "merge", TravelOrderItemMergePaths);
    addItem(*merge, "a", TravelOrderItemInset)->node.insetPaths = &three;
    addItem(*merge, "b", TravelOrderItemInset)->node.insetPaths = &two;
    merge->children[0]->node.travelConf.bucketSize = 3;
    prepare(*merge);
    EXPECT_EQ(merge->node.subtype, 1u);
    ASSERT_NE(merge->node.insetPaths, nullptr);
    ASSERT_EQ(merge->node.insetPaths->size(), 3u);
    EXPECT_EQ((*merge->node.insetPaths)[0].paths, (Paths{three[0].paths[0], two[0].paths[0]}));
    EXPECT_EQ((*merge->node.insetPaths)[2].paths.size(), 1u);
    EXPECT_EQ(merge->node.travelConf.bucketSize, 3u);
    prepare(*merge); // rebuilt, not appended
    EXPECT_EQ((*merge->node.insetPaths)[0].paths.size(), 2u);

    TravelOrderPath f1, f2;
    f1.paths = {{{0, 0}, {5, 0}}};
    f2.paths = {{{0, 9}, {5, 9}}, {{1, 1}, {2, 2}}};
    TravelOrderItem* infills = addItem(order, "merge2", TravelOrderItemMergePaths);
    addItem(*infills, "x", TravelOrderItemInfill)->node.infillPath = &f1;
    addItem(*infills, "y", TravelOrderItemInfill)->node.infillPath = &f2;
    prepare(*infills);
    EXPECT_EQ(infills->node.subtype, 2u);
    ASSERT_NE(infills->node.infillPath, nullptr);
    EXPECT_EQ(infills->node.infillPath->paths.size(), 3u);

    addItem(*infills, "bad", TravelOrderItemSequentialLayer);
    LogCapture capture;
    prepareMergePaths(*infills);
    EXPECT_EQ(capture.text(), "prepareMergePaths: Error not allowed type of child node\n");
}

TEST(GroupPreparationTest, SequentialIslandGroups)
{
    std::vector<TravelOrderPath> insets(2);
    insets[0].paths = {square(0, 0, 1000), square(5000, 0, 1000)};
    insets[1].paths = {square(100, 100, 800), square(5100, 100, 800)};
    TravelOrderPath infill;
    // The third path starts in the first island and ends in the second. It can be given to
    // neither, so its pathUsed flag stays false and only two infill paths are handed out.
    infill.paths = {{{200, 500}, {800, 500}}, {{5200, 500}, {5800, 500}}, {{500, 500}, {5500, 500}}};
    TravelOrder order;
    TravelOrderItem* island = addItem(order, "island", TravelOrderItemSequentialIsland);
    addItem(*island, "Insets", TravelOrderItemInset)->node.insetPaths = &insets;
    addItem(*island, "Infills", TravelOrderItemInfill)->node.infillPath = &infill;
    prepare(*island);
    const auto& groups = island->node.islandGroups;
    ASSERT_EQ(groups.size(), 2u);
    // Each outer square holds one inner square, hence a height of 1 for both islands.
    EXPECT_EQ(island->node.islandHeights, (std::vector<uint64_t>{1, 1}));
    size_t infillPaths = 0;
    // Indexes run island, child, level: g[0] is the inset child with its two levels, g[1] the
    // infill child. Infills are summed over the groups, so the test does not depend on which
    // island comes first.
    for (const auto& g : groups) {
        ASSERT_EQ(g.size(), 2u);
        EXPECT_EQ(g[0][0].paths.size(), 1u);
        EXPECT_EQ(g[0][1].paths.size(), 1u);
        infillPaths += g[1][0].paths.size();
    }
    EXPECT_EQ(infillPaths, 2u); // the crossing path belongs to no island
    EXPECT_FALSE(island->children[1]->node.pathUsed[0][2]);
    ASSERT_EQ(island->node.islandPathDone.size(), 2u);

    TravelOrderItem* twice = addItem(order, "twice", TravelOrderItemSequentialIsland);
    addItem(*twice, "Insets", TravelOrderItemInset)->node.insetPaths = &insets;
    addItem(*twice, "Insets", TravelOrderItemInset)->node.insetPaths = &insets;
    LogCapture capture;
    prepare(*twice);
    EXPECT_TRUE(capture.contains("at most one inset"));
    EXPECT_TRUE(twice->node.islandGroups.empty());
}

TEST(GroupPreparationTest, RetractionFlags)
{
    TravelTSP tour;
    tour.points = {{0, 0}, {100, 0}, {200, 0}, {5000, 0}};
    tour.order = {0, 1, 2, 3};
    tour.stepKinds.resize(4);
    // A step whose kind is set gets no retraction. Steps 0 and 1 are marked; step 2, from 200 to
    // 5000, is not, and is flagged because retractions are not minimised here.
    tour.stepKinds[0] = tour.stepKinds[1] = true;
    TravelConf conf;
    conf.minimizeRetraction = false;
    Paths none, extra{square(0, 0, 10)};
    // The last argument is emptied by the call, so a caller that needs those paths again has to
    // pass a copy.
    computeRetractions(none, conf, tour, extra);
    ASSERT_NE(tour.retractions, nullptr);
    EXPECT_FALSE((*tour.retractions)[0]);
    EXPECT_FALSE((*tour.retractions)[1]);
    EXPECT_TRUE((*tour.retractions)[2]);
    EXPECT_TRUE(extra.empty());

    // inside one square: no retraction; across the gap between two: retraction
    conf.minimizeRetraction = true;
    // The squares span X -1000 to 2000 and 4000 to 7000. Going from (0, 0) to (5000, 0) leaves the
    // first at 2000 and enters the second at 4000.
    const Paths region{square(-1000, -1000, 3000), square(4000, -1000, 3000)};
    TravelTSP inside;
    inside.points = {{0, 0}, {1500, 500}};
    inside.order = {0, 1};
    inside.stepKinds.resize(2);
    computeRetractions(region, conf, inside, extra);
    EXPECT_FALSE((*inside.retractions)[0]);
    TravelTSP across;
    across.points = {{0, 0}, {5000, 0}};
    across.order = {0, 1};
    across.stepKinds.resize(2);
    computeRetractions(region, conf, across, extra);
    EXPECT_TRUE((*across.retractions)[0]);
    // The last point has no travel after it and is flagged as well.
    EXPECT_TRUE((*across.retractions)[1]);
}

// The retraction flags with the region's edges looked up near each travel equal the plain
// test of every edge: star-shaped islands of many vertices, travels across and along them,
// ending on vertices and a few micrometres off them; the region kept from tour to tour,
// and united with a pending region.
TEST(GroupPreparationTest, RetractionFlagsMatchEveryEdgeTested)
{
    std::mt19937 rng(5);
    std::uniform_int_distribution<int64_t> coordinate(-40000, 40000), jitter(-6, 6);
    auto star = [&](int64_t cx, int64_t cy, int vertices) {
        Path p;
        for (int k = 0; k < vertices; ++k) {
            const double a = 2.0 * M_PI * k / vertices;
            const double r = (k % 2 ? 4000.0 : 9000.0) + double(rng() % 2000);
            p.push_back({cx + int64_t(r * std::cos(a)), cy + int64_t(r * std::sin(a))});
        }
        return p;
    };
    // every edge, as the test states it, without any lookup
    auto plain = [](const Paths& region, const IntPoint& p, const IntPoint& q) {
        // Each point is measured along the travel (u) and across it (n). The travel is then a line
        // of constant n from s1 to s2, and an edge can cross it only when its ends lie on either
        // side of c. For (0, 0) to (5000, 0) and an edge from (2000, -1000) to (2000, 2000), c is
        // 0, the ends are at -1000 and 2000, and t is 2000, which lies between 0 and 5000.
        const int64_t dx = q.X - p.X, dy = q.Y - p.Y;
        const double length = std::sqrt(double(dx * dx + dy * dy));
        if (length <= 0.0)
            return false;
        const double ux = double(dx) / length, uy = double(dy) / length;
        // The values are cut to whole micrometres, which settles near misses; with other rounding
        // the two answers could differ for points close to a vertex.
        auto dotU = [&](const IntPoint& a) { return int64_t(double(a.X) * ux + double(a.Y) * uy); };
        auto dotN = [&](const IntPoint& a) { return int64_t(double(a.X) * -uy + double(a.Y) * ux); };
        const int64_t c = dotN(p), s1 = dotU(p), s2 = dotU(q);
        for (const Path& path : region)
            for (size_t v = 0; v < path.size(); ++v) {
                const IntPoint& prev = path[v == 0 ? path.size() - 1 : v - 1];
                const int64_t a = dotN(prev), b = dotN(path[v]);
                // Strict on both sides: an edge that only touches the line is no crossing, and as
                // a and b differ here, the division by b - a is never by 0. The product is formed
                // before dividing, because whole numbers would lose the fraction otherwise.
                if ((a < c && c < b) || (b < c && c < a)) {
                    const int64_t t = (dotU(path[v]) - dotU(prev)) * (c - a) / (b - a) + dotU(prev);
                    if (s1 < t && t < s2)
                        return true;
                }
            }
        return false;
    };
    TravelConf conf;
    // Leaves crossed edges as the reason for a retraction, which is all the plain test knows
    // about.
    conf.forceRetractionAboveDistance = false;
    size_t crossing = 0, travels = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Paths region, pending;
        for (int k = 0; k < 3 + round % 4; ++k)
            region.push_back(star(coordinate(rng), coordinate(rng), 20 + 37 * k + round));
        pending.push_back(star(coordinate(rng), coordinate(rng), 64));
        std::vector<IntPoint> vertices;
        for (const Path& path : region)
            vertices.insert(vertices.end(), path.begin(), path.end());
        // Shared by the tours of one round and made anew with each region, since the edges in it
        // belong to that region.
        KeptPathEdges kept;
        for (int t = 0; t < 6; ++t) {
            TravelTSP tour;
            Path points;
            for (int k = 0; k < 60; ++k) {
                if (k % 3 == 0) { // a vertex, or a few micrometres off one
                    IntPoint v = vertices[rng() % vertices.size()];
                    if (k % 2)
                        v = {v.X + jitter(rng), v.Y + jitter(rng)};
                    points.push_back(v);
                } else if (k % 3 == 1 && !points.empty()) { // along the x axis from the last
                    points.push_back({points.back().X + coordinate(rng) / 4, points.back().Y});
                } else {
                    points.push_back({coordinate(rng), coordinate(rng)});
                }
            }
            tour.points = points;
            for (int32_t k = 0; k < int32_t(points.size()); ++k)
                tour.order.push_back(k);
            tour.stepKinds.resize(points.size());
            const bool withPending = t % 3 == 2;
            // A copy, because computeRetractions empties the list and pending is needed again for
            // the expected answer. Over the six tours the kept edges (t = 1, 3, 5) and the pending
            // region (t = 2, 5) occur alone, together and not at all.
            Paths extra = withPending ? pending : Paths();
            computeRetractions(region, conf, tour, extra, t % 2 ? &kept : nullptr);
            ASSERT_NE(tour.retractions, nullptr);
            const Paths tested = withPending ? retractionRegion(region, pending) : region;
            for (size_t k = 0; k + 1 < points.size(); ++k) {
                const bool expected = plain(tested, points[k], points[k + 1]);
                ASSERT_EQ(bool((*tour.retractions)[k]), expected) << "travel " << k;
                crossing += expected;
                ++travels;
            }
        }
    }
    EXPECT_GT(crossing, travels / 5); // both answers were exercised
    EXPECT_LT(crossing, travels - travels / 5);
}

TEST(IslandSelectionTest, NearestIslandByHeight)
{
    TravelOrder order;
    TravelOrderItem* item = addItem(order, "island", TravelOrderItemSequentialIsland);
    addItem(*item, "Insets", TravelOrderItemInset);
    // islands 0 and 2 of height 0, island 1 of height 1 right at the tool
    item->node.islandHeights = {0, 1, 0};
    item->node.islandGroups.resize(3);
    const int64_t xs[] = {10000, 0, 20000};
    for (int k = 0; k < 3; ++k) {
        item->node.islandGroups[k].resize(1, std::vector<TravelOrderPath>(1));
        item->node.islandGroups[k][0][0].paths = {square(xs[k], 0, 10)};
    }
    struct Case {
        std::vector<int> printed;
        IntPoint tool;
        uint32_t expected;
    };
    const Case cases[] = {
        {{}, {0, 0}, 0},          // height 0 first, nearest
        {{}, {25000, 0}, 2},      // the nearer height-0 island
        {{0}, {0, 0}, 2},         // same height before the nearer higher one
        {{0, 2}, {30000, 0}, 1},  // then the next height
    };
    for (const Case& c : cases) {
        TravelBits printed(3);
        for (int k : c.printed)
            printed[size_t(k)] = true;
        EXPECT_EQ(nearestSequentialIsland(*item, c.tool, printed, false), c.expected);
    }
    const Paths nested{square(0, 0, 100), square(10, 10, 20), square(500, 0, 10)};
    // The result points into the list passed in, so its address tells which polygon was chosen:
    // (15, 15) lies in both nested squares and gets the inner one, (50, 80) lies only in the
    // outer.
    EXPECT_EQ(innermostContainingPolygon({15, 15}, nested), &nested[1]);
    EXPECT_EQ(innermostContainingPolygon({10, 15}, nested), &nested[1]); // on the boundary
    EXPECT_EQ(innermostContainingPolygon({50, 80}, nested), &nested[0]);
    EXPECT_EQ(innermostContainingPolygon({-5, 0}, nested), nullptr);
}

TEST(CombingTest, DetoursAndRefusals)
{
    const Paths combing{square(0, 0, 10000), square(20000, 0, 10000)};
    const Paths obstacles{square(4000, -100, 2000)}; // blocks the straight way at the bottom
    TravelTSP tour;
    tour.points = {{1000, 1000}, {9000, 1000}, {25000, 5000}};
    tour.order = {0, 1, 2};
    // Three outcomes are told apart: a null pointer means combing was refused, an empty path means
    // nothing was planned, and otherwise the path runs from the start of the travel to its end.
    std::unique_ptr<Path> result;
    // Index 2 is the step that ends at the third point. It starts at (9000, 1000) in the first
    // square and ends in the second, and a detour along one contour cannot join them.
    combTravel(combing, obstacles, tour, 2, result, combing, false, 400, true, false, false);
    EXPECT_EQ(result, nullptr); // two islands
    combTravel(combing, obstacles, tour, 1, result, combing, false, 400, false, false, false);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->empty()); // neither choice set
    combTravel(combing, obstacles, tour, 1, result, combing, false, 400, true, false, false);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->front(), IntPoint(1000, 1000));
    EXPECT_EQ(result->back(), IntPoint(9000, 1000));

    // start and end at one contour point: A, that point, B
    Path equal;
    followContourDirection({1, 1}, {2, 2}, square(0, 0, 10), 3, 3, equal);
    EXPECT_EQ(equal, (Path{{1, 1}, {0, 10}, {2, 2}}));
    // touching an obstacle vertex on the line is not blocked
    EXPECT_FALSE(segmentBlocked({0, 0}, {100, 0}, {square(50, 0, 10)}));
    EXPECT_TRUE(segmentBlocked({0, 5}, {100, 5}, {square(50, 0, 10)}));
}

TEST(CombingTest, ShortestWayTakesTheShorterArc)
{
    // A long contour edge 0-1, short edges elsewhere: from 1 to 0 the short arc is the
    // closing edge side only if the closing edge is counted.
    const Path contour{{0, 0}, {10000, 0}, {10000, 100}, {0, 100}};
    Path way;
    // Corner 3 is one closing edge of 100 away from corner 0; the other way round is 10000 + 100 +
    // 10000.
    shortestWayAlongContour({0, 50}, {0, 50}, contour, 0, 3, way);
    EXPECT_EQ(way, (Path{{0, 50}, {0, 0}, {0, 100}, {0, 50}}));
    Path back;
    shortestWayAlongContour({10000, 50}, {0, 50}, contour, 1, 0, back);
    EXPECT_EQ(back, (Path{{10000, 50}, {10000, 0}, {0, 0}, {0, 50}}));
    // Sums that leave out the closing edge (9900 long) would take 0, 3, 2, 1: 10100
    // instead of the direct 10000.
    const Path wedge{{0, 0}, {10000, 0}, {10000, 100}, {9900, 100}};
    Path direct;
    shortestWayAlongContour({0, -50}, {10000, -50}, wedge, 0, 1, direct);
    EXPECT_EQ(direct, (Path{{0, -50}, {0, 0}, {10000, 0}, {10000, -50}}));
}

TEST(HelicoidalTest, RefusalsAndStartVertex)
{
    SliceLayer below, above;
    below.accZHeight = 0.2;
    above.accZHeight = 0.4;
    TravelOrderItem item;
    item.slice = &above;
    TravelConf conf;
    conf.hasHelicoidalLayerChange = true;
    conf.helicoidalDistance = 10000;
    const Path contour = square(0, 0, 10000);
    TravelTSP last;
    last.slice = &below;
    last.innermostContour = &contour;
    std::unique_ptr<ClosedPathWithOffset> move;
    // Without a tour before it there is no contour to climb along, so no move is made. A tour on
    // the same slice is tried next, which leaves no height to gain.
    performHelicoidalLayerChange(item, move, {5000, -100}, nullptr, conf);
    EXPECT_EQ(move, nullptr);
    last.slice = &above;
    performHelicoidalLayerChange(item, move, {5000, -100}, &last, conf);
    EXPECT_EQ(move, nullptr);
    last.slice = &below;
    conf.hasHelicoidalOffset = true;
    // Half the side of the contour is 5000, so an inset by 6000 leaves nothing of the square to
    // walk on.
    conf.helicoidalOffset = 6000;
    performHelicoidalLayerChange(item, move, {5000, -100}, &last, conf);
    EXPECT_EQ(move, nullptr);
    conf.hasHelicoidalOffset = false;
    performHelicoidalLayerChange(item, move, {5000, -100}, &last, conf);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->_startIndex, 0u); // vertices 0 and 1 equally near
    EXPECT_EQ(move->_endIndex, 1u);
    // 0.4 - 0.2 is not exactly 0.2 in a double, so the last entry is held against the move's own
    // rise, and the rise is checked with a tolerance. The distance of 10000 is one edge, hence two
    // entries.
    EXPECT_EQ(move->_zRamp, (std::vector<double>{0.0, move->_zRise}));
    EXPECT_NEAR(move->_zRise, 0.2, 1e-12);
    EXPECT_EQ(move->endPoint({1, 1}), IntPoint(10000, 0));

    ClosedPathWithOffset ramp(0.1, contour);
    ramp.computeZRamp(0, 90000, nullptr, 0);
    EXPECT_EQ(ramp._turns, 3u);
    EXPECT_EQ(ramp._zRamp.size(), 10u);
    ramp.computeZRamp(0, -1, nullptr, 0);
    EXPECT_EQ(ramp.endPoint({7, 7}), IntPoint(7, 7));
}

TEST(CombingTest, NestedCandidatesAndNeck)
{
    // Both polygons hold A and B: the detour follows the inner one, whatever the order.
    const Path outer = square(0, 0, 10000), inner = square(2000, 2000, 6000);
    const IntPoint a{4000, 3000}, b{4000, 7000};
    const Paths blocker{{{3000, 5000}, {5000, 5000}, {5000, 5100}, {3000, 5100}}};
    for (const Paths& combing : {Paths{outer, inner}, Paths{inner, outer}}) {
        uint32_t index = 99;
        std::vector<uint32_t> candidates;
        ASSERT_EQ(getMostInternalPolygonIndex(a, b, combing, index, candidates), 0);
        EXPECT_EQ(combing[index], inner);
        EXPECT_EQ(candidates.size(), 2u);
        Path result;
        bool error = false;
        SimpleCombing(a, b, combing, blocker, result, error, false, -400, true, false);
        ASSERT_FALSE(error);
        ASSERT_GE(result.size(), 3u);
        for (size_t k = 1; k + 1 < result.size(); ++k)
            EXPECT_NE(std::find(inner.begin(), inner.end(), result[k]), inner.end()) << k;
    }

    // Two rooms joined by a 600 wide corridor: an inward offset of 400 splits it in two.
    const Path dumbbell{{0, 0}, {4000, 0}, {4000, 1700}, {6000, 1700}, {6000, 0},
                        {10000, 0}, {10000, 4000}, {6000, 4000}, {6000, 2300}, {4000, 2300},
                        {4000, 4000}, {0, 4000}};
    TravelTSP tour;
    tour.points = {{1000, 1000}, {9000, 1000}};
    tour.order = {0, 1};
    std::unique_ptr<Path> detour;
    const Paths combing{dumbbell};
    // An offset of 400 takes 800 from the two sides of the 600 wide corridor and cuts the rooms
    // apart. An offset of 200 takes 400 and leaves a passage of 200.
    combTravel(combing, {}, tour, 1, detour, combing, true, 400, true, false, false);
    EXPECT_EQ(detour, nullptr);
    combTravel(combing, {}, tour, 1, detour, combing, true, 200, true, false, false);
    EXPECT_NE(detour, nullptr); // a smaller offset keeps the corridor
}

namespace {

// A star-shaped polygon around (cx, cy) with radii between rMin and rMax.
Path randomStar(std::mt19937& rng, int64_t cx, int64_t cy, double rMin, double rMax)
{
    std::uniform_int_distribution<int> count(5, 40);
    std::uniform_real_distribution<double> radius(rMin, rMax), jitter(0.0, 1.0);
    const int n = count(rng);
    Path star;
    for (int k = 0; k < n; ++k) {
        // Corner k strays by less than 0.8 of one share of the circle, so the angles only grow and
        // the outline does not fold back. Neighbours are less than 1.8 shares apart; with five
        // corners that is below 130 degrees, which keeps the centre inside.
        const double angle = (k + 0.8 * jitter(rng)) * 2.0 * M_PI / n;
        const double r = radius(rng);
        star.push_back({cx + int64_t(r * std::cos(angle)), cy + int64_t(r * std::sin(angle))});
    }
    return star;
}

Paths inwardOffset(const Paths& paths, double delta)
{
    ClipperLib::ClipperOffset offset(2.0, 0.25);
    offset.AddPaths(paths, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    Paths result;
    // A negative delta shrinks. A narrow island can vanish or fall into several pieces, so the
    // result need not have one path per input path.
    offset.Execute(result, -delta);
    return result;
}

int64_t cross(const IntPoint& o, const IntPoint& p, const IntPoint& q)
{
    return (p.X - o.X) * (q.Y - o.Y) - (p.Y - o.Y) * (q.X - o.X);
}

double distanceToLine(const IntPoint& p, const IntPoint& a, const IntPoint& b)
{
    const double length = std::hypot(double(b.X - a.X), double(b.Y - a.Y));
    // The cross product is twice the area of the triangle, and dividing by its base gives the
    // height: for a (0, 0), b (10, 0) and p (3, 4) that is 40 / 10 = 4. Equal ends give 0.
    return length > 0 ? std::abs(double(cross(a, b, p))) / length : 0.0;
}

// True when segment a-b properly crosses an obstacle edge away from the edge's ends
// (within `slack` micrometres of an end point the crossing is allowed).
bool crossesGeometrically(const IntPoint& a, const IntPoint& b, const Paths& obstacles,
                          double slack)
{
    for (const Path& path : obstacles)
        for (size_t k = 0; k < path.size(); ++k) {
            const IntPoint& s = path[k == 0 ? path.size() - 1 : k - 1];
            const IntPoint& e = path[k];
            // Opposite signs in d1 and d2 put the edge's ends on either side of the line through a
            // and b; d3 and d4 do the same for a and b against the edge. Both are needed, as one
            // alone also holds for lines that meet beyond the segment.
            const int64_t d1 = cross(a, b, s), d2 = cross(a, b, e);
            const int64_t d3 = cross(s, e, a), d4 = cross(s, e, b);
            if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) &&
                ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)) &&
                distanceToLine(s, a, b) > slack && distanceToLine(e, a, b) > slack)
                return true;
        }
    return false;
}

} // namespace

TEST(CombingTest, RandomIslandsDetoursStayInside)
{
    std::mt19937 rng(20261215);
    int detours = 0;
    for (int round = 0; round < 40; ++round) {
        // a 3 x 3 grid of islands, each with two insets
        Paths outlines;
        for (int k = 0; k < 9; ++k)
            outlines.push_back(randomStar(rng, (k % 3) * 30000, (k / 3) * 30000, 1500, 12000));
        // The contours to walk on lie 500 inside the outlines and the obstacles 200, so a walk
        // along a contour keeps about 300 clear of them.
        const Paths obstacles = inwardOffset(outlines, 200);
        const Paths combing = inwardOffset(outlines, 500);
        IslandTree tree;
        makeIslandTree(tree, combing);
        Paths islands;
        for (const auto& node : tree)
            if (node->IsIsland)
                islands.push_back(combing[node->index]);
        // Offsetting may leave nothing, and size() - 1 would then wrap round to a huge value.
        if (islands.empty())
            continue;
        std::uniform_int_distribution<size_t> pick(0, islands.size() - 1);
        std::uniform_int_distribution<int64_t> offset(-12000, 12000);
        // a point strictly inside the island
        auto pointIn = [&](const Path& island) {
            // A corner of the island, not its middle. Points are drawn around it until one is
            // strictly inside: PointInPolygon gives 1 for inside, 0 for outside and -1 for the
            // boundary.
            const IntPoint centre = island[0];
            for (;;) {
                const IntPoint p{centre.X + offset(rng), centre.Y + offset(rng)};
                if (ClipperLib::PointInPolygon(p, island) == 1)
                    return p;
            }
        };
        for (int travel = 0; travel < 20; ++travel) {
            const Path& chosen = islands[pick(rng)];
            TravelTSP tour;
            tour.points = {pointIn(chosen), pointIn(chosen)};
            tour.order = {0, 1};
            const bool shortest = travel % 2 == 0;
            std::unique_ptr<Path> detour;
            combTravel(combing, obstacles, tour, 1, detour, islands, false, 400, shortest,
                       !shortest, false);
            // the box indexes of the island cache change nothing
            PathBoxIndex outlineIndex, combingIndex, obstacleIndex;
            outlineIndex.build(islands);
            combingIndex.build(combing);
            obstacleIndex.build(obstacles);
            std::unique_ptr<Path> indexed;
            combTravel(combing, obstacles, tour, 1, indexed, islands, false, 400, shortest,
                       !shortest, false, {&outlineIndex, &combingIndex, &obstacleIndex});
            ASSERT_EQ(indexed == nullptr, detour == nullptr);
            if (!detour)
                continue;
            EXPECT_EQ(*indexed, *detour);
            ++detours;
            const Path& d = *detour;
            ASSERT_GE(d.size(), 3u);
            EXPECT_EQ(d.front(), tour.points[0]);
            EXPECT_EQ(d.back(), tour.points[1]);
            const Path* island = nullptr;
            for (const Path& p : islands)
                if (ClipperLib::PointInPolygon(d.front(), p) == 1 &&
                    ClipperLib::PointInPolygon(d.back(), p) == 1)
                    island = &p;
            ASSERT_NE(island, nullptr);
            // the inner points walk the island's contour, one edge at a time
            for (size_t k = 1; k + 1 < d.size(); ++k) {
                // Each inner point has to be a corner of the contour, and its successor a
                // neighbouring corner, except for the last, which is followed by the travel's end.
                // Adding n before taking 1 off keeps the previous index from falling below 0 when
                // i is 0.
                const auto at = std::find(island->begin(), island->end(), d[k]);
                ASSERT_NE(at, island->end()) << k;
                if (k + 2 < d.size()) {
                    const size_t i = size_t(at - island->begin()), n = island->size();
                    const IntPoint& next = d[k + 1];
                    EXPECT_TRUE(next == (*island)[(i + 1) % n] || next == (*island)[(i + n - 1) % n]);
                }
            }
            // the two legs cross no obstacle edge, by the planner's own test and geometrically
            for (const auto& leg : {std::make_pair(d[0], d[1]), std::make_pair(d.back(), d[d.size() - 2])}) {
                EXPECT_FALSE(segmentBlocked(leg.first, leg.second, obstacles));
                EXPECT_FALSE(crossesGeometrically(leg.first, leg.second, obstacles, 3.0));
            }
            // contour edges stay inside the island's outer inset
            for (size_t k = 1; k + 2 < d.size(); ++k)
                EXPECT_FALSE(crossesGeometrically(d[k], d[k + 1], obstacles, 3.0));
        }
    }
    EXPECT_GT(detours, 100); // the property was exercised
}

TEST(PathBoxIndexTest, QueriesMatchAFullScan)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int64_t> coordinate(-50000, 50000), size(0, 3000);
    Paths paths;
    for (int k = 0; k < 400; ++k) {
        const int64_t x = coordinate(rng), y = coordinate(rng);
        paths.push_back({{x, y}, {x + size(rng), y}, {x, y + size(rng)}});
    }
    paths.push_back({});                     // an empty path meets nothing
    paths.push_back(square(-60000, -60000, 120000)); // spans every cell
    paths.push_back({{7, 7}});               // a single point
    PathBoxIndex index;
    index.build(paths);
    std::vector<uint32_t> found;
    for (int q = 0; q < 500; ++q) {
        const int64_t x = coordinate(rng) * 2, y = coordinate(rng) * 2; // also outside the grid
        // The factors q % 5 and q % 3 also give boxes without width or height, and for multiples
        // of 15 a single point, which must still meet what it touches.
        const PathBoxIndex::Box box{x, y, x + size(rng) * (q % 5), y + size(rng) * (q % 3)};
        std::vector<uint32_t> expected;
        for (uint32_t k = 0; k < paths.size(); ++k)
            if (!paths[k].empty() && PathBoxIndex::boxOf(paths[k]).meets(box))
                expected.push_back(k);
        index.query(box, found);
        // The vectors are compared whole, so the index must list paths in rising order and each
        // once, even the large square that lies in many cells.
        ASSERT_EQ(found, expected) << q;
    }
    // Box borders count: a box shrunk to one point meets the path made of that same point, the
    // last in the list.
    index.query({7, 7, 7, 7}, found);
    EXPECT_NE(std::find(found.begin(), found.end(), uint32_t(paths.size() - 1)), found.end());
    PathBoxIndex empty;
    empty.build({});
    // found still holds the answer before, so an empty result shows that query clears it.
    empty.query({0, 0, 10, 10}, found);
    EXPECT_TRUE(found.empty());
}
