#pragma once

#include <clipper.hpp>

// Polygon operations on closed paths in micrometres. Differences and intersections use
// the even-odd rule, unions the non-zero rule.
namespace polygonops {

// Miter joins, closed polygons, the given miter limit, arc tolerance 0.25.
inline ClipperLib::Paths offset(const ClipperLib::Paths& in, double delta, double miterLimit = 2.0)
{
    ClipperLib::Paths out;
    if (in.empty())
        return out;
    ClipperLib::ClipperOffset offsetter(miterLimit, 0.25);
    offsetter.AddPaths(in, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    offsetter.Execute(out, delta);
    return out;
}

inline ClipperLib::Paths clip(ClipperLib::ClipType type, const ClipperLib::Paths& subject,
                              const ClipperLib::Paths& clipPaths, ClipperLib::PolyFillType fill)
{
    ClipperLib::Paths out;
    ClipperLib::Clipper clipper;
    clipper.AddPaths(subject, ClipperLib::ptSubject, true);
    clipper.AddPaths(clipPaths, ClipperLib::ptClip, true);
    clipper.Execute(type, out, fill, fill);
    return out;
}

inline ClipperLib::Paths difference(const ClipperLib::Paths& a, const ClipperLib::Paths& b)
{
    if (a.empty())
        return {};
    return clip(ClipperLib::ctDifference, a, b, ClipperLib::pftEvenOdd);
}

inline ClipperLib::Paths intersection(const ClipperLib::Paths& a, const ClipperLib::Paths& b)
{
    if (a.empty() || b.empty())
        return {};
    return clip(ClipperLib::ctIntersection, a, b, ClipperLib::pftEvenOdd);
}

inline ClipperLib::Paths unite(const ClipperLib::Paths& a, const ClipperLib::Paths& b)
{
    return clip(ClipperLib::ctUnion, a, b, ClipperLib::pftNonZero);
}

inline ClipperLib::Paths unite(const ClipperLib::Paths& a)
{
    return clip(ClipperLib::ctUnion, a, {}, ClipperLib::pftNonZero);
}

} // namespace polygonops
