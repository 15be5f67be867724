// The support displays of a plate under Xvfb: the corpus bunny (about 69,000 facets, in
// millimetres, lying as stored) and 15 instances of it, each with its generated support grid.
// Measured: the support-surface build, the pillar build, the exit-pillar build, the grid
// following a move, and the pillars switched on under 1,000 painted faces. Each should grow
// with the faces and pillars only: one pass over them, no name search per pillar, no mesh
// copy when nothing moved. Needs a display (QT_QPA_PLATFORM=xcb).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <Ogre.h>

#include <QStringList>

#include "BenchBunny.h"
#include "app/SlicerMain.h"
#include "dialogs/MeshInstanceSupport.h"
#include "slicing/supports/FaceSupports.h"
#include "support/GuiTestEnv.h"
#include "support/ViewerTestTools.h"
#include "viewer/OgreViewer.h"
#include "viewer/PolygonRayCaster.h"

namespace {

namespace fs = std::filesystem;

struct World {
    SlicerMain* window = nullptr;
    std::string bunny;  // millimetres
};
World world;

// A fresh plate with `count` bunnies side by side, every support grid generated; the log
// goes to `log` while the plate lives.
struct Plate {
    explicit Plate(int count)
    {
        saved = std::cout.rdbuf(log.rdbuf());
        world.window->ProjectNew();
        viewer = world.window->currentViewer();
        QStringList files;
        for (int i = 0; i < count; ++i)
            files << QString::fromStdString(world.bunny);
        std::vector<Ogre::ManualObject*> objects;
        std::vector<Ogre::SceneNode*> nodes;
        std::vector<OgreViewer::InstanceKey> keys;
        OgreViewer::Fixes<QString> fileFixes, sha1Fixes;
        OgreViewer::Fixes<qulonglong> sizeFixes;
        viewer->importFiles(files, {}, {}, objects, nodes, keys, true, fileFixes, sha1Fixes, sizeFixes, true,
                            nullptr);
        for (ProjectMeshEntry& entry : viewer->meshList.entries)
            for (MeshInstanceSupport* support : entry.supports)
                if (support != nullptr) {
                    support->generateFacesSupports(true);
                    if (support->cGrid != nullptr)
                        supports.push_back(support);
                }
        log.str({});
    }
    ~Plate()
    {
        viewer->modified = false;
        delete viewer;
        std::cout.rdbuf(saved);
    }
    size_t faces() const
    {
        size_t n = 0;
        for (const MeshInstanceSupport* support : supports)
            n += support->cGrid->facesNeedingSupport.count();
        return n;
    }
    size_t pillars() const
    {
        size_t n = 0;
        for (const MeshInstanceSupport* support : supports)
            for (const auto& row : support->cGrid->grid)
                for (const SupportGridCell& cell : row)
                    n += cell.pillars.size();
        return n;
    }

    std::ostringstream log;
    std::streambuf* saved = nullptr;
    OgreViewer* viewer = nullptr;
    std::vector<MeshInstanceSupport*> supports;
};

bool ready(benchmark::State& state, const Plate& plate)
{
    if (plate.viewer == nullptr || plate.supports.empty()) {
        state.SkipWithError("no plate or no support grid (is the corpus bunny there?)");
        return false;
    }
    return true;
}

void BM_SupportSurfaceBuild(benchmark::State& state)
{
    Plate plate(int(state.range(0)));
    if (!ready(state, plate))
        return;
    for (auto _ : state)
        for (MeshInstanceSupport* support : plate.supports)
            support->buildSupportSurfaceDisplay("BaseWhite");
    state.counters["faces"] = double(plate.faces());
    state.counters["faces/s"] = benchmark::Counter(double(plate.faces()), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PillarBuild(benchmark::State& state)
{
    Plate plate(int(state.range(0)));
    if (!ready(state, plate))
        return;
    const auto pickMap = std::make_shared<PillarPickMap>();
    for (auto _ : state)
        for (MeshInstanceSupport* support : plate.supports)
            support->buildPillarDisplay("BaseWhite", true, "BaseWhite", true, pickMap);
    state.counters["pillars"] = double(plate.pillars());
    state.counters["pillars/s"] =
        benchmark::Counter(double(plate.pillars()), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ExitPillarBuild(benchmark::State& state)
{
    Plate plate(int(state.range(0)));
    if (!ready(state, plate))
        return;
    for (auto _ : state)
        for (MeshInstanceSupport* support : plate.supports)
            support->showPillarsOnExit(plate.viewer, true, true, "BaseWhite", "BaseWhite");
    state.counters["pillars/s"] =
        benchmark::Counter(double(plate.pillars()), benchmark::Counter::kIsIterationInvariantRate);
}

// A step along X, then the grid moved after it; the second call of each pair finds nothing
// moved and must cost next to nothing.
void BM_GridAfterMove(benchmark::State& state)
{
    Plate plate(int(state.range(0)));
    if (!ready(state, plate))
        return;
    const Ogre::Vector3 step(state.range(1) != 0 ? 1.0f : 0.0f, 0, 0);
    for (auto _ : state)
        for (MeshInstanceSupport* support : plate.supports) {
            support->node->translate(step);
            support->updateGridPosition();
        }
    state.counters["faces/s"] = benchmark::Counter(double(plate.faces()), benchmark::Counter::kIsIterationInvariantRate);
}

// 1,000 painted triangles of one bunny's support surface switch on the pillars under them.
void BM_PaintedFaces(benchmark::State& state)
{
    Plate plate(1);
    if (!ready(state, plate))
        return;
    MeshInstanceSupport* support = plate.supports[0];
    support->buildSupportSurfaceDisplay("BaseWhite");
    PolygonRayCaster* caster = plate.viewer->supportPaintRayCaster;
    const size_t triangles = support->supportSurfaceFaces.size();
    if (caster == nullptr || triangles == 0) {
        state.SkipWithError("no support surface to paint");
        return;
    }
    std::unique_ptr<PickDisplay>& display = caster->displays[support->supportSurface];
    if (!display)
        display = std::make_unique<PickDisplay>();
    const size_t painted = size_t(state.range(0));
    for (size_t k = 0; k < painted; ++k) {
        const uint32_t t = uint32_t((k * 7919) % triangles);
        display->pickedIndexes.push_back({{3 * t, t}, {3 * t + 1, t}, {3 * t + 2, t}});
    }
    for (auto _ : state) {
        support->enablePillarsUnderPaintedFaces(caster);
        state.PauseTiming();
        support->clearPillars();
        state.ResumeTiming();
    }
    state.counters["faces/s"] = benchmark::Counter(double(painted), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

// bunnies on the plate
BENCHMARK(BM_SupportSurfaceBuild)->Arg(1)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PillarBuild)->Arg(1)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExitPillarBuild)->Arg(1)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime();
// bunnies, moved (0: nothing moved)
BENCHMARK(BM_GridAfterMove)->Args({1, 1})->Args({15, 1})->Args({15, 0})->Unit(benchmark::kMillisecond)->UseRealTime();
// painted faces
BENCHMARK(BM_PaintedFaces)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    int status = 0;
    std::string scratch;
    {
        GuiTestEnv env("support-display-bench");
        scratch = env.root;
        MeshModel bunny;
        if (!bench::readBunny(bunny, STL_MODELS_DIR)) {
            std::cerr << "missing objects/bunny.bin.stl\n";
            return 1;
        }
        world.bunny = env.work + "/bunny-mm.stl";
        bunny.toSTL(world.bunny.c_str(), "bunny", uint32_t(bunny.triangles.size()), 1000.0, false);
        writeVersionOnlyDatabase(env.work + "/Core.db", "R1_1_0");
        SlicerMain window;
        window.resize(1000, 800);
        window.show();
        world.window = &window;
        window.ProjectNew();
        if (window.currentViewer() == nullptr) {
            std::cerr << "no viewer: is a display there (xvfb-run)?\n";
            status = 1;
        } else {
            benchmark::RunSpecifiedBenchmarks();
        }
    }
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    benchmark::Shutdown();
    return status;
}
