#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <clipper.hpp>
#include "slicing/ConcurrentTable.h"

class SliceInfillData;
class SliceIslands;
class SliceLayer;
class SlicerProjectInstance;

// Infill, top, bottom and top/bottom regions of one slice and the paths of its patterns.
// Each call writes only the given record; the neighbour slices are only read, so slices of
// one instance may be handled by different threads at once.

// Fills the four regions of the record from the slice's innermost ring and from the rings
// of the slices downCount below and upCount + 1 above, looked up in slices[instanceIndex].
void computeInfillRegions(SliceInfillData& record, const SliceIslands& islands,
                          uint32_t instanceIndex, uint32_t sliceIndex,
                          const std::vector<ConcurrentTable<SliceLayer*>>& slices);

// Each runs the record's pattern of its kind over the region of its kind (frame of the
// whole instance, scale 1) and replaces the polygons of the kind's paths; nothing when the
// pattern is absent, or, for the skins, when the other skin form is configured.
void generateInfillPaths(SliceInfillData& record, const SlicerProjectInstance* instance);
void generateTopBottomPaths(SliceInfillData& record, const SlicerProjectInstance* instance);
void generateTopPaths(SliceInfillData& record, const SlicerProjectInstance* instance);
void generateBottomPaths(SliceInfillData& record, const SlicerProjectInstance* instance);

// Appends a picture of paths (blue), the infill region (green) and the top/bottom region
// (red) to <prefix>_<first>_<second>.svg; nothing when the file cannot be opened.
void writeInfillSVG(const SliceInfillData& record, const std::string& prefix, uint32_t first,
                    uint32_t second, const ClipperLib::Paths& paths);
