#pragma once

#include <map>
#include <string>
#include <vector>

class CommonSlicer;
class GCodeExtruder;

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
