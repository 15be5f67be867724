#pragma once

#include <string>
#include <vector>

class GCodeExtruder;
class SliceGCodes;
struct FirstLayerSettings;

// Filament area, extrusion per millimetre and cleared running values before a pass. A
// value that does not change is not written.
void prepareExtruder(SliceGCodes& g, GCodeExtruder* extruder);
void prepareExtruder(GCodeExtruder* extruder);
void prepareExtruders(SliceGCodes& g, const std::vector<GCodeExtruder*>* extruders);

// First-layer overrides of one extruder (temperature, flow, thickness, fan, then the
// write speed of the print phase `phase`). Unknown phases log a warning and take
// `allPrintSpeed`. Null extruders and lists are skipped.
void setupPerimeterFirstLayer(SliceGCodes& g, const std::vector<GCodeExtruder*>* extruders,
                              const std::string& phase, const FirstLayerSettings& settings);
void setupInfillFirstLayer(SliceGCodes& g, GCodeExtruder* extruder, const std::string& phase,
                           const FirstLayerSettings& settings);

// An UltiGCode printer retracts by itself and reads E as the volume pushed: in that
// dialect the extruder gets firmware retraction, "G10" and "G11" unless its settings
// retract by the firmware with texts of their own. Other dialects and null leave it as
// it is.
void useDialectRetraction(const SliceGCodes& g, GCodeExtruder* extruder);

// Filament area and extrusion per millimetre only (the running values stay); unchanged
// values are not written.
void computeExtrusionFactors(GCodeExtruder* extruder);
