/*
 * Checks that detectOverhangs stores, for a slice, the part of the slice above that reaches
 * further out than the allowed offset. The tests stack square outlines in a SupportTable and
 * compare the regions with edges and areas worked out by hand. Most go through detectBoth, which
 * calls detect on the same table with one thread and then with four, and hands back the
 * single-threaded result. A region is filed under the lower slice of a pair, so the top slice has
 * none.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "slicing/SlicerConfiguration.h"
#include "slicing/SupportConfiguration.h"
#include "slicing/supports/SupportGeneration.h"
#include "slicing/supports/SupportFixtures.h"
#include "support/LogCapture.h"

namespace {

// Overhang regions per slice; a record without region as an empty entry.
std::vector<ClipperLib::Paths> detect(const SupportTable& t, double offset, int threads)
{
    // The OpenMP setting outlives this call, which is why detectBoth puts the old value back.
    omp_set_num_threads(threads);
    SupportSettings settings;
    settings.overhangOffset = offset;
    captureLog();
    detectOverhangs(settings, const_cast<SupportSliceTable&>(t.table));
    const std::string log = capturedLog();
    // rfind with position 0 can match only at the very beginning, so any message logged before the
    // timing line fails the check.
    EXPECT_EQ(log.rfind("Time for: detectOverhangs", 0), 0u) << log;
    std::vector<ClipperLib::Paths> out;
    for (const SupportSlices& record : settings.overhangSlices) {
        EXPECT_LE(record.support.size(), 1u);
        out.push_back(record.support.empty() ? ClipperLib::Paths{} : regionOf(record));
    }
    return out;
}

// Runs the detection on 1 and 4 threads and checks both give the same paths.
std::vector<ClipperLib::Paths> detectBoth(const SupportTable& t, double offset)
{
    const int before = omp_get_max_threads();
    const auto one = detect(t, offset, 1);
    const auto four = detect(t, offset, 4);
    omp_set_num_threads(before);
    // Paths compare point by point, so a different path order or start vertex between the runs
    // fails too.
    EXPECT_EQ(one, four);
    return one;
}

TEST(OverhangDetection, OffsetFromLayerHeightAndAngle)
{
    struct Case {
        double layer, angle, expected; // mm, degrees, micrometres
    };
    // The offset is layer height times the tangent of the angle, in micrometres: 0.2 mm * tan 60 =
    // 0.34641 mm, and tan 45 = 1 leaves 0.1 mm as 100.
    const Case cases[] = {
        {0.2, 60.0, 346.41}, // the defaults
        {0.1, 45.0, 100.0},
    };
    for (const Case& c : cases) {
        SupportConfiguration support;
        support.OverhangAngle = c.angle;
        SupportSettings settings;
        settings.fillFrom(support, c.layer, 1000.0);
        EXPECT_NEAR(settings.overhangOffset, c.expected, 0.01) << c.angle;
    }
}

TEST(OverhangDetection, FewSlicesGiveThatManyEmptyRecords)
{
    // With no slice or a single one there is no pair to compare, yet the result must keep one
    // record per slice.
    for (size_t n : {0u, 1u}) {
        SupportTable t;
        for (size_t k = 0; k < n; ++k)
            t.add(0.2, {square(0, 0, 10000)});
        const auto regions = detectBoth(t, 346.0);
        EXPECT_EQ(regions.size(), n);
        for (const auto& region : regions)
            EXPECT_TRUE(region.empty());
    }
}

TEST(OverhangDetection, WallsAndShrinkingSlicesNeedNothing)
{
    SupportTable wall;
    SupportTable shrinking;
    for (int k = 0; k < 6; ++k) {
        wall.add(0.2, {square(0, 0, 10000)});
        // Each step pulls all four sides in by 100: slice 5 spans 500 to 9500, within slice 4's
        // 400 to 9600.
        shrinking.add(0.2, {square(100 * k, 100 * k, 10000 - 200 * k)});
    }
    for (const SupportTable* t : {&wall, &shrinking})
        for (const auto& region : detectBoth(*t, 346.0))
            EXPECT_TRUE(region.empty());
}

TEST(OverhangDetection, ShiftedSquaresOverhangOnlyBeyondTheOffset)
{
    struct Case {
        ClipperLib::cInt shift; // micrometres
        bool overhang;
    };
    // The lower edge at 10000 grows to 10346: a square ending at 10300 stays within it, one ending
    // at 11000 sticks out by 654.
    for (const Case& c : {Case{300, false}, Case{1000, true}}) {
        SupportTable t;
        t.add(0.2, {square(0, 0, 10000)});
        t.add(0.2, {square(0, 0, 10000)});
        t.add(0.2, {square(c.shift, 0, 10000)});
        const auto regions = detectBoth(t, 346.0);
        ASSERT_EQ(regions.size(), 3u);
        EXPECT_TRUE(regions[0].empty());
        EXPECT_TRUE(regions[2].empty()); // the top slice never gets a region
        EXPECT_EQ(!regions[1].empty(), c.overhang) << c.shift;
        if (c.overhang) {
            // the crescent: from the grown lower edge to the shifted edge
            const ClipperLib::IntRect b = boundsOf(regions[1]);
            EXPECT_EQ(b.left, 10346);
            EXPECT_EQ(b.right, 11000);
            EXPECT_NEAR(pathsArea(regions[1]), (11000 - 10346) * 10000.0, 1e-6);
        }
    }
}

TEST(OverhangDetection, EachLayerRangeOverhangsByItsOwnLayerHeight)
{
    // 0.1 mm layers may overhang 173 micrometres at 60 degrees, 0.3 mm layers 520
    SlicerConfiguration thin, thick;
    thin.sliceInc = 0.1;
    thick.sliceInc = 0.3;
    SupportConfiguration support;
    support.OverhangAngle = 60.0;
    SupportSettings settings;
    // This leaves the thin offset of 173 in the settings, so the thick slices pass only if their
    // own height replaces it.
    settings.fillFrom(support, 0.1, 1000.0); // the first range's height
    SupportTable t;
    // thin: shifted 250 per slice (beyond its offset); thick: 400 (within its offset)
    const ClipperLib::cInt shifts[] = {0, 250, 500, 900, 1300, 1700};
    // The slices keep pointers to thin and thick, so both must outlive the detection call.
    for (size_t k = 0; k < 6; ++k)
        t.add(k < 3 ? 0.1 : 0.3, {square(shifts[k], 0, 10000)})->configuration =
            k < 3 ? &thin : &thick;
    detectOverhangs(settings, t.table);
    ASSERT_EQ(settings.overhangSlices.size(), 6u);
    // From slice 2 to slice 3 the step is 400, above 173 but below 520. No region is expected
    // there, so the upper slice's height decides.
    const bool expected[] = {true, true, false, false, false, false};
    for (size_t l = 0; l < 6; ++l)
        EXPECT_EQ(!settings.overhangSlices[l].support.empty(), expected[l]) << l;
    // the crescent of slice 1 starts at the thin range's offset
    const ClipperLib::IntRect b = boundsOf(regionOf(settings.overhangSlices[1]));
    EXPECT_EQ(b.left, 10250 + 173);
}

TEST(OverhangDetection, PartStartingInTheAirIsAllOverhang)
{
    SupportTable t;
    t.add(0.2, {square(0, 0, 10000)});
    t.add(0.2, {});
    t.add(0.2, {});
    t.add(0.2, {square(20000, 0, 5000)});
    t.add(0.2, {square(20000, 0, 5000)});
    const auto regions = detectBoth(t, 346.0);
    ASSERT_EQ(regions.size(), 5u);
    EXPECT_TRUE(regions[0].empty()); // empty above it
    EXPECT_TRUE(regions[1].empty());
    // Slice 2 is empty, so nothing is taken away from slice 3 and its whole 5000 by 5000 box is
    // recorded.
    ASSERT_EQ(regions[2].size(), 1u); // under the upper box's first slice
    EXPECT_NEAR(std::fabs(pathsArea(regions[2])), 5000.0 * 5000.0, 1e-6);
    EXPECT_TRUE(regions[3].empty());
}

TEST(OverhangDetection, ManySlicesAgreeOnAnyThreadCount)
{
    // a widening cone: every slice overhangs the one below
    SupportTable t;
    for (int k = 0; k < 37; ++k)
        t.add(0.2, {square(-500 * k, -300 * k, 10000 + 800 * k)});
    // Per slice the left and top sides move out by 500, beyond 346, while the right and bottom
    // sides move by 300 and stay within it. The 37 slices do not divide evenly among four threads.
    const auto regions = detectBoth(t, 346.0);
    ASSERT_EQ(regions.size(), 37u);
    for (int k = 0; k < 36; ++k)
        EXPECT_FALSE(regions[k].empty()) << k;
    EXPECT_TRUE(regions[36].empty());
}

} // namespace
