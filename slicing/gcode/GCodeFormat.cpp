#include "slicing/gcode/GCodeFormat.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>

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
        return std::string(small, static_cast<size_t>(length));
    }
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(&text[0], text.size(), format, copy);
    va_end(copy);
    text.resize(static_cast<size_t>(length));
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

} // namespace

void appendFixed(std::string& out, double value, int32_t decimals, bool point)
{
    // printf takes a negative precision as none given
    const int precision = decimals < 0 ? 6 : decimals;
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
        out += point ? formatText("%#.*f", decimals, value) : formatText("%.*f", decimals, value);
        return;
    }
    out.append(buffer, end);
    if (point && precision == 0 && std::isfinite(value))
        out += '.';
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
