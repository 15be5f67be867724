/*
 * Checks the wipe, de-retraction and cut computations on small tours whose results can be worked
 * out by hand. Step i of a tour runs from order[i] to order[i+1], and a nonzero kind means that it
 * prints. The tests build tours, let a compute function fill a list with one slot per position in
 * the order, and read the slots back. Some computations also take the previous tour, and the cut
 * computation writes into it as well.
 */
#include <gtest/gtest.h>

#include "slicing/travel/TravelConf.h"
#include "slicing/travel/TravelWipes.h"
#include "support/LogCapture.h"

using ClipperLib::IntPoint;
using ClipperLib::Path;

namespace {

// kinds has one entry per position in order, with a filler for the last point, which no step
// leaves. retracting holds step indices instead: {0, 5} below marks the first and last travels.
TravelTSP makeTour(const Path& points, const std::vector<int32_t>& order,
                   const std::vector<int>& kinds, const std::vector<int>& retracting,
                   bool loops)
{
    TravelTSP tour;
    tour.points = points;
    tour.order = order;
    for (int k : kinds)
        tour.stepKinds.push_back(k != 0);
    tour.retractions = std::make_unique<TravelBits>(order.size());
    for (int k : retracting)
        (*tour.retractions)[size_t(k)] = true;
    tour.closedLoops = loops;
    return tour;
}

// A 3000 micrometre square entered at vertex 0 from the tool (4), left by a retracting
// travel to 5.
TravelTSP squareLoopTour()
{
    return makeTour({{0, 0}, {750, 0}, {750, 750}, {0, 750}, {-500, 0}, {9000, 9000}},
                    {4, 0, 1, 2, 3, 0, 5}, {0, 1, 1, 1, 1, 0, 0}, {0, 5}, true);
}

} // namespace

// A step without retraction has a null slot, while a retracting step with nothing to wipe still
// has a record. Readers must test the slot first.
TEST(TravelWipesTest, NoRetractionGivesNullSlots)
{
    TravelTSP tour = makeTour({{0, 0}, {10, 0}}, {1, 0}, {0, 0}, {}, false);
    computeWipeRetractions(5000, tour.wipeBeforeRetraction, tour, nullptr, nullptr);
    ASSERT_NE(tour.wipeBeforeRetraction, nullptr);
    ASSERT_EQ(tour.wipeBeforeRetraction->size(), 2u);
    EXPECT_EQ((*tour.wipeBeforeRetraction)[0], nullptr);
    EXPECT_EQ((*tour.wipeBeforeRetraction)[1], nullptr);
    computeWipeDeRetractions(5000, tour.wipeBeforeDeRetraction, tour);
    EXPECT_EQ((*tour.wipeBeforeDeRetraction)[1], nullptr);
}

TEST(TravelWipesTest, OpenPathWipeRunsBackToTheRetractingTravel)
{
    // tool (0,0) -> travel -> A -> 1000 printed -> B -> travel -> C
    TravelTSP tour = makeTour({{10000, 0}, {11000, 0}, {30000, 0}, {0, 0}}, {3, 0, 1, 2},
                              {0, 1, 0, 0}, {0, 2}, false);
    LogCapture capture;
    computeWipeRetractions(5000, tour.wipeBeforeRetraction, tour, nullptr, nullptr);
    EXPECT_EQ(capture.text(), "");
    const WipeList& wipes = *tour.wipeBeforeRetraction;
    ASSERT_NE(wipes[0], nullptr); // step 0 without a previous tour: no wipe
    EXPECT_EQ(wipes[0]->points, (Path{{0, 0}}));
    EXPECT_EQ(wipes[0]->stopPoint, IntPoint(0, 0));
    EXPECT_EQ(wipes[0]->repetition, 0u);
    EXPECT_TRUE(wipes[0]->backAndForth);
    ASSERT_NE(wipes[2], nullptr);
    // One trip over the 1000 path and back is 2000, so two trips fit in 5000 and the wipe spans
    // the whole path from the retraction point.
    EXPECT_EQ(wipes[2]->points, (Path{{11000, 0}, {10000, 0}}));
    EXPECT_EQ(wipes[2]->repetition, 2u);
    EXPECT_TRUE(wipes[2]->backAndForth);
    EXPECT_EQ(wipes[2]->stopPoint, IntPoint(0, 0));

    // a shorter wipe stops inside the path
    computeWipeRetractions(600, tour.wipeBeforeRetraction, tour, nullptr, nullptr);
    // Half of 600 goes each way, so the wipe turns at 11000 - 300 = 10700. stopPoint is the vertex
    // it was heading for, not where it turned.
    EXPECT_EQ((*tour.wipeBeforeRetraction)[2]->points, (Path{{11000, 0}, {10700, 0}}));
    EXPECT_EQ((*tour.wipeBeforeRetraction)[2]->stopPoint, IntPoint(10000, 0));
    EXPECT_EQ((*tour.wipeBeforeRetraction)[2]->repetition, 1u);
}

TEST(TravelWipesTest, LoopWipeGoesRoundAndOn)
{
    TravelTSP tour = squareLoopTour();
    computeWipeRetractions(5000, tour.wipeBeforeRetraction, tour, nullptr, nullptr);
    const WipeRecord* wipe = (*tour.wipeBeforeRetraction)[5].get();
    ASSERT_NE(wipe, nullptr);
    EXPECT_FALSE(wipe->backAndForth);
    EXPECT_EQ(wipe->repetition, 1u);
    // One round is 3000, and the other 2000 goes 750, 750 and then 500 along the top edge, from x
    // = 750 to 250. This wipe spends the whole distance in the print direction, with no halving.
    EXPECT_EQ(wipe->points, (Path{{0, 0}, {750, 0}, {750, 750}, {0, 750}, {0, 0}, {750, 0},
                                  {750, 750}, {250, 750}}));

    // the after-retraction wipe cannot find the end of that wipe in the order
    LogCapture capture;
    // The end of the earlier wipe, (250, 750), is no vertex of the tour, so this one logs the
    // error and starts at the loop entry: 750 + 250 = 1000.
    computeWipeRetractions(1000, tour.wipeAfterRetraction, tour, nullptr,
                           tour.wipeBeforeRetraction.get());
    EXPECT_EQ(capture.text(), "computeWipeRetractionsInset Error : Start of the loop not found\n");
    EXPECT_EQ((*tour.wipeAfterRetraction)[5]->points, (Path{{0, 0}, {750, 0}, {750, 250}}));
}

TEST(TravelWipesTest, StepZeroWipesAlongThePreviousTour)
{
    TravelTSP previous = squareLoopTour();
    previous.order.pop_back(); // ends on the loop's entry vertex
    // stepKinds runs parallel to order, so it is cut along with it.
    previous.stepKinds.resize(previous.order.size());
    TravelTSP tour = makeTour({{9000, 0}, {0, 0}}, {1, 0}, {0, 0}, {0}, false);
    computeWipeRetractions(2000, tour.wipeBeforeRetraction, tour, &previous, nullptr);
    // half the distance along the previous loop
    EXPECT_EQ((*tour.wipeBeforeRetraction)[0]->points, (Path{{0, 0}, {750, 0}, {750, 250}}));

    TravelTSP open = makeTour({{10000, 0}, {11000, 0}, {0, 0}}, {2, 0, 1}, {0, 1, 0}, {0},
                              false);
    computeWipeRetractions(1000, tour.wipeBeforeRetraction, tour, &open, nullptr);
    const WipeRecord& wipe = *(*tour.wipeBeforeRetraction)[0];
    EXPECT_EQ(wipe.points, (Path{{11000, 0}, {10500, 0}}));
    EXPECT_EQ(wipe.stopPoint, IntPoint(10000, 0));
}

TEST(TravelWipesTest, DeRetractionWipes)
{
    TravelTSP tour = squareLoopTour();
    computeWipeDeRetractions(1000, tour.wipeBeforeDeRetraction, tour);
    const WipeRecord* wipe = (*tour.wipeBeforeDeRetraction)[0].get();
    ASSERT_NE(wipe, nullptr);
    // backward from the loop's closing entry
    EXPECT_EQ(wipe->points, (Path{{0, 0}, {0, 750}, {250, 750}}));
    // Position 5 is the return to vertex 0 and position 4 is (0, 750), the last vertex passed. The
    // travel then ends at (250, 750), so the wipe leads from there to the loop's entry.
    EXPECT_EQ(wipe->startIndex, 2u);
    EXPECT_EQ(wipe->endIndex, 5u);
    EXPECT_EQ(wipe->wipeIndex, 4u);
    EXPECT_EQ(wipe->travelEnd, IntPoint(250, 750));
    // the travel at 5 leads to a point that does not come back
    EXPECT_TRUE((*tour.wipeBeforeDeRetraction)[5]->points.empty());

    TravelTSP noReturn = makeTour({{0, 0}, {750, 0}, {750, 750}, {-500, 0}}, {3, 0, 1, 2},
                                  {0, 1, 1, 0}, {0}, true);
    // Loops are on, but vertex 0 occurs once in the order, so no closing visit is found and the
    // record stays empty.
    computeWipeDeRetractions(1000, noReturn.wipeBeforeDeRetraction, noReturn);
    EXPECT_TRUE((*noReturn.wipeBeforeDeRetraction)[0]->points.empty());
    EXPECT_EQ((*noReturn.wipeBeforeDeRetraction)[0]->endIndex, 0u);

    // open path: forward along the path about to be printed, half the distance
    TravelTSP open = makeTour({{10000, 0}, {11000, 0}, {12000, 0}, {30000, 0}, {0, 0}},
                              {4, 0, 1, 2, 3}, {0, 1, 1, 0, 0}, {0, 3}, false);
    computeWipeDeRetractions(1000, open.wipeBeforeDeRetraction, open);
    const WipeRecord& forward = *(*open.wipeBeforeDeRetraction)[0];
    EXPECT_EQ(forward.points, (Path{{10000, 0}, {10500, 0}}));
    EXPECT_EQ(forward.repetition, 1u);
    EXPECT_TRUE(forward.backAndForth);
    computeWipeDeRetractions(1000, open.wipeBeforeDeRetraction, open);
    EXPECT_EQ((*open.wipeBeforeDeRetraction)[3]->repetition, 0u);
}

TEST(TravelWipesTest, ZeroLengthLoopEndsTheWalk)
{
    // a loop of one point: the wipe walk adds nothing and must end
    TravelTSP tour = makeTour({{0, 0}, {-500, 0}, {9000, 0}}, {1, 0, 0, 2}, {0, 1, 0, 0},
                              {0, 2}, true);
    LogCapture capture;
    computeWipeRetractions(5000, tour.wipeBeforeRetraction, tour, nullptr, nullptr);
    computeWipeDeRetractions(5000, tour.wipeBeforeDeRetraction, tour);
    // The range begins one past the first visit. Here the visits are at 1 and 2, so start and end
    // are both 2; in the square they were 2 and 5.
    EXPECT_EQ(capture.text(), "computeWipeDeRetractionsInset : Error startIndex == endIndex \n");
    EXPECT_EQ((*tour.wipeBeforeRetraction)[2]->points, (Path{{0, 0}}));
}

TEST(TravelWipesTest, CutReachesIntoThePreviousTour)
{
    TravelTSP previous = makeTour({{0, 0}, {3000, 0}, {-100, 0}}, {2, 0, 1}, {0, 1, 0}, {0},
                                  false);
    TravelTSP tour = makeTour({{5000, 0}, {3000, 0}}, {1, 0}, {0, 0}, {}, false);
    // makeTour always allocates these bits, so the reset runs the cut computation on a tour whose
    // retractions pointer is null.
    tour.retractions.reset();
    TravelConf conf;
    conf.enableCutExtrusionBeforeMove = true;
    computeCutExtrusionBeforeMove(conf, tour, &previous);
    ASSERT_NE(previous.extrusionCuts, nullptr);
    const CutList& before = *previous.extrusionCuts;
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(before[0], nullptr);
    ASSERT_NE(before[1], nullptr);
    EXPECT_TRUE(before[1]->active);
    EXPECT_TRUE(before[1]->cutHere);
    // The previous tour prints from 0 to 3000 and the cut falls 2000 before its end. Its last slot
    // is filled too, but marks no cut.
    EXPECT_EQ(before[1]->cutPoint, IntPoint(1000, 0));
    ASSERT_NE(before[2], nullptr);
    EXPECT_FALSE(before[2]->cutHere);
    const CutList& cuts = *tour.extrusionCuts;
    ASSERT_NE(cuts[0], nullptr);
    EXPECT_TRUE(cuts[0]->cutHere);
    EXPECT_EQ(cuts[0]->cutPoint, IntPoint(3000, 0));
    EXPECT_EQ(cuts[1], nullptr);

    conf.enableCutExtrusionBeforeMove = false;
    computeCutExtrusionBeforeMove(conf, tour, &previous);
    EXPECT_EQ(tour.extrusionCuts, nullptr); // the earlier cuts are gone with their list
}
