// The insets step and the infill step on the bunny's slices (0.2 mm layers, two
// perimeters, 25 % parallel lines, 100 % zigzag top and bottom), one thread and all cores.
#include <benchmark/benchmark.h>

#include <omp.h>

#include <botan/hash.h>

#include <iostream>
#include <memory>
#include <string>

#include "geometry/MeshFacetAppender.h"
#include "geometry/MeshModel.h"
#include "geometry/StlReader.h"
#include "slicing/SliceLayer.h"
#include "slicing/Slicer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/infill/InfillBase2D.h"
#include "slicing/infill/InfillFactory.h"

namespace {

class BunnyReader : public StlReader<BunnyReader> {
public:
    BunnyReader() { _hash = Botan::HashFunction::create("SHA-1", ""); }
    // The corpus bunny is in metres: 1e6 gives its real size, about 155 x 155 x 120 mm.
    void addStlFacet(double x0, double x1, double x2, double y0, double y1, double y2,
                     double z0, double z1, double z2)
    {
        appender.add(x0, x1, x2, y0, y1, y2, z0, z1, z2);
    }
    MeshFacetAppender appender{1e6};
};

// Swallows what the steps print while they are timed (the zigzag pattern logs the pieces it
// skips), so that the figures are those of the geometry.
class QuietStdout {
public:
    QuietStdout() : saved_(std::cout.rdbuf(&null_)) {}
    ~QuietStdout() { std::cout.rdbuf(saved_); }

private:
    struct NullBuffer : std::streambuf {
        int overflow(int c) override { return c; }
        std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    } null_;
    std::streambuf* saved_;
};

// The bunny sliced up to its contours, kept for every benchmark of the run.
struct BunnyJob {
    MeshModel mesh;
    SlicerConfiguration configuration;
    Slicer job;
    bool ready = false;

    BunnyJob()
    {
        QuietStdout quiet; // the reader and the allocation print
        BunnyReader reader;
        reader.appender.setTarget(&mesh);
        const std::string path = std::string(STL_MODELS_DIR) + "/objects/bunny.bin.stl";
        ready = reader.readStlFile(path.c_str()) == 0 && reader.appender.appendedCount() > 0;
        if (ready) {
            // stand it on the bed, away from the origin
            const double dx = 10000 - mesh.box.xMin, dy = 10000 - mesh.box.yMin, dz = -mesh.box.zMin;
            for (MeshTriangle& t : mesh.triangles) {
                t.x0 += dx; t.x1 += dx; t.x2 += dx;
                t.y0 += dy; t.y1 += dy; t.y2 += dy;
                t.z0 += dz; t.z1 += dz; t.z2 += dz;
            }
            mesh.box = BoundingBox();
            for (const MeshTriangle& t : mesh.triangles)
                mesh.box.extendTriangle(t.x0, t.x1, t.x2, t.y0, t.y1, t.y2, t.z0, t.z1, t.z2);

            configuration.sliceFrom = 0;
            configuration.sliceTo = 1000;
            configuration.sliceInc = 0.2;
            configuration.infill.reset(InfillFactory::generateParallelLine(400.0, 25.0, 45.0));
            configuration.topInfill.reset(InfillFactory::generateZigZag(400.0, 100.0, 45.0));
            configuration.bottomInfill.reset(InfillFactory::generateZigZag(400.0, 100.0, 45.0));
            auto* projectMesh = new SlicerProjectMesh();
            projectMesh->mesh = &mesh;
            auto* instance = new SlicerProjectInstance();
            instance->configurations.push_back(&configuration);
            projectMesh->instances.push_back(instance);
            job.meshes.push_back(projectMesh);

            job.runModelOptimization(nullptr, nullptr);
            job.computeSmallestLayerHeight();
            job.slice(nullptr, nullptr);
            job.runPolygonsExtraction(nullptr, nullptr, nullptr);
            job.computeAllInsets();
            ready = !job.slices.empty() && !job.slices[0].empty();
        }
    }

    void releaseInsets()
    {
        for (SliceLayer* slice : job.slices[0])
            slice->releaseIslands();
    }
};

BunnyJob& bunny()
{
    static BunnyJob job;
    return job;
}

int threadsOf(const benchmark::State& state)
{
    return state.range(0) == 0 ? omp_get_num_procs() : static_cast<int>(state.range(0));
}

void BM_Insets(benchmark::State& state)
{
    BunnyJob& b = bunny();
    if (!b.ready) {
        state.SkipWithError("bunny not sliced: run scripts/fetch-test-data.sh");
        return;
    }
    omp_set_num_threads(threadsOf(state));
    QuietStdout quiet;
    for (auto _ : state) {
        state.PauseTiming();
        b.releaseInsets();
        b.job.stepTimings.clear();
        state.ResumeTiming();
        b.job.computeAllInsets();
    }
    state.counters["slices"] = static_cast<double>(b.job.slices[0].size());
    state.counters["threads"] = threadsOf(state);
}

void BM_Infills(benchmark::State& state)
{
    BunnyJob& b = bunny();
    if (!b.ready) {
        state.SkipWithError("bunny not sliced: run scripts/fetch-test-data.sh");
        return;
    }
    omp_set_num_threads(threadsOf(state));
    QuietStdout quiet;
    for (auto _ : state) {
        b.job.computeAllInfills();
        state.PauseTiming();
        b.job.stepTimings.clear();
        state.ResumeTiming();
    }
    state.counters["slices"] = static_cast<double>(b.job.slices[0].size());
    state.counters["threads"] = threadsOf(state);
}

} // namespace

// Argument: thread count, 0 for all cores.
BENCHMARK(BM_Insets)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Infills)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
