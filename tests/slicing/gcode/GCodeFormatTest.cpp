#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "slicing/gcode/GCodeFormat.h"

namespace {

std::string printed(const char* format, int decimals, double value)
{
    char text[512];
    std::snprintf(text, sizeof(text), format, decimals, value);
    return text;
}

// The move lines' numbers must read exactly as printf writes them, in every corner.
TEST(GCodeFormat, FixedFormsReadAsPrintfWritesThem)
{
    const double values[] = {0.0,      -0.0,     1.0,      -1.0,        0.5,        1.5,
                             2.5,      -2.5,     0.0005,   0.0015,      0.00049999, 123.4565,
                             99.9995,  -0.0004,  1e-9,     1e15,        -1e15,      1e300,
                             117.3045, 0.1 + 0.2, 1.0 / 3, 1234567.891, 2.675,      -1e-300,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (int decimals : {-1, 0, 1, 2, 3, 5, 6, 10}) {
        for (double v : values) {
            EXPECT_EQ(fixedNumber(v, decimals), printed("%.*f", decimals, v)) << v << " " << decimals;
            EXPECT_EQ(piecedNumber(v, decimals), printed("%#.*f", decimals, v)) << v << " " << decimals;
        }
    }
    // a precision beyond the short buffer still gives printf's text
    EXPECT_EQ(fixedNumber(1.0 / 3, 80), printed("%.*f", 80, 1.0 / 3));
    EXPECT_EQ(fixedNumber(-1e300, 3), printed("%.*f", 3, -1e300));
}

// Random values of every size a file holds, and values a hair from a rounding half,
// where a short cut in the conversion would round the other way.
TEST(GCodeFormat, RandomValuesReadAsPrintfWritesThem)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> digits(0, 9);
    int mismatches = 0;
    for (int i = 0; i < 200000 && mismatches < 5; ++i) {
        const int decimals = digits(random);
        const double scale = std::pow(10.0, double(i % 9) - 2); // 0.01 .. 1e6
        double v = unit(random) * scale;
        if (i % 3 == 0) // a half of the last written digit, give or take a few ulps
            v = std::nextafter(std::round(v * std::pow(10.0, decimals)) / std::pow(10.0, decimals) +
                                   0.5 / std::pow(10.0, decimals),
                               i % 2 ? 1e300 : -1e300);
        const std::string expected = printed("%.*f", decimals, v);
        if (fixedNumber(v, decimals) != expected) {
            ++mismatches;
            ADD_FAILURE() << "%.*f of " << printed("%.*f", 20, v) << " at " << decimals << ": "
                          << fixedNumber(v, decimals) << " instead of " << expected;
        }
    }
}

TEST(GCodeFormat, AppendsAfterWhatIsThere)
{
    std::string line = "G1 F";
    appendInt(line, 1800);
    line += " X";
    appendFixed(line, 10.25, 3);
    line += " E";
    appendFixed(line, -0.0, 5);
    EXPECT_EQ(line, "G1 F1800 X10.250 E-0.00000");
    std::string small;
    appendInt(small, std::numeric_limits<int64_t>::min());
    EXPECT_EQ(small, "-9223372036854775808");
}

} // namespace
