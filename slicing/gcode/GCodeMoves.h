#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <clipper.hpp>

class GCodeExtruder;
class SliceGCodes;
class TravelTSP;
struct WipeRecord;
using WipeList = std::vector<std::unique_ptr<WipeRecord>>;

// Retraction, wipe and de-retraction writers, and the travel and extruding moves of one
// step of a path set. Each updates the slice's G-code state and returns its text.
// Points in micrometres, lengths in mm.

std::string writeWipe(SliceGCodes& g, const TravelTSP& paths, const WipeList* wipes,
                      const std::string& label, size_t step, GCodeExtruder& extruder,
                      const ClipperLib::IntPoint& start);
std::string writeNonStationaryRetraction(SliceGCodes& g, const TravelTSP& paths,
                                         const WipeList* wipes, const std::string& label,
                                         size_t step, GCodeExtruder& extruder,
                                         const ClipperLib::IntPoint& start, bool& fallback);
// Whether a travel of `d` mm whose step asks to retract does so unforced: it is at least the
// minimum travel distance, and either enough was extruded since the last retraction or,
// after some extrusion, it is at least as long as its travel settings let a travel go
// unretracted (a long way over the air after a short extrusion oozes as much as any).
bool retractionDue(const GCodeExtruder& extruder, double d, const TravelTSP& paths);
std::string writeRetraction(SliceGCodes& g, GCodeExtruder& extruder, bool retract,
                            double travelMm, const TravelTSP& paths, size_t step,
                            const ClipperLib::IntPoint& start, bool forceRetraction);
std::string writeFromToRetract(SliceGCodes& g, const TravelTSP& paths, GCodeExtruder& extruder,
                               size_t step);
std::string writeWipeDeRetraction(SliceGCodes& g, const TravelTSP& paths,
                                  GCodeExtruder& extruder, size_t travelStep, bool wipe);

// True when the nozzle at (x, y) (micrometres) stands where the de-retraction wipe `wipe`
// starts: its travel retracted and went there, so the wipe leads back to the path.
bool atDeRetractionWipeStart(int64_t x, int64_t y, const WipeRecord& wipe);

std::string writeTravel(SliceGCodes& g, const ClipperLib::IntPoint& from,
                        const ClipperLib::IntPoint& to, GCodeExtruder& extruder, bool retract,
                        const TravelTSP& paths, size_t step, bool forceRetraction);
// The same text, appended to `out`.
void appendTravel(std::string& out, SliceGCodes& g, const ClipperLib::IntPoint& from,
                  const ClipperLib::IntPoint& to, GCodeExtruder& extruder, bool retract,
                  const TravelTSP& paths, size_t step, bool forceRetraction);
std::string writeAvoidCrossingPerimeters(SliceGCodes& g, GCodeExtruder& extruder,
                                         const TravelTSP& paths, size_t step);
// Whether printing with `extruder` changes the tool in force (a tool is in force and
// `extruder` names another).
bool changesTool(const SliceGCodes& g, const GCodeExtruder& extruder);
// The tool check of an extruding move, made where the nozzle stands: a retracted nozzle
// restored, the change to `extruder`'s tool with its retraction and prime, and the tool's
// temperature for the layer.
void appendToolChangeHere(std::string& out, SliceGCodes& g, GCodeExtruder& extruder);
// The same for the moves of one path in turn: `toolSettled` starts false for the path;
// while it holds, the tool checks of the move are known to write and change nothing and
// are skipped. Only travels of the same path may come between the calls.
void appendExtrudingMove(std::string& out, SliceGCodes& g, const ClipperLib::IntPoint& from,
                         const ClipperLib::IntPoint& to, GCodeExtruder& extruder,
                         const TravelTSP& paths, size_t step, bool& toolSettled);
std::string cutAtDistance(SliceGCodes& g, const TravelTSP& paths, size_t step,
                          GCodeExtruder& extruder, bool& done);
std::string writeExtrudingMove(SliceGCodes& g, const ClipperLib::IntPoint& from,
                               const ClipperLib::IntPoint& to, GCodeExtruder& extruder,
                               const TravelTSP& paths, size_t step);
// The same text, appended to `out`.
void appendExtrudingMove(std::string& out, SliceGCodes& g, const ClipperLib::IntPoint& from,
                         const ClipperLib::IntPoint& to, GCodeExtruder& extruder,
                         const TravelTSP& paths, size_t step);
