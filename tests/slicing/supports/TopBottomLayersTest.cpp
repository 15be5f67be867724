/*
 * Checks how top and bottom interface regions spread to neighbouring slices within a given
 * thickness, and how the spread regions are merged into the kind lists. The first step gives, for
 * each slice, the list of source slices that reach it; the fixture turns that around to show where
 * one source arrives. The merge is then compared between thread counts, and checked by area where
 * bed and object regions overlap.
 */
#include <gtest/gtest.h>

#include "slicing/supports/SupportFixtures.h"
#include "slicing/supports/TopBottomLayers.h"
#include "support/LogCapture.h"

namespace {

// n uniform slices of h = 0.2 mm, kinds allocated, both sides on, thickness 2.5 h.
struct InterfaceFixture {
    SupportTable t;
    SupportSettings s;
    explicit InterfaceFixture(size_t n)
    {
        for (size_t k = 0; k < n; ++k)
            t.add(0.2);
        allocateSupportSlices(s, n);
        s.generateBedSupports = true;
        s.generateObjectSupports = true;
        // 0.5 mm ends in the middle of a slice, which brings out whether a partly covered slice is
        // included.
        s.topBedThickness = s.topObjectThickness = 0.5;
        s.bottomBedThickness = s.bottomObjectThickness = 0.5;
    }
    TopBottomSources topBed, topObject, bottomBed, bottomObject;
    void sources()
    {
        // The four results are indexed by receiving slice; each entry lists the source slices that
        // reach it.
        computeTopBottomSources(s, t.table, topBed, topObject, bottomBed, bottomObject);
    }
    // Slices whose entry lists `source`.
    static std::vector<size_t> reached(const TopBottomSources& list, uint64_t source)
    {
        // A source listed twice in one entry gives its slice twice here, so the comparisons below
        // also catch duplicates.
        std::vector<size_t> out;
        for (size_t j = 0; j < list.size(); ++j)
            for (uint64_t k : list[j])
                if (k == source)
                    out.push_back(j);
        return out;
    }
};

TEST(TopBottomLayers, SourcesReachThroughTheThickness)
{
    InterfaceFixture f(14);
    pushRegion(*f.s.topBedSupports[10], {square(0, 0, 1000)});
    pushRegion(*f.s.bottomBedSupports[5], {square(0, 0, 1000)});
    f.s.bottomBedSupports[5]->isBoundary = true;
    pushRegion(*f.s.topObjectSupports[0], {square(0, 0, 1000)}); // slice 0: never propagates
    pushRegion(*f.s.topObjectSupports[13], {square(0, 0, 1000)}); // the last slice
    pushRegion(*f.s.bottomObjectSupports[8], {square(0, 0, 1000)}); // no isBoundary
    f.sources();
    // Going down, the slice in which the thickness ends is included: 9, 8 and 7 make 0.6 mm for
    // 0.5 mm.
    EXPECT_EQ(InterfaceFixture::reached(f.topBed, 10), (std::vector<size_t>{7, 8, 9}));
    // Going up, it is left out: 6 and 7 make 0.4 mm, and slice 8 would pass 0.5 mm.
    EXPECT_EQ(InterfaceFixture::reached(f.bottomBed, 5), (std::vector<size_t>{6, 7}));
    EXPECT_TRUE(InterfaceFixture::reached(f.topObject, 0).empty());
    // from the slice's own top the walk consumes one slice more
    EXPECT_EQ(InterfaceFixture::reached(f.topObject, 13), (std::vector<size_t>{9, 10, 11, 12}));
    // A bottom region spreads only from a record marked as boundary, unlike the top regions above,
    // which carry no mark.
    EXPECT_TRUE(InterfaceFixture::reached(f.bottomObject, 8).empty());
}

TEST(TopBottomLayers, ZeroThicknessAddsNothing)
{
    InterfaceFixture f(8);
    f.s.topBedThickness = 0.0;
    f.s.bottomBedThickness = 0.0;
    pushRegion(*f.s.topBedSupports[4], {square(0, 0, 1000)});
    // Without thickness no slice may list a source, not even the direct neighbour.
    pushRegion(*f.s.bottomBedSupports[2], {square(0, 0, 1000)});
    f.s.bottomBedSupports[2]->isBoundary = true;
    f.sources();
    for (const auto& entry : f.topBed)
        EXPECT_TRUE(entry.empty());
    for (const auto& entry : f.bottomBed)
        EXPECT_TRUE(entry.empty());
}

// The merge on 1 and 4 threads: regions per kind.
std::vector<std::vector<ClipperLib::Paths>> mergeOn(int threads, bool variant)
{
    // The thread count is left changed; the calling test saves and restores it.
    omp_set_num_threads(threads);
    InterfaceFixture f(20);
    for (size_t k = 0; k < 20; ++k) {
        // Pillars cover all the smaller squares on each slice. The kinds below repeat with
        // different periods so that they meet in varying combinations; slice 9, for one, has bed
        // top, object top and object bottom.
        pushRegion(*f.s.pillarBedSupports[k], {square(-5000, -5000, 20000)});
        pushRegion(*f.s.pillarObjectSupports[k], {square(-5000, -5000, 20000)});
        if (k % 3 == 0)
            pushRegion(*f.s.topBedSupports[k], {square(ClipperLib::cInt(k) * 100, 0, 3000)});
        if (k % 4 == 1)
            pushRegion(*f.s.topObjectSupports[k], {square(2000, ClipperLib::cInt(k) * 50, 2500)});
        if (k % 5 == 2) {
            pushRegion(*f.s.bottomBedSupports[k], {square(4000, 4000, 2000 + 100 * ClipperLib::cInt(k))});
            f.s.bottomBedSupports[k]->isBoundary = true;
            f.s.bottomBedSupports[k]->airGapRegions.push_back({square(0, 0, 800)});
        }
        if (k % 6 == 3) {
            pushRegion(*f.s.bottomObjectSupports[k], {square(1000, 1000, 1500)});
            f.s.bottomObjectSupports[k]->isBoundary = true;
        }
    }
    if (variant)
        generateTopBottom_indexesDebug(f.s, f.t.table);
    else
        generateTopBottom_indexes(f.s, f.t.table);
    // Flattens the kinds into one list with one region per element, in kindLists() order and then
    // by slice, which is enough for an equality check.
    std::vector<std::vector<ClipperLib::Paths>> out;
    for (std::vector<SupportSlices*>* list : f.s.kindLists())
        for (const ClipperLib::Paths& region : regionsOf(*list))
            out.push_back({region});
    return {out.begin(), out.end()};
}

TEST(TopBottomLayers, MergeIsTheSameOnAnyThreadCount)
{
    const int before = omp_get_max_threads();
    // Each variant is compared with itself on another thread count; the two variants are not
    // compared with each other.
    for (bool variant : {false, true}) {
        const auto one = mergeOn(1, variant);
        const auto four = mergeOn(4, variant);
        EXPECT_EQ(one, four) << variant;
    }
    omp_set_num_threads(before);
}

TEST(TopBottomLayers, RegionsRepeatAndObjectWinsOverBed)
{
    InterfaceFixture f(14);
    // The bed square spans x from 0 to 4000 and the object square from 2000 to 6000. They share
    // 2000 to 4000, which goes to the object, so the bed keeps a 2000 by 4000 strip.
    pushRegion(*f.s.topBedSupports[10], {square(0, 0, 4000)});
    pushRegion(*f.s.topObjectSupports[10], {square(2000, 0, 4000)});
    // Empty sets give the merge something to write into on the slices the thickness reaches.
    for (size_t k : {7u, 8u, 9u}) {
        pushRegion(*f.s.topBedSupports[k], {});
        pushRegion(*f.s.topObjectSupports[k], {});
    }
    // slice 6 has no polygon set: the merged region is dropped there
    captureLog();
    generateTopBottom_indexes(f.s, f.t.table);
    const std::string log = capturedLog();
    EXPECT_EQ(log.rfind("Time for: generateTopBottom_indexes", 0), 0u) << log;
    for (size_t k : {7u, 8u, 9u, 10u}) {
        // the bed keeps only what the object does not cover
        EXPECT_NEAR(std::fabs(pathsArea(regionOf(*f.s.topBedSupports[k]))), 2000.0 * 4000.0, 1e-6)
            << k;
        // The area alone would not tell which half is left; the right bound of 2000 shows that it
        // is the one outside the object square.
        EXPECT_EQ(boundsOf(regionOf(*f.s.topBedSupports[k])).right, 2000);
        EXPECT_NEAR(std::fabs(pathsArea(regionOf(*f.s.topObjectSupports[k]))), 4000.0 * 4000.0,
                    1e-6);
    }
    EXPECT_TRUE(f.s.topBedSupports[6]->support.empty());
}

TEST(TopBottomLayers, EmptyTableStillTimes)
{
    SupportTable t;
    // No records are allocated, so the merge must cope with empty kind lists and still log its
    // timing line.
    SupportSettings s;
    captureLog();
    generateTopBottom_indexes(s, t.table);
    EXPECT_EQ(capturedLog().rfind("Time for: generateTopBottom_indexes", 0),
              0u);
}

} // namespace
