/*
 * Drives the logging channel from its macros down to its sinks and checks what arrives: thresholds
 * per sink and per category, rule strings, names, lines from several threads, the log file and the
 * captured text. Sinks and the console threshold belong to the whole process, so what one test
 * leaves behind reaches the next. Sinks are therefore registered for a scope, while the console
 * threshold is put back by hand at the end of the test that changes it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <thread>
#include <vector>

#include "geometry/Log.h"
#include "geometry/LogFileSink.h"
#include "support/LogCapture.h"
#include "support/TestPaths.h"

namespace {

// A sink that keeps what it receives; unlike LogCapture it starts at a given threshold and
// is driven by the rules under test.
class Kept : public LogSink {
public:
    // Takes no lock: the tests that use this sink write from one thread.
    void write(const LogEntry& entry) override { lines.push_back(entry); }
    std::vector<LogEntry> lines;
};

// Registers a sink for the length of a block without owning it. Declare the sink before its scope:
// locals are destroyed in reverse order, so the sink is removed from the channel while it still
// exists.
struct SinkScope {
    SinkScope(LogSink* sink, LogLevel threshold) : sink(sink) { logging::addSink(sink, threshold); }
    ~SinkScope() { logging::removeSink(sink); }
    LogSink* sink;
};

} // namespace

TEST(Log, ALineReachesEachSinkWhoseThresholdItMeets)
{
    Kept warnings;
    SinkScope scope(&warnings, LogLevel::Warning);
    LogCapture all;
    SLOG_DEBUG(Slicing) << "layer " << 3 << " of " << 7;
    SLOG_WARNING(Infill) << "Warning _index < 0 ... --> skipping";
    SLOG_ERROR(Store) << "failed";
    ASSERT_EQ(all.entries().size(), 3u);
    EXPECT_EQ(all.text(), "layer 3 of 7\nWarning _index < 0 ... --> skipping\nfailed\n");
    ASSERT_EQ(warnings.lines.size(), 2u);
    EXPECT_EQ(warnings.lines[0].level, LogLevel::Warning);
    EXPECT_EQ(warnings.lines[0].category, LogCategory::Infill);
    EXPECT_EQ(warnings.lines[1].level, LogLevel::Error);
    // One warning and one error were written, so the count of 2 covers the given level and those
    // above it.
    EXPECT_EQ(all.count(LogLevel::Warning), 2u);
}

TEST(Log, TheStreamIsNotEvaluatedWhenNoSinkWantsTheLine)
{
    // With no sink registered by the test, the console is the one left to ask, and at Error it
    // does not want an Info line.
    logging::setConsoleThreshold(LogLevel::Error);
    int evaluated = 0;
    // Counts its own calls, which shows whether the macro ran the expressions to its right.
    auto count = [&evaluated] { return ++evaluated; };
    EXPECT_FALSE(logging::enabled(LogLevel::Info, LogCategory::Mesh));
    SLOG_INFO(Mesh) << count();
    EXPECT_EQ(evaluated, 0);
    {
        LogCapture capture(LogLevel::Info);
        EXPECT_TRUE(logging::enabled(LogLevel::Info, LogCategory::Mesh));
        EXPECT_FALSE(logging::enabled(LogLevel::Debug, LogCategory::Mesh));
        SLOG_INFO(Mesh) << count();
        SLOG_DEBUG(Mesh) << count();
        EXPECT_EQ(evaluated, 1);
        EXPECT_EQ(capture.text(), "1\n");
    }
    EXPECT_FALSE(logging::enabled(LogLevel::Info, LogCategory::Mesh)); // gone with the capture
    // Off serves as a threshold; no line can be sent at it.
    EXPECT_FALSE(logging::enabled(LogLevel::Off, LogCategory::Mesh));
    // The checks above are EXPECTs, which do not leave the test, so this line is reached even
    // after a failure.
    logging::setConsoleThreshold(LogLevel::Warning);
}

TEST(Log, RulesSetALevelForAllThenPerCategory)
{
    struct Case {
        const char* rules;
        bool accepted;
        LogLevel slicing; // threshold after the rules, from Warning before
        LogLevel infill;
    };
    const Case cases[] = {
        {"debug", true, LogLevel::Debug, LogLevel::Debug},
        {"info,infill=debug", true, LogLevel::Info, LogLevel::Debug},
        {" error , slicing = off ", false, LogLevel::Warning, LogLevel::Warning}, // spaces inside a pair
        {"error, slicing=off", true, LogLevel::Off, LogLevel::Error},
        {"infill=debug", true, LogLevel::Warning, LogLevel::Debug}, // the others keep theirs
        {"", true, LogLevel::Warning, LogLevel::Warning},
        {"loud", false, LogLevel::Warning, LogLevel::Warning},
        {"debug,nowhere=info", false, LogLevel::Warning, LogLevel::Warning}, // nothing half applied
        {"infill=shout", false, LogLevel::Warning, LogLevel::Warning},
    };
    for (const Case& c : cases) {
        // A new sink at Warning for each case: refused rules must leave both categories there, and
        // no case sees the rules of the one before.
        Kept sink;
        SinkScope scope(&sink, LogLevel::Warning);
        std::string error;
        EXPECT_EQ(logging::applyRules(&sink, c.rules, &error), c.accepted) << c.rules;
        // The error text is filled exactly when the rules are refused.
        EXPECT_EQ(error.empty(), c.accepted) << c.rules;
        for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
            sink.lines.clear();
            logging::write(level, LogCategory::Slicing, "s");
            logging::write(level, LogCategory::Infill, "i");
            size_t slicing = 0, infill = 0;
            for (const LogEntry& e : sink.lines)
                (e.category == LogCategory::Slicing ? slicing : infill)++;
            // Off is tested apart, so the expected count does not hang on where Off stands in the
            // enum. With "info,infill=debug" a Debug line gives 0 for slicing and 1 for infill.
            EXPECT_EQ(slicing, c.slicing != LogLevel::Off && level >= c.slicing ? 1u : 0u) << c.rules;
            EXPECT_EQ(infill, c.infill != LogLevel::Off && level >= c.infill ? 1u : 0u) << c.rules;
        }
    }
}

TEST(Log, NamesReadBackAndUnknownOnesAreRefused)
{
    // Count closes the enum, so a category added before it is covered without a change here.
    for (size_t i = 0; i < static_cast<size_t>(LogCategory::Count); ++i) {
        const auto category = static_cast<LogCategory>(i);
        EXPECT_EQ(logCategoryFromName(logCategoryName(category)), category);
    }
    for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Off})
        EXPECT_EQ(logLevelFromName(logLevelName(level)), level);
    // Matching is case-sensitive: the names are in lower case.
    EXPECT_FALSE(logLevelFromName("Debug"));
    EXPECT_FALSE(logCategoryFromName(""));
    EXPECT_STREQ(logCategoryName(LogCategory::Count), "?");
}

TEST(Log, LinesFromManyThreadsArriveWhole)
{
    LogCapture capture;
    constexpr int threads = 8, lines = 200;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([t] {
            for (int i = 0; i < lines; ++i)
                SLOG_DEBUG(Slicing) << "thread " << t << " line " << i << " end";
        });
    // All writers must have ended before the entries are read without a lock.
    for (std::thread& w : workers)
        w.join();
    ASSERT_EQ(capture.entries().size(), size_t(threads * lines));
    // The next line number expected from each thread. Threads may interleave freely, but each
    // one's own lines must count 0, 1, 2 and so on.
    std::vector<int> next(threads, 0);
    for (const LogEntry& e : capture.entries()) {
        int t = -1, i = -1;
        char end[4] = {};
        ASSERT_EQ(std::sscanf(e.text.c_str(), "thread %d line %d %3s", &t, &i, end), 3) << e.text;
        EXPECT_STREQ(end, "end");
        // Checked with ASSERT, as t indexes `next` below.
        ASSERT_GE(t, 0);
        ASSERT_LT(t, threads);
        EXPECT_EQ(i, next[t]++) << "a thread's lines keep their order";
    }
}

TEST(Log, TheFileSinkStampsEachLineAndKeepsTheRunBefore)
{
    const std::string path = scratchDir("LogFileSink") + "/run.log";
    {
        // The block ends the first sink before the second opens the same path; that second opening
        // moves the first run to ".old".
        LogFileSink first(path);
        ASSERT_TRUE(first.isOpen());
        SinkScope scope(&first, LogLevel::Info);
        SLOG_DEBUG(Store) << "not kept";
        SLOG_INFO(Store) << "first run";
    }
    {
        LogFileSink second(path);
        SinkScope scope(&second, LogLevel::Info);
        SLOG_WARNING(GCode) << "second run";
    }
    const std::string now = readFileBytes(path), before = readFileBytes(path + ".old");
    // "YYYY-MM-DD HH:MM:SS.mmm level category: text"
    ASSERT_EQ(before.size(), 24u + std::string("info store: first run\n").size()) << before;
    // The stamp takes 23 characters (10 for the date, a space, 8 for the time, 4 for ".mmm") and a
    // space follows, so the level starts at 24.
    EXPECT_EQ(before.substr(24), "info store: first run\n");
    EXPECT_EQ(before[4], '-');
    EXPECT_EQ(before[19], '.');
    EXPECT_EQ(now.substr(24), "warning gcode: second run\n");
    EXPECT_FALSE(LogFileSink("/nonexistent-folder/x.log").isOpen());
}

TEST(Log, AnUnbracedIfElseAroundALineReadsAsWritten)
{
    LogCapture capture;
    // The macro has to act as one statement: a bare `if` inside it would take the `else` for
    // itself, and "else" would not be logged for false.
    for (bool condition : {true, false})
        if (condition)
            SLOG_DEBUG(App) << "then";
        else
            SLOG_DEBUG(App) << "else";
    EXPECT_EQ(capture.text(), "then\nelse\n");
}

TEST(Log, CapturedLogHoldsWhatCameBetweenItsTwoCalls)
{
    SLOG_DEBUG(App) << "before";
    captureLog();
    SLOG_DEBUG(App) << "during";
    // Reading also ends the capture, so "after" is not found by the second call.
    EXPECT_EQ(capturedLog(), "during\n");
    SLOG_DEBUG(App) << "after";
    EXPECT_EQ(capturedLog(), "");
}
