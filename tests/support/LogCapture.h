#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "geometry/Log.h"

// Every line of the diagnostics channel, any level and category, while it lives. The lines
// still reach the other sinks as before.
class LogCapture : public LogSink {
public:
    explicit LogCapture(LogLevel threshold = LogLevel::Debug) { logging::addSink(this, threshold); }
    ~LogCapture() override { logging::removeSink(this); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void write(const LogEntry& entry) override { entries_.push_back(entry); }

    const std::vector<LogEntry>& entries() const { return entries_; }
    // Each line followed by a line feed.
    std::string text() const
    {
        std::string all;
        for (const LogEntry& entry : entries_)
            all.append(entry.text).push_back('\n');
        return all;
    }
    bool contains(std::string_view part) const { return text().find(part) != std::string::npos; }
    // Lines of this level or above.
    size_t count(LogLevel atLeast) const
    {
        size_t n = 0;
        for (const LogEntry& entry : entries_)
            n += entry.level >= atLeast ? 1 : 0;
        return n;
    }
    void clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
};

// The same as a LogCapture from captureLog() to capturedLog(), for a test that records one
// action's lines in the middle of a longer body. One at a time; capturedLog() without a
// captureLog() before it gives "".
void captureLog();
std::string capturedLog();
