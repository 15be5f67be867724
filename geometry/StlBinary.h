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
