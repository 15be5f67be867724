/*
 * Builds rectangles and measures bounds and area for Clipper paths, all inline so that several
 * test sources can include it.
 */
#pragma once

#include <algorithm>
#include <climits>

#include <clipper.hpp>

// Small path helpers for the inset and infill tests (micrometres).
namespace pathfixtures {

inline ClipperLib::Path rectangle(ClipperLib::cInt x0, ClipperLib::cInt y0, ClipperLib::cInt x1,
                                  ClipperLib::cInt y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

struct Bounds {
    ClipperLib::cInt minX, minY, maxX, maxY;
};

// Without points the bounds stay inverted, minimum above maximum, and subtracting them would
// overflow.
inline Bounds boundsOf(const ClipperLib::Paths& paths)
{
    Bounds b{LLONG_MAX, LLONG_MAX, LLONG_MIN, LLONG_MIN};
    for (const ClipperLib::Path& path : paths)
        for (const ClipperLib::IntPoint& p : path) {
            b.minX = std::min(b.minX, p.X);
            b.minY = std::min(b.minY, p.Y);
            b.maxX = std::max(b.maxX, p.X);
            b.maxY = std::max(b.maxY, p.Y);
        }
    return b;
}

// Areas are signed by direction, so a hole running against its outer path is subtracted.
inline double areaOf(const ClipperLib::Paths& paths)
{
    double area = 0;
    for (const ClipperLib::Path& path : paths)
        area += ClipperLib::Area(path);
    return area;
}

} // namespace pathfixtures
