#include "slicing/gcode/MainCooling.h"

#include <iostream>

#include "slicing/SliceLayer.h"
#include "slicing/gcode/CoolingState.h"

void Main_Cooling(CoolingState& state, std::vector<SlicerProjectMesh*>&, std::vector<SliceTable>&,
                  std::vector<SliceTable>&)
{
    switch (state.printMode) {
    case 0:
    case 1:
        break;
    case 2:
        if (state.fwdSliceSmoothCooling.enabled)
            std::cout << "Run" << " fwdSliceSmoothCooling.maximumSpeedRatioDifference = "
                      << state.fwdSliceSmoothCooling.maximumSpeedRatioDifference << std::endl;
        if (state.bwdSliceSmoothCooling.enabled)
            std::cout << "Run" << " bwdSliceSmoothCooling.maximumSpeedRatioDifference = "
                      << state.bwdSliceSmoothCooling.maximumSpeedRatioDifference << std::endl;
        break;
    default:
        std::cout << "Run" << " : Unknown kind of printMode " << std::endl;
        break;
    }
}

void computeLayerPrintTimes(CommonSlicer& job, LayerPrintTimes& naive, LayerPrintTimes& planner)
{
    for (const SliceTable& table : job.slices)
        for (size_t s = 0; s < table.size(); ++s) {
            const auto layer = static_cast<uint32_t>(s);
            naive[layer] += table[s]->GCodes.naiveTimeEstimator.totalTime();
            planner[layer] += table[s]->GCodes.marlinTimeEstimator.totalTime();
        }
}
