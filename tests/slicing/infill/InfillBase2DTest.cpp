/*
 * Checks the frame and rotation helpers shared by the infill patterns, with a ParallelLineInfill
 * as the carrier. A frame comes from a region or from the boxes of an instance's parts, is scaled,
 * and then has the pattern's offset taken off minX alone. Its centre is the point about which
 * rotatePaths and rotatePathsBack turn.
 */
#include "slicing/infill/ParallelLineInfill.h"

#include "geometry/OptimizedMesh.h"
#include "slicing/SlicerProjectInstance.h"

#include <gtest/gtest.h>

using ClipperLib::IntPoint;
using ClipperLib::Paths;

namespace {

// A pattern whose frame helpers are under test; the kind does not matter.
ParallelLineInfill patternWithOffset(int32_t offset, double rotation = 0.0) {
    ParallelLineInfill pattern;
    pattern.setOffset(offset);
    pattern.setAngle(rotation);
    return pattern;
}

}  // namespace

TEST(InfillBase2DTest, EmptyRegionFrameKeepsOnlyTheOffset) {
    const PatternFrame frame = patternWithOffset(50).regionFrame({}, 1);
    EXPECT_EQ(frame.minX, -50);
    EXPECT_EQ(frame.maxX, 0);
    EXPECT_EQ(frame.minY, 0);
    EXPECT_EQ(frame.maxY, 0);
}

TEST(InfillBase2DTest, RegionFrameScalesBeforeTheOffset) {
    const Paths region{{IntPoint(100, 200), IntPoint(300, -50)}, {IntPoint(-10, 400)}};
    // The box over both paths runs from -10 to 300 in x, which doubles to -20 and 600. The offset
    // of 7 comes off afterwards and gives -27; taken off first it would give -34.
    const PatternFrame frame = patternWithOffset(7).regionFrame(region, 2);
    EXPECT_EQ(frame.minX, -20 - 7);
    EXPECT_EQ(frame.maxX, 600);
    EXPECT_EQ(frame.minY, -100);
    EXPECT_EQ(frame.maxY, 800);
}

TEST(InfillBase2DTest, InstanceFrameUnitesThePartBoxesAndScales) {
    SlicerProjectInstance instance;
    OptimizedMesh* a = new OptimizedMesh();
    a->box.xMin = 1000.7, a->box.xMax = 5000.9, a->box.yMin = -200.5, a->box.yMax = 300.0;
    OptimizedMesh* b = new OptimizedMesh();
    b->box.xMin = 2000, b->box.xMax = 9000, b->box.yMin = 100, b->box.yMax = 7000.2;
    instance.parts = {a, nullptr, b};  // a released slot in between
    const PatternFrame frame = patternWithOffset(30).instanceFrame(&instance, 2);
    // Box values lose their fraction before scaling: 1000.7 becomes 1000 and then 2000, not 2001,
    // and -200.5 becomes -200 and then -400.
    EXPECT_EQ(frame.minX, 2000 - 30);
    EXPECT_EQ(frame.maxX, 18000);
    EXPECT_EQ(frame.minY, -400);
    EXPECT_EQ(frame.maxY, 14000);

    SlicerProjectInstance empty;
    const PatternFrame none = patternWithOffset(30).instanceFrame(&empty, 2);
    EXPECT_EQ(none.minX, -30);
    EXPECT_EQ(none.maxX, 0);
    EXPECT_EQ(none.minY, 0);
    EXPECT_EQ(none.maxY, 0);
}

TEST(InfillBase2DTest, FrameCentreHalvesTowardZero) {
    PatternFrame frame;
    frame.minX = -5, frame.maxX = 0, frame.minY = 1, frame.maxY = 4;
    // Half the extent is truncated and then added to the minimum: 5 / 2 = 2 gives -3. Halving the
    // sum of the limits would give -2.
    EXPECT_EQ(frame.centerX(), -5 + 2);
    EXPECT_EQ(frame.centerY(), 1 + 1);
}

TEST(InfillBase2DTest, RotationZeroLeavesPointsAlone) {
    const Paths paths{{IntPoint(1000, 0), IntPoint(-37, 912)}};
    PatternFrame frame;
    frame.maxX = 5000, frame.maxY = 3000;
    const ParallelLineInfill pattern = patternWithOffset(0, 0.0);
    Paths there, back;
    pattern.rotatePaths(paths, there, frame);
    pattern.rotatePathsBack(paths, back, frame);
    EXPECT_EQ(there, paths);
    EXPECT_EQ(back, paths);
}

TEST(InfillBase2DTest, QuarterTurnsAboutTheOrigin) {
    const Paths paths{{IntPoint(1000, 0)}};
    const PatternFrame frame;  // centre (0, 0)
    const ParallelLineInfill pattern = patternWithOffset(0, 90.0);
    Paths there, back;
    pattern.rotatePaths(paths, there, frame);
    // Both calls start from the same input, so this is no round trip: the first turns
    // counter-clockwise, this one clockwise.
    pattern.rotatePathsBack(paths, back, frame);
    EXPECT_EQ(there[0][0], IntPoint(0, 1000));
    EXPECT_EQ(back[0][0], IntPoint(0, -1000));
}

TEST(InfillBase2DTest, RotatePathsAppends) {
    Paths out{{IntPoint(1, 1)}};
    // The output is extended, not replaced, so a caller that wants only the turned paths has to
    // pass an empty one.
    patternWithOffset(0).rotatePaths({{IntPoint(5, 5)}}, out, PatternFrame());
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1][0], IntPoint(5, 5));
}

TEST(InfillBase2DTest, TranslatePathMovesEveryPoint) {
    const ClipperLib::Path moved =
        InfillBase2D::translatePath({IntPoint(1, 2), IntPoint(-3, 4)}, IntPoint(10, -20));
    EXPECT_EQ(moved, (ClipperLib::Path{IntPoint(11, -18), IntPoint(7, -16)}));
}
