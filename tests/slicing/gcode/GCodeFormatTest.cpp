#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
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

namespace {

std::string immediateLine(const MoveLine& m)
{
    std::string text;
    appendMoveLine(text, m);
    return text;
}

MoveLine line(bool extruding, bool withFeedRate, int32_t feedRate, double x, double y, bool withE,
              double e, int32_t xyDecimals, int32_t eDecimals)
{
    MoveLine m;
    m.extruding = extruding;
    m.withFeedRate = withFeedRate;
    m.feedRate = feedRate;
    m.x = x;
    m.y = y;
    m.withE = withE;
    m.e = e;
    m.xyDecimals = xyDecimals;
    m.eDecimals = eDecimals;
    return m;
}

// 0xFF in the value's bytes: the record must not take it for the start of another
double withMarkBytes()
{
    const uint64_t bits = 0x405EFFFFFFFF00FFull; // about 123.99998
    double v;
    std::memcpy(&v, &bits, sizeof(v));
    return v;
}

} // namespace

// A move line reads as printf writes it, whether formatted at once or recorded and
// formatted later; the recorded text can be cut before any mark and formatted in pieces.
TEST(GCodeFormat, MoveLinesReadTheSameFormattedAtOnceOrLater)
{
    struct Case {
        const char* what;
        MoveLine move;
    };
    const Case cases[] = {
        {"travel", line(false, false, 0, 10.25, -3.5, false, 0.0, 3, 6)},
        {"travel with its feed rate", line(false, true, 9000, 0.0, 200.0, false, 0.0, 3, 6)},
        {"extrusion", line(true, false, 0, 117.3045, 2.675, true, 1234.5678915, 3, 6)},
        {"extrusion with feed rate", line(true, true, 1800, -0.0, 0.0005, true, -0.0, 3, 5)},
        {"value bytes that are marks", line(true, true, 1800, withMarkBytes(), -withMarkBytes(), true, withMarkBytes(), 3, 6)},
        {"feed rate bytes that are marks", line(false, true, -1, 1.0, 1.0, false, 0.0, 3, 6)},
        {"beyond the short conversion", line(true, true, 600, 1e15, -1234567.891, true, 1e300, 10, 12)},
        {"a rounding half", line(true, false, 0, 0.0015, 99.9995, true, 2.5, 3, 0)},
        {"negative decimals", line(true, false, 0, 1.0 / 3, 2.0 / 3, true, 0.1 + 0.2, -1, -4)},
        {"decimals beyond a record", line(true, false, 0, 1.0 / 3, 1.0, true, 1.0, 80, 70)},
    };
    std::string expected;
    std::string recorded;
    {
        const DeferredNumbers deferred;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const MoveLine& m = c.move;
            const int xy = m.xyDecimals < 0 ? 6 : m.xyDecimals;
            const int ed = m.eDecimals < 0 ? 6 : m.eDecimals;
            std::string written = m.extruding ? "G1" : "G0";
            if (m.withFeedRate)
                written += " F" + std::to_string(m.feedRate);
            written += " X" + printed("%.*f", xy, m.x) + " Y" + printed("%.*f", xy, m.y);
            if (m.withE)
                written += " E" + printed("%.*f", ed, m.e);
            written += "\n";
            // a comment between, with a byte no UTF-8 text holds
            const std::string comment = std::string(";") + c.what + " \xFF\n";
            expected += written + comment;
            appendMoveLine(recorded, m);
            recorded += comment;
        }
    }
    std::string lines;
    for (const Case& c : cases)
        lines += immediateLine(c.move) + ";" + c.what + " \xFF\n";
    EXPECT_EQ(lines, expected) << "not deferred: formatted at once";
    ASSERT_NE(recorded, expected) << "the lines were not recorded";

    std::string whole;
    expandNumbers(whole, recorded.data(), recorded.size());
    EXPECT_EQ(whole, expected);
    // cut before each mark in turn, the two halves formatted apart
    for (size_t cut = recorded.find('\xFF'); cut != std::string::npos;
         cut = recorded.find('\xFF', cut + 1)) {
        std::string halves;
        expandNumbers(halves, recorded.data(), cut);
        expandNumbers(halves, recorded.data() + cut, recorded.size() - cut);
        ASSERT_EQ(halves, expected) << "cut at " << cut;
    }
    // a record cut short is copied, not read beyond its text
    std::string shortened;
    expandNumbers(shortened, recorded.data(), 5);
    EXPECT_EQ(shortened, recorded.substr(0, 5));
    // the feed rate of -1 was recorded as a fault
    resetNumberFault();
}
