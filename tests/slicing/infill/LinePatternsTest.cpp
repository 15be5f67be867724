/*
 * Fixes the exact segments that the parallel, grid, triangle and concentric patterns give for
 * simple squares in micrometres. The grid and triangle patterns are driven through the parallel
 * line sets they hand out by reference, so spacing and width are set on those sets before
 * getInfill is called on the whole. Results are compared by count, order and end points, which
 * makes segment order and direction part of what is tested. Where a spacing is zero, or the region
 * is empty, a LogCapture checks how much is logged.
 */
#include "slicing/infill/ConcentricInfill.h"
#include "slicing/infill/GridLineInfill.h"
#include "slicing/infill/ParallelLineInfill.h"
#include "slicing/infill/TriangleLineInfill.h"

#include "InfillTestRegions.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;
using infilltest::rectangle;
using infilltest::square;

namespace {

// Returned by value, so a caller can also assign the result over a set that lives inside a grid or
// triangle pattern.
ParallelLineInfill lines(uint32_t distance, uint32_t width, double angle, int32_t offset) {
    ParallelLineInfill p;
    p.setDistance(distance);
    p.setExtrusionWidth(width);
    p.setAngle(angle);
    p.setOffset(offset);
    return p;
}

}  // namespace

TEST(ParallelLineInfillTest, SquareGivesTenFullHeightSegments) {
    // The scan lines sit at -500, 500, ... 9500; the vertical edges make no cuts.
    for (int32_t offset : {0, 1500, -1500}) {
        // The three offsets must give the same ten segments; an offset may shift where the lines
        // start but not lose or repeat one inside the square.
        ParallelLineInfill p = lines(1000, 400, 0.0, offset);
        const Paths result = p.getInfill(square(0, 0, 10000), nullptr, 1);
        ASSERT_EQ(result.size(), 10u) << "offset " << offset;
        for (size_t i = 0; i < result.size(); ++i) {
            // Index 0 gives x = 500 and index 9 gives x = 9500. The comparison is exact, so each
            // segment must also run from y = 0 up to y = 10000.
            const int64_t x = 500 + int64_t(i) * 1000;
            EXPECT_EQ(result[i], (Path{IntPoint(x, 0), IntPoint(x, 10000)})) << offset;
        }
    }
}

TEST(ParallelLineInfillTest, NegativeOffsetSkipsCutsLeftOfTheFirstLine) {
    // Offset -2500 starts the lines at 1500: the points at x = 0 fall left of cut list 0.
    ParallelLineInfill p = lines(1000, 400, 0.0, -2500);
    const Paths result = p.getInfill(square(0, 0, 10000), nullptr, 1);
    // Lines at 1500, 2500, ... 9500 make nine; the one at 500 is no longer drawn.
    ASSERT_EQ(result.size(), 9u);
    EXPECT_EQ(result.front(), (Path{IntPoint(1500, 0), IntPoint(1500, 10000)}));
    // Far to the right, every index is negative and nothing is left to fill.
    ParallelLineInfill far = lines(1000, 400, 0.0, -20000);
    EXPECT_TRUE(far.getInfill(square(0, 0, 10000), nullptr, 1).empty());
}

TEST(ParallelLineInfillTest, PiecesShorterThanAFifthOfTheWidthAreDropped) {
    struct Case {
        int64_t height;
        size_t segments;
        const char* why;
    };
    // The region is 1000 wide, so a single line crosses it and the height is the length of its
    // piece. The limit is 400 / 5 = 80, and a piece of exactly that length stays.
    const Case cases[] = {
        {79, 0, "79 < 400 / 5"},
        {80, 1, "80 is kept"},
    };
    for (const Case& c : cases) {
        ParallelLineInfill p = lines(1000, 400, 0.0, 0);
        const Paths result = p.getInfill({rectangle(0, 0, 1000, c.height)}, nullptr, 1);
        EXPECT_EQ(result.size(), c.segments) << c.why;
    }
}

TEST(ParallelLineInfillTest, HoleSplitsEveryCrossingLine) {
    Path hole = rectangle(3000, 3000, 7000, 7000);
    // The hole has to wind against the outer rectangle, and rectangle() gives both the same
    // direction.
    std::reverse(hole.begin(), hole.end());
    ParallelLineInfill p = lines(1000, 400, 0.0, 0);
    const Paths result = p.getInfill({rectangle(0, 0, 10000, 10000), hole}, nullptr, 1);
    // Lines at 3500, 4500, 5500 and 6500 cross the hole.
    ASSERT_EQ(result.size(), 14u);
    // Six lines miss the hole and give one piece each, four are cut into two: 6 + 2 * 4 = 14 in
    // all, 8 of them beside the hole.
    size_t split = 0;
    for (const Path& s : result)
        if (s[0].X > 3000 && s[0].X < 7000) {
            ++split;
            // The lower piece ends on the hole's bottom edge at 3000, the upper one starts on its
            // top edge at 7000.
            EXPECT_TRUE(s[1].Y == 3000 || s[0].Y == 7000);
        }
    EXPECT_EQ(split, 8u);
}

TEST(ParallelLineInfillTest, QuarterTurnLaysLinesAlongX) {
    ParallelLineInfill p = lines(1000, 400, 90.0, 0);
    const Paths result = p.getInfill(square(0, 0, 10000), nullptr, 1);
    // Without this check an empty result would pass the loop below unnoticed.
    ASSERT_FALSE(result.empty());
    for (const Path& s : result) EXPECT_LE(std::llabs(s[0].Y - s[1].Y), 1);  // cos 90 truncated
}

TEST(ParallelLineInfillTest, EmptyRegionGivesNothingForEveryClass) {
    // usable spacings everywhere: the region, not the zero guard, leaves them empty
    auto grid = std::make_unique<GridLineInfill>();
    auto triangles = std::make_unique<TriangleLineInfill>();
    grid->setDistance(2000);
    triangles->setDistance(3000);
    // The whole set is overwritten, so its own rotation is read first and passed back in;
    // otherwise the sets would all lie in the same direction.
    for (ParallelLineInfill* set : {&grid->horizontalLines(), &grid->verticalLines()})
        *set = lines(2000, 400, set->getRotation(), 0);
    for (ParallelLineInfill* set : {&triangles->horizontalLines(), &triangles->verticalLines(),
                                    &triangles->closingLines()})
        *set = lines(3000, 400, set->getRotation(), 0);
    auto concentric = std::make_unique<ConcentricInfill>();
    concentric->setDistance(400);
    concentric->setExtrusionWidth(400);
    std::unique_ptr<InfillBase2D> patterns[] = {
        std::make_unique<ParallelLineInfill>(lines(1000, 400, 45.0, 0)), std::move(grid),
        std::move(triangles), std::move(concentric)};
    for (auto& p : patterns) {
        // A new capture for each pattern keeps a message from one out of the check of the next.
        LogCapture capture;
        // The filled square comes first: it shows that the settings do produce lines, so the empty
        // result after it can only come from the empty region.
        EXPECT_FALSE(p->getInfill(square(0, 0, 10000), nullptr, 1).empty()) << typeid(*p).name();
        EXPECT_TRUE(p->getInfill({}, nullptr, 1).empty()) << typeid(*p).name();
        EXPECT_EQ(capture.text(), "") << typeid(*p).name();
    }
}

TEST(ParallelLineInfillTest, ZeroDistanceGivesNothingAndOneLine) {
    ParallelLineInfill p = lines(0, 400, 0.0, 0);
    LogCapture capture;
    EXPECT_TRUE(p.getInfill(square(0, 0, 10000), nullptr, 1).empty());
    // The full text is compared, newline included, so a second message or a repeated one fails
    // too.
    EXPECT_EQ(capture.text(),
              "ParallelLineInfill::getInfill : line distance 0 is below 1 micrometre, "
              "no infill generated\n");
}

TEST(GridLineInfillTest, HorizontalSetComesFirst) {
    GridLineInfill g;
    // Spacing and width go to the two sets themselves; nothing is set on the grid as a whole.
    for (ParallelLineInfill* set : {&g.horizontalLines(), &g.verticalLines()}) {
        set->setDistance(1000);
        set->setExtrusionWidth(400);
    }
    const Paths result = g.getInfill(square(0, 0, 10000), nullptr, 1);
    ASSERT_EQ(result.size(), 20u);
    // At angle 0 the set called horizontal gives segments of constant X, as a lone parallel
    // pattern does, so the first ten are vertical. The check allows 1 micrometre of drift.
    for (size_t i = 0; i < 10; ++i) EXPECT_TRUE(infilltest::isVertical(result[i])) << i;
    for (size_t i = 10; i < 20; ++i) EXPECT_TRUE(infilltest::isHorizontal(result[i])) << i;
}

TEST(GridLineInfillTest, SetAngleTurnsBothSetsAndCloneKeepsThem) {
    GridLineInfill g;
    g.setAngle(30.0);
    EXPECT_EQ(g.horizontalLines().getRotation(), 30.0);
    // The second set stands 90 degrees from the first: 30 + 90 = 120.
    EXPECT_EQ(g.verticalLines().getRotation(), 120.0);
    // Changed through the returned reference, so the clone has to copy the sets as they are now
    // and not build them anew from the grid's settings.
    g.horizontalLines().setDistance(1234);
    std::unique_ptr<InfillBase2D> copy(g.clone());
    auto* c = dynamic_cast<GridLineInfill*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getRotation(), 30.0);
    EXPECT_EQ(c->horizontalLines().getRotation(), 30.0);
    EXPECT_EQ(c->verticalLines().getRotation(), 120.0);
    EXPECT_EQ(c->horizontalLines().getDistance(), 1234u);
    // A second call replaces the angle and does not add to it: 45 and 135, not 75 and 165.
    g.setAngle(45.0);
    EXPECT_EQ(g.horizontalLines().getRotation(), 45.0);
    EXPECT_EQ(g.verticalLines().getRotation(), 135.0);
}

TEST(TriangleLineInfillTest, ThreeSetsInOrder) {
    TriangleLineInfill t;
    for (ParallelLineInfill* set : {&t.horizontalLines(), &t.verticalLines(), &t.closingLines()}) {
        set->setDistance(1000);
        set->setExtrusionWidth(400);
    }
    t.setAngle(30.0);
    // The three sets are 60 degrees apart: 30, 90 and 150.
    EXPECT_EQ(t.verticalLines().getRotation(), 90.0);
    EXPECT_EQ(t.closingLines().getRotation(), 150.0);
    const Paths result = t.getInfill(square(0, 0, 10000), nullptr, 1);
    // A copy of the first set, run alone with the same settings, gives the segments that the
    // combined result must begin with.
    ParallelLineInfill alone = t.horizontalLines();
    const Paths first = alone.getInfill(square(0, 0, 10000), nullptr, 1);
    // The other sets must add something; this also keeps std::equal below from reading past the
    // end of result.
    ASSERT_GT(result.size(), first.size());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), result.begin()));
}

TEST(ConcentricInfillTest, RingsStepInwardsEdgeByEdge) {
    ConcentricInfill c;
    c.setDistance(400);
    c.setExtrusionWidth(400);
    const Paths result = c.getInfill(square(0, 0, 10000), nullptr, 1);
    // Rings at 200, 600, ... 4600 inside: 12 squares of 4 edges, the closing edge included.
    ASSERT_EQ(result.size(), 48u);
    for (size_t ring = 0; ring < 12; ++ring) {
        // Ring 0 lies half a width inside, at 200, and ring 11 at 200 + 400 * 11 = 4600. A next
        // one at 5000 would have shrunk to the centre point.
        const int64_t inset = 200 + 400 * int64_t(ring);
        for (size_t e = 0; e < 4; ++e) {
            const Path& s = result[ring * 4 + e];
            for (const IntPoint& p : s) {
                EXPECT_TRUE(p.X == inset || p.X == 10000 - inset) << ring;
                EXPECT_TRUE(p.Y == inset || p.Y == 10000 - inset) << ring;
            }
        }
        // The fourth edge ends where the first began, so the ring is closed without a repeated
        // point.
        EXPECT_EQ(result[ring * 4 + 3][1], result[ring * 4][0]) << "closing edge " << ring;
    }
}

TEST(ConcentricInfillTest, ZeroDistanceGivesNothingAndOneLine) {
    // setDistance is left out on purpose of the case: the default spacing must be refused just
    // like a zero one.
    ConcentricInfill c;
    c.setExtrusionWidth(400);
    LogCapture capture;
    EXPECT_TRUE(c.getInfill(square(0, 0, 10000), nullptr, 1).empty());
    const std::string text = capture.text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
    // rfind with position 0 matches only at the start, so the message must open with the class and
    // method.
    EXPECT_EQ(text.rfind("ConcentricInfill::getInfill", 0), 0u);
}
