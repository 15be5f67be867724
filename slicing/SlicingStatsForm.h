#pragma once

#include <cstdint>
#include <map>

// The statistics window's form (totals table, charts, per-slice table), filled after
// cooling. Null allowed.
class SlicingStatsForm {
public:
    virtual ~SlicingStatsForm() = default;

    // Times in seconds; layer maps by layer index. Each does nothing unless overridden.
    virtual void setTotals(double /*naiveSeconds*/, double /*plannerSeconds*/,
                           double /*volume*/, double /*weight*/, double /*cost*/) {}
    virtual void setLayerTimes(const std::map<uint32_t, double>& /*naive*/,
                               const std::map<uint32_t, double>& /*planner*/) {}
    virtual void addSliceRow(uint32_t /*instance*/, uint32_t /*slice*/, double /*accZHeight*/,
                             double /*seconds*/) {}
};
