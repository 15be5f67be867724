#pragma once

#include <cstdint>
#include <string>

#include "geometry/StepTiming.h"

// Step timer on the steady clock; counts are nanoseconds.
class PerfTimer {
public:
    static int64_t counter();
    static int64_t frequency(); // counts per second

    explicit PerfTimer(std::string name);

    // Stops the timer and returns the finished interval.
    StepTiming stop();
    // Logs "Time for: " name, seconds and " seconds " (info, category Timing).
    void print() const;
    // The same measurement as "name,seconds\n".
    std::string toCsvLine() const;

    const std::string& name() const { return timing_.name; }

private:
    StepTiming timing_;
};
