#pragma once

#include <cstdint>
#include <vector>

#include <clipper.hpp>

// Bounding boxes of a set of paths on a uniform grid, to find the paths whose box meets a
// given box without looking at all of them. Coordinates in micrometres. Read-only after
// `build`, so queries may run on several threads.
class PathBoxIndex {
public:
    struct Box {
        int64_t minX, minY, maxX, maxY;
        bool meets(const Box& o) const
        {
            return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
        }
    };

    static Box boxOf(const ClipperLib::Path& path);

    void build(const ClipperLib::Paths& paths);
    // The same over boxes; a box with minX > maxX (an empty path's) meets nothing.
    void buildBoxes(std::vector<Box> boxes);
    // Every path whose box meets `box`, in increasing index order, into `out` (cleared).
    void query(const Box& box, std::vector<uint32_t>& out) const;
    const Box& box(uint32_t index) const { return _boxes[index]; }
    size_t size() const { return _boxes.size(); }

private:
    int64_t cellOf(int64_t v, int64_t origin, int64_t cell, int64_t count) const;

    std::vector<Box> _boxes;
    std::vector<uint32_t> _wide; // paths over many cells, returned by every query that meets them
    std::vector<uint32_t> _start; // cell c holds _entries[_start[c], _start[c + 1])
    std::vector<uint32_t> _entries;
    int64_t _originX = 0, _originY = 0, _cellW = 1, _cellH = 1, _nx = 0, _ny = 0;
};

// The edges of a set of closed paths in runs of a few consecutive ones, each run with its
// box, to find the edges near a given box. The edge into vertex v starts at the vertex
// before it (the path's last for v = 0).
class PathEdgeIndex {
public:
    static constexpr uint32_t kRunEdges = 8;
    struct Run {
        uint32_t path;
        uint32_t first; // vertex of the run's first edge
        uint32_t count;
    };
    void build(const ClipperLib::Paths& paths);
    // Every run whose box meets `box`, in path and vertex order, into `out` (cleared).
    void query(const PathBoxIndex::Box& box, std::vector<uint32_t>& out) const
    {
        _boxes.query(box, out);
    }
    const Run& run(uint32_t index) const { return _runs[index]; }
    size_t size() const { return _runs.size(); }

private:
    std::vector<Run> _runs;
    PathBoxIndex _boxes;
};

// An index of one set of paths, kept from call to call while the set (the same object, the
// same size) stays; rebuilt when another set comes.
template <class Index>
class KeptIndex {
public:
    const Index& of(const ClipperLib::Paths& paths)
    {
        if (_paths != &paths || _size != paths.size()) {
            _index.build(paths);
            _paths = &paths;
            _size = paths.size();
        }
        return _index;
    }

private:
    const ClipperLib::Paths* _paths = nullptr; // not owned
    size_t _size = 0;
    Index _index;
};
using KeptPathBoxes = KeptIndex<PathBoxIndex>;
using KeptPathEdges = KeptIndex<PathEdgeIndex>;
