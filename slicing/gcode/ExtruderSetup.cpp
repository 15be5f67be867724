#include "slicing/gcode/ExtruderSetup.h"

#include "slicing/SliceGCodes.h"
#include "slicing/TravelOrderItem.h"

void setupExtruders(SliceGCodes& gcodes, TravelOrderItem* item)
{
    if (!item)
        return;
    // The items carry no extruders until the travel planner builds the tree; the walk
    // keeps the item-then-children order the extruder preparation follows.
    for (TravelOrderItem* child : item->children)
        setupExtruders(gcodes, child);
}
