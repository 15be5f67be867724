/*
 * Moves, copies, measures and writes a mesh's flat triangle table. The passes that place or shift
 * triangles run on OpenMP threads, each growing a box of its own that is merged into a shared one
 * at the end, so the resulting box comes from the final coordinates. Huge-page advice on the table
 * is withdrawn before its memory is freed.
 */
#include "geometry/MeshModel.h"

#include "geometry/HugePages.h"
#include "geometry/Log.h"
#include "geometry/PlacedBox.h"
#include "geometry/StlBinary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

using placedbox::Bounds;
using placedbox::sharedAccumulator;

MeshModel::~MeshModel() {
    // a reader may have asked for huge pages under the table (MeshFacetAppender)
    withdrawHugePages(triangles.data(), triangles.capacity() * sizeof(MeshTriangle));
    delete originalBox;
}

void MeshModel::releaseTriangles() {
    // Must come before the swap, while data() and capacity() still describe the old buffer.
    // Swapping with a temporary gives the memory back, where clear() would keep the capacity.
    withdrawHugePages(triangles.data(), triangles.capacity() * sizeof(MeshTriangle));
    std::vector<MeshTriangle>().swap(triangles);
}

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
    // Only this mesh's triangles are written; facetCount is not compared with their number, since
    // it may cover later appended meshes.
    for (const MeshTriangle& t : triangles)
        if (!out.writeFacet(t, scale)) return -1;
    return out.close();
}

void MeshModel::centerAtOrigin() {
    SLOG_DEBUG(Mesh) << placedbox::beforeText();
    // The centre comes from the stored box, not the triangles, so the box must be current. For x
    // from 10 to 30 it is 30 - 20 * 0.5 = 20.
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
        // One thread at a time may touch the shared bounds; the loop itself needs no lock because
        // each index belongs to one thread.
        local.mergeInto(shared);
    }
    shared.copyTo(box);
    SLOG_DEBUG(Mesh) << placedbox::afterText(box);
}

MeshModel* MeshModel::transformedCopy(const double m[16]) const {
    auto* copy = new MeshModel;
    copy->triangles.reserve(triangles.size());
    // Full size up front lets threads write by index without the table moving.
    copy->triangles.resize(triangles.size());
    // A deep copy, because each mesh deletes its own originalBox.
    if (originalBox) copy->originalBox = new BoundingBox(*originalBox);
    SLOG_DEBUG(Mesh) << placedbox::beforeText();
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
    SLOG_DEBUG(Mesh) << placedbox::afterText(copy->box);
    return copy;
}

BoundingBox MeshModel::placedBox(const double m[16]) const {
    SLOG_DEBUG(Mesh) << placedbox::beforeText();
    // This local hides the member box, which stays unchanged. Each triangle is placed into scratch
    // storage, so no second table is built.
    const BoundingBox box =
        placedbox::of(triangles.size(), [this, m](size_t i, MeshTriangle& d) -> const MeshTriangle& {
            placeTriangle(m, triangles[i], d);
            return d;
        });
    SLOG_DEBUG(Mesh) << placedbox::afterText(box);
    return box;
}
