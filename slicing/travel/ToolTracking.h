#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "slicing/gcode/SliceGCodes.h"
#include "slicing/gcode/ToolInterval.h"
#include "slicing/travel/ExtruderSelection.h"

class TravelOrderItem;
class TravelTSP;

// Layers over which each tool needs a wipe tower, by tool string.
using ToolIntervals = std::map<std::string, ToolInterval>;

// Entry k of `list`; when the list is too short (or the entry is null): its last entry,
// else `fallback`, else null, with the line `function` " Warning : extruder list too short ".
GCodeExtruder* extruderAt(const ExtruderList* list, size_t k, GCodeExtruder* fallback,
                          const char* function);
// Entry (k modulo the list length), as `extruderAt`; an empty list gives `fallback`.
GCodeExtruder* extruderCyclic(const ExtruderList* list, size_t k, GCodeExtruder* fallback,
                              const char* function);

// The extruder that printed `*lastTour` (null slot, null tour or a tour without item:
// null).
GCodeExtruder* getLastGCodeExtruder(TravelTSP* const* lastTour);
// True when printing with `extruder` changes the tool; an empty tool string never does
// once a tool is current.
bool isToolChange(const ToolState* state, const GCodeExtruder& extruder);
// Names the extruder after the phase and, when it prints with the current tool (or with
// none), takes over the tool string and the running extrusion distance.
void syncExtruderWithCurrentTool(const ToolState* state, GCodeExtruder& extruder, bool& same,
                                 const std::string& phase);
// A new state with `extruder` current when the holder is empty; else nothing.
void setCurrentTool(ToolStatePtr& holder, GCodeExtruder* extruder);
// Makes `extruder` current; a new tool joins the used list.
void changeCurrentTool(ToolStatePtr& holder, GCodeExtruder* extruder);
// The tool strings of the subtree's extruders in pre-order.
void getRawTools(const TravelOrderItem& item, std::vector<std::string>& tools, bool unique);
void recordUsedTool(TravelOrderItem& item, const GCodeExtruder& extruder);
// The used tools of the subtree, children first.
std::vector<std::string> collectNodeLabels(const TravelOrderItem& item);
// Widens the intervals of the tools whose path groups in the subtree have a tower visit.
void updateToolIntervals(const TravelOrderItem& item, ToolIntervals& intervals, uint32_t layer);
