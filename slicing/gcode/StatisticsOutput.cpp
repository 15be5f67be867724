/*
 * Turns the numbers gathered during G-code output into finished table texts. buildSliceStatEntries
 * walks the slices of the job, reads each slice's time estimator and extruder maps, and stores one
 * entry per slice in the job. The entries hold strings only and keep no pointer to an extruder, so
 * they are a snapshot: later changes of the statistics show only after another call.
 */
#include "slicing/gcode/StatisticsOutput.h"

#include <QString>

#include "slicing/CommonSlicer.h"
#include "slicing/gcode/NaiveTimeEstimator.h"
#include "slicing/SliceLayer.h"
#include "slicing/gcode/GCodeExtruder.h"

std::string statNumber(double value) { return QString::number(value, 'g', 6).toStdString(); }

void ExtruderStatRows::fill(const std::string& rowName, const GCodeExtruder& extruder,
                            bool perimeterLabels)
{
    // Labels and values are parallel arrays: entry k of one belongs to entry k of the other, so a
    // reordering must touch both. The row name follows the colon without a space, as in "Total
    // Extrusion:A" for a row named "A".
    name = rowName;
    const char* const labels[6] = {
        "Total XY Distance:", "Total XY Move Distance:", "Total Z Distance:", "Total Extrusion:",
        "Total Retraction:",
        perimeterLabels ? "Total XY  Avoid Crossing Perimeters Distance Distance:"
                        : "Total XY Avoid Crossing Perimeters Distance:"};
    const double values[6] = {extruder.writeXYDistance,   extruder.moveXYDistance,
                              extruder.moveZDistance,     extruder.extrusionDistance,
                              extruder.retraction.totalRetraction,
                              extruder.avoidCrossingPerimetersXYDistance};
    for (int k = 0; k < 6; ++k)
        rows[k] = {std::string(labels[k]) + rowName, "mm", statNumber(values[k])};
}

void SliceStatEntry::fillTimeRows(const NaiveTimeEstimator& e)
{
    timeRows[0] = {"Total Time", "Days/Hours/Minutes/Seconds",
                   NaiveTimeEstimator::totalTimeString(e)};
    timeRows[1] = {"Write Time", "second", statNumber(e.writeTime)};
    timeRows[2] = {"Move Time", "second", statNumber(e.moveTime)};
    timeRows[3] = {"Write Volume", "mm3", statNumber(e.writeVolume)};
    timeRows[4] = {"Write Cost", "Money", statNumber(e.writeCost)};
    timeRows[5] = {"Write Weight", "gr", statNumber(e.writeWeight)};
}

void buildSliceStatEntries(CommonSlicer& job)
{
    job.sliceStatEntries.clear();
    // Declared outside both loops, so numbering runs on: with two instances of 10 slices, the
    // second one starts at "Slice 10".
    size_t number = 0;
    for (const SliceTable& table : job.slices)
        for (const SliceLayer* slice : table) {
            auto entry = std::make_unique<SliceStatEntry>();
            entry->label = "Slice " + std::to_string(number++);
            const SliceGCodes& codes = slice->GCodes;
            entry->fillTimeRows(codes.naiveTimeEstimator);
            for (const auto& infill : codes.infillExtruders)
                if (infill.second) {
                    entry->groups.emplace_back();
                    entry->groups.back().fill(infill.first, *infill.second);
                }
            // The index in the name is the position in the list, not a count of the groups
            // written. With records at positions 0 and 2 and null at 1, the names end in " 0" and
            // " 2".
            for (const auto& perimeter : codes.perimeterExtruders)
                for (size_t i = 0; i < perimeter.second.size(); ++i)
                    if (perimeter.second[i]) {
                        entry->groups.emplace_back();
                        entry->groups.back().fill(perimeter.first + " " + std::to_string(i),
                                                  *perimeter.second[i]);
                    }
            job.sliceStatEntries.push_back(std::move(entry));
        }
}
