#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TravelOrderPath;

// Kinds of print-order items; the names are written into the G-code.
enum TravelOrderItemType : uint32_t {
    TravelOrderItemNone = 0,
    TravelOrderItemInset = 1,
    TravelOrderItemInfill = 2,
    TravelOrderItemMergePaths = 3,
    TravelOrderItemSequentialLayer = 4,
    TravelOrderItemSequentialIsland = 5,
};

// "Inset", "Infill", "Merge Paths", "Sequential Layer", "Sequential Island"; "none"
// for anything else.
const char* travelOrderItemTypeName(uint32_t type);

// The 19 print phases, in table order.
constexpr int kPrintPhaseCount = 19;
extern const char* const kPrintPhaseNames[kPrintPhaseCount];

// Index of a phase name in the table, -1 when it names none.
int printPhaseIndex(const std::string& name);

// The path data a slice hands to its print-order tree, one slot per phase that has
// data, in the order the driver takes them. Null where the slice has none.
struct PhaseData {
    std::vector<TravelOrderPath>* insets = nullptr;
    TravelOrderPath* infills = nullptr;
    TravelOrderPath* topBottom = nullptr;
    std::vector<TravelOrderPath>* supportsBedInsets = nullptr;
    TravelOrderPath* supportsBedInfills = nullptr;
    std::vector<TravelOrderPath>* supportsObjectInsets = nullptr;
    TravelOrderPath* supportsObjectInfills = nullptr;
    std::vector<TravelOrderPath>* skirtInsets = nullptr;
    std::vector<TravelOrderPath>* brimInsets = nullptr;
    TravelOrderPath* top = nullptr;
    TravelOrderPath* bottom = nullptr;
    TravelOrderPath* supportsBedTopInfills = nullptr;
    TravelOrderPath* supportsObjectTopInfills = nullptr;
    TravelOrderPath* supportsObjectBottomInfills = nullptr;
    TravelOrderPath* supportsBedBottomInfills = nullptr;
    std::vector<TravelOrderPath>* raftInsets = nullptr;
    TravelOrderPath* raftThinInfills = nullptr;
    TravelOrderPath* raftThickInfills = nullptr;
};
