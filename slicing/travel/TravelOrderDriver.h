#pragma once

#include <cstdint>
#include <vector>

#include <clipper.hpp>

#include "slicing/gcode/SliceGCodes.h"
#include "slicing/travel/TravelComputation.h"

class MultiMaterialRecord;
class SliceLayer;
class TravelOrder;
class TravelOrderPath;
class TravelTSP;
struct MultimaterialScheduling;

// Plans one slice: hands the phase data (arguments 3 to 20, in the phase table's order;
// null for phases the slice lacks) to the built tree, prepares its grouping nodes and
// computes it from `*start`; the tool ends at `order.currentPosition`. The island cache of
// the call is released before it returns. Not thread-safe (one process-wide call counter).
// `pendingUnion`, when given, is `retractionRegion(*islandRegion, *pendingRegion)` made
// beforehand; the retraction test takes it while the pending region is kept.
void computeTravelOrder(
    TravelOrder& order, ClipperLib::IntPoint* start, std::vector<TravelOrderPath>* insets,
    TravelOrderPath* infills, TravelOrderPath* topBottom,
    std::vector<TravelOrderPath>* supportsBedInsets, TravelOrderPath* supportsBedInfills,
    std::vector<TravelOrderPath>* supportsObjectInsets, TravelOrderPath* supportsObjectInfills,
    std::vector<TravelOrderPath>* skirtInsets, std::vector<TravelOrderPath>* brimInsets,
    TravelOrderPath* top, TravelOrderPath* bottom, TravelOrderPath* supportsBedTopInfills,
    TravelOrderPath* supportsObjectTopInfills, TravelOrderPath* supportsObjectBottomInfills,
    TravelOrderPath* supportsBedBottomInfills, std::vector<TravelOrderPath>* raftInsets,
    TravelOrderPath* raftThinInfills, TravelOrderPath* raftThickInfills, uint32_t meshIndex,
    const ClipperLib::Paths* islandRegion, bool debugPictures, TravelTSP** lastTour,
    ClipperLib::Paths* pendingRegion, const ClipperLib::Paths* contourPaths,
    MultiMaterialRecord* wipeTowers, bool firstPass, WipeTowerUse* plannerMap,
    WipeTowerUse* auxiliaryMap, std::vector<ForcedWipeTowerEntry>* forcedTowers,
    MultimaterialScheduling* schedule, bool* stop, ToolStatePtr* toolState, SliceLayer& slice,
    bool layerChanged, const ClipperLib::Paths* pendingUnion = nullptr);

// Driver calls so far in this process; the debug pictures carry it.
int32_t travelOrderCallCounter();
