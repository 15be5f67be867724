// Refusing a binary STL whose count field asks for more facets than the limit, from 1 MB to
// 4 GB: sparse files (a header and a hole) of exactly 84 + 50 * count bytes, so the size
// test passes. The refusal reads the header alone, so its time must not grow with the size.
// The limit is lowered to 1000 facets so that small files are refused too.
#include <benchmark/benchmark.h>

#include <botan/hash.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "geometry/StlReader.h"

namespace {

class CountingOwner : public StlReader<CountingOwner> {
public:
    CountingOwner() { _hash = Botan::HashFunction::create("SHA-1", ""); }
    void addStlFacet(double, double, double, double, double, double, double, double, double) { ++facets; }
    uint64_t facets = 0;
};

// A sparse binary STL of `count` facets under the temporary folder; empty on failure.
std::string sparseStl(uint32_t count)
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string path = std::string(tmp != nullptr ? tmp : "/tmp") + "/bench-sparse-" +
                             std::to_string(getpid()) + "-" + std::to_string(count) + ".stl";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return std::string();
    unsigned char head[84] = {};
    for (int i = 0; i < 4; ++i)
        head[80 + i] = static_cast<unsigned char>(count >> (8 * i));
    const bool ok = ::write(fd, head, sizeof head) == ssize_t(sizeof head) &&
                    ::ftruncate(fd, off_t(84 + 50 * uint64_t(count))) == 0;
    ::close(fd);
    return ok ? path : std::string();
}

void refuseSparse(benchmark::State& state)
{
    const uint32_t count = uint32_t(state.range(0));
    const std::string path = sparseStl(count);
    if (path.empty()) {
        state.SkipWithError("cannot make the sparse file");
        return;
    }
    CountingOwner owner;
    owner._limits.maxTriangles = 1000;
    std::ostringstream log;  // the refusal's line stays out of the report
    std::streambuf* saved = std::cout.rdbuf(log.rdbuf());
    int result = 0;
    for (auto _ : state) {
        result = owner.readStlFile(path.c_str());
        log.str(std::string());
    }
    std::cout.rdbuf(saved);
    ::unlink(path.c_str());
    if (result != -1 || owner.facets != 0)
        state.SkipWithError("the file was not refused");
    state.counters["file MB"] = double(84 + 50 * uint64_t(count)) / 1e6;
}

}  // namespace

// 1 MB, 50 MB, 500 MB, 2.5 GB and 4 GB (just under the 4 GiB file limit)
BENCHMARK(refuseSparse)->Arg(20000)->Arg(1000000)->Arg(10000000)->Arg(50000000)->Arg(85000000)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
