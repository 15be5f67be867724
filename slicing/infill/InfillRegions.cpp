#include "slicing/infill/InfillRegions.h"

#include <fstream>
#include <utility>
#include <vector>

#include "geometry/PolygonOps.h"
#include "slicing/SliceInfillData.h"
#include "slicing/SliceIslands.h"
#include "slicing/SliceLayer.h"
#include "slicing/infill/InfillBase2D.h"
#include "slicing/infill/RegionContainment.h"

using ClipperLib::Path;
using ClipperLib::Paths;

namespace {

using polygonops::difference;
using polygonops::offset;
using polygonops::unite;

// The region edge of a pattern, measured from the innermost ring's centre line:
// half a line width plus half the ring's width inwards, less the overlap.
int32_t innerDelta(const InfillBase2D& pattern, int32_t halfRingWidth)
{
    const int32_t w = static_cast<int32_t>(pattern.getExtrusionWidth());
    const double o = pattern.getOverlap();
    return static_cast<int32_t>(-(w / 2) - halfRingWidth + w * o / 100.0);
}

// How far a skin grows into its neighbour: half a line width less the overlap.
int32_t skinGrowth(const InfillBase2D& pattern)
{
    const int32_t w = static_cast<int32_t>(pattern.getExtrusionWidth());
    const double o = pattern.getOverlap();
    return static_cast<int32_t>(w / 2 - w * o / 100.0);
}

// The difference with a neighbour's ring; over most of a part's height the region lies well
// inside it and the clipping is skipped.
Paths cutByRing(const Paths& region, const Paths& ring)
{
    if (liesWellInside(region, ring))
        return {};
    return difference(region, ring);
}

void writeSvgPaths(std::ostream& out, const Paths& paths, const char* colour)
{
    for (const Path& path : paths) {
        if (path.empty())
            continue;
        out << "<path fill=\"none\" d=\"M" << path[0].X << " " << path[0].Y << " ";
        for (size_t k = 1; k < path.size(); ++k)
            out << " L " << path[k].X << " " << path[k].Y;
        out << " Z\" stroke=\"" << colour << "\" stroke-width=\"50\" />\n";
    }
}

} // namespace

void computeInfillRegions(SliceInfillData& record, const SliceIslands& islands,
                          uint32_t instanceIndex, uint32_t sliceIndex,
                          const std::vector<ConcurrentTable<SliceLayer*>>& slices)
{
    if (islands.insets.empty())
        return;
    if (!record.infillPattern && !record.topBottomPattern && !record.topPattern &&
        !record.bottomPattern)
        return;

    const int32_t h = islands.extrusionWidths.empty() ? 0 : islands.extrusionWidths.back() / 2;
    const Paths& innermost = islands.insets.back().paths;

    // The innermost ring moved in by a pattern's distance; patterns of the same width and
    // overlap share one offset (the same paths and distance give the same result).
    std::vector<std::pair<int32_t, Paths>> insides;
    insides.reserve(3); // one per pattern at most: the references handed out stay valid
    auto inside = [&](const InfillBase2D& pattern) -> const Paths& {
        const int32_t delta = innerDelta(pattern, h);
        for (const auto& made : insides)
            if (made.first == delta)
                return made.second;
        insides.emplace_back(delta, offset(innermost, delta));
        return insides.back().second;
    };
    static const Paths none;
    const Paths& regionI = record.infillPattern ? inside(*record.infillPattern) : none;
    const Paths* topSource = &none;
    const Paths* bottomSource = &none;
    if (record.topBottomPattern) {
        topSource = bottomSource = &inside(*record.topBottomPattern);
    } else {
        if (record.topPattern)
            topSource = &inside(*record.topPattern);
        if (record.bottomPattern)
            bottomSource = &inside(*record.bottomPattern);
    }

    static const ConcurrentTable<SliceLayer*> noSlices;
    const ConcurrentTable<SliceLayer*>& table =
        instanceIndex < slices.size() ? slices[instanceIndex] : noSlices;
    const int64_t sliceCount = static_cast<int64_t>(table.size());
    // The region and the skin candidate cut by the neighbour's second innermost ring (or its
    // only one) and by its innermost ring; both as they are without that neighbour.
    auto cutByNeighbour = [&](int64_t j, const Paths& skinSource, Paths& sparse, Paths& skin) {
        const std::vector<TravelOrderPath>* rings =
            j < 0 || j >= sliceCount || !table[j] ? nullptr : &table[j]->islands.insets;
        const size_t n = rings ? rings->size() : 0;
        if (n < 1) {
            sparse = regionI;
            skin = skinSource;
            return;
        }
        sparse = cutByRing(regionI, (*rings)[n >= 2 ? n - 2 : 0].paths);
        skin = cutByRing(skinSource, (*rings)[n - 1].paths);
    };
    Paths exposedAbove;
    Paths exposedBelow;
    Paths topCandidate;
    Paths bottomCandidate;
    cutByNeighbour(static_cast<int64_t>(sliceIndex) - record.downCount, *bottomSource,
                   exposedBelow, bottomCandidate);
    // the slice `upCount` above closes the skin: `upCount` skin layers, as below
    cutByNeighbour(static_cast<int64_t>(sliceIndex) + record.upCount, *topSource, exposedAbove,
                   topCandidate);

    const Paths exposed = unite(exposedAbove, exposedBelow);
    // Where the skin candidates equal the exposed parts (a skin without its neighbour, or
    // nothing at all) the union is the same one.
    record.topBottomRegion = topCandidate == exposedAbove && bottomCandidate == exposedBelow
                                 ? exposed
                                 : unite(topCandidate, bottomCandidate);
    // Where a place would be both, the top skin wins.
    if (record.bottomPattern)
        record.bottomRegion =
            difference(bottomCandidate, offset(topCandidate, skinGrowth(*record.bottomPattern)));
    else
        record.bottomRegion = std::move(bottomCandidate);
    record.topRegion = std::move(topCandidate);

    const Paths covered = difference(regionI, exposed);
    const Paths grownSkins = record.infillPattern
                                 ? offset(record.topBottomRegion, skinGrowth(*record.infillPattern))
                                 : Paths();
    record.infillRegion = difference(covered, grownSkins);
}

void generateInfillPaths(SliceInfillData& record, const SlicerProjectInstance* instance)
{
    if (record.infillPattern)
        record.infillPaths.paths = record.infillPattern->getInfill(record.infillRegion, instance, 1);
}

void generateTopBottomPaths(SliceInfillData& record, const SlicerProjectInstance* instance)
{
    if (record.topBottomPattern && !record.topPattern && !record.bottomPattern)
        record.topBottomPaths.paths =
            record.topBottomPattern->getInfill(record.topBottomRegion, instance, 1);
}

void generateTopPaths(SliceInfillData& record, const SlicerProjectInstance* instance)
{
    if (record.topPattern && !record.topBottomPattern)
        record.topPaths.paths = record.topPattern->getInfill(record.topRegion, instance, 1);
}

void generateBottomPaths(SliceInfillData& record, const SlicerProjectInstance* instance)
{
    if (record.bottomPattern && !record.topBottomPattern)
        record.bottomPaths.paths =
            record.bottomPattern->getInfill(record.bottomRegion, instance, 1);
}

void writeInfillSVG(const SliceInfillData& record, const std::string& prefix, uint32_t first,
                    uint32_t second, const Paths& paths)
{
    std::ofstream out(prefix + "_" + std::to_string(first) + "_" + std::to_string(second) + ".svg",
                      std::ios::app);
    if (!out)
        return;
    out << "<svg width=\"2000px\" height=\"2000px\" viewBox=\"0 0 2000 2000\">\n";
    writeSvgPaths(out, paths, "blue");
    writeSvgPaths(out, record.infillRegion, "green");
    writeSvgPaths(out, record.topBottomRegion, "red");
    out << "</svg>\n";
}
