/*
 * Runs FaceMapping on small hand-made triangles and on whole shapes, and compares what it stores
 * per entry: slope angle and top flag per triangle, triangle indexes binned per slope range, and
 * the layer ranges stacked from z = 0. The classification tests go through compute, while the
 * table-driven sweep test fills the bins by hand and calls buildLayerRanges directly, so the two
 * steps can fail separately. The property tests then check compute on a cube, a sphere, a scanned
 * mesh and two separated cubes. Mesh coordinates are in micrometres, layer heights and layer
 * ranges in millimetres.
 */
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "adaptive/FaceMapping.h"
#include "geometry/MeshFixtures.h"
#include "support/LogCapture.h"
#include "support/TestPaths.h"

namespace {

constexpr double kPi = 3.141592653589793;

std::unique_ptr<MeshModel> oneTriangle(const MeshTriangle& t)
{
    auto m = std::make_unique<MeshModel>();
    fixtures::addTriangle(*m, t.x0, t.y0, t.z0, t.x1, t.y1, t.z1, t.x2, t.y2, t.z2);
    return m;
}

// Takes ownership of the mesh. A firstLayer of 0 or less leaves the entry's firstLayer unset, so
// helpers that dereference it, such as expectSoundStack, need a positive value.
FaceMappingEntry makeEntry(std::unique_ptr<MeshModel> mesh, std::vector<SlopeRange> top,
                           std::vector<SlopeRange> bottom, double firstLayer)
{
    FaceMappingEntry e;
    e.triangles = std::move(mesh);
    e.topRanges = std::move(top);
    e.bottomRanges = std::move(bottom);
    if (firstLayer > 0)
        e.firstLayer = std::make_unique<SlopeRange>(SlopeRange{0.0, firstLayer, firstLayer});
    return e;
}

// Runs compute on one entry; the lines it logged go to `log`.
FaceMapping computeOne(FaceMappingEntry entry, std::string* log = nullptr)
{
    std::vector<FaceMappingEntry> entries;
    entries.push_back(std::move(entry));
    FaceMapping mapping(std::move(entries));
    // Starts just before compute, so the captured text holds nothing logged while the entry was
    // being built.
    LogCapture capture;
    mapping.compute();
    if (log)
        *log = capture.text();
    return mapping;
}

// ---- classification and bins ----

struct ClassCase {
    const char* name;
    MeshTriangle triangle;
    std::vector<SlopeRange> top;
    std::vector<SlopeRange> bottom;
    // In radians, and not the scale of the ranges: pi goes with 90 degrees in a range, 3 pi / 4
    // with 45.
    double slope;
    bool topFace;
    // One list of triangle indexes per range, in table order: {{}, {0}} means that triangle 0 fell
    // into the second range only.
    std::vector<std::vector<uint32_t>> topBins;
    std::vector<std::vector<uint32_t>> bottomBins;
    const char* countLine; // empty when the counts agree
};

// Each row is from degree, to degree, layer height in mm. A wall counts as 0 degrees and a flat
// face as 90, so flat top faces get the 0.1 mm row.
const std::vector<SlopeRange> kTop = {{0, 45, 0.3}, {45, 90, 0.1}};
const std::vector<SlopeRange> kBottom = {{0, 45, 0.2}, {45, 90, 0.15}};

// Both ends of a range belong to it. The last case shows this: a flat face at 90 degrees lies in
// {0, 90} and in {90, 90}, is binned twice, and compute logs 1 face versus 2. In the opposite case
// a wall at 0 degrees misses {10, 90}, giving 1 versus 0. The sliver's edges give the cross
// product (0, -5, 0.8), yet it is expected to be handled like a wall: slope 0, no top flag, bottom
// table. The degenerate triangle has no normal at all and must end up there too.
const ClassCase kClassCases[] = {
    {"flat up", {0, 0, 1000, 1000, 0, 1000, 0, 1000, 1000}, kTop, kBottom, kPi, true,
     {{}, {0}}, {{}, {}}, ""},
    {"flat down", {0, 0, 1000, 0, 1000, 1000, 1000, 0, 1000}, kTop, kBottom, kPi, false,
     {{}, {}}, {{}, {0}}, ""},
    {"45 degrees up", {0, 0, 0, 1000, 0, 1000, 0, 1000, 0},
     {{0, 40, 0.3}, {40, 50, 0.2}, {50, 90, 0.1}}, kBottom, 3 * kPi / 4, true,
     {{}, {0}, {}}, {{}, {}}, ""},
    {"wall", {0, 0, 0, 1000, 0, 0, 0, 0, 1000}, kTop, kBottom, 0.0, false, {{}, {}},
     {{0}, {}}, ""},
    {"wall without a bottom range from 0", {0, 0, 0, 1000, 0, 0, 0, 0, 1000}, kTop,
     {{10, 90, 0.2}}, 0.0, false, {{}, {}}, {{}},
     "compute Error not same number of mapped faces....: 1 versus 0\n"},
    {"upward sliver with nz 0.8", {0, 0, 0, 1, 0, 0, 0, 0.8, 5}, kTop, kBottom, 0.0, false,
     {{}, {}}, {{0}, {}}, ""},
    {"degenerate", {0, 0, 0, 1000, 0, 0, 2000, 0, 0}, kTop, kBottom, 0.0, false, {{}, {}},
     {{0}, {}}, ""},
    {"flat up on the border of two top ranges", {0, 0, 1000, 1000, 0, 1000, 0, 1000, 1000},
     {{0, 90, 0.3}, {90, 90, 0.1}}, kBottom, kPi, true, {{0}, {0}}, {{}, {}},
     "compute Error not same number of mapped faces....: 1 versus 2\n"},
};

TEST(FaceMappingClassification, SlopeFlagAndBinsOfOneTriangle)
{
    for (const ClassCase& c : kClassCases) {
        SCOPED_TRACE(c.name);
        std::string log;
        const FaceMapping m =
            computeOne(makeEntry(oneTriangle(c.triangle), c.top, c.bottom, 0.2), &log);
        ASSERT_EQ(m.results.size(), 1u);
        const FaceMappingResult& r = m.results[0];
        ASSERT_EQ(r.slopeAngle.size(), 1u);
        ASSERT_EQ(r.topFlag.size(), 1u);
        EXPECT_NEAR(r.slopeAngle[0], c.slope, 1e-12);
        EXPECT_FALSE(std::isnan(r.slopeAngle[0]));
        EXPECT_EQ(r.topFlag[0] != 0, c.topFace);
        EXPECT_EQ(r.topRangeFaces, c.topBins);
        EXPECT_EQ(r.bottomRangeFaces, c.bottomBins);
        EXPECT_EQ(log, c.countLine);
    }
}

// The entry still gets its slot in results, which keeps results and entries aligned by index.
// Nothing is filled in that slot: the bins are not even sized to the ranges, and the first layer
// of 0.2 mm yields no layer range.
TEST(FaceMappingClassification, EntryWithoutTrianglesKeepsTheDefaultResult)
{
    const FaceMapping m =
        computeOne(makeEntry(std::make_unique<MeshModel>(), kTop, kBottom, 0.2));
    ASSERT_EQ(m.results.size(), 1u);
    EXPECT_TRUE(m.results[0].slopeAngle.empty());
    EXPECT_TRUE(m.results[0].topRangeFaces.empty());
    EXPECT_TRUE(m.results[0].layerRanges.empty());
}

// ---- the sweep ----

// A vertical triangle from zLow to zHigh (micrometres).
MeshTriangle spanning(double zLow, double zHigh)
{
    return {0, 0, zLow, 1000, 0, zLow, 0, 0, zHigh};
}

// The bins are part of the input here. Their numbers are positions in spans, and each outer list
// must match the row of top or bottom it stands for.
struct SweepCase {
    const char* name;
    std::vector<std::pair<double, double>> spans; // one triangle per span
    std::vector<SlopeRange> top;
    std::vector<SlopeRange> bottom;
    std::vector<std::vector<uint32_t>> topBins;
    std::vector<std::vector<uint32_t>> bottomBins;
    double firstLayer;
    std::vector<AdaptiveLayerRange> expected;
};

using S = LayerRangeSource;

// Tracing "top and bottom changing": the first layer ends at 0.3, where only triangle 0 is active,
// so one 0.3 mm bottom layer follows. At 0.6 triangle 1 (0.5 to 0.8 mm) is active with the finer
// 0.1 mm, giving layers at 0.6, 0.7 and 0.8, the last because a top equal to Z still counts. From
// 0.9 the bottom row takes over again up to 1.2, above the 1 mm top. Neighbouring layers of one
// row are merged into one range.
const SweepCase kSweepCases[] = {
    {"equal steps go to the bottom, the first layer alone", {{0, 1000}}, {{0, 90, 0.2}},
     {{0, 90, 0.2}}, {{0}}, {{0}}, 0.2,
     {{0, 0.2, 0.2, S::FirstLayer, 0}, {0.2, 1.2, 0.2, S::Bottom, 0}}},
    {"finest height, index of the last active row", {{0, 600}},
     {{0, 45, 0.1}, {45, 90, 0.3}}, {}, {{0}, {0}}, {}, 0.3,
     {{0, 0.3, 0.3, S::FirstLayer, 0}, {0.3, 0.7, 0.1, S::Top, 1}}},
    {"a triangle whose top equals Z is active", {{0, 400}, {0, 100}}, {}, {{0, 90, 0.2}}, {},
     {{0, 1}}, 0.2, {{0, 0.2, 0.2, S::FirstLayer, 0}, {0.2, 0.6, 0.2, S::Bottom, 0}}},
    {"first layer above everything", {{0, 250}}, {}, {{0, 90, 0.2}}, {}, {{0}}, 0.3,
     {{0, 0.3, 0.3, S::FirstLayer, 0}}},
    {"top and bottom changing", {{0, 1000}, {500, 800}}, {{45, 90, 0.1}}, {{0, 45, 0.3}},
     {{1}}, {{0}}, 0.3,
     {{0, 0.3, 0.3, S::FirstLayer, 0}, {0.3, 0.6, 0.3, S::Bottom, 0},
      {0.6, 0.9, 0.1, S::Top, 0}, {0.9, 1.2, 0.3, S::Bottom, 0}}},
    {"no ranges: the first layer only", {{0, 1000}}, {}, {}, {}, {}, 0.2,
     {{0, 0.2, 0.2, S::FirstLayer, 0}}},
    // gaps are taken by the finest row, bottom table first, so the stack stays level
    {"gap between two parts", {{0, 1000}, {2000, 3000}}, {}, {{0, 90, 0.2}}, {}, {{0, 1}},
     0.2, {{0, 0.2, 0.2, S::FirstLayer, 0}, {0.2, 3.2, 0.2, S::Bottom, 0}}},
    {"gap taken by the finer top row", {{0, 600}, {1500, 1600}}, {{45, 90, 0.1}},
     {{0, 45, 0.3}}, {{1}}, {{0}}, 0.3,
     {{0, 0.3, 0.3, S::FirstLayer, 0}, {0.3, 0.9, 0.3, S::Bottom, 0},
      {0.9, 1.7, 0.1, S::Top, 0}}},
};

TEST(FaceMappingSweep, LayerRangesOfHandMadeLists)
{
    for (const SweepCase& c : kSweepCases) {
        SCOPED_TRACE(c.name);
        auto mesh = std::make_unique<MeshModel>();
        for (const auto& [lo, hi] : c.spans) {
            const MeshTriangle t = spanning(lo, hi);
            fixtures::addTriangle(*mesh, t.x0, t.y0, t.z0, t.x1, t.y1, t.z1, t.x2, t.y2, t.z2);
        }
        std::vector<FaceMappingEntry> entries;
        entries.push_back(makeEntry(std::move(mesh), c.top, c.bottom, c.firstLayer));
        FaceMapping mapping(std::move(entries));
        FaceMappingResult r;
        r.topRangeFaces = c.topBins;
        r.bottomRangeFaces = c.bottomBins;
        // Called without compute: every span is a vertical triangle, which classification would
        // put into the bottom table, so top rows could not be exercised that way.
        mapping.buildLayerRanges(mapping.entries[0], r);
        ASSERT_EQ(r.layerRanges.size(), c.expected.size());
        for (size_t k = 0; k < c.expected.size(); ++k) {
            SCOPED_TRACE(k);
            const AdaptiveLayerRange& got = r.layerRanges[k];
            const AdaptiveLayerRange& want = c.expected[k];
            EXPECT_NEAR(got.zFrom, want.zFrom, 1e-9);
            EXPECT_NEAR(got.zTo, want.zTo, 1e-9);
            EXPECT_NEAR(got.layerHeight, want.layerHeight, 1e-12);
            EXPECT_EQ(got.source, want.source);
            EXPECT_EQ(got.rangeIndex, want.rangeIndex);
        }
    }
}

// The bad height of 0.0005 mm sits in one bottom row only; the other rows are valid, yet the whole
// entry must be left without layer ranges.
TEST(FaceMappingSweep, LayerHeightBelowOneMicrometreIsRefusedAtOnce)
{
    auto mesh = std::make_unique<MeshModel>();
    fixtures::addBox(*mesh, 0, 0, 0, 10000, 10000, 10000);
    // Shared, because the detached thread may outlive this test body. The lambda lets the entry be
    // moved into the vector, where a braced list would copy it.
    auto mapping = std::make_shared<FaceMapping>([&] {
        std::vector<FaceMappingEntry> entries;
        entries.push_back(makeEntry(std::move(mesh), kTop, {{0, 45, 0.0005}, {45, 90, 0.2}}, 0.2));
        return entries;
    }());
    auto done = std::make_shared<std::atomic<bool>>(false);
    // Starts as true, so only a false returned by compute can satisfy the check below.
    auto ok = std::make_shared<std::atomic<bool>>(true);
    // shared with the thread: a sweep that hangs past the test still logs into a live sink
    auto capture = std::make_shared<LogCapture>();
    // a hanging sweep must fail the test, not the whole run
    std::thread([mapping, done, ok, capture] {
        *ok = mapping->compute();
        *done = true;
    }).detach();
    // Polls for at most 500 x 10 ms. The thread stores done after ok, so once done is seen, ok and
    // the mapping's results are complete and can be read here.
    for (int k = 0; k < 500 && !*done; ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!*done)
        FAIL() << "compute did not return within 5 s";
    const std::string log = capture->text();
    EXPECT_FALSE(*ok);
    EXPECT_EQ(log, "compute Error layer height below 0.001 mm\n");
    ASSERT_EQ(mapping->results.size(), 1u);
    EXPECT_TRUE(mapping->results[0].layerRanges.empty());
}

// ---- properties on real shapes ----

std::unique_ptr<MeshModel> cube10()
{
    auto m = std::make_unique<MeshModel>();
    fixtures::addBox(*m, 0, 0, 0, 10000, 10000, 10000);
    return m;
}

std::unique_ptr<MeshModel> twoCubesApart()
{
    auto m = cube10();
    // Between z = 10 and 12 mm there is no triangle, so the sweep has to cross a gap.
    fixtures::addBox(*m, 0, 0, 12000, 10000, 10000, 22000);
    return m;
}

// Radius 10 mm resting on the bed, outward normals, no degenerate pole triangles.
std::unique_ptr<MeshModel> sphere()
{
    auto m = std::make_unique<MeshModel>();
    const int stacks = 24, slices = 48;
    const double r = 10000;
    // Row i = 0 is the top pole at z = 2r, row i = stacks the bottom pole at z = 0.
    auto p = [&](int i, int j) {
        const double theta = kPi * i / stacks, phi = 2 * kPi * j / slices;
        return fixtures::P{r * std::sin(theta) * std::cos(phi), r * std::sin(theta) * std::sin(phi),
                           r + r * std::cos(theta)};
    };
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            const fixtures::P a = p(i, j), b = p(i + 1, j), c = p(i + 1, j + 1), d = p(i, j + 1);
            // In the last row b and c meet at the bottom pole, in the first row a and d meet at
            // the top one. Skipping those triangles leaves 2 * 24 * 48 - 96 = 2208.
            if (i != stacks - 1)
                fixtures::addTriangle(*m, a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z);
            if (i != 0)
                fixtures::addTriangle(*m, a.x, a.y, a.z, c.x, c.y, c.z, d.x, d.y, d.z);
        }
    }
    return m;
}

// The corpus bunny standing on the bed, about 150 mm tall; null when the file is missing.
std::unique_ptr<MeshModel> bunny()
{
    fixtures::StlMeshReader reader(fixtures::kBunnyUnitFactor);
    MeshModel file;
    if (!reader.readInto(stlModel("objects/bunny.bin.stl"), file))
        return nullptr;
    auto m = std::make_unique<MeshModel>();
    // The file has y pointing up. Mapping (x, y, z) to (x, -z, y) is a quarter turn about x, not a
    // mirroring, so the winding and with it the up or down side of each face is kept.
    const double zBase = file.box.yMin;
    for (const MeshTriangle& t : file.triangles)
        fixtures::addTriangle(*m, t.x0, -t.z0, t.y0 - zBase, t.x1, -t.z1, t.y1 - zBase, t.x2,
                              -t.z2, t.y2 - zBase);
    return m;
}

// Looks at entry 0 only and needs compute to have run on it.
void expectSoundStack(const FaceMapping& mapping)
{
    const FaceMappingEntry& e = mapping.entries[0];
    const FaceMappingResult& r = mapping.results[0];
    ASSERT_FALSE(r.layerRanges.empty());
    EXPECT_EQ(r.layerRanges[0].zFrom, 0.0);
    EXPECT_EQ(r.layerRanges[0].source, LayerRangeSource::FirstLayer);
    std::vector<double> heights = {e.firstLayer->layerHeight};
    for (const SlopeRange& s : e.topRanges)
        heights.push_back(s.layerHeight);
    for (const SlopeRange& s : e.bottomRanges)
        heights.push_back(s.layerHeight);
    for (size_t k = 0; k < r.layerRanges.size(); ++k) {
        const AdaptiveLayerRange& lr = r.layerRanges[k];
        if (k > 0) {
            EXPECT_EQ(lr.zFrom, r.layerRanges[k - 1].zTo) << k;
        }
        // Exact comparison is intended: a height must be one of the configured values, never a
        // blend or a rounded one.
        EXPECT_NE(std::find(heights.begin(), heights.end(), lr.layerHeight), heights.end()) << k;
        EXPECT_GT(lr.zTo, lr.zFrom) << k;
    }
    double highest = -1e300;
    // Measured over the binned triangles and not the whole mesh, since the bins are what the sweep
    // works from.
    for (const auto* bins : {&r.topRangeFaces, &r.bottomRangeFaces})
        for (const std::vector<uint32_t>& list : *bins)
            for (const uint32_t i : list) {
                const MeshTriangle& t = e.triangles->triangles[i];
                highest = std::max({highest, t.z0, t.z1, t.z2});
            }
    const AdaptiveLayerRange& last = r.layerRanges.back();
    // The last layer must pass the highest vertex but start no higher than it, so there is no
    // surplus layer. With a top at 1000, a range ending at 1.2 in 0.2 mm steps fits: 1200 > 1000
    // and 1000 <= 1000. The 1e-6 absorbs rounding from adding up steps.
    EXPECT_GT(last.zTo * 1000.0, highest - 1e-6);
    EXPECT_LE((last.zTo - last.layerHeight) * 1000.0, highest + 1e-6);
}

TEST(FaceMappingProperties, ContiguousStackUpToTheHighestBinnedVertex)
{
    struct Shape {
        const char* name;
        std::unique_ptr<MeshModel> (*make)();
    };
    const Shape shapes[] = {{"10 mm cube", cube10},
                            {"sphere", sphere},
                            {"bunny", bunny},
                            {"two cubes 2 mm apart", twoCubesApart}};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        std::unique_ptr<MeshModel> mesh = s.make();
        ASSERT_TRUE(mesh) << "missing mesh file";
        std::string log;
        const FaceMapping m = computeOne(makeEntry(std::move(mesh), kTop, kBottom, 0.3), &log);
        expectSoundStack(m);
    }
}

TEST(FaceMappingProperties, SameAnglesAndFlagsOnAnyThreadCount)
{
    const int before = omp_get_max_threads();
    std::vector<FaceMappingResult> results;
    for (const int threads : {1, 2, 3, 7}) {
        std::unique_ptr<MeshModel> mesh = bunny();
        ASSERT_TRUE(mesh) << "missing objects/bunny.bin.stl";
        // A process-wide OpenMP setting, hence the restore after the loop.
        omp_set_num_threads(threads);
        FaceMapping m = computeOne(makeEntry(std::move(mesh), kTop, kBottom, 0.3));
        results.push_back(std::move(m.results[0]));
    }
    omp_set_num_threads(before);
    const FaceMappingResult& one = results[0];
    for (size_t k = 1; k < results.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(results[k].slopeAngle.size(), one.slopeAngle.size());
        // Compares bits, which is stricter than ==: 0.0 and -0.0 would differ. The size check
        // above keeps the read within both buffers.
        EXPECT_EQ(std::memcmp(results[k].slopeAngle.data(), one.slopeAngle.data(),
                              one.slopeAngle.size() * sizeof(double)),
                  0);
        EXPECT_EQ(results[k].topFlag, one.topFlag);
    }
}

// A second compute must replace the results, not append to them or to the bins. Two entries with
// different meshes would also expose results stored under the wrong index.
TEST(FaceMappingProperties, ComputeTwiceGivesEqualResults)
{
    std::unique_ptr<MeshModel> mesh = bunny();
    ASSERT_TRUE(mesh) << "missing objects/bunny.bin.stl";
    std::vector<FaceMappingEntry> entries;
    entries.push_back(makeEntry(std::move(mesh), kTop, kBottom, 0.3));
    entries.push_back(makeEntry(sphere(), kTop, kBottom, 0.2));
    FaceMapping m(std::move(entries));
    ASSERT_TRUE(m.compute());
    const std::vector<FaceMappingResult> first = m.results;
    ASSERT_TRUE(m.compute());
    ASSERT_EQ(m.results.size(), first.size());
    for (size_t e = 0; e < first.size(); ++e) {
        const FaceMappingResult& a = first[e];
        const FaceMappingResult& b = m.results[e];
        EXPECT_EQ(a.slopeAngle, b.slopeAngle);
        EXPECT_EQ(a.topFlag, b.topFlag);
        EXPECT_EQ(a.topRangeFaces, b.topRangeFaces);
        EXPECT_EQ(a.bottomRangeFaces, b.bottomRangeFaces);
        ASSERT_EQ(a.layerRanges.size(), b.layerRanges.size());
        for (size_t k = 0; k < a.layerRanges.size(); ++k) {
            EXPECT_EQ(a.layerRanges[k].zFrom, b.layerRanges[k].zFrom);
            EXPECT_EQ(a.layerRanges[k].zTo, b.layerRanges[k].zTo);
            EXPECT_EQ(a.layerRanges[k].source, b.layerRanges[k].source);
            EXPECT_EQ(a.layerRanges[k].rangeIndex, b.layerRanges[k].rangeIndex);
        }
    }
}

} // namespace
