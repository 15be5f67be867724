/*
 * Orders a node of the print tree according to its type and passes the tool position along, so
 * that each step starts where the one before ended. A sequential layer goes child by child, a
 * sequential island goes island by island and hands each child's paths to the perimeter or infill
 * tour. The stop flag in the shared computation is checked between steps and cuts the rest short.
 * Groups already marked done are skipped.
 */
#include "slicing/travel/NodeComputation.h"

#include <algorithm>

#include "geometry/Log.h"
#include "slicing/travel/TravelOrderItem.h"
#include "slicing/travel/IslandSelection.h"
#include "slicing/travel/PrintPhase.h"
#include "slicing/travel/Tours.h"

using ClipperLib::IntPoint;

namespace {

// A merged item takes its role from the subtype: 1 is handled like an inset here, 2 like an infill
// in the function below.
bool insetLike(const TravelOrderNode& node)
{
    return node.type == TravelOrderItemInset ||
           (node.type == TravelOrderItemMergePaths && node.subtype == 1);
}

bool infillLike(const TravelOrderNode& node)
{
    return node.type == TravelOrderItemInfill ||
           (node.type == TravelOrderItemMergePaths && node.subtype == 2);
}

// Entry `child` of row 0 of the island extruders; a short row gives its last entry, an
// empty or missing one none, with a warning line.
ExtruderSelection* islandSelection(TravelOrderNode& node, size_t child)
{
    if (node.islandExtruders && !node.islandExtruders->empty()) {
        // The result points into this row, so it is valid only while the row is not resized.
        std::vector<ExtruderSelection>& row = node.islandExtruders->front();
        if (child < row.size())
            return &row[child];
        SLOG_WARNING(Travel) << "computeSequentialIslandHelper"
                             << " Warning : extruder list too short ";
        return row.empty() ? nullptr : &row.back();
    }
    SLOG_WARNING(Travel) << "computeSequentialIslandHelper"
                         << " Warning : extruder list too short ";
    return nullptr;
}

} // namespace

void compute(TravelOrderItem& item, const IntPoint& start, IntPoint& end, TravelComputation& c,
             TravelOrderItem& phase)
{
    // Set before the dispatch, so an unknown type leaves the tool where it was.
    end = start;
    switch (item.node.type) {
    case TravelOrderItemInset: computeInsetItem(item, start, end, c, phase); break;
    case TravelOrderItemInfill: computeInfillItem(item, start, end, c, phase); break;
    case TravelOrderItemMergePaths: computeMergePathsItem(item, start, end, c, phase); break;
    case TravelOrderItemSequentialLayer: computeSequentialLayer(item, start, end, c); break;
    case TravelOrderItemSequentialIsland: computeSequentialIsland(item, start, end, c); break;
    default:
        SLOG_ERROR(Travel) << "compute" << " no such kind of type : " << item.name;
        break;
    }
}

void computeSequentialLayer(TravelOrderItem& item, const IntPoint& start, IntPoint& end,
                            TravelComputation& c)
{
    end = start;
    IntPoint position = start;
    for (TravelOrderItem* child : item.children) {
        compute(*child, position, end, c, *child);
        position = end;
        // Checked after the child: the child during which the flag was raised is still counted,
        // and `end` is its end position. The children after it are left out.
        if (*c.stop)
            break;
    }
}

void computeSequentialIsland(TravelOrderItem& item, const IntPoint& start, IntPoint& end,
                             TravelComputation& c)
{
    end = start;
    // Returning here leaves the tours and the order of an earlier computation untouched.
    if (*c.stop)
        return;
    TravelOrderNode& node = item.node;
    const size_t islands = node.islandGroups.size();
    node.islandTours.resize(islands);
    for (auto& island : node.islandTours)
        island.resize(item.children.size());
    node.islandOrder.clear();
    TravelBits visited(islands);
    IntPoint position = start;
    // Shared by all islands of this loop, so a stop in one island limits the children of the
    // following ones.
    int32_t resume = -1;
    IslandPicker picker(item, node.travelConf.useChebyshevDistance);
    for (size_t n = 0; n < islands; ++n) {
        uint32_t k = picker.nearest(end);
        // The picker also answers 0 when no island has the height it looks for. With heights 0 and
        // 2, nothing has height 1 after the first island, so the answer is the visited island 0
        // and the search below takes island 1.
        if (k >= islands || visited[k]) {
            // no candidate: the unvisited island of least height, the first on ties
            size_t best = islands;
            for (size_t i = 0; i < islands; ++i)
                if (!visited[i] && (best == islands ||
                                    (i < node.islandHeights.size() &&
                                     best < node.islandHeights.size() &&
                                     node.islandHeights[i] < node.islandHeights[best])))
                    best = i;
            // Only n islands are visited at the start of round n, so an unvisited one exists and
            // `best` is a valid number.
            k = uint32_t(best);
        }
        visited[k] = true;
        // The picker keeps its own marks, which must follow `visited`, or it would offer this
        // island again.
        picker.markPrinted(k);
        node.islandOrder.push_back(k);
        computeSequentialIslandHelper(item, position, end, c, k, resume);
        position = end;
    }
}

void computeSequentialIslandHelper(TravelOrderItem& item, const IntPoint& start, IntPoint& end,
                                   TravelComputation& c, uint32_t island, int32_t& resume)
{
    end = start;
    IntPoint position = start;
    TravelOrderNode& node = item.node;
    size_t limit = item.children.size();
    // Once stopped, an island gets no more children than the one in which the stop came, so all
    // later islands end at the same child.
    if (*c.stop && resume >= 0)
        limit = std::min(limit, size_t(resume));
    if (island >= node.islandGroups.size())
        return;
    // The done bits are indexed by island and child below, so they must match the groups before
    // the loop starts. Bits of the right size are kept, along with what they mark as finished.
    if (node.islandPathDone.size() != node.islandGroups.size())
        node.initDone();
    for (size_t ci = 0; ci < limit; ++ci) {
        TravelOrderItem& child = *item.children[ci];
        const bool stoppedBefore = *c.stop;
        std::vector<TravelOrderPath>& levels = node.islandGroups[island][ci];
        TravelBits& done = node.islandPathDone[island][ci];
        // the island tours keep copies of their groups' paths
        if (insetLike(child.node)) {
            // An empty set of bits does not count as done, so a group not yet started gets its
            // tour.
            if (!(done.size() > 0 && done.all()))
                perimeterTour(item, position, end, c, &levels, node.islandTours[island][ci],
                              child.node.travelConf, child.node.OutsideToInsidePerimeters,
                              item.debugOutput, child, islandSelection(node, ci), done, false);
        } else if (infillLike(child.node)) {
            // An infill group has a single done bit for the whole group, and only its first level
            // of paths is handed over.
            if (done.empty())
                done.resize(1);
            if (!done[0]) {
                TourList& records = node.islandTours[island][ci];
                records.resize(1);
                records.front().reset();
                // The bit travels through the call as a plain bool and is written back afterwards;
                // without that the group would not be remembered as done.
                bool doneFlag = done[0];
                infillTour(item, position, end, c, levels.empty() ? nullptr : &levels[0],
                           records.front(), child.node.travelConf, item.debugOutput, child,
                           islandSelection(node, ci), doneFlag, false);
                done[0] = doneFlag;
            }
        } else {
            SLOG_ERROR(Travel) << "computeSequentialIslandHelper" << " : error unknown child type";
        }
        position = end;
        // Reacts only to a change of the flag during this child. If it is raised in child 1 of 4,
        // `resume` becomes 2 and later islands handle children 0 and 1.
        if (*c.stop != stoppedBefore) {
            resume = int32_t(ci) + 1;
            return;
        }
    }
}
