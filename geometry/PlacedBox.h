#pragma once

#include <cstddef>
#include <iostream>
#include <limits>

#include "geometry/BoundingBox.h"
#include "geometry/MeshTriangle.h"
#include "geometry/ParallelFrom.h"

// The box of placed triangles as the placement steps accumulate it, with their log lines:
// per-thread bounds merged into shared ones that start at 1e10 and -1e10.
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

inline void printBefore() {
    std::cout << "BEFORE\n";
    std::cout << "MinX = " << kAccumulatorMin << " MinY = " << kAccumulatorMin
              << " MinZ = " << kAccumulatorMin << '\n';
    std::cout << "MaxX = " << kAccumulatorMax << " MaxY = " << kAccumulatorMax
              << " MaxZ = " << kAccumulatorMax << '\n';
}

inline void printAfter(const BoundingBox& box) {
    std::cout << "AFTER\n";
    std::cout << "MinX = " << box.xMin << " MinY = " << box.yMin << " MinZ = " << box.zMin
              << '\n';
    std::cout << "MaxX = " << box.xMax << " MaxY = " << box.yMax << " MaxZ = " << box.zMax
              << '\n';
}

// The box of `count` placed triangles, triangle i given by `place(i, scratch)` (which may
// fill `scratch` and return it), with the log lines before and after.
template <class Place>
BoundingBox of(size_t count, const Place& place) {
    printBefore();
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
    printAfter(box);
    return box;
}

}  // namespace placedbox
