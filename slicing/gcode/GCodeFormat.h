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
// Append the fixed form to `out`, as "%.*f" (or "%#.*f" with `point`) writes it; the
// writers' move lines are built from these. While numbers are deferred on this thread (see
// `DeferredNumbers`) a finite value is appended as a record that `expandNumbers` formats.
void appendFixed(std::string& out, double value, int32_t decimals, bool point = false);
void appendInt(std::string& out, int64_t value);
// A feed rate (mm/min) and a temperature (degrees Celsius) as written, through the guard
// below: a feed rate of 0 or less, a temperature below 0 or above `kHighestTemperature` or
// not finite is recorded.
constexpr double kHighestTemperature = 500.0;
std::string feedRateNumber(int64_t feedRate);
void appendFeedRate(std::string& out, int64_t feedRate);
std::string temperatureNumber(double degrees);
// While one lives, `appendFixed` on its thread appends a record of each finite number (a
// `kNumberRecordMark` byte, the decimals and point flag, the value's bytes with no mark
// among them) instead of its digits, so that the text can be formatted later on other
// threads; number faults are recorded when the record is made. `fixedNumber` and the other
// string forms stay immediate. The mark is a byte UTF-8 text never holds, so a text can be
// cut for formatting in pieces before any mark. Nests.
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
constexpr size_t kNumberRecordBytes = 11;
// Appends the `size` bytes at `text` to `out` with every number record formatted as
// `appendFixed` formats it immediately. A mark too near the end for a record is copied.
// Thread-safe.
void expandNumbers(std::string& out, const char* text, size_t size);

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
