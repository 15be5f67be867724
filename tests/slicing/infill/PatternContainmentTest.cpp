/*
 * Runs the eight factory patterns over convex, star-shaped, holed and very thin regions and
 * measures how much of their output lies outside. Each region is filled either on its own or with
 * a project instance whose part box is larger than the region. The generated segments are clipped
 * against a slightly grown region, and the length left over must be practically zero. Random
 * corners come from one generator that is passed through the helpers, so the order of the cases
 * decides which shapes appear.
 */
#include "slicing/infill/InfillBase2D.h"
#include "slicing/infill/InfillFactory.h"

#include "geometry/OptimizedMesh.h"
#include "slicing/SlicerProjectInstance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

namespace {

enum class Shape { Convex, Star, SquareWithHole, Sliver };

// The size is a half extent: regions reach about that far from the centre in each direction.
struct RegionCase {
    Shape shape;
    int64_t centerX, centerY, size;  // micrometres
    double angle;                    // pattern angle, degrees
    double density;                  // percent
    bool withInstance;               // anchor at a part box larger than the region
    const char* why;
};

// Corners are placed at increasing angles, so the outline runs counterclockwise and does not cross
// itself. With equal radii the points lie on a circle, which keeps the shape convex.
Path polygonAround(std::mt19937& random, int64_t cx, int64_t cy, int64_t size, bool star) {
    std::uniform_real_distribution<double> jitter(0.0, 1.0);
    // A star has 14 corners, seven tips and seven notches; the other shape gets 5 to 12.
    const int corners = star ? 14 : 5 + int(jitter(random) * 8);
    Path p;
    for (int k = 0; k < corners; ++k) {
        // The jitter moves a corner by at most 0.3 of a step, so it cannot overtake the next one.
        const double a = (k + 0.3 * jitter(random)) * 2.0 * M_PI / corners;
        // For size 20000 the tips lie at 16000 to 20000 and the notches at 5600 to 7000.
        const double r = star ? (k % 2 ? 0.35 : 1.0) * size * (0.8 + 0.2 * jitter(random))
                              : double(size);
        p.emplace_back(cx + int64_t(r * std::cos(a)), cy + int64_t(r * std::sin(a)));
    }
    return p;
}

Paths makeRegion(const RegionCase& c, std::mt19937& random) {
    switch (c.shape) {
        case Shape::Convex:
            return {polygonAround(random, c.centerX, c.centerY, c.size, false)};
        case Shape::Star:
            return {polygonAround(random, c.centerX, c.centerY, c.size, true)};
        case Shape::SquareWithHole: {
            // With size 12000 the outer square spans 24000 and the hole 8000.
            const int64_t s = c.size, h = c.size / 3;
            Path outer{IntPoint(c.centerX - s, c.centerY - s), IntPoint(c.centerX + s, c.centerY - s),
                       IntPoint(c.centerX + s, c.centerY + s), IntPoint(c.centerX - s, c.centerY + s)};
            // The hole runs clockwise, against the outer square.
            Path hole{IntPoint(c.centerX - h, c.centerY - h), IntPoint(c.centerX - h, c.centerY + h),
                      IntPoint(c.centerX + h, c.centerY + h), IntPoint(c.centerX + h, c.centerY - h)};
            return {outer, hole};
        }
        case Shape::Sliver:
            // A wedge that starts in a point on the left and is 1200 high at its right end; with
            // size 20000 it is 40000 long.
            return {{IntPoint(c.centerX - c.size, c.centerY), IntPoint(c.centerX + c.size, c.centerY - 300),
                     IntPoint(c.centerX + c.size, c.centerY + 900)}};
    }
    return {};
}

// Length of the paths lying outside the region grown by `tolerance`.
double lengthOutside(const Paths& paths, const Paths& region, double tolerance) {
    // Growing moves the outer edge outwards and narrows the holes, so rounding at either kind of
    // edge is forgiven by the same amount.
    ClipperLib::ClipperOffset grow;
    grow.AddPaths(region, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    Paths grown;
    grow.Execute(grown, tolerance);
    ClipperLib::Clipper clipper;
    clipper.AddPaths(paths, ClipperLib::ptSubject, false);
    clipper.AddPaths(grown, ClipperLib::ptClip, true);
    // The subject paths are open, and Clipper returns open paths only through a PolyTree.
    ClipperLib::PolyTree tree;
    // Even-odd filling of the region keeps its holes empty, so a segment drawn across a hole
    // counts as outside.
    clipper.Execute(ClipperLib::ctDifference, tree, ClipperLib::pftNonZero, ClipperLib::pftEvenOdd);
    Paths outside;
    ClipperLib::OpenPathsFromPolyTree(tree, outside);
    double length = 0;
    for (const Path& p : outside)
        for (size_t k = 1; k < p.size(); ++k)
            length += std::hypot(double(p[k].X - p[k - 1].X), double(p[k].Y - p[k - 1].Y));
    return length;
}

}  // namespace

TEST(PatternContainmentTest, EveryKindStaysInsideEveryRegion) {
    const RegionCase cases[] = {
        {Shape::Convex, 0, 0, 15000, 45.0, 25.0, false, "convex about the origin"},
        {Shape::Convex, 80000, 60000, 25000, 30.0, 40.0, false, "convex away from the origin"},
        {Shape::Convex, 40000, 40000, 8000, 0.0, 100.0, true, "touching lines, instance frame"},
        {Shape::Star, 20000, 25000, 20000, 45.0, 25.0, false, "star: deep notches"},
        {Shape::Star, 120000, 90000, 30000, 75.0, 15.0, true, "star far out, instance frame"},
        {Shape::SquareWithHole, 30000, 30000, 12000, 45.0, 30.0, false, "hole in the middle"},
        {Shape::SquareWithHole, 30000, 30000, 12000, 0.0, 20.0, true, "hole, instance frame"},
        {Shape::Sliver, 50000, 50000, 20000, 10.0, 25.0, false, "thin sliver"},
    };
    // A fixed seed repeats the same shapes on each run with the same standard library.
    std::mt19937 random(20261215);
    for (const RegionCase& c : cases) {
        for (int repeat = 0; repeat < 3; ++repeat) {
            // Only the convex and star shapes draw random numbers; the holed square and the sliver
            // are the same in all three repeats.
            const Paths region = makeRegion(c, random);
            SlicerProjectInstance instance;
            OptimizedMesh* part = new OptimizedMesh();
            // The box is off-centre, so a pattern anchored at it starts elsewhere than one
            // anchored at the region. For centre 40000 and size 8000 it spans 16000 to 56000 in X
            // and 24000 to 64000 in Y.
            part->box.xMin = double(c.centerX - 3 * c.size), part->box.xMax = double(c.centerX + 2 * c.size);
            part->box.yMin = double(c.centerY - 2 * c.size), part->box.yMax = double(c.centerY + 3 * c.size);
            instance.parts.push_back(part);
            // Numbers 1 to 8 are the stored values of the kinds; 0 means none and is skipped.
            for (uint32_t number = 1; number <= 8; ++number) {
                const InfillKind kind = static_cast<InfillKind>(number);
                InfillBase2D* raw = nullptr;
                InfillFactory::generateCommon(400.0, c.density, &kind, &raw);
                std::unique_ptr<InfillBase2D> pattern(raw);
                ASSERT_TRUE(pattern);
                pattern->setAngle(c.angle);
                const Paths paths =
                    pattern->getInfill(region, c.withInstance ? &instance : nullptr, 1);
                // Cells and rings wider than a sliver may leave it empty.
                if (c.shape != Shape::Sliver) {
                    EXPECT_FALSE(paths.empty()) << c.why << ", kind " << kind;
                }
                // Patterns must hand out separate two-point segments, not longer polylines.
                for (const Path& p : paths) ASSERT_EQ(p.size(), 2u) << c.why << ", kind " << kind;
                // The region is grown by 5 micrometres, and beyond that at most 1 micrometre of
                // length in total may stick out.
                EXPECT_LE(lengthOutside(paths, region, 5.0), 1.0)
                    << c.why << ", kind " << kind << ", repeat " << repeat;
            }
        }
    }
}
