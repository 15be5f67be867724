#pragma once

#include <deque>

// Planner limits, in this layout order (mm/s, mm/s^2).
struct MotionPlannerSettings {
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
    double MaxXYJerk = 20;
    double MaxZJerk = 0.4;
    double MaxEJerk = 5.0;
};

// One planned move of the look-ahead queue.
struct PlannerBlock {
    double distance = 0.0;     // mm
    double nominalSpeed = 0.0; // mm/s
};

// Marlin-style look-ahead planner that accumulates the print time of its moves.
class MotionPlanner {
public:
    // Clears the block queue and the accumulated time; the settings are kept.
    void reset();

    MotionPlannerSettings settings;
    std::deque<PlannerBlock> blocks;
    double totalTime = 0.0; // seconds
};
