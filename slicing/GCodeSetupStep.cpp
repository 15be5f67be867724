// G-code set-up of every slice: settings of its layer range into its G-code state.
#include "slicing/CommonSlicer.h"
#include "slicing/PerfTimer.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/gcode/ExtruderSetup.h"

namespace {

void setUpSlice(CommonSlicer& job, SliceLayer& slice, bool raftSlice, SlicingReport* report)
{
    const SlicerConfiguration& c = *slice.configuration;
    SliceGCodes& g = slice.GCodes;
    g.statistics.reset();
    g.layerStatistics.reset();
    g.timePlanner.planner.reset();

    MotionPlannerSettings& p = g.timePlanner.planner.settings;
    const TimeEstimationSection& t = c.timeEstimation;
    p.MinimumPlannerSpeed = t.MinimumPlannerSpeed;
    p.MinimumFeedRate = t.MinimumFeedRate;
    p.Acceleration = t.Acceleration;
    p.MaxXYJerk = t.MaxXYJerk;
    p.MaxZJerk = t.MaxZJerk;
    p.MaxEJerk = t.MaxEJerk;
    p.MaxFeedRateX = t.MaxFeedRateX;
    p.MaxFeedRateY = t.MaxFeedRateY;
    p.MaxFeedRateZ = t.MaxFeedRateZ;
    p.MaxFeedRateE = t.MaxFeedRateE;
    p.MaxAccelerationX = t.MaxAccelerationX;
    p.MaxAccelerationY = t.MaxAccelerationY;
    p.MaxAccelerationZ = t.MaxAccelerationZ;
    p.MaxAccelerationE = t.MaxAccelerationE;

    setupExtruders(g, &slice.travelOrder);

    g.homeOffsetX = job.homeOffsetX;
    g.homeOffsetY = job.homeOffsetY;
    g.homeOffsetZ = job.homeOffsetZ;
    g.platerTemperature = c.gcode.platerTemperature;
    g.layerStart = c.gcode.layerStart;
    g.layerEnd = c.gcode.layerEnd;
    // a fan speed the cooling step set on an instance slice survives later set-ups
    if (raftSlice || !g.fanSpeed)
        g.fanSpeed = c.gcode.fanSpeed;
    g.dialect = c.gcode.dialect;
    g.statusReport = report;
    g.verbose = c.gcode.verbose;
    g.XYPrecision = c.gcode.XYPrecision;
    g.ZPrecision = c.gcode.ZPrecision;
    g.EPrecision = c.gcode.EPrecision;
    g.resetExtruderLayer = c.gcode.resetExtruderLayer;
    g.resetExtruderToolChange = c.gcode.resetExtruderToolChange;
    g.avoidBurningPrintSurface = c.gcode.avoidBurningPrintSurface;
    g.hasIndividualObjects = c.gcode.hasIndividualObjects;

    g.clearMaps();
    SliceGCodes::clearToolsMap(g.toolsMap);
}

void setUpTables(CommonSlicer& job, std::vector<SliceTable>& tables, bool raft,
                 SlicingReport* report)
{
    for (SliceTable& table : tables)
        for (SliceLayer* slice : table)
            // merged-in slices keep the state they were made with; a slice without a
            // layer range has no settings to copy
            if (slice && !slice->insertedByMerger && slice->configuration)
                setUpSlice(job, *slice, raft, report);
}

} // namespace

void CommonSlicer::runGCodeSetup(SlicingReport* report)
{
    PerfTimer timer("GCode Setup");
    setUpTables(*this, raftSlices, true, report);
    setUpTables(*this, slices, false, report);
    stepTimings.push_back(timer.stop());
}
