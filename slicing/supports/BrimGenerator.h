#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "slicing/ConcurrentTable.h"

#include "slicing/travel/TravelOrderPath.h"

class SliceLayer;

// Brim loops around the footprint of the first layers, one list of loops per layer.
// Lengths in micrometres. The brim step gives every receiving slice its own copy holding
// that slice's loops in `rings`.
class BrimGenerator {
public:
    // The window of the skirt, then per layer k of it the footprint of layers 0 to k
    // grown by half a width plus `distance`, and `perimeters` rings offset from it by half
    // a width plus j widths, stopping at the first empty one: one ring list per layer in
    // `output`. A width below 1 writes "run2 issue with ExtrusionWidth = " and the value
    // once per layer and carries on.
    void run2(const ConcurrentTable<SliceLayer*>& layers);

    // Older form: one footprint over the whole window, its ring list appended once per
    // layer of the window; the width message at most once, starting with "run".
    void run(const ConcurrentTable<SliceLayer*>& layers);

    // The outer edge of a ring list of `run2`: its outermost ring grown by half a width
    // (empty for an empty list).
    static ClipperLib::Paths outerEdge(const std::vector<TravelOrderPath>& rings,
                                       int32_t extrusionWidth);

    // Appends a picture of `rings` to prefix + "_Brim.svg".
    void writeSVG(const std::string& prefix) const;

    int32_t distance = 0;
    int32_t extrusionWidth = 400;
    int32_t perimeters = 5;
    int32_t slices = -1;
    int32_t additionalSlices = -1;
    std::vector<std::vector<TravelOrderPath>> output; // ring list per layer of the window
    std::vector<TravelOrderPath> rings;               // one slice's rings, innermost first

private:
    std::vector<TravelOrderPath> ringsAround(const ClipperLib::Paths& footprint) const;
};
