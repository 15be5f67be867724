#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "slicing/WipeTowerId.h"
#include "slicing/infill/InfillKind.h"

class GCodeExtruder;
class InfillBase2D;

// One wipe tower handed to the slicer, from its scene node and the tower dialog: the node's
// transform, then the fields of the tower's record, flat (the slicer reads them so).
// Copied by value; a copy shares the extruder and the pattern.
struct WipeTowerConfigurationEntry {
    double positionX = 0.0; // scene units (100 micrometres)
    double positionY = 0.0;
    double positionZ = 0.0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double scaleZ = 1.0;
    double orientationW = 1.0; // unit quaternion
    double orientationX = 0.0;
    double orientationY = 0.0;
    double orientationZ = 0.0;
    double width = 0.0;  // mm
    double length = 0.0; // mm
    WipeTowerId id;
    bool rectangular = true; // false: round tower of diameter `width`
    std::shared_ptr<GCodeExtruder> extruder;
    double defaultLayerHeight = 0.2; // mm
    uint32_t insetsCount = 0;
    InfillKind infillKind = InfillKindParallelLine;
    std::shared_ptr<InfillBase2D> infill; // may be null
    bool reuseCurrentTool = false;
};

// The slicer's older name of the entry.
using WipeTowerEntry = WipeTowerConfigurationEntry;

// The towers of one layer range, in list order.
class WipeTowerConfiguration {
public:
    std::vector<WipeTowerConfigurationEntry> towers;
};
