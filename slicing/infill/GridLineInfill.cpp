/*
 * Lays a grid by running two parallel line patterns over the same region and joining their
 * segments into one list.
 */
#include "slicing/infill/GridLineInfill.h"

using ClipperLib::Paths;

GridLineInfill::GridLineInfill() {
    horizontal.setAngle(0.0);
    vertical.setAngle(90.0);
    rotation = 0.0;
}

Paths GridLineInfill::getInfill(const Paths& region, const SlicerProjectInstance* instance,
                                int32_t frameScale) {
    Paths result = horizontal.getInfill(region, instance, frameScale);
    Paths more = vertical.getInfill(region, instance, frameScale);
    result.insert(result.end(), more.begin(), more.end());
    return result;
}

std::unique_ptr<InfillBase2D> GridLineInfill::clone() const {
    return std::make_unique<GridLineInfill>(*this);
}

void GridLineInfill::setAngle(double degrees) {
    const double delta = degrees - rotation;
    rotation = degrees;
    // Each set gets the change, not the angle itself, so the turn between the two sets is kept;
    // repeating the same angle passes on 0.
    horizontal.setAngle(horizontal.getRotation() + delta);
    vertical.setAngle(vertical.getRotation() + delta);
}
