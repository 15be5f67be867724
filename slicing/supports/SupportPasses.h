#pragma once

#include <cstdint>
#include <vector>

#include <clipper.hpp>
#include "slicing/ConcurrentTable.h"

class SliceLayer;
class SupportSettings;

using SupportSliceTable = ConcurrentTable<SliceLayer*>;

// Carries every overhang down to the model or the bed; records landings on the model.
void generateAllSupportsTopDownPassV3(SupportSettings& settings, SupportSliceTable& slices);
// Splits the carried columns into pillars and top contacts, from the bed and from every
// landing upwards; removes columns that end in the air.
void generateAllSupportsBottomUpPassV3(SupportSettings& settings, SupportSliceTable& slices);
// Thickens the interfaces of every slice to their kinds' thickness.
void generateTopBottomNEWPass(SupportSettings& settings, SupportSliceTable& slices);
// The four interface additions of slice i, in order: top object, bottom object, top bed,
// bottom bed. Reads and writes live records: for one slice at a time.
void topBottomNEWPassSlice(SupportSettings& settings, size_t i, SupportSliceTable& slices);
// The driver whose fourth pass is generateTopBottom_indexesDebug ("generateTopBottomPass").
void generateAllSupportsTopBottomPass(SupportSettings& settings, SupportSliceTable& slices);

// Morphological closing by `distance` micrometres with cleaning at `cleanDistance`;
// appends the significant paths of the result to `out`.
void closeSupportRegion(const ClipperLib::Paths& in, ClipperLib::Paths& out, double distance,
                        double cleanDistance);
