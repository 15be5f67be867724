#pragma once

#include "slicing/infill/InfillBase2D.h"

// Honeycomb of straight segments (kind 5): rows of hexagonal cells, each row one closed
// ring, stacked straight above each other; the rings are clipped by the region and every
// edge of the clipped polygons is returned as a two-point segment.
class HexInfill : public InfillBase2D {
public:
    HexInfill() = default;

    ClipperLib::Paths getInfill(const ClipperLib::Paths& region,
                                const SlicerProjectInstance* instance,
                                int32_t frameScale) override;
    std::unique_ptr<InfillBase2D> clone() const override;
    ~HexInfill() override = default;
    void setAngle(double degrees) override { rotation = degrees; }

    // Density in percent of cells of circumradius `radius` drawn with lines `width` wide
    // (both in one unit).
    static double densityFromRadius(double radius, double width);
    // Smallest radius of the 100, 200, 300... ladder whose density is not above `density`;
    // 1000000 for a density of 0 or below.
    static double radiusFromDensity(double density, double width);

    // Side, apothem, area and perimeter of the regular n-gon of circumradius r.
    static void regularPolygonMetrics(int n, double r, double& side, double& apothem,
                                      double& area, double& perimeter);
    // The n vertices, starting at `phase` (a fraction of a turn), truncated to integers.
    static ClipperLib::Path regularPolygon(int n, double r, double phase);

    // The whole tiling over the frame, before rotation (a picture of what getInfill cuts
    // from; getInfill builds only the rows and cells its region needs).
    ClipperLib::Paths getTiling4(const PatternFrame& frame) const;

    uint32_t getDistance() const { return distance; }
    void setDistance(uint32_t value) { distance = value; }
    double getRadius() const { return radius; }
    void setRadius(double value) { radius = value; }

protected:
    // Cell rows of one tiling: unit i of row j sits at trunc(pitch * i + x0) + dx(j) + shiftX
    // and trunc(rowStep * j) + shiftY, or j * rowStep with integer steps.
    struct Lattice {
        int64_t firstUnit = 1, lastUnit = 0;  // unit range of every row
        int64_t firstRow = 0, lastRow = -1;
        int64_t shiftX = 0, shiftY = 0;
        double rowStep = 0.0;
        bool integerRowStep = false;  // rows at j * trunc(step) instead of trunc(step * j)
        int64_t evenDx = 0, oddDx = 0;
    };

    ClipperLib::Paths buildRows(const Lattice& lattice) const;
    // Narrows the lattice's ranges to the rows and units that can meet the region, turned
    // into the tiling's frame; outside the frame's own ranges the lattice goes on, so a
    // region is always covered.
    void fitLattice(Lattice& lattice, const ClipperLib::Paths& region,
                    const PatternFrame& frame) const;
    // Turns the rings back, clips them with the region and returns every edge.
    ClipperLib::Paths clipTiling(const ClipperLib::Paths& tiling, const ClipperLib::Paths& region,
                                 const PatternFrame& frame, ClipperLib::PolyFillType fill) const;
    // false (with a log line from `caller`) when the radius cannot make a tiling.
    bool radiusUsable(const char* caller) const;
    // getTiling4's layout; false when the frame is less than one radius wide or high.
    bool tiling4Lattice(const PatternFrame& frame, Lattice& lattice) const;

    uint32_t distance = 0;  // micrometres; set by the factory, not read by the tiling
    double radius = 0.0;    // micrometres: cell circumradius (= side length)
};
