#include "slicing/travel/IslandSelection.h"

#include <algorithm>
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

namespace {

// The distance of the island picks: Chebyshev or Euclidean truncated, 64-bit.
int64_t pickDistance(const IntPoint& a, const IntPoint& b, bool chebyshev)
{
    const int64_t dx = std::llabs(a.X - b.X);
    const int64_t dy = std::llabs(a.Y - b.Y);
    return chebyshev ? std::max(dx, dy) : int64_t(std::sqrt(double(dx * dx + dy * dy)));
}

// Floor division, for positions left of or below a grid.
int64_t floorDiv(int64_t a, int64_t b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

IslandPicker::IslandPicker(const TravelOrderItem& item, bool chebyshev)
    : _item(item), _chebyshev(chebyshev), _printed(item.node.islandHeights.size(), false)
{
    for (uint64_t h : item.node.islandHeights)
        ++_unprinted[h];
}

void IslandPicker::markPrinted(uint32_t island)
{
    if (island >= _printed.size() || _printed[island])
        return;
    _printed[island] = true;
    const uint64_t h = _item.node.islandHeights[island];
    --_unprinted[h];
    _printedHeight = std::max(_printedHeight, int64_t(h));
}

IslandPicker::Grid& IslandPicker::gridOf(uint64_t height)
{
    auto found = _grids.find(height);
    if (found != _grids.end())
        return found->second;
    Grid& g = _grids[height];
    const auto& heights = _item.node.islandHeights;
    const auto& groups = _item.node.islandGroups;
    std::vector<Entry> entries;
    size_t islands = 0;
    for (uint32_t k = 0; k < heights.size() && k < groups.size(); ++k) {
        if (heights[k] != height)
            continue;
        ++islands;
        for (const auto& child : groups[k])
            if (!child.empty())
                for (const Path& path : child[0].paths)
                    for (const IntPoint& p : path)
                        entries.push_back({p, k});
    }
    if (entries.empty())
        return g;
    int64_t minX = entries[0].point.X, maxX = minX, minY = entries[0].point.Y, maxY = minY;
    for (const Entry& e : entries) {
        minX = std::min<int64_t>(minX, e.point.X);
        maxX = std::max<int64_t>(maxX, e.point.X);
        minY = std::min<int64_t>(minY, e.point.Y);
        maxY = std::max<int64_t>(maxY, e.point.Y);
    }
    // about one cell per island
    const double area = double(maxX - minX + 1) * double(maxY - minY + 1);
    g.cell = std::max<int64_t>(1, int64_t(std::sqrt(area / double(islands))));
    g.originX = minX;
    g.originY = minY;
    g.nx = (maxX - minX) / g.cell + 1;
    g.ny = (maxY - minY) / g.cell + 1;
    g.cells.resize(size_t(g.nx * g.ny));
    for (const Entry& e : entries)
        g.cells[size_t(((e.point.Y - minY) / g.cell) * g.nx + (e.point.X - minX) / g.cell)]
            .push_back(e);
    return g;
}

void IslandPicker::sortByDistance(const IntPoint& position, uint64_t height)
{
    const auto& heights = _item.node.islandHeights;
    const auto& groups = _item.node.islandGroups;
    for (uint32_t k = 0; k < heights.size() && k < groups.size(); ++k) {
        if (heights[k] != height || _printed[k])
            continue;
        int64_t distance = std::numeric_limits<int64_t>::max();
        for (const auto& child : groups[k])
            if (!child.empty())
                for (const Path& path : child[0].paths)
                    for (const IntPoint& p : path)
                        distance = std::min(distance, pickDistance(p, position, _chebyshev));
        if (distance < std::numeric_limits<int64_t>::max())
            _byDistance.emplace_back(distance, k);
    }
    std::sort(_byDistance.begin(), _byDistance.end());
}

uint32_t IslandPicker::nearest(const IntPoint& position)
{
    if (_printed.empty() || _item.children.empty())
        return 0;
    int64_t height = _printedHeight;
    if (height < 0 || _unprinted[uint64_t(height)] == 0)
        ++height;
    Grid& g = gridOf(uint64_t(height));
    if (g.cells.empty())
        return 0;
    const int64_t px = floorDiv(position.X - g.originX, g.cell);
    const int64_t py = floorDiv(position.Y - g.originY, g.cell);
    const int64_t rings = std::max({std::llabs(px), std::llabs(px - (g.nx - 1)), std::llabs(py),
                                    std::llabs(py - (g.ny - 1))});
    // Asked again from the same place (the first pass asks from where the slice started
    // every time): the islands in order of distance, computed once, give every answer.
    const bool again = _hasLast && _lastPosition == position && _lastHeight == height;
    _hasLast = true;
    _lastPosition = position;
    _lastHeight = height;
    if (again) {
        if (!_sorted) {
            sortByDistance(position, uint64_t(height));
            _sorted = true;
        }
        while (_next < _byDistance.size() && _printed[_byDistance[_next].second])
            ++_next;
        return _next < _byDistance.size() ? _byDistance[_next].second : 0;
    }
    _byDistance.clear();
    _next = 0;
    _sorted = false;
    int64_t best = std::numeric_limits<int64_t>::max();
    uint32_t bestIsland = std::numeric_limits<uint32_t>::max();
    auto scan = [&](int64_t cx, int64_t cy) {
        if (cx < 0 || cy < 0 || cx >= g.nx || cy >= g.ny)
            return;
        std::vector<Entry>& cell = g.cells[size_t(cy * g.nx + cx)];
        for (size_t i = 0; i < cell.size();) {
            if (_printed[cell[i].island]) { // gone for good: order in a cell does not matter
                cell[i] = cell.back();
                cell.pop_back();
                continue;
            }
            const int64_t d = pickDistance(cell[i].point, position, _chebyshev);
            if (d < best || (d == best && cell[i].island < bestIsland)) {
                best = d;
                bestIsland = cell[i].island;
            }
            ++i;
        }
    };
    for (int64_t r = 0; r <= rings; ++r) {
        // every point of ring r is at least r - 1 cells away along one axis
        if (r > 0 && (r - 1) * g.cell > best)
            break;
        for (int64_t cy = py - r; cy <= py + r; ++cy) {
            if (cy < 0 || cy >= g.ny)
                continue;
            if (cy == py - r || cy == py + r) {
                for (int64_t cx = std::max<int64_t>(px - r, 0);
                     cx <= std::min<int64_t>(px + r, g.nx - 1); ++cx)
                    scan(cx, cy);
            } else {
                scan(px - r, cy);
                scan(px + r, cy);
            }
        }
    }
    return bestIsland == std::numeric_limits<uint32_t>::max() ? 0 : bestIsland;
}

uint32_t nearestSequentialIsland(const TravelOrderItem& item, const IntPoint& position,
                                 const TravelBits& printed, bool chebyshev)
{
    const std::vector<uint64_t>& heights = item.node.islandHeights;
    const size_t islands = heights.size();
    if (islands == 0)
        return 0;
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
                    for (const IntPoint& p : path)
                        distance = std::min(distance, pickDistance(p, position, chebyshev));
            }
        if (distance < bestDistance) {
            bestDistance = distance;
            best = uint32_t(k);
        }
    }
    return best;
}

const Path* innermostContainingPolygon(const IntPoint& point, const Paths& paths,
                                       KeptPathBoxes* kept)
{
    const Path* best = nullptr;
    double bestArea = 0.0;
    auto consider = [&](const Path& path) {
        if (ClipperLib::PointInPolygon(point, path) == 0)
            return;
        const double area = std::fabs(ClipperLib::Area(path));
        if (!best || area < bestArea) {
            best = &path;
            bestArea = area;
        }
    };
    if (!kept) {
        for (const Path& path : paths)
            consider(path);
        return best;
    }
    // only paths whose box holds the point can hold it; in path order, as above
    std::vector<uint32_t> near;
    kept->of(paths).query({point.X, point.Y, point.X, point.Y}, near);
    for (uint32_t i : near)
        consider(paths[i]);
    return best;
}
