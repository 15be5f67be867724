#include "geometry/PerfTimer.h"

#include "geometry/Log.h"

#include <chrono>
#include <sstream>
#include <utility>

int64_t PerfTimer::counter()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t PerfTimer::frequency() { return 1000000000; }

double StepTiming::seconds() const
{
    return static_cast<double>(end - start) / static_cast<double>(PerfTimer::frequency());
}

PerfTimer::PerfTimer(std::string name)
{
    timing_.name = std::move(name);
    timing_.start = counter();
    timing_.end = timing_.start;
}

StepTiming PerfTimer::stop()
{
    timing_.end = counter();
    return timing_;
}

void PerfTimer::print() const
{
    SLOG_INFO(Timing) << "Time for: " << timing_.name << " " << timing_.seconds() << " seconds ";
}

std::string PerfTimer::toCsvLine() const
{
    std::ostringstream line;
    line << timing_.name << "," << timing_.seconds() << "\n";
    return line.str();
}
