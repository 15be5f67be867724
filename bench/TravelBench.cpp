// Both travel passes over the slices of a sliced model (print mode 2: slice order), as the
// run makes them: time per slice and per path vertex. The cost must grow with the
// vertices of each slice, not with their square.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/BenchMeshes.h"
#include "slicing/JobSteps.h"
#include "slicing/SliceLayer.h"
#include "slicing/travel/TravelTSP.h"
#include "slicing/travel/TravelTSPSolver.h"
#include "tests/integration/QuickJobLauncher.h"

namespace {

struct Model {
    const char* file;
    double unitFactor;
    bool yUp;
    int tiles;
};

const Model kModels[] = {
    {"objects/bunny.bin.stl", 3e5, true, 1},
    {"objects/gearwheel.bin.stl", 1000.0, false, 1},
    {"objects/bunny.bin.stl", 3e5, true, 15}, // about a million facets in one mesh
};

void BM_TravelPasses(benchmark::State& state)
{
    const Model& m = kModels[state.range(0)];
    harness::QuickJobSettings settings;
    settings.printMode = PrintModeSequentialMeshes;
    harness::QuickJobLauncher launcher(settings);
    MeshModel* model =
        launcher.readMesh(std::string(STL_MODELS_DIR) + "/" + m.file, m.unitFactor);
    if (!model) {
        state.SkipWithError("model not found: run scripts/fetch-test-data.sh");
        return;
    }
    if (m.tiles > 1)
        bench::tile(*model, m.tiles, m.yUp);
    double rotation[16];
    harness::yUpToZUp(rotation);
    launcher.addMesh(model, m.file, {{0.0, 0.0}}, m.yUp ? rotation : nullptr);
    QuickSlicer& job = launcher.launch();
    // the run and the planner log to standard output; the figures go there too
    std::fflush(stdout);
    const int saved = dup(1);
    std::FILE* quiet = std::freopen("/dev/null", "w", stdout);
    job.run(nullptr, nullptr, nullptr, nullptr, nullptr);
    size_t slices = 0;
    for (const SliceTable& t : job.slices)
        slices += t.size();
    const uint64_t farBefore = TravelTSPSolver::farCandidateSearchTotal();
    for (auto _ : state) {
        ComputeTravelComputation(job, nullptr, nullptr, TravelStartValues(), 1);
        ComputeTravelComputation(job, nullptr, nullptr, TravelStartValues(), 0);
    }
    std::fflush(stdout);
    if (quiet && saved >= 0)
        dup2(saved, 1);
    if (saved >= 0)
        close(saved);
    size_t vertices = 0;
    for (const SliceTable& t : job.slices)
        for (SliceLayer* s : t)
            for (const TravelTSP* tour : s->travelOrder.allTours())
                vertices += tour->points.size();
    state.counters["slices"] = double(slices);
    // travels found only by searching every point, per run of both passes
    state.counters["far"] = double(TravelTSPSolver::farCandidateSearchTotal() - farBefore) /
                            double(state.iterations());
    state.counters["vertices"] = double(vertices);
    state.counters["per_slice"] = benchmark::Counter(
        double(slices) * double(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["per_vertex"] = benchmark::Counter(
        double(vertices) * double(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_TravelPasses)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
