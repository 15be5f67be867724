#pragma once

#include <cstdint>
#include <vector>

#include <tbb/concurrent_vector.h>

#include "slicing/travel/TravelOrderPath.h"

class SliceLayer;

// Skirt loops around the first layers of the print. Lengths in micrometres. One record
// is shared by every slice it is attached to; it deletes itself when the last of them
// lets it go (see release).
class SkirtGenerator {
public:
    // Lowers `slices` to the number of working layers minus one when `slices` +
    // `additionalSlices` is not below it, then loops around the first n working layers'
    // contours into `output`. The layers are only read.
    void run(const tbb::concurrent_vector<SliceLayer*>& layers);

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
    std::vector<TravelOrderPath> output; // one set per loop, innermost first
    bool simplification = false;
    double simplificationDistance = 400.0;
    int64_t minimumLength = 5000;

private:
    uint32_t attachedSlices_ = 0;
};
