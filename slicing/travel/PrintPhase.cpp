/*
 * Holds the text names of print phases and item types, and finds a phase's index by exact,
 * case-sensitive comparison with the table.
 */
#include "slicing/travel/PrintPhase.h"

// The order defines the indexes that printPhaseIndex returns. A missing entry would leave a null
// pointer at the end, which the string comparison there cannot take.
const char* const kPrintPhaseNames[kPrintPhaseCount] = {
    "Insets",
    "Infills",
    "Top/Bottom",
    "Supports Bed Insets",
    "Supports Bed Infills",
    "Supports Object Insets",
    "Supports Object Infills",
    "Skirt Insets",
    "Brim Insets",
    "Top",
    "Bottom",
    "Supports Bed Top Infills",
    "Supports Object Top Infills",
    "Supports Object Bottom Infills",
    "Supports Bed Bottom Infills",
    "Raft Infills",
    "Raft Insets",
    "Raft Thin Infills",
    "Raft Thick Infills",
};

const char* travelOrderItemTypeName(uint32_t type)
{
    switch (type) {
    case TravelOrderItemInset: return "Inset";
    case TravelOrderItemInfill: return "Infill";
    case TravelOrderItemMergePaths: return "Merge Paths";
    case TravelOrderItemSequentialLayer: return "Sequential Layer";
    case TravelOrderItemSequentialIsland: return "Sequential Island";
    default: return "none";
    }
}

int printPhaseIndex(const std::string& name)
{
    for (int i = 0; i < kPrintPhaseCount; ++i)
        if (name == kPrintPhaseNames[i])
            return i;
    return -1;
}
