#pragma once

#include <cstdint>

#include <clipper.hpp>

#include "slicing/travel/TravelOrderPath.h"

class InfillBase2D;

// The infill record of one slice: regions, generated paths and the slice's own pattern
// clones. Owns the clones; destruction frees them.
class SliceInfillData {
public:
    SliceInfillData() = default;
    SliceInfillData(const SliceInfillData&) = delete;
    SliceInfillData& operator=(const SliceInfillData&) = delete;
    ~SliceInfillData();

    // Frees the four regions (their last readers are this slice's patterns).
    void releaseRegions();

    ClipperLib::Paths topBottomRegion;
    ClipperLib::Paths infillRegion;
    ClipperLib::Paths topRegion;
    ClipperLib::Paths bottomRegion;
    TravelOrderPath infillPaths;
    TravelOrderPath topBottomPaths;
    TravelOrderPath topPaths;
    TravelOrderPath bottomPaths;
    InfillBase2D* infillPattern = nullptr; // owned clones, may be null
    InfillBase2D* topBottomPattern = nullptr;
    InfillBase2D* topPattern = nullptr;
    InfillBase2D* bottomPattern = nullptr;
    uint32_t downCount = 6; // layers
    uint32_t upCount = 6;
    bool debug = false;
    bool vaseMode = false;
};
