#pragma once

#include <clipper.hpp>

#include <cstdint>

// Lengths are sums of edge lengths, each truncated to whole micrometres, so a length can
// fall short of the exact one by up to one micrometre per edge.
int64_t closedPathLength(const ClipperLib::Path& path);  // closing edge included
int64_t openPathLength(const ClipperLib::Path& path);

// Start point of a path: a point replaces the current best when its X is smaller and its
// Y not smaller. -1 for an empty path.
int32_t pathStartIndex(const ClipperLib::Path& path);

struct DirectionAndNormal {
    double dx = 0, dy = 0;  // unit direction
    double nx = 0, ny = 0;  // direction turned by +90 degrees
};

// All zeros for the zero vector.
void unitDirectionAndNormal(DirectionAndNormal& result, const ClipperLib::IntPoint& vector);
