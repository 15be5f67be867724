// The detailed Slice button's whole job build without windows: each model's configuration
// set made (on the all-meshes road the global set copied into it, cleared first), one mesh
// record per model, one configuration per layer range, then the launch's fill of a new
// `Slicer` (records handed over, job values, a 200 x 200 mm bed). 1 or 5 models of 10 or 50
// ranges; the cost should grow linearly with models x ranges (copying the global set once per
// range instead of once per model would make it quadratic). Each run checks that the job's
// home offsets are those of the first range of the model built last, and fails otherwise.
// The build's log lines go to a null stream; the job is freed outside the timing.
#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <streambuf>
#include <vector>

#include "slicing/DetailedJobAssembly.h"
#include "slicing/Slicer.h"
#include "slicing/SlicerProject.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/infill/InfillFactory.h"

namespace {

class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

using RangeSet = std::vector<DetailedRangeRecords>;

PatternPrototype linesAt(double density)
{
    return PatternPrototype::of(InfillKindParallelLine, InfillFactory::generateParallelLine(400.0, density, 45.0));
}

// Range `index` of model `model` (-1: the global set). Only the first range's
// home offsets name the set; the others carry offsets a wrong pick would show.
DetailedRangeRecords rangeOf(int model, size_t index)
{
    DetailedRangeRecords r;
    r.sliceFrom = 0.3 * double(index);
    r.sliceTo = 0.3 * double(index + 1);
    r.sliceInc = index % 2 == 0 ? 0.1 : 0.3;
    r.insets = {{0.45, 0.1}, {0.4, 0.0}};
    r.downCount = 4;
    r.upCount = 4;
    r.infill = linesAt(15.0 + double(index % 5));
    r.top = linesAt(100.0);
    r.bottom = linesAt(100.0);
    r.mergeTopAndBottom = index % 3 == 1;
    if (index == 0) {
        r.skirt.emplace();
        r.brim.emplace();
    }
    if (index % 4 == 0) {
        SupportRecord& support = r.support.emplace();
        support.values.GenerateSupports = true;
        for (PatternPrototype* p : {&support.bedPillars, &support.objectPillars, &support.bedTop, &support.objectTop,
                                    &support.bedBottom, &support.objectBottom})
            *p = linesAt(25.0);
    }
    const char* const phases[] = {"Skirt Insets", "Brim Insets", "Insets", "Infills", "Top", "Bottom", "Top/Bottom",
                                  "Supports Bed Insets", "Supports Bed Infills"};
    for (const char* name : phases)
        r.scheduling.push_back({name, "Inside to Outside", {}});
    r.schedulingSources.insetModels.resize(2);
    r.schedulingSources.insetEntryCount = 2;
    SlicerConfiguration& g = r.sections.values;
    const double tag = index == 0 ? double(model + 2) : 900.0 + double(index);
    g.homeOffsetX = tag;
    g.homeOffsetY = 2.0 * tag;
    g.homeOffsetZ = 0.5 * tag;
    r.printMode = QuickPrintMode();
    return r;
}

RangeSet setOf(int model, size_t count)
{
    RangeSet set;
    for (size_t k = 0; k < count; ++k)
        set.push_back(rangeOf(model, k));
    return set;
}

// The job of one Slice. Arguments: models, ranges, and 1 for the all-meshes road (the global
// set copied into every model's set) or 0 (each model's own set).
void BM_DetailedSliceJob(benchmark::State& state)
{
    const int models = int(state.range(0));
    const size_t rangeCount = size_t(state.range(1));
    const bool allMeshes = state.range(2) != 0;
    const RangeSet global = setOf(-1, rangeCount);
    std::vector<RangeSet> sets;
    for (int m = 0; m < models; ++m)
        sets.push_back(allMeshes ? RangeSet() : setOf(m, rangeCount));
    const double expectedX = allMeshes ? global[0].sections.values.homeOffsetX : double(models - 1 + 2);
    const std::vector<TowerRecord> towers;
    const ClipperLib::Path bed{{0, 0}, {200000, 0}, {200000, 200000}, {0, 200000}};

    NullBuffer nothing;
    std::streambuf* const out = std::cout.rdbuf(&nothing);
    const char* fault = nullptr;
    for (auto _ : state) {
        auto* project = new SlicerProject;
        project->name = "Unamed";
        DetailedJobSettings settings;
        for (RangeSet& set : sets) {
            if (allMeshes) {
                set.clear();
                set = global;
            }
            auto* mesh = new SlicerProjectMesh();
            project->meshes.push_back(mesh);
            auto* instance = new SlicerProjectInstance();
            instance->owner = mesh;
            mesh->instances.push_back(instance);
            DetailedInstanceBuild build(*project, *instance, towers, settings);
            build.gcodePrefix = "G28 ; start";
            build.gcodeSuffix = "M84 ; end";
            for (size_t k = 0; k < set.size(); ++k)
                if (AppendRangeConfiguration(build, set[k], k) != RangeFault::none)
                    fault = "a range stopped the build";
        }
        auto job = std::make_unique<Slicer>();
        FillDetailedJob(*job, *project, settings, {bed}, 200.0);
        benchmark::DoNotOptimize(job.get());

        state.PauseTiming();
        if (job->homeOffsetX != expectedX || job->homeOffsetY != 2.0 * expectedX
            || job->homeOffsetZ != 0.5 * expectedX)
            fault = "the home offsets are not those of the last model's first range";
        if (job->meshes.size() != size_t(models))
            fault = "a model has no mesh record";
        for (const SlicerProjectMesh* mesh : job->meshes)
            if (mesh->instances.size() != 1 || mesh->instances[0]->configurations.size() != rangeCount)
                fault = "a model lacks configurations";
        job.reset();
        ReleaseDetailedProject(project);
        state.ResumeTiming();
    }
    std::cout.rdbuf(out);
    if (fault != nullptr)
        state.SkipWithError(fault);
    state.SetComplexityN(int64_t(models) * int64_t(rangeCount));
    state.counters["per configuration"] =
        benchmark::Counter(double(models) * double(rangeCount) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_DetailedSliceJob)
    ->ArgNames({"models", "ranges", "allMeshes"})
    ->ArgsProduct({{1, 5}, {10, 50}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
