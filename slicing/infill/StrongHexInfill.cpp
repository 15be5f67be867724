/*
 * Builds a honeycomb whose walls carry two lines, by describing a row lattice and leaving row
 * building, fitting and clipping to inherited helpers. tiling5Lattice supplies the layout for both
 * users: getTiling5 builds it as it stands, while getInfill first fits it to the region and then
 * clips the rows.
 */
#include "slicing/infill/StrongHexInfill.h"

#include <cmath>

#include "geometry/Log.h"

using ClipperLib::Paths;

double StrongHexInfill::densityFromRadius(double radius, double width) {
    return HexInfill::densityFromRadius(radius, 2.0 * width);
}

// Must double the width just as densityFromRadius does, or the two would no longer be inverses.
double StrongHexInfill::radiusFromDensity(double density, double width) {
    return HexInfill::radiusFromDensity(density, 2.0 * width);
}

bool StrongHexInfill::tiling5Lattice(const PatternFrame& frame, Lattice& lattice,
                                     bool reportCap) const {
    const double r = radius;
    // Truncated before doubling: an extent of 10500 with r = 1000 gives 20. The unsigned
    // comparison below also catches negative counts.
    int32_t nx = int32_t(2 * int64_t(double(frame.maxX - frame.minX) / r));
    int32_t ny = int32_t(2 * int64_t(double(frame.maxY - frame.minY) / r));
    if (uint32_t(nx) > 200 || uint32_t(ny) > 200) {
        if (reportCap) {
            SLOG_WARNING(Infill) << "getTiling5" << " issue : y_steps " << ny << " x_steps = " << nx;
        }
        nx = 100;
        ny = 100;
    } else if (nx == 0 || ny == 0) {
        // The frame is narrower than one radius in some direction; callers then return no paths.
        return false;
    }
    const double w = double(extrusionWidth);
    lattice.firstUnit = 1;
    lattice.lastUnit = int64_t(nx) + 29;
    lattice.firstRow = 1;
    lattice.lastRow = int64_t(ny) + 29;
    // 1.0472 is 60 degrees in radians: r = 1000 and w = 400 give 1266. Odd rows then sit 1700 to
    // the right of even ones.
    lattice.rowStep = double(int64_t(w + r * std::sin(1.0472)));
    lattice.integerRowStep = true;
    lattice.evenDx = int64_t(-10.0 * r);
    lattice.oddDx = int64_t(double(int64_t(0.5 * w + 1.5 * r)) - 10.0 * r);
    lattice.shiftX = frame.minX - 100000;
    lattice.shiftY = frame.minY - 100000;
    return true;
}

Paths StrongHexInfill::getTiling5(const PatternFrame& frame) const {
    Lattice lattice;
    // The radius is tested first because tiling5Lattice divides by it.
    if (!(radius >= 1.0) || !tiling5Lattice(frame, lattice, true)) return {};
    return buildRows(lattice);
}

Paths StrongHexInfill::getInfill(const Paths& region, const SlicerProjectInstance* instance,
                                 int32_t frameScale) {
    if (!radiusUsable("StrongHexInfill::getInfill")) return {};
    const PatternFrame frame = patternFrame(region, instance, frameScale);
    Lattice lattice;
    // the fitted lattice replaces the capped step counts: nothing to report
    if (!tiling5Lattice(frame, lattice, false)) return {};
    fitLattice(lattice, region, frame);
    return clipTiling(buildRows(lattice), region, frame, ClipperLib::pftNonZero);
}

std::unique_ptr<InfillBase2D> StrongHexInfill::clone() const {
    std::unique_ptr<StrongHexInfill> copy = newWithBaseSettings<StrongHexInfill>();
    copy->distance = distance;
    copy->radius = radius;
    return copy;
}
