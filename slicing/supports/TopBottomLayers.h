#pragma once

#include <cstdint>
#include <vector>

#include "slicing/ConcurrentTable.h"

class SliceLayer;
class SupportSettings;

using SupportSliceTable = ConcurrentTable<SliceLayer*>;
// Per slice, the slices whose interface region reaches it, in the order found.
using TopBottomSources = std::vector<std::vector<uint64_t>>;

// Repeats every top interface region downwards and every bottom boundary region upwards
// through the kind's thickness, then merges them per slice (object over bed). The merge
// reads the regions as they stood before it, so the thread count never changes it.
void generateTopBottom_indexes(SupportSettings& settings, SupportSliceTable& slices);
// The same with the pillars cut back around the interfaces and the air-gap regions kept
// free; draws every slice when debug is set.
void generateTopBottom_indexesDebug(SupportSettings& settings, SupportSliceTable& slices);
// Phase 1: sizes the four lists to the slice count and appends the sources.
void computeTopBottomSources(SupportSettings& settings, SupportSliceTable& slices,
                             TopBottomSources& topBedSources, TopBottomSources& topObjectSources,
                             TopBottomSources& bottomBedSources,
                             TopBottomSources& bottomObjectSources);
