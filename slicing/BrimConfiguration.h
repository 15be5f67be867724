#pragma once

#include <cstdint>

// Brim section; lengths in micrometres.
class BrimConfiguration {
public:
    bool debug = false;
    int32_t distance = 0;
    int32_t extrusionWidth = 400;
    int32_t perimeters = 5;
    int32_t slices = -1;
    int32_t additionalSlices = -1;
};
