/*
 * Checks the text and the state changes of single G-code commands: tool changes, heating, fan,
 * acceleration, jerk and Z moves. SliceGCodes keeps the current tool with its E, the height and
 * the feed rate, while the extruder records hold settings and counters; a command returns its text
 * and may update both. Most tests first make a tool current, and many expected numbers follow from
 * the calls before them, so reordering calls changes the results. Heights are passed in
 * millimetres and kept in micrometres.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "slicing/gcode/SliceGCodes.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/gcode/GCodePrimitives.h"
#include "slicing/gcode/GCodeFormat.h"
#include "support/LogCapture.h"

namespace {

// Newlines are dropped and a final one adds no empty entry, so the sizes and indexes used below
// match the lines as written.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

struct PrimitivesTest : testing::Test {
    // Both extruders need their own tool name, since tools are looked up by it. The map sits in
    // the fixture because g holds just a pointer to it.
    void SetUp() override
    {
        g.lastExtruderByTool = &shared;
        t0.tool = "T0";
        t0.toolChange = "T0";
        t1.tool = "T1";
        t1.toolChange = "T1";
    }
    SliceGCodes g;
    ExtruderByTool shared;
    GCodeExtruder t0;
    GCodeExtruder t1;
};

TEST_F(PrimitivesTest, FirstToolChangeAvoidingTheSurface)
{
    g.dialect = GCodeDialect::RepRap;
    g.avoidBurningPrintSurface = true;
    g.state.feedRate = 3000;
    // The order is the point: in relative mode the nozzle rises 15 mm, waits there for its heat,
    // comes down by the same 15 mm, and G90 then restores absolute mode. Without the lift it would
    // heat up while standing on the surface.
    const std::string text = toolChange(g, t0, false);
    EXPECT_EQ(text, "T0\nG91 \n G1 F3000 Z15\n M109 S210 T0\nG1 F3000 Z-15\n G90\n");
    ASSERT_NE(g.state.currentTool, nullptr);
    EXPECT_EQ(g.state.currentTool->extruder, &t0);
    EXPECT_EQ(shared.at("T0"), &t0);

    // before any feed rate the lift uses the Z speed
    SliceGCodes fresh;
    fresh.lastExtruderByTool = &shared;
    fresh.dialect = GCodeDialect::RepRap;
    fresh.avoidBurningPrintSurface = true;
    const std::vector<std::string> first = lines(toolChange(fresh, t0, false));
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(first[2], " G1 F1000 Z15");
    EXPECT_EQ(first[4], "G1 F1000 Z-15");

    // a Z speed of 0 is a feed rate no printer takes: the writer's guard records it
    SliceGCodes still;
    still.lastExtruderByTool = &shared;
    still.dialect = GCodeDialect::RepRap;
    still.avoidBurningPrintSurface = true;
    GCodeExtruder stuck = t0;
    stuck.zMoveSpeed = 0;
    // The fault record outlives the call, so it is cleared before, to drop anything older, and
    // again at the end, to keep this F0 out of other tests.
    resetNumberFault();
    toolChange(still, stuck, false);
    EXPECT_TRUE(numberFault().found);
    EXPECT_EQ(numberFault().text, "F0");
    resetNumberFault();
}

TEST_F(PrimitivesTest, FirstToolChangePerDialect)
{
    struct Case {
        GCodeDialect dialect;
        const char* text;
    };
    t0.hasPrintAcceleration = true;
    t0.printAcceleration = 1000;
    t0.hasJunctionDeviation = true;
    t0.JunctionDeviation = 0.05;
    t0.hasFan = true;
    // The fraction is cut off and not rounded: 127.9 is written as S127.
    t0.fanSpeed = 127.9;
    const Case cases[] = {
        {GCodeDialect::RepRap, "T0\nM204 P1000 \nM205 J0.05 \nM106 S127\nM109 S210 T0\n"},
        {GCodeDialect::Makerbot, "T0\nM106 S127\nM104 S210 T0\nM116 T0\n"},
        // an UltiGCode printer heats from its own material settings
        {GCodeDialect::UltiGCode, "T0\nM204 P1000 \nM106 S127\n"},
        {GCodeDialect::Griffin, "T0\nM204 P1000 \nM106 S127\nM109 S210 T0\n"},
    };
    for (const Case& c : cases) {
        // A new state makes T0 the first tool again for each dialect, although the map still holds
        // T0 from the case before.
        SliceGCodes s;
        s.lastExtruderByTool = &shared;
        s.dialect = c.dialect;
        EXPECT_EQ(toolChange(s, t0, false), c.text) << gcodeDialectNumber(c.dialect);
    }
}

TEST_F(PrimitivesTest, AccelerationAndJerkLines)
{
    g.dialect = GCodeDialect::RepRap;
    t0.hasPrintAcceleration = t0.hasTravelAcceleration = true;
    t0.printAcceleration = t0.travelAcceleration = 1000;
    t0.hasXJerk = t0.hasYJerk = true;
    t0.XJerk = t0.YJerk = 10;
    EXPECT_EQ(accelerationChanges(g, t0, false), "M204 P1000 T1000 \nM205 X10 Y10 \n");
    // With true as the last argument the same settings produce no text.
    EXPECT_EQ(accelerationChanges(g, t0, true), "");
    g.dialect = GCodeDialect::Makerbot;
    EXPECT_EQ(accelerationChanges(g, t0, false), "");
    // A value outside the known dialects gives an empty text and a log line, so the caller can go
    // on.
    g.dialect = static_cast<GCodeDialect>(7);
    captureLog();
    EXPECT_EQ(accelerationChanges(g, t0, false), "");
    EXPECT_EQ(capturedLog(), "accelerationChanges unhandled dialect \n");

    // The first argument is the previous record, or null when there is none. Equal settings need
    // no change, while an XJerk of 12 against 10 does.
    GCodeExtruder other = t0;
    EXPECT_TRUE(accelerationNeedsChange(nullptr, t0));
    EXPECT_FALSE(accelerationNeedsChange(&other, t0));
    other.XJerk = 12;
    EXPECT_TRUE(accelerationNeedsChange(&other, t0));
    // Two records without any of these settings need no change, but going from such a record to
    // one that has them does.
    GCodeExtruder plain;
    EXPECT_FALSE(accelerationNeedsChange(&plain, GCodeExtruder()));
    EXPECT_TRUE(accelerationNeedsChange(&plain, t0));
}

TEST_F(PrimitivesTest, SwitchBetweenRecordsOfOneTool)
{
    toolChange(g, t0, false);
    // Copied before t0 gets its run of 0.75, so the value found in the copy later can have come
    // only from the tool change.
    GCodeExtruder infill = t0;
    t0.lastContinuousExtrusionDistance = 0.75;
    // Both records name T0, so the printer has nothing to do and no text is written. The current
    // record, the map entry and the extrusion run still move over, so the next retraction decision
    // sees the filament laid under the old record.
    EXPECT_EQ(toolChange(g, infill, false), "");
    EXPECT_EQ(g.state.currentTool->extruder, &infill);
    EXPECT_EQ(infill.lastContinuousExtrusionDistance, 0.75);
    EXPECT_EQ(shared.at("T0"), &infill);

    // The record in force has no fan, so going to this one writes the fan speed and nothing else.
    GCodeExtruder fanned = t0;
    fanned.hasFan = true;
    fanned.fanSpeed = 200;
    EXPECT_EQ(toolChange(g, fanned, false), "M106 S200\n");
}

TEST_F(PrimitivesTest, TemperatureChangeBelowSixTenths)
{
    toolChange(g, t0, false);
    GCodeExtruder warmer = t0;
    // From 210.0 to 210.5 is five tenths and writes nothing; 210.6 is six tenths away and does.
    warmer.temperature = 210.5;
    EXPECT_EQ(temperatureChange(g, warmer), "");
    warmer.temperature = 210.6;
    EXPECT_EQ(temperatureChange(g, warmer), "M104 S210.6 T0\n");
    // The current record is still t0 at 210, so the same call writes again; for RepRap the text
    // leaves out the tool.
    g.dialect = GCodeDialect::RepRap;
    EXPECT_EQ(temperatureChange(g, warmer), "M104 S210.6\n");
}

TEST_F(PrimitivesTest, MakerbotHeatsAndWaitsInTwoCommands)
{
    g.dialect = GCodeDialect::Makerbot;
    EXPECT_EQ(temperatureAndWait(g, t0, false), "M104 S210 T0\nM116 T0\n");
    // The last argument picks the standby temperature, 150, in place of the printing temperature,
    // 210.
    EXPECT_EQ(temperatureAndWait(g, t0, true), "M104 S150 T0\nM116 T0\n");
}

TEST_F(PrimitivesTest, ChangeToAnotherToolRetractsAndRestarts)
{
    g.dialect = GCodeDialect::RepRap;
    toolChange(g, t0, false);
    // Leaving T0 retracts 12, from 30 to 18, and T0 cools to standby. T1 starts at 0 and restarts
    // by 12 once it is hot, and its own text comes last. A restart before M109 would push filament
    // through a cold nozzle.
    g.state.currentTool->E = 30.0;
    t0.useStandbyTemperatureOnTC = true;
    t1.useStandbyTemperatureOnTC = true;
    t1.postToolChange = "G1 X0";
    const std::string text = toolChange(g, t1, false);
    EXPECT_EQ(text,
              "G1 F1800 E18.000000\n"
              "M104 S150\n"
              "T1\n"
              "G92 E0.000000\n"
              "M109 S210\n"
              "G1 F1800 E12.000000\n"
              "G1 X0\n");
    EXPECT_EQ(g.state.tools.at("T0")->totalE, 18.0);
    EXPECT_EQ(g.state.currentTool, g.state.tools.at("T1"));
    EXPECT_EQ(g.state.currentTool->E, 12.0);
    EXPECT_EQ(t0.retraction.totalRetraction, 12.0);
    EXPECT_EQ(t1.retraction.totalRetraction, 12.0);
    EXPECT_EQ(g.state.toolStates.size(), 2u);

    // back to T0: its own E continues
    toolChange(g, t0, false);
    EXPECT_EQ(g.state.currentTool, g.state.tools.at("T0"));
    EXPECT_EQ(g.state.currentTool->E, 18.0 + 12.0);
}

// Firmware with one E axis keeps counting from the old tool's E after "T1": the axis must
// be set to the new tool's own E before its restart. Makerbot's tools have their own axes.
TEST_F(PrimitivesTest, AToolChangeSetsTheSharedAxisToTheNewToolsE)
{
    struct Case {
        GCodeDialect dialect;
        bool sharedAxis; // the firmware has one E axis for all tools
    };
    const Case cases[] = {{GCodeDialect::RepRap, true},
                          {GCodeDialect::Makerbot, false},
                          {GCodeDialect::UltiGCode, true},
                          {GCodeDialect::Griffin, true}};
    for (const Case& c : cases) {
        SliceGCodes state;
        ExtruderByTool tools;
        state.lastExtruderByTool = &tools;
        state.dialect = c.dialect;
        GCodeExtruder a = t0, b = t1;
        // These two changes just build up the state and their text is ignored. T0 leaves at 30 -
        // 12 = 18, and T1 leaves at 50 - 12 = 38 in the change that is checked.
        toolChange(state, a, true);
        state.state.currentTool->E = 30.0;
        toolChange(state, b, true);
        state.state.currentTool->E = 50.0;
        const std::string text = toolChange(state, a, false);
        // T0 left at 30 - 12, restarts 12: its axis is set back to 18 first
        const std::string expected = std::string("G1 F1800 E38.000000\nT0\n") +
                                     (c.sharedAxis ? "G92 E18.000000\n" : "") +
                                     "G1 F1800 E30.000000\n";
        EXPECT_EQ(text, expected) << "dialect " << gcodeDialectNumber(c.dialect);
    }
}

// The new tool's Z offset takes effect before it moves: the Z in force is written again.
TEST_F(PrimitivesTest, AToolWithAnotherZOffsetRewritesTheZ)
{
    g.dialect = GCodeDialect::RepRap;
    toolChange(g, t0, false);
    g.state.z = 200;
    t1.offsetZ = 0.5;
    // The height in force is 200 micrometres, so with the offset it is written as 0.2 + 0.5 = 0.7.
    // On the way back both tools have the same offset, and no Z is written.
    const std::string text = toolChange(g, t1, false);
    EXPECT_NE(text.find("T1\nG92 E0.000000\nG0 F1000 Z0.700\n"), std::string::npos) << text;
    t0.offsetZ = 0.5;
    EXPECT_EQ(toolChange(g, t0, false).find(" Z"), std::string::npos);
}

TEST_F(PrimitivesTest, ResetOnToolChangeStartsTheNewToolAtZero)
{
    g.dialect = GCodeDialect::RepRap;
    g.resetExtruderToolChange = true;
    toolChange(g, t0, false);
    g.state.currentTool->E = 5.0;
    // With no retraction on leaving and no restart on entering, just the two resets remain around
    // the tool command. T0's total still records the 5 laid before the reset.
    t0.retraction.toolchangeDistance = 0.0;
    t1.retraction.toolchangeRestartDistance = 0.0;
    EXPECT_EQ(toolChange(g, t1, false), "G92 E0\nT1\nG92 E0\n");
    EXPECT_EQ(g.state.tools.at("T0")->totalE, 5.0);
    EXPECT_EQ(g.state.currentTool->E, 0.0);
}

TEST_F(PrimitivesTest, ToolWithoutChangeTextOnlyWarns)
{
    toolChange(g, t0, false);
    g.state.currentTool->E = 4.0;
    t1.toolChange.clear();
    // This text must not appear: without a tool change text the warning is the whole output, and
    // T0 keeps its E of 4 because nothing is retracted. The current record changes all the same.
    t1.postToolChange = "never";
    EXPECT_EQ(toolChange(g, t1, false), "\n; Warning no GCODE Provided for this toolChange\n");
    EXPECT_EQ(g.state.tools.at("T0")->E, 4.0);
    EXPECT_EQ(g.state.tools.at("T0")->totalE, 4.0);
    EXPECT_EQ(g.state.currentTool->extruder, &t1);
}

TEST_F(PrimitivesTest, SilentChangeKeepsTheBookkeeping)
{
    toolChange(g, t0, false);
    g.state.currentTool->E = 20.0;
    // Writes no text but moves E as a written change would: T0 goes from 20 to 8 and T1 restarts
    // at 12.
    toolChangeStatistics(g, t1);
    EXPECT_EQ(g.state.currentTool->extruder, &t1);
    EXPECT_EQ(g.state.currentTool->E, 12.0);
    EXPECT_EQ(g.state.tools.at("T0")->E, 8.0);
    // With statistics off, the retraction on leaving T1 is not added to its total, which stays at
    // the 12 of its restart.
    g.noStatistics = true;
    toolChangeStatistics(g, t0);
    EXPECT_EQ(t1.retraction.totalRetraction, 0.0 + 12.0 /* restart on the way in */);
}

TEST_F(PrimitivesTest, ZMovesCarryOriginAndOffset)
{
    g.originZ = 0.5;
    t0.offsetZ = 0.25;
    // The text adds origin and tool offset, 0.3 + 0.5 + 0.25 = 1.05, but the state keeps the bare
    // 300 micrometres. The relative move below therefore adds 200 to 300, and the offsets are not
    // counted twice.
    EXPECT_EQ(moveAbsoluteZ(g, 0.3, t0), "G0 F1000 Z1.050\n");
    EXPECT_EQ(g.state.z, 300);
    EXPECT_DOUBLE_EQ(t0.moveZDistance, 0.3);
    EXPECT_EQ(moveZ(g, 0.2, t0), "G0 F1000 Z1.250\n");
    EXPECT_EQ(g.state.z, 500);
    // With no decimals 2.75 is rounded to 3, and the point stays in the text.
    g.ZPrecision = 0;
    EXPECT_EQ(moveAbsoluteZ(g, 2.0, t0), "G0 F1000 Z3.\n");
    g.noStatistics = true;
    const double before = t0.moveZDistance;
    moveZ(g, 1.0, t0);
    EXPECT_EQ(t0.moveZDistance, before);
    g.dialect = static_cast<GCodeDialect>(9);
    LogCapture capture;
    moveZ(g, 1.0, t0);
    EXPECT_EQ(capture.text(), "moveZ : no such kind of gcodeDialect\n");
}

// Heights summed from layer thicknesses sit a few ulps below their value; the Z written
// and kept is the nearest micrometre, not one below.
TEST_F(PrimitivesTest, SummedHeightsKeepTheirMicrometre)
{
    double top = 0.0;
    for (int k = 0; k < 8; ++k)
        top += 0.2;
    // Confirms that the sum really falls short of 1.6; otherwise the checks below would not
    // exercise the rounding. Cutting it off would give 1599 micrometres.
    ASSERT_LT(top, 1.6); // 1.5999999999999999
    EXPECT_EQ(moveAbsoluteZ(g, top, t0), "G0 F1000 Z1.600\n");
    EXPECT_EQ(g.state.z, 1600);
    g.state.z = 1000;
    EXPECT_EQ(moveZ(g, top - 1.0, t0), "G0 F1000 Z1.600\n"); // 599.99999999999989 um
    EXPECT_EQ(g.state.z, 1600);
    // Set back so that the last check shows the helix itself storing 1600.
    g.state.z = 0;
    EXPECT_EQ(helicoidalMoves(g, {{0, 0, 0.3f}, {1000, 0, 0.4f}}, top, t0).empty(), false);
    EXPECT_EQ(g.state.z, 1600);
}

TEST_F(PrimitivesTest, HelicoidalMoves)
{
    g.originX = 10.0;
    g.originZ = 0.5;
    // A single point has no path to follow, so just the move to the end height is written: 0.4 +
    // 0.5 = 0.9.
    EXPECT_EQ(helicoidalMoves(g, {{1000, 2000, 0.3f}}, 0.4, t0), "G0 F1000 Z0.900\n");
    g.state.feedRate = 1200;
    // Points carry x and y in micrometres and z in millimetres. Fractions of a micrometre are cut,
    // so 3000.7 becomes 3.000 and, with the origin of 10, X13.000.
    const std::string text =
        helicoidalMoves(g, {{0, 0, 0.3f}, {3000.7f, 4000.2f, 0.35f}, {3000, 0, 0.4f}}, 0.4, t0);
    const std::vector<std::string> out = lines(text);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], "G1 X10.000 Y0.000 Z0.800 ");
    EXPECT_EQ(out[1], "G1 X13.000 Y4.000 Z0.850 ");
    EXPECT_EQ(out[2], "G1 X13.000 Y0.000 Z0.900 ");
    EXPECT_EQ(g.state.z, 400);
    EXPECT_EQ(g.state.feedRate, 1200);
    // 5 mm from (0,0) to (3,4) and 4 mm back to (3,0). The exact 9 shows that the distance uses
    // the cut coordinates too.
    EXPECT_DOUBLE_EQ(t0.writeXYDistance, 9.0);
}

// M106 takes 0 to 255: a speed beyond either end is cut to it
TEST_F(PrimitivesTest, FanCommand)
{
    EXPECT_EQ(fanCommand(g, -3), "M106 S0\n");
    EXPECT_EQ(fanCommand(g, 0), "M106 S0\n");
    EXPECT_EQ(fanCommand(g, 128), "M106 S128\n");
    EXPECT_EQ(fanCommand(g, 255), "M106 S255\n");
    // Kept in eight bits without the limit, 256 would turn into 0 and 551 into 39, a stopped or
    // slow fan in place of full speed.
    EXPECT_EQ(fanCommand(g, 256), "M106 S255\n");
    EXPECT_EQ(fanCommand(g, 551), "M106 S255\n");
}

// Temperatures compare in tenths, cut toward zero: 210.04 and 210.0 are one value.
TEST_F(PrimitivesTest, TemperatureTenths)
{
    const struct {
        double degrees;
        int64_t tenths;
    } cases[] = {{210.0, 2100}, {210.04, 2100}, {210.09, 2100}, {212.55, 2125}, {0.0, 0}, {-0.05, 0}};
    // 212.55 gives 2125 and not 2126, and -0.05 gives 0, where rounding down would give -1.
    for (const auto& c : cases) {
        GCodeExtruder e;
        e.temperature = c.degrees;
        EXPECT_EQ(temperatureTenths(e), c.tenths) << c.degrees;
    }
}

// The current tool's extruder takes the temperatures and standby switches, nothing else;
// without a current tool nothing happens.
TEST_F(PrimitivesTest, CopyTemperatureSettings)
{
    GCodeExtruder from;
    from.temperature = 245.0;
    from.standbyTemperature = 170.0;
    from.useStandbyTemperatureOnTC = true;
    from.blockUntilStandbyTemperature = true;
    // Set to a value of its own so that a copy of the whole record would show up in the writeSpeed
    // check at the end.
    from.writeSpeed = 777;
    copyTemperatureSettings(g, from); // no tool yet
    // Makes t0 the current tool without writing a tool change, so the second call has a record to
    // fill.
    g.ensureCurrentTool(&t0);
    const int64_t speed = t0.writeSpeed;
    copyTemperatureSettings(g, from);
    EXPECT_EQ(t0.temperature, 245.0);
    EXPECT_EQ(t0.standbyTemperature, 170.0);
    EXPECT_TRUE(t0.useStandbyTemperatureOnTC);
    EXPECT_TRUE(t0.blockUntilStandbyTemperature);
    EXPECT_EQ(t0.writeSpeed, speed);
}

// The fan rule: the next extruder's fan is written when it has one and the previous had
// none, or none was there, or the speeds differ.
TEST_F(PrimitivesTest, FanNeedsWriting)
{
    GCodeExtruder fan, same, faster, noFan;
    fan.hasFan = same.hasFan = faster.hasFan = true;
    fan.fanSpeed = same.fanSpeed = 128.0;
    faster.fanSpeed = 200.0;
    // Going to a record without a fan writes nothing, even after one that has a fan; the previous
    // speed is then left as it is.
    const struct {
        const GCodeExtruder* previous;
        const GCodeExtruder* next;
        bool writes;
    } cases[] = {{nullptr, &fan, true},  {&noFan, &fan, true}, {&same, &fan, false},
                 {&faster, &fan, true},  {&fan, &noFan, false}, {nullptr, &noFan, false}};
    for (const auto& c : cases)
        EXPECT_EQ(fanNeedsWriting(c.previous, *c.next), c.writes);
}

} // namespace
