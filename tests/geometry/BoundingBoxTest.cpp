/*
 * Folds triangles into a box and checks its bounds, from the reset state through NaN input to the
 * dumped text. The tests start from a fresh box, so the bounds they read come from their own calls
 * alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geometry/BoundingBox.h"
#include "support/LogCapture.h"

TEST(BoundingBoxTest, NewBoxIsReset) {
    BoundingBox b;
    EXPECT_EQ(b.xMin, 1e9);
    EXPECT_EQ(b.yMin, 1e9);
    EXPECT_EQ(b.zMin, 1e9);
    EXPECT_EQ(b.xMax, -1e10);
    EXPECT_EQ(b.yMax, -1e10);
    EXPECT_EQ(b.zMax, -1e10);
}

TEST(BoundingBoxTest, ExtendTriangleTakesArgumentsGroupedByAxis) {
    BoundingBox b;
    // Three x values come first, then y, then z: x gets 1, 4 and -7, hence the range -7 to 4.
    b.extendTriangle(1, 4, -7, 2, 5, -8, 3, 6, -9);
    EXPECT_EQ(b.xMin, -7);
    EXPECT_EQ(b.xMax, 4);
    EXPECT_EQ(b.yMin, -8);
    EXPECT_EQ(b.yMax, 5);
    EXPECT_EQ(b.zMin, -9);
    EXPECT_EQ(b.zMax, 6);
}

TEST(BoundingBoxTest, NaNNeverEntersTheBox) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    BoundingBox b;
    b.extendTriangle(0, 1, 2, 0, 1, 2, 0, 1, 2);
    // x gets nothing but NaN and keeps 0 to 2; y gets 5, NaN and -1 and widens to -1 to 5.
    b.extendTriangle(nan, nan, nan, 5, nan, -1, nan, 0, 0);
    EXPECT_EQ(b.xMin, 0);
    EXPECT_EQ(b.xMax, 2);
    EXPECT_EQ(b.yMin, -1);
    EXPECT_EQ(b.yMax, 5);
    EXPECT_FALSE(std::isnan(b.zMin));
    EXPECT_FALSE(std::isnan(b.zMax));
}

TEST(BoundingBoxTest, DumpPrintsEachAxisWithItsDistance) {
    BoundingBox b;
    b.extendTriangle(0, 10, 5, -2, 2, 0, 1, 1.5, 1);
    captureLog();
    b.dump();
    EXPECT_EQ(capturedLog(),
              "XMin = 0 XMax = 10, Distance = 10\n"
              "YMin = -2 YMax = 2, Distance = 4\n"
              "ZMin = 1 ZMax = 1.5, Distance = 0.5\n");
}
