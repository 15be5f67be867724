#pragma once

#include <clipper.hpp>

#include "slicing/travel/TravelComputation.h"

class GCodeExtruder;
class TravelOrderItem;
class TravelOrderPath;
struct TravelConf;

// Plans the wipe-tower visit in front of `pathSet` when printing it with `extruder`
// changes the tool (or when `forced`): the tower's insets and infill become tours of the
// tower's wipe extruder, owned by the new `WipeTowerItem` on the path set. `end` is where
// the visit leaves the tool (the start when there is none). Sets the stop flag when the
// tool schedule defers the item.
void computeWipeTower(TravelOrderItem& item, const ClipperLib::IntPoint& start,
                      ClipperLib::IntPoint& end, TravelOrderPath& pathSet,
                      GCodeExtruder* extruder, TravelComputation& c, const TravelConf& conf,
                      TravelOrderItem& phase, bool forced);
