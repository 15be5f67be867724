#pragma once

#include <cstdint>
#include <vector>

#include "slicing/ConcurrentTable.h"

#include "slicing/supports/SupportSlices.h"

class InfillBase2D;
class SliceLayer;
class SupportConfiguration;

using SupportSliceTable = ConcurrentTable<SliceLayer*>;

// Conic widening of the bed supports towards the bed.
struct SupportConicBase {
    bool enabled = false;
    double enlargeFromLayer = 10.0; // mm, compared with the slices' accZHeight
    double coneAngle = 5.0;         // degrees from the vertical
};

// Settings and working data of the support generation of one mesh instance. Lives for
// one instance inside the supports step. The six kind lists own their records (entries
// of a side switched off become null at the end of the passes); the patterns are
// borrowed from the job's configuration.
class SupportSettings {
public:
    SupportSettings() = default;
    SupportSettings(const SupportSettings&) = delete;
    SupportSettings& operator=(const SupportSettings&) = delete;
    ~SupportSettings();

    bool generateSupports = false;
    bool generateBedSupports = false;
    bool generateObjectSupports = false;
    SupportConicBase conicBase;
    double overhangAngle = 60.0; // degrees from the vertical
    double overhangOffset = 0.0; // micrometres one layer may overhang the layer below
    // micrometres per millimetre of layer height; 0: every slice uses overhangOffset
    double overhangOffsetPerMm = 0.0;
    bool debug = false;
    double pillarBedClearance = 0.4;    // mm
    double pillarObjectClearance = 0.4; // mm
    double offsetInOut = 4000.0;        // micrometres
    int64_t minLayerHeightThreshold = 50;  // micrometres
    int64_t maxLayerHeightThreshold = 300; // micrometres
    bool filterAccordingToUserSelection = false;
    bool generateBasedOnUserSelection = false;
    std::vector<SupportSlices> allSupportSlices;
    std::vector<SupportSlices*> bottomObjectSupports;
    std::vector<SupportSlices*> bottomBedSupports;
    InfillBase2D* bottomObjectInfill = nullptr;
    InfillBase2D* bottomBedInfill = nullptr;
    std::vector<SupportSlices*> pillarBedSupports;
    std::vector<SupportSlices*> pillarObjectSupports;
    InfillBase2D* pillarObjectInfill = nullptr;
    InfillBase2D* pillarBedInfill = nullptr;
    std::vector<SupportSlices*> topBedSupports;
    std::vector<SupportSlices*> topObjectSupports;
    InfillBase2D* topObjectInfill = nullptr;
    InfillBase2D* topBedInfill = nullptr;
    double topBedThickness = 0.4;      // mm
    double topObjectThickness = 0.4;   // mm
    double bottomBedThickness = 0.4;   // mm
    double bottomObjectThickness = 0.4; // mm
    double topBedAirGap = 0.2;         // mm
    double topObjectAirGap = 0.2;      // mm
    double bottomObjectAirGap = 0.2;   // mm
    std::vector<SupportSlices> overhangSlices;

    // Copies the section's values, sets overhangOffset from the layer height (mm) and the
    // scale (micrometres per mm) and switches generateSupports on or off as the section says.
    void fillFrom(const SupportConfiguration& support, double layerHeight, double scale);

    // The six kind lists in the order bottom object, bottom bed, pillar bed, pillar
    // object, top bed, top object.
    std::vector<std::vector<SupportSlices*>*> kindLists();
};

// Gives all six kinds `count` new empty records and allSupportSlices `count` empty ones.
void allocateSupportSlices(SupportSettings& settings, size_t count);
// Releases the records of a side the user did not ask for (its entries become null);
// writes "cleanupGenerateAllSupports double delete..." for an entry already null.
void cleanupGenerateAllSupports(SupportSettings& settings);
// Gives every slice copies of its support and infill sets of the enabled sides.
void storeSupportSlices(SupportSettings& settings, SupportSliceTable& table);
// Debug print of a list of records.
void dumpSupportSlices(const std::vector<SupportSlices*>& list);
