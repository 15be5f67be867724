#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/MeshFileLimits.h"

class MeshModel;

namespace tinygltf {
class Model;
class Node;
}  // namespace tinygltf

// Reads Wavefront OBJ and glTF 2.0 (text or binary) files into a MeshModel: every triangle
// appended in micrometres (file values taken as millimetres, times `unitFactor`) and the
// mesh's box grown by it. Needs no scene. Before parsing, `sha1` becomes the file's SHA-1
// as lower-case hex. Every read returns 0, or -1 for a file that cannot be used, with the
// reason in `error`; a failed read may leave triangles behind (the caller drops the mesh).
// Nothing throws out of a read. glTF references (scenes, nodes, meshes, accessors, views,
// buffers) are checked, so no input reads out of bounds or walks forever; every point that
// reaches the mesh lies within 100 m of the origin (kMaxMeshMicrons, after the file's scale and
// every node transform) and no mesh is wider; a file past `limits` (its triangles, bytes, and
// what its JSON would make, and what its mesh would take in memory against what the machine
// has free: meshMemory) is refused before it is allocated. Only
// regular files are opened, without blocking: the model file, and the buffer files a glTF
// names when they lie inside the model's own folder. Not thread-safe (one walker per thread).
class MeshFileWalker {
public:
    // Row-major 4x4 transform; the translation column in file millimetres.
    using Matrix4d = std::array<double, 16>;

    explicit MeshFileWalker(double unitFactor = 1000.0) : unitFactor(unitFactor) {}

    int readObjFile(const std::string& fileName, MeshModel& out);
    int readGltfFile(const std::string& fileName, MeshModel& out);

    // The same from bytes in memory (no SHA-1, no file): for tests and fuzzing.
    int readObjBytes(const unsigned char* data, size_t size, MeshModel& out);
    int readGltfBytes(const unsigned char* data, size_t size, MeshModel& out);

    // The node walk below one node: its mesh transformed by the matrix in force, then its
    // children. 0, or -1 for a broken reference, a node met twice or a bad index.
    int recurse_readGltfFile(const tinygltf::Model& model, const tinygltf::Node& node, bool hasMatrix,
                             const Matrix4d& matrix, int depth, MeshModel& out);
    // The triangles of the node's mesh, untransformed, appended to `out`.
    int readGltfFile_mesh(const tinygltf::Model& model, const tinygltf::Node& node, MeshModel& out);

    static Matrix4d identity();

    double unitFactor;
    MeshFileLimits limits;
    std::string sha1;   // lower-case hex SHA-1 of the last file
    std::string error;  // why the last read refused its file; empty after a good read

private:
    int readGltf(const unsigned char* data, size_t size, const std::string& folder, uint64_t bytesLeft,
                 const std::string& name, MeshModel& out);
    int walkGltfModel(const tinygltf::Model& model, MeshModel& out);
    int appendObj(const void* attrib, const void* shapes, MeshModel& out);
    int refuse(const char* function, const std::string& reason);
    bool fitsLimit(uint64_t more) const;
    // False, with the file refused, when `triangles` more would not fit the memory free.
    bool fitsMemory(const char* function, uint64_t triangles);

    std::vector<uint8_t>* visited_ = nullptr;  // nodes met during the current walk
    uint64_t produced_ = 0;                    // triangles the current read gave so far
    std::string currentFile_;                  // the file of the current read, for the log
    bool rangeAfterTransform_ = false;         // the mesh read now is placed by a matrix next
};
