/*
 * Checks the report on instances left without slices and the mapping from a print height to one
 * slice index counted through the instances in turn. Job builds and slices cubes; a test alters
 * ranges or first-layer settings before contours(), because slicing reads them, and queries job()
 * afterwards. Cube sizes are micrometres while ranges and heights are mm, so cube(10000) is 10 mm
 * tall.
 */
#include <gtest/gtest.h>

#include "slicing/SlicingReports.h"
#include "tests/slicing/SlicingFixtures.h"

namespace {

using namespace slicingfixtures;

TEST(SlicingReportsTest, NoSliceReportNamesTheFlattenedIndex) {
    Job job(cube(10000), {{0.0, 10.0, 0.2}}, false, 2);
    // the second instance's range lies entirely above the mesh
    job.configuration(1, 0).sliceFrom = 20.0;
    job.configuration(1, 0).sliceTo = 30.0;
    job.contours();
    // 10 mm in 0.2 mm steps gives 50 slices. The instance that misses the mesh still has a table,
    // which is empty.
    ASSERT_EQ(job.slices(0).size(), 50u);
    ASSERT_EQ(job.slices(1).size(), 0u);
    TextReport report;
    // Text already in the report must survive: the message is appended to it.
    report.html = "<p>insets</p>";
    job.job().noSliceReport(&report);
    EXPECT_EQ(report.html,
              "<p>insets</p><h2>At least a mesh is not sliced ! Check your slicing "
              "parameters.</h2><h3>No slice for mesh @ index:1</h3>");
}

TEST(SlicingReportsTest, NoSliceReportWithEverythingSlicedAddsNothing) {
    Job job(cube(10000), {{0.0, 10.0, 0.2}});
    job.contours();
    TextReport report;
    report.html = "x";
    job.job().noSliceReport(&report);
    // A null report is accepted and leaves nothing behind.
    job.job().noSliceReport(nullptr);
    EXPECT_EQ(report.html, "x");
}

TEST(SlicingReportsTest, JobWithoutMeshes) {
    Slicer job;
    EXPECT_EQ(job.getNumberOfMeshInstances(), 0u);
    // 0xFFFFFFFF stands for "no slice", since 0 is a valid index.
    EXPECT_EQ(job.getPartialSequentialSliceIndex(1.0), 0xFFFFFFFFu);
    TextReport report;
    job.noSliceReport(&report);
    polygonIssueReport(job, &report);
    EXPECT_EQ(report.html, "");
}

TEST(SlicingReportsTest, NumberOfMeshInstances) {
    Job job(cube(10000), {{0.0, 10.0, 0.2}}, false, 3);
    EXPECT_EQ(job.job().getNumberOfMeshInstances(), 3u);
}

struct HeightCase {
    const char* what;
    double height;     // mm
    uint32_t index;    // flattened slice index
};

TEST(SlicingReportsTest, PartialSequentialSliceIndexOfOneRange) {
    Job job(cube(10000), {{0.0, 10.0, 0.2}});
    job.contours();
    const HeightCase cases[] = {
        {"at the bed", 0.0, 0xFFFFFFFFu},
        {"fifth top", 1.0, 4},
        {"between two tops", 1.1, 5},
        {"above the stack", 50.0, 49},
    };
    // Tops lie at 0.2 * (index + 1): 1.0 is the top of slice 4, and 1.1 falls inside slice 5,
    // whose top is 1.2. Heights above the stack give the last slice.
    for (const HeightCase& c : cases)
        EXPECT_EQ(job.job().getPartialSequentialSliceIndex(c.height), c.index) << c.what;
}

struct StackCase {
    const char* what;
    std::vector<Job::Range> ranges;
    bool quick;
};

// The stacked top of every slice must be its accZHeight, whatever the layer heights.
TEST(SlicingReportsTest, PartialSequentialSliceIndexFollowsEverySliceHeight) {
    const StackCase cases[] = {
        // first configuration 0.3 mm, then 0.2 mm layers
        {"quick first layer", {{-1.0, 0.0, 0.2}}, true},
        // 0.2 mm up to 1 mm, then 0.1 mm
        {"two ranges", {{0.0, 1.0, 0.2}, {1.0, 2.0, 0.1}}, false},
    };
    for (const StackCase& c : cases) {
        Job job(cube(2000), c.ranges, c.quick);
        // Takes effect in the quick case alone, where Job has handed the job a pointer to this
        // member.
        job.firstLayer.layerIncrement = 0.3;
        job.contours();
        const SliceTable& slices = job.slices();
        // An empty table would let the loop below pass without checking anything.
        ASSERT_GT(slices.size(), 4u) << c.what;
        for (uint32_t s = 0; s < slices.size(); ++s)
            EXPECT_EQ(job.job().getPartialSequentialSliceIndex(slices[s]->accZHeight), s)
                << c.what << " slice " << s << " at " << slices[s]->accZHeight;
    }
}

TEST(SlicingReportsTest, PartialSequentialSliceIndexStacksInstances) {
    Job job(cube(1000), {{0.0, 1.0, 0.2}}, false, 2);
    job.contours();
    ASSERT_EQ(job.slices(0).size(), 5u);
    ASSERT_EQ(job.slices(1).size(), 5u);
    // the second instance's slices continue the stack of the first
    EXPECT_EQ(job.job().getPartialSequentialSliceIndex(1.0), 4u);
    // The first instance ends at 1.0 mm, leaving 0.4 mm in the second: its slice 1, so 5 + 1 = 6.
    EXPECT_EQ(job.job().getPartialSequentialSliceIndex(1.4), 6u);
    EXPECT_EQ(job.job().getPartialSequentialSliceIndex(5.0), 9u);
}

}  // namespace
