#include "geometry/StlBinary.h"

#include <cmath>
#include <cstdio>

#include "geometry/Log.h"

void encodeStlFacet(const MeshTriangle& t, double scale, unsigned char* rec) {
    const float p[9] = {float(t.x0), float(t.y0), float(t.z0), float(t.x1), float(t.y1),
                        float(t.z1), float(t.x2), float(t.y2), float(t.z2)};
    const float ux = p[3] - p[0], uy = p[4] - p[1], uz = p[5] - p[2];
    const float vx = p[6] - p[0], vy = p[7] - p[1], vz = p[8] - p[2];
    float n[3] = {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
    const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (len > 0.0f) {
        const float inv = 1.0f / len;
        for (float& c : n) c *= inv;
    } else {
        n[0] = n[1] = n[2] = 0.0f;
    }
    for (int a = 0; a < 3; ++a) putFloatLE(rec + 4 * a, n[a]);
    const double v[9] = {t.x0, t.y0, t.z0, t.x1, t.y1, t.z1, t.x2, t.y2, t.z2};
    for (int i = 0; i < 9; ++i) putFloatLE(rec + 12 + 4 * i, float(v[i] / scale));
    rec[48] = 0;
    rec[49] = 0;
}

bool StlFileWriter::open(const char* path, bool append) {
    _path = path;
    _file = std::fopen(path, append ? "ab" : "wb");
    if (!_file) {
        SLOG_ERROR(Mesh) << "toSTL" << " Cannot open file : " << path;
        _failed = true;
    }
    return !_failed;
}

bool StlFileWriter::fail() {
    SLOG_ERROR(Mesh) << "toSTL" << " Write Error for file :" << _path;
    std::fclose(static_cast<std::FILE*>(_file));
    _file = nullptr;
    _failed = true;
    return false;
}

bool StlFileWriter::writeHeader(const unsigned char* header80, uint32_t facetCount) {
    if (_failed) return false;
    unsigned char head[84];
    std::memcpy(head, header80, 80);
    putU32LE(head + 80, facetCount);
    return std::fwrite(head, 1, sizeof head, static_cast<std::FILE*>(_file)) == sizeof head ||
           fail();
}

bool StlFileWriter::writeFacet(const MeshTriangle& t, double scale) {
    if (_failed) return false;
    unsigned char rec[kStlFacetRecordSize];
    encodeStlFacet(t, scale, rec);
    return std::fwrite(rec, 1, sizeof rec, static_cast<std::FILE*>(_file)) == sizeof rec ||
           fail();
}

int StlFileWriter::close() {
    if (_failed) return -1;
    const bool closed = std::fclose(static_cast<std::FILE*>(_file)) == 0;
    _file = nullptr;
    if (!closed) {
        SLOG_ERROR(Mesh) << "toSTL" << " Write Error for file :" << _path;
        _failed = true;
        return -1;
    }
    return 0;
}

StlFileWriter::~StlFileWriter() {
    if (_file) std::fclose(static_cast<std::FILE*>(_file));
}
