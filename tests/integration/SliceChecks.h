#pragma once

#include <cmath>
#include <cstdint>

#include <clipper.hpp>

#include "geometry/MeshModel.h"

// Measures of slice geometry for the end-to-end checks. Micrometres throughout.
namespace slicechecks {

// Signed sum of the path areas: outer contours count positive, holes negative.
inline double netArea(const ClipperLib::Paths& paths)
{
    double sum = 0.0;
    for (const ClipperLib::Path& p : paths)
        sum += ClipperLib::Area(p);
    return sum;
}

// Area covered by the paths under the non-zero rule.
inline double unionArea(const ClipperLib::Paths& paths)
{
    ClipperLib::Clipper clipper;
    clipper.AddPaths(paths, ClipperLib::ptSubject, true);
    ClipperLib::Paths solution;
    clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return netArea(solution);
}

// Area of `inner` that lies outside `outer` (both closed, non-zero rule).
inline double areaOutside(const ClipperLib::Paths& inner, const ClipperLib::Paths& outer)
{
    ClipperLib::Clipper clipper;
    clipper.AddPaths(inner, ClipperLib::ptSubject, true);
    clipper.AddPaths(outer, ClipperLib::ptClip, true);
    ClipperLib::Paths solution;
    clipper.Execute(ClipperLib::ctDifference, solution, ClipperLib::pftNonZero,
                    ClipperLib::pftNonZero);
    return std::fabs(netArea(solution));
}

inline double polylineLength(const ClipperLib::Path& path)
{
    double length = 0.0;
    for (size_t i = 1; i < path.size(); ++i)
        length += std::hypot(double(path[i].X - path[i - 1].X), double(path[i].Y - path[i - 1].Y));
    return length;
}

inline double polylineLength(const ClipperLib::Paths& paths)
{
    double length = 0.0;
    for (const ClipperLib::Path& p : paths)
        length += polylineLength(p);
    return length;
}

// Length of the open paths that runs outside the closed region (non-zero rule).
inline double lengthOutside(const ClipperLib::Paths& open, const ClipperLib::Paths& region)
{
    ClipperLib::Clipper clipper;
    clipper.AddPaths(open, ClipperLib::ptSubject, false);
    clipper.AddPaths(region, ClipperLib::ptClip, true);
    ClipperLib::PolyTree tree;
    clipper.Execute(ClipperLib::ctDifference, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    ClipperLib::Paths outside;
    ClipperLib::OpenPathsFromPolyTree(tree, outside);
    return polylineLength(outside);
}

// The region grown (positive) or shrunk by `delta` micrometres, round joins.
inline ClipperLib::Paths offset(const ClipperLib::Paths& region, double delta)
{
    ClipperLib::ClipperOffset o;
    o.AddPaths(region, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    ClipperLib::Paths out;
    o.Execute(out, delta);
    return out;
}

// Area of the mesh's cross-section with the plane z = h, summed from the cut of every
// face with its direction taken from the face normal, so no chaining is needed. Exact for
// a closed mesh; where the surface has holes the sum has no meaning.
inline double crossSectionArea(const MeshModel& mesh, double h)
{
    double twice = 0.0;
    for (const MeshTriangle& t : mesh.triangles) {
        const double p[3][3] = {{t.x0, t.y0, t.z0}, {t.x1, t.y1, t.z1}, {t.x2, t.y2, t.z2}};
        double cut[2][2];
        int cuts = 0;
        for (int e = 0; e < 3 && cuts < 2; ++e) {
            const double* a = p[e];
            const double* b = p[(e + 1) % 3];
            if ((a[2] < h) == (b[2] < h))
                continue;
            const double f = (h - a[2]) / (b[2] - a[2]);
            cut[cuts][0] = a[0] + f * (b[0] - a[0]);
            cut[cuts][1] = a[1] + f * (b[1] - a[1]);
            ++cuts;
        }
        if (cuts < 2)
            continue;
        // the contour runs along z x n, n the outward face normal
        const double ux = p[1][0] - p[0][0], uy = p[1][1] - p[0][1], uz = p[1][2] - p[0][2];
        const double vx = p[2][0] - p[0][0], vy = p[2][1] - p[0][1], vz = p[2][2] - p[0][2];
        const double nx = uy * vz - uz * vy;
        const double ny = uz * vx - ux * vz;
        const double dx = cut[1][0] - cut[0][0];
        const double dy = cut[1][1] - cut[0][1];
        const double sign = (-ny * dx + nx * dy) >= 0 ? 1.0 : -1.0;
        twice += sign * (cut[0][0] * cut[1][1] - cut[1][0] * cut[0][1]);
    }
    return twice / 2.0;
}

// Appends the 12 facets of the box [x0, x1] x [y0, y1] x [z0, z1] to `m` and grows its box.
inline void addBox(MeshModel& m, double x0, double y0, double z0, double x1, double y1, double z1)
{
    const double p[8][3] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                            {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
    const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                              {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    for (const auto& f : faces) {
        MeshTriangle t;
        t.x0 = p[f[0]][0]; t.y0 = p[f[0]][1]; t.z0 = p[f[0]][2];
        t.x1 = p[f[1]][0]; t.y1 = p[f[1]][1]; t.z1 = p[f[1]][2];
        t.x2 = p[f[2]][0]; t.y2 = p[f[2]][1]; t.z2 = p[f[2]][2];
        m.triangles.push_back(t);
        m.box.extendTriangle(t.x0, t.x1, t.x2, t.y0, t.y1, t.y2, t.z0, t.z1, t.z2);
    }
}

} // namespace slicechecks
