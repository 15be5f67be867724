#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "slicing/travel/ExtruderSelection.h"
#include "slicing/travel/TravelConf.h"
#include "slicing/travel/TravelOrderPath.h"
#include "slicing/travel/TravelTSP.h"

using IslandExtruderRows = std::vector<std::vector<ExtruderSelection>>;

// The travel state of one print-order item: its path data, settings, tours, island
// groups and done flags.
//
// `insetPaths` and `infillPath` point at the slice's records and are not owned, except
// for a Merge Paths node, whose merged records live in `mergedInsets` / `mergedInfill`.
class TravelOrderNode {
public:
    TravelOrderNode() = default;
    // A fresh node with the source's settings, type, flags and deep copies of its
    // extruders; no path data, tours, groups or done bits.
    TravelOrderNode(const TravelOrderNode& source);
    TravelOrderNode& operator=(const TravelOrderNode&) = delete;
    ~TravelOrderNode();

    // Frees what the node owns and forgets the slice's path data.
    void release();

    // Merged records of a Merge Paths node, replacing any earlier ones.
    std::vector<TravelOrderPath>* makeMergedInsets(size_t levels);
    TravelOrderPath* makeMergedInfill();
    void releaseMerged();

    // Done flags.
    void initDone();
    void resetDone();
    bool allDone() const;
    bool isDone(size_t level) const;  // level below pathDone's size
    bool getDoneFlag() const { return done; }
    // Out-of-range error (std::out_of_range) on a bad index.
    bool isGroupDone(size_t island, size_t child) const;
    bool isGroupElementDone(size_t island, size_t child, size_t level) const;

    // "debug debug start", the path-record dumps, "debug debug end".
    void dump() const;

    std::vector<TravelOrderPath>* insetPaths = nullptr; // one per inset level
    TravelOrderPath* infillPath = nullptr;
    TravelConf travelConf;
    uint32_t type = 0;    // TravelOrderItemType
    uint32_t subtype = 0; // Merge Paths: 1 inset-like, 2 infill-like
    std::vector<TravelBits> pathUsed; // child of a Sequential Island: per level, per path
    // Per island, per child, per level.
    std::vector<std::vector<std::vector<TravelOrderPath>>> islandGroups;
    std::vector<uint64_t> islandHeights;
    std::unique_ptr<TravelTSP> infillTour;
    std::unique_ptr<TourList> insetTours; // one per toured level
    std::vector<std::vector<TourList>> islandTours; // per island, per child
    std::vector<uint32_t> islandOrder;
    ExtruderSelection extruders;
    std::unique_ptr<IslandExtruderRows> islandExtruders; // null when absent
    bool OutsideToInsidePerimeters = false;
    bool firstPass = false;
    bool done = false;
    TravelBits pathDone; // one per record of insetPaths
    std::vector<std::vector<TravelBits>> islandPathDone; // shape of islandGroups

    std::unique_ptr<std::vector<TravelOrderPath>> mergedInsets; // Merge Paths only
    std::unique_ptr<TravelOrderPath> mergedInfill;              // Merge Paths only
};
