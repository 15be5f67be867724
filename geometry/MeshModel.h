#pragma once

#include <cstdint>
#include <vector>

#include "geometry/BoundingBox.h"
#include "geometry/MeshTriangle.h"

// One triangle mesh in memory: flat triangles (no shared vertices) in micrometres.
// Callers append to `triangles` and grow `box` with extendTriangle themselves.
class MeshModel {
public:
    MeshModel() = default;
    MeshModel(const MeshModel&) = delete;
    MeshModel& operator=(const MeshModel&) = delete;
    virtual ~MeshModel();

    // Writes the triangles as binary STL, every coordinate divided by `scale`.
    // `facetCount` is written as given (several meshes can share one file: the first call
    // with append false and the total count, the others with append true).
    // Returns 0, or -1 when the file cannot be opened or written.
    int toSTL(const char* path, const char* header, uint32_t facetCount, double scale,
              bool append);

    // Frees the triangle table (no triangle is left); the box stays.
    void releaseTriangles();

    // Moves the mesh so that the centre of `box` is the origin; recomputes `box`.
    void centerAtOrigin();

    // A copy placed by a row-major 4x4 matrix whose translation column is in scene
    // units (100 micrometres). Owned by the caller.
    MeshModel* transformedCopy(const double matrix[16]) const;

    // The box this mesh would have once placed by `matrix`, with the same log lines as
    // transformedCopy, without making the copy.
    BoundingBox placedBox(const double matrix[16]) const;

    // One triangle placed the way transformedCopy places it (the same arithmetic, so the
    // same doubles).
    static void placeTriangle(const double m[16], const MeshTriangle& s, MeshTriangle& d) {
        const double tx = 100.0 * m[3], ty = 100.0 * m[7], tz = 100.0 * m[11];
        d.x0 = m[0] * s.x0 + m[1] * s.y0 + m[2] * s.z0 + tx;
        d.y0 = m[4] * s.x0 + m[5] * s.y0 + m[6] * s.z0 + ty;
        d.z0 = m[8] * s.x0 + m[9] * s.y0 + m[10] * s.z0 + tz;
        d.x1 = m[0] * s.x1 + m[1] * s.y1 + m[2] * s.z1 + tx;
        d.y1 = m[4] * s.x1 + m[5] * s.y1 + m[6] * s.z1 + ty;
        d.z1 = m[8] * s.x1 + m[9] * s.y1 + m[10] * s.z1 + tz;
        d.x2 = m[0] * s.x2 + m[1] * s.y2 + m[2] * s.z2 + tx;
        d.y2 = m[4] * s.x2 + m[5] * s.y2 + m[6] * s.z2 + ty;
        d.z2 = m[8] * s.x2 + m[9] * s.y2 + m[10] * s.z2 + tz;
    }

    std::vector<MeshTriangle> triangles;
    BoundingBox box;
    // The box before the mesh was re-centred at import; null when it never was. Owned.
    BoundingBox* originalBox = nullptr;
};
