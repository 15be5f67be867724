// The arrangement of a plate under Xvfb: 200 bunny instances in rows, one bunny subdivided
// twice (16 times the facets), and the import placement of a 200th instance beside 199
// arranged ones. Reports seconds and the cores kept busy (process CPU time over wall time).
// Needs a display (QT_QPA_PLATFORM=xcb) and the corpus bunny.
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <Ogre.h>

#include <QStringList>

#include "PlateWindowBench.h"
#include "BenchMeshes.h"
#include "app/SlicerMain.h"
#include "geometry/MeshModel.h"
#include "support/GuiTestEnv.h"
#include "viewer/OgreViewer.h"
#include "viewer/tools/ArrangeDialog.h"

namespace {

namespace fs = std::filesystem;

struct World {
    SlicerMain* window = nullptr;
    std::string bunny;
};
World world;

double processSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double wallSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A fresh plate holding `count` bunny instances where the import puts them, not arranged.
OgreViewer* plateWith(int count, std::vector<Ogre::ManualObject*>& objects)
{
    world.window->ProjectNew();
    OgreViewer* viewer = world.window->currentViewer();
    QStringList files;
    for (int i = 0; i < count; ++i)
        files << QString::fromStdString(world.bunny);
    std::vector<Ogre::SceneNode*> nodes;
    std::vector<OgreViewer::InstanceKey> keys;
    OgreViewer::Fixes<QString> fileFixes, sha1Fixes;
    OgreViewer::Fixes<qulonglong> sizeFixes;
    viewer->importFiles(files, {}, {}, objects, nodes, keys, false, fileFixes, sha1Fixes, sizeFixes, true, nullptr);
    return viewer;
}

void closePlate(OgreViewer* viewer)
{
    viewer->modified = false;
    delete viewer;
}

// Times `run` per iteration with the cores it kept busy.
template <class Run>
void timed(benchmark::State& state, const Run& run)
{
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double c0 = processSeconds(), w0 = wallSeconds();
        run();
        cpu += processSeconds() - c0;
        wall += wallSeconds() - w0;
    }
    state.counters["cores"] = wall > 0 ? cpu / wall : 0;
}

void BM_ArrangeInstances(benchmark::State& state)
{
    std::ostringstream log;
    std::streambuf* saved = std::cout.rdbuf(log.rdbuf());
    std::vector<Ogre::ManualObject*> objects;
    OgreViewer* viewer = plateWith(int(state.range(0)), objects);
    if (state.range(1) > 0) {  // the one instance's mesh subdivided
        MeshModel* mesh = viewer->meshList.entries.at(0).mesh;
        for (int i = 0; i < state.range(1); ++i)
            bench::subdivide(*mesh);
    }
    state.counters["facets"] =
        double(viewer->meshList.entries.at(0).mesh->triangles.size()) * double(objects.size());
    timed(state, [&] {
        viewer->arrangeDialog->stripPackingFirstFitDecreasingHeight();
        log.str({});
    });
    closePlate(viewer);
    std::cout.rdbuf(saved);
}

void BM_ImportPlacement(benchmark::State& state)
{
    std::ostringstream log;
    std::streambuf* saved = std::cout.rdbuf(log.rdbuf());
    std::vector<Ogre::ManualObject*> objects;
    OgreViewer* viewer = plateWith(int(state.range(0)), objects);
    // the others in rows from a corner far from the origin; the last one goes in at the origin
    viewer->arrangeDialog->stripPackingFirstFitDecreasingHeight();
    Ogre::ManualObject* last = objects.back();
    Ogre::SceneNode* node = last->getParentSceneNode();
    timed(state, [&] {
        node->setPosition(Ogre::Vector3::ZERO);
        viewer->arrangeDialog->importFilesBasicArrange(node, last);
        log.str({});
    });
    closePlate(viewer);
    std::cout.rdbuf(saved);
}

}  // namespace

BENCHMARK(BM_ArrangeInstances)->Args({200, 0})->Args({1, 2})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportPlacement)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    int status = 0;
    std::string scratch;
    {
        GuiTestEnv env("arrange-bench");
        scratch = env.root;
        world.bunny = std::string(STL_MODELS_DIR) + "/objects/bunny.bin.stl";
        writeVersionOnlyDatabase(env.work + "/Core.db", "R1_1_0");
        if (!fs::exists(world.bunny)) {
            std::cerr << "no bunny at " << world.bunny << '\n';
            status = 1;
        } else {
            status = bench::runOnPlateWindow(world.window);
        }
    }
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    benchmark::Shutdown();
    return status;
}
