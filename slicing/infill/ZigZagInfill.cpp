/*
 * Fills a region with zigzag lines: the region is turned so that the chords lie flat, cut into
 * horizontal bands, and each usable piece gives a stretch of its outline. cutBands supplies the
 * pivot, bands and pieces, bandOfPiece finds a piece's band, retrieveZigZag orders the outline
 * from a fixed corner, and buildZigZag keeps the stretch that the band's parity calls for. The
 * kept paths are turned back about the same pivot and split into segments, where a chord drawn in
 * both directions loses its later copy.
 */
#include "slicing/infill/ZigZagInfill.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "geometry/Log.h"

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

namespace {

// A directed segment: a to b and b to a compare unequal, which the search for reversed copies
// relies on.
struct Segment {
    IntPoint a, b;
    bool operator==(const Segment& o) const { return a == o.a && b == o.b; }
};

struct SegmentHash {
    size_t operator()(const Segment& s) const {
        uint64_t h = 1469598103934665603ull;
        for (int64_t v : {s.a.X, s.a.Y, s.b.X, s.b.Y}) {
            h ^= uint64_t(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        }
        return size_t(h);
    }
};

// Rounds towards minus infinity, where plain division rounds towards zero. Points above the top
// line give negative values: -100 / 400 is -1 here, not 0.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t ceilDiv(int64_t a, int64_t b) { return -floorDiv(-a, b); }

}  // namespace

bool ZigZagInfill::distanceUsable(const char* caller) const {
    // Bands of zero height would never reach the bottom of the region.
    return usableOrReport(distance >= 1, std::string(caller) + " : band distance " +
                                             std::to_string(distance) +
                                             " is below 1 micrometre, no infill generated");
}

void ZigZagInfill::cutBands(const Paths& region, const SlicerProjectInstance* instance,
                            int32_t frameScale, bool exactStrips, bool lowerPivotTop,
                            BandCut& cut) const {
    const int64_t d = distance;
    cut.pivot = patternFrame(region, instance, frameScale);
    if (lowerPivotTop) cut.pivot.maxY -= offset;
    Paths turned;
    rotatePaths(region, turned, cut.pivot);

    PatternFrame box = regionFrame(turned, 1);
    // The offset lowers all the band lines together. Band 0 lies above the top line, so the region
    // left over there is still covered for up to one band height.
    box.maxY -= offset;
    const int64_t left = box.minX, right = box.maxX, bottom = box.minY;
    cut.top = box.maxY;

    Paths strips;
    const int64_t slant = exactStrips ? 0 : 1;
    // Runs until the lowest line lies below the region. With top 1000, bottom 0 and distance 400
    // the lines are 1000, 600, 200 and -200, which gives bands 0 to 3.
    for (int64_t y = cut.top; y >= bottom - d; y -= d) {
        strips.push_back(Path{IntPoint(left, y), IntPoint(right, y),
                              IntPoint(right - slant, y + d), IntPoint(left - slant, y + d),
                              IntPoint(left, y)});
        cut.bands.push_back(Band{y, y + d});
    }
    // Pieces are appended, so after separate even and odd clips they are not in band order;
    // bandOfPiece has to find the band from the points.
    auto clip = [&](const Paths& subjects) {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(subjects, ClipperLib::ptSubject, true);
        clipper.AddPaths(turned, ClipperLib::ptClip, true);
        Paths pieces;
        clipper.Execute(ClipperLib::ctIntersection, pieces, ClipperLib::pftEvenOdd,
                        ClipperLib::pftEvenOdd);
        cut.pieces.insert(cut.pieces.end(), pieces.begin(), pieces.end());
    };
    if (!exactStrips) {
        clip(strips);
        return;
    }
    // Exact rectangles share their edges with the strips above and below, and the clipper
    // would merge the pieces of neighbouring bands into one: clip every other strip at once.
    Paths even, odd;
    for (size_t k = 0; k < strips.size(); ++k) (k % 2 == 0 ? even : odd).push_back(strips[k]);
    clip(even);
    clip(odd);
}

int32_t ZigZagInfill::bandOfPiece(const Path& piece, const BandCut& cut, int64_t d,
                                  bool countInside) {
    const int64_t bandCount = int64_t(cut.bands.size());
    std::map<int32_t, int32_t> intervalCount;
    auto add = [&](int64_t k) {
        if (k >= 0 && k < bandCount) ++intervalCount[int32_t(k)];
    };
    for (const IntPoint& p : piece) {
        // Band k spans (T - k d, T - (k - 1) d): a point on a line is the bottom of band k
        // and the top of band k + 1.
        const int64_t t = cut.top - p.Y;
        // With top 1000 and distance 400, a point at y 600 has t = 400 and votes for band 1 (600
        // to 1000) and band 2 (200 to 600).
        if (t % d == 0) {
            add(t / d);
            add(t / d + 1);
        }
        if (countInside) {
            // A point between lines gets one vote: t = 500 gives the range 2 to 2. A point on a
            // line votes for both neighbours a second time, so it weighs double.
            for (int64_t k = ceilDiv(t, d); k <= floorDiv(t, d) + 1; ++k) add(k);
        }
    }
    if (intervalCount.empty()) {
        // an island between two lines of the pattern: usual on every curved part, so a trace
        SLOG_DEBUG(Infill) << "getInfill" << " : Warning _index < 0 : intervalCount.size() =  "
                           << intervalCount.size() << " --> skipping ";
        return -1;
    }
    int32_t best = -1, bestCount = 0;
    for (const auto& entry : intervalCount) {
        if (entry.second > bestCount) {
            best = entry.first;
            bestCount = entry.second;
        }
    }
    return best;
}

void ZigZagInfill::retrieveZigZag(const Path& piece, int32_t band, const std::vector<Band>& bands,
                                  Extremes& extremes, bool& failed, Path& walk) {
    failed = true;
    walk.clear();
    if (band < 0 || size_t(band) >= bands.size()) return;
    const int64_t yb = bands[size_t(band)].bottom;
    const int64_t yt = bands[size_t(band)].top;
    bool topMinFound = false, topMaxFound = false, bottomMinFound = false, bottomMaxFound = false;
    size_t s = 0;
    const size_t n = piece.size();
    for (size_t i = 0; i < n; ++i) {
        const IntPoint& p = piece[i];
        if (p.Y == yt) {
            if (!topMinFound || p.X <= extremes.topMin.X) extremes.topMin = p, topMinFound = true;
            if (!topMaxFound || p.X >= extremes.topMax.X) extremes.topMax = p, topMaxFound = true;
        }
        if (p.Y == yb) {
            if (!bottomMinFound || p.X <= extremes.bottomMin.X)
                extremes.bottomMin = p, bottomMinFound = true;
            if (!bottomMaxFound || p.X >= extremes.bottomMax.X) {
                extremes.bottomMax = p;
                bottomMaxFound = true;
                s = i;
            }
        }
    }
    if (!topMinFound || !topMaxFound || !bottomMinFound || !bottomMaxFound) return;
    failed = false;

    walk.reserve(n + 1);
    // When the outline continues along the bottom line after s, it is walked backwards, so that
    // the walk goes up the right side first. For corners (0,0), (100,0), (100,400), (0,400) in a
    // band from 0 to 400, s is 1 and the walk runs forwards.
    if (piece[(s + 1) % n].Y == yb) {
        for (size_t k = 0; k < n; ++k) walk.push_back(piece[(s + n - k) % n]);
        if (s == 0) walk.push_back(piece[s]);
    } else {
        for (size_t k = 0; k < n; ++k) walk.push_back(piece[(s + k) % n]);
        if (s == n - 1) walk.push_back(piece[s]);
    }
}

void ZigZagInfill::buildZigZag(const Extremes& extremes, bool even, bool failed, const Path& walk,
                               Paths& out) {
    if (failed) return;
    Path part;
    // From the walk (100,0), (100,400), (0,400), (0,0) an even band keeps the first three points
    // and an odd band the last three.
    if (even) {
        for (const IntPoint& p : walk) {
            part.push_back(p);
            if (p == extremes.topMin) break;
        }
    } else {
        auto first = std::find(walk.begin(), walk.end(), extremes.topMax);
        for (auto it = first; it != walk.end(); ++it) {
            part.push_back(*it);
            if (it != first && *it == extremes.bottomMax) break;
        }
    }
    out.push_back(std::move(part));
}

Paths ZigZagInfill::getInfill(const Paths& region, const SlicerProjectInstance* instance,
                              int32_t frameScale) {
    if (!distanceUsable("ZigZagInfill::getInfill")) return {};
    BandCut cut;
    cutBands(region, instance, frameScale, false, false, cut);

    Paths kept;
    for (const Path& piece : cut.pieces) {
        const int32_t band = bandOfPiece(piece, cut, distance, false);
        if (band < 0) continue;
        Extremes extremes;
        bool failed = true;
        Path walk;
        retrieveZigZag(piece, band, cut.bands, extremes, failed, walk);
        buildZigZag(extremes, band % 2 == 0, failed, walk, kept);
    }
    Paths turnedBack;
    rotatePathsBack(kept, turnedBack, cut.pivot);

    return segmentsWithoutReversedDuplicates(turnedBack);
}

Paths ZigZagInfill::segmentsWithoutReversedDuplicates(const Paths& parts) {
    Paths result;
    std::unordered_set<Segment, SegmentHash> earlier;
    for (const Path& part : parts) {
        for (size_t k = 1; k < part.size(); ++k) {
            const Segment segment{part[k - 1], part[k]};
            // Looked up before the insert, so that a zero-length segment does not match itself. A
            // to B, B to A, A to B leaves just the first, while A to B twice keeps both.
            const bool reversed = earlier.count(Segment{segment.b, segment.a}) != 0;
            earlier.insert(segment);
            if (!reversed) result.push_back(Path{segment.a, segment.b});
        }
    }
    result.shrink_to_fit(); // the skin segments stay with the slice until it is written
    return result;
}

std::unique_ptr<InfillBase2D> ZigZagInfill::clone() const {
    std::unique_ptr<ZigZagInfill> copy = newWithBaseSettings<ZigZagInfill>();
    // distance belongs to this class and is copied by hand; a field added here later needs its own
    // line too.
    copy->distance = distance;
    return copy;
}
