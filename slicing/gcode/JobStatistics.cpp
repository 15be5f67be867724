/*
 * Sums what a sliced job prints: time totals and extruder distances per print phase for the whole
 * job, then per tool the volume, filament length and settings, for the job or for one instance.
 * Everything is read from the GCodes record of each slice. The accumulation also writes there: it
 * stores the planner's time in the slice's marlinTimeEstimator. The print time per instance is
 * read from that same record, so the planned time has to be stored before the instances are
 * collected.
 */
#include "slicing/gcode/JobStatistics.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "slicing/CommonSlicer.h"
#include "slicing/SliceLayer.h"
#include "slicing/gcode/GCodeExtruder.h"

namespace {

// Adds distances and the retraction sum only. The total keeps its own tool, temperature and
// speeds, so it can't serve as a source of settings.
void addStatistics(GCodeExtruder& total, const GCodeExtruder& record)
{
    total.writeXYDistance += record.writeXYDistance;
    total.moveXYDistance += record.moveXYDistance;
    total.moveZDistance += record.moveZDistance;
    total.extrusionDistance += record.extrusionDistance;
    total.retraction.totalRetraction += record.retraction.totalRetraction;
    total.avoidCrossingPerimetersXYDistance += record.avoidCrossingPerimetersXYDistance;
}

} // namespace

JobStatisticsTotals::~JobStatisticsTotals()
{
    // Deleting a null pointer does nothing, so positions that never received a record need no
    // check.
    for (auto& entry : infill)
        delete entry.second;
    for (auto& entry : perimeter)
        for (GCodeExtruder* record : entry.second)
            delete record;
}

void accumulateJobStatistics(CommonSlicer& job, JobStatisticsTotals& totals)
{
    // the raft prints too: kept apart from the slices' totals that the statistics show
    job.raftPlannedSeconds = 0.0;
    for (SliceTable& table : job.raftSlices)
        for (SliceLayer* slice : table)
            if (slice)
                job.raftPlannedSeconds += slice->GCodes.marlinTimeEstimator.planner.calculate();
    for (SliceTable& table : job.slices)
        for (SliceLayer* slice : table) {
            SliceGCodes& codes = slice->GCodes;
            // The job's two time totals are added to, not cleared, unlike raftPlannedSeconds
            // above. A second run on the same job counts every slice again unless they are reset
            // in between.
            job.statistics.add(codes.naiveTimeEstimator);
            // calculate() is not a plain read: it reworks the blocks, or hands out the next total
            // prepared by calculateAhead(). It is therefore called once per slice here and the
            // result is kept.
            const double planned = codes.marlinTimeEstimator.planner.calculate();
            // The planned time covers travel and extrusion together, so it goes whole into
            // writeTime, and moveTime must be 0 or totalTime() would count travel twice. With 40 s
            // planned, 2 s of lifts and 3 s of retractions the slice totals 45 s.
            codes.marlinTimeEstimator.moveTime = 0.0;
            codes.marlinTimeEstimator.writeTime = planned;
            job.timePlanner.add(codes.marlinTimeEstimator);

            // A copy of the map, so that the added "Z Move" key does not end up in the slice's own
            // map. The records themselves are not copied.
            std::map<std::string, const GCodeExtruder*> infill(codes.infillExtruders.begin(),
                                                               codes.infillExtruders.end());
            infill["Z Move"] = &codes.extruder;
            for (const auto& entry : infill) {
                if (!entry.second)
                    continue;
                // A reference into the map: a new key starts as null, and the assignment below
                // stores the new record in the totals.
                GCodeExtruder*& total = totals.infill[entry.first];
                if (!total)
                    total = new GCodeExtruder();
                addStatistics(*total, *entry.second);
            }

            for (const auto& entry : codes.perimeterExtruders) {
                std::vector<GCodeExtruder*>& list = totals.perimeter[entry.first];
                // The list only grows. After a slice with two positions, one with three extends it
                // by a null, which gets its record below.
                if (list.size() < entry.second.size())
                    list.resize(entry.second.size(), nullptr);
                for (size_t i = 0; i < entry.second.size(); ++i) {
                    if (!entry.second[i])
                        continue;
                    if (!list[i])
                        list[i] = new GCodeExtruder();
                    addStatistics(*list[i], *entry.second[i]);
                }
            }
        }
}

namespace {

const size_t kEveryInstance = static_cast<size_t>(-1);

// The tools of the slices of `instance`, or of every instance.
ToolUseMap collectToolUseOf(const CommonSlicer& job, size_t instance)
{
    ToolUseMap tools;
    // layer by layer over the instances: the first slice that prints with a tool gives
    // its starting temperature
    for (const std::vector<SliceTable>* tables : {&job.raftSlices, &job.slices}) {
        // Instances may differ in height: the tallest sets the loop, and shorter ones drop out by
        // the size test below.
        size_t layers = 0;
        for (const SliceTable& t : *tables)
            layers = std::max(layers, t.size());
        for (size_t L = 0; L < layers; ++L)
            for (size_t k = 0; k < tables->size(); ++k) {
                const SliceTable& t = (*tables)[k];
                // The same k selects the instance in the raft tables and in the slice tables, so
                // both must list the instances in the same order.
                if ((instance != kEveryInstance && k != instance) || L >= t.size() || !t[L])
                    continue;
                const SliceGCodes& codes = t[L]->GCodes;
                // a record listed under several phases counts once
                std::set<const GCodeExtruder*> records;
                for (const auto& entry : codes.infillExtruders)
                    records.insert(entry.second);
                for (const auto& entry : codes.perimeterExtruders)
                    records.insert(entry.second.begin(), entry.second.end());
                for (const GCodeExtruder* e : records) {
                    // A tool that only travels is left out. The negated comparison also rejects a
                    // NaN distance.
                    if (!e || !(e->extrusionDistance > 0.0))
                        continue;
                    // Must be asked before the next line, because operator[] inserts the tool.
                    const bool known = tools.count(e->tool) > 0;
                    ToolUse& use = tools[e->tool];
                    if (!known) {
                        // as its first heat-and-wait writes it: a first layer's own temperature
                        use.temperature = codes.firstLayerExtruderTemperature > 0.0
                                              ? codes.firstLayerExtruderTemperature
                                              : e->temperature;
                        use.nozzleDiameter = e->nozzleSize;
                        use.filamentDiameter = e->filamentDiameter;
                        use.volumetric = e->useFirmwareRetraction;
                    }
                    const double area = e->filamentArea > 0.0
                                            ? e->filamentArea
                                            : M_PI * e->filamentDiameter * e->filamentDiameter / 4.0;
                    // volumetric E books cubic millimetres, the other filament length
                    const double volume = e->useFirmwareRetraction ? e->extrusionDistance
                                                                   : e->extrusionDistance * area;
                    use.volumeMm3 += volume;
                    // For 1.75 mm filament the area is about 2.405 mm², so 100 mm of filament
                    // books 240.5 mm³. A volumetric record of 240.5 mm³ gives the same 100 mm.
                    use.filamentMm += volume / area;
                }
            }
    }
    return tools;
}

} // namespace

ToolUseMap collectToolUse(const CommonSlicer& job)
{
    return collectToolUseOf(job, kEveryInstance);
}

std::vector<InstanceUse> collectInstanceUse(const CommonSlicer& job)
{
    std::vector<InstanceUse> uses(job.slices.size());
    for (size_t k = 0; k < uses.size(); ++k) {
        // The tools include those of the instance's raft, while the seconds below are summed over
        // its slices alone.
        uses[k].tools = collectToolUseOf(job, k);
        // summed as the job total is, so that the instances add up to it
        NaiveTimeEstimator total;
        for (const SliceLayer* slice : job.slices[k])
            if (slice)
                total.add(slice->GCodes.marlinTimeEstimator);
        uses[k].printSeconds = total.totalTime();
    }
    return uses;
}
