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

void appendFixed(std::string& out, double value, int32_t decimals, bool point)
{
    // printf takes a negative precision as none given
    const int precision = decimals < 0 ? 6 : decimals;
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
