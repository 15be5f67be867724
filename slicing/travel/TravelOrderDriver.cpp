/*
 * Runs the planning of one slice from start to end. The phase pointers are gathered into one
 * record and handed to the tree, the tree is prepared, and only then is it computed, since each
 * step builds on the one before. Everything the computation shares goes through one context of
 * pointers, partly to the caller's objects and partly to locals of this call. Debug pictures can
 * be written before and after the computation.
 */
#include "slicing/travel/TravelOrderDriver.h"

#include <string>

#include "slicing/travel/TravelOrder.h"
#include "slicing/travel/GroupPreparation.h"
#include "slicing/travel/IslandTree.h"
#include "slicing/travel/NodeComputation.h"
#include "slicing/travel/PrintPhase.h"
#include "slicing/travel/TravelOrderDebug.h"
#include "slicing/travel/TravelOrderTree.h"

namespace {

// Plain integer without locking, shared by all orders of the process; it is only ever raised.
int32_t callCounter = 0;

} // namespace

int32_t travelOrderCallCounter()
{
    return callCounter;
}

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
    bool layerChanged, const ClipperLib::Paths* pendingUnion)
{
    // Raised before any picture is written, so both pictures of a call carry the same number; the
    // first call has number 1.
    ++callCounter;
    order.slice = &slice;
    PhaseData data;
    data.insets = insets;
    data.infills = infills;
    data.topBottom = topBottom;
    data.supportsBedInsets = supportsBedInsets;
    data.supportsBedInfills = supportsBedInfills;
    data.supportsObjectInsets = supportsObjectInsets;
    data.supportsObjectInfills = supportsObjectInfills;
    data.skirtInsets = skirtInsets;
    data.brimInsets = brimInsets;
    data.top = top;
    data.bottom = bottom;
    data.supportsBedTopInfills = supportsBedTopInfills;
    data.supportsObjectTopInfills = supportsObjectTopInfills;
    data.supportsObjectBottomInfills = supportsObjectBottomInfills;
    data.supportsBedBottomInfills = supportsBedBottomInfills;
    data.raftInsets = raftInsets;
    data.raftThinInfills = raftThinInfills;
    data.raftThickInfills = raftThickInfills;
    TravelOrderItem& root = order.root();
    setPhaseData(root, data, firstPass);
    // The order is its own root item, yet these are two fields: through the TravelOrder reference
    // the name means the derived member, through the TravelOrderItem reference the base one. Both
    // must be set.
    root.slice = order.slice;
    prepare(root);

    // the scratch of this call: the island cache and the layer-change byte
    std::unique_ptr<IslandCache> cache;
    // The context holds the addresses of these locals, so neither it nor the pointers in it may be
    // kept after the return.
    KeptPathEdges regionBoxes;
    KeptPathBoxes contourBoxes;
    // A local copy of the argument: the computation gets a pointer to it, and a change made there
    // does not reach the caller.
    bool layerChange = layerChanged;
    // Targets for optional arguments the caller left null. The context then still points at a
    // valid object, and what is stored there is dropped on return.
    TravelTSP* noLast = nullptr;
    bool noStop = false;
    ToolStatePtr noTool;
    TravelComputation c;
    c.meshIndex = meshIndex;
    c.islandRegion = islandRegion;
    c.lastTour = lastTour ? lastTour : &noLast;
    c.pendingRegion = pendingRegion;
    c.pendingUnion = pendingUnion;
    c.contourPaths = contourPaths;
    // The same records as the inset phase data, not a copy, so both uses see the same paths.
    c.combingLevels = insets;
    c.wipeTowers = wipeTowers;
    c.usedTowers = plannerMap;
    c.reusedTowers = auxiliaryMap;
    c.forcedTowers = forcedTowers;
    c.islandCache = &cache;
    c.regionBoxes = &regionBoxes;
    c.contourBoxes = &contourBoxes;
    c.schedule = schedule;
    c.stop = stop ? stop : &noStop;
    c.toolState = toolState ? toolState : &noTool;
    c.layerChange = &layerChange;
    // Written between the two steps, so it shows the islands as prepared, before any tour exists
    // from this call.
    if (debugPictures)
        writeIslandPicture(root, "TravelOrder_Prepare_TSP_" + std::to_string(callCounter));
    // A null start means the origin. The point is copied, so start may point at
    // order.currentPosition, which receives the end position of this same computation.
    const ClipperLib::IntPoint from = start ? *start : ClipperLib::IntPoint();
    compute(root, from, order.currentPosition, c, root);
    if (debugPictures)
        debugCompute(root, "TravelOrder_Compute_TSP_" + std::to_string(callCounter),
                     islandRegion ? *islandRegion : ClipperLib::Paths());
    // Frees the cache while the context and the other scratch still exist; left to the end of the
    // scope it would go after them, as it was declared first.
    cache.reset();
}
