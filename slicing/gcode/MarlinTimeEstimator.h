#pragma once

#include "slicing/gcode/MotionPlanner.h"
#include "slicing/gcode/NaiveTimeEstimator.h"

// Print time of a slice as a firmware with a look-ahead planner executes it. Z lifts and
// retractions are timed like the naive estimator; travel and extrusion moves go to the
// planner while `planningEnabled` is set (Z and E planned at 0; the first move after a
// reset from its own start point). Readers store `planner.calculate()` in `writeTime`, set
// `moveTime` to 0 and then use the record as a NaiveTimeEstimator (`totalTime`, `add`). Volume, weight and cost stay 0.
class MarlinTimeEstimator : public NaiveTimeEstimator {
public:
    void moveFromTo(const ClipperLib::IntPoint& from, const ClipperLib::IntPoint& to,
                    const GCodeExtruder& extruder);
    void moveFromTo(const ClipperLib::IntPoint& from, const ClipperLib::IntPoint& to,
                    double speedMmPerS);
    void writeFromTo(const ClipperLib::IntPoint& from, const ClipperLib::IntPoint& to,
                     const GCodeExtruder& extruder);

    bool planningEnabled = false;
    MotionPlanner planner;
};
