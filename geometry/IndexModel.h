#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include <vector>

#include "geometry/ArrayView.h"
#include "geometry/HugePages.h"

class MeshModel;

// A merged corner position (micrometres) and the faces that use it, one entry per corner,
// in ascending face order (a face with two corners here is listed twice). The list is a
// range of the model's face table.
struct IndexedVertex {
    double x = 0, y = 0, z = 0;
    ArrayView<uint64_t> faces;
};

// Three vertex numbers in the corner order of the source triangle. `part` is 0 while
// unlabelled, afterwards the 1-based number of the face's part.
struct IndexedFace {
    uint64_t vertex0 = 0, vertex1 = 0, vertex2 = 0;
    uint32_t part = 0;
};

// Key of the vertex lookup: a corner position in micrometres.
struct IndexedPosition {
    double x = 0, y = 0, z = 0;
};

// XOR of the truncated products x * 73856093, y * 19349663 and z * 83492791.
struct IndexedPositionHash {
    size_t operator()(const IndexedPosition& p) const;
};

// Same key when every coordinate differs by less than 1e-8 micrometres.
struct IndexedPositionEqual {
    bool operator()(const IndexedPosition& a, const IndexedPosition& b) const;
};

// The indexed form of one MeshModel: merged vertices, faces as vertex numbers, face and
// vertex normals, separate parts (faces connected through shared vertices), a hole flag,
// volume and area. The constructor computes what it is asked for; afterwards the object is
// only read, so const members may be called from several threads at once.
class IndexModel {
public:
    using Normal = std::array<float, 3>;

    // What the constructor computes: everything, or for slicing only the vertices, the
    // faces, the parts and the hole flag (no normals, volume 0 and area 0).
    enum class Contents { Everything, PartsOnly };

    // `mesh` is read only during construction and not owned.
    explicit IndexModel(MeshModel* mesh, Contents contents = Contents::Everything);
    IndexModel(const IndexModel&) = delete;
    IndexModel& operator=(const IndexModel&) = delete;
    ~IndexModel();

    // A new mesh (owned by the caller) of the faces whose part is p + 1 for an entry p of
    // `parts`, or of every face when `parts` is empty. Thread-safe.
    MeshModel* extractPart(const std::vector<uint32_t>& parts) const;

    // Volume (absolute) and area with every vertex scaled by (sx, sy, sz) about the origin.
    void computeVolumeAndArea(const double& sx, const double& sy, const double& sz,
                              double& scaledVolume, double& scaledArea) const;

    // Sets hasHoles; prints one line per vertex whose face fan is not closed.
    void checkForHoles();

    // Binary STL of the chosen parts (every face when `parts` is empty): the 80 bytes of
    // `header` are written unchanged (zeros included), `triangleCount` is written as given, coordinates are placed
    // by `matrix` (row-major, translation in scene units of 100 micrometres; may be null)
    // and divided by `divisor`. With `append` only the records go to the end of the file.
    // Returns 0, or -1 when the file cannot be opened or written.
    int32_t toSTL(const char* path, const std::array<char, 80>& header, uint32_t triangleCount,
                  double divisor,
                  bool append, const double* matrix, const std::vector<uint32_t>& parts) const;

    // Wavefront OBJ of the chosen parts (none when `parts` is empty), vertices renumbered.
    // Returns 0, or -1 when the file cannot be opened or written.
    int32_t toOBJ(const char* path, const std::vector<uint32_t>& parts, const double* matrix,
                  double divisor) const;

    MeshModel* mesh;  // not owned; read only during construction
    std::vector<IndexedVertex> vertices;
    std::vector<IndexedFace> faces;
    std::vector<Normal> faceNormals;
    std::vector<Normal> vertexNormals;
    uint32_t partCount = 0;
    bool hasHoles = false;
    double volume = 0;  // cubic micrometres, unscaled
    double area = 0;    // square micrometres, unscaled

    // Frees the vertices' face lists (every list is empty after); extraction and the
    // export of STL files do not read them.
    void releaseVertexFaces();

private:
    void compute(Contents contents);
    void indexCorners();
    void computeFaceNormals();
    void computeVertexNormals();
    void isolateParts();
    void updateVolumeAndArea();
    uint32_t countVertexNeighbours(uint64_t vertex) const;
    // One flag per part number (index = 1-based part), set for the chosen parts.
    std::vector<char> chosenParts(const std::vector<uint32_t>& parts) const;

    // every vertex's face list, one after the other
    std::vector<uint64_t, HugePageAllocator<uint64_t>> _vertexFaces;
};
