#pragma once

#include "slicing/WipeTowerId.h"
#include "slicing/infill/InfillKind.h"

class GCodeExtruder;
class InfillBase2D;

// One wipe tower as edited in the wipe towers dialog and stored with a project. A plain
// value: copies share the extruder and pattern objects; whoever holds the record in the
// dialog (or a store's caller) releases them.
class WipeTowerData
{
public:
    double width = 0.0;  // mm; the diameter of a cylinder
    double length = 0.0; // mm; not drawn for a cylinder
    WipeTowerId id;
    bool rectangular = true;
    GCodeExtruder* extruder = nullptr;
    double defaultLayerHeight = 0.0; // mm, the layer thickness the extruder was filled for
    int insets = 0;
    InfillKind infillKind = InfillKindNone;
    InfillBase2D* infill = nullptr;
    bool reuseCurrentTool = false;
};
