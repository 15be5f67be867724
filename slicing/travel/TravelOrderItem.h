#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "slicing/travel/TravelOrderNode.h"

class SliceLayer;

// One item of a slice's print-order tree: a print phase or a grouping. Owns its
// children and its node; `tours` only lists the node's tours.
class TravelOrderItem {
public:
    TravelOrderItem() = default;
    TravelOrderItem(const TravelOrderItem&) = delete;
    TravelOrderItem& operator=(const TravelOrderItem&) = delete;
    virtual ~TravelOrderItem();

    // Items are made from the trees' own room (BlockRoom); a derived record from the heap.
    static void* operator new(size_t size);
    static void operator delete(void* room, size_t size) noexcept;

    // Frees every child subtree, empties the lists and releases the node.
    void clear();

    // The tours of every descendant, children first in order, then the item's own.
    std::vector<TravelTSP*> allTours() const;
    void addTour(TravelTSP* tour) { tours.push_back(tour); }
    void clearUsedTools() { usedTools.clear(); }

    TravelOrderItem* parent = nullptr; // null for the root
    std::vector<TravelOrderItem*> children; // owned, in print order
    TravelOrderNode node;
    std::string name; // a print-phase name or the name of a grouping
    bool debugOutput = false;
    bool islandPrepared = false;
    uint32_t layerIndex = 0;
    uint32_t meshIndex = 0;   // running index of the mesh instance
    SliceLayer* slice = nullptr; // the slice owning the tree; not owned
    std::vector<std::string> usedTools; // in order of use, no repeat of the last one
    std::vector<TravelTSP*> tours;      // created for the item; owned by the node
};
