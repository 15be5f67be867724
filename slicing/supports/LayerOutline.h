#pragma once

#include <cstdint>

#include <clipper.hpp>
#include <tbb/concurrent_vector.h>

class SliceLayer;

using WorkingLayerTable = tbb::concurrent_vector<SliceLayer*>;

// Lowers `slices` (and the layer count) to the number of working layers minus one when
// `slices` + `additionalSlices` is not below it; returns the count of layers to use.
int32_t lowerWorkingLayerCount(int32_t& slices, int32_t additionalSlices,
                               const WorkingLayerTable& layers);

// Non-zero union of the contour polygons of layers [first, first + count).
ClipperLib::Paths unionOfLayerContours(const WorkingLayerTable& layers, int32_t first,
                                       int32_t count);

// Closed polygons grown (or shrunk, negative delta) by delta micrometres with round joins.
ClipperLib::Paths offsetRound(const ClipperLib::Paths& polygons, double delta);
