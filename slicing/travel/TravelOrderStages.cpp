// The travel stages of the three print modes: each slice's tree is prepared and handed to
// the per-slice planner with the context carried from the slices planned before.
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#ifdef _OPENMP
#include <omp.h>
#endif

#include "slicing/CommonSlicer.h"
#include "slicing/JobSteps.h"
#include "geometry/Log.h"
#include "geometry/ParallelThresholds.h"
#include "geometry/PerfTimer.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/gcode/ExtruderSetup.h"
#include "slicing/gcode/MultimaterialScheduling.h"
#include "slicing/gcode/SequentialFileWriters.h"
#include "slicing/travel/GroupPreparation.h"
#include "slicing/travel/PlannedSliceFeed.h"
#include "slicing/travel/SliceTravelPreparation.h"
#include "slicing/travel/TravelOrderDriver.h"
#include "slicing/travel/TravelOrderTree.h"
#include "slicing/travel/TravelTSP.h"
#include "slicing/supports/RaftGenerator.h"

namespace {

// What one stage call carries from slice to slice.
struct TravelPass {
    ClipperLib::IntPoint current;
    TravelTSP* lastTour = nullptr;
    ToolStatePtr lastToolState;
    bool toolChangeRequested = false;
    std::unique_ptr<MultimaterialScheduling> schedule; // continuous stage only
    SharedExtruderBlocks extruderBlocks; // read by the trees of the sequential stages
    ClipperLib::Paths previousRegion;
    SupportBandCache supportBands; // the sequential stages' slices, one after another
    // previousRegion united with the current layer's region, made ahead; null when none
    const ClipperLib::Paths* pendingUnion = nullptr;
    bool firstPass = false;
    PlannedSliceFeed* feed = nullptr; // takes the finished slices; null: none
    std::unordered_set<const ExtruderSelection*> preparedBlocks; // with a feed
    // With a feed: the path groups that the trees of several slices plan (the skirt's, the
    // raft's rings), by how many of those slices are still to be planned; and the planned
    // slices that hold such groups, in planning order.
    std::unordered_map<const void*, size_t> sharedLeft;
    std::vector<const SliceLayer*> sharing;
};

// The records of path groups that `slice` shares with other slices.
std::vector<const void*> sharedGroups(const SliceLayer& slice)
{
    std::vector<const void*> groups;
    if (slice.skirt)
        groups.push_back(slice.skirt);
    if (slice.raft && slice.raft->perimeterRings)
        groups.push_back(slice.raft->perimeterRings);
    return groups;
}

void countSharedGroups(TravelPass& pass, const CommonSlicer& job)
{
    if (!pass.feed)
        return;
    for (const std::vector<SliceTable>* tables : {&job.raftSlices, &job.slices})
        for (const SliceTable& table : *tables)
            for (const SliceLayer* s : table)
                if (s)
                    for (const void* group : sharedGroups(*s))
                        ++pass.sharedLeft[group];
}

void notePlanned(TravelPass& pass, const SliceLayer& slice)
{
    if (!pass.feed || !pass.feed->planned(slice))
        return;
    const std::vector<const void*> groups = sharedGroups(slice);
    for (const void* group : groups)
        --pass.sharedLeft[group];
    if (!groups.empty())
        pass.sharing.push_back(&slice);
}

// The first planned slice whose shared groups a slice still to be planned will write.
const SliceLayer* firstHeld(TravelPass& pass)
{
    auto done = [&](const SliceLayer* s) {
        for (const void* group : sharedGroups(*s))
            if (pass.sharedLeft[group] > 0)
                return false;
        return true;
    };
    pass.sharing.erase(std::remove_if(pass.sharing.begin(), pass.sharing.end(), done),
                       pass.sharing.end());
    return pass.sharing.empty() ? nullptr : pass.sharing.front();
}

// With a feed, the shared extruder blocks not prepared yet are: the reader's set-up of a
// slice that borrows one then only reads it, while the planner copies it for later slices.
void prepareNewBlocks(TravelPass& pass)
{
    if (!pass.feed)
        return;
    for (const auto& entry : pass.extruderBlocks)
        if (entry.second && pass.preparedBlocks.insert(entry.first).second)
            prepareSharedExtruders(*entry.second);
}

// Gives the feed's reader the slices the planner is done with. The tool state first takes
// its own copy of its extruder, which may belong to one of them: the planner reads that
// extruder's tool and extrusion run, the reader writes them.
void handOver(TravelPass& pass)
{
    if (!pass.feed)
        return;
    if (pass.lastToolState)
        pass.lastToolState = pass.lastToolState->clone();
    pass.feed->publish(pass.lastTour, firstHeld(pass));
}

const SliceLayer* sliceOf(const TravelOrderItem* item)
{
    for (; item; item = item->parent)
        if (item->slice)
            return item->slice;
    return nullptr;
}

// The slice of the last planned tour, when its height differs from `slice`'s.
const SliceLayer* layerChangedFrom(const TravelPass& pass, const SliceLayer& slice)
{
    if (!pass.lastTour)
        return nullptr;
    const SliceLayer* before = sliceOf(pass.lastTour->item);
    if (before && std::fabs(before->accZHeight - slice.accZHeight) >= 0.0001)
        return before;
    return nullptr;
}

// One planner call and what follows it, common to the three stages. `tag` is set by the
// sequential stages, which log layer changes.
void planSlice(TravelPass& pass, SliceLayer& slice, uint32_t instanceIndex, bool raft,
               ClipperLib::Paths& layerRegion, WipeTowerUse& plannerMap, const char* tag)
{
    notePlanned(pass, slice);
    const SliceLayer* before = layerChangedFrom(pass, slice);
    if (tag && before)
        SLOG_DEBUG(Travel) << tag << " Layer Change from = " << before->accZHeight << " to = "
                           << slice.accZHeight;
    PhaseData d = slicePhaseData(slice, raft);
    const bool debug = slice.configuration && slice.configuration->travelDebug;
    computeTravelOrder(slice.travelOrder, &pass.current, d.insets, d.infills, d.topBottom,
                       d.supportsBedInsets, d.supportsBedInfills, d.supportsObjectInsets,
                       d.supportsObjectInfills, d.skirtInsets, d.brimInsets, d.top, d.bottom,
                       d.supportsBedTopInfills, d.supportsObjectTopInfills,
                       d.supportsObjectBottomInfills, d.supportsBedBottomInfills, d.raftInsets,
                       d.raftThinInfills, d.raftThickInfills, instanceIndex, &layerRegion, debug,
                       &pass.lastTour, &pass.previousRegion, &slice.contours.closedPolygons,
                       slice.multiMaterial, pass.firstPass, &plannerMap, &slice.auxiliaryMap,
                       &slice.forcedWipeTowers, pass.schedule.get(), &pass.toolChangeRequested,
                       &pass.lastToolState, slice, before != nullptr, pass.pendingUnion);

    MultimaterialScheduling* s = pass.schedule.get();
    if (s && s->active) {
        if (!pass.toolChangeRequested && (!s->pending.empty() || !s->laterEntries.empty()))
            SLOG_ERROR(Travel) << "ComputeTravelComputation_ContinuousSlices"
                               << " Major multimaterial scheduling error";
        if (pass.toolChangeRequested)
            s->pending.clear();
    }
    pass.current = slice.travelOrder.currentPosition;
    if (debug) {
        if (!raft)
            debugOrder(slice.travelOrder);
        SLOG_DEBUG(Travel) << " Point (X,Y) = (" << pass.current.X << "," << pass.current.Y << ")";
    }
}

void frameStart(SlicingStatusBar* statusBar)
{
    CommonSlicer::showProgress(statusBar, "Travels", false);
}

void frameEnd(CommonSlicer& job, PerfTimer& timer, SlicingStatusBar* statusBar,
              SlicingProgressBar* progressBar)
{
    job.stepTimings.push_back(timer.stop());
    CommonSlicer::showProgress(statusBar, "Travels", true);
    CommonSlicer::setProgress(progressBar, 10);
}

// The slice that stands for a placeholder in its layer's region: the first real slice
// below it, null when there is none.
const SliceLayer* regionSlice(const SliceTable& table, uint32_t L)
{
    for (uint32_t k = L + 1; k-- > 0;)
        if (table[k] && !table[k]->insertedByMerger)
            return table[k];
    return nullptr;
}

// The union of the regions of layer L's slices. `bands` holds a support band cache per
// table, for the layers of one caller.
ClipperLib::Paths continuousLayerRegion(const std::vector<SliceTable>& tables, uint32_t L,
                                        bool raft, std::vector<SupportBandCache>& bands)
{
    ClipperLib::Clipper c;
    ClipperLib::Paths first; // a slice's region is a union already: alone it is the layer's
    size_t regions = 0;
    bands.resize(std::max(bands.size(), tables.size()));
    for (size_t t = 0; t < tables.size(); ++t) {
        const SliceTable& table = tables[t];
        if (L >= table.size())
            continue;
        const SliceLayer* s = raft ? table[L] : regionSlice(table, L);
        if (!s)
            continue;
        ClipperLib::Paths region = sliceRegion(*s, &bands[t]);
        if (++regions == 1) {
            first = std::move(region);
            continue;
        }
        if (regions == 2)
            c.AddPaths(first, ClipperLib::ptSubject, true);
        c.AddPaths(region, ClipperLib::ptSubject, true);
    }
    if (regions < 2)
        return first;
    ClipperLib::Paths layerRegion;
    c.Execute(ClipperLib::ctUnion, layerRegion, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return layerRegion;
}

// Whether layer L's region is made from its own slices only. A placeholder stands for a
// slice below it, which the planner has visited by then (and may have turned its rings):
// such a layer's region is made when the planner reaches it, as the tool position is.
bool ownRegion(const std::vector<SliceTable>& tables, uint32_t L, bool raft)
{
    if (!raft)
        for (const SliceTable& table : tables)
            if (L < table.size() && table[L] && table[L]->insertedByMerger)
                return false;
    return true;
}

// Layers whose regions may wait for the planner: what is made ahead stays small.
constexpr size_t kRegionsAhead = 64;

// The region of every layer and its union with the region of the layer below (the first
// tour of a layer tests its travels against that union), made on threads of the OpenMP team
// while the planner works through the layers below on the job's thread: they do not depend
// on where the tool is, and a layer's slices are not changed by the planning of the layers
// below it. The team's threads are already started and their heaps grown by the earlier
// steps, where threads of our own would start cold. The makers read only the slices of the
// layers they make, the planner only those it has taken. Each maker takes the next layer; a
// layer's union waits for the layer below's region, and a layer is handed to the planner
// once made: while the union above still reads its region the planner takes a copy.
class RegionPipeline {
public:
    // `below` is the region of the layer under the first, as the planner holds it now;
    // the unions are made for a pass that tests retractions (`unions`). With no `makers`
    // nothing is made ahead: the planner makes every region itself.
    RegionPipeline(const std::vector<SliceTable>& tables, bool raft, size_t layers,
                   const ClipperLib::Paths& below, bool unions, unsigned makerCount)
        : tables(tables), raft(raft), unions(unions), below(below),
          entries(makerCount > 0 ? layers : 0),
          makers(unsigned(std::min<size_t>(makerCount, entries.size())))
    {
    }
    RegionPipeline(const RegionPipeline&) = delete;
    RegionPipeline& operator=(const RegionPipeline&) = delete;

    // Runs `plan` on this thread, the makers on the team's other threads, and returns when
    // all have; what `plan` throws is thrown here once the makers have stopped. With fewer
    // threads than asked for (none when nested) the planner makes what no maker does.
    template <class Plan>
    void run(Plan&& plan)
    {
#ifdef _OPENMP
        if (makers == 0) {
            plan();
            return;
        }
        std::exception_ptr failure;
        LogHold planned; // the planner's lines, sent once the team is done
#pragma omp parallel num_threads(int(makers) + 1)
        {
            if (omp_get_thread_num() == 0) {
                if (omp_get_num_threads() == 1) {
                    std::lock_guard<std::mutex> lock(mutex);
                    failed = true;
                }
                try {
                    const LogHold::Scope held(planned);
                    plan();
                } catch (...) {
                    failure = std::current_exception();
                }
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    stop = true;
                }
                changed.notify_all();
            } else {
                make();
            }
        }
        planned.release();
        if (failure)
            std::rethrow_exception(failure);
#else
        plan();
#endif
    }

    // Moves layer L's region (and its union, when `united`) out, or copies the region while
    // the union above reads it; false when the planner makes it itself (placeholders, layers
    // past the tables, a failed maker).
    bool take(uint32_t L, ClipperLib::Paths& region, ClipperLib::Paths& withBelow, bool& united)
    {
        united = false;
        if (L >= entries.size())
            return false;
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return ready > L || failed; });
        if (ready <= L)
            return false;
        taken = size_t(L) + 1;
        const bool read = size_t(L) + 1 < entries.size() && !entries[L + 1].done;
        lock.unlock();
        changed.notify_all();
        Entry& e = entries[L];
        if (!e.made)
            return false;
        if (read)
            region = e.own;
        else
            region = std::move(e.own);
        united = e.united;
        if (united)
            withBelow = std::move(e.withBelow);
        return true;
    }

private:
    struct Entry {
        ClipperLib::Paths own;
        ClipperLib::Paths withBelow;
        bool made = false;
        bool united = false;
        bool ownDone = false; // `own` and `made` are final (under the mutex)
        bool done = false;    // and the union too
    };

    void make()
    {
        std::vector<SupportBandCache> bands; // this maker's
        try {
            while (true) {
                size_t L = 0;
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    changed.wait(lock, [&] {
                        return stop || failed || next >= entries.size() ||
                               next < taken + kRegionsAhead;
                    });
                    if (stop || failed || next >= entries.size())
                        return;
                    L = next++;
                }
                Entry& e = entries[L];
                const bool own = ownRegion(tables, uint32_t(L), raft);
                if (own) {
                    e.own = continuousLayerRegion(tables, uint32_t(L), raft, bands);
                    e.made = true;
                }
                const ClipperLib::Paths* under = nullptr;
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    e.ownDone = true;
                    if (own && unions && L > 0)
                        changed.wait(lock, [&] { return stop || failed || entries[L - 1].ownDone; });
                    if (stop || failed)
                        return;
                }
                changed.notify_all();
                if (own && unions) {
                    // the layer below is handed over only after this: its region is still ours
                    under = L == 0 ? &below : (entries[L - 1].made ? &entries[L - 1].own : nullptr);
                    if (under && !under->empty()) {
                        e.withBelow = retractionRegion(e.own, *under);
                        e.united = true;
                    }
                }
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    e.done = true;
                    while (ready < entries.size() && entries[ready].done)
                        ++ready;
                }
                changed.notify_all();
            }
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex);
            failed = true; // the planner makes the rest, and meets the failure itself
        }
        changed.notify_all();
    }

    const std::vector<SliceTable>& tables;
    const bool raft;
    const bool unions;
    const ClipperLib::Paths below; // a copy: the planner replaces its own
    std::vector<Entry> entries;
    std::mutex mutex;
    std::condition_variable changed;
    size_t next = 0;  // the next layer a maker takes
    size_t ready = 0; // entries below it are complete and the planner's
    size_t taken = 0; // entries below it were taken by the planner
    bool stop = false;
    bool failed = false;
    const unsigned makers;
};

// How many threads make the regions ahead: none on one thread, nor for work below what
// the other loops of the slices give to their threads; beside the planner and the
// cooling's walk, up to three (more cost the large meshes more than they gain).
unsigned regionMakers(const std::vector<SliceTable>& tables)
{
#ifdef _OPENMP
    const int threads = omp_get_max_threads();
#else
    const int threads = 1;
#endif
    if (threads < 2)
        return 0;
    for (const SliceTable& table : tables)
        if (contourPointsReach(table, kParallelOffsetPointsFrom))
            return unsigned(std::clamp(threads - 2, 1, 3));
    return 0;
}

// The raft or slice layers of the continuous stage.
void planContinuousLayers(TravelPass& pass, std::vector<SliceTable>& tables, bool raft)
{
    size_t layers = 0;
    for (const SliceTable& table : tables)
        layers = std::max(layers, size_t(table.size()));
    // The first pass tests no retractions of the slices' own tours, and what it finds for
    // the towers' tours is not kept: it needs no regions.
    const bool regions = !pass.firstPass;
    RegionPipeline ahead(tables, raft, regions ? layers : 0, pass.previousRegion, regions,
                         regions ? regionMakers(tables) : 0);
    std::vector<SupportBandCache> bands; // the layers the planner makes itself
    ahead.run([&] {
        for (uint32_t L = 0;; ++L) {
            ClipperLib::Paths layerRegion;
            ClipperLib::Paths withBelow;
            bool united = false;
            if (regions && !ahead.take(L, layerRegion, withBelow, united))
                layerRegion = continuousLayerRegion(tables, L, raft, bands);
            // the union stands for the layer's region and the pending one while that is kept
            pass.pendingUnion = united ? &withBelow : nullptr;
            WipeTowerUse plannerMap;
            bool planned = false;
            do {
                if (pass.toolChangeRequested) {
                    pass.toolChangeRequested = false;
                    if (pass.schedule->active)
                        pass.schedule->roundTool.clear();
                }
                if (forEachLayerSlice(tables, L, raft, [&](SliceLayer& s, uint32_t g) {
                        planSlice(pass, s, g, raft, layerRegion, plannerMap, nullptr);
                    }))
                    planned = true;
            } while (pass.toolChangeRequested);
            pass.pendingUnion = nullptr;
            if (!planned)
                return; // the last planned layer's region carries on
            pass.previousRegion = std::move(layerRegion);
            handOver(pass);
        }
    });
}

// One slice of the sequential stages: own region, own planner map.
void planSequentialSlice(TravelPass& pass, SliceLayer& s, uint32_t L, uint32_t g, bool raft,
                         bool band, const char* tag)
{
    prepareSliceTravelOrder(s, L, g,
                            raft ? SliceTravelKind::Raft
                                 : (band ? SliceTravelKind::BandSlice : SliceTravelKind::Slice),
                            &pass.extruderBlocks);
    prepareNewBlocks(pass);
    WipeTowerUse plannerMap;
    // as in the continuous stage, the first pass needs no region
    ClipperLib::Paths layerRegion;
    if (!pass.firstPass)
        layerRegion = sliceRegion(s, &pass.supportBands);
    planSlice(pass, s, g, raft, layerRegion, plannerMap, tag);
    pass.previousRegion = std::move(layerRegion);
    handOver(pass);
}

} // namespace

void ComputeTravelComputation_ContinuousSlices(CommonSlicer& job, SlicingStatusBar* statusBar,
                                               SlicingProgressBar* progressBar,
                                               TravelStartValues start, uint8_t firstPass,
                                               PlannedSliceFeed* feed)
{
    PerfTimer timer("Travel Computations");
    frameStart(statusBar);
    TravelPass pass;
    pass.current = ClipperLib::IntPoint(start.first, start.second);
    pass.firstPass = firstPass != 0;
    pass.feed = feed;
    pass.schedule = std::make_unique<MultimaterialScheduling>();
    buildAllTravelOrderTrees(job, feed ? &pass.extruderBlocks : nullptr);
    prepareNewBlocks(pass);
    countSharedGroups(pass, job);
    planContinuousLayers(pass, job.raftSlices, true);
    planContinuousLayers(pass, job.slices, false);
    if (feed)
        feed->finish();
    frameEnd(job, timer, statusBar, progressBar);
}

void ComputeTravelComputation(CommonSlicer& job, SlicingStatusBar* statusBar,
                              SlicingProgressBar* progressBar, TravelStartValues start,
                              uint8_t firstPass, PlannedSliceFeed* feed)
{
    PerfTimer timer("Travel Computations");
    frameStart(statusBar);
    TravelPass pass;
    pass.current = ClipperLib::IntPoint(start.first, start.second);
    pass.firstPass = firstPass != 0;
    pass.feed = feed;
    countSharedGroups(pass, job);
    const char* tag = "ComputeTravelComputation";
    for (const bool raft : {true, false}) {
        std::vector<SliceTable>& tables = raft ? job.raftSlices : job.slices;
        for (uint32_t g = 0; g < tables.size(); ++g)
            for (uint32_t L = 0; L < tables[g].size(); ++L)
                if (tables[g][L])
                    planSequentialSlice(pass, *tables[g][L], L, g, raft, false, tag);
    }
    if (feed)
        feed->finish();
    frameEnd(job, timer, statusBar, progressBar);
}

void ComputeTravelComputation_PartialSequentialMeshes(CommonSlicer& job,
                                                      SlicingStatusBar* statusBar,
                                                      SlicingProgressBar* progressBar,
                                                      TravelStartValues start,
                                                      uint32_t layerCount, uint8_t firstPass,
                                                      PlannedSliceFeed* feed)
{
    PerfTimer timer("Travel Computations");
    frameStart(statusBar);
    const char* tag = "ComputeTravelComputation_PartialSequentialMeshes";
    if (layerCount == 0) {
        SLOG_ERROR(Travel) << tag << " Broken invariant : layerCount > 0 ";
        return;
    }
    TravelPass pass;
    pass.current = ClipperLib::IntPoint(start.first, start.second);
    pass.firstPass = firstPass != 0;
    pass.feed = feed;
    countSharedGroups(pass, job);
    // the bands the writer prints: cut by the job's clearance height when it has one
    for (const bool raft : {true, false}) {
        std::vector<SliceTable>& tables = raft ? job.raftSlices : job.slices;
        std::vector<std::vector<uint32_t>> bands;
        for (const SliceTable& table : tables)
            bands.push_back(partialSequentialBands(table, job.clearanceHeight, layerCount));
        for (const uint32_t band : occupiedBands(bands))
            for (uint32_t g = 0; g < tables.size(); ++g)
                for (uint32_t L = 0; L < tables[g].size(); ++L)
                    if (tables[g][L] && bands[g][L] == band)
                        planSequentialSlice(pass, *tables[g][L], L, g, raft, true, tag);
    }
    if (feed)
        feed->finish();
    frameEnd(job, timer, statusBar, progressBar);
}
