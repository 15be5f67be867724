/*
 * Drives one slicing job from model optimization to the statistics table and holds the memory it
 * works on. The run fills shared tables of slices step by step, and later steps read what earlier
 * ones left there, so their order is fixed. The tables hold bare pointers, while a separate owner
 * list decides when a slice is freed. Bulky intermediate data is dropped once the steps using it
 * are over, and the free heap pages are then handed back, on a helper thread where possible. That
 * thread must be joined before another starts or the job ends.
 */
#include "slicing/CommonSlicer.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#ifdef _OPENMP
#include <omp.h>
#endif

#include <algorithm>
#include <system_error>

#include "geometry/Log.h"
#include "slicing/JobSteps.h"
#include "geometry/PerfTimer.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/SlicingProgressBar.h"
#include "slicing/SlicingStatusBar.h"
#include "slicing/gcode/CoolingAhead.h"
#include "slicing/supports/RaftGenerator.h"
#include "slicing/gcode/SequentialFileWriters.h"

CommonSlicer::CommonSlicer() = default;

CommonSlicer::~CommonSlicer()
{
    // a walk still waiting behind an interrupted run stops before the slices go
    coolingAhead_.reset();
    // Destroying a std::thread that is still joinable ends the program, so the trim thread is
    // joined before the members go.
    finishFreeingMemory();
    // the borrowing tables first, then the slices, before the records they point to
    slices.clear();
    raftSlices.clear();
    ownSlices_.clear();
    // The generator goes after the raft slices, because they share its ring list.
    delete raftGenerator;
    raftGenerator = nullptr;
    // the instance records free their part lists; configurations belong to the assembly
    for (SlicerProjectMesh* mesh : meshes)
        delete mesh;
    meshes.clear();
    for (SlicerConfiguration* c : ownConfigurations)
        delete c;
    ownConfigurations.clear();
}

SliceLayer* CommonSlicer::makeSlice()
{
    // Each slice has its own allocation, so pointers held in the tables stay valid when the owner
    // list grows.
    ownSlices_.push_back(std::make_unique<SliceLayer>());
    return ownSlices_.back().get();
}

SliceLayer* CommonSlicer::adoptSlice(std::unique_ptr<SliceLayer> slice)
{
    if (!slice)
        return nullptr;
    ownSlices_.push_back(std::move(slice));
    return ownSlices_.back().get();
}

// Frees only slices found in the owner list; other pointers are just dropped from the table. With
// A, B and C owned and a table of A, null and B, the table ends empty, A and B are freed and C
// stays owned.
void CommonSlicer::releaseSlices(SliceTable& table)
{
    // The pointers are copied out first because clearing the table loses them; sorting the copy
    // allows a binary search per owner.
    std::vector<const SliceLayer*> going(table.begin(), table.end());
    table.clear();
    if (going.empty())
        return;
    std::sort(going.begin(), going.end());
    for (std::unique_ptr<SliceLayer>& owner : ownSlices_)
        if (std::binary_search(going.begin(), going.end(), owner.get()))
            owner.reset();
    ownSlices_.erase(std::remove(ownSlices_.begin(), ownSlices_.end(), nullptr), ownSlices_.end());
}

// Takes ownership of bare pointers, so a slice already held must be filtered out or it would be
// deleted twice. If the table holds air-gap slices g1 and g2 and g1 is already owned, only g2 is
// appended.
void CommonSlicer::adoptAirGapSlices(const SliceTable& table)
{
    std::vector<SliceLayer*> made;
    for (SliceLayer* slice : table)
        if (slice && slice->airGap)
            made.push_back(slice);
    if (made.empty())
        return;
    std::sort(made.begin(), made.end());
    // one held already (from a supports step run before) is not taken twice
    for (const std::unique_ptr<SliceLayer>& owner : ownSlices_) {
        const auto at = std::lower_bound(made.begin(), made.end(), owner.get());
        if (at != made.end() && *at == owner.get())
            made.erase(at);
    }
    // in table order, as the slices stand
    for (SliceLayer* slice : table)
        if (slice && slice->airGap && std::binary_search(made.begin(), made.end(), slice))
            ownSlices_.emplace_back(slice);
}

namespace {

// Below this much free heap the trim gives back little: its walk of every heap and its
// page releases (each one flushes the other threads' address caches) cost more.
constexpr size_t kTrimFreeBytesFrom = size_t(8) << 20;

} // namespace

// Does nothing on a C library other than glibc. The earlier trim is joined first, since assigning
// to a std::thread that is still joinable ends the program.
void CommonSlicer::returnFreedMemory()
{
#if defined(__GLIBC__)
    // the one before has given back what it could
    finishFreeingMemory();
    if (mallinfo2().fordblks < kTrimFreeBytesFrom)
        return;
#ifdef _OPENMP
    if (omp_get_max_threads() >= 2) {
        // on a thread of its own: the next steps need none of the pages it returns
        try {
            // If the constructor throws, memoryTrim_ stays empty and control falls through to the
            // trim in the calling thread.
            memoryTrim_ = std::thread([] { malloc_trim(0); });
            return;
        } catch (const std::system_error&) {
            // no thread to be had: trimmed here
        }
    }
#endif
    malloc_trim(0);
#endif
}

// After a join the thread is no longer joinable, so repeated calls, or one with no trim started,
// return at once.
void CommonSlicer::finishFreeingMemory()
{
    if (memoryTrim_.joinable())
        memoryTrim_.join();
}

void CommonSlicer::showProgress(SlicingStatusBar* statusBar, const std::string& step, bool done)
{
    if (statusBar)
        statusBar->showMessage("Slicing progress: " + step + (done ? " [DONE]" : " [RUNNING]"));
}

void CommonSlicer::setProgress(SlicingProgressBar* progressBar, int value)
{
    if (progressBar)
        progressBar->setValue(value);
}

void CommonSlicer::run(SlicingStatusBar* statusBar, SlicingStatTable* statTable,
                       SlicingStatsForm* statsForm, SlicingProgressBar* progressBar,
                       SlicingReport* report)
{
    statisticsForm = statsForm;
    PerfTimer complete("Complete");
    setProgress(progressBar, 0);

    runModelOptimization(statusBar, progressBar);
    returnFreedMemory();
    computeSmallestLayerHeight();
    slice(statusBar, progressBar);
    runPolygonsExtraction(statusBar, progressBar, report);
    runInsets(statusBar, progressBar, report);
    runInfills(statusBar, progressBar);
    // Regions and part meshes are dropped before the trim below, so that their pages can be among
    // those given back.
    releaseInfillRegions();
    releasePartMeshes();
    returnFreedMemory();

    runSupports(statusBar, progressBar);
    runSkirt(statusBar, progressBar);
    runBrim(statusBar, progressBar);
    runRaft(statusBar, progressBar);
    BedStatusReport(*this, report);
    // merged first, so that tool intervals and tower records index the merged tables
    if (printMode == PrintModeContinuousSlices)
        runContinuousSliceMerger(*this);
    RunMultiMaterial(statusBar, progressBar);
    outlineSupports();
    runGCodeSetup(report);

    // Each known mode runs its travel computation twice, with 1 and then 0 as the pass argument.
    // Between the passes the wipe towers are propagated across layers and the G-code setup is
    // repeated, so the second pass works on the updated state. startCoolingAhead is evaluated as
    // an argument, hence before the second pass begins.
    switch (printMode) {
    case PrintModeContinuousSlices:
        ComputeTravelComputation_ContinuousSlices(*this, statusBar, progressBar,
                                                  TravelStartValues(), 1);
        PropagateWipeTowersAccrossLayers(*this);
        runGCodeSetup(report);
        ComputeTravelComputation_ContinuousSlices(*this, statusBar, progressBar,
                                                  TravelStartValues(), 0, startCoolingAhead());
        break;
    case PrintModePartialSequentialMeshes: {
        // Computed once and given to both passes, so they split the print into the same bands.
        const uint32_t index = partialSequentialBandSize(*this, clearanceHeight, report);
        ComputeTravelComputation_PartialSequentialMeshes(*this, statusBar, progressBar,
                                                         TravelStartValues(), index, 1);
        PropagateWipeTowersAccrossLayers(*this);
        runGCodeSetup(report);
        ComputeTravelComputation_PartialSequentialMeshes(*this, statusBar, progressBar,
                                                         TravelStartValues(), index, 0,
                                                         startCoolingAhead());
        break;
    }
    case PrintModeSequentialMeshes:
        ComputeTravelComputation(*this, statusBar, progressBar, TravelStartValues(), 1);
        PropagateWipeTowersAccrossLayers(*this);
        runGCodeSetup(report);
        ComputeTravelComputation(*this, statusBar, progressBar, TravelStartValues(), 0,
                                 startCoolingAhead());
        break;
    // An unknown mode is only logged: no travel is computed, yet the steps after the switch still
    // run.
    default:
        SLOG_ERROR(Slicing) << "run" << " : Unknown kind of printMode ";
        break;
    }

    releaseContourPaths();
    returnFreedMemory();
    runCooling(statusBar, progressBar, homeOffsetX, homeOffsetY, homeOffsetZ, printMode,
               clearanceHeight, clearance);
    GCodeSliceFromBed(*this, meshes);
    noSliceReport(report);
    checkWipeTowersPlacement(*this, report);

    // Joined before the timer stops, so the total includes any wait for the last trim.
    finishFreeingMemory();
    stepTimings.push_back(complete.stop());
    getRunTimeReport(*this, benchFileName(), argumentsText(0, nullptr), "");
    if (statusBar)
        statusBar->showMessage("Slicing Complete");
    if (statTable)
        fillSlicerStatTable(*this, statTable);
}

void CommonSlicer::computeSmallestLayerHeight()
{
    // Starting from the largest value lets any configuration replace it; a job without
    // configurations keeps it.
    smallestLayerHeight_microns = std::numeric_limits<int64_t>::max();
    for (SlicerProjectMesh* mesh : meshes)
        for (SlicerProjectInstance* instance : mesh->instances)
            for (SlicerConfiguration* configuration : instance->configurations) {
                // The cast cuts off fractions: increments of 0.25 and 0.0625 give 250 and 62 (from
                // 62.5), so the result is 62.
                const int64_t inc = static_cast<int64_t>(configuration->sliceInc * 1000.0);
                if (inc < smallestLayerHeight_microns)
                    smallestLayerHeight_microns = inc;
            }
}

void CommonSlicer::releasePartMeshes()
{
    for (SlicerProjectMesh* mesh : meshes)
        for (SlicerProjectInstance* instance : mesh->instances)
            instance->releaseParts();
}

// Runs after both travel passes and covers only the tables in slices, not raftSlices; null entries
// are skipped.
void CommonSlicer::releaseContourPaths()
{
    for (SliceTable& table : slices)
        for (SliceLayer* slice : table)
            if (slice)
                slice->releaseContourLists();
}
