/*
 * Estimates a mesh's memory cost and compares it with what Linux reports as still obtainable. The
 * budget is the smaller of two readings taken anew on each call; a failed reading becomes the
 * largest uint64_t, so the other decides. The cost saturates at that value instead of wrapping.
 */
#include "geometry/MeshMemoryBudget.h"

#include "geometry/ByteSizeText.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>

namespace meshMemory {

namespace {

constexpr uint64_t kUnknown = std::numeric_limits<uint64_t>::max();

// MemAvailable of /proc/meminfo in bytes; kUnknown when it cannot be read.
uint64_t availableMemory() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    uint64_t kilobytes = 0;
    std::string unit;
    while (meminfo >> key >> kilobytes >> unit)
        if (key == "MemAvailable:") return kilobytes * 1024;
    return kUnknown;
}

// What the soft address-space limit leaves beside the address space taken now.
uint64_t addressSpaceLeft() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kUnknown;
    std::ifstream statm("/proc/self/statm");
    uint64_t pages = 0;
    if (!(statm >> pages)) return kUnknown;
    // The first field of statm is the total virtual size in pages, the quantity RLIMIT_AS caps.
    const uint64_t taken = pages * uint64_t(sysconf(_SC_PAGESIZE));
    return uint64_t(limit.rlim_cur) > taken ? uint64_t(limit.rlim_cur) - taken : 0;
}

}  // namespace

uint64_t machineBudgetBytes() { return std::min(availableMemory(), addressSpaceLeft()); }

uint64_t meshBytes(uint64_t facets, uint64_t heldBytes) {
    const uint64_t most = kUnknown;
    // Dividing first detects overflow before the product can wrap. At 72 + 304 + 76 = 452 bytes
    // per facet, 1000 facets with 500 bytes held give 452500.
    const uint64_t built = facets > most / kBytesPerFacet ? most : facets * kBytesPerFacet;
    return built > most - heldBytes ? most : built + heldBytes;
}

std::string memoryProblem(uint64_t facets, uint64_t heldBytes, uint64_t budgetBytes) {
    const uint64_t needed = meshBytes(facets, heldBytes);
    // An unknown budget is the largest value, so even a saturated cost passes here.
    if (needed <= budgetBytes) return std::string();
    return "would take about " + byteSizeText(needed) + " of memory for " + std::to_string(facets) +
           (facets == 1 ? " facet" : " facets") + ", more than the " + byteSizeText(budgetBytes) +
           " free";
}

}  // namespace meshMemory
