/*
 * Construction runs the same reset that empties the tree for reuse.
 */
#include "slicing/TravelOrder.h"

TravelOrder::TravelOrder() { reset(); }

void TravelOrder::reset()
{
    clear();
    phaseConfs.fill(TravelConf());
    currentPosition = ClipperLib::IntPoint(0, 0);
    layerIndex = -1;
    slice = 0;
}
