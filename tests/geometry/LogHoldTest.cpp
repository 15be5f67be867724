#include <gtest/gtest.h>

#include <omp.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "geometry/Log.h"
#include "support/LogCapture.h"

namespace {

// Lines written on the team come out after the loop, in iteration order, whichever thread
// ran which iteration, and none while the loop runs.
TEST(LogHoldTest, ParallelLinesComeOutInIterationOrderAfterTheLoop)
{
    LogCapture capture;
    const int64_t count = 64;
    std::vector<LogHold> logs(count);
    std::atomic<size_t> seenInside{0};
#pragma omp parallel for schedule(dynamic, 1) num_threads(4)
    for (int64_t i = count - 1; i >= 0; --i) { // backwards: the finishing order is not the order
        const LogHold::Scope held(logs[size_t(i)]);
        logging::write(LogLevel::Debug, LogCategory::Infill, "line " + std::to_string(i) + " a");
        logging::write(LogLevel::Warning, LogCategory::Supports, "line " + std::to_string(i) + " b");
        seenInside += capture.entries().size();
    }
    EXPECT_EQ(seenInside.load(), 0u);
    EXPECT_EQ(capture.entries().size(), 0u);
    releaseAll(logs);

    std::string expected;
    for (int64_t i = 0; i < count; ++i)
        expected += "line " + std::to_string(i) + " a\nline " + std::to_string(i) + " b\n";
    EXPECT_EQ(capture.text(), expected);
    ASSERT_EQ(capture.entries().size(), size_t(2 * count));
    EXPECT_EQ(capture.entries()[1].level, LogLevel::Warning);
    EXPECT_EQ(capture.entries()[1].category, LogCategory::Supports);
    EXPECT_TRUE(logs[0].empty());  // released holds are emptied
}

// Without a hold open the line is sent at once; a scope ends with the hold before it back.
TEST(LogHoldTest, NoSlotLogsAtOnceAndScopesNest)
{
    LogCapture capture;
    logging::write(LogLevel::Info, LogCategory::Slicing, "now");
    EXPECT_EQ(capture.text(), "now\n");

    LogHold outer, inner;
    {
        const LogHold::Scope a(outer);
        {
            const LogHold::Scope b(inner);
            logging::write(LogLevel::Info, LogCategory::Slicing, "inner");
        }
        logging::write(LogLevel::Info, LogCategory::Slicing, "outer");
    }
    EXPECT_EQ(LogHold::current(), nullptr);
    logging::write(LogLevel::Info, LogCategory::Slicing, "after");
    EXPECT_EQ(capture.text(), "now\nafter\n");
    outer.release();
    inner.release();
    EXPECT_EQ(capture.text(), "now\nafter\nouter\ninner\n");
}

// A flag shared by several holders (a pattern and its clones): one line for all, from the
// first slot in order that holds it, and none once the flag was set elsewhere.
TEST(LogHoldTest, OnceLinesAreLoggedByTheFirstSlotOnly)
{
    LogCapture capture;
    const auto flag = std::make_shared<std::atomic<bool>>(false);
    const auto other = std::make_shared<std::atomic<bool>>(false);
    std::vector<LogHold> logs(3);
    for (int i = 2; i >= 0; --i) {
        const LogHold::Scope held(logs[size_t(i)]);
        for (int island = 0; island < 3; ++island)
            logging::writeOnce(LogLevel::Warning, LogCategory::Infill,
                            "pattern unusable (slot " + std::to_string(i) + ")", flag);
        if (i == 1)
            logging::writeOnce(LogLevel::Warning, LogCategory::Infill, "other", other);
    }
    EXPECT_FALSE(flag->load());  // held, not logged yet
    releaseAll(logs);
    EXPECT_EQ(capture.text(), "pattern unusable (slot 0)\nother\n");
    EXPECT_TRUE(flag->load());

    // set already: nothing held, nothing logged
    capture.clear();
    LogHold late;
    {
        const LogHold::Scope held(late);
        logging::writeOnce(LogLevel::Warning, LogCategory::Infill, "again", flag);
    }
    EXPECT_TRUE(late.empty());
    logging::writeOnce(LogLevel::Warning, LogCategory::Infill, "again", flag);
    EXPECT_EQ(capture.text(), "");
}

} // namespace

// Every line of the channel waits in the hold, not only those of one function: a helper
// thread's lines come out where its owner releases them.
TEST(LogHoldTest, AHelperThreadsLinesComeOutWhereTheyAreReleased)
{
    LogCapture capture;
    LogHold held;
    std::thread helper([&held] {
        const LogHold::Scope scope(held);
        SLOG_WARNING(GCode) << "from the helper";
    });
    helper.join();
    SLOG_DEBUG(Slicing) << "the job's own";
    EXPECT_EQ(capture.text(), "the job's own\n");
    held.release();
    EXPECT_EQ(capture.text(), "the job's own\nfrom the helper\n");
    EXPECT_EQ(capture.entries().back().level, LogLevel::Warning);
}
