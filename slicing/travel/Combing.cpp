/*
 * Finds a detour for a travel move so that it follows a polygon contour instead of going straight.
 * Both ends must lie strictly inside one common outline; then the innermost combing polygon
 * holding both is chosen, optionally offset, and each end is joined to its nearest contour vertex
 * that no obstacle edge hides. The contour is walked between these two vertices, either the
 * shorter way or in index order. Failures pass upwards through return codes and flags and become a
 * null result at the top.
 */
#include "slicing/travel/Combing.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "geometry/Log.h"
#include "geometry/PolygonOps.h"
#include "slicing/travel/TravelTSP.h"

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

namespace {

// The squares are summed as 64-bit integers, which holds while each coordinate difference stays
// below about 2.1e9.
double distance(const IntPoint& a, const IntPoint& b)
{
    const int64_t dx = a.X - b.X;
    const int64_t dy = a.Y - b.Y;
    return std::sqrt(double(dx * dx + dy * dy));
}

// PointInPolygon gives 1 inside, 0 outside and -1 on the border, so a point on the contour counts
// as not inside.
bool strictlyInside(const IntPoint& p, const Path& path)
{
    return ClipperLib::PointInPolygon(p, path) == 1;
}

// Subtracting clip from subject leaves nothing when subject lies wholly within clip, so this
// serves as a containment test.
bool differenceEmpty(const Path& subject, const Path& clip)
{
    return polygonops::difference({subject}, {clip}).empty();
}

// Length along the contour from point `from` up to point `to` (from <= to), without the
// closing edge.
double arcLength(const Path& path, uint32_t from, uint32_t to)
{
    double length = 0.0;
    for (uint32_t k = from; k < to; ++k)
        length += distance(path[k], path[k + 1]);
    return length;
}

} // namespace

int getMostInternalPolygonIndex(const IntPoint& a, const IntPoint& b, const Paths& combing,
                                uint32_t& index, std::vector<uint32_t>& candidates,
                                const PathBoxIndex* combingIndex)
{
    candidates.clear();
    if (combingIndex) {
        // a polygon holds both points only if its box does
        std::vector<uint32_t> near;
        combingIndex->query({std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X),
                             std::max(a.Y, b.Y)},
                            near);
        for (uint32_t k : near)
            if (strictlyInside(a, combing[k]) && strictlyInside(b, combing[k]))
                candidates.push_back(k);
    } else {
        for (uint32_t k = 0; k < combing.size(); ++k)
            if (strictlyInside(a, combing[k]) && strictlyInside(b, combing[k]))
                candidates.push_back(k);
    }
    if (candidates.empty())
        return -1;
    uint32_t best = candidates[0];
    // When the best polygon so far sticks out of the next candidate, that candidate takes over.
    // For polygon 0 around 1 around 2 the choice goes 0, 1, 2; of two equal polygons the earlier
    // one stays.
    for (size_t k = 1; k < candidates.size(); ++k)
        if (!differenceEmpty(combing[best], combing[candidates[k]]))
            best = candidates[k];
    index = best;
    return 0;
}

void offsetInternalPolygon(double delta, const Paths& combing, const Path& internal,
                           uint32_t index, const std::vector<uint32_t>& candidates, Path& result,
                           bool& success)
{
    success = false;
    const Paths grown = polygonops::offset({internal}, delta);
    // An offset can make the polygon vanish or fall apart. The contour walk needs a single ring,
    // so both cases fail and hand back the unchanged polygon.
    if (grown.size() != 1) {
        result = internal;
        return;
    }
    result = grown[0];
    if (candidates.size() < 2) {
        success = true;
        return;
    }
    for (size_t k = 1; k < candidates.size(); ++k) {
        if (candidates[k] == index)
            continue;
        // A remainder means the new contour leaves this candidate, so the offset is given up.
        if (!differenceEmpty(result, combing[candidates[k]])) {
            result = internal;
            return;
        }
    }
    success = true;
}

void sortContourPointsByDistance(const IntPoint& a, const IntPoint& b, const Path& internal,
                                 ContourDistances& fromA, ContourDistances& fromB)
{
    fromA.clear();
    fromB.clear();
    for (uint32_t j = 0; j < internal.size(); ++j) {
        fromA.emplace_back(distance(a, internal[j]), j);
        fromB.emplace_back(distance(b, internal[j]), j);
    }
    auto byDistance = [](const std::pair<double, uint32_t>& x,
                         const std::pair<double, uint32_t>& y) { return x.first < y.first; };
    // Each entry carries its vertex index, which therefore survives the sorting. std::sort is not
    // stable, so equally distant vertices may come in either order.
    std::sort(fromA.begin(), fromA.end(), byDistance);
    std::sort(fromB.begin(), fromB.end(), byDistance);
}

bool segmentBlocked(const IntPoint& a, const IntPoint& c, const Paths& obstacles,
                    const PathBoxIndex* obstacleIndex)
{
    const double length = distance(a, c);
    if (length <= 0.0)
        return false;
    const double ux = double(c.X - a.X) / length, uy = double(c.Y - a.Y) / length;
    const double nx = -uy, ny = ux;
    // Projecting on the segment's unit vector and on its normal reduces the test to one against a
    // horizontal line; both values are cut to integers.
    auto along = [&](const IntPoint& p) { return int64_t(double(p.X) * ux + double(p.Y) * uy); };
    auto across = [&](const IntPoint& p) { return int64_t(double(p.X) * nx + double(p.Y) * ny); };
    const int64_t acrossA = across(a), alongA = along(a), alongC = along(c);
    // A box around the segment, a few micrometres wider than the truncations, rejects
    // edges that cannot pass the test.
    const int64_t margin = 4;
    const int64_t minX = std::min(a.X, c.X) - margin, maxX = std::max(a.X, c.X) + margin;
    const int64_t minY = std::min(a.Y, c.Y) - margin, maxY = std::max(a.Y, c.Y) + margin;
    std::vector<uint32_t> near;
    if (obstacleIndex)
        obstacleIndex->query({minX, minY, maxX, maxY}, near);
    const size_t count = obstacleIndex ? near.size() : obstacles.size();
    for (size_t p = 0; p < count; ++p) {
        const Path& path = obstacles[obstacleIndex ? near[p] : p];
        const size_t n = path.size();
        for (size_t k = 0; k < n; ++k) {
            // At k = 0 the edge joins the last point to the first, so each obstacle is treated as
            // closed.
            const IntPoint& s = path[k == 0 ? n - 1 : k - 1];
            const IntPoint& e = path[k];
            if (std::max(s.X, e.X) < minX || std::min(s.X, e.X) > maxX ||
                std::max(s.Y, e.Y) < minY || std::min(s.Y, e.Y) > maxY)
                continue;
            const int64_t sa = across(s), ea = across(e);
            // The edge's ends must lie strictly on opposite sides, so an edge that merely ends on
            // the line is no crossing. This also keeps ea - sa from being zero in the division
            // below.
            if (!((sa < acrossA && acrossA < ea) || (ea < acrossA && acrossA < sa)))
                continue;
            // Interpolates where the edge meets the line. For a = (0,0), c = (100,0) and an edge
            // from (40,-10) to (60,10) this is 20 * 10 / 20 + 40 = 50, between 0 and 100, so the
            // segment is blocked. The strict bounds leave out crossings at the segment's own ends,
            // such as a contour vertex lying on an obstacle.
            const int64_t x = (along(e) - along(s)) * (acrossA - sa) / (ea - sa) + along(s);
            if (alongA < x && x < alongC)
                return true;
        }
    }
    return false;
}

void findStartLineContour(const IntPoint& a, const IntPoint& b, const Path& internal,
                          const Paths& obstacles, const ContourDistances& fromA,
                          const ContourDistances& fromB, uint32_t& start, uint32_t& end,
                          bool& error, const PathBoxIndex* obstacleIndex)
{
    // The error stays set until both ends have a vertex; start may already be written when the
    // search for end fails.
    error = true;
    bool found = false;
    // The list is sorted, so the first vertex in view is the nearest one; an empty contour leaves
    // the error set.
    for (const auto& entry : fromA)
        if (!segmentBlocked(a, internal[entry.second], obstacles, obstacleIndex)) {
            start = entry.second;
            found = true;
            break;
        }
    if (!found)
        return;
    found = false;
    for (const auto& entry : fromB)
        if (!segmentBlocked(b, internal[entry.second], obstacles, obstacleIndex)) {
            end = entry.second;
            found = true;
            break;
        }
    if (found)
        error = false;
}

// Compares the two arcs of the contour from s to e (the closing edge counted where an arc
// wraps; the legs from A and to B are common to both); on equal lengths the arc that does
// not pass point 0 wins.
void shortestWayAlongContour(const IntPoint& a, const IntPoint& b, const Path& internal,
                             uint32_t s, uint32_t e, Path& result)
{
    result.push_back(a);
    // The contour must have at least one point, or this index wraps around.
    const uint32_t last = uint32_t(internal.size()) - 1;
    if (s == e) {
        result.push_back(internal[s]);
        result.push_back(b);
        return;
    }
    const double closing = distance(internal[last], internal[0]);
    const double total = arcLength(internal, 0, last) + closing;
    const uint32_t low = std::min(s, e), high = std::max(s, e);
    const double inner = arcLength(internal, low, high); // does not pass point 0
    const double outer = total - inner;                  // wraps through point 0
    const bool increasingInner = s < e;
    const bool takeInner = inner <= outer;
    // The inner arc goes up from s when s < e, and the outer arc goes the opposite way. On a
    // four-vertex square with sides of 10, s = 3 and e = 0, inner is 30 and outer 10, so outer is
    // taken and the index goes up, 3 wrapping to 0.
    const bool increasing = takeInner == increasingInner;
    uint32_t k = s;
    result.push_back(internal[k]);
    while (k != e) {
        k = increasing ? (k == last ? 0 : k + 1) : (k == 0 ? last : k - 1);
        result.push_back(internal[k]);
    }
    result.push_back(b);
}

void followContourDirection(const IntPoint& a, const IntPoint& b, const Path& internal,
                            uint32_t s, uint32_t e, Path& result)
{
    result.push_back(a);
    const uint32_t last = uint32_t(internal.size()) - 1;
    uint32_t k = s;
    result.push_back(internal[k]);
    // Goes up whatever the length: from 3 to 1 on four vertices it visits 3, 0, 1. The loop ends
    // only if e is a valid index; s equal to e gives a single contour vertex.
    while (k != e) {
        k = k == last ? 0 : k + 1;
        result.push_back(internal[k]);
    }
    result.push_back(b);
}

void SimpleCombing(const IntPoint& a, const IntPoint& b, const Paths& combing,
                   const Paths& obstacles, Path& result, bool& error, bool additionalOffset,
                   double delta, bool shortestOne, bool followDirection,
                   const CombingIndex& boxes)
{
    uint32_t index = 0;
    std::vector<uint32_t> candidates;
    if (getMostInternalPolygonIndex(a, b, combing, index, candidates, boxes.combing) != 0) {
        SLOG_ERROR(Travel) << "SimpleCombing" << " : Error getMostInternalPolygonIndex ";
        error = true;
        return;
    }
    Path internal = combing[index];
    if (additionalOffset) {
        Path offset;
        bool success = false;
        offsetInternalPolygon(delta, combing, internal, index, candidates, offset, success);
        internal = offset;
        if (!success) {
            error = true;
            return;
        }
    }
    ContourDistances fromA, fromB;
    sortContourPointsByDistance(a, b, internal, fromA, fromB);
    uint32_t s = 0, e = 0;
    findStartLineContour(a, b, internal, obstacles, fromA, fromB, s, e, error, boxes.obstacles);
    if (error) {
        SLOG_ERROR(Travel) << "SimpleCombing" << " : Error findStartLineContour ";
        return;
    }
    // shortestOne takes precedence over followDirection; with neither set, nothing is appended.
    if (shortestOne)
        shortestWayAlongContour(a, b, internal, s, e, result);
    else if (followDirection)
        followContourDirection(a, b, internal, s, e, result);
}

void combTravel(const Paths& combing, const Paths& obstacles, const TravelTSP& tour,
                uint32_t step, std::unique_ptr<Path>& result, const Paths& outlines,
                bool additionalOffset, uint32_t additionalOffsetDistance, bool shortestOne,
                bool followDirection, bool /*secondStage: no effect*/,
                const CombingIndex& boxes)
{
    // Clearing first makes each early exit leave null.
    result.reset();
    // step must be at least 1, since the move starts at the previous entry of the order.
    const IntPoint& a = tour.points[size_t(tour.order[step - 1])];
    const IntPoint& b = tour.points[size_t(tour.order[step])];
    bool inIsland = false;
    if (boxes.outlines) {
        std::vector<uint32_t> near;
        boxes.outlines->query({std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X),
                               std::max(a.Y, b.Y)},
                              near);
        for (uint32_t k : near)
            if (strictlyInside(a, outlines[k]) && strictlyInside(b, outlines[k])) {
                inIsland = true;
                break;
            }
    } else {
        for (const Path& outline : outlines)
            if (strictlyInside(a, outline) && strictlyInside(b, outline)) {
                inIsland = true;
                break;
            }
    }
    if (!inIsland)
        return;
    Path detour;
    bool error = false;
    // The distance becomes a double before the minus sign, because negating the unsigned value
    // would wrap: 200 is handed on as -200.0.
    SimpleCombing(a, b, combing, obstacles, detour, error, additionalOffset,
                  -double(additionalOffsetDistance), shortestOne, followDirection, boxes);
    if (!error)
        result = std::make_unique<Path>(std::move(detour));
}
