#include "slicing/gcode/MarlinTimeEstimator.h"

#include "slicing/gcode/GCodeExtruder.h"

namespace {

void planTo(MotionPlanner& planner, const ClipperLib::IntPoint& to, double speedMmPerS)
{
    // the planner measures from its own position: the start point is not needed
    const double position[4] = {static_cast<double>(to.X) / 1000.0,
                                static_cast<double>(to.Y) / 1000.0, 0.0, 0.0};
    planner.plan(position, speedMmPerS);
}

} // namespace

void MarlinTimeEstimator::moveFromTo(const ClipperLib::IntPoint&, const ClipperLib::IntPoint& to,
                                     const GCodeExtruder& extruder)
{
    if (planningEnabled)
        planTo(planner, to, static_cast<double>(extruder.moveSpeed) / 60.0);
}

void MarlinTimeEstimator::moveFromTo(const ClipperLib::IntPoint&, const ClipperLib::IntPoint& to,
                                     double speedMmPerS)
{
    if (planningEnabled)
        planTo(planner, to, speedMmPerS);
}

void MarlinTimeEstimator::writeFromTo(const ClipperLib::IntPoint&,
                                      const ClipperLib::IntPoint& to,
                                      const GCodeExtruder& extruder)
{
    if (planningEnabled)
        planTo(planner, to, static_cast<double>(extruder.writeSpeed) / 60.0);
}
