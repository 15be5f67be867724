#pragma once

#include <clipper.hpp>
#include "slicing/ConcurrentTable.h"

#include <cstdint>
#include <string>

class Line2D;
class OptimizedMesh;

// Contour lists and polygon settings of one slice (or of one part of one slice while its
// segments are assembled). Coordinates in micrometres. Owns its two lists.
class SliceContours {
public:
    // Turns the segments of one part at slice `sliceIndex` into closed polygons (phases 1 to
    // 6). Frees the table's segments unless `debug` is on. Ends with `openPolygons` empty.
    void assemble(bool debug, ConcurrentTable<Line2D*>& table, const OptimizedMesh& mesh,
                  uint32_t sliceIndex);
    void unionPolygons();
    void applyKeepShellOnly();
    // Appends the picture of `closedPolygons` to "<prefix>_<instance>_<part>_<slice>.svg".
    void writeSvg(const std::string& prefix, uint32_t instanceIndex, uint32_t partIndex,
                  uint32_t sliceIndex) const;

    ClipperLib::Paths openPolygons;   // chains not closed yet
    ClipperLib::Paths closedPolygons; // the contours
    double cleanDistance = 10.0;      // micrometres
    bool debug = false;
    bool performPolygonsUnion = true;
    bool keepShellOnly = false;
    bool openPolygonIssue = false;
};
