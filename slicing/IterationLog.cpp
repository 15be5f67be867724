/*
 * Parks log lines in per-iteration slots and writes them later in slot order. A Scope puts its
 * slot in a thread-local pointer, where logDeferred and logDeferredOnce look to choose between
 * holding a line and writing it at once. A once-flag is claimed at flush time, not when its line
 * is held.
 */
#include "slicing/IterationLog.h"

#include <algorithm>

namespace {

thread_local IterationLog* openSlot = nullptr;

} // namespace

IterationLog::Scope::Scope(IterationLog& log) : previous_(openSlot) { openSlot = &log; }

// Scopes on one thread must end in reverse order of opening, or a wrong slot comes back.
IterationLog::Scope::~Scope() { openSlot = previous_; }

IterationLog* IterationLog::current() { return openSlot; }

void IterationLog::add(LogLevel level, LogCategory category, std::string text,
                       std::shared_ptr<std::atomic<bool>> once)
{
    // an iteration meets the same flag on every island: one entry is enough
    if (once && std::any_of(entries_.begin(), entries_.end(),
                            [&once](const Entry& e) { return e.once == once; }))
        return;
    entries_.push_back({level, category, std::move(text), std::move(once)});
}

void IterationLog::flush()
{
    // If slots 0 and 3 hold lines with one flag, flushing slot 0 sets it and slot 3's line is
    // dropped, whichever iteration ran first.
    for (Entry& e : entries_)
        if (!e.once || !e.once->exchange(true))
            logging::write(e.level, e.category, std::move(e.text));
    entries_.clear();
}

void flushAll(std::vector<IterationLog>& logs)
{
    for (IterationLog& log : logs)
        log.flush();
}

void logDeferred(LogLevel level, LogCategory category, std::string text)
{
    if (!logging::enabled(level, category))
        return;
    if (IterationLog* slot = IterationLog::current())
        slot->add(level, category, std::move(text));
    else
        logging::write(level, category, std::move(text));
}

void logDeferredOnce(LogLevel level, LogCategory category, std::string text,
                     const std::shared_ptr<std::atomic<bool>>& once)
{
    if (!once) {
        logDeferred(level, category, std::move(text));
        return;
    }
    // The load only saves holding a line already spent; the exchange, here or in flush, picks the
    // single winner between threads.
    if (!logging::enabled(level, category) || once->load())
        return;
    if (IterationLog* slot = IterationLog::current())
        slot->add(level, category, std::move(text), once);
    else if (!once->exchange(true))
        logging::write(level, category, std::move(text));
}
