#pragma once

#include <cstdint>
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "slicing/gcode/GCodeDialect.h"
#include "slicing/gcode/MarlinTimeEstimator.h"
#include "slicing/gcode/NaiveTimeEstimator.h"
#include "slicing/gcode/GCodeExtruder.h"

class SlicingReport;

// Per-tool extrusion state of a pass: the record serving the tool and the tool's own E.
struct ToolState {
    GCodeExtruder* extruder = nullptr; // not owned (unless `ownedExtruder` holds it)
    double E = 0.0;      // absolute E: mm of filament, or cubic mm with firmware retraction
    double totalE = 0.0; // E summed over tool changes and layer resets
    bool flag = false;
    std::vector<GCodeExtruder*> extruders; // every record that served the tool, in order
    std::unique_ptr<GCodeExtruder> ownedExtruder; // only set on clones

    // Clears extruder, E and totalE and frees the list.
    void release();
    void reset();
    void accumulate() { totalE += E; }
    // A new state with a clone of the extruder (owned by it), the same E and totalE.
    std::shared_ptr<ToolState> clone() const;
};

// Tool states are shared: the writers carry them from slice to slice and pass to pass,
// so a state lives as long as anything points at it.
using ToolStatePtr = std::shared_ptr<ToolState>;

// Machine state of the current pass. Positions in micrometres, feed rate in mm/min.
struct GCodeMachineState {
    GCodeMachineState() = default;
    // Position, lift, feed rate, retracted flag and a clone of the current tool state;
    // the tools map and the state list start empty.
    GCodeMachineState clone() const;
    int64_t x = 0; // destination of the last travel; extruding moves leave it
    int64_t y = 0;
    int64_t z = 0; // current nozzle height in slice coordinates, lifts included
    int32_t feedRate = -1; // in force; -1 none yet
    bool retracted = false;
    // micrometres of retraction lift still above the height last moved to; an absolute Z
    // move leaves none, so a later restart never lowers the nozzle below that height
    int64_t lift = 0;
    ToolStatePtr currentTool;
    std::map<std::string, ToolStatePtr> tools; // by tool string
    std::vector<ToolStatePtr> toolStates;      // every state of the pass, in creation order
};

using ExtruderByTool = std::map<std::string, GCodeExtruder*>;

// G-code state of one slice: dialect and number formats, machine state, the slice's own
// extruder copy, layer texts, E-reset switches, the emission's extruder maps and the two
// print-time estimators. Filled by the G-code set-up, driven pass after pass by the
// writers. One thread at a time.
class SliceGCodes {
public:
    // Empties the tools map and the state list; `currentTool` stays.
    void clearToolsMap();
    // Empties both extruder maps unless `keepExtruderMaps` is set.
    void clearMaps();
    // Entries of both extruder maps that refer to `from` refer to `to` afterwards: a tree
    // item took its own copy of an extruder the maps were filled with. `from` is only
    // compared, never read.
    void replaceExtruder(const GCodeExtruder* from, GCodeExtruder* to);
    // Keeps `lastExtruderByTool` current after a tool change or switch; the extrusion run
    // since the last retraction moves to the new record of a tool.
    void updateToolsMap(GCodeExtruder* extruder);
    // Gives the pass a current tool for `extruder` when it has none (or one without
    // an extruder).
    void ensureCurrentTool(GCodeExtruder* extruder);
    // A new tool state for `extruder`, entered into `tools` and `toolStates`.
    ToolStatePtr createToolState(GCodeExtruder* extruder);
    // The tool bookkeeping of a tool change to `extruder`, writing nothing: a first tool
    // gets its state; another tool string, its own (found or made) as the current one; the
    // current state serves `extruder` from then on and the tools map follows.
    void selectTool(GCodeExtruder& extruder);
    // The heat-and-wait of `extruder`, then a current tool for it when the pass has none.
    std::string startTool(GCodeExtruder& extruder);
    void DumpExtruders() const;

    // Makerbot until the G-code set-up copies the configuration's (RepRap when never set);
    // what the set-up skips (slices the layer merger inserts or without a configuration,
    // scratch states) keeps it
    GCodeDialect dialect = GCodeDialect::Makerbot;
    GCodeMachineState state;
    GCodeExtruder extruder; // the slice's own copy
    bool verbose = false;   // explanatory comment lines
    bool noStatistics = false; // writers leave the extruder statistics alone
    int32_t ZPrecision = 3;    // decimals written
    int32_t XYPrecision = 3;
    int32_t EPrecision = 6;
    double originX = 0.0; // mm, added to written coordinates
    double originY = 0.0;
    double originZ = 0.0;
    const double* platerTemperature = nullptr; // null: keep the current bed temperature; not owned
    std::string layerStart;
    std::string layerEnd;
    const int32_t* fanSpeed = nullptr; // null: keep the current fan speed; not owned
    bool resetExtruderLayer = false;
    bool resetExtruderToolChange = false;
    bool hasIndividualObjects = false;
    std::map<std::string, GCodeExtruder*> infillExtruders;                  // not owned
    std::map<std::string, std::vector<GCodeExtruder*>> perimeterExtruders; // not owned
    bool keepExtruderMaps = false;
    ExtruderByTool* lastExtruderByTool = nullptr; // shared by the slices of a pass; not owned
    // Tools a heat-and-wait was written for in the file being written (shared by its
    // slices, not owned); null outside a file: tool changes then add no wait of their own.
    std::set<std::string>* heatedTools = nullptr;
    // What each nozzle heater was last set to in the file being written, in tenths of a
    // degree by tool (shared by its slices, not owned); null outside a file.
    std::map<std::string, int64_t>* toolTemperatures = nullptr;
    // The wipe towers printed on the bed so far; set while a sequential layout is written
    // or walked (its instances share the towers' place), null otherwise. Not owned.
    std::map<std::array<int64_t, 4>, int64_t>* printedTowers = nullptr;
    int64_t walkedSliceZ = 0; // micrometres: the slice's height while a dry walk keeps towers
    NaiveTimeEstimator naiveTimeEstimator;
    MarlinTimeEstimator marlinTimeEstimator;
    bool avoidBurningPrintSurface = false;
    SlicingReport* reportWindow = nullptr; // status report; may be null, not owned
    // The first-layer values `fanSpeed` and `platerTemperature` point at after the
    // first-layer set-up.
    int32_t firstLayerFanSpeed = 0;
    double firstLayerBedTemperature = 0.0; // degrees Celsius
    // degrees Celsius; above 0 on the first layer, where a tool's first heat waits for it
    double firstLayerExtruderTemperature = 0.0;
    // The fan value the cooling stage made for this slice (`fanSpeed` then points at
    // it); shared with the stage while it runs, so it lives as long as the slice.
    std::shared_ptr<int32_t> coolingFanSpeed;

    // Tool tracking of the emission and the planner. A tool change is needed with no
    // state (or one without extruder) unless `extruder` has no tool string, or when the
    // two tool strings differ.
    static bool isToolChange(const ToolState* state, const GCodeExtruder& extruder);
    // Prepares `extruder` for use after `state`: same tool (or none) takes over the
    // current tool string and extrusion run; the name becomes `phase` in every case.
    static void syncExtruderWithCurrentTool(const ToolState* state, GCodeExtruder& extruder,
                                            bool& sameTool, const std::string& phase);
};
