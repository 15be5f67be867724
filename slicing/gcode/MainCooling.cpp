/*
 * Selects by print mode what is written to standard output about slice smoothing. Mode 2 writes
 * the speed ratio limit of the forward and the backward smoothing, each only when enabled; modes 0
 * and 1 write nothing. It reads the state alone and changes no slice.
 */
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
