#pragma once
// Large meshes made in memory from a small one, for the benchmarks.
#include <cmath>
#include <vector>

#include "geometry/MeshModel.h"

namespace bench {

inline void addTriangle(MeshModel& m, const MeshTriangle& t)
{
    m.triangles.push_back(t);
    m.box.extendTriangle(t.x0, t.x1, t.x2, t.y0, t.y1, t.y2, t.z0, t.z1, t.z2);
}

// Copies on a square grid across the bed, a tenth of the model's size apart; the bed
// plane is x-y, or x-z for a model whose up axis is y.
inline void tile(MeshModel& m, int copies, bool yUp)
{
    const std::vector<MeshTriangle> one = m.triangles;
    const double stepX = (m.box.xMax - m.box.xMin) * 1.1;
    const double stepY = yUp ? 0.0 : (m.box.yMax - m.box.yMin) * 1.1;
    const double stepZ = yUp ? (m.box.zMax - m.box.zMin) * 1.1 : 0.0;
    const int columns = int(std::ceil(std::sqrt(double(copies))));
    m.triangles.clear();
    m.box = BoundingBox();
    for (int c = 0; c < copies; ++c) {
        const double dx = stepX * (c % columns);
        const double dy = stepY * (c / columns);
        const double dz = stepZ * (c / columns);
        for (MeshTriangle t : one) {
            t.x0 += dx; t.x1 += dx; t.x2 += dx;
            t.y0 += dy; t.y1 += dy; t.y2 += dy;
            t.z0 += dz; t.z1 += dz; t.z2 += dz;
            addTriangle(m, t);
        }
    }
}

// Every facet into four through its edge midpoints; the surface stays the same.
inline void subdivide(MeshModel& m)
{
    const std::vector<MeshTriangle> old = std::move(m.triangles);
    m.triangles.clear();
    m.triangles.reserve(old.size() * 4);
    for (const MeshTriangle& t : old) {
        const double a[3] = {t.x0, t.y0, t.z0}, b[3] = {t.x1, t.y1, t.z1}, c[3] = {t.x2, t.y2, t.z2};
        double ab[3], bc[3], ca[3];
        for (int k = 0; k < 3; ++k) {
            ab[k] = (a[k] + b[k]) / 2;
            bc[k] = (b[k] + c[k]) / 2;
            ca[k] = (c[k] + a[k]) / 2;
        }
        const auto tri = [](const double* p, const double* q, const double* r) {
            return MeshTriangle{p[0], p[1], p[2], q[0], q[1], q[2], r[0], r[1], r[2]};
        };
        m.triangles.push_back(tri(a, ab, ca));
        m.triangles.push_back(tri(ab, b, bc));
        m.triangles.push_back(tri(ca, bc, c));
        m.triangles.push_back(tri(ab, bc, ca));
    }
}

} // namespace bench
