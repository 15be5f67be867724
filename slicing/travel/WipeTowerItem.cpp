#include "slicing/travel/WipeTowerItem.h"

#include "slicing/travel/TravelOrderItem.h"
#include "slicing/travel/ExtruderSelection.h"
#include "slicing/travel/TravelConf.h"
#include "slicing/travel/TravelOrderPath.h"

WipeTowerItem::WipeTowerItem() = default;

// Tours first: they point at the items, the selection and the settings copies.
WipeTowerItem::~WipeTowerItem()
{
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
