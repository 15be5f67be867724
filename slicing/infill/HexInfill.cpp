/*
 * Cuts a honeycomb out of a region. The pattern frame fixes where the cells lie, the region turned
 * into that frame decides which rows and units are needed, and each row is drawn as one closed
 * ring. The rings are then turned back and intersected with the unturned region, so the region
 * itself never suffers the rounding of a turn. The range and drawing steps each derive the cell
 * measures from the radius and width, so their formulas must stay in step.
 */
#include "slicing/infill/HexInfill.h"

#include <algorithm>
#include <cmath>
#include <sstream>

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

namespace {

// Bounds of the region in the tiling's frame (turned by +rotation about the frame centre).
struct Window {
    int64_t minX, maxX, minY, maxY;
};

}  // namespace

// For a hexagon this comes to 400 / sqrt(3) * width / radius: width 400 and radius 1000 give about
// 92.4 percent.
double HexInfill::densityFromRadius(double radius, double width) {
    double side, apothem, area, perimeter;
    regularPolygonMetrics(6, radius, side, apothem, area, perimeter);
    return 100.0 * width * perimeter / area;
}

double HexInfill::radiusFromDensity(double density, double width) {
    // Written as a negation so that NaN takes this branch as well.
    if (!(density > 0.0)) return 1000000.0;
    // Density falls with the radius: start the ladder a few steps below the exact radius
    // instead of climbing from 100.
    const double exact = 400.0 / std::sqrt(3.0) * width / density;
    // A huge radius is rounded up to a multiple of 100 directly, without the ladder; infinity and
    // NaN also leave here.
    if (!(exact < 1e15)) return std::ceil(exact / 100.0) * 100.0;
    // Width 400 and density 20 give an exact radius near 4619, so the ladder starts at 4400 (21.0
    // percent) and stops at 4700 (19.7 percent). The minimum of one step keeps the radius off 0,
    // where the density would be 0 / 0.
    double steps = std::max(1.0, std::floor(exact / 100.0) - 2.0);
    while (densityFromRadius(steps * 100.0, width) > density) steps += 1.0;
    return steps * 100.0;
}

void HexInfill::regularPolygonMetrics(int n, double r, double& side, double& apothem,
                                      double& area, double& perimeter) {
    const double a = M_PI / n;
    side = 2.0 * r * std::sin(a);
    apothem = r * std::cos(a);
    // n triangles of height apothem, each with half a side equal to apothem * tan(a).
    area = n * apothem * apothem * std::tan(a);
    perimeter = n * side;
}

Path HexInfill::regularPolygon(int n, double r, double phase) {
    Path polygon;
    for (int k = 0; k < n; ++k) {
        const double t = (double(k) / n + phase) * 2.0 * M_PI;
        polygon.emplace_back(int64_t(r * std::cos(t)), int64_t(r * std::sin(t)));
    }
    return polygon;
}

Paths HexInfill::buildRows(const Lattice& lattice) const {
    const double r = radius;
    const double w = double(extrusionWidth);
    double side, apothem, area, perimeter;
    regularPolygonMetrics(6, r, side, apothem, area, perimeter);

    // Lower half of a cell and the flat stretch after it; the upper half runs back.
    const Path hexagon = regularPolygon(6, r, 1.5);
    // Phase 1.5 puts vertex 0 at 180 degrees, so the first four vertices run from the left corner
    // along the bottom to the right corner. The point at 2r ends the flat stretch.
    Path lower(hexagon.begin(), hexagon.begin() + 4);
    lower.emplace_back(int64_t(2.0 * r), 0);
    Path upper = lower;
    upper[1].Y = int64_t(apothem);
    upper[2].Y = int64_t(apothem);
    // Reversed, the upper chain leads from right to left and closes the ring that the lower chain
    // opens.
    std::reverse(upper.begin(), upper.end());

    const double x0 = 0.5 * w + 1.5 * r;
    // The side of a hexagon equals r, so the pitch is 3r + w: about 3400 for r 1000 and w 400.
    const double pitch = w + 2.0 * r + side;
    const int64_t halfWidth = int64_t(0.5 * w);

    Paths rows;
    if (lattice.lastUnit < lattice.firstUnit) return rows;
    for (int64_t j = lattice.firstRow; j <= lattice.lastRow; ++j) {
        // The two roundings drift apart: with a step of 2132.05, row 100 sits at 213200 with
        // integer steps and at 213205 otherwise.
        const int64_t dy = lattice.integerRowStep ? j * int64_t(lattice.rowStep)
                                                  : int64_t(lattice.rowStep * double(j));
        // Rows can be negative after fitting; j % 2 is then -1 for odd ones, so the test compares
        // with 0 and not with 1.
        const int64_t dx = (j % 2 == 0) ? lattice.evenDx : lattice.oddDx;
        const int64_t baseX = dx + lattice.shiftX;
        const int64_t baseY = dy + lattice.shiftY;
        Path ring;
        // Five points per unit on each of the two chains, plus the closing point: 31 for three
        // units.
        ring.reserve(size_t(lattice.lastUnit - lattice.firstUnit + 1) * 10 + 1);
        for (int64_t i = lattice.firstUnit; i <= lattice.lastUnit; ++i) {
            // Computed from i each time instead of summed, so truncation errors do not add up
            // along the row.
            const int64_t ux = int64_t(pitch * double(i) + x0) + baseX;
            for (const IntPoint& p : lower) ring.emplace_back(p.X + ux, p.Y + baseY);
        }
        for (int64_t i = lattice.lastUnit; i >= lattice.firstUnit; --i) {
            const int64_t ux = int64_t(pitch * double(i) + x0) + baseX;
            // Lifting the upper chain by half a width opens the flat stretches into strips w/2
            // high and leaves about w/2 free up to the next row.
            for (const IntPoint& p : upper) ring.emplace_back(p.X + ux, p.Y + baseY + halfWidth);
        }
        ring.push_back(ring.front());
        rows.push_back(std::move(ring));
    }
    return rows;
}

void HexInfill::fitLattice(Lattice& lattice, const Paths& region,
                           const PatternFrame& frame) const {
    Paths turned;
    rotatePaths(region, turned, frame);
    Window win{INT64_MAX, INT64_MIN, INT64_MAX, INT64_MIN};
    for (const Path& path : turned) {
        for (const IntPoint& p : path) {
            win.minX = std::min<int64_t>(win.minX, p.X);
            win.maxX = std::max<int64_t>(win.maxX, p.X);
            win.minY = std::min<int64_t>(win.minY, p.Y);
            win.maxY = std::max<int64_t>(win.maxY, p.Y);
        }
    }
    // The bounds are still inverted, so the region has no points; an empty row range makes
    // buildRows return nothing.
    if (win.minX > win.maxX) {
        lattice.lastRow = lattice.firstRow - 1;
        return;
    }
    const double r = radius;
    const double w = double(extrusionWidth);
    double side, apothem, area, perimeter;
    regularPolygonMetrics(6, r, side, apothem, area, perimeter);
    const double x0 = 0.5 * w + 1.5 * r;
    const double pitch = w + 2.0 * r + side;
    // Slack for the truncations of the turn and of the unit positions.
    const double slack = 4.0;

    const double leftDx = double(std::min(lattice.evenDx, lattice.oddDx) + lattice.shiftX);
    const double rightDx = double(std::max(lattice.evenDx, lattice.oddDx) + lattice.shiftX);
    // A unit reaches from r left to 2r right of its position, hence 2r here and r in the last
    // unit. Taking the row shift furthest right here and furthest left below covers even and odd
    // rows alike. With r 1000, w 400, no shifts and minX 10000 the quotient is 1.85, so unit 1 is
    // the first.
    lattice.firstUnit = int64_t(std::floor((double(win.minX) - slack - rightDx - 2.0 * r - x0) / pitch));
    lattice.lastUnit = int64_t(std::ceil((double(win.maxX) + slack - leftDx + r - x0) / pitch));

    // Must follow the same choice of step as buildRows, or the ranges would miss rows far from the
    // origin.
    const double step = lattice.integerRowStep ? double(int64_t(lattice.rowStep)) : lattice.rowStep;
    // A row reaches one apothem below its base and an apothem plus w/2 above it, so only the lower
    // limit takes the extra w/2.
    const double low = double(win.minY) - slack - double(lattice.shiftY) - 0.5 * w - apothem;
    const double high = double(win.maxY) + slack - double(lattice.shiftY) + apothem;
    lattice.firstRow = int64_t(std::floor(low / step)) - 1;
    lattice.lastRow = int64_t(std::ceil(high / step)) + 1;
}

Paths HexInfill::clipTiling(const Paths& tiling, const Paths& region, const PatternFrame& frame,
                            ClipperLib::PolyFillType fill) const {
    Paths turned;
    rotatePathsBack(tiling, turned, frame);
    ClipperLib::Clipper clipper;
    clipper.AddPaths(turned, ClipperLib::ptSubject, true);
    clipper.AddPaths(region, ClipperLib::ptClip, true);
    Paths solution;
    clipper.Execute(ClipperLib::ctIntersection, solution, fill, fill);

    Paths result;
    for (const Path& polygon : solution) {
        if (polygon.empty()) continue;
        for (size_t k = 1; k < polygon.size(); ++k)
            result.push_back(Path{polygon[k - 1], polygon[k]});
        // The edges returned include the stretches along the region's outline where a cell was
        // cut, not just cell walls.
        result.push_back(Path{polygon.back(), polygon.front()});
    }
    return result;
}

bool HexInfill::radiusUsable(const char* caller) const {
    if (radius >= 1.0) return true;
    // A zero radius would ask for endless cells.
    std::ostringstream line;
    line << caller << " : cell radius " << radius
         << " is below 1 micrometre, no infill generated";
    return usableOrReport(false, line.str());
}

bool HexInfill::tiling4Lattice(const PatternFrame& frame, Lattice& lattice) const {
    const double r = radius;
    // Counts whole radii: a frame 100000 wide with r 3000 gives 33.
    const int64_t nx = int64_t(double(frame.maxX - frame.minX) / r);
    const int64_t ny = int64_t(double(frame.maxY - frame.minY) / r);
    if (nx <= 0 || ny <= 0) return false;
    double side, apothem, area, perimeter;
    regularPolygonMetrics(6, r, side, apothem, area, perimeter);
    lattice.firstUnit = 1;
    lattice.lastUnit = nx + 4;
    lattice.firstRow = 0;
    lattice.lastRow = ny + 4;
    lattice.rowStep = double(extrusionWidth) + 2.0 * apothem;
    lattice.integerRowStep = false;
    const bool fine = r < 4000.0;
    // The shifts move the cells against the frame; fitLattice allows for them when it picks the
    // ranges, so coverage does not depend on them.
    lattice.shiftX = frame.minX - (fine ? 20000 : 100000);
    lattice.shiftY = frame.minY - (fine ? 2000 : 100000);
    return true;
}

Paths HexInfill::getTiling4(const PatternFrame& frame) const {
    Lattice lattice;
    if (!(radius >= 1.0) || !tiling4Lattice(frame, lattice)) return {};
    return buildRows(lattice);
}

Paths HexInfill::getInfill(const Paths& region, const SlicerProjectInstance* instance,
                           int32_t frameScale) {
    if (!radiusUsable("HexInfill::getInfill")) return {};
    const PatternFrame frame = patternFrame(region, instance, 2 * int64_t(frameScale));
    Lattice lattice;
    if (!tiling4Lattice(frame, lattice)) return {};
    // Has to come after tiling4Lattice: it reads the row step and shifts set there and replaces
    // the ranges.
    fitLattice(lattice, region, frame);
    // With even-odd filling a hole inside an outline counts as outside whichever way its points
    // run.
    return clipTiling(buildRows(lattice), region, frame, ClipperLib::pftEvenOdd);
}

std::unique_ptr<InfillBase2D> HexInfill::clone() const {
    // Brings the base settings and the shared report flag; a field added to this class must be
    // copied below by hand.
    std::unique_ptr<HexInfill> copy = newWithBaseSettings<HexInfill>();
    copy->distance = distance;
    copy->radius = radius;
    return copy;
}
