#pragma once

#include <string>

// The status report window's critical text (HTML). Reports read it, append their own
// text and set it back, so that earlier reports stay above. Null allowed.
class SlicingReport {
public:
    virtual ~SlicingReport() = default;
    virtual std::string criticalHtml() const = 0;
    virtual void setCriticalHtml(const std::string& html) = 0;

    // Read, append, set back.
    void appendCritical(const std::string& html) { setCriticalHtml(criticalHtml() + html); }
};
