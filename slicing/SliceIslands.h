#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <clipper.hpp>

#include "slicing/travel/TravelOrderPath.h"

// Inset settings and inset rings of one slice. Widths and overlaps in micrometres.
class SliceIslands {
public:
    // Every path offset by delta micrometres (negative: inwards), closed, miter joins.
    ClipperLib::Paths offsetPaths(const ClipperLib::Paths& paths, int32_t delta) const;
    // Appends to out the paths of in with 3 or more points, a closed length above
    // cleanupMinimumLength and an area above cleanupMinimumArea.
    void cleanupPolygons(const ClipperLib::Paths& in, ClipperLib::Paths& out) const;
    // Fills outerInsetLine, insets and insetIssue from the slice's closed contours; each
    // ring is offset from the contours themselves. Expects insets and outerInsetLine empty.
    void computeInsets(const ClipperLib::Paths& contours);

    // Debug picture and code dump, appended to <prefix>_<instance>_<slice>.svg / .cc.
    void writeSvg(const std::string& prefix, uint32_t instanceIndex, uint32_t sliceIndex,
                  const ClipperLib::Paths& contours) const;
    void writeInsetCode(const std::string& prefix, uint32_t instanceIndex, uint32_t sliceIndex,
                        const ClipperLib::Paths& contours) const;

    std::vector<TravelOrderPath> insets;     // one per ring, outside in
    ClipperLib::Paths outerInsetLine;   // contours moved in by half the first width
    int32_t cleanupMinimumLength = 400; // micrometres
    int64_t cleanupMinimumArea = 2400;  // square micrometres
    std::vector<int32_t> extrusionWidths{400, 400};
    int32_t count = 2;
    bool advancedInset = false;
    std::vector<int32_t> extrusionOverlaps{15, 15};
    bool insetIssue = false;
    double miterLimit = 5.0;
};
