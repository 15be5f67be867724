#pragma once

#include <cstdint>

// Below these amounts of work a parallel loop runs on the calling thread: starting the team,
// waking it and joining it cost more than the work itself (about 7 ms per region on a loaded
// 8-core machine, against 0.5 us per facet cut, 0.45 us per segment joined, about 2.5 us per
// contour point offset and 10 us per contour point filled on one thread). The loops whose
// result does not depend on the split take these as the `if` clause of their region.
constexpr int64_t kParallelFacetsFrom = 16384;   // facets cut into segments
constexpr int64_t kParallelSegmentsFrom = 16384; // segments joined into contours
constexpr int64_t kParallelOffsetPointsFrom = 4096; // contour points offset or clipped (insets, supports)
constexpr int64_t kParallelFillPointsFrom = 1024;   // contour points of the filled slices
constexpr int64_t kParallelSlicesFrom = 512; // slices or support regions filled: they cost by area

// The contour points of a table of slices (pointers, null for none), the work measure of
// the per-slice inset and fill loops.
template <class SliceTable>
int64_t contourPoints(const SliceTable& table) {
    int64_t points = 0;
    for (const auto* slice : table)
        if (slice)
            for (const auto& polygon : slice->contours.closedPolygons)
                points += int64_t(polygon.size());
    return points;
}
