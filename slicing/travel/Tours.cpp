/*
 * Turns the closed loops and open paths of a print item into ordered tours, one TravelTSP record
 * per loop level or infill group. The item entries decide what is still to do and keep the
 * records; perimeterTour and infillTour then take forced towers, tool change, helicoidal move,
 * solving and post-steps in that order. The nozzle position runs through all of this as `end`, so
 * each step starts where the one before stopped. TravelComputation carries the shared state: last
 * tour, tool state, layer change and stop flag. When the tool schedule defers an item, the tour
 * functions return early with its done marks unset, and a later call goes on from there.
 */
#include "slicing/travel/Tours.h"

#include <algorithm>
#include <string>

#include "slicing/gcode/SliceGCodes.h"
#include "slicing/travel/TravelOrderItem.h"
#include "slicing/gcode/ExtruderSetup.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/gcode/MultimaterialScheduling.h"
#include "slicing/travel/ClosedPathWithOffset.h"
#include "slicing/travel/GroupPreparation.h"
#include "slicing/travel/HelicoidalLayerChange.h"
#include "slicing/travel/IslandSelection.h"
#include "slicing/travel/IslandTree.h"
#include "slicing/travel/PrintPhase.h"
#include "slicing/travel/ToolTracking.h"
#include "slicing/travel/TravelTSPSolver.h"
#include "slicing/travel/TravelWipes.h"
#include "slicing/travel/WipeTowerChoice.h"

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

namespace {

// The picture names hold mesh and level or phase but no layer, so these running numbers keep the
// pictures of finished tours apart. They count on over all calls.
uint32_t insetPictureCounter = 0;
uint32_t infillPictureCounter = 0;

// A tour writes the tool's name and state into the extruders it prints with: the slice
// takes its own copies of them instead of the shared ones.
void ownToured(TravelOrderItem& phase, ExtruderSelection* selection)
{
    phase.node.extruders.own();
    if (selection)
        selection->own();
}

// A debug file name part from a phase name: no path separators, no leading dots.
std::string fileNamePart(const std::string& name)
{
    std::string out;
    for (char ch : name)
        if (ch != '/' && ch != '\\')
            out += ch;
    // Dots are counted after the separators are gone, since removing those can bring dots to the
    // front: "/../a" becomes "..a" and then "a". A name of dots only gives an empty string.
    size_t dots = 0;
    while (dots < out.size() && out[dots] == '.')
        ++dots;
    return out.substr(dots);
}

// For the case where computeWipeTower raised the stop flag: the newest pending entry receives the
// level at which the item was interrupted.
void deferLastEntry(TravelComputation& c, uint32_t level)
{
    if (c.schedule && !c.schedule->pending.empty())
        c.schedule->pending.back().pathIndex = level;
}

// True also implies a non-null schedule, which is why callers dereference `c.schedule` right after
// it.
bool scheduleActive(const TravelComputation& c)
{
    return c.schedule && c.schedule->active;
}

// The tool change before a group printed with `extruder`: its tower visit, then the tool
// state. False when the tool schedule deferred the item (the stop flag is then set).
bool changeTool(TravelOrderItem& item, const IntPoint& position, IntPoint& end,
                TravelComputation& c, TravelOrderPath& group, GCodeExtruder* extruder,
                const TravelConf& conf, TravelOrderItem& phase, bool forced, uint32_t level)
{
    // The flag may already be set on entry. Only a change from false to true during the tower
    // computation counts as a deferral of this item.
    const bool stoppedBefore = *c.stop;
    computeWipeTower(item, position, end, group, extruder, c, conf, phase, forced);
    if (!stoppedBefore && *c.stop && scheduleActive(c)) {
        deferLastEntry(c, level);
        return false;
    }
    // Without an extruder the tower visit stands, but the tool state stays as it was.
    if (!extruder)
        return true;
    ToolStatePtr& state = *c.toolState;
    if (!state) {
        setCurrentTool(state, extruder);
        if (scheduleActive(c))
            c.schedule->takeToolIfUnset(extruder->tool);
    } else {
        // A state without extruder reads as an empty string, so a named tool then counts as a
        // change. With "T0" current, "T1" goes to the schedule, while "T0" or an empty string goes
        // straight to the sync below.
        const std::string current = state->extruder ? state->extruder->tool : std::string();
        if (current != extruder->tool && !extruder->tool.empty() && scheduleActive(c)) {
            // The loop ends with the first match, so `k` is not used again once the list may have
            // changed.
            for (size_t k = 0; k < c.schedule->laterEntries.size(); ++k)
                if (c.schedule->laterEntries[k].item == &item) {
                    c.schedule->eraseEntryIfKey(&item, k);
                    break;
                }
            // True here means that the item has to wait: it is queued with its level and the stop
            // flag is raised. The tool state is not touched on this way out, so the current tool
            // stays current.
            if (c.schedule->takeToolIfUnset(extruder->tool)) {
                ScheduledPath deferred;
                deferred.meshIndex = c.meshIndex;
                deferred.layerIndex = item.layerIndex;
                deferred.item = &item;
                deferred.pathIndex = level;
                c.schedule->pending.push_back(deferred);
                *c.stop = true;
                return false;
            }
        }
        // Has to run before changeCurrentTool, because it compares the extruder with the tool that
        // is still current and takes over that tool's extrusion distance.
        bool same = false;
        syncExtruderWithCurrentTool(state.get(), *extruder, same, phase.name);
    }
    changeCurrentTool(state, extruder);
    return true;
}

// Forced tower visits of the layer that nobody took yet; false when the schedule
// deferred the item.
bool forcedTowers(TravelOrderItem& item, const IntPoint& position, IntPoint& end,
                  TravelComputation& c, TravelOrderPath& group, const TravelConf& conf,
                  TravelOrderItem& phase, uint32_t level, bool& planned)
{
    // No list means nothing to visit; `planned` keeps the caller's value.
    if (!c.forcedTowers)
        return true;
    for (ForcedWipeTowerEntry& entry : *c.forcedTowers) {
        if (entry.placedItem)
            continue;
        // Claims the entry for this item, so that later groups and items skip it. The claim is
        // taken back below when the schedule defers the item; otherwise the visit would be lost on
        // resuming.
        entry.placedItem = &item;
        // A temporary extruder that is given just the entry's tool string; the extruders of the
        // phase are not involved.
        GCodeExtruder tool;
        tool.tool = entry.tool;
        const bool stoppedBefore = *c.stop;
        computeWipeTower(item, position, end, group, &tool, c, conf, phase, true);
        if (!stoppedBefore && *c.stop && scheduleActive(c)) {
            deferLastEntry(c, level);
            entry.placedItem = nullptr;
            return false;
        }
        // Reaches computeWipeTower through changeTool as its `forced` argument, so the group's own
        // visit knows that a forced one came before it.
        planned = true;
    }
    return true;
}

// Returns the point from which the tour has to start: the end of the helicoidal move, or
// `position` unchanged when there is none. Clearing the shared flag makes the first tour after a
// layer change the one that performs the move.
IntPoint helicoidalChange(TravelOrderItem& item, const IntPoint& position, TravelComputation& c,
                          const TravelConf& conf, std::unique_ptr<ClosedPathWithOffset>& move)
{
    if (!*c.layerChange || !conf.hasHelicoidalLayerChange)
        return position;
    performHelicoidalLayerChange(item, move, position, *c.lastTour, conf);
    *c.layerChange = false;
    return move ? move->endPoint(position) : position;
}

// Must come after finishTour, which reads `*c.lastTour` as the tour before this one.
void becomeLastTour(TravelComputation& c, TravelTSP& record, TravelOrderItem& phase,
                    uint32_t level)
{
    // The points include the start position, so a single point means a tour without path points.
    // Such a record does not replace the last tour; it only lends its phase and level to a last
    // tour that has no item yet.
    if (record.points.size() >= 2) {
        *c.lastTour = &record;
    } else if (*c.lastTour && !(*c.lastTour)->item) {
        (*c.lastTour)->item = &phase;
        (*c.lastTour)->insetLevel = level;
    }
}

// `viewed` (or `viewedBlock`): the group paths (or the block of points) that `points` copies,
// when they outlive the record unchanged; the record then reads them there instead of keeping
// the copy.
void fillRecord(TravelTSP& record, Path& points, const Paths* viewed, const Path* viewedBlock,
                TravelTSPSolver& solver, const IntPoint& end, bool loops, const TravelConf& conf,
                TravelOrderItem& phase, uint32_t level, ExtruderSelection* selection,
                std::unique_ptr<ClosedPathWithOffset> move, const TravelComputation& c,
                SliceLayer* slice)
{
    // the solver is done with the points
    if (viewed)
        record.points.view(*viewed, points.back());
    else if (viewedBlock)
        record.points.view(*viewedBlock, points.back());
    else
        record.points = std::move(points);
    // The order refers to points by index, in the sequence in which the caller collected them and
    // with the start position last. A view must therefore present the same sequence as the copy it
    // replaces.
    record.order = std::move(solver.order);
    record.order.shrink_to_fit(); // kept until the file is written
    record.stepKinds = solver.stepKinds;
    record.endPoint = end;
    record.closedLoops = loops;
    // The record keeps plain addresses of the settings, the phase, the extruder selection and the
    // slice, so these have to outlive it. The helicoidal move is different: the record owns it.
    record.travelConf = &conf;
    record.item = &phase;
    record.insetLevel = level;
    record.extruderSelection = selection;
    record.helicoidalMove = std::move(move);
    record.innermostContour =
        c.contourPaths ? innermostContainingPolygon(end, *c.contourPaths, c.contourBoxes) : nullptr;
    record.slice = slice;
}

// Takes the tool from the tool state, not from the group's extruder, so it has to follow
// changeTool. Without a current extruder nothing is recorded.
void recordCurrentTool(TravelOrderItem& item, const TravelComputation& c)
{
    const ToolStatePtr& state = *c.toolState;
    if (state && state->extruder)
        recordUsedTool(item, *state->extruder);
}

// Before a record is freed: out of the item's tour list, and no longer the last tour.
void forgetTour(TravelOrderItem& item, TravelComputation& c, const TravelTSP* tour)
{
    item.tours.erase(std::remove(item.tours.begin(), item.tours.end(), tour), item.tours.end());
    // The next tour's post-steps read through this pointer, so it must not keep the address of a
    // freed record.
    if (c.lastTour && *c.lastTour == tour)
        *c.lastTour = nullptr;
}

} // namespace

// The retraction flags come first because the wipes depend on them. The cut and the combing run
// even when no flags result; the wipes are then skipped.
void finishTour(TravelTSP& record, const TravelConf& conf, TravelComputation& c,
                const Paths* region)
{
    // Stands in for a null `region` and for null contour paths, so that the calls below can take
    // references.
    static const Paths none;
    Paths noPending;
    // the union made ahead holds for the island region and the pending one only
    const Paths* united = region && region == c.islandRegion ? c.pendingUnion : nullptr;
    computeRetractions(region ? *region : none, conf, record,
                       c.pendingRegion ? *c.pendingRegion : noPending, c.regionBoxes, united);
    computeCutExtrusionBeforeMove(conf, record, *c.lastTour);
    // Used when the computation brings no island cache; it then lasts for this one call.
    std::unique_ptr<IslandCache> localCache;
    combTour(c.contourPaths ? *c.contourPaths : none, c.combingLevels, conf, record,
             c.islandCache ? *c.islandCache : localCache);
    if (!record.retractions)
        return;
    if (conf.enableWipeBeforeRetraction)
        computeWipeRetractions(conf.wipeBeforeRetractionDistance, record.wipeBeforeRetraction,
                               record, *c.lastTour, nullptr);
    // Has to follow the wipe before retraction, whose result it receives; that pointer is null
    // when the wipe is switched off or gave nothing.
    if (conf.enableWipeAfterRetraction)
        computeWipeRetractions(conf.wipeAfterRetractionDistance, record.wipeAfterRetraction,
                               record, *c.lastTour, record.wipeBeforeRetraction.get());
    if (conf.enableWipeBeforeDeRetraction)
        computeWipeDeRetractions(conf.wipeBeforeDeRetractionDistance,
                                 record.wipeBeforeDeRetraction, record);
}

// Each level starts where the level before it ended. An early return leaves the bits of the
// remaining levels unset, so calling again with the same `levelDone` skips the toured levels and
// carries on with the others.
void perimeterTour(TravelOrderItem& item, const IntPoint& start, IntPoint& end,
                   TravelComputation& c, std::vector<TravelOrderPath>* levels, TourList& tours,
                   const TravelConf& conf, bool outsideToInside, bool debug,
                   TravelOrderItem& phase, ExtruderSelection* selection, TravelBits& levelDone,
                   bool viewGroups)
{
    end = start;
    if (!levels || levels->empty())
        return;
    // the levels that get a tour write their extruders: only those stop borrowing
    for (size_t level = 0; level < levels->size(); ++level)
        for (const Path& path : (*levels)[level].paths)
            if (path.size() >= 2) {
                // One path of two or more points is enough to make the level printable, hence the
                // break after the first one found.
                phase.node.extruders.ownPerimeterLevel(level);
                if (selection)
                    selection->ownPerimeterLevel(level);
                break;
            }
    SliceGCodes g;
    bool found = false;
    ExtruderList* perimeters = nullptr;
    ExtruderList* advanced = nullptr;
    GCodeExtruder* infill = nullptr;
    // Comes after the owning calls above, so that the pointers obtained here lead to the phase's
    // own extruders and not to shared ones that other slices read.
    setExtruderFromItem(g, &phase, found, perimeters, infill, advanced);
    if (levelDone.size() < levels->size())
        levelDone.resize(levels->size());
    const int count = int(levels->size());
    IntPoint position = start;
    // With three levels the order is 0, 1, 2 from outside to inside and 2, 1, 0 otherwise. `L` is
    // signed so that counting down can reach -1 and end the loop.
    for (int L = outsideToInside ? 0 : count - 1; L >= 0 && L < count;
         L += outsideToInside ? 1 : -1) {
        const uint32_t level = uint32_t(L);
        TravelOrderPath& group = (*levels)[level];
        const std::string picture =
            "output/TSP_Perimeter_" + std::to_string(c.meshIndex) + "_" + std::to_string(L) + ".svg";
        bool anyLong = false;
        // Gives the loops one common orientation. This changes the group's paths in place and has
        // to precede the copying below, because a viewing record reads these same paths while its
        // order was solved on the copy.
        for (Path& path : group.paths) {
            if (!ClipperLib::Orientation(path))
                ClipperLib::ReversePath(path);
            anyLong = anyLong || path.size() >= 2;
        }
        bool forcedPlanned = false;
        // Stands before the test of the level's bit, so open forced visits are taken even when the
        // level itself was toured in an earlier call.
        if (!forcedTowers(item, position, end, c, group, conf, phase, level, forcedPlanned))
            return;
        // a tower visit leaves the nozzle at the tower: the tour starts there, so that the
        // way back to the part is planned (and retracted) as the travel it is
        position = end;
        if (levelDone[level])
            continue;
        // A level with no path of two points prints nothing, so it changes no tool and gets no
        // tower visit of its own.
        if (!anyLong) {
            group.attachWipeTower(nullptr, false);
        } else {
            // With two perimeter extruders, level 3 gets the second one and a warning; the infill
            // extruder serves when the list offers none.
            GCodeExtruder* extruder = extruderAt(perimeters, level, infill, "perimeterTour");
            if (!changeTool(item, position, end, c, group, extruder, conf, phase, forcedPlanned,
                            level))
                return;
            // The tool change may have moved `end` to a tower, and the helicoidal move and the
            // tour have to start from there.
            position = end;
        }
        std::unique_ptr<ClosedPathWithOffset> move;
        position = helicoidalChange(item, position, c, conf, move);

        // the record keeps the points: they are made at their size
        size_t pointCount = 1, pathCount = 0, pairCount = 0;
        // Loops of 4 and 3 points give 8 points with the start position, 7 pairs and 2 loop ends.
        for (const Path& path : group.paths)
            if (!path.empty()) {
                pointCount += path.size();
                pairCount += path.size();
                ++pathCount;
            }
        // the first pass walks no tour: no pairs nor loop ends for it
        const bool walked = !item.node.firstPass;
        Path points;
        points.reserve(pointCount);
        std::vector<TourPair> pairs;
        std::vector<uint32_t> loopEnds;
        if (walked) {
            pairs.reserve(pairCount);
            loopEnds.reserve(pathCount);
        }
        for (const Path& path : group.paths) {
            if (path.empty())
                continue;
            const uint32_t b = uint32_t(points.size()), n = uint32_t(path.size());
            points.insert(points.end(), path.begin(), path.end());
            if (!walked)
                continue;
            // Pairs are the edges that the tour must print. The loops of 4 and 3 points give
            // (0,1), (1,2), (2,3) and the closing (3,0), then (4,5), (5,6) and (6,4), with loop
            // ends 3 and 6. A loop of one point gives a pair of that point with itself.
            if (n >= 2)
                for (uint32_t k = 1; k < n; ++k)
                    pairs.emplace_back(b + k - 1, b + k);
            pairs.emplace_back(b + n - 1, b);
            loopEnds.push_back(b + n - 1);
        }
        // The start position must be the last point: the solver is told to begin at index size -
        // 1, which is 7 in the example above.
        points.push_back(position);
        TravelTSPSolver solver(points);
        // nor a solver set-up: it needs the settings' checks only
        if (!walked)
            TravelTSPSolver::checkSettings(&conf);
        else
            solver.setup(points, pairs, &conf);
        solver.endPoint = position; // stays there unless the tour is walked
        if (walked)
            solver.closedLoopTour(uint32_t(points.size() - 1), loopEnds);
        if (debug)
            solver.writeTourSVG(picture, 64, 25, true, true, nullptr, nullptr, nullptr);
        end = solver.endPoint;
        position = end;

        // Appended after the last early return, so a deferred level leaves no unfinished record in
        // the list.
        tours.emplace_back();
        TravelTSP& record = tours.back();
        fillRecord(record, points, viewGroups ? &group.paths : nullptr, nullptr, solver, end,
                   true, conf, phase, level, selection, std::move(move), c, item.slice);
        if (pathCount > 0) // a group with pairs
            recordCurrentTool(item, c);
        // The first pass needs neither retractions nor wipes, as its solver walked no tour; its
        // record still takes part as a possible last tour.
        if (!item.node.firstPass) {
            finishTour(record, conf, c, c.islandRegion);
            if (debug)
                writeTravelTSPSVG(record, picture + "__inset" + std::to_string(insetPictureCounter++),
                                  64, 25, true, true, record.retractions.get(), c.islandRegion,
                                  c.pendingRegion);
        }
        item.tours.push_back(&record);
        becomeLastTour(c, record, phase, level);
        // Set last, when the record is complete and listed; from here on a resumed item passes
        // over this level.
        levelDone[level] = true;
    }
}

// Makes one record for the whole group. On an early return `done` stays false and the record
// unfilled; computeInfillItem replaces that record on the next call.
void infillTour(TravelOrderItem& item, const IntPoint& start, IntPoint& end,
                TravelComputation& c, TravelOrderPath* group, TravelTSP& record,
                const TravelConf& conf, bool debug, TravelOrderItem& phase,
                ExtruderSelection* selection, bool& done, bool viewGroup)
{
    end = start;
    if (!group || done)
        return;
    // As with the perimeters, the extruders have to be owned before setExtruderFromItem hands out
    // pointers to them.
    if (!group->empty())
        ownToured(phase, selection);
    const std::string picture = "output/TSP_Infill_" + fileNamePart(phase.name) + "_" +
                                std::to_string(c.meshIndex) + ".svg";
    // the block's two-point paths come after the others
    const Path& segments = group->segments;
    // Two points make one segment; a block of 5 points gives 2 segments and its last point is left
    // out.
    const size_t segmentCount = segments.size() / 2;
    bool anyLong = segmentCount > 0;
    for (const Path& path : group->paths)
        anyLong = anyLong || path.size() >= 2;
    SliceGCodes g;
    bool found = false;
    ExtruderList* perimeters = nullptr;
    ExtruderList* advanced = nullptr;
    GCodeExtruder* infill = nullptr;
    setExtruderFromItem(g, &phase, found, perimeters, infill, advanced);
    // When no extruders are found for the phase, forced towers and the tool change are both left
    // out, and the tour starts at `start`.
    if (found) {
        // The infill extruder wins. Otherwise the layer picks from the advanced list in turn: with
        // two entries, layer 5 takes entry 1. A null result still lets changeTool compute the
        // tower visit.
        GCodeExtruder* extruder =
            infill ? infill
                   : (advanced ? extruderCyclic(advanced, phase.layerIndex, nullptr, "infillTour")
                               : nullptr);
        bool forcedPlanned = false;
        if (!forcedTowers(item, start, end, c, *group, conf, phase, 0, forcedPlanned))
            return;
        if (anyLong) {
            if (!changeTool(item, start, end, c, *group, extruder, conf, phase, forcedPlanned, 0))
                return;
        } else {
            group->attachWipeTower(nullptr, false);
        }
    }
    std::unique_ptr<ClosedPathWithOffset> move;
    // from the tower when one was visited (`end` is `start` otherwise)
    const IntPoint position = helicoidalChange(item, end, c, conf, move);

    // Open paths have one pair fewer than points. Paths of 4 and 3 points plus 2 segments give 1 +
    // 4 + 4 + 3 = 12 points and 2 + 3 + 2 = 7 pairs.
    size_t pointCount = 1 + 2 * segmentCount, pairCount = segmentCount;
    for (const Path& path : group->paths)
        if (!path.empty()) {
            pointCount += path.size();
            pairCount += path.size() - 1;
        }
    const bool walked = !item.node.firstPass;
    Path points;
    points.reserve(pointCount);
    std::vector<TourPair> pairs;
    if (walked)
        pairs.reserve(pairCount);
    for (const Path& path : group->paths) {
        if (path.empty())
            continue;
        const uint32_t b = uint32_t(points.size());
        // No closing pair here, unlike the perimeter loops; a path of one point adds its point but
        // no pair.
        if (walked)
            for (uint32_t k = 1; k < path.size(); ++k)
                pairs.emplace_back(b + k - 1, b + k);
        points.insert(points.end(), path.begin(), path.end());
    }
    // In the example above the segments take the indices 7 to 10 with the pairs (7,8) and (9,10),
    // and the start position becomes index 11.
    for (size_t k = 0; k < segmentCount; ++k) {
        const uint32_t b = uint32_t(points.size());
        if (walked)
            pairs.emplace_back(b, b + 1);
        points.push_back(segments[2 * k]);
        points.push_back(segments[2 * k + 1]);
    }
    points.push_back(position);
    TravelTSPSolver solver(points);
    if (!walked)
        TravelTSPSolver::checkSettings(&conf);
    else
        solver.setup(points, pairs, &conf);
    solver.endPoint = position;
    if (walked)
        solver.openPathTour(uint32_t(points.size() - 1));
    if (debug)
        solver.writeTourSVG(picture, 64, 25, true, true, nullptr, nullptr, nullptr);
    end = solver.endPoint;
    // a view reads the paths or the block; a group with both keeps a copy
    const bool blockOnly = group->paths.empty() && segmentCount > 0;
    const bool pathsOnly = segmentCount == 0;
    // A view needs a single source that holds exactly the collected points. An odd block is
    // copied, because a view of it would have one point more than the order was solved for.
    fillRecord(record, points, viewGroup && pathsOnly ? &group->paths : nullptr,
               viewGroup && blockOnly && segments.size() % 2 == 0 ? &segments : nullptr, solver,
               end, false, conf, phase, 0, selection, std::move(move), c, item.slice);
    if (!group->empty())
        recordCurrentTool(item, c);
    if (!item.node.firstPass) {
        finishTour(record, conf, c, c.islandRegion);
        if (debug) {
            // The collected points may have been moved into the record or replaced by a view, so
            // the picture is drawn from a flat copy with the record's own order.
            const Path flat = record.points.flat();
            TravelTSPSolver picturing(flat);
            picturing.order = record.order;
            picturing.stepKinds = record.stepKinds;
            picturing.writeTourSVG(picture + "__retraction" + std::to_string(infillPictureCounter++),
                                   64, 25, true, true, record.retractions.get(), c.islandRegion,
                                   nullptr);
        }
    }
    becomeLastTour(c, record, phase, 0);
    done = true;
}

void computeInsetItem(TravelOrderItem& item, const IntPoint& start, IntPoint& end,
                      TravelComputation& c, TravelOrderItem& phase)
{
    end = start;
    TravelOrderNode& node = item.node;
    // The bits must cover the present number of levels as well as be set: with 2 bits set and 3
    // levels, the item is not finished.
    if (node.insetPaths && node.pathDone.size() >= node.insetPaths->size() && node.allDone())
        return;
    // A fresh traversal starts a new list; an item resumed after a deferral keeps the
    // records of the levels it already toured (the tours list and the last tour point at
    // them).
    if (!node.insetTours || node.pathDone.none()) {
        // The old records are about to be freed with their list, so their addresses have to leave
        // the item's tours and the last tour first.
        if (node.insetTours)
            for (TravelTSP& old : *node.insetTours)
                forgetTour(item, c, &old);
        node.insetTours = std::make_unique<TourList>();
    }
    // the slice's rings outlive the tours; merged ones are made again when a deferred item
    // resumes, so those tours keep copies
    const bool merged = node.mergedInsets && node.insetPaths == node.mergedInsets.get();
    perimeterTour(item, start, end, c, node.insetPaths, *node.insetTours, node.travelConf,
                  node.OutsideToInsidePerimeters, item.debugOutput, phase, &node.extruders,
                  node.pathDone, !merged);
}

void computeInfillItem(TravelOrderItem& item, const IntPoint& start, IntPoint& end,
                       TravelComputation& c, TravelOrderItem& phase)
{
    end = start;
    TravelOrderNode& node = item.node;
    if (node.done)
        return;
    // Must precede the assignment below, which frees the old record.
    if (node.infillTour)
        forgetTour(item, c, node.infillTour.get());
    node.infillTour = std::make_unique<TravelTSP>();
    // Listed before it is filled, unlike the perimeter records. A deferred item therefore leaves
    // an unfilled entry, which the forgetTour call above removes on resuming.
    item.tours.push_back(node.infillTour.get());
    const bool merged = node.mergedInfill && node.infillPath == node.mergedInfill.get();
    infillTour(item, start, end, c, node.infillPath, *node.infillTour, node.travelConf,
               item.debugOutput, phase, &node.extruders, node.done, !merged);
}

void computeMergePathsItem(TravelOrderItem& item, const IntPoint& start, IntPoint& end,
                           TravelComputation& c, TravelOrderItem& phase)
{
    end = start;
    // Subtype 1 is toured as closed loops level by level; any other value is treated as open
    // paths.
    if (item.node.subtype == 1)
        computeInsetItem(item, start, end, c, phase);
    else
        computeInfillItem(item, start, end, c, phase);
}
