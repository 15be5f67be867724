#pragma once

#include <cstdint>
#include <map>

#include "slicing/WipeTowerId.h"

// First and last layer index at which a tool serves a print phase. A new interval is
// inverted so that the first widening sets both ends.
struct ToolInterval {
    uint32_t first = 4294967295u;
    uint32_t last = 0;
};

using ToolIntervalMap = std::map<WipeTowerId, ToolInterval>;
