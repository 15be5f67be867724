// The cooling step: cooling state from the instances' cooling sections, the cooling pass
// over all slices, the job totals and the statistics window.
#include <memory>

#include "slicing/CommonSlicer.h"
#include "slicing/FirstLayerSettings.h"
#include "slicing/PerfTimer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/gcode/CoolingState.h"
#include "slicing/gcode/MainCooling.h"
#include "slicing/SlicingStatsForm.h"
#include "slicing/gcode/JobStatistics.h"

namespace {

CoolingInstanceSettings instanceSettings(const CoolingSection& c)
{
    CoolingInstanceSettings s;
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

} // namespace

void buildCoolingState(CoolingState& state, const CommonSlicer& job, double originX,
                       double originY, double originZ, uint32_t mode, double modeClearanceHeight,
                       double modeClearance)
{
    for (const SlicerProjectMesh* mesh : job.meshes)
        for (const SlicerProjectInstance* instance : mesh->instances) {
            if (instance->configurations.empty()) {
                state.instances.push_back(instanceSettings(CoolingSection()));
                continue;
            }
            const CoolingSection& cooling = instance->configurations[0]->cooling;
            state.instances.push_back(instanceSettings(cooling));
            state.debug = cooling.debug;
        }
    state.homeOffsetX = originX;
    state.homeOffsetY = originY;
    state.homeOffsetZ = originZ;
    if (job.firstLayer)
        state.firstLayer = std::make_unique<FirstLayerSettings>(*job.firstLayer);
    state.printMode = mode;
    state.clearanceHeight = modeClearanceHeight;
    state.clearance = modeClearance;
}

void CommonSlicer::runCooling(SlicingStatusBar* statusBar, SlicingProgressBar*, double& originX,
                              double& originY, double& originZ, uint32_t& mode,
                              double& modeClearanceHeight, double& modeClearance)
{
    PerfTimer timer("Cooling");
    showProgress(statusBar, "Cooling", false);

    CoolingState state;
    buildCoolingState(state, *this, originX, originY, originZ, mode, modeClearanceHeight,
                      modeClearance);

    Main_Cooling(state, meshes, raftSlices, slices);

    JobStatisticsTotals totals;
    accumulateJobStatistics(*this, totals);
    // without a statistics window there is nothing to fill
    if (statisticsForm)
        statisticsForm->fillStatistics(*this, totals);

    stepTimings.push_back(timer.stop());
    showProgress(statusBar, "Cooling", true);
}
