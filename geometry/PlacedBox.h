#pragma once

#include <cstddef>
#include <limits>
#include <sstream>
#include <string>

#include "geometry/BoundingBox.h"
#include "geometry/MeshTriangle.h"
#include "geometry/ParallelFrom.h"

// The box of placed triangles as the placement steps accumulate it, with the texts of their
// log lines: per-thread bounds merged into shared ones that start at 1e10 and -1e10.
namespace placedbox {

constexpr double kAccumulatorMin = 1e10;
constexpr double kAccumulatorMax = -1e10;

// Min/max accumulator of one thread, merged into the shared one at the end of a region.
struct Bounds {
    double lo[3] = {std::numeric_limits<double>::infinity(),
                    std::numeric_limits<double>::infinity(),
                    std::numeric_limits<double>::infinity()};
    double hi[3] = {-std::numeric_limits<double>::infinity(),
                    -std::numeric_limits<double>::infinity(),
                    -std::numeric_limits<double>::infinity()};

    void add(double x, double y, double z) {
        const double v[3] = {x, y, z};
        for (int a = 0; a < 3; ++a) {
            if (v[a] < lo[a]) lo[a] = v[a];
            if (v[a] > hi[a]) hi[a] = v[a];
        }
    }
    void add(const MeshTriangle& t) {
        add(t.x0, t.y0, t.z0);
        add(t.x1, t.y1, t.z1);
        add(t.x2, t.y2, t.z2);
    }
    void mergeInto(Bounds& shared) const {
        for (int a = 0; a < 3; ++a) {
            if (lo[a] < shared.lo[a]) shared.lo[a] = lo[a];
            if (hi[a] > shared.hi[a]) shared.hi[a] = hi[a];
        }
    }
    void copyTo(BoundingBox& box) const {
        box.xMin = lo[0];
        box.xMax = hi[0];
        box.yMin = lo[1];
        box.yMax = hi[1];
        box.zMin = lo[2];
        box.zMax = hi[2];
    }
};

inline Bounds sharedAccumulator() {
    Bounds b;
    for (int a = 0; a < 3; ++a) {
        b.lo[a] = kAccumulatorMin;
        b.hi[a] = kAccumulatorMax;
    }
    return b;
}

// The shared bounds before any triangle: three lines in one text, for one debug entry.
inline std::string beforeText() {
    std::ostringstream text;
    text << "BEFORE\n";
    text << "MinX = " << kAccumulatorMin << " MinY = " << kAccumulatorMin
         << " MinZ = " << kAccumulatorMin << '\n';
    text << "MaxX = " << kAccumulatorMax << " MaxY = " << kAccumulatorMax
         << " MaxZ = " << kAccumulatorMax;
    return text.str();
}

// The accumulated box, three lines in one text like beforeText.
inline std::string afterText(const BoundingBox& box) {
    std::ostringstream text;
    text << "AFTER\n";
    text << "MinX = " << box.xMin << " MinY = " << box.yMin << " MinZ = " << box.zMin << '\n';
    text << "MaxX = " << box.xMax << " MaxY = " << box.yMax << " MaxZ = " << box.zMax;
    return text.str();
}

// The box of `count` placed triangles, triangle i given by `place(i, scratch)` (which may
// fill `scratch` and return it). Logs nothing: the caller logs beforeText and afterText.
template <class Place>
BoundingBox of(size_t count, const Place& place) {
    Bounds shared = sharedAccumulator();
    const long n = static_cast<long>(count);
    // below kParallelFrom triangles the fork costs more than the work
#pragma omp parallel if (n >= kParallelFrom)
    {
        Bounds local;
        MeshTriangle scratch;
#pragma omp for schedule(static)
        for (long i = 0; i < n; ++i) local.add(place(size_t(i), scratch));
#pragma omp critical
        local.mergeInto(shared);
    }
    BoundingBox box;
    shared.copyTo(box);
    return box;
}

}  // namespace placedbox
