#pragma once

// The statistics window's form (totals table, charts, per-slice table), filled after
// cooling. Null allowed.
class SlicingStatsForm {
public:
    virtual ~SlicingStatsForm() = default;
};
