#pragma once

#include <cstdint>
#include <vector>

#include <tbb/concurrent_vector.h>

#include "slicing/travel/TravelOrderPath.h"

class SliceLayer;

// Brim loops around the contours of the first layers, one list of loops per layer.
// Lengths in micrometres. The supports step gives every receiving slice its own copy.
class BrimGenerator {
public:
    // Lowers `slices` like the skirt, then fills `layerOutputs` with the loops of each of
    // the first n working layers. Writes "run2 issue with ExtrusionWidth = " and the value
    // and makes nothing for a width below 1.
    void run2(const tbb::concurrent_vector<SliceLayer*>& layers);

    int32_t distance = 0;
    int32_t extrusionWidth = 400;
    int32_t perimeters = 5;
    int32_t slices = -1;
    int32_t additionalSlices = -1;
    std::vector<std::vector<TravelOrderPath>> layerOutputs; // per processed layer
    std::vector<TravelOrderPath> layerBrim;                  // the loops of one slice
};
