#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Number forms of the written G-code ("." as decimal point under the "C" locale).
// Fixed: "%.*f"; pieced lines keep the point even with 0 decimals ("%#.*f").
std::string fixedNumber(double value, int32_t decimals);
std::string piecedNumber(double value, int32_t decimals);
// General: "%g", at most six significant digits.
std::string generalNumber(double value);
// Append the fixed form to `out`, as "%.*f" (or "%#.*f" with `point`) writes it.
void appendFixed(std::string& out, double value, int32_t decimals, bool point = false);
void appendInt(std::string& out, int64_t value);
// A feed rate (mm/min) and a temperature (degrees Celsius) as written, through the guard
// below: a feed rate of 0 or less, a temperature below 0 or above `kHighestTemperature` or
// not finite is recorded.
constexpr double kHighestTemperature = 500.0;
std::string feedRateNumber(int64_t feedRate);
void appendFeedRate(std::string& out, int64_t feedRate);
std::string temperatureNumber(double degrees);
// A move line, the most of every file: "G0" (or "G1" when `extruding`), " F" and the feed
// rate when `withFeedRate`, " X" and " Y" in the fixed form of `xyDecimals`, " E" in that of
// `eDecimals` when `withE`, and a line feed.
struct MoveLine {
    bool extruding = false;
    bool withFeedRate = false;
    bool withE = false;
    int32_t feedRate = 0; // mm/min
    double x = 0.0;       // mm, as written
    double y = 0.0;
    double e = 0.0;
    int32_t xyDecimals = 3;
    int32_t eDecimals = 6;
};
// Appends the line, its numbers through the guard below. While numbers are deferred on this
// thread (see `DeferredNumbers`) a line of finite numbers is appended as a record that
// `expandNumbers` formats.
void appendMoveLine(std::string& out, const MoveLine& line);

// While one lives, `appendMoveLine` on its thread appends a record of each line (a
// `kNumberRecordMark` byte, the line's flags and decimals, its values with no mark byte
// among them) instead of its text, so that the text can be formatted later on other
// threads; number faults are recorded when the record is made. The mark is a byte UTF-8
// text never holds, so a text can be cut for formatting in pieces before any mark. Nests.
class DeferredNumbers {
public:
    DeferredNumbers();
    ~DeferredNumbers();
    DeferredNumbers(const DeferredNumbers&) = delete;
    DeferredNumbers& operator=(const DeferredNumbers&) = delete;

private:
    bool previous_;
};
constexpr unsigned char kNumberRecordMark = 0xFF;
// Appends the `size` bytes at `text` to `out` with every record formatted as
// `appendMoveLine` formats it immediately. A mark too near the end for its record is
// copied. Thread-safe.
void expandNumbers(std::string& out, const char* text, size_t size);

// Appends `part` to `text`, taking over its buffer while `text` is empty: a slice's text
// passes up the print-order tree level by level.
inline void appendText(std::string& text, std::string&& part)
{
    if (text.empty())
        text.swap(part);
    else
        text += part;
}

// printf into a string.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The writer's last guard. A number no printer takes (not finite, or a feed rate of 0 or
// less) formatted by the functions above is recorded, the first one only, with the feature
// and layer being written on this thread; the writer resets it before a file and fails the
// job when it is set afterwards.
struct NumberFault {
    bool found = false;
    std::string feature; // empty outside any feature (the file's prefix and suffix)
    int32_t layer = -1;  // -1 outside any layer
    std::string text;    // the offending number as written
};
void resetNumberFault();
const NumberFault& numberFault();

// The feature and layer the numbers formatted while it lives belong to; nests.
class NumberContext {
public:
    NumberContext(const std::string& feature, int32_t layer);
    ~NumberContext();
    NumberContext(const NumberContext&) = delete;
    NumberContext& operator=(const NumberContext&) = delete;

private:
    std::string previousFeature_;
    int32_t previousLayer_;
};
