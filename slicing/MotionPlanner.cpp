/*
 * Lets one planner start a new estimate under the same limits.
 */
#include "slicing/MotionPlanner.h"

void MotionPlanner::reset()
{
    blocks.clear();
    totalTime = 0.0;
}
