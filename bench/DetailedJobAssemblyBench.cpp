// The detailed job assembly alone, as the Slice button runs it once a model's ranges are
// read: every instance (one mesh record each, its own copy of the configuration set) gets one
// configuration per layer range, range 0's skirt and brim spreading to the ranges without
// one. 1 to 5 instances of 10 or 50 ranges; the cost should grow linearly with instances x
// ranges. The ranges are read once here (the dialog reads each copy, a GUI cost), and the
// configurations are freed between runs, outside the timing. The build's log lines go to a
// null stream.
#include <benchmark/benchmark.h>

#include <iostream>
#include <streambuf>
#include <vector>

#include "slicing/DetailedJobAssembly.h"
#include "slicing/SlicerProject.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/infill/InfillFactory.h"

namespace {

class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

PatternPrototype lines(double density)
{
    return PatternPrototype::of(InfillKindParallelLine, InfillFactory::generateParallelLine(400.0, density, 45.0));
}

// A full range: three insets, infill, top and bottom, advanced infill of four entries,
// supports with their six patterns, the 19 print phases of the default tree; the first range
// also has a skirt, a brim and a raft.
DetailedRangeRecords fullRange(size_t index, size_t count)
{
    DetailedRangeRecords r;
    r.sliceFrom = 0.2 * double(index);
    r.sliceTo = 0.2 * double(index + 1);
    r.sliceInc = index + 1 == count ? 0.1 : 0.2;
    r.insets = {{0.45, 0.05}, {0.45, 0.05}, {0.4, 0.0}};
    r.downCount = 3;
    r.upCount = 3;
    r.infill = lines(20.0);
    r.top = lines(100.0);
    r.bottom = lines(100.0);
    r.advancedInfill.on = true;
    for (int k = 0; k < 4; ++k) {
        r.advancedInfill.infills.push_back(lines(10.0 + 10.0 * k));
        r.advancedInfill.extruders.emplace_back();
    }
    if (index == 0) {
        r.skirt.emplace();
        r.brim.emplace();
        RaftRecord& raft = r.raft.emplace();
        raft.thin = lines(100.0);
        raft.thick = lines(50.0);
    }
    SupportRecord& support = r.support.emplace();
    support.values.GenerateSupports = true;
    for (PatternPrototype* p : {&support.bedPillars, &support.objectPillars, &support.bedTop, &support.objectTop,
                                &support.bedBottom, &support.objectBottom})
        *p = lines(20.0);
    const std::pair<const char*, const char*> phases[] = {
        {"Raft Insets", "Inside to Outside"}, {"Raft Infills", "NA"}, {"Brim Insets", "Inside to Outside"},
        {"Skirt Insets", "Outside to Inside"}, {"Supports Bed Insets", "Inside to Outside"},
        {"Supports Bed Infills", "NA"}, {"Supports Object Insets", "Inside to Outside"},
        {"Supports Object Infills", "NA"}, {"Supports Bed Top Infills", "NA"}, {"Supports Bed Bottom Infills", "NA"},
        {"Supports Object Top Infills", "NA"}, {"Supports Object Bottom Infills", "NA"},
        {"Insets", "Inside to Outside"}, {"Infills", "NA"}, {"Top", "NA"}, {"Bottom", "NA"}, {"Top/Bottom", "NA"},
        {"Raft Thin Infills", "NA"}, {"Raft Thick Infills", "NA"}};
    for (const auto& [name, order] : phases)
        r.scheduling.push_back({name, order, {}});
    DetailedSchedulingSources& s = r.schedulingSources;
    s.insetModels.resize(3);
    s.insetEntryCount = 3;
    s.advancedInfill.switchedOn = true;
    s.advancedInfill.infillCount = 4;
    s.advancedInfill.extruders.resize(4);
    r.printMode = QuickPrintMode();
    return r;
}

void BM_DetailedJobBuild(benchmark::State& state)
{
    const int instances = int(state.range(0));
    const size_t rangeCount = size_t(state.range(1));
    std::vector<DetailedRangeRecords> ranges;
    for (size_t k = 0; k < rangeCount; ++k)
        ranges.push_back(fullRange(k, rangeCount));
    std::vector<TowerRecord> towers(2);
    for (TowerRecord& tower : towers) {
        tower.extruder.emplace();
        tower.infill = lines(100.0);
    }
    SlicerProject project;
    for (int m = 0; m < instances; ++m) {
        auto* mesh = new SlicerProjectMesh();
        auto* instance = new SlicerProjectInstance();
        instance->owner = mesh;
        mesh->instances.push_back(instance);
        project.meshes.push_back(mesh);
    }
    DetailedJobSettings settings;
    NullBuffer nothing;
    std::streambuf* const out = std::cout.rdbuf(&nothing);
    bool faults = false;
    for (auto _ : state) {
        for (SlicerProjectMesh* mesh : project.meshes) {
            DetailedInstanceBuild build(project, *mesh->instances[0], towers, settings);
            build.gcodePrefix = "; start";
            build.gcodeSuffix = "; end";
            for (size_t k = 0; k < ranges.size(); ++k)
                faults |= AppendRangeConfiguration(build, ranges[k], k) != RangeFault::none;
        }
        benchmark::DoNotOptimize(project.configurations.data());
        state.PauseTiming();
        project.releaseConfigurations();
        state.ResumeTiming();
    }
    std::cout.rdbuf(out);
    if (faults)
        state.SkipWithError("a range stopped the build");
    state.SetComplexityN(int64_t(instances) * int64_t(rangeCount));
    state.counters["configurations"] = double(instances) * double(rangeCount);
    state.counters["per configuration"] =
        benchmark::Counter(double(instances) * double(rangeCount) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    for (SlicerProjectMesh* mesh : project.meshes)
        delete mesh;
}

}  // namespace

BENCHMARK(BM_DetailedJobBuild)
    ->ArgsProduct({{1, 2, 3, 4, 5}, {10, 50}})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
