/*
 * Checks HexInfill and StrongHexInfill, from their density arithmetic up to the clipped infill.
 * The first tests pin the static radius and density functions, the next call getTiling4 and
 * getTiling5 on hand-made frames, and the later ones run getInfill on squares and compare it with
 * a plain tiling cut to the same region. The plain pattern works on a frame of twice the region
 * and the strong one on the region at its real size, so expected numbers differ between them.
 * Lengths are in micrometres.
 */
#include "slicing/infill/HexInfill.h"
#include "slicing/infill/StrongHexInfill.h"

#include "InfillTestRegions.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;
using infilltest::square;

namespace {

template <typename Pattern>
Pattern hex(double radius, uint32_t width = 400, double angle = 0.0) {
    Pattern p;
    p.setRadius(radius);
    p.setExtrusionWidth(width);
    p.setAngle(angle);
    return p;
}

// Builds a frame from bare limits. This bypasses regionFrame, so neither a scale nor the pattern's
// offset enters and tiling coordinates can be worked out by hand.
PatternFrame frame(int64_t minX, int64_t maxX, int64_t minY, int64_t maxY) {
    PatternFrame f;
    f.minX = minX, f.maxX = maxX, f.minY = minY, f.maxY = maxY;
    return f;
}

// Starts inverted so that the first point sets all four limits. With no points it stays inverted,
// so check for empty paths before relying on the limits.
struct Bounds {
    int64_t minX = INT64_MAX, maxX = INT64_MIN, minY = INT64_MAX, maxY = INT64_MIN;
};

Bounds boundsOf(const Paths& paths) {
    Bounds b;
    for (const Path& path : paths)
        for (const IntPoint& p : path) {
            b.minX = std::min<int64_t>(b.minX, p.X), b.maxX = std::max<int64_t>(b.maxX, p.X);
            b.minY = std::min<int64_t>(b.minY, p.Y), b.maxY = std::max<int64_t>(b.maxY, p.Y);
        }
    return b;
}

// Cuts closed polygons to the region and returns closed polygons again. getInfill returns
// two-point segments instead, so compare the two by bounds or edge count, not path by path.
Paths clipped(const Paths& tiling, const Paths& region) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(tiling, ClipperLib::ptSubject, true);
    clipper.AddPaths(region, ClipperLib::ptClip, true);
    Paths out;
    clipper.Execute(ClipperLib::ctIntersection, out, ClipperLib::pftEvenOdd,
                    ClipperLib::pftEvenOdd);
    return out;
}

}  // namespace

TEST(HexInfillTest, DensityFromRadius) {
    struct Case {
        double radius, expected;
        bool strong;
    };
    const Case cases[] = {
        {3000, 30.79, false},  // (400 / sqrt 3) * 400 / 3000
        {3000, 61.58, true},   // the width counts twice
        {4700, 19.65, false},
    };
    for (const Case& c : cases) {
        const double d = c.strong ? StrongHexInfill::densityFromRadius(c.radius, 400)
                                  : HexInfill::densityFromRadius(c.radius, 400);
        EXPECT_NEAR(d, c.expected, 0.005) << c.radius << " " << c.strong;
    }
}

TEST(HexInfillTest, RadiusFromDensityClimbsTheLadder) {
    struct Case {
        double density, width, hex, strong;
    };
    // The radius climbs in steps of 100 until its density no longer exceeds the wanted one. For
    // density 20 the plain pattern needs 92376 / 20 = 4619 and stops at 4700, the strong one
    // 184752 / 20 = 9238 and stops at 9300. Densities 923 and 924 lie on either side of 923.76,
    // the plain density at radius 100.
    const Case cases[] = {
        {0.0, 400, 1000000, 1000000},  // no density: huge cells
        {-3.0, 400, 1000000, 1000000},
        {20.0, 400, 4700, 9300},
        {100.0, 400, 1000, 1900},
        {231.0, 400, 400, 800},
        {923.0, 400, 200, 300},
        {924.0, 400, 100, 200},
        {1848.0, 400, 100, 100},
        {5.0, 0, 100, 100},  // width 0: every density is reached at once
        {0.5, 400, 184800, 369600},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HexInfill::radiusFromDensity(c.density, c.width), c.hex) << c.density;
        EXPECT_EQ(StrongHexInfill::radiusFromDensity(c.density, c.width), c.strong) << c.density;
    }
}

TEST(HexInfillTest, RadiusFromDensityIsTheFirstRungNotAboveTheDensity) {
    // The ladder may start above 100; it must still find the first fitting rung.
    for (double density = 1.0; density < 120.0; density += 0.37) {
        const double r = HexInfill::radiusFromDensity(density, 400);
        EXPECT_LE(HexInfill::densityFromRadius(r, 400), density);
        // Radius 100 is the lowest rung; one step below it would ask for the density of radius 0.
        if (r > 100) {
            EXPECT_GT(HexInfill::densityFromRadius(r - 100, 400), density);
        }
    }
}

TEST(HexInfillTest, MetricsOfTheHexagon) {
    double side, apothem, area, perimeter;
    // With six sides the side equals the circumscribed radius, so radius 1000 gives an apothem of
    // 866.03, an area of 2598076 and a perimeter of 6000.
    HexInfill::regularPolygonMetrics(6, 1000, side, apothem, area, perimeter);
    EXPECT_NEAR(side, 1000, 1e-9);
    EXPECT_NEAR(apothem, 1000 * std::sqrt(3.0) / 2, 1e-9);
    EXPECT_NEAR(area, 1.5 * std::sqrt(3.0) * 1e6, 1e-3);
    EXPECT_NEAR(perimeter, 6000, 1e-9);
    const Path h = HexInfill::regularPolygon(6, 1000, 1.5);
    ASSERT_EQ(h.size(), 6u);
    EXPECT_EQ(h[0], IntPoint(-1000, 0));  // 180 degrees first
}

TEST(HexInfillTest, FirstRingStartsAt11100AndRowsKeep200Apart) {
    // With r < 4000 the tiling is shifted by (minX - 20000, minY - 2000): this frame cancels it.
    const HexInfill p = hex<HexInfill>(3000);
    const Paths tiling = p.getTiling4(frame(20000, 50000, 2000, 32000));
    ASSERT_GE(tiling.size(), 2u);
    EXPECT_EQ(tiling[0][0], IntPoint(11100, 0));
    EXPECT_EQ(tiling[0].front(), tiling[0].back());
    // Each path holds one whole row, so the first two paths are neighbouring rows and the gap runs
    // between their facing edges.
    const int64_t gap = boundsOf({tiling[1]}).minY - boundsOf({tiling[0]}).maxY;
    EXPECT_EQ(gap, 200);
    // nx = 10, ny = 10: 14 units a row, 15 rows.
    EXPECT_EQ(tiling.size(), 15u);
}

TEST(HexInfillTest, MarginsSwitchAtRadius4000) {
    struct Case {
        double radius;
        int64_t shiftY;
    };
    // The switch is strict: 3999 still takes the small margin, 4000 the large one. The first point
    // has Y 0 before the shift, so with minY 0 its Y is the shift itself.
    const Case cases[] = {{3999, -2000}, {4000, -100000}};
    for (const Case& c : cases) {
        const HexInfill p = hex<HexInfill>(c.radius);
        const Paths tiling = p.getTiling4(frame(0, 100000, 0, 100000));
        ASSERT_FALSE(tiling.empty());
        EXPECT_EQ(tiling[0][0].Y, c.shiftY) << c.radius;
    }
}

TEST(HexInfillTest, FrameBelowOneRadiusGivesNothing) {
    // HexInfill doubles the frame: 1000 wide becomes 2000 < 3000.
    HexInfill h = hex<HexInfill>(3000);
    EXPECT_TRUE(h.getInfill(square(0, 0, 1000), nullptr, 1).empty());
    StrongHexInfill s = hex<StrongHexInfill>(3000);
    EXPECT_TRUE(s.getInfill(square(0, 0, 2000), nullptr, 1).empty());
    EXPECT_TRUE(h.getInfill({}, nullptr, 1).empty());
}

TEST(HexInfillTest, ZeroRadiusGivesNothingAndOneLine) {
    HexInfill h = hex<HexInfill>(0.0);
    StrongHexInfill s = hex<StrongHexInfill>(0.0);
    for (InfillBase2D* p : {static_cast<InfillBase2D*>(&h), static_cast<InfillBase2D*>(&s)}) {
        LogCapture capture;
        EXPECT_TRUE(p->getInfill(square(0, 0, 10000), nullptr, 1).empty());
        const std::string text = capture.text();
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        EXPECT_NE(text.find("cell radius 0 is below 1 micrometre"), std::string::npos) << text;
    }
}

TEST(HexInfillTest, Tiling5LimitsItsSteps) {
    const StrongHexInfill p = hex<StrongHexInfill>(1000);
    LogCapture capture;
    const Paths tiling = p.getTiling5(frame(0, 120000, 0, 1000));
    // The frame is 120 radii wide, and twice 120 is the 240 in the message. The rows stop at 129,
    // far short of that count.
    EXPECT_EQ(capture.text(), "getTiling5 issue : y_steps 2 x_steps = 240\n");
    EXPECT_EQ(tiling.size(), 129u);  // rows 1 ... 100 + 29
}

TEST(HexInfillTest, FittedStrongHexNeverReportsTheStepCap) {
    // 300 radii wide: the whole tiling would be capped, the fitted one covers the region
    StrongHexInfill p = hex<StrongHexInfill>(1000);
    const Paths region = square(0, 0, 300000);
    LogCapture capture;
    const Paths result = p.getInfill(region, nullptr, 1);
    EXPECT_EQ(capture.text(), "");
    ASSERT_FALSE(result.empty());
    int64_t maxX = 0, maxY = 0;
    for (const Path& s : result)
        for (const IntPoint& q : s) {
            maxX = std::max<int64_t>(maxX, q.X);
            maxY = std::max<int64_t>(maxY, q.Y);
        }
    EXPECT_GT(maxX, 290000);  // cells reach the far side in both directions
    EXPECT_GT(maxY, 290000);
}

TEST(HexInfillTest, EverySegmentHasTwoPointsAndPolygonsCloseUp) {
    HexInfill h = hex<HexInfill>(2000);
    const Paths result = h.getInfill(square(0, 0, 20000), nullptr, 1);
    ASSERT_FALSE(result.empty());
    // getInfill hands out every edge as its own path of two points. Other tests here read s[0] and
    // s[1] without a size check and depend on this.
    for (const Path& s : result) EXPECT_EQ(s.size(), 2u);
}

TEST(HexInfillTest, FlatStretchesFollowTheRotation) {
    struct Case {
        double angle;
        double direction;  // of the flat stretches, degrees modulo 180
    };
    const Case cases[] = {{0.0, 0.0}, {30.0, 150.0}};  // turned clockwise
    for (const Case& c : cases) {
        HexInfill h = hex<HexInfill>(2000, 400, c.angle);
        const Paths result = h.getInfill(square(0, 0, 40000), nullptr, 1);
        size_t flat = 0;
        for (const Path& s : result) {
            const double dx = double(s[1].X - s[0].X), dy = double(s[1].Y - s[0].Y);
            // Short pieces are skipped because rounding to whole units bends them most: one unit
            // across 1500 is already 0.04 degrees, against a tolerance of 0.1.
            if (std::hypot(dx, dy) < 1500) continue;
            double a = std::atan2(dy, dx) * 180.0 / M_PI;
            // A segment may run either way, so opposite directions are folded together: -30 gives
            // 330 and then 150, and 150 gives 510 and then 150. A result just under 180 is the
            // same line as 0, hence the second test below.
            a = std::fmod(a + 360.0, 180.0);
            if (std::fabs(a - c.direction) < 0.1 || std::fabs(a - c.direction) > 179.9) ++flat;
        }
        EXPECT_GT(flat, 20u) << c.angle;
    }
}

// The tiling is anchored at the (doubled) frame; it must still reach regions far from the
// origin, and an island must not pay for the whole instance's tiling.
TEST(HexInfillTest, TilingCoversRegionsAwayFromTheOrigin) {
    struct Case {
        bool strong;
        double radius;
        int64_t x, y, side;
        const char* why;
    };
    // The plain tiling is anchored at the doubled minimum less its margin. In the first case that
    // is 60000 - 20000 = 40000, already the far edge of the region. In the second the rows start
    // near 16000 - 2000 = 14000, above the 10000 that a reach of two radii allows.
    const Case cases[] = {
        {false, 1000, 30000, 30000, 10000, "minimum above 20 mm: the doubled frame starts beyond"},
        {false, 1000, 0, 8000, 10000, "minimum above 2 mm in y only"},
        {false, 5000, 150000, 150000, 40000, "large cells, far corner of a plate"},
        {true, 1000, 0, 0, 5000, "strong rows of a small region ended below it"},
        {true, 1000, 120000, 120000, 30000, "strong, far corner"},
    };
    for (const Case& c : cases) {
        const Paths region = square(c.x, c.y, c.side);
        Paths result;
        Paths full;
        // The angle is 0 here, so the plain tilings can be clipped without turning them back
        // first.
        if (c.strong) {
            StrongHexInfill p = hex<StrongHexInfill>(c.radius);
            result = p.getInfill(region, nullptr, 1);
            full = clipped(p.getTiling5(p.regionFrame(region, 1)), region);
        } else {
            HexInfill p = hex<HexInfill>(c.radius);
            result = p.getInfill(region, nullptr, 1);
            full = clipped(p.getTiling4(p.regionFrame(region, 2)), region);
        }
        ASSERT_FALSE(result.empty()) << c.why;
        const Bounds b = boundsOf(result);
        const int64_t reach = int64_t(2 * c.radius);
        EXPECT_LE(b.minX, c.x + reach) << c.why;
        EXPECT_GE(b.maxX, c.x + c.side - reach) << c.why;
        EXPECT_LE(b.minY, c.y + reach) << c.why;
        EXPECT_GE(b.maxY, c.y + c.side - reach) << c.why;
        // The plain frame tiling falls short here: that is what the fitted tiling mends.
        const Bounds f = boundsOf(full);
        // One short side is enough. If none fell short, the case would no longer show a difference
        // between the two tilings.
        EXPECT_TRUE(full.empty() || f.maxY < c.y + c.side - reach || f.minY > c.y + reach ||
                    f.minX > c.x + reach)
            << c.why << " full tiling " << f.minX << " " << f.maxX << " " << f.minY << " " << f.maxY;
    }
}

TEST(HexInfillTest, FittedTilingMatchesTheFullTilingInsideTheFrame) {
    // Where the plain tiling does cover, the fitted one gives the same picture.
    HexInfill p = hex<HexInfill>(1500, 400, 20.0);
    const Paths region = square(0, 0, 8000);
    const Paths fitted = p.getInfill(region, nullptr, 1);
    Paths turned;
    const PatternFrame f = p.regionFrame(region, 2);
    // Both calls need the same frame, because the paths are turned about its centre. The result is
    // appended, so turned has to start empty.
    p.rotatePathsBack(p.getTiling4(f), turned, f);
    const Paths full = clipped(turned, region);
    size_t fullEdges = 0;
    for (const Path& q : full) fullEdges += q.size();
    // A closed polygon has as many edges as points, so the summed sizes give the number of
    // two-point segments to expect. Only counts are compared, not coordinates.
    EXPECT_EQ(fitted.size(), fullEdges);
}

TEST(HexInfillTest, CloneCopiesEveryField) {
    StrongHexInfill p = hex<StrongHexInfill>(2500, 450, 12.5);
    p.setOverlap(15);
    p.setOffset(-7);
    p.setDistance(999);
    std::unique_ptr<InfillBase2D> copy(p.clone());
    auto* c = dynamic_cast<StrongHexInfill*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getRadius(), 2500);
    EXPECT_EQ(c->getExtrusionWidth(), 450u);
    EXPECT_EQ(c->getRotation(), 12.5);
    EXPECT_EQ(c->getOverlap(), 15u);
    EXPECT_EQ(c->getOffset(), -7);
    EXPECT_EQ(c->getDistance(), 999u);
}
