// The mesh properties window's "Check All" over ten instances of the corpus bunny
// subdivided twice (about 1.1 M facets), the first check (indexing the mesh) and a later
// one (measuring only); and the repair dialog's folder search over 10,000 files with two
// expected files, a few decoys of an expected size among them. Needs a display (run under
// Xvfb, QT_QPA_PLATFORM=xcb). Its files live in a scratch folder removed at the end.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <Ogre.h>

#include <QApplication>
#include <QTimer>

#include "PlateWindowBench.h"
#include "app/SlicerMain.h"
#include "bench/BenchBunny.h"
#include "bench/BenchMeshes.h"
#include "geometry/IndexModel.h"
#include "geometry/MeshModel.h"
#include "support/GuiTestEnv.h"
#include "support/ViewerTestTools.h"
#include "viewer/ImportFileErrorDialog.h"
#include "viewer/OgreViewer.h"
#include "viewer/tools/MeshPropertiesDialog.h"

namespace {

namespace fs = std::filesystem;

struct World {
    GuiTestEnv* env = nullptr;
    OgreViewer* viewer = nullptr;
    bool bunnies = false;
    std::string tree;  // the search's folder
    QStringList files;
    QStringList sha1s;
    std::vector<qulonglong> sizes;
};
World world;

// Ten instances of one file of the bunny subdivided twice.
bool placeBunnies()
{
    MeshModel bunny;
    if (!bench::readBunny(bunny, STL_MODELS_DIR))
        return false;
    bench::subdivide(bunny);
    bench::subdivide(bunny);
    const std::string path = world.env->work + "/bunny-x16.stl";
    if (bunny.toSTL(path.c_str(), "bench", uint32_t(bunny.triangles.size()), 1000.0, false) != 0)
        return false;
    QStringList files;
    for (int i = 0; i < 10; ++i)
        files << QString::fromStdString(path);
    std::streambuf* out = std::cout.rdbuf(nullptr);
    const size_t placed = importOntoPlate(world.viewer, files, {}, {}, false).size();
    std::cout.rdbuf(out);
    return placed == 10;
}

// 100 folders of 100 files of 1 to 400 bytes; two of them expected, a few more of their sizes.
void writeTree()
{
    world.tree = world.env->work + "/tree";
    for (int d = 0; d < 100; ++d) {
        const std::string folder = world.tree + "/folder" + std::to_string(d);
        fs::create_directories(folder);
        for (int f = 0; f < 100; ++f) {
            const int n = d * 100 + f;
            std::ofstream(folder + "/file" + std::to_string(n) + ".stl", std::ios::binary)
                << std::string(size_t(1 + n % 400), char('a' + n % 26));
        }
    }
    for (const int n : {4321, 8765}) {
        const std::string path =
            world.tree + "/folder" + std::to_string(n / 100) + "/file" + std::to_string(n) + ".stl";
        world.files << QString::fromStdString(world.env->work + "/gone" + std::to_string(n) + ".stl");
        world.sha1s << ImportFileErrorDialog::fileSha1(QString::fromStdString(path));
        world.sizes.push_back(qulonglong(fs::file_size(path)));
    }
}

// Closes the "Check finished" box as soon as it shows.
void closeNextBox()
{
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
}

void BM_CheckAll(benchmark::State& state)
{
    if (!world.bunnies) {
        state.SkipWithError("no bunny in the corpus");
        return;
    }
    const bool first = state.range(0) == 1;
    MeshPropertiesDialog* dialog = world.viewer->meshPropertiesDialog;
    ProjectMeshEntry& entry = world.viewer->meshList.entries.at(0);
    std::streambuf* out = std::cout.rdbuf(nullptr);
    for (auto _ : state) {
        if (first) {
            state.PauseTiming();
            delete entry.indexModel;
            entry.indexModel = nullptr;
            state.ResumeTiming();
        }
        closeNextBox();
        dialog->checkAll();
    }
    std::cout.rdbuf(out);
    state.counters["instances"] = double(dialog->measuresOf.size());
    state.counters["facets"] = double(entry.mesh->triangles.size());
}
BENCHMARK(BM_CheckAll)->ArgName("first")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SearchDirectory(benchmark::State& state)
{
    ImportFileErrorDialog dialog;
    std::vector<ImportFailure> rows(2);
    for (int i = 0; i < 2; ++i) {
        rows[size_t(i)].fileIndex = i;
        rows[size_t(i)].entry.name = world.files[i].toStdString();
    }
    dialog.setImportData(world.files, world.sha1s, world.sizes, rows);
    for (auto _ : state)
        dialog.searchDirectory(QString::fromStdString(world.tree));
    bool found = true;
    for (const ImportFailure& row : dialog.errorRows)
        found = found && row.entry.sha1 == world.sha1s[row.fileIndex].toStdString();
    if (!found)
        state.SkipWithError("an expected file was not found");
    state.counters["files"] = 10000;
    state.counters["hashed"] = double(dialog.filesHashed);
}
BENCHMARK(BM_SearchDirectory)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ensureGuiApp();
    int status = 0;
    std::string scratch;
    {
        GuiTestEnv env("mesh-properties-bench");
        scratch = env.root;
        world.env = &env;
        writeVersionOnlyDatabase(env.work + "/Core.db", "R1_1_0");
        {
            SlicerMain* window = nullptr;
            status = bench::runOnPlateWindow(window, [](SlicerMain& shown) {
                world.viewer = shown.currentViewer();
                world.bunnies = placeBunnies();
                writeTree();
            });
        }
    }
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    benchmark::Shutdown();
    return status;
}
