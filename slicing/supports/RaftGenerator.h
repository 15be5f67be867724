#pragma once

#include <cstdint>

#include <clipper.hpp>
#include <tbb/concurrent_vector.h>

#include "slicing/travel/TravelOrderPath.h"

class InfillBase2D;
class SliceLayer;

// Raft under the first layers: its outline and the paths of a thick and a thin raft
// layer. Lengths in micrometres, heights in mm. Each raft slice holds its own copy.
class RaftGenerator {
public:
    // Lowers `slices` like the skirt, then the outline around the first n working
    // layers' contours, and the thick and thin paths from their patterns (empty without
    // a pattern). The layers are only read.
    void run(const tbb::concurrent_vector<SliceLayer*>& layers);

    ClipperLib::Paths outline;
    TravelOrderPath thick;
    TravelOrderPath thin;
    double thickSliceHeight = 0.2; // mm
    double thinSliceHeight = 0.1;  // mm
    InfillBase2D* thickInfill = nullptr; // not owned
    InfillBase2D* thinInfill = nullptr;  // not owned
    int32_t distance = 0;
    int32_t extrusionWidth = 400;
    int32_t perimeters = 3;
    int32_t thickSlices = 0;
    int32_t thinSlices = 1;
    int32_t slices = -1;
    int32_t additionalSlices = -1;
    int32_t minimumLength = 10000;
    double minimumArea = 1e8; // square micrometres
    double separation = 0.2;  // mm
};
