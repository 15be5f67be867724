// Defaults of the records a slicing job is made of.
#include <gtest/gtest.h>

#include "slicing/RaftConfiguration.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicerProject.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SupportConfiguration.h"

TEST(JobRecordsTest, FreshConfigurationHasTheTablesDefaults)
{
    const SlicerConfiguration c;
    EXPECT_EQ(c.skirt, nullptr);
    EXPECT_EQ(c.brim, nullptr);
    EXPECT_EQ(c.raft, nullptr);
    EXPECT_EQ(c.support, nullptr);
    EXPECT_EQ(c.wipeTowers, nullptr);
    EXPECT_EQ(c.platerTemperature, nullptr);
    EXPECT_EQ(c.fanSpeed, nullptr);
    EXPECT_EQ(c.infillKind, 1u);
    EXPECT_EQ(c.topInfillKind, 6u);
    EXPECT_EQ(c.bottomInfillKind, 6u);
    EXPECT_EQ(c.topBottomInfillKind, 6u);
    EXPECT_EQ(c.insetExtrusionWidths, (std::vector<int32_t>{400, 400}));
    EXPECT_FALSE(c.advancedInset);
    EXPECT_TRUE(c.insetExtrusionOverlaps.empty());
    EXPECT_EQ(c.filename, "gcode_output.gcode");
    EXPECT_DOUBLE_EQ(c.sliceInc, 0.1);
    EXPECT_EQ(c.EPrecision, 6);
    EXPECT_TRUE(c.verbose);
    EXPECT_TRUE(c.sliceFromBed);
    EXPECT_FALSE(c.gcodeDebug);
    EXPECT_EQ(c.defaultExtruder.Name, "noname");
    EXPECT_DOUBLE_EQ(c.homeOffsetX + c.homeOffsetY + c.homeOffsetZ, 0.0);

    EXPECT_FALSE(c.coolingDebug);
    EXPECT_TRUE(c.speedOverrides);
    EXPECT_EQ(c.minimumXYMoveSpeed, 1200);
    EXPECT_EQ(c.minimumPrintSpeed, 900);
    EXPECT_DOUBLE_EQ(c.thresholdSpeedLayerTime, 30.0);
    EXPECT_TRUE(c.fanOverrides);
    EXPECT_EQ(c.maximumSpeed, 256);
    EXPECT_DOUBLE_EQ(c.thresholdFanLayerTime, 30.0);
    EXPECT_TRUE(c.fwdSliceSpeedSmoothing);
    EXPECT_DOUBLE_EQ(c.fwdMaxSpeedRatio, 1.3);
    EXPECT_FALSE(c.bwdSliceSpeedSmoothing);
    EXPECT_DOUBLE_EQ(c.bwdMaxSpeedRatio, 2.0);

    const TravelConf fresh;
    for (size_t i = 0; i < c.travelConfs.size(); ++i) {
        TravelConfDiff diff;
        EXPECT_TRUE(Equals(c.travelConfs[i], fresh, diff)) << "slot " << i;
    }
}

TEST(JobRecordsTest, FreshSectionsProjectAndInstance)
{
    const RaftConfiguration raft;
    EXPECT_EQ(raft.extrusionWidth, 0);
    EXPECT_EQ(raft.slices, 0);
    EXPECT_EQ(raft.additionalSlices, 0);

    const SupportConfiguration support;
    EXPECT_DOUBLE_EQ(support.OverhangAngle, 0.0);
    EXPECT_EQ(support.OffsetInOut, 0);
    EXPECT_EQ(support.minLayerHeightThreshold, 0);
    EXPECT_EQ(support.maxLayerHeightThreshold, 0);
    for (const SupportLayerSettings* s :
         {&support.bedTop, &support.bedBottom, &support.objectTop, &support.objectBottom}) {
        EXPECT_EQ(s->infillKind, 0u);
        EXPECT_EQ(s->infill, nullptr);
    }
    for (const SupportPillarSettings* s : {&support.bedPillars, &support.objectPillars}) {
        EXPECT_EQ(s->infillKind, 0u);
        EXPECT_EQ(s->infill, nullptr);
    }
    EXPECT_EQ(support.supportGrid, nullptr);

    const SlicerProject project;
    EXPECT_EQ(project.name, "Unamed");
    EXPECT_TRUE(project.description.empty());

    const SlicerProjectInstance instance;
    EXPECT_EQ(instance.owner, nullptr);
    EXPECT_EQ(instance.supportGrid, nullptr);
    EXPECT_EQ(instance.mergeTolerance, 30);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(instance.transform[i], i % 5 == 0 ? 1.0 : 0.0) << i;
}
