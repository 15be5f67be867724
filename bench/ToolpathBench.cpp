// The toolpath build of one preview on a sliced tile of bunnies (the quick job of
// bench_SliceJob's defaults; 15 copies: about 1.04 M facets, 771 slices), sliced once:
// updateToolpath(false) for 1, 20, 100 and all slices as lines, 1 and 20 as solid layers,
// and one move-playback tick late in a middle slice. Counters: pieces (vertices per piece
// kind), the write pieces of infill and of insets apart, vertices, vertex MB, peak memory.
// A GUI bench: run it under xvfb-run -a.
// BENCH_TOOLPATH_TILES sets the copies (default 15).
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <set>
#include <string>

#include <benchmark/benchmark.h>

#include <Ogre.h>

#include "app/SlicerMain.h"
#include "bench/BenchMeshes.h"
#include "bench/PlateWindowBench.h"
#include "slicing/QuickSlicer.h"
#include "slicing/SliceLayer.h"
#include "slicing/travel/TravelOrderItem.h"
#include "support/GuiTestEnv.h"
#include "support/TestPaths.h"
#include "tests/integration/QuickJobLauncher.h"
#include "toolpath/OgrePathViewer.h"
#include "toolpath/ToolpathItems.h"
#include "viewer/OgreCommon.h"

namespace {

struct World {
    SlicerMain* window = nullptr;
    std::shared_ptr<QuickSlicer> job;
    OgrePathViewer* preview = nullptr;
    std::set<std::string> infillFeatures;  // names of the print-order items that draw infill
};
World world;

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

struct Drawn {
    size_t vertices = 0;
    size_t bytes = 0;
    size_t infillWriteVertices = 0;
    size_t insetWriteVertices = 0;
};

size_t vertexCount(const Ogre::ManualObject* object)
{
    size_t count = 0;
    for (Ogre::ManualObject::ManualObjectSection* section : object->getSections())
        if (const Ogre::VertexData* data = section->getRenderOperation()->vertexData)
            count += data->vertexCount;
    return count;
}

// What the last build put into its objects.
Drawn drawn(const OgrePathViewer& preview)
{
    Drawn d;
    for (const Ogre::ManualObject* object : preview.pathManualObjects)
        for (Ogre::ManualObject::ManualObjectSection* section : object->getSections()) {
            const Ogre::VertexData* data = section->getRenderOperation()->vertexData;
            if (data == nullptr)
                continue;
            d.vertices += data->vertexCount;
            d.bytes += data->vertexCount * data->vertexDeclaration->getVertexSize(0);
        }
    for (const auto& [feature, object] : preview.tubeObjects)
        if (object != nullptr)
            (world.infillFeatures.count(feature) != 0 ? d.infillWriteVertices : d.insetWriteVertices) +=
                vertexCount(object);
    return d;
}

// The items of `item`'s tree that draw infill, by name.
void collectInfillFeatures(const TravelOrderItem* item)
{
    if (item == nullptr)
        return;
    const TravelOrderNode& node = item->node;
    if (node.type == TravelOrderItemInfill || (node.type == TravelOrderItemMergePaths && !insetLike(node)))
        world.infillFeatures.insert(item->name);
    for (const TravelOrderItem* child : item->children)
        collectInfillFeatures(child);
}

bool sliceTile()
{
    const std::string bunny = std::string(STL_MODELS_DIR) + "/objects/bunny.bin.stl";
    const char* tiles = std::getenv("BENCH_TOOLPATH_TILES");
    static harness::QuickJobLauncher* launcher = nullptr;  // the result points into it
    harness::QuickJobSettings settings;
    settings.firstLayerHeight = 0.2;
    settings.infillDensity = 20.0;
    settings.topBottomLayers = 3;
    settings.skirtLoops = 1;
    settings.printOrder = true;
    launcher = new harness::QuickJobLauncher(settings);
    MeshModel* model = launcher->readMesh(bunny, 1e6);
    if (model == nullptr) {
        std::cerr << "bench_Toolpath: cannot read " << bunny << "\n";
        return false;
    }
    bench::tile(*model, tiles != nullptr ? std::atoi(tiles) : 15, true);
    double rotation[16];
    harness::yUpToZUp(rotation);
    launcher->addMesh(model, "tile", {{0.0, 0.0}}, rotation);
    QuickSlicer& job = launcher->launch();
    job.run(nullptr, nullptr, nullptr, nullptr, nullptr);
    world.job = std::shared_ptr<QuickSlicer>(launcher->job.release());
    for (const std::vector<SliceTable>* tables : {&world.job->raftSlices, &world.job->slices})
        for (const SliceTable& table : *tables)
            for (SliceLayer* slice : table)
                if (slice != nullptr)
                    collectInfillFeatures(&slice->travelOrder.root());
    return true;
}

void report(benchmark::State& state, const OgrePathViewer& preview)
{
    const Drawn d = drawn(preview);
    const size_t perPiece = preview.ToolpathMode == 3 ? 36 : 2;
    state.counters["pieces"] = double(d.vertices / perPiece);
    state.counters["infillWrites"] = double(d.infillWriteVertices / perPiece);
    state.counters["insetWrites"] = double(d.insetWriteVertices / perPiece);
    state.counters["vertices"] = double(d.vertices);
    state.counters["vertexMB"] = double(d.bytes) / 1e6;
    state.counters["peakMB"] = peakMegabytes();
    state.SetComplexityN(int64_t(preview.ToolpathMode == 3 ? d.vertices / 36 : d.vertices / 2));
}

// range(0): slices shown (0: all), range(1): 2 lines, 3 solid layers.
void BM_UpdateToolpath(benchmark::State& state)
{
    if (world.preview == nullptr) {
        state.SkipWithError("no preview");
        return;
    }
    OgrePathViewer& preview = *world.preview;
    preview.ToolpathMode = int32_t(state.range(1));
    preview.sliceStart = 0;
    preview.maximumSlices = state.range(0) == 0 ? preview.numberOfSlices : int(state.range(0));
    preview.playbackLimit = -1;
    for (auto _ : state)
        preview.updateToolpath(false);
    report(state, preview);
}
BENCHMARK(BM_UpdateToolpath)
    ->ArgsProduct({{1, 20, 100, 0}, {2}})
    ->ArgsProduct({{1, 20}, {3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);

// One move-playback tick late in the middle slice of a range of its lower half.
void BM_PlaybackTick(benchmark::State& state)
{
    if (world.preview == nullptr) {
        state.SkipWithError("no preview");
        return;
    }
    OgrePathViewer& preview = *world.preview;
    preview.ToolpathMode = 2;
    preview.sliceStart = preview.numberOfSlices / 2;
    preview.maximumSlices = preview.sliceStart + 1;
    preview.playbackLimit = -1;
    preview.updateToolpath(false);
    const int64_t pieces = preview.pieceCounter > 0 ? preview.pieceCounter : int64_t(drawn(preview).vertices / 2);
    for (auto _ : state) {
        state.PauseTiming();
        preview.playbackLimit = std::max<int64_t>(1, pieces * 9 / 10);
        state.ResumeTiming();
        preview.updateToolpath(false);
    }
    report(state, preview);
    preview.playbackLimit = -1;
}
BENCHMARK(BM_PlaybackTick)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ensureGuiApp();
    int status = 0;
    {
        GuiTestEnv env("toolpath-bench");
        writeVersionOnlyDatabase(env.work + "/Core.db", "R1_1_0");
        status = bench::runOnPlateWindow(world.window, [](SlicerMain& window) {
            if (window.ogreCommon == nullptr || !sliceTile())
                return;
            const std::string none;
            world.preview = new OgrePathViewer(world.job, none, none, none, none, none, none, none, none, none, none,
                                               none, none, none, none, none, none, none, window.ogreCommon,
                                               "OgrePathViewer_bench", nullptr, &window);
            // the window deletes the previews it lists before it shuts the root down
            window.previewViewers.append(world.preview);
        });
        if (status == 0 && world.preview == nullptr) {
            std::cerr << "bench_Toolpath: no OGRE set-up (a display? xvfb-run) or no mesh\n";
            status = 1;
        }
        world.preview = nullptr;
    }
    benchmark::Shutdown();
    return status;
}
