/*
 * Checks an extruder record on three sides: the comment block it writes into G-code, its
 * comparison with another record, and its copy. Most tests start from a default record or from
 * prepared(), which fills in the two derived values, then change a few fields and look at the
 * result. Printed text, from descriptionComment() or from the captured log, goes through lines(),
 * so that a check can name a line by its index. Those indexes are fixed, so a line added to or
 * moved in the printed text shifts the numbers in several tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "slicing/gcode/GCodeExtruder.h"
#include "support/LogCapture.h"

namespace {

// Splits at newlines and drops them. A newline at the very end adds no empty element, so the
// nine-line default description gives exactly nine strings.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The derived values the extrusion set-up gives the defaults (2.85 mm filament).
GCodeExtruder prepared()
{
    GCodeExtruder e;
    // 1.425 is half the default filament diameter of 2.85, so the area is pi * 1.425 * 1.425,
    // about 6.3794. It has to be set before the next line, which divides by it; a fresh record
    // still holds -1 here.
    e.filamentArea = 3.141592653589793 * 1.425 * 1.425;
    // Flow is a percentage: 0.1 / 6.3794 * 100 / 100 gives about 0.0156755, the figure the
    // description test expects.
    e.extrusionPerMM = e.layerThickness / e.filamentArea * e.flow / 100.0;
    return e;
}

// Returns the verdict and leaves the field-by-field result in diff for the caller to read.
bool equalQuietly(const GCodeExtruder& a, const GCodeExtruder& b, GCodeExtruderDiff& diff)
{
    const bool same = a.Equals(b, diff);
    return same;
}

TEST(GCodeExtruder, DescriptionOfAPreparedDefaultRecord)
{
    const std::string text = prepared().descriptionComment();
    EXPECT_EQ(text,
              ";Start Extruder Description\n"
              ";Name = noname\n"
              ";Tool = \n"
              ";lineWidth = 0.4, layerThickness = 0.1\n"
              ";filamentDiameter = 2.85, flow = 100\n"
              ";moveSpeed = 12000, writeSpeed = 3000, zMoveSpeed = 1000, retractionSpeed = "
              "1800, retractionRestartSpeed = 1800, avoidCrossingPerimetersMoveSpeed = 3000\n"
              ";temperature = 210, standbyTemperature = 150, useStandbyTemperatureOnTC = 0, "
              "blockUntilStandbyTemperature = 0\n"
              ";filamentArea = 6.3794 extrusionPerMM = 0.0156755\n"
              ";End Extruder Description\n");
}

TEST(GCodeExtruder, FreshRecordHasNoDerivedValues)
{
    const GCodeExtruder e;
    EXPECT_EQ(e.filamentArea, -1.0);
    EXPECT_EQ(e.extrusionPerMM, -1.0);
    EXPECT_EQ(e.Name, "noname");
    EXPECT_EQ(e.tool, "");
    EXPECT_EQ(e.layerThickness, 0.1);
    EXPECT_EQ(e.filamentDiameter, 2.85);
    // Index 7 is the last line before the end line. The -1 values are printed as they are, not
    // hidden or computed on the fly.
    EXPECT_EQ(lines(e.descriptionComment())[7], ";filamentArea = -1 extrusionPerMM = -1");
}

TEST(GCodeExtruder, EachOverrideAddsItsLineInPlace)
{
    // One optional setting: set switches its flag on and gives it a value, line is the text
    // expected for it.
    struct Case {
        std::function<void(GCodeExtruder&)> set;
        std::string line;
    };
    const std::vector<Case> cases = {
        {[](GCodeExtruder& e) { e.hasPrintAcceleration = true, e.printAcceleration = 1500; },
         ";hasPrintAcceleration = 1500"},
        {[](GCodeExtruder& e) { e.hasRetractAcceleration = true, e.retractAcceleration = 900; },
         ";hasRetractAcceleration = 900"},
        {[](GCodeExtruder& e) { e.hasTravelAcceleration = true, e.travelAcceleration = 3000; },
         ";hasTravelAcceleration = 3000"},
        {[](GCodeExtruder& e) { e.hasXJerk = true, e.XJerk = 8; }, ";hasXJerk XJerk = 8"},
        {[](GCodeExtruder& e) { e.hasYJerk = true, e.YJerk = 9; }, ";hasYJerk YJerk = 9"},
        {[](GCodeExtruder& e) { e.hasZJerk = true, e.ZJerk = 0.3; }, ";hasZJerk ZJerk = 0.3"},
        {[](GCodeExtruder& e) { e.hasEJerk = true, e.EJerk = 2.5; }, ";hasEJerk EJerk = 2.5"},
        {[](GCodeExtruder& e) { e.hasJunctionDeviation = true, e.JunctionDeviation = 0.02; },
         ";hasJunctionDeviation JunctionDeviation = 0.02"},
        {[](GCodeExtruder& e) { e.hasFan = true, e.fanSpeed = 255; }, ";hasFan fanSpeed = 255"},
    };
    // all flags together: the lines in the table's order, before the end line
    GCodeExtruder all = prepared();
    // A default description has nine lines, with the end line at index 8. One override makes ten:
    // its line takes index 8 and the end line moves to 9.
    for (const Case& c : cases) {
        GCodeExtruder e = prepared();
        c.set(e);
        const std::vector<std::string> text = lines(e.descriptionComment());
        ASSERT_EQ(text.size(), 10u) << c.line;
        EXPECT_EQ(text[8], c.line);
        EXPECT_EQ(text[9], ";End Extruder Description");
        // The same change also builds up in the shared record, which after the loop has all nine
        // overrides on and prints 9 + 9 = 18 lines. The table must therefore keep the order in
        // which the description writes them.
        c.set(all);
    }
    const std::vector<std::string> text = lines(all.descriptionComment());
    ASSERT_EQ(text.size(), 9u + cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(text[8 + i], cases[i].line);
}

TEST(GCodeExtruder, EqualsComparesSettingsAtTheThousandth)
{
    const GCodeExtruder base;
    GCodeExtruderDiff diff;
    EXPECT_TRUE(equalQuietly(base, base, diff));

    struct Case {
        const char* what;
        std::function<void(GCodeExtruder&)> change;
        bool equal;
    };
    // The first eight changes must make the records unequal, even a layerThickness off by
    // 0.0000001 or an acceleration whose flag is off. The last five touch texts, costs, counters
    // and derived values, which must not count.
    const std::vector<Case> cases = {
        {"layerThickness", [](GCodeExtruder& e) { e.layerThickness = 0.1000001; }, false},
        {"offsetY", [](GCodeExtruder& e) { e.offsetY = 0.5; }, false},
        {"printAcceleration", [](GCodeExtruder& e) { e.printAcceleration = 10; }, false},
        {"hasTravelAcceleration", [](GCodeExtruder& e) { e.hasTravelAcceleration = true; }, false},
        {"tool", [](GCodeExtruder& e) { e.tool = "T1"; }, false},
        {"fanSpeed", [](GCodeExtruder& e) { e.fanSpeed = 1; }, false},
        {"retraction", [](GCodeExtruder& e) { e.retraction.liftZ = 0.2; }, false},
        {"temperature NaN", [](GCodeExtruder& e) { e.temperature = std::nan(""); }, false},
        {"Description", [](GCodeExtruder& e) { e.Description = "other"; }, true},
        {"filamentCost", [](GCodeExtruder& e) { e.filamentCost = 40; }, true},
        {"filamentDensity", [](GCodeExtruder& e) { e.filamentDensity = 1.25; }, true},
        {"counters", [](GCodeExtruder& e) {
             e.writeXYDistance = 3, e.retraction.totalRetraction = 4, e.totalExtrusionAmount = 5;
         }, true},
        {"derived", [](GCodeExtruder& e) { e.filamentArea = 2, e.extrusionPerMM = 0.05; }, true},
    };
    for (const Case& c : cases) {
        // A new record for each case, so that a verdict depends on one row only.
        GCodeExtruder changed;
        c.change(changed);
        EXPECT_EQ(equalQuietly(base, changed, diff), c.equal) << c.what;
    }

    GCodeExtruder lifted;
    lifted.retraction.liftZ = 0.2;
    // Only diff matters here. It was used by the loop above, and must now show the changed
    // retraction field and no change in dEnabled.
    equalQuietly(base, lifted, diff);
    EXPECT_TRUE(diff.retraction.dLiftZ);
    EXPECT_FALSE(diff.retraction.dEnabled);
}

TEST(GCodeExtruder, RetractionEqualsPrintsItsFlags)
{
    GCodeExtruderRetraction a;
    GCodeExtruderRetraction b;
    b.retractionSpeed = 2400;
    b.totalRetraction = 9; // not compared
    GCodeExtruderRetractionDiff diff;
    // Capturing has to begin before Equals, whose printed lines are read back below.
    captureLog();
    EXPECT_FALSE(a.Equals(b, diff));
    const std::vector<std::string> out = lines(capturedLog());
    // A begin line, eleven flag lines and an end line. ASSERT stops the test here if lines are
    // missing, since out[12] would then lie past the end.
    ASSERT_EQ(out.size(), 13u);
    EXPECT_EQ(out[0], "EqualsGCodeExtruderRetraction DEBUG BEGIN()");
    EXPECT_EQ(out[1], "diff.dEnabled =  0");
    EXPECT_EQ(out[5], "diff.dRetractionSpeed = 1");
    EXPECT_EQ(out[12], "EqualsGCodeExtruderRetraction DEBUG END()");
    EXPECT_TRUE(diff.dRetractionSpeed);
    // Removes the speed difference only; totalRetraction is still 9 in b, so the equal verdict
    // shows that it is left out.
    b.retractionSpeed = a.retractionSpeed;
    EXPECT_TRUE(a.Equals(b, diff));

    EXPECT_EQ(GCodeExtruderRetraction::defaultMinimumExtrusionDistance(), 0.5);
    EXPECT_EQ(GCodeExtruderRetraction::defaultRetractionSpeed(), 1800);
    EXPECT_EQ(GCodeExtruderRetraction::defaultToolchangeRestartDistance(), 12.0);
}

TEST(GCodeExtruder, CloneCarriesCountersAndTexts)
{
    GCodeExtruder e = prepared();
    e.Name = "Insets";
    e.toolChange = "T1\nG92 E0";
    e.writeXYDistance = 12.5;
    e.lastContinuousExtrusionDistance = 3.25;
    e.retraction.totalRetraction = 6.0;
    e.extrusionDistance = 1.5;
    // The caller owns the returned record and must delete it, as the end of this test does.
    GCodeExtruder* copy = e.clone();
    EXPECT_EQ(copy->Name, "Insets");
    EXPECT_EQ(copy->toolChange, e.toolChange);
    EXPECT_EQ(copy->writeXYDistance, 12.5);
    EXPECT_EQ(copy->lastContinuousExtrusionDistance, 3.25);
    EXPECT_EQ(copy->retraction.totalRetraction, 6.0);
    EXPECT_EQ(copy->extrusionDistance, 1.5);
    // The source holds about 6.3794, so a copy that fell back to the fresh value of -1 would be
    // noticed.
    EXPECT_EQ(copy->filamentArea, e.filamentArea);
    EXPECT_NE(copy->dump().find("name = Insets"), std::string::npos);
    delete copy;
}

} // namespace
