#pragma once

#include <memory>
#include <vector>

#include <boost/dynamic_bitset.hpp>
#include <clipper.hpp>

class WipeTowerItem;

// One bit per entry, 32-bit blocks.
using TravelBits = boost::dynamic_bitset<uint32_t>;

// The path record of every generator (inset rings, infill paths, supports, skirt,
// brim, raft, wipe towers): closed or open paths in micrometres, with the done flags
// that travel planning and the G-code emission keep, and the wipe-tower visits planned
// in front of the group.
//
// A copy never owns a tower visit: it refers to the source's `wipeTower` and starts
// with no forced visits. Moving hands everything over.
class TravelOrderPath {
public:
    TravelOrderPath();
    TravelOrderPath(const TravelOrderPath& other);
    TravelOrderPath(TravelOrderPath&& other) noexcept;
    TravelOrderPath& operator=(const TravelOrderPath& other);
    TravelOrderPath& operator=(TravelOrderPath&& other) noexcept;
    ~TravelOrderPath();

    // Attaches a visit for a tool change; frees a visit this record owned before.
    void attachWipeTower(WipeTowerItem* item, bool owned);
    // Frees the owned visit (a reference is only forgotten) and the forced visits.
    void releaseWipeTowers();
    // Appends a forced visit (owned) and its clear done bit.
    void appendForcedWipeTower(WipeTowerItem* item);

    // Text dump, a debug line of the log.
    void dump() const;

    // Frees `paths` into `segments` when every one of them has two points.
    void keepSegmentsFlat();
    // `paths`, then the segments as two-point paths.
    ClipperLib::Paths allPaths() const;
    size_t pathCount() const { return paths.size() + segments.size() / 2; }
    bool empty() const { return paths.empty() && segments.empty(); }

    ClipperLib::Paths paths; // in the order the generator produced them
    // Two-point paths kept in one block (segment k is points 2k and 2k + 1), after `paths`
    // in order; the infill step keeps its line and skin segments so.
    ClipperLib::Path segments;
    WipeTowerItem* wipeTower = nullptr; // visit for a tool change, null when none
    bool ownsWipeTower = false;         // false for a reference (merged records)
    std::vector<std::unique_ptr<WipeTowerItem>> forcedWipeTowers; // forced visits, owned
    TravelBits forcedWipeTowersDone; // one bit per forced visit
    bool done = false;
    TravelBits pathDone; // one bit per entry of `paths` once sized
};
