// Slices for the cooling's tests: one travel-order item printed by one extruder.
#pragma once

#include <cstdint>

#include "slicing/SliceLayer.h"
#include "slicing/travel/ExtruderSelection.h"
#include "slicing/travel/TravelOrderItem.h"
#include "slicing/travel/TravelTSP.h"
#include "slicing/gcode/GCodeExtruder.h"

namespace coolingtest {

enum : uint32_t { kInset = 1, kInfill = 2, kMerge = 3, kLayer = 4 };

// A slice at `accZHeight` (0.2 mm thick) whose layer holds one item of node `type` (subtype
// 1) with one perimeter extruder "T0" writing at `speed` mm/min; the caller owns it.
inline SliceLayer* oneItemSlice(double accZHeight, uint32_t type, int64_t speed)
{
    auto* s = new SliceLayer();
    s->zHeight = 0.2;
    s->accZHeight = accZHeight;
    TravelOrderItem& root = s->travelOrder.root();
    root.name = "Main";
    root.node.type = kLayer;
    auto* item = new TravelOrderItem();
    item->name = "Insets";
    item->node.type = type;
    item->node.subtype = 1;
    item->parent = &root;
    item->slice = s;
    root.children.push_back(item);
    auto* x = new GCodeExtruder();
    x->tool = "T0";
    x->writeSpeed = speed;
    item->node.extruders.perimetersExtruder = new ExtruderList{x};
    return s;
}

// The item of such a slice, and its extruder.
inline TravelOrderItem& theItem(SliceLayer& s) { return *s.travelOrder.root().children[0]; }
inline GCodeExtruder& theExtruder(SliceLayer& s) { return *(*theItem(s).node.extruders.perimetersExtruder)[0]; }

}  // namespace coolingtest
