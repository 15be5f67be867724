/*
 * Tests the rounded zigzag at two levels. GenerateTopSegments is called directly on hand-made
 * nodes, each describing the piece of a region within one band, to fix the half circles, chords
 * and fallback outlines. Whole regions then go through getInfill, where segments, the root node
 * and the debug files are examined. Debug files go to an "output" folder relative to the current
 * directory, so tests that depend on it first switch to a scratch folder.
 */
#include "slicing/infill/RoundZigZagInfill.h"

#include "InfillTestRegions.h"
#include "support/TestPaths.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <fstream>
#include <memory>
#include <set>
#include <thread>

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;
using infilltest::rectangle;

namespace {

// The outline starts at the bottom right, goes up the right side, along the top to the left and
// down the left side. The fallback cases below expect parts of this walk in the same order.
RoundZigZagNode node(IntPoint topMin, IntPoint topMax, IntPoint bottomMin, IntPoint bottomMax) {
    RoundZigZagNode n;
    n.topMin = topMin, n.topMax = topMax, n.bottomMin = bottomMin, n.bottomMax = bottomMax;
    n.sourcePath = {bottomMax, topMax, topMin, bottomMin};
    return n;
}

// The 20 mm wide piece of band (1000, 2000) resting on the one of band (0, 1000).
struct TwoPieces {
    // The parent's top line and the upper piece's bottom line are the same, at y = 1000.
    RoundZigZagNode parent = node(IntPoint(0, 1000), IntPoint(20000, 1000), IntPoint(0, 0),
                                  IntPoint(20000, 0));
    RoundZigZagNode upper = node(IntPoint(0, 2000), IntPoint(20000, 2000), IntPoint(0, 1000),
                                 IntPoint(20000, 1000));
    // The upper piece points at a member of the same object. A copied TwoPieces would still point
    // at the parent in the original, so tests build it in place.
    TwoPieces() { upper.parents.push_back(&parent); }
};

void configure(RoundZigZagInfill& z, int32_t distance, double angle = 0.0) {
    z.setDistance(distance);
    z.setExtrusionWidth(400);
    z.setAngle(angle);
}

// Runs from a scratch folder, with or without an "output" folder in it.
class WorkingFolder {
public:
    // The old folder is read before anything changes. The current directory belongs to the whole
    // process, so threads started afterwards see the scratch folder too.
    WorkingFolder(const std::string& name, bool withOutput) : previous(std::filesystem::current_path()) {
        const std::string dir = scratchDir(name);
        if (withOutput) std::filesystem::create_directory(dir + "/output");
        std::filesystem::current_path(dir);
    }
    // Runs also when a failed assertion returns early, so later tests start from the usual folder.
    ~WorkingFolder() { std::filesystem::current_path(previous); }

private:
    std::filesystem::path previous;
};

// With the error code overload a missing folder gives an empty set instead of an exception.
std::set<std::string> outputFiles() {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("output", error))
        names.insert(entry.path().filename().string());
    return names;
}

}  // namespace

TEST(RoundZigZagInfillTest, EvenBandGivesRightHalfCircleThenChord) {
    TwoPieces t;
    Paths open;
    // The flag selects the even band; the last two numbers are the distance and the length limit
    // of four distances.
    RoundZigZagInfill::GenerateTopSegments(&t.upper, open, true, 1000, 4000);
    ASSERT_EQ(open.size(), 2u);
    const Path& half = open[0];
    // The circle has its centre at (19500, 1500) and radius 500. It starts on the band's bottom
    // line, touches the right side at x = 20000 and ends on the top line.
    EXPECT_EQ(half.front(), IntPoint(19500, 1000));
    EXPECT_EQ(half.back(), IntPoint(19500, 2000));
    EXPECT_NE(std::find(half.begin(), half.end(), IntPoint(20000, 1500)), half.end());
    for (const IntPoint& p : half) {
        const double r = std::hypot(double(p.X - 19500), double(p.Y - 1500));
        // Points are rounded to whole micrometres, hence the allowance of 1.5 on the radius.
        EXPECT_NEAR(r, 500.0, 1.5);
        EXPECT_GE(p.X, 19500);
    }
    // The chord lies on the line shared with the piece below and stops one radius short of both
    // ends: 20000 - 500 and 0 + 500. Its start is also the start of the half circle.
    EXPECT_EQ(open[1], (Path{IntPoint(19500, 1000), IntPoint(500, 1000)}));
}

TEST(RoundZigZagInfillTest, OddBandGivesChordThenLeftHalfCircle) {
    TwoPieces t;
    Paths open;
    RoundZigZagInfill::GenerateTopSegments(&t.upper, open, false, 1000, 4000);
    ASSERT_EQ(open.size(), 2u);
    // The chord is the same as in the even band, but comes first; its end at (500, 1000) is where
    // the left half circle ends.
    EXPECT_EQ(open[0], (Path{IntPoint(19500, 1000), IntPoint(500, 1000)}));
    const Path& half = open[1];
    EXPECT_EQ(half.front(), IntPoint(500, 2000));
    EXPECT_EQ(half.back(), IntPoint(500, 1000));
    EXPECT_NE(std::find(half.begin(), half.end(), IntPoint(0, 1500)), half.end());
    // The quadrants meet at the leftmost point: it is there twice, a zero-length segment.
    EXPECT_EQ(std::count(half.begin(), half.end(), IntPoint(0, 1500)), 2);
}

TEST(RoundZigZagInfillTest, HalfCircleRadiusIsHalfTheDistance) {
    struct Case {
        int64_t distance, radius;
    };
    // Halving is done in whole numbers: 999 / 2 gives 499, so the half circle starts at x = 19501.
    const Case cases[] = {{1000, 500}, {999, 499}};
    for (const Case& c : cases) {
        TwoPieces t;
        Paths open;
        RoundZigZagInfill::GenerateTopSegments(&t.upper, open, true, c.distance, 4 * c.distance);
        ASSERT_EQ(open.size(), 2u);
        EXPECT_EQ(open[0].front(), IntPoint(20000 - c.radius, 1000)) << c.distance;
    }
}

TEST(RoundZigZagInfillTest, NodeWithoutParentsKeepsItsOutline) {
    RoundZigZagNode n = node(IntPoint(0, 1000), IntPoint(20000, 1000), IntPoint(0, 0),
                             IntPoint(20000, 0));
    n.sourcePath = {IntPoint(20000, 0), IntPoint(20000, 1000), IntPoint(0, 1000), IntPoint(0, 0)};
    Paths even, odd;
    RoundZigZagInfill::GenerateTopSegments(&n, even, true, 1000, 4000);
    RoundZigZagInfill::GenerateTopSegments(&n, odd, false, 1000, 4000);
    // Nothing lies below, so there is no chord and no half circle. The even band yields just the
    // starting point, the odd one the left side from top to bottom.
    EXPECT_EQ(even, (Paths{{IntPoint(20000, 0)}}));
    EXPECT_EQ(odd, (Paths{{IntPoint(0, 1000), IntPoint(0, 0)}}));
}

TEST(RoundZigZagInfillTest, NarrowOrMisalignedOrSplitPiecesUseTheirOutline) {
    struct Case {
        IntPoint topMin, topMax, bottomMin, bottomMax;
        int parents;
        bool chord;
        const char* why;
    };
    // Each row breaks one condition for half circles: a length of 3999 against the limit of 4000,
    // left ends a full 4000 apart, or more than one parent.
    const Case cases[] = {
        {{0, 2000}, {3999, 2000}, {0, 1000}, {3999, 1000}, 1, true, "chords below 4 d"},
        {{0, 2000}, {20000, 2000}, {4000, 1000}, {20000, 1000}, 1, true, "left ends 4 d apart"},
        {{0, 2000}, {20000, 2000}, {0, 1000}, {20000, 1000}, 2, false, "rests on two pieces"},
    };
    for (const Case& c : cases) {
        RoundZigZagNode below = node(IntPoint(0, 1000), IntPoint(20000, 1000), IntPoint(0, 0),
                                     IntPoint(20000, 0));
        RoundZigZagNode n = node(c.topMin, c.topMax, c.bottomMin, c.bottomMax);
        // The same node may be added twice, because only the number of parents matters in this
        // case.
        for (int i = 0; i < c.parents; ++i) n.parents.push_back(&below);
        Paths open;
        RoundZigZagInfill::GenerateTopSegments(&n, open, true, 1000, 4000);
        ASSERT_FALSE(open.empty()) << c.why;
        // The even part: the walk up to topMin, the right side and the top chord.
        EXPECT_EQ(open[0], (Path{c.bottomMax, c.topMax, c.topMin})) << c.why;
        // The chord is a second path, present with one parent and missing when the piece rests on
        // two.
        EXPECT_EQ(open.size(), c.chord ? 2u : 1u) << c.why;
    }
}

TEST(RoundZigZagInfillTest, RegionLowerThanOneDistanceComesBackClosed) {
    WorkingFolder folder("round_zigzag_flat", false);
    RoundZigZagInfill z;
    configure(z, 1000);
    const Path flat = rectangle(0, 0, 10000, 600);
    const Paths result = z.getInfill({flat}, nullptr, 1);
    // The root built by getInfill stays available afterwards, and for this 600 high region it
    // holds the outline itself.
    ASSERT_NE(z.getRoot(), nullptr);
    ASSERT_EQ(z.getRoot()->closedPaths.size(), 1u);
    EXPECT_TRUE(z.getRoot()->openPaths.empty());
    // Every edge of the outline, the closing one included.
    EXPECT_EQ(result.size(), z.getRoot()->closedPaths[0].size());
    // The last segment returns to the start of the first, so the loop is closed.
    EXPECT_EQ(result.back()[1], result.front()[0]);
    // There is no "output" folder here, and the call must not create one and write to it.
    EXPECT_TRUE(outputFiles().empty());
}

TEST(RoundZigZagInfillTest, RectangleGetsHalfCirclesAtAlternateEnds) {
    WorkingFolder folder("round_zigzag_rectangle", false);
    RoundZigZagInfill z;
    configure(z, 1000);
    const Paths result = z.getInfill({rectangle(0, 0, 20000, 6000)}, nullptr, 1);
    ASSERT_FALSE(result.empty());
    size_t round = 0;
    for (const Path& s : result) {
        ASSERT_EQ(s.size(), 2u);
        EXPECT_GE(s[0].X, 0);
        EXPECT_LE(s[0].X, 20000);
        // At angle 0 the sides and chords run along an axis, so a segment that changes in both X
        // and Y is taken as part of a half circle.
        if (s[0].X != s[1].X && s[0].Y != s[1].Y) ++round;
    }
    EXPECT_GT(round, 20u) << "no half circles";
}

TEST(RoundZigZagInfillTest, ConcurrentCallsNeverShareADebugFile) {
    WorkingFolder folder("round_zigzag_threads", true);
    const Paths region{rectangle(0, 0, 8000, 3000)};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&region] {
            // Each thread has its own pattern object and shares only the constant region, so the
            // debug file names are the one thing the calls could collide on.
            RoundZigZagInfill z;
    configure(z, 1000);
            z.getInfill(region, nullptr, 1);
        });
    // The files are read only after all threads have finished writing.
    for (std::thread& t : threads) t.join();

    size_t pictures = 0, codes = 0, walks = 0;
    for (const std::string& name : outputFiles()) {
        std::ifstream in("output/" + name);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (name.rfind("Debug_RoundZigZag", 0) == 0 && name.size() > 4 &&
            name.substr(name.size() - 4) == ".svg") {
            ++pictures;
            // rfind gives the last match, so position 0 means that the file starts with the tag
            // and that no second document follows.
            EXPECT_EQ(text.rfind("<svg"), 0u) << name << ": one document per file";
        } else if (name.rfind("Debug_RoundZigZag", 0) == 0) {
            ++codes;
            size_t count = 0;
            // Counts the marker in the text; more than one would mean that two calls had written
            // to the same file.
            for (size_t at = text.find("in_outline;"); at != std::string::npos;
                 at = text.find("in_outline;", at + 1))
                ++count;
            EXPECT_EQ(count, 1u) << name;
        } else if (name.rfind("Debug_NodeRoundZigZag", 0) == 0) {
            ++walks;
            EXPECT_EQ(text.rfind("<svg"), 0u) << name;
        }
    }
    // Eight calls must leave eight files of each sort. A name used twice would lower the count
    // even if the content looked whole.
    EXPECT_EQ(pictures, 8u);
    EXPECT_EQ(codes, 8u);
    EXPECT_EQ(walks, 8u);
}

TEST(RoundZigZagInfillTest, ZeroDistanceGivesNothingAndOneLine) {
    RoundZigZagInfill z;
    configure(z, 0);
    LogCapture capture;
    EXPECT_TRUE(z.getInfill({rectangle(0, 0, 8000, 3000)}, nullptr, 1).empty());
    EXPECT_EQ(capture.text(),
              "RoundZigZagInfill::getInfill : band distance 0 is below 1 micrometre, "
              "no infill generated\n");
}

TEST(RoundZigZagInfillTest, CloneHasNoRoot) {
    WorkingFolder folder("round_zigzag_clone", false);
    RoundZigZagInfill z;
    configure(z, 1000, 45.0);
    // Run first so that the source has a root; the clone must not take it over.
    z.getInfill({rectangle(0, 0, 10000, 600)}, nullptr, 1);
    std::unique_ptr<InfillBase2D> copy(z.clone());
    auto* c = dynamic_cast<RoundZigZagInfill*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getRoot(), nullptr);
    // The settings, unlike the root, do carry over.
    EXPECT_EQ(c->getDistance(), 1000);
    EXPECT_EQ(c->getRotation(), 45.0);
}

// A bar carrying two towers: the bar's top piece has two children, and each child's chord
// runs along the bar's top line to the same end of it. No stretch of a line may be printed
// twice.
TEST(RoundZigZagInfillTest, ChordsOfTwoChildrenPrintTheirOverlapOnce) {
    WorkingFolder folder("round_zigzag_towers", false);
    // bar 0..40 mm wide and 5 mm high; towers 0..15 and 25..40 mm up to 20 or 21 mm: bands
    // are counted from the top, so the junction falls on an even band and on an odd one
    for (int64_t top : {20000, 21000}) {
        // The junction at y = 5000 lies 15 bands below a top of 20000 and 16 below one of 21000,
        // which covers both kinds of band.
        SCOPED_TRACE(top);
        const Path shape{IntPoint(0, 0),       IntPoint(40000, 0),    IntPoint(40000, top),
                         IntPoint(25000, top), IntPoint(25000, 5000), IntPoint(15000, 5000),
                         IntPoint(15000, top), IntPoint(0, top)};
        RoundZigZagInfill z;
        configure(z, 1000);
        const Paths result = z.getInfill({shape}, nullptr, 1);
        ASSERT_FALSE(result.empty());
        // total length printed more than once along any horizontal line
        std::map<int64_t, std::vector<std::pair<int64_t, int64_t>>> lines;
        // Horizontal segments are grouped by their exact Y and stored with the smaller X first, so
        // direction plays no part in the comparison.
        for (const Path& s : result)
            if (s[0].Y == s[1].Y && s[0].X != s[1].X)
                lines[s[0].Y].emplace_back(std::min(s[0].X, s[1].X), std::max(s[0].X, s[1].X));
        int64_t twice = 0;
        for (auto& [y, spans] : lines)
            for (size_t i = 0; i < spans.size(); ++i)
                for (size_t j = i + 1; j < spans.size(); ++j) {
                    // Positive only where two spans really overlap: 0 to 15 and 10 to 25 give 15 -
                    // 10 = 5. Spans that just touch give 0, and separate ones a negative number.
                    const int64_t overlap = std::min(spans[i].second, spans[j].second) -
                                            std::max(spans[i].first, spans[j].first);
                    if (overlap > 0) twice += overlap;

                }
        EXPECT_EQ(twice, 0);
        // the junction line is still printed across the bar from tower to tower
        bool bridged = false;
        // The towers' inner walls are at 15000 and 25000. One segment has to cover 16000 to 24000,
        // so that removing the double stretch does not also remove the line across the gap.
        for (auto& [y, spans] : lines)
            for (const auto& [x0, x1] : spans)
                if (x0 < 16000 && x1 > 24000) bridged = true;
        EXPECT_TRUE(bridged);
    }
}
