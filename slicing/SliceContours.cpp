#include "slicing/SliceContours.h"

#include <iostream>

#include "slicing/ContourAssembly.h"
#include "slicing/Line2D.h"

namespace {

void printCounts(const SliceContours& contours) {
    std::cout << "Found " << contours.closedPolygons.size() << " closed polygons " << std::endl;
    std::cout << "Found " << contours.openPolygons.size() << " open polygons " << std::endl;
}

void tracePhase(const SliceContours& contours, const char* phase, uint32_t sliceIndex) {
    if (!contours.debug) return;
    std::cout << phase << " phase [" << sliceIndex << "]" << std::endl;
    printCounts(contours);
}

}  // namespace

void SliceContours::assemble(bool debugOn, ConcurrentTable<Line2D*>& table,
                             const OptimizedMesh& mesh, uint32_t sliceIndex) {
    debug = debugOn;
    if (debug) std::cout << "Polygon[" << sliceIndex << "]" << std::endl;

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

    const size_t before = ContourAssembly::pointCount(closedPolygons);
    const size_t after = ContourAssembly::reducePolygonCost(closedPolygons, cleanDistance);
    if (debug) {
        std::cout << "Polygon cost before = " << before << " after = " << after << std::endl;
        std::cout << "Polygon cost after = " << after
                  << " last = " << ContourAssembly::pointCount(closedPolygons) << std::endl;
    }
    tracePhase(*this, "Fourth", sliceIndex);
    if (debug && closedPolygons.empty())
        std::cout << "Problem found at layer [" << sliceIndex << "] no polygon found"
                  << std::endl;

    openPolygonIssue = ContourAssembly::hasOpenPolygonIssue(closedPolygons, openPolygons);

    if (performPolygonsUnion) {
        unionPolygons();
        tracePhase(*this, "Fifth", sliceIndex);
    }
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
    const std::string fileName = prefix + "_" + std::to_string(instanceIndex) + "_" +
                                 std::to_string(partIndex) + "_" + std::to_string(sliceIndex) +
                                 ".svg";
    // a missing output folder only means that no picture is written
    ContourAssembly::writeSvg(closedPolygons, fileName);
}
