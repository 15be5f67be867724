// Forced wipe towers over synthetic jobs: every slice's tree prints with some of the
// tools, and each instance stops using each tool at its own layer, so most layers need
// towers placed from the intervals of other instances.
#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

#include "slicing/JobSteps.h"
#include "slicing/Slicer.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/gcode/WipeTowerPropagation.h"

namespace {

// The step writes a line per placement; the benchmark measures the placements, not a
// terminal.
class NullBuffer : public std::streambuf {
public:
    size_t lines = 0;

protected:
    int overflow(int c) override
    {
        lines += c == '\n';
        return c;
    }
    std::streamsize xsputn(const char* text, std::streamsize n) override
    {
        for (std::streamsize i = 0; i < n; ++i)
            lines += text[i] == '\n';
        return n;
    }
};

TravelOrderPath& somePaths()
{
    static TravelOrderPath paths = [] {
        TravelOrderPath p;
        p.paths = {{{0, 0}, {1000, 0}, {1000, 1000}}};
        return p;
    }();
    return paths;
}

struct SyntheticJob {
    SlicerConfiguration range;
    Slicer job;

    // idle: every tool but T0 also rests on every fourth band of 25 layers in every
    // instance, so whole layers need its tower
    SyntheticJob(int instances, int layers, int tools, bool idle)
    {
        auto* mesh = new SlicerProjectMesh();
        job.meshes.push_back(mesh);
        job.slices.resize(size_t(instances));
        for (int g = 0; g < instances; ++g) {
            auto* instance = new SlicerProjectInstance();
            instance->configurations.push_back(&range);
            mesh->instances.push_back(instance);
            for (int k = 0; k < layers; ++k) {
                SliceLayer* s = job.makeSlice();
                s->configuration = &range;
                TravelOrderPath island;
                island.paths = somePaths().paths;
                s->islands.insets.push_back(island);
                for (int t = 0; t < tools; ++t) {
                    // tool t ends at a layer of its own per instance, and skips every
                    // third layer below it
                    const int last = layers - 1 - (g * 7 + t * 131) % (layers / 2 + 1);
                    if (k > last || (k + g + t) % 3 == 0 || (idle && t > 0 && k / 25 % 4 == 3))
                        continue;
                    auto* item = new TravelOrderItem();
                    item->parent = &s->travelOrder;
                    item->node.infillPath = &somePaths();
                    auto* e = new GCodeExtruder();
                    e->tool = "T" + std::to_string(t);
                    item->node.extruders.infillExtruder = e;
                    item->usedTools.push_back(e->tool);
                    s->travelOrder.children.push_back(item);
                }
                job.slices[size_t(g)].push_back(s);
            }
        }
    }
};

void BM_Propagate(benchmark::State& state)
{
    const int instances = int(state.range(0));
    const int layers = int(state.range(1));
    const int tools = int(state.range(2));
    const bool idle = state.range(3) != 0;
    SyntheticJob synthetic(instances, layers, tools, idle);
    NullBuffer null;
    std::streambuf* saved = std::cout.rdbuf(&null);
    size_t entries = 0;
    for (auto _ : state) {
        null.lines = 0;
        PropagateWipeTowersAccrossLayers(synthetic.job);
        entries = 0;
        for (const SliceTable& table : synthetic.job.slices)
            for (const SliceLayer* s : table)
                entries += s->forcedWipeTowers.size();
    }
    std::cout.rdbuf(saved);
    state.counters["entries"] = double(entries);
    state.counters["lines"] = double(null.lines);
    state.counters["slices"] =
        benchmark::Counter(double(instances) * layers, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_Propagate)
    ->ArgNames({"instances", "layers", "tools", "idle"})
    ->Args({16, 1000, 4, 0})
    ->Args({32, 1000, 4, 0})
    ->Args({64, 1000, 4, 0})
    ->Args({64, 250, 4, 0})
    ->Args({64, 500, 4, 0})
    ->Args({64, 1000, 2, 0})
    ->Args({64, 1000, 8, 0})
    ->Unit(benchmark::kMillisecond);

// Idle bands: the filter of every turn keeps one record per instance and idle tool, and
// each is written as a line, so these grow with instances squared.
BENCHMARK(BM_Propagate)
    ->ArgNames({"instances", "layers", "tools", "idle"})
    ->Args({16, 1000, 4, 1})
    ->Args({32, 1000, 4, 1})
    ->Args({64, 1000, 4, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
