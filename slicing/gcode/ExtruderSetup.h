#pragma once

class SliceGCodes;
class TravelOrderItem;

// Prepares the extruders that the print-order tree under `item` uses (filament area,
// extrusion per millimetre, cleared statistics), the item first, then its children.
void setupExtruders(SliceGCodes& gcodes, TravelOrderItem* item);
