// The job owns every slice of its tables, whichever step made it.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "slicing/ContinuousSliceMerger.h"
#include "slicing/RaftConfiguration.h"
#include "slicing/SkirtConfiguration.h"
#include "slicing/StepsFixtures.h"
#include "slicing/SupportConfiguration.h"
#include "support/Borrowed.h"
#include "support/LiveAllocations.h"

namespace {

// Slices in every table, each slice's table in `tableOf` (by slice); `released` is the
// table handed to releaseSlices.
struct ReleaseCase {
    const char* what;
    std::vector<size_t> tableOf;
    size_t tables;
    size_t released;
};

const ReleaseCase kReleaseCases[] = {
    {"one table, released", {0, 0, 0}, 1, 0},
    {"the middle of three", {0, 1, 1, 2, 1, 0}, 3, 1},
    {"an empty table: nothing goes", {0, 0, 2}, 3, 1},
    {"the last one, slices made in turns", {1, 0, 1, 0, 1}, 2, 1},
};

TEST(JobSlices, ReleaseFreesTheSlicesOfOneTableThereAndTheRestWithTheJob)
{
    for (const ReleaseCase& c : kReleaseCases) {
        SCOPED_TRACE(c.what);
        std::vector<int> destroyed(c.tableOf.size(), 0);
        {
            Slicer job;
            job.slices.resize(c.tables);
            for (size_t s = 0; s < c.tableOf.size(); ++s) {
                auto slice = std::make_unique<CountedSlice>(destroyed, s);
                SliceLayer* made = slice.get();
                EXPECT_EQ(job.adoptSlice(std::move(slice)), made);
                job.slices[c.tableOf[s]].push_back(made);
            }
            const std::vector<SliceLayer*> others(job.slices[0].begin(), job.slices[0].end());

            job.releaseSlices(job.slices[c.released]);

            EXPECT_TRUE(job.slices[c.released].empty());
            for (size_t s = 0; s < c.tableOf.size(); ++s)
                EXPECT_EQ(destroyed[s], c.tableOf[s] == c.released ? 1 : 0) << "slice " << s;
            // the other tables still read their slices
            if (c.released != 0) {
                ASSERT_EQ(job.slices[0].size(), others.size());
                for (size_t k = 0; k < others.size(); ++k)
                    EXPECT_EQ(job.slices[0][k], others[k]);
            }
        }
        for (size_t s = 0; s < c.tableOf.size(); ++s)
            EXPECT_EQ(destroyed[s], 1) << "slice " << s;
    }
}

TEST(JobSlices, AdoptingNothingGivesNull)
{
    Slicer job;
    EXPECT_EQ(job.adoptSlice(nullptr), nullptr);
}

// A job of two instances 0.2 and 0.3 mm apart, ten slices each: a column 10 mm wide under
// a shelf 30 mm wide, so that the shelf overhangs.
std::unique_ptr<Slicer> shelfJob(SlicerConfiguration& configuration)
{
    auto job = makeStepsJob({2}, &configuration);
    for (size_t k = 0; k < 2; ++k)
        for (int s = 0; s < 10; ++s)
            addSlice(*job, k, k == 0 ? 0.2 : 0.3, &configuration)
                ->contours.closedPolygons = {s < 5 ? squarePath(10000, 0, 10000)
                                                   : squarePath(0, 0, 30000)};
    return job;
}

size_t sliceCount(const std::vector<SliceTable>& tables)
{
    size_t n = 0;
    for (const SliceTable& table : tables)
        n += table.size();
    return n;
}

// A step that makes slices of its own, run on the shelf job.
struct MakingStep {
    const char* what;
    bool makesSlices; // into the job's tables
    std::function<void(SlicerConfiguration&, SupportConfiguration&, SkirtConfiguration&,
                       RaftConfiguration&)>
        configure;
    std::function<void(Slicer&)> run;
};

const MakingStep kMakingSteps[] = {
    // empty slices where one instance has no slice at another's height
    {"merger", true, [](auto&, auto&, auto&, auto&) {},
     [](Slicer& job) { runContinuousSliceMerger(job); }},
    // thin slices under a 0.1 mm air gap, inserted by the support passes
    {"supports with an air gap", true,
     [](SlicerConfiguration& c, SupportConfiguration& support, auto&, auto&) {
         support.GenerateSupports = support.GenerateBedSupports = true;
         support.bedTop.AirGap = 0.1;
         c.support = borrowed(support);
     },
     [](Slicer& job) { job.runSupports(nullptr, nullptr); }},
    // the same step twice: slices taken over once only
    {"supports twice", true,
     [](SlicerConfiguration& c, SupportConfiguration& support, auto&, auto&) {
         support.GenerateSupports = support.GenerateBedSupports = true;
         support.bedTop.AirGap = 0.1;
         c.support = borrowed(support);
     },
     [](Slicer& job) {
         job.runSupports(nullptr, nullptr);
         job.runSupports(nullptr, nullptr);
     }},
    // raft slices, and working layers that go with the step
    {"raft", true,
     [](SlicerConfiguration& c, auto&, auto&, RaftConfiguration& raft) {
         raft.thickSlices = 2;
         raft.thinSlices = 1;
         c.raft = borrowed(raft);
     },
     [](Slicer& job) { job.runRaft(nullptr, nullptr); }},
    // working layers only
    {"skirt", false,
     [](SlicerConfiguration& c, auto&, SkirtConfiguration& skirt, auto&) {
         skirt.slices = 2;
         skirt.perimeters = 1;
         c.skirt = borrowed(skirt);
     },
     [](Slicer& job) { job.runSkirt(nullptr, nullptr); }},
};

TEST(JobSlices, WhatEveryStepMakesGoesWithTheJob)
{
    ASSERT_TRUE(liveallocations::available());
    for (const MakingStep& step : kMakingSteps) {
        SCOPED_TRACE(step.what);
        SlicerConfiguration configuration;
        configuration.sliceInc = 0.2;
        SupportConfiguration support;
        SkirtConfiguration skirt;
        RaftConfiguration raft;
        step.configure(configuration, support, skirt, raft);
        size_t grownBy = 0;
        const int64_t left = liveallocations::leastLeftBehind(
            [&] {
                std::unique_ptr<Slicer> job = shelfJob(configuration);
                const size_t before = sliceCount(job->slices) + sliceCount(job->raftSlices);
                step.run(*job);
                grownBy = sliceCount(job->slices) + sliceCount(job->raftSlices) - before;
            },
            3);
        EXPECT_EQ(left, 0);
        EXPECT_EQ(grownBy > 0, step.makesSlices);
    }
}

} // namespace
