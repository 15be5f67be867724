// Refusing a binary STL whose count field asks for more facets than the limit, from 1 MB to
// 4 GB: sparse files (a header and a hole) of exactly 84 + 50 * count bytes, so the size
// test passes. The refusal reads the header alone, so its time must not grow with the size.
// The limit is lowered to 1000 facets so that small files are refused too. Then files past
// the memory budget (lowered to 1 GB): a binary one by its count, a text one by its size,
// each refused before it is read, with the memory the refusal took (the growth of the
// process's peak resident size) beside the file's size.
#include <benchmark/benchmark.h>

#include <botan/hash.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "geometry/Log.h"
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

// The process's peak resident size in bytes.
uint64_t peakResident() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return uint64_t(usage.ru_maxrss) * 1024;
}

// A sparse file of `size` bytes beginning with `head`; empty on failure.
std::string sparseFile(const std::string& head, uint64_t size, const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    const std::string path = std::string(tmp != nullptr ? tmp : "/tmp") + "/bench-" + name + "-" +
                             std::to_string(getpid()) + ".stl";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return std::string();
    const bool ok = ::write(fd, head.data(), head.size()) == ssize_t(head.size()) &&
                    ::ftruncate(fd, off_t(size)) == 0;
    ::close(fd);
    return ok ? path : std::string();
}

// range 0: binary (15 M facets, 750 MB) or text ("solid" and a hole, 2 GB)
void refusePastMemoryBudget(benchmark::State& state) {
    const bool binary = state.range(0) == 0;
    constexpr uint32_t kFacets = 15000000;
    std::string head(80, ' ');
    for (int i = 0; i < 4; ++i) head.push_back(char(kFacets >> (8 * i)));
    const uint64_t size = binary ? 84 + 50 * uint64_t(kFacets) : uint64_t(2) << 30;
    const std::string path = sparseFile(binary ? head : "solid hole\n", size,
                                        binary ? "over-budget" : "over-budget-text");
    if (path.empty()) {
        state.SkipWithError("cannot make the sparse file");
        return;
    }
    CountingOwner owner;
    owner._limits.maxMemoryBytes = uint64_t(1) << 30;
    logging::setConsoleThreshold(LogLevel::Off);  // the refusal's line stays out of the report
    const uint64_t before = peakResident();
    int result = 0;
    for (auto _ : state) result = owner.readStlFile(path.c_str());
    const uint64_t taken = peakResident() - before;
    logging::setConsoleThreshold(LogLevel::Warning);
    ::unlink(path.c_str());
    if (result != -1 || owner.facets != 0 ||
        owner._error.find("would take about") == std::string::npos)
        state.SkipWithError("the file was not refused for its memory");
    state.counters["file MB"] = double(size) / 1e6;
    state.counters["MB taken"] = double(taken) / 1e6;
}

}  // namespace

BENCHMARK(refusePastMemoryBudget)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 1 MB, 50 MB, 500 MB, 2.5 GB and 4 GB (just under the 4 GiB file limit)
BENCHMARK(refuseSparse)->Arg(20000)->Arg(1000000)->Arg(10000000)->Arg(50000000)->Arg(85000000)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
