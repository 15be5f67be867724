/*
 * Merges the support sets of one slice into a single area and grows that area into the outline.
 */
#include "slicing/supports/SupportSlices.h"

void SupportSlices::computeOutline(int64_t width)
{
    if (support.empty())
        return;
    outline.clear();

    ClipperLib::Clipper clipper;
    for (const TravelOrderPath& set : support)
        clipper.AddPaths(set.paths, ClipperLib::ptSubject, true);
    ClipperLib::Paths united;
    // Non-zero filling keeps the area filled where equally oriented sets overlap.
    clipper.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);

    ClipperLib::ClipperOffset offset(2.0, 0.25);
    offset.MiterLimit = 5.0;
    offset.AddPaths(united, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    offset.Execute(outline, static_cast<double>(width));
}
