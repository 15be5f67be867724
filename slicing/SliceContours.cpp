/*
 * Runs the contour phases of one slice part over two lists, the chains still open and the polygons
 * already closed. The first three phases work with both lists, the later ones with the closed
 * polygons alone. The order matters: segments can go only after linking, and the open chains only
 * after the issue flag has been computed from them. With debug on, each phase that runs reports
 * the size of both lists.
 */
#include "slicing/SliceContours.h"

#include "slicing/ContourAssembly.h"
#include "geometry/Log.h"
#include "slicing/Line2D.h"

namespace {

void printCounts(const SliceContours& contours) {
    SLOG_DEBUG(Slicing) << "Found " << contours.closedPolygons.size() << " closed polygons ";
    SLOG_DEBUG(Slicing) << "Found " << contours.openPolygons.size() << " open polygons ";
}

void tracePhase(const SliceContours& contours, const char* phase, uint32_t sliceIndex) {
    if (!contours.debug) return;
    SLOG_DEBUG(Slicing) << phase << " phase [" << sliceIndex << "]";
    printCounts(contours);
}

}  // namespace

void SliceContours::assemble(bool debugOn, ConcurrentTable<Line2D*>& table,
                             const OptimizedMesh& mesh, uint32_t sliceIndex) {
    // Stored first because tracePhase reads the flag from the object, not from the argument.
    debug = debugOn;
    if (debug) SLOG_DEBUG(Slicing) << "Polygon[" << sliceIndex << "]";

    // The only phase that reads the segment table; the later ones need just the two lists.
    ContourAssembly::linkSegments(table, mesh, sliceIndex, openPolygons, closedPolygons);
    if (!debug) {
        // the segments are not needed any more; with debug on, releaseSegments frees them
        for (Line2D*& line : table) {
            releaseLine(line);
            line = nullptr;
        }
        table.clear();
    }
    tracePhase(*this, "First", sliceIndex);

    ContourAssembly::joinTouchingEnds(openPolygons, closedPolygons);
    tracePhase(*this, "Second", sliceIndex);

    ContourAssembly::joinNearestEnds(openPolygons, closedPolygons);
    tracePhase(*this, "Third", sliceIndex);

    // Counted before the reduction so that the trace can show both numbers.
    const size_t before = ContourAssembly::pointCount(closedPolygons);
    // This call is the fourth phase itself, so it has to run with debug off too; only its result
    // is just for the trace.
    const size_t after = ContourAssembly::reducePolygonCost(closedPolygons, cleanDistance);
    if (debug) {
        SLOG_DEBUG(Slicing) << "Polygon cost before = " << before << " after = " << after;
        SLOG_DEBUG(Slicing) << "Polygon cost after = " << after
                         << " last = " << ContourAssembly::pointCount(closedPolygons);
    }
    tracePhase(*this, "Fourth", sliceIndex);
    if (debug && closedPolygons.empty())
        SLOG_DEBUG(Slicing) << "Problem found at layer [" << sliceIndex << "] no polygon found";

    // Has to come before openPolygons is cleared at the end, since leftover chains are part of
    // what it looks at.
    openPolygonIssue = ContourAssembly::hasOpenPolygonIssue(closedPolygons, openPolygons);

    if (performPolygonsUnion) {
        unionPolygons();
        tracePhase(*this, "Fifth", sliceIndex);
    }
    // Runs after the union, so when both are on the shell is picked from the united contours.
    if (keepShellOnly) {
        applyKeepShellOnly();
        tracePhase(*this, "Sixth", sliceIndex);
    }
    openPolygons.clear();  // points left in open chains are dropped
}

void SliceContours::unionPolygons() { ContourAssembly::unite(closedPolygons); }

void SliceContours::applyKeepShellOnly() { ContourAssembly::keepShellOnly(closedPolygons); }

void SliceContours::writeSvg(const std::string& prefix, uint32_t instanceIndex,
                             uint32_t partIndex, uint32_t sliceIndex) const {
    // With prefix "part", instance 0, part 1 and slice 12 the name is "part_0_1_12.svg".
    const std::string fileName = prefix + "_" + std::to_string(instanceIndex) + "_" +
                                 std::to_string(partIndex) + "_" + std::to_string(sliceIndex) +
                                 ".svg";
    // a missing output folder only means that no picture is written
    ContourAssembly::writeSvg(closedPolygons, fileName);
}
