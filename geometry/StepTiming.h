#pragma once

#include <cstdint>
#include <string>

// Name and raw counter values of one finished step (see PerfTimer::counter).
struct StepTiming {
    std::string name;
    int64_t start = 0;
    int64_t end = 0;

    double seconds() const;
};
