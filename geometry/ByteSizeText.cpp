/*
 * Divides by 1024 until the value drops below it, so 1536 becomes "1.5 KB".
 */
#include "geometry/ByteSizeText.h"

#include <cstdio>

std::string byteSizeText(uint64_t bytes) {
    static const char* const units[] = {"bytes", "KB", "MB", "GB", "TB"};
    double value = double(bytes);
    int unit = 0;
    // TB is the last unit: larger counts stay in it, as in "2048 TB".
    while (value >= 1024.0 && unit < 4) {
        value /= 1024.0;
        ++unit;
    }
    char text[32];
    if (unit == 0)
        std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
    else
        std::snprintf(text, sizeof text, value < 10.0 ? "%.1f %s" : "%.0f %s", value, units[unit]);
    return text;
}
