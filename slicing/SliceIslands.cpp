/*
 * Turns the closed contours of a slice into inset rings, the lines the nozzle follows from the
 * outside in. computeInsets works out the depth of each ring, offsetPaths moves the contours
 * there, and cleanupPolygons drops the pieces too small to keep. The two writers dump the contours
 * and the result for debugging, so they are of use only after computeInsets.
 */
#include "slicing/SliceIslands.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "geometry/PathHelpers.h"

using ClipperLib::Path;
using ClipperLib::Paths;

namespace {

// One SVG path element: "M" x " " y " ", then " L " x " " y per further point, then " Z".
void writeSvgPath(std::ostream& out, const Path& path, const char* colour)
{
    // Reads the first point unchecked, so the path must not be empty; writeSvgPaths filters for
    // that.
    out << "<path fill=\"none\" d=\"M" << path[0].X << " " << path[0].Y << " ";
    for (size_t k = 1; k < path.size(); ++k)
        out << " L " << path[k].X << " " << path[k].Y;
    out << " Z\" stroke=\"" << colour << "\" stroke-width=\"5\" />\n";
}

void writeSvgPaths(std::ostream& out, const Paths& paths, const char* colour)
{
    for (const Path& path : paths)
        if (!path.empty())
            writeSvgPath(out, path, colour);
}

std::string debugFileName(const std::string& prefix, uint32_t instanceIndex, uint32_t sliceIndex,
                          const char* extension)
{
    return prefix + "_" + std::to_string(instanceIndex) + "_" + std::to_string(sliceIndex) +
           extension;
}

} // namespace

Paths SliceIslands::offsetPaths(const Paths& paths, int32_t delta) const
{
    ClipperLib::ClipperOffset offset(2.0, 0.25);
    // Replaces the limit of 2.0 given to the constructor. Clipper offsets holes, which are wound
    // the other way, against the outer edges: a negative delta shrinks the outline and widens its
    // holes.
    offset.MiterLimit = miterLimit;
    offset.AddPaths(paths, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    Paths solution;
    offset.Execute(solution, static_cast<double>(delta));
    return solution;
}

void SliceIslands::cleanupPolygons(const Paths& in, Paths& out) const
{
    for (const Path& path : in) {
        if (path.size() < 3)
            continue;
        // Both tests are needed. With the defaults a 100 by 100 square has length 400 and is
        // dropped, one of 101 stays, and a sliver of 300 by 5 passes with length 610 but falls to
        // its area of 1500.
        if (closedPathLength(path) <= cleanupMinimumLength)
            continue;
        // Clipper's area is signed by winding, so holes come out negative; the absolute value
        // measures them like outlines.
        const int64_t area = std::llabs(static_cast<int64_t>(ClipperLib::Area(path)));
        if (area <= cleanupMinimumArea)
            continue;
        out.push_back(path);
    }
}

void SliceIslands::computeInsets(const Paths& contours)
{
    bool anyPoint = false;
    for (const Path& path : contours)
        anyPoint = anyPoint || !path.empty();
    // A slice without any contour is not an issue, only one whose contours yield no ring.
    if (!anyPoint) {
        insetIssue = false;
        return;
    }

    const int32_t outerDelta = extrusionWidths.empty() ? 0 : -(extrusionWidths[0] / 2);
    if (!extrusionWidths.empty())
        outerInsetLine = offsetPaths(contours, outerDelta);

    // count may disagree with the width list; never read past either list.
    const size_t rings = std::min(extrusionWidths.size(), static_cast<size_t>(std::max(count, 0)));
    // Depth of the current ring's centre line below the contour. Widths of 400 and 400 give 200
    // and then 600; with advancedInset and overlaps of 15 each, 185 and then 570.
    int64_t distance = 0;
    for (size_t k = 0; k < rings; ++k) {
        // Neighbouring centre lines lie half of each width apart; the first ring has only its own
        // half to the contour.
        int64_t step = extrusionWidths[k] / 2;
        if (k > 0)
            step += extrusionWidths[k - 1] / 2;
        if (advancedInset && k < extrusionOverlaps.size())
            step -= extrusionOverlaps[k];
        distance += step;
        const int32_t delta = static_cast<int32_t>(-distance);
        // the first ring lies on the outer inset line unless an overlap moves it
        const Paths ring = k == 0 && delta == outerDelta ? outerInsetLine
                                                         : offsetPaths(contours, delta);
        // Nothing is left at this depth, so deeper rings are not tried. The test comes before the
        // clean-up: a ring whose pieces are all dropped there still adds an empty set, and
        // insets[k] stays the ring of width k.
        if (ring.empty())
            break;
        TravelOrderPath set;
        cleanupPolygons(ring, set.paths);
        insets.push_back(std::move(set));
    }

    // Assumed until some ring holds a real polygon, so it also stays set when the settings allow
    // no rings at all.
    insetIssue = true;
    for (const TravelOrderPath& set : insets)
        for (const Path& path : set.paths)
            if (path.size() >= 3)
                insetIssue = false;
}

void SliceIslands::writeSvg(const std::string& prefix, uint32_t instanceIndex,
                            uint32_t sliceIndex, const Paths& contours) const
{
    // Opened for appending, so a second call for the same slice adds another svg element to the
    // file. A file that cannot be opened is skipped silently.
    std::ofstream out(debugFileName(prefix, instanceIndex, sliceIndex, ".svg"), std::ios::app);
    if (!out)
        return;
    out << "<svg width=\"2000px\" height=\"2000px\" viewBox=\"0 0 2000 2000\">\n";
    writeSvgPaths(out, contours, "blue");
    writeSvgPaths(out, outerInsetLine, "red");
    for (const TravelOrderPath& set : insets)
        writeSvgPaths(out, set.paths, "black");
    out << "</svg>\n";
}

// Writes C++ statements that rebuild the contours and the rings, point by point, so a slice can be
// replayed outside the slicer.
void SliceIslands::writeInsetCode(const std::string& prefix, uint32_t instanceIndex,
                                  uint32_t sliceIndex, const Paths& contours) const
{
    std::ofstream out(debugFileName(prefix, instanceIndex, sliceIndex, ".cc"), std::ios::app);
    if (!out)
        return;
    out << "ClipperLib::Paths polygonList;\n";
    out << " polygonList.resize(" << contours.size() << ");\n";
    for (size_t p = 0; p < contours.size(); ++p)
        for (const ClipperLib::IntPoint& point : contours[p])
            out << "polygonList[" << p << "].push_back(Point2D(" << point.X << "," << point.Y
                << "));\n";
    out << "std::vector< ClipperLib::Paths > insets; \n";
    out << "insets.resize(" << insets.size() << ");\n";
    for (size_t k = 0; k < insets.size(); ++k) {
        const Paths& ring = insets[k].paths;
        out << "insets[" << k << "].resize(" << ring.size() << ");\n";
        for (size_t q = 0; q < ring.size(); ++q)
            for (const ClipperLib::IntPoint& point : ring[q])
                out << "insets[" << k << "][" << q << "].push_back(Point2D(" << point.X << ","
                    << point.Y << "));\n";
    }
}
