// G-code set-up of every slice: settings of its layer range into its G-code state.
#include "slicing/CommonSlicer.h"
#include "geometry/PerfTimer.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/gcode/ExtruderSetup.h"

namespace {

void setUpSlice(CommonSlicer& job, SliceLayer& slice, bool raftSlice, SlicingReport* report)
{
    const SlicerConfiguration& c = *slice.configuration;
    SliceGCodes& g = slice.GCodes;
    g.naiveTimeEstimator.reset();
    g.marlinTimeEstimator.reset();
    g.marlinTimeEstimator.planner.reset();
    g.marlinTimeEstimator.planner.copySettings(c);
    // the planner is fed whenever a dry run walks the slice
    g.marlinTimeEstimator.planningEnabled = true;

    g.originX = job.homeOffsetX;
    g.originY = job.homeOffsetY;
    g.originZ = job.homeOffsetZ;
    // a slice's own first-layer bed temperature survives later set-ups, as its fan does
    // (a raft's first layer has them too)
    if (g.platerTemperature != &g.firstLayerBedTemperature)
        g.platerTemperature = valueOrNull(c.platerTemperature);
    g.layerStart = c.layerStart;
    g.layerEnd = c.layerEnd;
    // a fan speed the cooling step set on an instance slice survives later set-ups
    if (!g.fanSpeed || (raftSlice && g.fanSpeed != &g.firstLayerFanSpeed)) g.fanSpeed = valueOrNull(c.fanSpeed);
    g.dialect = c.dialect;
    g.reportWindow = report;
    g.verbose = c.verbose;
    g.XYPrecision = c.XYPrecision;
    g.ZPrecision = c.ZPrecision;
    g.EPrecision = c.EPrecision;
    g.resetExtruderLayer = c.resetExtruderLayer;
    g.resetExtruderToolChange = c.resetExtruderToolChange;
    g.avoidBurningPrintSurface = c.avoidBurningPrintSurface;
    g.hasIndividualObjects = c.hasIndividualObjects;

    g.clearToolsMap();
    g.clearMaps();
    setupExtruders(g, &slice.travelOrder);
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
