// Interim bodies of the run's steps that are built elsewhere. Each keeps the step's
// status texts, timing and progress value and records its name in `pendingStepCalls`;
// the real step replaces its interim body here.
#include <iostream>

#include "slicing/CommonSlicer.h"
#include "slicing/JobSteps.h"
#include "slicing/PerfTimer.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"

namespace {

// statusName empty: no status text; timingName empty: no timing; progress < 0: none.
void pendingStep(CommonSlicer& job, SlicingStatusBar* statusBar, SlicingProgressBar* progressBar,
                 const std::string& call, const std::string& statusName,
                 const std::string& timingName, int progress)
{
    PerfTimer timer(timingName);
    if (!statusName.empty())
        CommonSlicer::showProgress(statusBar, statusName, false);
    job.pendingStepCalls.push_back(call);
    if (!timingName.empty())
        job.stepTimings.push_back(timer.stop());
    if (!statusName.empty())
        CommonSlicer::showProgress(statusBar, statusName, true);
    if (progress >= 0)
        CommonSlicer::setProgress(progressBar, progress);
}

} // namespace

// --- G-code set-up, travel ---

void ComputeTravelComputation(CommonSlicer& job, SlicingStatusBar* statusBar,
                              SlicingProgressBar* progressBar, TravelStartValues, uint8_t)
{
    pendingStep(job, statusBar, progressBar, "ComputeTravelComputation", "Travels",
                "Travel Computations", 10);
}

void ComputeTravelComputation_ContinuousSlices(CommonSlicer& job, SlicingStatusBar* statusBar,
                                               SlicingProgressBar* progressBar,
                                               TravelStartValues, uint8_t)
{
    pendingStep(job, statusBar, progressBar, "ComputeTravelComputation_ContinuousSlices",
                "Travels", "Travel Computations", 10);
}

void ComputeTravelComputation_PartialSequentialMeshes(CommonSlicer& job,
                                                      SlicingStatusBar* statusBar,
                                                      SlicingProgressBar* progressBar,
                                                      TravelStartValues, uint32_t, uint8_t)
{
    pendingStep(job, statusBar, progressBar, "ComputeTravelComputation_PartialSequentialMeshes",
                "Travels", "Travel Computations", 10);
}
