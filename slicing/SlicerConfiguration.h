#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "slicing/gcode/GCodeDialect.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/infill/InfillKind.h"
#include "slicing/travel/TravelConf.h"

class AdvancedInfillConfiguration;
class BrimConfiguration;
class InfillBase2D;
class RaftConfiguration;
class SkirtConfiguration;
class SupportConfiguration;
class TravelOrderConfiguration;
class WipeTowerConfiguration;

// The value an optional setting holds, or null: a pointer into the configuration, valid
// while it lives.
template <typename T>
const T* valueOrNull(const std::optional<T>& setting) {
    return setting ? &*setting : nullptr;
}

// One layer range of one mesh instance. Its pointer-held parts (patterns, sections, the
// scheduling tree) are shared with its copies and freed with the last of them; a part left
// null is off.
class SlicerConfiguration {
public:

    double sliceFrom = 0.0; // mm
    double sliceTo = 0.0;   // mm
    double sliceInc = 0.1;  // mm, layer height

    // Polygon clean-up of the contour assembly.
    bool polygonDebug = false;
    double cleanDistance = 10.0;  // micrometres
    bool performPolygonsUnion = true;
    bool keepShellOnly = false;

    // Inset rings, from the outside in. Lengths in micrometres.
    bool insetDebug = false;                              // inset debug picture and code dump
    std::vector<int32_t> insetExtrusionWidths{400, 400};  // one per ring
    int32_t cleanupMinimumLength = 400;
    int32_t cleanupMinimumArea = 2400;  // square micrometres
    double miterLimit = 5.0;
    bool advancedInset = false;
    std::vector<int32_t> insetExtrusionOverlaps;  // one per ring, only with advancedInset

    // Sparse infill and skins. Pattern objects may be null; the step only clones them.
    bool skinDebug = false;
    uint32_t downCount = 6;  // layers
    uint32_t upCount = 6;
    std::shared_ptr<InfillBase2D> infill;
    std::shared_ptr<InfillBase2D> topInfill;
    std::shared_ptr<InfillBase2D> bottomInfill;
    std::shared_ptr<InfillBase2D> topBottomInfill;
    InfillKind infillKind = InfillKindParallelLine;
    InfillKind topInfillKind = InfillKindZigZag;
    InfillKind bottomInfillKind = InfillKindZigZag;
    InfillKind topBottomInfillKind = InfillKindZigZag;
    std::shared_ptr<AdvancedInfillConfiguration> advancedInfill;  // each may be null
    std::shared_ptr<AdvancedInfillConfiguration> advancedTopInfill;
    std::shared_ptr<AdvancedInfillConfiguration> advancedBottomInfill;
    std::shared_ptr<AdvancedInfillConfiguration> advancedTopBottomInfill;
    bool vaseMode = false;

    // Null when the section is off.
    std::shared_ptr<SkirtConfiguration> skirt;
    std::shared_ptr<BrimConfiguration> brim;
    std::shared_ptr<RaftConfiguration> raft;
    std::shared_ptr<SupportConfiguration> support;
    std::shared_ptr<WipeTowerConfiguration> wipeTowers;  // null without towers

    bool travelDebug = false; // travel planning dumps and pictures
    std::shared_ptr<TravelOrderConfiguration> schedulingRoot;  // root "Main" of the scheduling tree
    // Travel settings per print phase, in the order "Insets", "Infills", "Top/Bottom",
    // "Top", "Bottom", "Supports Bed Insets", "Supports Bed Infills", "Supports Object
    // Insets", "Supports Object Infills", "Supports Bed Top Infills", "Supports Object Top
    // Infills", "Supports Object Bottom Infills", "Supports Bed Bottom Infills", "Skirt
    // Insets", "Brim Insets", "Raft Insets", "Raft Infills", "Raft Thin Infills", "Raft
    // Thick Infills".
    std::array<TravelConf, 19> travelConfs;

    // Cooling.
    bool coolingDebug = false;
    bool speedOverrides = true;
    int64_t minimumXYMoveSpeed = 1200;  // mm/min
    int64_t minimumPrintSpeed = 900;    // mm/min
    double thresholdSpeedLayerTime = 30.0;  // seconds
    bool fanOverrides = true;
    int32_t maximumSpeed = 256;  // fan value
    double thresholdFanLayerTime = 30.0;  // seconds
    bool fwdSliceSpeedSmoothing = true;
    double fwdMaxSpeedRatio = 1.3;
    bool bwdSliceSpeedSmoothing = false;
    double bwdMaxSpeedRatio = 2.0;

    // G-code output.
    bool gcodeDebug = false;
    bool verbose = true;
    int32_t XYPrecision = 3;  // decimals written
    int32_t EPrecision = 6;
    int32_t ZPrecision = 3;
    std::string filename = "gcode_output.gcode";
    GCodeExtruder defaultExtruder;
    double homeOffsetX = 0.0;  // mm
    double homeOffsetY = 0.0;
    double homeOffsetZ = 0.0;
    std::optional<double> platerTemperature;  // none: the bed temperature is not set
    std::string layerStart;
    std::string layerEnd;
    std::optional<int32_t> fanSpeed;  // none: not set

    // Planner limits of the time estimate.
    double MinimumPlannerSpeed = 0.05;
    double MinimumFeedRate = 0.01;
    double Acceleration = 1000;
    double MaxXYJerk = 20;
    double MaxZJerk = 0.4;
    double MaxEJerk = 5.0;
    double MaxFeedRateX = 500;
    double MaxFeedRateY = 500;
    double MaxFeedRateZ = 50;
    double MaxFeedRateE = 500;
    double MaxAccelerationX = 9000;
    double MaxAccelerationY = 9000;
    double MaxAccelerationZ = 100;
    double MaxAccelerationE = 10000;

    bool sliceFromBed = true;
    bool avoidBurningPrintSurface = false;
    GCodeDialect dialect = GCodeDialect::RepRap;
    bool resetExtruderLayer = false;
    bool resetExtruderToolChange = false;
    bool hasIndividualObjects = false;
};
