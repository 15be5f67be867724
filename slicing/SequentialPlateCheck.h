#pragma once
// Whether the head can print a plate part after part (print modes 1 and 2): no part stands
// within the head's clearance of another, and in mode 2 no part the gantry would hit prints
// before another. The check reads plain records, made before slicing from the placed meshes
// and at Save from what was sliced.

#include <cstdint>
#include <string>
#include <vector>

#include <clipper.hpp>

#include "slicing/gcode/PrintMode.h"

class CommonSlicer;
class SlicerProjectMesh;

// One part of a plate; lengths in micrometres.
struct SequentialPart {
    std::string name;          // as the plate's tree shows it
    ClipperLib::Path outline;  // its outer edge seen from above, on the bed; convex
    int64_t height = 0;        // its top above the bed, raft included
    int64_t reach = 0;  // how far beyond `outline` its skirt, brim or raft ends (their outer edge)
};

struct SequentialPlate {
    PrintMode printMode = PrintModeContinuousSlices;
    double clearanceMm = 0.0;  // the head's reach around the nozzle; 0 or less: not checked
    double heightClearanceMm =
        0.0;  // the gantry's height above the nozzle's tip; 0 or less: not checked
    std::vector<SequentialPart> parts;  // in print order
};

// The plate before slicing: every instance of `meshes` in job order, its outline from the
// placed mesh, its height from the mesh's top, its reach from its configurations. Meshes
// without a model are left out.
SequentialPlate plannedSequentialPlate(const std::vector<SlicerProjectMesh*>& meshes,
                                       PrintMode printMode, double clearanceMm,
                                       double heightClearanceMm);

// The plate as `job` sliced it, printed in `printMode` under the job's clearances: each
// instance's outline from its outer insets, its height from its top slice.
SequentialPlate slicedSequentialPlate(const CommonSlicer& job, PrintMode printMode);

// What keeps the head from printing the plate, one sentence per fault naming the parts;
// empty when it prints, and always in the continuous mode.
std::vector<std::string> sequentialPlateProblems(const SequentialPlate& plate);
