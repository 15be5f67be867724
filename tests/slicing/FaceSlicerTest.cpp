/*
 * Checks how triangle faces are cut by a stack of horizontal planes into 2D segments, first on
 * single faces and hand-made slice stacks, then through whole jobs that build their slices from
 * height ranges. Each cut produces a segment that is listed twice by pointer: in the segment table
 * of its slice and in the list of its face. The tests compare both lists, across thread counts, as
 * slices release their segments, and when the job frees the mesh triangles. Mesh coordinates are
 * in micrometres while slice tops are in millimetres, so a top of 0.5 cuts at z = 500.
 */
#include <gtest/gtest.h>

#include <omp.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <array>
#include <memory>
#include <tuple>
#include <vector>

#include "geometry/ParallelThresholds.h"
#include "slicing/FaceSlicer.h"
#include "slicing/Line2D.h"
#include "support/TestPaths.h"
#include "tests/slicing/SlicingFixtures.h"
#include "support/LogCapture.h"

namespace {

using namespace slicingfixtures;

// Slice records with the given tops (mm) and one empty segment table each.
class SliceStack {
public:
    // Each record gets exactly one segment table, which is why the slicers below are built with
    // table index 0. The stack owns the records and deletes them in its destructor.
    explicit SliceStack(const std::vector<double>& topsMm) {
        for (double top : topsMm) {
            auto* s = new SliceLayer;
            s->accZHeight = top;
            s->segmentTables.push_back(new SegmentTable);
            table.push_back(s);
        }
    }
    ~SliceStack() {
        for (SliceLayer* s : table) delete s;
    }
    // Valid only while the slice still has its table: after releaseSegments the list of tables is
    // empty and there is no element 0 to return.
    SegmentTable& segments(size_t slice) { return *table[slice]->segmentTables[0]; }
    SliceTable table;
};

using Segment = std::array<int64_t, 4>;

// Sorting by coordinates makes two cuts comparable whatever order the threads stored their
// segments in. The direction of a segment still counts, since swapped ends give a different entry,
// but the face index is not compared.
std::vector<Segment> sortedSegments(const SegmentTable& table) {
    std::vector<Segment> result;
    for (const Line2D* l : table) result.push_back({l->x1, l->y1, l->x2, l->y2});
    std::sort(result.begin(), result.end());
    return result;
}

// Both indices are inclusive, and first greater than last means no slice. For 410 to 590 um the
// first top not below the range is 0.6 (index 2) and the last not above it is 0.4 (index 1),
// giving 2 and 1.
struct RangeCase {
    const char* what;
    int64_t low, high;  // micrometres
    uint32_t first, last;
};

TEST(FaceSlicerTest, FindSliceRangeKeepsTopsWithinTheFaceHeight) {
    SliceStack stack({0.2, 0.4, 0.6, 0.8, 1.0});
    const FaceSlicer slicer(stack.table, 0);
    const RangeCase cases[] = {
        {"inside two tops", 250, 750, 1, 2},
        {"ends on tops", 400, 800, 1, 3},
        {"whole stack", 0, 2000, 0, 4},
        // below every top: the one candidate yields no segment
        {"below the stack", 0, 100, 0, 0},
        // above every top: the last slice is the one candidate
        {"above the stack", 1500, 2000, 4, 4},
        {"between two tops", 410, 590, 2, 1},
    };
    for (const RangeCase& c : cases) {
        uint32_t first = 99, last = 99;
        slicer.findSliceRange(c.low, c.high, first, last);
        EXPECT_EQ(first, c.first) << c.what;
        EXPECT_EQ(last, c.last) << c.what;
    }
}

TEST(FaceSlicerTest, FindSliceRangeWithoutSlicesIsEmpty) {
    // a range above the mesh or with a zero increment leaves an instance without slices
    SliceStack stack({});
    const FaceSlicer slicer(stack.table, 0);
    uint32_t first = 0, last = 0;
    slicer.findSliceRange(0, 1000, first, last);
    // Only the order of the two indices matters here, as a loop from first to last then runs zero
    // times; the exact values are left open.
    EXPECT_GT(first, last);
}

struct FaceCase {
    const char* what;
    P a, b, c;
    double topMm;
    bool cut;
    Segment segment;  // when cut
};

// With the plane at 500 um, a lone node at (500, 1000) above a base from x = 0 to 1000 is met
// halfway up both edges, at x = 250 and 750. Turning the triangle upside down swaps the ends. An
// edge lying in the plane counts for the face below it and not for the one above, so two such
// neighbours yield one segment instead of a duplicate.
TEST(FaceSlicerTest, OneFaceAgainstOnePlane) {
    const FaceCase cases[] = {
        {"touches the plane with one node", {0, 0, 0}, {1000, 0, 0}, {0, 0, 1000}, 1.0, false, {}},
        {"one node on the plane, one above, one below",
         {0, 0, 500}, {1000, 0, 0}, {1000, 0, 1000}, 0.5, true, {0, 0, 1000, 0}},
        {"lone node above", {0, 0, 0}, {1000, 0, 0}, {500, 0, 1000}, 0.5, true,
         {250, 0, 750, 0}},
        {"lone node below", {0, 0, 1000}, {1000, 0, 1000}, {500, 0, 0}, 0.5, true,
         {750, 0, 250, 0}},
        {"edge in the plane, third node below", {0, 0, 500}, {1000, 0, 500}, {500, 0, 0}, 0.5,
         true, {1000, 0, 0, 0}},
        {"edge in the plane, third node above", {0, 0, 500}, {1000, 0, 500}, {500, 0, 1000},
         0.5, false, {}},
        {"lying in the plane", {0, 0, 500}, {1000, 0, 500}, {0, 1000, 500}, 0.5, false, {}},
    };
    for (const FaceCase& c : cases) {
        MeshModel mesh;
        fixtures::addTriangle(mesh, c.a.x, c.a.y, c.a.z, c.b.x, c.b.y, c.b.z, c.c.x, c.c.y,
                              c.c.z);
        auto part = optimize(mesh);
        ASSERT_EQ(part->faces.size(), 1u) << c.what;
        SliceStack stack({c.topMm});
        FaceSlicer(stack.table, 0).sliceFaces(*part);
        const OptimizedFace* face = part->faces[0];
        if (!c.cut) {
            EXPECT_TRUE(stack.segments(0).empty()) << c.what;
            // 0xFFFFFFFF marks a face that no slice cuts. Code that uses firstSlice as an index
            // has to check for segments first.
            EXPECT_EQ(face->firstSlice, 0xFFFFFFFFu) << c.what;
            EXPECT_TRUE(face->segments.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(stack.segments(0).size(), 1u) << c.what;
        const Line2D* line = stack.segments(0)[0];
        EXPECT_EQ((Segment{line->x1, line->y1, line->x2, line->y2}), c.segment) << c.what;
        EXPECT_EQ(line->faceIndex, 0u);
        EXPECT_FALSE(line->visited);
        EXPECT_EQ(face->firstSlice, 0u) << c.what;
        ASSERT_EQ(face->segments.size(), 1u);
        // Both lists must hold the same object, not equal copies, so that a change to a segment,
        // such as its visited flag, is seen from either side.
        EXPECT_EQ(face->segments[0], line);
    }
}

// The range search still offers the last slice as a candidate for such a face, as in the "above
// the stack" case, so the cut itself has to reject it and leave firstSlice at the unset mark.
TEST(FaceSlicerTest, FaceAboveEverySliceGetsNoSegment) {
    MeshModel mesh;
    fixtures::addTriangle(mesh, 0, 0, 5000, 1000, 0, 5000, 0, 1000, 6000);
    auto part = optimize(mesh);
    SliceStack stack({0.2, 0.4});
    FaceSlicer(stack.table, 0).sliceFaces(*part);
    EXPECT_EQ(part->faces[0]->firstSlice, 0xFFFFFFFFu);
    EXPECT_TRUE(part->faces[0]->segments.empty());
    EXPECT_TRUE(stack.segments(0).empty() && stack.segments(1).empty());
}

TEST(FaceSlicerTest, FirstFaceOfEveryHundredThousandWritesProgress) {
    auto mesh = cube(10000);
    auto part = optimize(*mesh);
    SliceStack stack({5.0});
    captureLog();
    FaceSlicer(stack.table, 0).sliceFaces(*part);
    const std::string out = capturedLog();
    // A cube has 12 faces, so only face 0 falls on a multiple of 100000 and a single line is
    // written.
    EXPECT_EQ(out, "Face 0 over 12\n");
}

TEST(FaceSlicerTest, OneThreadAndAllThreadsCutTheSameSegments) {
    auto mesh = bunny();
    ASSERT_TRUE(mesh);
    auto part = optimize(*mesh);
    std::vector<double> tops;
    for (double z = mesh->box.zMin / 1000.0 + 0.2; z < mesh->box.zMax / 1000.0; z += 1.0)
        tops.push_back(z);
    SliceStack serial(tops), parallel(tops);
    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    FaceSlicer(serial.table, 0).sliceFaces(*part);
    // The same part is cut twice, and its lists still point at the segments of the serial stack.
    // Emptying them leaves only the second cut's segments for the checks on faces below.
    for (OptimizedFace* f : part->faces) f->segments.clear();
    omp_set_num_threads(threads);
    FaceSlicer(parallel.table, 0).sliceFaces(*part);
    size_t total = 0;
    for (size_t j = 0; j < tops.size(); ++j) {
        EXPECT_EQ(sortedSegments(serial.segments(j)), sortedSegments(parallel.segments(j)));
        total += serial.segments(j).size();
    }
    EXPECT_GT(total, 0u);
    // a face's segments are its own, one per slice from firstSlice on
    for (uint32_t i = 0; i < part->faces.size(); ++i) {
        const OptimizedFace* f = part->faces[i];
        // An uncut face may carry the 0xFFFFFFFF mark in firstSlice, which would fail the bound
        // check that follows.
        if (f->segments.empty()) continue;
        // Segments sit in consecutive slices from firstSlice on, so the sum is one past the last
        // slice used and may equal the number of slices.
        ASSERT_LE(f->firstSlice + f->segments.size(), tops.size());
        for (const Line2D* line : f->segments) EXPECT_EQ(line->faceIndex, i);
    }
}

// A part of few faces but many segments is cut in runs of faces, taken by the team when
// the contours will be joined on it: every slice lists its segments in face order and each
// face its own in slice order, the same on one thread and on the team.
TEST(FaceSlicerTest, SmallPartOnTheTeamListsSegmentsInFaceOrder) {
    MeshModel frame;
    addFrame(frame);  // 32 faces, 16 segments a slice
    auto part = optimize(frame);
    ASSERT_LT(int64_t(part->faces.size()), kParallelFacetsFrom);
    std::vector<double> tops;
    // 1100 planes at 16 segments each make 17600 segments, enough to pass the segment threshold
    // checked below although the face count stays under its own threshold.
    for (int k = 0; k < 1100; ++k) tops.push_back(0.0045 + 0.009 * k);
    SliceStack serial(tops), team(tops);
    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    FaceSlicer(serial.table, 0).sliceFaces(*part);
    std::vector<std::vector<std::array<int64_t, 5>>> serialFaces;
    for (const OptimizedFace* f : part->faces) {
        // A face without segments still gets an empty entry, which keeps the index equal to the
        // face index. Coordinates are copied by value because the face lists are cleared before
        // the second cut.
        serialFaces.emplace_back();
        for (const Line2D* l : f->segments)
            serialFaces.back().push_back({l->x1, l->y1, l->x2, l->y2, f->firstSlice});
    }
    for (OptimizedFace* f : part->faces) f->segments.clear();
    // Asks for at least four threads even on a machine with fewer, so that the faces are really
    // shared out among a team.
    omp_set_num_threads(std::max(threads, 4));
    FaceSlicer(team.table, 0).sliceFaces(*part);
    omp_set_num_threads(threads);
    size_t total = 0;
    for (size_t j = 0; j < tops.size(); ++j) {
        SCOPED_TRACE(j);
        const SegmentTable& s = serial.segments(j);
        const SegmentTable& t = team.segments(j);
        ASSERT_EQ(s.size(), 16u);
        ASSERT_EQ(t.size(), s.size());
        for (size_t k = 0; k < s.size(); ++k) {
            EXPECT_EQ(std::make_tuple(t[k]->faceIndex, t[k]->x1, t[k]->y1, t[k]->x2, t[k]->y2),
                      std::make_tuple(s[k]->faceIndex, s[k]->x1, s[k]->y1, s[k]->x2, s[k]->y2));
            // Strictly rising indices prove two things at once: the segments are in face order,
            // and no face appears twice in a slice.
            if (k > 0) EXPECT_LT(t[k - 1]->faceIndex, t[k]->faceIndex);
        }
        total += t.size();
    }
    EXPECT_GE(int64_t(total), kParallelSegmentsFrom);
    for (uint32_t i = 0; i < part->faces.size(); ++i) {
        const OptimizedFace* f = part->faces[i];
        std::vector<std::array<int64_t, 5>> mine;
        // Counts up with each segment, so segment k of the face is looked up in slice firstSlice +
        // k. For an uncut face the loop does not run and the mark is never used as an index.
        uint32_t j = f->firstSlice;
        for (const Line2D* l : f->segments) {
            EXPECT_EQ(l->faceIndex, i);
            // the face's segment of slice j is the one that slice lists for it
            const SegmentTable& t = team.segments(j++);
            EXPECT_TRUE(std::find(t.begin(), t.end(), l) != t.end()) << "face " << i;
            mine.push_back({l->x1, l->y1, l->x2, l->y2, f->firstSlice});
        }
        EXPECT_EQ(mine, serialFaces[i]) << "face " << i;
    }
}

// The slices share one block of segments: each one letting go of its own, in any order,
// leaves every other slice's segments as they were cut.
TEST(FaceSlicerTest, SlicesReleaseTheirSegmentsOneByOne) {
#if defined(__GLIBC__)
    // freed memory is overwritten, so a segment read after its block went reads garbage
    mallopt(M_PERTURB, 0x5a);
    // Restores the setting on every way out of the test, including the early return of a failed
    // ASSERT, so later tests run with normal memory handling.
    struct Restore {
        ~Restore() { mallopt(M_PERTURB, 0); }
    } restore;
#endif
    auto mesh = bunny();
    ASSERT_TRUE(mesh);
    auto part = optimize(*mesh);
    std::vector<double> tops;
    for (double z = mesh->box.zMin / 1000.0 + 0.2; z < mesh->box.zMax / 1000.0; z += 0.5)
        tops.push_back(z);
    SliceStack stack(tops);
    FaceSlicer(stack.table, 0).sliceFaces(*part);
    std::vector<std::vector<Segment>> cut;
    size_t total = 0;
    for (size_t j = 0; j < tops.size(); ++j) {
        // These are value copies taken before anything is released, so the later comparison does
        // not depend on the shared block.
        cut.push_back(sortedSegments(stack.segments(j)));
        total += cut.back().size();
        for (const Line2D* l : stack.segments(j)) {
            ASSERT_EQ(l->visited, 0u);
            ASSERT_EQ(l->inArena, 1u);
        }
    }
    ASSERT_GT(total, 10000u);
    // the middle first, then every third, then the rest from the top down
    std::vector<size_t> order{tops.size() / 2};
    for (size_t j = 0; j < tops.size(); j += 3)
        if (j != order[0]) order.push_back(j);
    for (size_t j = tops.size(); j-- > 0;)
        if (j != order[0] && j % 3 != 0) order.push_back(j);
    // The two loops skip the middle slice and split the others by divisibility by 3, so each slice
    // should be released exactly once; the size check catches a gap or a repeat.
    ASSERT_EQ(order.size(), tops.size());
    std::vector<char> released(tops.size(), 0);
    for (size_t k = 0; k < order.size(); ++k) {
        stack.table[order[k]]->releaseSegments();
        released[order[k]] = 1;
        // Checks after releases 0, 7, 14 and so on, and after the last one, when only the
        // emptiness of the tables is left to verify. Comparing all slices after each release would
        // cost far more time.
        if (k % 7 != 0 && k + 1 != order.size()) continue;  // checked every few releases
        for (size_t j = 0; j < tops.size(); ++j) {
            if (released[j]) {
                EXPECT_TRUE(stack.table[j]->segmentTables.empty()) << "slice " << j;
                continue;
            }
            ASSERT_EQ(sortedSegments(stack.segments(j)), cut[j]) << "slice " << j << " after " << k;
        }
    }
}

// Each of the four sides has two triangles, and a plane through the middle cuts both, giving 8. At
// the top plane one triangle of each side has its upper edge in the plane and gives a segment,
// while the other touches it with a single node and gives none, leaving 4.
TEST(FaceSlicerTest, CubeGivesEightSegmentsOnEverySlice) {
    Job job(cube(10000), {{0.0, 10.0, 0.2}});
    job.project();
    const SliceTable& slices = job.slices();
    ASSERT_EQ(slices.size(), 50u);
    for (size_t j = 0; j < slices.size(); ++j) {
        EXPECT_NEAR(slices[j]->accZHeight, 0.2 * double(j + 1), 0.001) << j;
        ASSERT_EQ(slices[j]->segmentTables.size(), 1u);
        // the top slice cuts at the top face: its edges come from the side faces alone
        EXPECT_EQ(slices[j]->segmentTables[0]->size(), j == 49 ? 4u : 8u) << "slice " << j;
    }
}

struct EmptyRangeCase {
    const char* what;
    Job::Range range;
};

TEST(FaceSlicerTest, InstanceWithoutSlicesCutsNothing) {
    const EmptyRangeCase cases[] = {
        {"range above the mesh", {20.0, 30.0, 0.2}},
        {"zero increment", {0.0, 10.0, 0.0}},
    };
    for (const EmptyRangeCase& c : cases) {
        Job job(cube(10000), {c.range});
        job.project();
        // Both ranges must end in an empty slice table rather than a failure, and the faces must
        // look as if they had never been cut.
        EXPECT_TRUE(job.slices().empty()) << c.what;
        for (const OptimizedFace* f : job.job().meshes[0]->instances[0]->parts[0]->faces) {
            EXPECT_EQ(f->firstSlice, 0xFFFFFFFFu) << c.what;
            EXPECT_TRUE(f->segments.empty()) << c.what;
        }
    }
}

TEST(FaceSlicerTest, TopSliceCutsAtTheSummedTop) {
    // 0.2 + 0.2 + 0.2 is 0.6000000000000001 mm: the faces that end at 600 um still count
    Job job(cube(600), {{0.0, 0.6, 0.2}});
    job.project();
    ASSERT_EQ(job.slices().size(), 3u);
    // Compared exactly, the summed top would lie just above all side faces and miss them. Four
    // segments on the last slice show that it is matched at 600 um, like the top plane of the
    // larger cube.
    for (const SliceLayer* s : job.slices())
        EXPECT_EQ(s->segmentTables[0]->size(), s == job.slices()[2] ? 4u : 8u);
}

TEST(FaceSlicerTest, QuickFirstLayerIsItsOwnRange) {
    Job job(cube(1000), {{-1.0, 0.0, 0.2}}, true);
    // Has to be set before project, which builds the slices. The first top is then 0.3 and the
    // rest follow in steps of 0.2 up to 0.9; a further one at 1.1 would lie above the 1 mm cube.
    job.firstLayer.layerIncrement = 0.3;
    job.project();
    const SliceTable& slices = job.slices();
    const double tops[] = {0.3, 0.5, 0.7, 0.9};
    const double thickness[] = {0.3, 0.2, 0.2, 0.2};
    ASSERT_EQ(slices.size(), 4u);
    for (size_t j = 0; j < 4; ++j) {
        EXPECT_NEAR(slices[j]->accZHeight, tops[j], 0.001) << j;
        EXPECT_NEAR(slices[j]->zHeight, thickness[j], 0.001) << j;
        EXPECT_EQ(slices[j]->segmentTables[0]->size(), 8u) << j;
    }
    const SlicerProjectInstance* instance = job.job().meshes[0]->instances[0];
    // The first layer gets a configuration of its own in front of the given one, which moves from
    // index 0 to index 1. Slices point at the entry of their range.
    ASSERT_EQ(instance->configurations.size(), 2u);
    EXPECT_EQ(instance->configurations[1], &job.configuration(0, 0));
    EXPECT_EQ(slices[0]->configuration, instance->configurations[0]);
    EXPECT_EQ(slices[1]->configuration, instance->configurations[1]);
}

TEST(FaceSlicerTest, QuickJobWithoutFirstLayerOnlyFillsTheOpenEnds) {
    Job job(cube(1000), {{-1.0, 0.0, 0.2}}, true);
    job.job().firstLayer = nullptr;
    job.project();
    EXPECT_EQ(job.slices().size(), 5u);
    // The end of the range was given as 0.0 and is filled in from the mesh height, written back to
    // the configuration. One millimetre in steps of 0.2 gives the five slices.
    EXPECT_NEAR(job.configuration(0, 0).sliceTo, 1.0, 1e-9);
}

// A mesh whose owner lets it go is cut as a mesh kept: the job frees its triangles once
// it has indexed them (the box stays), and not while a later record of the job still
// holds the same mesh.
TEST(FaceSlicerTest, MeshLetGoAtTheMergeCutsAsAMeshKept) {
    const std::vector<Job::Range> ranges{{0.0, 160.0, 0.5}};
    Job kept(bunny(), ranges, false, 2), letGo(bunny(), ranges, false, 2);
    // Both meshes have to be loaded before the reference below is taken from the pointer.
    ASSERT_TRUE(kept.job().meshes[0]->mesh && letGo.job().meshes[0]->mesh);
    MeshModel& model = *letGo.job().meshes[0]->mesh;
    const size_t triangles = model.triangles.size();
    ASSERT_GT(triangles, 10000u);
    const BoundingBox box = model.box;
    // Only the first record asks for the release. The record appended below shares the mesh and
    // comes later, so the triangles must survive the whole run.
    letGo.job().meshes[0]->releaseTriangles = true;
    // a second record of the same mesh, later in the job, still reads it
    auto* again = new SlicerProjectMesh;
    again->mesh = &model;
    auto* instance = new SlicerProjectInstance;
    instance->configurations.push_back(&letGo.configuration(0, 0));
    again->instances.push_back(instance);
    letGo.job().meshes.push_back(again);

    kept.project();
    letGo.project();
    EXPECT_EQ(model.triangles.size(), triangles);
    EXPECT_EQ(kept.job().meshes[0]->mesh->triangles.size(), triangles);
    ASSERT_EQ(letGo.job().slices.size(), 3u);
    ASSERT_EQ(kept.job().slices.size(), 2u);
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // The third table comes from the appended record. It has the same mesh and configuration
        // as the first, so it is compared with the first table of the kept job.
        const SliceTable& want = kept.slices(k < 2 ? k : 0);
        const SliceTable& got = letGo.slices(k);
        ASSERT_EQ(got.size(), want.size());
        size_t total = 0;
        for (size_t j = 0; j < got.size(); ++j) {
            ASSERT_EQ(got[j]->segmentTables.size(), 1u);
            ASSERT_EQ(want[j]->segmentTables.size(), 1u);
            EXPECT_EQ(sortedSegments(*got[j]->segmentTables[0]),
                      sortedSegments(*want[j]->segmentTables[0]))
                << "slice " << j;
            total += got[j]->segmentTables[0]->size();
        }
        EXPECT_GT(total, 10000u);
    }

    // the last record of the mesh lets it go
    Job alone(bunny(), ranges);
    alone.job().meshes[0]->releaseTriangles = true;
    MeshModel& single = *alone.job().meshes[0]->mesh;
    alone.project();
    EXPECT_TRUE(single.triangles.empty());
    // Zero capacity shows that the memory itself was given back; clearing the vector would empty
    // it but keep its storage.
    EXPECT_EQ(single.triangles.capacity(), 0u);
    EXPECT_EQ(single.box.zMax, box.zMax);
    EXPECT_EQ(single.box.xMin, box.xMin);
    ASSERT_EQ(alone.slices().size(), kept.slices().size());
    for (size_t j = 0; j < alone.slices().size(); ++j)
        EXPECT_EQ(sortedSegments(*alone.slices()[j]->segmentTables[0]),
                  sortedSegments(*kept.slices()[j]->segmentTables[0]))
            << "slice " << j;
}

}  // namespace
