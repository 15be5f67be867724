#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "geometry/BoundingBox.h"

class Line2D;
class MeshModel;
struct OptimizedFace;

// A merged vertex on the integer grid (micrometres, placed coordinates truncated toward
// zero) and the faces that use it, in creation order.
struct OptimizedNode {
    int64_t x = 0, y = 0, z = 0;
    std::vector<OptimizedFace*> faces;
};

// A face over three distinct nodes, linked to the faces across its edges (null at an open
// edge). `segments` and `firstSlice` belong to face slicing, which owns the segments.
struct OptimizedFace {
    OptimizedNode* a = nullptr;
    OptimizedNode* b = nullptr;
    OptimizedNode* c = nullptr;
    OptimizedFace* neighbourAB = nullptr;
    OptimizedFace* neighbourBC = nullptr;
    OptimizedFace* neighbourCA = nullptr;
    std::vector<Line2D*> segments;
    uint32_t firstSlice = 0;     // set by face slicing
    uint32_t triangleIndex = 0;  // source triangle in the placed mesh
};

// One separate part of one mesh instance, placed in the build volume, with merged
// vertices and face neighbours. Owns its faces and nodes. One object is used by one
// thread at a time; different objects may be built on different threads at once.
class OptimizedMesh {
public:
    OptimizedMesh() = default;
    OptimizedMesh(const OptimizedMesh&) = delete;
    OptimizedMesh& operator=(const OptimizedMesh&) = delete;
    ~OptimizedMesh();

    // A new mesh (owned by the caller) with every triangle of `source` placed by the
    // row-major `matrix` (translation column in scene units of 100 micrometres); sets `box`.
    // `done` is false while the copy is made and true once it is complete.
    MeshModel* transformedCopy(const MeshModel* source, const double matrix[16], bool& done);

    // Builds the nodes and faces of `placed`; corners within `mergeTolerance` in one grid
    // cell share a node, and collapsed triangles give no face. Triangles with a corner that
    // is not finite or beyond the integer grid are skipped, with one line saying how many.
    void mergeVertices(const MeshModel* placed);

    // Binary STL of the faces (millimetres, zero normals). Returns 0 on success, -1 when
    // the file cannot be opened or closed cleanly.
    int writeDebugSTL(const std::string& path) const;

    const std::deque<OptimizedNode>& nodes() const { return _nodes; }

    std::vector<OptimizedFace*> faces;  // owned (kept in a pool), in source triangle order
    uint32_t debugOutput = 0;           // non-zero: counts log and debug file
    int32_t mergeTolerance = 30;        // micrometres, at least 1
    BoundingBox box;                    // of the placed mesh, set by transformedCopy

private:
    // Deques: addresses stay valid while they grow, and one block holds many records.
    std::deque<OptimizedNode> _nodes;
    std::deque<OptimizedFace> _facePool;
};
