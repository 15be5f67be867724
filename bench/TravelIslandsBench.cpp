// Island tree, retraction flags and combing over generated islands (each a square with a
// square hole, three rings, and two infill ends on either side of the hole) and over the
// bunny's inset rings. Cost should grow with islands times points, never islands squared.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <clipper.hpp>

#include "geometry/MeshFacetAppender.h"
#include "geometry/MeshModel.h"
#include "geometry/StlReader.h"
#include "slicing/SliceLayer.h"
#include "slicing/Slicer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/travel/GroupPreparation.h"
#include "slicing/travel/IslandTree.h"
#include "slicing/travel/TravelConf.h"
#include "slicing/travel/TravelOrderPath.h"
#include "slicing/travel/TravelTSP.h"
#include "tests/slicing/travel/IslandModeFixture.h"

namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

// The corners run counterclockwise with y pointing up, so a plain square winds as an outer ring
// and its reversal as a hole.
Path square(int64_t x, int64_t y, int64_t side)
{
    return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
}

// The path is taken by value, so the caller's ring keeps its order. Turning the list round flips
// the winding.
Path reversed(Path p)
{
    std::reverse(p.begin(), p.end());
    return p;
}

// Inset rings of `count` islands of 10 mm on a 12 mm pitch, outside in; every level holds
// the outer ring and the hole's ring of each island.
struct IslandField {
    // levels[0] is the outermost inset. Within a level, island i has its outer ring at index 2i
    // and its hole's ring at 2i + 1.
    std::vector<TravelOrderPath> levels;
    Path travelPoints; // per island: left of the hole, right of the hole
};

// Lays the islands out row by row on a near-square grid. Coordinates are in micrometres, so the
// 12000 pitch leaves gaps of 2 mm.
IslandField makeField(int64_t count)
{
    IslandField field;
    field.levels.resize(3);
    int64_t side = 1;
    // Finds the smallest side whose square holds all islands: 250 gives 16, since 15 * 15 is only
    // 225.
    while (side * side < count)
        ++side;
    for (int64_t i = 0; i < count; ++i) {
        const int64_t x = (i % side) * 12000, y = (i / side) * 12000;
        for (int64_t k = 0; k < 3; ++k) {
            // Each level moves the outer ring 0.4 mm inwards on every side, so level 2 spans 800
            // to 9200.
            field.levels[k].paths.push_back(square(x + 400 * k, y + 400 * k, 10000 - 800 * k));
            // The hole's ring grows instead, from 4000..6000 at level 0 to 3200..6800 at level 2.
            // That leaves a strip of 2.4 mm between the innermost rings on each side of the hole.
            field.levels[k].paths.push_back(
                reversed(square(x + 4000 - 400 * k, y + 4000 - 400 * k, 2000 + 800 * k)));
        }
        // Both points lie in those strips at half height. The straight travel between them runs
        // through the hole, and the one to the next island in the row crosses the gap.
        field.travelPoints.push_back({x + 1600, y + 5000});
        field.travelPoints.push_back({x + 8400, y + 5000});
    }
    return field;
}

// Flattens the levels, outermost first, into the single list that makeIslandTree takes.
Paths allPaths(const std::vector<TravelOrderPath>& levels)
{
    Paths all;
    for (const TravelOrderPath& level : levels)
        all.insert(all.end(), level.paths.begin(), level.paths.end());
    return all;
}

// A tour through the given points in order, every step a travel.
void travelTour(TravelTSP& tour, const Path& points)
{
    // Callers reuse one tour across iterations, so what the last one left is dropped before the
    // new points go in.
    tour.reset();
    tour.points = points;
    // The order is the identity, stop k being visited k-th. No solver runs, so the timings contain
    // no tour search.
    tour.order.resize(points.size());
    for (size_t k = 0; k < points.size(); ++k)
        tour.order[k] = int32_t(k);
    tour.stepKinds.resize(points.size());
}

TravelConf combingConf()
{
    TravelConf conf;
    conf.minimizeRetraction = true;
    conf.avoidCrossingPerimeters = true;
    conf.acpShortestOne = true;
    return conf;
}

// The field and its flat list are made before the loop; building and destroying the tree is what
// gets timed.
void BM_IslandTree(benchmark::State& state)
{
    const IslandField field = makeField(state.range(0));
    const Paths all = allPaths(field.levels);
    for (auto _ : state) {
        IslandTree tree;
        makeIslandTree(tree, all);
        benchmark::DoNotOptimize(tree.data());
    }
    state.counters["islands"] = double(state.range(0));
    // Islands stand in for the input size: each has six rings of four points, so the points grow
    // in step with them.
    state.SetComplexityN(state.range(0));
}

// Times laying the tour and flagging it against the outermost level. BM_Combing repeats these
// steps and adds combTour, so the difference between the two is the cost of the detours.
void BM_Retractions(benchmark::State& state)
{
    const IslandField field = makeField(state.range(0));
    const TravelConf conf = combingConf();
    TravelTSP tour;
    Paths extra;
    for (auto _ : state) {
        travelTour(tour, field.travelPoints);
        computeRetractions(field.levels[0].paths, conf, tour, extra);
        benchmark::DoNotOptimize(tour.retractions.get());
    }
    state.counters["islands"] = double(state.range(0));
    state.SetComplexityN(state.range(0));
}

void BM_Combing(benchmark::State& state)
{
    const IslandField field = makeField(state.range(0));
    const TravelConf conf = combingConf();
    TravelTSP tour;
    Paths extra;
    size_t combed = 0;
    for (auto _ : state) {
        travelTour(tour, field.travelPoints);
        computeRetractions(field.levels[0].paths, conf, tour, extra);
        // The cache starts empty in each iteration, so nothing prepared for one tour shortens the
        // next.
        std::unique_ptr<IslandCache> cache;
        combTour(field.levels[0].paths, &field.levels, conf, tour, cache);
        // Zeroed each time, so the counter reports the detours of one tour and not a sum that
        // depends on the iteration count.
        combed = 0;
        for (const auto& detour : *tour.combedTravels)
            combed += detour != nullptr;
    }
    state.counters["islands"] = double(state.range(0));
    state.counters["combed"] = double(combed);
    state.SetComplexityN(state.range(0));
}

// The base takes this class as its template argument and can so reach addStlFacet without a
// virtual call. The appender needs its target set before a file is read.
class BunnyReader : public StlReader<BunnyReader> {
public:
    // The corpus bunny is in metres: 1e6 gives its real size.
    void addStlFacet(double x0, double x1, double x2, double y0, double y1, double y2,
                     double z0, double z1, double z2)
    {
        appender.add(x0, x1, x2, y0, y1, y2, z0, z1, z2);
    }
    MeshFacetAppender appender{1e6};
};

class QuietStdout {
public:
    // null_ is declared before saved_ and is therefore constructed first; swapped, std::cout would
    // be handed a buffer that does not exist yet.
    QuietStdout() : saved_(std::cout.rdbuf(&null_)) {}
    ~QuietStdout() { std::cout.rdbuf(saved_); }

private:
    struct NullBuffer : std::streambuf {
        int overflow(int c) override { return c; }
        // Claiming that all n characters were written keeps the stream from setting its error
        // flags.
        std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    } null_;
    std::streambuf* saved_;
};

// The bunny sliced at 0.2 mm with two inset rings per slice.
struct BunnyJob {
    // job holds pointers to mesh and configuration. They are declared before it so that they are
    // destroyed after it, and a BunnyJob must stay where it was built.
    MeshModel mesh;
    SlicerConfiguration configuration;
    Slicer job;
    bool ready = false;

    BunnyJob()
    {
        QuietStdout quiet;
        BunnyReader reader;
        reader.appender.setTarget(&mesh);
        const std::string path = std::string(STL_MODELS_DIR) + "/objects/bunny.bin.stl";
        ready = reader.readStlFile(path.c_str()) == 0 && reader.appender.appendedCount() > 0;
        if (!ready)
            return;
        // Shifts the model so that its box starts at 10 mm in x and y and at 0 in z, where the
        // slicing range begins.
        const double dx = 10000 - mesh.box.xMin, dy = 10000 - mesh.box.yMin, dz = -mesh.box.zMin;
        for (MeshTriangle& t : mesh.triangles) {
            t.x0 += dx; t.x1 += dx; t.x2 += dx;
            t.y0 += dy; t.y1 += dy; t.y2 += dy;
            t.z0 += dz; t.z1 += dz; t.z2 += dz;
        }
        // Extending the old box would keep its unshifted corners, so it is rebuilt from an empty
        // one.
        mesh.box = BoundingBox();
        for (const MeshTriangle& t : mesh.triangles)
            mesh.box.extendTriangle(t.x0, t.x1, t.x2, t.y0, t.y1, t.y2, t.z0, t.z1, t.z2);
        configuration.sliceFrom = 0;
        configuration.sliceTo = 1000;
        configuration.sliceInc = 0.2;
        auto* projectMesh = new SlicerProjectMesh();
        projectMesh->mesh = &mesh;
        auto* instance = new SlicerProjectInstance();
        instance->configurations.push_back(&configuration);
        projectMesh->instances.push_back(instance);
        job.meshes.push_back(projectMesh);
        job.runModelOptimization(nullptr, nullptr);
        job.computeSmallestLayerHeight();
        job.slice(nullptr, nullptr);
        job.runPolygonsExtraction(nullptr, nullptr, nullptr);
        job.computeAllInsets();
        // From here on ready also promises that slices[0] exists and holds a slice, which
        // BM_BunnyLayers relies on.
        ready = !job.slices.empty() && !job.slices[0].empty();
    }
};

// Built at the first call and kept for later ones, so the slicing happens once and outside the
// timed loop.
BunnyJob& bunny()
{
    static BunnyJob job;
    return job;
}

// Every slice: the island tree of its rings, then a tour through two points just inside
// each innermost ring gets its retraction flags and detours.
void BM_BunnyLayers(benchmark::State& state)
{
    BunnyJob& b = bunny();
    if (!b.ready) {
        state.SkipWithError("bunny not sliced: run scripts/fetch-test-data.sh");
        return;
    }
    TravelConf conf = combingConf();
    conf.minimizeRetraction = false; // every travel retracts, so every one is combed
    QuietStdout quiet;
    size_t points = 0, combed = 0;
    for (auto _ : state) {
        points = combed = 0;
        for (SliceLayer* slice : b.job.slices[0]) {
            const std::vector<TravelOrderPath>& levels = slice->islands.insets;
            if (levels.empty())
                continue;
            const Paths all = allPaths(levels);
            IslandTree tree;
            makeIslandTree(tree, all);
            Path stops;
            ClipperLib::ClipperOffset offset(2.0, 0.25);
            offset.AddPaths(levels.back().paths, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
            Paths inside;
            // The negative delta shrinks the innermost rings by 0.2 mm. Parts narrower than 0.4 mm
            // vanish and give no stops.
            offset.Execute(inside, -200.0);
            for (const Path& ring : inside)
                if (ring.size() > 2) {
                    stops.push_back(ring[0]);
                    // The vertex half way through the list, number 4 in a ring of 8, makes the
                    // travel cut across the ring's inside.
                    stops.push_back(ring[ring.size() / 2]);
                }
            for (const Path& path : all)
                points += path.size();
            TravelTSP tour;
            travelTour(tour, stops);
            Paths extra;
            computeRetractions(levels.front().paths, conf, tour, extra);
            std::unique_ptr<IslandCache> cache;
            combTour(levels.front().paths, &levels, conf, tour, cache);
            if (tour.combedTravels)
                for (const auto& detour : *tour.combedTravels)
                    combed += detour != nullptr;
        }
    }
    state.counters["slices"] = double(b.job.slices[0].size());
    state.counters["points"] = double(points);
    state.counters["combed"] = double(combed);
}

} // namespace

// One slice under a Sequential Island node, both passes of a run from a fresh tree:
// the island preparation, the island picks, the tours and their retraction flags.
void BM_SequentialIslands(benchmark::State& state)
{
    std::cout.setstate(std::ios::failbit); // the planner's notes
    for (auto _ : state) {
        // Building the slice is kept out of the timing, and so is destroying it after the two
        // passes.
        state.PauseTiming();
        auto slice = std::make_unique<islandmode::IslandSlice>(state.range(0));
        state.ResumeTiming();
        slice->plan(true);
        slice->plan(false);
        state.PauseTiming();
        slice.reset();
        state.ResumeTiming();
    }
    // Without this the failbit would also swallow the results that the benchmark library prints to
    // std::cout.
    std::cout.clear();
    state.counters["islands"] = double(state.range(0));
    state.SetComplexityN(state.range(0));
}

// Range fills in the powers of 4 between its ends, so the island counts are 250, 256, 1024 and
// 4000.
BENCHMARK(BM_IslandTree)->RangeMultiplier(4)->Range(250, 4000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_Retractions)->RangeMultiplier(4)->Range(250, 4000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_Combing)->RangeMultiplier(4)->Range(250, 4000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_BunnyLayers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SequentialIslands)->Arg(1000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond)
    ->Iterations(1)->Complexity();

BENCHMARK_MAIN();
