/*
 * Samples a circle as four arcs, which joinQuadrants then chains, in the order given, into one
 * outline.
 */
#include "geometry/CirclePolygon.h"

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kRangeEnds[5] = {0.0, 1.5707963267948966, 3.141592653589793,
                                  4.71238898038469, 6.283185307179586};

}  // namespace

ClipperLib::Paths CirclePolygon::build() const {
    ClipperLib::Paths quadrants(4);
    const double r = double(radius);
    const double step = kPi / divisions;
    for (int q = 0; q < 4; ++q) {
        const double end = kRangeEnds[q + 1];
        double a = kRangeEnds[q];
        // The first point is always produced; a non-positive step would never end.
        do {
            // Only the offset is truncated, toward zero, so the shape is the same around any
            // centre.
            quadrants[q].emplace_back(static_cast<ClipperLib::cInt>(r * std::cos(a)) + centerX,
                                      static_cast<ClipperLib::cInt>(r * std::sin(a)) + centerY);
            a += step;
        } while (a <= end && step > 0.0);
    }
    return quadrants;
}

void CirclePolygon::joinQuadrants(const ClipperLib::Paths& quadrants,
                                  ClipperLib::Paths& out) const {
    // Cleared before the quadrants are read, so `out` must not be the same object.
    out.clear();
    ClipperLib::Path circle;
    for (const ClipperLib::Path& q : quadrants) {
        // One-point quadrants, as from zero or negative divisions, add nothing; `out` still
        // receives one path, possibly empty.
        if (q.size() < 2) continue;
        circle.insert(circle.end(), q.begin(), q.end() - 1);
    }
    out.push_back(std::move(circle));
}
