// Writes the seed corpus of the fuzz targets: <folder>/StlReader/, <folder>/intArray/,
// <folder>/MeshFileWalker/ and <folder>/UpdateMessage/.
// The seeds are made here rather than kept as files: small valid meshes in both STL forms
// and the ways real files go wrong (counts, truncation, odd numbers, broken loops).
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "HostileMeshFiles.h"

namespace fs = std::filesystem;

namespace {

// The name becomes the file name inside the target's folder, so two seeds of one target with equal
// names would leave a single file. The bytes are written as they stand and may hold NUL
// characters.
struct Seed {
    std::string name;
    std::string bytes;
};

using Vertex = std::array<float, 3>;
// Holds no normal: both STL writers put zeros there, so the order of the corners is all that tells
// which side is outside.
struct Facet {
    Vertex v[3];
};

// Appends the value low byte first, whatever the byte order of the machine: 0x01020304 becomes 04
// 03 02 01. The cast to char keeps just the lowest eight bits of each shift.
void putU32(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s.push_back(char(v >> (8 * i)));
}

void putFloat(std::string& s, float f)
{
    // Copying the bits keeps what a numeric conversion would lose or change: the sign of -0, NaN
    // and denormal values all reach the file unchanged.
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    putU32(s, bits);
}

// A cube of edge `edge` mm from the origin, 12 facets wound outward (or inward).
std::vector<Facet> cube(float edge, float shift = 0.0f, bool inward = false)
{
    const float e = edge;
    // The shift moves the cube along x and y but not z, so shifted cubes stand on the same plane.
    const float s = shift;
    // each square as two triangles, corners counter-clockwise seen from outside
    const Vertex q[6][4] = {
        {{s, s, 0}, {s, s + e, 0}, {s + e, s + e, 0}, {s + e, s, 0}},  // bottom
        {{s, s, e}, {s + e, s, e}, {s + e, s + e, e}, {s, s + e, e}},  // top
        {{s, s, 0}, {s + e, s, 0}, {s + e, s, e}, {s, s, e}},          // front
        {{s, s + e, 0}, {s, s + e, e}, {s + e, s + e, e}, {s + e, s + e, 0}},  // back
        {{s, s, 0}, {s, s, e}, {s, s + e, e}, {s, s + e, 0}},                  // left
        {{s + e, s, 0}, {s + e, s + e, 0}, {s + e, s + e, e}, {s + e, s, e}},  // right
    };
    // Facets come out in pairs in the order of the squares: bottom 0 and 1, top 2 and 3, front 4
    // and 5, and so on. stlSeeds() picks facets by these indices, so reordering the squares
    // changes which ones it damages.
    std::vector<Facet> facets;
    for (const auto& square : q) {
        Facet a{{square[0], square[1], square[2]}};
        Facet b{{square[0], square[2], square[3]}};
        // Swapping two corners reverses the winding, which turns the facet over without moving it.
        if (inward) {
            std::swap(a.v[1], a.v[2]);
            std::swap(b.v[1], b.v[2]);
        }
        facets.push_back(a);
        facets.push_back(b);
    }
    return facets;
}

// Binary STL: an 80-byte header, a 32-bit count and 50 bytes per facet, so a cube takes 84 + 12 *
// 50 = 684 bytes. A negative countField writes the true count; any other value is written in its
// place and may contradict the data. The parameter has 64 bits so that counts above 0x7fffffff
// stay positive. With 0x80000001, the size 0x80000001 * 50 is 50 modulo 2^32.
std::string binary(const std::vector<Facet>& facets, const std::string& header = "binary",
                   int64_t countField = -1)
{
    std::string s = header;
    // Pads a short header with blanks and cuts a long one; the count must start at byte 80.
    s.resize(80, ' ');
    putU32(s, countField < 0 ? uint32_t(facets.size()) : uint32_t(countField));
    for (const Facet& f : facets) {
        for (int n = 0; n < 3; ++n)
            putFloat(s, 0.0f);
        for (const Vertex& v : f.v)
            for (float c : v)
                putFloat(s, c);
        // The two-byte attribute field completes the record: 12 bytes of normal, 36 of corners and
        // 2 here.
        s.append(2, '\0');
    }
    return s;
}

// ASCII STL with a chosen line ending and indent; the indent is repeated once for a facet, twice
// for a loop and three times for a vertex.
std::string ascii(const std::vector<Facet>& facets, const char* eol = "\n",
                  const char* indent = "  ")
{
    std::string s = std::string("solid seed") + eol;
    char line[160];
    for (const Facet& f : facets) {
        s += std::string(indent) + "facet normal 0 0 0" + eol;
        s += std::string(indent) + indent + "outer loop" + eol;
        for (const Vertex& v : f.v) {
            // Nine significant digits are enough for a float to survive the trip through text, so
            // the ASCII and binary seeds describe the same corners.
            std::snprintf(line, sizeof line, "%s%s%svertex %.9g %.9g %.9g%s", indent, indent,
                          indent, double(v[0]), double(v[1]), double(v[2]), eol);
            s += line;
        }
        s += std::string(indent) + indent + "endloop" + eol;
        s += std::string(indent) + "endfacet" + eol;
    }
    s += std::string("endsolid seed") + eol;
    return s;
}

// One facet around vertex texts taken literally, so that a loop can have too few or too many
// corners or text that is no number, which ascii() cannot produce.
std::string loop(const std::vector<std::string>& vertexLines)
{
    std::string s = " facet normal 0 0 1\n  outer loop\n";
    for (const std::string& v : vertexLines)
        s += "   vertex " + v + "\n";
    return s + "  endloop\n endfacet\n";
}

std::vector<Seed> stlSeeds()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float huge = std::numeric_limits<float>::max();
    // Dropping the last facet leaves half of the right side open.
    std::vector<Facet> withHole = cube(10.0f);
    withHole.pop_back();
    // The second cube spans 20 to 25 mm in x and y, so the two shells do not touch.
    std::vector<Facet> twoCubes = cube(5.0f);
    for (const Facet& f : cube(5.0f, 20.0f))
        twoCubes.push_back(f);
    const std::vector<Facet> degenerate = {
        {{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}},  // a point
        {{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}},  // a line
        {{{0, 0, 0}, {0, 0, 0}, {3, 0, 1}}},  // two corners equal
    };
    // Not a number, infinities, values whose squares overflow a float, then negative zero and
    // denormals. They are written in binary form only.
    const std::vector<Facet> oddNumbers = {
        {{{nan, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
        {{{0, 0, 0}, {inf, 0, 0}, {0, -inf, 0}}},
        {{{0, 0, 0}, {huge, 0, 0}, {0, huge, huge}}},
        {{{-0.0f, 0, 0}, {1e-38f, 0, 1e-45f}, {0, 1, 1}}},
    };
    // Facet 3 is the second triangle of the top, and its corner 1 was (10, 10, 10). The
    // neighbouring facets keep the old corner, so the mesh is also no longer closed.
    std::vector<Facet> farVertex = cube(10.0f);
    farVertex[3].v[1] = {1e9f, -1e9f, 5.0f};
    // Facet 5 is the second triangle of the front; its corner (0, 0, 1) becomes a spike a million
    // mm high.
    std::vector<Facet> tall = cube(1.0f);
    tall[5].v[2] = {0.5f, 0.5f, 1e6f};

    // Several seeds sit on a boundary. The header-only one has 83 bytes, one less than header and
    // count need. A binary header that starts with "solid" looks like the ASCII form at first. A
    // count of 13 over 12 facets promises 50 bytes that do not follow. The cut at 300 characters
    // falls in the third facet, after the first coordinate of its first vertex.
    std::vector<Seed> seeds = {
        {"empty", ""},
        {"short-solid", "solid"},
        {"header-only", std::string(83, 'x')},
        {"binary-no-facets", binary({})},
        {"binary-cube", binary(cube(10.0f))},
        {"binary-cube-solid-header", binary(cube(10.0f), "solid cube")},
        {"binary-cube-inward", binary(cube(10.0f, 0.0f, true))},
        {"binary-cube-with-hole", binary(withHole)},
        {"binary-two-cubes", binary(twoCubes)},
        {"binary-degenerate", binary(degenerate)},
        {"binary-odd-numbers", binary(oddNumbers)},
        {"binary-far-vertex", binary(farVertex)},
        {"binary-tall-spike", binary(tall)},
        {"binary-count-too-high", binary(cube(10.0f), "binary", 13)},
        {"ascii-cube", ascii(cube(10.0f))},
        {"ascii-cube-crlf-tabs", ascii(cube(10.0f), "\r\n", "\t")},
        {"ascii-cube-inward", ascii(cube(10.0f, 0.0f, true))},
        {"ascii-degenerate", ascii(degenerate)},
        {"ascii-far-vertex", ascii(farVertex)},
        {"ascii-broken-loops",
         "solid broken\n" + loop({"1 2 3", "4 5 6"}) + loop({"0 0 0", "1 0 0", "0 1 0", "9 9 9"}) +
             loop({"1 2 3", "4 5 six", "7 8 9"}) + loop({"1e", "2", "3"}) +
             loop({"nan -inf INFINITY", "1 2 3 extra", "0x10 1e308 -1e-320"}) +
             loop({"1e300 0 0", "0 1e300 0", "0 0 1e300"}) + "endsolid broken\n"},
        {"ascii-cut-in-facet", ascii(cube(10.0f)).substr(0, 300)},
        {"ascii-no-newline", "solid x\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 "
                             "0\nvertex 0 1 0"},
        {"ascii-leading-blank", " solid x\nvertex 0 0 0\n"},
    };
    // a count whose 32-bit size product wraps around to the size of one record
    seeds.push_back({"binary-count-wraps", binary({cube(1.0f)[0]}, "binary", 0x80000001u)});
    return seeds;
}

// Fields in the order the index-array target takes them: type byte, then offset, count,
// stride, vertex count and probe position, each a length byte (< 0x80: 16-bit follows,
// otherwise 64-bit), then the buffer.
std::string indexCase(uint8_t typeByte, uint16_t offset, uint16_t count, uint16_t stride,
                      uint16_t vertexCount, const std::string& buffer)
{
    // The fixed part is 16 bytes: the type byte and five fields of three bytes each.
    std::string s(1, char(typeByte));
    // The zero length byte selects the 16-bit form, low byte first. The probe position is 0 in
    // every seed.
    for (uint16_t v : {offset, count, stride, vertexCount, uint16_t(0)}) {
        s.push_back('\0');
        s.push_back(char(v & 0xFF));
        s.push_back(char(v >> 8));
    }
    return s + buffer;
}

std::vector<Seed> intArraySeeds()
{
    // The length is given because the text holds NUL bytes, at the first of which the string would
    // otherwise end. As 16-bit values the six bytes are 1, 2 and 3.
    const std::string shorts("\x01\x00\x02\x00\x03\x00", 6);
    // Stride 0 stands for packed elements. For the 32-bit types 5124 and 5125 three elements need
    // 12 bytes, more than the buffer's six.
    std::vector<Seed> seeds;
    // type byte b gives component type 5118 + b % 10
    for (uint8_t b = 2; b <= 7; ++b)
        seeds.push_back({"packed-" + std::to_string(5118 + b), indexCase(b, 0, 3, 0, 4, shorts)});
    // Type byte 5 is 5123, unsigned 16-bit. A stride of 4 takes the values at bytes 0 and 4, which
    // are 1 and 3, and skips the 2.
    seeds.push_back({"interleaved", indexCase(5, 0, 2, 4, 4, shorts)});
    seeds.push_back({"offset", indexCase(5, 2, 2, 2, 4, shorts)});
    // The byte 0xFF read as the signed type 5120 is -1, an index below every vertex.
    seeds.push_back({"signed-minus-one", indexCase(2, 0, 1, 1, 10, "\xFF")});
    // Two 32-bit elements need eight bytes and the buffer has six, so the second one begins inside
    // it and ends outside.
    seeds.push_back({"past-the-end", indexCase(7, 0, 2, 4, 100, shorts)});
    seeds.push_back({"empty", indexCase(3, 0, 0, 0, 0, "")});
    return seeds;
}

std::string base64(const std::string& bytes)
{
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each group of three bytes gives four digits. Missing bytes at the end count as zero bits and
    // their digits become '=', so one leftover byte gives two digits and "==".
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The cast to uint8_t comes first because a negative char would spread its sign over the
        // higher bits.
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size())
            v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size())
            v |= uint32_t(uint8_t(bytes[i + 2]));
        out.push_back(digits[(v >> 18) & 63]);
        out.push_back(digits[(v >> 12) & 63]);
        out.push_back(i + 1 < bytes.size() ? digits[(v >> 6) & 63] : '=');
        out.push_back(i + 2 < bytes.size() ? digits[v & 63] : '=');
    }
    return out;
}

// A unit square of two triangles: four float positions, then six 16-bit indices.
std::string squareBuffer()
{
    // The layout is fixed by squareJson(): 4 * 3 * 4 = 48 bytes of positions, then 6 * 2 = 12
    // bytes of indices, 60 in all. A change here needs the byte lengths, offsets and counts there
    // changed too.
    std::string b;
    for (float f : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 1.f, 1.f, 0.f, 0.f, 1.f, 0.f})
        putFloat(b, f);
    for (uint16_t i : {0, 1, 2, 0, 2, 3}) {
        b.push_back(char(i & 0xFF));
        b.push_back(char(i >> 8));
    }
    return b;
}

// glTF JSON of the square; `uri` empty refers to the GLB's own binary chunk.
std::string squareJson(const std::string& uri, int mode, const std::string& nodes)
{
    // The uri is inserted without escaping, so it must hold no quote or backslash; the data URI of
    // meshWalkerSeeds() has neither.
    const std::string buffer = uri.empty() ? "{\"byteLength\":60}" : "{\"byteLength\":60,\"uri\":\"" + uri + "\"}";
    return "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],\"nodes\":" + nodes +
           ",\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0},\"indices\":1,\"mode\":" +
           std::to_string(mode) +
           "}]}],\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":4,\"type\":\"VEC3\","
           "\"min\":[0,0,0],\"max\":[1,1,0]},{\"bufferView\":1,\"componentType\":5123,\"count\":6,"
           "\"type\":\"SCALAR\"}],\"bufferViews\":[{\"buffer\":0,\"byteOffset\":0,\"byteLength\":48},"
           "{\"buffer\":0,\"byteOffset\":48,\"byteLength\":12}],\"buffers\":[" +
           buffer + "]}";
}

std::string glb(std::string json, std::string bin)
{
    // GLB chunks must have lengths divisible by four. The padding is added before the sizes are
    // written so that they include it, with blanks for JSON because a parser skips them.
    while (json.size() % 4 != 0)
        json.push_back(' ');
    while (bin.size() % 4 != 0)
        bin.push_back('\0');
    std::string out = "glTF";
    putU32(out, 2);
    // The total covers the 12-byte file header, the two 8-byte chunk headers and both padded
    // chunks.
    putU32(out, uint32_t(12 + 8 + json.size() + 8 + bin.size()));
    putU32(out, uint32_t(json.size()));
    // Written low byte first, this tag reads "JSON" in the file; the one of the second chunk reads
    // "BIN" and a NUL.
    putU32(out, 0x4E4F534Au);
    out += json;
    putU32(out, uint32_t(bin.size()));
    putU32(out, 0x004E4942u);
    out += bin;
    return out;
}

// A glTF text whose asset "extras" nest `depth` arrays: past a recursive parser's stack.
std::string deepExtras(const std::string& json, int depth)
{
    // Must equal the start of squareJson()'s text, character for character: that many characters
    // are cut off and replaced. If the two differ, the result is no longer valid JSON.
    const std::string asset = "{\"asset\":{\"version\":\"2.0\"}";
    const std::string extras = std::string(size_t(depth), '[') + std::string(size_t(depth), ']');
    return "{\"asset\":{\"version\":\"2.0\",\"extras\":" + extras + "}" + json.substr(asset.size());
}

std::vector<Seed> meshWalkerSeeds()
{
    // The .gltf seeds carry the buffer inside their text, so they need no second file; the .glb
    // seeds pass an empty uri and bring it as a chunk.
    const std::string uri = "data:application/octet-stream;base64," + base64(squareBuffer());
    // The scene names node 0 as its root, so each node list must have at least one entry. Modes 4,
    // 5 and 6 are triangles, strip and fan: the same six indices give two triangles in the first
    // and four in the others, some of them degenerate.
    const std::string oneNode = "[{\"mesh\":0}]";
    return {
        {"cube.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
                     "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n"},
        {"relative.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nvn 0 0 1\nvt 0 0\nf -3/1/1 -2/1/1 -1/1/1\n"},
        {"square.gltf", squareJson(uri, 4, oneNode)},
        {"strip.gltf", squareJson(uri, 5, oneNode)},
        {"matrix-children.gltf",
         squareJson(uri, 6, "[{\"mesh\":0,\"children\":[1],\"matrix\":[2,0,0,0,0,1,0,0,0,0,1,0,5,0,0,1]},"
                            "{\"mesh\":0,\"translation\":[1,2,3]}]")},
        {"square.glb", glb(squareJson("", 4, oneNode), squareBuffer())},
        {"deep-extras.gltf", deepExtras(squareJson(uri, 4, oneNode), 20000)},
        {"deep-extras.glb", glb(deepExtras(squareJson("", 4, oneNode), 20000), squareBuffer())},
    };
}

// The broken and hostile files of the import tests, those of `kind` ("stl" or not), as bytes.
std::vector<Seed> hostileSeeds(bool stl)
{
    std::vector<Seed> seeds;
    for (const hostile::MeshFile& file : hostile::meshFiles("/outside.bin")) {
        // The length test comes first because the subtraction would wrap around for a shorter
        // name. The comparison is case-sensitive, so a name ending in ".STL" goes with the other
        // formats.
        const bool isStl = file.name.size() > 4 && file.name.compare(file.name.size() - 4, 4, ".stl") == 0;
        // a file that is large on purpose is no seed: the fuzzer cuts its inputs short anyway
        if (!file.fifo && isStl == stl && file.bytes.size() <= (size_t(1) << 20))
            seeds.push_back({"hostile-" + file.name, file.bytes});
    }
    return seeds;
}

// Keeps the first list in front. The "hostile-" prefix keeps the added names apart from those
// written out here.
std::vector<Seed> with(std::vector<Seed> seeds, const std::vector<Seed>& more)
{
    seeds.insert(seeds.end(), more.begin(), more.end());
    return seeds;
}

// Update descriptions: strings are a 32-bit little-endian count and the bytes.
std::string updateString(const std::string& text)
{
    std::string s;
    putU32(s, uint32_t(text.size()));
    return s + text;
}

// Four strings, a 32-bit file count and three strings per file; with 0 files the count ends the
// product.
std::string updateProduct(const std::string& name, const std::string& version, int files)
{
    std::string s = updateString(name) + updateString(version) + updateString("2024-03-01") +
                    updateString("notes");
    putU32(s, uint32_t(files));
    for (int i = 0; i < files; ++i)
        s += updateString("setup " + std::to_string(i)) + updateString("https://example.org/f") +
             updateString("da39a3ee");
    return s;
}

std::vector<Seed> updateMessageSeeds()
{
    // A version string, the counted products, then two optional products, each behind a count of 0
    // or 1. An empty string argument means absent and writes only the 0.
    auto message = [](const std::vector<std::string>& products, const std::string& obsolete,
                      const std::string& forbidden) {
        std::string s = updateString("1.2");
        putU32(s, uint32_t(products.size()));
        for (const std::string& product : products)
            s += product;
        for (const std::string& product : {obsolete, forbidden}) {
            putU32(s, product.empty() ? 0 : 1);
            s += product;
        }
        return s;
    };
    const std::string full =
        message({updateProduct("slicer", "2.1", 2), updateProduct("lite", "2.0", 0)},
                updateProduct("slicer", "1.9", 0), updateProduct("slicer", "1.8", 0));
    // These 11 bytes, a string of 4 + 3 and a count of 4, are as long as the start of the full
    // message. Replacing that start leaves the two real products behind a count of 0x7fffffff.
    std::string forged = updateString("1.2");
    putU32(forged, 0x7fffffffu);
    // The 16 zero bytes of the empty seed are four zero counts: no version text, no products and
    // neither optional product.
    return {
        {"empty", std::string(16, '\0')},
        {"one-product", message({updateProduct("slicer", "2.1", 1)}, "", "")},
        {"full", full},
        {"trailing", full + "trailing bytes"},
        {"cut", full.substr(0, full.size() / 2)},
        {"forged-count", forged + full.substr(forged.size())},
    };
}

// Seeds of an earlier run are overwritten by name; other files in the folder stay.
bool writeAll(const fs::path& folder, const std::vector<Seed>& seeds)
{
    fs::create_directories(folder);
    for (const Seed& seed : seeds) {
        std::ofstream out(folder / seed.name, std::ios::binary | std::ios::trunc);
        out.write(seed.bytes.data(), std::streamsize(seed.bytes.size()));
        // Catches a failed open as well, since writing to a stream that did not open leaves it
        // failed. The first failure ends the run for this folder.
        if (!out)
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    // The folders are written in this order and the first failure skips the rest. The hostile
    // files are split between the two mesh targets by the flag, so none goes to both.
    if (!writeAll(root / "StlReader", with(stlSeeds(), hostileSeeds(true))) ||
        !writeAll(root / "intArray", intArraySeeds()) ||
        !writeAll(root / "MeshFileWalker", with(meshWalkerSeeds(), hostileSeeds(false))) ||
        !writeAll(root / "UpdateMessage", updateMessageSeeds())) {
        std::fprintf(stderr, "%s: cannot write the seeds into %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
