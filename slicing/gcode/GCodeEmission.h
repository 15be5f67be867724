#pragma once

#include <cstdint>
#include <string>

#include "slicing/gcode/SliceGCodes.h"
#include "slicing/travel/ExtruderSelection.h"

class SliceLayer;
class TravelOrderItem;
class TravelOrderPath;
struct MultimaterialScheduling;

// The working arguments of the scheduled emission of one slice block. `slice` is the
// slice being written (its `accZHeight` is the height of the layer change).
struct EmissionContext {
    SliceGCodes& gcodes;
    const SliceLayer* slice;
    ToolStatePtr& lastToolState;
    bool& extrusionResetPending;
    MultimaterialScheduling* schedule;  // may be null: everything in one pass
    bool& toolChangeRequested;
    bool& layerChangePending;
    int32_t layerIndex;
};

// The G-code of `item` and its descendants (Inset, Infill, Merge Paths, Sequential Layer
// and Sequential Island items, with their wipe towers), in tree order. Path sets already
// done in an active schedule are skipped; a path set needing a second tool in a pass is
// deferred and raises `toolChangeRequested`.
std::string generateWithSchedulingHelper(EmissionContext& ctx, TravelOrderItem* item);
// The same text, appended to `text`.
void appendWithSchedulingHelper(EmissionContext& ctx, TravelOrderItem* item, std::string& text);
// The same for a slice's tree; the layer change goes to the height of `item`'s slice.
std::string generateWithSchedulingHelper(SliceGCodes& gcodes, int32_t layerIndex,
                                         TravelOrderItem* item, ToolStatePtr& lastToolState,
                                         bool& extrusionResetPending,
                                         MultimaterialScheduling* schedule,
                                         bool& toolChangeRequested, bool& layerChangePending);

// The operations of the walk, by item kind. Each returns its text and advances the
// context; the Perimeters/Infill forms print the item's path sets with the given
// extruders (null extruder: two log lines, nothing written).
std::string generateWithScheduling_SequentialLayer(EmissionContext& ctx, TravelOrderItem* item);
std::string generateWithScheduling_SequentialIsland(EmissionContext& ctx, TravelOrderItem* item);
std::string generateWithScheduling_Perimeters_p(EmissionContext& ctx, TravelOrderItem* item,
                                                ExtruderList* list);
std::string generateWithScheduling_Infill(EmissionContext& ctx, TravelOrderItem* item);
std::string generateWithScheduling_Infill_p(EmissionContext& ctx, TravelOrderItem* item,
                                            GCodeExtruder* extruder);
std::string generateWithScheduling_AdvancedInfill_p(EmissionContext& ctx, TravelOrderItem* item,
                                                    GCodeExtruder* extruder, uint32_t entryIndex);
std::string generateWithScheduling_MergePaths(EmissionContext& ctx, TravelOrderItem* item);
// The forced towers of `record` not yet written (with `pathExtruder` for towers that
// reuse the current tool), and its wipe tower, in front of a path set of `item`.
std::string generateWithScheduling_ForcedWipeTowers(EmissionContext& ctx, TravelOrderItem* item,
                                                    TravelOrderPath* record,
                                                    GCodeExtruder* pathExtruder);
std::string generateWithScheduling_WipeTower(EmissionContext& ctx, TravelOrderItem* item,
                                             TravelOrderPath* record);
