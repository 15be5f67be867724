#pragma once

#include <vector>

#include "slicing/CommonSlicer.h"

class SlicerProjectMesh;
struct CoolingState;

// Fan speeds, speed reduction and slice smoothing over every slice, by the state's
// print mode (0, 1, 2). Another mode writes "Run : Unknown kind of printMode ".
void Main_Cooling(CoolingState& state, std::vector<SlicerProjectMesh*>& meshes,
                  std::vector<SliceTable>& raftSlices, std::vector<SliceTable>& slices);
