/*
 * Holds one process-wide capture, which starts in captureLog() and is destroyed once capturedLog()
 * has read it.
 */
#include "support/LogCapture.h"

#include <memory>

namespace {
std::unique_ptr<LogCapture> running;
}

void captureLog() { running = std::make_unique<LogCapture>(); }

std::string capturedLog()
{
    if (!running)
        return {};
    const std::string text = running->text();
    running.reset();
    return text;
}
