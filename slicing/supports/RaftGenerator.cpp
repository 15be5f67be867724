#include "slicing/supports/RaftGenerator.h"

#include "slicing/infill/InfillBase2D.h"
#include "slicing/supports/LayerOutline.h"

void RaftGenerator::run(const tbb::concurrent_vector<SliceLayer*>& layers)
{
    const int32_t n = lowerWorkingLayerCount(slices, additionalSlices, layers);
    outline.clear();
    thick.paths.clear();
    thin.paths.clear();
    const ClipperLib::Paths contours = unionOfLayerContours(layers, 0, n);
    if (contours.empty())
        return;
    outline = offsetRound(contours, double(distance));
    if (thickInfill)
        thick.paths = thickInfill->getInfill(outline, nullptr, 1);
    if (thinInfill)
        thin.paths = thinInfill->getInfill(outline, nullptr, 1);
}
