// The bed and Z report, the move of the slices down to the bed, and the wipe-tower
// placement check, over jobs built in code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "slicing/JobSteps.h"
#include "slicing/MultiMaterialRecord.h"
#include "slicing/SlicingReport.h"
#include "slicing/StepsFixtures.h"
#include "slicing/supports/BrimGenerator.h"
#include "slicing/supports/SkirtGenerator.h"
#include "support/LogCapture.h"

namespace {

struct Report : SlicingReport {
    std::string html = "<p>before</p>";
    std::string criticalHtml() const override { return html; }
    void setCriticalHtml(const std::string& text) override { html = text; }
};

const std::string kZText = "<h3>Printing outside the Z axis</h3>, please resize the mesh or "
                           "stop at a Z Height to avoid to damage your printer.";
const std::string kBedText =
    "<h3>Printing outside of the Bed</h3>, please either change: <ul> <li> the placement,</li> "
    "<li>the scale,</li> <li>supports cone parameters,</li> <li>raft parameters</li> <li>brim "
    "parameters,</li> <li>skirt parameters</li>, <li>raft parameter</li> </ul> to avoid to "
    "damage your printer.";
const std::string kTowersText =
    "<h3>Wipe Towers</h3>Please check the placement of wipe "
    "towers, an intersection from a wipe tower to another one has "
    "been found";
const std::string kPhaseText =
    "<h3>Wipe Towers</h3>Please check the placement of wipe "
    "towers, it intersects with at least a printing phase. Check at "
    "the print preview, layer index =";

size_t count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

void giveIsland(SliceLayer* slice, const ClipperLib::Path& path)
{
    TravelOrderPath ring;
    ring.paths = {path};
    slice->islands.insets.push_back(ring);
}

// --- bed report ---

class BedReportTest : public testing::Test {
protected:
    void SetUp() override
    {
        job = makeStepsJob({1}, &range);
        job->_bedPolygons = {squarePath(0, 0, 100000)};
        job->bedMaxZ = 10.0;
    }
    std::string runReport()
    {
        LogCapture capture;
        BedStatusReport(*job, &report);
        log = capture.text();
        return report.html;
    }
    SlicerConfiguration range;
    std::unique_ptr<Slicer> job;
    Report report;
    std::string log;
};

TEST_F(BedReportTest, ZLimitIsInclusive)
{
    struct Case {
        double top;
        size_t messages;
    };
    for (const Case& c : {Case{10.0, 0}, Case{10.001, 1}}) {
        SetUp();
        addSlicesAt(*job, 0, {0.2, 5.0, c.top, c.top + 0.2 * c.messages}, &range);
        for (SliceLayer* slice : job->slices[0])
            giveIsland(slice, squarePath(1000, 1000, 5000));
        const std::string html = runReport();
        EXPECT_EQ(html.rfind("<p>before</p>", 0), 0u);
        EXPECT_EQ(count(html, kZText), c.messages) << c.top;
        EXPECT_EQ(count(html, kBedText), 0u);
    }
}

TEST_F(BedReportTest, SkirtOffTheBedIsReportedOnce)
{
    addSlicesAt(*job, 0, {0.2, 0.4, 0.6}, &range);
    SkirtGenerator skirt; // left to the test: attach() is not called
    TravelOrderPath loop;
    loop.paths = {squarePath(-1, 1000, 5000)}; // one micrometre off the bed
    skirt.output = {loop};
    for (size_t s = 0; s < 2; ++s)
        job->slices[0][s]->skirt = &skirt;
    EXPECT_EQ(runReport(), "<p>before</p>" + kBedText);
    for (SliceLayer* slice : job->slices[0])
        slice->skirt = nullptr;
}

// Rings well inside a convex bed skip the clipping; a ring on or near an edge, or on a bed
// that is not one convex polygon, is clipped: both ways give the same answer.
TEST_F(BedReportTest, RingsAtTheBedEdgeOnEveryBedShape)
{
    using ClipperLib::IntPoint;
    using ClipperLib::Path;
    const Path square = squarePath(0, 0, 100000);
    const Path clockwise(square.rbegin(), square.rend());
    const Path diamond = {{50000, 0}, {100000, 50000}, {50000, 100000}, {0, 50000}};
    // an L: the notch above x > 50 mm, y > 50 mm is not bed
    const Path ell = {{0, 0}, {100000, 0}, {100000, 50000}, {50000, 50000}, {50000, 100000},
                      {0, 100000}};
    struct Case {
        const char* what;
        Path bed;
        Path ring;
        size_t messages;
    };
    const Case cases[] = {
        {"well inside the square", square, squarePath(1000, 1000, 5000), 0},
        {"on the square's edge", square, squarePath(0, 1000, 5000), 0},
        {"a micrometre past the square", square, squarePath(-1, 1000, 5000), 1},
        {"on the clockwise square's edge", clockwise, squarePath(0, 1000, 5000), 0},
        {"a micrometre past the clockwise square", clockwise, squarePath(95001, 1000, 5000), 1},
        {"well inside the diamond", diamond, squarePath(45000, 45000, 10000), 0},
        {"a corner on the diamond's edge", diamond, {{25000, 25000}, {30000, 25000}, {30000, 30000}}, 0},
        {"a corner past the diamond's edge", diamond, {{24000, 25000}, {30000, 25000}, {30000, 30000}}, 1},
        {"inside the L", ell, squarePath(10000, 10000, 30000), 0},
        {"across the L's notch, corners inside its hull", ell, squarePath(40000, 40000, 30000), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        report.html.clear();
        job->_bedPolygons = {c.bed};
        addSlicesAt(*job, 0, {0.2}, &range);
        giveIsland(job->slices[0][0], c.ring);
        EXPECT_EQ(count(runReport(), kBedText), c.messages);
    }
}

TEST_F(BedReportTest, RaftOffTheBedAndSlicesOffTheBedAreTwoMessages)
{
    addSlicesAt(*job, 0, {0.4}, &range);
    giveIsland(job->slices[0][0], squarePath(99000, 0, 5000));
    SliceLayer* raftSlice = job->makeSlice();
    raftSlice->accZHeight = 0.2;
    giveIsland(raftSlice, squarePath(-500, 0, 5000));
    job->raftSlices[0].push_back(raftSlice);
    EXPECT_EQ(runReport(), "<p>before</p>" + kBedText + kBedText);
}

TEST_F(BedReportTest, EmptyBedOutlineOnlyLogs)
{
    job->_bedPolygons.clear();
    addSlicesAt(*job, 0, {50.0}, &range);
    EXPECT_EQ(runReport(), "<p>before</p>");
    EXPECT_EQ(log, "BedStatusReport empty _bedPolygons \n");
}

TEST_F(BedReportTest, FloatingInstanceIsCheckedAtItsLoweredHeight)
{
    range.sliceFromBed = true;
    // floats 5 mm above the bed; 10.2 mm tall once lowered it would not fit
    for (double height : {9.8, 10.2}) {
        SetUp();
        addSlicesAt(*job, 0, {5.2, 5.0 + height}, &range);
        job->slices[0][0]->zHeight = 0.2;
        EXPECT_EQ(count(runReport(), kZText), height > 10.0 ? 1u : 0u) << height;
    }
}

// --- slices from the bed ---

struct FromBedCase {
    const char* what;
    bool sliceFromBed;
    double raftTop; // 0: no raft
    bool firstIsFiller;
    double expectedShift;
    const char* log;
};

class SliceFromBedTest : public testing::TestWithParam<FromBedCase> {};

TEST_P(SliceFromBedTest, SlicesMoveByTheInstanceOffset)
{
    const FromBedCase& c = GetParam();
    SlicerConfiguration range;
    range.sliceFromBed = c.sliceFromBed;
    auto job = makeStepsJob({1}, &range);
    addSlicesAt(*job, 0, {5.2, 5.4, 5.6}, &range);
    job->slices[0][0]->zHeight = 0.2;
    job->slices[0][0]->insertedByMerger = c.firstIsFiller ? 1 : 0;
    if (c.raftTop > 0.0) {
        SliceLayer* raft = job->makeSlice();
        raft->accZHeight = c.raftTop;
        job->raftSlices[0].push_back(raft);
    }
    captureLog();
    GCodeSliceFromBed(*job, job->meshes);
    EXPECT_EQ(capturedLog(), c.log) << c.what;
    const double tops[] = {5.2, 5.4, 5.6};
    for (size_t s = 0; s < 3; ++s) {
        const bool filler = s == 0 && c.firstIsFiller;
        EXPECT_NEAR(job->slices[0][s]->accZHeight, tops[s] + (filler ? 0.0 : c.expectedShift),
                    1e-9)
            << c.what << " " << s;
    }
    EXPECT_NEAR(job->slices[0][0]->zHeight, 0.2, 1e-12);
}

const FromBedCase kFromBed[] = {
    {"floating 5 mm", true, 0.0, false, -5.0,
     "GCodeSliceFromBed raft_instances[0] = 0\nGCodeSliceFromBed mesh_instances[0] = -5.2\n"},
    {"onto a raft top at 0.9", true, 0.9, false, -4.1,
     "GCodeSliceFromBed raft_instances[0] = 0.9\nGCodeSliceFromBed mesh_instances[0] = -5.2\n"},
    {"not asked", false, 0.9, false, 0.0,
     "GCodeSliceFromBed raft_instances[0] = 0.9\nGCodeSliceFromBed mesh_instances[0] = 0\n"},
    {"filler first slice", true, 0.0, true, 0.0,
     "GCodeSliceFromBed raft_instances[0] = 0\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SliceFromBedTest, testing::ValuesIn(kFromBed));

TEST(SliceFromBed, LaterInstancesAndRangesKeepTheirOwnOffsets)
{
    SlicerConfiguration lowRange;
    lowRange.sliceFromBed = true;
    SlicerConfiguration highRange; // a later range that does not ask: moves all the same
    auto job = makeStepsJob({1, 1}, &lowRange);
    addSlicesAt(*job, 0, {0.2, 0.4, 0.6}, &lowRange);
    job->slices[0][0]->insertedByMerger = 1;
    addSlicesAt(*job, 1, {3.3, 3.5, 3.7}, &lowRange);
    job->slices[1][0]->zHeight = 0.3;
    job->slices[1][2]->configuration = &highRange;
    GCodeSliceFromBed(*job, job->meshes);
    EXPECT_NEAR(job->slices[0][1]->accZHeight, 0.4, 1e-9);
    EXPECT_NEAR(job->slices[1][0]->accZHeight, 0.3, 1e-9);
    EXPECT_NEAR(job->slices[1][1]->accZHeight, 0.5, 1e-9);
    EXPECT_NEAR(job->slices[1][2]->accZHeight, 0.7, 1e-9);
}

// --- wipe-tower placement ---

void giveTowers(SliceLayer* slice, const std::vector<ClipperLib::Path>& outlines)
{
    if (!slice->multiMaterial)
        slice->multiMaterial = new MultiMaterialRecord();
    for (const ClipperLib::Path& outline : outlines)
        slice->multiMaterial->footprints.push_back({outline});
}

std::string runCheck(CommonSlicer& job)
{
    Report report;
    report.html.clear();
    checkWipeTowersPlacement(job, &report);
    return report.html;
}

TEST(WipeTowerPlacement, TowersAgainstTowers)
{
    struct Case {
        const char* what;
        size_t layer; // where the towers stand; the layers below have none
        std::vector<ClipperLib::Path> towers;
        bool warned;
    };
    const Case cases[] = {
        {"side by side", 0, {squarePath(0, 0, 1000), squarePath(2000, 0, 1000)}, false},
        {"overlap at layer 0", 0, {squarePath(0, 0, 1000), squarePath(500, 0, 1000)}, true},
        {"only the second and third overlap", 0,
         {squarePath(0, 0, 1000), squarePath(5000, 0, 1000), squarePath(5500, 0, 1000)}, false},
        {"first only where the others overlap each other", 0,
         {squarePath(5600, 100, 300), squarePath(5000, 0, 1000), squarePath(5500, 0, 1000)},
         false},
        {"overlap at layer 5 after layers without towers", 5,
         {squarePath(0, 0, 1000), squarePath(500, 0, 1000)}, true},
    };
    for (const Case& c : cases) {
        SlicerConfiguration range;
        auto job = makeStepsJob({1}, &range);
        addSlicesAt(*job, 0, {0.2, 0.4, 0.6, 0.8, 1.0, 1.2, 1.4}, &range);
        giveTowers(job->slices[0][c.layer], c.towers);
        const std::string html = runCheck(*job);
        EXPECT_EQ(html, c.warned ? kTowersText : "") << c.what;
    }
}

TEST(WipeTowerPlacement, TowersOfDifferentInstancesMeet)
{
    SlicerConfiguration range;
    auto job = makeStepsJob({1, 1}, &range);
    addSlicesAt(*job, 0, {0.2, 0.4}, &range);
    addSlicesAt(*job, 1, {0.2, 0.4, 0.6}, &range);
    giveTowers(job->slices[1][2], {squarePath(0, 0, 1000)});
    EXPECT_EQ(runCheck(*job), "");
    giveTowers(job->slices[1][2], {squarePath(900, 0, 1000)});
    EXPECT_EQ(runCheck(*job), kTowersText);
}

// The plate's two towers, apart, in the records of both instances: each one met twice is
// still one tower, nothing is reported.
TEST(WipeTowerPlacement, APlatesTowersInEveryInstanceAreNoOverlap)
{
    SlicerConfiguration range;
    auto job = makeStepsJob({1, 1}, &range);
    for (size_t g = 0; g < 2; ++g) {
        addSlicesAt(*job, g, {0.2, 0.4}, &range);
        for (size_t k = 0; k < 2; ++k)
            giveTowers(job->slices[g][k], {squarePath(0, 0, 1000), squarePath(5000, 0, 1000)});
    }
    EXPECT_EQ(runCheck(*job), "");
}

TEST(WipeTowerPlacement, TowersAgainstWhatTheSlicePrints)
{
    SlicerConfiguration range;
    auto job = makeStepsJob({1, 1}, &range);
    for (size_t g = 0; g < 2; ++g)
        addSlicesAt(*job, g, {0.2, 0.4, 0.6, 0.8}, &range);
    // instance 0: a tower over its brim from layer 0 on, every layer
    BrimGenerator brim0;
    TravelOrderPath ring;
    ring.paths = {squarePath(0, 0, 3000)};
    brim0.rings = {ring};
    for (size_t k = 0; k < 4; ++k) {
        giveTowers(job->slices[0][k], {squarePath(2500, 0, 1000)});
        if (k < 2)
            job->slices[0][k]->brim = new BrimGenerator(brim0);
    }
    // instance 1: its tower meets its island from layer 2 on
    for (size_t k = 0; k < 4; ++k) {
        giveTowers(job->slices[1][k], {squarePath(50000, 0, 1000)});
        giveIsland(job->slices[1][k], k >= 2 ? squarePath(50500, 0, 2000)
                                             : squarePath(60000, 0, 2000));
    }
    EXPECT_EQ(runCheck(*job), kPhaseText + "0" + kPhaseText + "2");
}

TEST(WipeTowerPlacement, NoTowersNoMessage)
{
    SlicerConfiguration range;
    auto job = makeStepsJob({2}, &range);
    addSlicesAt(*job, 0, {0.2}, &range);
    EXPECT_EQ(runCheck(*job), "");
    Slicer empty;
    EXPECT_EQ(runCheck(empty), "");
}

} // namespace
