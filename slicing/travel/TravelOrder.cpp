/*
 * Puts the order and its root item, which are one object, back to the constructed state.
 */
#include "slicing/travel/TravelOrder.h"

TravelOrder::TravelOrder() { reset(); }

void TravelOrder::reset()
{
    // Releasing the node leaves its settings, type and flags as they were, so these are set one by
    // one below.
    clear();
    TravelOrderItem& item = root();
    item.debugOutput = false;
    item.layerIndex = 0;
    item.meshIndex = 0;
    item.slice = nullptr;
    item.islandPrepared = false;
    item.node.travelConf.reset();
    item.node.type = 0;
    item.node.subtype = 0;
    item.node.OutsideToInsidePerimeters = false;
    item.node.firstPass = false;
    item.node.done = false;
    phaseCombing.fill(PhaseCombing());
    currentPosition = ClipperLib::IntPoint(0, 0);
    layerIndex = -1;
    slice = nullptr;
}
