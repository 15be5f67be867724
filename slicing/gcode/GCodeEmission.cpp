/*
 * Turns a slice's tree of travel-order items into G-code text. appendGenerated picks a handler by
 * node type: layers recurse into their children, perimeters and infills go through pathSet, and
 * sequential islands run a similar loop of their own. Ahead of a path set come its wipe towers,
 * then the tool, the pending layer change and the moves. The EmissionContext carries the last tool
 * and the pending flags from item to item, so items must be walked in print order. With an active
 * schedule, a path set that needs a further tool is queued in schedule->pending, and done marks
 * let a later pass skip what is already written.
 */
#include "slicing/gcode/GCodeEmission.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "geometry/Log.h"
#include "slicing/SliceLayer.h"
#include "slicing/gcode/GCodeFormat.h"
#include "slicing/travel/TravelOrderItem.h"
#include "slicing/gcode/ExtruderSetup.h"
#include "slicing/gcode/FirstLayerOverrides.h"
#include "slicing/gcode/GCodeMoves.h"
#include "slicing/gcode/GCodePrimitives.h"
#include "slicing/gcode/MultimaterialScheduling.h"
#include "slicing/travel/ExtruderSelection.h"
#include "slicing/travel/TravelConf.h"
#include "slicing/travel/TravelOrderPath.h"
#include "slicing/travel/TravelTSP.h"
#include "slicing/travel/WipeTowerItem.h"

namespace {

// Unscoped, so that the values serve directly as case labels and comparisons for node.type.
enum ItemType : uint32_t { kInset = 1, kInfill = 2, kMerge = 3, kLayer = 4, kIsland = 5 };

bool active(const EmissionContext& c) { return c.schedule && c.schedule->active; }

// Every one of the first `n` bits set (bits beyond the set's size count as clear).
bool allSet(const TravelBits& bits, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (!testBit(bits, i)) return false;
    // With n at 0 the loop never runs, so an empty list of path sets counts as finished.
    return true;
}

void setRetraction(TravelTSP& p, size_t s, bool value) {
    // The record is created on the first write with one bit per point of the order, and grown when
    // a step lies past its end, so the set call below always has a bit to write to.
    if (!p.retractions) p.retractions = std::make_unique<TravelBits>(p.order.size());
    if (p.retractions->size() <= s) p.retractions->resize(s + 1);
    p.retractions->set(s, value);
}

// The move to the layer's height before the first segment of the slice: the helicoidal
// change where the path set's settings ask for it, else the plain Z move. Written with
// the offsets of `x`, the tool that prints next, as its lifts and moves are.
std::string layerChange(EmissionContext& c, TravelTSP* p, GCodeExtruder& x) {
    // The flag drops before the text is made, so only the first path set or tower with a step
    // writes the change; later calls return an empty string. Without a slice there is no height to
    // go to, and the flag stays raised.
    if (!c.layerChangePending || !c.slice) return std::string();
    c.layerChangePending = false;
    SliceGCodes& g = c.gcodes;
    const double z = c.slice->accZHeight;
    // Towers pass a null path set and therefore always get the plain Z move.
    if (p && p->travelConf && p->travelConf->hasHelicoidalLayerChange)
        return ";Helicoidal Layer Change \n" + helicoidalLayerChange(g, *p, z, x) +
               ";End Helicoidal Layer Change \n";
    return moveAbsoluteZ(g, z, x);
}

std::string extrusionReset(EmissionContext& c, size_t m) {
    SliceGCodes& g = c.gcodes;
    // A set with fewer than two points makes no move, so the reset waits for one that does. The
    // flag is not cleared here: the set's first travel clears it and uses it to decide on a
    // retraction.
    if (m < 2 || !g.resetExtruderLayer || !c.extrusionResetPending) return std::string();
    if (g.state.currentTool) {
        // The tool's E is banked before it restarts, to match the G92 E0 below: with totalE at 100
        // and E at 12.5, they become 112.5 and 0.
        g.state.currentTool->totalE += g.state.currentTool->E;
        g.state.currentTool->E = 0.0;
    }
    return "G92 E0\n";
}

// Defers the path set when the pass already serves another tool; claims the tool when
// none is claimed yet. Returns true on a deferral.
bool deferred(EmissionContext& c, TravelOrderItem* item, const GCodeExtruder& x, uint32_t index,
              bool withIndex) {
    // A path set for the tool already in use passes without claiming anything. Say the last tool
    // is A: the first set for B claims B as roundTool and is written. A later set for A is then a
    // change again, finds roundTool taken and is queued for another pass.
    if (!active(c) || !SliceGCodes::isToolChange(c.lastToolState.get(), x)) return false;
    if (!c.schedule->roundTool.empty()) {
        c.toolChangeRequested = true;
        ScheduledPath entry;
        entry.item = item;
        // Towers call without an index; their entry holds 0 until `towers` puts in the index of
        // the path set behind the tower.
        entry.pathIndex = withIndex ? index : 0;
        c.schedule->pending.push_back(entry);
        return true;
    }
    c.schedule->roundTool = x.tool;
    return false;
}

// ---- wipe towers ----

// Writes the collected path sets of one tower. Returns false on a deferral; `written`
// counts the path sets written (all of them when the tower stands there already).
bool writeTower(EmissionContext& c, TravelOrderItem* item, WipeTowerItem* tower, bool forced,
                GCodeExtruder* pathExtruder, std::string& text, size_t& written) {
    SliceGCodes& g = c.gcodes;
    const char* tag = forced ? "generateWithScheduling_ForcedWipeTowers"
                             : "private_generateWithScheduling_WipeTower";
    const std::vector<TowerPath> sets = towerPaths(tower);
    // Whole microns make the height comparable as an exact integer: 0.3 mm becomes 300. The 0 used
    // without a slice is neither looked up nor recorded, since both uses test c.slice.
    const int64_t z = c.slice ? nearestMicron(c.slice->accZHeight * 1000.0) : 0;
    if (c.slice && towerStandsAt(g.printedTowers, sets, z)) {
        // Counting all sets as written lets the forced-tower caller mark this tower done although
        // no text was added.
        written = sets.size();
        return true;
    }
    for (size_t k = 0; k < sets.size(); ++k) {
        TravelTSP& T = *sets[k].paths;
        if (!T.extruderSelection) {
            SLOG_ERROR(GCode) << tag << " Error ! ";
            continue;
        }
        GCodeExtruder* x = towerExtruder(sets[k]);
        // the tower's records carry the regular temperature, shared by every layer: on a
        // first layer the tower prints at the first layer's, as the part does
        struct FirstLayerHeat {
            // The destructor puts the regular temperature back on every way out of the loop body,
            // including each `continue` and the return on a deferral. It keeps its own pointer to
            // the tower's record, because the outer `x` may be replaced by the path's extruder
            // further down.
            GCodeExtruder* x = nullptr;
            double regular = 0.0;
            ~FirstLayerHeat() { if (x) x->temperature = regular; }
        } heat;
        // A first-layer temperature of zero or less leaves the record alone. With 210 in the
        // record and 215 for the first layer, the set is written at 215 and the record reads 210
        // again afterwards.
        if (x && g.firstLayerExtruderTemperature > 0.0) {
            heat.x = x;
            heat.regular = x->temperature;
            x->temperature = g.firstLayerExtruderTemperature;
        }
        // Both calls accept null, so they can run before the null test below. The dialect goes
        // first because it decides which factor formula applies.
        useDialectRetraction(g, x);
        computeExtrusionFactors(x);
        // Here the tower borrows the extruder of the path set behind it. It skips the deferral
        // test and the tool sync, so it claims no tool for the pass.
        if (forced && tower->reuseCurrentTool && pathExtruder) {
            x = pathExtruder;
        } else {
            if (!x) {
                SLOG_ERROR(GCode) << tag << " Error ! ";
                continue;
            }
            // Leaving here also skips towerPrintedTo, so a deferred tower is not recorded as
            // standing at this height.
            if (deferred(c, item, *x, 0, false)) return false;
            bool same = false;
            SliceGCodes::syncExtruderWithCurrentTool(c.lastToolState.get(), *x, same, item->name);
            if (g.verbose) text += x->descriptionComment();
        }
        const std::string key = std::string(forced ? "ForcedWipeTower_" : "WipeTower_") +
                                item->name + "_" + std::to_string(k);
        // The prefix and set number, as in "WipeTower_Infills_0", keep tower entries apart from
        // those stored under the plain item name.
        if (!g.keepExtruderMaps) g.infillExtruders[key] = x;
        if (g.verbose)
            text += forced ? ";Start ForcedWipeTower Component\n" : ";Start WipeTower Component\n";
        const size_t m = T.order.size();
        bool settled = false;
        // Step s joins points s and s + 1 of the order, so five points give four steps. The test
        // adds to s rather than subtracting from m, which is unsigned and would wrap at 0.
        for (size_t s = 0; s + 1 < m; ++s) {
            if (s == 0) text += layerChange(c, nullptr, *x);
            const ClipperLib::IntPoint& a = T.points[static_cast<size_t>(T.order[s])];
            const ClipperLib::IntPoint& b = T.points[static_cast<size_t>(T.order[s + 1])];
            // Clears whatever the step's record held; below, only step 0 of set 0 can raise it
            // again.
            setRetraction(T, s, false);
            if (testBit(T.stepKinds, s)) {
                appendExtrudingMove(text, g, a, b, *x, T, s, settled);
            } else {
                // only the tower's first travel retracts, however little was extruded
                // before it: the way to the tower crosses the air
                const bool retract = k == 0 && s == 0;
                if (retract) setRetraction(T, s, true);
                // The retraction is forced only if the filament is not already pulled back and the
                // travel reaches the extruder's minimum: with a minimum of 2 mm, a travel of 1.5
                // mm is not forced.
                const bool force = retract && !g.state.retracted &&
                                   lengthMm(a, b) >= x->retraction.minimumTravelDistance;
                appendTravel(text, g, a, b, *x, retract, T, s, force);
            }
        }
        if (m >= 2) c.lastToolState = g.state.currentTool;
        if (g.verbose)
            text += forced ? ";End ForcedWipeTower Component\n" : ";End WipeTower Component\n";
        ++written;
    }
    // Recorded once, after the last set, so the sets of one tower do not block each other through
    // the check at the top.
    if (c.slice) towerPrintedTo(g.printedTowers, sets, z);
    return true;
}

// The walk's operations below append to `text`; the public forms return their own text.
void appendForcedWipeTowers(EmissionContext& c, TravelOrderItem* item, TravelOrderPath* w,
                            GCodeExtruder* pathExtruder, std::string& text) {
    if (!item || !w || w->forcedWipeTowers.empty()) return;
    for (size_t t = 0; t < w->forcedWipeTowers.size(); ++t) {
        if (testBit(w->forcedWipeTowersDone, t)) continue;
        WipeTowerItem* tower = w->forcedWipeTowers[t].get();
        if (towerPaths(tower).empty()) continue;
        size_t written = 0;
        // On a deferral the remaining towers wait too. Bits set for earlier towers stay, so a
        // later pass resumes with the first tower not yet done.
        if (!writeTower(c, item, tower, true, pathExtruder, text, written)) return;
        // A tower whose sets were all skipped for lack of an extruder selection or extruder has
        // written nothing and stays unmarked.
        if (written > 0) setBit(w->forcedWipeTowersDone, t);
    }
}

void appendWipeTower(EmissionContext& c, TravelOrderItem* item, TravelOrderPath* w,
                     std::string& text) {
    if (!item || !w || !w->wipeTower || towerPaths(w->wipeTower).empty()) return;
    size_t written = 0;
    // The result can be dropped: a deferral shows as a new entry in schedule->pending, which
    // `towers` looks for. This tower has no done bit; the record of printed heights keeps it from
    // being written twice.
    writeTower(c, item, w->wipeTower, false, nullptr, text, written);
}

// Both towers in front of a path set; true when a tower deferred (the caller stops).
bool towers(EmissionContext& c, TravelOrderItem* item, TravelOrderPath* w, GCodeExtruder* x,
            uint32_t index, std::string& text) {
    // Without an active schedule `deferred` returns false at once, so there is no queue to watch.
    if (!active(c)) {
        appendForcedWipeTowers(c, item, w, x, text);
        appendWipeTower(c, item, w, text);
        return false;
    }
    // A deferral always appends its entry; the request flag alone may have been raised
    // earlier in the pass (a previous island or instance).
    std::vector<ScheduledPath>& pending = c.schedule->pending;
    size_t before = pending.size();
    appendForcedWipeTowers(c, item, w, x, text);
    if (pending.size() != before) {
        // The tower queued its entry with index 0; the index of the waiting path set takes its
        // place.
        pending.back().pathIndex = index;
        return true;
    }
    before = pending.size();
    appendWipeTower(c, item, w, text);
    if (pending.size() != before) {
        pending.back().pathIndex = index;
        return true;
    }
    return false;
}

// ---- regular path sets ----

enum class Kind { Inset, Infill, Advanced };

// The path-set procedure; returns false when the path set stopped its item.
bool pathSet(EmissionContext& c, TravelOrderItem* item, TravelTSP* p, GCodeExtruder* x,
             TravelOrderPath* w, uint32_t index, Kind kind, uint32_t entryIndex, bool done,
             const std::function<void()>& markDone, std::string& text) {
    SliceGCodes& g = c.gcodes;
    // Returning true lets the caller go on to its next set; false is kept for a deferral, which
    // ends the item for this pass.
    if (active(c) && done) return true;
    const size_t m = p ? p->order.size() : 0;
    // The reset comes before the towers, so that a tower in front of the path set already counts
    // its E from zero.
    text += extrusionReset(c, m);
    if (towers(c, item, w, x, index, text)) return false;
    if (m >= 2) {
        if (g.verbose) {
            if (kind == Kind::Inset)
                text += ";Start Perimeters : " + std::to_string(index) + "\n";
            else if (kind == Kind::Infill)
                text += ";Start Infills\n";
            else
                text += ";Start Advanced Infills [" + std::to_string(entryIndex) + "]\n";
        }
        // Tested after the towers, since a tower may have claimed the pass or changed the last
        // tool. The start comment is already in the text by now, so verbose output of a deferred
        // set shows a start line without an end line.
        if (deferred(c, item, *x, index, true)) return false;
        bool same = false;
        SliceGCodes::syncExtruderWithCurrentTool(c.lastToolState.get(), *x, same, item->name);
        if (g.verbose) {
            text += x->descriptionComment();
            if (kind == Kind::Infill) text += "\n";
        }
        // Empty when a tower in front has already made the layer change.
        text += layerChange(c, p, *x);
        bool settled = false;
        // Without a tower on the way, the tool is changed where the tool before stopped,
        // before the travel: the change's retraction and prime there, not on the path set,
        // and the head travels to it retracted.
        const bool changedHere = !testBit(p->stepKinds, 0) && changesTool(g, *x);
        // Reached only when step 0 is a travel, that is, when its bit in stepKinds is clear; a set
        // that begins by extruding gets no change at this point.
        if (changedHere) appendToolChangeHere(text, g, *x);
        for (size_t s = 0; s + 1 < m; ++s) {
            const ClipperLib::IntPoint& a = p->points[static_cast<size_t>(p->order[s])];
            const ClipperLib::IntPoint& b = p->points[static_cast<size_t>(p->order[s + 1])];
            if (testBit(p->stepKinds, s)) {
                appendExtrudingMove(text, g, a, b, *x, *p, s, settled);
                continue;
            }
            bool retract = retractionOf(*p, s);
            bool force = false;
            // A first travel shorter than the minimum keeps its planned retraction. With a minimum
            // of 2 mm, a travel of 5 mm is forced and also noted in the record, so that record and
            // text agree.
            if (changedHere && s == 0 && lengthMm(a, b) >= x->retraction.minimumTravelDistance) {
                setRetraction(*p, s, true);
                retract = force = true;
            }
            // Only a travel uses up the flag. A set made purely of extruding steps leaves it
            // raised for the next set.
            if (c.extrusionResetPending) {
                c.extrusionResetPending = false;
                if (item->node.travelConf.retractBetweenLayers) {
                    setRetraction(*p, s, true);
                    retract = force = true;
                }
            }
            appendTravel(text, g, a, b, *x, retract, *p, s, force);
        }
        c.lastToolState = g.state.currentTool;
    }
    if (g.verbose && m >= 1) {
        if (kind == Kind::Inset)
            text += ";End Perimeters : " + std::to_string(index) + "\n";
        else
            text += ";End Infills\n";
    }
    // Sets without a move are marked as well; otherwise allSet could never report such an item as
    // finished.
    if (active(c)) markDone();
    return true;
}

void appendPerimeters(EmissionContext& c, TravelOrderItem* item, ExtruderList* list,
                      std::string& text) {
    if (!list || list->empty()) return;
    SliceGCodes& g = c.gcodes;
    TravelOrderNode& node = item->node;
    if (!g.keepExtruderMaps) g.perimeterExtruders[item->name] = *list;
    if (!node.insetTours) return;
    TourList& sets = *node.insetTours;
    const size_t n = sets.size();
    // An item finished in an earlier pass leaves here, before any set is looked at.
    if (active(c) && allSet(node.pathDone, n)) return;
    for (size_t i = 0; i < n; ++i) {
        // a tour prints the level it was planned for (0 outermost), whatever order the
        // levels print in: the level's tool, as the planner chose it, and its wipe record
        const size_t level = sets[i].insetLevel;
        // Tours printed from the inside out may carry levels 2, 1, 0: the tour at i = 0 then takes
        // extruder 2 of the list and wipe record 2, while its done bit and queued index remain 0.
        GCodeExtruder* x = level < list->size() ? (*list)[level] : nullptr;
        if (!x) {
            SLOG_WARNING(GCode) << "generateWithScheduling_Perimeters_p"
                                << " : No extruder for level " << level;
            continue;
        }
        TravelOrderPath* w = nullptr;
        if (node.insetPaths && level < node.insetPaths->size()) w = &(*node.insetPaths)[level];
        const bool done = testBit(node.pathDone, i);
        // A false result ends the loop, so the levels behind a deferred one wait with it and the
        // print order holds across passes. The done bit counts tours, not levels.
        if (!pathSet(
                c, item, &sets[i], x, w, static_cast<uint32_t>(i), Kind::Inset, 0, done,
                [&node, i] { setBit(node.pathDone, i); }, text))
            break;
    }
}

void infillWith(EmissionContext& c, TravelOrderItem* item, GCodeExtruder* x, bool advanced,
                uint32_t entryIndex, std::string& text) {
    const char* tag =
        advanced ? "generateWithScheduling_AdvancedInfill_p" : "generateWithScheduling_Infill_p";
    if (!x) {
        SLOG_ERROR(GCode) << tag << " : No extruder for this... ";
        SLOG_ERROR(GCode) << tag << " : Item = " << item->name;
        return;
    }
    TravelOrderNode& node = item->node;
    // An infill has a single tour, so one flag takes the place of the bits that perimeters use.
    if (active(c) && node.done) return;
    if (!c.gcodes.keepExtruderMaps) c.gcodes.infillExtruders[item->name] = x;
    if (!node.infillTour) return;
    pathSet(
        c, item, node.infillTour.get(), x, node.infillPath, 0,
        advanced ? Kind::Advanced : Kind::Infill, entryIndex, node.done,
        [&node] { node.done = true; }, text);
}

// Picks the advanced-infill entry by turns: with 3 entries, layer 7 gives 1. A layer index of -1
// wraps to the largest 64-bit value, so 4 entries give 3. n must not be zero, which the callers
// rule out by testing for an empty list.
uint32_t entryOf(int32_t layerIndex, size_t n) {
    // the layer index widened as a signed value, then divided unsigned
    const auto wide = static_cast<uint64_t>(static_cast<int64_t>(layerIndex));
    return static_cast<uint32_t>(wide % n);
}

void appendInfill(EmissionContext& c, TravelOrderItem* item, std::string& text) {
    bool found = false;
    ExtruderList* perimeterList = nullptr;
    GCodeExtruder* x = nullptr;
    ExtruderList* advanced = nullptr;
    setExtruderFromItem(c.gcodes, item, found, perimeterList, x, advanced);
    if (!found) {
        if (c.gcodes.verbose) text += ";Empty Infill\n";
        return;
    }
    // A non-null advanced list wins over the single infill extruder. An empty one is passed on as
    // a null extruder, so infillWith logs the error and entryOf never divides by zero.
    if (advanced) {
        if (advanced->empty()) return infillWith(c, item, nullptr, true, 0, text);
        const uint32_t e = entryOf(c.layerIndex, advanced->size());
        return infillWith(c, item, (*advanced)[e], true, e, text);
    }
    infillWith(c, item, x, false, 0, text);
}

void appendMergePaths(EmissionContext& c, TravelOrderItem* item, std::string& text) {
    const bool v = c.gcodes.verbose;
    if (v) text += ";Begin of Merge\n";
    ExtruderSelection& s = item->node.extruders;
    // Subtype 1 prints as perimeters and 2 as infill, with the extruders taken straight from the
    // node rather than looked up by the item's name. The factors are computed again first, so that
    // extrusionPerMM matches the current flow and thickness; the running sums are left as they
    // are.
    if (item->node.subtype == 1) {
        if (s.perimetersExtruder) {
            for (GCodeExtruder* e : *s.perimetersExtruder) computeExtrusionFactors(e);
            appendPerimeters(c, item, s.perimetersExtruder, text);
        }
    } else if (item->node.subtype == 2) {
        if (s.advancedInfillExtruder) {
            if (s.advancedInfillExtruder->empty()) {
                infillWith(c, item, nullptr, true, 0, text);
            } else {
                const uint32_t e = entryOf(c.layerIndex, s.advancedInfillExtruder->size());
                GCodeExtruder* x = (*s.advancedInfillExtruder)[e];
                computeExtrusionFactors(x);
                infillWith(c, item, x, true, e, text);
            }
        } else {
            computeExtrusionFactors(s.infillExtruder);
            infillWith(c, item, s.infillExtruder, false, 0, text);
        }
    } else if (v) {
        text += ";Unknown type of Merge Subtype\n";
    }
    if (v) text += ";End Merge\n";
}

void appendGenerated(EmissionContext& c, TravelOrderItem* item, std::string& text);

void appendSequentialLayer(EmissionContext& c, TravelOrderItem* item, std::string& text) {
    if (c.gcodes.verbose) text += ";Begin Sequential Layer\n";
    for (TravelOrderItem* child : item->children) {
        appendGenerated(c, child, text);
        // The flag is raised by a deferral and not cleared in this walk, so one raised earlier in
        // the pass also stops this loop after its first child. The line is written even when
        // verbose is off.
        if (c.toolChangeRequested) {
            text += ";ToolChange requested, waitNextRound\n";
            break;
        }
    }
    if (c.gcodes.verbose) text += ";End Sequential Layer\n";
}

void appendSequentialIsland(EmissionContext& c, TravelOrderItem* item, std::string& text) {
    SliceGCodes& g = c.gcodes;
    TravelOrderNode& node = item->node;
    const size_t islands = node.islandTours.size();
    if (g.verbose) text += ";Begin Sequential Island (" + std::to_string(islands) + ")\n";
    // Only the front row of islandExtruders is used: every island takes its extruders from it, one
    // entry per child.
    const std::vector<ExtruderSelection>* row =
        node.islandExtruders && !node.islandExtruders->empty() ? &node.islandExtruders->front()
                                                               : nullptr;
    for (size_t i = 0; i < islands && i < node.islandOrder.size(); ++i) {
        const uint32_t I = node.islandOrder[i];
        if (I >= islands) continue;
        if (g.verbose) text += ";Begin Sequential Island[" + std::to_string(I) + "]\n";
        bool firstTravel = true;
        // Declared per island: a deferral ends this island's remaining children, but the next
        // islands are still walked, and their sets that need no further tool change can be written
        // in the same pass.
        bool stop = false;
        for (size_t j = 0; j < node.islandTours[I].size() && j < item->children.size(); ++j) {
            if (stop) break;
            TravelOrderItem* C = item->children[j];
            TourList& sets = node.islandTours[I][j];
            const size_t n = sets.size();
            auto doneBit = [&](size_t k) {
                return i < node.islandPathDone.size() && j < node.islandPathDone[i].size() &&
                       testBit(node.islandPathDone[i][j], k);
            };
            if (active(c) && i < node.islandPathDone.size() && j < node.islandPathDone[i].size() &&
                allSet(node.islandPathDone[i][j], n))
                continue;
            const ExtruderSelection* sel = row && j < row->size() ? &(*row)[j] : nullptr;
            for (size_t k = 0; k < n && !stop; ++k) {
                TravelTSP& P = sets[k];
                const size_t m = P.order.size();
                if (active(c) && doneBit(k)) continue;
                text += extrusionReset(c, m);
                // Only plain insets and infills can be printed island by island; a child of
                // another type is logged and its sets are skipped.
                if (C->node.type != kInset && C->node.type != kInfill) {
                    SLOG_ERROR(GCode) << "generateWithScheduling_SequentialIsland"
                                      << " Error: no such kind of path ";
                    continue;
                }
                const bool inset = C->node.type == kInset;
                // the perimeter level set k was toured for
                const size_t wi = inset ? P.insetLevel : k;
                // Without a matching entry in the row, `sel` is null; a set that gets no extruder
                // is left out and not marked done.
                GCodeExtruder* x = pathSetExtruder(sel, inset, wi);
                if (!x) continue;
                computeExtrusionFactors(x);
                TravelOrderPath* w = nullptr;
                if (I < node.islandGroups.size() && j < node.islandGroups[I].size() &&
                    wi < node.islandGroups[I][j].size())
                    w = &node.islandGroups[I][j][wi];
                if (towers(c, C, w, x, C->node.type == kInset ? static_cast<uint32_t>(k) : 0,
                           text)) {
                    stop = true;
                    break;
                }
                if (g.verbose)
                    text += ";Start Island Part: " + C->name + "  " + std::to_string(k) + "/" +
                            std::to_string(n) + "\n";
                if (!g.keepExtruderMaps) {
                    if (C->node.type == kInset && sel && sel->perimetersExtruder)
                        g.perimeterExtruders[C->name] = *sel->perimetersExtruder;
                    else if (C->node.type == kInfill)
                        g.infillExtruders[C->name] = x;
                }
                if (m >= 2) {
                    if (deferred(c, C, *x, static_cast<uint32_t>(j), true)) {
                        stop = true;
                        break;
                    }
                    bool same = false;
                    SliceGCodes::syncExtruderWithCurrentTool(c.lastToolState.get(), *x, same,
                                                             C->name);
                    if (g.verbose) text += x->descriptionComment();
                    text += layerChange(c, &P, *x);
                }
                bool settled = false;
                for (size_t s = 0; s + 1 < m; ++s) {
                    const ClipperLib::IntPoint& a = P.points[static_cast<size_t>(P.order[s])];
                    const ClipperLib::IntPoint& b = P.points[static_cast<size_t>(P.order[s + 1])];
                    if (testBit(P.stepKinds, s)) {
                        appendExtrudingMove(text, g, a, b, *x, P, s, settled);
                        continue;
                    }
                    bool force = false;
                    bool retract = false;
                    // The variable outlives the sets and children of the island, so just one
                    // travel per island is forced by this setting: the first one met.
                    if (C->node.travelConf.forceRetractionBetweenSeqIslands && firstTravel) {
                        setRetraction(P, s, true);
                        firstTravel = false;
                        force = true;
                    }
                    if (c.extrusionResetPending) {
                        c.extrusionResetPending = false;
                        if (C->node.travelConf.retractBetweenLayers) {
                            setRetraction(P, s, true);
                            force = true;
                        }
                    }
                    // Read after both tests above, so a retraction they have just recorded is seen
                    // here together with the planned ones.
                    retract = retractionOf(P, s);
                    appendTravel(text, g, a, b, *x, retract, P, s, force);
                }
                if (m >= 2) c.lastToolState = g.state.currentTool;
                if (active(c)) {
                    // The table grows on demand; doneBit treats a missing row or column as not
                    // done, so nothing has to size it before the first pass.
                    if (node.islandPathDone.size() <= i) node.islandPathDone.resize(i + 1);
                    if (node.islandPathDone[i].size() <= j) node.islandPathDone[i].resize(j + 1);
                    setBit(node.islandPathDone[i][j], k);
                }
                if (g.verbose && m >= 1)
                    text += ";End Island Part: " + C->name + "  " + std::to_string(k) + "/" +
                            std::to_string(n) + "\n";
            }
        }
        if (g.verbose) text += ";End Sequential Island[" + std::to_string(I) + "]\n";
    }
    if (g.verbose) text += ";End Sequential Island(" + std::to_string(islands) + ")\n";
}

void appendGenerated(EmissionContext& c, TravelOrderItem* item, std::string& text) {
    if (!item) return;
    const NumberContext numbers(item->name, c.layerIndex);
    const bool v = c.gcodes.verbose;
    if (v) text += ";Start for : " + item->name + "\n";
    // An empty name is only logged and the item is still walked, yet the name matters: it selects
    // the infill extruders and is the key of the extruder maps.
    if (item->name.empty())
        SLOG_ERROR(GCode) << "generateWithSchedulingHelper"
                          << " : PROBABLE BUG HERE !!! ";
    switch (item->node.type) {
        case kInset:
            if (v) text += ";Path Type = Inset\n";
            appendPerimeters(c, item, item->node.extruders.perimetersExtruder, text);
            break;
        case kInfill:
            if (v) text += ";Path Type = Infill\n";
            appendInfill(c, item, text);
            break;
        case kMerge:
            if (v) text += ";Path Type = Merge Paths\n";
            appendMergePaths(c, item, text);
            break;
        case kLayer:
            if (v) text += ";Path Type = Sequential Layer\n";
            appendSequentialLayer(c, item, text);
            break;
        case kIsland:
            if (v) text += ";Path Type = Sequential Island\n";
            appendSequentialIsland(c, item, text);
            break;
        default:
            if (v)
                text += ";Path Type = Unknown\n;Type = " +
                        std::to_string(static_cast<int32_t>(item->node.type)) + "\n";
            break;
    }
    if (v) text += ";End for : " + item->name + "\n";
}

}  // namespace

void appendWithSchedulingHelper(EmissionContext& c, TravelOrderItem* item, std::string& text) {
    appendGenerated(c, item, text);
}

// The text an appending step makes, as a string of its own.
template <class Step, class... Args>
std::string textOf(Step step, Args&&... args) {
    // The string goes in last, so a step used here must take its output text as the final
    // parameter.
    std::string text;
    step(std::forward<Args>(args)..., text);
    return text;
}

std::string generateWithSchedulingHelper(EmissionContext& c, TravelOrderItem* item) {
    return textOf(appendGenerated, c, item);
}

std::string generateWithScheduling_SequentialLayer(EmissionContext& c, TravelOrderItem* item) {
    return textOf(appendSequentialLayer, c, item);
}

std::string generateWithScheduling_SequentialIsland(EmissionContext& c, TravelOrderItem* item) {
    return textOf(appendSequentialIsland, c, item);
}

std::string generateWithScheduling_Perimeters_p(EmissionContext& c, TravelOrderItem* item,
                                                ExtruderList* list) {
    return textOf(appendPerimeters, c, item, list);
}

std::string generateWithScheduling_Infill(EmissionContext& c, TravelOrderItem* item) {
    return textOf(appendInfill, c, item);
}

std::string generateWithScheduling_Infill_p(EmissionContext& c, TravelOrderItem* item,
                                            GCodeExtruder* x) {
    return textOf(infillWith, c, item, x, false, uint32_t(0));
}

std::string generateWithScheduling_AdvancedInfill_p(EmissionContext& c, TravelOrderItem* item,
                                                    GCodeExtruder* x, uint32_t entryIndex) {
    return textOf(infillWith, c, item, x, true, entryIndex);
}

std::string generateWithScheduling_MergePaths(EmissionContext& c, TravelOrderItem* item) {
    return textOf(appendMergePaths, c, item);
}

std::string generateWithScheduling_ForcedWipeTowers(EmissionContext& c, TravelOrderItem* item,
                                                    TravelOrderPath* w,
                                                    GCodeExtruder* pathExtruder) {
    return textOf(appendForcedWipeTowers, c, item, w, pathExtruder);
}

std::string generateWithScheduling_WipeTower(EmissionContext& c, TravelOrderItem* item,
                                             TravelOrderPath* w) {
    return textOf(appendWipeTower, c, item, w);
}

std::string generateWithSchedulingHelper(SliceGCodes& gcodes, int32_t layerIndex,
                                         TravelOrderItem* item, ToolStatePtr& lastToolState,
                                         bool& extrusionResetPending,
                                         MultimaterialScheduling* schedule,
                                         bool& toolChangeRequested, bool& layerChangePending) {
    // The values are matched by position and have to follow the member order of EmissionContext. A
    // null item gives a null slice and an empty result, because appendGenerated returns at once.
    EmissionContext c{
        gcodes,   item ? item->slice : nullptr, lastToolState,      extrusionResetPending,
        schedule, toolChangeRequested,          layerChangePending, layerIndex};
    return generateWithSchedulingHelper(c, item);
}
