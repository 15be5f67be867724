#include "geometry/MeshFileWalker.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>

#include <tiny_gltf.h>
#include <tiny_obj_loader.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "geometry/MeshModel.h"
#include "geometry/intArrayBase.h"

namespace {

// Deeper node chains than this are not real models; the walk recurses once per level.
constexpr int maxNodeDepth = 1000;

// The glTF library parses its JSON recursively: deeper nesting than this is no model, and
// far deeper nesting exhausts the stack. Checked before the library sees the text.
constexpr int maxJsonNesting = 512;

// Material files of an OBJ are small text files; anything larger is not read.
constexpr qint64 maxMaterialFileBytes = 16 * 1024 * 1024;

// Nesting depth of JSON text fed in pieces: brackets inside strings do not count.
class JsonNesting {
public:
    // False once the text went deeper than maxJsonNesting; later pieces change nothing.
    bool feed(const char* data, size_t size)
    {
        for (size_t i = 0; i < size && !tooDeep_; ++i) {
            const char c = data[i];
            if (inString_) {
                if (escaped_)
                    escaped_ = false;
                else if (c == '\\')
                    escaped_ = true;
                else if (c == '"')
                    inString_ = false;
            } else if (c == '"') {
                inString_ = true;
            } else if (c == '[' || c == '{') {
                tooDeep_ = ++depth_ > maxJsonNesting;
            } else if ((c == ']' || c == '}') && depth_ > 0) {
                --depth_;
            }
        }
        return !tooDeep_;
    }

private:
    int depth_ = 0;
    bool inString_ = false;
    bool escaped_ = false;
    bool tooDeep_ = false;
};

uint32_t littleEndian32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Where the JSON of glTF bytes starting with `head` (the first 20 bytes or fewer) lies: a
// binary file holds it in its first chunk (offset 20, the chunk's length), a text file is
// all JSON (offset 0, no limit).
void jsonRange(const unsigned char* head, size_t headSize, uint64_t& offset, uint64_t& length)
{
    offset = 0;
    length = UINT64_MAX;
    if (headSize >= 4 && std::memcmp(head, "glTF", 4) == 0) {
        offset = 20;
        length = headSize >= 20 ? littleEndian32(head + 12) : 0;
    }
}

bool jsonNestingFits(const unsigned char* data, size_t size)
{
    uint64_t offset = 0, length = 0;
    jsonRange(data, size, offset, length);
    if (offset >= size)
        return true;
    JsonNesting nesting;
    return nesting.feed(reinterpret_cast<const char*>(data) + offset, size_t(std::min<uint64_t>(length, size - offset)));
}

// The same for a file, read in blocks; a file that cannot be read passes (the reader
// reports it).
bool jsonNestingFits(const std::string& fileName)
{
    QFile file(QString::fromStdString(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const QByteArray head = file.peek(20);
    uint64_t offset = 0, length = 0;
    jsonRange(reinterpret_cast<const unsigned char*>(head.constData()), size_t(head.size()), offset, length);
    if (!file.seek(qint64(offset)))
        return true;
    JsonNesting nesting;
    while (length > 0 && !file.atEnd()) {
        const QByteArray block = file.read(qint64(std::min<uint64_t>(length, 65536)));
        if (block.isEmpty())
            break;
        if (!nesting.feed(block.constData(), size_t(block.size())))
            return false;
        length -= uint64_t(block.size());
    }
    return true;
}

// Material files named by an OBJ's "mtllib", looked up in the OBJ's own folder only (any
// folder part of the name is dropped): regular files up to maxMaterialFileBytes.
class MaterialsBesideObj : public tinyobj::MaterialReader {
public:
    explicit MaterialsBesideObj(const std::string& objFileName)
        : folder_(QFileInfo(QString::fromStdString(objFileName)).absoluteDir())
    {
    }

    bool operator()(const std::string& matId, std::vector<tinyobj::material_t>* materials,
                    std::map<std::string, int>* matMap, std::string* warn, std::string* err) override
    {
        const QString name = QFileInfo(QString::fromStdString(matId)).fileName();
        const QFileInfo info(folder_.filePath(name));
        if (name.isEmpty() || !info.isFile() || info.size() > maxMaterialFileBytes) {
            if (warn != nullptr)
                *warn += "material file " + matId + " is not a file beside the OBJ file (or too large). Ignored.\n";
            return false;
        }
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            if (warn != nullptr)
                *warn += "material file " + matId + " cannot be read. Ignored.\n";
            return false;
        }
        const QByteArray bytes = file.read(maxMaterialFileBytes + 1);
        if (bytes.size() > maxMaterialFileBytes) {
            if (warn != nullptr)
                *warn += "material file " + matId + " is too large. Ignored.\n";
            return false;
        }
        std::istringstream stream(bytes.toStdString());
        tinyobj::LoadMtl(matMap, materials, &stream, warn, err);
        return true;
    }

private:
    QDir folder_;
};

// Textures are never used: skip decoding every image the file carries.
bool skipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
               void*)
{
    return true;
}

void appendTriangle(MeshModel& out, const double* a, const double* b, const double* c)
{
    MeshTriangle t;
    t.x0 = a[0], t.y0 = a[1], t.z0 = a[2];
    t.x1 = b[0], t.y1 = b[1], t.z1 = b[2];
    t.x2 = c[0], t.y2 = c[1], t.z2 = c[2];
    out.triangles.push_back(t);
    out.box.extendTriangle(t.x0, t.x1, t.x2, t.y0, t.y1, t.y2, t.z0, t.z1, t.z2);
}

MeshFileWalker::Matrix4d multiply(const MeshFileWalker::Matrix4d& a, const MeshFileWalker::Matrix4d& b)
{
    MeshFileWalker::Matrix4d r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[i * 4 + k] * b[k * 4 + j];
            r[i * 4 + j] = sum;
        }
    return r;
}

void logMatrix(const MeshFileWalker::Matrix4d& m)
{
    std::cout << "Matrix4(";
    for (int r = 0; r < 4; ++r) {
        std::cout << " row" << r << "{";
        for (int c = 0; c < 4; ++c)
            std::cout << m[r * 4 + c] << (c < 3 ? " " : "");
        std::cout << "}";
    }
    std::cout << ")";
}

// The bytes of one accessor's elements, checked against its view and buffer: `first` is the
// first element, `stride` the step. False for any reference or range outside the file.
bool accessorBytes(const tinygltf::Model& model, int accessorIndex, uint64_t elementSize, const unsigned char*& first,
                   uint64_t& available, uint64_t& stride)
{
    if (accessorIndex < 0 || size_t(accessorIndex) >= model.accessors.size())
        return false;
    const tinygltf::Accessor& accessor = model.accessors[size_t(accessorIndex)];
    if (accessor.bufferView < 0 || size_t(accessor.bufferView) >= model.bufferViews.size())
        return false;
    const tinygltf::BufferView& view = model.bufferViews[size_t(accessor.bufferView)];
    if (view.buffer < 0 || size_t(view.buffer) >= model.buffers.size())
        return false;
    const std::vector<unsigned char>& data = model.buffers[size_t(view.buffer)].data;
    uint64_t viewEnd = 0;
    if (__builtin_add_overflow(uint64_t(view.byteOffset), uint64_t(view.byteLength), &viewEnd) ||
        viewEnd > data.size() || accessor.byteOffset > view.byteLength)
        return false;
    const int byteStride = accessor.ByteStride(view);
    if (byteStride < 0)
        return false;
    stride = byteStride == 0 ? elementSize : uint64_t(byteStride);
    first = data.data() + view.byteOffset + accessor.byteOffset;
    available = view.byteLength - accessor.byteOffset;
    // count elements: (count - 1) * stride + size bytes
    if (accessor.count == 0)
        return true;
    uint64_t end = 0;
    return !__builtin_mul_overflow(uint64_t(accessor.count - 1), stride, &end) &&
           !__builtin_add_overflow(end, elementSize, &end) && end <= available;
}

// The index list of a primitive. 1: read; 0: not an index component type (empty list);
// -1: a broken reference or range.
int readIndices(const tinygltf::Model& model, int accessorIndex, std::vector<uint32_t>& indices)
{
    indices.clear();
    if (accessorIndex < 0 || size_t(accessorIndex) >= model.accessors.size())
        return -1;
    const tinygltf::Accessor& accessor = model.accessors[size_t(accessorIndex)];
    if (accessor.componentType < 5120 || accessor.componentType > 5125)
        return 0;
    const int size = tinygltf::GetComponentSizeInBytes(uint32_t(accessor.componentType));
    const unsigned char* first = nullptr;
    uint64_t available = 0, stride = 0;
    if (size <= 0 || !accessorBytes(model, accessorIndex, uint64_t(size), first, available, stride))
        return -1;
    std::unique_ptr<intArrayBase> view(
        makeIndexArray(accessor.componentType, first, available, 0, accessor.count, stride));
    if (!view)
        return -1;
    indices.resize(view->size());
    for (uint64_t i = 0; i < view->size(); ++i)
        indices[i] = view->get(i);
    return 1;
}

// The POSITION attribute as x, y, z triples times `unitFactor`; empty when the attribute is
// missing or not float VEC3. False for a broken reference or range.
bool readPositions(const tinygltf::Model& model, const tinygltf::Primitive& primitive, double unitFactor,
                   std::vector<double>& positions)
{
    positions.clear();
    const auto found = primitive.attributes.find("POSITION");
    if (found == primitive.attributes.end())
        return true;
    if (found->second < 0 || size_t(found->second) >= model.accessors.size())
        return false;
    const tinygltf::Accessor& accessor = model.accessors[size_t(found->second)];
    if (accessor.type != TINYGLTF_TYPE_VEC3 || accessor.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
        accessor.count == 0)
        return true;
    const unsigned char* first = nullptr;
    uint64_t available = 0, stride = 0;
    if (!accessorBytes(model, found->second, 12, first, available, stride))
        return false;
    positions.resize(accessor.count * 3);
    for (size_t i = 0; i < accessor.count; ++i) {
        float xyz[3];
        std::memcpy(xyz, first + i * stride, sizeof xyz);
        for (int k = 0; k < 3; ++k)
            positions[i * 3 + size_t(k)] = double(xyz[k]) * unitFactor;
    }
    return true;
}

}  // namespace

MeshFileWalker::Matrix4d MeshFileWalker::identity()
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

void MeshFileWalker::computeSha1(const std::string& fileName, const char* reader)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QFile file(QString::fromStdString(fileName));
    if (file.open(QIODevice::ReadOnly)) {
        while (!file.atEnd()) {
            const QByteArray block = file.read(8192);
            if (block.isEmpty())
                break;
            hash.addData(block);
        }
    }
    sha1 = hash.result().toHex().toStdString();
    std::cout << reader << "SHA1 = " << sha1 << '\n';
}

int MeshFileWalker::readObjFile(const std::string& fileName, MeshModel& out)
{
    computeSha1(fileName, "readObjFile");
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warn, err;
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        std::cout << "readObjFile" << " cannot open " << fileName << ". File refused." << '\n';
        return -1;
    }
    MaterialsBesideObj materialReader(fileName);
    const bool ok = tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, &in, &materialReader, true, true);
    if (!warn.empty())
        std::cout << "readObjFile" << " WARNING: " << warn << '\n';
    if (!err.empty())
        std::cout << "readObjFile" << " ERROR: " << err << '\n';
    if (!ok)
        return -1;
    return appendObj(&attrib, &shapes, out);
}

int MeshFileWalker::readObjBytes(const unsigned char* data, size_t size, MeshModel& out)
{
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warn, err;
    if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, &stream, nullptr, true, true))
        return -1;
    return appendObj(&attrib, &shapes, out);
}

int MeshFileWalker::appendObj(const void* attribPtr, const void* shapesPtr, MeshModel& out)
{
    const auto& attrib = *static_cast<const tinyobj::attrib_t*>(attribPtr);
    const auto& shapes = *static_cast<const std::vector<tinyobj::shape_t>*>(shapesPtr);
    const size_t positions = attrib.vertices.size() / 3;
    size_t faces = 0;
    for (const tinyobj::shape_t& shape : shapes)
        faces += shape.mesh.num_face_vertices.size();
    out.triangles.reserve(out.triangles.size() + faces);
    for (const tinyobj::shape_t& shape : shapes) {
        size_t offset = 0;
        for (const unsigned char corners : shape.mesh.num_face_vertices) {
            if (offset + corners > shape.mesh.indices.size()) {
                std::cout << "readObjFile" << " face past the index list. File refused." << '\n';
                return -1;
            }
            if (corners == 3) {
                double v[3][3];
                for (size_t c = 0; c < 3; ++c) {
                    const int k = shape.mesh.indices[offset + c].vertex_index;
                    if (k < 0 || size_t(k) >= positions) {
                        std::cout << "readObjFile" << " vertex index " << k << " outside " << positions
                                  << " positions. File refused." << '\n';
                        return -1;
                    }
                    for (size_t a = 0; a < 3; ++a)
                        v[c][a] = double(attrib.vertices[size_t(k) * 3 + a]) * unitFactor;
                }
                appendTriangle(out, v[0], v[1], v[2]);
            }
            offset += corners;
        }
    }
    return 0;
}

int MeshFileWalker::readGltfFile(const std::string& fileName, MeshModel& out)
{
    computeSha1(fileName, "readGltfFile");
    if (!jsonNestingFits(fileName)) {
        std::cout << "readGltfFile" << " JSON nested deeper than " << maxJsonNesting << " in " << fileName
                  << ". File refused." << '\n';
        return -1;
    }
    tinygltf::Model model;
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(&skipImage, nullptr);
    std::string err, warn;
    auto report = [&]() {
        if (!warn.empty())
            std::cout << "WARN: " << warn << '\n';
        if (!err.empty())
            std::cout << "ERR: " << err << '\n';
        warn.clear();
        err.clear();
    };
    bool ok = loader.LoadASCIIFromFile(&model, &err, &warn, fileName);
    report();
    if (ok) {
        std::cout << "Loaded glTF: " << fileName << '\n';
    } else {
        std::cout << "Failed to load ASCII glTF: " << fileName << '\n';
        model = tinygltf::Model();
        ok = loader.LoadBinaryFromFile(&model, &err, &warn, fileName);
        report();
        if (!ok) {
            std::cout << "Failed to load BINARY glTF: " << fileName << '\n';
            return -1;
        }
    }
    return walkGltfModel(model, out);
}

int MeshFileWalker::readGltfBytes(const unsigned char* data, size_t size, MeshModel& out)
{
    if (!jsonNestingFits(data, size)) {
        std::cout << "readGltfFile" << " JSON nested deeper than " << maxJsonNesting << ". File refused." << '\n';
        return -1;
    }
    tinygltf::Model model;
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(&skipImage, nullptr);
    std::string err, warn;
    bool ok = size >= 4 && std::memcmp(data, "glTF", 4) == 0
                  ? loader.LoadBinaryFromMemory(&model, &err, &warn, data, unsigned(size), "")
                  : loader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(data),
                                               unsigned(size), "");
    if (!ok)
        return -1;
    return walkGltfModel(model, out);
}

int MeshFileWalker::walkGltfModel(const tinygltf::Model& model, MeshModel& out)
{
    std::cout << "loaded glTF file has:\n"
              << model.accessors.size() << " accessors\n"
              << model.animations.size() << " animations\n"
              << model.buffers.size() << " buffers\n"
              << model.bufferViews.size() << " bufferViews\n"
              << model.materials.size() << " materials\n"
              << model.meshes.size() << " meshes\n"
              << model.nodes.size() << " nodes\n"
              << model.textures.size() << " textures\n"
              << model.images.size() << " images\n"
              << model.skins.size() << " skins\n"
              << model.samplers.size() << " samplers\n"
              << model.cameras.size() << " cameras\n"
              << model.scenes.size() << " scenes\n"
              << model.lights.size() << " lights\n";
    if (model.scenes.empty()) {
        std::cout << "readGltfFile" << " Error, no scene defined " << '\n';
        return -1;
    }
    const size_t sceneIndex = model.defaultScene >= 0 ? size_t(model.defaultScene) : 0;
    if (sceneIndex >= model.scenes.size()) {
        std::cout << "readGltfFile" << " default scene " << sceneIndex << " is not defined. File refused." << '\n';
        return -1;
    }
    const tinygltf::Scene& scene = model.scenes[sceneIndex];
    std::cout << "readGltfFile" << " Using sceneIndex = " << sceneIndex << '\n';
    std::cout << "readGltfFile" << " scene.nodes.size() == " << scene.nodes.size() << '\n';
    std::vector<uint8_t> visited(model.nodes.size(), 0);
    visited_ = &visited;
    int result = 0;
    for (const int root : scene.nodes) {
        if (root < 0 || size_t(root) >= model.nodes.size()) {
            std::cout << "readGltfFile" << " root node " << root << " is not defined. File refused." << '\n';
            result = -1;
            break;
        }
        if (recurse_readGltfFile(model, model.nodes[size_t(root)], false, identity(), 0, out) != 0) {
            result = -1;
            break;
        }
    }
    visited_ = nullptr;
    return result;
}

int MeshFileWalker::recurse_readGltfFile(const tinygltf::Model& model, const tinygltf::Node& node, bool hasMatrix,
                                         const Matrix4d& matrix, int depth, MeshModel& out)
{
    // Each node belongs to one parent: meeting it again means a cycle or a shared node.
    const size_t index = size_t(&node - model.nodes.data());
    if (visited_ != nullptr && index < visited_->size()) {
        if ((*visited_)[index] != 0) {
            std::cout << "recurse_readGltfFile" << " node " << index << " reached twice. File refused." << '\n';
            return -1;
        }
        (*visited_)[index] = 1;
    }
    if (depth / 2 >= maxNodeDepth) {
        std::cout << "recurse_readGltfFile" << " nodes nested deeper than " << maxNodeDepth << ". File refused." << '\n';
        return -1;
    }
    std::cout << "[" << depth + 1 << "] Node name = " << node.name << '\n';
    auto logValues = [](const char* what, const std::vector<double>& values) {
        std::cout << "recurse_readGltfFile" << what;
        for (const double v : values)
            std::cout << " " << v;
        std::cout << '\n';
    };
    if (!node.translation.empty())
        logValues(" Translation not empty", node.translation);
    if (!node.rotation.empty())
        logValues(" Rotation not empty", node.rotation);
    if (!node.scale.empty())
        logValues(" Scale not empty", node.scale);

    Matrix4d current = matrix;
    if (node.matrix.size() == 16) {
        Matrix4d own{};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                own[size_t(r * 4 + c)] = node.matrix[size_t(c * 4 + r)];  // glTF is column-major
        current = hasMatrix ? multiply(matrix, own) : own;
        hasMatrix = true;
        std::cout << "recurse_readGltfFile" << " Matrix not empty" << " Matrix = ";
        logMatrix(current);
        std::cout << '\n';
    } else if (hasMatrix) {
        std::cout << "recurse_readGltfFile" << " Matrix not empty from parent ";
        logMatrix(current);
        std::cout << '\n';
    }

    if (node.mesh >= 0) {
        MeshModel part;
        const int result = readGltfFile_mesh(model, node, part);
        if (result != 0)
            return result;
        out.triangles.reserve(out.triangles.size() + part.triangles.size());
        for (const MeshTriangle& t : part.triangles) {
            double v[3][3] = {{t.x0, t.y0, t.z0}, {t.x1, t.y1, t.z1}, {t.x2, t.y2, t.z2}};
            if (hasMatrix) {
                // rotation and scale act on micrometres; the translation is in millimetres
                for (auto& p : v) {
                    double q[3];
                    for (int r = 0; r < 3; ++r)
                        q[r] = current[size_t(r * 4)] * p[0] + current[size_t(r * 4 + 1)] * p[1] +
                               current[size_t(r * 4 + 2)] * p[2] + current[size_t(r * 4 + 3)] * unitFactor;
                    std::memcpy(p, q, sizeof q);
                }
            }
            appendTriangle(out, v[0], v[1], v[2]);
        }
    }
    for (const int child : node.children) {
        if (child < 0 || size_t(child) >= model.nodes.size()) {
            std::cout << "recurse_readGltfFile" << " child node " << child << " is not defined. File refused." << '\n';
            return -1;
        }
        const int result = recurse_readGltfFile(model, model.nodes[size_t(child)], hasMatrix, current, depth + 2, out);
        if (result != 0)
            return result;
    }
    return 0;
}

int MeshFileWalker::readGltfFile_mesh(const tinygltf::Model& model, const tinygltf::Node& node, MeshModel& out)
{
    if (node.mesh < 0 || size_t(node.mesh) >= model.meshes.size()) {
        std::cout << "readGltfFile_mesh" << " mesh " << node.mesh << " is not defined. File refused." << '\n';
        return -1;
    }
    for (const tinygltf::Primitive& primitive : model.meshes[size_t(node.mesh)].primitives) {
        std::vector<uint32_t> indices;
        std::vector<double> positions;
        if (primitive.indices >= 0 && readIndices(model, primitive.indices, indices) < 0) {
            std::cout << "readGltfFile_mesh" << " index accessor " << primitive.indices
                      << " does not fit its buffer. File refused." << '\n';
            return -1;
        }
        const int mode = primitive.mode < 0 ? TINYGLTF_MODE_TRIANGLES : primitive.mode;
        if (mode == 0 || mode == 1 || mode == 2) {
            std::cerr << "primitive is not triangle based, ignoring" << '\n';
            continue;
        }
        if (mode == 3 || mode > 6) {
            std::cerr << "primitive mode not implemented" << '\n';
            continue;
        }
        if (!readPositions(model, primitive, unitFactor, positions)) {
            std::cout << "readGltfFile_mesh" << " position accessor does not fit its buffer. File refused." << '\n';
            return -1;
        }
        if (primitive.indices < 0) {
            // without an index list the positions follow each other
            indices.resize(positions.size() / 3);
            for (size_t i = 0; i < indices.size(); ++i)
                indices[i] = uint32_t(i);
        }
        if (mode == 5 || mode == 6) {
            std::vector<uint32_t> list;
            list.reserve(indices.size() > 2 ? (indices.size() - 2) * 3 : 0);
            for (size_t j = 2; j < indices.size(); ++j) {
                if (mode == 6) {
                    list.insert(list.end(), {indices[0], indices[j - 1], indices[j]});
                } else if (j % 2 == 0) {
                    list.insert(list.end(), {indices[j - 2], indices[j - 1], indices[j]});
                } else {
                    list.insert(list.end(), {indices[j - 2], indices[j], indices[j - 1]});
                }
            }
            indices.swap(list);
        }
        std::cout << "TRIANGLES\n";
        const size_t vertexCount = positions.size() / 3;
        out.triangles.reserve(out.triangles.size() + indices.size() / 3);
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const double* v[3];
            for (size_t c = 0; c < 3; ++c) {
                const uint32_t k = indices[i + c];
                if (k >= vertexCount) {
                    std::cout << "readGltfFile_mesh" << " index " << k << " past the " << vertexCount
                              << " positions. File refused." << '\n';
                    return -1;
                }
                v[c] = &positions[size_t(k) * 3];
            }
            appendTriangle(out, v[0], v[1], v[2]);
        }
        std::cout << "readGltfFile_mesh" << " Faces = " << indices.size() << '\n';
        std::cout << "readGltfFile_mesh" << " Vertices = " << positions.size() << '\n';
    }
    return 0;
}
