/*
 * Gets slices ready for travel planning and gathers the geometry that planning works on.
 * Preparation copies the combing settings of the print phases into the slice's travel order,
 * builds the item tree there, then walks the finished tree to switch combing on where a phase asks
 * for it; the later steps depend on the earlier ones. The driver runs this layer by layer, raft
 * slices before normal ones. The remaining functions read a prepared or unprepared slice alike:
 * one hands out pointers to its path data, the others unite island outlines, support areas and
 * skirt and brim loops into the region the slice prints.
 */
#include "slicing/travel/SliceTravelPreparation.h"

#include <algorithm>
#include <limits>
#include <string>

#include "slicing/CommonSlicer.h"
#include "slicing/SliceInfillData.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/supports/BrimGenerator.h"
#include "slicing/supports/RaftGenerator.h"
#include "slicing/supports/SkirtGenerator.h"
#include "slicing/supports/SupportSlices.h"
#include "slicing/travel/TravelOrderConfiguration.h"
#include "slicing/travel/TravelOrderTree.h"

namespace {

// The configuration keeps its per-phase settings in this order.
const char* const kConfigurationPhases[19] = {
    "Insets", "Infills", "Top/Bottom", "Top", "Bottom",
    "Supports Bed Insets", "Supports Bed Infills", "Supports Object Insets",
    "Supports Object Infills", "Supports Bed Top Infills", "Supports Object Top Infills",
    "Supports Object Bottom Infills", "Supports Bed Bottom Infills", "Skirt Insets",
    "Brim Insets", "Raft Insets", "Raft Infills", "Raft Thin Infills", "Raft Thick Infills",
};

// Entries 0-4 go to every slice, 5-8 to slices, 9-12 to band slices only, 13-14 (skirt and
// brim, which a raft's first slice carries round the raft) to slices and raft slices; the
// raft phases keep their reset values.
bool copiedFor(int entry, SliceTravelKind kind)
{
    if (entry < 5)
        return true;
    // Tested before the kind, because entries 15 to 18 would otherwise reach the final return and
    // be copied for slices. An entry that is refused leaves the travel order's stored value for
    // that phase untouched.
    if (entry >= 15)
        return false;
    if (kind == SliceTravelKind::Raft)
        return entry == 13 || entry == 14;
    // Entry 10, for example, is copied for a BandSlice but not for a Slice, while entry 13 falls
    // through to the last line and is copied for both.
    if (entry >= 9 && entry <= 12)
        return kind == SliceTravelKind::BandSlice;
    return true;
}

// Lets islandOutlines return a reference even when a slice has no outlines; it has static
// lifetime, so the reference cannot dangle.
const ClipperLib::Paths kNoPaths;

// Combing switched on in a phase's stored settings reaches the items printing that phase,
// with its detour settings; an item that combs already keeps its own.
void takePhaseCombing(TravelOrderItem& item, const TravelOrder& order)
{
    // The index is negative for an item whose name is not a print phase, such as a group. Such an
    // item is left alone, but its children are still visited below.
    const int phase = printPhaseIndex(item.name);
    if (phase >= 0) {
        const PhaseCombing& stored = order.phaseCombing[static_cast<size_t>(phase)];
        TravelConf& conf = item.node.travelConf;
        // Stored settings can switch combing on but never off: an unset stored flag changes
        // nothing. The detour settings are taken together with the flag, so an item never mixes
        // its own detours with the phase's.
        if (stored.avoidCrossingPerimeters && !conf.avoidCrossingPerimeters) {
            conf.avoidCrossingPerimeters = true;
            conf.additionalOffset = stored.additionalOffset;
            conf.additionalOffsetDistance = stored.additionalOffsetDistance;
            conf.acpShortestOne = stored.acpShortestOne;
            conf.acpFollowPerimetersDirection = stored.acpFollowPerimetersDirection;
            conf.avoidCrossingPerimetersSecondStage = stored.avoidCrossingPerimetersSecondStage;
        }
    }
    for (TravelOrderItem* child : item.children)
        takePhaseCombing(*child, order);
}

} // namespace

void prepareSliceTravelOrder(SliceLayer& slice, uint32_t layerIndex, uint32_t instanceIndex,
                             SliceTravelKind kind, SharedExtruderBlocks* blocks)
{
    // Without a configuration no phase settings are copied, and the tree is built from the bare
    // root further down.
    TravelOrder& order = slice.travelOrder;
    const SlicerConfiguration* c = slice.configuration;
    if (c)
        for (int entry = 0; entry < 19; ++entry)
            if (copiedFor(entry, kind)) {
                // The table order differs from the index order of phaseCombing as far as this code
                // assumes, so each entry goes through its name. The result is used as an index
                // unchecked: a name added to the table must be one that printPhaseIndex knows.
                const int phase = printPhaseIndex(kConfigurationPhases[entry]);
                order.phaseCombing[static_cast<size_t>(phase)] =
                    PhaseCombing(c->travelConfs[entry]);
            }
    TravelOrderItem& root = order.root();
    root.layerIndex = layerIndex;
    root.meshIndex = instanceIndex;
    order.layerIndex = static_cast<int32_t>(layerIndex);
    if (c && c->schedulingRoot) {
        buildTravelOrderTree(order, *c->schedulingRoot, blocks);
    } else {
        // This configuration is a local that ends with the branch, and the build is called without
        // the shared blocks.
        TravelOrderConfiguration main("Main");
        main.Type = TravelOrderItemSequentialLayer;
        buildTravelOrderTree(order, main);
    }
    // Has to follow the build, since the build replaces the items and combing set on them earlier
    // would be lost with them. The reference to the root was taken before the build, so the build
    // must keep the root object in place.
    takePhaseCombing(root, order);
}

bool forEachLayerSlice(std::vector<SliceTable>& tables, uint32_t layerIndex, bool raft,
                       const std::function<void(SliceLayer&, uint32_t)>& visit)
{
    bool visited = false;
    for (uint32_t g = 0; g < tables.size(); ++g) {
        // Tables may differ in length and may hold null slices; both count as not having this
        // layer.
        if (layerIndex >= tables[g].size() || !tables[g][layerIndex])
            continue;
        SliceLayer& s = *tables[g][layerIndex];
        if (!raft && s.insertedByMerger)
            continue;
        // The number passed is the table's position, not a running count: if table 0 lacks the
        // layer, the slice of table 1 is still visited as instance 1.
        visit(s, g);
        visited = true;
    }
    return visited;
}

void buildAllTravelOrderTrees(CommonSlicer& job, SharedExtruderBlocks* kept)
{
    // the slices of one configuration read one copy of its extruders until they write them
    SharedExtruderBlocks own;
    SharedExtruderBlocks& blocks = kept ? *kept : own;
    for (const bool raft : {true, false}) {
        std::vector<SliceTable>& tables = raft ? job.raftSlices : job.slices;
        const SliceTravelKind kind = raft ? SliceTravelKind::Raft : SliceTravelKind::Slice;
        // The loop has no upper bound of its own. It ends at the first layer index for which no
        // slice was visited, at the latest once the index passes the longest table.
        for (uint32_t L = 0;; ++L)
            if (!forEachLayerSlice(tables, L, raft, [L, kind, &blocks](SliceLayer& s, uint32_t g) {
                    prepareSliceTravelOrder(s, L, g, kind, &blocks);
                }))
                break;
    }
}

PhaseData slicePhaseData(SliceLayer& slice, bool raft)
{
    // The result mostly holds addresses of the slice's own containers and copies no paths, so it
    // must not outlive the slice or its generators. Phases whose source pointer is null keep the
    // defaults of PhaseData.
    PhaseData d;
    d.insets = &slice.islands.insets;
    if (SliceInfillData* infill = slice.infillData) {
        d.infills = &infill->infillPaths;
        d.topBottom = &infill->topBottomPaths;
        d.top = &infill->topPaths;
        d.bottom = &infill->bottomPaths;
    }
    if (slice.skirt)
        d.skirtInsets = &slice.skirt->output;
    if (slice.brim)
        d.brimInsets = &slice.brim->rings;
    if (raft) {
        if (RaftGenerator* r = slice.raft) {
            d.raftInsets = r->perimeterRings;
            d.raftThinInfills = &r->thinInfillPaths;
            d.raftThickInfills = &r->thickInfillPaths;
        }
        // Returning here keeps support data out of a raft slice's result, even if the slice has
        // support pointers set.
        return d;
    }
    if (SupportSlices* s = slice.bedSupports) {
        d.supportsBedInsets = &s->support;
        d.supportsBedInfills = &s->infill;
    }
    if (SupportSlices* s = slice.objectSupports) {
        d.supportsObjectInsets = &s->support;
        d.supportsObjectInfills = &s->infill;
    }
    if (slice.bedSupports2)
        d.supportsBedTopInfills = &slice.bedSupports2->infill;
    if (slice.objectSupports2)
        d.supportsObjectTopInfills = &slice.objectSupports2->infill;
    if (slice.objectSupports3)
        d.supportsObjectBottomInfills = &slice.objectSupports3->infill;
    if (slice.bedSupports3)
        d.supportsBedBottomInfills = &slice.bedSupports3->infill;
    return d;
}

const ClipperLib::Paths& islandOutlines(const SliceLayer& slice)
{
    if (!slice.contours.closedPolygons.empty())
        return slice.contours.closedPolygons;
    if (slice.raft)
        return slice.raft->outline;
    return kNoPaths;
}

namespace {

// The shrunk union of the support outlines, under the non-zero rule.
ClipperLib::Paths supportBand(const std::vector<const ClipperLib::Paths*>& outlines)
{
    ClipperLib::ClipperOffset printed(2.0, 0.25);
    // The support outlines were grown by the outline step's 400 micrometres; shrunk by
    // half of it they cover the support lines and keep the clearance to the model open.
    ClipperLib::Clipper supports;
    bool any = false;
    // AddPaths stands to the left of the || on purpose: with the operands swapped,
    // short-circuiting would skip every outline after the first one accepted.
    for (const ClipperLib::Paths* outline : outlines)
        any = supports.AddPaths(*outline, ClipperLib::ptSubject, true) || any;
    ClipperLib::Paths out;
    if (any) {
        ClipperLib::Paths united;
        supports.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero,
                         ClipperLib::pftNonZero);
        // The union comes before the offset so that touching or overlapping support areas shrink
        // as one shape; shrunk singly, a gap would open along their shared border. A strip 1000
        // wide comes out 600 wide, and one of 400 or less vanishes.
        printed.AddPaths(united, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
        printed.Execute(out, -200.0);
    }
    return out;
}

bool sameOutlines(const std::vector<ClipperLib::Paths>& kept,
                  const std::vector<const ClipperLib::Paths*>& outlines)
{
    // The comparison is exact and depends on order, point by point. The same shape with another
    // start point counts as different, which costs a recomputation but never gives a wrong band.
    if (kept.size() != outlines.size())
        return false;
    for (size_t i = 0; i < kept.size(); ++i)
        if (kept[i] != *outlines[i])
            return false;
    return true;
}

} // namespace

ClipperLib::Paths printedAroundOutlines(const SliceLayer& slice, SupportBandCache* cache)
{
    std::vector<const ClipperLib::Paths*> outlines;
    // This fixed order is part of the cache key, since sameOutlines compares position by position.
    for (const SupportSlices* s : {slice.bedSupports, slice.objectSupports, slice.bedSupports2,
                                   slice.bedSupports3, slice.objectSupports2,
                                   slice.objectSupports3})
        if (s && !s->outline.empty())
            outlines.push_back(&s->outline);
    ClipperLib::Paths out;
    if (outlines.empty()) {
        // nothing to offset
    } else if (!cache) {
        out = supportBand(outlines);
    } else {
        if (!cache->valid || !sameOutlines(cache->outlines, outlines)) {
            // Marked invalid first and valid last, so an exception from Clipper or from copying
            // cannot leave a new band paired with old outlines. The outlines are stored as copies,
            // so the cache does not depend on the slice they came from.
            cache->valid = false;
            cache->band = supportBand(outlines);
            cache->outlines.clear();
            for (const ClipperLib::Paths* outline : outlines)
                cache->outlines.push_back(*outline);
            cache->valid = true;
        }
        out = cache->band;
    }
    // skirt and brim loops: the band of their own line width
    auto addLoops = [&out](const std::vector<TravelOrderPath>& records, int32_t width) {
        ClipperLib::ClipperOffset band(2.0, 0.25);
        for (const TravelOrderPath& record : records)
            band.AddPaths(record.paths, ClipperLib::jtRound, ClipperLib::etClosedLine);
        ClipperLib::Paths loops;
        // The offset goes to both sides of the line, hence half the width: 450 gives 225 each way.
        // The lower limit of 2 keeps the offset at 1 or more for zero or negative widths, and an
        // odd width such as 401 rounds down to 200.
        band.Execute(loops, double(std::max(width, 2) / 2));
        // Appended without a union, so loops may overlap the support band or each other; the
        // caller has to fill the result by the non-zero rule.
        out.insert(out.end(), loops.begin(), loops.end());
    };
    if (slice.skirt)
        addLoops(slice.skirt->output, slice.skirt->extrusionWidth);
    if (slice.brim)
        addLoops(slice.brim->rings, slice.brim->extrusionWidth);
    return out;
}

ClipperLib::Paths sliceRegion(const SliceLayer& slice, SupportBandCache* cache)
{
    // Outlines under the even-odd rule (their holes as they come), everything printed
    // around them under the non-zero rule, so overlapping bands stay filled.
    ClipperLib::Clipper c;
    // The two sets go in as subject and clip because Clipper takes a separate fill rule for each.
    // Under even-odd, two overlapping bands would cancel out and leave a hole where both print.
    c.AddPaths(islandOutlines(slice), ClipperLib::ptSubject, true);
    c.AddPaths(printedAroundOutlines(slice, cache), ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    c.Execute(ClipperLib::ctUnion, out, ClipperLib::pftEvenOdd, ClipperLib::pftNonZero);
    return out;
}
