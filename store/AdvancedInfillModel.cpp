/*
 * Overwrites every template's extruder with a copy of one given extruder.
 */
#include "store/AdvancedInfillModel.h"


void AdvancedInfillModel::setAllExtruders(const ExtruderModel& extruder)
{
    for (ExtruderModel& m : extruderModels)
        m = extruder;
}

