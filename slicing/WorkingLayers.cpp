#include "slicing/WorkingLayers.h"

#include "slicing/SliceLayer.h"

size_t WorkingLayers::count(int32_t slices, int32_t additionalSlices, int32_t extra)
{
    // 64-bit sum: large settings must not wrap into a negative count either
    const int64_t n = int64_t(slices) + int64_t(additionalSlices) + int64_t(extra);
    return n > 0 ? static_cast<size_t>(n) : 0;
}

WorkingLayers::WorkingLayers(int32_t slices, int32_t additionalSlices, int32_t extra)
{
    const size_t n = count(slices, additionalSlices, extra);
    owned_.reserve(n);
    layers.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        owned_.push_back(std::make_unique<SliceLayer>());
        layers.push_back(owned_.back().get());
    }
}

// here, where the layer's type is complete
WorkingLayers::~WorkingLayers() = default;
