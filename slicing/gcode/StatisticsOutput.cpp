#include "slicing/gcode/StatisticsOutput.h"

#include "slicing/SliceLayer.h"
#include "slicing/SlicingStatsForm.h"

void GCodeStatsGUI(CommonSlicer& job, SlicingStatsForm& form, const LayerPrintTimes& naive,
                   const LayerPrintTimes& planner)
{
    double naiveSeconds = 0.0;
    for (const auto& layer : naive)
        naiveSeconds += layer.second;
    double plannerSeconds = 0.0;
    for (const auto& layer : planner)
        plannerSeconds += layer.second;
    form.setTotals(naiveSeconds, plannerSeconds, job.statistics.writeVolume,
                   job.statistics.writeWeight, job.statistics.writeCost);
}

void fillExtrusionCharts(CommonSlicer&, SlicingStatsForm& form, const LayerPrintTimes& naive,
                         const LayerPrintTimes& planner)
{
    form.setLayerTimes(naive, planner);
}

void fillSliceStatsTable(CommonSlicer& job, SlicingStatsForm& form)
{
    for (size_t k = 0; k < job.slices.size(); ++k)
        for (size_t s = 0; s < job.slices[k].size(); ++s) {
            const SliceLayer* slice = job.slices[k][s];
            form.addSliceRow(static_cast<uint32_t>(k), static_cast<uint32_t>(s),
                             slice->accZHeight, slice->GCodes.naiveTimeEstimator.totalTime());
        }
}
