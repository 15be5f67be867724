/*
 * Runs whole slicing jobs on a small cube, or on nothing, and checks what a run leaves behind:
 * slices, step timings, progress, status texts, the report file and the number of live
 * allocations. A project is put together in a ProjectBuilder, handed to the job by launch and then
 * run with null or recording windows. The builder must outlive the job, which uses its
 * configurations. The working directory is shared by the whole process, so the fixture changes it
 * before each test and puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "slicing/QuickSlicer.h"
#include "slicing/SliceLayer.h"
#include "slicing/Slicer.h"
#include "support/LiveAllocations.h"
#include "support/LogCapture.h"
#include "support/TestPaths.h"
#include "tests/slicing/JobFixtures.h"

using namespace jobfixtures;

namespace {

// Runs in a scratch folder so that "bench_stats.csv" lands there.
class CommonSlicerTest : public testing::Test {
protected:
    // The folder is named after the test, so reports of different tests do not mix. For a
    // parameterized test the name ends in "/0", "/1" and so on, which makes the last part a
    // subfolder.
    void SetUp() override
    {
        previous = std::filesystem::current_path();
        std::filesystem::current_path(scratchDir("CommonSlicerTest_" + std::string(
            testing::UnitTest::GetInstance()->current_test_info()->name())));
    }
    void TearDown() override { std::filesystem::current_path(previous); }

    // The cube job of most cases: one 10 mm cube, one instance, one range 0-10 by 0.2.
    void cubeJob(CommonSlicer& job, PrintMode printMode = PrintModeContinuousSlices) {
        ProjectBuilder::instance(builder.mesh(builder.box(10)), {builder.range(0, 10, 0.2)});
        builder.launch(job);
        // Set after launch, so that the run sees the mode passed in here whatever launch has
        // written.
        job.printMode = printMode;
    }

    // Capturing starts before the run, and the captured text is returned. Windows left out are
    // passed as null, which the job has to accept.
    std::string runQuietly(CommonSlicer& job, SlicingStatusBar* status = nullptr,
                           SlicingStatTable* table = nullptr, SlicingProgressBar* progress = nullptr,
                           SlicingReport* report = nullptr)
    {
        captureLog();
        job.run(status, table, nullptr, progress, report);
        return capturedLog();
    }

    std::filesystem::path previous;
    // A member of the fixture, so it is destroyed after the jobs, which are locals of the test
    // bodies.
    ProjectBuilder builder;
};

// Keeps the recorded order and repeated names, so comparing two lists also compares how often a
// step ran.
std::vector<std::string> timingNames(const CommonSlicer& job)
{
    std::vector<std::string> names;
    for (const StepTiming& t : job.stepTimings)
        names.push_back(t.name);
    return names;
}

} // namespace

TEST_F(CommonSlicerTest, CubeRunsEndToEndWithNullWindows)
{
    Slicer job;
    cubeJob(job);
    runQuietly(job);

    ASSERT_EQ(job.slices.size(), 1u);
    // 10 mm at 0.2 mm a layer gives 50 slices; the same 0.2 mm is the 200 microns expected below.
    EXPECT_EQ(job.slices[0].size(), 50u);
    EXPECT_EQ(job.raftSlices.size(), 1u);
    EXPECT_EQ(job.smallestLayerHeight_microns, 200);
    // the part meshes are released after the infill step; the list keeps its length
    const SlicerProjectInstance* instance = job.meshes[0]->instances[0];
    ASSERT_EQ(instance->parts.size(), 1u);
    EXPECT_EQ(instance->parts[0], nullptr);

    // "GCode Setup" and "Travel Computations" stand here twice because the travel stage takes two
    // passes in this mode, each after its own set-up.
    const std::vector<std::string> expected = {
        "Model optimization", "Projection", "Polygon", "Insets", "Infills", "Supports",
        "Skirt", "Brim", "Raft", "MultiMaterial", "GCode Setup", "Travel Computations",
        "GCode Setup", "Travel Computations", "Cooling", "Complete"};
    EXPECT_EQ(timingNames(job), expected);
    for (const StepTiming& t : job.stepTimings)
        EXPECT_LE(t.start, t.end) << t.name;
    // "Complete" spans the whole run
    EXPECT_LE(job.stepTimings.back().start, job.stepTimings.front().start);
    EXPECT_GE(job.stepTimings.back().end, job.stepTimings[job.stepTimings.size() - 2].end);
}

TEST_F(CommonSlicerTest, ProgressValuesAndTextsFollowTheRunOrder)
{
    Slicer job;
    cubeJob(job);
    RecordingStatusBar status;
    RecordingProgressBar progress;
    RecordingStatTable table;
    runQuietly(job, &status, &table, &progress);

    // The values do not simply rise: 8 is reported before 6 and 7, and 10 comes twice. The whole
    // sequence is compared, so moving a step shows up here.
    EXPECT_EQ(progress.values, (std::vector<int>{0, 1, 2, 3, 4, 5, 8, 6, 7, 9, 10, 10}));

    std::vector<std::string> expected;
    // These texts differ from the timing names ("Polygons extraction" against "Polygon"), and the
    // G-code set-up has a timing but no message. 13 steps with two messages each and the closing
    // one make 27.
    for (const char* step : {"Model Optimization", "Projection", "Polygons extraction", "Insets",
                             "Infills", "Supports", "Skirt", "Brim", "Raft", "MultiMaterial",
                             "Travels", "Travels", "Cooling"}) {
        expected.push_back(std::string("Slicing progress: ") + step + " [RUNNING]");
        expected.push_back(std::string("Slicing progress: ") + step + " [DONE]");
    }
    expected.push_back("Slicing Complete");
    EXPECT_EQ(status.messages, expected);

    ASSERT_EQ(table.rows.size(), job.stepTimings.size());
    EXPECT_EQ(table.rows.front()[0], "Slicer stat:Model optimization");
    EXPECT_EQ(table.rows.front()[1], "second");
    EXPECT_EQ(table.rows.back()[0], "Slicer stat:Complete");
}

TEST_F(CommonSlicerTest, RunTimeReportIsStoredAndWritten)
{
    // each slicer kind writes its own bench file
    Slicer detailed;
    QuickSlicer quick;
    const std::pair<CommonSlicer*, const char*> jobs[] = {{&detailed, "slicerbench_stats.csv"},
                                                          {&quick, "bench_stats.csv"}};
    for (const auto& [job, file] : jobs) {
        // A file left by an earlier run could otherwise pass for the one this job has to write.
        std::filesystem::remove(file);
        cubeJob(*job);
        runQuietly(*job);

        const std::string& report = job->runTimeReport;
        // With start position 0, rfind can match only at the very beginning, so this is a "starts
        // with" check.
        EXPECT_EQ(report.rfind("Arguments:\n\nRun time on: ", 0), 0u);
        EXPECT_NE(report.find("\n\nName,Time (s)\nModel optimization,"), std::string::npos);
        EXPECT_NE(report.find("\nComplete,"), std::string::npos);
        EXPECT_EQ(report.substr(report.size() - 2), "\n\n");
        EXPECT_EQ(readFileBytes(file), report) << file;
    }
    EXPECT_NE(readFileBytes("slicerbench_stats.csv"), readFileBytes("bench_stats.csv"));
}

struct PrintModeCase {
    PrintMode printMode;
    size_t travelPasses; // the travel stage runs once per pass
};

class PrintModeTest : public CommonSlicerTest,
                      public testing::WithParamInterface<PrintModeCase> {};

TEST_P(PrintModeTest, TravelStagesFollowThePrintMode)
{
    const PrintModeCase& c = GetParam();
    Slicer job;
    cubeJob(job, c.printMode);
    LogCapture capture;
    runQuietly(job);
    const std::string log = capture.text();

    // the G-code set-up runs before the travel passes and again between them
    const std::vector<std::string> names = timingNames(job);
    EXPECT_EQ(size_t(std::count(names.begin(), names.end(), "Travel Computations")),
              c.travelPasses);
    // The set-up before the passes runs in any case, the second one only between two passes. Mode
    // 3 therefore has one set-up and no travel pass.
    EXPECT_EQ(std::count(names.begin(), names.end(), "GCode Setup"), c.printMode > 2 ? 1 : 2);
    // every slice of a known mode was planned by the second pass
    for (SliceLayer* slice : job.slices[0])
        EXPECT_EQ(slice->travelOrder.slice == slice, c.travelPasses > 0);

    const bool unknown = c.printMode > 2;
    EXPECT_EQ(log.find("run : Unknown kind of printMode \n") != std::string::npos, unknown);
    // the steps after the travel computation run whatever the mode
    EXPECT_EQ(job.stepTimings.back().name, "Complete");
    EXPECT_EQ(job.slices[0].size(), 50u);
}

// unknown mode: logged, no travel computation, the rest runs
const PrintModeCase kPrintModes[] = {{PrintModeContinuousSlices, 2},
                                     {PrintModePartialSequentialMeshes, 2},
                                     {PrintModeSequentialMeshes, 2},
                                     {static_cast<PrintMode>(3), 0}};

// Makes one test per row, numbered /0 to /3 in the order of the array.
INSTANTIATE_TEST_SUITE_P(Modes, PrintModeTest, testing::ValuesIn(kPrintModes));

TEST_F(CommonSlicerTest, JobWithoutMeshesRunsEveryStep)
{
    QuickSlicer job;
    RecordingProgressBar progress;
    runQuietly(job, nullptr, nullptr, &progress);
    EXPECT_TRUE(job.slices.empty());
    EXPECT_TRUE(job.raftSlices.empty());
    // Without a layer there is no smallest height, and the field then holds the largest int64
    // value, not 0. Code that reads it must expect that.
    EXPECT_EQ(job.smallestLayerHeight_microns, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(job.stepTimings.front().name, "Model optimization");
    EXPECT_EQ(job.stepTimings.back().name, "Complete");
    EXPECT_EQ(progress.values, (std::vector<int>{0, 1, 2, 3, 4, 5, 8, 6, 7, 9, 10, 10}));
}

TEST_F(CommonSlicerTest, QuickAndDetailedDriversRunTheSameSteps)
{
    QuickSlicer quick;
    cubeJob(quick);
    runQuietly(quick);
    // The second job gets a project of its own with the same cube and range, so only the driver
    // class differs. Names are compared, not times.
    ProjectBuilder other;
    ProjectBuilder::instance(other.mesh(other.box(10)), {other.range(0, 10, 0.2)});
    Slicer detailed;
    other.launch(detailed);
    runQuietly(detailed);
    EXPECT_EQ(timingNames(quick), timingNames(detailed));
}

TEST_F(CommonSlicerTest, DeletingThroughTheBaseReleasesEverything)
{
    {
        // a first run sets up what lives as long as the process (streams, thread pools)
        QuickSlicer warmUp;
        cubeJob(warmUp);
        runQuietly(warmUp);
    }
    // everything the job and its records made goes with the job; run under
    // AddressSanitizer this also proves nothing is freed twice
    const int64_t before = liveallocations::count();
    {
        ProjectBuilder own; // outlives the job: the configurations are the assembly's
        ProjectBuilder::instance(own.mesh(own.box(10)), {own.range(0, 10, 0.2)});
        // Taken once the project is built, so the rise of more than 100 checked below comes from
        // creating, launching and running the job.
        const int64_t built = liveallocations::count();
        // Held by a base pointer on purpose: reset deletes through CommonSlicer, which needs a
        // virtual destructor to reach the members of the derived class.
        std::unique_ptr<CommonSlicer> job(new QuickSlicer());
        own.launch(*job);
        runQuietly(*job);
        ASSERT_EQ(job->slices[0].size(), 50u);
        EXPECT_GT(liveallocations::count(), built + 100);
        job.reset();
    }
    if (liveallocations::available()) {
        // Compared with the count from before the builder existed, so the project must be released
        // too, not just the job.
        EXPECT_EQ(liveallocations::count(), before);
    }
}

TEST_F(CommonSlicerTest, PartialSequentialSliceIndex)
{
    Slicer job;
    cubeJob(job);
    runQuietly(job);
    struct Row {
        double height;
        uint32_t index;
    };
    const Row rows[] = {
        {0.0, 0xFFFFFFFFu}, // nothing below the bed
        {1.0, 4u},          // the fifth slice stacks up to 1.0
        {100.0, 49u},       // above the stack: the last slice
    };
    for (const Row& r : rows)
        EXPECT_EQ(job.getPartialSequentialSliceIndex(r.height), r.index) << r.height;
    EXPECT_EQ(job.getNumberOfMeshInstances(), 1u);
    // A job that was never launched has no slices and answers like a height below the stack.
    EXPECT_EQ(Slicer().getPartialSequentialSliceIndex(1.0), 0xFFFFFFFFu);
}
