// The one place that reads an instance's part meshes for a pattern frame.
#include "slicing/infill/InfillBase2D.h"

#include "geometry/OptimizedMesh.h"
#include "slicing/SlicerProjectInstance.h"

#include <algorithm>

// Merges the x and y extents of the parts' boxes in double precision, then cuts each limit to a
// whole number before scaling, so 10.7 at scale 2 gives 20, not 21. A null instance, or one whose
// slots are all null, keeps the limits a new PatternFrame starts with.
PatternFrame InfillBase2D::instanceFrame(const SlicerProjectInstance* instance,
                                         int64_t scale) const {
    PatternFrame frame;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool first = true;
    if (instance) {
        for (const OptimizedMesh* part : instance->parts) {
            // Released parts leave null slots behind.
            if (!part) continue;
            const BoundingBox& box = part->box;
            if (first) {
                minX = box.xMin, maxX = box.xMax, minY = box.yMin, maxY = box.yMax;
                first = false;
                continue;
            }
            minX = std::min(minX, box.xMin);
            maxX = std::max(maxX, box.xMax);
            minY = std::min(minY, box.yMin);
            maxY = std::max(maxY, box.yMax);
        }
    }
    if (!first) {
        frame.minX = int64_t(minX) * scale;
        frame.maxX = int64_t(maxX) * scale;
        frame.minY = int64_t(minY) * scale;
        frame.maxY = int64_t(maxY) * scale;
    }
    // Applied after scaling and even when no part was found; only the left limit moves.
    frame.minX -= offset;
    return frame;
}
