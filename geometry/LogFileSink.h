#pragma once

#include <cstdio>
#include <string>

#include "geometry/Log.h"

// Writes each line it receives to one file as "<local time> <level> <category>: <text>",
// flushed at once so a crash loses nothing written before it. The file of the run before
// is kept beside it with ".old" appended.
class LogFileSink : public LogSink {
public:
    explicit LogFileSink(const std::string& path);
    ~LogFileSink() override;
    LogFileSink(const LogFileSink&) = delete;
    LogFileSink& operator=(const LogFileSink&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }

    void write(const LogEntry& entry) override;

private:
    std::string path_;
    std::FILE* file_ = nullptr;
};
