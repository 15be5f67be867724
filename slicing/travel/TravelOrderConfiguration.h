#pragma once

#include <string>
#include <vector>

class GCodeExtruder;

// One node of a layer range's scheduling tree; the root is named "Main", the others
// carry a print phase name such as "Insets". Owns its children; the extruders and the
// extruder lists belong to the job assembly.
class TravelOrderConfiguration {
public:
    TravelOrderConfiguration() = default;
    explicit TravelOrderConfiguration(std::string nodeName) : name(std::move(nodeName)) {}
    TravelOrderConfiguration(const TravelOrderConfiguration&) = delete;
    TravelOrderConfiguration& operator=(const TravelOrderConfiguration&) = delete;
    ~TravelOrderConfiguration()
    {
        for (TravelOrderConfiguration* child : children)
            delete child;
    }

    std::vector<TravelOrderConfiguration*> children; // in order
    GCodeExtruder* extruder = nullptr;                             // may be null
    std::vector<GCodeExtruder*>* perimeterExtruders = nullptr;      // may be null
    std::vector<GCodeExtruder*>* advancedInfillExtruders = nullptr; // may be null
    std::string name;
};
