#pragma once

#include "slicing/infill/InfillBase2D.h"

// Rings following the region's outline, `distance` apart (kind 4), returned edge by edge as
// two-point segments, outer ring first. Uses only the region.
class ConcentricInfill : public InfillBase2D {
public:
    ConcentricInfill() = default;

    ClipperLib::Paths getInfill(const ClipperLib::Paths& region,
                                const SlicerProjectInstance* instance,
                                int32_t frameScale) override;
    std::unique_ptr<InfillBase2D> clone() const override;
    ~ConcentricInfill() override = default;
    // Stored only; rings have no direction.
    void setAngle(double degrees) override { rotation = degrees; }

    uint32_t getDistance() const { return distance; }
    void setDistance(uint32_t value) { distance = value; }

private:
    uint32_t distance = 0;  // micrometres between rings
};
