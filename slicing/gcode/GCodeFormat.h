#pragma once

#include <cstdint>
#include <string>

// Number forms of the written G-code ("." as decimal point under the "C" locale).
// Fixed: "%.*f"; pieced lines keep the point even with 0 decimals ("%#.*f").
std::string fixedNumber(double value, int32_t decimals);
std::string piecedNumber(double value, int32_t decimals);
// General: "%g", at most six significant digits.
std::string generalNumber(double value);
// printf into a string.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
