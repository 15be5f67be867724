#pragma once

#include <string>
#include <vector>

class CommonSlicer;
class GCodeExtruder;
class NaiveTimeEstimator;

// The texts of one row of a statistics table.
struct StatRowText {
    std::string label;
    std::string unit;
    std::string value;
};

// A value as the statistics tables show it: six significant digits ("1.23457e+06", "0.5").
std::string statNumber(double value);

// The six distance rows of one extruder record under one name.
class ExtruderStatRows {
public:
    // Row labels are the fixed texts followed directly by `name`. In the perimeter rows of
    // the job table the sixth label reads differently: `perimeterLabels` selects it.
    void fill(const std::string& name, const GCodeExtruder& extruder,
              bool perimeterLabels = false);

    std::string name;
    StatRowText rows[6];
};

// The statistics of one slice: its label, its extruder row groups and six time and
// material rows ("Total Time", "Write Time", "Move Time", "Write Volume", "Write Cost",
// "Write Weight").
class SliceStatEntry {
public:
    void fillTimeRows(const NaiveTimeEstimator& estimator);

    std::string label; // "Slice " and the number
    std::vector<ExtruderStatRows> groups;
    StatRowText timeRows[6];
};

// Rebuilds the job's sliceStatEntries: one entry per slice of every instance in order,
// numbered across instances, with the infill extruders (records only) and every
// perimeter position holding a record.
void buildSliceStatEntries(CommonSlicer& job);
