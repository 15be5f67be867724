#include "slicing/infill/RegionContainment.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

namespace {

// Coordinates up to 2^30 keep every product below in range of 128 bits.
using Wide = __int128;
constexpr cInt kCoordinateLimit = cInt(1) << 30;
// Cell lists beyond this many entries per edge: long diagonal edges; the test gives up.
constexpr size_t kEntriesPerEdge = 16;

struct Box {
    cInt x0 = std::numeric_limits<cInt>::max();
    cInt y0 = std::numeric_limits<cInt>::max();
    cInt x1 = std::numeric_limits<cInt>::min();
    cInt y1 = std::numeric_limits<cInt>::min();
};

struct Edge {
    IntPoint a;
    IntPoint b;
};

// Every path closed back to its first point; false when a coordinate is out of range.
bool collectEdges(const Paths& paths, std::vector<Edge>& edges, Box& box) {
    for (const Path& path : paths) {
        const size_t n = path.size();
        for (size_t k = 0; k < n; ++k) {
            const IntPoint& p = path[k];
            if (p.X > kCoordinateLimit || p.X < -kCoordinateLimit || p.Y > kCoordinateLimit ||
                p.Y < -kCoordinateLimit)
                return false;
            box.x0 = std::min(box.x0, p.X);
            box.y0 = std::min(box.y0, p.Y);
            box.x1 = std::max(box.x1, p.X);
            box.y1 = std::max(box.y1, p.Y);
            edges.push_back({p, path[k + 1 < n ? k + 1 : 0]});
        }
    }
    return !edges.empty();
}

Wide cross(const IntPoint& o, const IntPoint& a, const IntPoint& b) {
    return Wide(a.X - o.X) * (b.Y - o.Y) - Wide(a.Y - o.Y) * (b.X - o.X);
}

bool pointNear(const IntPoint& p, const Edge& s) {
    const Wide m2 = Wide(kContainmentMargin) * kContainmentMargin;
    const Wide dx = s.b.X - s.a.X;
    const Wide dy = s.b.Y - s.a.Y;
    const Wide px = p.X - s.a.X;
    const Wide py = p.Y - s.a.Y;
    const Wide length2 = dx * dx + dy * dy;
    const Wide t = px * dx + py * dy;
    if (length2 == 0 || t <= 0) return px * px + py * py <= m2;
    if (t >= length2) {
        const Wide qx = p.X - s.b.X;
        const Wide qy = p.Y - s.b.Y;
        return qx * qx + qy * qy <= m2;
    }
    const Wide c = px * dy - py * dx;
    return c * c <= m2 * length2;
}

bool opposite(Wide u, Wide v) { return (u > 0 && v < 0) || (u < 0 && v > 0); }

// Crossing, touching or closer than the margin. Segments that do not cross are nearest
// at an end point of one of them.
bool edgesNear(const Edge& e, const Edge& f) {
    if (opposite(cross(f.a, f.b, e.a), cross(f.a, f.b, e.b)) &&
        opposite(cross(e.a, e.b, f.a), cross(e.a, e.b, f.b)))
        return true;
    return pointNear(e.a, f) || pointNear(e.b, f) || pointNear(f.a, e) || pointNear(f.b, e);
}

// The edges' boxes grown by the margin overlap: a cheap first filter.
bool boxesNear(const Edge& e, const Edge& f) {
    return std::min(e.a.X, e.b.X) - kContainmentMargin <= std::max(f.a.X, f.b.X) &&
           std::min(f.a.X, f.b.X) - kContainmentMargin <= std::max(e.a.X, e.b.X) &&
           std::min(e.a.Y, e.b.Y) - kContainmentMargin <= std::max(f.a.Y, f.b.Y) &&
           std::min(f.a.Y, f.b.Y) - kContainmentMargin <= std::max(e.a.Y, e.b.Y);
}

// Even-odd rule, exact; p is known to keep away from every edge.
bool insideOf(const IntPoint& p, const std::vector<Edge>& edges) {
    bool inside = false;
    for (const Edge& e : edges) {
        if ((e.a.Y > p.Y) == (e.b.Y > p.Y)) continue;
        const Wide lhs = Wide(p.X - e.a.X) * (e.b.Y - e.a.Y);
        const Wide rhs = Wide(p.Y - e.a.Y) * (e.b.X - e.a.X);
        if (e.b.Y > e.a.Y ? lhs < rhs : lhs > rhs) inside = !inside;
    }
    return inside;
}

// The outer edges in square cells over their box grown by the margin, each listed in every
// cell its grown box touches.
class EdgeGrid {
public:
    bool build(const std::vector<Edge>& edges, const Box& box) {
        x0_ = box.x0 - kContainmentMargin;
        y0_ = box.y0 - kContainmentMargin;
        const double width = double(box.x1 - box.x0) + 2.0 * kContainmentMargin + 1.0;
        const double height = double(box.y1 - box.y0) + 2.0 * kContainmentMargin + 1.0;
        // Cells about twice an edge's mean length: contour edges lie along lines, so cells
        // sized by the box's area per edge would each list many of them.
        double length = 0.0;
        for (const Edge& e : edges)
            length += std::abs(double(e.b.X - e.a.X)) + std::abs(double(e.b.Y - e.a.Y));
        const size_t limit = kEntriesPerEdge * edges.size() + 1024;
        const double side =
            std::max({2.0 * length / double(edges.size()),
                      std::sqrt(width * height / double(limit)), 4.0 * kContainmentMargin});
        cell_ = static_cast<cInt>(std::ceil(side));
        columns_ = static_cast<size_t>(std::ceil(width / double(cell_)));
        rows_ = static_cast<size_t>(std::ceil(height / double(cell_)));
        if (columns_ * rows_ > 2 * limit) return false;
        starts_.assign(columns_ * rows_ + 1, 0);
        size_t entries = 0;
        for (const Edge& e : edges) {
            size_t c0, c1, r0, r1;
            span(e, c0, c1, r0, r1);
            entries += (c1 - c0 + 1) * (r1 - r0 + 1);
            if (entries > limit) return false;
            for (size_t r = r0; r <= r1; ++r)
                for (size_t c = c0; c <= c1; ++c) ++starts_[r * columns_ + c + 1];
        }
        for (size_t k = 1; k < starts_.size(); ++k) starts_[k] += starts_[k - 1];
        entries_.resize(entries);
        std::vector<size_t> fill(starts_.begin(), starts_.end() - 1);
        for (size_t i = 0; i < edges.size(); ++i) {
            size_t c0, c1, r0, r1;
            span(edges[i], c0, c1, r0, r1);
            for (size_t r = r0; r <= r1; ++r)
                for (size_t c = c0; c <= c1; ++c)
                    entries_[fill[r * columns_ + c]++] = static_cast<uint32_t>(i);
        }
        return true;
    }

    // Whether e comes near any of the edges; `seen` (one per edge, all below `stamp`)
    // keeps an edge listed in several cells from being tested twice.
    bool near(const Edge& e, const std::vector<Edge>& edges, std::vector<uint32_t>& seen,
              uint32_t stamp) const {
        size_t c0, c1, r0, r1;
        span(e, c0, c1, r0, r1);
        for (size_t r = r0; r <= r1; ++r)
            for (size_t c = c0; c <= c1; ++c) {
                const size_t cell = r * columns_ + c;
                for (size_t k = starts_[cell]; k < starts_[cell + 1]; ++k) {
                    const uint32_t i = entries_[k];
                    if (seen[i] == stamp) continue;
                    seen[i] = stamp;
                    if (boxesNear(e, edges[i]) && edgesNear(e, edges[i])) return true;
                }
            }
        return false;
    }

private:
    // The cells under e's box grown by the margin, clamped to the grid: a part of e beyond
    // the grid is farther than the margin from every listed edge.
    void span(const Edge& e, size_t& c0, size_t& c1, size_t& r0, size_t& r1) const {
        c0 = index(std::min(e.a.X, e.b.X) - kContainmentMargin - x0_, columns_);
        c1 = index(std::max(e.a.X, e.b.X) + kContainmentMargin - x0_, columns_);
        r0 = index(std::min(e.a.Y, e.b.Y) - kContainmentMargin - y0_, rows_);
        r1 = index(std::max(e.a.Y, e.b.Y) + kContainmentMargin - y0_, rows_);
    }

    size_t index(cInt offset, size_t count) const {
        if (offset <= 0) return 0;
        return std::min(static_cast<size_t>(offset / cell_), count - 1);
    }

    cInt x0_ = 0;
    cInt y0_ = 0;
    cInt cell_ = 1;
    size_t columns_ = 1;
    size_t rows_ = 1;
    std::vector<size_t> starts_;
    std::vector<uint32_t> entries_;
};

}  // namespace

bool liesWellInside(const Paths& inner, const Paths& outer) {
    std::vector<Edge> innerEdges;
    std::vector<Edge> outerEdges;
    Box innerBox;
    Box outerBox;
    if (!collectEdges(inner, innerEdges, innerBox) || !collectEdges(outer, outerEdges, outerBox))
        return false;
    // A point inside the outer set within the margin of its box lies within the margin of
    // one of its edges (the ray towards that side of the box crosses one).
    if (innerBox.x0 <= outerBox.x0 + kContainmentMargin ||
        innerBox.y0 <= outerBox.y0 + kContainmentMargin ||
        innerBox.x1 >= outerBox.x1 - kContainmentMargin ||
        innerBox.y1 >= outerBox.y1 - kContainmentMargin)
        return false;

    EdgeGrid grid;
    if (!grid.build(outerEdges, outerBox)) return false;
    std::vector<uint32_t> seen(outerEdges.size(), 0);
    uint32_t stamp = 0;
    for (const Edge& e : innerEdges)
        if (grid.near(e, outerEdges, seen, ++stamp)) return false;

    // No edge of one set comes near the other's: each path lies wholly on one side.
    for (const Path& path : inner)
        if (!path.empty() && !insideOf(path.front(), outerEdges)) return false;
    for (const Path& path : outer)
        if (!path.empty() && insideOf(path.front(), innerEdges)) return false;
    return true;
}
