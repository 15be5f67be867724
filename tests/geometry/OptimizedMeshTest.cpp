#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "geometry/MeshFixtures.h"
#include "geometry/MeshModel.h"
#include "geometry/OptimizedMesh.h"
#include "support/TestPaths.h"

using fixtures::addBox;
using fixtures::addTriangle;

namespace {

constexpr double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr double kEdge = 10000.0;

void mergeQuietly(OptimizedMesh& opt, const MeshModel& mesh, std::string* log = nullptr) {
    testing::internal::CaptureStdout();
    opt.mergeVertices(&mesh);
    const std::string out = testing::internal::GetCapturedStdout();
    if (log) *log = out;
}

bool hasNode(const OptimizedFace* f, const OptimizedNode* n) {
    return f->a == n || f->b == n || f->c == n;
}

float floatAt(const std::string& bytes, size_t offset) {
    float f;
    std::memcpy(&f, bytes.data() + offset, 4);
    return f;
}

}  // namespace

TEST(OptimizedMeshTest, CornersMergeWithinOneCell) {
    struct Case {
        double p[3], q[3];
        bool merged;
        const char* what;
    };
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

TEST(OptimizedMeshTest, CollapsedTriangleGivesNoFace) {
    MeshModel mesh;
    addTriangle(mesh, 0, 0, 0, 1e6, 0, 0, 0, 1e6, 0);
    addTriangle(mesh, 0, 0, 0, 10, 0, 0, 0, 10, 0);  // all corners on one node
    OptimizedMesh opt;
    opt.debugOutput = 1;
    std::string log;
    mergeQuietly(opt, mesh, &log);
    ASSERT_EQ(opt.faces.size(), 1u);
    EXPECT_EQ(opt.faces[0]->triangleIndex, 0u);
    EXPECT_EQ(log, "Before \n Faces = 2\n Nodes = 6\nAfter \n Faces = 1\n");
}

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
        EXPECT_EQ(opt.nodes().size(), 8u);
        size_t open = 0;
        for (const OptimizedFace* f : opt.faces) {
            const OptimizedFace* across[3] = {f->neighbourAB, f->neighbourBC, f->neighbourCA};
            const OptimizedNode* ends[3][2] = {{f->a, f->b}, {f->b, f->c}, {f->c, f->a}};
            for (int e = 0; e < 3; ++e) {
                if (!across[e]) {
                    ++open;
                    continue;
                }
                EXPECT_NE(across[e], f);
                EXPECT_TRUE(hasNode(across[e], ends[e][0]) && hasNode(across[e], ends[e][1]));
            }
        }
        EXPECT_EQ(open, c.openEdges);
    }
}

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
        testing::internal::CaptureStdout();
        std::unique_ptr<MeshModel> placed(opt.transformedCopy(&mesh, c.m, done));
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(done);
        EXPECT_EQ(log.rfind("Identity matrix passed\n", 0) == 0, c.identityLine);
        ASSERT_EQ(placed->triangles.size(), mesh.triangles.size());
        for (size_t i = 0; i < mesh.triangles.size(); ++i) {
            EXPECT_EQ(placed->triangles[i].x1, mesh.triangles[i].x1 + c.shift[0]);
            EXPECT_EQ(placed->triangles[i].y2, mesh.triangles[i].y2 + c.shift[1]);
            EXPECT_EQ(placed->triangles[i].z0, mesh.triangles[i].z0 + c.shift[2]);
        }
        for (const BoundingBox* b : {&placed->box, &opt.box}) {
            EXPECT_EQ(b->xMin, c.shift[0]);
            EXPECT_EQ(b->xMax, kEdge + c.shift[0]);
            EXPECT_EQ(b->zMin, c.shift[2]);
            EXPECT_EQ(b->zMax, kEdge + c.shift[2]);
        }
    }
}

TEST(OptimizedMeshTest, EmptySourceGivesAccumulatorBox) {
    MeshModel empty;
    OptimizedMesh opt;
    bool done = false;
    testing::internal::CaptureStdout();
    std::unique_ptr<MeshModel> placed(opt.transformedCopy(&empty, kIdentity, done));
    opt.mergeVertices(placed.get());
    const std::string log = testing::internal::GetCapturedStdout();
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
    addBox(mesh, 0, 0, 0, kEdge, 2 * kEdge, 3 * kEdge);
    OptimizedMesh opt;
    mergeQuietly(opt, mesh);
    const std::string path = scratchDir("OptimizedMeshDebugStl") + "/optim_tbb.stl";
    ASSERT_EQ(opt.writeDebugSTL(path), 0);
    const std::string bytes = readFileBytes(path);
    ASSERT_EQ(bytes.size(), 84u + 50u * opt.faces.size());
    EXPECT_EQ(bytes.substr(0, 10), "STL_export");
    EXPECT_EQ(bytes.substr(10, 70), std::string(70, '\0'));
    EXPECT_EQ(uint8_t(bytes[80]), 12u);
    for (size_t f = 0; f < opt.faces.size(); ++f) {
        const size_t rec = 84 + 50 * f;
        EXPECT_EQ(floatAt(bytes, rec), 0.0f);
        EXPECT_EQ(floatAt(bytes, rec + 12), float(opt.faces[f]->a->x / 1000.0));
        EXPECT_EQ(floatAt(bytes, rec + 12 + 12 + 4), float(opt.faces[f]->b->y / 1000.0));
        EXPECT_EQ(floatAt(bytes, rec + 12 + 24 + 8), float(opt.faces[f]->c->z / 1000.0));
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(opt.writeDebugSTL(scratchDir("OptimizedMeshDebugStl") + "/missing/x.stl"), -1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("writeDebugSTL Cannot open file : "),
              std::string::npos);
}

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
        mergeQuietly(opt, mesh, &log);
        EXPECT_EQ(log, "mergeVertices mergeTolerance " + std::to_string(c.tolerance) +
                           " is not positive, 1 micrometre used instead.\n");
        EXPECT_EQ(opt.mergeTolerance, 1);
        ASSERT_EQ(opt.faces.size(), 2u);
        EXPECT_EQ(opt.faces[0]->a, opt.faces[1]->a);
        // 1000 and 1001 are one micrometre apart, within the clamped tolerance, but in
        // different cells.
        EXPECT_NE(opt.faces[0]->b, opt.faces[1]->b);
    }
}

TEST(OptimizedMeshTest, NonFiniteCornersNeverBecomeNodes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    MeshModel mesh;
    addTriangle(mesh, 0, 0, 0, 1000, 0, 0, 0, 1000, 0);
    mesh.triangles.push_back({nan, 0, 0, 1000, 0, 0, 0, 1000, 0});
    mesh.triangles.push_back({0, 0, 0, 1000, inf, 0, 0, 1000, 0});
    mesh.triangles.push_back({0, 0, 0, 1000, 0, 0, 0, 1000, 1e30});
    addTriangle(mesh, 1000, 0, 0, 1000, 1000, 0, 0, 1000, 0);
    OptimizedMesh opt;
    std::string log;
    mergeQuietly(opt, mesh, &log);
    EXPECT_EQ(log, "mergeVertices 3 triangles with coordinates off the integer grid skipped.\n");
    ASSERT_EQ(opt.faces.size(), 2u);
    EXPECT_EQ(opt.faces[1]->triangleIndex, 4u);
    EXPECT_EQ(opt.nodes().size(), 4u);
}

TEST(OptimizedMeshTest, BunnyPartIsLinked) {
    MeshModel mesh;
    fixtures::StlMeshReader reader(fixtures::kBunnyUnitFactor);
    ASSERT_TRUE(reader.readInto(stlModel("objects/bunny.bin.stl"), mesh));
    OptimizedMesh opt;
    bool done = false;
    const double lift[16] = {1, 0, 0, 10, 0, 1, 0, 20, 0, 0, 1, 30, 0, 0, 0, 1};
    testing::internal::CaptureStdout();
    std::unique_ptr<MeshModel> placed(opt.transformedCopy(&mesh, lift, done));
    opt.mergeVertices(placed.get());
    testing::internal::GetCapturedStdout();
    EXPECT_DOUBLE_EQ(opt.box.xMin, mesh.box.xMin + 1000);
    EXPECT_DOUBLE_EQ(opt.box.zMax, mesh.box.zMax + 3000);
    ASSERT_GT(opt.faces.size(), mesh.triangles.size() * 9 / 10);
    size_t linked = 0;
    for (const OptimizedFace* f : opt.faces) {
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
        testing::internal::CaptureStdout();
        std::unique_ptr<MeshModel> placed(copied.transformedCopy(&mesh, m, doneCopied));
        copied.mergeVertices(placed.get());
        const std::string logCopied = testing::internal::GetCapturedStdout();
        testing::internal::CaptureStdout();
        direct.mergePlaced(&mesh, m, doneDirect);
        const std::string logDirect = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(doneDirect);
        EXPECT_EQ(logDirect, logCopied);
        EXPECT_EQ(direct.box.xMin, copied.box.xMin);
        EXPECT_EQ(direct.box.yMax, copied.box.yMax);
        EXPECT_EQ(direct.box.zMin, copied.box.zMin);
        ASSERT_EQ(direct.nodes().size(), copied.nodes().size());
        ASSERT_EQ(direct.faces.size(), copied.faces.size());
        std::unordered_map<const OptimizedFace*, size_t> atCopied, atDirect;
        for (size_t i = 0; i < copied.faces.size(); ++i) {
            atCopied[copied.faces[i]] = i;
            atDirect[direct.faces[i]] = i;
        }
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
    addBox(mesh, 3 * kEdge, 0, 0, 4 * kEdge, kEdge, kEdge);
    OptimizedMesh opt;
    mergeQuietly(opt, mesh);
    std::unordered_map<const OptimizedFace*, size_t> at;
    for (size_t i = 0; i < opt.faces.size(); ++i) at[opt.faces[i]] = i;
    size_t listed = 0;
    for (const OptimizedNode& node : opt.nodes()) {
        size_t previous = 0;
        bool first = true;
        for (const OptimizedFace* f : opt.facesOf(node)) {
            ASSERT_TRUE(hasNode(f, &node));
            if (!first) EXPECT_LT(previous, at[f]);
            previous = at[f];
            first = false;
            ++listed;
        }
    }
    EXPECT_EQ(listed, 3 * opt.faces.size());
}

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
    Line2D* table[3] = {reinterpret_cast<Line2D*>(0x10), reinterpret_cast<Line2D*>(0x20),
                        reinterpret_cast<Line2D*>(0x30)};
    Line2D* const extra = reinterpret_cast<Line2D*>(0x40);
    FaceSegments list;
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
    for (int i = 0; i < 5; ++i) moved.push_back(extra);
    EXPECT_EQ(moved.size(), 8u);
    moved.view(table + 1, 2);
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[0], table[1]);
    moved.clear();
    EXPECT_TRUE(moved.empty());
}
