#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include <clipper.hpp>

#include "slicing/travel/IslandTree.h"
#include "slicing/travel/PathBoxIndex.h"
#include "slicing/travel/TravelOrderPath.h"

class TravelOrderItem;

// The paths of the island nodes in list order, and their heights into the item's
// `islandHeights`.
void collectIslandOutlines(TravelOrderItem& item, ClipperLib::Paths& outlines,
                           const IslandTree& nodes, const ClipperLib::Paths& source);
// The island printed next: the nearest unprinted one of the current height (ties to the
// lower index); 0 when there are no islands.
uint32_t nearestSequentialIsland(const TravelOrderItem& item, const ClipperLib::IntPoint& position,
                                 const TravelBits& printed, bool chebyshev);
// The picks of nearestSequentialIsland over one Sequential Island computation, without
// looking at every point of every island: the points of the islands of each height in a
// grid, searched ring by ring outwards from the tool. Islands marked printed drop out.
class IslandPicker {
public:
    IslandPicker(const TravelOrderItem& item, bool chebyshev);
    // nearestSequentialIsland's answer for the islands marked printed so far.
    uint32_t nearest(const ClipperLib::IntPoint& position);
    void markPrinted(uint32_t island);

private:
    struct Entry {
        ClipperLib::IntPoint point;
        uint32_t island;
    };
    struct Grid {
        int64_t originX = 0, originY = 0, cell = 1, nx = 0, ny = 0;
        std::vector<std::vector<Entry>> cells; // row-major
    };
    Grid& gridOf(uint64_t height);
    void sortByDistance(const ClipperLib::IntPoint& position, uint64_t height);

    const TravelOrderItem& _item;
    bool _chebyshev;
    std::vector<bool> _printed;
    int64_t _printedHeight = -1; // the largest height printed
    std::map<uint64_t, size_t> _unprinted; // islands left per height
    std::map<uint64_t, Grid> _grids;       // built on first use
    // the last query; from the same place again, the islands by (distance, index)
    bool _hasLast = false;
    ClipperLib::IntPoint _lastPosition;
    int64_t _lastHeight = -1;
    std::vector<std::pair<int64_t, uint32_t>> _byDistance;
    size_t _next = 0;
    bool _sorted = false;
};

// The innermost path holding the point (inside or on its boundary), null when none.
// `kept` (may be null) keeps the boxes of `paths` for the next call.
const ClipperLib::Path* innermostContainingPolygon(const ClipperLib::IntPoint& point,
                                                   const ClipperLib::Paths& paths,
                                                   KeptPathBoxes* kept = nullptr);
