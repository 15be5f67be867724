// Skirt, brim and raft generators over hand-made working layers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/PathHelpers.h"
#include "slicing/SliceLayer.h"
#include "slicing/infill/InfillBase2D.h"
#include "slicing/supports/BrimGenerator.h"
#include "slicing/supports/LayerOutline.h"
#include "slicing/supports/RaftGenerator.h"
#include "slicing/supports/SkirtGenerator.h"
#include "support/TestPaths.h"
#include "support/LogCapture.h"

namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

// The corners run so that ClipperLib::Area is positive. The closing edge is implied, and a
// reversed copy counts as a hole.
Path square(ClipperLib::cInt x, ClipperLib::cInt y, ClipperLib::cInt side)
{
    return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
}

// Working layers owned by the test; each entry gets the given outline.
struct Table {
    explicit Table(const std::vector<Paths>& outlines)
    {
        // An empty outline still makes a layer, which lets a test add a spare layer that
        // contributes nothing.
        for (const Paths& outline : outlines) {
            layers.push_back(new SliceLayer());
            layers.back()->contours.closedPolygons = outline;
        }
    }
    // The table holds raw pointers, so the layers live exactly as long as this object, and
    // generators must not use them afterwards.
    ~Table()
    {
        for (SliceLayer* layer : layers)
            delete layer;
    }
    ConcurrentTable<SliceLayer*> layers;
};

// PointInPolygon gives 1 inside, 0 outside and -1 on the edge, so a point on an edge does not
// count. One containing path is enough: a point within a hole is still reported as inside if the
// outer path surrounds it.
bool inside(const Paths& paths, const IntPoint& point)
{
    for (const Path& path : paths)
        if (ClipperLib::PointInPolygon(point, path) == 1)
            return true;
    return false;
}

// The sum is signed, so holes subtract from their outer path. Callers take the absolute value
// where the orientation is not under test.
double area(const Paths& paths)
{
    double sum = 0.0;
    for (const Path& path : paths)
        sum += ClipperLib::Area(path);
    return sum;
}

// The box comes from Clipper's own edge list, so the paths are added as closed subjects but no
// clipping is executed.
ClipperLib::IntRect bounds(const Paths& paths)
{
    ClipperLib::Clipper clipper;
    clipper.AddPaths(paths, ClipperLib::ptSubject, true);
    return clipper.GetBounds();
}

// Hands its region back as the infill.
class RegionPattern : public InfillBase2D {
public:
    // Returning the region untouched lets a test compare the infill directly with the outline it
    // was made from.
    Paths getInfill(const Paths& region, const SlicerProjectInstance*, int32_t) override
    {
        return region;
    }
    std::unique_ptr<InfillBase2D> clone() const override
    {
        return std::make_unique<RegionPattern>(*this);
    }
    void setAngle(double) override {}
};

// --- window ---

TEST(SkirtBrimRaftTest, OneLayerAskedAndMadeCarriesItsSkirt)
{
    Table table({{square(0, 0, 10000)}});
    SkirtGenerator skirt;
    skirt.slices = 1;
    skirt.additionalSlices = 0;
    skirt.perimeters = 1;
    skirt.run(table.layers);
    EXPECT_EQ(skirt.slices, 1);
    ASSERT_EQ(skirt.output.size(), 1u);
    ASSERT_EQ(skirt.output[0].paths.size(), 1u);
    // The point lies 5100 left of the square, so the ring must pass further out than that to
    // enclose it.
    EXPECT_TRUE(inside(skirt.output[0].paths, {-5100, 5000}));
}

TEST(SkirtBrimRaftTest, FormDefaultsKeepTheirSliceCounts)
{
    const Paths outline{square(0, 0, 10000)};
    Table skirtTable(std::vector<Paths>(3, outline)); // 1 + 2 layers made
    SkirtGenerator skirt;
    skirt.slices = 1;
    skirt.additionalSlices = 2;
    skirt.run(skirtTable.layers);
    // The run writes the slice count back: 1 asked with 2 additional ends as 2 here, and 1 with 5
    // ends as 5 for the brim below, whose output still has all 6 lists.
    EXPECT_EQ(skirt.slices, 2);

    Table brimTable(std::vector<Paths>(6, outline)); // 1 + 5 layers made
    BrimGenerator brim;
    brim.slices = 1;
    brim.additionalSlices = 5;
    brim.run2(brimTable.layers);
    EXPECT_EQ(brim.slices, 5);
    EXPECT_EQ(brim.output.size(), 6u); // every layer made has its list
}

TEST(SkirtBrimRaftTest, RaftTableWithALayerToSpareTakesExactlyTheCount)
{
    // the spare last layer lies far away: it must not widen the outline
    Table table({{square(0, 0, 20000)}, {square(0, 0, 20000)}, {square(100000, 0, 20000)}});
    RaftGenerator raft;
    raft.slices = 1;
    raft.additionalSlices = 1;
    raft.run(table.layers);
    EXPECT_EQ(raft.slices, 1);
    ASSERT_EQ(raft.outline.size(), 1u);
    // The first point is the centre of the spare square, which spans 100000 to 120000, the second
    // the centre of the square both other layers share.
    EXPECT_FALSE(inside(raft.outline, {110000, 10000}));
    EXPECT_TRUE(inside(raft.outline, {10000, 10000}));
}

// --- skirt ---

TEST(SkirtBrimRaftTest, SkirtLengthFilterKeepsALoopOfExactlyTheMinimum)
{
    Table table({{square(0, 0, 10000)}});
    SkirtGenerator probe;
    probe.slices = 1;
    probe.additionalSlices = 0;
    probe.perimeters = 1;
    probe.minimumLength = 0;
    probe.run(table.layers);
    ASSERT_EQ(probe.output[0].paths.size(), 1u);
    // The ring is measured on a run with the filter at 0, so the thresholds below hold whatever
    // the default distance and width are.
    const int64_t length = closedPathLength(probe.output[0].paths[0]);

    struct Case {
        int64_t minimumLength;
        size_t loops;
    };
    // The minimum is inclusive: a loop exactly as long stays, and one micrometre more drops it.
    // The record itself remains, only without paths.
    const Case cases[] = {{length, 1}, {length + 1, 0}, {length - 1, 1}};
    for (const Case& c : cases) {
        SkirtGenerator skirt;
        skirt.slices = 1;
        skirt.additionalSlices = 0;
        skirt.perimeters = 1;
        skirt.minimumLength = c.minimumLength;
        skirt.run(table.layers);
        ASSERT_EQ(skirt.output.size(), 1u);
        EXPECT_EQ(skirt.output[0].paths.size(), c.loops) << c.minimumLength;
    }
}

TEST(SkirtBrimRaftTest, SkirtRingsFollowTheCleanedBase)
{
    // a low bump, 100 micrometres out of one side: the clean-up at 400 takes it out
    const Path notched{{0, 0},     {4000, 0},      {5000, -100}, {6000, 0},
                       {10000, 0}, {10000, 10000}, {0, 10000}};
    Table table({{notched}});
    for (bool simplification : {true, false}) {
        SkirtGenerator skirt;
        skirt.slices = 1;
        skirt.additionalSlices = 0;
        skirt.perimeters = 3;
        skirt.distance = 1000;
        skirt.minimumLength = 0;
        skirt.simplification = simplification;
        skirt.run(table.layers);

        // The expected rings follow the same order of steps: grow by the distance, clean up, then
        // offset. Cleaning before the first growth or after the rings could give other points, and
        // the comparison is exact.
        Paths base = offsetMiter({notched}, 1000.0);
        if (simplification)
            ClipperLib::CleanPolygons(base, 400.0);
        ASSERT_EQ(skirt.output.size(), 1u);
        const Paths& loops = skirt.output[0].paths;
        ASSERT_EQ(loops.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            // Each ring is offset from the base itself: half a width for the first, then whole
            // widths of 400, giving 200, 600 and 1000.
            EXPECT_EQ(loops[i], offsetMiter(base, 200.0 + 400.0 * i)[0]) << i;
            // the bump survives only without the clean-up
            EXPECT_EQ(loops[i].size() > 4, !simplification) << i;
        }
    }
}

TEST(SkirtBrimRaftTest, OverlappingOutlinesOfOneLayerCancelUnderEvenOdd)
{
    // two 10 mm squares overlapping by 5 mm x 10 mm: the overlap drops out
    Table table({{square(0, 0, 10000), square(5000, 0, 10000)}, {square(0, 0, 1000)}});
    // The second argument is the number of layers to include. Each square loses the shared 5000 by
    // 10000 strip and keeps 5e7, so both together leave 1e8.
    const Paths first = footprintUnion(table.layers, 1);
    EXPECT_NEAR(std::abs(area(first)), 2 * 5000.0 * 10000.0, 1.0);
    EXPECT_FALSE(inside(first, {7500, 5000}));
    // the next layer's square lies in the first part and is united, not cancelled
    const Paths both = footprintUnion(table.layers, 2);
    // Were the small square cancelled as well, it would cut a corner out of the first part: this
    // point would lie outside and the area would fall by 1e6.
    EXPECT_TRUE(inside(both, {500, 500}));
    EXPECT_NEAR(std::abs(area(both)), 2 * 5000.0 * 10000.0, 1.0);
}

TEST(SkirtBrimRaftTest, SkirtRunsAppendAndEmptyInputsGiveAnEmptyRecord)
{
    Table table({{square(0, 0, 10000)}});
    SkirtGenerator skirt;
    skirt.slices = 1;
    skirt.additionalSlices = 0;
    skirt.run(table.layers);
    // The second run works with the slice count the first one wrote back, which is still 1 for a
    // lone layer, so both records must match.
    skirt.run(table.layers);
    ASSERT_EQ(skirt.output.size(), 2u);
    EXPECT_EQ(skirt.output[0].paths.size(), 3u);
    EXPECT_EQ(skirt.output[1].paths, skirt.output[0].paths);

    struct Case {
        const char* what;
        Paths outline;
        int32_t perimeters;
        int32_t distance;
    };
    // In the last case the distance of -6000 takes 12000 off a side of 10000, so no base is left
    // to put rings around.
    const Case cases[] = {
        {"empty footprint", {}, 3, 5000},
        {"no perimeters", {square(0, 0, 10000)}, 0, 5000},
        {"negative perimeters", {square(0, 0, 10000)}, -2, 5000},
        {"base outline shrunk away", {square(0, 0, 10000)}, 3, -6000},
    };
    for (const Case& c : cases) {
        // The layer exists even when its outline is empty, so the first case tests a missing
        // footprint and not a missing layer.
        Table one({c.outline});
        SkirtGenerator empty;
        empty.slices = 1;
        empty.additionalSlices = 0;
        empty.perimeters = c.perimeters;
        empty.distance = c.distance;
        empty.run(one.layers);
        ASSERT_EQ(empty.output.size(), 1u) << c.what;
        EXPECT_TRUE(empty.output[0].paths.empty()) << c.what;
    }
}

// --- brim ---

TEST(SkirtBrimRaftTest, BrimRingListsFollowTheCumulativeFootprint)
{
    // three squares side by side, one more on each layer
    Table table({{square(0, 0, 10000)},
                 {square(20000, 0, 10000)},
                 {square(40000, 0, 10000)}});
    BrimGenerator brim;
    brim.slices = 3;
    brim.additionalSlices = 0;
    brim.perimeters = 1;
    brim.run2(table.layers);
    ASSERT_EQ(brim.output.size(), 3u);
    const IntPoint centres[] = {{5000, 5000}, {25000, 5000}, {45000, 5000}};
    for (size_t k = 0; k < 3; ++k) {
        // The first index is the layer and the second the perimeter. The paths inside hold one
        // ring per separate square, since the gaps of 10000 keep the rings from merging.
        ASSERT_EQ(brim.output[k].size(), 1u) << k;
        const Paths& ring = brim.output[k][0].paths;
        EXPECT_EQ(ring.size(), k + 1) << k;
        // Layer k must enclose the squares of layers 0 to k: layer 1 has rings around the first
        // two centres but not the third.
        for (size_t c = 0; c < 3; ++c)
            EXPECT_EQ(inside(ring, centres[c]), c <= k) << k << " " << c;
    }
}

TEST(SkirtBrimRaftTest, BrimFootprintsAreUnitedOnlyWhereTheLayerLeavesSomethingOut)
{
    // layer 1 encloses layer 0; its outline carries a collinear point that any polygon
    // operation would take out
    const Path big{{-5000, -5000}, {5000, -5000}, {15000, -5000}, {15000, 15000}, {-5000, 15000}};
    const Path small = square(0, 0, 10000);
    Table table({{small}, {big}, {square(30000, 0, 1000)}});
    // Footprint k covers layers 0 to k. The comparisons below are vertex for vertex, so the
    // collinear point at {5000, -5000} survives only if layer 1 is taken over without a union.
    const std::vector<Paths> footprints = cumulativeFootprints(table.layers, 3);
    ASSERT_EQ(footprints.size(), 3u);
    EXPECT_EQ(footprints[0], Paths{small}); // the first footprint is the outline itself
    EXPECT_EQ(footprints[1], Paths{big});   // nothing of the previous one is missing
    // layer 2 misses the big square: it is added
    EXPECT_TRUE(inside(footprints[2], {0, 0}));
    // This is the centre of layer 2's own square, so the union must keep the new outline as well
    // as the old one.
    EXPECT_TRUE(inside(footprints[2], {30500, 500}));
}

TEST(SkirtBrimRaftTest, BrimLoopsStepOutByWholeWidths)
{
    Table table({{square(0, 0, 10000)}});
    BrimGenerator brim;
    brim.slices = 1;
    brim.additionalSlices = 0;
    brim.perimeters = 2;
    brim.distance = 0;
    brim.extrusionWidth = 400;
    brim.run2(table.layers);
    ASSERT_EQ(brim.output.size(), 1u);
    ASSERT_EQ(brim.output[0].size(), 2u);
    // With distance 0 the first loop already lies a full width out, unlike the skirt, whose first
    // ring is half a width from its base.
    const ClipperLib::cInt expected[] = {400, 800};
    for (size_t j = 0; j < 2; ++j) {
        const ClipperLib::IntRect box = bounds(brim.output[0][j].paths);
        EXPECT_EQ(box.left, -expected[j]) << j;
        EXPECT_EQ(box.right, 10000 + expected[j]) << j;
    }
}

TEST(SkirtBrimRaftTest, OlderBrimRunRepeatsOneRingListAndWarnsOnce)
{
    // Only the first two layers are asked for; the tiny square on the third is to spare.
    Table table({{square(0, 0, 10000)}, {square(20000, 0, 10000)}, {square(0, 0, 1)}});
    BrimGenerator brim;
    brim.slices = 2;
    brim.additionalSlices = 0;
    brim.perimeters = 1;
    brim.extrusionWidth = 0;
    LogCapture capture;
    brim.run(table.layers);
    EXPECT_EQ(capture.text(), "run issue with ExtrusionWidth = 0\n");
    ASSERT_EQ(brim.output.size(), 2u);
    EXPECT_EQ(brim.output[0].size(), 1u);
    EXPECT_EQ(brim.output[0][0].paths, brim.output[1][0].paths);
    // Two rings already on layer 0 show the difference from run2, which would give that layer only
    // the ring around its own square.
    EXPECT_EQ(brim.output[0][0].paths.size(), 2u); // both layers in one footprint
}

// --- raft ---

TEST(SkirtBrimRaftTest, RaftPerimetersAtLeastOne)
{
    Table table({{square(0, 0, 20000)}, {}});
    RaftGenerator raft;
    raft.slices = 1;
    raft.perimeters = 0;
    raft.run(table.layers);
    // The raised value is written back to the generator, not just used inside the run.
    EXPECT_EQ(raft.perimeters, 1);
    // The ring list is held by pointer, so it has to be checked before the lines below dereference
    // it.
    ASSERT_NE(raft.perimeterRings, nullptr);
    ASSERT_EQ(raft.perimeterRings->size(), 1u);
    // the outline is the footprint grown by half a width, the ring half a width further
    EXPECT_EQ(bounds(raft.outline).left, -200);
    EXPECT_EQ(bounds((*raft.perimeterRings)[0].paths).left, -400);
}

TEST(SkirtBrimRaftTest, RaftOutlineFilterByLengthThenArea)
{
    RegionPattern pattern;
    struct Case {
        const char* what;
        ClipperLib::cInt side; // footprint square; grown by 200 on every side
        int32_t minimumLength;
        double minimumArea;
        bool kept;
    };
    // The outline is tested after it has grown: 4600 becomes 5000, with length 20000 and area
    // 2.5e7, and 9600 becomes 10000, with length 40000 and area 1e8. Both limits are inclusive.
    const Case cases[] = {
        {"5 mm grown outline: long enough, too small", 4600, 10000, 1e8, false},
        {"area exactly the minimum", 9600, 10000, 1e8, true},
        {"one square micrometre short", 9600, 10000, 1e8 + 1.0, false},
        {"length exactly the minimum", 9600, 40000, 0.0, true},
        {"one micrometre short", 9600, 40001, 0.0, false},
    };
    for (const Case& c : cases) {
        Table table({{square(0, 0, c.side)}, {}});
        RaftGenerator raft;
        raft.slices = 1;
        raft.minimumLength = c.minimumLength;
        raft.minimumArea = c.minimumArea;
        raft.thickInfill = &pattern;
        raft.thinInfill = &pattern;
        raft.run(table.layers);
        EXPECT_EQ(raft.outline.size(), c.kept ? 1u : 0u) << c.what;
        // A rejected outline leaves an empty ring list, not a null pointer.
        EXPECT_EQ(raft.perimeterRings->empty(), !c.kept) << c.what;
        // RegionPattern echoes its region, so this shows that the infill is built from the
        // filtered outline, including when nothing is left.
        EXPECT_EQ(raft.thickInfillPaths.paths, raft.outline) << c.what;
        EXPECT_EQ(raft.thinInfillPaths.paths, raft.outline) << c.what;
    }
}

TEST(SkirtBrimRaftTest, RaftDropsASmallHoleAndCoversIt)
{
    // a 40 mm plate with a 2 mm hole: the hole fails the area test
    Path hole = square(19000, 19000, 2000);
    // Reversing the square makes its area negative, which marks it as a hole in the plate.
    ClipperLib::ReversePath(hole);
    Table table({{square(0, 0, 40000), hole}, {}});
    RaftGenerator raft;
    raft.slices = 1;
    // A width of 0 turns off the half-width growth, so the hole reaches the filter at its full
    // 2000 by 2000.
    raft.extrusionWidth = 0;
    raft.run(table.layers);
    // The count is what proves the hole is gone, because inside() would also accept a point within
    // a hole path.
    ASSERT_EQ(raft.outline.size(), 1u);
    EXPECT_TRUE(inside(raft.outline, {20000, 20000}));
}

// --- pictures ---

TEST(SkirtBrimRaftTest, EachPictureHasItsNameAndColours)
{
    const std::filesystem::path folder = scratchDir("SkirtBrimRaftPictures");
    const std::string prefix = (folder / "job").string();
    // writeSVG appends, so pictures left by an earlier run would break the exact comparisons.
    std::filesystem::remove(prefix + "_Skirt.svg");
    std::filesystem::remove(prefix + "_Brim.svg");
    std::filesystem::remove(prefix + "_Raft.svg");
    const std::string header = "<svg width=\"2000px\" height=\"2000px\" viewBox=\"0 0 2000 2000\">\n";
    const std::string unit =
        "<path fill=\"none\" d=\"M 0 0 L 10 0 L 10 10 L 0 10 Z\" stroke=\"%\" stroke-width=\"50\" />\n";
    // Only the % placeholder is replaced, so the drawings may differ in nothing but the stroke
    // colour.
    auto line = [&](const char* colour) {
        std::string text = unit;
        text.replace(text.find('%'), 1, colour);
        return text;
    };
    TravelOrderPath set;
    set.paths = {square(0, 0, 10), Path()}; // the empty path is skipped

    SkirtGenerator skirt;
    // The output is filled by hand, so the picture is tested without running the generator.
    skirt.output = {set};
    skirt.writeSVG(prefix);
    skirt.writeSVG(prefix); // appended
    // Each call adds a complete svg element with its own header and end tag, so two calls leave
    // two documents in a row.
    EXPECT_EQ(readFileBytes(prefix + "_Skirt.svg"),
              header + line("black") + "</svg>\n" + header + line("black") + "</svg>\n");

    BrimGenerator brim;
    brim.output = {{set, set}}; // not drawn: only `rings`
    brim.rings = {set};
    brim.writeSVG(prefix);
    EXPECT_EQ(readFileBytes(prefix + "_Brim.svg"), header + line("black") + "</svg>\n");

    RaftGenerator raft;
    raft.thinInfillPaths = set; // the thin infill is not drawn
    raft.thickInfillPaths = set;
    raft.writeSVG(prefix); // no ring list yet
    std::vector<TravelOrderPath> rings{set};
    raft.perimeterRings = &rings;
    raft.writeSVG(prefix);
    // rings is destroyed before raft, so the pointer is cleared to keep raft from referring to a
    // dead vector.
    raft.perimeterRings = nullptr;
    // The first picture has only the thick infill in black. The second draws the rings in blue
    // before it, and the order of the lines matters here.
    EXPECT_EQ(readFileBytes(prefix + "_Raft.svg"), header + line("black") + "</svg>\n" + header +
                                                  line("blue") + line("black") + "</svg>\n");
}

} // namespace
