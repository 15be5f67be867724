/*
 * Checks how perimeter rings are laid inside a slice's contours, first on a lone SliceIslands,
 * then through the whole inset step of a job. The direct tests set widths, overlaps and limits on
 * the record, call computeInsets and look at the rings, the outer inset line and the issue flag.
 * The step tests build an InsetJob, adjust its configuration where needed and then call runInsets,
 * which fills the islands of the slices and writes to the status, progress and report objects it
 * is given. Lengths are in micrometres, so a 20000 square is 20 mm wide.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "geometry/PerfTimer.h"
#include "slicing/SliceLayer.h"
#include "slicing/Slicer.h"
#include "support/TestPaths.h"
#include "tests/slicing/JobFixtures.h"
#include "tests/slicing/PathFixtures.h"

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;
using namespace jobfixtures;
using namespace pathfixtures;

namespace {

// A job whose slices are built by hand: one mesh per entry of `instances`, each instance
// with the given contours on every one of its slices.
class InsetJob {
public:
    // Mesh i of the job and job.slices[i] come from the same entry of `instances`. The slices keep
    // the address of the member configuration, not a copy, so a test may still change settings
    // after construction, as long as it does so before runInsets, and the fixture must stay where
    // it was built.
    explicit InsetJob(const std::vector<std::vector<Paths>>& instances)
    {
        for (const std::vector<Paths>& sliceContours : instances) {
            ProjectBuilder::instance(builder.mesh(nullptr), {&configuration});
            job.slices.emplace_back();
            for (const Paths& contours : sliceContours) {
                SliceLayer* slice = job.makeSlice();
                slice->configuration = &configuration;
                slice->contours.closedPolygons = contours;
                job.slices.back().push_back(slice);
            }
        }
        builder.launch(job);
    }

    // Declared first and so destroyed last: the slices and instances of the job hold pointers to
    // it.
    SlicerConfiguration configuration;
    ProjectBuilder builder;
    Slicer job;
};

} // namespace

// --- rings of one slice ---

struct RingDistanceCase {
    // Becomes the suffix of the test name, so it must be unique in the suite and free of spaces
    // and punctuation.
    const char* name;
    std::vector<int32_t> widths;
    bool advanced;
    std::vector<int32_t> overlaps;
    std::vector<int64_t> distances; // expected ring distances from the contour
};

class RingDistanceTest : public testing::TestWithParam<RingDistanceCase> {};

// The square starts at the origin and its rings stay parallel to its sides, so a ring at distance
// d spans d to 20000 - d on both axes, 600 to 19400 for d = 600.
TEST_P(RingDistanceTest, EachRingLiesAtItsDistanceFromTheContour)
{
    const RingDistanceCase& c = GetParam();
    SliceIslands islands;
    islands.extrusionWidths = c.widths;
    islands.count = static_cast<int32_t>(c.widths.size());
    islands.advancedInset = c.advanced;
    islands.extrusionOverlaps = c.overlaps;
    islands.computeInsets({rectangle(0, 0, 20000, 20000)});

    ASSERT_EQ(islands.insets.size(), c.distances.size());
    for (size_t k = 0; k < c.distances.size(); ++k) {
        const Bounds b = boundsOf(islands.insets[k].paths);
        const int64_t d = c.distances[k];
        EXPECT_EQ(b.minX, d) << "ring " << k;
        EXPECT_EQ(b.minY, d) << "ring " << k;
        EXPECT_EQ(b.maxX, 20000 - d) << "ring " << k;
        EXPECT_EQ(b.maxY, 20000 - d) << "ring " << k;
    }
    EXPECT_FALSE(islands.insetIssue);
    const Bounds outer = boundsOf(islands.outerInsetLine);
    // The outer inset line lies at half the first width whatever the overlap: in the case
    // "advanced" it is at 200 while ring 0 is at 185. The division drops the remainder, so 401
    // gives 200.
    EXPECT_EQ(outer.minX, c.widths[0] / 2);
}

// A ring's distance is that of the ring before plus half of both widths, minus its own overlap, so
// overlaps accumulate. For 400, 400, 500 with 15 each: 200 - 15 = 185, then 185 + 200 + 200 - 15 =
// 570, then 570 + 200 + 250 - 15 = 1005.
INSTANTIATE_TEST_SUITE_P(
    Widths, RingDistanceTest,
    testing::Values(
        // two equal perimeters
        RingDistanceCase{"w400x2", {400, 400}, false, {15, 15}, {200, 600}},
        // a wider third perimeter: halves of neighbouring widths add up
        RingDistanceCase{"w400_400_500", {400, 400, 500}, false, {15, 15, 15}, {200, 600, 1050}},
        // overlaps pull every ring outwards by its own overlap
        RingDistanceCase{"advanced", {400, 400, 500}, true, {15, 15, 15}, {185, 570, 1005}},
        // overlaps ignored without the advanced flag
        RingDistanceCase{"overlapsIgnored", {400, 400}, false, {90, 90}, {200, 600}},
        // overlap beyond the half width moves the first ring outside the contour
        RingDistanceCase{"outsideContour", {400}, true, {300}, {-100}},
        // odd widths: each half truncated on its own
        RingDistanceCase{"oddWidths", {401, 401}, false, {0, 0}, {200, 600}},
        // no overlap on the first ring: it lies on the outer inset line, the second moves
        RingDistanceCase{"advancedFirstWithoutOverlap", {400, 400}, true, {0, 15}, {200, 585}}),
    [](const testing::TestParamInfo<RingDistanceCase>& info) { return info.param.name; });

TEST(InsetsTest, EachRingIsOffsetFromTheContoursNotFromThePreviousRing)
{
    // The first ring lies outside a flat triangle, where the miter limit squares off its
    // sharp corners; shrinking that ring would not give back the sharp corners that one
    // offset of the contour keeps.
    const Paths contour = {{{0, 0}, {30000, 0}, {15000, 2000}}};
    SliceIslands islands;
    islands.extrusionWidths = {400, 400};
    islands.advancedInset = true;
    islands.extrusionOverlaps = {300, 0}; // distances -100 and 300
    islands.computeInsets(contour);
    ASSERT_EQ(islands.insets.size(), 2u);
    // offsetPaths grows for positive amounts, the opposite sign of a ring distance: distance -100
    // is an offset of 100.
    EXPECT_EQ(islands.insets[0].paths, islands.offsetPaths(contour, 100));
    // Guards the test itself: if shrinking ring 0 by 400 gave the same paths as shrinking the
    // contour by 300, the last check could not tell the two ways apart.
    ASSERT_NE(islands.offsetPaths(islands.insets[0].paths, -400),
              islands.offsetPaths(contour, -300));
    EXPECT_EQ(islands.insets[1].paths, islands.offsetPaths(contour, -300));
}

// Ring 0 takes 200 from both long sides of the 1000 high strip and leaves 200 to 800. Ring 1, at
// 600 from both sides, would need 1200, so nothing is left and it gets no entry. One ring found is
// enough to keep the issue flag down.
TEST(InsetsTest, StripOfOneMillimetreKeepsOnlyTheFirstRing)
{
    SliceIslands islands;
    islands.extrusionWidths = {400, 400, 400};
    islands.count = 3;
    islands.extrusionOverlaps = {15, 15, 15};
    islands.computeInsets({rectangle(0, 0, 20000, 1000)});
    ASSERT_EQ(islands.insets.size(), 1u);
    const Bounds b = boundsOf(islands.insets[0].paths);
    EXPECT_EQ(b.minY, 200);
    EXPECT_EQ(b.maxY, 800);
    EXPECT_FALSE(islands.insetIssue);
}

// Contours with area but without a ring raise the flag. In a wall 300 high a ring fits only if its
// distance is below 150.
TEST(InsetsTest, ThinWallGivesNoRingAndAnIssue)
{
    SliceIslands islands;
    islands.computeInsets({rectangle(0, 0, 20000, 300)}); // 0.3 mm wall
    EXPECT_TRUE(islands.insets.empty());
    EXPECT_TRUE(islands.insetIssue);
}

TEST(InsetsTest, EmptyContoursGiveNoRingAndNoIssue)
{
    SliceIslands islands;
    // Set beforehand to show that computeInsets clears a flag left by an earlier run.
    islands.insetIssue = true;
    islands.computeInsets({Path(), Path()});
    EXPECT_TRUE(islands.insets.empty());
    EXPECT_TRUE(islands.outerInsetLine.empty());
    EXPECT_FALSE(islands.insetIssue);
}

// Ring and outer line are both measured from the first width, so without one neither exists. The
// contour does have area, so this is an issue, unlike the empty contours above.
TEST(InsetsTest, EmptyWidthListBuildsNothing)
{
    SliceIslands islands;
    islands.extrusionWidths.clear();
    islands.count = 0;
    islands.computeInsets({rectangle(0, 0, 20000, 20000)});
    EXPECT_TRUE(islands.insets.empty());
    EXPECT_TRUE(islands.outerInsetLine.empty());
    EXPECT_TRUE(islands.insetIssue);
}

// The shorter of count and the width list sets the number of rings: 5 asked for, 2 widths, 2
// rings. Ring 1 then lies at 185 + 200 + 200 = 585, with no overlap taken off.
TEST(InsetsTest, CountBeyondTheWidthListStopsAtTheLastWidth)
{
    SliceIslands islands;
    islands.extrusionWidths = {400, 400};
    islands.count = 5;
    islands.extrusionOverlaps = {15};
    islands.advancedInset = true; // overlap of ring 1 missing: taken as none
    islands.computeInsets({rectangle(0, 0, 20000, 20000)});
    ASSERT_EQ(islands.insets.size(), 2u);
    EXPECT_EQ(boundsOf(islands.insets[1].paths).minX, 185 + 400);
}

// A ring whose paths are dropped by the cleanup keeps an empty entry and the next one is still
// built, whereas a ring for which the offset itself leaves nothing gets no entry, as in the strip
// above. The issue flag follows the paths, not the number of entries. The square covers 4e8 square
// micrometres, far below the limit of 1e12.
TEST(InsetsTest, RingEmptiedByTheCleanupStaysAndLaterRingsAreTried)
{
    SliceIslands islands;
    islands.cleanupMinimumArea = 1000000000000; // drops every ring of a 20 mm square
    islands.computeInsets({rectangle(0, 0, 20000, 20000)});
    ASSERT_EQ(islands.insets.size(), 2u);
    EXPECT_TRUE(islands.insets[0].paths.empty());
    EXPECT_TRUE(islands.insets[1].paths.empty());
    EXPECT_TRUE(islands.insetIssue);
}

struct CleanupCase {
    const char* name;
    Path path;
    bool kept;
};

class CleanupTest : public testing::TestWithParam<CleanupCase> {};

TEST_P(CleanupTest, SmallPathsAreDropped)
{
    SliceIslands islands; // minimum length 400, minimum area 2400
    // This path is itself below both limits (length 20, area 25). It has to survive, because
    // cleanupPolygons appends to the list and neither clears nor filters what is already there.
    Paths out = {rectangle(0, 0, 5, 5)};
    islands.cleanupPolygons({GetParam().path}, out);
    ASSERT_EQ(out.size(), GetParam().kept ? 2u : 1u);
    if (GetParam().kept) {
        EXPECT_EQ(out[1], GetParam().path);
    }
}

// A path must exceed both limits, and each is tried at its value and just above it while the other
// is passed easily: the 2400 x 1 strip has length 4802 but only area 2400.
INSTANTIATE_TEST_SUITE_P(
    Paths, CleanupTest,
    testing::Values(
        // two points never make a polygon
        CleanupCase{"twoPoints", {{0, 0}, {100000, 0}}, false},
        // length exactly 400 is not above the minimum
        CleanupCase{"length400", rectangle(0, 0, 100, 100), false},
        // length 404 and area 10201: kept
        CleanupCase{"length404", rectangle(0, 0, 101, 101), true},
        // long but area exactly 2400
        CleanupCase{"area2400", rectangle(0, 0, 2400, 1), false},
        // area 2401
        CleanupCase{"area2401", rectangle(0, 0, 2401, 1), true},
        // clockwise: the area counts without its sign
        CleanupCase{"clockwise", {{0, 0}, {0, 101}, {101, 101}, {101, 0}}, true}),
    [](const testing::TestParamInfo<CleanupCase>& info) { return info.param.name; });

// --- debug outputs ---

TEST(InsetsTest, DebugPictureAndCodeDump)
{
    // The writers append, so the exact comparisons need a directory without files from an earlier
    // run.
    const std::string dir = scratchDir("InsetsDebug");
    SliceIslands islands;
    islands.outerInsetLine = {{{1, 2}, {3, 4}, {5, 6}}};
    islands.insets.resize(2);
    islands.insets[0].paths = {{{7, 8}, {9, 10}, {11, 12}}, Path()};
    islands.insets[1].paths = {{{13, 14}}};
    const Paths contours = {{{0, 0}, {1000, 0}, {0, 1000}}, Path()};
    islands.writeSvg(dir + "/PolygonInsets", 3, 7, contours);
    islands.writeInsetCode(dir + "/PolygonInsets", 3, 7, contours);

    // Contours come first in blue, then the outer line in red, then the rings in black. Empty
    // paths leave no element, while a ring of one point still gets one.
    EXPECT_EQ(readFileBytes(dir + "/PolygonInsets_3_7.svg"),
              "<svg width=\"2000px\" height=\"2000px\" viewBox=\"0 0 2000 2000\">\n"
              "<path fill=\"none\" d=\"M0 0  L 1000 0 L 0 1000 Z\" stroke=\"blue\" stroke-width=\"5\" />\n"
              "<path fill=\"none\" d=\"M1 2  L 3 4 L 5 6 Z\" stroke=\"red\" stroke-width=\"5\" />\n"
              "<path fill=\"none\" d=\"M7 8  L 9 10 L 11 12 Z\" stroke=\"black\" stroke-width=\"5\" />\n"
              "<path fill=\"none\" d=\"M13 14  Z\" stroke=\"black\" stroke-width=\"5\" />\n"
              "</svg>\n");
    // Unlike the picture, the code keeps room for empty paths: polygonList and insets[0] are
    // resized to 2 though only index 0 receives points, so indices match the dumped data.
    EXPECT_EQ(readFileBytes(dir + "/PolygonInsets_3_7.cc"),
              "ClipperLib::Paths polygonList;\n"
              " polygonList.resize(2);\n"
              "polygonList[0].push_back(Point2D(0,0));\n"
              "polygonList[0].push_back(Point2D(1000,0));\n"
              "polygonList[0].push_back(Point2D(0,1000));\n"
              "std::vector< ClipperLib::Paths > insets; \n"
              "insets.resize(2);\n"
              "insets[0].resize(2);\n"
              "insets[0][0].push_back(Point2D(7,8));\n"
              "insets[0][0].push_back(Point2D(9,10));\n"
              "insets[0][0].push_back(Point2D(11,12));\n"
              "insets[1].resize(1);\n"
              "insets[1][0].push_back(Point2D(13,14));\n");

    // appended, not replaced
    islands.writeSvg(dir + "/PolygonInsets", 3, 7, contours);
    const std::string twice = readFileBytes(dir + "/PolygonInsets_3_7.svg");
    // One picture has six lines: the opening tag, four paths and the closing tag.
    EXPECT_EQ(std::count(twice.begin(), twice.end(), '\n'), 12);
}

// --- the step and its report ---

TEST(InsetStepTest, SettingsComeFromTheConfigurationAndTheStepReports)
{
    InsetJob fixture({{{rectangle(0, 0, 20000, 20000)}, {rectangle(0, 0, 20000, 20000)}}});
    fixture.configuration.insetExtrusionWidths = {400, 400, 500};
    fixture.configuration.advancedInset = true;
    fixture.configuration.insetExtrusionOverlaps = {15, 15, 15};
    fixture.configuration.cleanupMinimumArea = 7;
    RecordingStatusBar status;
    RecordingProgressBar progress;
    RecordingReport report;
    fixture.job.runInsets(&status, &progress, &report);

    EXPECT_EQ(status.messages, (std::vector<std::string>{"Slicing progress: Insets [RUNNING]",
                                                         "Slicing progress: Insets [DONE]"}));
    EXPECT_EQ(progress.values, std::vector<int>{4});
    ASSERT_EQ(fixture.job.stepTimings.size(), 1u);
    EXPECT_EQ(fixture.job.stepTimings[0].name, "Insets");
    EXPECT_EQ(report.html, "");
    for (SliceLayer* slice : fixture.job.slices[0]) {
        EXPECT_EQ(slice->islands.count, 3);
        EXPECT_EQ(slice->islands.cleanupMinimumArea, 7);
        ASSERT_EQ(slice->islands.insets.size(), 3u);
        // Ring 2 lies at 1005 only if widths, advanced flag and overlaps all reached the slice;
        // without the overlaps it would be at 1050.
        EXPECT_EQ(boundsOf(slice->islands.insets[2].paths).minX, 1005);
    }
}

TEST(InsetStepTest, ThinWallIsReported)
{
    const Paths square = {rectangle(0, 0, 20000, 20000)};
    const Paths wall = {rectangle(0, 0, 20000, 300)};
    InsetJob fixture({{square, square}, {square, wall, square}});
    RecordingReport report;
    report.html = "<p>before</p>";
    fixture.job.runInsets(nullptr, nullptr, &report);

    EXPECT_TRUE(fixture.job.slices[1][1]->islands.insetIssue);
    EXPECT_EQ(report.html,
              "<p>before</p>"
              "<h1> No inset has been found on at least a slice on a mesh </h1> <h2> Please check "
              "provided files for wall thickness, check your extrusion width on insets and thin "
              "wall parameters. </h2> \n"
              "<h3>Inset issueMeshes[1][0]<br>Slices[1]Empty insets with existing closed polygons "
              "</h3>"
              // the two squares overlap on level 0
              "<h3>Mesh to Mesh intersection issue, please check your placement </h3>");
}

struct OverlapCase {
    const char* name;
    std::vector<std::vector<int64_t>> shifts; // per instance, per slice: x shift of a 10 mm square
    int paragraphs;
};

class OverlapReportTest : public testing::TestWithParam<OverlapCase> {};

TEST_P(OverlapReportTest, OverlapParagraphs)
{
    std::vector<std::vector<Paths>> instances;
    for (const std::vector<int64_t>& shifts : GetParam().shifts) {
        instances.emplace_back();
        for (int64_t x : shifts)
            instances.back().push_back({rectangle(x, 0, x + 10000, 10000)});
    }
    InsetJob fixture(instances);
    RecordingReport report;
    fixture.job.runInsets(nullptr, nullptr, &report);

    const std::string hit = "<h3>Mesh to Mesh intersection issue, please check your placement </h3>";
    int count = 0;
    // Going on by one character counts each paragraph once, since the text cannot overlap itself.
    for (size_t at = report.html.find(hit); at != std::string::npos;
         at = report.html.find(hit, at + 1))
        ++count;
    EXPECT_EQ(count, GetParam().paragraphs);
    EXPECT_EQ(report.html.find("Inset issue"), std::string::npos);
}

// The count is not simply the number of overlapping levels: two such levels give one paragraph
// with two instances, three give three paragraphs with three instances. In shortInstance the first
// square moves to 20000 only on levels 2 and 3, where the second instance has no slice, so a hit
// there would mean that different levels were compared.
INSTANTIATE_TEST_SUITE_P(
    Instances, OverlapReportTest,
    testing::Values(
        // side by side on every level: no paragraph
        OverlapCase{"sideBySide", {{0, 0, 0}, {20000, 20000, 20000}}, 0},
        // overlapping from level 1 on: one paragraph, then the check ends
        OverlapCase{"overlapFromLevel1", {{0, 0, 0}, {20000, 5000, 5000}}, 1},
        // three instances, only 0 and 1 overlap: one paragraph per level
        OverlapCase{"threeInstances", {{0, 0, 0}, {5000, 5000, 5000}, {40000, 40000, 40000}}, 3},
        // a single instance is never compared
        OverlapCase{"single", {{0, 0}}, 0},
        // the shorter instance ends the levels: the overlap above it is not seen
        OverlapCase{"shortInstance", {{0, 0, 20000, 20000}, {20000, 20000}}, 0}),
    [](const testing::TestParamInfo<OverlapCase>& info) { return info.param.name; });

// The thin wall gives the step something to report, so the null report is met on that path too,
// and the flag shows that the work was still done.
TEST(InsetStepTest, NullWindowsOnlySuppressOutput)
{
    InsetJob fixture({{{rectangle(0, 0, 20000, 300)}}});
    fixture.job.runInsets(nullptr, nullptr, nullptr);
    EXPECT_TRUE(fixture.job.slices[0][0]->islands.insetIssue);
}

TEST(InsetStepTest, DebugFilesGoUnderOutput)
{
    // The working directory belongs to the whole process and is put back at the end, or later
    // tests would run in the scratch directory. The checks are EXPECT rather than ASSERT, so a
    // failed one does not skip that last line.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(scratchDir("InsetStepDebug"));
    std::filesystem::create_directory("output");
    {
        // Uneven slice counts reveal the order of the numbers in the file names: instance, then
        // slice, gives 0_0, 1_0 and 1_1. The other order would produce a 0_1, which must be
        // absent.
        InsetJob fixture({{{rectangle(0, 0, 20000, 20000)}}, {{rectangle(0, 0, 20000, 20000)},
                                                              {rectangle(0, 0, 20000, 20000)}}});
        fixture.configuration.insetDebug = true;
        fixture.job.runInsets(nullptr, nullptr, nullptr);
    }
    EXPECT_TRUE(std::filesystem::exists("output/PolygonInsets_0_0.svg"));
    EXPECT_TRUE(std::filesystem::exists("output/PolygonInsets_1_1.svg"));
    EXPECT_TRUE(std::filesystem::exists("output/PolygonInsets_1_1.cc"));
    EXPECT_FALSE(std::filesystem::exists("output/PolygonInsets_0_1.svg"));
    std::filesystem::current_path(previous);
}
