// The cooling step: the cooling stage over every slice, the job totals and the
// statistics window.
#include "slicing/CommonSlicer.h"
#include "geometry/PerfTimer.h"
#include "slicing/SlicingStatsForm.h"
#include "slicing/gcode/Cooling.h"
#include "slicing/gcode/JobStatistics.h"

void CommonSlicer::runCooling(SlicingStatusBar* statusBar, SlicingProgressBar*, double& originX,
                              double& originY, double& originZ, uint32_t& mode,
                              double& modeClearanceHeight, double& modeClearance)
{
    PerfTimer timer("Cooling");
    showProgress(statusBar, "Cooling", false);

    {
        Cooling cooling(originX, originY, originZ, firstLayer, mode, modeClearanceHeight,
                        modeClearance);
        cooling.readSettings(meshes);
        cooling.Run(meshes, raftSlices, slices);
    }

    JobStatisticsTotals totals;
    accumulateJobStatistics(*this, totals);
    // the file head needs these after the save action's set-up has cleared the records
    toolUse = collectToolUse(*this);
    // without a statistics window there is nothing to fill
    if (statisticsForm)
        statisticsForm->fillStatistics(*this, totals);

    stepTimings.push_back(timer.stop());
    showProgress(statusBar, "Cooling", true);
}
