#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <clipper.hpp>

#include "slicing/gcode/ForcedWipeTower.h"
#include "slicing/gcode/SliceGCodes.h"

class MultiMaterialRecord;
class TravelOrderItem;
class TravelOrderPath;
class TravelTSP;
struct IslandCache;
class PathBoxIndex;
class PathEdgeIndex;
template <class Index>
class KeptIndex;
using KeptPathBoxes = KeptIndex<PathBoxIndex>;
using KeptPathEdges = KeptIndex<PathEdgeIndex>;
struct MultimaterialScheduling;

// The slice's own forced-tower entries: the planner records in `placedItem` the item that
// took the visit.
using ForcedWipeTowerEntry = ForcedWipeTower;

// Used towers by key text (`WipeTowerId::toString`): true once the tower served a visit.
using WipeTowerUse = std::map<std::string, bool>;

// What the node computations of one slice share: the regions and polygons of the
// post-steps, the last tour, the wipe towers and the tool state. Nothing is owned; every
// pointer may be null except `lastTour`, `stop`, `layerChange` and `toolState`, which the
// driver always provides.
struct TravelComputation {
    uint32_t meshIndex = 0;
    const ClipperLib::Paths* islandRegion = nullptr;
    TravelTSP** lastTour = nullptr;
    ClipperLib::Paths* pendingRegion = nullptr;
    // retractionRegion(*islandRegion, *pendingRegion), made ahead; null when not
    const ClipperLib::Paths* pendingUnion = nullptr;
    const ClipperLib::Paths* contourPaths = nullptr;
    const std::vector<TravelOrderPath>* combingLevels = nullptr;
    MultiMaterialRecord* wipeTowers = nullptr; // the slice's towers
    WipeTowerUse* usedTowers = nullptr;
    WipeTowerUse* reusedTowers = nullptr;
    std::vector<ForcedWipeTowerEntry>* forcedTowers = nullptr;
    std::unique_ptr<IslandCache>* islandCache = nullptr;
    KeptPathEdges* regionBoxes = nullptr;  // edges of the retraction regions, kept per slice
    KeptPathBoxes* contourBoxes = nullptr; // boxes of the contour paths, kept per slice
    MultimaterialScheduling* schedule = nullptr;
    bool* stop = nullptr;
    ToolStatePtr* toolState = nullptr;
    bool* layerChange = nullptr;
};
