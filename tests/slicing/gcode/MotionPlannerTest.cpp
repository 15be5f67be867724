/*
 * Exercises the planner that queues moves as blocks and turns them into a time with acceleration
 * and junction speeds, and the Marlin estimator that feeds it. plan adds a block, calculate works
 * the queue out, and reset empties it but keeps the position and the last speeds. Exact figures
 * are checked on one or two moves; random lists then check properties that must hold for any path.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "slicing/gcode/MarlinTimeEstimator.h"
#include "slicing/gcode/MotionPlanner.h"
#include "slicing/gcode/NaiveTimeEstimator.h"
#include "slicing/gcode/GCodeExtruder.h"

namespace {

// The planner takes millimetres and mm/s. The fourth axis stays at 0, so only XYZ motion is
// planned.
void planTo(MotionPlanner& p, double x, double y, double z, double feedRate)
{
    const double position[4] = {x, y, z, 0.0};
    p.plan(position, feedRate);
}

TEST(MotionPlanner, SingleMoveAlongX)
{
    MotionPlanner p;
    planTo(p, 10, 0, 0, 100);
    ASSERT_EQ(p.blocks.size(), 1u);
    EXPECT_DOUBLE_EQ(p.blocks[0].maxEntrySpeed, 10.0);
    EXPECT_DOUBLE_EQ(p.blocks[0].entrySpeed, 10.0);
    EXPECT_TRUE(p.blocks[0].nominalLength);
    // The figures follow from an acceleration of 1000 mm/s2: 10 to 100 mm/s takes 0.09 s over
    // (100² - 10²) / 2000 = 4.95 mm, the plateau of 0.05 mm takes 0.0005 s, and braking almost to
    // rest over the last 5 mm takes 0.09995 s.
    EXPECT_NEAR(p.calculate(), 0.19045, 1e-6);
    EXPECT_NEAR(p.blocks[0].accelerateUntil, 4.95, 1e-6);
    EXPECT_NEAR(p.blocks[0].decelerateAfter, 5.0, 1e-5);
    // calculate may be repeated
    EXPECT_NEAR(p.calculate(), 0.19045, 1e-6);
    // a move to the current position adds nothing
    planTo(p, 10, 0, 0, 100);
    EXPECT_EQ(p.blocks.size(), 1u);
}

TEST(MotionPlanner, ZMoveIsScaledToTheAxisLimits)
{
    MotionPlanner p;
    planTo(p, 0, 0, 10, 200);
    ASSERT_EQ(p.blocks.size(), 1u);
    // The move is all Z, so the 200 asked for is cut to the Z limit of 50. The entry speed of a
    // first move depends on the axis as well: 0.2 here against 10 along X.
    EXPECT_DOUBLE_EQ(p.blocks[0].nominalFeedRate, 50.0);
    EXPECT_DOUBLE_EQ(p.blocks[0].acceleration, 100.0);
    EXPECT_DOUBLE_EQ(p.blocks[0].maxEntrySpeed, 0.2);
}

TEST(MotionPlanner, FeedRateFloorAndCollinearJunction)
{
    MotionPlanner p;
    planTo(p, 1, 0, 0, 0);
    ASSERT_EQ(p.blocks.size(), 1u);
    // A feed rate of 0 is raised to the minimum, so the time stays finite.
    EXPECT_DOUBLE_EQ(p.blocks[0].nominalFeedRate, 0.01);

    MotionPlanner q;
    planTo(q, 10, 0, 0, 60);
    planTo(q, 20, 0, 0, 60);
    ASSERT_EQ(q.blocks.size(), 2u);
    // no change of direction: the junction is limited only by the nominal speeds
    EXPECT_DOUBLE_EQ(q.blocks[1].maxEntrySpeed, 60.0);
}

TEST(MotionPlanner, ResetKeepsPositionAndSpeeds)
{
    MotionPlanner p;
    planTo(p, 10, 0, 0, 100);
    p.addTime(2.0);
    p.reset();
    EXPECT_TRUE(p.blocks.empty());
    EXPECT_EQ(p.extraTime, 0.0);
    EXPECT_EQ(p.currentPosition[0], 10.0);
    EXPECT_EQ(p.previousFeedRate[0], 100.0);
    EXPECT_EQ(p.calculate(), 0.0);
    // the next move is measured from the kept position, without junction limit
    planTo(p, 20, 0, 0, 100);
    ASSERT_EQ(p.blocks.size(), 1u);
    EXPECT_DOUBLE_EQ(p.blocks[0].distance, 10.0);
    EXPECT_DOUBLE_EQ(p.blocks[0].maxEntrySpeed, 10.0);
}

TEST(MotionPlanner, UserSettingsThatWouldDivideByZero)
{
    MotionPlanner p;
    // With no acceleration there are no ramps to compute, so each 10 mm move counts at full speed:
    // 2 × 10 / 100 = 0.2 s.
    p.Acceleration = 0.0;
    planTo(p, 10, 0, 0, 100);
    planTo(p, 10, 10, 0, 100);
    const double total = p.calculate();
    EXPECT_TRUE(std::isfinite(total));
    EXPECT_NEAR(total, 0.2, 1e-6); // plateaus only

    MotionPlanner q;
    // Without the floor a feed rate of 0 stays 0, and a zero axis limit scales the speed to 0.
    // Either way the move is dropped rather than given an endless time.
    q.MinimumFeedRate = 0.0;
    planTo(q, 10, 0, 0, 0);
    EXPECT_TRUE(q.blocks.empty());
    q.MaxFeedRateX = 0.0;
    planTo(q, 10, 0, 0, 100);
    EXPECT_TRUE(q.blocks.empty());
    EXPECT_EQ(q.calculate(), 0.0);
}

TEST(MarlinTimeEstimator, PlansOnlyWhenEnabled)
{
    GCodeExtruder e;
    MarlinTimeEstimator m;
    // Time added directly counts even while planning is off, so calculate returns exactly this and
    // shows that the three moves below added nothing.
    m.planner.addTime(1.5);
    m.moveFromTo({0, 0}, {10000, 0}, e);
    m.writeFromTo({0, 0}, {20000, 0}, e);
    m.moveFromTo({0, 0}, {30000, 0}, 10.0);
    EXPECT_TRUE(m.planner.blocks.empty());
    EXPECT_EQ(m.planner.calculate(), 1.5);

    m.planningEnabled = true;
    // Estimator coordinates are in thousandths of a millimetre and the planner's in millimetres,
    // so Y 5000 arrives as 5.0.
    m.moveFromTo({0, 0}, {10000, 5000}, e);
    ASSERT_EQ(m.planner.blocks.size(), 1u);
    EXPECT_DOUBLE_EQ(m.planner.blocks[0].nominalFeedRate, 200.0);
    EXPECT_DOUBLE_EQ(m.planner.currentPosition[1], 5.0);
    m.liftZ(0.5, e);
    m.retract(2.0, e);
    EXPECT_DOUBLE_EQ(m.liftZTime, 0.03);
    EXPECT_DOUBLE_EQ(m.retractTime, 2.0 / 30.0);
    m.reset();
    // reset clears the figures, not the switch.
    EXPECT_TRUE(m.planningEnabled);
}

// Over random move lists the planner never beats the straight-line time.
TEST(MotionPlanner, NeverFasterThanTheNaiveTime)
{
    // A fixed seed makes a failing run repeatable; the run number printed on failure also gives
    // the number of moves, 1 + run % 40.
    std::mt19937 random(7);
    std::uniform_int_distribution<int64_t> coordinate(-100000, 100000);
    std::uniform_real_distribution<double> speed(5.0, 300.0);
    for (int run = 0; run < 200; ++run) {
        MotionPlanner planner;
        NaiveTimeEstimator naive;
        ClipperLib::IntPoint at(0, 0);
        const int moves = 1 + run % 40;
        for (int m = 0; m < moves; ++m) {
            ClipperLib::IntPoint to(coordinate(random), coordinate(random));
            // Moves of 0.03 mm are too short to reach their speed, so neighbouring blocks have to
            // limit each other.
            if (m % 7 == 3)
                to = ClipperLib::IntPoint(at.X + 30, at.Y); // tiny moves too
            const double feedRate = speed(random);
            naive.moveFromTo(at, to, feedRate);
            planTo(planner, to.X / 1000.0, to.Y / 1000.0, 0, feedRate);
            at = to;
        }
        // The slack only absorbs rounding.
        EXPECT_GE(planner.calculate(), naive.totalTime() - 1e-6) << run;
    }
}

// Totals worked out ahead are those the calls would have given on the queue, in turn; a
// later call gives the last, and a reset drops them.
TEST(MotionPlanner, TotalsWorkedOutAheadMatchTheCallsOnTheQueue)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int64_t> coordinate(-50000, 50000);
    std::uniform_real_distribution<double> speed(5.0, 300.0);
    for (int run = 0; run < 100; ++run) {
        MotionPlanner queued, ahead;
        queued.addTime(1.25);
        ahead.addTime(1.25);
        for (int m = 0; m < 2 + run % 30; ++m) {
            const double x = coordinate(random) / 1000.0, y = coordinate(random) / 1000.0;
            const double f = speed(random);
            planTo(queued, x, y, 0, f);
            planTo(ahead, x, y, 0, f);
        }
        ahead.calculateAhead(2);
        // Working ahead uses up the queue: from here on the planner has only the stored totals to
        // answer with.
        EXPECT_TRUE(ahead.blocks.empty());
        // Two separate calls, because a second calculate on the same queue starts from what the
        // first one left and need not give the same bits. The comparisons below are exact for that
        // reason.
        const double first = queued.calculate(), second = queued.calculate();
        EXPECT_EQ(ahead.calculate(), first) << run;
        EXPECT_EQ(ahead.calculate(), second) << run;
        EXPECT_EQ(ahead.calculate(), second) << run;
        ahead.reset();
        EXPECT_EQ(ahead.calculate(), 0.0) << run;
    }
}

} // namespace
