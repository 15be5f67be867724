#include "slicing/gcode/JobStatistics.h"

#include "slicing/CommonSlicer.h"
#include "slicing/SliceLayer.h"
#include "slicing/gcode/GCodeExtruder.h"

namespace {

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
    for (auto& entry : infill)
        delete entry.second;
    for (auto& entry : perimeter)
        for (GCodeExtruder* record : entry.second)
            delete record;
}

void accumulateJobStatistics(CommonSlicer& job, JobStatisticsTotals& totals)
{
    for (SliceTable& table : job.slices)
        for (SliceLayer* slice : table) {
            SliceGCodes& codes = slice->GCodes;
            job.statistics.add(codes.naiveTimeEstimator);
            const double planned = codes.marlinTimeEstimator.planner.calculate();
            codes.marlinTimeEstimator.moveTime = 0.0;
            codes.marlinTimeEstimator.writeTime = planned;
            job.timePlanner.add(codes.marlinTimeEstimator);

            std::map<std::string, const GCodeExtruder*> infill(codes.infillExtruders.begin(),
                                                               codes.infillExtruders.end());
            infill["Z Move"] = &codes.extruder;
            for (const auto& entry : infill) {
                if (!entry.second)
                    continue;
                GCodeExtruder*& total = totals.infill[entry.first];
                if (!total)
                    total = new GCodeExtruder();
                addStatistics(*total, *entry.second);
            }

            for (const auto& entry : codes.perimeterExtruders) {
                std::vector<GCodeExtruder*>& list = totals.perimeter[entry.first];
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
