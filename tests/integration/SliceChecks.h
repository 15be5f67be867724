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

// Enclosed volume of a closed triangle mesh (divergence theorem), cubic micrometres.
inline double meshVolume(const MeshModel& mesh)
{
    double six = 0.0;
    for (const MeshTriangle& t : mesh.triangles)
        six += t.x0 * (t.y1 * t.z2 - t.z1 * t.y2) - t.y0 * (t.x1 * t.z2 - t.z1 * t.x2) +
               t.z0 * (t.x1 * t.y2 - t.y1 * t.x2);
    return std::fabs(six) / 6.0;
}

} // namespace slicechecks
