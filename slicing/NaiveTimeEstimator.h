#pragma once

// Print-time, volume, weight and cost accumulator computed from path lengths and speeds.
class NaiveTimeEstimator {
public:
    // Zeroes every accumulator.
    void reset();

    double time = 0.0;   // seconds
    double volume = 0.0; // cubic millimetres
    double weight = 0.0; // grams
    double cost = 0.0;
};
