/*
 * Decides whether a path set needs a wipe tower first and, if so, plans the tower's tours.
 * computeWipeTower compares the wanted tool with that of the last tour, then looks for an unused
 * tower under ever less specific keys and hands the match to useTower. useTower settles the tool
 * with the schedule, which may defer the item, and only then builds the visit: one closed tour per
 * inset level, then one open infill tour. The visit owns the settings, items and records its tours
 * refer to. Tool state, used towers and last tour are shared with the caller through pointers in
 * the computation context.
 */
#include "slicing/travel/WipeTowerChoice.h"

#include <string>

#include "geometry/Log.h"
#include "slicing/MultiMaterialRecord.h"
#include "slicing/travel/TravelOrderItem.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/gcode/MultimaterialScheduling.h"
#include "slicing/travel/ExtruderSelection.h"
#include "slicing/travel/ToolTracking.h"
#include "slicing/travel/Tours.h"
#include "slicing/travel/TravelConf.h"
#include "slicing/travel/TravelOrderPath.h"
#include "slicing/travel/TravelTSPSolver.h"
#include "slicing/travel/WipeTowerItem.h"

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

namespace {

// Numbers the debug pictures across all visits, so level 0 of a second tower does not overwrite
// the first one's file.
uint32_t towerPictureCounter = 0;

const char* kName = "computeWipeTower";

// The visit owns the item; the returned pointer stays valid while `towerItems` grows, because the
// vector holds pointers, not items.
TravelOrderItem* towerItem(WipeTowerItem& visit, TravelOrderItem& phase, const std::string& name)
{
    auto item = std::make_unique<TravelOrderItem>();
    item->parent = &phase;
    item->name = name;
    item->layerIndex = phase.layerIndex;
    item->meshIndex = phase.meshIndex;
    item->debugOutput = phase.debugOutput;
    visit.towerItems.push_back(std::move(item));
    return visit.towerItems.back().get();
}

// Each tour gets its own settings, kept alive by the visit, so clearing the flag leaves the
// caller's `conf` unchanged.
TravelConf* confCopy(WipeTowerItem& visit, const TravelConf& conf)
{
    visit.towerConfs.push_back(std::make_unique<TravelConf>(conf));
    visit.towerConfs.back()->nonStationaryDeRetraction = false;
    return visit.towerConfs.back().get();
}

// Moves the order out of the solver, so `solver.order` must not be read after this call;
// `endPoint` and the step kinds stay usable.
void fillFromSolver(TravelTSP& record, const Path& points, TravelTSPSolver& solver)
{
    record.points = points;
    record.order = std::move(solver.order);
    record.stepKinds = solver.stepKinds;
}

// The post-steps of a tower tour: the tower region instead of the island region, and the
// pending region left for the group's own tour.
void finishTowerTour(TravelTSP& record, const TravelConf& conf, TravelComputation& c,
                     const Paths& region)
{
    // A full copy of the region, put back after finishTour so that nothing it does there reaches
    // the group's own tour. A null pending region skips both steps.
    Paths saved;
    if (c.pendingRegion)
        saved = *c.pendingRegion;
    finishTour(record, conf, c, &region);
    if (c.pendingRegion)
        *c.pendingRegion = saved;
}

// Plans the visit of tower `index`. The order matters: every exit without a visit comes before the
// visit is allocated, and the tower is marked used under `key` before its tours are built.
void useTower(TravelOrderItem& item, const IntPoint& start, IntPoint& end,
              TravelOrderPath& pathSet, TravelComputation& c, const TravelConf& conf,
              TravelOrderItem& phase, bool forced, size_t index, const std::string& key)
{
    MultiMaterialRecord& towers = *c.wipeTowers;
    static const Paths none;
    // The footprint, inset and infill lists may be shorter than the tower list; a tower without an
    // entry gets an empty one.
    const Paths& region = index < towers.footprints.size() ? towers.footprints[index] : none;
    GCodeExtruder* wipe = towers.towers[index].extruder.get();
    if (!wipe) {
        // nothing to print the tower with: no visit
        SLOG_ERROR(Travel) << kName << " wipeExtruder not set: bug ! ";
        end = start;
        return;
    }
    ToolStatePtr& state = *c.toolState;
    // No tool chosen yet: the tower's extruder becomes the current one, and an active schedule is
    // told about its tool.
    if (!state) {
        setCurrentTool(state, wipe);
        if (c.schedule && c.schedule->active)
            c.schedule->takeToolIfUnset(wipe->tool);
    }
    const std::string current = state && state->extruder ? state->extruder->tool : std::string();
    // Only a real change between tools goes through the schedule; an empty tool name on the wipe
    // extruder is not treated as a change.
    if (state && current != wipe->tool && !wipe->tool.empty() && c.schedule) {
        bool deferred = false;
        if (c.schedule->active) {
            // Drops the entry that already waits for this item before asking for the tool, so a
            // deferral below does not queue it twice.
            for (size_t k = 0; k < c.schedule->laterEntries.size(); ++k)
                if (c.schedule->laterEntries[k].item == &item) {
                    c.schedule->eraseEntryIfKey(&item, k);
                    break;
                }
            deferred = c.schedule->takeToolIfUnset(wipe->tool);
        }
        // Deferred: the item is queued from its first path and the stop flag ends planning here.
        // No visit exists yet and the tower is not marked used, so it is still free when the item
        // comes up again.
        if (deferred) {
            ScheduledPath entry;
            entry.meshIndex = c.meshIndex;
            entry.layerIndex = item.layerIndex;
            entry.item = &item;
            entry.pathIndex = 0;
            c.schedule->pending.push_back(entry);
            *c.stop = true;
            return;
        }
        bool same = false;
        syncExtruderWithCurrentTool(state.get(), *wipe, same, phase.name);
    }

    // Passed on as a raw pointer; the path set takes ownership in both branches.
    auto* visit = new WipeTowerItem();
    if (forced) {
        visit->reuseCurrentTool = towers.towers[index].reuseCurrentTool;
        pathSet.appendForcedWipeTower(visit);
    } else {
        pathSet.attachWipeTower(visit, true);
        pathSet.done = false;
    }
    // One selection serves all tours of the visit. Its perimeter list grows by one entry per
    // level, so that entry L exists before the tour with `insetLevel` L is finished.
    visit->towerSelection = std::make_unique<ExtruderSelection>();
    ExtruderSelection* selection = visit->towerSelection.get();
    selection->infillExtruder = cloneExtruder(wipe);
    selection->perimetersExtruder = new ExtruderList();
    changeCurrentTool(state, wipe);
    (*c.usedTowers)[key] = true;

    std::vector<Paths> noInsets;
    std::vector<Paths>& insets = index < towers.insets.size() ? towers.insets[index] : noInsets;
    // Chains the levels: level 0 starts at `start`, level 1 where level 0 ended, and so on.
    IntPoint position = start;
    for (size_t L = 0; L < insets.size(); ++L) {
        selection->perimetersExtruder->push_back(cloneExtruder(wipe));
        Path points;
        std::vector<TourPair> pairs;
        std::vector<uint32_t> loopEnds;
        for (Path& path : insets[L]) {
            // Gives all loops the same orientation. The reversal is done in the tower record
            // itself, so it persists after this visit.
            if (!ClipperLib::Orientation(path))
                ClipperLib::ReversePath(path);
            if (path.empty())
                continue;
            // `b` is the index of the loop's first point in the joined list. Two loops of 4 points
            // give pairs 0-1, 1-2, 2-3, 3-0 and 4-5, 5-6, 6-7, 7-4, with loop ends 3 and 7.
            const uint32_t b = uint32_t(points.size()), n = uint32_t(path.size());
            if (n >= 2)
                for (uint32_t k = 1; k < n; ++k)
                    pairs.emplace_back(b + k - 1, b + k);
            points.insert(points.end(), path.begin(), path.end());
            pairs.emplace_back(b + n - 1, b);
            loopEnds.push_back(b + n - 1);
        }
        // The nozzle position goes in last, after all loops, so their indices stay as paired; the
        // solver is given its index as the start. After two loops of 4 points it is 8.
        points.push_back(position);
        TravelConf* copy = confCopy(*visit, conf);
        TravelTSPSolver solver(points);
        solver.setup(points, pairs, copy);
        solver.endPoint = position;
        solver.closedLoopTour(uint32_t(points.size() - 1), loopEnds);
        const std::string picture = "output/TSP_Perimeter__" + std::to_string(L) + ".svg";
        if (item.debugOutput)
            solver.writeTourSVG(picture, 64, 25, true, true, nullptr, nullptr, nullptr);
        position = end = solver.endPoint;

        // The item's node points at an empty path list owned by the visit, and its extruder list
        // gets one entry for every inset level, so any level is a valid index.
        TravelOrderItem* levelItem =
            towerItem(*visit, phase, "WipeTower Inset_" + std::to_string(L));
        visit->towerInsetRecords.push_back(std::make_unique<std::vector<TravelOrderPath>>());
        levelItem->node.insetPaths = visit->towerInsetRecords.back().get();
        levelItem->node.extruders.perimetersExtruder = new ExtruderList();
        for (size_t k = 0; k < insets.size(); ++k)
            levelItem->node.extruders.perimetersExtruder->push_back(cloneExtruder(wipe));

        if (!visit->towerInsetTours)
            visit->towerInsetTours = std::make_unique<TourList>();
        visit->towerInsetTours->emplace_back();
        // The address of this record is kept in `lastTour` while later levels are appended, so the
        // list must not move its elements when it grows.
        TravelTSP& record = visit->towerInsetTours->back();
        fillFromSolver(record, points, solver);
        record.closedLoops = true;
        record.insetLevel = uint32_t(L);
        record.travelConf = copy;
        record.item = levelItem;
        record.extruderSelection = selection;
        finishTowerTour(record, conf, c, region);
        if (item.debugOutput)
            writeTravelTSPSVG(record, picture + "__inset" + std::to_string(towerPictureCounter++),
                              64, 25, true, true, record.retractions.get(), &region, nullptr);
        *c.lastTour = &record;
    }

    // the infill starts where the tool was before the tower's insets
    static const Paths noInfill;
    const Paths& infill = index < towers.infills.size() ? towers.infills[index] : noInfill;
    Path points;
    std::vector<TourPair> pairs;
    for (const Path& path : infill) {
        if (path.empty())
            continue;
        // Infill lines stay open: there is no pair from last point to first. Lines of 3 and 2
        // points give 0-1, 1-2 and 3-4, and the start point becomes index 5.
        const uint32_t b = uint32_t(points.size());
        for (uint32_t k = 1; k < path.size(); ++k)
            pairs.emplace_back(b + k - 1, b + k);
        points.insert(points.end(), path.begin(), path.end());
    }
    points.push_back(start);
    TravelConf* copy = confCopy(*visit, conf);
    TravelTSPSolver solver(points);
    solver.setup(points, pairs, copy);
    solver.endPoint = start;
    solver.openPathTour(uint32_t(points.size() - 1));
    // Replaces the end left by the insets: the visit ends where the infill tour does. With no
    // infill the tour holds just the start point.
    end = solver.endPoint;
    TravelOrderItem* infillItem = towerItem(*visit, phase, "WipeTower Infill_");
    visit->towerInfillRecords.push_back(std::make_unique<TravelOrderPath>());
    infillItem->node.infillPath = visit->towerInfillRecords.back().get();
    infillItem->node.extruders.infillExtruder = cloneExtruder(wipe);
    visit->towerInfillTour = std::make_unique<TravelTSP>();
    TravelTSP& record = *visit->towerInfillTour;
    // Only the infill tour is listed on the item; the inset tours are reached through the visit.
    // The pointer is borrowed, as the visit owns the tour.
    item.tours.push_back(&record);
    fillFromSolver(record, points, solver);
    record.closedLoops = false;
    record.travelConf = copy;
    record.item = infillItem;
    record.extruderSelection = selection;
    finishTowerTour(record, conf, c, region);
    *c.lastTour = &record;
}

// Looks up without inserting; a key stored as false counts as unused.
bool isUsed(const WipeTowerUse& used, const std::string& key)
{
    const auto it = used.find(key);
    return it != used.end() && it->second;
}

// Compares whole key texts. With duplicate ids the first tower wins; -1 means no match.
int findTower(const MultiMaterialRecord& towers, const std::string& key)
{
    for (size_t k = 0; k < towers.towers.size(); ++k)
        if (towers.towers[k].id.toString() == key)
            return int(k);
    return -1;
}

} // namespace

// The last planned tour, not the tool state, decides whether the tool changes; a mismatch between
// the two is only logged.
void computeWipeTower(TravelOrderItem& item, const IntPoint& start, IntPoint& end,
                      TravelOrderPath& pathSet, GCodeExtruder* extruder, TravelComputation& c,
                      const TravelConf& conf, TravelOrderItem& phase, bool forced)
{
    const GCodeExtruder* previous = getLastGCodeExtruder(c.lastTour);
    const ToolStatePtr& state = *c.toolState;
    if (state && state->extruder && previous && state->extruder->tool != previous->tool)
        SLOG_DEBUG(Travel) << kName << "Diff found ";
    if (!extruder)
        return;
    // With previous tool "0", extruder "1" needs a tower and "0" does not. An empty tool name
    // needs one only when forced or when no tour came before.
    const bool needed = forced || !previous ||
                        (!extruder->tool.empty() && extruder->tool != previous->tool);
    if (!needed) {
        end = start;
        return;
    }
    if (!c.wipeTowers) {
        // every job without towers comes here, on its first path sets at least: a trace
        SLOG_DEBUG(Travel) << kName << "Warning: No Wipe Tower ";
        end = start;
        return;
    }
    // Without a map from the caller, use is tracked in a local one that ends with this call, so
    // each such call starts with every tower unused. The context copy keeps the caller's other
    // pointers.
    WipeTowerUse noUse;
    TravelComputation context = c;
    if (!context.usedTowers)
        context.usedTowers = &noUse;
    const WipeTowerUse& used = *context.usedTowers;
    // The most specific key comes first. Tool "1", phase "A", mesh 0 is tried as 1/A/0, then
    // without the phase, then without phase and mesh. An empty phase name skips straight to
    // dropping the mesh.
    WipeTowerId key{extruder->tool, phase.name, std::to_string(item.meshIndex)};
    // Kept apart because `key.mesh` is cleared below, while the reuse record still needs the
    // original mesh.
    const std::string meshText = key.mesh;
    bool scan = !c.wipeTowers->towers.empty();
    bool firstKey = true;
    for (;;) {
        const std::string text = key.toString();
        if (scan) {
            const int index = findTower(*c.wipeTowers, text);
            // A used tower is treated like a missing one, so the search goes on with the next
            // wider key.
            if (index >= 0 && !isUsed(used, text)) {
                useTower(item, start, end, pathSet, context, conf, phase, forced, size_t(index),
                         text);
                    return;
            }
        }
        // the scan found nothing (also without tower entries, which skip later scans); towers
        // set per tool miss the first two keys at every tool change, so these are traces
        if (scan || firstKey)
            SLOG_DEBUG(Travel) << kName << "Warning: No wipe tower set for " << text
                               << " @ layerIndex " << item.layerIndex;
        firstKey = false;
        scan = !c.wipeTowers->towers.empty();
        if (!key.printingPhase.empty()) {
            SLOG_DEBUG(Travel) << kName << " Removing the explicit printing phase and retry ";
            key.printingPhase.clear();
            // Only a warning: the next round rejects the used tower and moves on to drop the mesh.
            if (isUsed(used, key.toString()))
                SLOG_WARNING(Travel) << kName << " Warning: wipe tower already used : "
                                     << key.toString();
            continue;
        }
        // The mesh text is never empty at first, so this step runs once; after it only the tool is
        // left in the key.
        if (!key.mesh.empty()) {
            SLOG_DEBUG(Travel) << kName << " Removing the explicit mesh id and retry ";
            key.mesh.clear();
            if (!isUsed(used, key.toString()))
                continue;
            // a tower serves once per planner map: later changes on the layer go without it
            SLOG_DEBUG(Travel) << kName << " Error: wipe tower already used : " << key.toString();
            if (c.reusedTowers)
                (*c.reusedTowers)[WipeTowerId{extruder->tool, item.name, meshText}.toString()] =
                    true;
            end = start;
            return;
        }
        // Reached with phase and mesh both cleared, so no wider key remains and the loop ends.
        SLOG_WARNING(Travel) << kName << " Warning: wipe tower not found " << key.toString();
        end = start;
        return;
    }
}
