#pragma once

#include "slicing/MotionPlanner.h"

// Print-time estimate that replays the moves through a Marlin-style planner.
class MarlinTimeEstimator {
public:
    MotionPlanner planner;
};
