#pragma once

#include <cstdint>
#include <vector>

#include <clipper.hpp>

#include "slicing/travel/TravelOrderPath.h"

// Support polygons of one kind on one slice, and their outline (micrometres).
class SupportRecord {
public:
    // Outline = union of every set's polygons grown by `width` micrometres with round
    // joins. Without polygon sets the previous outline stays.
    void computeOutline(int64_t width);

    std::vector<TravelOrderPath> polygonSets;
    ClipperLib::Paths outline;
};
