/*
 * Checks the zigzag infill at two levels: its static steps on hand-made pieces, and getInfill on
 * whole regions, all in micrometres. In the step tests, retrieve turns one piece into extremes, a
 * walk and a failure flag, and kept hands these to buildZigZag for an odd or an even band. The
 * region tests gather the long segments into sets of coordinates, so the order and direction of
 * the segments do not matter. Log text is compared exactly, so the wording of the messages is part
 * of what is fixed here.
 */
#include "slicing/infill/ZigZagInfill.h"

#include "InfillTestRegions.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;
using infilltest::rectangle;
using infilltest::square;

namespace {

// The clone test reads the width of 400 back, so the two have to change together.
ZigZagInfill zigzag(int32_t distance, double angle = 0.0) {
    ZigZagInfill z;
    z.setDistance(distance);
    z.setExtrusionWidth(400);
    z.setAngle(angle);
    return z;
}

struct Retrieved {
    ZigZagInfill::Extremes extremes;
    // Starts as failed, so a retrieveZigZag that leaves the flag untouched cannot pass the
    // ASSERT_FALSE checks.
    bool failed = true;
    Path walk;
};

Retrieved retrieve(const Path& piece, int64_t bottom, int64_t top) {
    Retrieved r;
    ZigZagInfill::retrieveZigZag(piece, 0, {ZigZagInfill::Band{bottom, top}}, r.extremes, r.failed,
                                 r.walk);
    return r;
}

// An empty path stands for "buildZigZag added nothing", which is how a failed piece shows up in
// the tests.
Path kept(const Retrieved& r, bool even) {
    Paths out;
    ZigZagInfill::buildZigZag(r.extremes, even, r.failed, r.walk, out);
    return out.empty() ? Path() : out[0];
}

}  // namespace

TEST(ZigZagInfillTest, StripPieceExtremesWalkAndParts) {
    // Band 1 of the 10 mm square: the strip's upper corners sit 1 µm to the left.
    const Path expectedWalk{IntPoint(10000, 9000), IntPoint(9999, 10000), IntPoint(0, 10000),
                            IntPoint(0, 9000)};
    // The same four corners, counterclockwise and then clockwise. Both must give the same walk
    // from the bottom right corner over the top to the bottom left one.
    const Path pieces[] = {
        {IntPoint(0, 9000), IntPoint(10000, 9000), IntPoint(9999, 10000), IntPoint(0, 10000)},
        {IntPoint(0, 9000), IntPoint(0, 10000), IntPoint(9999, 10000), IntPoint(10000, 9000)},
    };
    for (const Path& piece : pieces) {
        const Retrieved r = retrieve(piece, 9000, 10000);
        ASSERT_FALSE(r.failed);
        EXPECT_EQ(r.extremes.topMin, IntPoint(0, 10000));
        EXPECT_EQ(r.extremes.topMax, IntPoint(9999, 10000));
        EXPECT_EQ(r.extremes.bottomMin, IntPoint(0, 9000));
        EXPECT_EQ(r.extremes.bottomMax, IntPoint(10000, 9000));
        EXPECT_EQ(r.walk, expectedWalk);
        // The odd band drops the first point of the walk and keeps the left side; the even band
        // drops the last point and keeps the right side. Both keep the top chord, so neighbouring
        // bands are joined at alternate ends.
        EXPECT_EQ(kept(r, false),
                  (Path{IntPoint(9999, 10000), IntPoint(0, 10000), IntPoint(0, 9000)}));
        EXPECT_EQ(kept(r, true),
                  (Path{IntPoint(10000, 9000), IntPoint(9999, 10000), IntPoint(0, 10000)}));
    }
}

TEST(ZigZagInfillTest, WalksThatEndWithTheirStartOnceMore) {
    struct Case {
        Path piece;
        Path walk;
        Path oddPart;
        const char* why;
    };
    const Path plain{IntPoint(5, 0), IntPoint(5, 10), IntPoint(0, 10), IntPoint(0, 0)};
    const Path repeated{IntPoint(5, 0), IntPoint(5, 10), IntPoint(0, 10), IntPoint(0, 0),
                        IntPoint(5, 0)};
    // An odd band removes only the first of the five points. The closing (5, 0) stays, and with it
    // the bottom line from (0, 0) to (5, 0).
    const Path repeatedPart{IntPoint(5, 10), IntPoint(0, 10), IntPoint(0, 0), IntPoint(5, 0)};
    const Case cases[] = {
        {{IntPoint(0, 0), IntPoint(5, 0), IntPoint(5, 10), IntPoint(0, 10)}, plain,
         {IntPoint(5, 10), IntPoint(0, 10), IntPoint(0, 0)}, "forward from the middle"},
        {{IntPoint(5, 10), IntPoint(0, 10), IntPoint(0, 0), IntPoint(5, 0)}, repeated,
         repeatedPart, "forward from the last point"},
        {{IntPoint(5, 0), IntPoint(0, 0), IntPoint(0, 10), IntPoint(5, 10)}, repeated,
         repeatedPart, "backward from the first point"},
    };
    for (const Case& c : cases) {
        const Retrieved r = retrieve(c.piece, 0, 10);
        ASSERT_FALSE(r.failed) << c.why;
        EXPECT_EQ(r.walk, c.walk) << c.why;
        EXPECT_EQ(kept(r, false), c.oddPart) << c.why;
    }
}

TEST(ZigZagInfillTest, PieceMissingALineFailsQuietly) {
    // The highest point, at 7, does not reach the band's top at 10, so there is no top line to
    // take extremes from.
    const Retrieved r = retrieve({IntPoint(0, 0), IntPoint(5, 0), IntPoint(2, 7)}, 0, 10);
    EXPECT_TRUE(r.failed);
    EXPECT_TRUE(r.walk.empty());
    EXPECT_TRUE(kept(r, true).empty());
}

TEST(ZigZagInfillTest, SquareGivesTenChordsJoinedAtAlternateEnds) {
    ZigZagInfill z = zigzag(1000);
    LogCapture capture;
    const Paths result = z.getInfill(square(0, 0, 10000), nullptr, 1);
    EXPECT_EQ(capture.text(), "");
    std::set<int64_t> chords;
    for (const Path& s : result) {
        ASSERT_EQ(s.size(), 2u);
        // A chord may be 9999 long because of the 1 µm shift of the upper corners. The joints rise
        // from one line to the next and fail the test for equal Y.
        if (s[0].Y == s[1].Y && std::llabs(s[0].X - s[1].X) >= 9999) chords.insert(s[0].Y);
    }
    // Bands 1 ... 10 each give their top chord: y = 1000 up to 10000. Where the clipper
    // starts a piece at its bottom corner the odd band also keeps its bottom line.
    std::set<int64_t> expected;
    // A bottom line kept by an odd band has the same Y as the chord of the band below, so the set
    // holds it once. Band 10 is even, so y = 0 does not turn up.
    for (int64_t y = 1000; y <= 10000; y += 1000) expected.insert(y);
    EXPECT_EQ(chords, expected);
}

TEST(ZigZagInfillTest, QuarterTurnMakesTheChordsVertical) {
    ZigZagInfill z = zigzag(1000, 90.0);
    const Paths result = z.getInfill(square(0, 0, 10000), nullptr, 1);
    std::set<int64_t> chords;
    for (const Path& s : result) {
        const int64_t dx = std::llabs(s[0].X - s[1].X), dy = std::llabs(s[0].Y - s[1].Y);
        // 5000 lies well between a joint of about 1000 and a chord of about 10000, so only chords
        // are measured.
        if (dx > 5000 || dy > 5000) {
            EXPECT_LE(dx, 2) << "chord not vertical";
            chords.insert((s[0].X + 500) / 1000);  // 1 µm truncation apart
        }
    }
    EXPECT_EQ(chords.size(), 10u);
}

TEST(ZigZagInfillTest, BandsAreAnchoredAtTheTopOfTheWholeRegion) {
    // An 800 µm island between the lines 9000 and 8000 of its taller neighbour.
    ZigZagInfill z = zigzag(1000);
    LogCapture capture;
    z.getInfill({rectangle(0, 0, 10000, 10000), rectangle(20000, 8100, 25000, 8900)}, nullptr, 1);
    EXPECT_EQ(capture.text(),
              "getInfill : Warning _index < 0 : intervalCount.size() =  0 --> skipping \n");
    EXPECT_EQ(capture.count(LogLevel::Warning), 0u); // a trace: such islands are common

    capture.clear();
    // Alone, a region 800 high is less than one band of 1000, and it ends without a line and
    // without a message.
    EXPECT_TRUE(z.getInfill({rectangle(0, 0, 10000, 800)}, nullptr, 1).empty());
    EXPECT_EQ(capture.text(), "");
}

TEST(ZigZagInfillTest, ReversedDuplicatesGoSameDirectionStays) {
    const IntPoint a(0, 0), b(10, 0), c(20, 5);
    struct Case {
        Paths parts;
        Paths expected;
        const char* why;
    };
    // Parts are split into edges of two points. In the third case the last A goes because
    // reverse(A) came before it, although reverse(A) was itself dropped: dropped edges still count
    // for the comparison.
    const Case cases[] = {
        {{{a, b}, {b, a}}, {{a, b}}, "exact reverse dropped"},
        {{{a, b}, {a, b}}, {{a, b}, {a, b}}, "same direction kept"},
        {{{a, b}, {b, a}, {a, b}}, {{a, b}}, "A, reverse(A), A keeps only the first"},
        {{{a, b, c}, {c, b}}, {{a, b}, {b, c}}, "reverse of a later edge of one part"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ZigZagInfill::segmentsWithoutReversedDuplicates(k.parts), k.expected) << k.why;
}

TEST(ZigZagInfillTest, ZeroDistanceGivesNothingAndOneLine) {
    ZigZagInfill z = zigzag(0);
    LogCapture capture;
    EXPECT_TRUE(z.getInfill(square(0, 0, 10000), nullptr, 1).empty());
    EXPECT_EQ(capture.text(),
              "ZigZagInfill::getInfill : band distance 0 is below 1 micrometre, "
              "no infill generated\n");
}

TEST(ZigZagInfillTest, EmptyRegionAndClone) {
    ZigZagInfill z = zigzag(700, 33.0);
    EXPECT_TRUE(z.getInfill({}, nullptr, 1).empty());
    z.setOffset(12);
    // The clone is owned by the caller and arrives as a base pointer; the cast shows that the
    // concrete type survived. The four values differ from each other, so a mixed-up copy would be
    // noticed.
    std::unique_ptr<InfillBase2D> copy(z.clone());
    auto* c = dynamic_cast<ZigZagInfill*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getDistance(), 700);
    EXPECT_EQ(c->getRotation(), 33.0);
    EXPECT_EQ(c->getOffset(), 12);
    EXPECT_EQ(c->getExtrusionWidth(), 400u);
}
