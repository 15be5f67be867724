/*
 * Builds brim loops by growing the footprint of the lowest layers outwards, either from a
 * footprint per layer or from one shared by all. Both forms build their rings the same way and
 * refill `output` from scratch; drawing uses the separate `rings` list.
 */
#include "slicing/supports/BrimGenerator.h"

#include <fstream>

#include "geometry/Log.h"
#include "slicing/supports/LayerOutline.h"

namespace {

using ClipperLib::Paths;

// half the width truncated; 64-bit so that large settings cannot overflow
double ringDelta(int32_t extrusionWidth, int64_t extra)
{
    return double(int64_t(extrusionWidth / 2) + extra);
}

} // namespace

std::vector<TravelOrderPath> BrimGenerator::ringsAround(const Paths& footprint) const
{
    const Paths base = offsetMiter(footprint, ringDelta(extrusionWidth, distance));
    std::vector<TravelOrderPath> list;
    for (int32_t j = 0; j < perimeters; ++j) {
        TravelOrderPath ring;
        // Every ring is offset from `base`, not from the ring before it, so rounding does not add
        // up. With width 400 and distance 1000 the base lies at 1200 and the rings at 1400, 1800
        // and 2200.
        ring.paths = offsetMiter(base, ringDelta(extrusionWidth, int64_t(j) * extrusionWidth));
        if (ring.paths.empty())
            break;
        list.push_back(ring);
    }
    return list;
}

void BrimGenerator::run2(const ConcurrentTable<SliceLayer*>& layers)
{
    const int32_t count = lowerWorkingLayerCount(slices, additionalSlices, layers);
    output.clear();

    const std::vector<Paths> footprints = cumulativeFootprints(layers, count);
    for (const Paths& footprint : footprints) {
        if (extrusionWidth <= 0)
            SLOG_WARNING(Supports) << "run2" << " issue with ExtrusionWidth = " << extrusionWidth;
        // An empty ring list is appended too, so that output[k] stays matched to layer k.
        output.push_back(ringsAround(footprint));
    }
}

void BrimGenerator::run(const ConcurrentTable<SliceLayer*>& layers)
{
    const int32_t count = lowerWorkingLayerCount(slices, additionalSlices, layers);
    output.clear();
    if (count <= 0)
        return;
    if (extrusionWidth <= 0)
        SLOG_WARNING(Supports) << "run" << " issue with ExtrusionWidth = " << extrusionWidth;
    const std::vector<TravelOrderPath> list = ringsAround(footprintUnion(layers, count));
    for (int32_t k = 0; k < count; ++k)
        output.push_back(list);
}

ClipperLib::Paths BrimGenerator::outerEdge(const std::vector<TravelOrderPath>& rings,
                                           int32_t extrusionWidth)
{
    if (rings.empty())
        return {};
    // Relies on the rings being stored innermost first. The half width is not truncated here: 401
    // gives 200.5, against 200 in ringDelta.
    return offsetMiter(rings.back().paths, double(extrusionWidth) / 2.0);
}

void BrimGenerator::writeSVG(const std::string& prefix) const
{
    std::ofstream out(prefix + "_Brim.svg", std::ios::app);
    if (!out)
        return;
    writeSvgHeader(out);
    for (const TravelOrderPath& ring : rings)
        writeSvgLoops(out, ring.paths, "black");
    writeSvgFooter(out);
}
