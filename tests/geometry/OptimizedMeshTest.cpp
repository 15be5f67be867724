/*
 * Checks how OptimizedMesh turns a list of triangles into merged nodes, faces and links between
 * faces that share an edge. Small hand-built meshes pin single rules such as cell borders,
 * clamping and skipped input, while a jittered sheet is compared with ReferenceMerge, a serial
 * model of the merge. The other ways into the merge are compared with each other: placing while
 * merging against merging a placed copy, and merging from an index against merging an extracted
 * part. Pointers differ between two meshes, so those comparisons first turn them into positions.
 * Tests that change the OpenMP thread count put it back, because the setting outlives the test.
 */
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bench/BenchMeshes.h"
#include "geometry/IndexModel.h"
#include "geometry/MeshFixtures.h"
#include "geometry/MeshModel.h"
#include "geometry/OptimizedMesh.h"
#include "geometry/ParallelFrom.h"
#include "support/LogCapture.h"
#include "support/TestPaths.h"

using fixtures::addBox;
using fixtures::addTriangle;

namespace {

// Row-major 4x4 placement: entries 3, 7 and 11 hold the translation, in scene units of 100 um, so
// a 10 there moves the mesh by 1000 um.
constexpr double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// Box edge in micrometres, far above the merge tolerances used here, so box corners never merge
// with each other.
constexpr double kEdge = 10000.0;

// Merges with standard output kept quiet; `log` gets the lines logged, `levels` their levels.
void mergeQuietly(OptimizedMesh& opt, const MeshModel& mesh, std::string* log = nullptr,
                  std::vector<LogLevel>* levels = nullptr) {
    // The capture lives until the function returns, so the text and the levels have to be copied
    // out before that.
    LogCapture capture;
    opt.mergeVertices(&mesh);
    if (log) *log = capture.text();
    if (levels) {
        // Cleared first, so a vector reused by the caller holds the levels of this merge alone.
        levels->clear();
        for (const LogEntry& entry : capture.entries()) levels->push_back(entry.level);
    }
}

// Compares addresses, not coordinates: faces that share a corner must point at the very same node.
bool hasNode(const OptimizedFace* f, const OptimizedNode* n) {
    return f->a == n || f->b == n || f->c == n;
}

float floatAt(const std::string& bytes, size_t offset) {
    // Copied bytewise because the offset need not be aligned for a float: record 1 of an STL file
    // starts at 84 + 50 = 134, which is no multiple of 4.
    float f;
    std::memcpy(&f, bytes.data() + offset, 4);
    return f;
}

}  // namespace

// With the default tolerance a coordinate v falls into cell (v + 15) / 30, truncated toward zero.
// So 80 and 100 share cell 3 (95 / 30 and 115 / 30), while 104 and 106 give 3 and 4 and stay apart
// although they nearly touch. Sharing a cell is not enough either: the distance must be at most
// 30.
TEST(OptimizedMeshTest, CornersMergeWithinOneCell) {
    struct Case {
        double p[3], q[3];
        bool merged;
        const char* what;
    };
    // The last row isolates the distance test. All three axes give cell 3 for both corners, but
    // the squared distance is 3 * 400 = 1200, above 30 * 30 = 900.
    const Case cases[] = {
        {{80, 0, 0}, {100, 0, 0}, true, "20 um apart inside one cell"},
        {{75, 0, 0}, {106, 0, 0}, false, "31 um apart on one axis"},
        {{104, 0, 0}, {106, 0, 0}, false, "2 um apart on either side of a cell border"},
        {{-14, 0, 0}, {14, 0, 0}, true, "cell 0 spans -44..14: distance 28 merges"},
        {{-44, 0, 0}, {-20, 0, 0}, true, "low end of cell 0"},
        {{-45, 0, 0}, {-44, 0, 0}, false, "-45 lies in cell -1"},
        {{80.9, 10.7, -5.5}, {100, 0, 0}, true, "truncated toward zero before the merge"},
        {{80, 0, 0}, {100, 20, 20}, false, "within 30 on each axis but farther than 30"},
        {{80, 80, 80}, {100, 100, 100}, false, "one cell, 20 apart on each axis: 34.6 apart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeshModel mesh;
        // The other two corners of each triangle lie far from everything else, so the node count
        // depends on the tested pair alone: 6 corners give 5 nodes when p and q merge.
        addTriangle(mesh, c.p[0], c.p[1], c.p[2], 1e6, 0, 0, 0, 1e6, 0);
        addTriangle(mesh, c.q[0], c.q[1], c.q[2], 2e6, 0, 0, 0, 2e6, 0);
        OptimizedMesh opt;
        mergeQuietly(opt, mesh);
        ASSERT_EQ(opt.faces.size(), 2u);
        EXPECT_EQ(opt.nodes().size(), c.merged ? 5u : 6u);
        EXPECT_EQ(opt.faces[0]->a == opt.faces[1]->a, c.merged);
        // The node keeps the truncated coordinates of the corner that created it.
        EXPECT_EQ(opt.faces[0]->a->x, int64_t(c.p[0]));
        EXPECT_EQ(opt.faces[0]->a->y, int64_t(c.p[1]));
        EXPECT_EQ(opt.faces[0]->a->z, int64_t(c.p[2]));
    }
}

// 0 and 10 both fall into cell 0 and lie within the tolerance, so the second triangle has one node
// for all its corners and must leave no face behind.
TEST(OptimizedMeshTest, CollapsedTriangleGivesNoFace) {
    MeshModel mesh;
    addTriangle(mesh, 0, 0, 0, 1e6, 0, 0, 0, 1e6, 0);
    addTriangle(mesh, 0, 0, 0, 10, 0, 0, 0, 10, 0);  // all corners on one node
    OptimizedMesh opt;
    // Turns on the count lines checked below. The "Before" node count is taken ahead of merging,
    // three for each triangle: 2 * 3 = 6.
    opt.debugOutput = 1;
    std::string log;
    mergeQuietly(opt, mesh, &log);
    ASSERT_EQ(opt.faces.size(), 1u);
    EXPECT_EQ(opt.faces[0]->triangleIndex, 0u);
    EXPECT_EQ(log, "Before \n Faces = 2\n Nodes = 6\nAfter \n Faces = 1\n");
}

// Counts the face sides without a neighbour. The open box has 10 triangles and 30 sides: 26 pair
// up into 13 shared edges, and the 4 sides along the rim keep a null link.
TEST(OptimizedMeshTest, NeighboursOfClosedAndOpenBoxes) {
    struct Case {
        bool skipTop;
        size_t openEdges;
        const char* what;
    };
    const Case cases[] = {
        {false, 0, "closed box: every edge has a face across"},
        {true, 4, "open top: the four rim edges have none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeshModel mesh;
        addBox(mesh, 0, 0, 0, kEdge, kEdge, kEdge, true, c.skipTop);
        OptimizedMesh opt;
        mergeQuietly(opt, mesh);
        ASSERT_EQ(opt.faces.size(), mesh.triangles.size());
        // The count is 8 even without the top, because the side walls still use the four upper
        // corners.
        EXPECT_EQ(opt.nodes().size(), 8u);
        size_t open = 0;
        for (const OptimizedFace* f : opt.faces) {
            const OptimizedFace* across[3] = {f->neighbourAB, f->neighbourBC, f->neighbourCA};
            // Has to list the edges in the same order as the links in `across`, since entry e of
            // one is checked against entry e of the other.
            const OptimizedNode* ends[3][2] = {{f->a, f->b}, {f->b, f->c}, {f->c, f->a}};
            for (int e = 0; e < 3; ++e) {
                if (!across[e]) {
                    ++open;
                    continue;
                }
                EXPECT_NE(across[e], f);
                // Two faces are neighbours across an edge only if both ends of that edge are nodes
                // of each, so one shared corner would not do.
                EXPECT_TRUE(hasNode(across[e], ends[e][0]) && hasNode(across[e], ends[e][1]));
            }
        }
        EXPECT_EQ(open, c.openEdges);
    }
}

// The translation entries 1, 2, 3 must move the mesh by 100, 200, 300 um. The third matrix has the
// identity in its first three rows: it moves nothing, yet must not be reported as the identity, so
// the last row counts for that report but not for the placing.
TEST(OptimizedMeshTest, TransformedCopyPlacesAndSetsBox) {
    MeshModel mesh;
    addBox(mesh, 0, 0, 0, kEdge, kEdge, kEdge);
    struct Case {
        double m[16];
        double shift[3];
        bool identityLine;
        const char* what;
    };
    const Case cases[] = {
        {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {0, 0, 0}, true, "identity"},
        {{1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1}, {100, 200, 300}, false,
         "translation in scene units of 100 um"},
        {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 5, 5, 5}, {0, 0, 0}, false,
         "last row unused, yet not the identity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OptimizedMesh opt;
        bool done = false;
        captureLog();
        // The caller owns the returned copy; the unique_ptr frees it on each pass.
        std::unique_ptr<MeshModel> placed(opt.transformedCopy(&mesh, c.m, done));
        const std::string log = capturedLog();
        EXPECT_TRUE(done);
        // rfind with position 0 can match at the start only, so this asks whether the log begins
        // with the identity line.
        EXPECT_EQ(log.rfind("Identity matrix passed\n", 0) == 0, c.identityLine);
        ASSERT_EQ(placed->triangles.size(), mesh.triangles.size());
        for (size_t i = 0; i < mesh.triangles.size(); ++i) {
            // Exact comparison works here because these sums are whole numbers that a double holds
            // without rounding.
            EXPECT_EQ(placed->triangles[i].x1, mesh.triangles[i].x1 + c.shift[0]);
            EXPECT_EQ(placed->triangles[i].y2, mesh.triangles[i].y2 + c.shift[1]);
            EXPECT_EQ(placed->triangles[i].z0, mesh.triangles[i].z0 + c.shift[2]);
        }
        // Placing has to fill two boxes alike, the one of the returned copy and the one kept in
        // `opt`.
        for (const BoundingBox* b : {&placed->box, &opt.box}) {
            EXPECT_EQ(b->xMin, c.shift[0]);
            EXPECT_EQ(b->xMax, kEdge + c.shift[0]);
            EXPECT_EQ(b->zMin, c.shift[2]);
            EXPECT_EQ(b->zMax, kEdge + c.shift[2]);
        }
    }
}

// Without triangles nothing extends the box, so it keeps its starting values with the minimum
// above the maximum. Code that reads the box of an empty mesh must expect this inverted state and
// not a box of size zero.
TEST(OptimizedMeshTest, EmptySourceGivesAccumulatorBox) {
    MeshModel empty;
    OptimizedMesh opt;
    bool done = false;
    captureLog();
    std::unique_ptr<MeshModel> placed(opt.transformedCopy(&empty, kIdentity, done));
    // Merging an empty mesh must add no line of its own and leave the box as the placing set it;
    // the complete log is compared below.
    opt.mergeVertices(placed.get());
    const std::string log = capturedLog();
    EXPECT_TRUE(done);
    EXPECT_TRUE(opt.faces.empty());
    EXPECT_EQ(placed->box.xMin, 1e10);
    EXPECT_EQ(placed->box.zMax, -1e10);
    EXPECT_EQ(opt.box.yMin, 1e10);
    EXPECT_EQ(log,
              "Identity matrix passed\n"
              "BEFORE\nMinX = 1e+10 MinY = 1e+10 MinZ = 1e+10\n"
              "MaxX = -1e+10 MaxY = -1e+10 MaxZ = -1e+10\n"
              "AFTER\nMinX = 1e+10 MinY = 1e+10 MinZ = 1e+10\n"
              "MaxX = -1e+10 MaxY = -1e+10 MaxZ = -1e+10\n");
}

TEST(OptimizedMeshTest, WriteDebugStl) {
    MeshModel mesh;
    // Three different edge lengths, so that a mix-up of axes in the written file shows in the
    // coordinates.
    addBox(mesh, 0, 0, 0, kEdge, 2 * kEdge, 3 * kEdge);
    OptimizedMesh opt;
    mergeQuietly(opt, mesh);
    const std::string path = scratchDir("OptimizedMeshDebugStl") + "/optim_tbb.stl";
    ASSERT_EQ(opt.writeDebugSTL(path), 0);
    const std::string bytes = readFileBytes(path);
    // Binary STL: an 80 byte header, a 4 byte triangle count, then 50 bytes for each triangle,
    // made of the normal (12), three corners (36) and an attribute field (2). Twelve faces give 84
    // + 600 = 684 bytes.
    ASSERT_EQ(bytes.size(), 84u + 50u * opt.faces.size());
    EXPECT_EQ(bytes.substr(0, 10), "STL_export");
    EXPECT_EQ(bytes.substr(10, 70), std::string(70, '\0'));
    // Reads just the low byte of the little-endian count, which is enough for 12 faces.
    EXPECT_EQ(uint8_t(bytes[80]), 12u);
    for (size_t f = 0; f < opt.faces.size(); ++f) {
        const size_t rec = 84 + 50 * f;
        EXPECT_EQ(floatAt(bytes, rec), 0.0f);
        // The corners follow the 12 byte normal, 12 bytes each, and are written in millimetres,
        // hence the division by 1000. One axis is sampled from each corner: x of a, y of b and z
        // of c.
        EXPECT_EQ(floatAt(bytes, rec + 12), float(opt.faces[f]->a->x / 1000.0));
        EXPECT_EQ(floatAt(bytes, rec + 12 + 12 + 4), float(opt.faces[f]->b->y / 1000.0));
        EXPECT_EQ(floatAt(bytes, rec + 12 + 24 + 8), float(opt.faces[f]->c->z / 1000.0));
    }
    // The folder "missing" does not exist, so opening fails. The call must then return -1 and log
    // one error that names the path.
    const std::string missing = scratchDir("OptimizedMeshDebugStl") + "/missing/x.stl";
    LogCapture capture;
    EXPECT_EQ(opt.writeDebugSTL(missing), -1);
    EXPECT_EQ(capture.text(), "writeDebugSTL Cannot open file : " + missing + "\n");
    EXPECT_EQ(capture.count(LogLevel::Error), 1u);
}

// With the tolerance raised to 1 the half cell is 1 / 2 = 0, so each whole micrometre is a cell of
// its own and only corners with equal truncated coordinates merge: 0.5 joins 0, while 1001 stays
// apart from 1000.
TEST(OptimizedMeshTest, NonPositiveToleranceIsClampedToOneMicrometre) {
    struct Case {
        int32_t tolerance;
    };
    const Case cases[] = {{0}, {-5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tolerance);
        MeshModel mesh;
        addTriangle(mesh, 0, 0, 0, 1000, 0, 0, 0, 1000, 0);
        addTriangle(mesh, 0.5, 0, 0, 1001, 0, 0, 0, 2000, 0);  // first corner truncates to 0
        OptimizedMesh opt;
        opt.mergeTolerance = c.tolerance;
        std::string log;
        std::vector<LogLevel> levels;
        mergeQuietly(opt, mesh, &log, &levels);
        EXPECT_EQ(log, "mergeVertices mergeTolerance " + std::to_string(c.tolerance) +
                           " is not positive, 1 micrometre used instead.\n");
        EXPECT_EQ(levels, std::vector<LogLevel>{LogLevel::Warning});
        // The clamped value is written back to the member, so a caller that reads it after the
        // merge sees 1 and not the number it set.
        EXPECT_EQ(opt.mergeTolerance, 1);
        ASSERT_EQ(opt.faces.size(), 2u);
        EXPECT_EQ(opt.faces[0]->a, opt.faces[1]->a);
        // 1000 and 1001 are one micrometre apart, within the clamped tolerance, but in
        // different cells.
        EXPECT_NE(opt.faces[0]->b, opt.faces[1]->b);
    }
}

// A triangle with one unusable coordinate is skipped whole, since NaN, infinity and 1e30 have no
// int64_t value and converting them is undefined. The three skipped ones are reported in a single
// warning.
TEST(OptimizedMeshTest, NonFiniteCornersNeverBecomeNodes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    MeshModel mesh;
    addTriangle(mesh, 0, 0, 0, 1000, 0, 0, 0, 1000, 0);
    // Pushed directly rather than through addTriangle, which would feed the unusable coordinates
    // into the mesh box.
    mesh.triangles.push_back({nan, 0, 0, 1000, 0, 0, 0, 1000, 0});
    mesh.triangles.push_back({0, 0, 0, 1000, inf, 0, 0, 1000, 0});
    mesh.triangles.push_back({0, 0, 0, 1000, 0, 0, 0, 1000, 1e30});
    addTriangle(mesh, 1000, 0, 0, 1000, 1000, 0, 0, 1000, 0);
    OptimizedMesh opt;
    std::string log;
    std::vector<LogLevel> levels;
    mergeQuietly(opt, mesh, &log, &levels);
    EXPECT_EQ(log, "mergeVertices 3 triangles with coordinates off the integer grid skipped.\n");
    EXPECT_EQ(levels, std::vector<LogLevel>{LogLevel::Warning});
    ASSERT_EQ(opt.faces.size(), 2u);
    // triangleIndex counts the source triangles, skipped ones included: the second face comes from
    // triangle 4, not from triangle 1.
    EXPECT_EQ(opt.faces[1]->triangleIndex, 4u);
    // The two usable triangles share two corners, so 3 + 3 - 2 = 4 nodes remain.
    EXPECT_EQ(opt.nodes().size(), 4u);
}

TEST(OptimizedMeshTest, BunnyPartIsLinked) {
    MeshModel mesh;
    // The factor turns 0.15 units into 150000 um. The default of 1000 would give a bunny of 150
    // um, only five merge tolerances across, and most of its triangles would collapse.
    fixtures::StlMeshReader reader(fixtures::kBunnyUnitFactor);
    ASSERT_TRUE(reader.readInto(stlModel("objects/bunny.bin.stl"), mesh));
    OptimizedMesh opt;
    bool done = false;
    const double lift[16] = {1, 0, 0, 10, 0, 1, 0, 20, 0, 0, 1, 30, 0, 0, 0, 1};
    std::unique_ptr<MeshModel> placed(opt.transformedCopy(&mesh, lift, done));
    opt.mergeVertices(placed.get());
    EXPECT_DOUBLE_EQ(opt.box.xMin, mesh.box.xMin + 1000);
    EXPECT_DOUBLE_EQ(opt.box.zMax, mesh.box.zMax + 3000);
    // Tiny triangles may collapse in the merge, so the test asks for more than nine tenths of them
    // and not for an exact count.
    ASSERT_GT(opt.faces.size(), mesh.triangles.size() * 9 / 10);
    size_t linked = 0;
    for (const OptimizedFace* f : opt.faces) {
        // The edge links rely on this: a face that used one node twice would have an edge without
        // length.
        ASSERT_TRUE(f->a != f->b && f->b != f->c && f->a != f->c);
        if (f->neighbourAB && f->neighbourBC && f->neighbourCA) ++linked;
        if (f->neighbourAB) {
            ASSERT_TRUE(hasNode(f->neighbourAB, f->a) && hasNode(f->neighbourAB, f->b));
        }
    }
    EXPECT_GT(linked, opt.faces.size() * 9 / 10);
}

// Placing while merging must give what merging a placed copy gives, down to the log.
TEST(OptimizedMeshTest, MergePlacedMatchesMergingAPlacedCopy) {
    MeshModel mesh;
    fixtures::StlMeshReader reader(fixtures::kBunnyUnitFactor);
    ASSERT_TRUE(reader.readInto(stlModel("objects/bunny.bin.stl"), mesh));
    const double c = std::cos(0.3), s = std::sin(0.3);
    const double matrices[][16] = {
        {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
        {c, -s, 0, 1000.5, s, c, 0, 1000.25, 0, 0, 1.5, 3.3, 0, 0, 0, 1},
    };
    for (const auto& m : matrices) {
        OptimizedMesh copied, direct;
        bool doneCopied = false, doneDirect = false;
        captureLog();
        // Each path gets its own OptimizedMesh, because merging fills the nodes, faces and box of
        // the object it is called on.
        std::unique_ptr<MeshModel> placed(copied.transformedCopy(&mesh, m, doneCopied));
        copied.mergeVertices(placed.get());
        const std::string logCopied = capturedLog();
        captureLog();
        direct.mergePlaced(&mesh, m, doneDirect);
        const std::string logDirect = capturedLog();
        EXPECT_TRUE(doneDirect);
        EXPECT_EQ(logDirect, logCopied);
        // The box values are compared without a margin, so both paths have to do the same
        // floating-point steps, rounding included.
        EXPECT_EQ(direct.box.xMin, copied.box.xMin);
        EXPECT_EQ(direct.box.yMax, copied.box.yMax);
        EXPECT_EQ(direct.box.zMin, copied.box.zMin);
        ASSERT_EQ(direct.nodes().size(), copied.nodes().size());
        ASSERT_EQ(direct.faces.size(), copied.faces.size());
        std::unordered_map<const OptimizedFace*, size_t> atCopied, atDirect;
        // One loop can fill both maps because the face counts were asserted equal just before.
        for (size_t i = 0; i < copied.faces.size(); ++i) {
            atCopied[copied.faces[i]] = i;
            atDirect[direct.faces[i]] = i;
        }
        // Open edges have a null link. Giving null the same number in both maps makes two open
        // edges compare equal.
        atCopied[nullptr] = atDirect[nullptr] = size_t(-1);
        for (size_t i = 0; i < direct.faces.size(); ++i) {
            const OptimizedFace& d = *direct.faces[i];
            const OptimizedFace& e = *copied.faces[i];
            ASSERT_EQ(d.triangleIndex, e.triangleIndex);
            const OptimizedNode* dn[3] = {d.a, d.b, d.c};
            const OptimizedNode* en[3] = {e.a, e.b, e.c};
            for (int k = 0; k < 3; ++k) {
                ASSERT_EQ(dn[k]->x, en[k]->x);
                ASSERT_EQ(dn[k]->y, en[k]->y);
                ASSERT_EQ(dn[k]->z, en[k]->z);
            }
            ASSERT_EQ(atDirect[d.neighbourAB], atCopied[e.neighbourAB]);
            ASSERT_EQ(atDirect[d.neighbourBC], atCopied[e.neighbourBC]);
            ASSERT_EQ(atDirect[d.neighbourCA], atCopied[e.neighbourCA]);
        }
    }
}

// Every node lists each face that uses it once, in the order of `faces`.
TEST(OptimizedMeshTest, NodeFaceListsFollowFaceOrder) {
    MeshModel mesh;
    addBox(mesh, 0, 0, 0, kEdge, kEdge, kEdge);
    // The second box starts two edge lengths beyond the first, so the two share no node.
    addBox(mesh, 3 * kEdge, 0, 0, 4 * kEdge, kEdge, kEdge);
    OptimizedMesh opt;
    mergeQuietly(opt, mesh);
    std::unordered_map<const OptimizedFace*, size_t> at;
    for (size_t i = 0; i < opt.faces.size(); ++i) at[opt.faces[i]] = i;
    size_t listed = 0;
    for (const OptimizedNode& node : opt.nodes()) {
        // 0 is a valid face position, so `first` is needed to tell "nothing seen yet" from "face 0
        // seen".
        size_t previous = 0;
        bool first = true;
        for (const OptimizedFace* f : opt.facesOf(node)) {
            ASSERT_TRUE(hasNode(f, &node));
            // Strictly less checks two things at once: the order, and that no face is listed twice
            // for a node.
            if (!first) EXPECT_LT(previous, at[f]);
            previous = at[f];
            first = false;
            ++listed;
        }
    }
    // Each face has three distinct nodes and must be listed at each of them: 24 faces give 72
    // entries.
    EXPECT_EQ(listed, 3 * opt.faces.size());
}

// The links are stored in the faces, so the node face lists serve no purpose for following them
// and can be dropped after the merge. Comparing raw pointers also shows that the release moves no
// face.
TEST(OptimizedMeshTest, ReleasingNodeFacesKeepsTheLinks) {
    MeshModel mesh;
    addBox(mesh, 0, 0, 0, kEdge, kEdge, kEdge);
    OptimizedMesh opt;
    mergeQuietly(opt, mesh);
    std::vector<const OptimizedFace*> before;
    for (const OptimizedFace* f : opt.faces)
        before.insert(before.end(), {f->neighbourAB, f->neighbourBC, f->neighbourCA});
    opt.releaseNodeFaces();
    std::vector<const OptimizedFace*> after;
    for (const OptimizedFace* f : opt.faces)
        after.insert(after.end(), {f->neighbourAB, f->neighbourBC, f->neighbourCA});
    EXPECT_EQ(after, before);
    for (const OptimizedNode& node : opt.nodes()) EXPECT_TRUE(opt.facesOf(node).empty());
}

TEST(OptimizedMeshTest, FaceSegmentsViewThenOwn) {
    // Made-up addresses do, because the list only stores and compares these pointers; they must
    // never be dereferenced.
    Line2D* table[3] = {reinterpret_cast<Line2D*>(0x10), reinterpret_cast<Line2D*>(0x20),
                        reinterpret_cast<Line2D*>(0x30)};
    Line2D* const extra = reinterpret_cast<Line2D*>(0x40);
    FaceSegments list;
    // Views two of the three entries on purpose: an append that wrote in place would overwrite
    // table[2], which is checked further down.
    list.view(table, 2);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.begin(), table);  // a view, no copy
    list.push_back(extra);           // copies before it appends
    ASSERT_EQ(list.size(), 3u);
    EXPECT_NE(list.begin(), table);
    EXPECT_EQ(list[0], table[0]);
    EXPECT_EQ(list[1], table[1]);
    EXPECT_EQ(list[2], extra);
    EXPECT_EQ(table[2], reinterpret_cast<Line2D*>(0x30));  // the viewed table is untouched
    FaceSegments moved(std::move(list));
    EXPECT_TRUE(list.empty());
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_EQ(moved[2], extra);
    // Grows the moved-to list from 3 to 8 entries, so appending must go on working on storage
    // taken over by a move.
    for (int i = 0; i < 5; ++i) moved.push_back(extra);
    EXPECT_EQ(moved.size(), 8u);
    // A new view replaces what the list owned: the 8 entries are gone and the size is 2.
    moved.view(table + 1, 2);
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[0], table[1]);
    moved.clear();
    EXPECT_TRUE(moved.empty());
}

namespace {

// The merge as a plain loop over the corners in triangle order, one list of node numbers
// per cell key, to check the merge and its links against.
struct ReferenceMerge {
    // Refers to nodes by number, so it can be compared with the pointer-based faces once those are
    // mapped to positions.
    struct Face {
        size_t a, b, c;
        uint32_t triangleIndex;
        size_t across[3];  // face numbers across ab, bc, ca; kNone at an open edge
    };
    // The largest size_t, which no real face number reaches; it stands for "no face across".
    static constexpr size_t kNone = size_t(-1);
    std::vector<std::array<int64_t, 3>> nodes;
    std::vector<Face> faces;
    std::vector<std::vector<size_t>> facesOfNode;

    // Works in triangle order and corner order, and the result depends on that order: a corner
    // joins the first fitting node of its list, not the nearest, and nodes keep the coordinates of
    // the corner that created them.
    ReferenceMerge(const MeshModel& mesh, int32_t tol) {
        const int32_t h = tol / 2;
        std::unordered_map<int32_t, std::vector<size_t>> cells;
        // Takes the low 32 bits and adds in unsigned arithmetic, so a large coordinate wraps
        // instead of overflowing a signed sum. The division truncates toward zero, which makes
        // cell 0 nearly twice as wide as the others: with tol 30 it covers -44 to 14, while cell 1
        // covers 15 to 44.
        auto cell = [&](int64_t v) {
            return int32_t(uint32_t(int32_t(uint32_t(v))) + uint32_t(h)) / tol;
        };
        auto nodeFor = [&](double x, double y, double z) {
            const int64_t p[3] = {int64_t(x), int64_t(y), int64_t(z)};
            // Different cells can have the same key: cells (1024, 0, 0) and (0, 1, 0) both give
            // 1024. A list may thus hold nodes that are far apart, and the distance test below is
            // what keeps them from merging.
            const int32_t key = int32_t(uint32_t(cell(p[0])) ^ (uint32_t(cell(p[1])) << 10) ^
                                        (uint32_t(cell(p[2])) << 20));
            std::vector<size_t>& list = cells[key];
            for (size_t n : list) {
                int64_t d2 = 0;
                bool inBox = true;
                for (int k = 0; k < 3; ++k) {
                    // The difference is taken on the low 32 bits, so coordinates exactly 2^32
                    // apart count as equal.
                    const int32_t d = int32_t(uint32_t(nodes[n][k]) - uint32_t(p[k]));
                    inBox = inBox && d >= -tol && d <= tol;
                    d2 += int64_t(d) * d;
                }
                if (inBox && d2 <= int64_t(tol) * tol) return n;
            }
            // The number is taken before the push, so it is the position the new node is about to
            // get.
            list.push_back(nodes.size());
            nodes.push_back({p[0], p[1], p[2]});
            return nodes.size() - 1;
        };
        for (size_t t = 0; t < mesh.triangles.size(); ++t) {
            const MeshTriangle& s = mesh.triangles[t];
            bool usable = true;
            for (double v : {s.x0, s.y0, s.z0, s.x1, s.y1, s.z1, s.x2, s.y2, s.z2})
                usable = usable && std::isfinite(v) && std::fabs(v) < 9.2e18;
            // Skipped before nodeFor is called, so that no corner of an unusable triangle leaves a
            // node. The limit 9.2e18 lies just under 2^63, the end of the int64_t range.
            if (!usable) continue;
            // Three separate statements fix the order a, b, c. The nodes are made before the
            // collapse check, so a collapsed triangle can still add a node that later corners
            // join.
            const size_t a = nodeFor(s.x0, s.y0, s.z0);
            const size_t b = nodeFor(s.x1, s.y1, s.z1);
            const size_t c = nodeFor(s.x2, s.y2, s.z2);
            if (a != b && b != c && a != c)
                faces.push_back({a, b, c, uint32_t(t), {kNone, kNone, kNone}});
        }
        // Sized by the nodes and not by the faces, so a node that no face uses gets an empty list.
        facesOfNode.resize(nodes.size());
        for (size_t f = 0; f < faces.size(); ++f)
            for (size_t n : {faces[f].a, faces[f].b, faces[f].c}) facesOfNode[n].push_back(f);
        for (size_t f = 0; f < faces.size(); ++f) {
            const size_t ends[3][2] = {{faces[f].a, faces[f].b},
                                       {faces[f].b, faces[f].c},
                                       {faces[f].c, faces[f].a}};
            for (int e = 0; e < 3; ++e)
                for (size_t g : facesOfNode[ends[e][0]]) {
                    const std::vector<size_t>& q = facesOfNode[ends[e][1]];
                    // Takes the lowest-numbered other face that has both ends. With three faces 0,
                    // 1, 2 on one edge, 0 links to 1, 1 links to 0 and 2 links to 0, so links need
                    // not be mutual.
                    if (g != f && std::find(q.begin(), q.end(), g) != q.end()) {
                        faces[f].across[e] = g;
                        break;
                    }
                }
        }
    }
};

// A wavy sheet of quads whose shared corners are each moved by up to 20 um on every axis,
// so that some copies of a corner merge and some stay apart, in an order that matters;
// mixed in: collapsed triangles, triangles off the grid, corners 2^32 um apart (one low
// 32 bits: they merge) and a far copy of part of the sheet whose cells share keys with
// the sheet's.
void addJitteredSheet(MeshModel& mesh, size_t quadsPerSide) {
    // A fixed start value gives the same sheet on each run, so a failure can be repeated.
    uint32_t seed = 12345;
    auto jitter = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        // The shift leaves 0 to 65535 and the remainder 0 to 40, so results run from -20 to 20.
        // The cast to a signed type comes before the subtraction; in unsigned arithmetic 0 - 20
        // would wrap to a huge number.
        return double(int32_t(seed >> 16) % 41 - 20);
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Draws three new offsets on each call, so quads that meet at a grid corner get different
    // copies of it, up to 40 um apart on an axis. The order of calls decides which copy gets which
    // offset, so reordering them changes the sheet.
    auto corner = [&](size_t i, size_t j, double* p) {
        p[0] = 100.0 * double(i) + jitter();
        p[1] = 100.0 * double(j) + jitter();
        p[2] = 500.0 * std::sin(0.05 * double(i)) * std::cos(0.07 * double(j)) + jitter();
    };
    for (size_t i = 0; i < quadsPerSide; ++i)
        for (size_t j = 0; j < quadsPerSide; ++j) {
            double p[4][3];
            corner(i, j, p[0]);
            corner(i + 1, j, p[1]);
            corner(i + 1, j + 1, p[2]);
            corner(i, j + 1, p[3]);
            // Both triangles of a quad reuse p[0] and p[2] unchanged, so their common diagonal
            // always has identical ends.
            addTriangle(mesh, p[0][0], p[0][1], p[0][2], p[1][0], p[1][1], p[1][2], p[2][0],
                        p[2][1], p[2][2]);
            addTriangle(mesh, p[0][0], p[0][1], p[0][2], p[2][0], p[2][1], p[2][2], p[3][0],
                        p[3][1], p[3][2]);
            const size_t q = i * quadsPerSide + j;
            if (q % 97 == 0)  // all corners within a few micrometres: collapses
                addTriangle(mesh, p[0][0], p[0][1], p[0][2], p[0][0] + 3, p[0][1], p[0][2],
                            p[0][0], p[0][1] + 4, p[0][2]);
            if (q % 101 == 0)
                mesh.triangles.push_back({p[1][0], p[1][1], p[1][2], nan, 0, 0, 0, 0, 0});
            if (q % 89 == 0) {
                const double far = 4294967296.0;  // 2^32: same low 32 bits
                // x and y are whole numbers here and keep their low 32 bits exactly. z has a
                // fraction and can come out one off: 3.7 - 2^32 truncates to -4294967292, whose
                // low bits read 4 instead of 3.
                addTriangle(mesh, p[0][0] + far, p[0][1], p[0][2], p[1][0], p[1][1] + far,
                            p[1][2], p[2][0], p[2][1], p[2][2] - far);
            }
            if (q % 7 == 0) {
                // 1024 cells of 30 um over in x and y: key x ^ 1024 ^ (y ^ 1024) << 10
                const double dx = 30720.0, dy = 30720.0 * 1025.0;
                addTriangle(mesh, p[0][0] + dx, p[0][1] + dy, p[0][2], p[1][0] + dx,
                            p[1][1] + dy, p[1][2], p[3][0] + dx, p[3][1] + dy, p[3][2]);
            }
        }
}

// Checks `opt` node by node, face by face, link by link and node face list by list.
void expectSameAsReference(const OptimizedMesh& opt, const ReferenceMerge& ref) {
    // A failed ASSERT leaves this helper only, not the test that called it. The sizes come first
    // because the loops below index `ref` by positions in `opt`.
    ASSERT_EQ(opt.nodes().size(), ref.nodes.size());
    ASSERT_EQ(opt.faces.size(), ref.faces.size());
    std::unordered_map<const OptimizedNode*, size_t> nodeAt;
    // Maps null to kNone, so an open edge goes through the same comparison as a linked one.
    std::unordered_map<const OptimizedFace*, size_t> faceAt{{nullptr, ReferenceMerge::kNone}};
    size_t n = 0;
    for (const OptimizedNode& node : opt.nodes()) {
        ASSERT_EQ(node.x, ref.nodes[n][0]) << "node " << n;
        ASSERT_EQ(node.y, ref.nodes[n][1]) << "node " << n;
        ASSERT_EQ(node.z, ref.nodes[n][2]) << "node " << n;
        // Counts up after the comparisons above have used n. The addresses stored here are looked
        // up from the faces, so nodes() has to hand out the stored nodes and not copies.
        nodeAt[&node] = n++;
    }
    // A separate loop, finished before any link is checked, because a neighbour may come later in
    // `faces` than the face that points to it.
    for (size_t f = 0; f < opt.faces.size(); ++f) faceAt[opt.faces[f]] = f;
    for (size_t f = 0; f < opt.faces.size(); ++f) {
        const OptimizedFace& got = *opt.faces[f];
        const ReferenceMerge::Face& want = ref.faces[f];
        ASSERT_EQ(got.triangleIndex, want.triangleIndex) << "face " << f;
        // at() throws for a pointer that is not among the nodes, so a stray pointer fails the test
        // instead of being given a number.
        ASSERT_EQ(nodeAt.at(got.a), want.a) << "face " << f;
        ASSERT_EQ(nodeAt.at(got.b), want.b) << "face " << f;
        ASSERT_EQ(nodeAt.at(got.c), want.c) << "face " << f;
        ASSERT_EQ(faceAt.at(got.neighbourAB), want.across[0]) << "face " << f;
        ASSERT_EQ(faceAt.at(got.neighbourBC), want.across[1]) << "face " << f;
        ASSERT_EQ(faceAt.at(got.neighbourCA), want.across[2]) << "face " << f;
    }
    n = 0;
    for (const OptimizedNode& node : opt.nodes()) {
        std::vector<size_t> listed;
        // Collected in the order given, so the comparison covers the order of the list as well as
        // its members.
        for (const OptimizedFace* f : opt.facesOf(node)) listed.push_back(faceAt.at(f));
        ASSERT_EQ(listed, ref.facesOfNode[n]) << "node " << n;
        ++n;
    }
}

}  // namespace

// Small meshes, and any mesh on one thread, merge corner by corner; large ones on several
// threads split by cell: either way the nodes, faces, links and node face lists are those
// of merging corner after corner in triangle order.
TEST(OptimizedMeshTest, MergeMatchesCornerByCornerMerge) {
    MeshModel large;
    addJitteredSheet(large, 300);
    // Makes sure the large sheet is well above the size where the parallel merge starts; if that
    // limit were raised, the test would otherwise cover the serial path alone.
    ASSERT_GT(int64_t(large.triangles.size()), kParallelFrom + kParallelFrom / 4);
    MeshModel small;
    addJitteredSheet(small, 40);
    struct Case {
        const MeshModel* mesh;
        int32_t tolerance;
        const char* what;
    };
    const Case cases[] = {
        {&small, 30, "below the parallel size"},
        {&large, 30, "above the parallel size"},
        {&large, 7, "above the parallel size, finer cells"},
    };
    // Read before any change, as the value to restore after each case.
    const int threads = omp_get_max_threads();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReferenceMerge ref(*c.mesh, c.tolerance);
        // Guards against an empty comparison: if most triangles were dropped, matching the
        // reference would say little.
        ASSERT_GT(ref.faces.size(), c.mesh->triangles.size() * 3 / 4);
        // some copies of a corner merge, some stay apart
        EXPECT_LT(ref.nodes.size(), 3 * ref.faces.size() * 9 / 10);
        // A fully merged sheet has about one node for every two faces. More nodes than faces
        // therefore shows that many copies of a corner stayed apart.
        EXPECT_GT(ref.nodes.size(), ref.faces.size());
        // On a machine with a single thread both runs are the same.
        for (int team : {1, threads}) {
            SCOPED_TRACE(team);
            omp_set_num_threads(team);
            OptimizedMesh opt;
            opt.mergeTolerance = c.tolerance;
            std::string log;
            mergeQuietly(opt, *c.mesh, &log);
            // Expected in each case, because the sheet puts a NaN triangle at quad 0 whatever its
            // size.
            EXPECT_NE(log.find("triangles with coordinates off the integer grid skipped."),
                      std::string::npos);
            expectSameAsReference(opt, ref);
        }
        omp_set_num_threads(threads);
    }
}

namespace {

// Same box, nodes, faces and links, in the same order.
void expectSameMesh(const OptimizedMesh& got, const OptimizedMesh& want) {
    EXPECT_EQ(got.box.xMin, want.box.xMin);
    EXPECT_EQ(got.box.xMax, want.box.xMax);
    EXPECT_EQ(got.box.yMin, want.box.yMin);
    EXPECT_EQ(got.box.yMax, want.box.yMax);
    EXPECT_EQ(got.box.zMin, want.box.zMin);
    EXPECT_EQ(got.box.zMax, want.box.zMax);
    ASSERT_EQ(got.nodes().size(), want.nodes().size());
    ASSERT_EQ(got.faces.size(), want.faces.size());
    // The nodes are compared by value and by position; the maps then let the corners of a face be
    // compared as node positions.
    std::unordered_map<const OptimizedNode*, size_t> gotNode, wantNode;
    for (size_t i = 0; i < got.nodes().size(); ++i) {
        const OptimizedNode& g = got.nodes()[i];
        const OptimizedNode& w = want.nodes()[i];
        ASSERT_TRUE(g.x == w.x && g.y == w.y && g.z == w.z) << "node " << i;
        gotNode[&g] = wantNode[&w] = i;
    }
    std::unordered_map<const OptimizedFace*, size_t> gotFace{{nullptr, size_t(-1)}};
    std::unordered_map<const OptimizedFace*, size_t> wantFace{{nullptr, size_t(-1)}};
    for (size_t f = 0; f < got.faces.size(); ++f) {
        gotFace[got.faces[f]] = f;
        wantFace[want.faces[f]] = f;
    }
    for (size_t f = 0; f < got.faces.size(); ++f) {
        const OptimizedFace& g = *got.faces[f];
        const OptimizedFace& w = *want.faces[f];
        ASSERT_EQ(g.triangleIndex, w.triangleIndex) << "face " << f;
        ASSERT_EQ(gotNode.at(g.a), wantNode.at(w.a)) << "face " << f;
        ASSERT_EQ(gotNode.at(g.b), wantNode.at(w.b)) << "face " << f;
        ASSERT_EQ(gotNode.at(g.c), wantNode.at(w.c)) << "face " << f;
        ASSERT_EQ(gotFace.at(g.neighbourAB), wantFace.at(w.neighbourAB)) << "face " << f;
        ASSERT_EQ(gotFace.at(g.neighbourBC), wantFace.at(w.neighbourBC)) << "face " << f;
        ASSERT_EQ(gotFace.at(g.neighbourCA), wantFace.at(w.neighbourCA)) << "face " << f;
    }
}

}  // namespace

// Merging a part straight from the indexed model gives what merging its extracted part
// mesh gives, down to the log.
TEST(OptimizedMeshTest, MergeIndexedMatchesMergingTheExtractedPart) {
    // Three separate boxes of 12, 10 and 12 triangles, so parts two and three start at a face
    // number other than 0. The second has no top and brings open edges into the comparison.
    MeshModel boxes;
    addBox(boxes, 0, 0, 0, kEdge, kEdge, kEdge);
    addBox(boxes, 3 * kEdge, 0, 0, 4 * kEdge, 2 * kEdge, kEdge, true, true);
    addBox(boxes, 0, 3 * kEdge, 0, kEdge, 4 * kEdge, kEdge);
    // a bunny cut finer, above the parallel size, and a box next to it
    MeshModel large;
    fixtures::StlMeshReader reader(fixtures::kBunnyUnitFactor);
    ASSERT_TRUE(reader.readInto(stlModel("objects/bunny.bin.stl"), large));
    bench::subdivide(large);
    ASSERT_GT(int64_t(large.triangles.size()), kParallelFrom);
    addBox(large, 2e6, 0, 0, 2e6 + kEdge, kEdge, kEdge);
    const double c = std::cos(0.3), s = std::sin(0.3);
    // A turn by 0.3 radians about z, a stretch of z by 1.5 and a shift; the 1000.5 in scene units
    // is 100050 um.
    const double turned[16] = {c, -s, 0, 1000.5, s, c, 0, 1000.25, 0, 0, 1.5, 3.3, 0, 0, 0, 1};
    struct Case {
        MeshModel* mesh;
        uint32_t parts;
        const double* matrix;
        const char* what;
    };
    const Case cases[] = {
        {&boxes, 3, kIdentity, "three boxes, unmoved"},
        {&boxes, 3, turned, "three boxes, turned and moved"},
        {&large, 2, turned, "a large part and a small one"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        IndexModel index(k.mesh);
        ASSERT_EQ(index.partCount, k.parts);
        for (uint32_t p = 0; p < index.partCount; ++p) {
            SCOPED_TRACE(p);
            // Part numbers in the faces start at 1, while extractPart counts from 0, hence p + 1.
            // The numbers are gathered in rising order, the order in which the extracted part must
            // hold its triangles for the two results to match.
            std::vector<uint32_t> ids;
            for (uint32_t f = 0; f < index.faces.size(); ++f)
                if (index.faces[f].part == p + 1) ids.push_back(f);
            std::unique_ptr<MeshModel> part(index.extractPart({p}));
            OptimizedMesh fromPart, fromIndex;
            bool donePart = false, doneIndex = false;
            captureLog();
            fromPart.mergePlaced(part.get(), k.matrix, donePart);
            const std::string logPart = capturedLog();
            captureLog();
            fromIndex.mergeIndexed(index, ids.data(), ids.size(), k.matrix, doneIndex);
            const std::string logIndex = capturedLog();
            EXPECT_TRUE(doneIndex);
            EXPECT_EQ(logIndex, logPart);
            // Includes triangleIndex, which in the extracted part starts at 0. The indexed merge
            // must therefore report positions in `ids` and not face numbers of the whole model.
            expectSameMesh(fromIndex, fromPart);
        }
    }
}

// The merge calls its read-done hook once, after its last read of the index and the face
// numbers: an index spoilt there still gives the mesh of an index kept whole,
// on one thread and on a team, below and above the parallel size.
TEST(OptimizedMeshTest, IndexedMergeReadsNothingAfterItsReadDone) {
    MeshModel boxes;
    addBox(boxes, 0, 0, 0, kEdge, kEdge, kEdge);
    addBox(boxes, 3 * kEdge, 0, 0, 4 * kEdge, 2 * kEdge, kEdge, true, true);
    // a bunny cut finer, above the parallel size, and a box next to it
    MeshModel large;
    fixtures::StlMeshReader reader(fixtures::kBunnyUnitFactor);
    ASSERT_TRUE(reader.readInto(stlModel("objects/bunny.bin.stl"), large));
    bench::subdivide(large);
    ASSERT_GT(int64_t(large.triangles.size()), kParallelFrom + 1000);
    addBox(large, 2e6, 0, 0, 2e6 + kEdge, kEdge, kEdge);
    const double c = std::cos(0.3), s = std::sin(0.3);
    const double turned[16] = {c, -s, 0, 1000.5, s, c, 0, 1000.25, 0, 0, 1.5, 3.3, 0, 0, 0, 1};
    struct Case {
        MeshModel* mesh;
        const char* what;
    };
    const Case cases[] = {{&boxes, "two boxes"}, {&large, "a part above the parallel size and a box"}};
    const int threads = omp_get_max_threads();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Never altered: it supplies the face numbers and the expected mesh for each run. Those
        // numbers also serve the index built later, since both come from the same mesh and must
        // number faces alike.
        const IndexModel kept(k.mesh, IndexModel::Contents::PartsOnly);
        ASSERT_GT(kept.partCount, 0u);
        // Asks for at least 4 threads even on a smaller machine, so the team case is not lost
        // there.
        for (int team : {1, std::max(threads, 4)}) {
            SCOPED_TRACE(team);
            omp_set_num_threads(team);
            for (uint32_t p = 0; p < kept.partCount; ++p) {
                SCOPED_TRACE(p);
                std::vector<uint32_t> ids;
                for (uint32_t f = 0; f < kept.faces.size(); ++f)
                    if (kept.faces[f].part == p + 1) ids.push_back(f);
                OptimizedMesh want, got;
                bool doneWant = false, doneGot = false;
                captureLog();
                want.mergeIndexed(kept, ids.data(), ids.size(), turned, doneWant);
                const std::string logWant = capturedLog();

                // Built anew for each run, because the hook ruins it.
                auto spoilt = std::make_unique<IndexModel>(k.mesh, IndexModel::Contents::PartsOnly);
                std::vector<uint32_t> spoiltIds = ids;
                int calls = 0;
                // Overwrites all that the merge reads from its caller: the vertices, the corners
                // of the faces and the face numbers. A read after this point would find one single
                // point for each corner, and the mesh would differ from the expected one.
                const std::function<void()> readDone = [&] {
                    ++calls;
                    for (IndexedVertex& v : spoilt->vertices) v.x = v.y = v.z = 7.5e5;
                    for (IndexedFace& f : spoilt->faces) f.vertex0 = f.vertex1 = f.vertex2 = 0;
                    std::fill(spoiltIds.begin(), spoiltIds.end(), 0u);
                };
                captureLog();
                got.mergeIndexed(*spoilt, spoiltIds.data(), spoiltIds.size(), turned, doneGot,
                                 true, readDone);
                const std::string logGot = capturedLog();
                // Destroys the index before the comparison, so the merged mesh must not depend on
                // memory that belongs to it.
                spoilt.reset();
                EXPECT_EQ(calls, 1);
                EXPECT_TRUE(doneGot);
                EXPECT_EQ(logGot, logWant);
                expectSameMesh(got, want);
            }
        }
        omp_set_num_threads(threads);
    }
}

// Parts merged side by side in holds, as the model optimisation merges them, log nothing
// from their threads; released in part order they give what merging them one after the
// other logs.
TEST(OptimizedMeshTest, PartsMergedInAParallelRegionHoldTheirLines) {
    MeshModel boxes;
    addBox(boxes, 0, 0, 0, kEdge, kEdge, kEdge);
    addBox(boxes, 3 * kEdge, 0, 0, 4 * kEdge, 2 * kEdge, kEdge);
    const IndexModel index(&boxes, IndexModel::Contents::PartsOnly);
    ASSERT_EQ(index.partCount, 2u);
    std::vector<std::vector<uint32_t>> ids(2);
    for (uint32_t f = 0; f < index.faces.size(); ++f) ids[index.faces[f].part - 1].push_back(f);
    auto merge = [&](OptimizedMesh& part, int p) {
        // Set to 0 to provoke the clamping warning, one from each part, which is where the two
        // warnings counted at the end come from.
        part.mergeTolerance = 0;  // a warning line besides the box dumps
        bool done = false;
        part.mergeIndexed(index, ids[p].data(), ids[p].size(), kIdentity, done);
    };

    std::string oneAfterTheOther;
    {
        // The braces end this capture before the second one starts, so the serial lines do not
        // reach it.
        LogCapture capture;
        for (int p = 0; p < 2; ++p) {
            OptimizedMesh part;
            merge(part, p);
        }
        oneAfterTheOther = capture.text();
    }
    // Proves that the reference text holds the warning; without it the comparison below could pass
    // on less than intended.
    ASSERT_NE(oneAfterTheOther.find("is not positive"), std::string::npos);

    OptimizedMesh parts[2];
    // One hold for each part, in part order. The release walks the vector in this order, whichever
    // thread finished first.
    std::vector<LogHold> holds(2);
    int active[2] = {0, 0};
    LogCapture capture;
#pragma omp parallel for num_threads(2) schedule(static, 1)
    // The static schedule with chunks of 1 gives each of two threads one part. A thread writes
    // only its own slots of `active`, `holds` and `parts`, and the index is shared for reading.
    for (int p = 0; p < 2; ++p) {
        active[p] = omp_in_parallel();
        // Has to stand before the merge and live until the end of the iteration, so that all lines
        // of the part go into its hold.
        const LogHold::Scope held(holds[size_t(p)]);
        merge(parts[p], p);
    }
    // omp_in_parallel gives 0 when the region ran on a single thread. The test is then skipped, as
    // nothing was merged side by side.
    if (!active[0] || !active[1])
        GTEST_SKIP() << "no team of two threads";
    // Checked before the release: up to here the lines must exist in the holds alone.
    EXPECT_TRUE(capture.entries().empty()) << capture.text();
    releaseAll(holds);
    EXPECT_EQ(capture.text(), oneAfterTheOther);
    EXPECT_EQ(capture.count(LogLevel::Warning), 2u);
}
