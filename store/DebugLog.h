#pragma once

#include <string>

// Start-up milestones, one line each, appended to "quintrel3d_debugLogFile" in the
// per-user folder. Every write opens and closes the file, so a crash loses at most the
// line being written. Not safe for concurrent callers.
class DebugLog {
public:
    // The per-user folder of the program's logs, in the user's state folder:
    // "$XDG_STATE_HOME/quintrel3d/", or "~/.local/state/quintrel3d/" when XDG_STATE_HOME
    // is unset, empty or relative (UTF-8, ending in a slash). Empty when neither that nor
    // the home location is known, so the log becomes a plain name in the working
    // directory. The folder (and the state folder above it) is not created here; a
    // "~/.quintrel3d/" of earlier versions is neither read nor touched.
    static std::string getUserFolder();

    // Appends `line` and a line feed; logs the error "Cannot open log file <its path>"
    // when the file cannot be opened (the line is then lost).
    static void write(const std::string& line);
};
