#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// The program's one diagnostics channel: a line has a level and a category, and goes to
// every installed sink whose threshold for that category it meets. With no sink installed
// beyond the console, only warnings and errors are written, on standard error; standard
// output stays for a tool's own report. Safe to call from any thread: a line is handed to
// the sinks whole, under one lock (still, never log from inside a parallel loop: collect,
// then log once after it).
//
//   SLOG_DEBUG(Slicing) << "layer " << index << " has " << count << " polygons";
//
// The stream is only evaluated when some sink wants the line.

enum class LogLevel : uint8_t { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

enum class LogCategory : uint8_t {
    App,      // start-up, main window, preferences
    Mesh,     // mesh files, import, repair
    Slicing,  // the job and its steps
    Infill,
    Supports,
    Travel,   // tours, retractions
    GCode,    // writing and reading G-code
    Store,    // the database and its profiles
    Window,   // dialogs
    View,     // 3D views and the toolpath viewer
    Update,
    Timing,   // step timers
    Count
};

const char* logLevelName(LogLevel level);       // "debug", "info", "warning", "error", "off"
const char* logCategoryName(LogCategory category); // "app", "mesh", ...
std::optional<LogLevel> logLevelFromName(std::string_view name);
std::optional<LogCategory> logCategoryFromName(std::string_view name);

struct LogEntry {
    LogLevel level = LogLevel::Info;
    LogCategory category = LogCategory::App;
    std::string text; // without the line feed
};

// Receives lines at or above its threshold. write() is called under the channel's lock, so
// a sink needs no lock of its own, and must not log.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(const LogEntry& entry) = 0;
};

namespace logging {

// Whether a line of this level and category reaches any sink: one relaxed atomic read.
bool enabled(LogLevel level, LogCategory category);
// To the hold open on this thread, if any, else to the sinks.
void write(LogLevel level, LogCategory category, std::string text);
// As write, but of all lines sharing `once` only the first sent is sent, and sending it sets
// `once` (a pattern and its clones report a fault once for a whole job). A null flag: write.
void writeOnce(LogLevel level, LogCategory category, std::string text,
               const std::shared_ptr<std::atomic<bool>>& once);

// Sinks are borrowed: the caller keeps them alive until removeSink. Each has one threshold
// per category, all `threshold` to begin with.
void addSink(LogSink* sink, LogLevel threshold);
void removeSink(LogSink* sink);
void setSinkThreshold(LogSink* sink, LogLevel threshold);
void setSinkThreshold(LogSink* sink, LogCategory category, LogLevel threshold);

// The console sink (standard error, the text alone). Warning by default.
LogSink* console();
void setConsoleThreshold(LogLevel threshold);

// Rules like "debug" or "info,infill=debug,gcode=off" (a bare level for every category,
// then category=level pairs) applied to one sink. False, and nothing changed, when a word
// is neither; `error` then names it.
bool applyRules(LogSink* sink, std::string_view rules, std::string* error = nullptr);

} // namespace logging

// The lines written on one thread while a Scope on this hold is open there, kept until
// release(): a parallel loop sizes one hold per iteration before it starts, opens a Scope on
// hold [i] in the body, and releases the holds in order after it, so that the lines come out
// in the same order whatever the threads. A helper thread does the same with one hold that
// its owner releases once the thread is done.
class LogHold {
public:
    // Makes `hold` this thread's until the scope ends; scopes nest.
    class Scope {
    public:
        explicit Scope(LogHold& hold);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LogHold* previous_;
    };

    // Sends the kept lines in the order they came (into the hold open on the calling thread,
    // if any) and forgets them. Not thread-safe: call it once the holder is done.
    void release();
    bool empty() const { return entries_.empty(); }

    static LogHold* current(); // the hold open on this thread, or null

    // The channel's entry; a line with a `once` flag already kept here is not kept twice.
    void keep(LogEntry entry, std::shared_ptr<std::atomic<bool>> once);

private:
    struct Kept {
        LogEntry entry;
        std::shared_ptr<std::atomic<bool>> once;
    };
    std::vector<Kept> entries_;
};

// Releases every hold, first to last.
void releaseAll(std::vector<LogHold>& holds);

// One line, handed to the channel when the statement ends.
class LogLine {
public:
    LogLine(LogLevel level, LogCategory category) : level_(level), category_(category) {}
    ~LogLine();
    LogLine(const LogLine&) = delete;
    LogLine& operator=(const LogLine&) = delete;

    std::ostream& stream() { return text_; }

private:
    LogLevel level_;
    LogCategory category_;
    std::ostringstream text_;
};

// A loop rather than if/else, so that an unbraced `if (c) SLOG_DEBUG(x) << ...; else ...`
// reads as written and draws no dangling-else warning.
#define SLOG(level, category)                                                                         \
    for (bool slogWanted_ = ::logging::enabled(::LogLevel::level, ::LogCategory::category); slogWanted_; \
         slogWanted_ = false)                                                                         \
    ::LogLine(::LogLevel::level, ::LogCategory::category).stream()

#define SLOG_DEBUG(category) SLOG(Debug, category)
#define SLOG_INFO(category) SLOG(Info, category)
#define SLOG_WARNING(category) SLOG(Warning, category)
#define SLOG_ERROR(category) SLOG(Error, category)
