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

// Whether the slices of a table (pointers, null for none) hold at least `threshold` contour
// points, the work measure of the per-slice inset, fill and support loops. The walk stops
// once the threshold is reached: a large job decides after its first few slices, and only
// a small one, below the threshold, is walked to its end.
template <class SliceTable>
bool contourPointsReach(const SliceTable& table, int64_t threshold) {
    int64_t points = 0;
    for (const auto* slice : table) {
        if (!slice)
            continue;
        for (const auto& polygon : slice->contours.closedPolygons)
            points += int64_t(polygon.size());
        if (points >= threshold)
            return true;
    }
    return points >= threshold;
}
