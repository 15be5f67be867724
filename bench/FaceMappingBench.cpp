// The face slope mapping on the corpus bunny (about 69,000 facets, stood upright, 150 mm
// tall) subdivided 0 to 2 times (2 times: about 1.11 M facets), four top and four bottom
// ranges. The three phases are timed apart: the classification on 1, 2, 4 and all threads
// (linear in facets, near-linear in cores), the binning (linear), the sweep (the sort
// n log n, then linear in facets plus layers times ranges) and the whole compute.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <botan/hash.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "adaptive/FaceMapping.h"
#include "bench/BenchMeshes.h"
#include "geometry/MeshFacetAppender.h"
#include "geometry/MeshModel.h"
#include "geometry/StlReader.h"

namespace {

class BenchOwner : public StlReader<BenchOwner> {
public:
    BenchOwner() : appender(1e6) { _hash = Botan::HashFunction::create("SHA-1", ""); }
    void addStlFacet(double x0, double x1, double x2, double y0, double y1, double y2, double z0,
                     double z1, double z2) {
        appender.add(x0, x1, x2, y0, y1, y2, z0, z1, z2);
    }
    MeshFacetAppender appender;
};

// One mapping of the upright bunny subdivided `subdivisions` times; built once per size.
FaceMapping* mapping(int subdivisions) {
    static std::unique_ptr<FaceMapping> cache[3];
    if (cache[subdivisions]) return cache[subdivisions].get();
    const std::string path = std::string(STL_MODELS_DIR) + "/objects/bunny.bin.stl";
    if (!std::ifstream(path)) return nullptr;
    MeshModel bunny;
    BenchOwner reader;
    reader.appender.setTarget(&bunny);
    std::streambuf* out = std::cout.rdbuf(nullptr);
    reader.readStlFile(path.c_str());
    std::cout.rdbuf(out);
    // the corpus bunny's up axis is +y
    const double zBase = bunny.box.yMin;
    auto placed = std::make_unique<MeshModel>();
    for (const MeshTriangle& s : bunny.triangles)
        bench::addTriangle(*placed, {s.x0, -s.z0, s.y0 - zBase, s.x1, -s.z1, s.y1 - zBase, s.x2,
                                     -s.z2, s.y2 - zBase});
    for (int k = 0; k < subdivisions; ++k) bench::subdivide(*placed);
    FaceMappingEntry entry;
    entry.triangles = std::move(placed);
    entry.topRanges = {{0, 22.5, 0.3}, {22.5, 45, 0.25}, {45, 67.5, 0.15}, {67.5, 90, 0.1}};
    entry.bottomRanges = {{0, 22.5, 0.3}, {22.5, 45, 0.2}, {45, 67.5, 0.15}, {67.5, 90, 0.1}};
    entry.firstLayer = std::make_unique<SlopeRange>(SlopeRange{0.0, 0.3, 0.3});
    std::vector<FaceMappingEntry> entries;
    entries.push_back(std::move(entry));
    cache[subdivisions] = std::make_unique<FaceMapping>(std::move(entries));
    // classified and binned once, for the phases that start from there
    out = std::cout.rdbuf(nullptr);
    cache[subdivisions]->compute();
    std::cout.rdbuf(out);
    return cache[subdivisions].get();
}

size_t facets(const FaceMapping& m) { return m.entries[0].triangles->triangles.size(); }

// The mapping of the benchmark's size, or null with the benchmark skipped.
FaceMapping* mappingOrSkip(benchmark::State& state) {
    FaceMapping* m = mapping(int(state.range(0)));
    if (!m) state.SkipWithError("missing objects/bunny.bin.stl");
    return m;
}

// The OpenMP thread count for one benchmark (0: every core), restored at its end.
class ThreadCount {
public:
    explicit ThreadCount(int threads) : before(omp_get_max_threads()) {
        omp_set_num_threads(threads > 0 ? threads : omp_get_num_procs());
    }
    ~ThreadCount() { omp_set_num_threads(before); }

private:
    int before;
};

// Bytes the result holds per facet (angles, flags, bin indices, layer ranges).
double resultBytesPerFacet(const FaceMappingResult& r, size_t n) {
    size_t bytes = r.slopeAngle.capacity() * sizeof(double) + r.topFlag.capacity();
    for (const auto* bins : {&r.topRangeFaces, &r.bottomRangeFaces})
        for (const std::vector<uint32_t>& list : *bins) bytes += list.capacity() * sizeof(uint32_t);
    bytes += r.layerRanges.capacity() * sizeof(AdaptiveLayerRange);
    return double(bytes) / double(n);
}

void BM_Classify(benchmark::State& state, int threads) {
    FaceMapping* m = mappingOrSkip(state);
    if (!m) return;
    const ThreadCount count(threads);
    FaceMappingResult r;
    r.slopeAngle.assign(facets(*m), 0.0);
    r.topFlag.assign(facets(*m), 0);
    for (auto _ : state) {
        m->classifyFaces(m->entries[0], r);
        benchmark::DoNotOptimize(r.slopeAngle.data());
    }
    state.SetComplexityN(int64_t(facets(*m)));
    state.counters["facets"] = double(facets(*m));
}

void BM_Bin(benchmark::State& state) {
    FaceMapping* m = mappingOrSkip(state);
    if (!m) return;
    FaceMappingResult r = m->results[0];
    for (auto _ : state) {
        r.topRangeFaces.assign(4, {});
        r.bottomRangeFaces.assign(4, {});
        m->binFaces(m->entries[0], r);
        benchmark::DoNotOptimize(r.topRangeFaces.data());
    }
    state.SetComplexityN(int64_t(facets(*m)));
}

void BM_Sweep(benchmark::State& state) {
    FaceMapping* m = mappingOrSkip(state);
    if (!m) return;
    FaceMappingResult r = m->results[0];
    for (auto _ : state) {
        r.layerRanges.clear();
        m->buildLayerRanges(m->entries[0], r);
        benchmark::DoNotOptimize(r.layerRanges.data());
    }
    state.SetComplexityN(int64_t(facets(*m)));
    state.counters["layerRanges"] = double(r.layerRanges.size());
}

void BM_Compute(benchmark::State& state, int threads) {
    FaceMapping* m = mappingOrSkip(state);
    if (!m) return;
    const ThreadCount count(threads);
    std::streambuf* out = std::cout.rdbuf(nullptr);
    for (auto _ : state) {
        m->compute();
        benchmark::DoNotOptimize(m->results.data());
    }
    std::cout.rdbuf(out);
    state.SetComplexityN(int64_t(facets(*m)));
    state.counters["bytes_per_facet"] = resultBytesPerFacet(m->results[0], facets(*m));
}

const int registered = [] {
    for (const int threads : {1, 2, 4, 0}) {
        const std::string suffix = threads > 0 ? std::to_string(threads) : "all";
        benchmark::RegisterBenchmark(("BM_Classify/threads:" + suffix).c_str(), BM_Classify,
                                     threads)
            ->DenseRange(0, 2)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Complexity(benchmark::oN);
        benchmark::RegisterBenchmark(("BM_Compute/threads:" + suffix).c_str(), BM_Compute, threads)
            ->DenseRange(0, 2)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Complexity(benchmark::oN);
    }
    benchmark::RegisterBenchmark("BM_Bin", BM_Bin)
        ->DenseRange(0, 2)
        ->Unit(benchmark::kMillisecond)
        ->Complexity(benchmark::oN);
    benchmark::RegisterBenchmark("BM_Sweep", BM_Sweep)
        ->DenseRange(0, 2)
        ->Unit(benchmark::kMillisecond)
        ->Complexity(benchmark::oNLogN);
    return 0;
}();

}  // namespace

BENCHMARK_MAIN();
