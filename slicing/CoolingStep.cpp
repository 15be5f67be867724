// The cooling step: the cooling stage over every slice, the job totals and the
// statistics window.
#include "slicing/CommonSlicer.h"

#ifdef _OPENMP
#include <omp.h>
#endif

#include "geometry/ParallelThresholds.h"
#include "geometry/PerfTimer.h"
#include "slicing/SlicingStatsForm.h"
#include "slicing/SliceLayer.h"
#include "slicing/gcode/Cooling.h"
#include "slicing/gcode/CoolingAhead.h"
#include "slicing/gcode/JobStatistics.h"

void CommonSlicer::runCooling(SlicingStatusBar* statusBar, SlicingProgressBar*, double& originX,
                              double& originY, double& originZ, PrintMode& mode,
                              double& modeClearanceHeight, double& modeClearance)
{
    PerfTimer timer("Cooling");
    showProgress(statusBar, "Cooling", false);

    if (coolingAhead_) {
        // set up and walked behind the travel pass
        std::unique_ptr<Cooling> cooling = coolingAhead_->finish();
        coolingAhead_.reset();
        cooling->RunAfterDryRun(meshes, raftSlices, slices);
    } else {
        Cooling cooling(originX, originY, originZ, firstLayer, mode, modeClearanceHeight,
                        modeClearance);
        cooling.readSettings(meshes);
        cooling.Run(meshes, raftSlices, slices);
    }

    JobStatisticsTotals totals;
    accumulateJobStatistics(*this, totals);
    // the file head needs these after the save action's set-up has cleared the records
    toolUse = collectToolUse(*this);
    instanceUse = collectInstanceUse(*this);
    // without a statistics window there is nothing to fill
    if (statisticsForm)
        statisticsForm->fillStatistics(*this, totals);

    stepTimings.push_back(timer.stop());
    showProgress(statusBar, "Cooling", true);
}

PlannedSliceFeed* CommonSlicer::startCoolingAhead()
{
    coolingAhead_.reset();
#ifdef _OPENMP
    if (omp_get_max_threads() < 2)
        return nullptr;
#else
    return nullptr;
#endif
    // as the per-slice loops: below their work a thread costs more than it saves
    bool large = false;
    for (const SliceTable& table : slices)
        large = large || contourPointsReach(table, kParallelOffsetPointsFrom);
    if (!large)
        return nullptr;
    auto cooling = std::make_unique<Cooling>(homeOffsetX, homeOffsetY, homeOffsetZ, firstLayer,
                                             printMode, clearanceHeight, clearance);
    cooling->readSettings(meshes);
    coolingAhead_ = std::make_unique<CoolingAhead>(std::move(cooling), *this);
    return coolingAhead_->feed();
}
