#include "slicing/travel/WipeTowerItem.h"

#include "slicing/TravelOrderItem.h"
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
