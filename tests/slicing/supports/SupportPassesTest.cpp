/*
 * Builds small slice tables from square outlines, runs the support passes on them and checks which
 * slices of which kind list end up with a region. Most cases hand a builder to a helper that runs
 * the same input on 1 and on 4 threads, requires equal kind lists and returns the single-thread
 * fixture for the area checks. The interface case fills the pillars and footprints by hand
 * instead, because it exercises a later pass alone. The last case runs the whole driver and checks
 * its timing log and what its cleanup releases.
 */
#include <gtest/gtest.h>

#include "slicing/supports/SupportFixtures.h"
#include "slicing/supports/SupportGeneration.h"
#include "slicing/supports/SupportPasses.h"
#include "support/LogCapture.h"

namespace {

// Uniform 0.2 mm slices with the given outlines and overhang regions.
struct PassFixture {
    SupportTable t;
    SupportSettings s;
    PassFixture(const std::vector<ClipperLib::Paths>& outlines,
                const std::vector<ClipperLib::Paths>& overhangs)
    {
        for (const ClipperLib::Paths& outline : outlines)
            t.add(0.2, outline);
        // One overhang entry per slice. The overhang list may be shorter, even empty, but must not
        // be longer than the outlines, since the loop below indexes this vector by its position.
        s.overhangSlices.resize(outlines.size());
        // Empty regions are skipped so that such a slice has no polygon set at all; pushing an
        // empty region would leave one set with no paths, which counts as a region.
        for (size_t k = 0; k < overhangs.size(); ++k)
            if (!overhangs[k].empty())
                pushRegion(s.overhangSlices[k], overhangs[k]);
        s.generateBedSupports = s.generateObjectSupports = true;
        // In micrometres; the gap sizes in NearOverhangsCloseIntoOneColumn are chosen around twice
        // this value.
        s.offsetInOut = 1000.0;
        allocateSupportSlices(s, outlines.size());
    }
    void passes()
    {
        generateAllSupportsTopDownPassV3(s, t.table);
        generateAllSupportsBottomUpPassV3(s, t.table);
    }
    // Outer index is the kind in kindLists() order, inner index the slice. The marker paths of
    // regionsOf keep a null record, a record without a set and an empty region distinct, so
    // comparing two results also compares these states.
    std::vector<std::vector<ClipperLib::Paths>> kinds()
    {
        std::vector<std::vector<ClipperLib::Paths>> out;
        for (std::vector<SupportSlices*>* list : s.kindLists())
            out.push_back(regionsOf(*list));
        return out;
    }
};

using Builder = std::function<PassFixture*()>;

// Runs the passes on 1 and 4 threads: the kind lists must be equal path for path.
std::unique_ptr<PassFixture> onBothThreadCounts(const Builder& build)
{
    // The OpenMP thread count outlasts this function, so it is saved here and put back for the
    // tests that follow.
    const int before = omp_get_max_threads();
    omp_set_num_threads(1);
    std::unique_ptr<PassFixture> one(build());
    one->passes();
    omp_set_num_threads(4);
    // A second fixture is needed because the passes write their results into the settings they are
    // given.
    std::unique_ptr<PassFixture> four(build());
    four->passes();
    omp_set_num_threads(before);
    // EXPECT rather than ASSERT, as the fatal gtest macros need a function that returns void.
    EXPECT_EQ(one->kinds(), four->kinds());
    return one;
}

const ClipperLib::Paths kShelf{square(0, 0, 10000)};

// Absolute value, since Clipper areas are signed by orientation. A record without a region gives
// -1, so it cannot be mistaken for an empty region, which gives 0.
double areaOf(const SupportSlices* record)
{
    return hasRegion(record) ? std::fabs(pathsArea(regionOf(*record))) : -1.0;
}

TEST(SupportPasses, ShelfOverTheBed)
{
    // slices 0..4 empty, the shelf from slice 5 to 7
    auto f = onBothThreadCounts([] {
        std::vector<ClipperLib::Paths> outlines(8);
        for (size_t k = 5; k < 8; ++k)
            outlines[k] = kShelf;
        std::vector<ClipperLib::Paths> overhangs(8);
        // The overhang is entered on slice 4, directly under the first shelf slice, and has to
        // come down through empty slices to the bed.
        overhangs[4] = kShelf;
        return new PassFixture(outlines, overhangs);
    });
    const double shelf = 10000.0 * 10000.0;
    SupportSettings& s = f->s;
    // The column ends on slice 0 as a footprint and not as a pillar, which is why
    // pillarBedSupports[0] is expected to have no region further down.
    EXPECT_TRUE(s.bottomBedSupports[0]->isBoundary);
    EXPECT_NEAR(areaOf(s.bottomBedSupports[0]), shelf, 1.0);
    for (size_t k = 1; k <= 4; ++k) {
        EXPECT_NEAR(areaOf(s.pillarBedSupports[k]), shelf, 1.0) << k;
        // On the pillar slices the top record has a set, but with no paths in it: the pillar goes
        // on above. The ASSERT guards the regionOf call that follows.
        ASSERT_TRUE(hasRegion(s.topBedSupports[k])) << k;
        EXPECT_TRUE(regionOf(*s.topBedSupports[k]).empty()) << k;
        EXPECT_TRUE(s.topBedSupports[k]->isBoundary);
    }
    // The top boundary lies one slice above the last pillar slice: pillars on 1 to 4, top on 5.
    EXPECT_NEAR(areaOf(s.topBedSupports[5]), shelf, 1.0);
    EXPECT_TRUE(s.topBedSupports[5]->isBoundary);
    EXPECT_FALSE(hasRegion(s.pillarBedSupports[0]));
    EXPECT_FALSE(hasRegion(s.topBedSupports[6]));
    // Nothing landed on a part, so the object side stays without regions on all slices.
    for (size_t k = 0; k < 8; ++k) {
        EXPECT_FALSE(hasRegion(s.pillarObjectSupports[k])) << k;
        EXPECT_FALSE(hasRegion(s.bottomObjectSupports[k])) << k;
    }
}

TEST(SupportPasses, OverhangOverALowerPartLands)
{
    auto f = onBothThreadCounts([] {
        std::vector<ClipperLib::Paths> outlines(9);
        // A lower part on slices 0 to 2, a gap on 3 to 5 and an upper part from slice 6.
        for (size_t k : {0u, 1u, 2u, 6u, 7u, 8u})
            outlines[k] = kShelf;
        std::vector<ClipperLib::Paths> overhangs(9);
        overhangs[5] = kShelf;
        return new PassFixture(outlines, overhangs);
    });
    SupportSettings& s = f->s;
    const double shelf = 10000.0 * 10000.0;
    // The footprint is recorded on the top slice of the lower part, slice 2, and the pillar starts
    // one slice higher.
    EXPECT_TRUE(s.bottomObjectSupports[2]->isBoundary);
    EXPECT_NEAR(areaOf(s.bottomObjectSupports[2]), shelf, 1.0);
    EXPECT_FALSE(hasRegion(s.pillarObjectSupports[2]));
    for (size_t k = 3; k <= 5; ++k)
        EXPECT_NEAR(areaOf(s.pillarObjectSupports[k]), shelf, 1.0) << k;
    EXPECT_NEAR(areaOf(s.topObjectSupports[6]), shelf, 1.0);
    EXPECT_TRUE(s.topObjectSupports[6]->isBoundary);
    EXPECT_FALSE(hasRegion(s.bottomBedSupports[0])); // nothing reached the bed
    for (size_t k = 0; k < 9; ++k)
        EXPECT_FALSE(hasRegion(s.pillarBedSupports[k])) << k;
}

TEST(SupportPasses, NearOverhangsCloseIntoOneColumn)
{
    struct Case {
        ClipperLib::cInt gap; // micrometres between the two squares
        size_t paths;
    };
    // With offsetInOut at 1000, growing both squares covers up to 2000 of the gap. A gap of 1500
    // closes into one path; a gap of 2500 leaves 500 open and keeps two.
    for (const Case& c : {Case{1500, 1}, Case{2500, 2}}) {
        auto f = onBothThreadCounts([&] {
            const ClipperLib::Paths two{square(0, 0, 4000), square(4000 + c.gap, 0, 4000)};
            std::vector<ClipperLib::Paths> outlines(4);
            outlines[3] = two;
            std::vector<ClipperLib::Paths> overhangs(4);
            overhangs[2] = two;
            return new PassFixture(outlines, overhangs);
        });
        ASSERT_FALSE(f->s.allSupportSlices[2].support.empty());
        EXPECT_EQ(regionOf(f->s.allSupportSlices[2]).size(), c.paths) << c.gap;
    }
}

TEST(SupportPasses, ColumnsReachingTheTopAreRemoved)
{
    auto f = onBothThreadCounts([] {
        // Only slice 1 has an outline, so above the overhangs on slice 2 there is no model for a
        // column to carry.
        std::vector<ClipperLib::Paths> outlines(6);
        outlines[1] = {square(20000, 0, 5000)}; // the object column lands here
        std::vector<ClipperLib::Paths> overhangs(6);
        overhangs[2] = {square(0, 0, 5000), square(20000, 0, 5000)};
        return new PassFixture(outlines, overhangs);
    });
    SupportSettings& s = f->s;
    // The footprints stay although their columns go: the square at x = 0 meets nothing below and
    // reaches the bed, the one at x = 20000 stops on slice 1.
    EXPECT_TRUE(hasRegion(s.bottomBedSupports[0]));
    EXPECT_TRUE(hasRegion(s.bottomObjectSupports[1]));
    for (size_t k = 0; k < 6; ++k) {
        // A pillar may be gone either way, with no set or with an empty one.
        EXPECT_TRUE(!hasRegion(s.pillarBedSupports[k]) || regionOf(*s.pillarBedSupports[k]).empty())
            << k;
        EXPECT_TRUE(!hasRegion(s.pillarObjectSupports[k]) ||
                    regionOf(*s.pillarObjectSupports[k]).empty())
            << k;
    }
}

TEST(SupportPasses, OneSliceGivesAtMostTheFootprint)
{
    auto f = onBothThreadCounts([] {
        // The overhang lies on slice 0 itself, so there is no room for a pillar and no slice above
        // for a top.
        return new PassFixture(std::vector<ClipperLib::Paths>(1),
                               std::vector<ClipperLib::Paths>{kShelf});
    });
    EXPECT_TRUE(hasRegion(f->s.bottomBedSupports[0]));
    for (std::vector<SupportSlices*>* list : f->s.kindLists()) {
        if (list != &f->s.bottomBedSupports) {
            EXPECT_FALSE(hasRegion((*list)[0]));
        }
    }
}

TEST(SupportPasses, InterfacePassRepeatsFootprintsAndPillarSteps)
{
    const int before = omp_get_max_threads();
    std::vector<ClipperLib::Paths> results;
    for (int threads : {1, 4}) {
        omp_set_num_threads(threads);
        PassFixture f(std::vector<ClipperLib::Paths>(8), {});
        f.s.topObjectThickness = 0.0;
        // 0.4 mm is two slices of 0.2 mm.
        f.s.topBedThickness = 0.4;
        f.s.bottomBedThickness = 0.4;
        f.s.bottomObjectThickness = 0.4;
        for (size_t k = 0; k < 8; ++k) {
            // The object pillar loses 1000 per slice, from side 10000 on slice 0 to 3000 on slice
            // 7. Slice 3 has side 7000 and slice 4 side 6000, so the uncovered rest of slice 3 is
            // 49e6 - 36e6 = 13e6.
            pushRegion(*f.s.pillarObjectSupports[k], {square(0, 0, 10000 - 1000 * ClipperLib::cInt(k))});
            pushRegion(*f.s.pillarBedSupports[k], {square(0, 0, 5000)});
        }
        for (size_t k : {0u, 1u, 4u}) {
            // The x position encodes the source slice, 0, 100 or 400, so a repeated footprint
            // shows where it came from.
            pushRegion(*f.s.bottomBedSupports[k], {square(100 * ClipperLib::cInt(k), 0, 300)});
            f.s.bottomBedSupports[k]->isBoundary = true;
        }
        generateTopBottomNEWPass(f.s, f.t.table);
        // thickness 0: the part of the pillar the next slice does not continue
        ASSERT_TRUE(hasRegion(f.s.topObjectSupports[3]));
        EXPECT_NEAR(std::fabs(pathsArea(regionOf(*f.s.topObjectSupports[3]))),
                    7000.0 * 7000.0 - 6000.0 * 6000.0, 1.0);
        EXPECT_FALSE(hasRegion(f.s.topObjectSupports[7])); // nothing above the top slice
        // slices 0 and 1 get no bottom additions
        EXPECT_EQ(regionOf(*f.s.bottomBedSupports[1]).size(), 1u);
        EXPECT_FALSE(hasRegion(f.s.bottomObjectSupports[1]));
        // slice 5 repeats the footprint at 4 (the state before the pass), slice 6 too;
        // equal pillars add empty differences
        ASSERT_TRUE(hasRegion(f.s.bottomBedSupports[5]));
        EXPECT_EQ(regionOf(*f.s.bottomBedSupports[5]), ClipperLib::Paths{square(400, 0, 300)});
        EXPECT_EQ(regionOf(*f.s.bottomBedSupports[6]), ClipperLib::Paths{square(400, 0, 300)});
        // Slice 2 lies within two slices of both footprints and takes the nearer one first: x =
        // 100 from slice 1, then x = 0 from slice 0.
        EXPECT_EQ(regionOf(*f.s.bottomBedSupports[2]),
                  (ClipperLib::Paths{square(100, 0, 300), square(0, 0, 300)}));
        // Both runs append to one vector, 1 thread first, so its two halves must match.
        for (std::vector<SupportSlices*>* list : f.s.kindLists())
            for (const ClipperLib::Paths& region : regionsOf(*list))
                results.push_back(region);
    }
    omp_set_num_threads(before);
    ASSERT_EQ(results.size() % 2, 0u);
    const size_t half = results.size() / 2;
    EXPECT_EQ(std::vector<ClipperLib::Paths>(results.begin(), results.begin() + half),
              std::vector<ClipperLib::Paths>(results.begin() + half, results.end()));
}

TEST(SupportPasses, DriverCleansUpTheSidesAndSliceZero)
{
    PassFixture f(std::vector<ClipperLib::Paths>(4, kShelf), {});
    // With the object side off, cleanup must null the top and bottom object records while the
    // lists keep their length and the pillar records stay.
    f.s.generateObjectSupports = false;
    captureLog();
    generateAllSupportsV3(f.s, f.t.table);
    const std::string log = capturedLog();
    // One timing line per stage proves that it ran; the order of the lines is not checked.
    for (const char* name : {"generateAllSupportsTopDownPassV3", "generateAllSupportsBottomUpPassV3",
                             "generateAirGaps", "generateTopBottomNEWPass"})
        EXPECT_NE(log.find(std::string("Time for: ") + name), std::string::npos) << name;
    ASSERT_EQ(f.s.topObjectSupports.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(f.s.topObjectSupports[k], nullptr);
        EXPECT_EQ(f.s.bottomObjectSupports[k], nullptr);
        EXPECT_NE(f.s.pillarObjectSupports[k], nullptr);
        EXPECT_TRUE(f.s.allSupportSlices[k].support.empty());
    }
}

} // namespace
