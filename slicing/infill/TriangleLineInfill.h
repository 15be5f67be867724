#pragma once

#include "slicing/infill/ParallelLineInfill.h"

// Three line sets (kind 3), created at 0, 60 and 120 degrees. Only the sets' own parameters
// take part in generating.
class TriangleLineInfill : public InfillBase2D {
public:
    TriangleLineInfill();

    // The horizontal, vertical and closing sets' segments in that order.
    ClipperLib::Paths getInfill(const ClipperLib::Paths& region,
                                const SlicerProjectInstance* instance,
                                int32_t frameScale) override;
    std::unique_ptr<InfillBase2D> clone() const override;
    ~TriangleLineInfill() override = default;
    // Turns all three sets by the change of angle.
    void setAngle(double degrees) override;

    ParallelLineInfill& horizontalLines() { return horizontal; }
    ParallelLineInfill& verticalLines() { return vertical; }
    ParallelLineInfill& closingLines() { return closing; }
    const ParallelLineInfill& horizontalLines() const { return horizontal; }
    const ParallelLineInfill& verticalLines() const { return vertical; }
    const ParallelLineInfill& closingLines() const { return closing; }
    uint32_t getDistance() const { return distance; }
    void setDistance(uint32_t value) { distance = value; }

private:
    ParallelLineInfill horizontal;
    ParallelLineInfill vertical;
    ParallelLineInfill closing;
    uint32_t distance = 0;  // micrometres, mirrors the sets' spacing
};
