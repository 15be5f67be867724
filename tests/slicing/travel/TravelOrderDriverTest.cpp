/*
 * Runs computeTravelOrder and debugCompute on small hand-built trees and checks the tours, the
 * call counter and the SVG files they leave under output/. A Slice holds the input paths together
 * with the state a call changes, and its plan() hands both over by address, so later calls on the
 * same Slice see what earlier ones left. The tree nodes end up pointing into that Slice for their
 * paths and layer. The caller passes the start position separately, which lets a test carry the
 * tool from one slice to the next.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "slicing/SliceLayer.h"
#include "slicing/travel/TravelOrder.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/travel/PrintPhase.h"
#include "slicing/travel/TravelOrderDebug.h"
#include "slicing/travel/TravelOrderDriver.h"
#include "slicing/travel/TravelOrderTree.h"
#include "support/LogCapture.h"

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

namespace {

Path square(int64_t x, int64_t y, int64_t side)
{
    return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
}

// Links the new node both ways, through its parent pointer and the parent's child list. The
// returned pointer is for looking at the node; the tests here do not delete it.
TravelOrderItem* addItem(TravelOrderItem& parent, const std::string& name, uint32_t type)
{
    auto* item = new TravelOrderItem();
    item->name = name;
    item->parent = &parent;
    item->node.type = type;
    parent.children.push_back(item);
    return item;
}

// One slice's data and the state a print-mode computation threads through the calls.
struct Slice {
    SliceLayer layer;
    std::vector<TravelOrderPath> insets{2};
    TravelOrderPath infills;
    Paths region;
    TravelTSP* last = nullptr;
    Paths pending;
    bool stop = false;
    ToolStatePtr tool;
    WipeTowerUse used, reused;
    std::vector<ForcedWipeTowerEntry> forced;

    Slice()
    {
        insets[0].paths = {square(0, 0, 4000), square(10000, 0, 4000)};
        // The inner level lies 200 inside the outer one on every side: 200 + 3600 = 3800 in a
        // square of side 4000.
        insets[1].paths = {square(200, 200, 3600), square(10200, 200, 3600)};
        infills.paths = {{{500, 2000}, {3500, 2000}}, {{10500, 2000}, {13500, 2000}}};
        region = insets[0].paths;
    }

    // Apart from insets and infills, the path sources are passed as null, so a node of another
    // name finds no data. The region goes in twice, and start is passed by address.
    void plan(TravelOrder& order, IntPoint& start, bool firstPass, bool pictures = false)
    {
        computeTravelOrder(order, &start, &insets, &infills, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr, 0, &region, pictures,
                           &last, &pending, &region, nullptr, firstPass, &used, &reused,
                           &forced, nullptr, &stop, &tool, layer, false);
    }
};

} // namespace

TEST(TravelOrderDriverTest, CounterPicturesAndPhaseData)
{
    TravelOrder order;
    order.node.type = TravelOrderItemSequentialLayer;
    TravelOrderItem* insets = addItem(order, "Insets", TravelOrderItemInset);
    TravelOrderItem* raft = addItem(order, "Raft Insets", TravelOrderItemInset);
    Slice s;
    IntPoint start{0, 0};
    // The counter is shared by the whole program, so the test measures from its present value and
    // does not expect a fixed number.
    const int32_t before = travelOrderCallCounter();
    s.plan(order, start, false);
    EXPECT_EQ(travelOrderCallCounter(), before + 1); // also without pictures
    (void)system("mkdir -p output");
    // The first plan() took number before + 1, so the files of the second call carry before + 2.
    const std::string picture =
        "output/TravelOrder_Prepare_TSP_" + std::to_string(before + 2) + ".svg";
    std::remove(picture.c_str());
    const std::string computed =
        "output/TravelOrder_Compute_TSP_" + std::to_string(before + 2) + ".svg";
    std::remove(computed.c_str());
    order.clear();
    s.last = nullptr; // its tours went with the tree
    // Clearing the tree makes the earlier child pointers unusable, so both nodes are added again
    // and the variables replaced before the second call.
    insets = addItem(order, "Insets", TravelOrderItemInset);
    raft = addItem(order, "Raft Insets", TravelOrderItemInset);
    s.plan(order, start, false, true);
    EXPECT_TRUE(std::ifstream(picture).good());
    std::remove(picture.c_str());
    std::ifstream drawn(computed);
    const std::string text((std::istreambuf_iterator<char>(drawn)), std::istreambuf_iterator<char>());
    // Searching backwards from position 0 can match only at the very start, so the result is 0 or
    // npos.
    EXPECT_EQ(text.rfind("<svg width=\"2000px\"", 0), 0u);
    EXPECT_NE(text.find("stroke=\"green\""), std::string::npos); // the island region
    EXPECT_NE(text.find("</svg>"), std::string::npos);
    std::remove(computed.c_str());
    EXPECT_EQ(insets->node.insetPaths, &s.insets);
    EXPECT_EQ(raft->node.insetPaths, nullptr); // no raft data in this slice
    EXPECT_EQ(order.slice, &s.layer);
    EXPECT_EQ(insets->slice, &s.layer);
}

TEST(TravelOrderDriverTest, InsetRootAndTwoPasses)
{
    // a root of type Inset is computed too
    TravelOrder lone;
    lone.name = "Insets";
    lone.node.type = TravelOrderItemInset;
    Slice s;
    IntPoint start{-1000, -1000};
    s.plan(lone, start, false);
    ASSERT_NE(lone.node.insetTours, nullptr);
    EXPECT_EQ(lone.node.insetTours->size(), 2u);

    // two passes: set up, then walked from the tool position threaded slice to slice
    std::vector<Slice> slices(3);
    std::vector<TravelOrder> orders(3);
    for (TravelOrder& order : orders) {
        order.node.type = TravelOrderItemSequentialLayer;
        addItem(order, "Insets", TravelOrderItemInset);
        addItem(order, "Infills", TravelOrderItemInfill);
    }
    for (bool firstPass : {true, false}) {
        IntPoint tool{-5000, -5000};
        for (size_t k = 0; k < orders.size(); ++k) {
            // Both passes use the same trees. Done marks and tours of the previous round are
            // cleared first, so that the count below is 3 for each pass and not a running total.
            resetPathsDone(orders[k]);
            for (TravelOrderItem* child : orders[k].children)
                child->tours.clear();
            // Copied before plan(), which receives the tool variable by address.
            const IntPoint startOfSlice = tool;
            slices[k].plan(orders[k], tool, firstPass);
            tool = orders[k].currentPosition;
            const std::vector<TravelTSP*> tours = orders[k].allTours();
            ASSERT_EQ(tours.size(), 3u); // two inset levels and the infill
            EXPECT_EQ(tours[0]->points.back(), startOfSlice);
            for (const TravelTSP* t : tours) {
                if (firstPass) {
                    EXPECT_TRUE(t->order.empty());
                    continue;
                }
                ASSERT_FALSE(t->order.empty());
                // The tool position is the last point, and the walk begins there: a tour of 9
                // points has 8 as its first index.
                EXPECT_EQ(size_t(t->order.front()), t->points.size() - 1);
                // An index may appear more than once in the walk, so the order can be longer than
                // the point list.
                EXPECT_GE(t->order.size(), t->points.size());
            }
        }
    }
}

TEST(TravelOrderDriverTest, DebugComputeOfAnInsetRoot)
{
    TravelOrderItem root;
    root.node.type = TravelOrderItemInset;
    (void)system("mkdir -p output");
    std::remove("output/debugComputeTest.svg");
    LogCapture capture;
    // The wrong root type is logged, yet the paths are still drawn. Of the three paths the empty
    // middle one gives no element, which leaves two.
    debugCompute(root, "debugComputeTest", {{{5, 6}}, {}, {{1, 2}, {3, 4}}});
    EXPECT_EQ(capture.text(), "debugCompute : error, not a top level kind of node \n");
    std::ifstream in("output/debugComputeTest.svg");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text,
              "<svg width=\"2000px\" height=\"2000px\" viewBox=\"0 0 2000 2000\">\n"
              "<path fill=\"none\" d=\"M5 6  Z\" stroke=\"green\" stroke-width=\"50\" />\n"
              "<path fill=\"none\" d=\"M1 2  L 3 4 Z\" stroke=\"green\" stroke-width=\"50\" />\n"
              "</svg>\n");
    std::remove("output/debugComputeTest.svg");
}
