/*
 * Checks the bookkeeping of SliceGCodes that keeps extruder values across tool changes. A tool has
 * one state, which the current tool, a map by tool string and a list can all refer to; several
 * extruder records can share a tool string and take turns in that state. A second map, lent by the
 * caller, holds the last record used for each tool, so that a continuous extrusion run can pass
 * from one record to the next. The tests compare addresses to tell a reused state or record from a
 * copy.
 */
#include <gtest/gtest.h>

#include "slicing/gcode/SliceGCodes.h"
#include "support/LogCapture.h"

namespace {

TEST(SliceGCodes, FreshState)
{
    const SliceGCodes g;
    EXPECT_EQ(g.state.feedRate, -1);
    EXPECT_FALSE(g.state.retracted);
    EXPECT_EQ(g.state.currentTool, nullptr);
    EXPECT_EQ(g.dialect, GCodeDialect::Makerbot);
    EXPECT_EQ(g.EPrecision, 6);
    EXPECT_EQ(g.XYPrecision, 3);
    EXPECT_FALSE(g.marlinTimeEstimator.planningEnabled);
    EXPECT_EQ(g.extruder.Name, "noname");
}

TEST(SliceGCodes, ExtrusionRunStaysWithTheTool)
{
    SliceGCodes g;
    ExtruderByTool shared;
    g.lastExtruderByTool = &shared;
    GCodeExtruder insets;
    GCodeExtruder infills;
    insets.tool = infills.tool = "T0";
    insets.lastContinuousExtrusionDistance = 1.5;
    infills.lastContinuousExtrusionDistance = 0.25;

    g.updateToolsMap(&insets);
    EXPECT_EQ(shared["T0"], &insets);
    EXPECT_EQ(insets.lastContinuousExtrusionDistance, 1.5);
    g.updateToolsMap(&infills);
    EXPECT_EQ(shared["T0"], &infills);
    // The new record adds the old run to its own, 0.25 + 1.5, and the old one is set to 0 so that
    // the length is not counted twice.
    EXPECT_EQ(infills.lastContinuousExtrusionDistance, 1.75);
    EXPECT_EQ(insets.lastContinuousExtrusionDistance, 0.0);
    // the same record again moves nothing
    g.updateToolsMap(&infills);
    // Moving a record's run onto itself would double or clear it, so the same record must be left
    // as it is.
    EXPECT_EQ(infills.lastContinuousExtrusionDistance, 1.75);

    LogCapture capture;
    g.updateToolsMap(nullptr);
    EXPECT_EQ(capture.text(), "updateToolsMap : Broken invariant \n");
    EXPECT_EQ(shared.size(), 1u);
}

TEST(SliceGCodes, ToolStatesAndTheirMaps)
{
    SliceGCodes g;
    GCodeExtruder t0;
    t0.tool = "T0";
    g.ensureCurrentTool(&t0);
    ASSERT_NE(g.state.currentTool, nullptr);
    EXPECT_EQ(g.state.currentTool->extruder, &t0);
    EXPECT_EQ(g.state.tools.at("T0"), g.state.currentTool);
    ASSERT_EQ(g.state.toolStates.size(), 1u);
    g.ensureCurrentTool(&t0); // already set: nothing
    EXPECT_EQ(g.state.toolStates.size(), 1u);

    // the cleared map keeps the current tool, which still lives
    const ToolStatePtr before = g.state.currentTool;
    before->E = 4.0;
    g.clearToolsMap();
    EXPECT_TRUE(g.state.tools.empty());
    EXPECT_TRUE(g.state.toolStates.empty());
    // The pointer still holds the state after both containers are emptied; the E of 4.0 shows that
    // its values are kept too.
    EXPECT_EQ(g.state.currentTool, before);
    EXPECT_EQ(g.state.currentTool->E, 4.0);

    // a carried state without extruder gets one
    g.state.currentTool->release();
    GCodeExtruder t1;
    t1.tool = "T1";
    g.ensureCurrentTool(&t1);
    // No new state is made: the carried one takes t1 and is entered in the map again, now under
    // T1.
    EXPECT_EQ(g.state.currentTool, before);
    EXPECT_EQ(before->extruder, &t1);
    EXPECT_EQ(g.state.tools.at("T1"), before);

    before->E = 2.0;
    before->totalE = 3.0;
    const ToolStatePtr copy = before->clone();
    ASSERT_NE(copy->extruder, nullptr);
    // The clone gets a separate extruder record with the same tool, so a later change to t1 does
    // not reach it.
    EXPECT_NE(copy->extruder, &t1);
    EXPECT_EQ(copy->extruder->tool, "T1");
    EXPECT_EQ(copy->E, 2.0);
    EXPECT_EQ(copy->totalE, 3.0);
    EXPECT_TRUE(copy->extruders.empty());
}

TEST(SliceGCodes, ClearMapsKeepsWhenAsked)
{
    SliceGCodes g;
    GCodeExtruder e;
    g.infillExtruders["Infills"] = &e;
    // Both maps point at the local e, so clearing drops the entries and must not delete the
    // extruders.
    g.perimeterExtruders["Insets"] = {&e, &e};
    g.keepExtruderMaps = true;
    g.clearMaps();
    EXPECT_EQ(g.infillExtruders.size(), 1u);
    EXPECT_EQ(g.perimeterExtruders.size(), 1u);
    g.keepExtruderMaps = false;
    g.clearMaps();
    EXPECT_TRUE(g.infillExtruders.empty());
    EXPECT_TRUE(g.perimeterExtruders.empty());
}

} // namespace

namespace {

// The clone keeps where the head is and a copy of the tool it holds, not the pass's maps.
TEST(SliceGCodes, MachineStateCloneKeepsPositionAndACopyOfTheTool)
{
    SliceGCodes g;
    GCodeExtruder t1;
    t1.tool = "T1";
    t1.temperature = 235.0;
    g.ensureCurrentTool(&t1);
    g.state.currentTool->E = 12.5;
    g.state.currentTool->totalE = 40.0;
    g.state.x = 1000, g.state.y = -2000, g.state.z = 300, g.state.lift = 200;
    g.state.feedRate = 1800;
    g.state.retracted = true;

    const GCodeMachineState copy = g.state.clone();
    EXPECT_EQ(copy.x, 1000);
    EXPECT_EQ(copy.y, -2000);
    EXPECT_EQ(copy.z, 300);
    EXPECT_EQ(copy.lift, 200);
    EXPECT_EQ(copy.feedRate, 1800);
    EXPECT_TRUE(copy.retracted);
    ASSERT_NE(copy.currentTool, nullptr);
    // Both the state and its extruder are new objects, so the clone can change while the original
    // pass goes on.
    EXPECT_NE(copy.currentTool, g.state.currentTool);
    ASSERT_NE(copy.currentTool->extruder, nullptr);
    EXPECT_NE(copy.currentTool->extruder, &t1);
    EXPECT_EQ(copy.currentTool->extruder->tool, "T1");
    EXPECT_EQ(copy.currentTool->extruder->temperature, 235.0);
    EXPECT_EQ(copy.currentTool->E, 12.5);
    EXPECT_EQ(copy.currentTool->totalE, 40.0);
    EXPECT_TRUE(copy.tools.empty());
    EXPECT_TRUE(copy.toolStates.empty());
    // a state without a tool clones to one without
    EXPECT_EQ(GCodeMachineState().clone().currentTool, nullptr);
}

// selectTool: the bookkeeping of a tool change, no text. A first tool, another record of
// the same tool (the extrusion run moves to it), another tool, and back to the first.
TEST(SliceGCodes, SelectToolKeepsOneStatePerToolString)
{
    SliceGCodes g;
    ExtruderByTool shared;
    g.lastExtruderByTool = &shared;
    GCodeExtruder insets, infills, other;
    insets.tool = infills.tool = "T0";
    other.tool = "T1";
    insets.lastContinuousExtrusionDistance = 2.0;

    g.selectTool(insets);
    const ToolStatePtr t0 = g.state.currentTool;
    ASSERT_NE(t0, nullptr);
    EXPECT_EQ(t0->extruder, &insets);
    EXPECT_EQ(shared["T0"], &insets);

    g.selectTool(infills);
    EXPECT_EQ(g.state.currentTool, t0);
    EXPECT_EQ(t0->extruder, &infills);
    EXPECT_EQ(infills.lastContinuousExtrusionDistance, 2.0);
    EXPECT_EQ(insets.lastContinuousExtrusionDistance, 0.0);

    g.selectTool(other);
    const ToolStatePtr t1 = g.state.currentTool;
    EXPECT_NE(t1, t0);
    EXPECT_EQ(t1->extruder, &other);
    EXPECT_EQ(g.state.tools["T1"], t1);

    // T0 is found again by its string, though insets is not the record it last held. Three
    // extruder records thus leave two states.
    g.selectTool(insets);
    EXPECT_EQ(g.state.currentTool, t0);
    EXPECT_EQ(g.state.toolStates.size(), 2u);
    EXPECT_EQ(g.state.tools.size(), 2u);
}

// startTool: heat and wait, then a current tool when there is none (an existing one stays).
TEST(SliceGCodes, StartToolHeatsWaitsAndGivesTheTool)
{
    SliceGCodes g;
    g.dialect = GCodeDialect::RepRap;
    GCodeExtruder t0;
    t0.tool = "T0";
    t0.temperature = 215.0;
    // In this dialect M109 sets the heat and waits in one line; the other one below needs M104 to
    // set and M116 to wait.
    EXPECT_EQ(g.startTool(t0), "M109 S215 T0\n");
    ASSERT_NE(g.state.currentTool, nullptr);
    EXPECT_EQ(g.state.currentTool->extruder, &t0);

    GCodeExtruder t1;
    t1.tool = "T1";
    t1.temperature = 240.0;
    g.dialect = GCodeDialect::Makerbot; // set, then wait for the tool
    EXPECT_EQ(g.startTool(t1), "M104 S240 T1\nM116 T1\n");
    // The second call heats T1 but leaves T0 current, as startTool fills only an empty place;
    // changing tools is left to selectTool.
    EXPECT_EQ(g.state.currentTool->extruder, &t0);
}

} // namespace
