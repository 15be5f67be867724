/*
 * Checks how the cut lines of a sliced mesh are chained into closed and open polygons, first by
 * calling the assembler on one segment table, then by running the whole contour step of a job. A
 * Job takes over a mesh and a list of ranges (bottom, top, layer height, in millimetres), and its
 * slices are read once the step has run. Coordinates are integer micrometres, so expected areas
 * are in square micrometres. Configuration flags are set between building the job and running the
 * step. Log text, the HTML report and picture files are compared as well as geometry.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>

#include "slicing/Line2D.h"
#include "slicing/SliceContours.h"
#include "support/LogCapture.h"
#include "support/TestPaths.h"
#include "tests/slicing/SlicingFixtures.h"

namespace {

using ClipperLib::Path;
using ClipperLib::Paths;
using namespace slicingfixtures;

// Compared as a whole, so one expectation covers all four sides. The limits are inclusive: a 10 mm
// square at the origin is {0, 0, 10000, 10000}.
struct Bounds {
    ClipperLib::cInt xMin, yMin, xMax, yMax;
    bool operator==(const Bounds& o) const {
        return xMin == o.xMin && yMin == o.yMin && xMax == o.xMax && yMax == o.yMax;
    }
};

Bounds boundsOf(const Paths& paths) {
    // Starts inside out, so the first point sets all four sides. Without any point it stays that
    // way and equals no real box, which makes a comparison fail instead of passing by chance.
    Bounds b{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
    for (const Path& p : paths)
        for (const auto& q : p) {
            b.xMin = std::min(b.xMin, q.X);
            b.yMin = std::min(b.yMin, q.Y);
            b.xMax = std::max(b.xMax, q.X);
            b.yMax = std::max(b.yMax, q.Y);
        }
    return b;
}

TEST(SliceContoursTest, EmptyTableGivesNoPolygon) {
    auto mesh = cube(10000);
    auto part = optimize(*mesh);
    SegmentTable table;
    SliceContours contours;
    captureLog();
    // The first argument turns the trace on, and the last is the layer number that the trace must
    // repeat.
    contours.assemble(true, table, *part, 7);
    const std::string out = capturedLog();
    EXPECT_TRUE(contours.closedPolygons.empty());
    EXPECT_TRUE(contours.openPolygons.empty());
    // Finding nothing is not an open polygon issue: that flag needs a chain that failed to close.
    EXPECT_FALSE(contours.openPolygonIssue);
    // One search for the joined text also proves that these lines come out in this order with
    // nothing between them.
    EXPECT_NE(out.find("Polygon[7]\nFirst phase [7]\nFound 0 closed polygons \n"
                       "Found 0 open polygons \n"),
              std::string::npos);
    EXPECT_NE(out.find("Problem found at layer [7] no polygon found\n"), std::string::npos);
}

TEST(SliceContoursTest, SegmentsLinkThroughFaceNeighbours) {
    Job job(cube(10000), {{0.0, 10.0, 0.2}});
    job.project();
    // Layer 24 of 50 ends at 25 * 0.2 = 5 mm, halfway up the cube, so it crosses the side walls
    // and no horizontal face.
    SliceLayer* slice = job.slices()[24];
    SegmentTable& table = *slice->segmentTables[0];
    // Four walls of two triangles each give 8 segments. This has to be checked before assembling,
    // which empties the table.
    ASSERT_EQ(table.size(), 8u);
    SliceContours contours;
    // Without the union, the path checked below is the linked chain after cleaning, not something
    // the union rebuilt.
    contours.performPolygonsUnion = false;
    captureLog();
    contours.assemble(false, table, *job.job().meshes[0]->instances[0]->parts[0], 24);
    EXPECT_EQ(capturedLog(), "");  // no trace without debug
    EXPECT_TRUE(table.empty());  // segments freed
    ASSERT_EQ(contours.closedPolygons.size(), 1u);
    const Path& square = contours.closedPolygons[0];
    // the corners (and the mid-side points that CleanPolygons removes) without the
    // repeated start
    EXPECT_EQ(square.size(), 4u);
    EXPECT_EQ(boundsOf(contours.closedPolygons), (Bounds{0, 0, 10000, 10000}));
    // 10000 * 10000 square micrometres.
    EXPECT_DOUBLE_EQ(netArea(contours.closedPolygons), 1e8);
}

TEST(PolygonsExtractionTest, CubeGivesFiftySquares) {
    Job job(cube(10000), {{0.0, 10.0, 0.2}});
    TextReport report;
    // Text put in beforehand shows that a run without problems neither clears the report nor adds
    // to it.
    report.html = "<p>before</p>";
    job.contours(&report);
    const SliceTable& slices = job.slices();
    // 10 mm in layers of 0.2 mm.
    ASSERT_EQ(slices.size(), 50u);
    for (size_t j = 0; j < slices.size(); ++j) {
        const SliceLayer* s = slices[j];
        // The height is that of the layer's top: 0.2 for slice 0 and 10.0 for slice 49. That last
        // one is level with the cube's top face and must still give the full square.
        EXPECT_NEAR(s->accZHeight, 0.2 * double(j + 1), 0.001);
        EXPECT_NEAR(s->zHeight, 0.2, 0.001);
        ASSERT_EQ(s->contours.closedPolygons.size(), 1u) << j;
        EXPECT_DOUBLE_EQ(netArea(s->contours.closedPolygons), 1e8) << j;
        EXPECT_EQ(boundsOf(s->contours.closedPolygons), (Bounds{0, 0, 10000, 10000})) << j;
        EXPECT_FALSE(s->contours.openPolygonIssue);
        // The contour step consumes the segments, so nothing that runs later can read them from
        // the slice.
        EXPECT_TRUE(s->segmentTables.empty());
    }
    EXPECT_EQ(report.html, "<p>before</p>");  // nothing to report
    ASSERT_FALSE(job.job().stepTimings.empty());
    EXPECT_EQ(job.job().stepTimings.back().name, "Polygon");
}

struct FrameCase {
    const char* what;
    bool keepShellOnly;
    size_t polygons;
    double area;  // square micrometres
};

TEST(PolygonsExtractionTest, BoxWithSquareHole) {
    // The outer square is 20 mm wide (400e6) and the hole 10 mm (100e6). A hole counts as a
    // polygon of its own with negative area, so keeping the shell alone removes one polygon and
    // raises the net area.
    const FrameCase cases[] = {
        {"contour and hole", false, 2, 400e6 - 100e6},
        {"outer shell only", true, 1, 400e6},
    };
    for (const FrameCase& c : cases) {
        // Built anew for each case, because the job takes the mesh over.
        auto mesh = std::make_unique<MeshModel>();
        addFrame(*mesh);
        Job job(std::move(mesh), {{0.0, 10.0, 0.2}});
        job.configuration(0, 0).keepShellOnly = c.keepShellOnly;
        job.contours();
        ASSERT_EQ(job.slices().size(), 50u) << c.what;
        for (const SliceLayer* s : job.slices()) {
            ASSERT_EQ(s->contours.closedPolygons.size(), c.polygons) << c.what;
            EXPECT_DOUBLE_EQ(netArea(s->contours.closedPolygons), c.area) << c.what;
            // The same in both cases, since the hole lies inside the outer square.
            EXPECT_EQ(boundsOf(s->contours.closedPolygons), (Bounds{0, 0, 20000, 20000}));
        }
    }
}

TEST(PolygonsExtractionTest, TwoDisjointBoxesGiveTwoContours) {
    auto mesh = std::make_unique<MeshModel>();
    fixtures::addBox(*mesh, 0, 0, 0, 5000, 5000, 4000);
    fixtures::addBox(*mesh, 10000, 0, 0, 15000, 5000, 4000);
    Job job(std::move(mesh), {{0.0, 4.0, 0.2}});
    job.contours();
    // Boxes that share no face are split into two parts, yet each slice must gather the contours
    // of both in one list.
    ASSERT_EQ(job.job().meshes[0]->instances[0]->parts.size(), 2u);
    ASSERT_EQ(job.slices().size(), 20u);
    for (const SliceLayer* s : job.slices()) {
        ASSERT_EQ(s->contours.closedPolygons.size(), 2u);
        EXPECT_DOUBLE_EQ(netArea(s->contours.closedPolygons), 2 * 25e6);
        // The box spans both squares and the 5 mm gap between them, while the area above counts
        // the squares alone.
        EXPECT_EQ(boundsOf(s->contours.closedPolygons), (Bounds{0, 0, 15000, 5000}));
    }
}

TEST(PolygonsExtractionTest, BoxWithMissingFaceReportsTheOpenPolygon) {
    auto mesh = std::make_unique<MeshModel>();
    // a 10 mm box without its +x wall: the chain's ends stay 10 mm apart
    addWalls(*mesh, 0, 0, 10000, 10000, 0, 10000, true, 1);
    // The range stops at 1 mm although the walls are 10 mm high, which keeps the expected report
    // down to five entries.
    Job job(std::move(mesh), {{0.0, 1.0, 0.2}});
    TextReport report;
    job.contours(&report);
    ASSERT_EQ(job.slices().size(), 5u);
    std::string entries;
    for (size_t j = 0; j < 5; ++j) {
        const SliceLayer* s = job.slices()[j];
        EXPECT_TRUE(s->contours.openPolygonIssue) << j;
        EXPECT_TRUE(s->contours.closedPolygons.empty()) << j;
        // Entries follow slice order, one per slice, and the heading checked below stands once in
        // front of them all.
        entries += "<h3>Polygon issueMeshes[0][0]\nSlices[" + std::to_string(j) +
                   "]Empty closed polygons with existing open polygons </h3>";
    }
    EXPECT_EQ(report.html,
              "<h1> No closed polygon have been found on at least a slice on a mesh </h1> "
              "<h2> Please check provided files for holes, manifold, watertight and wall "
              "thickness. </h2> \n" +
                  entries);
}

TEST(PolygonsExtractionTest, DebugWritesOnePicturePerPartAndSlice) {
    const std::string dir = scratchDir("polygon-debug");
    const std::filesystem::path before = std::filesystem::current_path();
    // The pictures go to an output folder relative to the working directory, so the test moves
    // into a scratch directory and returns at the end.
    std::filesystem::current_path(dir);
    Job job(cube(1000), {{0.0, 1.0, 0.5}});
    job.configuration(0, 0).polygonDebug = true;
    job.contours();
    EXPECT_EQ(job.slices().size(), 2u);
    // no output folder: nothing written, nothing failed
    EXPECT_EQ(job.slices()[0]->contours.closedPolygons.size(), 1u);
    std::filesystem::create_directory(dir + "/output");
    // A new job is needed because the first one has already used up its segments.
    Job again(cube(1000), {{0.0, 1.0, 0.5}});
    again.configuration(0, 0).polygonDebug = true;
    again.contours();
    // The last number in the name is the slice. Searching backwards from position 0 can match at
    // the start alone, so this tests how the file begins.
    for (const char* name : {"/output/Polygon_0_0_0.svg", "/output/Polygon_0_0_1.svg"})
        EXPECT_EQ(readFileBytes(dir + name).rfind("<svg width=\"2000px\"", 0), 0u) << name;
    std::filesystem::current_path(before);
}

TEST(PolygonsExtractionTest, BunnyHasClosedContoursOnEveryLayer) {
    auto mesh = bunny();
    ASSERT_TRUE(mesh);
    // Read before the mesh is moved into the job. The box is in micrometres, the range in
    // millimetres.
    const double zMin = mesh->box.zMin / 1000.0;
    const double zMax = mesh->box.zMax / 1000.0;
    Job job(std::move(mesh), {{zMin, zMax, 0.2}});
    TextReport report;
    job.contours(&report);
    const SliceTable& slices = job.slices();
    // 154.3 / 0.2 = 771.5, rounded up to 772 layers.
    ASSERT_EQ(slices.size(), 772u);  // 154.3 mm at 0.2 mm
    size_t issues = 0;
    for (size_t j = 0; j < slices.size(); ++j) {
        const SliceLayer* s = slices[j];
        if (s->accZHeight > zMax) {  // the range's top is rounded up to a whole layer
            // Just the last layer may end above the mesh: 772 * 0.2 = 154.4 mm, past the 154.3 mm
            // of the model.
            EXPECT_EQ(j, slices.size() - 1);
            EXPECT_TRUE(s->contours.closedPolygons.empty());
            continue;
        }
        ASSERT_FALSE(s->contours.closedPolygons.empty()) << "slice " << j;
        for (const Path& p : s->contours.closedPolygons) EXPECT_GE(p.size(), 3u);
        EXPECT_GT(netArea(s->contours.closedPolygons), 0.0) << "slice " << j;
        // the scan's base is open (holes wider than 10 mm in its bottom 7 mm); above it
        // every chain closes
        if (s->accZHeight - zMin > 7.0) {
            EXPECT_FALSE(s->contours.openPolygonIssue) << j;
        }
        issues += s->contours.openPolygonIssue;
    }
    // Holds in both directions: a report without a flagged slice fails as much as a flagged slice
    // without a report.
    EXPECT_EQ(report.html.empty(), issues == 0);
}

// The slices' traces are assembled on every core: each slice's lines come out together after
// the step, slice after slice, whatever thread assembled which.
TEST(PolygonsExtractionTest, DebugTracesComeOutInSliceOrder) {
    const std::string dir = scratchDir("polygon-trace");  // no output folder: no pictures
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    auto mesh = bunny();
    ASSERT_TRUE(mesh);
    const double zMin = mesh->box.zMin / 1000.0;
    const double zMax = mesh->box.zMax / 1000.0;
    Job job(std::move(mesh), {{zMin, zMax, 0.2}});
    job.configuration(0, 0).polygonDebug = true;
    LogCapture capture;
    job.contours();
    // Restored before the first check that can end the test early.
    std::filesystem::current_path(before);
    const size_t count = job.slices().size();
    ASSERT_EQ(count, 772u);
    // every slice's lines name it: the next slice's first line only after them
    size_t next = 0;  // the slice whose "Polygon[j]" comes next
    std::string current;
    for (const LogEntry& e : capture.entries()) {
        if (e.category != LogCategory::Slicing) continue;
        if (e.text.rfind("Polygon[", 0) == 0) {
            ASSERT_EQ(e.text, "Polygon[" + std::to_string(next) + "]");
            // Remembers the slice being traced and moves on: after "Polygon[12]" the phase lines
            // must contain "[12]", and the next header must be "Polygon[13]".
            current = "[" + std::to_string(next++) + "]";
        } else if (e.text.find(" phase [") != std::string::npos) {
            ASSERT_NE(e.text.find(current), std::string::npos) << e.text << " after " << current;
        }
    }
    // Catches traces missing at the end, which the comparisons inside the loop cannot notice.
    EXPECT_EQ(next, count);
}

}  // namespace
