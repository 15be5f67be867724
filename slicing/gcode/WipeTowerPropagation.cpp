/*
 * Works out which wipe towers a layer must carry although nothing on that layer prints with their
 * tool. First the travel order of every slice is walked to find, per instance, the first and last
 * layer of each tool; then sets of used and recorded tools are built per layer; finally each slice
 * takes a turn and the towers still needed are written to `forcedWipeTowers`. The travel orders
 * must therefore be complete before PropagateWipeTowersAccrossLayers runs. That function rebuilds
 * the lists and changes nothing else in the slices.
 */
#include "slicing/gcode/WipeTowerPropagation.h"

#include <algorithm>
#include <set>

#include "geometry/Log.h"
#include "slicing/CommonSlicer.h"
#include "slicing/JobSteps.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/travel/TravelOrder.h"
#include "slicing/travel/ExtruderSelection.h"
#include "slicing/travel/TravelOrderPath.h"

namespace {

// Stretches the tool's interval to include the layer. A new one becomes [7, 7] at layer 7 and [3,
// 7] after a later call with layer 3; layers between the ends count as covered even when the tool
// pauses there. A null extruder leaves the map alone.
void widen(ToolIntervals& intervals, const GCodeExtruder* extruder, uint32_t layer)
{
    if (!extruder)
        return;
    ToolInterval& interval = intervals[extruder->tool];
    interval.first = std::min(interval.first, layer);
    interval.last = std::max(interval.last, layer);
}

const char* const kTag = "PropagateWipeTowersAccrossLayers";

// Slices that pass this test feed the per-layer sets and can take forced towers; a null slice, one
// inserted by the merger or one without insets does neither.
bool printable(const SliceLayer* s)
{
    return s && !s->insertedByMerger && !s->islands.insets.empty();
}

// What the turns need of the slices at one layer, computed once.
struct LayerTools {
    // Lowest instance index with a printable slice at this layer, -1 when there is none.
    long firstPrintable = -1;
    std::set<std::string> used;     // by printable slices
    std::set<std::string> recorded; // on printable slices
    // Records of the flattened list that end at or above the layer and whose tool no
    // printable slice recorded: what every turn's filter keeps before it drops the
    // turn's own intervals. Indices into that list, in its order.
    std::vector<uint32_t> unrecorded;
};

} // namespace

// Collects the tools of one item and, by recursion, of its whole subtree. Only paths that hold
// something count: an extruder assigned to an empty path set does not widen an interval. The map
// is added to, not cleared, so calls for several layers build up one interval per tool.
void updatePrintedToolIntervals(const TravelOrderItem& item, ToolIntervals& intervals,
                                uint32_t layer)
{
    const TravelOrderNode& node = item.node;
    const ExtruderSelection& own = node.extruders;
    // A fixed infill extruder takes precedence; the list of extruders taken in turn by layer is
    // asked only without one.
    if (node.infillPath && !node.infillPath->empty())
        widen(intervals,
              own.infillExtruder ? own.infillExtruder
                                 : extruderCyclic(own.advancedInfillExtruder, layer, nullptr,
                                                  "updateToolIntervals"),
              layer);
    if (node.insetPaths && own.perimetersExtruder)
        for (size_t k = 0; k < node.insetPaths->size(); ++k)
            if (!(*node.insetPaths)[k].paths.empty())
                widen(intervals,
                      extruderAt(own.perimetersExtruder, k, own.infillExtruder,
                                 "updateToolIntervals"),
                      layer);
    // Only the front row of the island extruders is read, and it serves every island group.
    if (node.islandExtruders && !node.islandExtruders->empty()) {
        const std::vector<ExtruderSelection>& row = node.islandExtruders->front();
        // Entry j of a group belongs to entry j of the row. The lengths may differ, so the loop
        // stops at the shorter one.
        for (const auto& island : node.islandGroups)
            for (size_t j = 0; j < island.size() && j < row.size(); ++j) {
                const ExtruderSelection& s = row[j];
                for (size_t k = 0; k < island[j].size(); ++k) {
                    if (island[j][k].paths.empty())
                        continue;
                    // One filled path set can widen two tools, that of the infill and that of
                    // perimeter k, since the two tests are independent.
                    if (s.infillExtruder)
                        widen(intervals, s.infillExtruder, layer);
                    else if (s.advancedInfillExtruder && !s.advancedInfillExtruder->empty())
                        widen(intervals,
                              extruderCyclic(s.advancedInfillExtruder, layer, nullptr,
                                             "updateToolIntervals"),
                              layer);
                    if (s.perimetersExtruder)
                        widen(intervals,
                              extruderAt(s.perimetersExtruder, k, nullptr, "updateToolIntervals"),
                              layer);
                }
            }
    }
    for (const TravelOrderItem* child : item.children)
        updatePrintedToolIntervals(*child, intervals, layer);
}

// Gives `out` one map per mesh instance, counted across the meshes: meshes with 2 and 1 instances
// make 3 maps. Map g belongs to slice table g, so the tables must follow the same order. An
// instance without a table keeps an empty map.
void computeMaxWipeTowerForEachMesh(const CommonSlicer& job, std::vector<ToolIntervals>& out)
{
    size_t count = 0;
    for (const SlicerProjectMesh* mesh : job.meshes)
        count += mesh ? mesh->instances.size() : 0;
    out.assign(count, ToolIntervals());
    for (size_t g = 0; g < count && g < job.slices.size(); ++g)
        for (size_t k = 0; k < job.slices[g].size(); ++k)
            if (SliceLayer* s = job.slices[g][k])
                updatePrintedToolIntervals(s->travelOrder, out[g], static_cast<uint32_t>(k));
    if (!logging::enabled(LogLevel::Debug, LogCategory::GCode))
        return;
    for (size_t g = 0; g < count; ++g)
        for (const auto& entry : out[g])
            SLOG_DEBUG(GCode) << "computeMaxWipeTowerForEachMesh" << " Mesh [ " << g
                              << " ], tool = " << entry.first << " low = " << entry.second.first
                              << " it->second.high = " << entry.second.last;
}

// Makes one record per instance and tool, so a tool used by several instances appears several
// times, each time with that instance's interval.
void flattenToolIntervals(const std::vector<ToolIntervals>& perInstance,
                          std::vector<ToolIntervalRecord>& out)
{
    out.clear();
    for (const ToolIntervals& map : perInstance)
        for (const auto& entry : map)
            out.push_back({entry.first, entry.second});
}

// Looks only at the end of an interval: a tool that starts above the layer is kept too.
// PropagateWipeTowersAccrossLayers makes the same comparison itself when it fills `unrecorded`.
void filterToolIntervals(const std::vector<ToolIntervalRecord>& in, uint32_t layer,
                         std::vector<ToolIntervalRecord>& out)
{
    out.clear();
    for (const ToolIntervalRecord& r : in)
        if (r.interval.last >= layer)
            out.push_back(r);
}

// A tool enters the list once and the first entry wins, so several turns can place the same tool
// into one slice without doubling its tower.
void addForcedWipeTower(const ForcedWipeTower& entry, std::vector<ForcedWipeTower>& list)
{
    for (const ForcedWipeTower& e : list)
        if (e.tool == entry.tool)
            return;
    list.push_back(entry);
}

// Keeps the tower of a tool going from layer 0 to the tool's last layer. If a single instance
// prints with A on layers 0 to 9 and with B on 8 and 9 only, B's tower is forced on layers 0 to 7
// as long as no slice there has B recorded; from layer 10 on neither tool asks for one.
void PropagateWipeTowersAccrossLayers(CommonSlicer& job)
{
    std::vector<ToolIntervals> perInstance;
    computeMaxWipeTowerForEachMesh(job, perInstance);
    std::vector<ToolIntervalRecord> all;
    flattenToolIntervals(perInstance, all);

    // The smaller of the two counts, because `perInstance` and the slice tables are both indexed
    // by instance below.
    const size_t instances = std::min(perInstance.size(), job.slices.size());
    size_t layers = 0;
    for (size_t g = 0; g < instances; ++g)
        layers = std::max(layers, job.slices[g].size());
    // Own tool maps per slice and per-layer sets, built once: the turns read them only.
    std::vector<std::vector<ToolIntervals>> own(instances);
    std::vector<LayerTools> perLayer(layers);
    for (size_t g = 0; g < instances; ++g) {
        // Sized before the null test, so a missing slice has an empty map and the indices stay
        // those of the table.
        own[g].resize(job.slices[g].size());
        for (size_t k = 0; k < job.slices[g].size(); ++k) {
            SliceLayer* s = job.slices[g][k];
            if (!s)
                continue;
            // Runs before the printable test because the turn of an unprintable slice also looks
            // up its own tools; those tools just stay out of `used`.
            updatePrintedToolIntervals(s->travelOrder, own[g][k], static_cast<uint32_t>(k));
            if (!printable(s))
                continue;
            LayerTools& lt = perLayer[k];
            // Instances come in rising order, so the first one to get here is the lowest.
            if (lt.firstPrintable < 0)
                lt.firstPrintable = static_cast<long>(g);
            for (const auto& e : own[g][k])
                lt.used.insert(e.first);
            for (const std::string& t : collectNodeLabels(s->travelOrder))
                lt.recorded.insert(t);
        }
    }

    // Removing the turn's own intervals and the recorded tools commutes, so the filter of
    // each layer is built once: every turn then costs its own tools plus what survives.
    std::vector<ToolIntervalRecord> filtered;
    for (size_t k = 0; k < layers; ++k) {
        for (uint32_t i = 0; i < all.size(); ++i)
            if (all[i].interval.last >= k && !perLayer[k].recorded.count(all[i].tool))
                perLayer[k].unrecorded.push_back(i);
    }

    for (size_t g = 0; g < instances; ++g) {
        for (size_t k = 0; k < job.slices[g].size(); ++k) {
            SliceLayer* s = job.slices[g][k];
            if (!s)
                continue;
            s->forcedWipeTowers.clear();
            const uint32_t layer = static_cast<uint32_t>(k);
            const LayerTools& lt = perLayer[k];
            // The index is valid for layer k: it was set from a table that has a slice there.
            SliceLayer* first = lt.firstPrintable >= 0 ? job.slices[lt.firstPrintable][k] : nullptr;
            // A slice that cannot carry towers passes its tools on to the first printable slice of
            // the layer. With none at all, `place` logs an error and adds nothing.
            SliceLayer* target = printable(s) ? s : first;
            auto place = [&](const std::string& tool, SliceLayer* into) {
                if (into)
                    addForcedWipeTower({tool, nullptr}, into->forcedWipeTowers);
                else
                    SLOG_ERROR(GCode) << kTag << " Error ...";
            };
            std::string chosen;
            bool chosenSet = false;
            for (const auto& entry : perInstance[g]) {
                const std::string& t = entry.first;
                const ToolInterval iv = entry.second;
                // The slice's own map was widened with this layer alone, so an entry found reads
                // [layer, layer]: the slice itself prints with the tool and needs no forced tower.
                auto mine = own[g][k].find(t);
                if (mine != own[g][k].end() && mine->second.first == layer &&
                    mine->second.last == layer)
                    continue;
                // Only the end is tested. A tool with the interval [5, 9] passes on layers 0 to 4
                // as well, which gives its tower the layers below its first use; from layer 10 on
                // it is dropped.
                if (layer > iv.last)
                    continue;
                // Another instance's printable slice uses the tool on this layer.
                if (lt.used.count(t))
                    continue;
                // A recorded tool that no printable slice uses is held back until the other towers
                // are placed. When several qualify, the last in map order stays in `chosen`.
                if (lt.recorded.count(t)) {
                    chosen = t;
                    chosenSet = true;
                    continue;
                }
                place(t, target);
                SLOG_DEBUG(GCode) << kTag << " Add forcedWipeTower Mesh Index = "
                                  << static_cast<long>(g) << " Layer Index = " << layer
                                  << " for WipeTowerId = " << t;
            }
            // the turn's own intervals leave the filter (other instances' records with
            // the same tool and interval included)
            filtered.clear();
            for (uint32_t i : lt.unrecorded) {
                const ToolIntervalRecord& r = all[i];
                auto mine = perInstance[g].find(r.tool);
                // An equal tool and interval is enough to drop a record. If this instance has a
                // tool on [0, 9], another instance's [0, 9] goes as well, while its [0, 12] stays.
                if (mine != perInstance[g].end() && mine->second.first == r.interval.first &&
                    mine->second.last == r.interval.last)
                    continue;
                filtered.push_back(r);
            }
            if (logging::enabled(LogLevel::Debug, LogCategory::GCode))
                for (size_t i = 0; i < filtered.size(); ++i)
                    SLOG_DEBUG(GCode) << kTag << " FilteredToolIntervals[" << i
                                      << "] = " << filtered[i].tool;
            // This instance's own records always match the test above, so what is left comes from
            // other instances. It goes to the first printable slice of the layer rather than to
            // the slice of this turn.
            for (const ToolIntervalRecord& r : filtered) {
                if (chosenSet && r.tool == chosen)
                    continue;
                place(r.tool, first);
                SLOG_DEBUG(GCode) << kTag
                                  << " Add FilteredToolIntervals forcedWipeTower Mesh Index = "
                                  << static_cast<long>(g) << " Layer Index = " << layer
                                  << " for WipeTowerId = " << r.tool;
            }
            // Comes after the other placements, so the tool goes to the end of the target's list
            // unless it is already there.
            if (chosenSet) {
                place(chosen, target);
                SLOG_DEBUG(GCode) << kTag << " Add LAST  forcedWipeTower Mesh Index = "
                                  << static_cast<long>(g) << " Layer Index = " << layer
                                  << " for WipeTowerId = " << chosen;
            }
        }
    }

    // From here on the finished lists are only logged; the early return spares the walk when debug
    // output is off.
    if (!logging::enabled(LogLevel::Debug, LogCategory::GCode))
        return;
    for (size_t g = 0; g < instances; ++g)
        for (size_t k = 0; k < job.slices[g].size(); ++k)
            if (const SliceLayer* s = job.slices[g][k])
                for (size_t j = 0; j < s->forcedWipeTowers.size(); ++j)
                    SLOG_DEBUG(GCode) << kTag << "Mesh[" << static_cast<long>(g) << "]Layer[" << k
                                      << "]ForcedWipeTower[" << j << "]" << " Tool = "
                                      << s->forcedWipeTowers[j].tool;
}
