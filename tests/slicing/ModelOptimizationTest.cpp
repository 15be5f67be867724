/*
 * Runs the model optimization step on small jobs and checks what it leaves in them. ProjectBuilder
 * holds the models, meshes and configurations, launch hands them to a Slicer, and optimizeQuietly
 * runs the step with its log captured. The step splits a mesh into its separate bodies, places
 * them for each instance and brings the number of slice tables in line with the number of
 * instances. CountedSlice objects record their destruction in a vector, which is declared before
 * the job so that it outlives the slices the job still owns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "geometry/OptimizedMesh.h"
#include "slicing/SliceLayer.h"
#include "slicing/Slicer.h"
#include "support/TestPaths.h"
#include "tests/slicing/JobFixtures.h"
#include "tests/slicing/StepsFixtures.h"
#include "support/LogCapture.h"

using namespace jobfixtures;

namespace {

// The capture starts before the step, so the returned text covers what the step logs. Both bars
// may be null.
std::string optimizeQuietly(CommonSlicer& job, SlicingStatusBar* status = nullptr,
                            SlicingProgressBar* progress = nullptr)
{
    captureLog();
    job.runModelOptimization(status, progress);
    return capturedLog();
}

} // namespace

TEST(ModelOptimization, TwoBodiesGiveEveryInstanceTwoPlacedParts)
{
    ProjectBuilder b;
    MeshModel* model = b.box(10);
    addBox(*model, 30000, 0, 0, 40000, 10000, 5000); // a second, lower body beside it
    SlicerProjectMesh* mesh = b.mesh(model);
    SlicerConfiguration* range = b.range(0, 10, 0.2);
    ProjectBuilder::instance(mesh, {range});
    SlicerProjectInstance* moved = ProjectBuilder::instance(mesh, {range});
    moved->transform[11] = 50.0;  // 50 scene units up: 5 mm
    Slicer job;
    b.launch(job);
    RecordingStatusBar status;
    RecordingProgressBar progress;
    optimizeQuietly(job, &status, &progress);

    for (const SlicerProjectInstance* instance : job.meshes[0]->instances) {
        ASSERT_EQ(instance->parts.size(), 2u);
        for (const OptimizedMesh* part : instance->parts) {
            ASSERT_NE(part, nullptr);
            // A box has six sides of two triangles, so 12 faces in each part show that no triangle
            // went to the other body.
            EXPECT_EQ(part->faces.size(), 12u);
        }
    }
    const auto& placed = job.meshes[0]->instances[1]->parts;
    // The order of the two parts is left open, so the lower of their bottoms is compared: z = 0
    // raised by 50 scene units of 100 micrometres gives 5000.
    const double zMins[2] = {placed[0]->box.zMin, placed[1]->box.zMin};
    EXPECT_DOUBLE_EQ(std::min(zMins[0], zMins[1]), 5000.0);
    // Tables are counted by instance, not by mesh: one mesh with two instances gives two of each
    // kind.
    EXPECT_EQ(job.slices.size(), 2u);
    EXPECT_EQ(job.raftSlices.size(), 2u);
    ASSERT_EQ(job.stepTimings.size(), 1u);
    EXPECT_EQ(job.stepTimings[0].name, "Model optimization");
    EXPECT_EQ(status.messages, (std::vector<std::string>{
                                   "Slicing progress: Model Optimization [RUNNING]",
                                   "Slicing progress: Model Optimization [DONE]"}));
    EXPECT_EQ(progress.values, std::vector<int>{1});
}

TEST(ModelOptimization, NoMeshesStillTimesAndReports)
{
    Slicer job;
    RecordingProgressBar progress;
    optimizeQuietly(job, nullptr, &progress);
    EXPECT_TRUE(job.slices.empty());
    EXPECT_TRUE(job.raftSlices.empty());
    ASSERT_EQ(job.stepTimings.size(), 1u);
    EXPECT_EQ(progress.values, std::vector<int>{1});
}

TEST(ModelOptimization, MeshWithoutFacesGetsNoPartsAndNoSlices)
{
    ProjectBuilder b;
    b.models.push_back(std::make_unique<MeshModel>());
    ProjectBuilder::instance(b.mesh(b.models.back().get()), {b.range(0, 10, 0.2)});
    Slicer job;
    b.launch(job);
    // The whole job runs here, so the later steps must also cope with an instance that has no
    // parts. Its table exists but stays empty.
    job.run(nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(job.meshes[0]->instances[0]->parts.empty());
    ASSERT_EQ(job.slices.size(), 1u);
    EXPECT_TRUE(job.slices[0].empty());
}

// A job without instances needs no tables, so all five are surplus and the slices in them must go
// during the step.
TEST(ModelOptimization, SurplusSliceTablesAreDestroyed)
{
    std::vector<int> destroyed(2, 0);
    Slicer job;
    job.slices.resize(3);
    job.raftSlices.resize(2);
    // freed by the step, not kept until the job ends
    job.slices[2].push_back(job.adoptSlice(std::make_unique<CountedSlice>(destroyed, 0)));
    job.raftSlices[1].push_back(job.adoptSlice(std::make_unique<CountedSlice>(destroyed, 1)));
    optimizeQuietly(job);
    EXPECT_TRUE(job.slices.empty());
    EXPECT_TRUE(job.raftSlices.empty());
    EXPECT_EQ(destroyed, (std::vector<int>{1, 1}));
}

// The single instance keeps table 0 with the very same slice object, while table 1 is surplus and
// its slice is destroyed.
TEST(ModelOptimization, TablesOfTheInstancesKeepTheirSlices)
{
    std::vector<int> destroyed(2, 0);
    ProjectBuilder b;
    ProjectBuilder::instance(b.mesh(nullptr), {b.range(0, 10, 0.2)});
    Slicer job;
    b.launch(job);
    job.slices.resize(2);
    SliceLayer* kept = job.adoptSlice(std::make_unique<CountedSlice>(destroyed, 0));
    job.slices[0].push_back(kept);
    job.slices[1].push_back(job.adoptSlice(std::make_unique<CountedSlice>(destroyed, 1)));
    optimizeQuietly(job);
    ASSERT_EQ(job.slices.size(), 1u);
    ASSERT_EQ(job.slices[0].size(), 1u);
    EXPECT_EQ(job.slices[0][0], kept);
    EXPECT_EQ(destroyed, (std::vector<int>{0, 1}));
}

// Several parts of a debug instance: the file must hold exactly one whole part (the last).
TEST(ModelOptimization, DebugFileHoldsOneWholePart)
{
    // The debug file is read by a relative name, so the test works in a scratch directory. It goes
    // back before the first ASSERT, since a failing one returns at once and would leave later
    // tests in the wrong directory.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(scratchDir("ModelOptimizationDebug"));
    ProjectBuilder b;
    MeshModel* model = b.box(10);
    // parts of different face counts (the box's 12, then fans of 3, 6, ... 21 faces), so
    // a file written by any other part has another length
    for (int i = 1; i < 8; ++i) {
        // Centres lie 30 mm apart and the radius is 4 mm, so the fans touch neither each other nor
        // the box and each becomes a part of its own.
        const double cx = 30000.0 * i + 5000.0;
        const int sectors = 3 * i;
        for (int k = 0; k < sectors; ++k) {
            const double a0 = 2 * M_PI * k / sectors, a1 = 2 * M_PI * (k + 1) / sectors;
            model->triangles.push_back({cx, 5000, 0, cx + 4000 * std::cos(a0),
                                        5000 + 4000 * std::sin(a0), 0, cx + 4000 * std::cos(a1),
                                        5000 + 4000 * std::sin(a1), 0});
        }
    }
    SlicerProjectInstance* instance = ProjectBuilder::instance(b.mesh(model), {b.range(0, 10, 0.2)});
    instance->optimisationDebug = 1;
    Slicer job;
    b.launch(job);
    optimizeQuietly(job);

    const std::string bytes = readFileBytes("optim_tbb.stl");
    std::filesystem::current_path(previous);
    ASSERT_EQ(instance->parts.size(), 8u);
    const OptimizedMesh* last = instance->parts.back();
    ASSERT_EQ(last->faces.size(), 21u);
    // A binary STL has an 80-byte header, a 4-byte triangle count and 50 bytes for each triangle:
    // 84 + 50 * 21 = 1134 bytes here.
    EXPECT_EQ(bytes.size(), 84u + 50u * last->faces.size());
    uint32_t count = 0;
    ASSERT_GE(bytes.size(), 84u);
    std::memcpy(&count, bytes.data() + 80, 4);
    EXPECT_EQ(count, last->faces.size());
}
