#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CommonSlicer;
class PlannedSliceFeed;
class SlicerProjectMesh;
class SlicingProgressBar;
class SlicingReport;
class SlicingStatTable;
class SlicingStatusBar;

// Steps of the run that are free functions of the travel, G-code and report services.

// Start values of a travel pass; the run passes zeros.
struct TravelStartValues {
    int64_t first = 0;
    int64_t second = 0;
};

void BedStatusReport(CommonSlicer& job, SlicingReport* report);
void runContinuousSliceMerger(CommonSlicer& job);
// The travel passes. With `feed`, each slice the pass has finished with is handed to the
// feed's reader while the pass plans the next ones (the feed is finished at the end).
void ComputeTravelComputation(CommonSlicer& job, SlicingStatusBar* statusBar,
                              SlicingProgressBar* progressBar, TravelStartValues start,
                              uint8_t firstPass, PlannedSliceFeed* feed = nullptr);
void ComputeTravelComputation_ContinuousSlices(CommonSlicer& job, SlicingStatusBar* statusBar,
                                               SlicingProgressBar* progressBar,
                                               TravelStartValues start, uint8_t firstPass,
                                               PlannedSliceFeed* feed = nullptr);
void ComputeTravelComputation_PartialSequentialMeshes(CommonSlicer& job,
                                                      SlicingStatusBar* statusBar,
                                                      SlicingProgressBar* progressBar,
                                                      TravelStartValues start,
                                                      uint32_t sliceIndex, uint8_t firstPass,
                                                      PlannedSliceFeed* feed = nullptr);
void PropagateWipeTowersAccrossLayers(CommonSlicer& job);
void GCodeSliceFromBed(CommonSlicer& job, std::vector<SlicerProjectMesh*>& meshes);
void checkWipeTowersPlacement(CommonSlicer& job, SlicingReport* report);

// "Arguments:", a line end, each argument followed by " ", a line end. A null argument
// ends the text there.
std::string argumentsText(int argumentCount, const char* const* arguments);

// Builds the run-time report from `stepTimings`, stores it in `runTimeReport` and
// rewrites `fileName` in the working directory with it.
void getRunTimeReport(CommonSlicer& job, const std::string& fileName, const std::string& head,
                      const std::string& tail);

// One row per step timing: "Slicer stat:" + name, "second", the seconds.
void fillSlicerStatTable(CommonSlicer& job, SlicingStatTable* table);
