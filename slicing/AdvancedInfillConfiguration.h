#pragma once

#include <memory>
#include <vector>

class GCodeExtruder;
class InfillBase2D;

// Per-layer infill entries of one feature (infill, top, bottom or top/bottom): slice s
// uses entry s mod the entry count. The slicing job only reads the list and clones its
// entries; the objects belong to whoever filled it.
class AdvancedInfillConfiguration {
public:
    std::vector<std::shared_ptr<InfillBase2D>> infills; // in entry order
    std::vector<std::shared_ptr<GCodeExtruder>> extruders; // entry i prints infills[i]
};
