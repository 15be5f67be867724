/*
 * Sorts bounding boxes into a uniform grid so that a query looks only at the cells under its box.
 * Boxes spanning many cells go to a separate list that each query scans. The cell contents lie in
 * one flat array, with a second array telling where each cell starts. The edge index reuses the
 * same grid by giving it one box per short run of edges, so a box number there is a run number.
 */
#include "slicing/travel/PathBoxIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

PathBoxIndex::Box PathBoxIndex::boxOf(const ClipperLib::Path& path)
{
    Box b{std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max(),
          std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::min()};
    for (const ClipperLib::IntPoint& p : path) {
        b.minX = std::min<int64_t>(b.minX, p.X);
        b.minY = std::min<int64_t>(b.minY, p.Y);
        b.maxX = std::max<int64_t>(b.maxX, p.X);
        b.maxY = std::max<int64_t>(b.maxY, p.Y);
    }
    return b;
}

// Clamps to the grid, so coordinates outside fall into the border cells. With origin 0, cell 10
// and count 4, the values -5, 25 and 999 give cells 0, 2 and 3. The count must be at least 1.
int64_t PathBoxIndex::cellOf(int64_t v, int64_t origin, int64_t cell, int64_t count) const
{
    const int64_t c = v < origin ? 0 : (v - origin) / cell;
    return std::min(c, count - 1);
}

void PathBoxIndex::build(const ClipperLib::Paths& paths)
{
    std::vector<Box> boxes;
    boxes.reserve(paths.size());
    for (const ClipperLib::Path& path : paths)
        boxes.push_back(boxOf(path));
    buildBoxes(std::move(boxes));
}

void PathBoxIndex::buildBoxes(std::vector<Box> boxes)
{
    // Empty boxes stay in this list although they enter no cell, so that a box number remains the
    // number of its path.
    _boxes = std::move(boxes);
    _wide.clear();
    _start.clear();
    _entries.clear();
    _nx = _ny = 0;
    Box all{std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max(),
            std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::min()};
    std::vector<uint32_t> gridded;
    for (uint32_t i = 0; i < _boxes.size(); ++i) {
        const Box& b = _boxes[i];
        if (b.minX > b.maxX)
            continue; // meets nothing
        gridded.push_back(i);
        all.minX = std::min(all.minX, b.minX);
        all.minY = std::min(all.minY, b.minY);
        all.maxX = std::max(all.maxX, b.maxX);
        all.maxY = std::max(all.maxY, b.maxY);
    }
    if (gridded.empty())
        return;
    // About one cell per path, shaped like the whole extent.
    const double w = double(all.maxX - all.minX) + 1.0, h = double(all.maxY - all.minY) + 1.0;
    const double n = double(gridded.size());
    // For 100 boxes over an extent of 400 by 100 this gives sqrt(400) = 20 columns and 100 / 20 =
    // 5 rows, with cells of 20 by 20.
    _nx = std::clamp<int64_t>(int64_t(std::sqrt(n * w / h)), 1, 4096);
    _ny = std::clamp<int64_t>(int64_t(n / double(_nx)), 1, 4096);
    _originX = all.minX;
    _originY = all.minY;
    // Rounded up so that the columns together cover the whole width; the minimum of 1 keeps the
    // division in cellOf valid.
    _cellW = std::max<int64_t>(1, int64_t(std::ceil(w / double(_nx))));
    _cellH = std::max<int64_t>(1, int64_t(std::ceil(h / double(_ny))));
    const int64_t wideCells = 64;
    std::vector<uint32_t> counts(size_t(_nx * _ny) + 1, 0);
    // Counting and filling both go through this helper, so they visit exactly the same cells and
    // the counts fit the entries.
    auto forCells = [&](uint32_t i, auto&& f) {
        const Box& b = _boxes[i];
        const int64_t x0 = cellOf(b.minX, _originX, _cellW, _nx), x1 = cellOf(b.maxX, _originX, _cellW, _nx);
        const int64_t y0 = cellOf(b.minY, _originY, _cellH, _ny), y1 = cellOf(b.maxY, _originY, _cellH, _ny);
        for (int64_t y = y0; y <= y1; ++y)
            for (int64_t x = x0; x <= x1; ++x)
                f(size_t(y * _nx + x));
    };
    std::vector<uint32_t> narrow;
    for (uint32_t i : gridded) {
        const Box& b = _boxes[i];
        const int64_t cells = (cellOf(b.maxX, _originX, _cellW, _nx) - cellOf(b.minX, _originX, _cellW, _nx) + 1) *
                              (cellOf(b.maxY, _originY, _cellH, _ny) - cellOf(b.minY, _originY, _cellH, _ny) + 1);
        // Limits a box to 64 entries, so a few huge boxes cannot blow up the entry array.
        if (cells > wideCells) {
            _wide.push_back(i);
            continue;
        }
        narrow.push_back(i);
        // Counted one place further on, so that the running sum gives start positions. Cells
        // holding 2, 0 and 1 boxes give 0, 2, 0, 1 and then 0, 2, 2, 3.
        forCells(i, [&](size_t c) { ++counts[c + 1]; });
    }
    for (size_t c = 1; c < counts.size(); ++c)
        counts[c] += counts[c - 1];
    // Copied before the fill, because the fill advances `counts` as write positions and would
    // destroy the starts.
    _start = counts;
    _entries.resize(_start.back());
    for (uint32_t i : narrow)
        forCells(i, [&](size_t c) { _entries[counts[c]++] = i; });
}

void PathBoxIndex::query(const Box& box, std::vector<uint32_t>& out) const
{
    out.clear();
    // Covers both an index never built and one holding only empty boxes.
    if (_nx == 0)
        return;
    for (uint32_t i : _wide)
        if (_boxes[i].meets(box))
            out.push_back(i);
    const int64_t x0 = cellOf(box.minX, _originX, _cellW, _nx), x1 = cellOf(box.maxX, _originX, _cellW, _nx);
    const int64_t y0 = cellOf(box.minY, _originY, _cellH, _ny), y1 = cellOf(box.maxY, _originY, _cellH, _ny);
    for (int64_t y = y0; y <= y1; ++y)
        for (int64_t x = x0; x <= x1; ++x) {
            const size_t c = size_t(y * _nx + x);
            // Sharing a cell does not mean that the boxes meet, so each entry is still tested.
            for (uint32_t k = _start[c]; k < _start[c + 1]; ++k)
                if (_boxes[_entries[k]].meets(box))
                    out.push_back(_entries[k]);
        }
    // A box lying in several cells is found once per cell; sorting brings the repeats together for
    // removal and gives the increasing order.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void PathEdgeIndex::build(const ClipperLib::Paths& paths)
{
    _runs.clear();
    std::vector<PathBoxIndex::Box> boxes;
    for (uint32_t i = 0; i < paths.size(); ++i) {
        const ClipperLib::Path& path = paths[i];
        const uint32_t n = uint32_t(path.size());
        // A path of 20 vertices gives runs starting at 0, 8 and 16 with 8, 8 and 4 edges; an empty
        // path gives none.
        for (uint32_t v = 0; v < n; v += kRunEdges) {
            const uint32_t count = std::min(kRunEdges, n - v);
            // The box must include the vertex before the run, where its first edge begins. For the
            // first run that is the last vertex, which closes the path.
            const ClipperLib::IntPoint& from = path[v == 0 ? n - 1 : v - 1];
            PathBoxIndex::Box b{from.X, from.Y, from.X, from.Y};
            for (uint32_t k = v; k < v + count; ++k) {
                const ClipperLib::IntPoint& p = path[k];
                b.minX = std::min<int64_t>(b.minX, p.X);
                b.minY = std::min<int64_t>(b.minY, p.Y);
                b.maxX = std::max<int64_t>(b.maxX, p.X);
                b.maxY = std::max<int64_t>(b.maxY, p.Y);
            }
            // Run and box are added together, so the numbers returned by a query can be used
            // directly in `_runs`.
            _runs.push_back({i, v, count});
            boxes.push_back(b);
        }
    }
    _boxes.buildBoxes(std::move(boxes));
}
