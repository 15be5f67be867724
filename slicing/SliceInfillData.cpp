#include "slicing/SliceInfillData.h"

#include "slicing/infill/InfillBase2D.h"

SliceInfillData::~SliceInfillData()
{
    delete infillPattern;
    delete topBottomPattern;
    delete topPattern;
    delete bottomPattern;
}
