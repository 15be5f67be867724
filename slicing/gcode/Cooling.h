#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "slicing/CommonSlicer.h"
#include "slicing/gcode/FirstLayerSettings.h"
#include "slicing/gcode/MarlinTimeEstimator.h"
#include "slicing/gcode/NaiveTimeEstimator.h"
#include "slicing/gcode/PrintMode.h"
#include "slicing/gcode/SliceGCodes.h"

class GCodeExtruder;
class SliceLayer;
class SlicerConfiguration;
class SlicerProjectMesh;
class TravelOrderItem;
class TravelOrderPath;

// Smoothing of the print speed from one slice to the next.
struct SliceSmoothCooling {
    bool enabled = true;
    double maximumSpeedRatioDifference = 1.3;
};

// The cooling section of one instance's first layer range. Speeds in mm/min, times in
// seconds, the fan in the unit of the slices' fan values.
struct CoolingSettings {
    bool speedOverrides = false;
    int64_t minimumXYMoveSpeed = 0;
    int64_t minimumPrintSpeed = 0;
    double thresholdSpeedLayerTime = 0.0;
    bool fanOverrides = false;
    int32_t maximumSpeed = 0;
    double thresholdFanLayerTime = 0.0;
    bool fwdSliceSpeedSmoothing = false;
    double fwdMaxSpeedRatio = 0.0;
    bool bwdSliceSpeedSmoothing = false;
    double bwdMaxSpeedRatio = 0.0;
};

// One layer as the cooling rules see it: the slices at one index (continuous slices) or
// one slice of one instance (the file modes), with their summed times.
struct CoolingLayer {
    double moveSpeedFactor = 1.0;  // of the saved travel speeds
    double printSpeedFactor = 1.0; // of the saved print speeds
    NaiveTimeEstimator naive;
    MarlinTimeEstimator marlin;
    bool finished = false;  // no further reduction
    bool atMinimum = false; // stopped: no gain, or every extruder at its floor
    double lastTime = -100000.0; // s, measured by the last reduction step
    bool airGap = false;
    bool stalled = false; // the last reduction step changed the time by 0.1 s or less
};

// The cooling stage of one slicing run: prepares every slice's G-code state, measures
// each layer with dry runs of the print-order trees, slows short layers down, raises
// their fan and smooths the print speed from layer to layer. Results land in the slices
// (extruder speeds, fan values, estimators); the object lives for one run. One thread at
// a time (the job's thread, or the thread that walks the slices behind the travel pass).
class Cooling {
public:
    // `firstLayer` is copied (null: none).
    Cooling(double originX, double originY, double originZ, const FirstLayerSettings* firstLayer,
            PrintMode printMode, double clearanceHeight, double clearance);

    // Fills `settings` (one record per instance, from its first layer range) and `debug`
    // (the last instance's).
    void readSettings(const std::vector<SlicerProjectMesh*>& meshes);

    void Run(std::vector<SlicerProjectMesh*>& meshes, std::vector<SliceTable>& raftSlices,
             std::vector<SliceTable>& slices);
    // The set-up and the dry run of `Run`, each slice set up right before its walk, once
    // `await` says it may be read (it may block; another thread may still be planning the
    // slices after it). False when `await` refused a slice: the walk stopped there.
    // The slices no walk reaches are set up at the end. `RunAfterDryRun` does the rest.
    bool SetupAndDryRun(std::vector<SlicerProjectMesh*>& meshes,
                        std::vector<SliceTable>& raftSlices, std::vector<SliceTable>& slices,
                        const std::function<bool(const SliceLayer&)>& await);
    void RunAfterDryRun(std::vector<SlicerProjectMesh*>& meshes,
                        std::vector<SliceTable>& raftSlices, std::vector<SliceTable>& slices);
    void Main_Setup(std::vector<SlicerProjectMesh*>& meshes, std::vector<SliceTable>& raftSlices,
                    std::vector<SliceTable>& slices);
    void Main_ClearNoStatistics(std::vector<SlicerProjectMesh*>& meshes,
                                std::vector<SliceTable>& raftSlices,
                                std::vector<SliceTable>& slices);

    // --- layer times ---
    void Main_DryRunContinuousSlices(std::vector<SliceTable>& raftSlices,
                                     std::vector<SliceTable>& slices);
    void Main_DryRunFile(std::vector<SliceTable>& raftSlices, std::vector<SliceTable>& slices);
    void Main_LayerTimesContinuousSlices(std::vector<SliceTable>& slices, bool& speedRules,
                                         bool& fanRules);
    void Main_LayerTimesFile(std::vector<SlicerProjectMesh*>& meshes,
                             std::vector<SliceTable>& slices, bool& speedRules, bool& fanRules);
    // Re-measures layer record (0, j) / (i, j) alone; `carriedTool` in and out.
    void evaluateLayerContinuousSlices(std::vector<SliceTable>& slices, uint32_t j,
                                       ToolStatePtr& carriedTool);
    void evaluateLayerFile(std::vector<SliceTable>& slices, uint32_t j, uint32_t i,
                           ToolStatePtr& carriedTool);

    // --- speed reduction ---
    void ReduceSpeed(uint32_t i, uint32_t j);
    // mode 0 naive time, 1 firmware-style time.
    bool CoolingLayerFinished(uint32_t i, uint32_t j, uint32_t mode);
    void applyReducedSpeed(GCodeExtruder& extruder, uint32_t i, uint32_t j, bool& atFloor);
    void UpdateReducedSpeedWithSchedulingHelper(uint32_t i, uint32_t j, TravelOrderItem* item,
                                                bool& atMinimum);
    void UpdateReducedSpeedWithSchedulingHelper_Inset(uint32_t i, uint32_t j,
                                                      TravelOrderItem* item, bool& atMinimum);
    void UpdateReducedSpeedWithSchedulingHelper_Infill(uint32_t i, uint32_t j,
                                                       TravelOrderItem* item, bool& atMinimum);
    void UpdateReducedSpeedWithSchedulingHelper_MergePaths(uint32_t i, uint32_t j,
                                                           TravelOrderItem* item,
                                                           bool& atMinimum);
    void UpdateReducedSpeedWithSchedulingHelper_SequentialLayer(uint32_t i, uint32_t j,
                                                                TravelOrderItem* item,
                                                                bool& atMinimum);
    void UpdateReducedSpeedWithSchedulingHelper_SequentialIsland(uint32_t i, uint32_t j,
                                                                 TravelOrderItem* item,
                                                                 bool& atMinimum);
    void UpdateReducedSpeedWithSchedulingHelper_WipeTower(uint32_t i, uint32_t j,
                                                          TravelOrderPath* record);
    void updateReducedSpeedLayer(uint32_t i, uint32_t j, std::vector<SliceTable>& slices);
    void Main_ReduceSpeedContinuousSlices(std::vector<SliceTable>& slices);
    void Main_ReduceSpeedFile(std::vector<SlicerProjectMesh*>& meshes,
                              std::vector<SliceTable>& slices);

    // --- fan ---
    void computeFanSpeed(uint32_t i, uint32_t j, int32_t& value);
    void Main_FanContinuousSlices(std::vector<SliceTable>& slices);
    // Main_FanContinuousSlices when `fanRules` is set.
    void Main_FanContinuousSlicesIf(std::vector<SliceTable>& slices, bool fanRules);
    // `fanSpeeds` as one list per instance table, one entry per slice: a copy of the
    // slice's fan value, null where it has none. Adjusts nothing.
    void copyFanSpeeds(const std::vector<SliceTable>& slices);
    void Main_FanFile(std::vector<SlicerProjectMesh*>& meshes, std::vector<SliceTable>& slices);

    // --- smoothing ---
    void UpdateSliceSmoothingWithSchedulingHelper(TravelOrderItem* item,
                                                  const SliceSmoothCooling& record,
                                                  uint32_t instance);
    void UpdateSliceSmoothingWithSchedulingHelper_Inset(TravelOrderItem* item,
                                                        const SliceSmoothCooling& record,
                                                        uint32_t instance);
    void UpdateSliceSmoothingWithSchedulingHelper_Infill(TravelOrderItem* item,
                                                         const SliceSmoothCooling& record,
                                                         uint32_t instance);
    void UpdateSliceSmoothingWithSchedulingHelper_SequentialIslands(
        TravelOrderItem* item, const SliceSmoothCooling& record, uint32_t instance);
    void smoothLayer(const SliceSmoothCooling& record, uint32_t i, uint32_t j,
                     std::vector<SliceTable>& slices);
    void Main_FwdSliceSmoothingContinuousSlices(std::vector<SliceTable>& slices);
    void Main_FwdSliceSmoothingFile(std::vector<SlicerProjectMesh*>& meshes,
                                    std::vector<SliceTable>& slices);
    void Main_BwdSliceSmoothingContinuousSlices(std::vector<SliceTable>& slices);
    void Main_BwdSliceSmoothingFile(std::vector<SlicerProjectMesh*>& meshes,
                                    std::vector<SliceTable>& slices);

    bool debug = false; // fan log lines
    // 1 naive, 2 firmware-style time in ReduceSpeed. The firmware-style time: a layer of
    // short moves takes far longer than its lengths over its speeds, and one measured
    // without its acceleration is slowed more than it needs.
    uint32_t evaluationTime = 2;
    SliceSmoothCooling fwdSliceSmoothCooling;
    SliceSmoothCooling bwdSliceSmoothCooling;
    std::vector<std::vector<CoolingLayer>> layers;
    std::vector<CoolingSettings> settings; // per instance, in job order
    std::map<const GCodeExtruder*, int64_t> savedWriteSpeeds; // mm/min, before reduction
    std::map<const GCodeExtruder*, int64_t> savedMoveSpeeds;  // mm/min, before reduction
    // The fan values made for the slices; each slice that took one shares it, so it
    // lives as long as that slice.
    std::vector<std::vector<std::shared_ptr<int32_t>>> fanSpeeds;
    std::map<std::string, int64_t> smoothedSpeeds; // mm/min, per path key
    double origin[3] = {0.0, 0.0, 0.0};            // mm
    std::unique_ptr<FirstLayerSettings> firstLayer;
    PrintMode printMode = PrintModeContinuousSlices;
    double clearanceHeight = 0.0; // mm
    double clearance = 0.0;       // mm

private:
    struct WalkStopped {};

    void dryRun(std::vector<SliceTable>& raftSlices, std::vector<SliceTable>& slices);
    // Waits for the slice and sets it up, when the dry run is fed slice by slice.
    void beforeWalk(SliceLayer& slice, size_t table, size_t index, bool raft);
    void setUpSlice(SliceLayer& slice, size_t table, size_t index, bool raft);
    // The slices of the set-up, in its order: raft tables, then slice tables.
    template <class Visit>
    void forEachSetUp(std::vector<SliceTable>& raftSlices, std::vector<SliceTable>& slices,
                      Visit visit);
    double layerTime(const CoolingLayer& layer) const;
    // The factor of the print speed that brings a layer measured at `t` seconds to the
    // threshold; below 1. The first step assumes the moves keep their share of time spent
    // accelerating; after a step that bought nothing, that the printing moves take their
    // lengths over their speeds.
    static double stepToThreshold(const CoolingLayer& layer, double t, double threshold);
    // Gives the item its own copies of the extruders it borrows, before a handler writes
    // them. The dry passes keep the extruder maps of a slice's first walk, so the maps of
    // the item's slice move to the copies with it.
    static void ownExtruders(TravelOrderItem& item);
    // The speed reduction of one extruder above its floor; true when it is at the floor
    // afterwards (also when it already was).
    bool reduceExtruder(GCodeExtruder* extruder, uint32_t i, uint32_t j);
    void capSpeed(GCodeExtruder& extruder, const std::string& key,
                  const SliceSmoothCooling& record, uint32_t instance);
    int64_t smoothingFloor(uint32_t instance) const;
    void prepareForWalk(SliceLayer& slice, int64_t z, const ToolStatePtr& tool,
                        ExtruderByTool& map, bool keepMaps, bool prepareOwnExtruder);
    void walkSlice(SliceLayer& slice, int32_t layerIndex, ToolStatePtr& tool,
                   bool& extrusionResetPending, bool& toolChangeRequested,
                   bool& layerChangePending);
    const CoolingSettings& settingsOf(uint32_t instance) const;

    std::vector<SlicerConfiguration*> firstOfTable; // first layer range of each table
    std::function<bool(const SliceLayer&)> awaitSlice; // set while fed slice by slice
    std::unordered_set<const SliceLayer*> setUpSlices; // those the fed walk set up
};
