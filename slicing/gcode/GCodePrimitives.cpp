/*
 * Turns single printer actions (Z moves, heating, fan, acceleration limits, tool changes) into
 * G-code text and keeps the slice's machine state in step with that text. Callers append what is
 * returned; position, feed rate and E live in g.state, statistics in the extruder records. Because
 * later lines are computed from that state, the calls have to be made in the order in which their
 * text lands in the file. toolChange ties them together: it parks the old tool, selects the next,
 * sets E and Z, heats and restarts. With silent set, the same path runs for bookkeeping alone.
 */
#include "slicing/gcode/GCodePrimitives.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "geometry/Log.h"
#include "slicing/gcode/SliceGCodes.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/gcode/GCodeFormat.h"
#include "slicing/travel/TravelTSP.h"

void addToolE(SliceGCodes& g, double delta)
{
    if (g.state.currentTool)
        g.state.currentTool->E += delta;
}

void addExtrusion(SliceGCodes& g, GCodeExtruder& e, double lengthOfMove)
{
    // Path length times line width times extrusionPerMM gives the E length: 10 mm at width 0.4 and
    // 0.05 per mm adds 0.2.
    const double amount = lengthOfMove * e.lineWidth * e.extrusionPerMM;
    e.totalExtrusionAmount += amount;
    addToolE(g, amount);
    if (e.retraction.enabled)
        e.lastContinuousExtrusionDistance += amount;
    if (!g.noStatistics)
        e.extrusionDistance += amount;
}

double lengthMm(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b)
{
    const double dx = static_cast<double>(b.X - a.X) / 1000.0;
    const double dy = static_cast<double>(b.Y - a.Y) / 1000.0;
    return std::sqrt(dx * dx + dy * dy);
}

namespace {

// Both sides are scaled and compared exactly, with no tolerance. Written as a negated equality, it
// also reports a difference when either value is not a number.
bool differs(double a, double b) { return !(a * 1000.0 == b * 1000.0); }

std::string b01(bool flag) { return flag ? "1" : "0"; }

std::string temperatureComments(const GCodeExtruder& e, const char* first)
{
    return std::string(first) + generalNumber(e.temperature) + "\n" +
           ";Extruder Standby Temperature : " + generalNumber(e.standbyTemperature) + "\n" +
           ";Extruder UseStandbyTemperatureOnTC : " + b01(e.useStandbyTemperatureOnTC) + "\n" +
           ";Extruder BlockUntilStandbyTemperature : " + b01(e.blockUntilStandbyTemperature) +
           "\n";
}

std::string zMoveText(SliceGCodes& g, GCodeExtruder& e)
{
    // The written Z comes from g.state.z, so callers set that first. The Z speed becomes the feed
    // rate in force, and a later line that reads g.state.feedRate prints it until something sets
    // another.
    g.state.feedRate = static_cast<int32_t>(e.zMoveSpeed);
    return "G0 F" + feedRateNumber(g.state.feedRate) + " Z" +
           piecedNumber(writtenZ(g, g.state.z, e), g.ZPrecision) + "\n";
}

std::string eMove(const SliceGCodes& g, double E)
{
    return formatText("G1 F%d E%.*f\n", g.state.feedRate, g.EPrecision, E);
}

// Firmware with one E axis for every tool (all dialects but Makerbot's, whose tools have
// their own A and B axes) keeps counting from the old tool's E after a tool change: the
// axis is set to the new tool's E, so its next restart pushes what it means to.
std::string sharedAxisTo(const SliceGCodes& g, double E)
{
    if (g.dialect == GCodeDialect::Makerbot)
        return std::string();
    return formatText("G92 E%.*f\n", g.EPrecision, E);
}

} // namespace

namespace {

// Notes what the heater of `tool` is set to in the file being written.
void heaterSet(SliceGCodes& g, const std::string& tool, double t) {
    // Stored in truncated tenths like temperatureTenths, so that temperatureChange can subtract
    // the two: 215 degrees is kept as 2150. Without a map nothing is noted.
    if (g.toolTemperatures)
        (*g.toolTemperatures)[tool] = static_cast<int64_t>(std::trunc(10.0 * t));
}

std::string heatAndWait(SliceGCodes& g, const GCodeExtruder& e, double t)
{
    std::string text;
    if (!writesHeaterCommands(g))
        return text;
    heaterSet(g, e.tool, t);
    if (g.verbose)
        text += temperatureComments(e, ";Extruder Temperature (and Wait) : ");
    // M109 both sets and waits; for Makerbot the two are split, M104 to set and M116 to wait.
    if (g.dialect == GCodeDialect::Makerbot)
        text += "M104 S" + temperatureNumber(t) + " " + e.tool + "\nM116 " + e.tool + "\n";
    else
        text += "M109 S" + temperatureNumber(t) + " " + e.tool + "\n";
    return text;
}

} // namespace

bool writesHeaterCommands(const SliceGCodes& g) { return g.dialect != GCodeDialect::UltiGCode; }

std::string temperatureAndWait(SliceGCodes& g, const GCodeExtruder& e, bool standby)
{
    return heatAndWait(g, e, standby ? e.standbyTemperature : e.temperature);
}

namespace {

// A tool's first heat in a file: on the first layer, the first layer's own temperature,
// so that no path of the layer starts at the regular one.
std::string firstTemperatureAndWait(SliceGCodes& g, const GCodeExtruder& e)
{
    return heatAndWait(g, e, g.firstLayerExtruderTemperature > 0.0 ? g.firstLayerExtruderTemperature
                                                                   : e.temperature);
}

} // namespace

int64_t temperatureTenths(const GCodeExtruder& e)
{
    return static_cast<int64_t>(std::trunc(10.0 * e.temperature));
}

void copyTemperatureSettings(SliceGCodes& g, const GCodeExtruder& from)
{
    const ToolStatePtr& cur = g.state.currentTool;
    if (!cur || !cur->extruder)
        return;
    // Only the heating settings move over; the current extruder keeps its own fan, offsets and
    // retraction. Without a toolTemperatures map temperatureChange compares against this very
    // record, so it has to run before the copy, or it would find no difference.
    GCodeExtruder& to = *cur->extruder;
    to.temperature = from.temperature;
    to.standbyTemperature = from.standbyTemperature;
    to.useStandbyTemperatureOnTC = from.useStandbyTemperatureOnTC;
    to.blockUntilStandbyTemperature = from.blockUntilStandbyTemperature;
}

std::string temperatureChange(SliceGCodes& g, const GCodeExtruder& e)
{
    if (!writesHeaterCommands(g))
        return std::string();
    const ToolStatePtr& cur = g.state.currentTool;
    if (g.toolTemperatures) {
        // the tool's own last setting: another tool's says nothing of this heater
        const auto last = g.toolTemperatures->find(e.tool);
        // From 210 to 210.5 the tenths are 2100 and 2105, a gap of 5, and nothing is written; 211
        // gives a gap of 10 and an M104. A tool missing from the map gets its M104 whatever the
        // temperature.
        if (last != g.toolTemperatures->end() &&
            std::llabs(temperatureTenths(e) - last->second) <= 5)
            return std::string();
    } else if (cur && cur->extruder) {
        if (std::llabs(temperatureTenths(e) - temperatureTenths(*cur->extruder)) <= 5)
            return std::string();
    }
    heaterSet(g, e.tool, e.temperature);
    std::string text;
    if (g.verbose)
        text += temperatureComments(e, ";Extruder Temperature : ");
    // Sets without waiting, so the move that follows is not held up. Except for Makerbot the tool
    // is not named, and the command acts on the tool selected at that point.
    text += "M104 S" + temperatureNumber(e.temperature);
    if (g.dialect == GCodeDialect::Makerbot)
        text += " " + e.tool;
    return text + "\n";
}

int64_t nearestMicron(double microns) { return static_cast<int64_t>(std::llround(microns)); }

double writtenZ(const SliceGCodes& g, int64_t zMicrons, const GCodeExtruder& e)
{
    // A height of 200 with originZ 0 and offsetZ -0.1 is written as 0.1. The sum is for the text
    // only and must not be stored back in g.state.z, or the next move would add the offsets again.
    return static_cast<double>(zMicrons) / 1000.0 + g.originZ + e.offsetZ;
}

double writtenX(const SliceGCodes& g, const GCodeExtruder& e, int64_t xMicrons)
{
    return static_cast<double>(xMicrons) / 1000.0 + g.originX + e.offsetX;
}

double writtenY(const SliceGCodes& g, const GCodeExtruder& e, int64_t yMicrons)
{
    return static_cast<double>(yMicrons) / 1000.0 + g.originY + e.offsetY;
}

std::string moveAbsoluteZ(SliceGCodes& g, double z, GCodeExtruder& e)
{
    if (!g.noStatistics)
        e.moveZDistance += std::fabs(static_cast<double>(g.state.z) / 1000.0 - z);
    g.state.z = nearestMicron(z * 1000.0);
    // An absolute height replaces whatever lift was in force, so lift is cleared; moveZ leaves it
    // as it is.
    g.state.lift = 0;
    if (!isKnownGCodeDialect(g.dialect))
        SLOG_WARNING(GCode) << "moveAbsoluteZ" << " : no such kind of gcodeDialect";
    return zMoveText(g, e);
}

std::string moveZ(SliceGCodes& g, double dz, GCodeExtruder& e)
{
    g.state.z = nearestMicron(static_cast<double>(g.state.z) + dz * 1000.0);
    if (!g.noStatistics)
        e.moveZDistance += dz;
    if (!isKnownGCodeDialect(g.dialect))
        SLOG_WARNING(GCode) << "moveZ" << " : no such kind of gcodeDialect";
    return zMoveText(g, e);
}

std::string helicoidalMoves(SliceGCodes& g, const std::vector<HelicoidalSample>& samples,
                            double z, GCodeExtruder& e)
{
    if (samples.size() < 2)
        return moveAbsoluteZ(g, z, e);
    std::string text;
    double previousX = 0.0;
    double previousY = 0.0;
    for (size_t i = 0; i < samples.size(); ++i) {
        double x = samples[i].x;
        double y = samples[i].y;
        // The first sample is written as it comes and adds no distance. Later ones are cut to
        // whole micrometres, and the cut values serve both the text and the distance.
        if (i > 0) {
            x = std::trunc(x);
            y = std::trunc(y);
            if (!g.noStatistics) {
                const double dx = (x - previousX) / 1000.0;
                const double dy = (y - previousY) / 1000.0;
                e.writeXYDistance += std::sqrt(dx * dx + dy * dy);
            }
        }
        previousX = x;
        previousY = y;
        // No F is written, so the moves run at the feed rate already in force. Sample z is in mm,
        // unlike x and y, and is not divided.
        text += "G1 X" + piecedNumber(x / 1000.0 + g.originX + e.offsetX, g.XYPrecision) +
                " Y" + piecedNumber(y / 1000.0 + g.originY + e.offsetY, g.XYPrecision) + " Z" +
                piecedNumber(static_cast<double>(samples[i].z) + g.originZ + e.offsetZ,
                             g.ZPrecision) +
                " \n";
    }
    g.state.z = nearestMicron(1000.0 * z);
    g.state.lift = 0;
    return text;
}

std::string helicoidalLayerChange(SliceGCodes& g, const TravelTSP& paths, double z,
                                  GCodeExtruder& e)
{
    if (!paths.helicoidalMove)
        return moveAbsoluteZ(g, z, e);
    const double from = static_cast<double>(g.state.z) / 1000.0;
    return helicoidalMoves(g, paths.helicoidalMove->samplePath(&from), z, e);
}

// M106 takes 0 to 255: a speed beyond is clamped
std::string fanCommand(SliceGCodes&, int32_t speed)
{
    return "M106 S" + std::to_string(std::clamp(speed, int32_t(0), int32_t(255))) + "\n";
}

std::string extruderFan(SliceGCodes& g, const GCodeExtruder& e, bool silent)
{
    if (silent || !e.hasFan)
        return std::string();
    // clamped before the cast, which a speed beyond int32_t or not a number (written 0) breaks
    const double speed = std::isfinite(e.fanSpeed) ? std::clamp(std::trunc(e.fanSpeed), 0.0, 255.0) : 0.0;
    // The fraction is dropped, so 127.9 is written as 127. An infinite speed becomes 0, not 255,
    // as it fails the isfinite test.
    return fanCommand(g, static_cast<int32_t>(speed));
}

bool fanNeedsWriting(const GCodeExtruder* previous, const GCodeExtruder& next)
{
    if (!next.hasFan)
        return false;
    return !previous || !previous->hasFan || differs(previous->fanSpeed, next.fanSpeed);
}

std::string accelerationChanges(SliceGCodes& g, const GCodeExtruder& e, bool silent)
{
    if (silent || g.dialect == GCodeDialect::Makerbot)
        return std::string();
    if (!isKnownGCodeDialect(g.dialect)) {
        SLOG_WARNING(GCode) << "accelerationChanges" << " unhandled dialect ";
        return std::string();
    }
    std::string text;
    if (e.hasPrintAcceleration || e.hasRetractAcceleration || e.hasTravelAcceleration) {
        text += "M204 ";
        if (e.hasPrintAcceleration)
            text += "P" + generalNumber(e.printAcceleration) + " ";
        if (e.hasRetractAcceleration)
            text += "R" + generalNumber(e.retractAcceleration) + " ";
        if (e.hasTravelAcceleration)
            text += "T" + generalNumber(e.travelAcceleration) + " ";
        text += "\n";
    }
    // J goes out for RepRap alone. The dialect is part of the condition so that, elsewhere, a
    // junction deviation on its own does not produce an M205 with no values.
    const bool junction = g.dialect == GCodeDialect::RepRap && e.hasJunctionDeviation;
    if (e.hasXJerk || e.hasYJerk || e.hasZJerk || e.hasEJerk || junction) {
        text += "M205 ";
        if (e.hasXJerk)
            text += "X" + generalNumber(e.XJerk) + " ";
        if (e.hasYJerk)
            text += "Y" + generalNumber(e.YJerk) + " ";
        if (e.hasZJerk)
            text += "Z" + generalNumber(e.ZJerk) + " ";
        if (e.hasEJerk)
            text += "E" + generalNumber(e.EJerk) + " ";
        if (junction)
            text += "J" + generalNumber(e.JunctionDeviation) + " ";
        text += "\n";
    }
    return text;
}

bool accelerationNeedsChange(const GCodeExtruder* p, const GCodeExtruder& n)
{
    if (!p)
        return true;
    // Both arrays list the flags in the same order, as they are compared index by index. A new
    // limit needs an entry in each, the loop bounds of 8 raised, and a line in the comparison at
    // the end.
    const bool previous[] = {p->hasPrintAcceleration, p->hasRetractAcceleration,
                             p->hasTravelAcceleration, p->hasXJerk, p->hasYJerk, p->hasZJerk,
                             p->hasEJerk, p->hasJunctionDeviation};
    const bool next[] = {n.hasPrintAcceleration, n.hasRetractAcceleration,
                         n.hasTravelAcceleration, n.hasXJerk, n.hasYJerk, n.hasZJerk,
                         n.hasEJerk, n.hasJunctionDeviation};
    // nothing set on either side: nothing to change
    bool any = false;
    for (size_t i = 0; i < 8; ++i)
        any = any || previous[i] || next[i];
    if (!any)
        return false;
    // A newly set limit has to be written even if its stored number equals the old one, since the
    // previous extruder did not send it.
    for (size_t i = 0; i < 8; ++i)
        if (next[i] && !previous[i])
            return true;
    return differs(p->XJerk, n.XJerk) || differs(p->YJerk, n.YJerk) ||
           differs(p->ZJerk, n.ZJerk) || differs(p->EJerk, n.EJerk) ||
           differs(p->JunctionDeviation, n.JunctionDeviation) ||
           differs(p->printAcceleration, n.printAcceleration) ||
           differs(p->travelAcceleration, n.travelAcceleration) ||
           differs(p->retractAcceleration, n.retractAcceleration);
}

namespace {

// A text that heats and waits by itself (the user's tool-change texts).
bool waitsInText(const std::string& text)
{
    // Looks at the start of each line, past spaces and tabs: "  M109 S200" counts, ";M109" does
    // not. On a blank line first is not below end, so nothing is compared.
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        size_t first = text.find_first_not_of(" \t", at);
        if (first < end &&
            (text.compare(first, 4, "M109") == 0 || text.compare(first, 4, "M116") == 0))
            return true;
        at = end + 1;
    }
    return false;
}

// The first use of a tool in a file gets a heat-and-wait unless the tool change already
// holds one (its own texts, or the standby switch back to the printing temperature).
std::string firstHeatOfTool(SliceGCodes& g, const GCodeExtruder& next, bool post)
{
    // insert reports whether the tool is new to the set, so the test also marks it: a later change
    // to it gets no heat from here, even if this one is skipped below.
    if (!g.heatedTools || !g.heatedTools->insert(next.tool).second)
        return std::string();
    if (post && (next.useStandbyTemperatureOnTC || waitsInText(next.toolChange) ||
                 waitsInText(next.postToolChange)))
        return std::string();
    return firstTemperatureAndWait(g, next);
}

} // namespace

std::string toolChange(SliceGCodes& g, GCodeExtruder& next, bool silent)
{
    // a silent change writes nothing, so it sets no heater either
    struct KeepHeaters {
        SliceGCodes& g;
        std::map<std::string, int64_t>* kept;
        ~KeepHeaters() { g.toolTemperatures = kept; }
    } keepHeaters{g, g.toolTemperatures};
    // The pointer was saved just above and the destructor puts it back on every way out; until
    // then heaterSet finds no map.
    if (silent) g.toolTemperatures = nullptr;
    // Made where they are written: most calls keep the tool and write nothing. An unknown
    // dialect is still reported on every call.
    auto A = [&] { return accelerationChanges(g, next, silent); };
    auto F = [&] { return extruderFan(g, next, silent); };
    if (!silent && !isKnownGCodeDialect(g.dialect))
        A();
    std::string text;
    // Drops text only. Arguments such as eMove are still evaluated when silent, and the E, feed
    // rate and totals around them change in both modes, which is what toolChangeStatistics relies
    // on.
    auto write = [&](const std::string& part) {
        if (!silent)
            text += part;
    };
    GCodeMachineState& s = g.state;

    if (!s.currentTool || !s.currentTool->extruder) {
        // The printer starts on T0, which lays what the prefix extrudes (a prime line): a print
        // that starts on another tool leaves T0 retracted as a change away from it would, so
        // that its first change back restarts what was pulled in, not more.
        const double parked = next.retraction.toolchangeDistance;
        // The retraction is written as an absolute negative E and the axis is then set to 0: a
        // distance of 10 moves to E-10, after which the first tool counts from zero. The distance
        // and speed are those of next.
        if (!silent && !next.tool.empty() && next.tool != "T0" && !next.toolChange.empty() &&
            g.dialect != GCodeDialect::Makerbot && !next.useFirmwareRetraction && 1000.0 * parked > 0.0)
            text += formatText("G1 F%d E%.*f\nG92 E0\n", static_cast<int>(next.retraction.retractionSpeed),
                               g.EPrecision, -parked);
        g.selectTool(next);
        if (!silent) {
            if (g.verbose)
                text += "\n;First tool\n" + next.tool + "\n";  // the file's first selection
            text += next.toolChange + "\n";
            if (g.resetExtruderToolChange)
                text += "G92 E0\n";
            text += A();
            text += F();
        }
        // The nozzle is raised 15 mm in relative mode (G91), waits there for the heat, and is
        // lowered by the same 15 before G90. The two moves cancel out, so g.state.z is left
        // unchanged.
        if (g.avoidBurningPrintSurface) {
            // no feed rate in force yet: lift at the Z speed
            if (s.feedRate == -1)
                s.feedRate = static_cast<int32_t>(next.zMoveSpeed);
            write("G91 \n G1 F" + feedRateNumber(s.feedRate) + " Z15\n ");
        }
        write(firstTemperatureAndWait(g, next));
        if (g.heatedTools)
            g.heatedTools->insert(next.tool);
        if (g.avoidBurningPrintSurface)
            write("G1 F" + feedRateNumber(s.feedRate) + " Z-15\n G90\n");
    } else if (s.currentTool->extruder->tool == next.tool) {
        // Another record of the same tool needs only the limits and fan that differ. The
        // comparison is against old, so it comes before selectTool. No temperature is written
        // here.
        GCodeExtruder* old = s.currentTool->extruder;
        if (!silent && accelerationNeedsChange(old, next))
            write(A());
        if (!silent && fanNeedsWriting(old, next))
            write(F());
        g.selectTool(next);
    } else {
        const ToolStatePtr cur = s.currentTool;
        GCodeExtruder* old = cur->extruder;
        // Without a change text the retraction, standby, fan, limits and restart are all skipped;
        // selection, E, Z offset and first heat still follow.
        const bool post = !next.toolChange.empty();
        bool firmwareRetracted = false; // the change wrote a firmware retraction
        if (!post) {
            write("\n; Warning no GCODE Provided for this toolChange\n");
            cur->totalE += cur->E;
            if (g.resetExtruderToolChange)
                write("G92 E0\n");
        } else {
            if (g.verbose)
                write("\n; Change from current tool  <<" + old->tool + ">> to tool <<" +
                      next.tool + ">>\n");
            const double d = old->retraction.toolchangeDistance;
            // With E at 120 and a distance of 16 the old tool is drawn back to E104. This has to
            // come before the change text, while the old tool is still selected, and before it is
            // sent to standby.
            if (1000.0 * d > 0.0) {
                // the firmware retracts by its own length and leaves the E axis alone
                if (!old->useFirmwareRetraction)
                    cur->E -= d;
                s.feedRate = static_cast<int32_t>(old->retraction.retractionSpeed);
                if (!g.noStatistics)
                    old->retraction.totalRetraction += d;
                if (g.verbose)
                    write("\n; ToolChange Retraction \n");
                if (old->useFirmwareRetraction) {
                    write(old->firmwareRetraction + "\n");
                    firmwareRetracted = true;
                } else {
                    write(eMove(g, cur->E));
                }
            }
            if (old->useStandbyTemperatureOnTC && writesHeaterCommands(g)) {
                if (old->blockUntilStandbyTemperature) {
                    if (g.verbose)
                        write(";Use standby temperature\n;Block until standby temperature\n");
                    write(temperatureAndWait(g, *old, true));
                } else {
                    if (g.verbose)
                        write(";Use standby temperature\n;Do not block until standby "
                              "temperature\n");
                    // Only Makerbot's M104 names the tool here. For the others it acts on the
                    // selected tool, so it has to precede next.toolChange.
                    const bool named = g.dialect == GCodeDialect::Makerbot;
                    write("M104 S" + temperatureNumber(old->standbyTemperature) +
                          (named ? " " + old->tool : std::string()) + "\n");
                    // The blocking branch notes this inside heatAndWait; here the command is
                    // written directly, so the map needs its own update. Otherwise
                    // temperatureChange would take the tool to be still hot.
                    heaterSet(g, old->tool, old->standbyTemperature);
                }
            }
            // Zeroed on both sides of the change text: its own E moves then start from 0, and what
            // they leave on the axis is cleared afterwards.
            if (g.resetExtruderToolChange)
                write("G92 E0\n");
            cur->totalE += cur->E;
            write(next.toolChange + "\n");
            if (g.resetExtruderToolChange)
                write("G92 E0\n");
        }

        g.selectTool(next);
        // Read after the selection, so this is the new tool's record. If the axis was just zeroed,
        // its E must be 0 too; otherwise the axis is set to the E it holds, say 84.
        const ToolStatePtr entry = s.currentTool;
        if (g.resetExtruderToolChange)
            entry->E = 0.0;
        else
            write(sharedAxisTo(g, entry->E));
        // Z as the new tool's offset puts it, before anything moves
        if (differs(old->offsetZ, next.offsetZ))
            write(zMoveText(g, next));
        write(firstHeatOfTool(g, next, post));

        if (post) {
            write(A());
            write(F());
            // firstHeatOfTool writes no wait for a tool with standby, because this one brings it
            // back to printing temperature. M109 goes without a tool name and relies on the change
            // text having selected next.
            if (next.useStandbyTemperatureOnTC && writesHeaterCommands(g)) {
                if (g.verbose)
                    write(";Use regular temperature\n");
                if (g.dialect == GCodeDialect::Makerbot)
                    write("M104 S" + temperatureNumber(next.temperature) + " " + next.tool +
                          "\nM116 " + next.tool + "\n");
                else
                    write("M109 S" + temperatureNumber(next.temperature) + "\n");
                heaterSet(g, next.tool, next.temperature);
            }
            const double d = next.retraction.toolchangeRestartDistance;
            // a firmware restart answers the firmware retraction of the change, and only it
            const bool restart =
                next.useFirmwareRetraction ? firmwareRetracted : 1000.0 * d > 0.0;
            // Continuing from E84, a restart distance of 16 gives E100. The distance is that of
            // next, not of the tool just retracted.
            if (restart) {
                s.feedRate = static_cast<int32_t>(next.retraction.enableRetractionRestartSpeed
                                                      ? next.retraction.retractionRestartSpeed
                                                      : next.retraction.retractionSpeed);
                if (!next.useFirmwareRetraction)
                    entry->E += d;
                if (!g.noStatistics)
                    next.retraction.totalRetraction += d;
                if (g.verbose)
                    write("\n; ToolChange DeRetraction \n");
                write(next.useFirmwareRetraction ? next.firmwareDeRetraction + "\n"
                                                 : eMove(g, entry->E));
            }
            // Written last, after any heating and restart of the new tool.
            if (!next.postToolChange.empty()) {
                if (g.verbose)
                    write("\n; Post ToolChange \n");
                write(next.postToolChange + "\n");
            }
        }
    }
    return text;
}

// The returned text is empty in silent mode and can be dropped; what counts is the change to g and
// the extruders.
void toolChangeStatistics(SliceGCodes& g, GCodeExtruder& next) { toolChange(g, next, true); }
