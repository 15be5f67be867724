#pragma once

#include <cstdint>

// What one mesh file may produce before its reader refuses it. Both bounds are checked
// before the memory they stand for is allocated.
struct MeshFileLimits {
    uint64_t maxTriangles = 50'000'000;
    uint64_t maxBytes = uint64_t(4) << 30;  // the file and every file it names, together
};
