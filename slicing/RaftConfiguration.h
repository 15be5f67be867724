#pragma once

#include <cstdint>
#include <memory>

#include "slicing/infill/InfillKind.h"

class InfillBase2D;

// Raft section; lengths in micrometres, heights and separation in mm.
class RaftConfiguration {
public:
    bool debug = false;
    int32_t distance = 0;
    int32_t extrusionWidth = 0; // set by the job assembly after the form is read
    int32_t perimeters = 3;
    int32_t slices = 0;
    int32_t additionalSlices = 0;
    int32_t minimumLength = 10000;
    double minimumArea = 1e8; // square micrometres
    double separation = 0.2;
    double thickSliceHeight = 0.2;
    double thinSliceHeight = 0.1;
    int32_t thickSlices = 0;
    int32_t thinSlices = 1;
    InfillKind thickInfillKind = InfillKindParallelLine;
    std::shared_ptr<InfillBase2D> thickInfill;
    InfillKind thinInfillKind = InfillKindParallelLine;
    std::shared_ptr<InfillBase2D> thinInfill;
};
