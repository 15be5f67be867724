// The quick job assembly alone: one entry's records into a configuration per instance, for
// 20 meshes of 1 to 5 instances (the cost should grow linearly with the instances), then
// freed as the next build frees them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "slicing/QuickJobAssembly.h"
#include "slicing/SlicerProject.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/infill/InfillFactory.h"
#include "slicing/travel/TravelOrderConfiguration.h"

namespace {

// Only the density varies between the patterns; the other two generator arguments are the same for
// each.
PatternPrototype lines(double density) {
    return PatternPrototype::of(InfillKindParallelLine,
                                InfillFactory::generateParallelLine(400.0, density, 45.0));
}

// A full form: skirt, brim, raft, supports with their six patterns, advanced infill, towers,
// and the quick dialog's 19 print phases, each with twelve ring extruders.
QuickEntryRecords fullEntry() {
    QuickEntryRecords e;
    e.infill = {InfillKindGridLine, 20.0, 400.0, true, 15};
    e.top = {InfillKindZigZag, 100.0, 400.0, true, 15};
    e.bottom = {InfillKindZigZag, 100.0, 400.0, true, 15};
    e.advancedInfill.on = true;
    for (int k = 0; k < 4; ++k) {
        // Densities run 10, 20, 30 and 40, and each pattern gets one extruder, so the two lists
        // stay equally long.
        e.advancedInfill.infills.push_back(lines(10.0 + 10.0 * k));
        e.advancedInfill.extruders.emplace_back();
    }
    e.skirt.emplace();
    e.brim.emplace();
    // emplace returns a reference to the record inside the optional, so the patterns set below
    // land in `e` itself.
    RaftRecord& raft = e.raft.emplace();
    raft.thin = lines(100.0);
    raft.thick = lines(50.0);
    e.support.values.GenerateSupports = true;
    // The pointers lead to members of `e`, so each assignment fills the entry in place.
    for (PatternPrototype* p :
         {&e.support.bedPillars, &e.support.objectPillars, &e.support.bedTop, &e.support.objectTop,
          &e.support.bedBottom, &e.support.objectBottom})
        *p = lines(20.0);
    for (int t = 0; t < 2; ++t) {
        // The reference is used only within this pass, because the next emplace_back may move the
        // towers.
        TowerRecord& tower = e.towers.emplace_back();
        tower.extruder.emplace();
        tower.infill = lines(100.0);
    }
    e.sections.values.platerTemperature = 60.0;
    e.sections.values.fanSpeed = 255;
    auto tree = std::make_shared<TravelOrderConfiguration>("Main");
    for (const char* phase :
         {"Raft Insets", "Raft Thick Infills", "Raft Thin Infills", "Raft Infills", "Skirt Insets",
          "Brim Insets", "Supports Bed Insets", "Supports Bed Infills",
          "Supports Bed Bottom Infills", "Supports Bed Top Infills", "Supports Object Insets",
          "Supports Object Infills", "Supports Object Bottom Infills",
          "Supports Object Top Infills", "Insets", "Infills", "Top/Bottom", "Bottom", "Top"}) {
        // Each phase gets one infill extruder and twelve ring extruders, which makes 19 * 13 = 247
        // in the whole tree.
        auto* node = tree->addChild(new TravelOrderConfiguration(phase));
        node->extruders.infillExtruder = new GCodeExtruder();
        node->extruders.perimetersExtruder = new ExtruderList();
        for (int level = 0; level < 12; ++level)
            node->extruders.perimetersExtruder->push_back(new GCodeExtruder());
    }
    e.scheduling.prebuilt = tree;
    return e;
}

void BM_QuickJobBuild(benchmark::State& state) {
    const int instances = static_cast<int>(state.range(0));
    // Built once outside the loop and const, so the passes time the assembly alone and start from
    // the same records.
    const QuickEntryRecords entry = fullEntry();
    SlicerProject project;
    for (int m = 0; m < 20; ++m) {
        auto* mesh = new SlicerProjectMesh();
        // With 20 meshes, the project holds 20 instances at argument 1 and 100 at argument 5.
        for (int i = 0; i < instances; ++i) mesh->instances.push_back(new SlicerProjectInstance());
        project.meshes.push_back(mesh);
    }
    for (auto _ : state) {
        // Each pass builds into the same project, so from the second pass on the time includes
        // replacing the previous configurations.
        BuildQuickProject(project, entry);
        benchmark::DoNotOptimize(project.configurations.data());
    }
    // N is the total number of instances, not the number per mesh.
    state.SetComplexityN(20 * instances);
    // Must be read before the release below.
    state.counters["configurations"] = double(project.configurations.size());
    // No further build follows to free the last configurations, so they are released here, before
    // the meshes are deleted.
    project.releaseConfigurations();
    for (SlicerProjectMesh* mesh : project.meshes) delete mesh;
}

}  // namespace

// Arguments 1 to 5 give N = 20, 40, 60, 80 and 100 for the linear fit.
BENCHMARK(BM_QuickJobBuild)
    ->DenseRange(1, 5)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
