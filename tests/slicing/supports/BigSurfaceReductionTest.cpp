#include <gtest/gtest.h>

#include "slicing/supports/BigSurfaceReduction.h"
#include "slicing/supports/SupportFixtures.h"
#include "support/LogCapture.h"

namespace {

// Bed pillars of `side` micrometres at slices [0, chain) of n; the shrink per slice.
// A top contact of the pillar's size at slice `contact` (none when it is n).
std::vector<ClipperLib::cInt> shrinks(size_t n, size_t chain, ClipperLib::cInt side,
                                      size_t contact = 99)
{
    ReduceBigSurfaceSettings s;
    s.generateBedSupports = true;
    allocateSupportSlices(s, n);
    for (size_t k = 0; k < chain; ++k)
        pushRegion(*s.pillarBedSupports[k], {square(0, 0, side)});
    if (contact < n)
        pushRegion(*s.topBedSupports[contact], {square(0, 0, side)});
    reduceBigSurface(s);
    std::vector<ClipperLib::cInt> out;
    for (size_t k = 0; k < chain; ++k) {
        EXPECT_TRUE(hasRegion(s.pillarBedSupports[k]));
        out.push_back(boundsOf(regionOf(*s.pillarBedSupports[k])).left);
    }
    return out;
}

TEST(BigSurfaceReduction, ChainsShrinkMostInTheMiddle)
{
    EXPECT_EQ(shrinks(7, 5, 4000), (std::vector<ClipperLib::cInt>{0, 100, 200, 100, 0}));
    EXPECT_EQ(shrinks(7, 4, 4000), (std::vector<ClipperLib::cInt>{0, 100, 100, 0}));
    EXPECT_EQ(shrinks(7, 1, 4000), (std::vector<ClipperLib::cInt>{0}));
    // a member that would keep less than the minimum area stays as it is
    EXPECT_EQ(shrinks(7, 5, 1100), (std::vector<ClipperLib::cInt>{0, 0, 0, 0, 0}));
    // small paths are no big surface
    EXPECT_EQ(shrinks(7, 5, 900), (std::vector<ClipperLib::cInt>{0, 0, 0, 0, 0}));
}

TEST(BigSurfaceReduction, OffsetDepthAndTapers)
{
    const ClipperLib::Paths q{square(0, 0, 1000)};
    EXPECT_EQ(helperReduceBigSurface_OffsetDepth(q, 0, 100.0), 0u);
    EXPECT_EQ(helperReduceBigSurface_OffsetDepth(q, 3, 100.0), 3u);
    EXPECT_EQ(helperReduceBigSurface_OffsetDepth(q, 10, 100.0), 4u); // 500 leaves nothing

    // a top contact at slice 3 tapers down through slices 2, 1, 0
    EXPECT_EQ(shrinks(7, 5, 4000, 3), (std::vector<ClipperLib::cInt>{0, 100, 100, 100, 0}));
    // one at slice 0 makes no taper
    EXPECT_EQ(shrinks(7, 5, 4000, 0), (std::vector<ClipperLib::cInt>{0, 100, 200, 100, 0}));
}

TEST(BigSurfaceReduction, IntervalsFollowLinks)
{
    std::vector<BigSurfaceSlice> slices(3);
    slices[0].pillarIndex = {0, 1};
    slices[0].links = {{0}, {0}};
    slices[1].pillarIndex = {2};
    slices[1].links = {{}};
    slices[2].pillarIndex = {5};
    std::vector<BigSurfaceInterval> intervals;
    helperReduceBigSurface_CreateIntervals(slices, intervals);
    ASSERT_EQ(intervals.size(), 3u);
    EXPECT_EQ(intervals[0].start, 0u);
    EXPECT_EQ(intervals[0].stop, 1u);
    EXPECT_EQ(intervals[1].stop, 0u); // the shared path was reached first by chain 0
    ASSERT_EQ(intervals[1].members.size(), 2u);
    EXPECT_EQ(intervals[1].members[1], std::vector<uint32_t>{2}); // still listed
    EXPECT_EQ(intervals[2].start, 2u);
    captureLog();
    debugReduceBigSurface_CreateIntervals(intervals);
    const std::string log = capturedLog();
    EXPECT_EQ(log.rfind("debugReduceBigSurface_CreateIntervals BEGIN \n Interval = 0\n start = 0\n", 0),
              0u)
        << log;
}

} // namespace
