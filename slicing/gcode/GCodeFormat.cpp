#include "slicing/gcode/GCodeFormat.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

thread_local NumberFault fault;
thread_local std::string currentFeature;
thread_local int32_t currentLayer = -1;

void record(const std::string& text)
{
    if (fault.found)
        return;
    fault.found = true;
    fault.feature = currentFeature;
    fault.layer = currentLayer;
    fault.text = text;
}

bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// "nan" or "inf" as printf writes them, standing alone or after an axis letter or sign
// ("E-nan", "Xinf"), and feed rates of 0 or less ("F0", "F-60"); words of comments such
// as "infill" are letters on both sides and pass.
void checkWritten(const std::string& text)
{
    for (const char* word : {"nan", "inf"}) {
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
            const bool before = at == 0 || !std::islower(static_cast<unsigned char>(text[at - 1]));
            const size_t end = at + 3;
            const bool after = end >= text.size() || !isLetter(text[end]) || text.compare(end, 5, "inity") == 0;
            if (before && after) {
                record(text.substr(at > 0 && (text[at - 1] == '-' || text[at - 1] == '+') ? at - 1 : at, 4));
                return;
            }
        }
    }
    for (size_t at = text.find('F'); at != std::string::npos; at = text.find('F', at + 1)) {
        if (at > 0 && text[at - 1] != ' ' && text[at - 1] != '\n')
            continue;
        const char* start = text.c_str() + at + 1;
        char* end = nullptr;
        const double feed = std::strtod(start, &end);
        if (end == start || (*end != '\0' && *end != ' ' && *end != '\n'))
            continue;
        if (!(feed > 0.0)) {
            record(text.substr(at, size_t(end - text.c_str()) - at));
            return;
        }
    }
}

} // namespace

void resetNumberFault() { fault = NumberFault(); }

const NumberFault& numberFault() { return fault; }

NumberContext::NumberContext(const std::string& feature, int32_t layer)
    : previousFeature_(currentFeature), previousLayer_(currentLayer)
{
    currentFeature = feature;
    currentLayer = layer;
}

NumberContext::~NumberContext()
{
    currentFeature = previousFeature_;
    currentLayer = previousLayer_;
}

std::string formatText(const char* format, ...)
{
    char small[128];
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(small, sizeof(small), format, args);
    va_end(args);
    if (length < 0) {
        va_end(copy);
        return std::string();
    }
    if (static_cast<size_t>(length) < sizeof(small)) {
        va_end(copy);
        std::string text(small, static_cast<size_t>(length));
        checkWritten(text);
        return text;
    }
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(&text[0], text.size(), format, copy);
    va_end(copy);
    text.resize(static_cast<size_t>(length));
    checkWritten(text);
    return text;
}

namespace {

const uint64_t kPowersOfTen[] = {1,      10,      100,      1000,      10000,
                                 100000, 1000000, 10000000, 100000000, 1000000000};

// The usual number of a move line: a few decimals of a modest value, scaled to an integer
// in double arithmetic. Rounding the product is monotone and every half below 2^52 is a
// double, so the product lies on the same side of each half as the exact value, or on the
// half itself; products that close to a half (with a margin) and every other case go to
// the exact conversion.
bool appendScaled(std::string& out, double value, int precision)
{
    if (precision > 9 || !(std::fabs(value) < 1e6))
        return false;
    const double scaled = std::fabs(value) * double(kPowersOfTen[precision]);
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) <= scaled * 4.5e-16 + 1e-300)
        return false;
    const uint64_t rounded = uint64_t(whole) + (fraction > 0.5 ? 1 : 0);
    const uint64_t unit = kPowersOfTen[precision];
    char buffer[32];
    char* p = buffer;
    if (std::signbit(value))
        *p++ = '-';
    p = std::to_chars(p, buffer + sizeof(buffer), rounded / unit).ptr;
    if (precision > 0) {
        *p++ = '.';
        uint64_t digits = rounded % unit;
        for (int i = precision - 1; i >= 0; --i) {
            p[i] = char('0' + digits % 10);
            digits /= 10;
        }
        p += precision;
    }
    out.append(buffer, p);
    return true;
}

// The fixed form of a number of `precision` (>= 0) decimals; the one formatter of both the
// immediate and the deferred numbers.
void formatFixed(std::string& out, double value, int precision, bool point)
{
    if (appendScaled(out, value, precision)) {
        if (point && precision == 0)
            out += '.';
        return;
    }
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, precision);
    if (error != std::errc()) {
        // huge values or precisions
        const int length = std::snprintf(nullptr, 0, point ? "%#.*f" : "%.*f", precision, value);
        if (length <= 0)
            return;
        const size_t at = out.size();
        out.resize(at + size_t(length) + 1);
        std::snprintf(&out[at], size_t(length) + 1, point ? "%#.*f" : "%.*f", precision, value);
        out.resize(at + size_t(length));
        return;
    }
    out.append(buffer, end);
    if (point && precision == 0 && std::isfinite(value))
        out += '.';
}

thread_local bool deferred = false;

// The record's second byte: the decimals, and this bit with `point`; never a mark.
constexpr int kPointFlag = 0x40;

} // namespace

DeferredNumbers::DeferredNumbers() : previous_(deferred) { deferred = true; }

DeferredNumbers::~DeferredNumbers() { deferred = previous_; }

void appendFixed(std::string& out, double value, int32_t decimals, bool point)
{
    if (!std::isfinite(value))
        record(std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf"));
    // printf takes a negative precision as none given
    const int precision = decimals < 0 ? 6 : decimals;
    if (deferred && precision < kPointFlag && std::isfinite(value)) {
        // the value's mark bytes become 0xFE, flagged in the third byte (all eight
        // would be a NaN), so that any mark in a text starts a record
        unsigned char bytes[kNumberRecordBytes];
        bytes[0] = kNumberRecordMark;
        bytes[1] = static_cast<unsigned char>(precision | (point ? kPointFlag : 0));
        std::memcpy(bytes + 3, &value, sizeof(value));
        unsigned char marks = 0;
        for (int i = 0; i < 8; ++i)
            if (bytes[3 + i] == kNumberRecordMark) {
                bytes[3 + i] = kNumberRecordMark - 1;
                marks = static_cast<unsigned char>(marks | (1u << i));
            }
        bytes[2] = marks;
        out.append(reinterpret_cast<const char*>(bytes), sizeof(bytes));
        return;
    }
    formatFixed(out, value, precision, point);
}

void expandNumbers(std::string& out, const char* text, size_t size)
{
    const char* p = text;
    const char* const end = text + size;
    while (p < end) {
        const void* found = std::memchr(p, kNumberRecordMark, size_t(end - p));
        if (!found) {
            out.append(p, end);
            return;
        }
        const char* mark = static_cast<const char*>(found);
        out.append(p, mark);
        if (size_t(end - mark) < kNumberRecordBytes) {
            out.append(mark, end);
            return;
        }
        const int flags = static_cast<unsigned char>(mark[1]);
        const unsigned marks = static_cast<unsigned char>(mark[2]);
        unsigned char bytes[8];
        std::memcpy(bytes, mark + 3, sizeof(bytes));
        for (int i = 0; i < 8; ++i)
            if (marks & (1u << i))
                bytes[i] = kNumberRecordMark;
        double value;
        std::memcpy(&value, bytes, sizeof(value));
        formatFixed(out, value, flags & ~kPointFlag, (flags & kPointFlag) != 0);
        p = mark + kNumberRecordBytes;
    }
}

void appendInt(std::string& out, int64_t value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, result.ptr);
}

std::string fixedNumber(double value, int32_t decimals)
{
    std::string text;
    appendFixed(text, value, decimals);
    return text;
}

std::string piecedNumber(double value, int32_t decimals)
{
    std::string text;
    appendFixed(text, value, decimals, true);
    return text;
}

std::string generalNumber(double value) { return formatText("%g", value); }

void appendFeedRate(std::string& out, int64_t feedRate)
{
    const size_t at = out.size();
    appendInt(out, feedRate);
    if (feedRate <= 0)
        record("F" + out.substr(at));
}

std::string feedRateNumber(int64_t feedRate)
{
    std::string text;
    appendFeedRate(text, feedRate);
    return text;
}

std::string temperatureNumber(double degrees)
{
    const std::string text = generalNumber(degrees);
    if (std::isfinite(degrees) && !(degrees >= 0.0 && degrees <= kHighestTemperature))
        record("S" + text);
    return text;
}
