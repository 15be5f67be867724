/*
 * Checks how supports picked by hand, held as pillars in grid cells, become regions on each slice.
 * Grids are built by hand with known 4000 micrometre squares, so each expected area can be worked
 * out on paper. The first tests query and merge the selected squares directly. The later ones fill
 * a slice table and support settings, run a whole pass over them and measure the areas left in the
 * settings. Heights in pillars are micrometres, while slice heights in the table are millimetres
 * and are multiplied by 1000 before they are compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "slicing/supports/FaceSupports.h"
#include "slicing/supports/SupportFixtures.h"
#include "slicing/supports/SupportGeneration.h"
#include "slicing/supports/SupportPolygons.h"
#include "slicing/supports/SupportUtilities.h"
#include "support/LogCapture.h"

namespace {

// Whether a pillar counts as bed or object follows from startZ alone: exactly 0 is bed, and even a
// start of 1 makes an object pillar.
SupportPillar pillar(int64_t startZ, int64_t endZ, bool enabled = true)
{
    SupportPillar p;
    p.startZ = startZ;
    p.endZ = endZ;
    p.onBed = startZ == 0;
    p.enabled = enabled;
    return p;
}

// A grid of 4000 micrometre cells from (0, 0), rows x columns, no pillars.
FaceSupports emptyGrid(size_t rows, size_t columns)
{
    FaceSupports g;
    g.init(4000, 4000, 45.0, 0, 4000, 4000, 1000000);
    // The rows must exist before cells are pushed into them. Tests then address a cell as
    // grid[row][column], with x growing by column and y by row.
    g.grid.resize(rows);
    for (size_t r = 0; r < rows; ++r)
        for (size_t c = 0; c < columns; ++c) {
            SupportGridCell cell;
            cell.xMin = int64_t(c) * 4000;
            cell.yMin = int64_t(r) * 4000;
            // Neighbouring cells share an edge: column 0 ends at 4000 where column 1 begins, so
            // their selected squares can merge into one path.
            cell.xMax = cell.xMin + 4000;
            cell.yMax = cell.yMin + 4000;
            g.grid[r].push_back(cell);
        }
    return g;
}

// One grid serves all rows, and each row picks a query and a height range. At 4000 to 4200 the bed
// pillars of the first two cells give 8000 by 4000 as one path. At 6000 to 6200 only the object
// pillars of columns 0 and 2 remain, and the empty square between them keeps two paths.
TEST(ManualSelection, RegionsByPillarKind)
{
    FaceSupports g = emptyGrid(2, 3);
    g.grid[0][0].pillars = {pillar(0, 5000), pillar(3000, 8000)}; // bed and object
    g.grid[0][1].pillars = {pillar(0, 5000)};                     // neighbour of [0][0]
    g.grid[1][2].pillars = {pillar(0, 9000, false)};              // switched off
    g.grid[0][2].pillars = {pillar(6000, 9000)};                  // object, starts higher

    struct Row {
        const char* name;
        // The queries share one signature, so a row can name the function it tests and the loop
        // needs no branches.
        ClipperLib::Paths (*region)(const FaceSupports&, int64_t, int64_t, int64_t);
        int64_t zFrom, zTo;
        size_t paths;
        double area; // square micrometres
    };
    const Row rows[] = {
        {"AllAtOneHeight", selectedRegion, 4000, 4200, 1, 8000.0 * 4000},
        {"BedOnly", selectedBedRegion, 4000, 4200, 1, 8000.0 * 4000},
        {"ObjectOnly", selectedObjectRegion, 4000, 4200, 1, 4000.0 * 4000},
        {"AllHigher", selectedRegion, 6000, 6200, 2, 8000.0 * 4000}, // two apart
        {"ObjectFromStart", selectedObjectRegionFrom, 4000, 4200, 0, 0.0},
        {"ObjectFromStartAtItsBase", selectedObjectRegionFrom, 6000, 6200, 1, 4000.0 * 4000},
        {"BelowEverything", selectedRegion, -500, -100, 0, 0.0},
        {"AboveEverything", selectedRegion, 9001, 9200, 0, 0.0},
        // a pillar touching the range at either end is taken
        {"TouchingTheTop", selectedBedRegion, 5000, 5200, 1, 8000.0 * 4000},
        {"TouchingTheBottom", selectedObjectRegion, 2800, 3000, 1, 4000.0 * 4000},
    };
    for (const Row& r : rows) {
        const ClipperLib::Paths region = r.region(g, r.zFrom, r.zTo, 5);
        EXPECT_EQ(region.size(), r.paths) << r.name;
        // The sign of a path's area depends on its winding direction, so only the magnitude is
        // compared.
        EXPECT_NEAR(std::fabs(pathsArea(region)), r.area, 1.0) << r.name;
    }
    // the bed and object pillars of one cell: one square
    FaceSupports one = emptyGrid(1, 1);
    // A start of 1 puts an object pillar beside the bed pillar in the same cell. Their squares
    // coincide, so the union must count the area once, not twice.
    one.grid[0][0].pillars = {pillar(0, 5000), pillar(1, 5000)};
    const ClipperLib::Paths both = selectedRegion(one, 100, 200, 5);
    ASSERT_EQ(both.size(), 1u);
    EXPECT_NEAR(std::fabs(pathsArea(both)), 4000.0 * 4000, 1.0);
}

TEST(ManualSelection, MergedSquaresAreOneRegion)
{
    // squares touching only at a corner fuse too after the closing
    const ClipperLib::Paths squares = {square(0, 0, 4000), square(4000, 0, 4000),
                                       square(8000, 4000, 4000)};
    const ClipperLib::Paths merged = mergeCellSquares(squares, 5);
    EXPECT_EQ(merged.size(), 1u);
    // The tolerance is wider than the 1.0 used elsewhere because closing the corner contact at
    // (8000, 4000) may add a sliver to the three squares.
    EXPECT_NEAR(std::fabs(pathsArea(merged)), 3 * 4000.0 * 4000, 200.0);
    EXPECT_TRUE(mergeCellSquares({}, 5).empty());
}

// n slices of 0.2 mm, each outline the square 0..side.
void addSlices(SupportTable& t, size_t n, ClipperLib::cInt side)
{
    for (size_t k = 0; k < n; ++k)
        t.add(0.2, {square(0, 0, side)});
}

// Each pass gets a null grid and must log its own name and leave existing supports alone.
TEST(ManualSelection, NoGridReportedByEveryPass)
{
    struct Row {
        const char* name;
        void (*pass)(SupportSettings&, SupportSliceTable&, FaceSupports*);
    };
    const Row rows[] = {{"GenerateUserSelection", GenerateUserSelection},
                        {"FilterSupports", FilterSupports},
                        {"cleanupCustomObjects", cleanupCustomObjects},
                        {"GenerateFullUserSelection", GenerateFullUserSelection}};
    for (const Row& r : rows) {
        SupportTable t;
        addSlices(t, 4, 4000);
        SupportSettings s;
        s.generateBedSupports = true;
        allocateSupportSlices(s, 4);
        // A known region is placed on slice 2 beforehand, so a pass that cleared or clipped it
        // despite the missing grid would be noticed.
        pushRegion(*s.pillarBedSupports[2], {square(0, 0, 1000)});
        // Capturing starts after the setup, because the text is compared in full and any earlier
        // message would break the match.
        LogCapture capture;
        r.pass(s, t.table, nullptr);
        const std::string log = capture.text();
        EXPECT_EQ(log, std::string(r.name) + " manualSupports is NULL \n") << r.name;
        EXPECT_EQ(regionOf(*s.pillarBedSupports[2]), ClipperLib::Paths{square(0, 0, 1000)})
            << r.name;
    }
}

// The enabled pillar's square spans x 4000 to 8000. The 8000 outline covers it completely, while
// the 2000 outline does not touch it, so the result is either nothing or the full square. The
// disabled pillar's cell starts at x 8000, outside both outlines, so counting it by mistake would
// show up on the low slices.
TEST(ManualSelection, GenerateUserSelectionFromThePillars)
{
    SupportTable t;
    // slices 0..9 of 0.2 mm; the outline is small above slice 5
    for (size_t k = 0; k < 10; ++k)
        t.add(0.2, {square(0, 0, k >= 5 ? 2000 : 8000)});
    FaceSupports g = emptyGrid(1, 3);
    g.grid[0][1].pillars = {pillar(0, 1500)};    // reaches slices 0..6 (zFrom up to 1400)
    g.grid[0][2].pillars = {pillar(0, 900, false)}; // off
    SupportSettings s;
    GenerateUserSelection(s, t.table, &g);
    ASSERT_EQ(s.overhangSlices.size(), 10u);
    for (size_t l = 0; l < 9; ++l) {
        // The height is read from the table, not written as a constant, so the expectation follows
        // the table's own accumulated value and its truncation to whole micrometres.
        const int64_t zFrom = int64_t(t.table[l]->accZHeight * 1000.0);
        const bool reached = zFrom <= 1500;
        // the selected square minus the outline of the slice above
        const bool expected = reached && l + 1 >= 5;
        ASSERT_EQ(!s.overhangSlices[l].support.empty(), expected) << l;
        if (expected) {
            ASSERT_EQ(s.overhangSlices[l].support.size(), 1u);
            EXPECT_NEAR(std::fabs(pathsArea(regionOf(s.overhangSlices[l]))), 4000.0 * 4000, 1.0)
                << l;
        }
    }
    // The last slice has no outline above it to subtract, so the loop stops before it and it is
    // checked separately.
    EXPECT_TRUE(s.overhangSlices[9].support.empty());
}

// Every list starts with the same 12000 square on every slice, so the area left tells what
// happened: 144,000,000 means untouched, 16,000,000 means clipped to the one selected cell, and 0
// means clipped where the pillar does not reach.
TEST(ManualSelection, FilterAndCleanupClipToTheSelection)
{
    const ClipperLib::Paths wide = {square(0, 0, 12000)};
    FaceSupports g = emptyGrid(1, 3);
    g.grid[0][0].pillars = {pillar(0, 700)}; // reaches slices 0..3 (zFrom 200..800)

    // which kinds each pass clips, and whether the lowest slice is clipped
    struct Row {
        const char* name;
        bool cleanup;
        bool bed, object;
    };
    const Row rows[] = {{"FilterBothSides", false, true, true},
                        {"FilterBedSide", false, true, false},
                        {"FilterObjectSide", false, false, true},
                        {"Cleanup", true, true, true}};
    for (const Row& r : rows) {
        SupportTable t;
        addSlices(t, 6, 12000);
        SupportSettings s;
        s.generateBedSupports = r.bed;
        s.generateObjectSupports = r.object;
        allocateSupportSlices(s, 6);
        for (auto* kind : s.kindLists())
            for (SupportSlices* record : *kind)
                pushRegion(*record, wide);
        if (r.cleanup)
            cleanupCustomObjects(s, t.table, &g);
        else
            FilterSupports(s, t.table, &g);
        struct Kind {
            std::vector<SupportSlices*>* list;
            bool bed;
            bool bottomBed;
        };
        const Kind kinds[] = {{&s.bottomBedSupports, true, true},
                              {&s.topBedSupports, true, false},
                              {&s.pillarBedSupports, true, false},
                              {&s.bottomObjectSupports, false, false},
                              {&s.topObjectSupports, false, false},
                              {&s.pillarObjectSupports, false, false}};
        for (const Kind& k : kinds)
            for (size_t i = 0; i < 6; ++i) {
                // The filter clips by the bed and object switches on all slices, the lowest
                // included. Cleanup ignores that split: it spares the bottom bed list entirely and
                // slice 0 of the other lists. With only the bed switch on, for example, the three
                // object lists must keep 144,000,000 throughout.
                const bool clipped = r.cleanup ? (!k.bottomBed && i >= 1)
                                               : (k.bed ? r.bed : r.object);
                const double zFrom = t.table[i]->accZHeight * 1000.0;
                const double expected = !clipped ? 12000.0 * 12000
                                                 : (zFrom <= 700.0 ? 4000.0 * 4000 : 0.0);
                EXPECT_NEAR(std::fabs(pathsArea(regionOf(*(*k.list)[i]))), expected, 1.0)
                    << r.name << " slice " << i;
            }
    }
}

// The bed pillar's cell spans x 8000 to 12000, beside the block but beneath the shelf, so it
// stands on free ground with something to hold up. The object pillar's cell lies over the block.
TEST(ManualSelection, FullUserSelectionSplitsTheKinds)
{
    SupportTable t;
    // a block 0..8000 on slices 0..11 and a shelf 0..16000 from slice 12 on
    for (size_t k = 0; k < 20; ++k)
        t.add(0.2, {rectangle(0, 0, k >= 12 ? 16000 : 8000, 8000)});
    FaceSupports g = emptyGrid(2, 4);
    g.grid[0][2].pillars = {pillar(0, 2500)};    // bed pillar under the shelf
    g.grid[0][0].pillars = {pillar(2600, 4000)}; // object pillar on the shelf
    SupportSettings s;
    s.generateBedSupports = true;
    s.generateObjectSupports = true;
    s.topBedAirGap = s.topObjectAirGap = s.bottomObjectAirGap = 0.0;
    captureLog();
    GenerateFullUserSelection(s, t.table, &g);
    const std::string log = capturedLog();
    EXPECT_NE(log.find("GenerateFullUserSelection"), std::string::npos);
    const size_t n = supportTableSize(t.table);
    ASSERT_EQ(s.topBedSupports.size(), n);
    // the bed pillar's square lies under the shelf of slice 5: a top there, a pillar lower
    double topArea = 0.0, pillarArea = 0.0;
    // Areas are summed over all slices, so these checks require that both kinds occur but do not
    // fix the slice on which they do.
    for (size_t i = 0; i < n; ++i) {
        if (hasRegion(s.topBedSupports[i]))
            topArea += std::fabs(pathsArea(regionOf(*s.topBedSupports[i])));
        if (hasRegion(s.pillarBedSupports[i]))
            pillarArea += std::fabs(pathsArea(regionOf(*s.pillarBedSupports[i])));
    }
    EXPECT_GT(topArea, 0.0);
    EXPECT_GT(pillarArea, 0.0);
    // no pillar keeps what a top or bottom of its slice holds
    for (size_t i = 0; i < n; ++i) {
        // Each pillar list is paired with the top and bottom lists of both bed and object. The two
        // pillar lists are not compared with each other. The pairs hold only pointers, so the
        // lists in the settings are read directly.
        for (auto [pillarKind, others] :
             {std::make_pair(&s.pillarBedSupports,
                             std::vector<std::vector<SupportSlices*>*>{
                                 &s.topBedSupports, &s.bottomBedSupports,
                                 &s.topObjectSupports, &s.bottomObjectSupports}),
              std::make_pair(&s.pillarObjectSupports,
                             std::vector<std::vector<SupportSlices*>*>{
                                 &s.topObjectSupports, &s.bottomObjectSupports,
                                 &s.topBedSupports, &s.bottomBedSupports})}) {
            const SupportSlices* p = (*pillarKind)[i];
            if (!hasRegion(p))
                continue;
            for (auto* other : others) {
                const SupportSlices* o = (*other)[i];
                if (!hasRegion(o))
                    continue;
                const ClipperLib::Paths common =
                    supportpolygons::intersection(regionOf(*p), regionOf(*o));
                // Regions may share an edge, which has no area. The limit of 1.0 accepts that and
                // rounding, but not a real overlap.
                EXPECT_LT(std::fabs(pathsArea(common)), 1.0) << "slice " << i;
            }
        }
    }
}

} // namespace
