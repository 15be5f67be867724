#pragma once

#include <cstdint>
#include <vector>

#include "slicing/travel/TravelOrderPath.h"

class InfillBase2D;
class SlicerProjectInstance;
class SupportConfiguration;
class SupportSettings;

// Settings and per-slice polygons of one support kind. Not every kind reads every value:
// `airGap` is used by the top kinds and the object bottom, `thickness` by the top and
// bottom kinds, `clearance` by the pillar kinds. Lengths in the support form's units.
struct SupportKindSettings {
    double thickness = 0.4;
    double airGap = 0.2;
    double clearance = 0.4;
    double offsetDistance = 1.0;
    double enlargeSmallSurfaceTo = 1e6;
    InfillBase2D* infill = nullptr; // shared with the configuration, not owned

    std::vector<std::vector<TravelOrderPath>> areas;   // per slice, the support areas
    std::vector<std::vector<TravelOrderPath>> infills; // per slice, their infill paths
};

// Widening of the supports near the bed (conic bottom).
struct SupportEnlarger {
    bool enabled = false;
    double height = 10.0;   // mm
    double coneAngle = 5.0; // degrees
    int32_t enlargeFromIndex = 0; // first slice index the widening starts from

    // Writes "compute Broken invariant : enlargeFromIndex < 0 " for a negative start.
    static void compute(SupportEnlarger& enlarger, SupportSettings& settings, double scale);
};

// Settings and working data of the support generation of one mesh instance. Lives for
// one instance in the supports step; its per-slice lists go with it.
class SupportSettings {
public:
    bool generateSupports = false;
    bool generateBedSupports = false;
    bool generateObjectSupports = false;
    bool filterAccordingToUserSelection = false;
    bool generateBasedOnUserSelection = false;
    bool debug = false;
    double overhangAngle = 60.0;   // degrees
    double overhangDistance = 0.0; // micrometres: layer height x 1000 x tan(overhangAngle)
    double offsetInOut = 4000.0;   // micrometres
    int64_t minLayerHeightThreshold = 50;
    int64_t maxLayerHeightThreshold = 300;
    SupportEnlarger enlarger;
    SlicerProjectInstance* instance = nullptr; // not owned

    SupportKindSettings topBedSupports;
    SupportKindSettings topObjectSupports;
    SupportKindSettings bottomBedSupports;
    SupportKindSettings bottomObjectSupports;
    SupportKindSettings pillarBedSupports;
    SupportKindSettings pillarObjectSupports;

    // Settings of one instance from its support section: the values of each kind as they
    // stand, the infill objects shared; overhangDistance from the layer height (mm) and
    // scale (micrometres per mm).
    void fillFrom(const SupportConfiguration& support, double sliceInc, double scale,
                  SlicerProjectInstance* processed);

    // Gives every kind one (empty) list per slice.
    void sizePerSlice(size_t sliceCount);
};
