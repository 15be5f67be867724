#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include <clipper.hpp>

#include "slicing/travel/TravelTSP.h"

class ExtruderSelection;
class GCodeExtruder;
class TravelOrderItem;
class TravelOrderPath;
struct TravelConf;

// One visit of a wipe tower for a tool change. Owns its tours and what they point to:
// the tower items, the shared extruder selection and the settings copies.
class WipeTowerItem {
public:
    WipeTowerItem();
    WipeTowerItem(const WipeTowerItem&) = delete;
    WipeTowerItem& operator=(const WipeTowerItem&) = delete;
    ~WipeTowerItem();

    std::vector<ClipperLib::Paths> towerInsetPaths; // left empty by travel planning
    ClipperLib::Paths towerInfillPaths;             // left empty by travel planning
    bool unusedFlag = false;
    bool reuseCurrentTool = false; // forced visit: the tower's reuse setting
    std::unique_ptr<TourList> towerInsetTours; // level order, created on first use
    std::unique_ptr<TravelTSP> towerInfillTour; // null until planned

    // What the tower tours refer to.
    std::vector<std::unique_ptr<TravelOrderItem>> towerItems;
    std::unique_ptr<ExtruderSelection> towerSelection;
    std::vector<std::unique_ptr<TravelConf>> towerConfs;
    // The empty path records the tower items point at.
    std::vector<std::unique_ptr<std::vector<TravelOrderPath>>> towerInsetRecords;
    std::vector<std::unique_ptr<TravelOrderPath>> towerInfillRecords;
};

// One tour of a tower visit; `perimeterLike` for an inset level.
struct TowerPath {
    TravelTSP* paths;
    bool perimeterLike;
};

// The tours of a tower visit in print order: the inset levels, then the infill. Empty for
// a null tower.
std::vector<TowerPath> towerPaths(WipeTowerItem* tower);
// The tops (micrometres) of the wipe towers printed on a bed so far, by the box of each
// tower's paths (micrometres: x0, y0, x1, y1).
using PrintedTowers = std::map<std::array<int64_t, 4>, int64_t>;
// Whether the visit's tower stands at height `z` (micrometres) already on `printed` (null:
// none kept), so that printing its layer there would run through it.
bool towerStandsAt(const PrintedTowers* printed, const std::vector<TowerPath>& sets, int64_t z);
// Records the visit's tower as printed up to `z`.
void towerPrintedTo(PrintedTowers* printed, const std::vector<TowerPath>& sets, int64_t z);

// The extruder of one tower tour, picked by its inset level from the tour's selection;
// null when the selection or the entry is missing.
GCodeExtruder* towerExtruder(const TowerPath& t);
