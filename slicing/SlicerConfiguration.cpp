#include "slicing/SlicerConfiguration.h"

#include "slicing/SupportConfiguration.h"
#include "slicing/travel/TravelOrderConfiguration.h"

SlicerConfiguration::~SlicerConfiguration()
{
    if (!ownsParts.value)
        return;
    delete support;
    delete schedulingRoot;
    delete platerTemperature;
    delete fanSpeed;
}
