#include "slicing/supports/LayerOutline.h"

#include <algorithm>

#include "slicing/SliceLayer.h"

int32_t lowerWorkingLayerCount(int32_t& slices, int32_t additionalSlices,
                               const WorkingLayerTable& layers)
{
    const int64_t available = static_cast<int64_t>(layers.size());
    int64_t n = int64_t(slices) + int64_t(additionalSlices);
    if (n >= available) {
        slices = static_cast<int32_t>(available - 1);
        n = available - 1;
    }
    return static_cast<int32_t>(std::max<int64_t>(n, 0));
}

ClipperLib::Paths unionOfLayerContours(const WorkingLayerTable& layers, int32_t first,
                                       int32_t count)
{
    ClipperLib::Clipper clipper;
    const int64_t end = std::min<int64_t>(int64_t(first) + count, int64_t(layers.size()));
    for (int64_t i = std::max<int32_t>(first, 0); i < end; ++i)
        if (layers[i])
            clipper.AddPaths(layers[i]->contours.closedPolygons, ClipperLib::ptSubject, true);
    ClipperLib::Paths result;
    clipper.Execute(ClipperLib::ctUnion, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return result;
}

ClipperLib::Paths offsetRound(const ClipperLib::Paths& polygons, double delta)
{
    ClipperLib::ClipperOffset offset(2.0, 0.25);
    offset.AddPaths(polygons, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    ClipperLib::Paths result;
    offset.Execute(result, delta);
    return result;
}
