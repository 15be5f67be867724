#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "slicing/ConcurrentTable.h"

class SliceLayer;

// Temporary layers the skirt, brim and raft steps collect polygons into. Owns them; the
// table borrows them.
class WorkingLayers {
    std::vector<std::unique_ptr<SliceLayer>> owned_; // first: outlives the table

public:
    // Number of layers for `slices` + `additionalSlices` + `extra`, never negative
    // (the defaults -1 and -1 give 0).
    static size_t count(int32_t slices, int32_t additionalSlices, int32_t extra = 0);

    WorkingLayers(int32_t slices, int32_t additionalSlices, int32_t extra = 0);
    WorkingLayers(const WorkingLayers&) = delete;
    WorkingLayers& operator=(const WorkingLayers&) = delete;
    ~WorkingLayers();

    ConcurrentTable<SliceLayer*> layers;
};
