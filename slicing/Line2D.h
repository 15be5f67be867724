#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "geometry/HugePages.h"

// One segment cut from a mesh face by a slice plane. End points in micrometres.
// Owned by the slice's segment table of its part until the polygons extraction frees it:
// segments made by face slicing live in their slice's blocks (inArena) and go with them,
// others are freed one by one.
class Line2D {
public:
    Line2D() = default;
    Line2D(int64_t ax1, int64_t ay1, int64_t ax2, int64_t ay2, uint32_t face)
        : x1(ax1), y1(ay1), x2(ax2), y2(ay2), faceIndex(face) {}

    int64_t x1 = 0;
    int64_t y1 = 0;
    int64_t x2 = 0;
    int64_t y2 = 0;
    uint32_t faceIndex = 0; // index of the cut face in its part's face list
    uint8_t visited = 0;    // set by the contour assembly
    uint8_t inArena = 0;    // part of a slice's segment block: never deleted by itself
};

static_assert(std::is_trivially_destructible<Line2D>::value, "segment blocks free raw room");

// Room for segments, none constructed: whoever fills it makes each in place. One block
// holds the segments of every slice a part is cut into; each of those slices keeps a share,
// and the last one to let go frees it.
struct SegmentBlockFree {
    void operator()(Line2D* block) const { deleteHugePageRoom(block); }
};
using SegmentBlock = std::shared_ptr<Line2D>;

inline SegmentBlock newSegmentBlock(size_t count)
{
    std::unique_ptr<Line2D, SegmentBlockFree> room(
        static_cast<Line2D*>(newHugePageRoom(count * sizeof(Line2D), true)));
    return SegmentBlock(std::move(room));
}

// Frees a segment made by itself; one of a slice's blocks goes with its block.
inline void releaseLine(Line2D* line)
{
    if (line && !line->inArena)
        delete line;
}
