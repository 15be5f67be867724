#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <new>
#include <string>

#include "geometry/MeshMemoryBudget.h"

// What one mesh file may produce before its reader refuses it. Both bounds are checked
// before the memory they stand for is allocated.
struct MeshFileLimits {
    uint64_t maxTriangles = 50'000'000;
    uint64_t maxBytes = uint64_t(4) << 30;  // the file and every file it names, together
    // What a glTF's text may make in memory before its library parses it: its values and
    // strings as the JSON and glTF libraries hold them, and the binary chunk they copy.
    uint64_t maxBuiltBytes = uint64_t(1) << 30;
    // What a mesh may take in memory once read, shown and sliced (meshMemory), besides what the
    // machine has free when the file is read.
    uint64_t maxMemoryBytes = UINT64_MAX;

    uint64_t memoryBudget() const { return std::min(maxMemoryBytes, meshMemory::machineBudgetBytes()); }
};

// Farthest a point of a mesh may lie from the origin on any axis, and widest a mesh may be,
// in micrometres after the file's scale and every transform: 100 m is far past any printer
// and far inside what the scene's floats and the slicer's integers hold. Every reader
// refuses a file past it before anything is built from the file.
constexpr double kMaxMeshMicrons = 1e8;

// False for NaN and the infinities too.
inline bool saneCoordinate(double micrometres) { return std::fabs(micrometres) <= kMaxMeshMicrons; }

// Why a point of coordinates `micrometres` (three) is refused; empty when it is not.
inline std::string pointProblem(const double* micrometres)
{
    for (int a = 0; a < 3; ++a)
        if (!std::isfinite(micrometres[a]))
            return "is not a finite number";
    for (int a = 0; a < 3; ++a)
        if (!saneCoordinate(micrometres[a]))
            return "lies more than 100 m from the origin";
    return std::string();
}

// Why a mesh of these sizes (micrometres) is refused; empty when it is not.
inline std::string sizeProblem(double sizeX, double sizeY, double sizeZ)
{
    const double widest = std::fmax(sizeX, std::fmax(sizeY, sizeZ));
    if (!(widest <= kMaxMeshMicrons))
        return "the mesh is " + std::to_string(int64_t(std::fmin(widest, 1e18) / 1e6)) +
               " m across, more than the 100 m a mesh may be";
    return std::string();
}

// Runs one read of a mesh file: anything thrown inside ends it as a refusal, with its
// reason in `error`, told by `tell`, and -1 returned.
template <class Read, class Tell>
int refuseThrown(std::string& error, Read&& read, Tell&& tell)
{
    try {
        return read();
    } catch (const std::bad_alloc&) {
        error = "not enough memory to read the file";
    } catch (const std::exception& e) {
        error = std::string("the file cannot be read: ") + e.what();
    } catch (...) {
        error = "the file cannot be read";
    }
    tell();
    return -1;
}
