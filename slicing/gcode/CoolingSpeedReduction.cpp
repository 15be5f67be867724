// The cooling stage's speed reduction of layers that print faster than the threshold.
#include <algorithm>
#include <cmath>

#include "geometry/Log.h"
#include "slicing/SliceLayer.h"
#include "slicing/travel/TravelOrderItem.h"
#include "slicing/gcode/Cooling.h"
#include "slicing/gcode/FirstLayerOverrides.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/travel/TravelOrderPath.h"
#include "slicing/travel/WipeTowerItem.h"

namespace {

enum ItemType : uint32_t { kInset = 1, kInfill = 2, kMerge = 3, kLayer = 4, kIsland = 5 };

void resetLayer(CoolingLayer& L)
{
    L.naive.reset();
    L.marlin.reset();
    L.marlin.planner.reset();
}

int64_t truncated(double v) { return static_cast<int64_t>(std::trunc(v)); }

} // namespace

// The setting counts 1 for the naive estimate and 2 for the Marlin one; another value warns at
// each call and uses the naive time.
double Cooling::layerTime(const CoolingLayer& L) const
{
    switch (evaluationTime) {
    case 1:
        return L.naive.totalTime();
    case 2:
        return L.marlin.totalTime();
    default:
        SLOG_WARNING(GCode) << "ReduceSpeed"
                            << " : unknown kind of evaluationTime revert to NAIVE one";
        return L.naive.totalTime();
    }
}

// Decides one step for one layer: it either marks the layer finished or lowers its speed factor.
// It changes no extruder. The caller has to apply the factor with updateReducedSpeedLayer and
// evaluate the layer again before the next call, because this method clears the time estimates it
// has read.
void Cooling::ReduceSpeed(uint32_t i, uint32_t j)
{
    if (i >= layers.size() || j >= layers[i].size())
        return;
    CoolingLayer& L = layers[i][j];
    const CoolingSettings& S = settingsOf(i);
    if (L.airGap) {
        L.finished = true;
        L.atMinimum = true;
        resetLayer(L);
    }
    const double t = layerTime(L);
    // A step that bought no time: the floors hold the layer, or the short moves never
    // reach the speeds it took away. The next step goes below what they reach; when that
    // buys nothing either, nothing will.
    const bool stalled = L.lastTime > -1.0 && t + 0.1 >= L.lastTime && L.lastTime + 0.1 >= t;
    // Two steps in a row within 0.1 s of the time before them are needed. For example 12.00 s then
    // 12.05 s is a first stall, which makes stepToThreshold take a deeper cut; another step to
    // 12.10 s ends the layer.
    if (stalled && L.stalled) {
        L.finished = true;
        L.atMinimum = true;
    }
    L.stalled = stalled;
    L.lastTime = t;
    const double threshold = S.thresholdSpeedLayerTime;
    // with the speed rules off only the fan rules run: the speeds stay as sliced
    if (!S.speedOverrides || t >= threshold) {
        L.finished = true;
    } else if (!L.finished) {
        // The factor is multiplied, as `t` was measured with the factor so far already applied:
        // 0.8 followed by a step of 0.5 gives 0.4 of the unreduced speed.
        L.printSpeedFactor *= stepToThreshold(L, t, threshold);
    }
    // A step of 0 from stepToThreshold, for a layer with no printing time, ends here instead of
    // setting a speed of 0.
    if (0.0 >= L.printSpeedFactor) {
        L.finished = true;
        L.atMinimum = true;
    }
    resetLayer(L);
}

// Expects t below the threshold, which keeps the step under 1. With 8 s of printing in a layer of
// 10 s and a threshold of 15 s, wanted is 15.095 and the step is 8 / 13.095, about 0.611. Printing
// then takes 13.095 s, which with the 2 s of other moves gives 15.095 s.
double Cooling::stepToThreshold(const CoolingLayer& L, double t, double threshold)
{
    // The printing moves by lengths over speeds; travel, lifts and retractions keep their
    // time, and so does the time the printer adds for acceleration, which only shrinks as
    // the speed falls: printing longer by the missing time reaches the threshold from below.
    // Aimed a little past it, so that the last step need not be a small one.
    const double printing = L.naive.writeTime;
    if (!(printing > 0.0))
        return 0.0; // nothing to slow down
    const double wanted = threshold * 1.005 + 0.02;
    double step = printing / (printing + wanted - t);
    if (L.stalled) {
        // The speeds the moves run at, not the speeds they are given: their whole time
        // at the new speed by lengths alone, the rest as it was.
        const double rest = L.naive.totalTime() - printing;
        // The test keeps this quotient below 1 and its divisor positive. With a naive total of 5
        // s, 4 s of it printing, and 15.095 s wanted, the rest is 1 s and the quotient 4 / 14.095,
        // about 0.284, which is used when it is below the first step.
        if (wanted - rest > printing)
            step = std::min(step, printing / (wanted - rest));
    }
    return step;
}

// Marks a layer finished once its time reaches the threshold and never takes the mark back. Its
// mode is 0 for naive and 1 for Marlin, one less than the values evaluationTime uses in layerTime.
bool Cooling::CoolingLayerFinished(uint32_t i, uint32_t j, uint32_t mode)
{
    if (i >= layers.size() || j >= layers[i].size())
        return false;
    CoolingLayer& L = layers[i][j];
    double t = 0.0;
    if (mode == 0) {
        t = L.naive.totalTime();
    } else if (mode == 1) {
        t = L.marlin.totalTime();
    } else {
        SLOG_WARNING(GCode) << "CoolingLayerFinished" << " : unknown kind of mode ";
        return false;
    }
    if (t >= settingsOf(i).thresholdSpeedLayerTime) {
        L.finished = true;
        return true;
    }
    return false;
}

// Sets both speeds from the saved ones times the layer's factors, so repeated calls with one
// factor give the same result: 3000 at 0.5 gives 1500, and then at 0.25 gives 750, not 375. The
// saved speeds are kept by the extruder's address, so another object starts with an entry of its
// own.
void Cooling::applyReducedSpeed(GCodeExtruder& e, uint32_t i, uint32_t j, bool& atFloor)
{
    const CoolingLayer& L = layers[i][j];
    const CoolingSettings& S = settingsOf(i);
    // taken the first time only: later steps start again from the unreduced speeds
    const int64_t savedWrite = savedWriteSpeeds.emplace(&e, e.writeSpeed).first->second;
    const int64_t savedMove = savedMoveSpeeds.emplace(&e, e.moveSpeed).first->second;
    const int64_t w = truncated(static_cast<double>(savedWrite) * L.printSpeedFactor);
    const int64_t m = truncated(static_cast<double>(savedMove) * L.moveSpeedFactor);
    // Callers pass only extruders above the minimum, so setting the minimum here lowers the speed
    // and does not raise it. A result equal to the minimum does not set atFloor; the next step
    // finds the extruder at the floor.
    if (S.minimumPrintSpeed > w) {
        e.writeSpeed = S.minimumPrintSpeed;
        atFloor = true;
    } else {
        e.writeSpeed = w;
        atFloor = false;
    }
    e.moveSpeed = S.minimumXYMoveSpeed > m ? S.minimumXYMoveSpeed : m;
}

bool Cooling::reduceExtruder(GCodeExtruder* e, uint32_t i, uint32_t j)
{
    // A null entry, or one already at or under the minimum, counts as being at the floor, so it
    // does not hold up the rest of the layer.
    if (!e || e->writeSpeed <= settingsOf(i).minimumPrintSpeed)
        return true;
    bool atFloor = false;
    applyReducedSpeed(*e, i, j, atFloor);
    return atFloor;
}

// Passes the item to the handler for its kind. A null item or an unknown kind reports false, so
// the floors cannot end the layer and the time tests in ReduceSpeed have to.
void Cooling::UpdateReducedSpeedWithSchedulingHelper(uint32_t i, uint32_t j, TravelOrderItem* item,
                                                     bool& atMinimum)
{
    atMinimum = false;
    if (!item)
        return;
    switch (item->node.type) {
    case kInset:
        UpdateReducedSpeedWithSchedulingHelper_Inset(i, j, item, atMinimum);
        break;
    case kInfill:
        UpdateReducedSpeedWithSchedulingHelper_Infill(i, j, item, atMinimum);
        break;
    case kMerge:
        UpdateReducedSpeedWithSchedulingHelper_MergePaths(i, j, item, atMinimum);
        break;
    case kLayer:
        UpdateReducedSpeedWithSchedulingHelper_SequentialLayer(i, j, item, atMinimum);
        break;
    case kIsland:
        UpdateReducedSpeedWithSchedulingHelper_SequentialIsland(i, j, item, atMinimum);
        break;
    default:
        break;
    }
}

void Cooling::UpdateReducedSpeedWithSchedulingHelper_Inset(uint32_t i, uint32_t j,
                                                           TravelOrderItem* item, bool& atMinimum)
{
    ownExtruders(*item); // the reduced speeds belong to this slice
    const TravelOrderNode& node = item->node;
    // a Merge Paths item of the inset kind prints through the same perimeter list
    if (node.type != kInset && !(node.type == kMerge && node.subtype == 1)) {
        SLOG_WARNING(GCode) << "UpdateReducedSpeedWithSchedulingHelper_Inset"
                            << " : problem bad type";
        atMinimum = false;
        return;
    }
    if (node.insetPaths)
        for (TravelOrderPath& record : *node.insetPaths)
            UpdateReducedSpeedWithSchedulingHelper_WipeTower(i, j, &record);
    bool all = true;
    // reduceExtruder stands before the && so that it runs for every entry; the other way round,
    // the first one above the floor would leave the rest unreduced. An item with no list reports
    // true.
    if (node.extruders.perimetersExtruder)
        for (GCodeExtruder* e : *node.extruders.perimetersExtruder)
            all = reduceExtruder(e, i, j) && all;
    atMinimum = all;
}

void Cooling::UpdateReducedSpeedWithSchedulingHelper_Infill(uint32_t i, uint32_t j,
                                                            TravelOrderItem* item, bool& atMinimum)
{
    ownExtruders(*item); // the reduced speeds belong to this slice
    const TravelOrderNode& node = item->node;
    // a Merge Paths item of the infill kind prints through the same infill selection
    if (node.type != kInfill && !(node.type == kMerge && node.subtype == 2)) {
        SLOG_WARNING(GCode) << "UpdateReducedSpeedWithSchedulingHelper_Infill"
                            << " : problem bad type";
        atMinimum = false;
        return;
    }
    UpdateReducedSpeedWithSchedulingHelper_WipeTower(i, j, node.infillPath);
    const ExtruderSelection& s = node.extruders;
    const int64_t floor = settingsOf(i).minimumPrintSpeed;
    // An infill extruder already at the floor falls through to the advanced list, and with nothing
    // left to lower there the item reports true.
    if (s.infillExtruder && s.infillExtruder->writeSpeed > floor) {
        bool atFloor = false;
        applyReducedSpeed(*s.infillExtruder, i, j, atFloor);
        atMinimum = atFloor;
        return;
    }
    atMinimum = true;
    if (s.advancedInfillExtruder)
        for (GCodeExtruder* e : *s.advancedInfillExtruder)
            if (e && e->writeSpeed > floor) {
                bool atFloor = false;
                applyReducedSpeed(*e, i, j, atFloor);
                atMinimum = atFloor;
            }
}

void Cooling::UpdateReducedSpeedWithSchedulingHelper_MergePaths(uint32_t i, uint32_t j,
                                                                TravelOrderItem* item,
                                                                bool& atMinimum)
{
    atMinimum = false;
    if (item->node.subtype == 1)
        UpdateReducedSpeedWithSchedulingHelper_Inset(i, j, item, atMinimum);
    else if (item->node.subtype == 2)
        UpdateReducedSpeedWithSchedulingHelper_Infill(i, j, item, atMinimum);
}

void Cooling::UpdateReducedSpeedWithSchedulingHelper_SequentialLayer(uint32_t i, uint32_t j,
                                                                     TravelOrderItem* item,
                                                                     bool& atMinimum)
{
    bool all = true;
    for (TravelOrderItem* child : item->children) {
        bool childAtMinimum = false;
        // Called for every child before the results are joined, so one child above the floor does
        // not keep the later ones from being slowed. Without children the result is true.
        UpdateReducedSpeedWithSchedulingHelper(i, j, child, childAtMinimum);
        all = all && childAtMinimum;
    }
    atMinimum = all;
}

// Counts the path sets that have an extruder and those whose extruder is at the floor, and reports
// true when the two match: 3 sets with 2 at the floor give false, and none at all gives true. An
// extruder shared by several sets may be reduced more than once, which changes nothing, as
// applyReducedSpeed starts from the saved speeds.
void Cooling::UpdateReducedSpeedWithSchedulingHelper_SequentialIsland(uint32_t i, uint32_t j,
                                                                      TravelOrderItem* item,
                                                                      bool& atMinimum)
{
    TravelOrderNode& node = item->node;
    const size_t islands = node.islandTours.size();
    atMinimum = true;
    if (islands == 0)
        return;
    const std::vector<ExtruderSelection>* row =
        node.islandExtruders && !node.islandExtruders->empty() ? &node.islandExtruders->front()
                                                               : nullptr;
    const int64_t floor = settingsOf(i).minimumPrintSpeed;
    size_t counted = 0;
    size_t atFloorCount = 0;
    for (size_t k = 0; k < islands && k < node.islandOrder.size(); ++k) {
        const uint32_t island = node.islandOrder[k];
        if (island >= islands || node.islandTours[island].empty())
            continue;
        for (size_t c = 0; c < node.islandTours[island].size() && c < item->children.size(); ++c) {
            const TravelOrderItem* child = item->children[c];
            if (island < node.islandGroups.size() && c < node.islandGroups[island].size()) {
                std::vector<TravelOrderPath>& records = node.islandGroups[island][c];
                // An inset child has a tower record for each entry, an infill child uses only the
                // first one and other kinds none.
                const size_t n = child->node.type == kInset ? records.size()
                                 : child->node.type == kInfill ? std::min<size_t>(1, records.size())
                                                               : 0;
                for (size_t r = 0; r < n; ++r)
                    UpdateReducedSpeedWithSchedulingHelper_WipeTower(i, j, &records[r]);
            }
            const ExtruderSelection* sel = row && c < row->size() ? &(*row)[c] : nullptr;
            for (size_t e = 0; e < node.islandTours[island][c].size(); ++e) {
                if (child->node.type != kInset && child->node.type != kInfill) {
                    SLOG_ERROR(GCode) << "UpdateReducedSpeedWithSchedulingHelper_SequentialIsland"
                                      << " Error: no such kind of path ";
                    continue;
                }
                GCodeExtruder* x = pathSetExtruder(sel, child->node.type == kInset, e);
                if (!x)
                    continue;
                ++counted;
                if (x->writeSpeed > floor) {
                    bool atFloor = false;
                    applyReducedSpeed(*x, i, j, atFloor);
                    if (atFloor)
                        ++atFloorCount;
                } else {
                    ++atFloorCount;
                }
            }
        }
    }
    atMinimum = counted == atFloorCount;
}

void Cooling::UpdateReducedSpeedWithSchedulingHelper_WipeTower(uint32_t i, uint32_t j,
                                                               TravelOrderPath* record)
{
    if (!record || !record->wipeTower)
        return;
    for (const TowerPath& entry : towerPaths(record->wipeTower)) {
        if (!entry.paths->extruderSelection) {
            SLOG_ERROR(GCode) << "UpdateReducedSpeedWithSchedulingHelper_WipeTower" << " Error ! ";
            continue;
        }
        GCodeExtruder* x = towerExtruder(entry);
        if (!x)
            continue;
        computeExtrusionFactors(x);
        // The result is dropped: a tower above its floor does not keep the layer going.
        reduceExtruder(x, i, j);
    }
}

void Cooling::updateReducedSpeedLayer(uint32_t i, uint32_t j, std::vector<SliceTable>& slices)
{
    if (printMode == PrintModeContinuousSlices) {
        if (layers.empty() || j >= layers[0].size())
            return;
        // All instances share the layer record at index 0, with its factor and its settings, so
        // every slice at j must be at the floor before it is finished. When no instance has a
        // slice at j, the layer is finished too.
        bool all = true;
        for (SliceTable& table : slices) {
            if (j >= table.size() || !table[j])
                continue;
            bool atMinimum = false;
            UpdateReducedSpeedWithSchedulingHelper(0, j, &table[j]->travelOrder.root(), atMinimum);
            all = all && atMinimum;
        }
        if (all) {
            layers[0][j].finished = true;
            layers[0][j].atMinimum = true;
        }
        return;
    }
    if (i >= slices.size() || j >= slices[i].size() || !slices[i][j] || i >= layers.size() ||
        j >= layers[i].size())
        return;
    bool atMinimum = false;
    UpdateReducedSpeedWithSchedulingHelper(i, j, &slices[i][j]->travelOrder.root(), atMinimum);
    if (atMinimum) {
        layers[i][j].finished = true;
        layers[i][j].atMinimum = true;
    }
}

void Cooling::Main_ReduceSpeedContinuousSlices(std::vector<SliceTable>& slices)
{
    if (layers.empty())
        return;
    ToolStatePtr carried;
    ToolStatePtr kept;
    for (uint32_t j = 0; j < layers[0].size(); ++j) {
        // ReduceSpeed comes first because it judges times that are already there; a layer that is
        // slow enough leaves the loop with its speeds untouched.
        while (!layers[0][j].finished) {
            ReduceSpeed(0, j);
            if (layers[0][j].finished)
                break;
            // every step of a layer starts from the tool the layer before left; the
            // state the last step ended with is shared with its slice, so it is only
            // let go, not cleared
            if (carried)
                carried = kept ? kept->clone() : nullptr;
            updateReducedSpeedLayer(0, j, slices);
            // Runs even if updateReducedSpeedLayer has just finished the layer, so its times
            // belong to the final speeds.
            evaluateLayerContinuousSlices(slices, j, carried);
        }
        // Copied, as evaluating the next layer may change `carried`, while each of its steps needs
        // this same start.
        kept = carried ? carried->clone() : nullptr;
    }
}

void Cooling::Main_ReduceSpeedFile(std::vector<SlicerProjectMesh*>&,
                                   std::vector<SliceTable>& slices)
{
    for (uint32_t i = 0; i < layers.size(); ++i) {
        ToolStatePtr carried;
        ToolStatePtr kept;
        for (uint32_t j = 0; j < layers[i].size(); ++j) {
            while (!layers[i][j].finished) {
                ReduceSpeed(i, j);
                if (layers[i][j].finished)
                    break;
                if (carried)
                    carried = kept ? kept->clone() : nullptr;
                updateReducedSpeedLayer(i, j, slices);
                evaluateLayerFile(slices, j, i, carried);
            }
            kept = carried ? carried->clone() : nullptr;
        }
    }
}
