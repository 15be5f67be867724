#pragma once

#include <string>

// The statistics window's step table: rows of label, unit and value. Null allowed.
class SlicingStatTable {
public:
    virtual ~SlicingStatTable() = default;
    // Appends one row below the existing ones.
    virtual void appendRow(const std::string& label, const std::string& unit,
                           const std::string& value) = 0;
    // Fits the columns, then the rows, to their contents.
    virtual void fitToContents() {}
};
