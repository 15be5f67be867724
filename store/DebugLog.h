#pragma once

#include <string>

// Start-up milestones, one line each, appended to "quintrel3d_debugLogFile" in the
// per-user folder. Every write opens and closes the file, so a crash loses at most the
// line being written. Not safe for concurrent callers.
class DebugLog {
public:
    // The first home location followed by "/.quintrel3d/" (UTF-8); empty when the home
    // location is unknown, so the log becomes a plain name in the working directory.
    // The folder is not created here.
    static std::string getUserFolder();

    // Appends `line` and a line feed; logs the error "Cannot open log file" when
    // the file cannot be opened (the line is then lost).
    static void write(const std::string& line);
};
