// The cooling stage: preparation of the slices, the run by print mode and the dry
// passes that measure the layers.
#include "slicing/gcode/Cooling.h"

#include <algorithm>
#include <cmath>

#include "geometry/Log.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/travel/TravelOrderItem.h"
#include "slicing/travel/WipeTowerItem.h"
#include "slicing/gcode/DryRunStatistics.h"
#include "slicing/gcode/ExtruderSetup.h"
#include "slicing/gcode/FirstLayerOverrides.h"
#include "slicing/gcode/GCodePrimitives.h"

namespace {

// The first layer range of every instance in job order; null for an instance without one.
std::vector<SlicerConfiguration*> firstConfigurations(const std::vector<SlicerProjectMesh*>& meshes)
{
    // An instance that is null or has no range still adds a null entry, because callers look the
    // result up by the instance's position among the slice tables. Dropping the entry would shift
    // the settings of every later instance. A null mesh adds nothing.
    std::vector<SlicerConfiguration*> out;
    for (const SlicerProjectMesh* mesh : meshes)
        if (mesh)
            for (const SlicerProjectInstance* instance : mesh->instances)
                out.push_back(instance && !instance->configurations.empty()
                                  ? instance->configurations.front()
                                  : nullptr);
    return out;
}

CoolingSettings settingsFrom(const SlicerConfiguration& c) {
    CoolingSettings s;
    s.speedOverrides = c.speedOverrides;
    s.minimumXYMoveSpeed = c.minimumXYMoveSpeed;
    s.minimumPrintSpeed = c.minimumPrintSpeed;
    s.thresholdSpeedLayerTime = c.thresholdSpeedLayerTime;
    s.fanOverrides = c.fanOverrides;
    s.maximumSpeed = c.maximumSpeed;
    s.thresholdFanLayerTime = c.thresholdFanLayerTime;
    s.fwdSliceSpeedSmoothing = c.fwdSliceSpeedSmoothing;
    s.fwdMaxSpeedRatio = c.fwdMaxSpeedRatio;
    s.bwdSliceSpeedSmoothing = c.bwdSliceSpeedSmoothing;
    s.bwdMaxSpeedRatio = c.bwdMaxSpeedRatio;
    return s;
}

// Set-up, the sequential object passes and the layer re-evaluations use this test. The raft walks
// check for null only, so a raft slice inserted by the merger is walked there but gets no set-up.
bool walkable(const SliceLayer* s) { return s && !s->insertedByMerger; }

// The planner's total into the firmware-style record. The queue is emptied to free it,
// but its total stays in the planner, so that a later `calculate` (the job totals) still
// finds the time of this pass.
void settlePlanner(MarlinTimeEstimator& marlin, bool emptyQueue)
{
    const double planned = marlin.planner.calculate();
    // Both fields are assigned, not added to: the planner's total goes whole into writeTime, and
    // whatever moveTime held before is dropped so that it isn't counted on top.
    marlin.moveTime = 0.0;
    marlin.writeTime = planned;
    if (emptyQueue) {
        // The reset must come before addTime, or it would drop the total as well. A queue worth
        // 12.5 seconds is replaced by the single figure 12.5.
        marlin.planner.reset();
        marlin.planner.addTime(planned);
    }
}

// The slice's estimated times added to its cooling layer, the planner settled first.
void addSliceTimes(CoolingLayer& layer, SliceGCodes& g, bool emptyQueue)
{
    layer.naive.add(g.naiveTimeEstimator);
    // Settling comes before the add, because until then the record doesn't hold the planner's
    // total for this pass.
    settlePlanner(g.marlinTimeEstimator, emptyQueue);
    layer.marlin.add(g.marlinTimeEstimator);
}

// The times of one mesh's slices into their cooling layers; `row` holds one per slice.
void addTableTimes(std::vector<CoolingLayer>& row, const SliceTable& table, bool emptyQueue)
{
    // The row must already have at least as many layers as the table has slices; both callers
    // resize it first. A null slice leaves its layer as it was. In continuous mode several tables
    // share one row, so their times add up while airGap is overwritten by each slice in turn.
    for (size_t j = 0; j < table.size(); ++j) {
        SliceLayer* s = table[j];
        if (!s)
            continue;
        row[j].airGap = s->airGap != 0;
        addSliceTimes(row[j], s->GCodes, emptyQueue);
    }
}

void resetEstimators(SliceGCodes& g)
{
    g.naiveTimeEstimator.reset();
    g.marlinTimeEstimator.reset();
    g.marlinTimeEstimator.planner.reset();
}

} // namespace

Cooling::Cooling(double originX, double originY, double originZ,
                 const FirstLayerSettings* first, PrintMode mode, double height, double gap)
    : printMode(mode), clearanceHeight(height), clearance(gap)
{
    origin[0] = originX;
    origin[1] = originY;
    origin[2] = originZ;
    // The settings are copied, so the caller's object needn't outlive this one. With a null
    // pointer firstLayer stays empty and setUpSlice skips the first-layer overrides.
    if (first)
        firstLayer = std::make_unique<FirstLayerSettings>(*first);
}

// Builds one entry per instance, in the order settingsOf expects. An instance without a range gets
// default settings to keep the numbering intact, and debug ends up as the flag of the last
// instance that has a range.
void Cooling::readSettings(const std::vector<SlicerProjectMesh*>& meshes)
{
    settings.clear();
    for (const SlicerConfiguration* c : firstConfigurations(meshes)) {
        if (!c) {
            settings.push_back(CoolingSettings());
            continue;
        }
        settings.push_back(settingsFrom(*c));
        debug = c->coolingDebug;
    }
}

void Cooling::ownExtruders(TravelOrderItem& item)
{
    SliceLayer* slice = nullptr;
    // The search starts at the item itself and climbs through its parents, stopping at the nearest
    // one that names a slice.
    for (const TravelOrderItem* at = &item; at && !slice; at = at->parent)
        slice = at->slice;
    if (!slice) {
        item.node.extruders.own();
        return;
    }
    SliceGCodes& g = slice->GCodes;
    // The slice's G-code state may still refer to the borrowed extruders, so each replacement is
    // reported to it through replaceExtruder. Without a slice above the item there is no such
    // state to update, and the plain own call above is enough.
    item.node.extruders.own([&g](const GCodeExtruder* borrowed, GCodeExtruder* copy) {
        g.replaceExtruder(borrowed, copy);
    });
}

const CoolingSettings& Cooling::settingsOf(uint32_t instance) const
{
    // Static because a reference to it is returned. An instance number past the end of the
    // settings, or a call before readSettings, gets these defaults.
    static const CoolingSettings none;
    return instance < settings.size() ? settings[instance] : none;
}

// The order matters: set-up resets the estimators, the dry run fills them, and the last step reads
// the times from them.
void Cooling::Run(std::vector<SlicerProjectMesh*>& meshes, std::vector<SliceTable>& raftSlices,
                  std::vector<SliceTable>& slices)
{
    Main_Setup(meshes, raftSlices, slices);
    dryRun(raftSlices, slices);
    RunAfterDryRun(meshes, raftSlices, slices);
}

// Does the first two steps of Run slice by slice: beforeWalk waits for each slice and sets it up
// just before it is walked. When the wait function returns false, WalkStopped ends the walk and
// the result is false, with the remaining slices left without set-up.
bool Cooling::SetupAndDryRun(std::vector<SlicerProjectMesh*>& meshes,
                             std::vector<SliceTable>& raftSlices, std::vector<SliceTable>& slices,
                             const std::function<bool(const SliceLayer&)>& await)
{
    firstOfTable = firstConfigurations(meshes);
    awaitSlice = await;
    // A stopped run returns before the clearing at the end, so entries from an earlier call may
    // still be here. Left in place, they would make beforeWalk skip the set-up of those slices.
    setUpSlices.clear();
    bool walked = true;
    try {
        dryRun(raftSlices, slices);
    } catch (const WalkStopped&) {
        walked = false;
    }
    // Cleared for the finished and the stopped walk alike, so that a later dryRun through Run
    // doesn't wait on this caller's function.
    awaitSlice = nullptr;
    if (!walked)
        return false;
    // the slices no walk reached, as the set-up of all would have prepared them
    forEachSetUp(raftSlices, slices, [&](SliceLayer& s, size_t k, size_t j, bool raft) {
        if (!setUpSlices.count(&s))
            setUpSlice(s, k, j, raft);
    });
    setUpSlices.clear();
    return true;
}

void Cooling::dryRun(std::vector<SliceTable>& raftSlices, std::vector<SliceTable>& slices)
{
    switch (printMode) {
    case PrintModeContinuousSlices:
        Main_DryRunContinuousSlices(raftSlices, slices);
        break;
    case PrintModePartialSequentialMeshes:
    case PrintModeSequentialMeshes:
        Main_DryRunFile(raftSlices, slices);
        break;
    default:
        break; // reported after the dry run
    }
}

void Cooling::beforeWalk(SliceLayer& s, size_t k, size_t j, bool raft)
{
    // Without a wait function the slices were already prepared by Main_Setup, and there is nothing
    // to do here.
    if (!awaitSlice)
        return;
    // The wait comes before the set-up, which reads the slice's travel order and heights and
    // writes to its G-code state.
    if (!awaitSlice(s))
        throw WalkStopped();
    // insert reports true just the first time a slice is added, so its set-up runs once. A repeat
    // would reset the estimators and lose the times already measured.
    if (walkable(&s) && setUpSlices.insert(&s).second)
        setUpSlice(s, k, j, raft);
}

// The layer-times pass comes first because it also fills in the two rule flags and the smoothing
// settings tested below. If both flags stay false, the times are still collected but speeds and
// fans are left alone. Otherwise speed reduction runs before the fan pass, and the enabled
// smoothing passes follow, forward before backward.
void Cooling::RunAfterDryRun(std::vector<SlicerProjectMesh*>& meshes,
                             std::vector<SliceTable>& raftSlices, std::vector<SliceTable>& slices)
{
    bool speedRules = false;
    bool fanRules = false;
    switch (printMode) {
    case PrintModeContinuousSlices:
        Main_LayerTimesContinuousSlices(slices, speedRules, fanRules);
        if (speedRules || fanRules) {
            Main_ReduceSpeedContinuousSlices(slices);
            Main_FanContinuousSlicesIf(slices, fanRules);
            if (fwdSliceSmoothCooling.enabled)
                Main_FwdSliceSmoothingContinuousSlices(slices);
            if (bwdSliceSmoothCooling.enabled) {
                // The backward pass starts from an empty record, so speeds noted by an earlier run
                // can't carry over into it.
                smoothedSpeeds.clear();
                Main_BwdSliceSmoothingContinuousSlices(slices);
            }
        }
        break;
    case PrintModePartialSequentialMeshes:
    case PrintModeSequentialMeshes:
        Main_LayerTimesFile(meshes, slices, speedRules, fanRules);
        if (speedRules || fanRules) {
            Main_ReduceSpeedFile(meshes, slices);
            Main_FanFile(meshes, slices);
            if (fwdSliceSmoothCooling.enabled) {
                if (printMode == PrintModeSequentialMeshes)
                    SLOG_DEBUG(GCode) << "Run"
                                      << " fwdSliceSmoothCooling.maximumSpeedRatioDifference = "
                                      << fwdSliceSmoothCooling.maximumSpeedRatioDifference;
                Main_FwdSliceSmoothingFile(meshes, slices);
            }
            if (bwdSliceSmoothCooling.enabled) {
                if (printMode == PrintModeSequentialMeshes)
                    SLOG_DEBUG(GCode) << "Run"
                                      << " bwdSliceSmoothCooling.maximumSpeedRatioDifference = "
                                      << bwdSliceSmoothCooling.maximumSpeedRatioDifference;
                smoothedSpeeds.clear();
                Main_BwdSliceSmoothingFile(meshes, slices);
            }
        }
        break;
    default:
        SLOG_WARNING(GCode) << "Run" << " : Unknown kind of printMode ";
        break;
    }
    Main_ClearNoStatistics(meshes, raftSlices, slices);
}

template <class Visit>
void Cooling::forEachSetUp(std::vector<SliceTable>& raftSlices, std::vector<SliceTable>& slices,
                           Visit visit)
{
    // Raft tables come before object tables, and k counts from 0 in both. setUpSlice uses k to
    // find the instance's first range, so raftSlices[k] has to belong to the same instance as
    // slices[k].
    auto tablesOf = [&](std::vector<SliceTable>& tables, bool raft) {
        for (size_t k = 0; k < tables.size(); ++k)
            for (size_t j = 0; j < tables[k].size(); ++j)
                if (walkable(tables[k][j]))
                    visit(*tables[k][j], k, j, raft);
    };
    if (!raftSlices.empty())
        tablesOf(raftSlices, true);
    tablesOf(slices, false);
}

// Prepares one slice for its walk: clean estimators, planner settings, extruders, origin and layer
// texts. The first-layer overrides come last so that they replace values set before them. For an
// object, slice 1 takes them too, unless its range differs from the instance's first: with ranges
// A and B, a slice 1 in B is left out.
void Cooling::setUpSlice(SliceLayer& s, size_t k, size_t j, bool raft)
{
    SlicerConfiguration* C = k < firstOfTable.size() ? firstOfTable[k] : nullptr;
    SliceGCodes& g = s.GCodes;
    g.noStatistics = false;
    // The reset precedes copySettings, so that the planner's settings are put in after the
    // clearing and not wiped by it.
    resetEstimators(g);
    if (C) g.marlinTimeEstimator.planner.copySettings(*C);
    g.marlinTimeEstimator.planningEnabled = true;
    if (raft)
        setupRaftLayer(&s.travelOrder.root(), s.zHeight);
    setupExtruders(g, &s.travelOrder.root());
    prepareExtruder(g, &g.extruder);
    g.originX = origin[0];
    g.originY = origin[1];
    g.originZ = origin[2];
    // bed, fan and layer texts of the slice's own layer range: a first-layer range keeps
    // its fan off and its bed hotter while the ranges above it print with theirs
    if (const SlicerConfiguration* own = !raft && s.configuration ? s.configuration : C) {
        // A raft slice, or an object slice without a range of its own, falls back to the
        // instance's first range here. If that is null as well, these four fields are left
        // unchanged.
        g.platerTemperature = valueOrNull(own->platerTemperature);
        g.layerStart = own->layerStart;
        g.layerEnd = own->layerEnd;
        g.fanSpeed = valueOrNull(own->fanSpeed);
    }
    // The first-layer values belong to the first layer range only: slice 1
    // of a quick job already lies in the regular range. A raft's first layer lies on the
    // bed: it takes them too.
    if (firstLayer && ((raft && j == 0) || (!raft && j <= 1 && (!s.configuration || !C || s.configuration == C))))
        setupFirstLayer(g, &s.travelOrder.root(), *firstLayer);
}

void Cooling::Main_Setup(std::vector<SlicerProjectMesh*>& meshes,
                         std::vector<SliceTable>& raftSlices, std::vector<SliceTable>& slices)
{
    // Must be filled before the visits below, since setUpSlice looks up each instance's first
    // range in it.
    firstOfTable = firstConfigurations(meshes);
    forEachSetUp(raftSlices, slices, [&](SliceLayer& s, size_t k, size_t j, bool raft) {
        setUpSlice(s, k, j, raft);
    });
}

void Cooling::Main_ClearNoStatistics(std::vector<SlicerProjectMesh*>&,
                                     std::vector<SliceTable>& raftSlices,
                                     std::vector<SliceTable>& slices)
{
    // Runs after every print mode, the unknown one included, so that no walkable slice goes on
    // with its statistics switched off.
    for (std::vector<SliceTable>* tables : {&raftSlices, &slices})
        for (SliceTable& table : *tables)
            for (SliceLayer* s : table)
                if (walkable(s))
                    s->GCodes.noStatistics = false;
}

// ---- dry passes ----

void Cooling::prepareForWalk(SliceLayer& s, int64_t z, const ToolStatePtr& tool,
                             ExtruderByTool& map, bool keepMaps, bool prepareOwnExtruder)
{
    // Puts the slice where the previous one left off: the height z, the tool in use and the pass's
    // tool map. The extruders are set up after clearToolsMap, so that the tools are registered
    // afresh.
    SliceGCodes& g = s.GCodes;
    g.noStatistics = false;
    // The flag is raised here but not lowered, so passing false leaves an earlier true standing.
    if (keepMaps)
        g.keepExtruderMaps = true;
    g.clearToolsMap();
    g.state.z = z;
    g.state.currentTool = tool;
    // This is a borrowed pointer to a map that lives on the calling pass's stack. The pass must
    // take it back, through forgetMap or directly, before the map goes out of scope.
    g.lastExtruderByTool = &map;
    setupExtruders(g, &s.travelOrder.root());
    if (prepareOwnExtruder)
        prepareExtruder(g, &g.extruder);
}

// The tool and the three flags are references, so what one slice's walk changes is seen by the
// next slice of the pass. The tool in use at the end is handed back for the same reason.
void Cooling::walkSlice(SliceLayer& s, int32_t layerIndex, ToolStatePtr& tool,
                        bool& extrusionResetPending, bool& toolChangeRequested,
                        bool& layerChangePending)
{
    SliceGCodes& g = s.GCodes;
    statsWithScheduling(g, layerIndex, &s.travelOrder.root(), debug, tool, extrusionResetPending,
                        nullptr, toolChangeRequested, layerChangePending);
    tool = g.state.currentTool;
}

namespace {

// The pass's tool map must not outlive the pass in the slices that point at it.
void forgetMap(std::vector<SliceTable>& tables, const ExtruderByTool* map)
{
    // Comparing the pointers leaves alone any slice that meanwhile points at another map.
    for (SliceTable& table : tables)
        for (SliceLayer* s : table)
            if (s && s->GCodes.lastExtruderByTool == map)
                s->GCodes.lastExtruderByTool = nullptr;
}

// The value is already in micrometres and is cut towards zero, not rounded: 1234.9 gives 1234 and
// -0.7 gives 0.
int64_t microns(double z) { return static_cast<int64_t>(std::trunc(z)); }

} // namespace

void Cooling::Main_DryRunContinuousSlices(std::vector<SliceTable>& raftSlices,
                                          std::vector<SliceTable>& slices)
{
    // The map, height, tool and flags are declared outside the section function, so the object
    // slices carry on from the state in which the raft ended.
    ExtruderByTool map;
    double previousZ = 0.0;
    ToolStatePtr carried;
    bool extrusionResetPending = true;
    bool layerChangePending = true;
    bool toolChangeRequested = false;
    auto section = [&](std::vector<SliceTable>& tables, bool raft) {
        // The loop has no upper bound. It ends at the first index where no table offers a usable
        // slice, so shorter tables simply drop out while longer ones continue.
        for (uint32_t L = 0;; ++L) {
            bool visited = false;
            int64_t lastZ = microns(previousZ);
            for (size_t t = 0; t < tables.size(); ++t) {
                SliceTable& table = tables[t];
                if (L >= table.size())
                    continue;
                SliceLayer* s = table[L];
                if (!s || (!raft && s->insertedByMerger))
                    continue;
                beforeWalk(*s, t, L, raft);
                SliceGCodes& g = s->GCodes;
                // Each table starts from the height at which the previous layer ended, not from
                // the one its neighbour has just reached. With previousZ at 200, two tables of the
                // same layer both start at 200, and only the first has its Z move counted.
                prepareForWalk(*s, microns(previousZ), carried, map, false, true);
                // one Z move per height in the statistics
                if (visited)
                    g.noStatistics = true;
                moveAbsoluteZ(g, s->accZHeight, g.extruder);
                g.noStatistics = false;
                walkSlice(*s, static_cast<int32_t>(L), carried, extrusionResetPending,
                          toolChangeRequested, layerChangePending);
                // The layer times and then the job totals each take the planner's total;
                // both are worked out now, so no slice keeps its moves queued until then.
                if (!raft)
                    g.marlinTimeEstimator.planner.calculateAhead(2);
                visited = true;
                lastZ = g.state.z;
            }
            if (!visited)
                return;
            // Raised again for the next layer, not for each table, so the slices of one layer
            // share them. toolChangeRequested isn't touched and can carry over into the next
            // layer.
            extrusionResetPending = true;
            layerChangePending = true;
            previousZ = static_cast<double>(lastZ);
        }
    };
    section(raftSlices, true);
    section(slices, false);
    // The map is about to go out of scope, so both sets of tables have to let go of it.
    forgetMap(raftSlices, &map);
    forgetMap(slices, &map);
}

void Cooling::Main_DryRunFile(std::vector<SliceTable>& raftSlices, std::vector<SliceTable>& slices)
{
    bool toolChangeRequested = false;
    // the instances share the towers' place, as the sequential writers print them
    PrintedTowers towers;
    for (size_t k = 0; k < slices.size(); ++k) {
        // Map, height, tool and the two pending flags start anew for each instance, which is
        // walked from raft to top before the next begins. The towers and toolChangeRequested are
        // declared outside the loop and carry over.
        ExtruderByTool map;
        double previousZ = 0.0;
        ToolStatePtr carried;
        bool extrusionResetPending = true;
        bool layerChangePending = true;
        auto visit = [&](SliceLayer& s, uint32_t index, bool raft) {
            beforeWalk(s, k, index, raft);
            SliceGCodes& g = s.GCodes;
            prepareForWalk(s, microns(previousZ), carried, map, true, true);
            // Lent for the duration of the walk and taken back right after it, because the towers
            // are local to this pass.
            g.printedTowers = &towers;
            // The height goes from millimetres to whole micrometres: 0.25 becomes 250.
            g.walkedSliceZ = nearestMicron(s.accZHeight * 1000.0);
            walkSlice(s, static_cast<int32_t>(index), carried, extrusionResetPending,
                      toolChangeRequested, layerChangePending);
            g.printedTowers = nullptr;
            // Here the Z move follows the walk, and the height it leaves in the state is where the
            // instance's next slice starts.
            moveZ(g, s.zHeight, g.extruder);
            previousZ = static_cast<double>(g.state.z);
        };
        if (k < raftSlices.size())
            for (uint32_t L = 0; L < raftSlices[k].size(); ++L) {
                if (!raftSlices[k][L])
                    continue;
                extrusionResetPending = true;
                visit(*raftSlices[k][L], L, true);
            }
        // slice 0 too: the first layer needs its time like every other
        for (uint32_t j = 0; j < slices[k].size(); ++j) {
            if (!walkable(slices[k][j]))
                continue;
            extrusionResetPending = true;
            layerChangePending = true;
            visit(*slices[k][j], j, false);
        }
        if (k < raftSlices.size())
            forgetMap(raftSlices, &map);
        // This has to happen inside the loop, because the map ends with this instance.
        forgetMap(slices, &map);
    }
}

void Cooling::Main_LayerTimesContinuousSlices(std::vector<SliceTable>& slices, bool& speedRules,
                                              bool& fanRules)
{
    size_t n = 0;
    for (const SliceTable& table : slices)
        n = std::max(n, table.size());
    // All instances print a layer together, so they share a single row as long as the longest
    // table. With tables of 5 and 8 slices the row has 8 layers, and the last three take their
    // times from the second table alone.
    layers.resize(1);
    layers[0].resize(n);
    for (uint32_t k = 0; k < slices.size(); ++k) {
        const CoolingSettings& S = settingsOf(k);
        // Each instance overwrites the rules and smoothing settings, so those of the last one are
        // in force when the loop ends.
        speedRules = S.speedOverrides;
        fanRules = S.fanOverrides;
        fwdSliceSmoothCooling = {S.fwdSliceSpeedSmoothing, S.fwdMaxSpeedRatio};
        bwdSliceSmoothCooling = {S.bwdSliceSpeedSmoothing, S.bwdMaxSpeedRatio};
        addTableTimes(layers[0], slices[k], false);
    }
}

void Cooling::Main_LayerTimesFile(std::vector<SlicerProjectMesh*>&, std::vector<SliceTable>& slices,
                                  bool& speedRules, bool& fanRules)
{
    // One row per instance, because each is printed on its own and its layers are timed apart.
    // Passing true to addTableTimes empties each planner's queue once its total is taken.
    layers.resize(slices.size());
    for (uint32_t k = 0; k < slices.size(); ++k) {
        layers[k].resize(slices[k].size());
        const CoolingSettings& S = settingsOf(k);
        speedRules = S.speedOverrides;
        fanRules = S.fanOverrides;
        fwdSliceSmoothCooling = {S.fwdSliceSpeedSmoothing, S.fwdMaxSpeedRatio};
        bwdSliceSmoothCooling = {S.bwdSliceSpeedSmoothing, S.bwdMaxSpeedRatio};
        addTableTimes(layers[k], slices[k], true);
    }
}

void Cooling::evaluateLayerContinuousSlices(std::vector<SliceTable>& slices, uint32_t j,
                                            ToolStatePtr& carriedTool)
{
    // The row is built by the layer-times pass. Before that, or for a layer past its end, there is
    // nothing to evaluate.
    if (layers.empty() || j >= layers[0].size())
        return;
    ExtruderByTool map;
    bool extrusionResetPending = true;
    bool layerChangePending = true;
    bool toolChangeRequested = false;
    CoolingLayer& L = layers[0][j];
    // The times below are added to the layer, so it must start at zero or the previous measurement
    // would count twice.
    L.naive.reset();
    L.marlin.reset();
    L.marlin.planner.reset();
    for (SliceTable& table : slices) {
        if (j >= table.size() || !walkable(table[j]))
            continue;
        SliceLayer& s = *table[j];
        SliceGCodes& g = s.GCodes;
        g.noStatistics = false;
        // Clears what the slice's earlier walk measured, leaving this walk's time alone to be
        // added to the layer.
        resetEstimators(g);
        prepareForWalk(s, 0, carriedTool, map, false, false);
        walkSlice(s, static_cast<int32_t>(j), carriedTool, extrusionResetPending,
                  toolChangeRequested, layerChangePending);
        // With statistics off, the Z move updates the slice's state without adding to the layer's
        // measured time.
        g.noStatistics = true;
        moveAbsoluteZ(g, s.accZHeight, g.extruder);
        g.noStatistics = false;
        carriedTool = g.state.currentTool;
        addSliceTimes(L, g, true);
    }
    // Called once, after the last slice's times are in, when the layer's totals are complete.
    CoolingLayerFinished(0, j, 1);
    forgetMap(slices, &map);
}

void Cooling::evaluateLayerFile(std::vector<SliceTable>& slices, uint32_t j, uint32_t i,
                                ToolStatePtr& carriedTool)
{
    // Note the order: the parameters come as slice j, then instance i, while both tables are
    // indexed by instance first. Both are checked, as layers may be shorter than slices if the
    // times haven't been collected.
    if (i >= slices.size() || j >= slices[i].size() || !walkable(slices[i][j]) ||
        i >= layers.size() || j >= layers[i].size())
        return;
    ExtruderByTool map;
    bool extrusionResetPending = true;
    bool layerChangePending = true;
    bool toolChangeRequested = false;
    SliceLayer& s = *slices[i][j];
    SliceGCodes& g = s.GCodes;
    resetEstimators(g);
    prepareForWalk(s, 0, carriedTool, map, true, true);
    walkSlice(s, static_cast<int32_t>(j), carriedTool, extrusionResetPending, toolChangeRequested,
              layerChangePending);
    // Statistics are on here, so this Z move is part of the measured time, as it is in
    // Main_DryRunFile.
    moveZ(g, s.zHeight, g.extruder);
    CoolingLayer& L = layers[i][j];
    addSliceTimes(L, g, true);
    // Only this one slice was given the map, so clearing its pointer directly is enough and the
    // tables needn't be searched.
    g.lastExtruderByTool = nullptr;
}
