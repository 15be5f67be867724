#pragma once

#include <cstdint>
#include <cstring>

#include "geometry/MeshTriangle.h"

// Little-endian fields of binary STL files.
inline void putU32LE(unsigned char* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(v >> (8 * i));
}

inline void putFloatLE(unsigned char* out, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    putU32LE(out, bits);
}

inline uint32_t readU32LE(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline float readFloatLE(const unsigned char* p) {
    const uint32_t bits = readU32LE(p);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

constexpr int kStlFacetRecordSize = 50;

// One 50-byte facet record: the unit normal computed in single precision from the
// unscaled corners ((0, 0, 0) for a degenerate triangle), the corners divided by `scale`,
// and a zero attribute word.
void encodeStlFacet(const MeshTriangle& t, double scale, unsigned char* record);

// Writes one binary STL file for the mesh writers; failures print the "toSTL" lines
// ("Cannot open file : ", "Write Error for file :") with the path. After a failed call the
// file is closed and every later call fails quietly.
class StlFileWriter {
public:
    // Creates or truncates the file, or opens it for appending.
    bool open(const char* path, bool append);
    // Header block (80 bytes, taken as given) and facet count.
    bool writeHeader(const unsigned char* header80, uint32_t facetCount);
    bool writeFacet(const MeshTriangle& t, double scale);
    // 0, or -1 when the file could not be opened, written or closed.
    int close();
    ~StlFileWriter();

private:
    bool fail();
    void* _file = nullptr;  // std::FILE*
    const char* _path = "";
    bool _failed = false;
};
