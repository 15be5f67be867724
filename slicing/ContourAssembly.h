#pragma once

#include <clipper.hpp>
#include "slicing/ConcurrentTable.h"

#include <cstdint>
#include <string>

class Line2D;
class OptimizedMesh;

// The phases that turn the segments of one part at one slice into closed polygons, on
// plain path lists in micrometres. Chains emptied by a phase stay in `open` as empty
// paths. Everything runs in the calling thread.
class ContourAssembly {
public:
    using SegmentTable = ConcurrentTable<Line2D*>;

    // Phase 1: follows segments from face to face through the mesh's face neighbours.
    // Sets `visited` on every segment it walks; closed chains go to `closed`, the others
    // to `open`. The table's segments are left in place (the caller frees them).
    static void linkSegments(SegmentTable& table, const OptimizedMesh& mesh,
                             uint32_t sliceIndex, ClipperLib::Paths& open,
                             ClipperLib::Paths& closed);

    // Phase 2: joins chains whose ends are less than 20 micrometres apart.
    static void joinTouchingEnds(ClipperLib::Paths& open, ClipperLib::Paths& closed);

    // Phase 3: joins the nearest pair of ends, again and again, while one lies within 10 mm.
    static void joinNearestEnds(ClipperLib::Paths& open, ClipperLib::Paths& closed);

    // Phase 4: drops the points within 10 micrometres of each polygon's first point (the
    // repeated start), then cleans with `cleanDistance` when it is not zero.
    // Returns the point count after the reduction (before the cleaning).
    static size_t reducePolygonCost(ClipperLib::Paths& closed, double cleanDistance);

    // Phase 5: non-zero union of all polygons.
    static void unite(ClipperLib::Paths& closed);

    // Phase 6: drops every polygon that overlaps another and is not the outer one of the pair.
    static void keepShellOnly(ClipperLib::Paths& closed);

    // True when the points left in open chains are not negligible: some are left and
    // there are no closed points or at least 1 % as many.
    static bool hasOpenPolygonIssue(const ClipperLib::Paths& closed,
                                    const ClipperLib::Paths& open);

    static size_t pointCount(const ClipperLib::Paths& paths);

    // Appends an SVG picture of the non-empty polygons (raw micrometres) to `fileName`.
    // Returns false when the file cannot be opened.
    static bool writeSvg(const ClipperLib::Paths& polygons, const std::string& fileName);
};
