#pragma once

#include <string>

// Where the job shows its progress texts (the main window's status bar). Null allowed
// wherever the job takes one.
class SlicingStatusBar {
public:
    virtual ~SlicingStatusBar() = default;
    // Shows `text` until the next message (no time-out).
    virtual void showMessage(const std::string& text) = 0;
};
