/*
 * Checks the exact text written around each layer and at the head of a Griffin file, and how tool
 * states pass from one slice to the next. The prefix function compares a slice's bed and fan
 * values with those of the previous slice and writes a command only where they differ enough; a
 * null previous slice means there is nothing to compare with. Whole strings are compared, so order
 * and line feeds count too.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "slicing/gcode/SliceGCodes.h"
#include "slicing/gcode/GriffinHeader.h"
#include "slicing/gcode/LayerText.h"

namespace {

// getline drops the line feed and yields no extra entry for one at the very end, so the count of
// 21 is the same with or without a final line feed.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

TEST(GriffinHeader, TwentyOneFixedLines)
{
    const std::vector<std::string> out = lines(griffinHeaderText(GriffinHeader()));
    // Must stop the test on a mismatch, since the checks below index up to 20.
    ASSERT_EQ(out.size(), 21u);
    EXPECT_EQ(out[0], ";START_OF_HEADER");
    EXPECT_EQ(out[1], ";HEADER_VERSION:0.1");
    EXPECT_EQ(out[2], ";FLAVOR:Griffin");
    EXPECT_EQ(out[3], ";GENERATOR.NAME:Quintrel3D");
    EXPECT_EQ(out[5], ";GENERATOR.BUILD_DATE:08/03/2018");
    EXPECT_EQ(out[6], ";TARGET_MACHINE.NAME:Ultimaker 3");
    EXPECT_EQ(out[7], ";EXTRUDER_TRAIN.0.INITIAL_TEMPERATURE:100");
    EXPECT_EQ(out[11], ";EXTRUDER_TRAIN.0.NOZZLE.NAME:AA 0.4");
    EXPECT_EQ(out[12], ";BUILD_PLATE.INITIAL_TEMPERATURE:45");
    EXPECT_EQ(out[13], ";PRINT.TIME:0");
    EXPECT_EQ(out[19], ";PRINT.SIZE.MAX.Z:200");
    EXPECT_EQ(out[20], ";END_OF_HEADER");
}

// Bed and fan reach a slice as pointers, and null means the slice sets no value. The tests point
// the slices at these members and then change the members, which alters the slice's value without
// touching the slice. Each test gets a fresh fixture with the pointers unset.
struct LayerTextTest : testing::Test {
    SliceGCodes g;
    SliceGCodes previous;
    double bed = 60.0;
    double previousBed = 60.0;
    int32_t fan = 128;
};

TEST_F(LayerTextTest, QuietFrameWithoutValuesIsEmpty)
{
    EXPECT_EQ(layerPrefixText(g, 3, nullptr), "");
    EXPECT_EQ(layerSuffixText(g, 3), "");
}

TEST_F(LayerTextTest, StartTextGetsItsLineFeed)
{
    g.layerStart = "G92 E0";
    g.platerTemperature = &bed;
    EXPECT_EQ(layerPrefixText(g, 0, nullptr), "G92 E0\nM140 S60\n");
    // A line feed already there is not doubled: both spellings give the same text.
    g.layerStart = "G92 E0\n";
    EXPECT_EQ(layerPrefixText(g, 0, nullptr), "G92 E0\nM140 S60\n");
}

TEST_F(LayerTextTest, BedCommandInTruncatedTenths)
{
    struct Case {
        double previous;
        double now;
        const char* text;
    };
    // A change has to exceed half a degree: 60 to 60.5 or 59.5 writes nothing, 60.6 does. The
    // value is cut to tenths and not rounded, so 0.05 becomes 0, and a negative one is raised to
    // 0.
    const Case cases[] = {
        {60.0, 60.5, ""},
        {60.0, 60.6, "M140 S60.6\n"},
        {60.0, 59.5, ""},
        {60.0, 0.05, "M140 S0\n"},
        {60.0, -5.0, "M140 S0\n"},
    };
    g.platerTemperature = &bed;
    previous.platerTemperature = &previousBed;
    for (const Case& c : cases) {
        previousBed = c.previous;
        bed = c.now;
        EXPECT_EQ(layerPrefixText(g, 1, &previous), c.text) << c.now;
    }
    // the first slice of a file always gets its value
    bed = 60.0;
    EXPECT_EQ(layerPrefixText(g, 0, nullptr), "M140 S60\n");
}

TEST_F(LayerTextTest, FanCommandOnChangeWithAnEmptyLine)
{
    g.fanSpeed = &fan;
    EXPECT_EQ(layerPrefixText(g, 0, nullptr), "M106 S128\n\n");
    // Unlike the bed, the fan is compared without a margin shown here: equal values write nothing,
    // 100 against 128 writes the command.
    int32_t same = 128;
    previous.fanSpeed = &same;
    EXPECT_EQ(layerPrefixText(g, 1, &previous), "");
    same = 100;
    EXPECT_EQ(layerPrefixText(g, 1, &previous), "M106 S128\n\n");
}

TEST_F(LayerTextTest, VerboseCommentsInOrder)
{
    g.verbose = true;
    g.platerTemperature = &bed;
    g.fanSpeed = &fan;
    g.layerStart = "G92 E0";
    EXPECT_EQ(layerPrefixText(g, 4, nullptr),
              ";Start Layer Index = 4\n;Start Layer Prefix\nG92 E0\n;End Layer Prefix\n"
              ";Override plater temperature : 60\nM140 S60\n"
              ";Override fan speed : 128\nM106 S128\n\n");
    EXPECT_EQ(layerSuffixText(g, 4), ";No Layer Suffix\n;End Layer Index = 4\n");
    g.layerEnd = "M400";
    EXPECT_EQ(layerSuffixText(g, 4),
              ";Start Layer Suffix\nM400\n;End Layer Suffix\n;End Layer Index = 4\n");
    // With no values set, the verbose frame still says so for each item but writes no command.
    g.layerStart.clear();
    g.platerTemperature = nullptr;
    g.fanSpeed = nullptr;
    EXPECT_EQ(layerPrefixText(g, 5, nullptr),
              ";Start Layer Index = 5\n;No Layer Prefix\n;Keep current plater temperature\n"
              ";Keep current fan speed\n");
}

TEST_F(LayerTextTest, InheritedToolStatesAreTheSameRecordsByTool)
{
    GCodeExtruder t0;
    t0.Name = "Insets";
    t0.tool = "T0";
    // The record is made first, so it must come first in the inherited list. The null entry pushed
    // next has to be skipped, which leaves two of three.
    const ToolStatePtr first = previous.createToolState(&t0);
    first->E = 7.5;
    previous.state.toolStates.push_back(nullptr);
    const ToolStatePtr bare = std::make_shared<ToolState>();
    previous.state.toolStates.push_back(bare);

    inheritToolStates(g, &previous);
    ASSERT_EQ(g.state.toolStates.size(), 2u);
    // Pointer comparison: both slices hold the same record, so E, 7.5 here, carries on instead of
    // being copied. The map key is the extruder's tool, not its Name, and the current tool is not
    // inherited.
    EXPECT_EQ(g.state.tools.at("T0"), first);
    EXPECT_EQ(g.state.tools.count("Insets"), 0u);
    EXPECT_EQ(g.state.toolStates[1], bare);
    EXPECT_EQ(g.state.currentTool, nullptr);

    // inheriting from itself keeps one entry per record
    inheritToolStates(g, &g);
    EXPECT_EQ(g.state.toolStates.size(), 2u);
    inheritToolStates(g, nullptr);
    EXPECT_EQ(g.state.toolStates.size(), 2u);
}

} // namespace
