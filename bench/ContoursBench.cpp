// Face slicing (projection) and contour assembly at 0.2 mm of the stl-models bunny and of
// 16 bunnies side by side (about 1.1 million facets), with one thread and with all cores.
// Contour assembly runs in the calling thread, so it is measured once per mesh; its cost per
// segment must not grow with the mesh, as each layer only walks its own segments.
#include <benchmark/benchmark.h>

#include <botan/hash.h>
#include <omp.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/MeshFacetAppender.h"
#include "geometry/MeshModel.h"
#include "geometry/OptimizedMesh.h"
#include "geometry/StlReader.h"
#include "slicing/FaceSlicer.h"
#include "slicing/Line2D.h"
#include "slicing/SliceContours.h"
#include "slicing/SliceLayer.h"

namespace {

class BunnyReader : public StlReader<BunnyReader> {
public:
    BunnyReader() { _hash = Botan::HashFunction::create("SHA-1", ""); }
    void addStlFacet(double x0, double x1, double x2, double y0, double y1, double y2,
                     double z0, double z1, double z2) {
        appender.add(x0, x1, x2, y0, y1, y2, z0, z1, z2);
    }
    MeshFacetAppender appender{1e6};  // the file is in metres
};

// Keeps the library's log lines out of the report while it lives.
class QuietStdout {
public:
    QuietStdout() : _saved(std::cout.rdbuf(_sink.rdbuf())) {}
    ~QuietStdout() { std::cout.rdbuf(_saved); }

private:
    std::ostringstream _sink;
    std::streambuf* _saved;
};

// The bunny standing on its base (Y up in the file), tiled `side` x `side` on the plate,
// placed and merged into one part; with one slice record every 0.2 mm over its height.
struct Scene {
    explicit Scene(int side) {
        BunnyReader reader;
        MeshModel file;
        reader.appender.setTarget(&file);
        const std::string path = std::string(STL_MODELS_DIR) + "/objects/bunny.bin.stl";
        QuietStdout quiet;
        if (reader.readStlFile(path.c_str()) != 0 || file.triangles.empty()) return;
        MeshModel tiled;
        const double pitch = 170000.0;  // micrometres
        for (int i = 0; i < side; ++i)
            for (int j = 0; j < side; ++j)
                for (const MeshTriangle& t : file.triangles) {
                    const double dx = i * pitch, dy = j * pitch;
                    tiled.triangles.push_back({t.x0 + dx, -t.z0 + dy, t.y0, t.x1 + dx,
                                               -t.z1 + dy, t.y1, t.x2 + dx, -t.z2 + dy, t.y2});
                    const MeshTriangle& p = tiled.triangles.back();
                    tiled.box.extendTriangle(p.x0, p.x1, p.x2, p.y0, p.y1, p.y2, p.z0, p.z1,
                                             p.z2);
                }
        const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        bool done = false;
        std::unique_ptr<MeshModel> placed(part.transformedCopy(&tiled, identity, done));
        part.mergeVertices(placed.get());
        for (double top = part.box.zMin / 1000.0 + 0.2; top <= part.box.zMax / 1000.0;
             top += 0.2) {
            auto* slice = new SliceLayer;
            slice->accZHeight = top;
            slice->zHeight = 0.2;
            slices.push_back(slice);
        }
        resetSegments();
    }
    ~Scene() {
        for (SliceLayer* s : slices) delete s;
    }

    // Frees the segments of the last projection and gives every slice one empty table.
    void resetSegments() {
        for (SliceLayer* s : slices) {
            s->releaseSegments();
            s->segmentTables.push_back(new SegmentTable);
        }
        for (OptimizedFace* f : part.faces) f->segments.clear();
    }

    void project() {
        QuietStdout quiet;
        FaceSlicer(slices, 0).sliceFaces(part);
    }

    size_t segmentCount() const {
        size_t n = 0;
        for (const SliceLayer* s : slices) n += s->segmentTables[0]->size();
        return n;
    }

    OptimizedMesh part;
    SliceTable slices;
};

Scene& scene(int side) {
    static std::unique_ptr<Scene> scenes[5];
    if (!scenes[side]) scenes[side] = std::make_unique<Scene>(side);
    return *scenes[side];
}

// range(0): bunnies per side; range(1): threads (0 = all cores)
void projection(benchmark::State& state) {
    Scene& s = scene(int(state.range(0)));
    if (s.part.faces.empty()) {
        state.SkipWithError("stl-models corpus missing: run scripts/fetch-test-data.sh");
        return;
    }
    const int all = omp_get_max_threads();
    omp_set_num_threads(state.range(1) ? int(state.range(1)) : all);
    for (auto _ : state) {
        state.PauseTiming();
        s.resetSegments();
        state.ResumeTiming();
        s.project();
    }
    omp_set_num_threads(all);
    state.counters["facets"] = double(s.part.faces.size());
    state.counters["layers"] = double(s.slices.size());
    state.counters["threads"] = state.range(1) ? double(state.range(1)) : double(all);
    state.counters["facets/s"] = benchmark::Counter(double(s.part.faces.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

// Phases 1 to 5 on every layer, as the polygons extraction runs them.
void assembly(benchmark::State& state) {
    Scene& s = scene(int(state.range(0)));
    if (s.part.faces.empty()) {
        state.SkipWithError("stl-models corpus missing: run scripts/fetch-test-data.sh");
        return;
    }
    size_t segments = 0, polygons = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.resetSegments();
        s.project();
        segments = s.segmentCount();
        state.ResumeTiming();
        polygons = 0;
        for (size_t j = 0; j < s.slices.size(); ++j) {
            SliceContours contours;
            contours.assemble(false, *s.slices[j]->segmentTables[0], s.part, uint32_t(j));
            polygons += contours.closedPolygons.size();
            benchmark::DoNotOptimize(contours.closedPolygons.data());
        }
    }
    state.counters["facets"] = double(s.part.faces.size());
    state.counters["segments"] = double(segments);
    state.counters["polygons"] = double(polygons);
    state.counters["facets/s"] = benchmark::Counter(double(s.part.faces.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate);
    state.counters["segments/s"] =
        benchmark::Counter(double(segments), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(projection)
    ->ArgNames({"side", "threads"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({4, 1})
    ->Args({4, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(assembly)->ArgNames({"side"})->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
