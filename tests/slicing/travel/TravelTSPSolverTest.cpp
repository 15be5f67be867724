/*
 * Runs the tour solver on small hand-worked point sets and on seeded random ones, and checks the
 * visiting order, which steps print and which only travel, and the SVG picture of a tour. A test
 * calls setup with points, printed pairs and a configuration, then closedLoopTour or openPathTour,
 * and reads order and stepKinds. The same inputs are run under several search settings, because
 * the buckets, the grid and the far candidates are different ways to find the next point. The last
 * searches are compared with plain scans written out in the tests.
 */
#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "slicing/travel/TravelConf.h"
#include "slicing/travel/TravelTSPSolver.h"
#include "support/TestPaths.h"
#include "support/LogCapture.h"
#include "tests/slicing/travel/TourFixtures.h"

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;
using namespace tourfixtures;

namespace {

// Entry i describes the step from order[i] to order[i + 1]: 1 prints, 0 travels. The last point
// has no step after it, so the last entry is 0 in the expected lists.
std::vector<int> kindsOf(const TravelTSPSolver& solver)
{
    std::vector<int> kinds;
    for (size_t i = 0; i < solver.stepKinds.size(); ++i)
        kinds.push_back(solver.stepKinds[i] ? 1 : 0);
    return kinds;
}

// Matrix settings every tour must work with.
struct MatrixSetting {
    const char* what;
    bool buckets;
    uint32_t bucketSize;
    bool grid;
    uint32_t granularity;
    uint32_t levels;
    bool chebyshev;
};

// Sizes of 700 and 300 are smaller than most gaps between the test points, so the bucket or grid
// search often finds nothing and the solver has to fall back to the far candidates. The results
// must not depend on that.
const MatrixSetting kSettings[] = {
    {"far candidates only", false, 20000, false, 10000, 2, false},
    {"buckets", true, 20000, false, 10000, 2, false},
    {"small buckets", true, 700, false, 10000, 2, false},
    {"grid", false, 20000, true, 10000, 2, false},
    {"fine grid, one ring", false, 20000, true, 300, 1, false},
    {"both, chebyshev", true, 5000, true, 5000, 0, true},
};

TravelConf confOf(const MatrixSetting& s)
{
    TravelConf conf;
    conf.useLocalMoveMatrix = s.buckets;
    conf.bucketSize = s.bucketSize;
    conf.useGridMoveMatrix = s.grid;
    conf.gridGranularity = s.granularity;
    conf.gridNeighbourLevels = s.levels;
    conf.useChebyshevDistance = s.chebyshev;
    return conf;
}

} // namespace

TEST(TravelTSPSolverTest, LoopEnteredAtTheNearestVertexAndClosed)
{
    TravelConf conf;
    // The tool is point 3, placed after the loop's vertices. Vertex 1 is about 1118 away, vertices
    // 2 and 0 more than 10000. The tour enters at 1, prints 1-2, 2-0 and 0-1, and so ends where it
    // entered.
    const TourInput in = tourInput({{{0, 0}, {10000, 0}, {10000, 10000}}}, true, {11000, -500});
    TravelTSPSolver solver(in.points);
    solver.setup(in.points, in.pairs, &conf);
    solver.closedLoopTour(3, in.loopEnds);
    EXPECT_EQ(solver.order, (std::vector<int32_t>{3, 1, 2, 0, 1}));
    EXPECT_EQ(kindsOf(solver), (std::vector<int>{0, 1, 1, 1, 0}));
    EXPECT_EQ(solver.endPoint, IntPoint(10000, 0));
}

TEST(TravelTSPSolverTest, SegmentsAlternatePrintAndTravel)
{
    for (const MatrixSetting& s : kSettings) {
        SCOPED_TRACE(s.what);
        TravelConf conf = confOf(s);
        // From the tool, point 2 is 200 away and is the entry; its partner 3 must follow as the
        // printed step. From 3 at (8000, 1000), point 1 is about 5100 away and point 0 about 8060,
        // so the second segment is printed backwards and ends at the origin.
        const TourInput in =
            tourInput({{{0, 0}, {3000, 0}}, {{8000, 4000}, {8000, 1000}}}, false, {8000, 4200});
        TravelTSPSolver solver(in.points);
        solver.setup(in.points, in.pairs, &conf);
        solver.openPathTour(4);
        EXPECT_EQ(solver.order, (std::vector<int32_t>{4, 2, 3, 1, 0}));
        EXPECT_EQ(kindsOf(solver), (std::vector<int>{0, 1, 0, 1, 0}));
        EXPECT_EQ(solver.endPoint, IntPoint(0, 0));
    }
}

TEST(TravelTSPSolverTest, OnePointLoopClosesOnItself)
{
    TravelConf conf;
    const TourInput in = tourInput({{{500, 500}}, {{900, 900}}}, true, {0, 0});
    TravelTSPSolver solver(in.points);
    solver.setup(in.points, in.pairs, &conf);
    solver.closedLoopTour(2, in.loopEnds);
    // A loop of one point still gets its closing step: 0 is followed by 0 with a printed step of
    // zero length, then the tool travels to 1.
    EXPECT_EQ(solver.order, (std::vector<int32_t>{2, 0, 0, 1, 1}));
    EXPECT_EQ(kindsOf(solver), (std::vector<int>{0, 1, 0, 1, 0}));
}

TEST(TravelTSPSolverTest, EqualCostsGoToTheLowerIndex)
{
    // 0 and 1 are equally far from the tool, in one bucket and as far candidates.
    const Path points{{1000, 0}, {-1000, 0}, {0, 1000}, {0, 0}};
    for (const MatrixSetting& s : kSettings) {
        SCOPED_TRACE(s.what);
        TravelConf conf = confOf(s);
        TravelTSPSolver solver(points);
        solver.setup(points, {}, &conf);
        // Point 2 is 1000 away as well, so three candidates tie, by straight-line and by Chebyshev
        // distance. With buckets of 700 the three points fall outside the tool's bucket, and the
        // tie is settled among the far candidates instead.
        EXPECT_EQ(solver.farCandidates(3).size(), 3u);
        solver.openPathTour(3);
        ASSERT_GE(solver.order.size(), 2u);
        EXPECT_EQ(solver.order[1], 0);
    }
}

TEST(TravelTSPSolverTest, BucketKeyAndOwnBucketOnly)
{
    // Division truncates towards zero, so -19999 and 19999 both give 0 and the bucket around the
    // origin is twice as wide as the others. The key is (qy * 4096) ^ qx: (25000, 45000) has qx =
    // 1 and qy = 2, which gives 8193.
    EXPECT_EQ(bucketKey({-19999, 19999}, 20000), 0u);
    EXPECT_EQ(bucketKey({25000, 45000}, 20000), (2u * 4096u) ^ 1u);
    EXPECT_EQ(bucketKey({-25000, 0}, 20000), 0xFFFFFFFFu);
    // qy 1 and qx 4096 share key 0 with the origin
    EXPECT_EQ(bucketKey({4096 * 20000, 20000}, 20000), 0u);

    // 1 lies just across the border, 2 far away in the tool's bucket: the bucket wins.
    const Path points{{100000, 100000}, {20100, 0}, {19000, 19000}, {19900, 0}};
    // Point 1 is just 200 from the tool but has qx = 1, while point 2, about 19000 away, shares qx
    // = 0 with it. From 2, point 1 costs about 19000 * 30 = 570000 by its position behind the
    // arrival, more than the roughly 114600 to point 0.
    TravelConf conf;
    TravelTSPSolver solver(points);
    solver.setup(points, {}, &conf);
    const TourCandidate inBucket = solver.nearestInBucket(3);
    EXPECT_EQ(inBucket.first, 2);
    solver.openPathTour(3);
    // from 2, 1 lies behind the arrival direction: its far cost is weighted by 30
    EXPECT_EQ(solver.order, (std::vector<int32_t>{3, 2, 0, 1}));
    // The searches are those from 2 and from 0; the first step was answered by the bucket.
    EXPECT_EQ(solver.farCandidateSearches, 2u);
}

TEST(TravelTSPSolverTest, EmptyOwnBucketFallsThroughToFarCandidates)
{
    // The border at x = 20000 separates the tool from point 1, and point 0 lies two rows up. No
    // point shares a bucket with another, so both steps need a far search.
    const Path points{{0, 40000}, {20100, 0}, {19900, 0}};
    TravelConf conf;
    TravelTSPSolver solver(points);
    solver.setup(points, {}, &conf);
    solver.openPathTour(2);
    EXPECT_EQ(solver.order, (std::vector<int32_t>{2, 1, 0}));
    EXPECT_EQ(solver.farCandidateSearches, 2u);
}

TEST(TravelTSPSolverTest, GridRingsInsideTheGrid)
{
    // The tool in the first row and column; its neighbours lie in rings 1 and 2.
    const Path points{{25000, 25000}, {15000, 5000}, {50000, 50000}, {0, 0}};
    TravelConf conf;
    conf.useLocalMoveMatrix = false;
    conf.useGridMoveMatrix = true;
    TravelTSPSolver solver(points);
    solver.setup(points, {}, &conf);
    ASSERT_NE(solver.grid, nullptr);
    // The points span 0 to 50000 in both directions; with cells of 10000 that is 50000 / 10000 + 1
    // = 6 rows and columns. Of the 36 cells just the four that hold a point exist.
    EXPECT_EQ(solver.grid->rows, 6u);
    EXPECT_EQ(solver.grid->columns, 6u);
    EXPECT_EQ(solver.grid->cells.size(), 4u); // occupied cells only
    EXPECT_EQ(solver.getGridMoveMatrix(2, 3).first, 1);
    // With zero rings only the tool's own cell is searched, and it holds nothing but the tool.
    EXPECT_EQ(solver.getGridMoveMatrix(0, 3).first, -1);
    EXPECT_EQ(solver.getGridMoveMatrix2(2, 3).first, 1);
    EXPECT_EQ(solver.grid->cell(0, 1)->useCounter, 1u);
    solver.openPathTour(3);
    EXPECT_EQ(solver.order, (std::vector<int32_t>{3, 1, 0, 2}));
    // Point 1 is one ring from the tool and point 0 two rings from 1. Point 2 in cell (5, 5) is
    // three rings from point 0 in cell (2, 2), so the last step needs the far candidates.
    EXPECT_EQ(solver.farCandidateSearches, 1u); // 2 lies beyond two rings of 0
}

TEST(TravelTSPSolverTest, BothMatricesBuildTheGridButSearchTheBuckets)
{
    // 1 is nearer but in another bucket; the grid would find it.
    const Path points{{15000, 0}, {5000, 5000}, {19000, 0}};
    TravelConf conf;
    conf.useGridMoveMatrix = true;
    // With buckets of 10000, the tool at x = 19000 and point 0 at x = 15000 share column 1, while
    // point 1 at x = 5000 falls in column 0.
    conf.bucketSize = 10000;
    TravelTSPSolver solver(points);
    solver.setup(points, {}, &conf);
    EXPECT_NE(solver.grid, nullptr);
    solver.openPathTour(2);
    EXPECT_EQ(solver.order[1], 0);
}

TEST(TravelTSPSolverTest, ZeroSizesSwitchTheirMatrixOff)
{
    const Path points{{15000, 0}, {5000, 5000}, {19000, 0}};
    TravelConf conf;
    conf.useGridMoveMatrix = true;
    // A size of zero cannot be divided by, so setup logs it and leaves that matrix out. With both
    // off, the tour still completes through the far candidates: 0 is 4000 from the tool and comes
    // first.
    conf.bucketSize = 0;
    conf.gridGranularity = 0;
    TravelTSPSolver solver(points);
    LogCapture capture;
    solver.setup(points, {}, &conf);
    EXPECT_EQ(capture.text(),
              "setup Error : bucketSize is 0 \nsetup Error : gridGranularity is 0 \n");
    EXPECT_EQ(solver.grid, nullptr);
    solver.openPathTour(2);
    EXPECT_EQ(solver.order, (std::vector<int32_t>{2, 0, 1}));

    // The bucket size stays 0, so with a usable cell size the grid is the search in use. No far
    // search is needed, which shows that the grid replaced the missing buckets.
    conf.gridGranularity = 10000;
    TravelTSPSolver gridOnly(points);
    gridOnly.setup(points, {}, &conf);
    gridOnly.openPathTour(2);
    EXPECT_EQ(gridOnly.order, (std::vector<int32_t>{2, 0, 1}));
    EXPECT_EQ(gridOnly.farCandidateSearches, 0u); // searched in the grid
}

TEST(TravelTSPSolverTest, PolylineEnteredInTheMiddleStillPrintsEveryEdge)
{
    const Paths line{{{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}, {4000, 0}}};
    for (const MatrixSetting& s : kSettings) {
        SCOPED_TRACE(s.what);
        TravelConf conf = confOf(s);
        // Vertex 2 is 100 from the tool, yet entering there and walking to 4 would use up vertex 2
        // and leave edge 1-2 unprinted. Both ends are equally far, about 2002, so the lower index
        // 0 is taken.
        const TourInput in = tourInput(line, false, {2000, 100});
        TravelTSPSolver solver(in.points);
        solver.setup(in.points, in.pairs, &conf);
        solver.openPathTour(5);
        // entered at the nearer end, not at vertex 2
        EXPECT_EQ(solver.order, (std::vector<int32_t>{5, 0, 1, 2, 3, 4}));
        EXPECT_EQ(kindsOf(solver), (std::vector<int>{0, 1, 1, 1, 1, 0}));
    }
}

TEST(TravelTSPSolverTest, GridErrors)
{
    const Path points{{0, 0}, {10, 10}};
    TravelConf conf;
    TravelTSPSolver solver(points);
    solver.setup(points, {}, &conf);
    LogCapture capture;
    // The grid was not switched on, so a direct call logs the missing grid and returns -1, the
    // same index as for nothing found.
    EXPECT_EQ(solver.getGridMoveMatrix(2, 0).first, -1);
    EXPECT_EQ(capture.text(), "getGridMoveMatrix Error no pGrid \n");
}

namespace {

// Random loops or polylines around a few centres.
Paths randomPaths(std::mt19937& rng, int count)
{
    std::uniform_int_distribution<int> coordinate(-60000, 60000);
    std::uniform_int_distribution<int> length(1, 7);
    std::uniform_int_distribution<int> step(-3000, 3000);
    Paths paths;
    for (int i = 0; i < count; ++i) {
        // Lists in braces are evaluated from left to right, so x is drawn before y on every
        // compiler. A length of 1 leaves the path at this single point, which covers one-point
        // loops and polylines.
        Path path{{coordinate(rng), coordinate(rng)}};
        const int n = length(rng);
        for (int k = 1; k < n; ++k)
            path.push_back({path.back().X + step(rng), path.back().Y + step(rng)});
        paths.push_back(path);
    }
    return paths;
}

} // namespace

// Every point appears once, each loop's entry vertex once more as its closing step, and
// every given pair is printed.
TEST(TravelTSPSolverTest, PropertyEveryPointOnceEveryPairPrinted)
{
    // The fixed seed repeats the same run. The standard leaves the mapping in
    // uniform_int_distribution to the library, so the paths may differ between libraries; the
    // checks below therefore hold for any paths and name no positions.
    std::mt19937 rng(7);
    for (const MatrixSetting& s : kSettings) {
        for (bool loops : {true, false}) {
            for (int round = 0; round < 15; ++round) {
                SCOPED_TRACE(std::string(s.what) + (loops ? " loops" : " polylines") +
                             " round " + std::to_string(round));
                TravelConf conf = confOf(s);
                conf.useFollowDirection = round % 2 == 0;
                const Paths paths = randomPaths(rng, 1 + round * 3);
                const TourInput in = tourInput(paths, loops, {0, 0});
                const uint32_t tool = uint32_t(in.points.size() - 1);
                TravelTSPSolver solver(in.points);
                solver.setup(in.points, in.pairs, &conf);
                if (loops)
                    solver.closedLoopTour(tool, in.loopEnds);
                else
                    solver.openPathTour(tool);
                ASSERT_FALSE(solver.order.empty());
                EXPECT_EQ(solver.order.front(), int32_t(tool));
                std::map<int32_t, int> seen;
                for (int32_t p : solver.order)
                    ++seen[p];
                // Loops add one closing step each: two loops of 3 points and the tool make 7
                // points and 9 entries. Since the number of distinct points is checked as well,
                // the extra entries can only be repeats.
                const size_t expected = in.points.size() + (loops ? in.loopEnds.size() : 0);
                EXPECT_EQ(solver.order.size(), expected);
                EXPECT_EQ(seen.size(), in.points.size());
                std::set<std::pair<uint32_t, uint32_t>> printed;
                for (size_t k = 0; k + 1 < solver.order.size(); ++k)
                    if (solver.stepKinds[k]) {
                        const uint32_t a = uint32_t(solver.order[k]);
                        const uint32_t b = uint32_t(solver.order[k + 1]);
                        // The smaller index goes first, so a pair counts as printed in whichever
                        // direction the tour ran along it.
                        printed.insert({std::min(a, b), std::max(a, b)});
                    }
                for (const TourPair& pair : in.pairs)
                    EXPECT_TRUE(printed.count({std::min(pair.first, pair.second),
                                               std::max(pair.first, pair.second)}))
                        << pair.first << "-" << pair.second;
                EXPECT_FALSE(solver.stepKinds[solver.stepKinds.size() - 1]);
            }
        }
    }
}

// The far-candidate choice equals the plain scan: the cheapest (direction-weighted)
// unvisited point, the lowest index on equal cost. Points on a coarse lattice make ties.
TEST(TravelTSPSolverTest, FarChoiceEqualsThePlainScan)
{
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> lattice(-20, 20);
    for (int round = 0; round < 20; ++round) {
        Path points;
        const int n = 50 + round * 20;
        // In every third round y is 0 and all points fall on 41 places on a line. With at least 50
        // points some must coincide, which brings zero costs and many ties.
        for (int i = 0; i < n; ++i)
            points.push_back({lattice(rng) * 1000, lattice(rng) * (round % 3 == 0 ? 0 : 700)});
        TravelConf conf;
        conf.useLocalMoveMatrix = false;
        conf.useFollowDirection = round % 2 == 1;
        conf.useChebyshevDistance = round % 4 == 3;
        TravelTSPSolver solver(points);
        solver.setup(points, {}, &conf);
        solver.openPathTour(0);

        std::vector<int32_t> expected{0};
        std::vector<bool> seen(points.size(), false);
        seen[0] = true;
        for (size_t step = 1; step < points.size(); ++step) {
            const uint32_t p = uint32_t(expected.back());
            int32_t best = -1, bestCost = TravelTSPSolver::kNoCost;
            for (const auto& [q, c] : solver.farCandidates(p)) {
                if (seen[q])
                    continue;
                int32_t w = c;
                // The first step has no arrival direction, so its costs stay unweighted.
                if (conf.useFollowDirection && expected.size() >= 2) {
                    const IntPoint& o = points[size_t(expected[expected.size() - 2])];
                    const IntPoint& a = points[p];
                    const IntPoint& b = points[q];
                    // The sign of the dot product tells whether the candidate lies behind (times
                    // 30), straight to the side or on the same spot (times 20), or ahead (times
                    // 1). A point 1000 to the side weighs 20000 and loses to one 19000 ahead.
                    // After a step of zero length s is 0 for every candidate, so their ranking
                    // stays as it was.
                    const int64_t s = (b.X - a.X) * (a.X - o.X) + (b.Y - a.Y) * (a.Y - o.Y);
                    w = s < 0 ? c * 30 : s == 0 ? c * 20 : c;
                }
                // The strict comparison keeps the first of several equal candidates; <= would pick
                // the last and break the tie rule.
                if (w < bestCost) {
                    bestCost = w;
                    best = int32_t(q);
                }
            }
            ASSERT_GE(best, 0);
            seen[size_t(best)] = true;
            expected.push_back(best);
        }
        EXPECT_EQ(solver.order, expected) << "round " << round;
    }
}

// The bucket choice equals the plain scan of the bucket in index order: the cheapest
// unvisited point of the current point's bucket, the lowest index on equal cost, as the
// visited set grows. Lattice points make ties; a few points far off share bucket keys.
TEST(TravelTSPSolverTest, BucketChoiceEqualsThePlainScan)
{
    std::mt19937 rng(13);
    std::uniform_int_distribution<int> lattice(-12, 12);
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TravelConf conf;
        conf.bucketSize = round % 2 ? 5000 : 20000;
        conf.useChebyshevDistance = round % 3 == 2;
        Path points;
        const int n = 40 + round * 15;
        for (int i = 0; i < n; ++i)
            points.push_back({lattice(rng) * 600, lattice(rng) * (round % 4 == 0 ? 0 : 450)});
        // qx 4096 buckets further share the keys of qx 0
        for (int i = 0; i < 6; ++i)
            points.push_back({4096 * int64_t(conf.bucketSize) + lattice(rng) * 300,
                              lattice(rng) * 300});
        if (round % 6 == 5) // too far for the x bound: every bucket point is weighed
            points.push_back({int64_t(1) << 26, 0});
        TravelTSPSolver solver(points);
        solver.setup(points, {}, &conf);
        // No tour is run here, so the test sizes and fills the visited set itself.
        solver.visited.resize(points.size());
        std::vector<uint32_t> shuffled(points.size());
        for (uint32_t i = 0; i < shuffled.size(); ++i)
            shuffled[i] = i;
        std::shuffle(shuffled.begin(), shuffled.end(), rng);
        // Each point is asked once and then marked, so the search is checked with no point visited
        // up to all but one. The shuffle spreads the marks over the buckets instead of removing
        // points by index.
        for (uint32_t current : shuffled) {
            const uint32_t key = bucketKey(points[current], conf.bucketSize);
            // These values stay as they are when the bucket has no unvisited point left, so the
            // solver must then return -1 together with kNoCost. The last point asked is always
            // such a case.
            int32_t best = -1, bestCost = TravelTSPSolver::kNoCost;
            for (uint32_t q = 0; q < points.size(); ++q) {
                if (q == current || solver.visited[q] ||
                    bucketKey(points[q], conf.bucketSize) != key)
                    continue;
                const int32_t c = solver.cost(current, q);
                if (c < bestCost) {
                    bestCost = c;
                    best = int32_t(q);
                }
            }
            const TourCandidate found = solver.nearestInBucket(current);
            ASSERT_EQ(found.first, best) << "from " << current;
            ASSERT_EQ(found.second, bestCost) << "from " << current;
            solver.visited[current] = true;
        }
    }
}

// The tour picture, as a file (header, steps by kind then retraction, the extra outlines
// without the empty ones, footer) and as steps written into a larger picture.
TEST(TravelTSPSolverTest, TourPictureText)
{
    const ClipperLib::Path points{{0, 0}, {10, 0}, {20, 5}, {30, 5}};
    TravelTSPSolver solver(points);
    // The tour is written in by hand, so the picture depends on nothing a search decides.
    solver.order = {0, 1, 2, 3};
    solver.stepKinds.resize(4);
    solver.stepKinds[0] = true;
    boost::dynamic_bitset<uint32_t> retractions(4);
    // Step 0 is printed and also has a retraction bit, yet it is drawn black, because printing is
    // decided first. Step 1 travels with a retraction and is red, step 2 without one and is blue.
    retractions[0] = retractions[1] = true;
    // The second path is empty and must leave no element in the file. The outlines are drawn at
    // 50, twice the line width of 25.
    const ClipperLib::Paths green{{{0, 0}, {100, 0}, {100, 100}}, {}};
    const ClipperLib::Paths pink{{{7, 8}}};
    const std::string file = scratchDir("travel-solver-svg") + "/tour.svg";
    ASSERT_TRUE(solver.writeTourSVG(file, 64, 25, true, true, &retractions, &green, &pink));
    EXPECT_EQ(readFileBytes(file),
              "<svg width=\"2000px\" height=\"2000px\" viewBox=\"0 0 2000 2000\">\n"
              "<path id=\"Order_1\" d=\"M 0 0 L 10 0\" fill=\"none\" stroke=\"black\" stroke-width=\"25\" />\n"
              "<text x=\"10\" y=\"100\" font-size=\"64\"><textPath xlink:href=\"#Order_1\">1</textPath></text>\n"
              "<path id=\"Order_2\" d=\"M 10 0 L 20 5\" fill=\"none\" stroke=\"red\" stroke-width=\"25\" />\n"
              "<text x=\"10\" y=\"100\" font-size=\"64\"><textPath xlink:href=\"#Order_2\">2</textPath></text>\n"
              "<path id=\"Order_3\" d=\"M 20 5 L 30 5\" fill=\"none\" stroke=\"blue\" stroke-width=\"25\" />\n"
              "<text x=\"10\" y=\"100\" font-size=\"64\"><textPath xlink:href=\"#Order_3\">3</textPath></text>\n"
              "<path d=\"M 0 0 L 100 0 L 100 100 Z\" fill=\"none\" stroke=\"green\" stroke-width=\"50\" />\n"
              "<path d=\"M 7 8 Z\" fill=\"none\" stroke=\"pink\" stroke-width=\"50\" />\n"
              "</svg>\n");

    std::ostringstream out;
    // Given 10, the ids start at 11, so they do not clash with those already in the picture. The
    // returned 15 is past the last id, 13. No retractions are passed, so step 1 turns blue, and
    // neither header nor footer is written.
    EXPECT_EQ(solver.writeTourSVGToStream(out, 100, 50, 10), 15u);
    EXPECT_EQ(out.str(),
              "<path id=\"Order_11\" d=\"M 0 0 L 10 0\" fill=\"none\" stroke=\"black\" stroke-width=\"50\" />\n"
              "<text x=\"10\" y=\"100\" font-size=\"100\"><textPath xlink:href=\"#Order_11\">11</textPath></text>\n"
              "<path id=\"Order_12\" d=\"M 10 0 L 20 5\" fill=\"none\" stroke=\"blue\" stroke-width=\"50\" />\n"
              "<text x=\"10\" y=\"100\" font-size=\"100\"><textPath xlink:href=\"#Order_12\">12</textPath></text>\n"
              "<path id=\"Order_13\" d=\"M 20 5 L 30 5\" fill=\"none\" stroke=\"blue\" stroke-width=\"50\" />\n"
              "<text x=\"10\" y=\"100\" font-size=\"100\"><textPath xlink:href=\"#Order_13\">13</textPath></text>\n");
}
