#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "geometry/OptimizedMesh.h"
#include "slicing/Line2D.h"

#include "slicing/ContourAssembly.h"
#include "support/TestPaths.h"
#include "tests/slicing/SlicingFixtures.h"

namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;
using slicingfixtures::netArea;

Path square(int64_t x0, int64_t y0, int64_t size) {
    return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
}

size_t nonEmpty(const Paths& paths) {
    return size_t(std::count_if(paths.begin(), paths.end(),
                                [](const Path& p) { return !p.empty(); }));
}

// Faces linked in a row (each the neighbourAB of the next and neighbourBC of the previous),
// face i holding segment i at slice 0.
class SegmentRow {
public:
    explicit SegmentRow(const std::vector<std::array<int64_t, 4>>& segments, bool ring) {
        for (size_t i = 0; i < segments.size(); ++i) {
            const auto& s = segments[i];
            lines.push_back(std::make_unique<Line2D>(s[0], s[1], s[2], s[3], uint32_t(i)));
            OptimizedFace* face = &faces.emplace_back();  // the mesh frees only its own pool
            face->firstSlice = 0;
            face->segments.push_back(lines.back().get());
            mesh.faces.push_back(face);
            table.push_back(lines.back().get());
        }
        const size_t n = mesh.faces.size();
        for (size_t i = 0; i < n; ++i) {
            if (i > 0 || ring) mesh.faces[i]->neighbourAB = mesh.faces[(i + n - 1) % n];
            if (i + 1 < n || ring) mesh.faces[i]->neighbourBC = mesh.faces[(i + 1) % n];
        }
    }
    std::vector<std::unique_ptr<Line2D>> lines;
    std::deque<OptimizedFace> faces;
    OptimizedMesh mesh;
    ContourAssembly::SegmentTable table;
};

TEST(ContourAssemblyTest, LinkedLoopClosesWithItsStartRepeated) {
    SegmentRow row({{0, 0, 1000, 0}, {1000, 0, 0, 1000}, {0, 1000, 0, 0}}, true);
    Paths open, closed;
    ContourAssembly::linkSegments(row.table, row.mesh, 0, open, closed);
    EXPECT_TRUE(open.empty());
    ASSERT_EQ(closed.size(), 1u);
    // the last end and s0's start again: phase 4 drops both
    EXPECT_EQ(closed[0], (Path{{0, 0}, {1000, 0}, {0, 1000}, {0, 0}, {0, 0}}));
    ContourAssembly::reducePolygonCost(closed, 10.0);
    EXPECT_EQ(closed[0], (Path{{0, 0}, {1000, 0}, {0, 1000}}));
    for (const auto& line : row.lines) EXPECT_TRUE(line->visited);
}

TEST(ContourAssemblyTest, ChainMeetingItsTinyStartEarlyStaysOpen) {
    // two tiny segments around a node just off the plane: the second one's end lies within
    // 10 um of the first one's start, but the chain goes on and ends far away
    SegmentRow row({{0, 0, 2, 0}, {2, 0, 4, 1}, {5, 1, 1000, 0}, {1000, 0, 1000, 1000}}, false);
    Paths open, closed;
    ContourAssembly::linkSegments(row.table, row.mesh, 0, open, closed);
    EXPECT_TRUE(closed.empty());
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0], (Path{{0, 0}, {2, 0}, {4, 1}, {0, 0}, {1000, 0}, {1000, 1000}}));
}

TEST(ContourAssemblyTest, SegmentOfAnotherSliceIsNotFollowed) {
    SegmentRow row({{0, 0, 1000, 0}, {1000, 0, 0, 1000}}, false);
    row.mesh.faces[1]->firstSlice = 1;  // its segment belongs to slice 1
    Paths open, closed;
    ContourAssembly::linkSegments(row.table, row.mesh, 0, open, closed);
    EXPECT_EQ(open.size(), 2u);
}

struct GapCase {
    const char* what;
    int64_t gap;                 // micrometres between the two halves' ends, at both joints
    size_t openAfterTouching;    // non-empty chains after phase 2
    size_t closedAfterNearest;   // closed polygons after phase 3
};

// Two halves of a 20 mm square, open at two opposite joints of the given width.
TEST(ContourAssemblyTest, GapsAreJoinedByWidth) {
    const GapCase cases[] = {
        // joined in phase 2; the joined chain is not measured against itself again
        {"15 um: touching ends", 15, 1, 1},
        {"5 mm: nearest ends", 5000, 2, 1},
        {"10 mm: never", 10000, 2, 0},
    };
    for (const GapCase& c : cases) {
        Paths open = {{{0, 0}, {20000, 0}, {20000, 20000 - c.gap}},
                      {{20000, 20000}, {0, 20000}, {0, c.gap}}};
        Paths closed;
        ContourAssembly::joinTouchingEnds(open, closed);
        EXPECT_EQ(nonEmpty(open), c.openAfterTouching) << c.what;
        EXPECT_TRUE(closed.empty()) << c.what;
        ContourAssembly::joinNearestEnds(open, closed);
        ASSERT_EQ(closed.size(), c.closedAfterNearest) << c.what;
        if (c.closedAfterNearest) {
            EXPECT_EQ(nonEmpty(open), 0u) << c.what;
            EXPECT_EQ(closed[0].size(), 6u) << c.what;
        } else {
            EXPECT_EQ(nonEmpty(open), 2u) << c.what;  // dropped later by assemble
        }
    }
}

TEST(ContourAssemblyTest, TouchingChainClosesOnItself) {
    Paths open = {{}, {{0, 0}, {1000, 0}, {1000, 1000}, {10, 10}}};
    Paths closed;
    ContourAssembly::joinTouchingEnds(open, closed);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].size(), 4u);
    EXPECT_EQ(nonEmpty(open), 0u);
}

// The touching-ends rule stated plainly: chain i takes every later-found chain whose start
// touches its end, in scan order, copying the points at each join.
void joinTouchingEndsByCopies(Paths& open, Paths& closed) {
    const auto touch = [](const IntPoint& p, const IntPoint& q) {
        return (p.X - q.X) * (p.X - q.X) + (p.Y - q.Y) * (p.Y - q.Y) < 400;
    };
    for (size_t i = 0; i < open.size(); ++i) {
        if (open[i].empty()) continue;
        for (size_t j = 0; j < open.size(); ++j) {
            if (open[j].empty() || !touch(open[i].back(), open[j].front())) continue;
            if (j == i) {
                closed.push_back(open[i]);
                open[i].clear();
                break;
            }
            open[i].insert(open[i].end(), open[j].begin(), open[j].end());
            open[j].clear();
        }
    }
}

// Two rings cut into pieces, a lone piece and an empty path, in every order: the chains
// joined, the polygons closed, their order and the chains left open match the plain rule
// (chains that take in chains which took in others, rings closed only by the next phase).
TEST(ContourAssemblyTest, TouchingEndsJoinLikeThePlainRuleInEveryOrder) {
    const Paths pieces = {
        {{0, 0}, {5000, 0}, {10000, 5}},       // ring A
        {{10005, 0}, {10000, 10000}},          // ring A, 7 um off the last end
        {{10000, 10010}, {0, 10000}, {0, 6}},  // ring A, closes on the first piece
        {{30000, 0}, {40000, 0}},              // ring B
        {{40000, 0}, {40000, 9000}, {35000, 9000}},
        {{35000, 9000}, {30000, 0}},           // ring B
        {{70000, 0}, {80000, 0}},              // lone, stays open
        {},
    };
    std::vector<size_t> order(pieces.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    size_t orders = 0, closedSomewhere = 0;
    do {
        Paths open, expectedOpen, closed, expectedClosed;
        for (size_t k : order) open.push_back(pieces[k]);
        expectedOpen = open;
        ContourAssembly::joinTouchingEnds(open, closed);
        joinTouchingEndsByCopies(expectedOpen, expectedClosed);
        ASSERT_EQ(closed, expectedClosed) << "order " << orders;
        ASSERT_EQ(open, expectedOpen) << "order " << orders;
        closedSomewhere += closed.size();
        ++orders;
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(orders, 40320u);
    EXPECT_GT(closedSomewhere, 0u);
}

TEST(ContourAssemblyTest, EndToEndReversesTheShorterChain) {
    // the ends (1000, 0) and (1000, 100) meet; the first chain is the shorter one
    Paths open = {{{0, 0}, {1000, 0}}, {{5000, 3000}, {1000, 100}}};
    Paths closed;
    ContourAssembly::joinNearestEnds(open, closed);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0], (Path{{5000, 3000}, {1000, 100}, {1000, 0}, {0, 0}}));
}

TEST(ContourAssemblyTest, EndToEndOnEqualLengthsReversesTheMeasuredChain) {
    // equal closed lengths: chain i (whose last point was measured) goes reversed onto j
    Paths open = {{{0, 0}, {0, 5000}}, {{1000, 0}, {1000, 5000}}};
    Paths closed;
    ContourAssembly::joinNearestEnds(open, closed);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0], (Path{{1000, 0}, {1000, 5000}, {0, 5000}, {0, 0}}));
}

TEST(ContourAssemblyTest, PolygonCostDropsTheRepeatedStart) {
    Paths closed = {{{0, 0}, {1000, 0}, {1000, 1000}, {5, -3}}};
    ContourAssembly::reducePolygonCost(closed, 0.0);
    EXPECT_EQ(closed[0], (Path{{0, 0}, {1000, 0}, {1000, 1000}}));
}

TEST(ContourAssemblyTest, CleanDistanceZeroSkipsTheCleaning) {
    // (500, 2) lies 2 um off the edge from (0, 0) to (1000, 0)
    const Path withBump = {{0, 0}, {500, 2}, {1000, 0}, {1000, 1000}, {0, 1000}};
    Paths kept = {withBump};
    EXPECT_EQ(ContourAssembly::reducePolygonCost(kept, 0.0), 5u);
    EXPECT_EQ(kept[0].size(), 5u);
    Paths cleaned = {withBump};
    EXPECT_EQ(ContourAssembly::reducePolygonCost(cleaned, 10.0), 5u);
    EXPECT_EQ(cleaned[0].size(), 4u);
}

struct IssueCase {
    const char* what;
    size_t closedPoints, openPoints;
    bool issue;
};

TEST(ContourAssemblyTest, OpenPolygonIssueRule) {
    const IssueCase cases[] = {
        {"nothing open", 1000, 0, false},
        {"only open points", 0, 5, true},
        {"under one percent", 1000, 9, false},
        {"one percent", 1000, 10, true},
    };
    for (const IssueCase& c : cases) {
        const Paths closed = {Path(c.closedPoints, IntPoint(1, 1))};
        const Paths open = {Path(c.openPoints, IntPoint(2, 2))};
        EXPECT_EQ(ContourAssembly::hasOpenPolygonIssue(closed, open), c.issue) << c.what;
    }
}

TEST(ContourAssemblyTest, KeepShellOnlyDropsHolesAndWhatIsInside) {
    Path hole = square(5000, 5000, 10000);
    std::reverse(hole.begin(), hole.end());
    Paths polygons = {hole, square(0, 0, 20000), square(8000, 8000, 1000),
                      square(30000, 0, 1000)};
    ContourAssembly::keepShellOnly(polygons);
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(polygons[0], square(0, 0, 20000));
    EXPECT_EQ(polygons[1], square(30000, 0, 1000));
}

TEST(ContourAssemblyTest, UnionMergesOverlaps) {
    Paths polygons = {square(0, 0, 2000), square(1000, 0, 2000), square(10000, 0, 1000)};
    ContourAssembly::unite(polygons);
    EXPECT_EQ(polygons.size(), 2u);
    EXPECT_DOUBLE_EQ(netArea(polygons), 3000.0 * 2000.0 + 1000.0 * 1000.0);
}

TEST(ContourAssemblyTest, SvgPicture) {
    const std::string file = scratchDir("contour-svg") + "/picture.svg";
    const Paths polygons = {{{0, 0}, {1000, 0}, {0, 1000}}, {}, {{1, 2}}, {{3, 4}}, {{5, 6}}};
    ASSERT_TRUE(ContourAssembly::writeSvg(polygons, file));
    EXPECT_EQ(readFileBytes(file),
              "<svg width=\"2000px\" height=\"2000px\" viewBox=\"0 0 2000 2000\">\n"
              "<path fill=\"none\" d=\"M0 0  L 1000 0 L 0 1000 Z\" stroke=\"black\" "
              "stroke-width=\"50\" />\n"
              "<path fill=\"none\" d=\"M1 2  Z\" stroke=\"blue\" stroke-width=\"50\" />\n"
              "<path fill=\"none\" d=\"M3 4  Z\" stroke=\"red\" stroke-width=\"50\" />\n"
              "<path fill=\"none\" d=\"M5 6  Z\" stroke=\"black\" stroke-width=\"50\" />\n"
              "</svg>\n");
    EXPECT_FALSE(ContourAssembly::writeSvg(polygons, scratchDir("contour-svg") + "/no/x.svg"));
}

}  // namespace
