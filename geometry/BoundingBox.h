#pragma once

#include "geometry/Dumper.h"

// Axis-aligned bounds in micrometres. A new box is "reset": it encloses nothing
// (every minimum 1e9, every maximum -1e10) and the first point added replaces all six.
class BoundingBox : public Dumper {
public:
    BoundingBox() = default;
    BoundingBox(const BoundingBox&) = default;
    BoundingBox& operator=(const BoundingBox&) = default;
    ~BoundingBox() override = default;

    // Prints "XMin = .. XMax = .., Distance = .." and the same for Y and Z.
    void dump() override;

    // Grows the box to enclose three points, given grouped by axis (x0, x1, x2, y0, ...).
    // Comparisons are strict, so a NaN never enters the box.
    void extendTriangle(double x0, double x1, double x2, double y0, double y1, double y2,
                        double z0, double z1, double z2);

    double xMin = 1e9;
    double xMax = -1e10;
    double yMin = 1e9;
    double yMax = -1e10;
    double zMin = 1e9;
    double zMax = -1e10;
};
