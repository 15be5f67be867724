#include <gtest/gtest.h>

#include <omp.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "slicing/IterationLog.h"
#include "support/LogCapture.h"

namespace {

// Lines written on the team come out after the loop, in iteration order, whichever thread
// ran which iteration, and none while the loop runs.
TEST(IterationLogTest, ParallelLinesComeOutInIterationOrderAfterTheLoop)
{
    LogCapture capture;
    const int64_t count = 64;
    std::vector<IterationLog> logs(count);
    std::atomic<size_t> seenInside{0};
#pragma omp parallel for schedule(dynamic, 1) num_threads(4)
    for (int64_t i = count - 1; i >= 0; --i) { // backwards: the finishing order is not the order
        const IterationLog::Scope held(logs[size_t(i)]);
        logDeferred(LogLevel::Debug, LogCategory::Infill, "line " + std::to_string(i) + " a");
        logDeferred(LogLevel::Warning, LogCategory::Supports, "line " + std::to_string(i) + " b");
        seenInside += capture.entries().size();
    }
    EXPECT_EQ(seenInside.load(), 0u);
    EXPECT_EQ(capture.entries().size(), 0u);
    flushAll(logs);

    std::string expected;
    for (int64_t i = 0; i < count; ++i)
        expected += "line " + std::to_string(i) + " a\nline " + std::to_string(i) + " b\n";
    EXPECT_EQ(capture.text(), expected);
    ASSERT_EQ(capture.entries().size(), size_t(2 * count));
    EXPECT_EQ(capture.entries()[1].level, LogLevel::Warning);
    EXPECT_EQ(capture.entries()[1].category, LogCategory::Supports);
    EXPECT_TRUE(logs[0].empty());  // flushed slots are emptied
}

// Without a slot open the line is logged at once; a scope ends with the slot before it back.
TEST(IterationLogTest, NoSlotLogsAtOnceAndScopesNest)
{
    LogCapture capture;
    logDeferred(LogLevel::Info, LogCategory::Slicing, "now");
    EXPECT_EQ(capture.text(), "now\n");

    IterationLog outer, inner;
    {
        const IterationLog::Scope a(outer);
        {
            const IterationLog::Scope b(inner);
            logDeferred(LogLevel::Info, LogCategory::Slicing, "inner");
        }
        logDeferred(LogLevel::Info, LogCategory::Slicing, "outer");
    }
    EXPECT_EQ(IterationLog::current(), nullptr);
    logDeferred(LogLevel::Info, LogCategory::Slicing, "after");
    EXPECT_EQ(capture.text(), "now\nafter\n");
    outer.flush();
    inner.flush();
    EXPECT_EQ(capture.text(), "now\nafter\nouter\ninner\n");
}

// A flag shared by several holders (a pattern and its clones): one line for all, from the
// first slot in order that holds it, and none once the flag was set elsewhere.
TEST(IterationLogTest, OnceLinesAreLoggedByTheFirstSlotOnly)
{
    LogCapture capture;
    const auto flag = std::make_shared<std::atomic<bool>>(false);
    const auto other = std::make_shared<std::atomic<bool>>(false);
    std::vector<IterationLog> logs(3);
    for (int i = 2; i >= 0; --i) {
        const IterationLog::Scope held(logs[size_t(i)]);
        for (int island = 0; island < 3; ++island)
            logDeferredOnce(LogLevel::Warning, LogCategory::Infill,
                            "pattern unusable (slot " + std::to_string(i) + ")", flag);
        if (i == 1)
            logDeferredOnce(LogLevel::Warning, LogCategory::Infill, "other", other);
    }
    EXPECT_FALSE(flag->load());  // held, not logged yet
    flushAll(logs);
    EXPECT_EQ(capture.text(), "pattern unusable (slot 0)\nother\n");
    EXPECT_TRUE(flag->load());

    // set already: nothing held, nothing logged
    capture.clear();
    IterationLog late;
    {
        const IterationLog::Scope held(late);
        logDeferredOnce(LogLevel::Warning, LogCategory::Infill, "again", flag);
    }
    EXPECT_TRUE(late.empty());
    logDeferredOnce(LogLevel::Warning, LogCategory::Infill, "again", flag);
    EXPECT_EQ(capture.text(), "");
}

} // namespace
