#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <clipper.hpp>
#include "slicing/ConcurrentTable.h"
#include "slicing/gcode/PrintMode.h"

#include "geometry/StepTiming.h"
#include "slicing/gcode/JobStatistics.h"
#include "slicing/gcode/MarlinTimeEstimator.h"
#include "slicing/gcode/NaiveTimeEstimator.h"
#include "slicing/gcode/StatisticsOutput.h"
#include "slicing/gcode/ToolInterval.h"

class CoolingAhead;
class PlannedSliceFeed;
class RaftGenerator;
class SliceLayer;
class SlicerConfiguration;
class SlicerProjectInstance;
class SlicerProjectMesh;
class SlicingProgressBar;
class SlicingReport;
class SlicingStatTable;
class SlicingStatsForm;
class SlicingStatusBar;
struct FirstLayerSettings;

using SliceTable = ConcurrentTable<SliceLayer*>;

// One slicing job and, once run, the whole sliced result. Owns its mesh and instance
// records and every slice record of its tables (`makeSlice`); never the configurations.
// Runs in the calling thread; heavy steps split their loops over cores themselves. Every
// window argument may be null.
class CommonSlicer {
public:
    CommonSlicer(); // out of line: the cooling's record is complete there
    CommonSlicer(const CommonSlicer&) = delete;
    CommonSlicer& operator=(const CommonSlicer&) = delete;

    // The projection step; the drivers differ only here.
    virtual void slice(SlicingStatusBar* statusBar, SlicingProgressBar* progressBar) = 0;
    // The whole fixed sequence of steps.
    virtual void run(SlicingStatusBar* statusBar, SlicingStatTable* statTable,
                     SlicingStatsForm* statsForm, SlicingProgressBar* progressBar,
                     SlicingReport* report);
    // Virtual so that a job may be deleted through this base (after slice and run).
    virtual ~CommonSlicer();
    // The file in the working directory that each run rewrites with its run-time report.
    virtual const char* benchFileName() const { return "bench_stats.csv"; }

    // --- steps of the run, in run order ---
    void runModelOptimization(SlicingStatusBar* statusBar, SlicingProgressBar* progressBar);
    void computeSmallestLayerHeight();
    // Projection of every instance (the body of `slice`), with the quick flag.
    void runProjection(SlicingStatusBar* statusBar, SlicingProgressBar* progressBar, bool quick);
    void Slice(uint32_t instanceIndex, SlicerProjectInstance* instance, bool quick);
    void runPolygonsExtraction(SlicingStatusBar* statusBar, SlicingProgressBar* progressBar,
                               SlicingReport* report);
    void runInsets(SlicingStatusBar* statusBar, SlicingProgressBar* progressBar,
                   SlicingReport* report);
    // Timed loop of the insets step: one parallel region per instance.
    void computeAllInsets();
    // Inset issues and overlapping instances, appended to the report's critical text.
    void reportInsetIssues(SlicingReport* report);
    void runInfills(SlicingStatusBar* statusBar, SlicingProgressBar* progressBar);
    // Timed loop of the infill step: one parallel region per instance.
    void computeAllInfills();
    // Frees every slice's infill regions once the infill step has made its paths.
    void releaseInfillRegions();
    void releasePartMeshes();
    void runSupports(SlicingStatusBar* statusBar, SlicingProgressBar* progressBar);
    void runSkirt(SlicingStatusBar* statusBar, SlicingProgressBar* progressBar);
    void runBrim(SlicingStatusBar* statusBar, SlicingProgressBar* progressBar);
    void runRaft(SlicingStatusBar* statusBar, SlicingProgressBar* progressBar);
    void RunMultiMaterial(SlicingStatusBar* statusBar, SlicingProgressBar* progressBar);
    void outlineSupports();
    void runGCodeSetup(SlicingReport* report);
    void releaseContourPaths();
    // Gives the free pages of the heaps back to the system when enough lies free, on a
    // thread of its own when the job may use two threads or more. The parallel steps free
    // much of what they made on their worker threads, whose heaps would otherwise keep it
    // while the later serial steps grow the main one.
    void returnFreedMemory();
    // Waits for the last `returnFreedMemory`.
    void finishFreeingMemory();
    // Starts the cooling's set-up and dry run on a thread of their own, walking each slice
    // the second travel pass hands to the returned feed; `runCooling` then does the rest
    // (the arguments given to it are those of the start). Null, and nothing started, on
    // one thread or for a job below the per-slice loops' parallel threshold.
    PlannedSliceFeed* startCoolingAhead();
    void runCooling(SlicingStatusBar* statusBar, SlicingProgressBar* progressBar, double& originX,
                    double& originY, double& originZ, PrintMode& mode, double& modeClearanceHeight,
                    double& modeClearance);
    void noSliceReport(SlicingReport* report);

    // A new empty slice, owned by the job until `releaseSlices` or the job's end; the
    // tables only borrow it. Not thread-safe: made on the job's thread.
    SliceLayer* makeSlice();
    // Takes over a slice made elsewhere; null is ignored. Returns the slice.
    SliceLayer* adoptSlice(std::unique_ptr<SliceLayer> slice);
    // Frees the job's slices that `table` holds, now, and empties the table.
    void releaseSlices(SliceTable& table);

    // Creates the slice records of one instance from its layer ranges, bottom to top.
    // Writes the lowest first-slice top and the highest range top (mm).
    void AllocateSlices(uint32_t instanceIndex, SlicerProjectInstance* instance,
                        double& lowestTop, double& highestTop);

    // Flattened slice index of the first slice whose stacked top reaches `height` (mm);
    // all ones when there is none below it.
    uint32_t getPartialSequentialSliceIndex(double height) const;
    uint32_t getNumberOfMeshInstances() const;

    // Shows "Slicing progress: <step> [RUNNING]" (or "[DONE]") when a status bar is given.
    static void showProgress(SlicingStatusBar* statusBar, const std::string& step, bool done);
    static void setProgress(SlicingProgressBar* progressBar, int value);

    double scale = 1000.0; // micrometres per millimetre
    std::vector<SlicerProjectMesh*> meshes; // owned
    std::string gcodePrefix;
    std::string gcodeSuffix;
    double homeOffsetX = 0.0; // mm
    double homeOffsetY = 0.0;
    double homeOffsetZ = 0.0;
    PrintMode printMode = PrintModeContinuousSlices;
    double clearanceHeight = 0.0;  // mm
    double clearance = 0.0;        // mm
    FirstLayerSettings* firstLayer = nullptr; // quick slicer only; not owned
    ClipperLib::Paths _bedPolygons;           // micrometres
    double bedMaxZ = 0.0;                     // mm
    int64_t smallestLayerHeight_microns = std::numeric_limits<int64_t>::max();
    // The tables borrow their slices from the job (`makeSlice`).
    std::vector<SliceTable> slices;     // per flattened instance, bottom to top
    std::vector<SliceTable> raftSlices; // per flattened instance
    RaftGenerator* raftGenerator = nullptr; // owned; the raft slices share its ring list
    std::vector<int64_t> travelValues;             // filled by the travel computation
    std::vector<ToolIntervalMap> toolIntervals;    // per flattened instance
    std::vector<StepTiming> stepTimings;
    std::string runTimeReport;
    NaiveTimeEstimator statistics;
    MarlinTimeEstimator timePlanner;
    double raftPlannedSeconds = 0.0; // firmware-style time of the raft slices, for the file's head
    ToolUseMap toolUse; // what each tool extrudes, from the cooling step's dry run
    std::vector<InstanceUse> instanceUse; // the same and the time, per instance
    SlicingStatsForm* statisticsForm = nullptr; // not owned
    // Per-slice statistics texts, rebuilt when the statistics window is filled.
    std::vector<std::unique_ptr<SliceStatEntry>> sliceStatEntries;
    std::vector<std::vector<int64_t>> travelTables; // filled by the travel computation

    // Configurations the job owns and frees: those it made itself (first-layer ranges,
    // air-gap slices) and those a project handed over with its meshes.
    std::vector<SlicerConfiguration*> ownConfigurations;

private:
    // The support passes insert air-gap slices of their own into `table`: the job takes
    // over those it does not hold yet.
    void adoptAirGapSlices(const SliceTable& table);

    // Every slice of the tables, in the order made; freed after the tables are emptied.
    std::vector<std::unique_ptr<SliceLayer>> ownSlices_;
    std::unique_ptr<CoolingAhead> coolingAhead_; // between the second travel pass and cooling
    std::thread memoryTrim_; // the last `returnFreedMemory`, while it runs

    friend void QuickSlice_Slice(CommonSlicer& job, uint32_t instanceIndex,
                                 SlicerProjectInstance* instance);

    // Lower range end per configuration for this job: a configuration shared by several
    // instances is raised once, not once per instance.
    std::map<const SlicerConfiguration*, double> rangeStarts_;
    // The quick first-layer range made for a configuration in this job: instances that
    // share the configuration share that range too, and it is raised once.
    std::map<const SlicerConfiguration*, SlicerConfiguration*> quickFirstLayers_;
};
