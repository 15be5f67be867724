/*
 * Builds a triangle pattern by running three parallel-line generators over the same region and
 * joining their segments, with each change of angle applied equally to all three.
 */
#include "slicing/infill/TriangleLineInfill.h"

using ClipperLib::Paths;

TriangleLineInfill::TriangleLineInfill() {
    horizontal.setAngle(0.0);
    vertical.setAngle(60.0);
    closing.setAngle(120.0);
    rotation = 0.0;
}

Paths TriangleLineInfill::getInfill(const Paths& region, const SlicerProjectInstance* instance,
                                    int32_t frameScale) {
    Paths result = horizontal.getInfill(region, instance, frameScale);
    for (ParallelLineInfill* set : {&vertical, &closing}) {
        Paths more = set->getInfill(region, instance, frameScale);
        result.insert(result.end(), more.begin(), more.end());
    }
    return result;
}

std::unique_ptr<InfillBase2D> TriangleLineInfill::clone() const {
    return std::make_unique<TriangleLineInfill>(*this);
}

void TriangleLineInfill::setAngle(double degrees) {
    // Turning by the difference keeps the sets' angles to one another: going from 0 to 30 degrees
    // gives 30, 90 and 150.
    const double delta = degrees - rotation;
    rotation = degrees;
    horizontal.setAngle(horizontal.getRotation() + delta);
    vertical.setAngle(vertical.getRotation() + delta);
    closing.setAngle(closing.getRotation() + delta);
}
