#pragma once

#include <cstddef>
#include <cstdint>

#include <clipper.hpp>

#include "slicing/gcode/SliceGCodes.h"
#include "slicing/travel/ExtruderSelection.h"
#include "slicing/travel/TravelTSP.h"

class TravelOrderItem;
class TravelOrderPath;
struct MultimaterialScheduling;

// The dry run of a slice's print-order tree: the walk of the scheduled emission without
// rounds, deferrals, comments or layer-change moves. It changes the slice's G-code state
// and the extruder records as writing would, but writes nothing: each segment adds its
// time to the slice's two estimators and its lengths to the extruder statistics, and the
// extruder maps receive the extruder of every print phase and wipe-tower path set.
// Retractions are made in place; with firmware retraction Z is neither lifted nor
// lowered. Distances in mm, positions in micrometres. One slice at a time, GUI thread.
//
// `flag`, `root`, `schedule`, `toolChangeRequested` and `layerChangePending` are taken
// as the emission takes them and not used: the caller makes the Z moves.

void statsWithScheduling(SliceGCodes& g, int32_t layerIndex, TravelOrderItem* item, bool flag,
                         ToolStatePtr& lastToolState, bool& extrusionResetPending,
                         MultimaterialScheduling* schedule, bool& toolChangeRequested,
                         bool& layerChangePending);
void statsWithSchedulingHelper(SliceGCodes& g, int32_t layerIndex, TravelOrderItem* root,
                               bool flag, TravelOrderItem* item, ToolStatePtr& lastToolState,
                               bool& extrusionResetPending, MultimaterialScheduling* schedule,
                               bool& toolChangeRequested, bool& layerChangePending);
void statsWithScheduling_SequentialLayer(SliceGCodes& g, int32_t layerIndex,
                                         TravelOrderItem* root, bool flag, TravelOrderItem* item,
                                         ToolStatePtr& lastToolState, bool& extrusionResetPending,
                                         MultimaterialScheduling* schedule,
                                         bool& toolChangeRequested, bool& layerChangePending);
void statsWithScheduling_Perimeters_p(SliceGCodes& g, TravelOrderItem* root, TravelOrderItem* item,
                                      ExtruderList* list, ToolStatePtr& lastToolState,
                                      bool& extrusionResetPending);
void statsWithScheduling_Perimeters(SliceGCodes& g, TravelOrderItem* root, TravelOrderItem* item,
                                    ToolStatePtr& lastToolState, bool& extrusionResetPending);
void statsWithScheduling_Infill(SliceGCodes& g, TravelOrderItem* root, TravelOrderItem* item,
                                ToolStatePtr& lastToolState, int32_t layerIndex,
                                bool& extrusionResetPending);
void statsWithScheduling_Infill_p(SliceGCodes& g, TravelOrderItem* root, TravelOrderItem* item,
                                  GCodeExtruder* extruder, ToolStatePtr& lastToolState,
                                  bool& extrusionResetPending);
void statsWithScheduling_MergePaths(SliceGCodes& g, TravelOrderItem* root, TravelOrderItem* item,
                                    ToolStatePtr& lastToolState, int32_t layerIndex,
                                    bool& extrusionResetPending);
void statsWithScheduling_SequentialIsland(SliceGCodes& g, TravelOrderItem* root,
                                          TravelOrderItem* item, ToolStatePtr& lastToolState,
                                          bool& extrusionResetPending);
// The forced towers of `record` whose done bit is clear, each counted once (the bit is
// set after it), and the tool-change tower of `record`. Null item or record: nothing.
void statsWithScheduling_ForcedWipeTowers(SliceGCodes& g, TravelOrderItem* root,
                                          TravelOrderItem* item, ToolStatePtr& lastToolState,
                                          bool& extrusionResetPending, TravelOrderPath* record);
void statsWithScheduling_WipeTower(SliceGCodes& g, TravelOrderItem* root, TravelOrderItem* item,
                                   ToolStatePtr& lastToolState, bool& extrusionResetPending,
                                   TravelOrderPath* record);

// The segment twins of the travel, retraction, wipe and extruding writers.
void statsMoveFromTo(SliceGCodes& g, const ClipperLib::IntPoint& from,
                     const ClipperLib::IntPoint& to, GCodeExtruder& extruder, bool retract,
                     TravelTSP& paths, size_t step, bool force);
void statsAvoidCrossingPerimetersMove(SliceGCodes& g, GCodeExtruder& extruder, TravelTSP& paths,
                                      size_t step);
void statsRetract(SliceGCodes& g, GCodeExtruder& extruder, bool retract, double travelMm,
                  TravelTSP& paths, size_t step, const ClipperLib::IntPoint& start, bool force);
// `statsRetract`, true when it retracted.
bool statsRetractIfDue(SliceGCodes& g, GCodeExtruder& extruder, bool retract, double travelMm,
                       TravelTSP& paths, size_t step, const ClipperLib::IntPoint& start,
                       bool force);
void statsWipe(SliceGCodes& g, TravelTSP& paths, const WipeList* wipes, size_t step,
               GCodeExtruder& extruder, const ClipperLib::IntPoint& start);
void statsWriteFromTo(SliceGCodes& g, const ClipperLib::IntPoint& from,
                      const ClipperLib::IntPoint& to, GCodeExtruder& extruder, TravelTSP& paths,
                      size_t step);
void statsWriteFromToRetract(SliceGCodes& g, TravelTSP& paths, GCodeExtruder& extruder,
                             size_t step);
void statsWipeDeRetraction(SliceGCodes& g, TravelTSP& paths, GCodeExtruder& extruder,
                           size_t travelStep);
void statsCutExtrusion(SliceGCodes& g, TravelTSP& paths, size_t step, GCodeExtruder& extruder,
                       bool& taken);
