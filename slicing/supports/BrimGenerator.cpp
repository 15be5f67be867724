#include "slicing/supports/BrimGenerator.h"

#include <iostream>

#include "slicing/supports/LayerOutline.h"

void BrimGenerator::run2(const tbb::concurrent_vector<SliceLayer*>& layers)
{
    const int32_t n = lowerWorkingLayerCount(slices, additionalSlices, layers);
    layerOutputs.clear();
    if (extrusionWidth <= 0) {
        std::cout << "run2" << " issue with ExtrusionWidth = " << extrusionWidth << std::endl;
        return;
    }
    for (int32_t layer = 0; layer < n; ++layer) {
        const ClipperLib::Paths outline = unionOfLayerContours(layers, layer, 1);
        std::vector<TravelOrderPath> loops;
        if (!outline.empty())
            for (int32_t p = 0; p < perimeters; ++p) {
                TravelOrderPath loop;
                loop.paths =
                    offsetRound(outline, double(distance) + extrusionWidth * (0.5 + p));
                loops.push_back(loop);
            }
        layerOutputs.push_back(loops);
    }
}
