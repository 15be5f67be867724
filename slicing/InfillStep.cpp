// The infill step of the job: every slice gets its infill record, its own pattern clones,
// its regions and the paths of its patterns.
#include "slicing/AdvancedInfillConfiguration.h"
#include "slicing/CommonSlicer.h"
#include "geometry/Log.h"
#include "geometry/ParallelThresholds.h"
#include "geometry/PerfTimer.h"
#include "slicing/SliceInfillData.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/infill/InfillBase2D.h"
#include "slicing/infill/InfillKind.h"
#include "slicing/infill/InfillRegions.h"

#include <memory>
#include <vector>

namespace {

// The slice's own copy of one feature's pattern. An advanced list with entries gives entry
// s mod its length; an empty list falls back to the feature's own pattern, as if there were
// no advanced list at all (and then the layer rotation applies).
std::unique_ptr<InfillBase2D> slicePattern(const AdvancedInfillConfiguration* advanced,
                                           const InfillBase2D* own, uint32_t sliceIndex,
                                           bool& fromAdvanced)
{
    fromAdvanced = advanced && !advanced->infills.empty();
    if (fromAdvanced) {
        const InfillBase2D* entry = advanced->infills[sliceIndex % advanced->infills.size()].get();
        return entry ? entry->clone() : nullptr;
    }
    return own ? own->clone() : nullptr;
}

// Line-like patterns turn by 90 degrees from one slice to the next.
void turnForLayer(InfillBase2D* pattern, bool fromAdvanced, uint32_t configuredKind,
                  uint32_t sliceIndex)
{
    if (!pattern || fromAdvanced)
        return;
    const InfillKind kind = static_cast<InfillKind>(configuredKind);
    if (kind == InfillKindParallelLine || kind == InfillKindZigZag || kind == InfillKindRoundZigZag)
        pattern->setAngle(pattern->getRotation() + 90.0 * sliceIndex);
}

void computeSliceInfill(SliceLayer& slice, const SlicerProjectInstance* instance,
                        uint32_t instanceIndex, uint32_t s,
                        const std::vector<SliceTable>& slices)
{
    slice.releaseInfillData();
    SliceInfillData* record = new SliceInfillData;
    slice.infillData = record;
    if (!slice.configuration)
        return; // no layer range: nothing to fill with

    const SlicerConfiguration& cfg = *slice.configuration;
    bool advancedInfill = false;
    bool advancedTopBottom = false;
    bool advancedTop = false;
    bool advancedBottom = false;
    // the record owns its clones and frees them
    record->infillPattern =
        slicePattern(cfg.advancedInfill.get(), cfg.infill.get(), s, advancedInfill).release();
    record->topBottomPattern =
        slicePattern(cfg.advancedTopBottomInfill.get(), cfg.topBottomInfill.get(), s, advancedTopBottom)
            .release();
    record->topPattern =
        slicePattern(cfg.advancedTopInfill.get(), cfg.topInfill.get(), s, advancedTop).release();
    record->bottomPattern =
        slicePattern(cfg.advancedBottomInfill.get(), cfg.bottomInfill.get(), s, advancedBottom).release();
    record->downCount = cfg.downCount;
    record->upCount = cfg.upCount;
    record->debug = cfg.skinDebug;
    record->vaseMode = cfg.vaseMode;

    if (record->vaseMode && !(s < record->downCount && s < record->upCount))
        return;

    turnForLayer(record->infillPattern, advancedInfill, cfg.infillKind, s);
    turnForLayer(record->topBottomPattern, advancedTopBottom, cfg.topBottomInfillKind, s);
    turnForLayer(record->topPattern, advancedTop, cfg.topInfillKind, s);
    turnForLayer(record->bottomPattern, advancedBottom, cfg.bottomInfillKind, s);

    computeInfillRegions(*record, slice.islands, instanceIndex, s, slices);
    const bool pictures = record->debug && s != 0;
    if (pictures)
        writeInfillSVG(*record, "output/PolygonInfills", instanceIndex, s,
                       slice.contours.closedPolygons);

    generateInfillPaths(*record, instance);
    if (pictures)
        writeInfillSVG(*record, "output/PolygonInfill", instanceIndex, s,
                       record->infillPaths.paths);
    generateTopBottomPaths(*record, instance);
    if (pictures)
        writeInfillSVG(*record, "output/PolygonTopBottom", instanceIndex, s,
                       record->topBottomPaths.paths);
    generateTopPaths(*record, instance);
    if (pictures)
        writeInfillSVG(*record, "output/PolygonTop", instanceIndex, s, record->topPaths.paths);
    generateBottomPaths(*record, instance);
    if (pictures)
        writeInfillSVG(*record, "output/PolygonBottom", instanceIndex, s,
                       record->bottomPaths.paths);
    // two-point lines and skin segments in one block per record: a path each costs twice that
    for (TravelOrderPath* set : {&record->infillPaths, &record->topBottomPaths, &record->topPaths,
                                 &record->bottomPaths})
        set->keepSegmentsFlat();
}

// The slices whose skin counts reach past the table's ends (bottom and top skins) cost about
// three times the others: handed out first, so that none of them is left for the end of the
// loop. Each slice's result does not depend on the order.
std::vector<int> skinEndsFirst(const SliceTable& table)
{
    const int64_t count = static_cast<int64_t>(table.size());
    const auto atEnd = [&](int64_t s) {
        const SliceLayer* slice = table[s];
        if (!slice || !slice->configuration)
            return false;
        const SlicerConfiguration& cfg = *slice->configuration;
        return s < int64_t(cfg.downCount) || s + int64_t(cfg.upCount) >= count;
    };
    std::vector<int> order;
    order.reserve(table.size());
    for (int64_t s = 0; s < count; ++s)
        if (atEnd(s))
            order.push_back(static_cast<int>(s));
    for (int64_t s = 0; s < count; ++s)
        if (!atEnd(s))
            order.push_back(static_cast<int>(s));
    return order;
}

} // namespace

void CommonSlicer::runInfills(SlicingStatusBar* statusBar, SlicingProgressBar* progressBar)
{
    showProgress(statusBar, "Infills", false);
    computeAllInfills();
    showProgress(statusBar, "Infills", true);
    setProgress(progressBar, 5);
}

void CommonSlicer::computeAllInfills()
{
    PerfTimer timer("Infills");
    uint32_t flat = 0;
    for (SlicerProjectMesh* mesh : meshes)
        for (size_t i = 0; i < mesh->instances.size(); ++i, ++flat) {
            if (flat >= slices.size())
                continue;
            const SlicerProjectInstance* instance = mesh->instances[i];
            SliceTable& table = slices[flat];
            const int count = static_cast<int>(table.size());
            const std::vector<int> order = skinEndsFirst(table);
            std::vector<LogHold> lines(table.size());  // the patterns', per slice
            // Each slice writes only its own record; neighbours' rings are only read. Skins
            // and wide slices cost far more than the rest, hence dynamic. Below
            // kParallelFillPointsFrom contour points and kParallelSlicesFrom slices the fork
            // costs more than the work.
#pragma omp parallel for schedule(dynamic, 1) \
    if (count >= kParallelSlicesFrom || contourPointsReach(table, kParallelFillPointsFrom))
            for (int k = 0; k < count; ++k) {
                const int s = order[k];
                const LogHold::Scope held(lines[size_t(s)]);
                if (table[s])
                    computeSliceInfill(*table[s], instance, flat, static_cast<uint32_t>(s),
                                       slices);
            }
            releaseAll(lines);  // in slice order
        }
    stepTimings.push_back(timer.stop());
}

void CommonSlicer::releaseInfillRegions()
{
    for (SliceTable& table : slices)
        for (SliceLayer* slice : table)
            if (slice && slice->infillData)
                slice->infillData->releaseRegions();
}
