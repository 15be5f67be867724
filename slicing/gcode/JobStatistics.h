#pragma once

#include <map>
#include <string>
#include <vector>

class CommonSlicer;
class GCodeExtruder;

// What one tool prints in a job, for the file head: taken from the dry run, so it survives
// the set-up that the save action runs before the export.
struct ToolUse {
    double volumeMm3 = 0.0;          // extruded volume
    double filamentMm = 0.0;         // extruded filament length
    double temperature = 0.0;        // degrees Celsius, the first slice printed with the tool
    double nozzleDiameter = 0.0;     // mm
    double filamentDiameter = 0.0;   // mm
    bool volumetric = false;         // E counts cubic millimetres (firmware retraction)
};
using ToolUseMap = std::map<std::string, ToolUse>; // by tool string

// Sums of the extruder statistics of a job by print-phase key: one record per key for the
// infill phases, one list (by inset position) for the perimeter phases. Records may be
// null; the maps own their records.
class JobStatisticsTotals {
public:
    JobStatisticsTotals() = default;
    JobStatisticsTotals(const JobStatisticsTotals&) = delete;
    JobStatisticsTotals& operator=(const JobStatisticsTotals&) = delete;
    ~JobStatisticsTotals();

    std::map<std::string, GCodeExtruder*> infill;
    std::map<std::string, std::vector<GCodeExtruder*>> perimeter;
};

// Adds every slice of the job (raft slices left out) into the job's two time totals and
// the extruder totals: each slice's infill extruders plus its own extruder as "Z Move",
// and its perimeter lists position by position. Each slice's planner time is computed
// once more and stored in its firmware-style record.
void accumulateJobStatistics(CommonSlicer& job, JobStatisticsTotals& totals);

// The tools of the job's slices (raft slices included) with what they extrude, from the
// extruder records of the slices' print-order trees as the last dry run left them.
ToolUseMap collectToolUse(const CommonSlicer& job);
