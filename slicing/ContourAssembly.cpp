/*
 * Turns loose cut segments into closed polygons by passing two path lists, open and closed,
 * through static phases that keep no state between calls. Segments are first chained through face
 * neighbours, then leftover chains are joined by touching ends and by nearest ends, each closed
 * chain moving to the closed list. The remaining phases work on the closed list alone: they thin
 * out points, unite polygons or keep the outer shells. Joined chains leave empty paths behind in
 * open, so code that reads front() or back() must test for empty first.
 */
#include "slicing/ContourAssembly.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "geometry/OptimizedMesh.h"
#include "geometry/PathHelpers.h"
#include "slicing/Line2D.h"

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

namespace {

constexpr int64_t kLinkTolerance = 10;           // micrometres per axis, phase 1
// Squared distances are whole numbers, so at most 399 means below 20 * 20 = 400: an offset of (19,
// 6) gives 397 and joins, (20, 0) does not.
constexpr int64_t kTouchingSquared = 399;        // under 20 micrometres, phase 2
constexpr int64_t kNearestSquared = 100000000;   // 10 mm squared, phase 3
constexpr int64_t kRepeatTolerance = 10;         // micrometres per axis, phase 4
constexpr double kCleanEpsilon = 2.220446049250313e-15;

int64_t squaredDistance(const IntPoint& p, const IntPoint& q) {
    const int64_t dx = p.X - q.X;
    const int64_t dy = p.Y - q.Y;
    // Compared as squares to avoid a root; the sum fits 64 bits while both differences stay below
    // about 2.1e9 micrometres.
    return dx * dx + dy * dy;
}

void appendAll(Path& to, const Path& from) { to.insert(to.end(), from.begin(), from.end()); }

void appendReversed(Path& to, const Path& from) {
    to.insert(to.end(), from.rbegin(), from.rend());
}

// The segment a face holds for `sliceIndex`, or null when the slice does not cut it.
Line2D* segmentAt(const OptimizedFace* face, uint32_t sliceIndex) {
    if (!face) return nullptr;
    // Read as signed, so a negative start means the face has no segments. With a start of 5 and 3
    // segments, slices 5 to 7 map to entries 0 to 2 and slice 8 gives null.
    const int64_t first = static_cast<int32_t>(face->firstSlice);
    const int64_t slice = sliceIndex;
    if (first < 0 || first > slice) return nullptr;
    if (slice >= first + static_cast<int64_t>(face->segments.size())) return nullptr;
    return face->segments[static_cast<size_t>(slice - first)];
}

bool allEmpty(const Paths& paths) {
    for (const Path& p : paths)
        if (!p.empty()) return false;
    return true;
}

}  // namespace

void ContourAssembly::linkSegments(SegmentTable& table, const OptimizedMesh& mesh,
                                   uint32_t sliceIndex, Paths& open, Paths& closed) {
    for (size_t index = 0; index < table.size(); ++index) {
        Line2D* const s0 = table[index];
        if (!s0 || s0->visited) continue;
        Path path{IntPoint(s0->x1, s0->y1)};
        // Closed only when the chain ends back at s0. Tiny segments around a node just off
        // the plane can meet s0 within the tolerance early on while the chain goes on
        // around the contour; such a chain may still end elsewhere and is open.
        bool closes = false;
        Line2D* current = s0;
        while (current) {
            path.emplace_back(current->x2, current->y2);
            // Set before the neighbours are looked at, so s0 already counts as visited when the
            // chain comes back to it, and the walk cannot loop.
            current->visited = true;
            // Reset at each segment, so only the last one walked decides whether the chain is
            // closed.
            closes = false;
            // A face index outside the part ends the chain instead of reading past the list.
            if (current->faceIndex >= mesh.faces.size()) break;
            const OptimizedFace* face = mesh.faces[current->faceIndex];
            Line2D* next = nullptr;
            for (const OptimizedFace* neighbour :
                 {face->neighbourAB, face->neighbourBC, face->neighbourCA}) {
                Line2D* n = segmentAt(neighbour, sliceIndex);
                if (!n) continue;
                // Only a neighbour that starts where this segment ends matches; one running the
                // other way is not followed.
                if (std::llabs(n->x1 - current->x2) > kLinkTolerance ||
                    std::llabs(n->y1 - current->y2) > kLinkTolerance)
                    continue;
                if (n == s0) closes = true;
                // A visited neighbour ends this branch but still gives its start point. A chain
                // that runs into an earlier one therefore ends exactly on that segment's start,
                // where joinTouchingEnds can connect them. For a closed chain this repeats the
                // first point, which reducePolygonCost drops.
                if (n->visited)
                    path.emplace_back(n->x1, n->y1);
                else
                    next = n;
            }
            current = next;
        }
        (closes ? closed : open).push_back(std::move(path));
    }
}

void ContourAssembly::joinTouchingEnds(Paths& open, Paths& closed) {
    // A chain is kept as the list of open paths it joined, in order, headed by its first
    // path; the points are copied once, when the chain closes or the pass ends. Appending at
    // every join copied long chains again and again (thousands of pieces on some slices).
    constexpr size_t kNone = static_cast<size_t>(-1);
    const size_t count = open.size();
    std::vector<size_t> nextPiece(count, kNone);
    std::vector<size_t> lastPiece(count);
    // Marks the paths that head a chain; a path taken into another chain loses the mark but keeps
    // its points until they are gathered.
    std::vector<uint8_t> live(count);
    for (size_t i = 0; i < count; ++i) {
        lastPiece[i] = i;
        live[i] = open[i].empty() ? 0 : 1;
    }
    // Appends the chain's other pieces to its head path.
    const auto gather = [&](size_t head) {
        size_t points = open[head].size();
        for (size_t k = nextPiece[head]; k != kNone; k = nextPiece[k]) points += open[k].size();
        open[head].reserve(points);
        for (size_t k = nextPiece[head]; k != kNone; k = nextPiece[k])
            appendAll(open[head], open[k]);
        nextPiece[head] = kNone;
        lastPiece[head] = head;
    };
    for (size_t i = 0; i < count; ++i) {
        if (!live[i]) continue;
        // The scan does not start over after a join, so a path already passed is not tried against
        // the new tail in this round of i; joinNearestEnds can still pick up such pairs.
        for (size_t j = 0; j < count; ++j) {
            if (!live[j]) continue;
            if (squaredDistance(open[lastPiece[i]].back(), open[j].front()) > kTouchingSquared)
                continue;
            // The chain's tail touches its own head, so the ring is complete.
            if (j == i) {
                gather(i);
                closed.push_back(std::move(open[i]));
                open[i].clear();
                live[i] = 0;
                break;
            }
            nextPiece[lastPiece[i]] = j;
            // j may head a chain of several pieces, so the new tail is j's tail and not j itself.
            lastPiece[i] = lastPiece[j];
            live[j] = 0;
        }
    }
    // The chains still open get their points; the paths they took in are emptied after,
    // as the gathering reads them.
    for (size_t i = 0; i < count; ++i)
        if (live[i]) gather(i);
    for (size_t i = 0; i < count; ++i)
        if (!live[i]) open[i].clear();
}

void ContourAssembly::joinNearestEnds(Paths& open, Paths& closed) {
    // Each round joins or closes one pair and empties one path, so the loop ends. A round compares
    // every path with every other, which makes this costly when many chains are left.
    for (;;) {
        // The limit doubles as the "nothing found" mark; as the tests are strict, ends exactly 10
        // mm apart stay open and the first of equal distances wins.
        int64_t best = kNearestSquared;
        size_t bi = 0, bj = 0;
        bool endToEnd = false;
        for (size_t i = 0; i < open.size(); ++i) {
            if (open[i].empty()) continue;
            const IntPoint& last = open[i].back();
            for (size_t j = 0; j < open.size(); ++j) {
                if (open[j].empty()) continue;
                const int64_t d1 = squaredDistance(last, open[j].front());
                if (d1 < best) {
                    best = d1, bi = i, bj = j, endToEnd = false;
                }
                // A path's end is at distance 0 from itself and would always win, so only its
                // start is tried against its own end.
                if (j == i) continue;
                const int64_t d2 = squaredDistance(last, open[j].back());
                if (d2 < best) {
                    best = d2, bi = i, bj = j, endToEnd = true;
                }
            }
        }
        if (best == kNearestSquared) return;
        Path& pi = open[bi];
        Path& pj = open[bj];
        if (bi == bj) {
            closed.push_back(pi);
            pi.clear();
        } else if (!endToEnd) {
            appendAll(pi, pj);
            pj.clear();
        } else if (closedPathLength(pi) > closedPathLength(pj)) {
            appendReversed(pi, pj);
            pj.clear();
        } else {
            appendReversed(pj, pi);
            pi.clear();
        }
    }
}

size_t ContourAssembly::reducePolygonCost(Paths& closed, double cleanDistance) {
    for (Path& polygon : closed) {
        if (polygon.empty()) continue;
        const IntPoint p0 = polygon.front();
        Path kept{p0};
        for (size_t k = 1; k < polygon.size(); ++k) {
            const IntPoint& p = polygon[k];
            // Tested for every point, not just the last: with a start at (0, 0), (4, -7) is
            // dropped and (0, 11) stays. A polygon lying wholly within the tolerance shrinks to
            // one point.
            if (std::llabs(p.X - p0.X) > kRepeatTolerance ||
                std::llabs(p.Y - p0.Y) > kRepeatTolerance)
                kept.push_back(p);
        }
        polygon.swap(kept);
    }
    const size_t reduced = pointCount(closed);
    if (cleanDistance > kCleanEpsilon) ClipperLib::CleanPolygons(closed, cleanDistance);
    return reduced;
}

void ContourAssembly::unite(Paths& closed) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(closed, ClipperLib::ptSubject, true);
    Paths solution;
    // The non-zero rule keeps holes that run against their outline (1 - 1 = 0, empty) and fills
    // nested polygons running the same way (1 + 1 = 2).
    clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftNonZero,
                    ClipperLib::pftNonZero);
    closed.swap(solution);
}

void ContourAssembly::keepShellOnly(Paths& closed) {
    const size_t n = closed.size();
    if (n < 2) return;
    std::vector<uint8_t> keep(n, 1);
    // Returns true when the clipped result is empty, not when the clipping succeeds. Even-odd
    // filling makes the polygons' directions irrelevant.
    const auto clip = [&](ClipperLib::ClipType type, size_t i, size_t j) {
        ClipperLib::Clipper clipper;
        clipper.AddPath(closed[i], ClipperLib::ptSubject, true);
        clipper.AddPath(closed[j], ClipperLib::ptClip, true);
        Paths result;
        clipper.Execute(type, result, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
        return allEmpty(result);
    };
    for (size_t i = 0; i + 1 < n; ++i) {
        if (!keep[i]) continue;
        for (size_t j = i + 1; j < n; ++j) {
            if (!keep[j]) continue;
            // No shared area: separate polygons both stay.
            if (clip(ClipperLib::ctIntersection, i, j)) continue;
            // Part of i sticks out of j, so j is dropped, even when the two only partly overlap;
            // the earlier one then wins. Of two identical polygons the later one stays, since the
            // difference is empty.
            if (!clip(ClipperLib::ctDifference, i, j))
                keep[j] = 0;
            else
                keep[i] = 0;  // i lies inside j
        }
    }
    Paths kept;
    for (size_t k = 0; k < n; ++k)
        if (keep[k]) kept.push_back(std::move(closed[k]));
    closed.swap(kept);
}

bool ContourAssembly::hasOpenPolygonIssue(const Paths& closed, const Paths& open) {
    const size_t c = pointCount(closed);
    const size_t o = pointCount(open);
    // With 500 closed points the limit is 5: 4 open points pass, 6 are reported.
    return o > 0 && (c == 0 || static_cast<double>(o) >= 0.01 * static_cast<double>(c));
}

size_t ContourAssembly::pointCount(const Paths& paths) {
    size_t count = 0;
    for (const Path& p : paths) count += p.size();
    return count;
}

bool ContourAssembly::writeSvg(const Paths& polygons, const std::string& fileName) {
    // Append mode: repeated calls add further svg elements to the same file.
    std::ofstream out(fileName, std::ios::app);
    if (!out) return false;
    static const char* const kColours[] = {"black", "blue", "red"};
    out << "<svg width=\"2000px\" height=\"2000px\" viewBox=\"0 0 2000 2000\">\n";
    size_t drawn = 0;
    for (const Path& polygon : polygons) {
        if (polygon.empty()) continue;
        out << "<path fill=\"none\" d=\"M" << polygon[0].X << ' ' << polygon[0].Y << ' ';
        for (size_t k = 1; k < polygon.size(); ++k)
            out << " L " << polygon[k].X << ' ' << polygon[k].Y;
        out << " Z\" stroke=\"" << kColours[drawn % 3] << "\" stroke-width=\"50\" />\n";
        ++drawn;
    }
    out << "</svg>\n";
    // Also false when a write failed after the file was opened.
    return static_cast<bool>(out);
}
