/*
 * Walks a slice's travel order as the writer would, but emits no text: it moves the machine state
 * in SliceGCodes, feeds two time estimators and, unless noStatistics is set, adds distances to the
 * extruders. The scheduling functions pick a handler by item kind; the handler finds the extruder,
 * deals with wipe towers and passes the tour to `walk`, which sends each segment on as print or
 * travel. The tool state and the layer-change flag go through by reference, so the order of calls
 * matters. A travel that retracts leaves a flag in the state, and the next printed segment gives
 * the filament back.
 */
#include "slicing/gcode/DryRunStatistics.h"

#include <cmath>
#include <string>
#include <vector>

#include "geometry/Log.h"
#include "slicing/travel/TravelOrderItem.h"
#include "slicing/gcode/ExtruderSetup.h"
#include "slicing/gcode/FirstLayerOverrides.h"
#include "slicing/gcode/GCodeMoves.h"
#include "slicing/gcode/GCodePrimitives.h"
#include "slicing/travel/TravelConf.h"
#include "slicing/travel/TravelOrderPath.h"
#include "slicing/travel/WipeTowerItem.h"

namespace {

// Every walk records the extruder of each print phase and tower path set. While
// `keepExtruderMaps` is set the entries of an earlier walk stay and only missing ones are
// added, so that walks which keep the maps still fill them once.
void recordInfillExtruder(SliceGCodes& g, const std::string& key, GCodeExtruder* x)
{
    if (g.keepExtruderMaps)
        g.infillExtruders.emplace(key, x);
    else
        g.infillExtruders[key] = x;
}

void recordPerimeterExtruders(SliceGCodes& g, const std::string& key,
                              const std::vector<GCodeExtruder*>& list)
{
    if (g.keepExtruderMaps)
        g.perimeterExtruders.emplace(key, list);
    else
        g.perimeterExtruders[key] = list;
}

using ClipperLib::IntPoint;

enum ItemType : uint32_t { kInset = 1, kInfill = 2, kMerge = 3, kLayer = 4, kIsland = 5 };

void setRetraction(TravelTSP& p, size_t s, bool value)
{
    if (!p.retractions) {
        if (!value)
            return;
        p.retractions = std::make_unique<TravelBits>(p.order.size());
    }
    if (p.retractions->size() <= s)
        p.retractions->resize(s + 1);
    p.retractions->set(s, value);
}

// The lift back down after a retraction; nothing with firmware retraction.
void lowerLift(SliceGCodes& g, GCodeExtruder& x, bool setFeedRate, bool timed = true)
{
    const double lift = x.retraction.liftZ;
    if (!(lift > 0.0) || x.useFirmwareRetraction)
        return;
    // Heights are in microns and the lift is in millimetres: from 10400 a lift of 0.4 leads back
    // to 10000. This undoes the rise made by statsRetractIfDue, so it must get the extruder that
    // retracted, or the height would not return to its slice.
    g.state.z = nearestMicron(static_cast<double>(g.state.z) - 1000.0 * lift);
    if (!g.noStatistics)
        x.moveZDistance += lift;
    if (setFeedRate)
        g.state.feedRate = static_cast<int32_t>(x.zMoveSpeed);
    if (!timed)
        return;
    g.naiveTimeEstimator.liftZ(lift, x);
    g.marlinTimeEstimator.liftZ(lift, x);
}

// The filament given back where the nozzle stands, with its time.
void restoreInPlace(SliceGCodes& g, GCodeExtruder& x)
{
    const GCodeExtruderRetraction& r = x.retraction;
    const double restart = r.retractionRestartDistance;
    g.state.feedRate = static_cast<int32_t>(r.enableRetractionRestartSpeed ? r.retractionRestartSpeed
                                                                           : r.retractionSpeed);
    // as the writer: a firmware restart leaves the E axis where it is
    if (!x.useFirmwareRetraction)
        addToolE(g, restart);
    if (!g.noStatistics)
        x.retraction.totalRetraction += restart;
    g.naiveTimeEstimator.deretract(restart, x);
    g.marlinTimeEstimator.deretract(restart, x);
    g.state.retracted = false;
}

// "G92 E0" of the emission, without its text.
void resetExtruderForLayer(SliceGCodes& g, const TravelTSP* p, bool extrusionResetPending)
{
    if (!g.resetExtruderLayer || !extrusionResetPending || !p || p->order.size() < 2)
        return;
    // E is added to the total before it is zeroed, or the filament would be lost from the sum: 120
    // in total and 30 on the axis become 150 and 0. The pending flag is not cleared here; walk
    // does that at the first regular or island travel.
    if (g.state.currentTool) {
        g.state.currentTool->totalE += g.state.currentTool->E;
        g.state.currentTool->E = 0.0;
    }
}

// How walk treats the travels of a tour: Regular follows the tour's retraction marks, Tower
// replaces them with its own, and Island can also force a retraction once per island.
enum class Rule { Regular, Tower, Island };

struct WalkRule {
    Rule rule = Rule::Regular;
    const TravelConf* conf = nullptr; // the item's (or part's) travel settings
    bool firstTowerPathSet = false;   // tower rule: the tower's first collected path set
    bool* firstTravel = nullptr;      // island rule: the island's first-travel flag
};

// Goes through the tour segment by segment; m points give m - 1 segments, and a tour with fewer
// than two points changes nothing, not even lastToolState. The extruder has to be chosen and
// prepared by the caller. Apart from the statistics it writes to the tour itself, whose retraction
// marks are set or cleared as the rules decide.
void walk(SliceGCodes& g, TravelTSP& p, GCodeExtruder& x, const WalkRule& w,
          ToolStatePtr& lastToolState, bool& extrusionResetPending)
{
    const size_t m = p.order.size();
    if (m < 2)
        return;
    for (size_t s = 0; s + 1 < m; ++s) {
        const IntPoint& a = p.points[static_cast<size_t>(p.order[s])];
        const IntPoint& b = p.points[static_cast<size_t>(p.order[s + 1])];
        // Clears the mark of every tower step first, so that marks set before this walk do not
        // count; only the first travel below can set one again.
        if (w.rule == Rule::Tower)
            setRetraction(p, s, false);
        if (testBit(p.stepKinds, s)) {
            statsWriteFromTo(g, a, b, x, p, s);
            continue;
        }
        bool retract = false;
        bool force = false;
        // the first move after a layer change retracts when the settings ask for it
        auto layerChangeRetraction = [&] {
            if (!extrusionResetPending)
                return false;
            // Used up by the first travel even when the settings then decline, so that a later
            // travel of the layer is not taken for the first one.
            extrusionResetPending = false;
            if (!w.conf || !w.conf->retractBetweenLayers)
                return false;
            // The mark in the tour is needed as well as the flag passed on, because statsWipe and
            // statsWipeDeRetraction look at the tour's mark.
            setRetraction(p, s, true);
            retract = force = true;
            return true;
        };
        switch (w.rule) {
        case Rule::Regular:
            if (!layerChangeRetraction())
                retract = retractionOf(p, s);
            break;
        case Rule::Tower:
            // Only a travel that opens the tower's first path set retracts. It is forced when the
            // filament is not yet retracted and the travel is long enough, so with a minimum of 2
            // mm a travel of 5 mm is forced and one of 1 mm is left to retractionDue.
            if (w.firstTowerPathSet && s == 0) {
                setRetraction(p, s, true);
                retract = true;
                force = !g.state.retracted &&
                        lengthMm(a, b) >= x.retraction.minimumTravelDistance;
            }
            break;
        case Rule::Island: {
            bool f = false;
            // The flag belongs to the island and is shared by its path sets, so clearing it here
            // limits the forced retraction to one travel per island. `f` is not needed when the
            // layer change applies, as that forces a retraction itself.
            if (w.firstTravel && *w.firstTravel && w.conf &&
                w.conf->forceRetractionBetweenSeqIslands) {
                setRetraction(p, s, true);
                *w.firstTravel = false;
                f = true;
            }
            if (!layerChangeRetraction()) {
                retract = retractionOf(p, s);
                force = f;
            }
            break;
        }
        }
        statsMoveFromTo(g, a, b, x, retract, p, s, force);
    }
    // Hands the tool in use to the next tour, whose extruder is synchronised with it before its
    // walk.
    lastToolState = g.state.currentTool;
}

// ---- wipe towers ----

// One tower's path sets with their own extruders; false when the tower has none.
bool walkTower(SliceGCodes& g, TravelOrderItem* item, WipeTowerItem* tower, const char* tag,
               const std::string& keyHead, const std::string& keyTail,
               ToolStatePtr& lastToolState, bool& extrusionResetPending)
{
    // The result tells whether the tower is dealt with: true also for a tower that already stands,
    // false only when it has no path sets. statsWithScheduling_ForcedWipeTowers marks a tower as
    // done by it.
    const std::vector<TowerPath> sets = towerPaths(tower);
    if (sets.empty())
        return false;
    // as the writer does: a tower another instance printed at this height stays as it is
    if (towerStandsAt(g.printedTowers, sets, g.walkedSliceZ))
        return true;
    for (size_t k = 0; k < sets.size(); ++k) {
        GCodeExtruder* x = sets[k].paths->extruderSelection ? towerExtruder(sets[k]) : nullptr;
        if (!x) {
            SLOG_ERROR(GCode) << tag << " Error ! ";
            continue;
        }
        useDialectRetraction(g, x);
        computeExtrusionFactors(x);
        recordInfillExtruder(g, keyHead + item->name + "_" + std::to_string(k) + keyTail, x);
        WalkRule rule;
        rule.rule = Rule::Tower;
        rule.firstTowerPathSet = k == 0;
        walk(g, *sets[k].paths, *x, rule, lastToolState, extrusionResetPending);
    }
    towerPrintedTo(g.printedTowers, sets, g.walkedSliceZ);
    return true;
}

uint32_t entryOf(int32_t layerIndex, size_t n)
{
    // the layer index widened as a signed value, then divided unsigned
    const auto wide = static_cast<uint64_t>(static_cast<int64_t>(layerIndex));
    // Layer 7 with 3 entries gives entry 1. A layer index of -1 becomes 2^64 - 1 and gives entry
    // 0, where a signed remainder would be -1. n must not be 0; the callers test for an empty
    // list.
    return static_cast<uint32_t>(wide % n);
}

} // namespace

// ---- the walk ----

void statsWithScheduling(SliceGCodes& g, int32_t layerIndex, TravelOrderItem* item, bool flag,
                         ToolStatePtr& lastToolState, bool& extrusionResetPending,
                         MultimaterialScheduling* schedule, bool& toolChangeRequested,
                         bool& layerChangePending)
{
    statsWithSchedulingHelper(g, layerIndex, item, flag, item, lastToolState,
                              extrusionResetPending, schedule, toolChangeRequested,
                              layerChangePending);
}

void statsWithSchedulingHelper(SliceGCodes& g, int32_t layerIndex, TravelOrderItem* root,
                               bool flag, TravelOrderItem* item, ToolStatePtr& lastToolState,
                               bool& extrusionResetPending, MultimaterialScheduling* schedule,
                               bool& toolChangeRequested, bool& layerChangePending)
{
    if (!item)
        return;
    // Only reported: the walk goes on. The name is the key of the extruder maps, so items without
    // one would share an entry.
    if (item->name.empty())
        SLOG_ERROR(GCode) << "statsWithSchedulingHelper" << " : PROBABLE BUG HERE !!! ";
    switch (item->node.type) {
    case kInset:
        statsWithScheduling_Perimeters_p(g, root, item, item->node.extruders.perimetersExtruder,
                                         lastToolState, extrusionResetPending);
        break;
    case kInfill:
        statsWithScheduling_Infill(g, root, item, lastToolState, layerIndex,
                                   extrusionResetPending);
        break;
    case kMerge:
        statsWithScheduling_MergePaths(g, root, item, lastToolState, layerIndex,
                                       extrusionResetPending);
        break;
    case kLayer:
        statsWithScheduling_SequentialLayer(g, layerIndex, root, flag, item, lastToolState,
                                            extrusionResetPending, schedule, toolChangeRequested,
                                            layerChangePending);
        break;
    case kIsland:
        statsWithScheduling_SequentialIsland(g, root, item, lastToolState, extrusionResetPending);
        break;
    default:
        break;
    }
}

void statsWithScheduling_SequentialLayer(SliceGCodes& g, int32_t layerIndex,
                                         TravelOrderItem* root, bool flag, TravelOrderItem* item,
                                         ToolStatePtr& lastToolState, bool& extrusionResetPending,
                                         MultimaterialScheduling* schedule,
                                         bool& toolChangeRequested, bool& layerChangePending)
{
    // a dry run has no rounds: every child is walked, whatever its tool
    for (TravelOrderItem* child : item->children)
        statsWithSchedulingHelper(g, layerIndex, root, flag, child, lastToolState,
                                  extrusionResetPending, schedule, toolChangeRequested,
                                  layerChangePending);
}

void statsWithScheduling_Perimeters_p(SliceGCodes& g, TravelOrderItem* root, TravelOrderItem* item,
                                      ExtruderList* list, ToolStatePtr& lastToolState,
                                      bool& extrusionResetPending)
{
    TravelOrderNode& node = item->node;
    // Recorded before the test for tours, so an item with nothing to print still has its entry; a
    // missing list is stored as an empty one.
    recordPerimeterExtruders(g, item->name, list ? *list : std::vector<GCodeExtruder*>());
    if (!node.insetTours)
        return;
    TourList& sets = *node.insetTours;
    for (size_t i = 0; i < sets.size(); ++i) {
        TravelTSP& p = sets[i];
        // the level's tool and wipe record, as the writer prints the tour
        const size_t level = p.insetLevel;
        // Extruder and wipe record are looked up by the tour's level, not by its place in the
        // list: tours of levels 1, 0, 1 take entries 1, 0 and 1. A level without an extruder is
        // skipped together with its towers.
        GCodeExtruder* x = list && level < list->size() ? (*list)[level] : nullptr;
        if (!x) {
            SLOG_WARNING(GCode) << "statsWithScheduling_Perimeters_p" << " : No extruder for level "
                                << level;
            continue;
        }
        TravelOrderPath* w = node.insetPaths && level < node.insetPaths->size()
                                 ? &(*node.insetPaths)[level]
                                 : nullptr;
        resetExtruderForLayer(g, &p, extrusionResetPending);
        // Towers go first, as they are printed ahead of the tour. They can change lastToolState,
        // so the synchronisation below must come after them. A tour too short to walk still gets
        // its towers.
        statsWithScheduling_ForcedWipeTowers(g, root, item, lastToolState, extrusionResetPending,
                                             w);
        statsWithScheduling_WipeTower(g, root, item, lastToolState, extrusionResetPending, w);
        if (p.order.size() < 2)
            continue;
        bool same = false;
        SliceGCodes::syncExtruderWithCurrentTool(lastToolState.get(), *x, same, item->name);
        WalkRule rule;
        rule.conf = &node.travelConf;
        walk(g, p, *x, rule, lastToolState, extrusionResetPending);
    }
}

void statsWithScheduling_Perimeters(SliceGCodes& g, TravelOrderItem* root, TravelOrderItem* item,
                                    ToolStatePtr& lastToolState, bool& extrusionResetPending)
{
    statsWithScheduling_Perimeters_p(g, root, item, item->node.extruders.perimetersExtruder,
                                     lastToolState, extrusionResetPending);
}

void statsWithScheduling_Infill(SliceGCodes& g, TravelOrderItem* root, TravelOrderItem* item,
                                ToolStatePtr& lastToolState, int32_t layerIndex,
                                bool& extrusionResetPending)
{
    bool found = false;
    ExtruderList* perimeters = nullptr;
    GCodeExtruder* x = nullptr;
    ExtruderList* advanced = nullptr;
    setExtruderFromItem(g, item, found, perimeters, x, advanced);
    if (!found)
        return;
    // The list wins over the single extruder and is used in turn by layer: with two entries, layer
    // 4 takes entry 0 and layer 5 entry 1.
    if (advanced) {
        // an empty list selects no extruder (it would be a division by zero)
        x = advanced->empty() ? nullptr : (*advanced)[entryOf(layerIndex, advanced->size())];
    }
    statsWithScheduling_Infill_p(g, root, item, x, lastToolState, extrusionResetPending);
}

void statsWithScheduling_Infill_p(SliceGCodes& g, TravelOrderItem* root, TravelOrderItem* item,
                                  GCodeExtruder* x, ToolStatePtr& lastToolState,
                                  bool& extrusionResetPending)
{
    if (!x) {
        SLOG_WARNING(GCode) << "statsWithScheduling_Infill_p"
                            << " : No extruder for " << item->name;
        return;
    }
    TravelOrderNode& node = item->node;
    recordInfillExtruder(g, item->name, x);
    statsWithScheduling_ForcedWipeTowers(g, root, item, lastToolState, extrusionResetPending,
                                         node.infillPath);
    statsWithScheduling_WipeTower(g, root, item, lastToolState, extrusionResetPending,
                                  node.infillPath);
    TravelTSP* p = node.infillTour.get();
    if (!p || p->order.size() < 2)
        return;
    resetExtruderForLayer(g, p, extrusionResetPending);
    bool same = false;
    SliceGCodes::syncExtruderWithCurrentTool(lastToolState.get(), *x, same, item->name);
    WalkRule rule;
    rule.conf = &node.travelConf;
    walk(g, *p, *x, rule, lastToolState, extrusionResetPending);
}

void statsWithScheduling_MergePaths(SliceGCodes& g, TravelOrderItem* root, TravelOrderItem* item,
                                    ToolStatePtr& lastToolState, int32_t layerIndex,
                                    bool& extrusionResetPending)
{
    ExtruderSelection& s = item->node.extruders;
    if (item->node.subtype == 1) {
        if (s.perimetersExtruder)
            for (GCodeExtruder* e : *s.perimetersExtruder)
                computeExtrusionFactors(e);
        statsWithScheduling_Perimeters_p(g, root, item, s.perimetersExtruder, lastToolState,
                                         extrusionResetPending);
    } else if (item->node.subtype == 2) {
        GCodeExtruder* x = nullptr;
        // An empty list does not fall back to the single infill extruder: x stays null, and
        // statsWithScheduling_Infill_p warns and leaves.
        if (s.advancedInfillExtruder) {
            if (!s.advancedInfillExtruder->empty())
                x = (*s.advancedInfillExtruder)[entryOf(layerIndex,
                                                        s.advancedInfillExtruder->size())];
        } else {
            x = s.infillExtruder;
        }
        // the extrusion set-up never reaches a merged advanced list: prepare it here too
        computeExtrusionFactors(x);
        statsWithScheduling_Infill_p(g, root, item, x, lastToolState, extrusionResetPending);
    }
}

void statsWithScheduling_SequentialIsland(SliceGCodes& g, TravelOrderItem* root,
                                          TravelOrderItem* item, ToolStatePtr& lastToolState,
                                          bool& extrusionResetPending)
{
    TravelOrderNode& node = item->node;
    const size_t islands = node.islandTours.size();
    if (islands == 0)
        return;
    const std::vector<ExtruderSelection>* row =
        node.islandExtruders && !node.islandExtruders->empty() ? &node.islandExtruders->front()
                                                               : nullptr;
    for (size_t i = 0; i < islands && i < node.islandOrder.size(); ++i) {
        const uint32_t island = node.islandOrder[i];
        if (island >= islands)
            continue;
        std::vector<TourList>& parts = node.islandTours[island];
        bool firstTravel = true;
        for (size_t j = 0; j < parts.size() && j < item->children.size(); ++j) {
            TravelOrderItem* C = item->children[j];
            ExtruderSelection* sel =
                row && j < row->size() ? const_cast<ExtruderSelection*>(&(*row)[j]) : nullptr;
            std::vector<TravelOrderPath>* records =
                island < node.islandGroups.size() && j < node.islandGroups[island].size()
                    ? &node.islandGroups[island][j]
                    : nullptr;
            if (records && !records->empty()) {
                // All towers of a part come before its first path set. An inset walks every
                // record, an infill only the first, and other kinds none.
                const size_t n = C->node.type == kInset ? records->size()
                                 : C->node.type == kInfill ? 1
                                                           : 0;
                for (size_t r = 0; r < n; ++r) {
                    statsWithScheduling_ForcedWipeTowers(g, root, C, lastToolState,
                                                         extrusionResetPending, &(*records)[r]);
                    statsWithScheduling_WipeTower(g, root, C, lastToolState,
                                                  extrusionResetPending, &(*records)[r]);
                }
            }
            TourList& sets = parts[j];
            for (size_t k = 0; k < sets.size(); ++k) {
                if (C->node.type != kInset && C->node.type != kInfill) {
                    SLOG_ERROR(GCode) << "statsWithScheduling_SequentialIsland"
                                      << " Error: no such kind of path ";
                    continue;
                }
                const bool inset = C->node.type == kInset;
                // Inset path sets pick their extruder by level, infill path sets by their place in
                // the list.
                GCodeExtruder* x = pathSetExtruder(sel, inset, inset ? sets[k].insetLevel : k);
                if (!x) {
                    SLOG_WARNING(GCode) << "statsWithScheduling_SequentialIsland"
                                        << " : No extruder for part " << j << " path set " << k;
                    continue;
                }
                // All path sets of a child use the key C->name. Without keepExtruderMaps an infill
                // child ends up with the extruder of its last set; with it, the first one recorded
                // stays.
                if (C->node.type == kInset)
                    recordPerimeterExtruders(g, C->name, *sel->perimetersExtruder);
                else
                    recordInfillExtruder(g, C->name, x);
                computeExtrusionFactors(x);
                TravelTSP& p = sets[k];
                if (p.order.size() < 2)
                    continue;
                bool same = false;
                SliceGCodes::syncExtruderWithCurrentTool(lastToolState.get(), *x, same, C->name);
                WalkRule rule;
                rule.rule = Rule::Island;
                rule.conf = &C->node.travelConf;
                rule.firstTravel = &firstTravel;
                walk(g, p, *x, rule, lastToolState, extrusionResetPending);
            }
        }
    }
}

void statsWithScheduling_ForcedWipeTowers(SliceGCodes& g, TravelOrderItem*, TravelOrderItem* item,
                                          ToolStatePtr& lastToolState, bool& extrusionResetPending,
                                          TravelOrderPath* w)
{
    if (!item || !w || w->forcedWipeTowers.empty())
        return;
    for (size_t t = 0; t < w->forcedWipeTowers.size(); ++t) {
        // Several tours of one level share the record `w`; the done bit keeps the second from
        // walking the tower again.
        if (testBit(w->forcedWipeTowersDone, t))
            continue;
        // The keys name item, path set and tower: path set 0 of the second tower of item A is
        // stored as ForcedWipeTower_A_0_1. The bit is set only for a tower that had path sets.
        if (walkTower(g, item, w->forcedWipeTowers[t].get(), "statsWithScheduling_ForcedWipeTowers",
                      "ForcedWipeTower_", "_" + std::to_string(t), lastToolState,
                      extrusionResetPending))
            setBit(w->forcedWipeTowersDone, t);
    }
}

void statsWithScheduling_WipeTower(SliceGCodes& g, TravelOrderItem*, TravelOrderItem* item,
                                   ToolStatePtr& lastToolState, bool& extrusionResetPending,
                                   TravelOrderPath* w)
{
    if (!item || !w || !w->wipeTower)
        return;
    // No done bit is kept for this tower; a repeated call relies on the height check in walkTower.
    walkTower(g, item, w->wipeTower, "statsWithScheduling_WipeTower", "WipeTower_", "",
              lastToolState, extrusionResetPending);
}

// ---- the segment twins ----

void statsMoveFromTo(SliceGCodes& g, const IntPoint& from, const IntPoint& to, GCodeExtruder& x,
                     bool retract, TravelTSP& p, size_t s, bool force)
{
    g.ensureCurrentTool(&x);
    g.state.feedRate = static_cast<int32_t>(x.moveSpeed);
    const TravelConf* conf = confOf(p);
    const ClipperLib::Path* route = nullptr;
    if (p.combedTravels && s < p.combedTravels->size())
        route = (*p.combedTravels)[s].get();
    bool retracted = false;
    // A travel along a stored route is handled apart and leaves `retracted` false, so its end
    // position below stays the target of the travel.
    if (conf && conf->avoidCrossingPerimeters && route && !route->empty()) {
        statsAvoidCrossingPerimetersMove(g, x, p, s);
    } else {
        const double d = lengthMm(from, to);
        if (!g.noStatistics)
            x.moveXYDistance += d;
        g.naiveTimeEstimator.moveFromTo(from, to, x);
        g.marlinTimeEstimator.moveFromTo(from, to, x);
        retracted = statsRetractIfDue(g, x, retract, d, p, s, from, force);
    }
    g.state.x = to.X;
    g.state.y = to.Y;
    // as the writer does: a travel that retracted ends where its de-retraction wipe starts
    const TravelConf* c = confOf(p);
    // statsWipeDeRetraction goes along the wipe from its last point to its first, so the nozzle is
    // put at the last point here. If the position were left at the target, the start check there
    // could drop the wipe and the filament would be given back in place.
    if (retracted && c && c->enableWipeBeforeDeRetraction && p.wipeBeforeDeRetraction &&
        s < p.wipeBeforeDeRetraction->size() && (*p.wipeBeforeDeRetraction)[s] &&
        !(*p.wipeBeforeDeRetraction)[s]->points.empty()) {
        g.state.x = (*p.wipeBeforeDeRetraction)[s]->points.back().X;
        g.state.y = (*p.wipeBeforeDeRetraction)[s]->points.back().Y;
    }
}

void statsAvoidCrossingPerimetersMove(SliceGCodes& g, GCodeExtruder& x, TravelTSP& p, size_t s)
{
    g.state.feedRate = static_cast<int32_t>(x.avoidCrossingPerimetersMoveSpeed);
    const ClipperLib::Path* route = nullptr;
    if (p.combedTravels && s < p.combedTravels->size())
        route = (*p.combedTravels)[s].get();
    double sum = 0.0;
    if (retractionOf(p, s) && route && route->size() >= 2) {
        // Speeds are kept per minute and the estimators take them per second here: 7200 becomes
        // 120.
        const double speed = static_cast<double>(x.avoidCrossingPerimetersMoveSpeed) / 60.0;
        for (size_t i = 1; i < route->size(); ++i) {
            const IntPoint& a = (*route)[i - 1];
            const IntPoint& b = (*route)[i];
            g.naiveTimeEstimator.moveFromTo(a, b, speed);
            g.marlinTimeEstimator.moveFromTo(a, b, speed);
            sum += lengthMm(a, b);
        }
    }
    if (!g.noStatistics) {
        x.moveXYDistance += sum;
        x.avoidCrossingPerimetersXYDistance += sum;
    }
}

void statsRetract(SliceGCodes& g, GCodeExtruder& x, bool retract, double d, TravelTSP& p, size_t s,
                  const IntPoint& start, bool force)
{
    statsRetractIfDue(g, x, retract, d, p, s, start, force);
}

// Runs a retraction as wipe, lift, pull back, wipe, and returns whether it happened.
// statsMoveFromTo needs the answer to place the nozzle for the later de-retraction wipe. `force`
// skips only the test of retractionDue; a disabled retraction or a travel not meant to retract
// still returns false.
bool statsRetractIfDue(SliceGCodes& g, GCodeExtruder& x, bool retract, double d, TravelTSP& p,
                       size_t s, const IntPoint& start, bool force)
{
    GCodeExtruderRetraction& r = x.retraction;
    if (!r.enabled || !retract)
        return false;
    if (!force && !retractionDue(x, d, p)) {
        // The mark is withdrawn from the tour, so that the wipes of this step are not used later
        // for a retraction that did not take place.
        setRetraction(p, s, false);
        return false;
    }
    statsWipe(g, p, p.wipeBeforeRetraction.get(), s, x, start);
    // Millimetres to microns: a lift of 0.4 raises z by 400. lowerLift tests the same two
    // conditions, so a lift that is not made here is not taken back there.
    if (r.liftZ > 0.0 && !x.useFirmwareRetraction) {
        g.state.z = nearestMicron(static_cast<double>(g.state.z) + 1000.0 * r.liftZ);
        if (!g.noStatistics)
            x.moveZDistance += r.liftZ;
        g.state.feedRate = static_cast<int32_t>(x.zMoveSpeed);
        g.naiveTimeEstimator.liftZ(r.liftZ, x);
        g.marlinTimeEstimator.liftZ(r.liftZ, x);
    }
    g.state.feedRate = static_cast<int32_t>(r.retractionSpeed);
    // With firmware retraction the E axis stays where it is, while the filament and its time are
    // still counted below.
    if (!x.useFirmwareRetraction)
        addToolE(g, -r.retractionDistance);
    if (!g.noStatistics)
        r.totalRetraction += r.retractionDistance;
    g.naiveTimeEstimator.retract(r.retractionDistance, x);
    g.marlinTimeEstimator.retract(r.retractionDistance, x);
    x.lastContinuousExtrusionDistance = 0.0;
    g.state.retracted = true;
    statsWipe(g, p, p.wipeAfterRetraction.get(), s, x, start);
    return true;
}

void statsWipe(SliceGCodes& g, TravelTSP& p, const WipeList* wipes, size_t s, GCodeExtruder& x,
               const IntPoint& start)
{
    if (!wipes || !retractionOf(p, s) || s >= wipes->size() || !(*wipes)[s])
        return;
    const WipeRecord& w = *(*wipes)[s];
    g.state.feedRate = static_cast<int32_t>(x.writeSpeed);
    if (w.repetition == 0)
        return;
    // a wipe extrudes nothing: it is timed as a move at the print speed
    const double speed = static_cast<double>(x.writeSpeed) / 60.0;
    IntPoint at = start;
    auto moveTo = [&](const IntPoint& q) {
        g.naiveTimeEstimator.moveFromTo(at, q, speed);
        g.marlinTimeEstimator.moveFromTo(at, q, speed);
        if (!g.noStatistics)
            x.moveXYDistance += lengthMm(at, q);
        at = q;
    };
    for (uint32_t rep = 0; rep < w.repetition; ++rep) {
        for (const IntPoint& q : w.points)
            moveTo(q);
        // The way back starts at the last point, where the nozzle already stands, so its first
        // move has length 0. Three points, back and forth, repeated twice make 12 moves.
        if (w.backAndForth && !w.points.empty())
            for (size_t i = w.points.size(); i-- > 0;)
                moveTo(w.points[i]);
    }
}

// Counts one printed segment in steps that depend on each other: an old tool's filament is given
// back while that tool is still current, then the tool changes, then a retraction still open is
// ended, and only then is the segment or its cut counted.
void statsWriteFromTo(SliceGCodes& g, const IntPoint& a, const IntPoint& b, GCodeExtruder& x,
                      TravelTSP& p, size_t s)
{
    // a retraction of the tool in use is given back before another tool takes over, as
    // the writer does
    GCodeMachineState& st = g.state;
    if (st.retracted && st.currentTool && st.currentTool->extruder &&
        st.currentTool->extruder->tool != x.tool) {
        GCodeExtruder& old = *st.currentTool->extruder;
        // Cleared outside the test below, so that an old tool with retraction disabled does not
        // leave the flag set for the new one.
        st.retracted = false;
        if (old.retraction.enabled) {
            lowerLift(g, old, true);
            restoreInPlace(g, old);
        }
    }
    toolChangeStatistics(g, x);
    if (st.currentTool && st.currentTool->extruder != &x)
        copyTemperatureSettings(g, x);
    // Ends a retraction made by the tool that prints this segment; when another tool takes over,
    // the flag is already cleared above.
    statsWriteFromToRetract(g, p, x, s);
    bool taken = false;
    statsCutExtrusion(g, p, s, x, taken);
    if (taken)
        return;
    const double d = lengthMm(a, b);
    if (!g.noStatistics)
        x.writeXYDistance += d;
    g.naiveTimeEstimator.writeFromTo(a, b, x);
    g.marlinTimeEstimator.writeFromTo(a, b, x);
    addExtrusion(g, x, d);
    // Only long segments run at overspeed: with a distance of 20 mm a segment of 20 mm gets it and
    // one of 19 mm keeps the print speed.
    st.feedRate = static_cast<int32_t>(x.enableOverspeed && d >= x.overspeedDistance ? x.overspeed
                                                                                     : x.writeSpeed);
}

void statsWriteFromToRetract(SliceGCodes& g, TravelTSP& p, GCodeExtruder& x, size_t s)
{
    if (!g.state.retracted || !x.retraction.enabled)
        return;
    const TravelConf* conf = confOf(p);
    if (conf && conf->enableWipeBeforeDeRetraction) {
        g.state.retracted = false;
        if (s > 0) {
            // Wipe records are stored with the travel they belong to, which is the step before
            // this segment: printing step 5 uses the record of travel 4.
            statsWipeDeRetraction(g, p, x, s - 1);
            return;
        }
        // nothing to wipe along before the first segment: restored in place below
        SLOG_ERROR(GCode) << "statsWriteFromToRetract" << " : Error ";
    }
    // The lift leaves the feed rate alone, since restoreInPlace sets it right after.
    lowerLift(g, x, false);
    restoreInPlace(g, x);
}

// Gives the filament back spread over the wipe recorded for travel j: it checks that the wipe
// applies, collects the lengths of its pieces and then hands out the filament in proportion.
// Without a usable length it falls back to restoreInPlace.
void statsWipeDeRetraction(SliceGCodes& g, TravelTSP& p, GCodeExtruder& x, size_t j)
{
    // untimed, as the wipe moves below
    lowerLift(g, x, true, false);
    const WipeRecord* w = nullptr;
    if (retractionOf(p, j) && p.wipeBeforeDeRetraction && j < p.wipeBeforeDeRetraction->size())
        w = (*p.wipeBeforeDeRetraction)[j].get();
    // away from the wipe's start its travel did not retract: nothing to wipe along
    if (w && !atDeRetractionWipeStart(g.state.x, g.state.y, *w))
        w = nullptr;
    std::vector<double> lengths;
    double total = 0.0;
    if (w && !w->points.empty()) {
        const size_t n = w->points.size();
        for (uint32_t rep = 0; rep < w->repetition; ++rep) {
            IntPoint at = w->points[n - 1];
            // Starts at n - 2, as the nozzle is already at the last point. Points A, B, C give C-B
            // and B-A; back and forth adds A-A of length 0, A-B and B-C, which returns to the last
            // point for the next repetition.
            for (size_t i = n - 1; i-- > 0;) {
                lengths.push_back(lengthMm(at, w->points[i]));
                at = w->points[i];
            }
            if (w->backAndForth)
                for (size_t i = 0; i < n; ++i) {
                    lengths.push_back(lengthMm(at, w->points[i]));
                    at = w->points[i];
                }
        }
        for (double l : lengths)
            total += l;
    }
    // without a wipe to spread it over the filament is given back in place, as the firmware
    // gives it back
    if (total < 1e-6 || x.useFirmwareRetraction) {
        restoreInPlace(g, x);
        return;
    }
    g.state.feedRate = static_cast<int32_t>(x.writeSpeed);
    const double restart = x.retraction.retractionRestartDistance;
    for (double l : lengths) {
        // Each piece gets its share by length: with 2 mm to restore over 10 mm, a piece of 4 mm
        // gets 0.8 mm. The shares add up to the whole restart distance.
        addToolE(g, (l / total) * restart);
        if (!g.noStatistics)
            x.moveXYDistance += l;
    }
    if (!g.noStatistics)
        x.retraction.totalRetraction += restart;
    g.state.retracted = false;
}

// Takes over a segment that has an active cut and reports it in `taken`, so that the caller does
// not count the whole segment as well. A missing or inactive cut leaves the segment to the caller.
void statsCutExtrusion(SliceGCodes& g, TravelTSP& p, size_t s, GCodeExtruder& x, bool& taken)
{
    taken = false;
    const ExtrusionCut* cut = nullptr;
    if (p.extrusionCuts && s < p.extrusionCuts->size())
        cut = (*p.extrusionCuts)[s].get();
    if (!cut || !cut->active || s + 1 >= p.order.size())
        return;
    taken = true;
    g.state.feedRate = static_cast<int32_t>(x.writeSpeed);
    // An active cut that does not fall in this segment means nothing is extruded here, yet the
    // segment counts as taken.
    if (!cut->cutHere)
        return;
    // Only the part up to the cut extrudes: a segment of 10 mm cut after 7 mm adds 7 mm.
    const double d = lengthMm(p.points[static_cast<size_t>(p.order[s])], cut->cutPoint);
    if (!g.noStatistics)
        x.writeXYDistance += d;
    addExtrusion(g, x, d);
}
