/*
 * Frees a slice's pattern clones, null ones included, and the memory of its regions.
 */
#include "slicing/SliceInfillData.h"

#include "slicing/infill/InfillBase2D.h"

SliceInfillData::~SliceInfillData()
{
    delete infillPattern;
    delete topBottomPattern;
    delete topPattern;
    delete bottomPattern;
}

void SliceInfillData::releaseRegions()
{
    // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
    for (ClipperLib::Paths* region : {&topBottomRegion, &infillRegion, &topRegion, &bottomRegion})
        ClipperLib::Paths().swap(*region);
}
