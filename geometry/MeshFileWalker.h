#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class MeshModel;

namespace tinygltf {
class Model;
class Node;
}  // namespace tinygltf

// Reads Wavefront OBJ and glTF 2.0 (text or binary) files into a MeshModel: every triangle
// appended in micrometres (file values taken as millimetres, times `unitFactor`) and the
// mesh's box grown by it. Needs no scene. Before parsing, `sha1` becomes the file's SHA-1
// as lower-case hex. Every read returns 0, or -1 for a file that cannot be used; a failed
// read may leave triangles behind (the caller drops the mesh). glTF references (scenes,
// nodes, meshes, accessors, views, buffers) are checked, so no input reads out of bounds
// or walks forever. Not thread-safe (one walker per thread).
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
    std::string sha1;  // lower-case hex SHA-1 of the last file

private:
    int walkGltfModel(const tinygltf::Model& model, MeshModel& out);
    int appendObj(const void* attrib, const void* shapes, MeshModel& out);
    void computeSha1(const std::string& fileName, const char* reader);

    std::vector<uint8_t>* visited_ = nullptr;  // nodes met during the current walk
};
