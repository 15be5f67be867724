#pragma once

#include <cstdint>

#include "slicing/gcode/ToolInterval.h"

class TravelOrderConfiguration;

// Widens, for every extruder the node and its descendants name, the interval of the key
// (tool, node name, instance index as text) so that it covers `layer`. Children first.
void toolIntervalsOfTree(const TravelOrderConfiguration* node, ToolIntervalMap& map,
                         uint32_t layer, uint32_t instanceIndex);
