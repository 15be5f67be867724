#pragma once

#include "slicing/gcode/MainCooling.h"

class CommonSlicer;
class SlicingStatsForm;

// The statistics window's totals table, bar charts and per-slice table.
void GCodeStatsGUI(CommonSlicer& job, SlicingStatsForm& form, const LayerPrintTimes& naive,
                   const LayerPrintTimes& planner);
void fillExtrusionCharts(CommonSlicer& job, SlicingStatsForm& form, const LayerPrintTimes& naive,
                         const LayerPrintTimes& planner);
void fillSliceStatsTable(CommonSlicer& job, SlicingStatsForm& form);
