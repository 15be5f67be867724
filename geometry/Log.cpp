/*
 * Carries diagnostic lines from any thread to the registered sinks. A line enters through
 * writeOnce, which either keeps it in the hold open on the calling thread or passes it to send,
 * where each sink's own threshold is compared under the channel's lock. Releasing a hold feeds its
 * lines through writeOnce again, so they can land in an outer hold. Sink changes take the same
 * lock and then refresh a table of lowest thresholds, which lets enabled answer without locking.
 */
#include "geometry/Log.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

constexpr size_t categoryCount = static_cast<size_t>(LogCategory::Count);
using Thresholds = std::array<LogLevel, categoryCount>;

constexpr std::array<const char*, 5> levelNames{"debug", "info", "warning", "error", "off"};
constexpr std::array<const char*, categoryCount> categoryNames{
    "app", "mesh", "slicing", "infill", "supports", "travel", "gcode", "store", "window", "view", "update", "timing"};

// The lowest threshold any sink has per category; what the console starts with until the
// channel is first used.
constexpr uint8_t W = static_cast<uint8_t>(LogLevel::Warning);
std::array<std::atomic<uint8_t>, categoryCount> lowest{{{W}, {W}, {W}, {W}, {W}, {W}, {W}, {W}, {W}, {W}, {W}, {W}}};
// With an entry too few the list above would still compile and leave that category at 0, which is
// Debug.
static_assert(categoryCount == 12, "one initial threshold per category");

// Standard error, the text alone: standard output stays for a tool's own report.
class ConsoleSink : public LogSink {
public:
    void write(const LogEntry& entry) override
    {
        std::fwrite(entry.text.data(), 1, entry.text.size(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    }
};

struct Registered {
    LogSink* sink;
    Thresholds thresholds;
};

struct Channel {
    std::mutex lock;
    std::vector<Registered> sinks;
    ConsoleSink consoleSink;

    // The console starts at the same level that `lowest` is initialised with, so no recompute is
    // needed here; change one and the other must follow.
    Channel()
    {
        Thresholds warning;
        warning.fill(LogLevel::Warning);
        sinks.push_back({&consoleSink, warning});
    }

    // precondition: lock held
    void recompute()
    {
        // Example: with the console at Warning (2) and a second sink at Debug (0), a category's
        // lowest is 0, so enabled lets a debug line through and send withholds it from the
        // console. With no sinks it stays Off (4), which no writable level reaches.
        for (size_t c = 0; c < categoryCount; ++c) {
            LogLevel low = LogLevel::Off;
            for (const Registered& entry : sinks)
                low = std::min(low, entry.thresholds[c]);
            lowest[c].store(static_cast<uint8_t>(low), std::memory_order_relaxed);
        }
    }

    // Called with the lock held. The pointer goes into the vector, so it is good only until a sink
    // is added or removed.
    Registered* find(LogSink* sink)
    {
        auto it = std::find_if(sinks.begin(), sinks.end(), [sink](const Registered& r) { return r.sink == sink; });
        return it == sinks.end() ? nullptr : &*it;
    }
};

// One per thread, so a hold opened on one thread does not catch the lines of another.
thread_local LogHold* openHold = nullptr;

Channel& channel()
{
    static Channel* const instance = new Channel; // never destroyed: lines may come during exit
    return *instance;
}

} // namespace

// A value past the last name is clamped and reads "off".
const char* logLevelName(LogLevel level) { return levelNames[std::min<size_t>(size_t(level), levelNames.size() - 1)]; }

const char* logCategoryName(LogCategory category)
{
    const size_t index = static_cast<size_t>(category);
    return index < categoryCount ? categoryNames[index] : "?";
}

std::optional<LogLevel> logLevelFromName(std::string_view name)
{
    for (size_t i = 0; i < levelNames.size(); ++i)
        if (name == levelNames[i])
            return static_cast<LogLevel>(i);
    return std::nullopt;
}

std::optional<LogCategory> logCategoryFromName(std::string_view name)
{
    for (size_t i = 0; i < categoryCount; ++i)
        if (name == categoryNames[i])
            return static_cast<LogCategory>(i);
    return std::nullopt;
}

namespace logging {

bool enabled(LogLevel level, LogCategory category)
{
    const size_t index = static_cast<size_t>(category);
    return index < categoryCount && level != LogLevel::Off &&
           static_cast<uint8_t>(level) >= lowest[index].load(std::memory_order_relaxed);
}

namespace {

// The category must be in range, since it indexes the thresholds unchecked; writeOnce sees to
// that.
void send(LogEntry entry)
{
    const size_t index = static_cast<size_t>(entry.category);
    const LogLevel level = entry.level;
    Channel& ch = channel();
    std::lock_guard<std::mutex> hold(ch.lock);
    for (const Registered& registered : ch.sinks)
        if (level >= registered.thresholds[index])
            registered.sink->write(entry);
}

} // namespace

void write(LogLevel level, LogCategory category, std::string text)
{
    writeOnce(level, category, std::move(text), nullptr);
}

void writeOnce(LogLevel level, LogCategory category, std::string text,
               const std::shared_ptr<std::atomic<bool>>& once)
{
    if (static_cast<size_t>(category) >= categoryCount || level == LogLevel::Off)
        return;
    // An early way out only: the flag is not claimed yet, because a kept line may wait long before
    // it is sent.
    if (once && once->load())
        return;
    LogEntry entry{level, category, std::move(text)};
    if (LogHold* hold = openHold) {
        hold->keep(std::move(entry), once);
        return;
    }
    // exchange lets exactly one of several threads arriving together see false and send its line.
    if (once && once->exchange(true))
        return;
    send(std::move(entry));
}

void addSink(LogSink* sink, LogLevel threshold)
{
    if (sink == nullptr)
        return;
    Channel& ch = channel();
    std::lock_guard<std::mutex> hold(ch.lock);
    Thresholds all;
    all.fill(threshold);
    // Adding a sink twice resets its thresholds instead of listing it twice, which would write
    // each line to it twice.
    if (Registered* known = ch.find(sink))
        known->thresholds = all;
    else
        ch.sinks.push_back({sink, all});
    ch.recompute();
}

void removeSink(LogSink* sink)
{
    Channel& ch = channel();
    std::lock_guard<std::mutex> hold(ch.lock);
    ch.sinks.erase(std::remove_if(ch.sinks.begin(), ch.sinks.end(),
                                  [sink](const Registered& r) { return r.sink == sink; }),
                   ch.sinks.end());
    ch.recompute();
}

void setSinkThreshold(LogSink* sink, LogLevel threshold)
{
    Channel& ch = channel();
    std::lock_guard<std::mutex> hold(ch.lock);
    // A sink that is not registered is ignored, so thresholds set before addSink have no effect.
    if (Registered* known = ch.find(sink)) {
        known->thresholds.fill(threshold);
        ch.recompute();
    }
}

void setSinkThreshold(LogSink* sink, LogCategory category, LogLevel threshold)
{
    const size_t index = static_cast<size_t>(category);
    if (index >= categoryCount)
        return;
    Channel& ch = channel();
    std::lock_guard<std::mutex> hold(ch.lock);
    if (Registered* known = ch.find(sink)) {
        known->thresholds[index] = threshold;
        ch.recompute();
    }
}

LogSink* console() { return &channel().consoleSink; }

void setConsoleThreshold(LogLevel threshold) { setSinkThreshold(console(), threshold); }

bool applyRules(LogSink* sink, std::string_view rules, std::string* error)
{
    // parsed whole before anything changes
    std::optional<LogLevel> all;
    std::vector<std::pair<LogCategory, LogLevel>> pairs;
    size_t start = 0;
    // `<=` lets an empty last word come round once, as after the comma in "info,"; it is skipped.
    // At the end of the text `start` becomes size + 1 and the loop stops.
    while (start <= rules.size()) {
        size_t end = rules.find(',', start);
        if (end == std::string_view::npos)
            end = rules.size();
        std::string_view word = rules.substr(start, end - start);
        while (!word.empty() && word.front() == ' ')
            word.remove_prefix(1);
        while (!word.empty() && word.back() == ' ')
            word.remove_suffix(1);
        start = end + 1;
        if (word.empty())
            continue;
        const size_t equals = word.find('=');
        if (equals == std::string_view::npos) {
            // Of several bare levels the last one counts.
            all = logLevelFromName(word);
            if (!all) {
                if (error != nullptr)
                    *error = "unknown log level \"" + std::string(word) + "\"";
                return false;
            }
            continue;
        }
        const auto category = logCategoryFromName(word.substr(0, equals));
        const auto level = logLevelFromName(word.substr(equals + 1));
        if (!category || !level) {
            if (error != nullptr)
                *error = "unknown log rule \"" + std::string(word) + "\"";
            return false;
        }
        pairs.emplace_back(*category, *level);
    }
    // The bare level goes first wherever it stood in the text: "gcode=off,info" sets info
    // everywhere and then turns gcode off. Each call takes the lock by itself, so a line from
    // another thread can fall between two of them.
    if (all)
        setSinkThreshold(sink, *all);
    for (const auto& [category, level] : pairs)
        setSinkThreshold(sink, category, level);
    return true;
}

} // namespace logging

// The former hold is remembered in the scope, so nested scopes must end in reverse order and on
// the thread that opened them.
LogHold::Scope::Scope(LogHold& hold) : previous_(openHold) { openHold = &hold; }

LogHold::Scope::~Scope() { openHold = previous_; }

LogHold* LogHold::current() { return openHold; }

void LogHold::keep(LogEntry entry, std::shared_ptr<std::atomic<bool>> once)
{
    // an iteration meets the same flag on every island: one line is enough
    if (once && std::any_of(entries_.begin(), entries_.end(), [&once](const Kept& k) { return k.once == once; }))
        return;
    // `once` is kept but not set here. If holds 0 and 2 both keep a line with the same flag,
    // release sends the one from hold 0 and drops the other.
    entries_.push_back({std::move(entry), std::move(once)});
}

void LogHold::release()
{
    std::vector<Kept> kept;
    // Emptied before sending: if this very hold is open on the calling thread, writeOnce adds to
    // `entries_`, which must not be the vector being walked.
    kept.swap(entries_);
    for (Kept& k : kept)
        logging::writeOnce(k.entry.level, k.entry.category, std::move(k.entry.text), k.once);
}

void releaseAll(std::vector<LogHold>& holds)
{
    for (LogHold& hold : holds)
        hold.release();
}

LogLine::~LogLine() { logging::write(level_, category_, text_.str()); }
