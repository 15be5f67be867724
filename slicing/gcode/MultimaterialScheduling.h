#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TravelOrderItem;

// A path set deferred to a later tool pass.
struct ScheduledPath {
    uint32_t meshIndex = 0;
    uint32_t instanceIndex = 0;
    uint32_t layerIndex = 0;
    TravelOrderItem* item = nullptr; // not owned
    uint32_t pathIndex = 0;          // inset level, 0 for an infill, part for islands
};

// Multi-material tool passes of a file writer: the first path set of a pass that needs a
// tool change claims `roundTool`; later ones are deferred to `pending`.
struct MultimaterialScheduling {
    bool active = true;
    std::vector<ScheduledPath> pending;
    std::string roundTool; // empty until a path set of the pass claims it
    std::vector<ScheduledPath> laterEntries;

    // True when a tool is already claimed; otherwise claims `tool` and returns false.
    bool takeToolIfUnset(const std::string& tool)
    {
        if (!roundTool.empty())
            return true;
        roundTool = tool;
        return false;
    }
    // Removes entry `i` of `laterEntries` when its item is `key`.
    void eraseEntryIfKey(const TravelOrderItem* key, size_t i)
    {
        if (i < laterEntries.size() && laterEntries[i].item == key)
            laterEntries.erase(laterEntries.begin() + static_cast<long>(i));
    }
};
