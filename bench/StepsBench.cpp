// A step move of the selection under Xvfb: 1,000 selected instances, and one selected group of
// 1,000 instances. Each instance records its command and refreshes the views' texts and the
// gizmos; nothing else may grow with the selection. Needs a display (QT_QPA_PLATFORM=xcb).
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
#include <QUndoStack>

#include "PlateWindowBench.h"
#include "app/SlicerMain.h"
#include "support/GuiTestEnv.h"
#include "support/ViewerTestTools.h"
#include "ui_viewerMainWindow.h"
#include "viewer/OgreViewer.h"

namespace {

namespace fs = std::filesystem;

struct World {
    SlicerMain* window = nullptr;
    std::string cube;
};
World world;

// A fresh plate with `count` cube instances, all selected, grouped when asked.
OgreViewer* selectedPlate(int count, bool grouped)
{
    world.window->ProjectNew();
    OgreViewer* viewer = world.window->currentViewer();
    QStringList files;
    for (int i = 0; i < count; ++i)
        files << QString::fromStdString(world.cube);
    std::vector<Ogre::ManualObject*> objects;
    std::vector<Ogre::SceneNode*> nodes;
    std::vector<OgreViewer::InstanceKey> keys;
    OgreViewer::Fixes<QString> fileFixes, sha1Fixes;
    OgreViewer::Fixes<qulonglong> sizeFixes;
    viewer->importFiles(files, {}, {}, objects, nodes, keys, false, fileFixes, sha1Fixes, sizeFixes, true, nullptr);
    QTreeWidget* tree = viewer->ui->treeWidget;
    {
        const QSignalBlocker blocker(tree);
        for (Ogre::ManualObject* object : objects)
            viewer->objectTreeItems.at(object)->setSelected(true);
    }
    if (grouped)
        viewer->onGroup();  // selects the new group
    else
        viewer->meshChangeSelectedItems();
    return viewer;
}

void BM_StepMove(benchmark::State& state)
{
    std::ostringstream log;
    std::streambuf* saved = std::cout.rdbuf(log.rdbuf());
    OgreViewer* viewer = selectedPlate(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        viewer->onXUpTranslate();
        state.PauseTiming();
        viewer->undoStack->clear();
        log.str({});
        state.ResumeTiming();
    }
    viewer->modified = false;
    delete viewer;
    std::cout.rdbuf(saved);
    state.counters["instances/s"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

// instances, grouped
BENCHMARK(BM_StepMove)->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    int status = 0;
    std::string scratch;
    {
        GuiTestEnv env("steps-bench");
        scratch = env.root;
        world.cube = env.work + "/cube.stl";
        writeCubeStl(world.cube, 10.0f);
        writeVersionOnlyDatabase(env.work + "/Core.db", "R1_1_0");
        status = bench::runOnPlateWindow(world.window);
    }
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    benchmark::Shutdown();
    return status;
}
