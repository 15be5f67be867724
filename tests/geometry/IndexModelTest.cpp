/*
 * Indexes meshes with IndexModel and checks what the constructor leaves behind: merged vertices
 * with their face lists, part numbers, hole reports, normals, volume and area. The tests build a
 * mesh from boxes, loose triangles or the bunny model, pass it to indexQuietly, which catches the
 * log, and compare the model with known geometry. For large meshes the yardstick is
 * ReferenceIndex, a plain single pass, and the comparison runs with one thread and with the usual
 * number. Faces number their parts from 1, whereas extractPart takes part numbers from 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <omp.h>

#include "geometry/IndexModel.h"
#include "geometry/MeshFixtures.h"
#include "geometry/MeshModel.h"
#include "support/TestPaths.h"
#include "support/LogCapture.h"

using fixtures::addBox;
using fixtures::addTriangle;

namespace {

constexpr double kEdge = 10000.0;  // a 10 mm cube

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Constructs the model between captureLog and capturedLog, because the constructor itself does the
// indexing and prints timings and hole lines. The text goes to log if that isn't null and is
// dropped otherwise.
std::unique_ptr<IndexModel> indexQuietly(MeshModel& mesh, std::string* log = nullptr,
                                         IndexModel::Contents contents =
                                             IndexModel::Contents::Everything) {
    captureLog();
    auto model = std::make_unique<IndexModel>(&mesh, contents);
    const std::string out = capturedLog();
    if (log) *log = out;
    return model;
}

// Compares order and exact values, so a mesh with a NaN corner differs even from itself. It
// returns a bool instead of asserting, which lets callers add their own message, such as the
// thread and part.
bool sameTriangles(const MeshModel& a, const MeshModel& b) {
    if (a.triangles.size() != b.triangles.size()) return false;
    for (size_t i = 0; i < a.triangles.size(); ++i) {
        const MeshTriangle& s = a.triangles[i];
        const MeshTriangle& t = b.triangles[i];
        const double u[9] = {s.x0, s.y0, s.z0, s.x1, s.y1, s.z1, s.x2, s.y2, s.z2};
        const double v[9] = {t.x0, t.y0, t.z0, t.x1, t.y1, t.z1, t.x2, t.y2, t.z2};
        for (int k = 0; k < 9; ++k)
            if (u[k] != v[k]) return false;
    }
    return true;
}

// The invariants every indexed model keeps.
void expectInvariants(const IndexModel& m) {
    for (const IndexedVertex& v : m.vertices) {
        // A vertex exists because some corner created it, so its list can't be empty; front()
        // below depends on that.
        ASSERT_FALSE(v.faces.empty());
        // Faces that meet in a vertex are connected and so share one part. The first face's number
        // therefore has to fit the whole list.
        const uint32_t part = m.faces[v.faces.front()].part;
        for (uint64_t f : v.faces) ASSERT_EQ(m.faces[f].part, part);
    }
    // Part numbers run from 1 to partCount, so a face numbered 0 belongs to no part and fails
    // here.
    for (const IndexedFace& f : m.faces) {
        ASSERT_GE(f.part, 1u);
        ASSERT_LE(f.part, m.partCount);
    }
}

}  // namespace

TEST(IndexModelTest, EmptyMeshPrintsTimingsAndNoHoles) {
    MeshModel mesh;
    std::string log;
    auto model = indexQuietly(mesh, &log);
    EXPECT_TRUE(model->vertices.empty());
    EXPECT_TRUE(model->faces.empty());
    EXPECT_EQ(model->partCount, 0u);
    EXPECT_FALSE(model->hasHoles);
    EXPECT_EQ(model->volume, 0.0);
    EXPECT_EQ(model->area, 0.0);
    const std::vector<std::string> out = lines(log);
    const char* labels[] = {"IndexModel : indexing", "IndexModel : faces normal",
                            "IndexModel : vertices normal", "IndexModel : isolate parts",
                            "IndexModel : compute volume and area"};
    // One line per timed step, in the order of the labels. A hole report would add lines, so the
    // exact count also shows that none was printed.
    ASSERT_EQ(out.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const std::string prefix = std::string("Time for: ") + labels[i] + " ";
        EXPECT_EQ(out[i].rfind(prefix, 0), 0u) << out[i];
        // The measured time between prefix and ending changes from run to run and isn't compared.
        // The ending " seconds " with both its spaces is 9 characters long.
        EXPECT_EQ(out[i].substr(out[i].size() - 9), " seconds ") << out[i];
    }
}

TEST(IndexModelTest, OneTriangleIsOnePartWithThreeHoleVertices) {
    MeshModel mesh;
    addTriangle(mesh, 0, 0, 0, 1000, 0, 0, 0, 1000, 0);
    std::string log;
    auto model = indexQuietly(mesh, &log);
    ASSERT_EQ(model->vertices.size(), 3u);
    ASSERT_EQ(model->faces.size(), 1u);
    EXPECT_EQ(model->partCount, 1u);
    EXPECT_TRUE(model->hasHoles);
    // With a single face, a vertex has nothing to average and takes over the face's normal
    // exactly.
    for (const IndexModel::Normal& n : model->vertexNormals) EXPECT_EQ(n, model->faceNormals[0]);
    // The edges (1000, 0, 0) and (0, 1000, 0) have the cross product (0, 0, 1000000), which scales
    // to (0, 0, 1).
    EXPECT_EQ(model->faceNormals[0], (IndexModel::Normal{0.0f, 0.0f, 1.0f}));
    const std::vector<std::string> out = lines(log);
    // Five timing lines come first, then one line for each of the three vertices, as an open
    // triangle has a border at all of them.
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ(out[5], "checkForHoles Hole found at verticeIndex = 0");
    EXPECT_EQ(out[6], "checkForHoles Hole found at verticeIndex = 1");
    EXPECT_EQ(out[7], "checkForHoles Hole found at verticeIndex = 2");
}

TEST(IndexModelTest, ClosedCubeVolumeAreaAndCornerNormals) {
    struct Case {
        bool outward;
        const char* what;
    };
    const Case cases[] = {
        {true, "normals pointing out"},
        {false, "normals pointing in: same volume and area, normals flipped"},
    };
    // At a cube's corner three perpendicular sides meet and count equally, so the normal runs
    // along the diagonal: three components of size 1 / sqrt(3), about 0.577. A side is two
    // triangles, and a corner may touch one or both of them; that must not tilt the normal.
    const float third = float(1.0 / std::sqrt(3.0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeshModel mesh;
        addBox(mesh, 0, 0, 0, kEdge, kEdge, kEdge, c.outward);
        std::string log;
        auto model = indexQuietly(mesh, &log);
        ASSERT_EQ(model->vertices.size(), 8u);
        ASSERT_EQ(model->faces.size(), 12u);
        EXPECT_EQ(model->partCount, 1u);
        EXPECT_FALSE(model->hasHoles);
        EXPECT_EQ(log.find("checkForHoles"), std::string::npos);
        // The volume is 1e12 for both orientations: triangles facing inward must not make it
        // negative. The area, 6e8, doesn't depend on the orientation.
        EXPECT_DOUBLE_EQ(model->volume, kEdge * kEdge * kEdge);
        EXPECT_DOUBLE_EQ(model->area, 6 * kEdge * kEdge);
        expectInvariants(*model);
        for (size_t i = 0; i < model->vertices.size(); ++i) {
            const IndexedVertex& v = model->vertices[i];
            const double xyz[3] = {v.x, v.y, v.z};
            for (int a = 0; a < 3; ++a) {
                // The corner's side on each axis gives the sign of that component.
                float expected = xyz[a] > 0 ? third : -third;
                // Inward triangles run the other way round, which turns each component's sign.
                if (!c.outward) expected = -expected;
                EXPECT_NEAR(model->vertexNormals[i][a], expected, 1e-6f) << "vertex " << i;
            }
        }
    }
}

TEST(IndexModelTest, PartsAreNumberedByLowestFace) {
    struct Case {
        double secondBoxX;  // where the second box starts
        uint32_t parts;
        const char* what;
    };
    const Case cases[] = {
        {3 * kEdge, 2, "two separate boxes"},
        {kEdge, 1, "boxes sharing a face plane: corners and edges shared, one part"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeshModel mesh;
        addBox(mesh, 0, 0, 0, kEdge, kEdge, kEdge);
        addBox(mesh, c.secondBoxX, 0, 0, c.secondBoxX + kEdge, kEdge, kEdge);
        auto model = indexQuietly(mesh);
        EXPECT_EQ(model->partCount, c.parts);
        expectInvariants(*model);
        EXPECT_EQ(model->faces[0].part, 1u);
        // Face 23 is the last of the second box. It gets part 2 when the boxes are apart and part
        // 1 when shared corners join them, while face 0, the lowest, starts part 1 in both cases.
        EXPECT_EQ(model->faces[23].part, c.parts);
    }
}

TEST(IndexModelTest, BoxesSharingOneCornerAreOnePart) {
    MeshModel mesh;
    addBox(mesh, 0, 0, 0, kEdge, kEdge, kEdge);
    addBox(mesh, kEdge, kEdge, kEdge, 2 * kEdge, 2 * kEdge, 2 * kEdge);
    auto model = indexQuietly(mesh);
    // 8 + 8 corners with one in common give 15 vertices. That one vertex is enough to join the
    // boxes: parts are connected through vertices, and no shared edge is needed.
    EXPECT_EQ(model->vertices.size(), 15u);
    EXPECT_EQ(model->partCount, 1u);
}

TEST(IndexModelTest, ExtractPartSelectsFaces) {
    MeshModel mesh;
    addBox(mesh, 0, 0, 0, kEdge, kEdge, kEdge);
    addBox(mesh, 3 * kEdge, 0, 0, 4 * kEdge, kEdge, kEdge);
    auto model = indexQuietly(mesh);
    ASSERT_EQ(model->partCount, 2u);
    struct Case {
        std::vector<uint32_t> parts;
        size_t triangles;
        double xMin, xMax;
        const char* what;
    };
    // The lists count parts from 0, so {0} picks the faces whose own part number is 1. The bounds
    // 1e9 and -1e10 in the last case are those of a box that no triangle has extended.
    const Case cases[] = {
        {{}, 24, 0, 4 * kEdge, "empty list: every face"},
        {{0}, 12, 0, kEdge, "first part"},
        {{1}, 12, 3 * kEdge, 4 * kEdge, "second part"},
        {{1, 0, 1}, 24, 0, 4 * kEdge, "repeated entries take a face once"},
        {{2}, 0, 1e9, -1e10, "past the last part: empty mesh, box still reset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // extractPart hands over a new mesh that the caller must delete, hence the unique_ptr.
        std::unique_ptr<MeshModel> part(model->extractPart(c.parts));
        EXPECT_EQ(part->triangles.size(), c.triangles);
        EXPECT_EQ(part->box.xMin, c.xMin);
        EXPECT_EQ(part->box.xMax, c.xMax);
    }
    std::unique_ptr<MeshModel> second(model->extractPart({1}));
    MeshModel expected;
    addBox(expected, 3 * kEdge, 0, 0, 4 * kEdge, kEdge, kEdge);
    // The extracted part keeps the order and exact coordinates of its triangles, so it equals the
    // same box built alone.
    EXPECT_TRUE(sameTriangles(*second, expected));
}

TEST(IndexModelTest, ConcurrentExtractPartEqualsSingleCall) {
    MeshModel mesh;
    const int boxes = 40;
    // Boxes 10 mm wide at a pitch of 20 mm stay separate parts. The height grows by i, so a mesh
    // taken from the wrong box would differ in shape as well as in position.
    for (int i = 0; i < boxes; ++i)
        addBox(mesh, 2 * kEdge * i, 0, 0, 2 * kEdge * i + kEdge, kEdge, kEdge + i);
    auto model = indexQuietly(mesh);
    ASSERT_EQ(model->partCount, uint32_t(boxes));
    std::vector<std::unique_ptr<MeshModel>> single;
    for (uint32_t p = 0; p < model->partCount; ++p) single.emplace_back(model->extractPart({p}));

    const int threads = 8;
    // Sized before the threads start and never resized while they run. Thread t appends to
    // results[t] alone, so no lock is needed; the model is shared and merely read.
    std::vector<std::vector<std::unique_ptr<MeshModel>>> results(threads);
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        // t is captured by value because the loop goes on changing it while the thread runs; the
        // rest is captured by reference and outlives the threads, which are joined below.
        pool.emplace_back([&, t] {
            for (uint32_t p = 0; p < model->partCount; ++p)
                results[t].emplace_back(model->extractPart({p}));
        });
    }
    // The results may be read only after every thread has finished.
    for (std::thread& th : pool) th.join();
    for (int t = 0; t < threads; ++t) {
        ASSERT_EQ(results[t].size(), single.size());
        for (size_t p = 0; p < single.size(); ++p)
            EXPECT_TRUE(sameTriangles(*results[t][p], *single[p])) << "thread " << t << " part " << p;
    }
}

TEST(IndexModelTest, MissingFaceSetsHoleFlag) {
    MeshModel mesh;
    addBox(mesh, 0, 0, 0, kEdge, kEdge, kEdge, true, /*skipTop=*/true);
    std::string log;
    auto model = indexQuietly(mesh, &log);
    EXPECT_TRUE(model->hasHoles);
    // The other five sides still hang together through their corners, so opening the box doesn't
    // split it.
    EXPECT_EQ(model->partCount, 1u);
    // The four top corners sit on the rim of the hole.
    size_t holeLines = 0;
    for (const std::string& line : lines(log))
        if (line.rfind("checkForHoles Hole found at verticeIndex = ", 0) == 0) ++holeLines;
    EXPECT_EQ(holeLines, 4u);
}

TEST(IndexModelTest, DegenerateTriangleAddsNothing) {
    MeshModel mesh;
    addBox(mesh, 0, 0, 0, kEdge, kEdge, kEdge);
    addTriangle(mesh, 0, 0, 0, 0, 0, 0, kEdge, kEdge, kEdge);  // two equal corners
    auto model = indexQuietly(mesh);
    // Two equal corners give an edge of length zero and a zero cross product. The normal must then
    // be zero rather than the NaN that scaling by its length would produce.
    EXPECT_EQ(model->faceNormals[12], (IndexModel::Normal{0.0f, 0.0f, 0.0f}));
    const IndexedFace& f = model->faces[12];
    // Equal corners merge even within one triangle, so the face names the same vertex twice.
    ASSERT_EQ(f.vertex0, f.vertex1);
    const ArrayView<uint64_t>& list = model->vertices[f.vertex0].faces;
    // A vertex lists a face once per corner, not once per face. Code that walks these lists must
    // expect repeats: face 12 stands here twice.
    EXPECT_EQ(std::count(list.begin(), list.end(), 12u), 2);
    // The collapsed triangle has no area, so volume and area remain those of the cube alone.
    EXPECT_DOUBLE_EQ(model->volume, kEdge * kEdge * kEdge);
    EXPECT_DOUBLE_EQ(model->area, 6 * kEdge * kEdge);
}

TEST(IndexModelTest, CornersMergeOnlyWhenEqual) {
    MeshModel mesh;
    addTriangle(mesh, 0, 0, 0, 1000, 0, 0, 0, 1000, 0);
    addTriangle(mesh, 1000, 0, 0, 1000.000001, 1000, 0, 0, 1000, 0);  // 1e-6 apart: not equal
    auto model = indexQuietly(mesh);
    // Of the six corners, two repeat earlier ones, which leaves 6 - 2 = 4 vertices. The repeated
    // corners take the numbers that the first triangle's corners received.
    EXPECT_EQ(model->vertices.size(), 4u);
    EXPECT_EQ(model->faces[1].vertex0, model->faces[0].vertex1);
    EXPECT_EQ(model->faces[1].vertex2, model->faces[0].vertex2);
}

TEST(IndexModelTest, ScaledVolumeAndArea) {
    MeshModel mesh;
    addBox(mesh, 0, 0, 0, kEdge, 2 * kEdge, 3 * kEdge);
    auto model = indexQuietly(mesh);
    // the box of edges 1, 2 and 3: volume 6 and area 2 (2 + 6 + 3) = 22, in edge units
    const double volume = 6 * kEdge * kEdge * kEdge;
    const double area = 22 * kEdge * kEdge;
    EXPECT_DOUBLE_EQ(model->volume, volume);
    EXPECT_DOUBLE_EQ(model->area, area);
    struct Case {
        double sx, sy, sz;
        double volume, area;
        const char* what;
    };
    // In edge units the last case is a box of 1, 2 and 6: volume 12 and area 2 (2 + 12 + 6) = 40.
    // Uneven scaling changes the sides by different factors, so the area can't be had by
    // multiplying the old 22 by one number.
    const Case cases[] = {
        {1, 1, 1, volume, area, "unit scale"},
        {2, 2, 2, 8 * volume, 4 * area, "doubling"},
        {-1, 1, 1, volume, area, "mirroring keeps the volume positive"},
        {1, 1, 2, 2 * volume, 2 * (2 + 12 + 6) * kEdge * kEdge, "stretched along z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting at -1, which neither result can be, shows up an output that was never written.
        double v = -1, a = -1;
        model->computeVolumeAndArea(c.sx, c.sy, c.sz, v, a);
        EXPECT_DOUBLE_EQ(v, c.volume);
        EXPECT_DOUBLE_EQ(a, c.area);
    }
    EXPECT_DOUBLE_EQ(model->volume, volume);  // the fields stay as they were
}

TEST(IndexModelTest, BunnyKeepsInvariants) {
    MeshModel mesh;
    fixtures::StlMeshReader reader(fixtures::kBunnyUnitFactor);
    ASSERT_TRUE(reader.readInto(stlModel("objects/bunny.bin.stl"), mesh));
    ASSERT_GT(mesh.triangles.size(), 60000u);
    auto model = indexQuietly(mesh);
    EXPECT_EQ(model->faces.size(), mesh.triangles.size());
    // Three corners per triangle would give three times as many vertices as faces if nothing
    // merged. On a closed surface about half as many vertices as faces remain.
    EXPECT_LT(model->vertices.size(), mesh.triangles.size());
    EXPECT_GE(model->partCount, 1u);
    expectInvariants(*model);
    std::unique_ptr<MeshModel> all(model->extractPart({}));
    // An empty list takes every face in mesh order, so the whole mesh comes back unchanged.
    EXPECT_TRUE(sameTriangles(*all, mesh));
    EXPECT_GT(model->volume, 0.0);
}

// The slicing form: the same vertices, faces, parts and holes, without normals, volume and area.
TEST(IndexModelTest, PartsOnlyIndexesAndSplitsAsEverything) {
    struct Case {
        const char* what;
        // A plain function pointer suffices because the lambdas capture nothing; they fill the
        // mesh they are given.
        void (*make)(MeshModel&);
    };
    const Case cases[] = {
        {"two boxes, one open", [](MeshModel& m) {
             addBox(m, 0, 0, 0, kEdge, kEdge, kEdge, true, /*skipTop=*/true);
             addBox(m, 3 * kEdge, 0, 0, 4 * kEdge, kEdge, kEdge);
         }},
        {"bunny", [](MeshModel& m) {
             fixtures::StlMeshReader reader(fixtures::kBunnyUnitFactor);
             ASSERT_TRUE(reader.readInto(stlModel("objects/bunny.bin.stl"), m));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeshModel mesh;
        c.make(mesh);
        // An ASSERT that fails inside a lambda ends only the lambda. This check stops the test if
        // the bunny couldn't be read, as comparing two empty models would prove little.
        ASSERT_FALSE(mesh.triangles.empty());
        std::string fullLog, partsLog;
        auto full = indexQuietly(mesh, &fullLog);
        auto parts = indexQuietly(mesh, &partsLog, IndexModel::Contents::PartsOnly);
        ASSERT_EQ(parts->vertices.size(), full->vertices.size());
        for (size_t v = 0; v < full->vertices.size(); ++v) {
            const IndexedVertex& a = full->vertices[v];
            const IndexedVertex& b = parts->vertices[v];
            ASSERT_EQ(a.x, b.x);
            ASSERT_EQ(a.y, b.y);
            ASSERT_EQ(a.z, b.z);
            // The two models hold their lists in separate storage, so the contents are copied and
            // compared, order and repeats included.
            ASSERT_EQ(std::vector<uint64_t>(a.faces.begin(), a.faces.end()),
                      std::vector<uint64_t>(b.faces.begin(), b.faces.end()));
        }
        ASSERT_EQ(parts->faces.size(), full->faces.size());
        for (size_t f = 0; f < full->faces.size(); ++f) {
            ASSERT_EQ(parts->faces[f].vertex0, full->faces[f].vertex0);
            ASSERT_EQ(parts->faces[f].vertex1, full->faces[f].vertex1);
            ASSERT_EQ(parts->faces[f].vertex2, full->faces[f].vertex2);
            ASSERT_EQ(parts->faces[f].part, full->faces[f].part);
        }
        EXPECT_EQ(parts->partCount, full->partCount);
        EXPECT_EQ(parts->hasHoles, full->hasHoles);
        size_t holeLines = 0;
        for (const std::string& line : lines(partsLog))
            if (line.rfind("checkForHoles Hole found", 0) == 0) ++holeLines;
        size_t fullHoleLines = 0;
        for (const std::string& line : lines(fullLog))
            if (line.rfind("checkForHoles Hole found", 0) == 0) ++fullHoleLines;
        // Timings differ between the two logs, so the hole lines alone are counted and compared.
        EXPECT_EQ(holeLines, fullHoleLines);
        // In this form empty normals and a zero volume mean "not computed". A caller must not take
        // them for the properties of an empty mesh.
        EXPECT_TRUE(parts->faceNormals.empty());
        EXPECT_TRUE(parts->vertexNormals.empty());
        EXPECT_EQ(parts->volume, 0.0);
        // Makes sure the full model did compute these values; otherwise the checks above would
        // show no difference between the two forms.
        EXPECT_FALSE(full->vertexNormals.empty());
        EXPECT_GT(full->volume, 0.0);
    }
}

TEST(IndexModelTest, WideFansAreCountedWhole) {
    // A closed double cone of 100 sectors: apex and base centre each meet 100 faces.
    struct Case {
        int skipped;  // sectors left out of the upper fan
        bool holes;
    };
    const Case cases[] = {{0, false}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skipped);
        MeshModel mesh;
        const int n = 100;
        const double r = kEdge, pi = 3.141592653589793;
        for (int i = 0; i < n; ++i) {
            const double a0 = 2 * pi * i / n, a1 = 2 * pi * (i + 1) / n;
            const double x0 = r * std::cos(a0), y0 = r * std::sin(a0);
            const double x1 = r * std::cos(a1), y1 = r * std::sin(a1);
            // A skipped sector loses its upper triangle alone, so its ring points still reach the
            // mesh through the lower fan. The lower triangle names the ring points in the opposite
            // order, which makes both fans face outward.
            if (i >= c.skipped) addTriangle(mesh, 0, 0, kEdge, x0, y0, 0, x1, y1, 0);
            addTriangle(mesh, 0, 0, -kEdge, x1, y1, 0, x0, y0, 0);
        }
        // Ring points must be bit-identical between sectors: cos and sin are, per angle.
        std::string log;
        auto model = indexQuietly(mesh, &log);
        EXPECT_EQ(model->vertices.size(), size_t(n + 2));
        EXPECT_EQ(model->hasHoles, c.holes);
    }
}

namespace {

// Indexing as one pass over the corners with one table, for comparison.
struct ReferenceIndex {
    std::vector<IndexedPosition> vertices;
    std::vector<std::vector<uint64_t>> faceLists;
    std::vector<uint64_t> corners;  // vertex of corner 3t + k

    explicit ReferenceIndex(const MeshModel& mesh) {
        // What counts as the same corner is left to IndexedPositionHash and IndexedPositionEqual;
        // this pass adds no rule of its own.
        std::unordered_map<IndexedPosition, uint64_t, IndexedPositionHash, IndexedPositionEqual>
            lookup;
        for (size_t t = 0; t < mesh.triangles.size(); ++t) {
            const MeshTriangle& s = mesh.triangles[t];
            const IndexedPosition p[3] = {
                {s.x0, s.y0, s.z0}, {s.x1, s.y1, s.z1}, {s.x2, s.y2, s.z2}};
            for (const IndexedPosition& q : p) {
                // Offers the next free number, which is stored only if the position is new.
                // Numbers given earlier are all below vertices.size(), so finding exactly that
                // value means the corner was just inserted. Vertices are thus numbered by first
                // appearance: with corners A, B, A the third lookup returns 0, not 2.
                const auto it = lookup.try_emplace(q, vertices.size()).first;
                if (it->second == vertices.size()) {
                    vertices.push_back(q);
                    faceLists.emplace_back();
                }
                // Runs for new and known corners alike, so the lists rise by face number and a
                // collapsed triangle appears twice in one list.
                faceLists[it->second].push_back(t);
                corners.push_back(it->second);
            }
        }
    }
};

}  // namespace

TEST(IndexModelTest, LargeMeshesIndexAsOnePassOnAnyThreadCount) {
    // Enough faces for the work to be split: the bunny, an exact copy on top of it (every
    // corner merges with the first copy's), a copy beside it (a part of its own), a
    // collapsed triangle, an open fan and two triangles sharing an edge and a NaN corner.
    MeshModel bunny;
    fixtures::StlMeshReader reader(fixtures::kBunnyUnitFactor);
    ASSERT_TRUE(reader.readInto(stlModel("objects/bunny.bin.stl"), bunny));
    MeshModel mesh;
    for (double dx : {0.0, 0.0, 3e5}) {
        // Copies each triangle, so the shift changes the new one and leaves bunny as it was for
        // the next round.
        for (MeshTriangle t : bunny.triangles) {
            t.x0 += dx;
            t.x1 += dx;
            t.x2 += dx;
            mesh.triangles.push_back(t);
        }
    }
    const MeshTriangle& first = bunny.triangles[0];
    // Two corners coincide with a corner of the bunny, so this triangle joins that part and
    // doesn't raise the part count.
    addTriangle(mesh, first.x0, first.y0, first.z0, first.x0, first.y0, first.z0, 1, 2, 3);
    addTriangle(mesh, 1e6, 0, 0, 1e6 + 1000, 0, 0, 1e6, 1000, 0);
    // a corner that equals nothing, not even itself: a vertex of its own each time
    const double nan = std::nan("");
    addTriangle(mesh, nan, 0, 0, 2e6, 0, 0, 2e6, 1000, 0);
    addTriangle(mesh, nan, 0, 0, 2e6, 0, 0, 2e6, 1000, 0);
    ASSERT_GT(mesh.triangles.size(), 200000u);
    const ReferenceIndex expected(mesh);
    const uint32_t bunnyParts = indexQuietly(bunny)->partCount;

    const int before = omp_get_max_threads();
    std::vector<std::string> holeLines;
    for (int threads : {1, before}) {
        SCOPED_TRACE(threads);
        omp_set_num_threads(threads);
        std::string log;
        auto model = indexQuietly(mesh, &log);
        // Put back right after indexing, before any check can leave the test, so that later tests
        // don't inherit the single thread.
        omp_set_num_threads(before);
        ASSERT_EQ(model->vertices.size(), expected.vertices.size());
        ASSERT_EQ(model->faces.size(), mesh.triangles.size());
        for (size_t v = 0; v < expected.vertices.size(); ++v) {
            const IndexedVertex& got = model->vertices[v];
            // NaN never equals NaN under ==, so a coordinate that is NaN on both sides has to be
            // accepted explicitly.
            const auto same = [](double a, double b) {
                return a == b || (std::isnan(a) && std::isnan(b));
            };
            ASSERT_TRUE(same(got.x, expected.vertices[v].x)) << v;
            ASSERT_TRUE(same(got.y, expected.vertices[v].y)) << v;
            ASSERT_TRUE(same(got.z, expected.vertices[v].z)) << v;
            // With both ends given, std::equal compares the lengths too, so a list that is too
            // short or too long fails.
            ASSERT_TRUE(std::equal(got.faces.begin(), got.faces.end(),
                                   expected.faceLists[v].begin(), expected.faceLists[v].end()))
                << v;
        }
        for (size_t t = 0; t < model->faces.size(); ++t) {
            const IndexedFace& f = model->faces[t];
            ASSERT_EQ(f.vertex0, expected.corners[3 * t]) << t;
            ASSERT_EQ(f.vertex1, expected.corners[3 * t + 1]) << t;
            ASSERT_EQ(f.vertex2, expected.corners[3 * t + 2]) << t;
        }
        // the copy on top shares the first bunny's parts; the fan and the NaN pair stand alone
        EXPECT_EQ(model->partCount, 2 * bunnyParts + 2);
        // This is the first triangle of the copy on top, with the same corners as face 0.
        EXPECT_EQ(model->faces[bunny.triangles.size()].part, model->faces[0].part);
        expectInvariants(*model);
        std::vector<std::string> holes;
        for (const std::string& line : lines(log))
            if (line.rfind("checkForHoles", 0) == 0) holes.push_back(line);
        EXPECT_TRUE(model->hasHoles);
        // The first round stores its hole lines and the second compares with them, so neither
        // their text nor their order may depend on the number of threads. The open triangle at 1e6
        // ensures there are some to store.
        if (holeLines.empty())
            holeLines = holes;
        else
            EXPECT_EQ(holes, holeLines);
    }
}

TEST(IndexModelTest, LooseTrianglesOutgrowTheReservedLookupsAndIndexAsOnePass) {
    // Triangles sharing no corner: three vertices per face, six times what the lookups
    // reserve for a closed surface, so every table grows past its first room.
    MeshModel mesh;
    const size_t count = 140000;
    for (size_t t = 0; t < count; ++t) {
        // Lays the triangles out in 350 rows of 400: number 401 goes to x = 5000, y = 5000. A
        // pitch of 5000 against sides of 1000 keeps corners from meeting.
        const double x = double(t % 400) * 5000.0, y = double(t / 400) * 5000.0;
        addTriangle(mesh, x, y, 0, x + 1000, y, 0, x, y + 1000, 0);
    }
    const ReferenceIndex expected(mesh);
    // 3 * 140000 = 420000 vertices, which confirms that nothing merged before the model is
    // compared.
    ASSERT_EQ(expected.vertices.size(), 3 * count);
    const int before = omp_get_max_threads();
    for (int threads : {1, before}) {
        SCOPED_TRACE(threads);
        omp_set_num_threads(threads);
        auto model = indexQuietly(mesh);
        omp_set_num_threads(before);
        ASSERT_EQ(model->vertices.size(), expected.vertices.size());
        for (size_t v = 0; v < expected.vertices.size(); ++v) {
            const IndexedVertex& got = model->vertices[v];
            ASSERT_EQ(got.x, expected.vertices[v].x) << v;
            ASSERT_EQ(got.y, expected.vertices[v].y) << v;
            ASSERT_EQ(got.z, expected.vertices[v].z) << v;
            ASSERT_TRUE(std::equal(got.faces.begin(), got.faces.end(),
                                   expected.faceLists[v].begin(), expected.faceLists[v].end()))
                << v;
        }
        for (size_t t = 0; t < count; ++t) {
            const IndexedFace& f = model->faces[t];
            ASSERT_EQ(f.vertex0, expected.corners[3 * t]) << t;
            ASSERT_EQ(f.vertex1, expected.corners[3 * t + 1]) << t;
            ASSERT_EQ(f.vertex2, expected.corners[3 * t + 2]) << t;
            // With no shared corners each triangle is its own part, and numbering by lowest face
            // gives face t the number t + 1, on several threads as on one.
            ASSERT_EQ(f.part, t + 1) << t;
        }
        EXPECT_EQ(model->partCount, count);
        expectInvariants(*model);
    }
}
