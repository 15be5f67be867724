/*
 * Grows a box axis by axis through one shared helper and logs its extents; a box still reset logs
 * a Distance of -1.1e10 on each axis.
 */
#include "geometry/BoundingBox.h"

#include "geometry/Log.h"

namespace {

void extendAxis(double& lo, double& hi, double a0, double a1, double a2) {
    // Both ends are tested for every value: on a reset axis, 5, 7, 6 must give lo 5 and hi 7.
    if (lo > a0) lo = a0;
    if (lo > a1) lo = a1;
    if (lo > a2) lo = a2;
    if (a0 > hi) hi = a0;
    if (a1 > hi) hi = a1;
    if (a2 > hi) hi = a2;
}

}  // namespace

void BoundingBox::dump() {
    SLOG_DEBUG(Mesh) << "XMin = " << xMin << " XMax = " << xMax << ", Distance = " << (xMax - xMin)
                     << '\n'
                     << "YMin = " << yMin << " YMax = " << yMax << ", Distance = " << (yMax - yMin)
                     << '\n'
                     << "ZMin = " << zMin << " ZMax = " << zMax << ", Distance = " << (zMax - zMin);
}

void BoundingBox::extendTriangle(double x0, double x1, double x2, double y0, double y1,
                                 double y2, double z0, double z1, double z2) {
    extendAxis(xMin, xMax, x0, x1, x2);
    extendAxis(yMin, yMax, y0, y1, y2);
    extendAxis(zMin, zMax, z0, z1, z2);
}
