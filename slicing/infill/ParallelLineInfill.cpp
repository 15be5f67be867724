/*
 * Fills a region with parallel lines by turning it until the lines run along y, cutting it at
 * evenly spaced x positions and turning the pieces back. Edges first drop their crossing heights
 * into one list per line; the sorted lists are then paired into segments. Both rotations share one
 * frame, which brings the segments back over the region.
 */
#include "slicing/infill/ParallelLineInfill.h"

#include <algorithm>
#include <vector>

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

Paths ParallelLineInfill::getInfill(const Paths& region, const SlicerProjectInstance* instance,
                                    int32_t frameScale) {
    const int64_t d = int32_t(distance);
    // A zero spacing would divide by zero below.
    if (!usableOrReport(d >= 1, "ParallelLineInfill::getInfill : line distance " +
                                    std::to_string(d) +
                                    " is below 1 micrometre, no infill generated"))
        return {};
    const Paths copy = region;
    const PatternFrame f1 = patternFrame(copy, instance, frameScale);
    Paths turned;
    rotatePaths(copy, turned, f1);
    const PatternFrame f2 = regionFrame(turned, 1);

    // A multiple of d left of minX: with d 400, minX 1000 and maxX 2000, start is 400, lineCount 4
    // and the lines lie at 600, 1000, 1400 and 1800.
    const int64_t start = (f2.minX / d - 1) * d;
    const int64_t lineCount = ((d - 1) + (f2.maxX - start)) / d;
    std::vector<std::vector<int64_t>> cuts(size_t(std::max<int64_t>(lineCount, 0)));

    for (const Path& path : turned) {
        if (path.empty()) continue;
        IntPoint prev = path.back();
        for (const IntPoint& cur : path) {
            const int64_t idxA = (cur.X - start) / d;
            const int64_t idxB = (prev.X - start) / d;
            const int64_t xMin = std::min(prev.X, cur.X);
            const int64_t xMax = std::max(prev.X, cur.X);
            for (int64_t idx = std::min(idxA, idxB); idx <= std::max(idxA, idxB); ++idx) {
                // A negative offset moves points left of the first line: no list there.
                if (idx < 0 || idx >= lineCount) continue;
                const int64_t lineX = idx * d + d / 2 + start;
                // The half-open range counts a vertex lying on a line once where the outline
                // passes through, keeping each list even. It also rejects vertical edges, which
                // would divide by zero below.
                if (xMin <= lineX && lineX < xMax) {
                    cuts[size_t(idx)].push_back(cur.Y + (lineX - cur.X) * (prev.Y - cur.Y) /
                                                            (prev.X - cur.X));
                }
            }
            prev = cur;
        }
    }

    const int64_t minimumLength = extrusionWidth / 5;
    Paths segments;
    int64_t idx = 0;
    for (int64_t x = start + d / 2; x < f2.maxX && idx < lineCount; x += d, ++idx) {
        std::vector<int64_t>& list = cuts[size_t(idx)];
        std::sort(list.begin(), list.end());
        // Sorted heights alternate between entering and leaving: 0, 500, 900, 1500 gives 0 to 500
        // and 900 to 1500, leaving the hole open.
        for (size_t i = 0; i + 1 < list.size(); i += 2) {
            if (list[i + 1] - list[i] >= minimumLength)
                segments.push_back(Path{IntPoint(x, list[i]), IntPoint(x, list[i + 1])});
        }
    }
    Paths result;
    rotatePathsBack(segments, result, f1);
    return result;
}

std::unique_ptr<InfillBase2D> ParallelLineInfill::clone() const {
    return std::make_unique<ParallelLineInfill>(*this);
}
