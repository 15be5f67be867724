#pragma once

#include <string>
#include <vector>

#include "slicing/gcode/GCodeExtruder.h"

// One node of a layer range's scheduling tree; the root is named "Main", the others
// carry a print phase name such as "Insets". Owns its children; the extruders and the
// extruder lists belong to the job assembly, except in a tree made by `clone`, whose
// nodes own theirs.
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
        if (ownsExtruders)
            releaseExtruders();
    }

    // A copy of the subtree: names, settings and children, every extruder cloned; the
    // copy owns its extruders and has no parent.
    TravelOrderConfiguration* clone() const
    {
        auto* copy = new TravelOrderConfiguration(name);
        copy->debug = debug;
        copy->copySettings(*this);
        for (const TravelOrderConfiguration* child : children) {
            TravelOrderConfiguration* childCopy = child->clone();
            childCopy->parent = copy;
            copy->children.push_back(childCopy);
        }
        return copy;
    }

    // Takes over the settings of `from` with clones of its extruders (owned from then on).
    void copySettings(const TravelOrderConfiguration& from)
    {
        if (ownsExtruders)
            releaseExtruders();
        extruder = from.extruder ? new GCodeExtruder(*from.extruder) : nullptr;
        perimeterExtruders = cloneList(from.perimeterExtruders);
        advancedInfillExtruders = cloneList(from.advancedInfillExtruders);
        ownsExtruders = true;
    }

    TravelOrderConfiguration* parent = nullptr; // null for the root
    bool debug = false;
    bool ownsExtruders = false;

    std::vector<TravelOrderConfiguration*> children; // in order
    GCodeExtruder* extruder = nullptr;                             // may be null
    std::vector<GCodeExtruder*>* perimeterExtruders = nullptr;      // may be null
    std::vector<GCodeExtruder*>* advancedInfillExtruders = nullptr; // may be null
    std::string name;

private:
    static std::vector<GCodeExtruder*>* cloneList(const std::vector<GCodeExtruder*>* list)
    {
        if (!list)
            return nullptr;
        auto* copy = new std::vector<GCodeExtruder*>();
        for (const GCodeExtruder* e : *list)
            copy->push_back(e ? new GCodeExtruder(*e) : nullptr);
        return copy;
    }
    void releaseExtruders()
    {
        delete extruder;
        extruder = nullptr;
        for (std::vector<GCodeExtruder*>** list : {&perimeterExtruders, &advancedInfillExtruders}) {
            if (*list)
                for (GCodeExtruder* e : **list)
                    delete e;
            delete *list;
            *list = nullptr;
        }
        ownsExtruders = false;
    }
};
