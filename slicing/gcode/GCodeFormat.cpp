#include "slicing/gcode/GCodeFormat.h"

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

std::string fixedNumber(double value, int32_t decimals) { return formatText("%.*f", decimals, value); }

std::string piecedNumber(double value, int32_t decimals)
{
    return formatText("%#.*f", decimals, value);
}

std::string generalNumber(double value) { return formatText("%g", value); }
