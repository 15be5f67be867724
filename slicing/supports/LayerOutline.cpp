/*
 * Combines layer outlines with Clipper, filling by the even-odd rule in every boolean operation,
 * and prints loops as SVG. The layer functions walk the table from entry 0 up to a given count,
 * cut to the table size, and treat null layers as empty. They leave the layers unchanged and
 * return new paths.
 */
#include "slicing/supports/LayerOutline.h"

#include <algorithm>
#include <ostream>

#include "slicing/SliceLayer.h"

namespace {

ClipperLib::Paths evenOdd(const ClipperLib::Paths& subject, const ClipperLib::Paths& clip,
                          ClipperLib::ClipType type)
{
    ClipperLib::Clipper clipper;
    clipper.AddPaths(subject, ClipperLib::ptSubject, true);
    clipper.AddPaths(clip, ClipperLib::ptClip, true);
    ClipperLib::Paths result;
    clipper.Execute(type, result, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    return result;
}

} // namespace

// With 12 layers, 10 slices and 5 additional, the sum 15 is cut to 12 and returned, and slices
// becomes max(11, 10) = 11; had slices been 12, it would stay 12. A sum below the table size
// leaves slices alone, and a negative one returns 0.
int32_t lowerWorkingLayerCount(int32_t& slices, int32_t additionalSlices,
                               const WorkingLayerTable& layers)
{
    const int64_t available = static_cast<int64_t>(layers.size());
    int64_t count = int64_t(slices) + int64_t(additionalSlices);
    if (count >= available) {
        count = available;
        // one fewer than the table holds, as before, unless that drops below the ask
        const int64_t asked = std::min<int64_t>(slices, available);
        slices = static_cast<int32_t>(std::max<int64_t>(available - 1, asked));
    }
    return static_cast<int32_t>(std::max<int64_t>(count, 0));
}

ClipperLib::Paths footprintUnion(const WorkingLayerTable& layers, int32_t count)
{
    ClipperLib::Paths accumulated;
    const int64_t end = std::min<int64_t>(count, int64_t(layers.size()));
    for (int64_t i = 0; i < end; ++i) {
        if (!layers[i])
            continue;
        accumulated = evenOdd(accumulated, layers[i]->contours.closedPolygons, ClipperLib::ctUnion);
    }
    return accumulated;
}

// Entry k covers everything entries 0 to k cover. Only missing parts are added, so a layer that
// already contains the previous footprint keeps its own contours. A null layer repeats the
// previous area, which keeps results aligned with layer indices.
std::vector<ClipperLib::Paths> cumulativeFootprints(const WorkingLayerTable& layers,
                                                    int32_t count)
{
    std::vector<ClipperLib::Paths> footprints;
    const int64_t end = std::min<int64_t>(count, int64_t(layers.size()));
    ClipperLib::Paths previous;
    for (int64_t k = 0; k < end; ++k) {
        ClipperLib::Paths current =
            layers[k] ? layers[k]->contours.closedPolygons : ClipperLib::Paths();
        if (!previous.empty()) {
            const ClipperLib::Paths missing = evenOdd(previous, current, ClipperLib::ctDifference);
            if (!missing.empty())
                current = evenOdd(current, missing, ClipperLib::ctUnion);
        }
        footprints.push_back(current);
        previous = current;
    }
    return footprints;
}

ClipperLib::Paths outlineUnion(const ClipperLib::Paths& a, const ClipperLib::Paths& b)
{
    return evenOdd(a, b, ClipperLib::ctUnion);
}

// The miter limit of 2.0 lets sharp corners reach at most twice delta before they are squared off.
// The second value, the arc tolerance, affects only round joins.
ClipperLib::Paths offsetMiter(const ClipperLib::Paths& polygons, double delta)
{
    ClipperLib::ClipperOffset offset(2.0, 0.25);
    offset.AddPaths(polygons, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    ClipperLib::Paths result;
    offset.Execute(result, delta);
    return result;
}

void writeSvgHeader(std::ostream& out)
{
    out << "<svg width=\"2000px\" height=\"2000px\" viewBox=\"0 0 2000 2000\">\n";
}

void writeSvgLoops(std::ostream& out, const ClipperLib::Paths& paths, const char* colour)
{
    for (const ClipperLib::Path& path : paths) {
        if (path.empty())
            continue;
        out << "<path fill=\"none\" d=\"M " << path[0].X << ' ' << path[0].Y;
        for (size_t k = 1; k < path.size(); ++k)
            out << " L " << path[k].X << ' ' << path[k].Y;
        out << " Z\" stroke=\"" << colour << "\" stroke-width=\"50\" />\n";
    }
}

void writeSvgFooter(std::ostream& out) { out << "</svg>\n"; }
