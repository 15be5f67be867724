/*
 * Keeps the tool and extruder records of a slice consistent while its G-code is written. The
 * machine state points at a current tool state, which is also filed under its tool string in
 * `tools`, and that state points at the extruder record in use without owning it, except on
 * clones. A tool change goes through selectTool, which finds or makes the state and then has
 * updateToolsMap hand the extrusion run to the new record. isToolChange and
 * syncExtruderWithCurrentTool are static and work on a given tool state, which they only read.
 */
#include "slicing/gcode/SliceGCodes.h"

#include "geometry/Log.h"
#include "slicing/gcode/GCodePrimitives.h"

void ToolState::release()
{
    extruder = nullptr;
    E = 0.0;
    totalE = 0.0;
    // Swapping with an empty temporary frees the buffer at the end of this statement; clear()
    // alone would keep its capacity.
    std::vector<GCodeExtruder*>().swap(extruders);
}

void ToolState::reset()
{
    extruder = nullptr;
    E = 0.0;
    totalE = 0.0;
}

std::shared_ptr<ToolState> ToolState::clone() const
{
    auto copy = std::make_shared<ToolState>();
    // The copy owns its cloned record, so changes made through it never reach the record of the
    // original state.
    if (extruder) {
        copy->ownedExtruder.reset(extruder->clone());
        copy->extruder = copy->ownedExtruder.get();
    }
    copy->E = E;
    copy->totalE = totalE;
    return copy;
}

void SliceGCodes::clearToolsMap()
{
    state.tools.clear();
    state.toolStates.clear();
}

void SliceGCodes::clearMaps()
{
    if (keepExtruderMaps)
        return;
    infillExtruders.clear();
    perimeterExtruders.clear();
}

void SliceGCodes::replaceExtruder(const GCodeExtruder* from, GCodeExtruder* to)
{
    for (auto& entry : infillExtruders)
        if (entry.second == from)
            entry.second = to;
    for (auto& entry : perimeterExtruders)
        for (GCodeExtruder*& e : entry.second)
            if (e == from)
                e = to;
}

void SliceGCodes::updateToolsMap(GCodeExtruder* e)
{
    if (!e) {
        SLOG_ERROR(GCode) << "updateToolsMap" << " : Broken invariant ";
        return;
    }
    if (!lastExtruderByTool) {
        SLOG_WARNING(GCode) << "updateToolsMap" << " : no tool map set ";
        return;
    }
    GCodeExtruder*& entry = (*lastExtruderByTool)[e->tool];
    // The test against `e` matters: adding a record's run to itself and then zeroing it would lose
    // the run. With 12 mm on the old record and 3 on the new one, the new ends at 15 and the old
    // at 0.
    if (entry && entry != e) {
        e->lastContinuousExtrusionDistance += entry->lastContinuousExtrusionDistance;
        entry->lastContinuousExtrusionDistance = 0.0;
    }
    entry = e;
}

ToolStatePtr SliceGCodes::createToolState(GCodeExtruder* e)
{
    auto created = std::make_shared<ToolState>();
    created->extruder = e;
    if (e)
        created->extruders.push_back(e);
    state.toolStates.push_back(created);
    if (e)
        state.tools[e->tool] = created;
    return created;
}

void SliceGCodes::ensureCurrentTool(GCodeExtruder* e)
{
    if (!state.currentTool) {
        state.currentTool = createToolState(e);
        return;
    }
    // A state made for a null extruder is in `toolStates` but not in `tools`; the first real
    // extruder completes it here and files it under its tool string.
    if (!state.currentTool->extruder && e) {
        state.currentTool->extruder = e;
        state.currentTool->extruders.push_back(e);
        state.tools[e->tool] = state.currentTool;
    }
}

void SliceGCodes::selectTool(GCodeExtruder& e)
{
    if (!state.currentTool || !state.currentTool->extruder) {
        ensureCurrentTool(&e);
    } else if (state.currentTool->extruder->tool != e.tool) {
        // A reference into the map, so a state made below is filed at once. A tool used before
        // comes back with the E it had when it was left.
        ToolStatePtr& entry = state.tools[e.tool];
        if (!entry) {
            entry = std::make_shared<ToolState>();
            state.toolStates.push_back(entry);
        }
        entry->extruder = &e;
        entry->extruders.push_back(&e);
        state.currentTool = entry;
    }
    // With an unchanged tool string only the record is exchanged; E and totalE of the state run
    // on.
    state.currentTool->extruder = &e;
    updateToolsMap(&e);
}

std::string SliceGCodes::startTool(GCodeExtruder& e)
{
    std::string text = temperatureAndWait(*this, e, false);
    ensureCurrentTool(&e);
    return text;
}

GCodeMachineState GCodeMachineState::clone() const
{
    GCodeMachineState copy;
    copy.x = x;
    copy.y = y;
    copy.z = z;
    copy.lift = lift;
    copy.feedRate = feedRate;
    copy.retracted = retracted;
    if (currentTool)
        copy.currentTool = currentTool->clone();
    return copy;
}

void SliceGCodes::DumpExtruders() const
{
    if (!logging::enabled(LogLevel::Debug, LogCategory::GCode))
        return;
    SLOG_DEBUG(GCode) << "DumpExtruders" << " Infill Extruders ";
    for (const auto& entry : infillExtruders)
        SLOG_DEBUG(GCode) << entry.first << " : " << (entry.second ? entry.second->dump() : "");
    SLOG_DEBUG(GCode) << " Perimeter Extruders ";
    for (const auto& entry : perimeterExtruders)
        for (const GCodeExtruder* e : entry.second)
            SLOG_DEBUG(GCode) << entry.first << " : " << (e ? e->dump() : "");
}

bool SliceGCodes::isToolChange(const ToolState* state, const GCodeExtruder& e)
{
    if (!state || !state->extruder)
        return true;
    // An empty tool string asks for no particular tool, so the loaded one stays;
    // syncExtruderWithCurrentTool fills the string in.
    if (e.tool.empty())
        return false;
    return e.tool != state->extruder->tool;
}

void SliceGCodes::syncExtruderWithCurrentTool(const ToolState* state, GCodeExtruder& e,
                                              bool& sameTool, const std::string& phase)
{
    sameTool = false;
    if (!state || !state->extruder)
        return;
    const GCodeExtruder& current = *state->extruder;
    if (e.tool.empty() || e.tool == current.tool) {
        if (e.tool.empty())
            e.tool = current.tool;
        sameTool = true;
        e.lastContinuousExtrusionDistance = current.lastContinuousExtrusionDistance;
    }
    e.Name = phase;
}
