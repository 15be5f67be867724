/*
 * Builds the climbing move between two slices from the innermost contour of the last tour, shrunk
 * first if the configuration asks for it. The checks for cases without a move all come before
 * `move` is assigned. After that the contour vertex nearest to the tool is chosen, the Z ramp is
 * computed from it, and the wipe step selected by the mode comes last.
 */
#include "slicing/travel/HelicoidalLayerChange.h"

#include "geometry/Log.h"
#include "slicing/SliceLayer.h"
#include "slicing/travel/TravelOrderItem.h"
#include "slicing/travel/ClosedPathWithOffset.h"

using ClipperLib::IntPoint;
using ClipperLib::Path;

void performHelicoidalLayerChange(const TravelOrderItem& item,
                                  std::unique_ptr<ClosedPathWithOffset>& move,
                                  const IntPoint& position, const TravelTSP* lastTour,
                                  const TravelConf& conf)
{
    if (!conf.hasHelicoidalLayerChange || !lastTour || !lastTour->innermostContour ||
        lastTour->slice == item.slice)
        return;
    // A missing slice counts as height 0, so after a tour without one the climb covers the full
    // height of the new slice.
    const double current = item.slice ? item.slice->accZHeight : 0.0;
    const double previous = lastTour->slice ? lastTour->slice->accZHeight : 0.0;
    if (previous > current) {
        SLOG_WARNING(Travel) << "performHelicoidalLayerChange"
                             << " Not handled yet currentLayerHeight < previousLayerHeight ";
        return;
    }
    Path contour = *lastTour->innermostContour;
    if (conf.hasHelicoidalOffset) {
        ClipperLib::ClipperOffset offset(2.0, 0.25);
        offset.MiterLimit = 5.0;
        offset.AddPath(contour, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
        ClipperLib::Paths shrunk;
        offset.Execute(shrunk, -conf.helicoidalOffset);
        // Shrinking can split the contour, in which case the first piece is used, or leave
        // nothing, which the empty check below catches.
        contour = shrunk.empty() ? Path() : shrunk[0];
    }
    if (contour.empty())
        return;
    move = std::make_unique<ClosedPathWithOffset>(current - previous, contour);
    uint32_t start = 0;
    int64_t best = -1;
    for (uint32_t k = 0; k < contour.size(); ++k) {
        const int64_t dx = contour[k].X - position.X, dy = contour[k].Y - position.Y;
        const int64_t d = dx * dx + dy * dy;
        // The -1 means no distance taken yet; the strict comparison keeps the first of equally
        // near vertices.
        if (best < 0 || d < best) {
            best = d;
            start = k;
        }
    }
    // The move keeps a pointer to the start position: the caller's position must outlive
    // the offset computation below, which runs now.
    move->computeZRamp(start, conf.helicoidalDistance, &position, conf.helicoidalOffset);
    if (conf.helicoidalMode == 1)
        move->computeWipeOffset();
    else if (conf.helicoidalMode == 2)
        move->computeWipeOffsetHalf();
    move->_startPosition = nullptr; // the caller's position does not live on
}
