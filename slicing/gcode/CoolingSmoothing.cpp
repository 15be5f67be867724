// The cooling stage's smoothing of the print speed from slice to slice.
#include <algorithm>
#include <cmath>

#include "geometry/Log.h"
#include "slicing/SliceLayer.h"
#include "slicing/travel/TravelOrderItem.h"
#include "slicing/gcode/Cooling.h"
#include "slicing/gcode/GCodeExtruder.h"

namespace {

enum ItemType : uint32_t { kInset = 1, kInfill = 2, kMerge = 3, kLayer = 4, kIsland = 5 };

// The speed `writeSpeed` may be lowered to under `limit`, never below `floor` (nor
// raised when it already is below).
int64_t capped(int64_t writeSpeed, double limit, int64_t floor)
{
    // Written as a negated less-than so that a NaN limit also returns here: a comparison with NaN
    // is false, and the value never reaches the integer cast below.
    if (!(limit < static_cast<double>(writeSpeed)))
        return writeSpeed;
    const int64_t v = static_cast<int64_t>(std::trunc(limit));
    // With a planned speed of 3000, a limit of 2600.7 and a floor of 600 the result is 2600. With
    // a planned speed of 500 and a limit of 400 the inner min gives 500, so a speed already under
    // the floor is kept and not raised to 600.
    return std::max(v, std::min(floor, writeSpeed));
}

} // namespace

int64_t Cooling::smoothingFloor(uint32_t instance) const
{
    // a ratio below 1 lowers the speed at every slice: it stops at the instance's
    // minimum print speed, and a speed always stays positive
    return std::max<int64_t>(settingsOf(instance).minimumPrintSpeed, 1);
}

// Limits one extruder's speed to the speed last kept under the same key times the ratio. With a
// ratio of 1.5 and 1000 kept, a planned 3000 becomes 1500, and the next call with 3000 gives 2250.
// Callers must therefore visit the slices in order, since each result is the base of the next.
void Cooling::capSpeed(GCodeExtruder& e, const std::string& key, const SliceSmoothCooling& record,
                       uint32_t instance)
{
    // Emplace leaves an existing entry alone. The first call for a key stores the extruder's own
    // speed, so with a ratio of 1 or more that first speed passes unchanged.
    int64_t& remembered = smoothedSpeeds.emplace(key, e.writeSpeed).first->second;
    e.writeSpeed = capped(e.writeSpeed,
                          static_cast<double>(remembered) * record.maximumSpeedRatioDifference,
                          smoothingFloor(instance));
    remembered = e.writeSpeed;
}

void Cooling::UpdateSliceSmoothingWithSchedulingHelper(TravelOrderItem* item,
                                                       const SliceSmoothCooling& record,
                                                       uint32_t instance)
{
    if (!item)
        return;
    switch (item->node.type) {
    case kInset:
        UpdateSliceSmoothingWithSchedulingHelper_Inset(item, record, instance);
        break;
    case kInfill:
        UpdateSliceSmoothingWithSchedulingHelper_Infill(item, record, instance);
        break;
    // A merged item goes to the same two handlers, which accept it by its subtype. Another subtype
    // is left at its planned speeds, without a warning.
    case kMerge:
        if (item->node.subtype == 1)
            UpdateSliceSmoothingWithSchedulingHelper_Inset(item, record, instance);
        else if (item->node.subtype == 2)
            UpdateSliceSmoothingWithSchedulingHelper_Infill(item, record, instance);
        break;
    case kLayer:
        for (TravelOrderItem* child : item->children)
            UpdateSliceSmoothingWithSchedulingHelper(child, record, instance);
        break;
    case kIsland:
        UpdateSliceSmoothingWithSchedulingHelper_SequentialIslands(item, record, instance);
        break;
    default:
        SLOG_WARNING(GCode) << "UpdateSliceSmoothingWithSchedulingHelper"
                            << " : unknown kind of type " << item->node.type
                            << " for name = " << item->name;
        break;
    }
}

void Cooling::UpdateSliceSmoothingWithSchedulingHelper_Inset(TravelOrderItem* item,
                                                             const SliceSmoothCooling& record,
                                                             uint32_t instance)
{
    ownExtruders(*item); // the capped speeds belong to this slice
    const TravelOrderNode& node = item->node;
    // a Merge Paths item of the inset kind is smoothed through its perimeter list
    if (node.type != kInset && !(node.type == kMerge && node.subtype == 1)) {
        SLOG_WARNING(GCode) << "UpdateSliceSmoothingWithSchedulingHelper_Inset"
                            << " : problem bad type";
        return;
    }
    if (!node.extruders.perimetersExtruder)
        return;
    const ExtruderList& list = *node.extruders.perimetersExtruder;
    // The index is part of the key, so each level follows its own speed history. A null entry is
    // skipped but still takes up its number, which keeps the keys of the levels after it in step
    // from slice to slice.
    for (size_t k = 0; k < list.size(); ++k)
        if (list[k])
            capSpeed(*list[k], item->name + "_" + std::to_string(k), record, instance);
}

void Cooling::UpdateSliceSmoothingWithSchedulingHelper_Infill(TravelOrderItem* item,
                                                              const SliceSmoothCooling& record,
                                                              uint32_t instance)
{
    ownExtruders(*item); // the capped speeds belong to this slice
    const TravelOrderNode& node = item->node;
    // a Merge Paths item of the infill kind is smoothed through its infill selection
    if (node.type != kInfill && !(node.type == kMerge && node.subtype == 2)) {
        SLOG_WARNING(GCode) << "UpdateSliceSmoothingWithSchedulingHelper_Infill"
                            << " : problem bad type";
        return;
    }
    const ExtruderSelection& s = node.extruders;
    // A single infill extruder wins over the list. Its key ends in _0 like that of the list's
    // first entry, so an item that changes between the two forms keeps its speed history.
    if (s.infillExtruder) {
        capSpeed(*s.infillExtruder, item->name + "_0", record, instance);
        return;
    }
    if (!s.advancedInfillExtruder)
        return;
    for (size_t k = 0; k < s.advancedInfillExtruder->size(); ++k)
        if ((*s.advancedInfillExtruder)[k])
            capSpeed(*(*s.advancedInfillExtruder)[k], item->name + "_" + std::to_string(k), record,
                     instance);
}

// Caps the extruder of each path set, island by island. Unlike capSpeed it keeps in `local` the
// speed a key had when the slice began, because several islands may print with the same key. With
// 1000 kept, a ratio of 0.5 and two islands on one extruder, both visits use a limit of 500.
// Without the copy the second would measure from 500 and drop the speed to 250.
void Cooling::UpdateSliceSmoothingWithSchedulingHelper_SequentialIslands(
    TravelOrderItem* item, const SliceSmoothCooling& record, uint32_t instance)
{
    TravelOrderNode& node = item->node;
    const size_t islands = node.islandTours.size();
    const std::vector<ExtruderSelection>* row =
        node.islandExtruders && !node.islandExtruders->empty() ? &node.islandExtruders->front()
                                                               : nullptr;
    const double r = record.maximumSpeedRatioDifference;
    const int64_t floor = smoothingFloor(instance);
    // every island of this slice is capped against the previous slice, not each other
    std::map<std::string, int64_t> local;
    for (size_t k = 0; k < islands && k < node.islandOrder.size(); ++k) {
        const uint32_t island = node.islandOrder[k];
        if (island >= islands)
            continue;
        for (size_t c = 0; c < node.islandTours[island].size() && c < item->children.size(); ++c) {
            const TravelOrderItem* child = item->children[c];
            const ExtruderSelection* sel = row && c < row->size() ? &(*row)[c] : nullptr;
            for (size_t e = 0; e < node.islandTours[island][c].size(); ++e) {
                if (child->node.type != kInset && child->node.type != kInfill) {
                    SLOG_ERROR(GCode)
                        << "UpdateSliceSmoothingWithSchedulingHelper_SequentialIslands"
                        << " Error: no such kind of path ";
                    continue;
                }
                GCodeExtruder* x = pathSetExtruder(sel, child->node.type == kInset, e);
                if (!x)
                    continue;
                // Built from the extruder's name, not the item's. The newline at the end keeps
                // these keys apart from those of the inset and infill handlers, which end in a
                // digit and share the same map.
                const std::string key = x->Name + "_" + std::to_string(e) + "\n";
                int64_t& remembered = smoothedSpeeds.emplace(key, x->writeSpeed).first->second;
                auto at = local.find(key);
                if (at == local.end()) {
                    local[key] = remembered;
                    x->writeSpeed =
                        capped(x->writeSpeed, static_cast<double>(remembered) * r, floor);
                    remembered = x->writeSpeed;
                } else {
                    // A later visit leaves the shared map alone, so the next slice is measured
                    // from the first visit to this key.
                    x->writeSpeed =
                        capped(x->writeSpeed, static_cast<double>(at->second) * r, floor);
                }
            }
        }
    }
}

void Cooling::smoothLayer(const SliceSmoothCooling& record, uint32_t i, uint32_t j,
                          std::vector<SliceTable>& slices)
{
    // In this mode the slices of all instances at index j are smoothed together, so `i` is not
    // used and each instance brings its own floor through its index.
    if (printMode == PrintModeContinuousSlices) {
        for (uint32_t k = 0; k < slices.size(); ++k)
            if (j < slices[k].size() && slices[k][j])
                UpdateSliceSmoothingWithSchedulingHelper(&slices[k][j]->travelOrder.root(),
                                                         record, k);
    } else if (printMode == PrintModePartialSequentialMeshes ||
               printMode == PrintModeSequentialMeshes) {
        if (i < slices.size() && j < slices[i].size() && slices[i][j])
            UpdateSliceSmoothingWithSchedulingHelper(&slices[i][j]->travelOrder.root(), record,
                                                     i);
    }
}

void Cooling::Main_FwdSliceSmoothingContinuousSlices(std::vector<SliceTable>& slices)
{
    if (layers.empty())
        return;
    ToolStatePtr carried;
    for (uint32_t j = 0; j < layers[0].size(); ++j) {
        // The speeds change first and the layer is then evaluated again, so that its figures
        // follow the new speeds.
        smoothLayer(fwdSliceSmoothCooling, 0, j, slices);
        ToolStatePtr tool = carried ? carried->clone() : nullptr;
        evaluateLayerContinuousSlices(slices, j, tool);
        carried = tool;
    }
}

void Cooling::Main_FwdSliceSmoothingFile(std::vector<SlicerProjectMesh*>&,
                                         std::vector<SliceTable>& slices)
{
    for (uint32_t i = 0; i < layers.size(); ++i) {
        ToolStatePtr carried;
        for (uint32_t j = 0; j < layers[i].size(); ++j) {
            smoothLayer(fwdSliceSmoothCooling, i, j, slices);
            evaluateLayerFile(slices, j, i, carried);
        }
    }
}

// Runs from the top layer down, so a slice is capped against the one above it. This lowers a fast
// slice under a slow one, where the forward pass limits a rise from below.
void Cooling::Main_BwdSliceSmoothingContinuousSlices(std::vector<SliceTable>& slices)
{
    if (layers.empty())
        return;
    // The test happens before the decrement, so layer 0 is still visited and the unsigned index
    // stops there: 3 layers give 2, 1, 0.
    for (uint32_t j = static_cast<uint32_t>(layers[0].size()); j-- > 0;) {
        smoothLayer(bwdSliceSmoothCooling, 0, j, slices);
        ToolStatePtr tool;
        if (j > 0)
            for (SliceTable& table : slices)
                if (j < table.size()) {
                    // The layer below is evaluated later in this order, so its tool is taken from
                    // the state its slice still holds. The first table that reaches layer j
                    // decides, even when it yields no tool.
                    const SliceLayer* below = table[j - 1];
                    if (below && below->GCodes.state.currentTool)
                        tool = below->GCodes.state.currentTool->clone();
                    break;
                }
        evaluateLayerContinuousSlices(slices, j, tool);
    }
}

void Cooling::Main_BwdSliceSmoothingFile(std::vector<SlicerProjectMesh*>&,
                                         std::vector<SliceTable>& slices)
{
    for (uint32_t i = 0; i < layers.size(); ++i) {
        ToolStatePtr carried;
        for (uint32_t j = static_cast<uint32_t>(layers[i].size()); j-- > 0;) {
            smoothLayer(bwdSliceSmoothCooling, i, j, slices);
            evaluateLayerFile(slices, j, i, carried);
        }
    }
}
