#include "slicing/SliceInfillData.h"

SliceInfillData::~SliceInfillData()
{
    destroyInfillPattern(infillPattern);
    destroyInfillPattern(topBottomPattern);
    destroyInfillPattern(topPattern);
    destroyInfillPattern(bottomPattern);
}
