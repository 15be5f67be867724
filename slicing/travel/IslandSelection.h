#pragma once

#include <cstdint>

#include <clipper.hpp>

#include "slicing/travel/IslandTree.h"
#include "slicing/travel/TravelOrderPath.h"

class TravelOrderItem;

// The paths of the island nodes in list order, and their heights into the item's
// `islandHeights`.
void collectIslandOutlines(TravelOrderItem& item, ClipperLib::Paths& outlines,
                           const IslandTree& nodes, const ClipperLib::Paths& source);
// The island printed next: the nearest unprinted one of the current height (ties to the
// lower index); 0 when there are no islands.
uint32_t nearestSequentialIsland(const TravelOrderItem& item, const ClipperLib::IntPoint& position,
                                 const TravelBits& printed, bool chebyshev);
// The innermost path holding the point (inside or on its boundary), null when none.
const ClipperLib::Path* innermostContainingPolygon(const ClipperLib::IntPoint& point,
                                                   const ClipperLib::Paths& paths);
