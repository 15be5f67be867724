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

    // Moves the mesh so that the centre of `box` is the origin; recomputes `box`.
    void centerAtOrigin();

    // A copy placed by a row-major 4x4 matrix whose translation column is in scene
    // units (100 micrometres). Owned by the caller.
    MeshModel* transformedCopy(const double matrix[16]) const;

    std::vector<MeshTriangle> triangles;
    BoundingBox box;
    // The box before the mesh was re-centred at import; null when it never was. Owned.
    BoundingBox* originalBox = nullptr;
};
