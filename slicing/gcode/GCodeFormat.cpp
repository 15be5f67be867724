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
char* scaledTo(char* p, double value, int precision)
{
    if (precision > 9 || !(std::fabs(value) < 1e6))
        return nullptr;
    const double scaled = std::fabs(value) * double(kPowersOfTen[precision]);
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) <= scaled * 4.5e-16 + 1e-300)
        return nullptr;
    const uint64_t rounded = uint64_t(whole) + (fraction > 0.5 ? 1 : 0);
    const uint64_t unit = kPowersOfTen[precision];
    if (std::signbit(value))
        *p++ = '-';
    p = std::to_chars(p, p + 8, rounded / unit).ptr;
    if (precision > 0) {
        *p++ = '.';
        uint64_t digits = rounded % unit;
        for (int i = precision - 1; i >= 0; --i) {
            p[i] = char('0' + digits % 10);
            digits /= 10;
        }
        p += precision;
    }
    return p;
}

// At most this many characters come from `scaledTo`.
constexpr size_t kScaledChars = 18;

bool appendScaled(std::string& out, double value, int precision)
{
    char buffer[32];
    char* end = scaledTo(buffer, value, precision);
    if (!end)
        return false;
    out.append(buffer, end);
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

// The line as written, no guard.
void formatMoveLine(std::string& out, const MoveLine& m)
{
    // the usual line, in one piece
    char line[2 + 2 + 11 + 3 * (2 + kScaledChars) + 1];
    char* p = line;
    *p++ = 'G';
    *p++ = m.extruding ? '1' : '0';
    if (m.withFeedRate) {
        *p++ = ' ';
        *p++ = 'F';
        p = std::to_chars(p, p + 11, m.feedRate).ptr;
    }
    *p++ = ' ';
    *p++ = 'X';
    p = scaledTo(p, m.x, m.xyDecimals < 0 ? 6 : m.xyDecimals);
    if (p) {
        *p++ = ' ';
        *p++ = 'Y';
        p = scaledTo(p, m.y, m.xyDecimals < 0 ? 6 : m.xyDecimals);
    }
    if (p && m.withE) {
        *p++ = ' ';
        *p++ = 'E';
        p = scaledTo(p, m.e, m.eDecimals < 0 ? 6 : m.eDecimals);
    }
    if (p) {
        *p++ = '\n';
        out.append(line, p);
        return;
    }

    out += m.extruding ? "G1" : "G0";
    if (m.withFeedRate) {
        out += " F";
        char buffer[16];
        out.append(buffer, std::to_chars(buffer, buffer + sizeof(buffer), m.feedRate).ptr);
    }
    out += " X";
    formatFixed(out, m.x, m.xyDecimals < 0 ? 6 : m.xyDecimals, false);
    out += " Y";
    formatFixed(out, m.y, m.xyDecimals < 0 ? 6 : m.xyDecimals, false);
    if (m.withE) {
        out += " E";
        formatFixed(out, m.e, m.eDecimals < 0 ? 6 : m.eDecimals, false);
    }
    out += '\n';
}

thread_local bool deferred = false;

// A move record: the mark, the kind (its flags below; never a mark), the two decimals
// (under 64), a byte per value telling which of its bytes were marks, then the feed rate,
// X, Y and E (the feed rate and E only when flagged), each mark byte among them lowered by
// one. All eight bytes of a double set would be a NaN, which is never recorded.
constexpr unsigned char kMoveKind = 0x10;
constexpr unsigned char kExtruding = 1;
constexpr unsigned char kWithFeedRate = 2;
constexpr unsigned char kWithE = 4;
constexpr size_t kMoveHeadBytes = 8;
constexpr int kLargestDeferredDecimals = 63;

size_t moveRecordBytes(unsigned char kind)
{
    return kMoveHeadBytes + ((kind & kWithFeedRate) ? 4 : 0) + 16 + ((kind & kWithE) ? 8 : 0);
}

// Copies `size` bytes of `value` to `to`, each mark lowered; bit i of the result tells
// byte i was one.
unsigned char putUnmarked(unsigned char* to, const void* value, size_t size)
{
    std::memcpy(to, value, size);
    unsigned char marks = 0;
    for (size_t i = 0; i < size; ++i)
        if (to[i] == kNumberRecordMark) {
            to[i] = kNumberRecordMark - 1;
            marks = static_cast<unsigned char>(marks | (1u << i));
        }
    return marks;
}

void getMarked(void* value, const char* from, size_t size, unsigned marks)
{
    unsigned char bytes[8];
    std::memcpy(bytes, from, size);
    for (size_t i = 0; i < size; ++i)
        if (marks & (1u << i))
            bytes[i] = kNumberRecordMark;
    std::memcpy(value, bytes, size);
}

} // namespace

DeferredNumbers::DeferredNumbers() : previous_(deferred) { deferred = true; }

DeferredNumbers::~DeferredNumbers() { deferred = previous_; }

void appendFixed(std::string& out, double value, int32_t decimals, bool point)
{
    if (!std::isfinite(value))
        record(std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf"));
    // printf takes a negative precision as none given
    formatFixed(out, value, decimals < 0 ? 6 : decimals, point);
}

void appendMoveLine(std::string& out, const MoveLine& m)
{
    if (m.withFeedRate && m.feedRate <= 0)
        record("F" + std::to_string(m.feedRate));
    const bool finite =
        std::isfinite(m.x) && std::isfinite(m.y) && (!m.withE || std::isfinite(m.e));
    if (!finite) {
        for (double v : {m.x, m.y, m.withE ? m.e : 0.0})
            if (!std::isfinite(v))
                record(std::isnan(v) ? "nan" : (v < 0 ? "-inf" : "inf"));
        formatMoveLine(out, m);
        return;
    }
    if (!deferred || m.xyDecimals > kLargestDeferredDecimals ||
        m.eDecimals > kLargestDeferredDecimals) {
        formatMoveLine(out, m);
        return;
    }
    unsigned char bytes[kMoveHeadBytes + 4 + 24];
    const unsigned char kind = static_cast<unsigned char>(
        kMoveKind | (m.extruding ? kExtruding : 0) | (m.withFeedRate ? kWithFeedRate : 0) |
        (m.withE ? kWithE : 0));
    bytes[0] = kNumberRecordMark;
    bytes[1] = kind;
    // negative decimals are written as six, as printf takes them
    bytes[2] = static_cast<unsigned char>(m.xyDecimals < 0 ? 6 : m.xyDecimals);
    bytes[3] = static_cast<unsigned char>(m.eDecimals < 0 ? 6 : m.eDecimals);
    size_t at = kMoveHeadBytes;
    bytes[4] = 0;
    if (m.withFeedRate) {
        bytes[4] = putUnmarked(bytes + at, &m.feedRate, 4);
        at += 4;
    }
    bytes[5] = putUnmarked(bytes + at, &m.x, 8);
    bytes[6] = putUnmarked(bytes + at + 8, &m.y, 8);
    at += 16;
    bytes[7] = 0;
    if (m.withE) {
        bytes[7] = putUnmarked(bytes + at, &m.e, 8);
        at += 8;
    }
    out.append(reinterpret_cast<const char*>(bytes), at);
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
        if (mark != p)
            out.append(p, mark);
        const size_t left = size_t(end - mark);
        const unsigned char kind = left > 1 ? static_cast<unsigned char>(mark[1]) : 0;
        if ((kind & ~(kExtruding | kWithFeedRate | kWithE)) != kMoveKind ||
            left < moveRecordBytes(kind)) {
            // not a record: the byte is copied as it stands
            out += *mark;
            p = mark + 1;
            continue;
        }
        MoveLine m;
        m.extruding = (kind & kExtruding) != 0;
        m.withFeedRate = (kind & kWithFeedRate) != 0;
        m.withE = (kind & kWithE) != 0;
        m.xyDecimals = static_cast<unsigned char>(mark[2]);
        m.eDecimals = static_cast<unsigned char>(mark[3]);
        const char* at = mark + kMoveHeadBytes;
        if (m.withFeedRate) {
            getMarked(&m.feedRate, at, 4, static_cast<unsigned char>(mark[4]));
            at += 4;
        }
        getMarked(&m.x, at, 8, static_cast<unsigned char>(mark[5]));
        getMarked(&m.y, at + 8, 8, static_cast<unsigned char>(mark[6]));
        at += 16;
        if (m.withE) {
            getMarked(&m.e, at, 8, static_cast<unsigned char>(mark[7]));
            at += 8;
        }
        formatMoveLine(out, m);
        p = at;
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
