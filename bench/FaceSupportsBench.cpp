// The face-support generation sequence on the corpus bunny (about 69,000 facets, stood
// upright, 150 mm tall) and on 15 bunnies side by side (about 1 M facets), on 1 and 8
// threads. The work per face should stay flat as the mesh grows: the ray casts only
// compare faces of one cell, never every pair.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "BenchBunny.h"
#include "geometry/MeshModel.h"
#include "slicing/supports/FaceSupports.h"

namespace {

// `copies` upright bunnies on a 4-wide grid, 200 mm apart; built once per size.
const MeshModel* bunnies(int copies)
{
    static std::unique_ptr<MeshModel> cache[17];
    if (cache[copies])
        return cache[copies].get();
    MeshModel bunny;
    if (!bench::readBunny(bunny, STL_MODELS_DIR))
        return nullptr;
    // the corpus bunny's up axis is +y
    const double zBase = bunny.box.yMin;
    auto tiled = std::make_unique<MeshModel>();
    tiled->triangles.reserve(bunny.triangles.size() * size_t(copies));
    for (int k = 0; k < copies; ++k) {
        const double dx = 200000.0 * (k % 4), dy = 200000.0 * (k / 4);
        for (const MeshTriangle& s : bunny.triangles) {
            MeshTriangle t;
            t.x0 = s.x0 + dx; t.y0 = -s.z0 + dy; t.z0 = s.y0 - zBase;
            t.x1 = s.x1 + dx; t.y1 = -s.z1 + dy; t.z1 = s.y1 - zBase;
            t.x2 = s.x2 + dx; t.y2 = -s.z2 + dy; t.z2 = s.y2 - zBase;
            tiled->triangles.push_back(t);
            tiled->box.extendTriangle(t.x0, t.x1, t.x2, t.y0, t.y1, t.y2, t.z0, t.z1, t.z2);
        }
    }
    cache[copies] = std::move(tiled);
    return cache[copies].get();
}

void BM_FaceSupportGeneration(benchmark::State& state)
{
    const MeshModel* mesh = bunnies(int(state.range(0)));
    if (!mesh) {
        state.SkipWithError("missing objects/bunny.bin.stl");
        return;
    }
    const int before = omp_get_max_threads();
    omp_set_num_threads(int(state.range(1)));
    size_t pillars = 0;
    for (auto _ : state) {
        FaceSupports g;
        g.init(4000, 4000, 45.0, 0, 4000, 4000, 1000000);
        g.setModel(const_cast<MeshModel*>(mesh));
        std::streambuf* out = std::cout.rdbuf(nullptr); // the steps print their timings
        g.computeBasicModel();
        g.buildGridCells();
        g.computeSupportSurfaces();
        g.prepareSurfaces();
        g.generateSurfacesPillars();
        g.computeSurfacesPillars();
        g.applyZHeightFilters();
        std::cout.rdbuf(out);
        pillars = 0;
        for (const auto& row : g.grid)
            for (const SupportGridCell& cell : row)
                pillars += cell.pillars.size();
        benchmark::DoNotOptimize(pillars);
        g.clear();
    }
    omp_set_num_threads(before);
    state.counters["facets"] = double(mesh->triangles.size());
    state.counters["pillars"] = double(pillars);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(mesh->triangles.size()));
}

BENCHMARK(BM_FaceSupportGeneration)
    ->ArgNames({"bunnies", "threads"})
    ->Args({1, 1})
    ->Args({1, 8})
    ->Args({15, 1})
    ->Args({15, 8})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
