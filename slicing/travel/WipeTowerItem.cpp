/*
 * Manages the lifetime of a wipe-tower visit, lists its tours in print order and tracks how high
 * each tower has been printed. Callers get the tours from towerPaths and pass that list on to the
 * height functions, which recognise a tower by the bounding box of its paths.
 */
#include "slicing/travel/WipeTowerItem.h"

#include <algorithm>

#include "slicing/travel/TravelOrderItem.h"
#include "slicing/travel/ExtruderSelection.h"
#include "slicing/travel/TravelConf.h"
#include "slicing/travel/TravelOrderPath.h"

// Defined here, where the types held by the unique pointers are complete.
WipeTowerItem::WipeTowerItem() = default;

// Tours first: they point at the items, the selection and the settings copies.
WipeTowerItem::~WipeTowerItem()
{
    // The items go before the path records, since their nodes point into them.
    towerInsetTours.reset();
    towerInfillTour.reset();
    towerItems.clear();
    towerSelection.reset();
    towerConfs.clear();
    towerInsetRecords.clear();
    towerInfillRecords.clear();
}

std::vector<TowerPath> towerPaths(WipeTowerItem* tower)
{
    std::vector<TowerPath> out;
    if (!tower)
        return out;
    if (tower->towerInsetTours)
        for (TravelTSP& t : *tower->towerInsetTours)
            out.push_back({&t, true});
    if (tower->towerInfillTour)
        out.push_back({tower->towerInfillTour.get(), false});
    return out;
}

GCodeExtruder* towerExtruder(const TowerPath& t)
{
    // the passes that ask write the extruder: it stops borrowing the slices' shared copy
    if (t.paths->extruderSelection)
        t.paths->extruderSelection->own();
    return pathSetExtruder(t.paths->extruderSelection, t.perimeterLike, t.paths->insetLevel);
}

namespace {

// Tour points (0,0), (10,20), (30,5) in step order give {10, 5, 30, 20}, as the first step is left
// out.
std::array<int64_t, 4> towerBox(const std::vector<TowerPath>& sets)
{
    std::array<int64_t, 4> box{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
    // the tour's first step is where the nozzle came from, not the tower
    for (const TowerPath& t : sets)
        for (size_t s = 1; s < t.paths->order.size(); ++s) {
            // `order` holds indices into `points`, not positions.
            const ClipperLib::IntPoint& p = t.paths->points[static_cast<size_t>(t.paths->order[s])];
            box[0] = std::min<int64_t>(box[0], p.X), box[1] = std::min<int64_t>(box[1], p.Y);
            box[2] = std::max<int64_t>(box[2], p.X), box[3] = std::max<int64_t>(box[3], p.Y);
        }
    return box;
}

} // namespace

bool towerStandsAt(const PrintedTowers* printed, const std::vector<TowerPath>& sets, int64_t z)
{
    if (!printed || sets.empty())
        return false;
    // The box must match exactly; a tower one micrometre wider counts as another.
    const auto found = printed->find(towerBox(sets));
    return found != printed->end() && found->second >= z;
}

void towerPrintedTo(PrintedTowers* printed, const std::vector<TowerPath>& sets, int64_t z)
{
    if (!printed || sets.empty())
        return;
    // A new box starts at 0. Printing to 400 and then 200 keeps 400, so the top never drops.
    int64_t& top = (*printed)[towerBox(sets)];
    top = std::max(top, z);
}
