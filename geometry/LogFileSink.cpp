/*
 * Moves an existing log aside when constructed, then stamps and writes each line it is handed;
 * when the file could not be opened, lines are dropped.
 */
#include "geometry/LogFileSink.h"

#include <chrono>
#include <ctime>

LogFileSink::LogFileSink(const std::string& path) : path_(path)
{
    // This has to come before the open, whose "w" mode would empty the previous log.
    std::rename(path.c_str(), (path + ".old").c_str()); // nothing to keep on a first run
    file_ = std::fopen(path.c_str(), "w");
}

LogFileSink::~LogFileSink()
{
    if (file_ != nullptr)
        std::fclose(file_);
}

void LogFileSink::write(const LogEntry& entry)
{
    if (file_ == nullptr)
        return;
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::fprintf(file_, "%s.%03d %s %s: ", stamp, static_cast<int>(millis), logLevelName(entry.level),
                 logCategoryName(entry.category));
    // Written by length and not through a format, so percent signs in the text come out as they
    // are.
    std::fwrite(entry.text.data(), 1, entry.text.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}
