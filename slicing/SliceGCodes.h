#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "slicing/MarlinTimeEstimator.h"
#include "slicing/NaiveTimeEstimator.h"

class GCodeExtruder;
class SlicingReport;

// Tools known to one slice by G-code tool name, with the one in use.
struct SliceToolsMap {
    std::map<std::string, GCodeExtruder*> tools; // not owned
    GCodeExtruder* current = nullptr;            // not owned
};

// G-code state of one slice, filled by the G-code set-up and read by the writers.
class SliceGCodes {
public:
    // Empties `gcodeLines` and `namedValues` unless `keepMaps` is set.
    void clearMaps();
    // Empties the tools map and resets its current tool.
    static void clearToolsMap(SliceToolsMap& toolsMap);

    uint32_t dialect = 0; // GCodeDialect
    SliceToolsMap toolsMap;
    bool verbose = false; // comment lines such as ";Start Layer Prefix"
    int32_t ZPrecision = 3;
    int32_t XYPrecision = 3;
    int32_t EPrecision = 5;
    double homeOffsetX = 0.0; // mm, added to the written coordinates
    double homeOffsetY = 0.0;
    double homeOffsetZ = 0.0;
    double* platerTemperature = nullptr; // null: keep the current bed temperature; not owned
    std::string layerStart;
    std::string layerEnd;
    int32_t* fanSpeed = nullptr; // null: keep the current fan speed; not owned
    bool resetExtruderLayer = false;
    bool resetExtruderToolChange = false;
    bool hasIndividualObjects = false;
    NaiveTimeEstimator statistics;
    NaiveTimeEstimator layerStatistics;
    MarlinTimeEstimator timePlanner; // planner settings: the 14 time-estimation values
    bool avoidBurningPrintSurface = false;
    SlicingReport* statusReport = nullptr; // may be null; not owned

    // The two working maps of the writers, and the flag that keeps them across set-ups.
    std::map<uint32_t, std::string> gcodeLines;
    std::map<std::string, double> namedValues;
    bool keepMaps = false;
};
