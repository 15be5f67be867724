#pragma once

#include <cstdint>
#include <vector>

#include <clipper.hpp>

#include "slicing/PolygonSet.h"

// Inset settings and inset rings of one slice. Widths and overlaps in micrometres.
class SliceIslands {
public:
    std::vector<PolygonSet> insets;     // one per ring, outside in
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
