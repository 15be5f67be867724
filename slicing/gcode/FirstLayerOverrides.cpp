/*
 * Fills in the figures an extruder needs before a pass and lays the first-layer settings over its
 * own values. The preparing functions first settle firmware retraction for the dialect, then
 * derive the extrusion factors, then zero the running sums. The two first-layer functions only set
 * fields such as flow, layer thickness and write speed. extrusionPerMM follows a new flow or
 * thickness once computeExtrusionFactors runs again, so that call has to come after the overrides.
 */
#include "slicing/gcode/FirstLayerOverrides.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "geometry/Log.h"
#include "slicing/gcode/FirstLayerSettings.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/gcode/SliceGCodes.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Writes only a value that differs (in its bits, so a -0 becomes 0 as before): a set-up
// of an extruder that the slices share, prepared once, then only reads it while the
// travel pass may be copying it on another thread.
void store(double& field, double value)
{
    // A NaN compares unequal to everything, itself included, so a field holding NaN is written on
    // every call.
    if (field != value || std::signbit(field) != std::signbit(value))
        field = value;
}

// The fraction is cut, not rounded: 1799.9 gives 1799.
int64_t speed(double mmPerMin) { return static_cast<int64_t>(std::trunc(mmPerMin)); }

// A temperature or fan speed below zero is "no override": the extruder keeps its own.
void commonOverrides(GCodeExtruder& e, const FirstLayerSettings& s)
{
    if (s.extruderTemperature >= 0.0)
        e.temperature = s.extruderTemperature;
    e.flow = s.extruderFlow;
    e.layerThickness = s.layerIncrement;
    // Zero counts as an override, and larger settings are capped: 300 gives 255.
    if (s.fanSpeed >= 0.0)
        e.fanSpeed = std::min(s.fanSpeed, 255.0);
}

} // namespace

void computeExtrusionFactors(GCodeExtruder* e)
{
    if (!e)
        return;
    // The area is stored first because the next factor divides by it. A 1.75 mm filament has about
    // 2.405 square mm; with a 0.2 mm layer and 100 percent flow, E per mm is 0.2 / 2.405 = 0.083,
    // or plain 0.2 with firmware retraction.
    store(e->filamentArea, kPi * (e->filamentDiameter / 2.0) * (e->filamentDiameter / 2.0));
    // E in cubic millimetres scales with the flow as filament length does
    store(e->extrusionPerMM, e->useFirmwareRetraction
                                 ? e->layerThickness * e->flow / 100.0
                                 : e->layerThickness / e->filamentArea * e->flow / 100.0);
}

void useDialectRetraction(const SliceGCodes& g, GCodeExtruder* e)
{
    if (!e || g.dialect != GCodeDialect::UltiGCode)
        return;
    // written only when it changes, as the factors are; the texts of settings without
    // firmware retraction mean nothing (stored profiles hold "0")
    const bool own = e->useFirmwareRetraction;
    // The earlier flag is kept in `own` because the text tests below need it: texts stored while
    // the flag was off are replaced even when not empty. On a second call the flag is on and both
    // texts are filled, so nothing is written.
    if (!own)
        e->useFirmwareRetraction = true;
    if (!own || e->firmwareRetraction.empty())
        if (e->firmwareRetraction != "G10")
            e->firmwareRetraction = "G10";
    if (!own || e->firmwareDeRetraction.empty())
        if (e->firmwareDeRetraction != "G11")
            e->firmwareDeRetraction = "G11";
}

void prepareExtruder(SliceGCodes& g, GCodeExtruder* e)
{
    // This must come first, since useFirmwareRetraction chooses the formula for extrusionPerMM.
    useDialectRetraction(g, e);
    prepareExtruder(e);
}

void prepareExtruder(GCodeExtruder* e)
{
    if (!e)
        return;
    computeExtrusionFactors(e);
    for (double* running : {&e->totalExtrusionAmount, &e->lastContinuousExtrusionDistance,
                            &e->retractionAmount, &e->retraction.totalRetraction,
                            &e->writeXYDistance, &e->moveXYDistance, &e->moveZDistance,
                            &e->extrusionDistance, &e->avoidCrossingPerimetersXYDistance})
        store(*running, 0.0);
}

void prepareExtruders(SliceGCodes& g, const std::vector<GCodeExtruder*>* extruders)
{
    if (!extruders)
        return;
    for (GCodeExtruder* e : *extruders)
        prepareExtruder(g, e);
}

void setupPerimeterFirstLayer(SliceGCodes&, const std::vector<GCodeExtruder*>* extruders,
                              const std::string& phase, const FirstLayerSettings& s)
{
    if (!extruders)
        return;
    static const std::set<std::string> insetPhases = {"Insets", "Skirt Insets", "Brim Insets",
                                                      "Supports Bed Insets",
                                                      "Supports Object Insets"};
    for (GCodeExtruder* e : *extruders) {
        if (!e)
            continue;
        commonOverrides(*e, s);
        // The common speed is set first and stays where no phase speed replaces it, as for "Raft
        // Insets", which passes without a warning.
        e->writeSpeed = speed(s.allPrintSpeed);
        if (s.enableAllPrintSpeed)
            continue;
        if (insetPhases.count(phase))
            e->writeSpeed = speed(s.insetPrintSpeed);
        else if (phase != "Raft Insets")
            SLOG_WARNING(GCode) << "setupPerimeterFirstLayer" << " : Warning, extruder name =  "
                                << phase;
    }
}

void setupInfillFirstLayer(SliceGCodes&, GCodeExtruder* e, const std::string& phase,
                           const FirstLayerSettings& s)
{
    if (!e)
        return;
    commonOverrides(*e, s);
    e->writeSpeed = speed(s.allPrintSpeed);
    if (s.enableAllPrintSpeed)
        return;
    static const std::set<std::string> infillPhases = {
        "Infills", "Supports Bed Infills", "Supports Object Infills", "Supports Bed Top Infills",
        "Supports Bed Bottom Infills", "Supports Object Top Infills",
        "Supports Object Bottom Infills"};
    static const std::set<std::string> raftPhases = {"Raft Infills", "Raft Thin Infills",
                                                     "Raft Thick Infills"};
    // Raft phases match none of the speed branches and keep allPrintSpeed; the last test only
    // spares them the warning.
    if (infillPhases.count(phase))
        e->writeSpeed = speed(s.infillPrintSpeed);
    else if (phase == "Top/Bottom" || phase == "Top")
        e->writeSpeed = speed(s.topPrintSpeed);
    else if (phase == "Bottom")
        e->writeSpeed = speed(s.bottomPrintSpeed);
    else if (!raftPhases.count(phase))
        SLOG_WARNING(GCode) << "setupInfillFirstLayer" << " : Warning, extruder name =  " << phase;
}
