#pragma once

#include <cstdint>

#include "slicing/travel/ExtruderSelection.h"
#include "slicing/travel/PrintPhase.h"
#include "slicing/travel/TravelOrderNode.h"

// What the toolpath build reads the same way wherever it meets a print-order item.

// The infill extruder at slice `sliceIndex`: the advanced list taken in turn when the
// selection has a non-empty one, else its infill extruder (may be null).
inline GCodeExtruder* infillExtruderOf(const ExtruderSelection& extruders, int32_t sliceIndex)
{
    const ExtruderList* advanced = extruders.advancedInfillExtruder;
    if (advanced != nullptr && !advanced->empty())
        return (*advanced)[size_t(sliceIndex) % advanced->size()];
    return extruders.infillExtruder;
}

// An Inset item, or a Merge Paths item of the inset kind.
inline bool insetLike(const TravelOrderNode& node)
{
    return node.type == TravelOrderItemInset || (node.type == TravelOrderItemMergePaths && node.subtype == 1);
}
