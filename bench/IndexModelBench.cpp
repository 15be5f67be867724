// Indexing and optimising the bunny of the stl-models corpus and meshes of 4 and 16 bunnies
// side by side: the cost per facet should stay nearly flat as the mesh grows.
#include <benchmark/benchmark.h>

#include <botan/hash.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/IndexModel.h"
#include "geometry/MeshFacetAppender.h"
#include "geometry/MeshModel.h"
#include "geometry/OptimizedMesh.h"
#include "geometry/StlReader.h"

namespace {

class BenchOwner : public StlReader<BenchOwner> {
public:
    BenchOwner() : appender(1e6) { _hash = Botan::HashFunction::create("SHA-1", ""); }
    void addStlFacet(double x0, double x1, double x2, double y0, double y1, double y2,
                     double z0, double z1, double z2) {
        appender.add(x0, x1, x2, y0, y1, y2, z0, z1, z2);
    }
    MeshFacetAppender appender;  // the corpus bunny is 0.15 units wide: read it as 150 mm
};

// `copies` bunnies on a row, 200 mm apart, built once per size.
const MeshModel* tiledBunnies(int copies) {
    static std::unique_ptr<MeshModel> cache[17];
    if (cache[copies]) return cache[copies].get();
    MeshModel bunny;
    BenchOwner reader;
    reader.appender.setTarget(&bunny);
    std::ifstream probe(std::string(STL_MODELS_DIR) + "/objects/bunny.bin.stl");
    if (!probe) return nullptr;
    std::streambuf* out = std::cout.rdbuf(nullptr);
    reader.readStlFile((std::string(STL_MODELS_DIR) + "/objects/bunny.bin.stl").c_str());
    std::cout.rdbuf(out);
    auto tiled = std::make_unique<MeshModel>();
    tiled->triangles.reserve(bunny.triangles.size() * copies);
    for (int k = 0; k < copies; ++k) {
        const double dx = 200000.0 * k;
        for (MeshTriangle t : bunny.triangles) {
            t.x0 += dx;
            t.x1 += dx;
            t.x2 += dx;
            tiled->triangles.push_back(t);
            tiled->box.extendTriangle(t.x0, t.x1, t.x2, t.y0, t.y1, t.y2, t.z0, t.z1, t.z2);
        }
    }
    cache[copies] = std::move(tiled);
    return cache[copies].get();
}

// The steps print their timings and findings; keep them out of the benchmark's report.
struct QuietStdout {
    QuietStdout() : saved(std::cout.rdbuf(sink.rdbuf())) {}
    ~QuietStdout() { std::cout.rdbuf(saved); }
    std::ostringstream sink;
    std::streambuf* saved;
};

// The tiled bunnies of the run's size; none, with the run skipped, without the corpus.
const MeshModel* meshFor(benchmark::State& state) {
    const MeshModel* mesh = tiledBunnies(int(state.range(0)));
    if (!mesh)
        state.SkipWithError("stl-models corpus missing: run scripts/fetch-test-data.sh");
    return mesh;
}

void BM_IndexModel(benchmark::State& state) {
    const MeshModel* mesh = meshFor(state);
    if (!mesh)
        return;
    for (auto _ : state) {
        QuietStdout quiet;
        IndexModel model(const_cast<MeshModel*>(mesh));
        benchmark::DoNotOptimize(model.partCount);
    }
    state.counters["facets"] = double(mesh->triangles.size());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(mesh->triangles.size()));
}

void BM_OptimizedMesh(benchmark::State& state) {
    const MeshModel* mesh = meshFor(state);
    if (!mesh)
        return;
    const double lift[16] = {1, 0, 0, 1000, 0, 1, 0, 1000, 0, 0, 1, 1000, 0, 0, 0, 1};
    for (auto _ : state) {
        QuietStdout quiet;
        OptimizedMesh opt;
        bool done = false;
        std::unique_ptr<MeshModel> placed(opt.transformedCopy(mesh, lift, done));
        opt.mergeVertices(placed.get());
        benchmark::DoNotOptimize(opt.faces.size());
    }
    state.counters["facets"] = double(mesh->triangles.size());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(mesh->triangles.size()));
}

// The same without the placed copy: triangles placed as the merge reads them.
void BM_MergePlaced(benchmark::State& state) {
    const MeshModel* mesh = meshFor(state);
    if (!mesh)
        return;
    const double lift[16] = {1, 0, 0, 1000, 0, 1, 0, 1000, 0, 0, 1, 1000, 0, 0, 0, 1};
    for (auto _ : state) {
        QuietStdout quiet;
        OptimizedMesh opt;
        bool done = false;
        opt.mergePlaced(mesh, lift, done);
        benchmark::DoNotOptimize(opt.faces.size());
    }
    state.counters["facets"] = double(mesh->triangles.size());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(mesh->triangles.size()));
}

// The same read straight from the indexed model, every face as one part, as the model
// optimisation step reads it (the indexed model is built once per size).
void BM_MergeIndexed(benchmark::State& state) {
    const MeshModel* mesh = meshFor(state);
    if (!mesh)
        return;
    static std::unique_ptr<IndexModel> cache[17];
    std::unique_ptr<IndexModel>& index = cache[state.range(0)];
    if (!index) {
        QuietStdout quiet;
        index = std::make_unique<IndexModel>(const_cast<MeshModel*>(mesh));
    }
    std::vector<uint32_t> ids(index->faces.size());
    for (size_t f = 0; f < ids.size(); ++f)
        ids[f] = uint32_t(f);
    const double lift[16] = {1, 0, 0, 1000, 0, 1, 0, 1000, 0, 0, 1, 1000, 0, 0, 0, 1};
    for (auto _ : state) {
        QuietStdout quiet;
        OptimizedMesh opt;
        bool done = false;
        opt.mergeIndexed(*index, ids.data(), ids.size(), lift, done);
        benchmark::DoNotOptimize(opt.faces.size());
    }
    state.counters["facets"] = double(ids.size());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(ids.size()));
}

}  // namespace

BENCHMARK(BM_IndexModel)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OptimizedMesh)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergePlaced)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeIndexed)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
