#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "slicing/ConcurrentTable.h"

#include "slicing/travel/TravelOrderPath.h"

class SliceLayer;

// Skirt loops around the first layers of the print. Lengths in micrometres. One record
// is shared by every slice it is attached to; it deletes itself when the last of them
// lets it go (see release).
class SkirtGenerator {
public:
    // The window and footprint of the first working layers (see lowerWorkingLayerCount),
    // grown by `distance`, cleaned when `simplification` is set, then `perimeters` rings
    // each offset from that base outline, stopping at the first empty one. Appends one
    // record with every ring path at least `minimumLength` long. The layers are only read.
    void run(const ConcurrentTable<SliceLayer*>& layers);

    // Appends a picture of `output` to prefix + "_Skirt.svg".
    void writeSVG(const std::string& prefix) const;

    // Counts one more slice pointing here.
    void attach() { ++attachedSlices_; }
    // A slice lets go: empties the output and deletes the record with its last attached
    // slice. A record never attached is left to its maker.
    static void release(SkirtGenerator* skirt);
    uint32_t attachedSlices() const { return attachedSlices_; }

    int32_t distance = 5000;
    int32_t extrusionWidth = 400;
    int32_t perimeters = 3;
    int32_t slices = -1;
    int32_t additionalSlices = -1;
    std::vector<TravelOrderPath> output; // one record per run, holding every kept loop
    bool simplification = false;
    double simplificationDistance = 400.0;
    int64_t minimumLength = 5000;

private:
    uint32_t attachedSlices_ = 0;
};
