// Move playback of a toolpath tab: one slice whose insets are a zigzag of n write moves,
// played from the first move to the last, one timer tick per move (the tick's slot called
// directly, so no interval is waited). Counter: moves per second (items_per_second); it
// must not fall as n grows, the playback being linear in the moves. The frames a tick asks
// for are not drawn while the moves run (every render target off auto-update): drawing
// frame k costs k pieces on the GPU whatever the playback does, and llvmpipe's frame time
// would hide the playback's own.
// A GUI bench: run it under xvfb-run -a.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <Ogre.h>

#include "app/SlicerMain.h"
#include "bench/PlateWindowBench.h"
#include "slicing/SliceLayer.h"
#include "slicing/Slicer.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/travel/PrintPhase.h"
#include "slicing/travel/TravelOrderItem.h"
#include "support/GuiTestEnv.h"
#include "toolpath/OgrePathViewer.h"
#include "viewer/OgreCommon.h"
#include "viewer/OgreViewer.h"
#include "viewer/QOgreWidget.h"

namespace {

SlicerMain* window = nullptr;

// One instance, one slice: a Sequential Layer root over an "Insets" item whose one tour
// zigzags over `moves` write steps of 0.1 mm.
std::shared_ptr<Slicer> zigzagJob(int64_t moves)
{
    auto job = std::make_shared<Slicer>();
    auto* mesh = new SlicerProjectMesh;
    job->meshes.push_back(mesh);
    auto* instance = new SlicerProjectInstance;
    instance->owner = mesh;
    mesh->instances.push_back(instance);
    job->raftSlices.emplace_back();
    job->slices.emplace_back();
    auto* slice = new SliceLayer;
    slice->zHeight = 0.2;
    slice->accZHeight = 0.2;
    TravelOrderItem& root = slice->travelOrder.root();
    root.name = "Sequential Layer";
    root.node.type = TravelOrderItemSequentialLayer;
    auto* insets = new TravelOrderItem;
    insets->parent = &root;
    insets->name = "Insets";
    insets->node.type = TravelOrderItemInset;
    root.children.push_back(insets);
    insets->node.insetTours = std::make_unique<TourList>(1);
    TravelTSP& tour = insets->node.insetTours->front();
    const size_t points = size_t(moves) + 1;
    ClipperLib::Path zigzag;
    for (size_t k = 0; k < points; ++k) {
        const int64_t column = int64_t(k / 2) % 1000, row = int64_t(k / 2000);
        zigzag.push_back({column * 100, row * 100 + int64_t(k % 2) * 50});  // micrometres
        tour.order.push_back(int32_t(k));
    }
    tour.points = zigzag;
    tour.stepKinds.resize(points);
    for (size_t k = 0; k + 1 < points; ++k)
        tour.stepKinds[k] = true;
    tour.retractions = std::make_unique<TravelBits>(points);
    auto* extruder = new GCodeExtruder;
    extruder->tool = "T0";
    insets->node.extruders.perimetersExtruder = new ExtruderList{extruder};
    job->slices.back().push_back(slice);
    return job;
}

void BM_MovePlayback(benchmark::State& state)
{
    if (window == nullptr || window->ogreCommon == nullptr) {
        state.SkipWithError("no OGRE set-up");
        return;
    }
    const int64_t moves = state.range(0);
    const std::string none;
    auto* preview = new OgrePathViewer(zigzagJob(moves), none, none, none, none, none, none, none, none, none, none,
                                       none, none, none, none, none, none, none, window->ogreCommon,
                                       "OgrePathViewer_playback" + std::to_string(moves), nullptr, window);
    preview->sliceStart = 0;
    preview->maximumSlices = 1;
    int64_t reached = 0;
    // the root's two windows: the plate's and the preview's
    std::vector<Ogre::RenderTarget*> drawn;
    for (QOgreWidget* view : {window->currentViewer()->ogreWidget, preview->ogreWidget})
        if (view != nullptr && view->getRenderWindow()->isAutoUpdated()) {
            view->getRenderWindow()->setAutoUpdated(false);
            drawn.push_back(view->getRenderWindow());
        }
    for (auto _ : state) {
        preview->playbackLimit = 1;  // as Play Moves starts
        preview->updateToolpath(false);
        for (int64_t k = 1; k < moves; ++k)
            preview->updatePlaySliceTimer();
        reached = preview->pieceCounter;
    }
    for (Ogre::RenderTarget* target : drawn)
        target->setAutoUpdated(true);
    state.counters["lastPiece"] = double(reached);  // moves: the whole zigzag was played
    state.SetItemsProcessed(state.iterations() * moves);
    state.SetComplexityN(moves);
    delete preview;
}
BENCHMARK(BM_MovePlayback)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ensureGuiApp();
    int status = 0;
    {
        GuiTestEnv env("move-playback-bench");
        writeVersionOnlyDatabase(env.work + "/Core.db", "R1_1_0");
        status = bench::runOnPlateWindow(window);
    }
    benchmark::Shutdown();
    return status;
}
