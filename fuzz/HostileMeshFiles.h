#pragma once
// Broken and hostile mesh files, made in code: the import tests write them into a model
// folder and import them, the fuzz seeds start the mesh readers' targets from their bytes.
// Plain C++ only, so the seed writer needs no library.

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace hostile {

struct MeshFile {
    std::string name;    // file name; its extension picks the reader
    std::string bytes;
    bool fifo = false;   // made as a FIFO instead of a file with the bytes
    std::string reason;  // a part of the reason the import gives when it refuses the file
    uint64_t sparseSize = 0;  // when not 0, the file is extended to this size with a hole
};

inline void putU32(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s.push_back(char(v >> (8 * i)));
}

inline void putFloat(std::string& s, float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    putU32(s, bits);
}

inline std::string base64(const std::string& bytes)
{
    static const char* const digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
        uint32_t v = 0;
        for (size_t k = 0; k < 3; ++k)
            v = v << 8 | (k < n ? uint8_t(bytes[i + k]) : 0u);
        for (size_t k = 0; k < 4; ++k)
            out.push_back(k <= n ? digits[(v >> (18 - 6 * k)) & 63] : '=');
    }
    return out;
}

// One triangle's corners as float VEC3 (36 bytes): (0,0,0), (10,0,0), (0,10,0) or, with
// `nan`, the second corner's x not a number.
inline std::string trianglePositions(bool nan = false)
{
    std::string s;
    const float corners[9] = {0, 0, 0, nan ? std::numeric_limits<float>::quiet_NaN() : 10.0f, 0, 0, 0, 10, 0};
    for (const float f : corners)
        putFloat(s, f);
    return s;
}

// One triangle's corners as float VEC3 from nine values.
inline std::string positions(const float (&corners)[9])
{
    std::string s;
    for (const float f : corners)
        putFloat(s, f);
    return s;
}

// The positions as an embedded buffer's data URI.
inline std::string dataUri(const std::string& bytes)
{
    return "data:application/octet-stream;base64," + base64(bytes);
}

// glTF JSON of one buffer (`uri`, or the binary chunk when empty) of `bufferBytes`: view
// 0 and accessor 0 are the triangle's positions; `indexCount` > 0 adds view 1 and accessor
// 1, that many unsigned 16-bit indices after the positions.
inline std::string gltfJson(const std::string& uri, size_t bufferBytes, const std::string& nodes,
                            const std::string& primitives, size_t indexCount = 0)
{
    std::string views = "{\"buffer\":0,\"byteLength\":36}";
    std::string accessors = "{\"bufferView\":0,\"componentType\":5126,\"count\":3,\"type\":\"VEC3\","
                            "\"min\":[0,0,0],\"max\":[10,10,0]}";
    if (indexCount > 0) {
        views += ",{\"buffer\":0,\"byteOffset\":36,\"byteLength\":" + std::to_string(indexCount * 2) + "}";
        accessors += ",{\"bufferView\":1,\"componentType\":5123,\"count\":" + std::to_string(indexCount) +
                     ",\"type\":\"SCALAR\"}";
    }
    const std::string buffer = uri.empty() ? "{\"byteLength\":" + std::to_string(bufferBytes) + "}"
                                           : "{\"uri\":\"" + uri + "\",\"byteLength\":" + std::to_string(bufferBytes) + "}";
    return "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],\"nodes\":" + nodes +
           ",\"meshes\":[{\"primitives\":" + primitives + "}],\"accessors\":[" + accessors +
           "],\"bufferViews\":[" + views + "],\"buffers\":[" + buffer + "]}";
}

inline const char* oneNode() { return "[{\"mesh\":0}]"; }
inline const char* onePrimitive() { return "[{\"attributes\":{\"POSITION\":0}}]"; }

// The triangle whose buffer is the file `uri` names.
inline std::string gltfNaming(const std::string& uri)
{
    return gltfJson(uri, 36, oneNode(), onePrimitive());
}

// A binary glTF of the JSON and the binary chunk.
inline std::string glb(std::string json, std::string bin)
{
    while (json.size() % 4 != 0)
        json.push_back(' ');
    while (bin.size() % 4 != 0)
        bin.push_back('\0');
    std::string s = "glTF";
    putU32(s, 2);
    putU32(s, uint32_t(12 + 8 + json.size() + 8 + bin.size()));
    putU32(s, uint32_t(json.size()));
    putU32(s, 0x4E4F534Au);  // JSON
    s += json;
    putU32(s, uint32_t(bin.size()));
    putU32(s, 0x004E4942u);  // BIN
    return s + bin;
}

// A small file that asks for more than 50 M triangles: 100 nodes show a mesh whose eight
// primitives share one fan of 65535 indices (each 65533 triangles).
inline std::string amplifiedGlb()
{
    const size_t count = 65535;
    std::string bin = trianglePositions();
    for (size_t i = 0; i < count; ++i) {
        const uint16_t index = uint16_t(i % 3);
        bin.push_back(char(index & 0xff));
        bin.push_back(char(index >> 8));
    }
    std::string nodes = "[{\"children\":[";
    for (int i = 1; i <= 100; ++i)
        nodes += std::to_string(i) + (i < 100 ? "," : "");
    nodes += "]}";
    for (int i = 1; i <= 100; ++i)
        nodes += ",{\"mesh\":0}";
    nodes += "]";
    std::string primitives = "[";
    for (int i = 0; i < 8; ++i)
        primitives += std::string(i > 0 ? "," : "") + "{\"attributes\":{\"POSITION\":0},\"indices\":1,\"mode\":6}";
    primitives += "]";
    return glb(gltfJson("", bin.size(), nodes, primitives, count), bin);
}

// A binary STL: the header, `count` in the count field, then `facets` records of `value`.
inline std::string binaryStl(uint32_t count, int facets, float value)
{
    std::string s(80, ' ');
    putU32(s, count);
    for (int f = 0; f < facets; ++f) {
        for (int k = 0; k < 12; ++k)
            putFloat(s, value);
        s += std::string(2, '\0');
    }
    return s;
}

// A binary STL of facets given by their nine corner values each (x, y, z of three corners).
inline std::string binaryStlOf(const std::vector<std::array<float, 9>>& facets)
{
    std::string s(80, ' ');
    putU32(s, uint32_t(facets.size()));
    for (const auto& f : facets) {
        for (int k = 0; k < 3; ++k)
            putFloat(s, 0.0f);
        for (const float c : f)
            putFloat(s, c);
        s += std::string(2, '\0');
    }
    return s;
}

// The one-triangle glTF with an "extras" array of `zeros` numbers on its asset: valid, small
// on disk, and far larger once its JSON is parsed.
inline std::string gltfWithExtras(size_t zeros)
{
    std::string json = gltfJson(dataUri(trianglePositions()), 36, oneNode(), onePrimitive());
    std::string extras = ",\"extras\":[";
    extras.reserve(extras.size() + zeros * 2 + 2);
    for (size_t i = 0; i < zeros; ++i)
        extras += i == 0 ? "0" : ",0";
    extras += "]";
    const std::string asset = "\"asset\":{\"version\":\"2.0\"";
    json.insert(json.find(asset) + asset.size(), extras);
    return json;
}

// Enough "../" to reach the root from any model folder.
inline std::string climbToRoot()
{
    std::string s;
    for (int i = 0; i < 32; ++i)
        s += "../";
    return s;
}

// Every case, with the file `absolutePath` names (absolute, outside the model's folder)
// and "../outside.bin", both holding 36 bytes, made by the caller.
inline std::vector<MeshFile> meshFiles(const std::string& absolutePath)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::string triangle = "v 0 0 0\nv 10 0 0\nv 0 10 0\n";
    const float far[9] = {3e38f, 0, 0, 0, 3e38f, 0, 0, 0, 0};  // finite floats, infinite once in the scene
    std::string sparseHead(80, ' ');
    putU32(sparseHead, 60000000u);  // 60 M facets: 3 GB, all but the header a hole
    return {
        {"fifo.stl", "", true, "fifo.stl is not a regular file"},
        {"fifo.obj", "", true, "fifo.obj is not a regular file"},
        {"fifo-buffer.gltf", gltfNaming("fifo-buffer.bin"), false, "is not a regular file"},
        {"folder-buffer.gltf", gltfNaming("."), false, "is not a regular file"},
        {"device-buffer.gltf", gltfNaming(climbToRoot() + "dev/zero"), false, "is not a regular file"},
        {"absolute-device-buffer.gltf", gltfNaming("/dev/zero"), false, "lies outside the model's folder"},
        {"absolute-buffer.gltf", gltfNaming(absolutePath), false, "lies outside the model's folder"},
        {"climbing-buffer.gltf", gltfNaming("../outside.bin"), false, "lies outside the model's folder"},
        {"overflowing-vertex.obj", "v 0 0 0\nv 1e39 0 0\nv 0 10 0\nf 1 2 3\n", false, "not a finite number"},
        {"inf-matrix.gltf",
         gltfJson("data:application/octet-stream;base64," + base64(trianglePositions()), 36,
                  "[{\"children\":[1],\"matrix\":[1e200,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1]},"
                  "{\"mesh\":0,\"matrix\":[1e200,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1]}]",
                  onePrimitive()),
         false, "transform that is not finite"},
        {"nan-position.glb", glb(gltfJson("", 36, oneNode(), onePrimitive()), trianglePositions(true)), false,
         "not a finite number"},
        {"nan-facets.stl", binaryStl(2, 2, nan), false, "facet 1 has a point that is not a finite number"},
        {"lying-count.stl", binaryStl(0x80000001u, 1, 1.0f), false, "lying-count.stl is not an STL file"},
        {"zero-facets.stl", binaryStl(0, 0, 0.0f), false, "no facet"},
        {"no-face.obj", triangle, false, "no triangle"},
        {"amplified.glb", amplifiedGlb(), false, "more than the limit of 50000000"},
        // finite in the file, but past what the scene and the slicer hold once in micrometres
        {"far-facet.stl", binaryStlOf({{3e38f, 0, 0, 0, 3e38f, 0, 0, 0, 0}}), false,
         "facet 1 has a point that lies more than 100 m from the origin"},
        {"far-facet.glb", glb(gltfJson("", 36, oneNode(), onePrimitive()), positions(far)), false,
         "a position that lies more than 100 m from the origin"},
        {"far-vertex.obj", "v 0 0 0\nv 1e30 0 0\nv 0 10 0\nf 1 2 3\n", false,
         "vertex 2 lies more than 100 m from the origin"},
        {"billion-mm.stl", binaryStlOf({{0, 0, 0, 1e9f, 0, 0, 0, 1e9f, 0}}), false,
         "lies more than 100 m from the origin"},
        {"wide.stl", binaryStlOf({{-75000, 0, 0, -74990, 0, 0, -75000, 10, 0}, {75000, 0, 0, 74990, 0, 0, 75000, 10, 0}}),
         false, "the mesh is 150 m across, more than the 100 m a mesh may be"},
        {"matrix-up.gltf",
         gltfJson(dataUri(trianglePositions()), 36, "[{\"mesh\":0,\"matrix\":[1e7,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1]}]",
                  onePrimitive()),
         false, "node 0 places a point that lies more than 100 m from the origin"},
        // what the file makes, not its bytes: 10 MB of text that a parse turns into gigabytes
        {"extras.gltf", gltfWithExtras(5000000), false, "its JSON would take about"},
        {"sparse-count.stl", sparseHead, false, "claims 60000000 facets, more facets than the limit of 50000000",
         84 + 50 * uint64_t(60000000)},
        // the user's own words: the file's name, its numbering, no embedded data
        {"obj-named.stl", "# an OBJ file\n" + triangle + "f 1 2 3\n", false, "it looks like an OBJ file"},
        {"index-past.obj", triangle + "v 10 10 0\nf 1 4 5\n", false, "a face names vertex 5, but the file has 4 vertices"},
        {"huge-bytelength.gltf", gltfJson(dataUri(trianglePositions()), size_t(1) << 40, oneNode(), onePrimitive()), false,
         "an embedded buffer does not decode to the byteLength it claims"},
    };
}

}  // namespace hostile
