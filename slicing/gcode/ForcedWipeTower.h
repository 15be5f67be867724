#pragma once

#include <string>

class TravelOrderItem;

// A tool whose tower prints at a slice that does not print with it; `placedItem` is the
// tree item the second travel pass printed it at (null until then).
struct ForcedWipeTower {
    std::string tool;
    TravelOrderItem* placedItem = nullptr;
};
