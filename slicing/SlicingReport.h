#pragma once

#include <string>

// The status report window's critical and info texts (HTML). Reports read a text, append
// their own and set it back, so that earlier reports stay above. Null allowed.
class SlicingReport {
public:
    virtual ~SlicingReport() = default;
    virtual std::string criticalHtml() const = 0;
    virtual void setCriticalHtml(const std::string& html) = 0;
    // The info text; kept here unless the window keeps it itself.
    virtual std::string infoHtml() const { return info_; }
    virtual void setInfoHtml(const std::string& html) { info_ = html; }

    // Read, append, set back.
    void appendCritical(const std::string& html) { setCriticalHtml(criticalHtml() + html); }
    void appendInfo(const std::string& html) { setInfoHtml(infoHtml() + html); }

private:
    std::string info_;
};
