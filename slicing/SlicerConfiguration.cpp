#include "slicing/SlicerConfiguration.h"

#include "slicing/SupportConfiguration.h"
#include "slicing/travel/TravelOrderConfiguration.h"

SlicerConfiguration::~SlicerConfiguration()
{
    if (!ownsParts.value)
        return;
    delete support;
    delete travelOrder;
    delete gcode.platerTemperature;
    delete gcode.fanSpeed;
}
