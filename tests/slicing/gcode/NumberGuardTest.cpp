// The writer's last guard: a number no printer takes is recorded with the feature and layer
// it was written for; ordinary numbers and comment words pass.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "slicing/gcode/GCodeFormat.h"

namespace {

// Each row holds one write as a plain function pointer. The lambdas can convert to it because they
// capture nothing: kNan and kInf are at namespace scope.
struct GuardCase {
    const char* name;
    std::string (*write)();
    const char* fault; // the recorded text, null when nothing is recorded
};

const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The rows pair bad values with ordinary ones at the limits: temperatures 0 and 500 pass while
// -210 and 550 are recorded, and feed rate 1 passes while 0 is recorded. The text keeps the sign,
// so -kNan gives "-nan", and a number out of range keeps its letter, as in "F0" or "S550". The
// last row spells nan and inf inside words, where a plain search for those letters would find a
// fault.
const GuardCase kCases[] = {
    {"fixed nan", [] { return fixedNumber(kNan, 5); }, "nan"},
    {"pieced inf", [] { return piecedNumber(kInf, 3); }, "inf"},
    {"pieced -inf", [] { return piecedNumber(-kInf, 3); }, "-inf"},
    {"general nan", [] { return generalNumber(kNan); }, "nan"},
    {"E of a move", [] { return formatText("G1 F%d E%.*f\n", 1800, 5, -kNan); }, "-nan"},
    {"feed rate 0", [] { return formatText("G1 F%d E%.*f\n", 0, 5, 1.0); }, "F0"},
    {"negative feed", [] { return formatText("G0 F%d Z%.*f\n", -60, 3, 0.2); }, "F-60"},
    {"ordinary move", [] { return formatText("G1 F%d E%.*f\n", 1800, 5, 1.25); }, nullptr},
    {"pieced feed rate 0", [] { return "G1 F" + feedRateNumber(0) + " X1.000"; }, "F0"},
    {"appended feed rate below 0", [] { std::string t = "G0 F"; appendFeedRate(t, -600); return t; }, "F-600"},
    {"temperature below 0", [] { return "M109 S" + temperatureNumber(-210.0); }, "S-210"},
    {"temperature beyond any heater", [] { return "M104 S" + temperatureNumber(550.0); }, "S550"},
    {"temperature nan", [] { return "M104 S" + temperatureNumber(kNan); }, "nan"},
    {"ordinary heat and feed", [] { return temperatureNumber(0.0) + temperatureNumber(500.0) + feedRateNumber(1); }, nullptr},
    {"ordinary fixed", [] { return fixedNumber(-0.5, 3) + piecedNumber(12.0, 0) + generalNumber(1e-7); }, nullptr},
    {"deferred move line nan", [] { const DeferredNumbers later; std::string t; MoveLine m; m.extruding = m.withE = true; m.e = kNan; appendMoveLine(t, m); return t; }, "nan"},
    {"deferred move line feed rate 0", [] { const DeferredNumbers later; std::string t; MoveLine m; m.withFeedRate = true; m.feedRate = 0; appendMoveLine(t, m); return t; }, "F0"},
    {"move line -inf", [] { std::string t; MoveLine m; m.y = -kInf; appendMoveLine(t, m); return t; }, "-inf"},
    {"ordinary deferred move line", [] { const DeferredNumbers later; std::string t; MoveLine m; m.withFeedRate = true; m.feedRate = 60; appendMoveLine(t, m); return t; }, nullptr},
    {"comment words", [] { return formatText(";Start for : %s infill nano inf%s\n", "Infills", "o"); }, nullptr},
};

TEST(NumberGuard, RecordsTheFirstBadNumberWithItsFeatureAndLayer)
{
    for (const GuardCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The record outlives a write and keeps its first fault, so without the reset a bad row
        // would decide the result of the rows after it.
        resetNumberFault();
        {
            // The context ends with this block, before the record is read. Feature and layer must
            // therefore be stored when the bad number is met, not looked up later.
            const NumberContext layer("Infills", 41);
            c.write();
            (void)fixedNumber(1.0, 2); // a good number after it changes nothing
        }
        const NumberFault& fault = numberFault();
        EXPECT_EQ(fault.found, c.fault != nullptr);
        // A null text cannot be compared with a string, so rows that expect no fault stop here.
        if (c.fault == nullptr)
            continue;
        EXPECT_EQ(fault.text, c.fault);
        EXPECT_EQ(fault.feature, "Infills");
        EXPECT_EQ(fault.layer, 41);
    }
}

TEST(NumberGuard, ContextsNestAndTheFirstFaultStays)
{
    resetNumberFault();
    {
        const NumberContext outer("Sequential Layer", 3);
        {
            // This context ends at once, which must bring back the outer one for the nan below.
            // Both use layer 3, so only the feature tells them apart.
            const NumberContext inner("Insets", 3);
        }
        (void)fixedNumber(kNan, 2);
        const NumberContext later("Top", 4);
        (void)fixedNumber(kInf, 2);
    }
    EXPECT_TRUE(numberFault().found);
    EXPECT_EQ(numberFault().feature, "Sequential Layer");
    EXPECT_EQ(numberFault().layer, 3);
    // outside every context: the file's start and end
    resetNumberFault();
    (void)generalNumber(kNan);
    EXPECT_TRUE(numberFault().found);
    // With no context open the feature is empty and the layer is -1, which no layer counted from 0
    // can have.
    EXPECT_EQ(numberFault().feature, "");
    EXPECT_EQ(numberFault().layer, -1);
}

} // namespace
