#include "slicing/gcode/MarlinTimeEstimator.h"

#include "slicing/gcode/GCodeExtruder.h"

namespace {

void planTo(MotionPlanner& planner, const ClipperLib::IntPoint& from,
            const ClipperLib::IntPoint& to, double speedMmPerS)
{
    // The planner measures from its own position. A walk's first move starts where the
    // tool is, not where the planner's last walk (or nothing, at the origin) left it.
    if (planner.blocks.empty()) {
        const double start[4] = {static_cast<double>(from.X) / 1000.0,
                                 static_cast<double>(from.Y) / 1000.0, 0.0, 0.0};
        planner.setPosition(start);
    }
    const double position[4] = {static_cast<double>(to.X) / 1000.0,
                                static_cast<double>(to.Y) / 1000.0, 0.0, 0.0};
    planner.plan(position, speedMmPerS);
}

} // namespace

void MarlinTimeEstimator::moveFromTo(const ClipperLib::IntPoint& from,
                                     const ClipperLib::IntPoint& to, const GCodeExtruder& extruder)
{
    if (planningEnabled)
        planTo(planner, from, to, static_cast<double>(extruder.moveSpeed) / 60.0);
}

void MarlinTimeEstimator::moveFromTo(const ClipperLib::IntPoint& from,
                                     const ClipperLib::IntPoint& to, double speedMmPerS)
{
    if (planningEnabled)
        planTo(planner, from, to, speedMmPerS);
}

void MarlinTimeEstimator::writeFromTo(const ClipperLib::IntPoint& from,
                                      const ClipperLib::IntPoint& to,
                                      const GCodeExtruder& extruder)
{
    if (planningEnabled)
        planTo(planner, from, to, static_cast<double>(extruder.writeSpeed) / 60.0);
}
