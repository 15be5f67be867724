/*
 * Makes the skirt by growing the footprint of the lowest layers and laying rings around it, then
 * collects all kept loops in one record. Slices that share the object count themselves in through
 * attach and out through release, which decides when it is deleted.
 */
#include "slicing/supports/SkirtGenerator.h"

#include <fstream>

#include "geometry/PathHelpers.h"
#include "slicing/supports/LayerOutline.h"

void SkirtGenerator::run(const ConcurrentTable<SliceLayer*>& layers)
{
    const int32_t count = lowerWorkingLayerCount(slices, additionalSlices, layers);
    ClipperLib::Paths base = offsetMiter(footprintUnion(layers, count), double(distance));
    if (simplification)
        ClipperLib::CleanPolygons(base, simplificationDistance);

    TravelOrderPath loops;
    for (int32_t i = 0; i < perimeters; ++i) {
        // the half width truncated; 64-bit so that large settings cannot overflow
        const int64_t delta = int64_t(extrusionWidth / 2) + int64_t(i) * extrusionWidth;
        const ClipperLib::Paths ring = offsetMiter(base, double(delta));
        if (ring.empty())
            break;
        // Length is checked path by path, so a short loop drops out while the others of its ring
        // stay.
        for (const ClipperLib::Path& path : ring)
            if (closedPathLength(path) >= minimumLength)
                loops.paths.push_back(path);
    }
    output.push_back(loops);
}

void SkirtGenerator::writeSVG(const std::string& prefix) const
{
    std::ofstream out(prefix + "_Skirt.svg", std::ios::app);
    if (!out)
        return;
    writeSvgHeader(out);
    for (const TravelOrderPath& record : output)
        writeSvgLoops(out, record.paths, "black");
    writeSvgFooter(out);
}

void SkirtGenerator::release(SkirtGenerator* skirt)
{
    if (!skirt)
        return;
    // Emptied on every release, not just the last, so slices still attached see no loops from then
    // on.
    skirt->output.clear();
    // a record nobody attached belongs to whoever made it
    if (skirt->attachedSlices_ == 0)
        return;
    // The zero check above keeps this unsigned count from wrapping. With two slices attached, the
    // first release leaves 1 and the second deletes the object.
    if (--skirt->attachedSlices_ == 0)
        delete skirt;
}
