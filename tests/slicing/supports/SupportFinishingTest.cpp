/*
 * Checks the steps that finish support regions once they exist: widening the base into a cone,
 * enlarging small surfaces, removing overlaps between support kinds, keeping clear of the model
 * and making the infill. Most tests build a FinishFixture, push square regions into the per-kind
 * slice lists, run one step and compare the regions left in the same lists. The steps edit those
 * lists in place, so a second call in a test starts from what the first one left. Tests wrapped in
 * onOneAndFourThreads repeat their body for both thread counts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "slicing/supports/SupportFixtures.h"
#include "slicing/supports/SupportGeneration.h"
#include "support/LogCapture.h"

namespace {

// Holds n slices of equal height without outlines, together with support lists for the same n
// slices. Both sides, bed and object, are switched on, so a test that needs one of them idle must
// switch it off itself.
struct FinishFixture {
    SupportTable t;
    SupportSettings s;
    explicit FinishFixture(size_t n, double zHeight = 0.2)
    {
        for (size_t k = 0; k < n; ++k)
            t.add(zHeight);
        allocateSupportSlices(s, n);
        s.generateBedSupports = s.generateObjectSupports = true;
    }
    // every line the body logs
    std::string logOf(const std::function<void()>& body)
    {
        // The capture covers the body alone and ends with this call, so messages from the set-up
        // are not included.
        LogCapture capture;
        body();
        return capture.text();
    }
};

TEST(SupportEnlarger, ConeGrowsWithTheDepthBelowTheStart)
{
    onOneAndFourThreads([](int threads) {
        FinishFixture f(60);
        for (size_t k = 0; k < 60; ++k)
            pushRegion(*f.s.pillarBedSupports[k], {square(0, 0, 1000)});
        SupportConicBase cone{true, 10.0, 5.0};
        size_t e = 0;
        // The start slice is searched for, so the test does not depend on how 50 steps of 0.2 mm
        // round against 10.0.
        while (f.t.table[e]->accZHeight < 10.0)
            ++e;
        SupportEnlarger::compute(cone, f.s, 1000.0, f.t.table);
        // the slice whose bottom lies 5 mm below the start slice's bottom
        const ClipperLib::IntRect r = boundsOf(regionOf(*f.s.pillarBedSupports[e - 25]));
        // 25 slices of 0.2 mm are 5 mm, and tan 5 degrees * 5000 gives about 437 micrometres of
        // growth on each side.
        EXPECT_NEAR(double(-r.left), std::tan(5.0 * M_PI / 180.0) * 5000.0, 1.5) << threads;
        EXPECT_EQ(boundsOf(regionOf(*f.s.pillarBedSupports[e])).left, 0); // the start: 0
        EXPECT_EQ(boundsOf(regionOf(*f.s.pillarBedSupports[e + 1])).left, 0); // above: none
    });
}

TEST(SupportEnlarger, SourcesAndClearance)
{
    FinishFixture f(3);
    f.t.table[0]->contours.closedPolygons = {square(2000, 0, 1000)};
    pushRegion(*f.s.pillarBedSupports[0], {square(0, 0, 4000)});
    pushRegion(*f.s.bottomBedSupports[0], {square(0, 0, 1000)});
    pushRegion(*f.s.pillarBedSupports[1], {square(0, 0, 4000)});
    // a start at or below slice 0's top: only slice 0, offset 0, the clearance cut away
    SupportEnlarger::compute({true, 0.1, 30.0}, f.s, 1000.0, f.t.table);
    // The outline grown by 400 covers 1600 to 3400 and would cut this region. It stays whole, so
    // where slice 0 has a bottom region, that one is processed and the pillar is not.
    EXPECT_EQ(regionOf(*f.s.pillarBedSupports[0]), ClipperLib::Paths{square(0, 0, 4000)});
    EXPECT_NEAR(std::fabs(pathsArea(regionOf(*f.s.bottomBedSupports[0]))), 1e6, 1e-6);
    EXPECT_EQ(boundsOf(regionOf(*f.s.bottomBedSupports[0])).right, 1000);
    EXPECT_EQ(regionOf(*f.s.pillarBedSupports[1]), ClipperLib::Paths{square(0, 0, 4000)});
    regionOf(*f.s.bottomBedSupports[0]) = {square(1500, 0, 1000)};
    SupportEnlarger::compute({true, 0.1, 30.0}, f.s, 1000.0, f.t.table);
    // 1500..2500 minus the outline grown by 400: 1500..1600 stays
    EXPECT_EQ(boundsOf(regionOf(*f.s.bottomBedSupports[0])).right, 1600);
    // switched off: nothing is read or written
    EXPECT_EQ(
        f.logOf([&] { SupportEnlarger::compute({false, 0.1, 30.0}, f.s, 1000.0, f.t.table); }), "");
}

TEST(SupportEnlarger, SpacersAddNoGrowthAndLowModelsStillGetTheirCone)
{
    FinishFixture f(30); // 6 mm, lower than the start height
    f.t.table[10]->insertedByMerger = 1;
    for (size_t k = 0; k < 30; ++k)
        pushRegion(*f.s.pillarBedSupports[k], {square(0, 0, 1000)});
    const std::string log =
        f.logOf([&] { SupportEnlarger::compute({true, 10.0, 45.0}, f.s, 1000.0, f.t.table); });
    EXPECT_EQ(log, "");
    auto grow = [&](size_t k) { return -boundsOf(regionOf(*f.s.pillarBedSupports[k])).left; };
    // The start height of 10 mm is above the model, so the cone begins with offset 0 at the top
    // slice.
    EXPECT_EQ(grow(29), 0);
    EXPECT_NEAR(grow(28), 200, 1);
    // At 45 degrees each slice adds its own height of 200, and slice 11 lies 18 slices below the
    // top.
    EXPECT_NEAR(grow(11), 18 * 200, 1);
    EXPECT_NEAR(grow(10), 18 * 200, 1); // the spacer slice continues from the same offset
    // Slice 0 lies 29 slices down, but the spacer adds nothing, which leaves 28 steps or 5600.
    EXPECT_NEAR(grow(0), 28 * 200, 1);

    SupportTable empty;
    SupportSettings s;
    // Without slices there is no index to start from; the step logs this and returns.
    EXPECT_EQ(f.logOf([&] { SupportEnlarger::compute({true, 10.0, 5.0}, s, 1000.0, empty.table); }),
              "compute Broken invariant : enlargeFromIndex < 0 \n");
}

TEST(SupportEnlarger, SmallSurfacesGrowToTheirTarget)
{
    ClipperLib::Paths out;
    const ClipperLib::Paths in{square(0, 0, 500), square(100000, 0, 5000)};
    // The target is an area in square millimetres. The smaller square has 0.25, already above
    // 0.001, so both come back unchanged.
    enlargeSmallSurfaces(in, 0.001, out);
    EXPECT_EQ(out, in);
    // Now the 0.25 square must grow to at least 4e6 square micrometres, while the other has 2.5e7.
    // The count of two also shows that out is replaced, not appended to.
    enlargeSmallSurfaces(in, 4.0, out); // 2 x 2 mm
    ASSERT_EQ(out.size(), 2u);
    for (const ClipperLib::Path& p : out)
        EXPECT_GE(std::fabs(ClipperLib::Area(p)), 4e6);
}

TEST(SupportOverlaps, KindsGiveWayInOrder)
{
    onOneAndFourThreads([](int) {
        WidthPattern narrow(300), wide(500);
        FinishFixture f(1);
        f.s.pillarObjectInfill = &narrow;
        f.s.topObjectInfill = &wide;
        f.s.topBedInfill = &narrow;
        f.s.pillarBedInfill = &narrow;
        f.s.bottomBedInfill = &narrow;
        f.s.bottomObjectInfill = &narrow;
        pushRegion(*f.s.pillarObjectSupports[0], {square(0, 0, 10000)});
        pushRegion(*f.s.topObjectSupports[0], {square(0, 0, 4000)});
        pushRegion(*f.s.topBedSupports[0], {square(3000, 0, 4000)});
        f.logOf([&] { subtractSupportOverlaps(f.s, f.t.table); });
        // the pillar loses the top region and half the larger width (250) around it
        const ClipperLib::Paths& pillar = regionOf(*f.s.pillarObjectSupports[0]);
        // The point lies inside the cut only if its corner at 4250 is square: a corner rounded
        // with radius 250 around {4000, 4000} would miss it.
        for (const ClipperLib::Path& p : pillar)
            EXPECT_EQ(ClipperLib::PointInPolygon({4200, 4200}, p), 0);
        // The bed top is cut out as well, grown by half of 300: it reaches 7150 by 4150, and the
        // part beyond 4250 is 2900 wide.
        EXPECT_NEAR(std::fabs(pathsArea(pillar)), 1e8 - 4250.0 * 4250.0 - 2900.0 * 4150.0, 1.0);
        // equal widths: the bed top loses exactly the object top
        EXPECT_EQ(boundsOf(regionOf(*f.s.topBedSupports[0])).left, 4000);
    });
}

TEST(SupportOverlaps, MissingPatternsSaySoOnce)
{
    FinishFixture f(3);
    const std::string log = f.logOf([&] { subtractSupportOverlaps(f.s, f.t.table); });
    // No pattern is set for any kind and there are three slices, yet the message may appear only
    // once.
    EXPECT_EQ(log, "offsetByHalfWidth infill configuration not set \n");
}

TEST(SupportOverlaps, ASideSwitchedOffIsLeftAlone)
{
    FinishFixture f(1);
    f.s.generateObjectSupports = false;
    pushRegion(*f.s.pillarObjectSupports[0], {square(0, 0, 10000)});
    pushRegion(*f.s.topObjectSupports[0], {square(0, 0, 4000)});
    pushRegion(*f.s.pillarBedSupports[0], {square(0, 0, 10000)});
    f.logOf([&] { subtractSupportOverlaps(f.s, f.t.table); });
    EXPECT_EQ(regionOf(*f.s.pillarObjectSupports[0]), ClipperLib::Paths{square(0, 0, 10000)});
    // The object top also lies over the bed pillar, so a side switched off must not cut the other
    // side either.
    EXPECT_EQ(regionOf(*f.s.pillarBedSupports[0]), ClipperLib::Paths{square(0, 0, 10000)});
}

TEST(SupportClearance, BedMaskTakesSlicesOfTheSameHeight)
{
    onOneAndFourThreads([](int) {
        FinishFixture f(3);
        // In whole micrometres the heights are 200, 200 and 201, so slices 0 and 1 count as level
        // and slice 2 does not.
        f.t.table[0]->accZHeight = 0.2;
        f.t.table[1]->accZHeight = 0.2; // same micrometre
        f.t.table[2]->accZHeight = 0.201;
        f.t.table[0]->contours.closedPolygons = {square(0, 0, 1000)};
        f.t.table[1]->contours.closedPolygons = {square(5000, 0, 1000)};
        f.t.table[2]->contours.closedPolygons = {square(10000, 0, 1000)};
        f.s.pillarBedClearance = 0.4;
        f.s.pillarObjectClearance = 0.4;
        pushRegion(*f.s.pillarBedSupports[0], {rectangle(-2000, 0, 16000, 1000)});
        pushRegion(*f.s.pillarObjectSupports[0], {rectangle(-2000, 0, 16000, 1000)});
        subtractAndOffsetSupports(f.s, f.t.table);
        const ClipperLib::Paths& bed = regionOf(*f.s.pillarBedSupports[0]);
        const ClipperLib::Paths& object = regionOf(*f.s.pillarObjectSupports[0]);
        // The strip starts left of slice 0's outline: cuts around 0 to 1000 and 5000 to 6000 leave
        // three pieces, and a cut at slice 2 would make a fourth.
        EXPECT_EQ(bed.size(), 3u);    // cut at slices 0 and 1, not at the higher slice 2
        EXPECT_EQ(object.size(), 2u); // the object mask is its own slice only
    });
}

TEST(SupportInfills, FromClonesOfEnabledKindsOnly)
{
    WidthPattern pattern(400), empty(400, true);
    // The settings are built without FinishFixture, which would switch the bed side on too.
    SupportSettings s;
    s.generateObjectSupports = true;
    allocateSupportSlices(s, 2);
    s.topObjectInfill = &pattern;
    s.pillarObjectInfill = &empty;
    s.topBedInfill = &pattern; // bed kinds are off
    pushRegion(*s.topObjectSupports[1], {square(0, 0, 1000)});
    pushRegion(*s.pillarObjectSupports[1], {square(0, 0, 1000)});
    pushRegion(*s.topBedSupports[1], {square(0, 0, 1000)});
    LogCapture capture;
    generateInfills(s);
    // The kinds run in the order bottom, pillar, top. The bottom kind has no pattern and logs
    // that, and the others still run.
    EXPECT_EQ(capture.text(),
              "generateInfillsbottomObjectSupports\n"
              "generateInfillsHelper infill configuration not set \n"
              "generateInfillspillarObjectSupports\n"
              "generateInfillstopObjectSupports\n");
    EXPECT_EQ(pattern.lastFrameScale, 0); // only the clones ran
    EXPECT_EQ(s.topObjectSupports[1]->infill.paths, ClipperLib::Paths{square(0, 0, 1000)});
    // This pattern was made to return nothing, so an empty result is stored without an error
    // message.
    EXPECT_TRUE(s.pillarObjectSupports[1]->infill.paths.empty());
    EXPECT_TRUE(s.topBedSupports[1]->infill.paths.empty());
}

} // namespace
