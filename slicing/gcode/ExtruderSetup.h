#pragma once

#include <string>
#include <vector>

class ExtruderSelection;
class GCodeExtruder;
class SliceGCodes;
class TravelOrderItem;
struct FirstLayerSettings;

// The extruders that print an item, by its print-phase name: perimeter phases give the
// perimeter list, "Infills", "Top/Bottom", "Top" and "Bottom" the infill extruder and the
// advanced-infill list, the other infill phases the infill extruder. `advanced` is
// cleared first; outputs not named by the phase keep their values. An unknown name
// logs a warning and clears `found`.
void setExtruderFromItem(SliceGCodes& g, const TravelOrderItem* item, bool& found,
                         std::vector<GCodeExtruder*>*& perimeters, GCodeExtruder*& infill,
                         std::vector<GCodeExtruder*>*& advanced);

// Prepares the extruders of `item` by its type (filament area, extrusion per mm,
// cleared running values), then of its children in order. Null allowed.
void setupExtruders(SliceGCodes& g, TravelOrderItem* item);
// Debug lines: flow, write and move speed of each extruder of a
// perimeter list, of one extruder, and of the insets and infills of a tree.
void describePerimeterExtruders(const std::vector<GCodeExtruder*>* list);
void dumpExtruder(const GCodeExtruder* extruder);
void dumpItemExtruders(const TravelOrderItem* item);
void setupSequentialIslandExtruders(SliceGCodes& g, TravelOrderItem* item);

// Prepares every extruder of a block that the slices' trees borrow, as their set-up would:
// done before another thread sets the slices up, that set-up then only reads the block.
void prepareSharedExtruders(const ExtruderSelection& block);

// Points the slice's fan and bed values at its own first-layer values and applies the
// first-layer overrides to the extruders of `item` and its children.
void setupFirstLayer(SliceGCodes& g, TravelOrderItem* item, const FirstLayerSettings& settings);

// Every extruder of a raft slice's tree extrudes for the slice's own height (mm): the raft's
// thin and thick layers share their phases' extruders. The slice takes its own copies.
void setupRaftLayer(TravelOrderItem* item, double layerMm);
