/*
 * Writes the G-code of travels and extruding moves step by step, keeping `g.state` (feed rate, Z,
 * lift, tool, retracted flag, position) in line with what has been written. A travel either
 * follows its combed route or goes through the retraction and its wipes, and then stores where it
 * ends. An extruding move settles the tool, gives back a retraction still pending, and then writes
 * the step either as a cut or as a plain extrusion. The calls must run in printing order, because
 * each one reads the state the previous one left, and moves leave out an F that is already in
 * force.
 */
#include "slicing/gcode/GCodeMoves.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QCoreApplication>

#include "geometry/Log.h"
#include "slicing/gcode/SliceGCodes.h"
#include "slicing/SlicingReport.h"
#include "slicing/travel/TravelOrderItem.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/gcode/GCodeFormat.h"
#include "slicing/gcode/GCodePrimitives.h"
#include "slicing/travel/TravelConf.h"
#include "slicing/travel/TravelTSP.h"

namespace {

using ClipperLib::IntPoint;

// Gives null for a missing list, a step past its end or an empty slot, so callers treat all three
// as "no wipe at this step". The record stays owned by the list.
const WipeRecord* wipeEntry(const WipeList* list, size_t k)
{
    if (!list || k >= list->size())
        return nullptr;
    return (*list)[k].get();
}

// The pieced form keeps the decimal point even when `XYPrecision` is 0, so 12 mm is then written
// "12.".
std::string xText(const SliceGCodes& g, const GCodeExtruder& e, int64_t x)
{
    return piecedNumber(writtenX(g, e, x), g.XYPrecision);
}

std::string yText(const SliceGCodes& g, const GCodeExtruder& e, int64_t y)
{
    return piecedNumber(writtenY(g, e, y), g.XYPrecision);
}

// The move to `to`, extruding or not, the feed rate in force written when `withFeedRate`.
MoveLine moveLine(bool extruding, bool withFeedRate, const SliceGCodes& g, const GCodeExtruder& e,
                  const IntPoint& to)
{
    MoveLine m;
    m.extruding = extruding;
    m.withFeedRate = withFeedRate;
    // The rate is taken from the state, so a caller that changes the rate must do so before
    // building the line.
    m.feedRate = g.state.feedRate;
    m.x = writtenX(g, e, to.X);
    m.y = writtenY(g, e, to.Y);
    m.xyDecimals = g.XYPrecision;
    return m;
}

// Gives the E value of the tool in force, or 0 when there is none. Callers move E with `addToolE`
// or `addExtrusion` first and read it here afterwards.
double toolE(const SliceGCodes& g) { return g.state.currentTool ? g.state.currentTool->E : 0.0; }

// The points a wipe walks, in order: each repetition forward, then (back and forth)
// backward starting again at the last point.
std::vector<IntPoint> wipeWalk(const WipeRecord& w)
{
    std::vector<IntPoint> walk;
    const size_t n = w.points.size();
    // Points A, B, C with back and forth and two repetitions give A B C C B A A B C C B A. The
    // doubled points at the turns have no length between them, and a repetition of 0 gives an
    // empty walk.
    for (uint32_t r = 0; r < w.repetition && n > 0; ++r) {
        walk.insert(walk.end(), w.points.begin(), w.points.end());
        if (w.backAndForth)
            walk.insert(walk.end(), w.points.rbegin(), w.points.rend());
    }
    return walk;
}

// A de-retraction walk: each pass from the last point back to the first (the last
// point itself is where the travel ended), then forward again when back and forth.
struct DeRetractionWalk {
    std::vector<IntPoint> points;  // the written points
    std::vector<double> lengths;   // mm, one per written point
};

DeRetractionWalk deRetractionWalk(const WipeRecord& w)
{
    DeRetractionWalk walk;
    const size_t n = w.points.size();
    if (n == 0)
        return walk;
    for (uint32_t r = 0; r < w.repetition; ++r) {
        IntPoint at = w.points[n - 1];
        // The decrement in the condition makes the first index n - 2, which skips the last point
        // because the nozzle already stands there. Points A, B, C give B, A, and a single point
        // gives nothing.
        for (size_t i = n - 1; i-- > 0;) {
            walk.points.push_back(w.points[i]);
            walk.lengths.push_back(lengthMm(at, w.points[i]));
            at = w.points[i];
        }
        // The forward half starts by writing the first point again with length 0. That keeps
        // points and lengths paired and takes no share of the filament.
        if (w.backAndForth)
            for (size_t i = 0; i < n; ++i) {
                walk.points.push_back(w.points[i]);
                walk.lengths.push_back(lengthMm(at, w.points[i]));
                at = w.points[i];
            }
    }
    return walk;
}

// `carry` is a one-shot flag: the first line of a run gets " F" with the rate of the state, and
// later lines get nothing. The caller sets the state's rate before the first call.
std::string feedRateOnce(SliceGCodes& g, bool& carry)
{
    if (!carry)
        return std::string();
    carry = false;
    return " F" + feedRateNumber(g.state.feedRate);
}

// Reads Z and the feed rate from the state, so both must be updated before the call. F is written
// on every Z line, whether or not it changed.
std::string zLine(const SliceGCodes& g, const GCodeExtruder& e)
{
    return formatText("G0 F%d Z%.*f\n", g.state.feedRate, g.ZPrecision,
                      writtenZ(g, g.state.z, e));
}

// Raises Z by the lift; the line unless the firmware retracts.
std::string liftUp(SliceGCodes& g, GCodeExtruder& e)
{
    const double lift = e.retraction.liftZ;
    // Written as a negated comparison so that a NaN lift is turned away together with 0 and
    // negative ones.
    if (!(lift > 0.0))
        return std::string();
    const int64_t before = g.state.z;
    // Z is kept in micrometres and the lift in mm: z 200 with a lift of 0.4 becomes 600. The next
    // line records the difference actually taken, here 400, so that `liftDown` can return to the
    // same height.
    g.state.z = nearestMicron(static_cast<double>(g.state.z) + lift * 1000.0);
    g.state.lift += g.state.z - before;
    if (!g.noStatistics)
        e.moveZDistance += lift;
    g.state.feedRate = static_cast<int32_t>(e.zMoveSpeed);
    if (e.useFirmwareRetraction)
        return std::string();
    return (g.verbose ? ";Lift Up Z\n" : "") + zLine(g, e);
}

// Lowers what is left of the lift: a Z move after the lift (the next layer, the way to
// another instance) has taken the nozzle to its height already.
std::string liftDown(SliceGCodes& g, GCodeExtruder& e)
{
    const double lift = e.retraction.liftZ;
    if (!(lift > 0.0))
        return std::string();
    // Lowers by the smaller of the setting and the lift still outstanding: with a lift of 0.4 mm
    // but only 100 micrometres left, Z goes down 100 and not 400.
    const int64_t down = std::min<int64_t>(nearestMicron(lift * 1000.0), g.state.lift);
    // Cleared before the early return, so one lift cannot be lowered twice.
    g.state.lift = 0;
    if (down <= 0)
        return std::string();
    g.state.z -= down;
    if (!g.noStatistics)
        e.moveZDistance += static_cast<double>(down) / 1000.0;
    g.state.feedRate = static_cast<int32_t>(e.zMoveSpeed);
    if (e.useFirmwareRetraction)
        return std::string();
    return (g.verbose ? ";Lift Down Z\n" : "") + zLine(g, e);
}

// The stationary restart after a retraction (without its lift).
std::string stationaryRestart(SliceGCodes& g, GCodeExtruder& e)
{
    const GCodeExtruderRetraction& r = e.retraction;
    // The restart has a speed of its own only when that setting is enabled; otherwise the filament
    // goes back at the speed it was pulled.
    g.state.feedRate = static_cast<int32_t>(r.enableRetractionRestartSpeed
                                                ? r.retractionRestartSpeed
                                                : r.retractionSpeed);
    // a firmware restart gives back what the firmware took: the E axis does not move
    if (!e.useFirmwareRetraction)
        addToolE(g, r.retractionRestartDistance);
    // The total adds up filament moved in both directions, so a retraction of 1.0 mm and its
    // restart of 1.2 mm count as 2.2.
    if (!g.noStatistics)
        e.retraction.totalRetraction += r.retractionRestartDistance;
    const std::string back = g.verbose ? ";Back from retract\n" : "";
    if (e.useFirmwareRetraction)
        return back + e.firmwareDeRetraction + "\n";
    // E is read after `addToolE` above, so the line carries the value after the restart.
    return back + formatText("G1 F%d E%.*f\n", g.state.feedRate, g.EPrecision, toolE(g));
}

// Looks the text up under the "GCode" context; Qt returns the source text itself when it has no
// translation.
std::string translated(const char* text)
{
    return QCoreApplication::translate("GCode", text).toStdString();
}

// A travel retraction of the tool in use belongs to that tool: restore it before the
// tool changes, so the next tool is not restarted by a length it never retracted.
std::string restoreBeforeToolChange(SliceGCodes& g, const GCodeExtruder& next)
{
    const GCodeMachineState& s = g.state;
    // Tools are compared by name, so another extruder object with the same tool name keeps the
    // retraction pending for the next extruding move to undo.
    if (!s.retracted || !s.currentTool || !s.currentTool->extruder ||
        s.currentTool->extruder->tool == next.tool)
        return std::string();
    GCodeExtruder& old = *s.currentTool->extruder;
    // Cleared even when the old tool has retraction disabled; otherwise the flag would pass to the
    // next tool and `writeFromToRetract` would restart it.
    g.state.retracted = false;
    if (!old.retraction.enabled)
        return std::string();
    return liftDown(g, old) + stationaryRestart(g, old);
}

} // namespace

std::string writeWipe(SliceGCodes& g, const TravelTSP& paths, const WipeList* wipes,
                      const std::string& label, size_t k, GCodeExtruder& e, const IntPoint& start)
{
    if (!paths.retractions || !wipes || !retractionOf(paths, k))
        return std::string();
    const WipeRecord* w = wipeEntry(wipes, k);
    if (!w)
        return std::string();
    const std::vector<IntPoint> walk = wipeWalk(*w);
    std::string text;
    if (g.verbose)
        text += ";Wipe " + label + " Start\n";
    // the feed rate changes only with a line that carries it
    bool carry = !walk.empty() && g.state.feedRate != e.writeSpeed;
    if (carry)
        g.state.feedRate = static_cast<int32_t>(e.writeSpeed);
    IntPoint at = start;
    for (const IntPoint& p : walk) {
        // A wipe moves without E. With 9000 in force and a write speed of 1800, the first line
        // carries F1800 and the rest carry no F.
        text += "G1" + feedRateOnce(g, carry) + " X" + xText(g, e, p.X) + " Y" +
                yText(g, e, p.Y) + "\n";
        if (!g.noStatistics)
            e.moveXYDistance += lengthMm(at, p);
        at = p;
    }
    if (g.verbose)
        text += ";Wipe " + label + " End\n";
    return text;
}

std::string writeNonStationaryRetraction(SliceGCodes& g, const TravelTSP& paths,
                                         const WipeList* wipes, const std::string& label,
                                         size_t k, GCodeExtruder& e, const IntPoint& start,
                                         bool& fallback)
{
    // The early returns leave `fallback` as the caller set it. `retractionText` passes in true, so
    // a step without a wipe record is still retracted in place.
    if (!paths.retractions || !wipes || !retractionOf(paths, k))
        return std::string();
    const WipeRecord* w = wipeEntry(wipes, k);
    if (!w)
        return std::string();
    const std::vector<IntPoint> walk = wipeWalk(*w);
    std::vector<double> lengths;
    double total = 0.0;
    IntPoint at = start;
    for (const IntPoint& p : walk) {
        // Each length leads to the point of the same index and the first one is measured from
        // `start`, so the way to the wipe's first point takes its share of the retraction too.
        lengths.push_back(lengthMm(at, p));
        total += lengths.back();
        at = p;
    }
    std::string text;
    // the firmware retracts in place: the wipe runs, then its retraction
    if (e.useFirmwareRetraction) {
        fallback = true;
        return writeWipe(g, paths, wipes, label, k, e, start);
    }
    // Guards the division by `total` below. A walk this short cannot spread the retraction, so it
    // is written as a plain wipe and the caller retracts in place.
    if (total < 1e-6) {
        if (g.verbose)
            text += ";Wipe Non Stationary Retraction " + label +
                    " Too short distance skipping to Wipe Stationary Retraction \n";
        fallback = true;
        return text + writeWipe(g, paths, wipes, label, k, e, start);
    }
    fallback = false;
    bool carry = g.state.feedRate != e.writeSpeed;
    if (carry)
        g.state.feedRate = static_cast<int32_t>(e.writeSpeed);
    if (g.verbose)
        text += ";Wipe Non Stationary Retraction " + label + " Start\n";
    const double distance = e.retraction.retractionDistance;
    for (size_t s = 0; s < walk.size(); ++s) {
        // The retraction is shared out by length: 2 mm over moves of 1 mm and 3 mm lowers E by 0.5
        // and then by 1.5. The shares add up to the whole distance at the last point.
        addToolE(g, -(lengths[s] / total) * distance);
        text += "G1" + feedRateOnce(g, carry) + " X" + xText(g, e, walk[s].X) + " Y" +
                yText(g, e, walk[s].Y) + " E" + piecedNumber(toolE(g), g.EPrecision) + "\n";
        if (!g.noStatistics)
            e.moveXYDistance += lengths[s];
    }
    if (!g.noStatistics)
        e.retraction.totalRetraction += distance;
    // The lift belongs here because the caller adds its own only when `fallback` is set. Coming
    // after the loop, it leaves the wipe at printing height.
    text += liftUp(g, e);
    if (g.verbose)
        text += ";Wipe Non Stationary Retraction " + label + " End\n";
    return text;
}

bool retractionDue(const GCodeExtruder& e, double d, const TravelTSP& paths)
{
    const GCodeExtruderRetraction& r = e.retraction;
    // The minimum travel applies first, so no amount of extrusion makes a shorter travel retract
    // unforced. A NaN distance is refused as well.
    if (!(d >= r.minimumTravelDistance))
        return false;
    if (e.lastContinuousExtrusionDistance >= r.minimumExtrusionDistance)
        return true;
    // nothing extruded since (the file's first travel): nothing to keep from oozing
    const TravelConf* conf = confOf(paths);
    // The limit is in micrometres, hence the factor of 1000. With a limit of 20000 and too little
    // extruded, a travel of 10 mm stays unretracted and one of 25 mm retracts; with nothing
    // extruded, neither does.
    return e.lastContinuousExtrusionDistance > 0.0 && conf &&
           d * 1000.0 >= double(conf->maxNonRetractionMoveDistance);
}

namespace {

// `writeRetraction`, telling whether it retracted.
std::string retractionText(SliceGCodes& g, GCodeExtruder& e, bool retract, double d,
                           const TravelTSP& paths, size_t k, const IntPoint& start,
                           bool forceRetraction, bool& retracted)
{
    retracted = false;
    std::string T;
    // The first tool is put in force before any E is written, as `toolE` gives 0 without one. Its
    // text is returned on every path below, even when nothing is retracted.
    if (!g.state.currentTool)
        T = toolChange(g, e, false);
    const GCodeExtruderRetraction& r = e.retraction;
    if (!r.enabled || !retract)
        return T;
    const bool longEnough = d >= r.minimumTravelDistance;
    // A forced retraction skips all the distance checks but not the test above for retraction
    // being enabled and asked for.
    if (!forceRetraction && !retractionDue(e, d, paths)) {
        // as the dry walk does: the step has no retraction, and so nothing to wipe along
        if (paths.retractions && k < paths.retractions->size())
            paths.retractions->set(k, false);
        // Reported only when the travel itself was long enough, so that the extruded distance
        // really is what held the retraction back.
        if (longEnough && g.reportWindow)
            g.reportWindow->appendInfo(translated("Retraction not done: extrusion distance too "
                                                  "small :") +
                                       generalNumber(e.lastContinuousExtrusionDistance) + "\n");
        return T;
    }

    const TravelConf* conf = confOf(paths);
    const bool nonStationary = conf && conf->nonStationaryRetraction;
    // stays set unless the moving retraction really retracts
    bool fallback = true;
    const WipeList* before = paths.wipeBeforeRetraction.get();
    const std::string B =
        nonStationary ? writeNonStationaryRetraction(g, paths, before, "Before", k, e, start, fallback)
                      : writeWipe(g, paths, before, "Before", k, e, start);

    std::string R;
    // Also taken after a plain wipe, since only a completed moving retraction clears `fallback`.
    // The lift's text follows the retraction, so the filament is pulled back before the nozzle
    // rises.
    if (fallback) {
        const std::string L = liftUp(g, e);
        g.state.feedRate = static_cast<int32_t>(r.retractionSpeed);
        if (!e.useFirmwareRetraction)
            addToolE(g, -r.retractionDistance);
        if (!g.noStatistics)
            e.retraction.totalRetraction += r.retractionDistance;
        const std::string head = g.verbose ? formatText(";Retract: Distance = %f\n", d) : "";
        if (e.useFirmwareRetraction)
            R = head + e.firmwareRetraction + "\n" + L;
        else
            R = head + formatText("G1 F%d E%.*f\n", g.state.feedRate, g.EPrecision, toolE(g)) + L;
    }
    // Starts the count anew, so that the next travel is judged by what is extruded after this
    // retraction.
    e.lastContinuousExtrusionDistance = 0.0;
    // Stays set until `writeFromToRetract` or `restoreBeforeToolChange` gives the filament back.
    g.state.retracted = true;
    retracted = true;
    const std::string A =
        writeWipe(g, paths, paths.wipeAfterRetraction.get(), "After", k, e, start);
    // The order is the machine's: tool change, wipe before, retraction, wipe after. After a moving
    // retraction R is empty, because the filament was already pulled during B.
    return T + B + R + A;
}

} // namespace

std::string writeRetraction(SliceGCodes& g, GCodeExtruder& e, bool retract, double d,
                            const TravelTSP& paths, size_t k, const IntPoint& start,
                            bool forceRetraction)
{
    // Only `appendTravel` needs to know whether the step retracted, to choose where the travel
    // ends; here the answer is dropped.
    bool retracted = false;
    return retractionText(g, e, retract, d, paths, k, start, forceRetraction, retracted);
}

std::string writeWipeDeRetraction(SliceGCodes& g, const TravelTSP& paths, GCodeExtruder& e,
                                  size_t j, bool wipe)
{
    // The nozzle comes down first, so that the wipe or the restart in place happens at printing
    // height.
    const std::string L = liftDown(g, e);
    const WipeRecord* w = wipe && retractionOf(paths, j)
                              ? wipeEntry(paths.wipeBeforeDeRetraction.get(), j)
                              : nullptr;
    // without a wipe record, or away from the wipe's start (its travel did not retract),
    // the filament is restored where the nozzle stands, as the firmware restores it
    if (!w || !atDeRetractionWipeStart(g.state.x, g.state.y, *w) || e.useFirmwareRetraction)
        return L + stationaryRestart(g, e);
    const DeRetractionWalk walk = deRetractionWalk(*w);
    double total = 0.0;
    for (double length : walk.lengths)
        total += length;
    // Guards the division by `total` below. A wipe of a single point without back and forth gives
    // an empty walk and ends up here.
    if (total < 1e-6)
        return L +
               (g.verbose ? ";Wipe Non Stationary DeRetraction:  Too short distance skipping to "
                            "Wipe Stationary DeRetraction \n"
                          : "") +
               stationaryRestart(g, e);
    std::string text = L;
    bool carry = g.state.feedRate != e.writeSpeed;
    if (carry)
        g.state.feedRate = static_cast<int32_t>(e.writeSpeed);
    if (g.verbose)
        text += ";Wipe Stationary DeRetraction Before Start\n";
    const double distance = e.retraction.retractionRestartDistance;
    for (size_t s = 0; s < walk.points.size(); ++s) {
        // The restart is spread over the walk by length: 1.2 mm over moves of 2 mm and 4 mm raises
        // E by 0.4 and then by 0.8.
        addToolE(g, (walk.lengths[s] / total) * distance);
        text += "G1" + feedRateOnce(g, carry) + " X" + xText(g, e, walk.points[s].X) + " Y" +
                yText(g, e, walk.points[s].Y) + " E" + piecedNumber(toolE(g), g.EPrecision) +
                "\n";
        if (!g.noStatistics)
            e.moveXYDistance += walk.lengths[s];
    }
    if (!g.noStatistics)
        e.retraction.totalRetraction += distance;
    if (g.verbose)
        text += ";Wipe Stationary DeRetraction Before Start\n";
    return text;
}

std::string writeFromToRetract(SliceGCodes& g, const TravelTSP& paths, GCodeExtruder& e,
                               size_t k)
{
    if (!g.state.retracted || !e.retraction.enabled)
        return std::string();
    const TravelConf* conf = confOf(paths);
    // Cleared ahead of the branches, so whichever restart is written is written once.
    g.state.retracted = false;
    if (conf && conf->enableWipeBeforeDeRetraction) {
        // Step k extrudes, so the travel that retracted was the step before it, and its wipe
        // record is stored under k - 1. Step 0 has no such travel: it is logged and restarted in
        // place.
        if (k > 0)
            return writeWipeDeRetraction(g, paths, e, k - 1, true);
        SLOG_ERROR(GCode) << "writeFromToRetract" << " : Error ";
    }
    return liftDown(g, e) + stationaryRestart(g, e);
}

std::string writeAvoidCrossingPerimeters(SliceGCodes& g, GCodeExtruder& e, const TravelTSP& paths,
                                         size_t k)
{
    const ClipperLib::Path* route = nullptr;
    if (paths.combedTravels && k < paths.combedTravels->size())
        route = (*paths.combedTravels)[k].get();
    // A route needs two points to make a line, and its step must be marked for retraction.
    // Otherwise no move is written and the distances grow by 0.
    const bool lines = route && route->size() >= 2 && retractionOf(paths, k);
    std::string text;
    // the feed rate changes only with a line that carries it
    bool carry = lines && g.state.feedRate != e.avoidCrossingPerimetersMoveSpeed;
    if (carry)
        g.state.feedRate = static_cast<int32_t>(e.avoidCrossingPerimetersMoveSpeed);
    if (g.verbose)
        text += ";Avoid crossing perimeters Start\n";
    double length = 0.0;
    // Starts at 1 because point 0 is where the route begins; it serves only to measure the first
    // length.
    if (lines)
        for (size_t i = 1; i < route->size(); ++i) {
            const IntPoint& p = (*route)[i];
            text += "G0" + feedRateOnce(g, carry) + " X" + xText(g, e, p.X) + " Y" +
                    yText(g, e, p.Y) + "\n";
            length += lengthMm((*route)[i - 1], p);
        }
    if (!g.noStatistics) {
        e.moveXYDistance += length;
        // The routed length is counted here as well as in `moveXYDistance`, so this figure is a
        // part of that one and must not be added to it.
        e.avoidCrossingPerimetersXYDistance += length;
    }
    if (g.verbose)
        text += ";Avoid crossing perimeters Stop\n";
    return text;
}

bool atDeRetractionWipeStart(int64_t x, int64_t y, const WipeRecord& wipe)
{
    // The comparison is exact, which works because `appendTravel` stores the same integer
    // coordinates it took from the wipe's last point. The empty test must come first, as `back()`
    // needs an element.
    return !wipe.points.empty() && wipe.points.back().X == x && wipe.points.back().Y == y;
}

std::string writeTravel(SliceGCodes& g, const IntPoint& from, const IntPoint& to,
                        GCodeExtruder& e, bool retract, const TravelTSP& paths, size_t k,
                        bool forceRetraction)
{
    std::string out;
    appendTravel(out, g, from, to, e, retract, paths, k, forceRetraction);
    return out;
}

void appendTravel(std::string& out, SliceGCodes& g, const IntPoint& from, const IntPoint& to,
                  GCodeExtruder& e, bool retract, const TravelTSP& paths, size_t k,
                  bool forceRetraction)
{
    const double d = lengthMm(from, to);
    const TravelConf* conf = confOf(paths);
    const ClipperLib::Path* route = nullptr;
    if (paths.combedTravels && k < paths.combedTravels->size())
        route = (*paths.combedTravels)[k].get();
    bool retracted = false;
    // a routed travel counts its route only, not the straight line as well
    if (conf && conf->avoidCrossingPerimeters && route && !route->empty()) {
        // A routed travel writes no retraction, so `retracted` stays false and the travel ends at
        // `to` and not at a wipe's start.
        out += writeAvoidCrossingPerimeters(g, e, paths, k);
    } else {
        if (!g.noStatistics)
            e.moveXYDistance += d;
        out += retractionText(g, e, retract, d, paths, k, from, forceRetraction, retracted);
    }

    // Compared only after the text above, because a route, wipe or retraction may have put another
    // rate in force.
    bool carry = g.state.feedRate != e.moveSpeed;
    if (carry)
        g.state.feedRate = static_cast<int32_t>(e.moveSpeed);
    IntPoint destination = to;
    // only a travel that retracted wipes back from there to where its path starts
    const WipeRecord* w = retracted && conf && conf->enableWipeBeforeDeRetraction
                              ? wipeEntry(paths.wipeBeforeDeRetraction.get(), k)
                              : nullptr;
    if (w && (!w->points.empty())) {
        // The travel goes to the far end of the wipe instead of `to`; `writeWipeDeRetraction`
        // later walks from there back towards the path while restoring the filament.
        destination = w->points.back();
        if (g.verbose)
            out += ";Wipe DeRetraction Move from (" + std::to_string(to.X) + "," +
                   std::to_string(to.Y) + ") to (" + std::to_string(destination.X) + "," +
                   std::to_string(destination.Y) + ")\n";
    }
    appendMoveLine(out, moveLine(false, carry, g, e, destination));
    // Stores the point really travelled to, which `writeWipeDeRetraction` checks before it dares
    // to wipe.
    g.state.x = destination.X;
    g.state.y = destination.Y;
}

std::string cutAtDistance(SliceGCodes& g, const TravelTSP& paths, size_t k, GCodeExtruder& e,
                          bool& done)
{
    done = false;
    const ExtrusionCut* cut = nullptr;
    if (paths.extrusionCuts && k < paths.extrusionCuts->size())
        cut = (*paths.extrusionCuts)[k].get();
    // The step runs from point k to point k + 1 of the order, so the last entry has no step to
    // cut. `done` then stays false and the caller writes an ordinary extrusion.
    if (!cut || !cut->active || k + 1 >= paths.order.size())
        return std::string();
    done = true;
    const IntPoint& a = paths.points[static_cast<size_t>(paths.order[k])];
    const IntPoint& b = paths.points[static_cast<size_t>(paths.order[k + 1])];
    bool carry = g.state.feedRate != e.writeSpeed;
    if (carry)
        g.state.feedRate = static_cast<int32_t>(e.writeSpeed);
    std::string text;
    if (g.verbose)
        text += std::string(";") + "CutAtDistance Start\n";
    // With a cut 7 mm into a step of 10 mm, E advances for 7 mm and the last 3 mm run without E.
    // Only the 7 mm count as written distance.
    if (cut->cutHere) {
        const double c = lengthMm(a, cut->cutPoint);
        if (!g.noStatistics)
            e.writeXYDistance += c;
        addExtrusion(g, e, c);
        text += "G1" + feedRateOnce(g, carry) + " X" + xText(g, e, cut->cutPoint.X) + " Y" +
                yText(g, e, cut->cutPoint.Y) + " E" + piecedNumber(toolE(g), g.EPrecision) +
                "\n";
        text += "G1 X" + xText(g, e, b.X) + " Y" + yText(g, e, b.Y) + "\n";
    } else {
        // An active cut that does not fall in this step leaves the whole step without extrusion.
        text += "G1" + feedRateOnce(g, carry) + " X" + xText(g, e, b.X) + " Y" +
                yText(g, e, b.Y) + "\n";
    }
    if (g.verbose)
        text += std::string(";") + "CutAtDistance End\n";
    return text;
}

std::string writeExtrudingMove(SliceGCodes& g, const IntPoint& from, const IntPoint& to,
                               GCodeExtruder& e, const TravelTSP& paths, size_t k)
{
    std::string out;
    appendExtrudingMove(out, g, from, to, e, paths, k);
    return out;
}

void appendExtrudingMove(std::string& out, SliceGCodes& g, const IntPoint& from,
                         const IntPoint& to, GCodeExtruder& e, const TravelTSP& paths, size_t k)
{
    // A fresh flag on each call means the full tool check is made every time; callers writing a
    // whole path keep one flag across its moves instead.
    bool settled = false;
    appendExtrudingMove(out, g, from, to, e, paths, k, settled);
}

namespace {

// After a full tool check of `e`: `e` is the tool in force and the file's tool map names
// it, so a later check of `e` changes nothing and writes nothing, unless it reports an
// unknown dialect, finds no tool map, or finds `e` differing from itself (a NaN setting).
bool toolSteady(const SliceGCodes& g, const GCodeExtruder& e)
{
    // The extruder is compared by address, so a second object naming the same tool does not count
    // as settled.
    return isKnownGCodeDialect(g.dialect) && g.lastExtruderByTool && g.state.currentTool &&
           g.state.currentTool->extruder == &e && !accelerationNeedsChange(&e, e) &&
           !fanNeedsWriting(&e, e);
}

} // namespace

bool changesTool(const SliceGCodes& g, const GCodeExtruder& e) {
    const ToolStatePtr& cur = g.state.currentTool;
    // No tool in force, or an extruder without a tool name, does not count as a change.
    return cur && cur->extruder && !e.tool.empty() && cur->extruder->tool != e.tool;
}

void appendToolChangeHere(std::string& out, SliceGCodes& g, GCodeExtruder& e) {
    // without the file's heater record only the tool before can be compared with
    const std::string before = g.toolTemperatures ? std::string() : temperatureChange(g, e);
    // Must come before `toolChange`, because it finds the old tool and its retraction settings
    // through `currentTool`.
    out += restoreBeforeToolChange(g, e);
    out += toolChange(g, e, false);
    // Either way the temperature text follows the tool change; only the moment it is worked out
    // differs.
    out += g.toolTemperatures ? temperatureChange(g, e) : before;
}

void appendExtrudingMove(std::string& out, SliceGCodes& g, const IntPoint& from,
                         const IntPoint& to, GCodeExtruder& e, const TravelTSP& paths, size_t k,
                         bool& toolSettled)
{
    // The address test covers a flag left set while another extruder came into force: the check is
    // then made again.
    if (!toolSettled || !g.state.currentTool || g.state.currentTool->extruder != &e) {
        appendToolChangeHere(out, g, e);
        toolSettled = toolSteady(g, e);
    }
    // The filament has to be back before the step extrudes. The call clears the flag, so the
    // following moves of the path skip this.
    if (g.state.retracted)
        out += writeFromToRetract(g, paths, e, k);
    bool done = false;
    // When a cut applies, the whole step, its distances and its E are handled there, and nothing
    // below may count it again.
    const std::string C = cutAtDistance(g, paths, k, e, done);
    if (done) {
        out += C;
        return;
    }
    const double L = lengthMm(from, to);
    if (!g.noStatistics)
        e.writeXYDistance += L;
    addExtrusion(g, e, L);
    // The threshold is inclusive: with an overspeed distance of 20 mm, a step of exactly 20 runs
    // at `overspeed` and one of 19.9 at `writeSpeed`.
    const int64_t speed =
        e.enableOverspeed && L >= e.overspeedDistance ? e.overspeed : e.writeSpeed;
    const bool newFeedRate = g.state.feedRate != speed;
    if (newFeedRate)
        g.state.feedRate = static_cast<int32_t>(speed);
    MoveLine m = moveLine(true, newFeedRate, g, e, to);
    m.withE = true;
    // Read after `addExtrusion`, so that E includes this step.
    m.e = toolE(g);
    m.eDecimals = g.EPrecision;
    appendMoveLine(out, m);
}
