#pragma once

#include <string>

#include "slicing/SlicingReport.h"

// A status report that keeps the critical text the job gives it.
struct RecordingReport : SlicingReport {
    std::string html;
    std::string criticalHtml() const override { return html; }
    void setCriticalHtml(const std::string& text) override { html = text; }
};
