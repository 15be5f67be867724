#pragma once

#include "slicing/infill/HexInfill.h"

// Interlocking honeycomb (kind 7): rows one apothem plus one line width apart, every other
// row shifted by half a cell pitch, so neighbouring rings run side by side along every wall.
class StrongHexInfill : public HexInfill {
public:
    StrongHexInfill() = default;

    ClipperLib::Paths getInfill(const ClipperLib::Paths& region,
                                const SlicerProjectInstance* instance,
                                int32_t frameScale) override;
    std::unique_ptr<InfillBase2D> clone() const override;
    ~StrongHexInfill() override = default;
    void setAngle(double degrees) override { rotation = degrees; }

    // As HexInfill's, with the line width counted twice.
    static double densityFromRadius(double radius, double width);
    static double radiusFromDensity(double density, double width);

    // The whole tiling over the frame, before rotation.
    ClipperLib::Paths getTiling5(const PatternFrame& frame) const;

private:
    // getTiling5's layout; step counts above 200 are capped at 100, logged when
    // `reportCap` (the whole tiling uses the cap; getInfill fits its own ranges instead).
    bool tiling5Lattice(const PatternFrame& frame, Lattice& lattice, bool reportCap) const;
};
