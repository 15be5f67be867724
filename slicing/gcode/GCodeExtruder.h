#pragma once

#include <string>

#include "slicing/NaiveTimeEstimator.h"

// One extruder as the G-code writers use it. Lengths in millimetres.
class GCodeExtruder {
public:
    std::string tool = "T0"; // G-code tool name
    double lineWidth = 0.4;  // mm
    double filamentDiameter = 1.75; // mm
    double filamentArea = 0.0;      // square mm, set by the G-code set-up
    double layerThickness = 0.2;    // mm
    double flow = 100.0;            // percent
    bool useFirmwareRetraction = false;
    double extrusionPerMM = 0.0; // set by the G-code set-up
    NaiveTimeEstimator statistics;
};
