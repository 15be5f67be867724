#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <clipper.hpp>

#include "slicing/CommonSlicer.h"
#include "slicing/travel/PrintPhase.h"
#include "slicing/travel/TravelOrderTree.h"

class CommonSlicer;
class SliceLayer;

// Which copy of the per-phase travel settings a slice receives.
enum class SliceTravelKind {
    Raft,       // the part phases only
    Slice,      // part, support, skirt and brim phases
    BandSlice,  // as Slice, plus the four support top/bottom phases (partial sequential)
};

// Copies the slice's per-phase travel settings into its travel order, stamps the root with
// the layer and instance index and rebuilds the tree from the slice's scheduling tree
// (a root "Main" without children when the slice has none). The items of an earlier
// build are freed. With `blocks`, the items borrow the shared extruders kept there.
void prepareSliceTravelOrder(SliceLayer& slice, uint32_t layerIndex, uint32_t instanceIndex,
                             SliceTravelKind kind, SharedExtruderBlocks* blocks = nullptr);

// Calls `visit(slice, instanceIndex)` for layer `layerIndex` of every table that holds it,
// in table order; merger placeholders are left out unless `raft`. False when it called
// none.
bool forEachLayerSlice(std::vector<SliceTable>& tables, uint32_t layerIndex, bool raft,
                       const std::function<void(SliceLayer&, uint32_t)>& visit);

// The continuous stage's preparation, layer by layer: every raft slice, then every slice
// that is not a merger placeholder. With `blocks`, the shared extruder blocks that the
// trees borrow are kept there too.
void buildAllTravelOrderTrees(CommonSlicer& job, SharedExtruderBlocks* blocks = nullptr);

// The path data a slice hands its tree. Raft slices give the part phases and their raft
// phases; slices the part, support, skirt and brim phases.
PhaseData slicePhaseData(SliceLayer& slice, bool raft);

// The outlines of the slice's islands (its contours; for a raft slice without contours,
// the raft outline).
const ClipperLib::Paths& islandOutlines(const SliceLayer& slice);

// The support band of the last slice one caller made it for, with the outlines it was
// made from. Slices above one another often carry the same support outlines (columns
// standing on the bed); their band is then the one kept, which the offset would give
// again for the same outlines. One cache per caller thread.
struct SupportBandCache {
    std::vector<ClipperLib::Paths> outlines; // the slice's non-empty support outlines, in order
    ClipperLib::Paths band;
    bool valid = false;
};

// What the slice prints outside its island outlines: the support areas with their lines,
// the skirt and brim loops as bands of their line width. Paths under the non-zero rule;
// empty when there is none. With `cache`, the support band is taken from it when the
// slice's support outlines are those it was made from, and kept there otherwise.
ClipperLib::Paths printedAroundOutlines(const SliceLayer& slice, SupportBandCache* cache = nullptr);

// Everything the slice prints: its island outlines united with the printed areas around
// them. Air between them stays outside, so a travel across it crosses an edge.
ClipperLib::Paths sliceRegion(const SliceLayer& slice, SupportBandCache* cache = nullptr);
