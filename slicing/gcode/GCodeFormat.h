#pragma once

#include <cstdint>
#include <string>

// Number forms of the written G-code ("." as decimal point under the "C" locale).
// Fixed: "%.*f"; pieced lines keep the point even with 0 decimals ("%#.*f").
std::string fixedNumber(double value, int32_t decimals);
std::string piecedNumber(double value, int32_t decimals);
// General: "%g", at most six significant digits.
std::string generalNumber(double value);
// Append the fixed form to `out`, as "%.*f" (or "%#.*f" with `point`) writes it; the
// writers' move lines are built from these.
void appendFixed(std::string& out, double value, int32_t decimals, bool point = false);
void appendInt(std::string& out, int64_t value);
// printf into a string.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
