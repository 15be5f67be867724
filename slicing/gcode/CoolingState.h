#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "slicing/FirstLayerSettings.h"

class CommonSlicer;

// Smoothing of the print speed from one slice to the next.
struct SliceSmoothCooling {
    bool enabled = true;
    double maximumSpeedRatioDifference = 1.3;
};

// The cooling section of one instance's first layer range.
struct CoolingInstanceSettings {
    bool speedOverrides = false;
    int64_t minimumXYMoveSpeed = 0;
    int64_t minimumPrintSpeed = 0;
    double thresholdSpeedLayerTime = 0.0; // seconds
    bool fanOverrides = false;
    int32_t maximumSpeed = 0;
    double thresholdFanLayerTime = 0.0; // seconds
    uint32_t coolingWork = 0;           // working value of the cooling pass
    bool fwdSliceSpeedSmoothing = false;
    double fwdMaxSpeedRatio = 0.0;
    bool bwdSliceSpeedSmoothing = false;
    double bwdMaxSpeedRatio = 0.0;
};

// Everything the cooling pass reads, built by the cooling step for one call.
struct CoolingState {
    bool debug = false;
    uint32_t coolingPasses = 1;
    SliceSmoothCooling fwdSliceSmoothCooling;
    SliceSmoothCooling bwdSliceSmoothCooling;
    std::vector<uint32_t> pendingSlices;
    std::vector<CoolingInstanceSettings> instances; // per instance, in visiting order
    // working data of the cooling pass, by layer index
    std::map<uint32_t, double> layerTimes;   // seconds
    std::map<uint32_t, double> speedFactors; // ratio to the planned speed
    std::map<uint32_t, int32_t> fanSpeeds;   // percent
    std::vector<uint32_t> smoothedLayers;
    double homeOffsetX = 0.0; // mm
    double homeOffsetY = 0.0;
    double homeOffsetZ = 0.0;
    std::unique_ptr<FirstLayerSettings> firstLayer; // own copy; null for a detailed job
    uint32_t printMode = 0;
    double clearanceHeight = 0.0; // mm
    double clearance = 0.0;       // mm
};

// Fills a new state for the job: one settings record per instance in visiting order,
// `debug` of the last instance with a layer range, copies of the home offsets, the print
// mode values and of the job's first-layer settings when it has them.
void buildCoolingState(CoolingState& state, const CommonSlicer& job, double originX,
                       double originY, double originZ, uint32_t mode, double modeClearanceHeight,
                       double modeClearance);
