/*
 * Shrinks the region step by step with Clipper until nothing is left, then cuts every ring into
 * two-point segments.
 */
#include "slicing/infill/ConcentricInfill.h"

using ClipperLib::Path;
using ClipperLib::Paths;

Paths ConcentricInfill::getInfill(const Paths& region, const SlicerProjectInstance*, int32_t) {
    const double d = double(distance);
    // The offset would never shrink to nothing.
    if (!usableOrReport(distance >= 1, "ConcentricInfill::getInfill : ring distance 0 is "
                                       "below 1 micrometre, no infill generated"))
        return {};
    const double w = double(extrusionWidth);
    // The first ring lies d - w/2 inside the outline and each later one d further in: with d 400
    // and w 400 the deltas are -200, -600, -1000.
    double delta = w * 0.5 - d;

    ClipperLib::ClipperOffset offsetter(2.0, 0.25);
    offsetter.AddPaths(region, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    offsetter.MiterLimit = 5.0;

    Paths rings;
    for (;;) {
        Paths ring;
        // Each pass offsets the original region, not the last ring, so delta has to accumulate.
        offsetter.Execute(ring, delta);
        if (ring.empty()) break;
        delta -= d;
        rings.insert(rings.end(), ring.begin(), ring.end());
    }

    Paths result;
    for (const Path& ring : rings) {
        if (ring.empty()) continue;
        for (size_t k = 1; k < ring.size(); ++k) result.push_back(Path{ring[k - 1], ring[k]});
        // Clipper does not repeat the first point, so the closing edge is added here.
        result.push_back(Path{ring.back(), ring.front()});
    }
    return result;
}

std::unique_ptr<InfillBase2D> ConcentricInfill::clone() const {
    return std::make_unique<ConcentricInfill>(*this);
}
