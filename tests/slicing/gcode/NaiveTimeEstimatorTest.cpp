/*
 * Checks the estimator that divides distance by speed with no acceleration. Calls for moves,
 * writes, lifts and retractions each add to their own accumulator, and totalTime sums the times;
 * writes also gather volume, weight and cost. The extruder passed in supplies the speeds and the
 * material data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "slicing/gcode/NaiveTimeEstimator.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "support/LogCapture.h"

namespace {

// Fills in the two derived fields by hand. filamentArea has to be set first, since the second
// formula divides by it. With firmware retraction E is a volume, so the division that turns it
// into filament length is left out.
GCodeExtruder preparedExtruder(bool firmwareRetraction)
{
    GCodeExtruder e;
    e.useFirmwareRetraction = firmwareRetraction;
    e.filamentArea = 3.141592653589793 * (e.filamentDiameter / 2) * (e.filamentDiameter / 2);
    e.extrusionPerMM = firmwareRetraction ? e.layerThickness
                                          : e.layerThickness / e.filamentArea * e.flow / 100.0;
    return e;
}

TEST(NaiveTimeEstimator, MovesAndWritesAtTheExtruderSpeeds)
{
    const GCodeExtruder e = preparedExtruder(false);
    NaiveTimeEstimator t;
    t.moveFromTo({0, 0}, {3000, 4000}, e);
    // The move is 5 mm long (3, 4, 5), so 0.025 s means 200 mm/s, and the write's 0.1 s means 50
    // mm/s.
    EXPECT_DOUBLE_EQ(t.moveTime, 0.025);
    t.writeFromTo({0, 0}, {3000, 4000}, e);
    EXPECT_DOUBLE_EQ(t.writeTime, 0.1);
    // Start and end are the same, so this adds 0. The next move adds 10 / 50 = 0.2 s.
    t.moveFromTo({1000, 0}, {1000, 0}, 50.0);
    t.moveFromTo({0, 0}, {0, 10000}, 50.0);
    EXPECT_DOUBLE_EQ(t.moveTime, 0.225);
    EXPECT_DOUBLE_EQ(t.totalTime(), 0.325);
}

TEST(NaiveTimeEstimator, VolumeWeightAndCostInBothRetractionModes)
{
    for (bool firmware : {false, true}) {
        const GCodeExtruder e = preparedExtruder(firmware);
        NaiveTimeEstimator t;
        t.writeFromTo({0, 0}, {10000, 0}, e);
        // The same 10 mm line must give the same volume whether E is a length or a volume. Weight
        // is 0.4 × 0.0013 and cost is that weight × 0.025.
        EXPECT_NEAR(t.writeVolume, 0.4, 1e-12) << firmware;
        EXPECT_NEAR(t.writeWeight, 0.00052, 1e-15) << firmware;
        EXPECT_NEAR(t.writeCost, 0.000013, 1e-16) << firmware;
        t.writeFromTo({5, 5}, {5, 5}, e);
        EXPECT_NEAR(t.writeVolume, 0.4, 1e-12) << firmware;
    }
}

TEST(NaiveTimeEstimator, LiftsRetractionsAndRestarts)
{
    GCodeExtruder e = preparedExtruder(false);
    NaiveTimeEstimator t;
    t.retract(2.0, e);
    EXPECT_DOUBLE_EQ(t.retractTime, 2.0 / 30.0);
    t.deretract(2.0, e); // restart at the retraction speed
    EXPECT_DOUBLE_EQ(t.retractTime, 4.0 / 30.0);
    // The restart speed counts only with this flag set. It is per minute: 2 mm at 600 mm/min is
    // 0.2 s, where the retraction speed of 30 mm/s gave 0.0667 s.
    e.retraction.enableRetractionRestartSpeed = true;
    e.retraction.retractionRestartSpeed = 600;
    NaiveTimeEstimator restart;
    restart.deretract(2.0, e);
    EXPECT_DOUBLE_EQ(restart.retractTime, 0.2);
    restart.liftZ(0.5, e);
    EXPECT_DOUBLE_EQ(restart.liftZTime, 0.03);
}

TEST(NaiveTimeEstimator, AddToItselfDoublesAndResetClears)
{
    NaiveTimeEstimator t;
    // All values differ, so an accumulator added to the wrong field shows.
    t.moveTime = 1, t.writeTime = 2, t.liftZTime = 3, t.retractTime = 4;
    t.writeVolume = 5, t.writeCost = 6, t.writeWeight = 7, t.debug = true;
    // Source and target are one object, so each field has to be read before it is written, and
    // only once.
    t.add(t);
    EXPECT_EQ(t.moveTime, 2);
    EXPECT_EQ(t.writeTime, 4);
    EXPECT_EQ(t.liftZTime, 6);
    EXPECT_EQ(t.retractTime, 8);
    EXPECT_EQ(t.writeVolume, 10);
    EXPECT_EQ(t.writeCost, 12);
    EXPECT_EQ(t.writeWeight, 14);
    EXPECT_TRUE(t.debug);
    t.reset();
    EXPECT_EQ(t.totalTime(), 0.0);
    EXPECT_EQ(t.writeWeight, 0.0);
    EXPECT_FALSE(t.debug);
}

TEST(NaiveTimeEstimator, DebugLinesShowTheAccumulators)
{
    const GCodeExtruder e = preparedExtruder(false);
    NaiveTimeEstimator t;
    t.debug = true;
    // Capture has to begin before the calls, as the lines are logged while they run.
    captureLog();
    t.moveFromTo({0, 0}, {3000, 4000}, e);
    t.retract(2.0, e);
    t.deretract(2.0, e);
    // The values are running totals, not single steps: the deretract line shows 4 / 30, the
    // retraction before it included.
    EXPECT_EQ(capturedLog(),
              "moveFromTo : moveTime = 0.025\nretract : retractTime = 0.0666667\n"
              "deretract : deretractTime = 0.133333\n");
}

TEST(NaiveTimeEstimator, TotalTimeString)
{
    struct Case {
        double seconds;
        const char* text;
    };
    // 90061.7 is 86400 + 3600 + 60 + 1.7, one of each unit with the fraction cut off. Negative,
    // infinite, NaN and huge totals give the heading alone; 1e300 fits no integer type, so it
    // cannot be split into whole days.
    const Case cases[] = {
        {0.0, "totalTimeString\ndays = 0\nhours = 0\nminutes = 0\nseconds = 0\n"},
        {90061.7, "totalTimeString\ndays = 1\nhours = 1\nminutes = 1\nseconds = 1\n"},
        {-5.0, "totalTimeString\n"},
        {std::numeric_limits<double>::infinity(), "totalTimeString\n"},
        {std::nan(""), "totalTimeString\n"},
        {1e300, "totalTimeString\n"},
    };
    for (const Case& c : cases) {
        NaiveTimeEstimator t;
        t.writeTime = c.seconds;
        EXPECT_EQ(NaiveTimeEstimator::totalTimeString(t), c.text) << c.seconds;
    }
}

} // namespace
