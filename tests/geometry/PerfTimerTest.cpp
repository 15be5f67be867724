/*
 * Checks that a stopped timer yields a named interval, converts ticks to seconds, and gives the
 * same figure in its log line and CSV line.
 */
#include <gtest/gtest.h>

#include "geometry/PerfTimer.h"
#include "support/LogCapture.h"

TEST(PerfTimer, StopGivesTheIntervalUnderItsName)
{
    PerfTimer timer("Insets");
    const StepTiming t = timer.stop();
    EXPECT_EQ(t.name, "Insets");
    EXPECT_LE(t.start, t.end);
    EXPECT_GE(t.seconds(), 0.0);
}

TEST(PerfTimer, SecondsUseTheCounterFrequency)
{
    StepTiming t{"Polygon", 0, 3 * PerfTimer::frequency() / 2};
    EXPECT_DOUBLE_EQ(t.seconds(), 1.5);
}

TEST(PerfTimer, PrintKeepsTheTimingText)
{
    PerfTimer timer("Projection");
    timer.stop();
    captureLog();
    timer.print();
    const std::string line = capturedLog();
    EXPECT_EQ(line.rfind("Time for: Projection ", 0), 0u);
    EXPECT_EQ(line.substr(line.size() - 10), " seconds \n");
    // The prefix takes 21 characters and the suffix 10, so dropping 31 leaves just the number.
    const std::string seconds = line.substr(21, line.size() - 31);
    EXPECT_EQ(timer.toCsvLine(), "Projection," + seconds + "\n");
}
