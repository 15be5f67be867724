// Move playback of a toolpath tab: one slice whose insets are a zigzag of n write moves,
// played from the first move to the last, one timer tick per move (the tick's slot called
// directly, so no interval is waited). Counter: moves per second (items_per_second); it
// must not fall as n grows, the playback being linear in the moves. The frames a tick asks
// for are not drawn while the moves run (every render target off auto-update): drawing
// frame k costs k pieces on the GPU whatever the playback does, and llvmpipe's frame time
// would hide the playback's own.
// BM_MovePlaybackTowers: the same moves over ten slices, each with a forced wipe tower of
// two outlines and a line before its insets, as a multi-tool job prints them; a build
// stopped before a tower reports the tower's paths too.
// A GUI bench: run it under xvfb-run -a.
#include <cstdio>
#include <limits>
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
#include "slicing/travel/ExtruderSelection.h"
#include "slicing/travel/PrintPhase.h"
#include "slicing/travel/TravelOrderItem.h"
#include "slicing/travel/TravelOrderPath.h"
#include "slicing/travel/WipeTowerItem.h"
#include "support/GuiTestEnv.h"
#include "toolpath/OgrePathViewer.h"
#include "viewer/OgreCommon.h"
#include "viewer/OgreViewer.h"
#include "viewer/QOgreWidget.h"

namespace {

SlicerMain* window = nullptr;

// A tour over `points` printing every step.
void printedTour(TravelTSP& tour, const ClipperLib::Path& points)
{
    tour.points = points;
    tour.order.clear();
    for (size_t k = 0; k < points.size(); ++k)
        tour.order.push_back(int32_t(k));
    tour.stepKinds.resize(points.size());
    for (size_t k = 0; k + 1 < points.size(); ++k)
        tour.stepKinds[k] = true;
    tour.retractions = std::make_unique<TravelBits>(points.size());
}

// A tower of two square outlines and a line at x0 (micrometres), in tool T0.
WipeTowerItem* tower(int64_t x0)
{
    auto* t = new WipeTowerItem;
    t->towerSelection = std::make_unique<ExtruderSelection>();
    t->towerSelection->perimetersExtruder = new ExtruderList;
    t->towerInsetTours = std::make_unique<TourList>(2);
    for (int64_t level = 0; level < 2; ++level) {
        auto* extruder = new GCodeExtruder;
        extruder->tool = "T0";
        t->towerSelection->perimetersExtruder->push_back(extruder);
        const int64_t d = 100 * level;
        TravelTSP& outline = (*t->towerInsetTours)[size_t(level)];
        printedTour(outline,
                    {{x0 + d, d}, {x0 + 1000 - d, d}, {x0 + 1000 - d, 1000 - d}, {x0 + d, 1000 - d}, {x0 + d, d}});
        outline.extruderSelection = t->towerSelection.get();
        outline.insetLevel = uint32_t(level);
    }
    t->towerSelection->infillExtruder = new GCodeExtruder;
    t->towerSelection->infillExtruder->tool = "T0";
    t->towerInfillTour = std::make_unique<TravelTSP>();
    printedTour(*t->towerInfillTour, {{x0 + 300, 500}, {x0 + 700, 500}});
    t->towerInfillTour->extruderSelection = t->towerSelection.get();
    return t;
}

// One instance, `slices` slices: a Sequential Layer root over an "Insets" item whose one
// tour zigzags over its share of `moves` write steps of 0.1 mm, with a forced tower in the
// insets' record when `towers`.
std::shared_ptr<Slicer> zigzagJob(int64_t moves, int64_t slices = 1, bool towers = false)
{
    auto job = std::make_shared<Slicer>();
    auto* mesh = new SlicerProjectMesh;
    job->meshes.push_back(mesh);
    auto* instance = new SlicerProjectInstance;
    instance->owner = mesh;
    mesh->instances.push_back(instance);
    job->raftSlices.emplace_back();
    job->slices.emplace_back();
    for (int64_t s = 0; s < slices; ++s) {
        SliceLayer* slice = job->makeSlice();
        slice->zHeight = 0.2;
        slice->accZHeight = 0.2 * double(s + 1);
        TravelOrderItem& root = slice->travelOrder.root();
        root.name = "Sequential Layer";
        root.node.type = TravelOrderItemSequentialLayer;
        auto* insets = new TravelOrderItem;
        insets->parent = &root;
        insets->name = "Insets";
        insets->node.type = TravelOrderItemInset;
        root.children.push_back(insets);
        insets->node.insetTours = std::make_unique<TourList>(1);
        const int64_t share = moves / slices + (s < moves % slices ? 1 : 0);
        ClipperLib::Path zigzag;
        for (int64_t k = 0; k <= share; ++k) {
            const int64_t column = (k / 2) % 1000, row = k / 2000;
            zigzag.push_back({column * 100, row * 100 + (k % 2) * 50});  // micrometres
        }
        printedTour(insets->node.insetTours->front(), zigzag);
        auto* extruder = new GCodeExtruder;
        extruder->tool = "T0";
        insets->node.extruders.perimetersExtruder = new ExtruderList{extruder};
        if (towers)
            (*insets->node.makeMergedInsets(1))[0].appendForcedWipeTower(tower(150000));
        job->slices.back().push_back(slice);
    }
    return job;
}

// Plays a preview of `job` from its first piece to its last, one tick per piece.
void playAll(benchmark::State& state, const std::shared_ptr<Slicer>& job, int64_t slices, const std::string& name)
{
    if (window == nullptr || window->ogreCommon == nullptr) {
        state.SkipWithError("no OGRE set-up");
        return;
    }
    const std::string none;
    auto* preview = new OgrePathViewer(job, none, none, none, none, none, none, none, none, none, none,
                                       none, none, none, none, none, none, none, window->ogreCommon,
                                       name, nullptr, window);
    preview->sliceStart = 0;
    preview->maximumSlices = slices;
    int64_t pieces = 0;
    // the root's two windows: the plate's and the preview's
    std::vector<Ogre::RenderTarget*> drawn;
    for (QOgreWidget* view : {window->currentViewer()->ogreWidget, preview->ogreWidget})
        if (view != nullptr && view->getRenderWindow()->isAutoUpdated()) {
            view->getRenderWindow()->setAutoUpdated(false);
            drawn.push_back(view->getRenderWindow());
        }
    // the pieces of the whole range: a build without a limit counts none
    preview->playbackLimit = std::numeric_limits<int64_t>::max();
    preview->updateToolpath(false);
    const int64_t total = preview->pieceCounter;
    int64_t reached = 0;
    for (auto _ : state) {
        preview->playbackLimit = 1;  // as Play Moves starts
        preview->updateToolpath(false);
        for (int64_t k = 1; k < total; ++k)
            preview->updatePlaySliceTimer();
        reached = preview->pieceCounter;
        pieces = total;
    }
    for (Ogre::RenderTarget* target : drawn)
        target->setAutoUpdated(true);
    state.counters["lastPiece"] = double(reached);  // the whole range was played
    state.counters["pieces"] = double(pieces);
    state.SetItemsProcessed(state.iterations() * pieces);
    state.SetComplexityN(pieces);
    delete preview;
}

void BM_MovePlayback(benchmark::State& state)
{
    const int64_t moves = state.range(0);
    playAll(state, zigzagJob(moves), 1, "OgrePathViewer_playback" + std::to_string(moves));
}
BENCHMARK(BM_MovePlayback)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);

void BM_MovePlaybackTowers(benchmark::State& state)
{
    const int64_t moves = state.range(0);
    playAll(state, zigzagJob(moves, 10, true), 10, "OgrePathViewer_playbackTowers" + std::to_string(moves));
}
BENCHMARK(BM_MovePlaybackTowers)
    ->Arg(3000)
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
