#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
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
