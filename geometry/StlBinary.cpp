#include "geometry/StlBinary.h"

#include <cmath>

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
