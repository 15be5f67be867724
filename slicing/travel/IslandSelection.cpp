/*
 * Turns the island nodes of a tree into outlines with heights, picks the next island to print, and
 * finds the smallest polygon around a point. Outlines and heights are filled in the same pass, so
 * one island number serves both lists. The pick settles the height first and compares distances to
 * the tool only among unprinted islands of that height.
 */
#include "slicing/travel/IslandSelection.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "slicing/travel/TravelOrderItem.h"

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

void collectIslandOutlines(TravelOrderItem& item, Paths& outlines, const IslandTree& nodes,
                           const Paths& source)
{
    outlines.clear();
    item.node.islandHeights.clear();
    for (const auto& node : nodes)
        if (node->IsIsland) {
            outlines.push_back(source[node->index]);
            item.node.islandHeights.push_back(node->Pert);
        }
}

uint32_t nearestSequentialIsland(const TravelOrderItem& item, const IntPoint& position,
                                 const TravelBits& printed, bool chebyshev)
{
    const std::vector<uint64_t>& heights = item.node.islandHeights;
    const size_t islands = heights.size();
    if (islands == 0)
        return 0;
    // Largest height printed so far. With nothing printed it stays -1, no island matches, and the
    // increment below makes it 0. For heights 0, 0, 1 it stays 0 after the first island and
    // becomes 1 after the second.
    int64_t height = -1;
    for (size_t k = 0; k < islands; ++k)
        if (k < printed.size() && printed[k])
            height = std::max<int64_t>(height, int64_t(heights[k]));
    bool pending = false;
    for (size_t k = 0; k < islands; ++k)
        if (!(k < printed.size() && printed[k]) && int64_t(heights[k]) == height)
            pending = true;
    if (!pending)
        ++height;

    const auto& groups = item.node.islandGroups;
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    uint32_t best = 0; // non-candidates count as the largest distance
    for (size_t k = 0; k < islands; ++k) {
        if ((k < printed.size() && printed[k]) || int64_t(heights[k]) != height ||
            item.children.empty())
            continue;
        int64_t distance = std::numeric_limits<int64_t>::max();
        if (k < groups.size())
            for (const auto& child : groups[k]) {
                if (child.empty())
                    continue;
                for (const Path& path : child[0].paths)
                    for (const IntPoint& p : path) {
                        const int64_t dx = std::llabs(p.X - position.X);
                        const int64_t dy = std::llabs(p.Y - position.Y);
                        // The straight distance is cut to a whole number, so offsets (1, 1) and
                        // (1, 0) both give 1 and tie. For (3, 4) the two measures give 4 and 5.
                        const int64_t d = chebyshev
                                              ? std::max(dx, dy)
                                              : int64_t(std::sqrt(double(dx * dx + dy * dy)));
                        distance = std::min(distance, d);
                    }
            }
        if (distance < bestDistance) {
            bestDistance = distance;
            best = uint32_t(k);
        }
    }
    return best;
}

const Path* innermostContainingPolygon(const IntPoint& point, const Paths& paths)
{
    const Path* best = nullptr;
    double bestArea = 0.0;
    for (const Path& path : paths) {
        // Clipper returns 0 only for points outside; a point on the boundary gives -1 and counts
        // as held.
        if (ClipperLib::PointInPolygon(point, path) == 0)
            continue;
        // The sign of the area follows the direction of the path, hence the absolute value.
        const double area = std::fabs(ClipperLib::Area(path));
        if (!best || area < bestArea) {
            best = &path;
            bestArea = area;
        }
    }
    return best;
}
