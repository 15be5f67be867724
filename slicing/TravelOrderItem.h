#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Travel settings of one print phase. Plain value record; the travel planner fills in
// its settings.
struct TravelConf {
    bool operator==(const TravelConf&) const { return true; }
};

// One node of a slice's print-order tree. Owns its children.
class TravelOrderItem {
public:
    TravelOrderItem() = default;
    TravelOrderItem(const TravelOrderItem&) = delete;
    TravelOrderItem& operator=(const TravelOrderItem&) = delete;
    virtual ~TravelOrderItem();

    // Deletes every child (recursively) and empties the child list.
    void clear();

    std::string name;
    TravelOrderItem* parent = nullptr; // not owned
    std::vector<TravelOrderItem*> children;
    TravelConf travelConf;
    uint32_t type = 0;     // TravelOrderItemType
    int32_t layerIndex = -1;
    int32_t meshIndex = -1; // flattened instance index
};
