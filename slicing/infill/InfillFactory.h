#pragma once

#include "slicing/infill/InfillKind.h"

#include <cstdint>
#include <string>

#include "slicing/gcode/PrintMode.h"

class InfillBase2D;
class SlicerProject;

// Builds pattern objects from an extrusion width and a density, and holds the quick
// slicer's job settings. Widths are in micrometres everywhere (400.0 for 0.4 mm lines);
// densities in percent (100 means lines that touch); speeds in mm/min.
class InfillFactory {
public:
    InfillFactory() = default;

    // Each returns a new object owned by the caller, with overlap 15 and offset 0. A
    // density of 0 or below, or one giving a spacing below 1 µm, logs one line and leaves
    // the spacing 0, so the pattern produces nothing.
    static InfillBase2D* generateParallelLine(double width, double density, double angle);
    static InfillBase2D* generateGridLine(double width, double density);
    static InfillBase2D* generateTriangleLine(double width, double density);
    static InfillBase2D* generateConcentric(double width, double density);
    static InfillBase2D* generateHex(double width, double density);
    static InfillBase2D* generateStrongHex(double width, double density);
    static InfillBase2D* generateZigZag(double width, double density, double angle);
    static InfillBase2D* generateRoundZigZag(double width, double density, double angle);

    // The pattern of *kind (angle 45 for parallel lines, zigzag and round zigzag) stored into
    // *out. Any other kind writes "Error: generateCommon" to standard error and leaves *out
    // unchanged.
    static void generateCommon(double width, double density, const InfillKind* kind,
                               InfillBase2D** out);

    // Appends a default configuration to every instance of the project and sets the
    // infill, top and bottom patterns of each instance's first configuration.
    void generateForJob(SlicerProject* project);

    SlicerProject* project = nullptr;  // not owned
    double width = 400.0;              // micrometres
    double dialogValue = 30.0;         // read and written only by the quick slicer dialog
    bool enableAllPrintSpeed = true;   // one print speed for every feature; the quick slicer dialog and its profiles
    double lastInsetSpeed = 30.0;      // mm/min
    double infillDensity = 25.0;       // percent
    InfillKind infillKind = InfillKindParallelLine;  // read and written only by the quick slicer dialog
    double topDensity = 100.0;         // percent
    InfillKind topKind = InfillKindZigZag;  // read and written only by the quick slicer dialog
    double bottomDensity = 100.0;      // percent
    InfillKind bottomKind = InfillKindZigZag;  // read and written only by the quick slicer dialog
    std::string gcodePrefix;
    std::string gcodeSuffix;
    std::string layerStartGCode;
    std::string layerEndGCode;
    double originX = 0.0;  // mm
    double originY = 0.0;
    double originZ = 0.0;
    std::string dialogText;  // read and written only by the quick slicer dialog
    // First-layer block: the job's firstLayer points at firstLayerIncrement.
    double firstLayerIncrement = 0.2;  // mm, height of the first layer
    double firstLayerExtruderFlow = 100.0;
    double firstLayerPlaterTemperature = 50.0;
    double firstLayerExtruderTemperature = -210.0;
    double firstLayerFanSpeed = -100.0;
    double firstLayerAllPrintSpeed = 1800.0;  // mm/min
    bool oneFirstLayerSpeed = true;  // false: the five detailed speeds below
    double firstLayerInsetPrintSpeed = 1800.0;      // mm/min
    double firstLayerLastInsetPrintSpeed = 1800.0;  // mm/min
    double firstLayerInfillPrintSpeed = 1800.0;     // mm/min
    double firstLayerTopPrintSpeed = 1800.0;        // mm/min
    double firstLayerBottomPrintSpeed = 1800.0;     // mm/min
    PrintMode printMode = PrintModeContinuousSlices;
    double heightClearance = 0.0;  // mm, print modes 1 and 2
    double clearance = 0.0;        // mm, print modes 1 and 2
};
