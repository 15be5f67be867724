#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "slicing/gcode/ForcedWipeTower.h"
#include "slicing/travel/ToolTracking.h"

class CommonSlicer;
class TravelOrderItem;

struct ToolIntervalRecord {
    std::string tool;
    ToolInterval interval;
};

// Widens the intervals of every tool the subtree prints with at `layer`: the infill
// extruder of items with infill paths, the perimeter extruder of each inset set holding
// paths, and the same choices per island part from the island's own selection.
void updatePrintedToolIntervals(const TravelOrderItem& item, ToolIntervals& intervals,
                                uint32_t layer);

// One map per mesh instance, in instance order, of the layers each tool prints at.
void computeMaxWipeTowerForEachMesh(const CommonSlicer& job, std::vector<ToolIntervals>& out);
void flattenToolIntervals(const std::vector<ToolIntervals>& perInstance,
                          std::vector<ToolIntervalRecord>& out);
void filterToolIntervals(const std::vector<ToolIntervalRecord>& in, uint32_t layer,
                         std::vector<ToolIntervalRecord>& out);
// Appends unless the list already holds the tool.
void addForcedWipeTower(const ForcedWipeTower& entry, std::vector<ForcedWipeTower>& list);
