#pragma once

#include "slicing/ConcurrentTable.h"

#include <vector>

class SlicerConfiguration;

// One planned move: a trapezoidal speed profile. Speeds in mm/s, accelerations in
// mm/s^2, distances in mm. A queue holds a block per move of a slice, so it keeps only
// what the passes and the total read; the displacements stay in `plan`. The flags go last,
// where they pack.
struct PlannerBlock {
    double accelerateUntil = 0.0; // from the block start
    double decelerateAfter = 0.0; // from the block start
    double initialFeedRate = 0.0;
    double finalFeedRate = 0.0;
    double entrySpeed = 0.0;
    double maxEntrySpeed = 0.0;
    double nominalFeedRate = 0.0;
    double distance = 0.0;
    double acceleration = 0.0;
    bool recalculate = false;
    bool nominalLength = false; // long enough to reach the nominal speed
};

// Firmware-style look-ahead planner: junction speeds limited by jerk, reverse and
// forward passes under the acceleration limits, and the time of the resulting trapezoids.
// Units as for PlannerBlock. GUI thread only.
class MotionPlanner {
public:
    // Empties the queue and `extraTime`; settings, previous speeds and position stay.
    void reset();
    // `reset` and the default settings.
    void setDefaults();
    // Copies the fourteen time-evaluation settings.
    void copySettings(const SlicerConfiguration& settings);

    // Appends the block of a move to `position` (X, Y, Z, E) at `feedRate`; a move of no
    // length, or one without a positive feed rate, adds nothing.
    void plan(const double position[4], double feedRate);
    // Total time of the queue in seconds; recomputes the blocks in place, may be repeated.
    double calculate();
    // Works out what the next `calls` calls of `calculate` return on the queue as it
    // stands, then frees the queue: those calls return the totals in turn (any later one
    // the last). For a queue that gets no more moves before its next `reset`.
    void calculateAhead(int calls);

    void setPosition(const double position[4]);
    void addTime(double seconds) { extraTime += seconds; }

    static void calculateTrapezoid(PlannerBlock& block, double entryFactor, double exitFactor);

    double MinimumPlannerSpeed = 0.05;
    double MaxFeedRateX = 500;
    double MaxFeedRateY = 500;
    double MaxFeedRateZ = 50;
    double MaxFeedRateE = 500;
    double MinimumFeedRate = 0.01;
    double Acceleration = 1000;
    double MaxAccelerationX = 9000;
    double MaxAccelerationY = 9000;
    double MaxAccelerationZ = 100;
    double MaxAccelerationE = 10000;
    double MaxXYJerk = 20.0;
    double MaxZJerk = 0.4;
    double MaxEJerk = 5.0;
    double extraTime = 0.0; // s, added to the total
    double previousFeedRate[4] = {0.0, 0.0, 0.0, 0.0};
    double previousNominalFeedRate = 0.0; // read only while the queue holds a block
    double currentPosition[4] = {0.0, 0.0, 0.0, 0.0};
    ConcurrentTable<PlannerBlock> blocks; // stored blocks never move

private:
    std::vector<double> _aheadTotals; // from calculateAhead, returned in turn
    size_t _aheadNext = 0;
};
