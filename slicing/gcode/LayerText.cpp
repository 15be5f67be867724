/*
 * Builds the text that goes before and after a slice's moves, and passes tool states on from slice
 * to slice. The prefix compares plate temperature and fan speed with `previous` and writes a
 * command only on a change, so `previous` has to be the slice written just before. The tool states
 * are shared, not copied: slices that inherit one work on the same record.
 */
#include "slicing/gcode/LayerText.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "slicing/gcode/SliceGCodes.h"
#include "slicing/gcode/GCodeFormat.h"
#include "slicing/gcode/GCodePrimitives.h"

namespace {

// Truncates toward zero: 60.19 becomes 601, and 0.09 becomes 0.
int64_t tenths(double t) { return static_cast<int64_t>(std::trunc(t * 10.0)); }

} // namespace

std::string layerPrefixText(SliceGCodes& g, uint32_t layerIndex, const SliceGCodes* previous)
{
    std::string text;
    const bool v = g.verbose;
    if (v)
        text += ";Start Layer Index = " + std::to_string(layerIndex) + "\n";
    if (!g.layerStart.empty()) {
        if (v)
            text += ";Start Layer Prefix\n";
        text += g.layerStart;
        // a text without its last line feed would run into the next command
        if (g.layerStart.back() != '\n')
            text += "\n";
        if (v)
            text += ";End Layer Prefix\n";
    } else if (v) {
        text += ";No Layer Prefix\n";
    }

    // an UltiGCode printer heats its plate from its own settings
    if (!g.platerTemperature || !writesHeaterCommands(g)) {
        if (v)
            text += ";Keep current plater temperature\n";
    } else {
        const double t = *g.platerTemperature;
        const int64_t c = tenths(t);
        // A difference of up to five tenths counts as no change: from 60 to 60.5 gives 600 and 605
        // and writes nothing, while 61 gives 610 and writes a command.
        const bool unchanged = previous && previous->platerTemperature &&
                               std::llabs(tenths(*previous->platerTemperature) - c) <= 5;
        if (unchanged) {
            if (v)
                text += ";Keep current plater temperature\n";
        } else if (c <= 0) {
            if (v)
                text += ";Plater temperature is zero or negative\n";
            // Reached also by a positive setting below a tenth of a degree, which truncates to 0.
            // M140 sets the target without waiting for it, so printing goes on meanwhile.
            text += "M140 S0\n";
        } else {
            if (v)
                text += ";Override plater temperature : " + generalNumber(t) + "\n";
            text += "M140 S" + temperatureNumber(t) + "\n";
        }
    }

    // Unlike the temperature, the fan speed has no tolerance: any difference writes a command.
    if (!g.fanSpeed || (previous && previous->fanSpeed && *previous->fanSpeed == *g.fanSpeed)) {
        if (v)
            text += ";Keep current fan speed\n";
    } else {
        if (v)
            text += ";Override fan speed : " + std::to_string(*g.fanSpeed) + "\n";
        text += fanCommand(g, *g.fanSpeed) + "\n";
    }
    return text;
}

std::string layerSuffixText(SliceGCodes& g, uint32_t layerIndex)
{
    std::string text;
    const bool v = g.verbose;
    if (!g.layerEnd.empty()) {
        if (v)
            text += ";Start Layer Suffix\n";
        text += g.layerEnd + "\n";
        if (v)
            text += ";End Layer Suffix\n";
    } else if (v) {
        text += ";No Layer Suffix\n";
    }
    if (v)
        text += ";End Layer Index = " + std::to_string(layerIndex) + "\n";
    return text;
}

void inheritToolStates(SliceGCodes& g, const SliceGCodes* previous)
{
    if (!previous || previous->state.toolStates.empty())
        return;
    // a copy: the previous state may be this slice's own
    const std::vector<ToolStatePtr> states = previous->state.toolStates;
    inheritToolStates(g, states);
}

void inheritToolStates(SliceGCodes& g, const std::vector<ToolStatePtr>& states)
{
    for (const ToolStatePtr& old : states) {
        if (!old)
            continue;
        // If two states in the list share a tool, the later one takes the key. A state without an
        // extruder has no key but is still listed below.
        if (old->extruder)
            g.state.tools[old->extruder->tool] = old;
        // Compares the pointers, not the tools, so inheriting the same list twice adds no
        // duplicates.
        bool listed = false;
        for (const ToolStatePtr& present : g.state.toolStates)
            listed = listed || present == old;
        if (!listed)
            g.state.toolStates.push_back(old);
    }
}
