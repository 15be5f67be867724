/*
 * Runs whole slicing jobs from model optimisation to completion and checks the slice tables,
 * skirts, tool intervals, step names, status texts and progress values they leave. The fixture
 * supplies a one-section scheduling tree with tool T0 and the recording bars; each test adds
 * ranges and boxes through the builder, launches the job and calls runQuietly() before it looks at
 * results. One test covers a quick job with its own first layer, the other two instances whose
 * different layer heights are merged into a common set of tops.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "slicing/gcode/FirstLayerSettings.h"
#include "slicing/QuickSlicer.h"
#include "slicing/SkirtConfiguration.h"
#include "slicing/StepsFixtures.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/supports/SkirtGenerator.h"
#include "slicing/travel/TravelOrderConfiguration.h"
#include "support/Borrowed.h"
#include "support/TestPaths.h"
#include "support/LogCapture.h"

using namespace jobfixtures;

namespace {

// Whole runs in a scratch folder, so that "bench_stats.csv" lands there.
class StepsRunTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Saved before the switch, because the current folder belongs to the whole process and
        // TearDown() has to put it back for later tests.
        previous = std::filesystem::current_path();
        std::filesystem::current_path(scratchDir("StepsRunTest_" + std::string(
            testing::UnitTest::GetInstance()->current_test_info()->name())));
        // Named before it is cloned into the section, as the tests look intervals up under "T0".
        t0.tool = "T0";
        auto* insets = new TravelOrderConfiguration("Insets");
        insets->extruders.infillExtruder = cloneExtruder(&t0);
        tree.addChild(insets);
    }
    void TearDown() override { std::filesystem::current_path(previous); }

    void runQuietly(CommonSlicer& job)
    {
        // Capture has to start before the run, or the output of the first steps would escape it.
        captureLog();
        job.run(&status, nullptr, nullptr, &progress, nullptr);
        log = capturedLog();
    }

    std::filesystem::path previous;
    ProjectBuilder builder;
    GCodeExtruder t0;
    TravelOrderConfiguration tree{"Main"};
    RecordingStatusBar status;
    RecordingProgressBar progress;
    std::string log;
};

// Values in the order the steps report them, which isn't ascending: supports report 8 before skirt
// 6, brim 7 and raft 9.
const std::vector<int> kProgress{0, 1, 2, 3, 4, 5, 8, 6, 7, 9, 10, 10};

TEST_F(StepsRunTest, QuickFirstLayerIsItsOwnRange)
{
    SkirtConfiguration skirt;
    skirt.slices = 1;
    skirt.additionalSlices = 1;
    skirt.perimeters = 1;
    // The 0.2 mm increment applies above the first layer, which takes 0.3 mm from firstLayer: 0.3,
    // then 0.5, 0.7 and 0.9, exactly the height of the box.
    SlicerConfiguration* range = builder.range(0, 0.9, 0.2);
    range->skirt = borrowed(skirt);
    range->schedulingRoot = borrowed(tree);
    range->layerStart = ";layer";
    ProjectBuilder::instance(builder.mesh(builder.box(0.9)), {range});
    QuickSlicer job;
    FirstLayerSettings firstLayer;
    firstLayer.layerIncrement = 0.3;
    job.firstLayer = &firstLayer;
    builder.launch(job);

    runQuietly(job);

    ASSERT_EQ(job.slices.size(), 1u);
    const SliceTable& table = job.slices[0];
    const double tops[] = {0.3, 0.5, 0.7, 0.9};
    ASSERT_EQ(table.size(), 4u);
    for (size_t s = 0; s < 4; ++s)
        EXPECT_NEAR(table[s]->accZHeight, tops[s], 1e-9) << s;
    // the first layer has a configuration of its own sharing the sections
    SlicerConfiguration* first = table[0]->configuration;
    ASSERT_NE(first, nullptr);
    // the job owns the first-layer range it made
    ASSERT_EQ(job.ownConfigurations.size(), 1u);
    EXPECT_EQ(job.ownConfigurations[0], first);
    EXPECT_NE(first, table[1]->configuration);
    // Same address, so the section is shared and not copied.
    EXPECT_EQ(first->skirt.get(), &skirt);
    EXPECT_EQ(table[0]->GCodes.layerStart, ";layer");

    // the skirt comes from the first layer's range and surrounds the 20 mm box
    ASSERT_NE(table[0]->skirt, nullptr);
    EXPECT_EQ(table[1]->skirt, nullptr);
    ASSERT_EQ(table[0]->skirt->output.size(), 1u);
    const ClipperLib::Paths& loop = table[0]->skirt->output[0].paths;
    ASSERT_FALSE(loop.empty());
    // PointInPolygon gives 1 inside and 0 outside, so the loop crosses between 5.1 and 5.3 mm left
    // of the box.
    EXPECT_EQ(ClipperLib::PointInPolygon({-5100, 10000}, loop[0]), 1);
    EXPECT_EQ(ClipperLib::PointInPolygon({-5300, 10000}, loop[0]), 0);

    ASSERT_EQ(job.toolIntervals.size(), 1u);
    // The key is tool, section name and flattened instance index as text; the second instance of
    // the next test is "1".
    const auto it = job.toolIntervals[0].find({"T0", "Insets", "0"});
    ASSERT_NE(it, job.toolIntervals[0].end());
    EXPECT_EQ(it->second.first, 0u);
    // Both ends are slice indices and inclusive: 0 to 3 covers all four slices.
    EXPECT_EQ(it->second.last, 3u);
    EXPECT_EQ(progress.values, kProgress);
}

// Every step in order, with its status texts and progress values, on two instances of
// different layer heights in print mode 0.
TEST_F(StepsRunTest, ContinuousRunMergesBeforeTheMultiMaterialStep)
{
    SkirtConfiguration skirt;
    skirt.slices = 1;
    skirt.additionalSlices = 1;
    // Alone, this range gives three slices (0.2, 0.4, 0.6) and the coarse one two (0.3, 0.6).
    // Together they have four distinct tops, the length of both tables after merging.
    SlicerConfiguration* fine = builder.range(0, 0.6, 0.2);
    SlicerConfiguration* coarse = builder.range(0, 0.6, 0.3);
    for (SlicerConfiguration* c : {fine, coarse}) {
        c->schedulingRoot = borrowed(tree);
        c->skirt = borrowed(skirt);
    }
    ProjectBuilder::instance(builder.mesh(builder.box(0.6)), {fine});
    ProjectBuilder::instance(builder.mesh(builder.box(0.6)), {coarse});
    Slicer job;
    builder.launch(job);

    runQuietly(job);

    std::vector<std::string> names;
    for (const StepTiming& t : job.stepTimings)
        names.push_back(t.name);
    // Timing names are a separate list from the status texts below: "Polygon" here is "Polygons
    // extraction" there, and one "Travels" step covers both "GCode Setup" and "Travel
    // Computations".
    const std::vector<std::string> expectedNames = {
        "Model optimization", "Projection", "Polygon", "Insets", "Infills", "Supports",
        "Skirt", "Brim", "Raft", "MultiMaterial", "GCode Setup", "Travel Computations",
        "GCode Setup", "Travel Computations", "Cooling", "Complete"};
    EXPECT_EQ(names, expectedNames);
    EXPECT_EQ(progress.values, kProgress);
    std::vector<std::string> texts;
    for (const char* step : {"Model Optimization", "Projection", "Polygons extraction", "Insets",
                             "Infills", "Supports", "Skirt", "Brim", "Raft", "MultiMaterial",
                             "Travels", "Travels", "Cooling"}) {
        texts.push_back(std::string("Slicing progress: ") + step + " [RUNNING]");
        texts.push_back(std::string("Slicing progress: ") + step + " [DONE]");
    }
    texts.push_back("Slicing Complete");
    EXPECT_EQ(status.messages, texts);

    // A: 0.2 0.3(empty) 0.4 0.6; B: 0.2(empty) 0.3 0.4(empty) 0.6
    ASSERT_EQ(job.slices.size(), 2u);
    ASSERT_EQ(job.slices[0].size(), 4u);
    ASSERT_EQ(job.slices[1].size(), 4u);
    // After merging, an index means the same height in both tables.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(job.slices[0][i]->accZHeight, job.slices[1][i]->accZHeight, 1e-9) << i;
    const auto b = job.toolIntervals[1].find({"T0", "Insets", "1"});
    ASSERT_NE(b, job.toolIntervals[1].end());
    // Shows that intervals are computed on merged tables. B's own slices at 0.3 and 0.6 would be 0
    // and 1 before merging; with the empty slices at 0.2 and 0.4 they are 1 and 3.
    EXPECT_EQ(b->second.first, 1u);
    EXPECT_EQ(b->second.last, 3u);
    EXPECT_EQ(job.slices[1][b->second.first]->insertedByMerger, 0);
    EXPECT_EQ(job.slices[1][0]->insertedByMerger, 1);
    // An inserted slice prints nothing, so it carries no tool interval.
    EXPECT_TRUE(job.slices[1][0]->toolIntervalMap.empty());
    // the skirt sits on the first mesh's first slice only: a continuous print prints it once
    EXPECT_NE(job.slices[0][0]->skirt, nullptr);
    EXPECT_EQ(job.slices[1][0]->skirt, nullptr);
    EXPECT_EQ(job.slices[1][1]->skirt, nullptr);
}

} // namespace
