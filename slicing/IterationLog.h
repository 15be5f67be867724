#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "geometry/Log.h"

// The log lines of one iteration of a parallel loop, held until the loop is over, so that
// nothing is logged from inside it and the lines come out in the same order whatever the
// threads. The loop sizes one IterationLog per iteration before it starts, opens a Scope on
// slot [i] in the body, and calls flush() on the slots in order after it.
//
// Code that may run inside such a loop (the patterns, the contour assembly) writes through
// logDeferred(): into the slot open on its thread, or at once when none is.
class IterationLog {
public:
    // Makes `log` the slot of this thread's lines until it ends. Nests: the slot open before
    // comes back.
    class Scope {
    public:
        explicit Scope(IterationLog& log);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        IterationLog* previous_;
    };

    // A line held for flush(). With `once` given, the line is logged only if `once` is still
    // unset then (flush sets it): one line for every holder of the flag.
    void add(LogLevel level, LogCategory category, std::string text,
             std::shared_ptr<std::atomic<bool>> once = nullptr);
    // Logs the held lines in the order they came, and forgets them. Not thread-safe: call it
    // after the loop.
    void flush();
    bool empty() const { return entries_.empty(); }

    // The slot open on this thread, or null.
    static IterationLog* current();

private:
    struct Entry {
        LogLevel level;
        LogCategory category;
        std::string text;
        std::shared_ptr<std::atomic<bool>> once;
    };
    std::vector<Entry> entries_;
};

// Flushes every slot, first to last.
void flushAll(std::vector<IterationLog>& logs);

// One line: held by the slot open on this thread, else logged now. Nothing is kept when no
// sink wants the line; check logging::enabled() first where building `text` costs.
void logDeferred(LogLevel level, LogCategory category, std::string text);
// As logDeferred, but only the first line of all those sharing `once` is logged, and `once`
// is set when it is.
void logDeferredOnce(LogLevel level, LogCategory category, std::string text,
                     const std::shared_ptr<std::atomic<bool>>& once);
