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
    layers.reserve(n);
    for (size_t i = 0; i < n; ++i)
        layers.push_back(new SliceLayer());
}

WorkingLayers::~WorkingLayers()
{
    for (SliceLayer*& layer : layers) {
        delete layer;
        layer = nullptr;
    }
}
