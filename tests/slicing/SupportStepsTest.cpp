/*
 * Runs the supports, skirt, brim and raft steps one at a time on jobs assembled in code, without
 * projection or polygon extraction. makeStepsJob() creates the meshes and empty tables,
 * fillSlices() stacks slices with square contours, and the step under test reads those contours
 * and hangs its records on the slices, where the test finds them. contains() then probes points
 * just inside and just outside the expected outline. Sections and configurations are locals lent
 * to the job by pointer, so they are declared before it and outlive it.
 */
#include <gtest/gtest.h>

#include <set>

#include "slicing/BrimConfiguration.h"
#include "slicing/ContinuousSliceMerger.h"
#include "slicing/RaftConfiguration.h"
#include "slicing/SkirtConfiguration.h"
#include "slicing/SliceInfillData.h"
#include "slicing/StepsFixtures.h"
#include "slicing/SupportConfiguration.h"
#include "slicing/supports/SupportSlices.h"
#include "slicing/supports/BrimGenerator.h"
#include "slicing/supports/RaftGenerator.h"
#include "slicing/supports/SkirtGenerator.h"
#include "support/Borrowed.h"
#include "support/LogCapture.h"

namespace {

// Every instance gets `sliceCount` slices 0.2 mm apart, with a 10 mm square contour.
void fillSlices(CommonSlicer& job, size_t sliceCount)
{
    // Tables are numbered through all meshes in order, so the owner of table k is found by
    // counting instances. With {2, 1} instances, k = 2 is the single instance of mesh 1.
    for (size_t k = 0; k < job.slices.size(); ++k) {
        // Stays null for an instance without configurations; its slices are still made.
        SlicerConfiguration* configuration = nullptr;
        size_t flat = 0;
        for (SlicerProjectMesh* mesh : job.meshes)
            for (SlicerProjectInstance* instance : mesh->instances)
                if (flat++ == k && !instance->configurations.empty())
                    configuration = instance->configurations[0];
        // Tops accumulate: 0.2, 0.4, 0.6 and so on. The inner condition above counts with flat++
        // before it tests for configurations, since an instance without any must still use up its
        // number.
        for (size_t s = 0; s < sliceCount; ++s)
            addSlice(job, k, 0.2, configuration)
                ->contours.closedPolygons.push_back(squarePath(0, 0, 10000));
    }
}

// True when at least one loop has the point strictly inside. A point on an edge gives -1 and
// doesn't count. Loops are tested singly and holes aren't subtracted, so a point within the inner
// loop of a ring counts as contained too.
bool contains(const ClipperLib::Paths& loops, const ClipperLib::IntPoint& point)
{
    for (const ClipperLib::Path& loop : loops)
        if (ClipperLib::PointInPolygon(point, loop) == 1)
            return true;
    return false;
}

TEST(SupportStepsTest, SectionsOffLeaveNothingAndKeepTheirFrames)
{
    SlicerConfiguration configuration;
    // Three instances over two meshes, so the steps are seen to pass through several tables.
    auto job = makeStepsJob({2, 1}, &configuration);
    fillSlices(*job, 3);
    RecordingStatusBar status;
    RecordingProgressBar progress;

    job->runSupports(&status, &progress);
    job->runSkirt(&status, &progress);
    job->runBrim(&status, &progress);
    job->runRaft(&status, &progress);

    for (const SliceTable& table : job->slices)
        for (const SliceLayer* slice : table) {
            EXPECT_EQ(slice->skirt, nullptr);
            EXPECT_EQ(slice->brim, nullptr);
            EXPECT_EQ(slice->raft, nullptr);
            EXPECT_EQ(slice->bedSupports, nullptr);
        }
    for (const SliceTable& table : job->raftSlices)
        EXPECT_TRUE(table.empty());
    // Without a raft the instances stay on the bed: the first top is still the slice's own 0.2 mm.
    EXPECT_NEAR(job->slices[0][0]->accZHeight, 0.2, 1e-12);

    const std::vector<std::string> texts{
        "Slicing progress: Supports [RUNNING]", "Slicing progress: Supports [DONE]",
        "Slicing progress: Skirt [RUNNING]",    "Slicing progress: Skirt [DONE]",
        "Slicing progress: Brim [RUNNING]",     "Slicing progress: Brim [DONE]",
        "Slicing progress: Raft [RUNNING]",     "Slicing progress: Raft [DONE]"};
    EXPECT_EQ(status.messages, texts);
    // Each step reports its own fixed value, in call order: supports 8, skirt 6, brim 7, raft 9.
    // An idle step still reports its value, status texts and timing.
    EXPECT_EQ(progress.values, (std::vector<int>{8, 6, 7, 9}));
    ASSERT_EQ(job->stepTimings.size(), 4u);
    EXPECT_EQ(job->stepTimings[0].name, "Supports");
    EXPECT_EQ(job->stepTimings[3].name, "Raft");
}

TEST(SupportStepsTest, SkirtSharedOverFirstSlicesOfEveryMesh)
{
    SkirtConfiguration skirt;
    skirt.slices = 2;
    skirt.additionalSlices = 1;
    skirt.perimeters = 1;
    SlicerConfiguration configuration;
    configuration.skirt = borrowed(skirt);
    // meshes printed one after the other each carry a skirt of their own, round their own
    // instances; a continuous print prints one skirt once, with the first mesh
    for (const PrintMode mode :
         {PrintModeSequentialMeshes, PrintModePartialSequentialMeshes, PrintModeContinuousSlices}) {
        SCOPED_TRACE(mode);
        auto job = makeStepsJob({1, 1, 1}, &configuration);
        job->printMode = mode;
        fillSlices(*job, 5);
        // a short instance: one slice only (the others stay the job's until it ends)
        job->slices[2].resize(1);

        job->runSkirt(nullptr, nullptr);

        // A set of addresses, so that its size tells shared records from separate ones.
        std::set<const SkirtGenerator*> records;
        for (size_t k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            SkirtGenerator* record = job->slices[k][0]->skirt;
            // In mode 0, the continuous print, the first instance has the skirt and the others
            // must have none on any slice.
            if (k > 0 && mode == 0) {
                EXPECT_EQ(record, nullptr);
                for (SliceLayer* slice : job->slices[k])
                    EXPECT_EQ(slice->skirt, nullptr);
                continue;
            }
            ASSERT_NE(record, nullptr);
            records.insert(record);
            EXPECT_EQ(record->slices, 2); // n = 3 layers made, lowered to 2
            // Instance 2 was cut to one slice, so indices 1 and 2 exist for the first two alone.
            // Both covered slices point to the same record; the third slice is past the skirt.
            if (k < 2) {
                EXPECT_EQ(job->slices[k][1]->skirt, record);
                EXPECT_EQ(job->slices[k][2]->skirt, nullptr);
            }
            ASSERT_EQ(record->output.size(), 1u);
            // the loop surrounds the square, 5 mm + half a line out
            EXPECT_TRUE(contains(record->output[0].paths, {-5100, 5000}));
            EXPECT_FALSE(contains(record->output[0].paths, {-5300, 5000}));
        }
        EXPECT_EQ(records.size(), mode == 0 ? 1u : 3u);
    }
}

TEST(SupportStepsTest, SkirtSettingsOfTheLastInstanceAndAttachRule)
{
    // Two sections that differ in distance alone, 1 mm and 3 mm, so the distance on a record tells
    // which section it was made from.
    SkirtConfiguration early;
    early.slices = 1;
    early.additionalSlices = 1;
    early.distance = 1000;
    SkirtConfiguration late = early;
    late.distance = 3000;
    SlicerConfiguration plain;
    SlicerConfiguration withEarly;
    withEarly.skirt = borrowed(early);
    SlicerConfiguration withLate;
    withLate.skirt = borrowed(late);
    for (const PrintMode mode : {PrintModeSequentialMeshes, PrintModeContinuousSlices}) {
        SCOPED_TRACE(mode);
        // mesh 0: instances without, with, with; mesh 1: first without, second with;
        // mesh 2: first with
        auto job = makeStepsJob({3, 2, 1}, &plain);
        job->printMode = mode;
        // Replaces the plain configuration. Flattened, mesh 0 holds instances 0 to 2, mesh 1 holds
        // 3 and 4, and mesh 2 holds 5; sections end up on 1, 2, 4 and 5.
        job->meshes[0]->instances[1]->configurations = {&withEarly};
        job->meshes[0]->instances[2]->configurations = {&withEarly};
        job->meshes[1]->instances[1]->configurations = {&withEarly};
        job->meshes[2]->instances[0]->configurations = {&withLate};
        fillSlices(*job, 3);

        job->runSkirt(nullptr, nullptr);

        // Instance 1 is the first with a section in the job as well as in mesh 0, so it has a
        // record in both modes.
        SkirtGenerator* record = job->slices[1][0]->skirt;
        ASSERT_NE(record, nullptr);
        // one after the other, every mesh's first instance with the section prints the
        // mesh's own, from the mesh's last instance with one; continuously the plate's last
        EXPECT_EQ(record->distance, mode == 0 ? 3000 : 1000);
        // Instance 2 has a section but never a record, as instance 1 already prints for mesh 0.
        // Instances 4 and 5 are the first with a section in their meshes and receive one when
        // meshes are printed in turn.
        const bool receives[] = {false, true, false, false, mode != 0, mode != 0};
        for (size_t k = 0; k < 6; ++k)
            EXPECT_EQ(job->slices[k][0]->skirt != nullptr, receives[k]) << k;
        // Each mesh uses its own settings here: mesh 1 the early ones, mesh 2 the late ones.
        if (mode != 0) {
            EXPECT_EQ(job->slices[4][0]->skirt->distance, 1000);
            EXPECT_EQ(job->slices[5][0]->skirt->distance, 3000);
        }
    }
}

TEST(SupportStepsTest, WorkingLayersTakeSupportPolygonsToo)
{
    SkirtConfiguration skirt;
    skirt.slices = 1;
    skirt.additionalSlices = 1;
    skirt.perimeters = 1;
    // With no distance the loop hugs the shapes, so a probe 0.1 mm outside a shape falls within it
    // only if that shape was taken into account.
    skirt.distance = 0;
    SlicerConfiguration configuration;
    configuration.skirt = borrowed(skirt);
    auto job = makeStepsJob({1}, &configuration);
    fillSlices(*job, 2);
    // The region spans x from 50 to 60 mm, well away from the 10 mm contour, and sits in one
    // support record of the first slice.
    job->slices[0][0]->objectSupports3 = new SupportSlices();
    pushRegion(*job->slices[0][0]->objectSupports3, {squarePath(50000, 0, 10000)});

    job->runSkirt(nullptr, nullptr);

    const SkirtGenerator* record = job->slices[0][0]->skirt;
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->output.size(), 1u);
    EXPECT_TRUE(contains(record->output[0].paths, {-100, 5000}));
    // 0.1 mm right of the support region. The contour alone would give a loop ending near 10 mm,
    // so this point proves that supports are surrounded as well.
    EXPECT_TRUE(contains(record->output[0].paths, {60100, 5000}));
}

TEST(SupportStepsTest, BrimCopiesPerSliceAndLayer)
{
    BrimConfiguration brim;
    brim.slices = 2;
    brim.additionalSlices = 1;
    brim.perimeters = 2;
    SlicerConfiguration configuration;
    configuration.brim = borrowed(brim);
    auto job = makeStepsJob({1}, &configuration);
    fillSlices(*job, 4);
    // a wider contour on layer 1 only
    job->slices[0][1]->contours.closedPolygons = {squarePath(0, 0, 20000)};

    job->runBrim(nullptr, nullptr);

    BrimGenerator* first = job->slices[0][0]->brim;
    BrimGenerator* second = job->slices[0][1]->brim;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Unlike a skirt, whose slices share one record, each brim slice has its own, because its
    // loops follow that layer's contour.
    EXPECT_NE(first, second);
    EXPECT_EQ(job->slices[0][2]->brim, nullptr);
    EXPECT_EQ(first->slices, 2);
    ASSERT_EQ(first->rings.size(), 2u);
    ASSERT_EQ(second->rings.size(), 2u);
    // the second loop lies two widths out; layer 1's loops follow its own contour
    EXPECT_TRUE(contains(first->rings[1].paths, {-700, 5000}));
    // Together with the line above, this puts the outer loop between 0.7 and 0.9 mm from the
    // square.
    EXPECT_FALSE(contains(first->rings[1].paths, {-900, 5000}));
    // x = 15 mm is outside layer 0's 10 mm square and its brim, but inside layer 1's 20 mm square.
    EXPECT_FALSE(contains(first->rings[1].paths, {15000, 5000}));
    EXPECT_TRUE(contains(second->rings[1].paths, {15000, 5000}));
}

TEST(SupportStepsTest, BrimUnusableWidthIsReported)
{
    BrimGenerator brim;
    brim.slices = 1;
    brim.additionalSlices = 0;
    brim.additionalSlices = 1;
    // The unusable value under test; the generator is called directly, without a job or a
    // configuration.
    brim.extrusionWidth = 0;
    brim.distance = 300;
    ConcurrentTable<SliceLayer*> layers;
    // No job owns these layers, so the test deletes them itself at the end.
    for (int i = 0; i < 2; ++i) {
        layers.push_back(new SliceLayer());
        layers.back()->contours.closedPolygons = {squarePath(0, 0, 10000)};
    }
    // Must exist before run2() so that both warnings are caught.
    LogCapture capture;
    brim.run2(layers);
    // once per layer of the window, and the work goes on
    EXPECT_EQ(capture.text(),
              "run2 issue with ExtrusionWidth = 0\n"
              "run2 issue with ExtrusionWidth = 0\n");
    EXPECT_EQ(capture.count(LogLevel::Warning), 2u);
    ASSERT_EQ(brim.output.size(), 2u);
    // every ring is the footprint grown by the distance alone
    ASSERT_EQ(brim.output[0].size(), 5u);
    // Successive rings normally step outwards by the width. At width 0 they coincide, all between
    // 0.25 and 0.35 mm out, which matches the distance of 0.3 mm.
    for (const TravelOrderPath& ring : brim.output[0]) {
        EXPECT_TRUE(contains(ring.paths, {-250, 5000}));
        EXPECT_FALSE(contains(ring.paths, {-350, 5000}));
    }
    for (SliceLayer* layer : layers)
        delete layer;
}

TEST(SupportStepsTest, RaftSlicesRaiseInstances)
{
    RaftConfiguration raft; // thickSlices 0, thinSlices 1
    raft.slices = 1;
    raft.additionalSlices = 0;
    raft.distance = 2000;
    raft.extrusionWidth = 400;
    SlicerConfiguration configuration;
    configuration.raft = borrowed(raft);
    SlicerConfiguration plain;
    auto job = makeStepsJob({1, 1}, &configuration);
    // This instance has no raft section of its own, yet it has to be raised with the one that has.
    job->meshes[1]->instances[0]->configurations = {&plain};
    fillSlices(*job, 2);
    // side by side: outlines that overlap exactly would cancel under even-odd
    for (SliceLayer* slice : job->slices[1])
        slice->contours.closedPolygons = {squarePath(30000, 0, 10000)};

    job->runRaft(nullptr, nullptr);

    // One thin slice of 0.1 mm and the separation slice of 0.2 mm above it: a raft 0.3 mm high.
    ASSERT_EQ(job->raftSlices[0].size(), 2u);
    const SliceLayer* thin = job->raftSlices[0][0];
    const SliceLayer* separation = job->raftSlices[0][1];
    EXPECT_NEAR(thin->zHeight, 0.1, 1e-12);
    EXPECT_NEAR(thin->accZHeight, 0.1, 1e-12);
    EXPECT_NEAR(separation->zHeight, 0.2, 1e-12);
    EXPECT_NEAR(separation->accZHeight, 0.3, 1e-12);
    EXPECT_EQ(thin->configuration, &configuration);
    ASSERT_NE(thin->infillData, nullptr);
    EXPECT_EQ(thin->infillData->downCount, 6u);
    ASSERT_NE(thin->raft, nullptr);
    EXPECT_EQ(separation->raft, nullptr);
    ASSERT_EQ(thin->contours.closedPolygons.size(), 2u); // one outline per instance
    EXPECT_TRUE(contains(thin->contours.closedPolygons, {-2100, 5000}));
    // The outline lies 2.2 mm out: the distance of 2 mm plus half the 0.4 mm width.
    EXPECT_FALSE(contains(thin->contours.closedPolygons, {-2300, 5000}));
    // The middle of the second instance's square: the raft slices in the first table serve the
    // whole plate.
    EXPECT_TRUE(contains(thin->contours.closedPolygons, {35000, 5000}));
    // The separation slice is a gap in height and has nothing to print.
    EXPECT_TRUE(separation->contours.closedPolygons.empty());
    // The slice's own 0.2 mm on top of the 0.3 mm raft. The next one ends at 0.7.
    EXPECT_NEAR(job->slices[0][0]->accZHeight, 0.5, 1e-12);

    // the second instance: its separation slice only, topping the same raft, and raised
    // by the whole raft like the first
    ASSERT_EQ(job->raftSlices[1].size(), 1u);
    EXPECT_NEAR(job->raftSlices[1][0]->zHeight, 0.2, 1e-12);
    EXPECT_NEAR(job->raftSlices[1][0]->accZHeight, 0.3, 1e-12);
    // The slice keeps the configuration of the instance it belongs to, even though the raft came
    // from the other one.
    EXPECT_EQ(job->raftSlices[1][0]->configuration, &plain);
    EXPECT_EQ(job->raftSlices[1][0]->raft, nullptr);
    EXPECT_NEAR(job->slices[1][0]->accZHeight, 0.5, 1e-12);
    EXPECT_NEAR(job->slices[1][1]->accZHeight, 0.7, 1e-12);
    // the thin slice shares the job's ring list
    ASSERT_NE(job->raftGenerator, nullptr);
    EXPECT_EQ(thin->raft->perimeterRings, job->raftGenerator->perimeterRings);
}

// In print mode 0 the instances stand level on the raft: the merger inserts nothing.
TEST(SupportStepsTest, RaftKeepsInstancesLevelForTheMerger)
{
    RaftConfiguration raft;
    raft.slices = 1;
    raft.additionalSlices = 0;
    raft.thickSlices = 2;
    SlicerConfiguration configuration;
    configuration.raft = borrowed(raft);
    auto job = makeStepsJob({1, 2}, &configuration);
    fillSlices(*job, 3);

    job->runRaft(nullptr, nullptr);
    // Runs after the raft because it lines tables up by accZHeight. If one instance had stayed on
    // the bed, its tops 0.2, 0.4 and 0.6 would match none of 0.9, 1.1 and 1.3, and empty slices
    // would be inserted in both tables.
    ContinuousSliceMerger(*job).run();

    // 0.2 + 0.2 + 0.1 + 0.2 of raft under every instance
    const double tops[] = {0.9, 1.1, 1.3};
    for (size_t k = 0; k < 3; ++k) {
        ASSERT_EQ(job->slices[k].size(), 3u) << k;
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(job->slices[k][i]->accZHeight, tops[i], 1e-9) << k << " " << i;
            EXPECT_EQ(job->slices[k][i]->insertedByMerger, 0) << k << " " << i;
        }
        EXPECT_NEAR(job->raftSlices[k].back()->accZHeight, 0.7, 1e-9) << k;
        EXPECT_NEAR(job->raftSlices[k].back()->zHeight, 0.2, 1e-12) << k;
    }
    // Two thick slices, one thin and one separation slice in the first table; the others have
    // their separation slice alone.
    EXPECT_EQ(job->raftSlices[0].size(), 4u);
    EXPECT_EQ(job->raftSlices[1].size(), 1u);
}

TEST(SupportStepsTest, SupportRecordsByKind)
{
    // The first three flags are settings, the last two the records expected from them. A kind is
    // made when both GenerateSupports and its own flag are on.
    struct Case {
        bool generate, bed, object;
        bool expectBed, expectObject;
    };
    const Case cases[] = {
        {false, true, true, false, false}, // GenerateSupports off: nothing
        {true, true, false, true, false},
        {true, false, true, false, true},
        {true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SupportConfiguration support;
        support.GenerateSupports = c.generate;
        support.GenerateBedSupports = c.bed;
        support.GenerateObjectSupports = c.object;
        SlicerConfiguration configuration;
        configuration.support = borrowed(support);
        auto job = makeStepsJob({1}, &configuration);
        fillSlices(*job, 2);
        job->runSupports(nullptr, nullptr);
        for (const SliceLayer* slice : job->slices[0]) {
            // The three records of a kind come and go together, on every slice.
            EXPECT_EQ(slice->bedSupports != nullptr, c.expectBed);
            EXPECT_EQ(slice->bedSupports2 != nullptr, c.expectBed);
            EXPECT_EQ(slice->bedSupports3 != nullptr, c.expectBed);
            EXPECT_EQ(slice->objectSupports != nullptr, c.expectObject);
            EXPECT_EQ(slice->objectSupports2 != nullptr, c.expectObject);
            EXPECT_EQ(slice->objectSupports3 != nullptr, c.expectObject);
        }
    }
}

TEST(SupportStepsTest, UserSelectionWithoutManualSupports)
{
    SupportConfiguration support;
    // Supports come from the user's selection, but no manual supports are set on the job, so both
    // places that need them must report it and carry on.
    support.GenerateSupports = true;
    support.GenerateBedSupports = true;
    support.GenerateBasedOnUserSelection = true;
    support.FilterAccordingToUserSelection = true;
    SlicerConfiguration configuration;
    configuration.support = borrowed(support);
    auto job = makeStepsJob({1}, &configuration);
    fillSlices(*job, 1);

    // Two captures, since the step's messages and the printed step timers arrive by separate
    // routes. Both start before the step runs.
    LogCapture capture;
    captureLog();
    job->runSupports(nullptr, nullptr);
    const std::string printed = capturedLog(); // the step timers
    const std::string log = capture.text();

    const size_t selection = log.find("GenerateUserSelection manualSupports is NULL \n");
    const size_t cleanup = log.find("cleanupCustomObjects manualSupports is NULL \n");
    // Checked first because the order test below would mean nothing on positions that were not
    // found.
    ASSERT_NE(selection, std::string::npos) << log;
    ASSERT_NE(cleanup, std::string::npos) << log;
    EXPECT_LT(selection, cleanup);
    // Both texts are searched, so an automatic overhang or filter step would be noticed by either
    // route.
    EXPECT_EQ((log + printed).find("detectOverhangs"), std::string::npos);
    EXPECT_EQ((log + printed).find("FilterSupports"), std::string::npos);
    EXPECT_NE(log.find("generateInfillspillarBedSupports\n"), std::string::npos);
    EXPECT_EQ(log.find("generateInfillspillarObjectSupports"), std::string::npos);
    // Bed records are made even with nothing selected.
    EXPECT_NE(job->slices[0][0]->bedSupports, nullptr);
}

} // namespace
