// Mesh tree work of a plate under Xvfb: "Duplicate Many" of one instance (each copy placed in
// the free room of a 1 m bed nearest to the instance, tested against every object of the
// plate) and selecting one member of a group of N instances (the synchronisation selects the
// whole group and rebuilds the scene selection). Needs a display (QT_QPA_PLATFORM=xcb).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <Ogre.h>

#include <QSignalBlocker>
#include <QStringList>
#include <QTreeWidget>

#include "PlateWindowBench.h"
#include "app/SlicerMain.h"
#include "support/GuiTestEnv.h"
#include "support/ViewerTestTools.h"
#include "ui_viewerMainWindow.h"
#include "viewer/OgreViewer.h"

namespace {

namespace fs = std::filesystem;

// Benchmark functions receive only their State, so main passes the window and the cube's path
// through this global. The pointers are good only while main's inner block runs.
struct World {
    GuiTestEnv* env = nullptr;
    SlicerMain* window = nullptr;
    std::string cube;
};
World world;

// A fresh plate (a new tab) holding `count` instances of the cube, not arranged.
OgreViewer* plateWith(int count, std::vector<Ogre::ManualObject*>& objects) {
    world.window->ProjectNew();
    OgreViewer* viewer = world.window->currentViewer();
    // The same path is listed count times, so one import call creates all the instances.
    QStringList files;
    for (int i = 0; i < count; ++i) files << QString::fromStdString(world.cube);
    std::vector<Ogre::SceneNode*> nodes;
    std::vector<OgreViewer::InstanceKey> keys;
    OgreViewer::Fixes<QString> fileFixes, sha1Fixes;
    OgreViewer::Fixes<qulonglong> sizeFixes;
    viewer->importFiles(files, {}, {}, objects, nodes, keys, false, fileFixes, sha1Fixes, sizeFixes,
                        true, nullptr);
    return viewer;
}

// The viewer is gone after this call, so both benchmarks check their results before it.
void closePlate(OgreViewer* viewer) {
    viewer->modified = false;
    delete viewer;
}

void BM_DuplicateMany(benchmark::State& state) {
    const int copies = int(state.range(0));
    std::ostringstream log;
    std::streambuf* saved = std::cout.rdbuf(log.rdbuf());
    for (auto _ : state) {
        // Building and closing the plate stay outside the timing; only the duplication is
        // measured.
        state.PauseTiming();
        std::vector<Ogre::ManualObject*> objects;
        OgreViewer* viewer = plateWith(1, objects);
        Ogre::SceneNode* node = objects.at(0)->getParentSceneNode();
        viewer->bed.volumeX = viewer->bed.volumeY = 1000.0;  // mm: room for every copy
        state.ResumeTiming();
        viewer->onDuplicateHelper(node, copies, nullptr);
        state.PauseTiming();
        // The source instance counts too: 50 copies must leave 51 instances.
        if (viewer->meshList.entries.at(0).instances.size() != size_t(copies) + 1)
            state.SkipWithError("the copies are missing");
        closePlate(viewer);
        log.str({});
        state.ResumeTiming();
    }
    std::cout.rdbuf(saved);
    // The counter is scaled by the iterations and divided by the time: 50 copies taking 0.5 s per
    // iteration read as 100 copies/s.
    state.counters["copies/s"] =
        benchmark::Counter(double(copies), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SelectGroupMember(benchmark::State& state) {
    const int members = int(state.range(0));
    std::ostringstream log;
    std::streambuf* saved = std::cout.rdbuf(log.rdbuf());
    std::vector<Ogre::ManualObject*> objects;
    OgreViewer* viewer = plateWith(members, objects);
    QTreeWidget* tree = viewer->ui->treeWidget;
    {
        // With the tree's signals blocked, marking N items does not run the synchronisation N
        // times during the set-up.
        const QSignalBlocker blocker(tree);
        for (Ogre::ManualObject* object : objects)
            viewer->objectTreeItems.at(object)->setSelected(true);
    }
    viewer->onGroup();
    QTreeWidgetItem* member = viewer->objectTreeItems.at(objects[size_t(members) / 2]);
    for (auto _ : state) {
        state.PauseTiming();
        {
            const QSignalBlocker blocker(tree);
            tree->clearSelection();
        }
        // The blocked signal hid the cleared tree from the viewer, so its own selection is reset
        // by a direct call. Otherwise the next timed step would not start from an empty selection.
        viewer->meshChangeSelectedItemsCleanup();
        state.ResumeTiming();
        member->setSelected(true);  // the synchronisation runs from the tree's signal
        state.PauseTiming();
        // The single selected node is counted apart from the list: for 100 members, 99 in the list
        // plus that node passes.
        size_t selected = viewer->selectionList.size() + (viewer->selectedNode != nullptr);
        if (selected != size_t(members)) state.SkipWithError("the group was not selected whole");
        state.ResumeTiming();
    }
    closePlate(viewer);
    std::cout.rdbuf(saved);
    state.counters["members/s"] =
        benchmark::Counter(double(members), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

// The count is fixed at two because each iteration also builds a plate untimed; left to itself,
// the library would repeat until enough measured time had passed.
BENCHMARK(BM_DuplicateMany)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_SelectGroupMember)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
    // Initialize removes the flags it knows from argv, so whatever remains is reported and ends
    // the run before any window or scratch directory is made.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    int status = 0;
    std::string scratch;
    {
        GuiTestEnv env("groups-bench");
        // The path is copied out because env ends with this block, while the directory is removed
        // after it.
        scratch = env.root;
        world.env = &env;
        world.cube = env.work + "/cube.stl";
        // Both files are written before the window runs, as the plates import the cube by this
        // path.
        writeCubeStl(world.cube, 10.0f);
        writeVersionOnlyDatabase(env.work + "/Core.db", "R1_1_0");
        status = bench::runOnPlateWindow(world.window);
    }
    std::error_code ignored;
    // The error_code overload does not throw on a failed removal, so the benchmark's status is
    // still returned.
    fs::remove_all(scratch, ignored);
    benchmark::Shutdown();
    return status;
}
