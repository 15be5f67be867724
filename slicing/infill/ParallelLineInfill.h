#pragma once

#include "slicing/infill/InfillBase2D.h"

// One set of parallel lines, `distance` apart, at `rotation` degrees (kind 1). Every line
// piece inside the region becomes one two-point segment from its lower to its higher end in
// the turned frame.
class ParallelLineInfill : public InfillBase2D {
public:
    ParallelLineInfill() = default;

    ClipperLib::Paths getInfill(const ClipperLib::Paths& region,
                                const SlicerProjectInstance* instance,
                                int32_t frameScale) override;
    std::unique_ptr<InfillBase2D> clone() const override;
    ~ParallelLineInfill() override = default;
    void setAngle(double degrees) override { rotation = degrees; }

    uint32_t getDistance() const { return distance; }
    void setDistance(uint32_t value) { distance = value; }

private:
    uint32_t distance = 0;  // micrometres between neighbouring lines
};
