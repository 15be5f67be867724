#include "geometry/MeshModel.h"

#include "geometry/StlBinary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>

namespace {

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

Bounds sharedAccumulator() {
    Bounds b;
    for (int a = 0; a < 3; ++a) {
        b.lo[a] = kAccumulatorMin;
        b.hi[a] = kAccumulatorMax;
    }
    return b;
}

void printBefore() {
    std::cout << "BEFORE\n";
    std::cout << "MinX = " << kAccumulatorMin << " MinY = " << kAccumulatorMin
              << " MinZ = " << kAccumulatorMin << '\n';
    std::cout << "MaxX = " << kAccumulatorMax << " MaxY = " << kAccumulatorMax
              << " MaxZ = " << kAccumulatorMax << '\n';
}

void printAfter(const BoundingBox& box) {
    std::cout << "AFTER\n";
    std::cout << "MinX = " << box.xMin << " MinY = " << box.yMin << " MinZ = " << box.zMin
              << '\n';
    std::cout << "MaxX = " << box.xMax << " MaxY = " << box.yMax << " MaxZ = " << box.zMax
              << '\n';
}

}  // namespace

MeshModel::~MeshModel() { delete originalBox; }

int MeshModel::toSTL(const char* path, const char* header, uint32_t facetCount, double scale,
                     bool append) {
    StlFileWriter out;
    if (!out.open(path, append)) return -1;
    if (!append) {
        unsigned char head[80];
        std::memset(head, ' ', sizeof head);  // text cut to 80 bytes, padded with blanks
        if (header) std::memcpy(head, header, std::min<size_t>(std::strlen(header), 80));
        if (!out.writeHeader(head, facetCount)) return -1;
    }
    for (const MeshTriangle& t : triangles)
        if (!out.writeFacet(t, scale)) return -1;
    return out.close();
}

void MeshModel::centerAtOrigin() {
    printBefore();
    const double cx = box.xMax - (box.xMax - box.xMin) * 0.5;
    const double cy = box.yMax - (box.yMax - box.yMin) * 0.5;
    const double cz = box.zMax - (box.zMax - box.zMin) * 0.5;
    Bounds shared = sharedAccumulator();
    const long n = static_cast<long>(triangles.size());
#pragma omp parallel
    {
        Bounds local;
#pragma omp for schedule(static)
        for (long i = 0; i < n; ++i) {
            MeshTriangle& t = triangles[i];
            t.x0 -= cx;
            t.y0 -= cy;
            t.z0 -= cz;
            t.x1 -= cx;
            t.y1 -= cy;
            t.z1 -= cz;
            t.x2 -= cx;
            t.y2 -= cy;
            t.z2 -= cz;
            local.add(t);
        }
#pragma omp critical
        local.mergeInto(shared);
    }
    shared.copyTo(box);
    printAfter(box);
}

MeshModel* MeshModel::transformedCopy(const double m[16]) const {
    auto* copy = new MeshModel;
    copy->triangles.reserve(triangles.size());
    copy->triangles.resize(triangles.size());
    if (originalBox) copy->originalBox = new BoundingBox(*originalBox);
    printBefore();
    Bounds shared = sharedAccumulator();
    const long n = static_cast<long>(triangles.size());
#pragma omp parallel
    {
        Bounds local;
#pragma omp for schedule(static)
        for (long i = 0; i < n; ++i) {
            MeshTriangle& d = copy->triangles[i];
            placeTriangle(m, triangles[i], d);
            local.add(d);
        }
#pragma omp critical
        local.mergeInto(shared);
    }
    shared.copyTo(copy->box);
    printAfter(copy->box);
    return copy;
}

BoundingBox MeshModel::placedBox(const double m[16]) const {
    printBefore();
    Bounds shared = sharedAccumulator();
    const long n = static_cast<long>(triangles.size());
#pragma omp parallel
    {
        Bounds local;
#pragma omp for schedule(static)
        for (long i = 0; i < n; ++i) {
            MeshTriangle d;
            placeTriangle(m, triangles[i], d);
            local.add(d);
        }
#pragma omp critical
        local.mergeInto(shared);
    }
    BoundingBox box;
    shared.copyTo(box);
    printAfter(box);
    return box;
}
