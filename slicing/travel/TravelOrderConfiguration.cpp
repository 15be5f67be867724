/*
 * Frees, links and copies the nodes of a stored order tree, in which each node owns its children.
 */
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

TravelOrderConfiguration* TravelOrderConfiguration::clone() const
{
    auto* copy = new TravelOrderConfiguration(Name);
    copy->Debug = Debug;
    copy->copySettings(*this);
    // Going through addChild keeps the children's order and points each cloned child at the copy,
    // not at the source node.
    for (const TravelOrderConfiguration* child : children)
        copy->addChild(child->clone());
    return copy;
}

void TravelOrderConfiguration::copySettings(const TravelOrderConfiguration& from)
{
    Configuration = from.Configuration;
    Type = from.Type;
    subtype = from.subtype;
    OutsideToInsidePerimeters = from.OutsideToInsidePerimeters;
    extruders = from.extruders; // deep
    // The rows are held by pointer, so a new vector is made; null stays null, and this node's
    // earlier rows are freed.
    islandExtruders.reset(from.islandExtruders
                              ? new std::vector<std::vector<ExtruderSelection>>(*from.islandExtruders)
                              : nullptr);
}
