#pragma once

// The print-order tree of a slicing configuration, built from a slicer dialog's scheduling
// tree: one node per item with its kind, insets order, travel settings and extruders. Two
// builders share the walk and differ in where the extruders come from: the quick dialog's form
// and extruder dialogs, or the stored extruder models of a detailed layer range. Headless: the
// dialogs convert their tree and read their widgets into the records below.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "slicing/travel/ExtruderModel.h"

class GCodeExtruder;
class SlicerConfiguration;

// One item of a scheduling tree: the texts of its two columns (UTF-8) and its children.
struct SchedulingTreeItem {
    std::string name;         // column 0: a print phase or a group
    std::string insetsOrder;  // column 1: "Inside to Outside", "Outside to Inside", "NA" or empty
    std::vector<SchedulingTreeItem> children;
};

// The extruder and speed fields of the quick form, numbers as typed (a text that is not a
// number reads 0). Speeds are in mm/s when `speedUnitMmPerSecond`, else in mm/min; lengths in
// mm, temperatures in degrees Celsius, flow in percent.
struct QuickExtruderFields {
    int32_t insetsCount = 0;  // whole
    bool detailedPrintSpeeds = false;
    bool speedUnitMmPerSecond = false;
    double insetSpeed = 0.0;
    double lastInsetSpeed = 0.0;
    double infillSpeed = 0.0;
    double topSpeed = 0.0;
    double bottomSpeed = 0.0;
    double allPrintSpeed = 0.0;
    double xyMoveSpeed = 0.0;
    double zMoveSpeed = 0.0;
    double xyAvoidCrossingPerimetersSpeed = 0.0;
    double nozzleSize = 0.0;  // becomes the line width
    double filamentDiameter = 0.0;
    double flow = 0.0;
    double filamentCost = 0.0;
    double filamentDensity = 0.0;
    double temperature = 0.0;
    double standbyTemperature = 0.0;
    bool useStandbyTemperatureOnTC = false;
    bool blockUntilStandbyTemperature = false;
    bool retractionEnabled = false;
    double retractionSpeed = 0.0;
    bool useRetractionRestartSpeed = false;
    double retractionRestartSpeed = 0.0;
    double retractionDistance = 0.0;
    double retractionRestartDistance = 0.0;
    double liftZ = 0.0;
    double minimumTravelDistance = 0.0;
    double minimumExtrusionDistance = 0.0;
    double toolchangeDistance = 0.0;
    double toolchangeRestartDistance = 0.0;
    std::string toolChange;  // UTF-8
    std::string postToolChange;
    std::string tool;
    double offsetX = 0.0;
    double offsetY = 0.0;
    double offsetZ = 0.0;
    bool useFirmwareRetraction = false;
    std::string firmwareRetraction;
    std::string firmwareDeRetraction;
    bool hasPrintAcceleration = false;
    double printAcceleration = 0.0;
    bool hasRetractAcceleration = false;
    double retractAcceleration = 0.0;
    bool hasTravelAcceleration = false;
    double travelAcceleration = 0.0;
    bool hasXJerk = false;
    double XJerk = 0.0;
    bool hasYJerk = false;
    double YJerk = 0.0;
    bool hasZJerk = false;
    double ZJerk = 0.0;
    bool hasEJerk = false;
    double EJerk = 0.0;
    bool hasJunctionDeviation = false;
    double JunctionDeviation = 0.0;
    bool hasFan = false;   // CoolingFanOverrides
    int32_t fanSpeed = 0;  // whole
};

// The advanced-infill entries of one feature (infill, top or bottom). Used when both lists
// are non-empty, and on the quick side only when switched on; then they replace the node's
// infill extruder.
struct AdvancedInfillEntries {
    bool switchedOn = false;               // quick: the dialog exists and its form check box is set
    size_t infillCount = 0;                // entries' infill dialogs or models
    std::vector<ExtruderModel> extruders;  // one per entry, in entry order
    bool used(bool bySwitch) const {
        return (switchedOn || !bySwitch) && infillCount > 0 && !extruders.empty();
    }
};

// Raft layer heights of the raft dialog's form, mm.
struct RaftLayerHeights {
    double thick = 0.0;  // ThickSliceLayerHeight
    double thin = 0.0;   // ThinSliceLayerHeight
};

// Everything the quick builder reads besides the configuration: the entry's form fields and
// the models of its extruder dialogs.
struct QuickSchedulingSources {
    QuickExtruderFields form;
    std::vector<ExtruderModel> insetExtruders;  // the per-inset dialogs, used with advanced insets
    ExtruderModel supportBedPillars;
    ExtruderModel supportObjectPillars;
    ExtruderModel supportBedTop;
    ExtruderModel supportBedBottom;
    ExtruderModel supportObjectTop;
    ExtruderModel supportObjectBottom;
    ExtruderModel raftPerimeter;
    ExtruderModel raftThin;
    ExtruderModel raftThick;
    AdvancedInfillEntries advancedInfill;
    AdvancedInfillEntries advancedTop;
    AdvancedInfillEntries advancedBottom;
    RaftLayerHeights raft;
};

// The stored extruder settings of one detailed layer range.
struct DetailedSchedulingSources {
    std::vector<ExtruderModel> insetModels;  // per inset
    size_t insetEntryCount = 0;              // the range's inset extrusion-width entries
    ExtruderModel infill;
    ExtruderModel top;
    ExtruderModel bottom;
    ExtruderModel brim;
    ExtruderModel skirt;
    ExtruderModel raftInset;
    ExtruderModel raftThin;
    ExtruderModel raftThick;
    ExtruderModel supportBedPillars;
    ExtruderModel supportObjectPillars;
    ExtruderModel supportBedTop;
    ExtruderModel supportObjectTop;
    ExtruderModel supportObjectBottom;
    ExtruderModel supportBedBottom;
    AdvancedInfillEntries advancedInfill;
    AdvancedInfillEntries advancedTop;
    AdvancedInfillEntries advancedBottom;
    RaftLayerHeights raft;
};

// Rebuilds the configuration's print-order tree from the top-level items. Reads `sliceInc`,
// `advancedInset`, `skirt`, `brim`, `raft` and `travelConfs`, so those are set first. The root
// (made when null; the configuration must then own its parts) becomes "Main" of kind
// Sequential Layer with its earlier children freed; its other fields stay. Its lines go to
// the log (travel).
void SetSchedulingConfiguration(SlicerConfiguration& configuration,
                                const std::vector<SchedulingTreeItem>& items,
                                const QuickSchedulingSources& sources);
void SetSchedulingConfiguration(SlicerConfiguration& configuration,
                                const std::vector<SchedulingTreeItem>& items,
                                const DetailedSchedulingSources& sources);

// The range's model for a node name; a name it does not know gives a model named "NOT FOUND"
// with the numbers of a new GCodeExtruder.
ExtruderModel getExtruderModelFromNodeName(const std::string& name,
                                           const DetailedSchedulingSources& sources);

// The quick form's steps. The form fill sets every extruder setting but the name; the speed
// steps change `writeSpeed` only with detailed print speeds. Speeds in mm/min, truncated.
void SetExtruderConfigurationFromForm(const SlicerConfiguration& configuration,
                                      GCodeExtruder& extruder, const QuickExtruderFields& form);
void SetInfillSpeed(GCodeExtruder& extruder, const QuickExtruderFields& form);
void SetTopSpeed(GCodeExtruder& extruder, const QuickExtruderFields& form);
void SetBottomSpeed(GCodeExtruder& extruder, const QuickExtruderFields& form);
void SetInsetSpeed(GCodeExtruder& extruder, const QuickExtruderFields& form);
// Inset `index` of `count`, 0 the outermost: the outermost at the last-inset speed, the
// innermost and any further at the inset speed, those between on a line between the two.
void SetInsetSpeedOfInset(GCodeExtruder& extruder, size_t count, size_t index,
                          const QuickExtruderFields& form);
