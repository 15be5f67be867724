#pragma once

class CommonSlicer;
class JobStatisticsTotals;

// The statistics window as the slicing run sees it: after cooling the run hands it the job
// and the job's extruder totals, and the window fills its tables and charts. Null allowed.
class SlicingStatsForm {
public:
    virtual ~SlicingStatsForm() = default;
    virtual void fillStatistics(CommonSlicer& job, const JobStatisticsTotals& totals) = 0;
};
