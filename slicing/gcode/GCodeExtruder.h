#pragma once

#include <cstdint>
#include <string>

// Difference flags of two retraction records, one per compared field.
struct GCodeExtruderRetractionDiff {
    bool dEnabled = false;
    bool dMinimumTravelDistance = false;
    bool dMinimumExtrusionDistance = false;
    bool dLiftZ = false;
    bool dRetractionSpeed = false;
    bool dRetractionDistance = false;
    bool dRetractionRestartDistance = false;
    bool dToolchangeDistance = false;
    bool dToolchangeRestartDistance = false;
    bool dEnableRetractionRestartSpeed = false;
    bool dRetractionRestartSpeed = false;
};

// Retraction settings of one extruder. Lengths in mm, speeds in mm/min.
class GCodeExtruderRetraction {
public:
    double minimumTravelDistance = defaultMinimumTravelDistance();
    double minimumExtrusionDistance = defaultMinimumExtrusionDistance();
    double liftZ = defaultLiftZ();
    int64_t retractionSpeed = defaultRetractionSpeed();
    double retractionDistance = defaultRetractionDistance();
    double retractionRestartDistance = defaultRetractionRestartDistance();
    double toolchangeDistance = defaultToolchangeDistance();
    double toolchangeRestartDistance = defaultToolchangeRestartDistance();
    int64_t retractionRestartSpeed = 1800;
    double totalRetraction = 0.0; // running counter: retracted plus restarted length
    bool enabled = true;
    bool enableRetractionRestartSpeed = false;

    static double defaultMinimumTravelDistance() { return 2.0; }
    static double defaultMinimumExtrusionDistance() { return 0.5; }
    static double defaultLiftZ() { return 0.0; }
    static int64_t defaultRetractionSpeed() { return 1800; }
    static double defaultRetractionDistance() { return 2.0; }
    static double defaultRetractionRestartDistance() { return 2.0; }
    static double defaultToolchangeDistance() { return 12.0; }
    static double defaultToolchangeRestartDistance() { return 12.0; }

    // Fills `diff` field by field (the running counter is not compared), logs the flags
    // and returns true when nothing differs.
    bool Equals(const GCodeExtruderRetraction& other, GCodeExtruderRetractionDiff& diff) const;
};

// Difference flags of two extruder records.
struct GCodeExtruderDiff {
    bool dName = false;
    bool dNozzleSize = false;
    bool dLineWidth = false;
    bool dLayerThickness = false;
    bool dFilamentDiameter = false;
    bool dFlow = false;
    bool dUseFirmwareRetraction = false;
    bool dFirmwareRetraction = false;
    bool dFirmwareDeRetraction = false;
    bool dMoveSpeed = false;
    bool dWriteSpeed = false;
    bool dZMoveSpeed = false;
    bool dAvoidCrossingPerimetersMoveSpeed = false;
    bool dTemperature = false;
    bool dStandbyTemperature = false;
    bool dUseStandbyTemperatureOnTC = false;
    bool dBlockUntilStandbyTemperature = false;
    bool dOverspeedDistance = false;
    bool dOverspeed = false;
    bool dEnableOverspeed = false;
    GCodeExtruderRetractionDiff retraction;
    bool dToolChange = false;
    bool dPostToolChange = false;
    bool dTool = false;
    bool dOffset = false; // any of the three offsets
    bool dHasPrintAcceleration = false;
    bool dHasRetractAcceleration = false;
    bool dHasTravelAcceleration = false;
    bool dPrintAcceleration = false;
    bool dRetractAcceleration = false;
    bool dTravelAcceleration = false;
    bool dHasXJerk = false;
    bool dHasYJerk = false;
    bool dHasZJerk = false;
    bool dHasEJerk = false;
    bool dHasJunctionDeviation = false;
    bool dXJerk = false;
    bool dYJerk = false;
    bool dZJerk = false;
    bool dEJerk = false;
    bool dJunctionDeviation = false;
    bool dHasFan = false;
    bool dFanSpeed = false;
};

// One extruder (one tool) as the G-code writers use it. Lengths in mm, speeds in mm/min,
// temperatures in degrees Celsius, flow in percent. A value record owning its texts;
// holders refer to it by pointer.
class GCodeExtruder {
public:
    std::string Name = "noname";
    std::string Description;
    double nozzleSize = 0.4;
    double lineWidth = 0.4;
    double layerThickness = 0.1; // the layer height the extrusion is computed for
    double filamentDiameter = 2.85;
    double flow = 100.0;
    std::string firmwareRetraction;
    std::string firmwareDeRetraction;
    double filamentArea = -1.0;   // square mm; -1 until the extrusion set-up
    double extrusionPerMM = -1.0; // -1 until the extrusion set-up
    double totalExtrusionAmount = 0.0;
    double lastContinuousExtrusionDistance = 0.0; // extrusion since the last retraction
    double retractionAmount = 0.0;
    int64_t moveSpeed = 12000;
    int64_t writeSpeed = 3000;
    int64_t zMoveSpeed = 1000;
    int64_t avoidCrossingPerimetersMoveSpeed = 3000;
    double temperature = 210.0;
    double standbyTemperature = 150.0;
    double overspeedDistance = 40.0; // mm
    int64_t overspeed = 5000;
    GCodeExtruderRetraction retraction;
    std::string toolChange;
    std::string postToolChange;
    std::string tool; // such as "T0"; empty selects no tool
    double offsetX = 0.0;
    double offsetY = 0.0;
    double offsetZ = 0.0;
    // running statistics
    double writeXYDistance = 0.0;
    double moveXYDistance = 0.0;
    double moveZDistance = 0.0;
    double extrusionDistance = 0.0;
    double avoidCrossingPerimetersXYDistance = 0.0;
    double filamentCost = 25.0;   // per kilogram
    double filamentDensity = 1.3; // g/cm3
    double printAcceleration = 0.0; // firmware units
    double retractAcceleration = 0.0;
    double travelAcceleration = 0.0;
    double XJerk = 0.0;
    double YJerk = 0.0;
    double ZJerk = 0.0;
    double EJerk = 0.0;
    double JunctionDeviation = 0.0;
    double fanSpeed = 0.0; // truncated to an integer when written
    // the flags last, so that the record packs without gaps
    bool useFirmwareRetraction = false; // E then counts extruded volume in cubic mm
    bool useStandbyTemperatureOnTC = false;
    bool blockUntilStandbyTemperature = false;
    bool enableOverspeed = false;
    bool hasPrintAcceleration = false;
    bool hasRetractAcceleration = false;
    bool hasTravelAcceleration = false;
    bool hasXJerk = false;
    bool hasYJerk = false;
    bool hasZJerk = false;
    bool hasEJerk = false;
    bool hasJunctionDeviation = false;
    bool hasFan = false;

    // A new heap copy of every field, counters included; owned by the caller.
    GCodeExtruder* clone() const;
    // Compares the stored settings (not the description, derived values, counters, cost
    // or density); fills `diff` and returns true when nothing differs.
    bool Equals(const GCodeExtruder& other, GCodeExtruderDiff& diff) const;
    // Multi-line debug text of the extruder (without its retraction record).
    std::string dump() const;
    // The ";Start Extruder Description" ... ";End Extruder Description" block.
    std::string descriptionComment() const;
};
