#include "slicing/travel/TravelOrderConfiguration.h"

TravelOrderConfiguration::~TravelOrderConfiguration()
{
    for (TravelOrderConfiguration* child : children)
        delete child;
}

TravelOrderConfiguration* TravelOrderConfiguration::addChild(TravelOrderConfiguration* child)
{
    child->parent = this;
    children.push_back(child);
    return child;
}
