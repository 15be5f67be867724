// Each infill pattern on a full 200 x 200 mm plate and on a bunny-sized 60 mm blob; and a
// batch of blobs run the way the infill step runs them (one clone per island), on one
// thread and on all cores.
#include "slicing/infill/InfillBase2D.h"
#include "slicing/infill/InfillFactory.h"

#include <benchmark/benchmark.h>
#include <omp.h>

#include <cmath>
#include <memory>
#include <vector>

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

namespace {

Paths plate() {
    return {{IntPoint(0, 0), IntPoint(200000, 0), IntPoint(200000, 200000), IntPoint(0, 200000)}};
}

// A wavy 60 mm blob with a hole, about the size of a bunny slice.
Paths blob(int64_t cx, int64_t cy) {
    Path outer, hole;
    for (int k = 0; k < 360; ++k) {
        const double a = k * M_PI / 180.0;
        const double r = 30000.0 * (0.8 + 0.15 * std::sin(5 * a) + 0.05 * std::cos(11 * a));
        outer.emplace_back(cx + int64_t(r * std::cos(a)), cy + int64_t(r * std::sin(a)));
    }
    for (int k = 0; k < 60; ++k) {
        const double a = -k * 2.0 * M_PI / 60.0;
        hole.emplace_back(cx + 4000 + int64_t(6000 * std::cos(a)), cy + int64_t(6000 * std::sin(a)));
    }
    return {outer, hole};
}

std::unique_ptr<InfillBase2D> pattern(InfillKind kind) {
    InfillBase2D* raw = nullptr;
    InfillFactory::generateCommon(400.0, 20.0, &kind, &raw);
    return std::unique_ptr<InfillBase2D>(raw);
}

void BM_Pattern(benchmark::State& state) {
    const InfillKind kind = InfillKind(state.range(0));
    const Paths region = state.range(1) == 0 ? plate() : blob(100000, 100000);
    std::unique_ptr<InfillBase2D> p = pattern(kind);
    size_t segments = 0;
    for (auto _ : state) {
        Paths result = p->getInfill(region, nullptr, 1);
        segments = result.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["segments"] = double(segments);
    state.SetLabel(state.range(1) == 0 ? "plate 200 mm" : "blob 60 mm");
}

// 256 blobs in one batch, split statically over `threads`, each iteration on its own clone.
void BM_PatternBatch(benchmark::State& state) {
    const InfillKind kind = InfillKind(state.range(0));
    const int threads = state.range(1) == 0 ? 1 : omp_get_num_procs();
    std::vector<Paths> regions;
    for (int i = 0; i < 256; ++i)
        regions.push_back(blob(40000 + 3000 * (i % 16), 40000 + 5000 * (i / 16)));
    std::unique_ptr<InfillBase2D> p = pattern(kind);
    std::vector<size_t> counts(regions.size());
    for (auto _ : state) {
#pragma omp parallel for schedule(static) num_threads(threads)
        for (int i = 0; i < int(regions.size()); ++i) {
            std::unique_ptr<InfillBase2D> clone(p->clone());
            counts[size_t(i)] = clone->getInfill(regions[size_t(i)], nullptr, 1).size();
        }
        benchmark::DoNotOptimize(counts.data());
    }
    state.SetLabel(std::to_string(threads) + " thread(s)");
}

}  // namespace

BENCHMARK(BM_Pattern)
    ->ArgsProduct({{1, 2, 3, 4, 5, 6, 7, 8}, {0, 1}})
    ->ArgNames({"kind", "blob"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatternBatch)
    ->ArgsProduct({{1, 2, 3, 4, 5, 6, 7, 8}, {0, 1}})
    ->ArgNames({"kind", "allCores"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
