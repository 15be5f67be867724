/*
 * Builds jobs by hand with known times and distances, runs accumulateJobStatistics and compares
 * the totals. Times add up into the job's own statistics and timePlanner, while distances add up
 * into a JobStatisticsTotals, by infill key and by perimeter key and position. Each slice's own
 * extruder goes to an extra "Z Move" entry.
 */
#include <gtest/gtest.h>

#include "slicing/StepsFixtures.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/gcode/JobStatistics.h"

namespace {

// Every distance gets its own offset from base, so a sum that mixes up two fields gives a wrong
// number instead of passing by chance.
GCodeExtruder extruderWith(double base)
{
    GCodeExtruder e;
    e.writeXYDistance = base;
    e.moveXYDistance = base + 1;
    e.moveZDistance = base + 2;
    e.extrusionDistance = base + 3;
    e.retraction.totalRetraction = base + 4;
    e.avoidCrossingPerimetersXYDistance = base + 5;
    return e;
}

TEST(JobStatistics, TotalsOverTheSlicesOfEveryInstance)
{
    SlicerConfiguration configuration;
    // One slice goes to index 0 and one to index 1, so a total that stops after the first index
    // comes out short.
    auto job = makeStepsJob({1, 1}, &configuration);
    SliceLayer* a = addSlice(*job, 0, 0.2, &configuration);
    SliceLayer* b = addSlice(*job, 1, 0.2, &configuration);
    a->GCodes.naiveTimeEstimator.moveTime = 2.0;
    a->GCodes.naiveTimeEstimator.writeVolume = 5.0;
    b->GCodes.naiveTimeEstimator.writeTime = 3.0;
    b->GCodes.marlinTimeEstimator.moveTime = 7.0; // replaced by the planner's result
    b->GCodes.marlinTimeEstimator.retractTime = 0.5;
    a->GCodes.extruder = extruderWith(10);
    b->GCodes.extruder = extruderWith(100);

    // The slice maps below take the addresses of these locals, which therefore have to live until
    // the totals are worked out.
    GCodeExtruder infill = extruderWith(1), p0 = extruderWith(2), p1 = extruderWith(3),
                  q0 = extruderWith(4), q1 = extruderWith(5), q2 = extruderWith(6);
    a->GCodes.infillExtruders["Infills"] = &infill;
    a->GCodes.perimeterExtruders["Insets"] = {&p0, &p1};
    b->GCodes.perimeterExtruders["Insets"] = {&q0, &q1, &q2};

    // a raft slice's records and times stay out
    SliceLayer* raft = job->makeSlice();
    GCodeExtruder raftRecord = extruderWith(1000);
    raft->GCodes.infillExtruders["Raft Infills"] = &raftRecord;
    raft->GCodes.naiveTimeEstimator.moveTime = 50.0;
    job->raftSlices[0].push_back(raft);

    JobStatisticsTotals totals;
    accumulateJobStatistics(*job, totals);

    // 2 s of moves from one slice and 3 s of writes from the other.
    EXPECT_DOUBLE_EQ(job->statistics.totalTime(), 5.0);
    EXPECT_DOUBLE_EQ(job->statistics.writeVolume, 5.0);
    // The 7 s set by hand are overwritten by the result of a planner that was given no moves,
    // hence 0. The retract time is not replaced and keeps its 0.5.
    EXPECT_DOUBLE_EQ(job->timePlanner.moveTime, 0.0);
    EXPECT_DOUBLE_EQ(job->timePlanner.writeVolume, 0.0);
    EXPECT_DOUBLE_EQ(job->timePlanner.writeCost, 0.0);
    EXPECT_DOUBLE_EQ(job->timePlanner.writeWeight, 0.0);
    EXPECT_DOUBLE_EQ(job->timePlanner.retractTime, 0.5);
    EXPECT_DOUBLE_EQ(b->GCodes.marlinTimeEstimator.moveTime, 0.0);

    ASSERT_EQ(totals.infill.size(), 2u); // "Infills" and "Z Move"; the raft key is absent
    EXPECT_DOUBLE_EQ(totals.infill.at("Infills")->writeXYDistance, 1.0);
    const GCodeExtruder* z = totals.infill.at("Z Move");
    // Sums of the two slice extruders: 10 + 100 here, then 14 + 104 and 15 + 105 for the fields
    // with offsets 4 and 5.
    EXPECT_DOUBLE_EQ(z->writeXYDistance, 110.0);
    EXPECT_DOUBLE_EQ(z->retraction.totalRetraction, 118.0);
    EXPECT_DOUBLE_EQ(z->avoidCrossingPerimetersXYDistance, 120.0);
    EXPECT_FALSE(a->GCodes.infillExtruders.count("Z Move")); // the slice's map stays

    // Perimeter lists add position by position and grow to the longest. Position 0 is 2 + 4,
    // position 1 has moveZDistance (3 + 2) + (5 + 2), and position 2 exists in one slice only, so
    // it is 6 + 3.
    const std::vector<GCodeExtruder*>& insets = totals.perimeter.at("Insets");
    ASSERT_EQ(insets.size(), 3u);
    EXPECT_DOUBLE_EQ(insets[0]->writeXYDistance, 6.0);
    EXPECT_DOUBLE_EQ(insets[1]->moveZDistance, 5.0 + 7.0);
    EXPECT_DOUBLE_EQ(insets[2]->extrusionDistance, 9.0); // the second slice alone
}

TEST(JobStatistics, EmptyMapsStillGiveTheZMoveEntry)
{
    SlicerConfiguration configuration;
    auto job = makeStepsJob({1}, &configuration);
    addSlice(*job, 0, 0.2, &configuration)->GCodes.extruder = extruderWith(3);
    addSlice(*job, 0, 0.2, &configuration)->GCodes.extruder = extruderWith(4);
    JobStatisticsTotals totals;
    accumulateJobStatistics(*job, totals);
    ASSERT_EQ(totals.infill.size(), 1u);
    // moveXYDistance is base + 1, so 4 + 5. Both slices share index 0 this time.
    EXPECT_DOUBLE_EQ(totals.infill.at("Z Move")->moveXYDistance, 9.0);
    EXPECT_TRUE(totals.perimeter.empty());
}

} // namespace
