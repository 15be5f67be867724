#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include <clipper.hpp>
#include "slicing/ConcurrentTable.h"

class SliceLayer;

using WorkingLayerTable = ConcurrentTable<SliceLayer*>;

// The window of the skirt, brim and raft: how many of the first working layers enter the
// footprint. When `slices` + `additionalSlices` asks for every layer of the table or more,
// all of them are used and `slices` becomes one fewer than the table holds, but never
// less than it asked for (up to the table's size): one layer asked for and one made still
// carries the result. A table with a layer to spare (the raft's) leaves `slices` alone.
// Returns the number of layers to use, never negative.
int32_t lowerWorkingLayerCount(int32_t& slices, int32_t additionalSlices,
                               const WorkingLayerTable& layers);

// Union of the outlines of layers [0, count), one layer at a time: the layers so far
// as subject, a copy of the next layer's outline as clip, even-odd for both, so two
// overlapping outlines of one layer cancel where they overlap.
ClipperLib::Paths footprintUnion(const WorkingLayerTable& layers, int32_t count);

// Footprint k of each of layers [0, count): layer k's outline, widened by whatever of
// footprint k - 1 it leaves out (even-odd difference, then an even-odd union only when
// that difference is not empty). Footprint 0 is layer 0's outline unchanged.
std::vector<ClipperLib::Paths> cumulativeFootprints(const WorkingLayerTable& layers,
                                                    int32_t count);

// Even-odd union of two outlines: each keeps its own holes, and the result covers both.
ClipperLib::Paths outlineUnion(const ClipperLib::Paths& a, const ClipperLib::Paths& b);

// Closed polygons grown (shrunk for a negative delta) by delta micrometres with miter
// joins, miter limit 2.0 and arc tolerance 0.25.
ClipperLib::Paths offsetMiter(const ClipperLib::Paths& polygons, double delta);

// Debug pictures: the header line of a 2000 x 2000 picture, one closed unfilled path per
// non-empty path in raw micrometres with the given stroke colour and width 50, and the
// closing line.
void writeSvgHeader(std::ostream& out);
void writeSvgLoops(std::ostream& out, const ClipperLib::Paths& paths, const char* colour);
void writeSvgFooter(std::ostream& out);
