#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "slicing/travel/ExtruderSelection.h"
#include "slicing/travel/TravelConf.h"

struct TravelOrderConfigurationDiff;

// One node of a stored print-order tree, built from the scheduling tree of the slicer
// dialogs; the root is named "Main", the others carry a print-phase or grouping name.
// Owns its children and every extruder it refers to.
class TravelOrderConfiguration {
public:
    TravelOrderConfiguration() = default;
    explicit TravelOrderConfiguration(std::string nodeName) : Name(std::move(nodeName)) {}
    TravelOrderConfiguration(const TravelOrderConfiguration&) = delete;
    TravelOrderConfiguration& operator=(const TravelOrderConfiguration&) = delete;
    ~TravelOrderConfiguration();

    // Appends a child (taking it over) and sets its parent link; returns it.
    TravelOrderConfiguration* addChild(TravelOrderConfiguration* child);

    // A copy of the subtree: names, settings, extruders cloned, parent links set; the
    // copy itself has no parent.
    TravelOrderConfiguration* clone() const;
    // Takes over the travel settings, types and a copy of every extruder of `from`.
    void copySettings(const TravelOrderConfiguration& from);
    // Name, debug flag, type, print order and travel settings against other's; fills diff and
    // prints its report. True when all agree.
    bool Equals(const TravelOrderConfiguration& other, TravelOrderConfigurationDiff& diff) const;

    TravelOrderConfiguration* parent = nullptr;      // not owned
    std::vector<TravelOrderConfiguration*> children; // owned, in order
    TravelConf Configuration;
    uint32_t Type = 0;    // TravelOrderItemType
    uint32_t subtype = 0; // Merge Paths subtype
    bool OutsideToInsidePerimeters = false;
    // The extruder choice: infill extruder, perimeter list and advanced-infill list.
    ExtruderSelection extruders;
    // Sequential islands: rows of extruder choices, one entry per child. May be null.
    std::unique_ptr<std::vector<std::vector<ExtruderSelection>>> islandExtruders;
    std::string Name;
    bool Debug = false;
};
