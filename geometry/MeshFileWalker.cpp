#include "geometry/MeshFileWalker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <sstream>
#include <streambuf>

#include <tiny_gltf.h>
#include <tiny_obj_loader.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include "geometry/Log.h"
#include "geometry/MeshModel.h"
#include "geometry/intArrayBase.h"

namespace {

// Deeper node chains than this are not real models; the walk recurses once per level.
constexpr int maxNodeDepth = 1000;

// The glTF library parses its JSON recursively: deeper nesting than this is no model, and
// far deeper nesting exhausts the stack. Checked before the library sees the text.
constexpr int maxJsonNesting = 512;

// Material files of an OBJ are small text files; anything larger is not read.
constexpr uint64_t maxMaterialFileBytes = 16 * 1024 * 1024;

// False with the reason in `why` when a model file of `size` bytes, held `heldPerByte`
// times over, and a facet for every `usualFacetBytes` of them would not fit `budget`.
bool memoryFits(uint64_t size, uint64_t budget, uint64_t heldPerByte, uint64_t usualFacetBytes, std::string& why)
{
    why = meshMemory::memoryProblem(usualFacetBytes > 0 ? size / usualFacetBytes : 0, size * heldPerByte, budget);
    return why.empty();
}

// A whole file, when it is a regular file of at most `maxBytes`. Opened without blocking
// and checked on the open descriptor, so a FIFO or a device never holds the caller and a
// name swapped meanwhile is no way round the check. False with the reason in `why`. With a
// `memoryBudget`, a model file is weighed first: its bytes `heldPerByte` times over, and a
// facet for every `usualFacetBytes` of them (none when 0).
bool readRegularFile(const std::string& path, uint64_t maxBytes, std::vector<unsigned char>& bytes, std::string& why,
                     uint64_t memoryBudget = UINT64_MAX, uint64_t heldPerByte = 1, uint64_t usualFacetBytes = 0)
{
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = "cannot be opened";
        return false;
    }
    struct stat info;
    bool ok = false;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = "is not a regular file";
    } else if (uint64_t(info.st_size) > maxBytes) {
        why = "has " + std::to_string(info.st_size) + " bytes, more than the limit of " + std::to_string(maxBytes);
    } else if (memoryBudget != UINT64_MAX &&
               !memoryFits(uint64_t(info.st_size), memoryBudget, heldPerByte, usualFacetBytes, why)) {
        // refused before its bytes are read
    } else {
        bytes.resize(size_t(info.st_size));
        size_t got = 0;
        ok = true;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n > 0) {
                got += size_t(n);
            } else if (n == 0) {
                break;
            } else if (errno != EINTR) {
                why = "cannot be read";
                ok = false;
                break;
            }
        }
        bytes.resize(got);
    }
    ::close(fd);
    return ok;
}

// Reads bytes in memory as a stream, without copying them.
class MemoryStreamBuf : public std::streambuf {
public:
    MemoryStreamBuf(const unsigned char* data, size_t size)
    {
        char* begin = const_cast<char*>(reinterpret_cast<const char*>(data));
        setg(begin, begin, begin + size);
    }
};

// Nesting depth of JSON text fed in pieces, and what the text makes once parsed: its values
// (every comma, bracket and brace outside strings, plus one) and the bytes inside its
// strings. Brackets inside strings do not count.
class JsonNesting {
public:
    // False once the text went deeper than maxJsonNesting; later pieces change nothing.
    bool feed(const char* data, size_t size)
    {
        for (size_t i = 0; i < size && !tooDeep_; ++i) {
            const char c = data[i];
            if (inString_) {
                ++stringBytes_;
                if (escaped_)
                    escaped_ = false;
                else if (c == '\\')
                    escaped_ = true;
                else if (c == '"')
                    inString_ = false;
            } else if (c == '"') {
                inString_ = true;
            } else if (c == '[' || c == '{') {
                ++values_;
                tooDeep_ = ++depth_ > maxJsonNesting;
            } else if ((c == ']' || c == '}') && depth_ > 0) {
                --depth_;
            } else if (c == ',') {
                ++values_;
            }
        }
        return !tooDeep_;
    }
    uint64_t values() const { return values_ + 1; }
    uint64_t stringBytes() const { return stringBytes_; }

private:
    int depth_ = 0;
    bool inString_ = false;
    bool escaped_ = false;
    bool tooDeep_ = false;
    uint64_t values_ = 0;
    uint64_t stringBytes_ = 0;
};

// Bytes the JSON and glTF libraries take per value at most: a JSON value in its container,
// and its copy as a glTF value where the file keeps it as extras (a file of 10 M numbers
// in extras was measured at 2.2 GB). Each string byte is held up to three times: in the
// JSON, in the glTF model, and decoded when it is an embedded buffer.
constexpr uint64_t bytesPerJsonValue = 256;
constexpr uint64_t copiesPerStringByte = 3;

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

// The nesting and the bytes the parsed file would take (`built`, saturating): the JSON's
// values and strings, and the binary chunk the library copies into its buffer.
bool jsonNestingFits(const unsigned char* data, size_t size, uint64_t& built)
{
    built = 0;
    uint64_t offset = 0, length = 0;
    jsonRange(data, size, offset, length);
    if (offset >= size)
        return true;
    const size_t jsonBytes = size_t(std::min<uint64_t>(length, size - offset));
    JsonNesting nesting;
    const bool fits = nesting.feed(reinterpret_cast<const char*>(data) + offset, jsonBytes);
    const long double estimate = (long double)nesting.values() * bytesPerJsonValue +
                                 (long double)nesting.stringBytes() * copiesPerStringByte +
                                 (long double)(size - offset - jsonBytes);
    built = estimate >= (long double)UINT64_MAX ? UINT64_MAX : uint64_t(estimate);
    return fits;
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
        if (name.isEmpty() || !info.isFile() || uint64_t(info.size()) > maxMaterialFileBytes) {
            if (warn != nullptr)
                *warn += "material file " + matId + " is not a file beside the OBJ file (or too large). Ignored.\n";
            return false;
        }
        std::vector<unsigned char> bytes;
        std::string why;
        if (!readRegularFile(info.filePath().toStdString(), maxMaterialFileBytes, bytes, why)) {
            if (warn != nullptr)
                *warn += "material file " + matId + " " + why + ". Ignored.\n";
            return false;
        }
        MemoryStreamBuf buffer(bytes.data(), bytes.size());
        std::istream stream(&buffer);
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

// The file access the glTF library gets for one read: regular files whose real path lies
// inside the model's folder (none when there is no folder), opened without blocking, all
// together within the bytes left of the read's limit.
struct GltfFiles {
    std::string folder;    // real path of the model's folder with a final '/', or empty
    uint64_t bytesLeft = 0;
    std::string refusal;   // why the first refused file was refused
};

void noteRefusal(GltfFiles& files, const std::string& reason)
{
    if (files.refusal.empty())
        files.refusal = reason;
}

// Whether `path`, links followed, lies inside the folder; `real` is then where it leads.
bool insideFolder(const GltfFiles& files, const std::string& path, std::string& real)
{
    if (files.folder.empty())
        return false;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
        return false;
    real = resolved;
    std::free(resolved);
    return real.size() > files.folder.size() && real.compare(0, files.folder.size(), files.folder) == 0;
}

// The library joins every name to the model's folder and to "." with a '/': a name that
// was absolute shows as a doubled '/' there.
bool namedAbsolute(const GltfFiles& files, const std::string& path, std::string& name)
{
    for (const std::string& prefix : {files.folder, std::string("./")}) {
        if (!prefix.empty() && path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
            path[prefix.size()] == '/') {
            name = path.substr(prefix.size());
            return true;
        }
    }
    return false;
}

bool gltfFileExists(const std::string& path, void* user)
{
    GltfFiles& files = *static_cast<GltfFiles*>(user);
    std::string absolute;
    if (namedAbsolute(files, path, absolute)) {
        noteRefusal(files, "the file " + absolute + " it names lies outside the model's folder");
        return false;
    }
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return false;  // absent: the library reports it
    if (!S_ISREG(info.st_mode)) {
        noteRefusal(files, "the file " + path + " it names is not a regular file");
        return false;
    }
    std::string real;
    if (!insideFolder(files, path, real)) {
        noteRefusal(files, "the file " + path + " it names lies outside the model's folder");
        return false;
    }
    return true;
}

std::string gltfExpandFilePath(const std::string& path, void*)
{
    return path;  // no shell expansion of names taken from a file
}

bool gltfReadWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user)
{
    GltfFiles& files = *static_cast<GltfFiles*>(user);
    std::string why, real;
    if (!insideFolder(files, path, real)) {
        why = "lies outside the model's folder";
    } else if (readRegularFile(real, files.bytesLeft, *out, why)) {
        files.bytesLeft -= out->size();
        return true;
    }
    noteRefusal(files, "the file " + path + " it names " + why);
    if (err != nullptr)
        *err += why;
    return false;
}

bool gltfWriteWholeFile(std::string* err, const std::string&, const std::vector<unsigned char>&, void*)
{
    if (err != nullptr)
        *err += "writing is not allowed";
    return false;
}

// Why a triangle is refused (pointProblem of its first bad corner), and nothing appended;
// empty when it was appended. With `finiteOnly` the range waits for the transform to come.
std::string appendTriangle(MeshModel& out, const double* a, const double* b, const double* c, bool finiteOnly = false)
{
    for (const double* p : {a, b, c}) {
        if (finiteOnly && std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]))
            continue;
        const std::string problem = pointProblem(p);
        if (!problem.empty())
            return problem;
    }
    MeshTriangle t;
    t.x0 = a[0], t.y0 = a[1], t.z0 = a[2];
    t.x1 = b[0], t.y1 = b[1], t.z1 = b[2];
    t.x2 = c[0], t.y2 = c[1], t.z2 = c[2];
    out.triangles.push_back(t);
    out.box.extendTriangle(t.x0, t.x1, t.x2, t.y0, t.y1, t.y2, t.z0, t.z1, t.z2);
    return std::string();
}

std::string meshSizeProblem(const MeshModel& mesh)
{
    if (mesh.triangles.empty())
        return std::string();
    const BoundingBox& b = mesh.box;
    return sizeProblem(b.xMax - b.xMin, b.yMax - b.yMin, b.zMax - b.zMin);
}

// The library's first error line as a reason a user can read: an embedded buffer's data is
// never shown, and a long line is cut.
std::string readableLibraryError(std::string text)
{
    text = text.substr(0, text.find('\n'));
    if (text.find("Failed to decode 'uri'") != std::string::npos)
        return "an embedded buffer does not decode to the byteLength it claims";
    for (size_t at = text.find("data:"); at != std::string::npos; at = text.find("data:", at + 1)) {
        size_t end = at;
        while (end < text.size() && text[end] != ' ' && text[end] != '"' && text[end] != '\'')
            ++end;
        text.replace(at, end - at, "(embedded data)");
    }
    constexpr size_t longest = 200;
    if (text.size() > longest)
        text = text.substr(0, longest) + "...";
    return text;
}

// Why bytes that begin as a glTF binary file are none this reader takes, in its own words
// (the checks the glTF library makes of the container, before it is asked); empty when
// the header and the chunks fit the bytes.
std::string glbProblem(const unsigned char* data, size_t size)
{
    auto u32 = [data](size_t at) {
        return uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 |
               uint32_t(data[at + 3]) << 24;
    };
    if (size < 20)
        return "it holds " + std::to_string(size) + " bytes, too few for the header and the JSON chunk (20 at least)";
    const uint32_t version = u32(4), length = u32(8), jsonLength = u32(12), jsonType = u32(16);
    if (version != 2)
        return "it is a glTF binary file of version " + std::to_string(version) + "; only version 2 is read";
    if (length > size)
        return "its header gives a length of " + std::to_string(length) + " bytes, but the file holds " +
               std::to_string(size);
    if (jsonType != 0x4E4F534Au)
        return "its first chunk is not the JSON chunk";
    const uint64_t jsonEnd = 20 + uint64_t(jsonLength);
    if (jsonLength == 0 || jsonEnd > length)
        return "its JSON chunk of " + std::to_string(jsonLength) + " bytes does not fit the " + std::to_string(length) +
               " bytes its header gives";
    if (jsonEnd == length)
        return std::string();  // no binary chunk
    if (jsonEnd + 12 > length)
        return "the " + std::to_string(length - jsonEnd) + " bytes after its JSON chunk are too few for a binary chunk";
    const uint32_t binLength = u32(size_t(jsonEnd)), binType = u32(size_t(jsonEnd) + 4);
    if (binLength < 4 || binLength % 4 != 0)
        return "its binary chunk is " + std::to_string(binLength) + " bytes long, not a whole number of 4-byte words";
    if (jsonEnd + 8 + binLength > length)
        return "its binary chunk of " + std::to_string(binLength) + " bytes runs past the " + std::to_string(length) +
               " bytes its header gives";
    if (binType != 0x004E4942u)
        return "its second chunk is not a binary chunk";
    return std::string();
}

// Room for `more` elements, growing geometrically: one exact reserve per node or
// primitive would copy the whole list each time.
template <class T>
void reserveMore(std::vector<T>& list, size_t more)
{
    const size_t wanted = list.size() + more;
    if (wanted > list.capacity())
        list.reserve(std::max(wanted, list.capacity() * 2));
}

uint64_t saturatingAdd(uint64_t a, uint64_t b)
{
    uint64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? UINT64_MAX : sum;
}

// At most the triangles of one primitive, from its accessors' counts alone.
uint64_t primitiveTriangles(const tinygltf::Model& model, const tinygltf::Primitive& primitive)
{
    const int mode = primitive.mode < 0 ? TINYGLTF_MODE_TRIANGLES : primitive.mode;
    if (mode != 4 && mode != 5 && mode != 6)
        return 0;
    int accessor = primitive.indices;
    if (accessor < 0) {
        const auto found = primitive.attributes.find("POSITION");
        accessor = found == primitive.attributes.end() ? -1 : found->second;
    }
    if (accessor < 0 || size_t(accessor) >= model.accessors.size())
        return 0;
    const uint64_t n = model.accessors[size_t(accessor)].count;
    return mode == 4 ? n / 3 : (n > 2 ? n - 2 : 0);
}

// At most the triangles a scene gives, before anything is read: every node reached from its
// roots once (the walk refuses a node met twice), each with its mesh's triangles.
uint64_t sceneTriangles(const tinygltf::Model& model, const tinygltf::Scene& scene)
{
    std::vector<uint64_t> meshTriangles(model.meshes.size(), 0);
    std::vector<uint8_t> meshCounted(model.meshes.size(), 0);
    std::vector<uint8_t> seen(model.nodes.size(), 0);
    std::vector<int> pending(scene.nodes.begin(), scene.nodes.end());
    uint64_t total = 0;
    while (!pending.empty()) {
        const int index = pending.back();
        pending.pop_back();
        if (index < 0 || size_t(index) >= model.nodes.size() || seen[size_t(index)] != 0)
            continue;
        seen[size_t(index)] = 1;
        const tinygltf::Node& node = model.nodes[size_t(index)];
        if (node.mesh >= 0 && size_t(node.mesh) < model.meshes.size()) {
            const size_t mesh = size_t(node.mesh);
            if (meshCounted[mesh] == 0) {
                for (const tinygltf::Primitive& primitive : model.meshes[mesh].primitives)
                    meshTriangles[mesh] = saturatingAdd(meshTriangles[mesh], primitiveTriangles(model, primitive));
                meshCounted[mesh] = 1;
            }
            total = saturatingAdd(total, meshTriangles[mesh]);
        }
        pending.insert(pending.end(), node.children.begin(), node.children.end());
    }
    return total;
}

bool finiteMatrix(const MeshFileWalker::Matrix4d& m)
{
    return std::all_of(m.begin(), m.end(), [](double v) { return std::isfinite(v); });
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

std::string matrixText(const MeshFileWalker::Matrix4d& m)
{
    std::ostringstream out;
    out << "Matrix4(";
    for (int r = 0; r < 4; ++r) {
        out << " row" << r << "{";
        for (int c = 0; c < 4; ++c)
            out << m[r * 4 + c] << (c < 3 ? " " : "");
        out << "}";
    }
    out << ")";
    return out.str();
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

namespace {

// How a model file is weighed before it is read: its bytes held so many times over (the
// library's own copy of a glTF's binary chunk), and a facet for so many of its bytes (an
// OBJ's face and its share of the vertices, short); a glTF is weighed by its facets once
// its counts are known.
struct ModelWeight {
    uint64_t heldPerByte = 1;
    uint64_t usualFacetBytes = 0;
};
constexpr ModelWeight kObjWeight{1, 64};
constexpr ModelWeight kGltfWeight{2, 0};

// The read's file: its bytes, or none with the reason. The SHA-1 is of the bytes obtained
// (of nothing when the file was refused).
bool loadModelFile(const std::string& fileName, const MeshFileLimits& limits, const ModelWeight& weight,
                   const char* reader, std::vector<unsigned char>& bytes, std::string& sha1, std::string& why)
{
    const bool ok = readRegularFile(fileName, limits.maxBytes, bytes, why, limits.memoryBudget(), weight.heldPerByte,
                                    weight.usualFacetBytes);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(reinterpret_cast<const char*>(bytes.data()), int(std::min<size_t>(bytes.size(), INT32_MAX)));
    for (size_t at = size_t(INT32_MAX); at < bytes.size(); at += size_t(INT32_MAX))
        hash.addData(reinterpret_cast<const char*>(bytes.data()) + at,
                     int(std::min<size_t>(bytes.size() - at, INT32_MAX)));
    sha1 = hash.result().toHex().toStdString();
    SLOG_DEBUG(Mesh) << reader << "SHA1 = " << sha1;
    return ok;
}

std::string baseNameOf(const std::string& fileName)
{
    const size_t slash = fileName.rfind('/');
    return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

std::string realFolderOf(const std::string& fileName)
{
    const QString folder = QFileInfo(QString::fromStdString(fileName)).absoluteDir().canonicalPath();
    if (folder.isEmpty())
        return std::string();
    const std::string text = folder.toStdString();
    return text.back() == '/' ? text : text + "/";
}

// Runs one read: anything thrown inside ends it as a refusal.
template <class Read>
int guarded(const char* function, std::string& error, Read&& read)
{
    return refuseThrown(error, read, [&] { SLOG_ERROR(Mesh) << function << " " << error << ". File refused."; });
}

}  // namespace

int MeshFileWalker::refuse(const char* function, const std::string& reason)
{
    error = reason;
    SLOG_ERROR(Mesh) << function << " " << (currentFile_.empty() ? std::string() : currentFile_ + " : ") << reason
                     << ". File refused.";
    return -1;
}

bool MeshFileWalker::fitsLimit(uint64_t more) const
{
    return more <= limits.maxTriangles && produced_ <= limits.maxTriangles - more;
}

bool MeshFileWalker::fitsMemory(const char* function, uint64_t triangles)
{
    // what the reader holds now is taken already: the memory free tells it
    const std::string problem = meshMemory::memoryProblem(triangles, 0, limits.memoryBudget());
    if (problem.empty())
        return true;
    refuse(function, (currentFile_.empty() ? std::string("the file") : baseNameOf(currentFile_)) + " " + problem);
    return false;
}

int MeshFileWalker::readObjFile(const std::string& fileName, MeshModel& out)
{
    error.clear();
    produced_ = 0;
    currentFile_ = fileName;
    return guarded("readObjFile", error, [&]() {
        std::vector<unsigned char> bytes;
        std::string why;
        if (!loadModelFile(fileName, limits, kObjWeight, "readObjFile", bytes, sha1, why))
            return refuse("readObjFile", baseNameOf(fileName) + " " + why);
        tinyobj::attrib_t attrib;
        std::vector<tinyobj::shape_t> shapes;
        std::vector<tinyobj::material_t> materials;
        std::string warn, err;
        MemoryStreamBuf buffer(bytes.data(), bytes.size());
        std::istream in(&buffer);
        MaterialsBesideObj materialReader(fileName);
        const bool ok = tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, &in, &materialReader, true, true);
        if (!warn.empty())
            SLOG_WARNING(Mesh) << "readObjFile" << " WARNING: " << warn;
        if (!err.empty())
            SLOG_ERROR(Mesh) << "readObjFile" << " ERROR: " << err;
        if (!ok)
            return refuse("readObjFile", "not an OBJ file the reader understands");
        return appendObj(&attrib, &shapes, out);
    });
}

int MeshFileWalker::readObjBytes(const unsigned char* data, size_t size, MeshModel& out)
{
    error.clear();
    produced_ = 0;
    currentFile_.clear();
    return guarded("readObjFile", error, [&]() {
        if (size > limits.maxBytes)
            return refuse("readObjFile", "more bytes than the limit of " + std::to_string(limits.maxBytes));
        MemoryStreamBuf buffer(data, size);
        std::istream stream(&buffer);
        tinyobj::attrib_t attrib;
        std::vector<tinyobj::shape_t> shapes;
        std::vector<tinyobj::material_t> materials;
        std::string warn, err;
        if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, &stream, nullptr, true, true))
            return refuse("readObjFile", "not an OBJ file the reader understands");
        return appendObj(&attrib, &shapes, out);
    });
}

int MeshFileWalker::appendObj(const void* attribPtr, const void* shapesPtr, MeshModel& out)
{
    const auto& attrib = *static_cast<const tinyobj::attrib_t*>(attribPtr);
    const auto& shapes = *static_cast<const std::vector<tinyobj::shape_t>*>(shapesPtr);
    const size_t positions = attrib.vertices.size() / 3;
    uint64_t faces = 0;
    for (const tinyobj::shape_t& shape : shapes)
        faces += shape.mesh.num_face_vertices.size();
    if (!fitsLimit(faces))
        return refuse("readObjFile", std::to_string(faces) + " faces, more than the limit of " +
                                         std::to_string(limits.maxTriangles) + " triangles");
    if (!fitsMemory("readObjFile", faces))
        return -1;
    reserveMore(out.triangles, size_t(faces));
    for (const tinyobj::shape_t& shape : shapes) {
        size_t offset = 0;
        for (const unsigned char corners : shape.mesh.num_face_vertices) {
            if (offset + corners > shape.mesh.indices.size())
                return refuse("readObjFile", "a face past the index list");
            if (corners == 3) {
                double v[3][3];
                for (size_t c = 0; c < 3; ++c) {
                    const int k = shape.mesh.indices[offset + c].vertex_index;
                    // the file counts its vertices from 1
                    if (k < 0 || size_t(k) >= positions)
                        return refuse("readObjFile", "a face names vertex " + std::to_string(int64_t(k) + 1) +
                                                         ", but the file has " + std::to_string(positions) +
                                                         (positions == 1 ? " vertex" : " vertices"));
                    for (size_t a = 0; a < 3; ++a)
                        v[c][a] = double(attrib.vertices[size_t(k) * 3 + a]) * unitFactor;
                    const std::string problem = pointProblem(v[c]);
                    if (!problem.empty())
                        return refuse("readObjFile", "vertex " + std::to_string(int64_t(k) + 1) + " " + problem);
                }
                appendTriangle(out, v[0], v[1], v[2]);
                ++produced_;
            }
            offset += corners;
        }
    }
    const std::string tooBig = meshSizeProblem(out);
    return tooBig.empty() ? 0 : refuse("readObjFile", tooBig);
}

int MeshFileWalker::readGltfFile(const std::string& fileName, MeshModel& out)
{
    error.clear();
    produced_ = 0;
    currentFile_ = fileName;
    return guarded("readGltfFile", error, [&]() {
        std::vector<unsigned char> bytes;
        std::string why;
        if (!loadModelFile(fileName, limits, kGltfWeight, "readGltfFile", bytes, sha1, why))
            return refuse("readGltfFile", baseNameOf(fileName) + " " + why);
        const std::string folder = realFolderOf(fileName);
        return readGltf(bytes.data(), bytes.size(), folder, limits.maxBytes - bytes.size(), fileName, out);
    });
}

int MeshFileWalker::readGltfBytes(const unsigned char* data, size_t size, MeshModel& out)
{
    error.clear();
    produced_ = 0;
    currentFile_.clear();
    return guarded("readGltfFile", error, [&]() {
        if (size > limits.maxBytes)
            return refuse("readGltfFile", "more bytes than the limit of " + std::to_string(limits.maxBytes));
        // no folder: bytes in memory name no files
        return readGltf(data, size, std::string(), limits.maxBytes - size, std::string(), out);
    });
}

// `folder` is where the files the model names must lie (none when empty). A file (`name`
// not empty) is tried as text, then as binary, whatever its bytes begin with.
int MeshFileWalker::readGltf(const unsigned char* data, size_t size, const std::string& folder, uint64_t bytesLeft,
                             const std::string& name, MeshModel& out)
{
    uint64_t built = 0;
    if (!jsonNestingFits(data, size, built))
        return refuse("readGltfFile", "JSON nested deeper than " + std::to_string(maxJsonNesting));
    // checked before the library builds anything: its JSON values cost far more than their text
    if (built > limits.maxBuiltBytes)
        return refuse("readGltfFile", "its JSON would take about " + std::to_string(built >> 20) +
                                          " MB once read, more than the limit of " +
                                          std::to_string(limits.maxBuiltBytes >> 20) + " MB");
    if (size > UINT32_MAX)
        return refuse("readGltfFile", "more bytes than the glTF library reads");
    const bool textFirst = !name.empty();
    GltfFiles files;
    files.folder = folder;
    files.bytesLeft = bytesLeft;
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(&skipImage, nullptr);
    loader.SetFsCallbacks({&gltfFileExists, &gltfExpandFilePath, &gltfReadWholeFile, &gltfWriteWholeFile, &files});
    std::string err, warn;
    // the library's error is an error once the read has failed for good; a warning while
    // the other form is still to be tried
    auto report = [&](bool failed) {
        if (!warn.empty())
            SLOG_WARNING(Mesh) << "WARN: " << warn;
        if (!err.empty() && failed)
            SLOG_ERROR(Mesh) << "ERR: " << err;
        else if (!err.empty())
            SLOG_WARNING(Mesh) << "ERR: " << err;
    };
    tinygltf::Model model;
    const bool binary = size >= 4 && std::memcmp(data, "glTF", 4) == 0;
    const std::string shownName = name.empty() ? std::string() : ": " + name;
    const std::string subject = name.empty() ? std::string("the file") : baseNameOf(name);
    if (binary) {
        const std::string problem = glbProblem(data, size);
        if (!problem.empty())
            return refuse("readGltfFile", subject + " is not a glTF binary file this program reads: " + problem);
    }
    bool ok = false;
    std::string textError;
    if (textFirst || !binary) {
        ok = loader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(data), unsigned(size),
                                        folder);
        report(!ok && !(textFirst || binary));
        textError = err;
        if (textFirst && ok)
            SLOG_INFO(Mesh) << "Loaded glTF" << shownName;
        else if (textFirst)
            SLOG_WARNING(Mesh) << "Failed to load ASCII glTF" << shownName;
    }
    if (!ok && (textFirst || binary)) {
        model = tinygltf::Model();
        err.clear();
        warn.clear();
        ok = loader.LoadBinaryFromMemory(&model, &err, &warn, data, unsigned(size), folder);
        report(!ok);
        if (!ok && textFirst)
            SLOG_ERROR(Mesh) << "Failed to load BINARY glTF" << shownName;
    }
    if (!ok) {
        if (!files.refusal.empty())
            return refuse("readGltfFile", files.refusal);
        // the library's first error line, of the form the bytes are in
        const std::string reason = readableLibraryError(binary ? err : textError);
        return refuse("readGltfFile", subject + " is not a glTF file this program reads" +
                                          (reason.empty() ? std::string() : ": " + reason));
    }
    if (walkGltfModel(model, out) != 0)
        return -1;
    const std::string tooBig = meshSizeProblem(out);
    return tooBig.empty() ? 0 : refuse("readGltfFile", tooBig);
}

int MeshFileWalker::walkGltfModel(const tinygltf::Model& model, MeshModel& out)
{
    rangeAfterTransform_ = false;
    SLOG_DEBUG(Mesh) << "loaded glTF file has:\n"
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
                     << model.lights.size() << " lights";
    if (model.scenes.empty())
        return refuse("readGltfFile", "no scene defined");
    const size_t sceneIndex = model.defaultScene >= 0 ? size_t(model.defaultScene) : 0;
    if (sceneIndex >= model.scenes.size())
        return refuse("readGltfFile", "default scene " + std::to_string(sceneIndex) + " is not defined");
    const tinygltf::Scene& scene = model.scenes[sceneIndex];
    SLOG_DEBUG(Mesh) << "readGltfFile" << " Using sceneIndex = " << sceneIndex;
    SLOG_DEBUG(Mesh) << "readGltfFile" << " scene.nodes.size() == " << scene.nodes.size();
    const uint64_t triangles = sceneTriangles(model, scene);
    if (!fitsLimit(triangles))
        return refuse("readGltfFile", "the scene would give " + std::to_string(triangles) +
                                          " triangles, more than the limit of " + std::to_string(limits.maxTriangles));
    if (!fitsMemory("readGltfFile", triangles))
        return -1;
    std::vector<uint8_t> visited(model.nodes.size(), 0);
    visited_ = &visited;
    struct Forget {
        std::vector<uint8_t>*& visited;
        ~Forget() { visited = nullptr; }
    } forget{visited_};
    for (const int root : scene.nodes) {
        if (root < 0 || size_t(root) >= model.nodes.size())
            return refuse("readGltfFile", "root node " + std::to_string(root) + " is not defined");
        if (recurse_readGltfFile(model, model.nodes[size_t(root)], false, identity(), 0, out) != 0)
            return -1;
    }
    return 0;
}

int MeshFileWalker::recurse_readGltfFile(const tinygltf::Model& model, const tinygltf::Node& node, bool hasMatrix,
                                         const Matrix4d& matrix, int depth, MeshModel& out)
{
    // Each node belongs to one parent: meeting it again means a cycle or a shared node.
    const size_t index = size_t(&node - model.nodes.data());
    if (visited_ != nullptr && index < visited_->size()) {
        if ((*visited_)[index] != 0)
            return refuse("recurse_readGltfFile", "node " + std::to_string(index) + " reached twice");
        (*visited_)[index] = 1;
    }
    if (depth / 2 >= maxNodeDepth)
        return refuse("recurse_readGltfFile", "nodes nested deeper than " + std::to_string(maxNodeDepth));
    SLOG_DEBUG(Mesh) << "[" << depth + 1 << "] Node name = " << node.name;
    auto logValues = [](const char* what, const std::vector<double>& values) {
        if (!logging::enabled(LogLevel::Debug, LogCategory::Mesh))
            return;
        std::ostringstream line;
        line << "recurse_readGltfFile" << what;
        for (const double v : values)
            line << " " << v;
        logging::write(LogLevel::Debug, LogCategory::Mesh, line.str());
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
        SLOG_DEBUG(Mesh) << "recurse_readGltfFile" << " Matrix not empty" << " Matrix = " << matrixText(current);
        if (!finiteMatrix(current))
            return refuse("recurse_readGltfFile",
                          "node " + std::to_string(index) + " has a transform that is not finite");
    } else if (hasMatrix) {
        SLOG_DEBUG(Mesh) << "recurse_readGltfFile" << " Matrix not empty from parent " << matrixText(current);
    }

    if (node.mesh >= 0) {
        // read straight into `out`, then placed by the matrix in force
        const size_t first = out.triangles.size();
        const BoundingBox before = out.box;
        // under a matrix the range is checked once the points are placed
        rangeAfterTransform_ = hasMatrix;
        const int result = readGltfFile_mesh(model, node, out);
        rangeAfterTransform_ = false;
        if (result != 0)
            return result;
        if (hasMatrix) {
            out.box = before;
            for (size_t i = first; i < out.triangles.size(); ++i) {
                MeshTriangle& t = out.triangles[i];
                double v[3][3] = {{t.x0, t.y0, t.z0}, {t.x1, t.y1, t.z1}, {t.x2, t.y2, t.z2}};
                // rotation and scale act on micrometres; the translation is in millimetres
                for (auto& p : v) {
                    double q[3];
                    for (int r = 0; r < 3; ++r)
                        q[r] = current[size_t(r * 4)] * p[0] + current[size_t(r * 4 + 1)] * p[1] +
                               current[size_t(r * 4 + 2)] * p[2] + current[size_t(r * 4 + 3)] * unitFactor;
                    const std::string problem = pointProblem(q);
                    if (!problem.empty())
                        return refuse("recurse_readGltfFile",
                                      "node " + std::to_string(index) + " places a point that " + problem);
                    std::memcpy(p, q, sizeof q);
                }
                t.x0 = v[0][0], t.y0 = v[0][1], t.z0 = v[0][2];
                t.x1 = v[1][0], t.y1 = v[1][1], t.z1 = v[1][2];
                t.x2 = v[2][0], t.y2 = v[2][1], t.z2 = v[2][2];
                out.box.extendTriangle(t.x0, t.x1, t.x2, t.y0, t.y1, t.y2, t.z0, t.z1, t.z2);
            }
        }
    }
    for (const int child : node.children) {
        if (child < 0 || size_t(child) >= model.nodes.size())
            return refuse("recurse_readGltfFile", "child node " + std::to_string(child) + " is not defined");
        const int result = recurse_readGltfFile(model, model.nodes[size_t(child)], hasMatrix, current, depth + 2, out);
        if (result != 0)
            return result;
    }
    return 0;
}

int MeshFileWalker::readGltfFile_mesh(const tinygltf::Model& model, const tinygltf::Node& node, MeshModel& out)
{
    if (node.mesh < 0 || size_t(node.mesh) >= model.meshes.size())
        return refuse("readGltfFile_mesh", "mesh " + std::to_string(node.mesh) + " is not defined");
    for (const tinygltf::Primitive& primitive : model.meshes[size_t(node.mesh)].primitives) {
        std::vector<uint32_t> indices;
        std::vector<double> positions;
        if (primitive.indices >= 0 && readIndices(model, primitive.indices, indices) < 0)
            return refuse("readGltfFile_mesh",
                          "index accessor " + std::to_string(primitive.indices) + " does not fit its buffer");
        const int mode = primitive.mode < 0 ? TINYGLTF_MODE_TRIANGLES : primitive.mode;
        if (mode == 0 || mode == 1 || mode == 2) {
            SLOG_WARNING(Mesh) << "primitive is not triangle based, ignoring";
            continue;
        }
        if (mode == 3 || mode > 6) {
            SLOG_WARNING(Mesh) << "primitive mode not implemented";
            continue;
        }
        // checked before the triangle lists are made: the counts alone bound them
        const uint64_t triangles = primitiveTriangles(model, primitive);
        if (!fitsLimit(triangles))
            return refuse("readGltfFile_mesh", "more triangles than the limit of " + std::to_string(limits.maxTriangles));
        if (!readPositions(model, primitive, unitFactor, positions))
            return refuse("readGltfFile_mesh", "position accessor does not fit its buffer");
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
        SLOG_DEBUG(Mesh) << "TRIANGLES";
        const size_t vertexCount = positions.size() / 3;
        reserveMore(out.triangles, indices.size() / 3);
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const double* v[3];
            for (size_t c = 0; c < 3; ++c) {
                const uint32_t k = indices[i + c];
                if (k >= vertexCount)
                    return refuse("readGltfFile_mesh", "index " + std::to_string(k) + " past the " +
                                                           std::to_string(vertexCount) + " positions");
                v[c] = &positions[size_t(k) * 3];
            }
            const std::string problem = appendTriangle(out, v[0], v[1], v[2], rangeAfterTransform_);
            if (!problem.empty())
                return refuse("readGltfFile_mesh", "a position that " + problem);
            ++produced_;
        }
        SLOG_DEBUG(Mesh) << "readGltfFile_mesh" << " Faces = " << indices.size();
        SLOG_DEBUG(Mesh) << "readGltfFile_mesh" << " Vertices = " << positions.size();
    }
    return 0;
}
