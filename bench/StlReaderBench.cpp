// Reading the bunny of the stl-models corpus, binary and ASCII, next to reading the
// same file's bytes only: the difference is the reader's own cost over plain I/O.
#include <benchmark/benchmark.h>

#include <botan/hash.h>

#include <iostream>
#include <sstream>
#include <fstream>
#include <string>
#include <vector>

#include "geometry/MeshFacetAppender.h"
#include "geometry/MeshModel.h"
#include "geometry/StlReader.h"

namespace {

// The class passes itself to the reader as a template argument, so the reader can reach
// addStlFacet without a virtual call.
class BenchOwner : public StlReader<BenchOwner> {
public:
    BenchOwner() { _hash = Botan::HashFunction::create("SHA-1", ""); }
    void addStlFacet(double x0, double x1, double x2, double y0, double y1, double y2,
                     double z0, double z1, double z2) {
        appender.add(x0, x1, x2, y0, y1, y2, z0, z1, z2);
    }
    MeshFacetAppender appender;
};

std::string model(const char* name) { return std::string(STL_MODELS_DIR) + "/objects/" + name; }

// Opens at the end, so the position is the size and no content is read. A file that cannot be
// opened gives -1, which both benchmarks test before timing; an empty file gives 0 and passes.
int64_t fileSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return in ? int64_t(in.tellg()) : -1;
}

void readStl(benchmark::State& state, const char* name) {
    const std::string path = model(name);
    if (fileSize(path) < 0) {
        state.SkipWithError("stl-models corpus missing: run scripts/fetch-test-data.sh");
        return;
    }
    std::ostringstream log;  // the reader prints its SHA-1; keep that out of the report
    uint64_t facets = 0;
    // Owner and mesh are new in each pass, so facets never pile up; building and freeing them is
    // timed too.
    for (auto _ : state) {
        BenchOwner owner;
        MeshModel mesh;
        owner.appender.setTarget(&mesh);
        std::streambuf* saved = std::cout.rdbuf(log.rdbuf());
        owner.readStlFile(path.c_str());
        // Must be restored before log goes out of scope, or std::cout would keep a dangling
        // buffer.
        std::cout.rdbuf(saved);
        facets = mesh.triangles.size();
        benchmark::DoNotOptimize(mesh.triangles.data());
    }
    // The count of one pass is multiplied by the iterations and divided by the time: 1,000 facets
    // over 10 passes in 2 s give 5,000 per second.
    state.counters["facets/s"] =
        benchmark::Counter(double(facets), benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(int64_t(state.iterations()) * fileSize(path));
}

void readBytesOnly(benchmark::State& state, const char* name) {
    const std::string path = model(name);
    const int64_t size = fileSize(path);
    if (size < 0) {
        state.SkipWithError("stl-models corpus missing: run scripts/fetch-test-data.sh");
        return;
    }
    std::vector<char> block(2048);
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        // The last short block sets the fail state but still has a count, so it is handled before
        // the loop ends: 5,000 bytes come as 2048, 2048 and 904, then 0 stops it.
        while (in.read(block.data(), std::streamsize(block.size())) || in.gcount() > 0)
            benchmark::DoNotOptimize(block.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
}

}  // namespace

BENCHMARK_CAPTURE(readStl, bunny_binary, "bunny.bin.stl")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readBytesOnly, bunny_binary, "bunny.bin.stl")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readStl, bunny_ascii, "bunny.ascii.stl")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readBytesOnly, bunny_ascii, "bunny.ascii.stl")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
