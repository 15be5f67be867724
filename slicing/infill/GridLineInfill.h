#pragma once

#include "slicing/infill/ParallelLineInfill.h"

// Two line sets (kind 2), created at 0 and 90 degrees. Only the sets' own parameters take
// part in generating; the grid's fields are kept alongside.
class GridLineInfill : public InfillBase2D {
public:
    GridLineInfill();

    // The horizontal set's segments, then the vertical set's; crossings are not split.
    ClipperLib::Paths getInfill(const ClipperLib::Paths& region,
                                const SlicerProjectInstance* instance,
                                int32_t frameScale) override;
    std::unique_ptr<InfillBase2D> clone() const override;
    ~GridLineInfill() override = default;
    // Turns both sets by the change of angle.
    void setAngle(double degrees) override;

    ParallelLineInfill& horizontalLines() { return horizontal; }
    ParallelLineInfill& verticalLines() { return vertical; }
    const ParallelLineInfill& horizontalLines() const { return horizontal; }
    const ParallelLineInfill& verticalLines() const { return vertical; }
    uint32_t getDistance() const { return distance; }
    void setDistance(uint32_t value) { distance = value; }

private:
    ParallelLineInfill horizontal;
    ParallelLineInfill vertical;
    uint32_t distance = 0;  // micrometres, mirrors the sets' spacing
};
