#pragma once

#include <cstdint>

#include <clipper.hpp>

#include "slicing/travel/TravelComputation.h"

class TravelOrderItem;

// Orders one node of a slice's print-order tree from `start`; `end` is where the tool is
// afterwards. `phase` names the print phase of the tours (the sequential computations
// hand each child itself).
void compute(TravelOrderItem& item, const ClipperLib::IntPoint& start, ClipperLib::IntPoint& end,
             TravelComputation& c, TravelOrderItem& phase);
// The children one after the other, until the stop flag is raised.
void computeSequentialLayer(TravelOrderItem& item, const ClipperLib::IntPoint& start,
                            ClipperLib::IntPoint& end, TravelComputation& c);
// Island by island, nearest first, each island printing all its children.
void computeSequentialIsland(TravelOrderItem& item, const ClipperLib::IntPoint& start,
                             ClipperLib::IntPoint& end, TravelComputation& c);
// The children of island `island`. `resume` (shared by the islands of one computation, -1
// while nothing was deferred) limits the children once the stop flag is set.
void computeSequentialIslandHelper(TravelOrderItem& item, const ClipperLib::IntPoint& start,
                                   ClipperLib::IntPoint& end, TravelComputation& c,
                                   uint32_t island, int32_t& resume);
