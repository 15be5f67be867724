/*
 * Exercises the record of one slice: its starting state, the releases that empty it part by part,
 * and the freeing of all it owns. It then follows support polygons from their sets to a grown
 * outline, first on a single SupportSlices and then through Slicer::outlineSupports, which works
 * on slices the tests put into job.slices by hand. In that step an outline replaces the sets it
 * was made from, so the tests look at both sides. The last two tests cover the number of working
 * layers and the text made from program arguments.
 */
#include <gtest/gtest.h>

#include "support/Borrowed.h"
#include "support/LiveAllocations.h"

#include <cmath>
#include <iterator>
#include <utility>

#include "slicing/JobSteps.h"
#include "slicing/SliceInfillData.h"
#include "slicing/SliceLayer.h"
#include "slicing/Slicer.h"
#include "slicing/SupportConfiguration.h"
#include "slicing/supports/SupportSlices.h"
#include "slicing/WorkingLayers.h"
#include "tests/slicing/JobFixtures.h"

using namespace jobfixtures;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

namespace {

// The corners run counter-clockwise with Y up, which Clipper counts as a positive area.
Path square(int64_t x0, int64_t y0, int64_t size)
{
    return {IntPoint(x0, y0), IntPoint(x0 + size, y0), IntPoint(x0 + size, y0 + size),
            IntPoint(x0, y0 + size)};
}

// Clipper's areas are signed, so a hole, which runs the other way round, is subtracted from the
// sum.
double totalArea(const Paths& paths)
{
    double a = 0;
    for (const Path& p : paths)
        a += ClipperLib::Area(p);
    return a;
}

} // namespace

TEST(SliceLayer, NewRecordIsEmpty)
{
    // A new record is not all zeros: layerIndex starts at -1, two widths of 400 are preset and the
    // union of the contours is switched on.
    SliceLayer s;
    EXPECT_EQ(s.zHeight, 0.0);
    EXPECT_EQ(s.accZHeight, 0.0);
    EXPECT_EQ(s.insertedByMerger, 0);
    EXPECT_EQ(s.airGap, 0);
    EXPECT_EQ(s.configuration, nullptr);
    EXPECT_EQ(s.infillData, nullptr);
    EXPECT_EQ(s.bedSupports, nullptr);
    EXPECT_EQ(s.objectSupports3, nullptr);
    EXPECT_TRUE(s.segmentTables.empty());
    EXPECT_TRUE(s.travelOrder.children.empty());
    EXPECT_EQ(s.travelOrder.layerIndex, -1);
    EXPECT_EQ(s.islands.extrusionWidths, (std::vector<int32_t>{400, 400}));
    EXPECT_TRUE(s.contours.performPolygonsUnion);
}

TEST(SliceLayer, ReleasesEmptyTheirPartAndKeepTheRecordUsable)
{
    SliceLayer s;
    // Tables and lines are handed over as raw pointers and the test never deletes them; from here
    // on they are the record's to free.
    s.segmentTables.push_back(new SegmentTable());
    s.segmentTables.push_back(new SegmentTable());
    s.segmentTables[0]->push_back(new Line2D(0, 0, 10, 10, 3));
    s.segmentTables[1]->push_back(new Line2D(1, 1, 2, 2, 4));
    s.contours.closedPolygons.push_back(square(0, 0, 10));
    s.contours.openPolygons.push_back(square(0, 0, 5));
    s.islands.insets.resize(2);
    s.islands.outerInsetLine.push_back(square(1, 1, 8));
    s.infillData = new SliceInfillData();

    s.releaseSegments();
    EXPECT_TRUE(s.segmentTables.empty());
    s.releaseContourLists();
    EXPECT_TRUE(s.contours.closedPolygons.empty());
    EXPECT_TRUE(s.contours.openPolygons.empty());
    s.releaseIslands();
    EXPECT_TRUE(s.islands.insets.empty());
    EXPECT_TRUE(s.islands.outerInsetLine.empty());
    s.releaseInfillData();
    // The pointer has to be null after the release, because both a second release and the
    // destructor still run on this record and would otherwise free the same data twice.
    EXPECT_EQ(s.infillData, nullptr);
    // a second release finds nothing left
    s.releaseSegments();
    s.releaseInfillData();
}

TEST(SliceLayer, DestructionFreesOwnedRecords)
{
    // everything the record owns goes with it (the sanitizer's leak check sees the same)
    auto build = [] {
        auto* s = new SliceLayer();
        s->segmentTables.push_back(new SegmentTable());
        s->segmentTables[0]->push_back(new Line2D(0, 0, 1, 1, 0));
        s->infillData = new SliceInfillData();
        // Bed and object supports are spread over differently numbered slots, so a destructor that
        // forgot one of these would leave a record behind.
        s->bedSupports = new SupportSlices();
        s->objectSupports = new SupportSlices();
        s->bedSupports3 = new SupportSlices();
        s->objectSupports2 = new SupportSlices();
        // One item hangs below another, so the freeing has to go down the whole travel tree and
        // not stop at its first level.
        s->travelOrder.children.push_back(new TravelOrderItem());
        s->travelOrder.children[0]->children.push_back(new TravelOrderItem());
        return s;
    };
    // a first one sets up what the libraries keep for the process (TBB's allocator)
    delete build();
    const int64_t before = liveallocations::count();
    SliceLayer* s = build();
    EXPECT_GT(liveallocations::count(), before + 8);
    delete s;
    // An exact match with the count taken before the build means that nothing from it stayed
    // behind. It is asserted only where the counter reports itself available.
    if (liveallocations::available()) {
        EXPECT_EQ(liveallocations::count(), before);
    }
}

TEST(SupportSlices, OutlineIsTheUnionGrownByTheWidth)
{
    SupportSlices r;
    r.support.resize(2);
    r.support[0].paths.push_back(square(0, 0, 10000));
    r.support[1].paths.push_back(square(5000, 0, 10000)); // overlaps the first
    r.computeOutline(400);

    // The two squares overlap from x = 5000 to 10000, so they must merge into one path; growing
    // each on its own would leave two.
    ASSERT_EQ(r.outline.size(), 1u);
    ClipperLib::IntRect bounds;
    {
        ClipperLib::Clipper c;
        c.AddPaths(r.outline, ClipperLib::ptSubject, true);
        bounds = c.GetBounds();
    }
    // The union spans 0 to 15000 by 0 to 10000, and 400 is added on each side. Clipper's top is
    // the smallest Y, hence -400 there and 10400 at the bottom.
    EXPECT_EQ(bounds.left, -400);
    EXPECT_EQ(bounds.right, 15400);
    EXPECT_EQ(bounds.top, -400);
    EXPECT_EQ(bounds.bottom, 10400);
    // round corners: between the square grown with miters and the bare union
    const double area = totalArea(r.outline);
    // The lower bound is the union plus a 400 wide strip along its four sides, 170,000,000 without
    // corners. Mitred corners would add four squares of 400, giving 170,640,000; round ones add
    // about 503,000 and land in between.
    EXPECT_GT(area, 15000.0 * 10000.0 + 2 * 400.0 * 25000.0);
    EXPECT_LT(area, 15800.0 * 10800.0);
}

// Once the sets have been used up, another call must not wipe the outline made from them, so empty
// input leaves the old outline in place instead of clearing it.
TEST(SupportSlices, WithoutPolygonSetsTheOutlineStays)
{
    SupportSlices r;
    r.outline.push_back(square(0, 0, 7));
    r.computeOutline(400);
    ASSERT_EQ(r.outline.size(), 1u);
    EXPECT_EQ(r.outline[0], square(0, 0, 7));
}

// The first three flags are the support settings, the last two say which kind should end up
// outlined. generate is the master switch: with it off, the bed and object flags have no effect.
struct OutlineCase {
    bool generate, bed, object;
    bool bedOutlined, objectOutlined;
};

class OutlineSupportsTest : public testing::TestWithParam<OutlineCase> {};

TEST_P(OutlineSupportsTest, OnlyEnabledKindsAreOutlined)
{
    const OutlineCase& c = GetParam();
    ProjectBuilder b;
    SupportConfiguration support;
    support.GenerateSupports = c.generate;
    support.GenerateBedSupports = c.bed;
    support.GenerateObjectSupports = c.object;
    SlicerConfiguration* range = b.range(0, 10, 0.2);
    range->support = borrowed(support);
    ProjectBuilder::instance(b.mesh(b.box(10)), {range});
    Slicer job;
    b.launch(job);
    // The job is not run here, so the table and its single slice are set up by hand before the
    // step is called.
    job.slices.resize(1);
    SliceLayer* s = job.makeSlice();
    job.slices[0].push_back(s);
    // The bed sets go into the second bed slot and the object sets into the first object slot, so
    // the step has to look beyond one slot of each kind.
    s->bedSupports2 = new SupportSlices();
    s->bedSupports2->support.resize(1);
    s->bedSupports2->support[0].paths.push_back(square(0, 0, 1000));
    s->objectSupports = new SupportSlices();
    s->objectSupports->support.resize(1);
    s->objectSupports->support[0].paths.push_back(square(0, 0, 1000));
    s->objectSupports->infill.paths.push_back(square(0, 0, 500));

    job.outlineSupports();

    // the infill stays for the travel planning
    EXPECT_EQ(s->objectSupports->infill.paths.size(), 1u);

    // Sets and outline change together: an outlined record has lost its sets and gained an
    // outline, a disabled one keeps its sets and has no outline.
    EXPECT_EQ(s->bedSupports2->support.empty(), c.bedOutlined);
    EXPECT_EQ(!s->bedSupports2->outline.empty(), c.bedOutlined);
    EXPECT_EQ(s->objectSupports->support.empty(), c.objectOutlined);
    EXPECT_EQ(!s->objectSupports->outline.empty(), c.objectOutlined);
}

const OutlineCase kOutlineCases[] = {
    {true, true, true, true, true},     // both kinds
    {true, true, false, true, false},   // bed only
    {true, false, true, false, true},   // object only
    {false, true, true, false, false},  // supports off: nothing changes
};

INSTANTIATE_TEST_SUITE_P(Kinds, OutlineSupportsTest, testing::ValuesIn(kOutlineCases));

// Neighbouring slices repeat, change, drop and regain their sets, so an outline carried over from
// the wrong slice or the wrong kind of support would show up as a difference.
TEST(OutlineSupports, SlicesWithTheSameSetsAsBelowGetTheOutlineOfTheirOwnSets)
{
    ProjectBuilder b;
    SupportConfiguration support;
    support.GenerateSupports = support.GenerateBedSupports = support.GenerateObjectSupports = true;
    SlicerConfiguration* range = b.range(0, 10, 0.2);
    range->support = borrowed(support);
    ProjectBuilder::instance(b.mesh(b.box(10)), {range});
    Slicer job;
    b.launch(job);
    job.slices.resize(1);
    // the slices from the bed up: the bed record's sets, then the object record's
    // (empty: none on that slice)
    struct Row {
        const char* what;
        ClipperLib::Paths bed, object;
    };
    const ClipperLib::Paths column = {square(0, 0, 1000)};
    const ClipperLib::Paths wider = {square(0, 0, 1200)};
    const ClipperLib::Paths two = {square(0, 0, 1000), square(3000, 0, 1000)};
    // The order matters. The column comes back after a slice without bed support, and in the last
    // row the object record has the two columns that the bed record had one slice below.
    const Row rows[] = {
        {"a column", column, {}},
        {"the same column", column, {}},
        {"the column again, an object support beside it", column, column},
        {"a wider column", wider, column},
        {"no bed support", {}, column},
        {"the column after a slice without", column, {}},
        {"two columns", two, {}},
        {"one of them", column, two},
    };
    for (const Row& row : rows) {
        SliceLayer* s = job.makeSlice();
        job.slices[0].push_back(s);
        // Each pair holds the address of the record's pointer, so assigning through slot fills the
        // slice itself. With empty sets the pointer is left as makeSlice set it.
        for (auto [slot, sets] : {std::pair{&s->bedSupports, &row.bed},
                                  std::pair{&s->objectSupports, &row.object}})
            if (!sets->empty()) {
                *slot = new SupportSlices();
                (*slot)->support.resize(1);
                (*slot)->support[0].paths = *sets;
            }
    }

    job.outlineSupports();

    for (size_t k = 0; k < std::size(rows); ++k) {
        SCOPED_TRACE(rows[k].what);
        const SliceLayer& s = *job.slices[0][k];
        for (auto [record, sets] : {std::pair{s.bedSupports, &rows[k].bed},
                                    std::pair{s.objectSupports, &rows[k].object}}) {
            if (sets->empty())
                continue;
            ASSERT_NE(record, nullptr);
            SupportSlices fresh;
            fresh.support.resize(1);
            fresh.support[0].paths = *sets;
            // The expected outline is computed alone, with no slice below it. The width has to
            // equal the one outlineSupports takes for this range, as the paths are compared point
            // by point, order included.
            fresh.computeOutline(400);
            EXPECT_EQ(record->outline, fresh.outline);
            EXPECT_TRUE(record->support.empty());
        }
    }
}

TEST(WorkingLayers, CountsNeverGoNegative)
{
    struct Row {
        int32_t slices, additional, extra;
        size_t count;
    };
    // The expected count is the sum of the three numbers, or 0 when that sum is negative: 3 + 2 +
    // 0 gives 5, and -1 - 1 + 1 gives 0.
    const Row rows[] = {
        {-1, -1, 0, 0},  // skirt and brim defaults
        {-1, -1, 1, 0},  // raft defaults with its extra layer
        {1, 0, 1, 2},    // one raft layer and the extra one
        {3, 2, 0, 5},
        {INT32_MIN, INT32_MIN, 0, 0}, // must not wrap round
        {INT32_MAX, INT32_MIN, 0, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(WorkingLayers::count(r.slices, r.additional, r.extra), r.count)
            << r.slices << " " << r.additional << " " << r.extra;

    WorkingLayers defaults(-1, -1);
    EXPECT_TRUE(defaults.layers.empty());
    WorkingLayers three(2, 1);
    // The size is asserted first because the next line indexes the third layer, which must be a
    // real object and not just an empty place in the list.
    ASSERT_EQ(three.layers.size(), 3u);
    EXPECT_NE(three.layers[2], nullptr);
}

TEST(RunTimeReport, ArgumentsText)
{
    // The heading and the closing newline are written even without arguments, and a null array is
    // accepted when the count is 0.
    EXPECT_EQ(argumentsText(0, nullptr), "Arguments:\n\n");
    const char* two[] = {"a", "b"};
    EXPECT_EQ(argumentsText(2, two), "Arguments:\na b \n");
    // A null entry ends the text on the spot: neither "c" nor the closing newline follows,
    // although the count says 3.
    const char* broken[] = {"a", nullptr, "c"};
    EXPECT_EQ(argumentsText(3, broken), "Arguments:\na ");
}

