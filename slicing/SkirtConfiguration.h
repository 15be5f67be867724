/*
 * Plain settings for one skirt with their defaults, so a distance of 5000 is 5 mm and a width of
 * 400 is 0.4 mm.
 */
#pragma once

#include <cstdint>

// Skirt section; lengths in micrometres.
class SkirtConfiguration {
public:
    bool debug = false;
    int32_t distance = 5000;
    int32_t extrusionWidth = 400;
    int32_t perimeters = 3;
    int32_t slices = -1;
    int32_t additionalSlices = -1;
    bool simplification = false;
    double simplificationDistance = 400.0;
    int64_t minimumLength = 5000;
};
