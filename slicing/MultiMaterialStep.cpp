/*
 * Finds, per mesh instance, the layer range in which each tool is used in each printing phase, and
 * builds wipe-tower geometry for slices whose configuration has towers. RunMultiMaterial walks the
 * slice tables, toolIntervalsOfTree descends a slice's scheduling tree, and widen merges each
 * extruder it finds into a map keyed by tool, phase and mesh.
 */
#include "slicing/MultiMaterialStep.h"

#include <algorithm>
#include <string>

#include "geometry/Log.h"
#include "slicing/CommonSlicer.h"
#include "slicing/MultiMaterialRecord.h"
#include "geometry/PerfTimer.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/travel/TravelOrderConfiguration.h"

namespace {

void widen(ToolIntervalMap& map, const GCodeExtruder* extruder, const std::string& phase,
           const std::string& mesh, uint32_t layer)
{
    if (!extruder)
        return;
    // An interval [3;5] given layer 7 becomes [3;7]: only the ends are kept, so idle layers in
    // between do not show. A new key starts from a default ToolInterval.
    ToolInterval& interval = map[WipeTowerId{extruder->tool, phase, mesh}];
    interval.first = std::min(interval.first, layer);
    interval.last = std::max(interval.last, layer);
}

} // namespace

void toolIntervalsOfTree(const TravelOrderConfiguration* node, ToolIntervalMap& map,
                         uint32_t layer, uint32_t instanceIndex)
{
    if (!node)
        return;
    // Visiting children first does not affect the ranges, since widening gives the same result in
    // any order.
    for (const TravelOrderConfiguration* child : node->children)
        toolIntervalsOfTree(child, map, layer, instanceIndex);
    const std::string mesh = std::to_string(instanceIndex);
    const ExtruderSelection& extruders = node->extruders;
    widen(map, extruders.infillExtruder, node->Name, mesh, layer);
    if (extruders.perimetersExtruder)
        for (const GCodeExtruder* extruder : *extruders.perimetersExtruder)
            widen(map, extruder, node->Name, mesh, layer);
    if (extruders.advancedInfillExtruder)
        for (const GCodeExtruder* extruder : *extruders.advancedInfillExtruder)
            widen(map, extruder, node->Name, mesh, layer);
}

void CommonSlicer::RunMultiMaterial(SlicingStatusBar* statusBar, SlicingProgressBar*)
{
    PerfTimer timer("MultiMaterial");
    showProgress(statusBar, "MultiMaterial", false);
    toolIntervals.clear();

    const SliceTable noSlices;
    const uint32_t instances = getNumberOfMeshInstances();
    for (size_t k = 0; k < instances; ++k) {
        ToolIntervalMap intervals;
        // An instance without a slice table still adds an empty map, so toolIntervals[k] stays
        // that of instance k.
        const SliceTable& table = k < slices.size() ? slices[k] : noSlices;
        for (size_t s = 0; s < table.size(); ++s) {
            SliceLayer* slice = table[s];
            if (!slice || slice->insertedByMerger || !slice->configuration)
                continue;
            const SlicerConfiguration* configuration = slice->configuration;
            // The layer is the slot in the table, so skipped slots still count.
            const auto layer = static_cast<uint32_t>(s);
            const auto instance = static_cast<uint32_t>(k);
            // The same walk feeds two maps: one gathers the whole instance, the slice's own takes
            // this layer.
            toolIntervalsOfTree(configuration->schedulingRoot.get(), intervals, layer, instance);
            toolIntervalsOfTree(configuration->schedulingRoot.get(), slice->toolIntervalMap, layer,
                                instance);
            if (configuration->wipeTowers) {
                // The slice owns its record, so an earlier one is freed first. Starting from a new
                // record matters because computeInsets appends its rings to what is there.
                delete slice->multiMaterial;
                slice->multiMaterial = new MultiMaterialRecord();
                slice->multiMaterial->towers = configuration->wipeTowers->towers;
                slice->multiMaterial->computeFootprints();
                slice->multiMaterial->computeInsets();
                slice->multiMaterial->computeInfill();
            }
        }
        toolIntervals.push_back(intervals);
    }

    stepTimings.push_back(timer.stop());
    showProgress(statusBar, "MultiMaterial", true);

    // The step time is already taken, so this listing does not count in it.
    if (logging::enabled(LogLevel::Debug, LogCategory::Slicing)) {
        for (size_t i = 0; i < toolIntervals.size(); ++i) {
            SLOG_DEBUG(Slicing) << "RunMultiMaterial" << " : mesh instance @ " << i;
            for (const auto& [key, interval] : toolIntervals[i])
                SLOG_DEBUG(Slicing) << "      Tool : " << key.tool
                                    << " Printing Phase : " << key.printingPhase << " layerIdx = ["
                                    << interval.first << ";" << interval.last << "]";
        }
    }
}
