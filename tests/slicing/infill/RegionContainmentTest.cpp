/*
 * Compares liesWellInside with the clipped polygon difference. The answer is one-sided: true has
 * to mean that the difference is empty, while false may also be given for shapes that are inside
 * but too near an edge or out of range. A table fixes the expected answers around the margin,
 * holes and odd input, and a random run then checks both directions, asking for true only where
 * the clearance is ample.
 */
#include "slicing/infill/RegionContainment.h"

#include "geometry/PolygonOps.h"
#include "slicing/infill/InfillTestRegions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;
using infilltest::rectangle;

namespace {

// A toothed wheel like the contours of a gear: `teeth` teeth between radii r and r + depth.
Path wheel(int64_t cx, int64_t cy, int64_t r, int64_t depth, int teeth, int pointsPerTooth) {
    Path p;
    const int n = teeth * pointsPerTooth;
    // The first half of a tooth's points lie on the outer radius, the rest on the inner one. With
    // 24 points a tooth, points 0 to 11 are at r + depth and 12 to 23 at r.
    for (int k = 0; k < n; ++k) {
        const double a = 2.0 * M_PI * k / n;
        const double phase = double(k % pointsPerTooth) / pointsPerTooth;
        const double radius = r + depth * (phase < 0.5 ? 1.0 : 0.0);
        p.emplace_back(cx + int64_t(std::llround(radius * std::cos(a))),
                       cy + int64_t(std::llround(radius * std::sin(a))));
    }
    return p;
}

// Takes its argument by value, so the caller's path keeps its direction.
Path reversed(Path p) {
    ClipperLib::ReversePath(p);
    return p;
}

// Both sides are sets of paths in which a hole is a path of opposite winding.
struct ContainmentCase {
    Paths inner;
    Paths outer;
    bool wellInside;  // what the test must answer
    const char* why;
};

std::vector<ContainmentCase> cases() {
    // The wheel has 40 * 24 = 960 points. Depth 0 with a single tooth turns the same helper into a
    // plain circle of 64 points, used as the bore.
    const Paths gear = {wheel(100000, 100000, 20000, 1500, 40, 24),
                        reversed(wheel(100000, 100000, 5000, 0, 1, 64))};
    const Paths square = {rectangle(0, 0, 10000, 10000)};
    const Paths squareWithHole = {rectangle(0, 0, 10000, 10000),
                                  reversed(rectangle(4000, 4000, 6000, 6000))};
    // a slot cut from the top edge down to y = 5000; the path starts far from the slot
    const Paths slotted = {{IntPoint(0, 0), IntPoint(10000, 0), IntPoint(10000, 10000),
                            IntPoint(5100, 10000), IntPoint(5100, 5000), IntPoint(4900, 5000),
                            IntPoint(4900, 10000), IntPoint(0, 10000)}};
    // The margin cases put the limit between 8 and 10 micrometres: a top at 9992 is refused and
    // one at 9990 accepted. At the hole's side, 5 away is refused and 10 away accepted. The slot
    // reaches down to 5000, so a rectangle up to 8000 is cut by it although its corners are far
    // from the walls, and one up to 4000 is not. The triangle with corners at 2 to the power of 31
    // does surround the inner square, yet the answer must be false.
    return {
        {polygonops::offset(gear, -340), gear, true, "a gear's ring moved inwards"},
        {{rectangle(1000, 1000, 9000, 9000)}, square, true, "a square inside a square"},
        {{rectangle(1000, 1000, 9000, 9000), rectangle(20000, 1000, 21000, 2000)},
         square,
         false,
         "one of two paths outside"},
        {{rectangle(1000, 1000, 3000, 3000)},
         {rectangle(0, 0, 10000, 10000), rectangle(20000, 0, 30000, 10000)},
         true,
         "inside one of two outer paths"},
        {{rectangle(1000, 1000, 9000, 9000)}, squareWithHole, false, "covers the outer hole"},
        {{rectangle(1000, 1000, 3000, 3000)}, squareWithHole, true, "beside the outer hole"},
        {{rectangle(4500, 4500, 5500, 5500)}, squareWithHole, false, "inside the outer hole"},
        {{rectangle(1000, 1000, 9000, 8000)},
         slotted,
         false,
         "crossed by the slot's walls, no end point near"},
        {{rectangle(1000, 1000, 9000, 4000)}, slotted, true, "below the slot"},
        {{rectangle(5, 1000, 9000, 9000)}, square, false, "within the margin of the left side"},
        {{rectangle(1000, 1000, 9000, 9992)}, square, false, "within the margin of the top"},
        {{rectangle(1000, 1000, 9000, 9990)}, square, true, "just beyond the margin"},
        {{rectangle(1000, 1000, 3995, 9000)},
         squareWithHole,
         false,
         "within the margin of the outer hole"},
        {{rectangle(1000, 1000, 3990, 9000)},
         squareWithHole,
         true,
         "just beyond the margin of the outer hole"},
        {{rectangle(-1000, 1000, 9000, 9000)}, square, false, "across the left side"},
        {square, square, false, "the same path"},
        {{}, square, false, "nothing inside"},
        {square, {}, false, "nothing outside"},
        {{rectangle(1000, 1000, 9000, 9000)},
         {{IntPoint(0, 0), IntPoint(int64_t(1) << 31, 0), IntPoint(0, int64_t(1) << 31)}},
         false,
         "coordinates out of range"},
        {{{IntPoint(1000, 1000), IntPoint(9000, 8000), IntPoint(1500, 9000)}},
         {{IntPoint(0, 0), IntPoint(10000, 0), IntPoint(10000, 10000), IntPoint(0, 10000)}},
         true,
         "long diagonal edges"},
    };
}

// A wobbly ring of n points around (cx, cy).
Path blob(std::mt19937& random, int64_t cx, int64_t cy, double radius, int n) {
    // Each point gets its own radius of 0.8 to 1.2 times the nominal one. The angles only
    // increase, so the ring does not cross itself.
    std::uniform_real_distribution<double> wobble(0.8, 1.2);
    Path p;
    for (int k = 0; k < n; ++k) {
        const double a = 2.0 * M_PI * k / n;
        const double r = radius * wobble(random);
        p.emplace_back(cx + int64_t(r * std::cos(a)), cy + int64_t(r * std::sin(a)));
    }
    return p;
}

}  // namespace

TEST(RegionContainment, AnswersEachCaseAndOnlyWhenTheDifferenceIsEmpty) {
    for (const ContainmentCase& c : cases()) {
        SCOPED_TRACE(c.why);
        const bool inside = liesWellInside(c.inner, c.outer);
        EXPECT_EQ(inside, c.wellInside);
        // Only a true answer is compared with the difference. For two equal squares the difference
        // is empty too, yet false is the expected answer.
        if (inside) {
            EXPECT_TRUE(polygonops::difference(c.inner, c.outer).empty());
        }
    }
}

// Blobs and rings near each other in every way: each "well inside" answer must mean an empty
// difference, and clear cases must be found.
TEST(RegionContainment, RandomShapesAgreeWithTheClippedDifference) {
    // The fixed seed keeps the counts checked at the end stable from run to run.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> offset(-3000, 3000);
    std::uniform_real_distribution<double> size(2000.0, 12000.0);
    int insideCount = 0;
    int emptyWithMargin = 0;
    for (int trial = 0; trial < 400; ++trial) {
        SCOPED_TRACE(trial);
        // The remainder is taken before the product, so the outer ring has 60, 100, ... 300
        // points.
        Paths outer = {blob(random, 50000, 50000, 10000.0, 60 + trial % 7 * 40)};
        // In one trial of three the outer region also gets a hole, somewhere near its middle.
        if (trial % 3 == 0)
            outer.push_back(
                reversed(blob(random, 50000 + offset(random), 50000 + offset(random), 1500.0, 30)));
        Paths inner = {blob(random, 50000 + offset(random), 50000 + offset(random), size(random),
                            40 + trial % 5 * 30)};
        // In one trial of four the inner shape is the outer one shrunk by up to 960 micrometres,
        // which gives edges running parallel at a small distance. Trial 0 shrinks by nothing and
        // trial 4 by 80.
        if (trial % 4 == 0) inner = polygonops::offset(outer, -double(trial % 50) * 20.0);
        const bool inside = liesWellInside(inner, outer);
        const bool empty = polygonops::difference(inner, outer).empty();
        if (inside) {
            ++insideCount;
            // A wrong true would make a caller skip clipping that is needed, so no trial may show
            // one.
            EXPECT_TRUE(empty);
        }
        // empty with a clear margin on every side: must be recognised
        if (!inner.empty() &&
            polygonops::difference(polygonops::offset(inner, 50.0), outer).empty()) {
            // The inner shape still fits after growing by 50 micrometres, well beyond the margin
            // of the table above, so refusing it would be needlessly careful.
            ++emptyWithMargin;
            EXPECT_TRUE(inside);
        }
    }
    // Ensures that enough clear cases came up for the check above to mean something.
    EXPECT_GT(emptyWithMargin, 40);
    EXPECT_GE(insideCount, emptyWithMargin);
}
