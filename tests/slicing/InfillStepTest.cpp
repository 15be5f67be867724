/*
 * Checks the infill step: how slices are split into bottom skin, top skin and sparse infill, which
 * pattern clone fills them and at what angle, and what comes out as paths, log lines and debug
 * pictures. InfillJob builds a job from bare contours, then runs the insets before the infills,
 * because regions are measured from the inset rings. RegionCopyPattern hands its region back as
 * the paths, which makes results easy to predict. Some tests call computeInfillRegions directly on
 * a record filled by hand, and one goes through the whole run from a mesh. Lengths are in
 * micrometres.
 */
#include <gtest/gtest.h>

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "slicing/AdvancedInfillConfiguration.h"
#include "geometry/Log.h"
#include "slicing/SliceInfillData.h"
#include "slicing/SliceLayer.h"
#include "slicing/Slicer.h"
#include "slicing/SlicingStatusBar.h"
#include "slicing/infill/InfillBase2D.h"
#include "slicing/infill/InfillFactory.h"
#include "slicing/infill/InfillKind.h"
#include "slicing/infill/InfillRegions.h"
#include "support/Borrowed.h"
#include "support/LogCapture.h"
#include "support/TestPaths.h"
#include "tests/slicing/JobFixtures.h"
#include "tests/slicing/PathFixtures.h"

using ClipperLib::Path;
using ClipperLib::Paths;
using namespace jobfixtures;
using namespace pathfixtures;

namespace {

// Fills a region with the region itself and keeps its angle: enough to see which pattern
// object a slice got and how it was turned.
class RegionCopyPattern : public InfillBase2D {
public:
    // With the defaults a region ends 340 inside the innermost ring: 200 for half the line, 200
    // for half the ring's width, less 15 % of 400 = 60 for the overlap.
    RegionCopyPattern(double angle, uint32_t width = 400, uint32_t overlapPercent = 15)
    {
        rotation = angle;
        extrusionWidth = width;
        overlap = overlapPercent;
    }
    Paths getInfill(const Paths& region, const SlicerProjectInstance*, int32_t) override
    {
        return region;
    }
    // The copy takes angle, width and overlap along, so turning a clone leaves the original as it
    // was.
    std::unique_ptr<InfillBase2D> clone() const override
    {
        return std::make_unique<RegionCopyPattern>(*this);
    }
    void setAngle(double degrees) override { rotation = degrees; }
};

// One instance whose slices all carry the same configuration, contours given per slice.
// The configuration's pattern objects are owned here.
class InfillJob {
public:
    // Fills table 0 by hand in place of cutting a mesh; the instance's mesh gets a null model. The
    // slices hold the address of the configuration member, so a test may still change settings
    // after construction and before the step runs.
    explicit InfillJob(const std::vector<Paths>& sliceContours)
    {
        ProjectBuilder::instance(builder.mesh(nullptr), {&configuration});
        job.slices.emplace_back();
        for (const Paths& contours : sliceContours) {
            SliceLayer* slice = job.makeSlice();
            slice->configuration = &configuration;
            slice->contours.closedPolygons = contours;
            job.slices.back().push_back(slice);
        }
        builder.launch(job);
    }

    // Takes over a raw pointer. The list keeps the original alive as long as the fixture, so a
    // test can look at it after the run and compare it with the clones.
    std::shared_ptr<InfillBase2D> own(InfillBase2D* pattern)
    {
        patterns.emplace_back(pattern);
        return patterns.back();
    }

    void run()
    {
        job.runInsets(nullptr, nullptr, nullptr);
        job.runInfills(nullptr, nullptr);
    }

    const SliceInfillData& record(size_t s) const { return *job.slices[0][s]->infillData; }

    // Members are destroyed from the bottom up, so the job goes first, while the patterns,
    // configuration and project it points into are still there.
    std::vector<std::shared_ptr<InfillBase2D>> patterns;
    SlicerConfiguration configuration;
    ProjectBuilder builder;
    Slicer job;
};

std::vector<Paths> cubeSlices(size_t count, int64_t size = 10000)
{
    return std::vector<Paths>(count, Paths{rectangle(0, 0, size, size)});
}

// Compares X and Y with the same two numbers, so it fits squares on the diagonal such as 940 to
// 9060. It sees the outer box and not holes inside it.
bool sameBounds(const Paths& paths, int64_t lo, int64_t hi)
{
    const Bounds b = boundsOf(paths);
    return b.minX == lo && b.minY == lo && b.maxX == hi && b.maxY == hi;
}

// One unit of slack on each side allows for rounded coordinates. An empty set passes, which is why
// callers check separately that there are paths.
bool insideBounds(const Paths& paths, const Bounds& box)
{
    for (const Path& path : paths)
        for (const ClipperLib::IntPoint& p : path)
            if (p.X < box.minX - 1 || p.X > box.maxX + 1 || p.Y < box.minY - 1 ||
                p.Y > box.maxY + 1)
                return false;
    return true;
}

} // namespace

TEST(InfillStepTest, CubeGetsBottomSkinSparseInfillAndTopSkin)
{
    // 10 mm cube, 0.2 mm slices: 25 % parallel lines, 100 % zigzag top and bottom, 6 and 6
    InfillJob fixture(cubeSlices(50));
    SlicerConfiguration& cfg = fixture.configuration;
    cfg.infill = fixture.own(InfillFactory::generateParallelLine(400.0, 25.0, 45.0));
    cfg.topInfill = fixture.own(InfillFactory::generateZigZag(400.0, 100.0, 45.0));
    cfg.bottomInfill = fixture.own(InfillFactory::generateZigZag(400.0, 100.0, 45.0));
    fixture.run();

    // rings at 200 and 600; regions a further 340 inside the innermost ring
    const int64_t lo = 600 + 340;
    // 340 is 200 for half a line plus 200 for half the ring's width, less 60 of overlap, so the
    // regions run from 940 to 9060.
    const int64_t hi = 10000 - lo;
    for (size_t s = 0; s < 50; ++s) {
        const SliceInfillData& r = fixture.record(s);
        SCOPED_TRACE("slice " + std::to_string(s));
        // The combined skin is computed although no shared pattern is set; with none, it gets no
        // paths. Slice 43 still has six slices above it, 44 to 49, while slice 44 has five and
        // counts as top skin.
        EXPECT_TRUE(r.topBottomRegion.empty() == (s >= 6 && s < 44));
        EXPECT_TRUE(r.topBottomPaths.allPaths().empty());
        if (s <= 5) {
            EXPECT_TRUE(sameBounds(r.bottomRegion, lo, hi));
            EXPECT_TRUE(r.topRegion.empty());
            EXPECT_TRUE(r.infillRegion.empty());
            EXPECT_FALSE(r.bottomPaths.allPaths().empty());
            EXPECT_TRUE(r.infillPaths.allPaths().empty());
            EXPECT_TRUE(insideBounds(r.bottomPaths.allPaths(), boundsOf(r.bottomRegion)));
        } else if (s >= 44) { // the last six slices
            EXPECT_TRUE(sameBounds(r.topRegion, lo, hi));
            EXPECT_TRUE(r.bottomRegion.empty());
            EXPECT_TRUE(r.infillRegion.empty());
            EXPECT_FALSE(r.topPaths.allPaths().empty());
            EXPECT_TRUE(r.bottomPaths.allPaths().empty());
            EXPECT_TRUE(insideBounds(r.topPaths.allPaths(), boundsOf(r.topRegion)));
        } else {
            EXPECT_TRUE(sameBounds(r.infillRegion, lo, hi));
            // The box alone would not notice a hole; the full area of 8120 x 8120 does. The sign
            // of the area depends on the winding, hence abs.
            EXPECT_DOUBLE_EQ(std::abs(areaOf(r.infillRegion)), double(hi - lo) * double(hi - lo));
            EXPECT_TRUE(r.topRegion.empty());
            EXPECT_TRUE(r.bottomRegion.empty());
            EXPECT_FALSE(r.infillPaths.allPaths().empty());
            EXPECT_TRUE(r.topPaths.allPaths().empty());
            EXPECT_TRUE(insideBounds(r.infillPaths.allPaths(), boundsOf(r.infillRegion)));
        }
    }
    // the clones turned, the configuration's objects did not
    EXPECT_DOUBLE_EQ(cfg.infill->getRotation(), 45.0);
    EXPECT_DOUBLE_EQ(fixture.record(1).infillPattern->getRotation(), 135.0);
}

TEST(InfillStepTest, StepTextsProgressAndTiming)
{
    InfillJob fixture(cubeSlices(2));
    RecordingStatusBar status;
    RecordingProgressBar progress;
    fixture.job.runInfills(&status, &progress);
    EXPECT_EQ(status.messages, (std::vector<std::string>{"Slicing progress: Infills [RUNNING]",
                                                         "Slicing progress: Infills [DONE]"}));
    EXPECT_EQ(progress.values, std::vector<int>{5});
    ASSERT_EQ(fixture.job.stepTimings.size(), 1u);
    EXPECT_EQ(fixture.job.stepTimings[0].name, "Infills");
    // no pattern at all: every slice still gets a record, without regions
    for (SliceLayer* slice : fixture.job.slices[0]) {
        ASSERT_NE(slice->infillData, nullptr);
        EXPECT_TRUE(slice->infillData->infillRegion.empty());
        // The test sets no count, so 6 is what the configuration starts with, and it reaches the
        // record even without a pattern.
        EXPECT_EQ(slice->infillData->downCount, 6u);
    }
}

struct RotationCase {
    const char* name;
    InfillKind kind;
    double angle;
    std::vector<double> expected; // clone angles on slices 0..4
};

class LayerRotationTest : public testing::TestWithParam<RotationCase> {};

TEST_P(LayerRotationTest, ClonesTurnByKind)
{
    const RotationCase& c = GetParam();
    InfillJob fixture(cubeSlices(5));
    // Four originals, one per slot, with the same angle and kind: the turning rule has to hold for
    // infill and for the three skins alike.
    for (std::shared_ptr<InfillBase2D>* slot :
         {&fixture.configuration.infill, &fixture.configuration.topInfill,
          &fixture.configuration.bottomInfill, &fixture.configuration.topBottomInfill})
        *slot = fixture.own(new RegionCopyPattern(c.angle));
    fixture.configuration.infillKind = c.kind;
    fixture.configuration.topInfillKind = c.kind;
    fixture.configuration.bottomInfillKind = c.kind;
    fixture.configuration.topBottomInfillKind = c.kind;
    fixture.run();
    for (size_t s = 0; s < 5; ++s) {
        const SliceInfillData& r = fixture.record(s);
        for (const InfillBase2D* p : {r.infillPattern, r.topPattern, r.bottomPattern,
                                      r.topBottomPattern}) {
            ASSERT_NE(p, nullptr);
            EXPECT_DOUBLE_EQ(p->getRotation(), c.expected[s]) << "slice " << s;
        }
    }
    // The turn is made on the clones; if it went into the originals, the angle would pile up with
    // the number of slices.
    for (const auto& pattern : fixture.patterns)
        EXPECT_DOUBLE_EQ(pattern->getRotation(), c.angle);
}

// The first three kinds gain 90 degrees per slice, and the sum is not wrapped at 360: 45 + 4 x 90
// stays 405.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LayerRotationTest,
    testing::Values(
        // parallel lines alternate their direction from slice to slice
        RotationCase{"parallel", InfillKindParallelLine, 45, {45, 135, 225, 315, 405}},
        RotationCase{"zigzag", InfillKindZigZag, 0, {0, 90, 180, 270, 360}},
        RotationCase{"roundZigzag", InfillKindRoundZigZag, 30, {30, 120, 210, 300, 390}},
        // grids, triangles, concentric rings and hexagons keep their angle
        RotationCase{"grid", InfillKindGridLine, 45, {45, 45, 45, 45, 45}},
        RotationCase{"triangle", InfillKindTriangleLine, 10, {10, 10, 10, 10, 10}},
        RotationCase{"concentric", InfillKindConcentric, 0, {0, 0, 0, 0, 0}},
        RotationCase{"hex", InfillKindHex, 0, {0, 0, 0, 0, 0}},
        RotationCase{"strongHex", InfillKindStrongHex, 0, {0, 0, 0, 0, 0}}),
    [](const testing::TestParamInfo<RotationCase>& info) { return info.param.name; });

TEST(InfillStepTest, AdvancedEntriesTakeTurnsWithTheirOwnAngles)
{
    InfillJob fixture(cubeSlices(5));
    AdvancedInfillConfiguration advanced;
    for (double angle : {10.0, 20.0, 30.0})
        advanced.infills.push_back(fixture.own(new RegionCopyPattern(angle)));
    // The list wins over this pattern as long as it has entries, so 45 must not turn up on a
    // slice.
    fixture.configuration.infill = fixture.own(new RegionCopyPattern(45));
    fixture.configuration.advancedInfill = borrowed(advanced);
    fixture.run();

    // Slice s takes entry s modulo 3, so slice 3 is back at 10. The 90 degree turn per slice is
    // not added on top.
    const double expected[] = {10, 20, 30, 10, 20};
    for (size_t s = 0; s < 5; ++s) {
        const InfillBase2D* p = fixture.record(s).infillPattern;
        ASSERT_NE(p, nullptr);
        EXPECT_DOUBLE_EQ(p->getRotation(), expected[s]) << "slice " << s;
        for (const std::shared_ptr<InfillBase2D>& entry : advanced.infills)
            EXPECT_NE(p, entry.get()); // a clone, never the entry itself
    }
    EXPECT_EQ(advanced.infills.size(), 3u);
}

TEST(InfillStepTest, EmptyAdvancedListFallsBackToTheOwnPattern)
{
    InfillJob fixture(cubeSlices(3));
    AdvancedInfillConfiguration empty;
    fixture.configuration.infill = fixture.own(new RegionCopyPattern(45));
    fixture.configuration.advancedInfill = borrowed(empty);
    fixture.configuration.advancedTopInfill = borrowed(empty);  // no own top pattern: stays none
    fixture.run();
    for (size_t s = 0; s < 3; ++s) {
        const SliceInfillData& r = fixture.record(s);
        ASSERT_NE(r.infillPattern, nullptr);
        EXPECT_DOUBLE_EQ(r.infillPattern->getRotation(), 45.0 + 90.0 * s);
        EXPECT_EQ(r.topPattern, nullptr);
    }
}

// In each row filled is the smaller of the two counts: 3 of 3 and 5, 2 of 5 and 2, 0 of 0 and 4.
// Slices above it stay without skin although the last ones are open to the top.
struct VaseCase {
    const char* name;
    uint32_t downCount, upCount;
    size_t filled; // slices 0 .. filled - 1 get regions
};

class VaseModeTest : public testing::TestWithParam<VaseCase> {};

TEST_P(VaseModeTest, OnlyTheFirstSlicesAreFilled)
{
    const VaseCase& c = GetParam();
    InfillJob fixture(cubeSlices(10));
    SlicerConfiguration& cfg = fixture.configuration;
    cfg.vaseMode = true;
    cfg.downCount = c.downCount;
    cfg.upCount = c.upCount;
    cfg.topBottomInfill = fixture.own(new RegionCopyPattern(0));
    fixture.run();
    for (size_t s = 0; s < 10; ++s) {
        const SliceInfillData& r = fixture.record(s);
        EXPECT_TRUE(r.vaseMode);
        EXPECT_EQ(r.topBottomRegion.empty(), s >= c.filled) << "slice " << s;
        EXPECT_EQ(r.topBottomPaths.allPaths().empty(), s >= c.filled) << "slice " << s;
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, VaseModeTest,
                         testing::Values(VaseCase{"down3up5", 3, 5, 3},
                                         VaseCase{"down5up2", 5, 2, 2},
                                         VaseCase{"down0", 0, 4, 0}),
                         [](const testing::TestParamInfo<VaseCase>& info) {
                             return info.param.name;
                         });

TEST(InfillStepTest, SharedTopBottomPatternFillsOnlyTheCombinedSkin)
{
    // Three slices are fewer than the counts of 6, so slice 1 is open both ways and its top and
    // bottom skins cover the same square.
    InfillJob fixture(cubeSlices(3));
    fixture.configuration.topBottomInfill =
        fixture.own(InfillFactory::generateZigZag(400.0, 100.0, 45.0));
    fixture.run();
    const SliceInfillData& r = fixture.record(1);
    EXPECT_TRUE(sameBounds(r.topRegion, 940, 9060));
    EXPECT_EQ(r.topRegion, r.bottomRegion);
    EXPECT_FALSE(r.topBottomPaths.allPaths().empty());
    // The separate regions exist, but with no pattern of their own they get no paths; the combined
    // skin is filled once through the shared pattern.
    EXPECT_TRUE(r.topPaths.allPaths().empty());
    EXPECT_TRUE(r.bottomPaths.allPaths().empty());
    EXPECT_TRUE(r.infillPaths.allPaths().empty());
}

TEST(InfillStepTest, InfillPatternAloneStillGetsItsRegion)
{
    InfillJob fixture(cubeSlices(10));
    fixture.configuration.downCount = 2;
    fixture.configuration.upCount = 2;
    fixture.configuration.infill = fixture.own(new RegionCopyPattern(0));
    fixture.run();
    for (size_t s = 0; s < 10; ++s) {
        const SliceInfillData& r = fixture.record(s);
        // exposed below for s < 2, above for s + 2 >= 10
        const bool covered = s >= 2 && s + 2 < 10;
        // The equality tests both directions: a covered slice must have the full square, an
        // exposed one must not. With ten slices and counts of 2 the covered ones are 2 to 7.
        EXPECT_EQ(sameBounds(r.infillRegion, 940, 9060), covered) << "slice " << s;
        EXPECT_EQ(r.infillRegion.empty(), !covered) << "slice " << s;
        EXPECT_EQ(r.infillPaths.allPaths(), r.infillRegion) << "slice " << s;
        EXPECT_TRUE(r.topBottomRegion.empty());
    }
}

TEST(InfillRegionsTest, UncoveredBelowIsBottomSkinEvenWhenCoveredAbove)
{
    // slice 0 covers only the left half; slices 1 and 2 the whole square
    InfillJob fixture({{rectangle(0, 0, 5000, 10000)},
                       {rectangle(0, 0, 10000, 10000)},
                       {rectangle(0, 0, 10000, 10000)}});
    SlicerConfiguration& cfg = fixture.configuration;
    cfg.downCount = 1;
    cfg.upCount = 0;
    cfg.infill = fixture.own(new RegionCopyPattern(0));
    cfg.topInfill = fixture.own(new RegionCopyPattern(0));
    cfg.bottomInfill = fixture.own(new RegionCopyPattern(0));
    fixture.job.runInsets(nullptr, nullptr, nullptr);

    // slice 1 compared with slice 0 below and slice 2 above
    SliceInfillData record;
    record.downCount = 1;
    record.upCount = 0;
    // The record's pattern fields are raw pointers, so release() gives the clone away; the
    // temporary unique_ptr would otherwise delete it at the end of this line.
    record.infillPattern = cfg.infill->clone().release();
    record.topPattern = cfg.topInfill->clone().release();
    record.bottomPattern = cfg.bottomInfill->clone().release();
    computeInfillRegions(record, fixture.job.slices[0][1]->islands, 0, 1, fixture.job.slices);

    // An up count of 0 switches the top skin off, even with a top pattern set.
    EXPECT_TRUE(record.topRegion.empty());
    // bottom skin: the right half, cut by the lower slice's innermost ring (600 inside x=5000)
    const Bounds bottom = boundsOf(record.bottomRegion);
    EXPECT_EQ(bottom.minX, 5000 - 600);
    EXPECT_EQ(bottom.maxX, 9060);
    // sparse infill: cut by the lower slice's second innermost ring (200 inside x=5000), then
    // by the skins grown by 200 - 60
    const Bounds sparse = boundsOf(record.infillRegion);
    EXPECT_EQ(sparse.minX, 940);
    // Cut by the ring alone the infill would reach 4800. The skin starts at 4400 and grows by 140,
    // so the infill stops at 4260.
    EXPECT_EQ(sparse.maxX, 5000 - 600 - 140);
    EXPECT_EQ(record.topBottomRegion, record.bottomRegion);
}

TEST(InfillRegionsTest, NeighbourWithOneRingCutsBothCandidates)
{
    InfillJob fixture({{rectangle(0, 0, 5000, 10000)}, {rectangle(0, 0, 10000, 10000)}});
    fixture.job.runInsets(nullptr, nullptr, nullptr);
    // With two rings the skin and infill candidates are cut by different rings of the lower slice.
    // The single ring left here serves for both, so the skin starts at 4800 rather than 4400.
    fixture.job.slices[0][0]->islands.insets.resize(1); // only the 200 ring
    SliceInfillData record;
    record.downCount = 1;
    // Five slices are asked for above, but the job ends with slice 1. Running off the end of the
    // table counts as exposed, even though no top pattern is set.
    record.upCount = 5;
    record.infillPattern = new RegionCopyPattern(0);
    record.bottomPattern = new RegionCopyPattern(0);
    computeInfillRegions(record, fixture.job.slices[0][1]->islands, 0, 1, fixture.job.slices);
    EXPECT_EQ(boundsOf(record.bottomRegion).minX, 5000 - 200);
    // no slice above: the whole infill candidate is exposed there
    EXPECT_TRUE(record.infillRegion.empty());
}

TEST(InfillRegionsTest, EachSkinEdgeFollowsItsOwnPatternWhetherOrNotTheyShareAWidth)
{
    // The middle slice's innermost ring runs 600 inside its 10 mm square; a skin region
    // ends half a line width and half the ring's width inside it, less the overlap.
    struct Pattern {
        uint32_t width, overlap;
        // Right edge of a skin: 400 wide with 15 % gives 9400 - 200 - 200 + 60 = 9060, and 500
        // with 10 % gives 9400 - 250 - 200 + 50 = 9000. The product comes before the division, as
        // overlap / 100 would be 0 in whole numbers.
        int64_t edge() const { return 9400 - width / 2 - 200 + width * overlap / 100; }
    };
    struct Row {
        const char* what;
        Pattern infill, top, bottom;
    };
    // The rows vary which patterns agree. A skin edge worked out from the infill pattern or from
    // the other skin's pattern would be wrong in at least one row.
    const Row rows[] = {
        {"all alike", {400, 15}, {400, 15}, {400, 15}},
        {"a wider top skin", {400, 15}, {500, 15}, {400, 15}},
        {"a bottom skin with more overlap", {400, 15}, {400, 15}, {400, 30}},
        {"all different", {400, 15}, {500, 10}, {300, 30}},
        {"both skins alike, the infill not", {400, 15}, {500, 15}, {500, 15}},
    };
    const Paths half = {rectangle(0, 0, 5000, 10000)};
    const Paths whole = {rectangle(0, 0, 10000, 10000)};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (const bool topExposed : {true, false}) {
            // the right half of the middle slice is open above, or below
            InfillJob fixture(topExposed ? std::vector<Paths>{whole, whole, half}
                                         : std::vector<Paths>{half, whole, whole});
            fixture.job.runInsets(nullptr, nullptr, nullptr);
            SliceInfillData record;
            record.downCount = 1;
            record.upCount = 1;
            record.infillPattern = new RegionCopyPattern(0, row.infill.width, row.infill.overlap);
            record.topPattern = new RegionCopyPattern(0, row.top.width, row.top.overlap);
            record.bottomPattern = new RegionCopyPattern(0, row.bottom.width, row.bottom.overlap);
            computeInfillRegions(record, fixture.job.slices[0][1]->islands, 0, 1,
                                 fixture.job.slices);
            // The half slice covers 0 to 5000, so the middle slice is open to the right of that,
            // on the side given by topExposed, and maxX is the skin's outer edge. The other side
            // is covered in full and gives no skin.
            const Paths& skin = topExposed ? record.topRegion : record.bottomRegion;
            const Paths& other = topExposed ? record.bottomRegion : record.topRegion;
            EXPECT_EQ(boundsOf(skin).maxX, (topExposed ? row.top : row.bottom).edge());
            EXPECT_TRUE(other.empty());
        }
    }
}

TEST(InfillStepTest, DebugPicturesFromTheSecondSliceOn)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    // The pictures go to a relative output folder, so the test moves into a scratch directory and
    // makes that folder itself. The working directory belongs to the process and is put back at
    // the end.
    std::filesystem::current_path(scratchDir("InfillStepDebug"));
    std::filesystem::create_directory("output");
    {
        InfillJob fixture(cubeSlices(2));
        fixture.configuration.skinDebug = true;
        fixture.configuration.infill = fixture.own(new RegionCopyPattern(0));
        fixture.run();
    }
    for (const char* prefix : {"PolygonInfills", "PolygonInfill", "PolygonTopBottom", "PolygonTop",
                               "PolygonBottom"}) {
        EXPECT_TRUE(std::filesystem::exists(std::string("output/") + prefix + "_0_1.svg")) << prefix;
        EXPECT_FALSE(std::filesystem::exists(std::string("output/") + prefix + "_0_0.svg")) << prefix;
    }
    const std::string picture = readFileBytes("output/PolygonInfills_0_1.svg");
    // With position 0, rfind finds a match at the start or none at all, so this is a prefix check.
    // The slice's contour is drawn first, in blue.
    EXPECT_EQ(picture.rfind("<svg width=\"2000px\" height=\"2000px\" viewBox=\"0 0 2000 2000\">\n"
                            "<path fill=\"none\" d=\"M0 0  L 10000 0 L 10000 10000 L 0 10000 Z\" "
                            "stroke=\"blue\" stroke-width=\"50\" />\n",
                            0),
              0u);
    std::filesystem::current_path(previous);
}

TEST(InfillRegionsTest, SvgPictureFormatAndAppending)
{
    const std::string prefix = scratchDir("InfillSvg") + "/Picture";
    SliceInfillData record;
    record.infillRegion = {{{1, 2}, {3, 4}, {5, 6}}};
    // One path with a single point and one with none. The point is still written, as M7 8 and Z;
    // the empty path leaves no line.
    record.topBottomRegion = {{{7, 8}}, Path()};
    writeInfillSVG(record, prefix, 2, 9, {{{5, 5}}, Path()});
    const std::string one =
        "<svg width=\"2000px\" height=\"2000px\" viewBox=\"0 0 2000 2000\">\n"
        "<path fill=\"none\" d=\"M5 5  Z\" stroke=\"blue\" stroke-width=\"50\" />\n"
        "<path fill=\"none\" d=\"M1 2  L 3 4 L 5 6 Z\" stroke=\"green\" stroke-width=\"50\" />\n"
        "<path fill=\"none\" d=\"M7 8  Z\" stroke=\"red\" stroke-width=\"50\" />\n"
        "</svg>\n";
    EXPECT_EQ(readFileBytes(prefix + "_2_9.svg"), one);
    // The file is appended to, so a second call for the same slice adds a second svg element.
    // Leaving out the empty contour makes no difference to the text.
    writeInfillSVG(record, prefix, 2, 9, {{{5, 5}}});
    EXPECT_EQ(readFileBytes(prefix + "_2_9.svg"), one + one);
    // a folder that does not exist: nothing written, nothing thrown
    writeInfillSVG(record, prefix + "/missing/x", 0, 0, {});
}

namespace {

// A stepped tower with a hole and a shifted top, so that neighbours differ.
std::vector<Paths> towerSlices()
{
    std::vector<Paths> slices;
    for (int s = 0; s < 40; ++s) {
        // Whole-number division gives a step of 1500 per side after each 8 slices: 0 on slices 0
        // to 7, 6000 on 32 to 39.
        const int64_t inset = (s / 8) * 1500;
        // The hole stays where it is while the outline moves. From slice 32 on both have their
        // left edge at 6000 + 3000 = 9000.
        const int64_t shift = s >= 30 ? 3000 : 0;
        Path hole = rectangle(9000, 9000, 13000, 13000);
        std::reverse(hole.begin(), hole.end());
        slices.push_back({rectangle(inset + shift, inset, 25000 - inset + shift, 25000 - inset),
                          hole});
    }
    return slices;
}

std::vector<std::vector<Paths>> resultOf(int threads)
{
    // Sets the count for later parallel loops too and does not put it back; the caller does that.
    omp_set_num_threads(threads);
    InfillJob fixture(towerSlices());
    SlicerConfiguration& cfg = fixture.configuration;
    cfg.infill = fixture.own(InfillFactory::generateParallelLine(400.0, 25.0, 45.0));
    cfg.topInfill = fixture.own(InfillFactory::generateZigZag(400.0, 100.0, 45.0));
    cfg.bottomInfill = fixture.own(InfillFactory::generateZigZag(400.0, 100.0, 0.0));
    cfg.downCount = 3;
    cfg.upCount = 3;
    fixture.run();
    std::vector<std::vector<Paths>> result;
    for (SliceLayer* slice : fixture.job.slices[0]) {
        const SliceInfillData& r = *slice->infillData;
        // Copies, because the job is gone on return. The order matters to the caller: index 4
        // holds the infill paths and 5 the top paths. The innermost ring is added so that a
        // difference from the inset step shows as well.
        result.push_back({r.infillRegion, r.topRegion, r.bottomRegion, r.topBottomRegion,
                          r.infillPaths.allPaths(), r.topPaths.allPaths(),
                          r.bottomPaths.allPaths(), r.topBottomPaths.allPaths(),
                          slice->islands.insets.back().paths});
    }
    return result;
}

} // namespace

TEST(InfillStepTest, OneThreadGivesTheSameResultAsAllCores)
{
    // At least 2, so that the second result is asked from more than one thread even on a single
    // core.
    const int cores = std::max(2, omp_get_num_procs());
    const std::vector<std::vector<Paths>> single = resultOf(1);
    const std::vector<std::vector<Paths>> all = resultOf(cores);
    // Put back before the first ASSERT, which would return from the test.
    omp_set_num_threads(cores);
    ASSERT_EQ(single.size(), all.size());
    // Two empty results would be equal too; these flags prove there was something to compare.
    bool sawSkin = false, sawInfill = false;
    for (size_t s = 0; s < single.size(); ++s) {
        EXPECT_EQ(single[s], all[s]) << "slice " << s;
        sawInfill = sawInfill || !single[s][4].empty();
        sawSkin = sawSkin || !single[s][5].empty();
    }
    EXPECT_TRUE(sawSkin);
    EXPECT_TRUE(sawInfill);
}

// The regions of every slice of the first instance as the infill step leaves them; the job
// frees them once the paths are made.
class RegionProbe : public SlicingStatusBar {
public:
    explicit RegionProbe(const CommonSlicer& slicer) : job(slicer) {}
    // Acts on the one message that comes after the regions are computed and before they are freed,
    // so its text has to match exactly.
    void showMessage(const std::string& text) override
    {
        if (text != "Slicing progress: Infills [DONE]" || job.slices.empty())
            return;
        for (const SliceLayer* slice : job.slices[0]) {
            const SliceInfillData* d = slice ? slice->infillData : nullptr;
            // A missing slice or record adds three empty regions, which keeps the index here equal
            // to the slice number. Copies are needed since the record's own regions are cleared
            // later.
            regions.push_back(d ? std::vector<Paths>{d->infillRegion, d->topRegion,
                                                     d->bottomRegion}
                                : std::vector<Paths>(3));
        }
    }
    const CommonSlicer& job;
    std::vector<std::vector<Paths>> regions; // per slice: infill, top, bottom
};

TEST(InfillStepTest, CubeMeshThroughTheWholeRun)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(scratchDir("InfillStepCubeRun"));
    ProjectBuilder builder;
    builder.models.push_back(std::make_unique<MeshModel>());
    addBox(*builder.models.back(), 0, 0, 0, 10000, 10000, 10000);
    SlicerConfiguration* cfg = builder.range(0, 10, 0.2);
    cfg->infill.reset(InfillFactory::generateParallelLine(400.0, 25.0, 45.0));
    cfg->topInfill.reset(InfillFactory::generateZigZag(400.0, 100.0, 45.0));
    cfg->bottomInfill.reset(InfillFactory::generateZigZag(400.0, 100.0, 45.0));
    ProjectBuilder::instance(builder.mesh(builder.models.back().get()), {cfg});
    Slicer job;
    builder.launch(job);
    RecordingReport report;
    RegionProbe probe(job);
    job.run(&probe, nullptr, nullptr, nullptr, &report);
    std::filesystem::current_path(previous);

    ASSERT_EQ(job.slices.size(), 1u);
    const SliceTable& slices = job.slices[0];
    const size_t n = slices.size();
    ASSERT_GE(n, 49u);
    // One entry per slice also proves that the message came once; a second one would double the
    // count.
    ASSERT_EQ(probe.regions.size(), n);
    for (size_t s = 0; s + 1 < n; ++s) { // the last slice lies on the top face
        const SliceInfillData& r = *slices[s]->infillData;
        const Paths& infillRegion = probe.regions[s][0];
        const Paths& topRegion = probe.regions[s][1];
        const Paths& bottomRegion = probe.regions[s][2];
        SCOPED_TRACE("slice " + std::to_string(s) + " of " + std::to_string(n));
        ASSERT_EQ(slices[s]->islands.insets.size(), 2u);
        if (s <= 5) {
            EXPECT_TRUE(sameBounds(bottomRegion, 940, 9060));
            EXPECT_TRUE(infillRegion.empty());
            EXPECT_FALSE(r.bottomPaths.allPaths().empty());
        } else if (s + 6 >= n) { // with the top-face slice, six
            // With 50 slices these are 44 to 48, as 49 is left out of the loop.
            EXPECT_TRUE(sameBounds(topRegion, 940, 9060));
            EXPECT_TRUE(infillRegion.empty());
            EXPECT_FALSE(r.topPaths.allPaths().empty());
        } else {
            EXPECT_TRUE(sameBounds(infillRegion, 940, 9060));
            EXPECT_TRUE(topRegion.empty());
            EXPECT_TRUE(bottomRegion.empty());
            EXPECT_FALSE(r.infillPaths.allPaths().empty());
        }
        // kept no longer than the paths needed them
        EXPECT_TRUE(r.infillRegion.empty() && r.topRegion.empty() && r.bottomRegion.empty() &&
                    r.topBottomRegion.empty());
    }
}

namespace {

// Says which region it filled (its right edge), through the log a parallel loop holds, and
// once for it and all its clones that it started.
class EdgeLoggingPattern : public RegionCopyPattern {
public:
    EdgeLoggingPattern() : RegionCopyPattern(0) {}
    Paths getInfill(const Paths& region, const SlicerProjectInstance* instance,
                    int32_t scale) override
    {
        logging::writeOnce(LogLevel::Warning, LogCategory::Infill, "first fill", started);
        logging::write(LogLevel::Debug, LogCategory::Infill,
                    "filled to " + std::to_string(boundsOf(region).maxX));
        return RegionCopyPattern::getInfill(region, instance, scale);
    }
    // Needed although the base has a clone of its own: that one would build a plain
    // RegionCopyPattern, and the log lines would be lost.
    std::unique_ptr<InfillBase2D> clone() const override
    {
        return std::make_unique<EdgeLoggingPattern>(*this);
    }
    // Held by pointer, so copying the pattern copies the pointer, and the clones set the same flag
    // as the original.
    std::shared_ptr<std::atomic<bool>> started = std::make_shared<std::atomic<bool>>(false);
};

// The lines of the infill step of 600 slices, each 10 um wider than the one below.
std::vector<LogEntry> infillLines(int threads)
{
    omp_set_num_threads(threads);
    std::vector<Paths> slices;
    // Different widths give each fill its own number: the region ends 940 inside, at 9060 for
    // slice 0, 9070 for slice 1 and 15050 for slice 599.
    for (int64_t s = 0; s < 600; ++s)
        slices.push_back({rectangle(0, 0, 10000 + 10 * s, 10000)});
    InfillJob fixture(slices);
    // With both counts 0 no slice has skin, so the infill region takes the whole inside and there
    // is one fill per slice.
    fixture.configuration.downCount = 0;
    fixture.configuration.upCount = 0;
    fixture.configuration.infill = fixture.own(new EdgeLoggingPattern);
    fixture.job.runInsets(nullptr, nullptr, nullptr);
    LogCapture capture;
    fixture.job.runInfills(nullptr, nullptr);
    std::vector<LogEntry> lines;
    for (const LogEntry& e : capture.entries())
        if (e.category == LogCategory::Infill)
            lines.push_back(e);
    return lines;
}

} // namespace

// The lines the patterns write while the slices are filled on every core come out after the
// loop in slice order, as on one thread; a line said once for all clones comes from slice 0.
TEST(InfillStepTest, PatternLinesComeOutInSliceOrderWhateverTheThreads)
{
    const int cores = std::max(4, omp_get_num_procs());
    const std::vector<LogEntry> all = infillLines(cores);
    const std::vector<LogEntry> one = infillLines(1);
    omp_set_num_threads(cores);
    // 600 fills and the one line said once. It is an ASSERT because the checks below index into
    // the list.
    ASSERT_EQ(all.size(), 601u);
    EXPECT_EQ(all[0].text, "first fill");
    EXPECT_EQ(all[0].level, LogLevel::Warning);
    int64_t previous = -1;
    for (size_t k = 1; k < all.size(); ++k) {
        // The lines after the first share a ten-character prefix, and substr(10) reads the number
        // behind it, such as 9060.
        ASSERT_EQ(all[k].text.rfind("filled to ", 0), 0u) << all[k].text;
        const int64_t edge = std::stoll(all[k].text.substr(10));
        EXPECT_GT(edge, previous) << "line " << k; // slice k - 1
        previous = edge;
    }
    ASSERT_EQ(one.size(), all.size());
    for (size_t k = 0; k < all.size(); ++k)
        EXPECT_EQ(one[k].text, all[k].text) << "line " << k;
}
