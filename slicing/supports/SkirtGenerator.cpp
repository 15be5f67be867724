#include "slicing/supports/SkirtGenerator.h"

#include "slicing/supports/LayerOutline.h"

void SkirtGenerator::run(const tbb::concurrent_vector<SliceLayer*>& layers)
{
    const int32_t n = lowerWorkingLayerCount(slices, additionalSlices, layers);
    output.clear();
    const ClipperLib::Paths outline = unionOfLayerContours(layers, 0, n);
    if (outline.empty())
        return;
    for (int32_t p = 0; p < perimeters; ++p) {
        TravelOrderPath loop;
        loop.paths =
            offsetRound(outline, double(distance) + extrusionWidth * (0.5 + p));
        output.push_back(loop);
    }
}

void SkirtGenerator::release(SkirtGenerator* skirt)
{
    if (!skirt)
        return;
    skirt->output.clear();
    // a record nobody attached belongs to whoever made it
    if (skirt->attachedSlices_ == 0)
        return;
    if (--skirt->attachedSlices_ == 0)
        delete skirt;
}
