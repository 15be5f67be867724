/*
 * Builds the raft from the combined footprint of the lowest layers: a filtered outline first, then
 * perimeter rings outside it and infill within it. The rings, the infill and the outer edge all
 * derive from that one outline, so it has to be final before they are made. The ring list lives on
 * the heap behind a raw pointer, with a flag telling whether this object must free it.
 */
#include "slicing/supports/RaftGenerator.h"

#include <cmath>
#include <fstream>

#include "geometry/PathHelpers.h"
#include "slicing/infill/InfillBase2D.h"
#include "slicing/supports/LayerOutline.h"

RaftGenerator::~RaftGenerator()
{
    if (ownsRings_)
        delete perimeterRings;
    perimeterRings = nullptr;
}

void RaftGenerator::run(const ConcurrentTable<SliceLayer*>& layers)
{
    // May also lower `slices`, so the member can differ after the call.
    const int32_t count = lowerWorkingLayerCount(slices, additionalSlices, layers);
    const double grow = double(int64_t(extrusionWidth / 2) + int64_t(distance));
    const ClipperLib::Paths grown = offsetMiter(footprintUnion(layers, count), grow);

    outline.clear();
    // Holes have negative area in Clipper, hence the absolute value; a path must pass both limits
    // to stay.
    for (const ClipperLib::Path& path : grown)
        if (closedPathLength(path) >= int64_t(minimumLength) &&
            std::fabs(ClipperLib::Area(path)) >= minimumArea)
            outline.push_back(path);

    if (perimeters < 1)
        perimeters = 1;
    // A second run replaces its own earlier list, while a list borrowed from another generator is
    // only let go.
    if (ownsRings_)
        delete perimeterRings;
    perimeterRings = new std::vector<TravelOrderPath>();
    ownsRings_ = true;
    for (int32_t j = 0; j < perimeters; ++j) {
        TravelOrderPath ring;
        // Width 400 puts the rings 200, 600 and 1000 out. Each starts from the outline, so
        // rounding does not add up from ring to ring.
        ring.paths = offsetMiter(
            outline, double(int64_t(extrusionWidth / 2) + int64_t(j) * extrusionWidth));
        if (ring.paths.empty())
            break;
        perimeterRings->push_back(ring);
    }

    thickInfillPaths.paths.clear();
    thinInfillPaths.paths.clear();
    if (thickInfill)
        thickInfillPaths.paths = thickInfill->getInfill(outline, nullptr, 1);
    if (thinInfill)
        thinInfillPaths.paths = thinInfill->getInfill(outline, nullptr, 1);
}

ClipperLib::Paths RaftGenerator::outerEdge() const
{
    const size_t rings = perimeterRings ? perimeterRings->size() : 0;
    if (rings == 0)
        return outline;
    // ring j runs half a width plus j widths out: the last one's outer side
    return offsetMiter(outline, double(int64_t(rings) * int64_t(extrusionWidth)));
}

void RaftGenerator::writeSVG(const std::string& prefix) const
{
    std::ofstream out(prefix + "_Raft.svg", std::ios::app);
    if (!out)
        return;
    writeSvgHeader(out);
    if (perimeterRings)
        for (const TravelOrderPath& ring : *perimeterRings)
            writeSvgLoops(out, ring.paths, "blue");
    writeSvgLoops(out, thickInfillPaths.paths, "black");
    writeSvgFooter(out);
}
