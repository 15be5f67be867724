#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GCodeExtruder;
class SliceGCodes;

// The small writers every pass over a slice uses. Each updates the slice's G-code state
// and returns the text to append (possibly empty). Lengths in mm unless stated.

#include "slicing/travel/ClosedPathWithOffset.h"

class TravelTSP;

// The distance between two points in micrometres, in mm.
double lengthMm(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b);
// Adds `delta` mm to the current tool's E (none: nothing).
void addToolE(SliceGCodes& g, double delta);
// Books the extrusion of a move of `lengthOfMove` mm: the extruder's totals and the current
// tool's E.
void addExtrusion(SliceGCodes& g, GCodeExtruder& e, double lengthOfMove);

// One point of a helicoidal layer change: X, Y in micrometres, Z in mm.
using HelicoidalSample = PathSample;

// False for UltiGCode: such a printer heats from its own material settings, and its
// files hold no heater commands.
bool writesHeaterCommands(const SliceGCodes& g);
// Heat to the printing (or standby) temperature and wait.
std::string temperatureAndWait(SliceGCodes& g, const GCodeExtruder& extruder, bool standby);
// trunc(10 x the extruder's temperature): temperatures compared in tenths of a degree.
int64_t temperatureTenths(const GCodeExtruder& extruder);
// The temperature, standby temperature and both standby switches of `from` into the
// current tool's extruder (none: nothing).
void copyTemperatureSettings(SliceGCodes& g, const GCodeExtruder& from);
// "M104" before an extruding move when the temperature moved by more than half a degree.
std::string temperatureChange(SliceGCodes& g, const GCodeExtruder& extruder);

// Z moves; `z` of the state stays in slice coordinates, the written Z adds the origin
// and the extruder's Z offset.
std::string moveAbsoluteZ(SliceGCodes& g, double zMm, GCodeExtruder& extruder);
std::string moveZ(SliceGCodes& g, double dzMm, GCodeExtruder& extruder);
// A height in micrometres, to the nearest whole micrometre: heights summed from layer
// thicknesses are a few ulps off (1.6 as 1.5999999999999999), and cutting them down would
// write a Z one micrometre below the slice.
int64_t nearestMicron(double microns);
// The written Z of a height in micrometres of slice coordinates.
double writtenZ(const SliceGCodes& g, int64_t zMicrons, const GCodeExtruder& extruder);
// The written X and Y of a point in micrometres of slice coordinates.
double writtenX(const SliceGCodes& g, const GCodeExtruder& extruder, int64_t xMicrons);
double writtenY(const SliceGCodes& g, const GCodeExtruder& extruder, int64_t yMicrons);

// The layer change along sampled points (as the helicoidal path samples them from the
// current height); fewer than two samples give the plain absolute Z move.
std::string helicoidalMoves(SliceGCodes& g, const std::vector<HelicoidalSample>& samples,
                            double zMm, GCodeExtruder& extruder);
// The layer change of a path set to `zMm` (the slice's height): along its helicoidal
// path sampled from the current height, or the plain absolute Z move without one.
std::string helicoidalLayerChange(SliceGCodes& g, const TravelTSP& paths, double zMm,
                                  GCodeExtruder& extruder);

std::string fanCommand(SliceGCodes& g, int32_t speed);
std::string extruderFan(SliceGCodes& g, const GCodeExtruder& extruder, bool silent);
// The next extruder's fan differs from the previous one's (none: it needs writing).
bool fanNeedsWriting(const GCodeExtruder* previous, const GCodeExtruder& next);

std::string accelerationChanges(SliceGCodes& g, const GCodeExtruder& extruder, bool silent);
bool accelerationNeedsChange(const GCodeExtruder* previous, const GCodeExtruder& next);

// A change to `next`: first tool, another record of the same tool, or another tool.
// `silent` keeps the bookkeeping and writes nothing.
std::string toolChange(SliceGCodes& g, GCodeExtruder& next, bool silent);
void toolChangeStatistics(SliceGCodes& g, GCodeExtruder& next);
