/*
 * Checks path lengths, start vertices, unit vectors and circle outlines against hand-worked
 * values. The circle tests run in two steps: build() gives quadrant arcs, then joinQuadrants()
 * makes one closed outline of them. Tests share no objects.
 */
#include <gtest/gtest.h>

#include "geometry/CirclePolygon.h"
#include "geometry/PathHelpers.h"

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

TEST(PathHelpersTest, Lengths) {
    struct Case {
        const char* name;
        Path path;
        int64_t closed;
        int64_t open;
    };
    const Case cases[] = {
        {"square", {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 4000, 3000},
        {"diagonals truncate per edge", {{0, 0}, {1, 1}, {2, 0}}, 4, 2},
        {"one point", {{5, 5}}, 0, 0},
        {"empty", {}, 0, 0},
        {"plate-sized coordinates", {{-1000000000, 0}, {1000000000, 0}}, 4000000000, 2000000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The closed length adds the edge from last point to first: 4000 against 3000 for the
        // square.
        EXPECT_EQ(closedPathLength(c.path), c.closed);
        EXPECT_EQ(openPathLength(c.path), c.open);
    }
}

TEST(PathHelpersTest, StartIndexComparesWithTheCurrentBestOnly) {
    // The tie at y = 0 goes to the smaller x; the last point has a smaller x still, but loses on
    // y.
    EXPECT_EQ(pathStartIndex(Path{{5, 0}, {3, 0}, {1, -1}}), 1);
    EXPECT_EQ(pathStartIndex(Path{{5, 0}, {3, 2}, {1, 2}}), 2);
    EXPECT_EQ(pathStartIndex(Path{{7, 7}}), 0);
    EXPECT_EQ(pathStartIndex(Path{}), -1);
}

TEST(PathHelpersTest, UnitDirectionAndNormal) {
    DirectionAndNormal r;
    unitDirectionAndNormal(r, IntPoint(3, 4));
    EXPECT_DOUBLE_EQ(r.dx, 0.6);
    EXPECT_DOUBLE_EQ(r.dy, 0.8);
    EXPECT_DOUBLE_EQ(r.nx, -0.8);
    EXPECT_DOUBLE_EQ(r.ny, 0.6);
    // r still holds the previous result, so the zeros show that all four fields are overwritten.
    unitDirectionAndNormal(r, IntPoint(0, 0));
    EXPECT_EQ(r.dx, 0.0);
    EXPECT_EQ(r.dy, 0.0);
    EXPECT_EQ(r.nx, 0.0);
    EXPECT_EQ(r.ny, 0.0);
}

TEST(CirclePolygonTest, DefaultDivisionsGiveTwentyPointsCounterClockwise) {
    CirclePolygon c;
    c.radius = 1000;
    const Paths quadrants = c.build();
    ASSERT_EQ(quadrants.size(), 4u);
    for (const Path& q : quadrants) EXPECT_EQ(q.size(), 6u);
    // Filled beforehand to show that joining replaces the old contents.
    Paths out{{{1, 1}}, {{2, 2}}};
    c.joinQuadrants(quadrants, out);
    ASSERT_EQ(out.size(), 1u);
    const Path& p = out[0];
    // Neighbouring arcs share an end point: 4 * 6 - 4 = 20, so p[1] lies at 18 degrees.
    ASSERT_EQ(p.size(), 20u);
    EXPECT_EQ(p[0], IntPoint(1000, 0));
    EXPECT_EQ(p[1], IntPoint(951, 309));
    EXPECT_EQ(p[5], IntPoint(0, 1000));
    EXPECT_EQ(p[10], IntPoint(-1000, 0));
    EXPECT_EQ(p[15], IntPoint(0, -1000));
    EXPECT_GT(ClipperLib::Area(p), 0);  // counter-clockwise
}

TEST(CirclePolygonTest, CentreOffsetsEveryPointAndShortQuadrantsAreSkipped) {
    CirclePolygon c;
    c.centerX = 500;
    c.centerY = -500;
    c.radius = 100;
    const Paths quadrants = c.build();
    EXPECT_EQ(quadrants[0].front(), IntPoint(600, -500));
    Paths out;
    // Six points less the shared last one leave 5; paths of one point or none add nothing.
    c.joinQuadrants(Paths{quadrants[0], Path{{0, 0}}, Path{}}, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].size(), 5u);
}
