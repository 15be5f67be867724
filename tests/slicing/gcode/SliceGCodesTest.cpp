#include <gtest/gtest.h>

#include "slicing/gcode/SliceGCodes.h"

namespace {

TEST(SliceGCodes, FreshState)
{
    const SliceGCodes g;
    EXPECT_EQ(g.state.feedRate, -1);
    EXPECT_FALSE(g.state.retracted);
    EXPECT_EQ(g.state.currentTool, nullptr);
    EXPECT_EQ(g.dialect, 1u);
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
    EXPECT_EQ(infills.lastContinuousExtrusionDistance, 1.75);
    EXPECT_EQ(insets.lastContinuousExtrusionDistance, 0.0);
    // the same record again moves nothing
    g.updateToolsMap(&infills);
    EXPECT_EQ(infills.lastContinuousExtrusionDistance, 1.75);

    testing::internal::CaptureStdout();
    g.updateToolsMap(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "updateToolsMap : Broken invariant \n");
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
    EXPECT_EQ(g.state.currentTool, before);
    EXPECT_EQ(g.state.currentTool->E, 4.0);

    // a carried state without extruder gets one
    g.state.currentTool->release();
    GCodeExtruder t1;
    t1.tool = "T1";
    g.ensureCurrentTool(&t1);
    EXPECT_EQ(g.state.currentTool, before);
    EXPECT_EQ(before->extruder, &t1);
    EXPECT_EQ(g.state.tools.at("T1"), before);

    before->E = 2.0;
    before->totalE = 3.0;
    const ToolStatePtr copy = before->clone();
    ASSERT_NE(copy->extruder, nullptr);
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
