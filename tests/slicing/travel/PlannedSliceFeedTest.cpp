#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "slicing/SliceLayer.h"
#include "slicing/travel/PlannedSliceFeed.h"
#include "slicing/travel/TravelOrderItem.h"
#include "slicing/travel/TravelTSP.h"

namespace {

// Four planned slices, each with a tree of a root and one phase, and a tour in the phase.
class PlannedSliceFeedTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (size_t k = 0; k < kSlices; ++k) {
            roots[k].slice = &slices[k];
            phases[k].parent = &roots[k];
            tours[k].item = &phases[k];
        }
    }

    // How many slices, from the first, the reader may read now.
    size_t releasedCount()
    {
        size_t n = 0;
        while (n < kSlices && feed.released(slices[n]))
            ++n;
        for (size_t k = n; k < kSlices; ++k)
            EXPECT_FALSE(feed.released(slices[k])) << "slice " << k << " after a held one";
        return n;
    }

    static constexpr size_t kSlices = 4;
    SliceLayer slices[kSlices];
    TravelOrderItem roots[kSlices];
    TravelOrderItem phases[kSlices];
    TravelTSP tours[kSlices];
    PlannedSliceFeed feed;
};

struct PublishCase {
    const char* what;
    size_t planned;  // slices planned before the publish
    int lastTour;    // slice of the planner's last tour; -1 none
    int held;        // slice whose shared groups are still planned; -1 none
    size_t expected; // slices the reader may read
};

const PublishCase kPublishCases[] = {
    {"the last tour holds its slice", 3, 1, -1, 1},
    {"a last tour in the slice just planned", 3, 2, -1, 2},
    {"no last tour: every planned slice", 3, -1, -1, 3},
    {"a last tour in the first slice holds all", 3, 0, -1, 0},
    {"nothing planned", 0, -1, -1, 0},
    {"a held slice before the last tour's", 3, 2, 0, 0},
    {"a held slice after the last tour's", 3, 1, 2, 1},
    {"a held slice without a last tour", 3, -1, 1, 1},
};

TEST_F(PlannedSliceFeedTest, TheSlicesFromTheLastToursOrAHeldOneOnAreKept)
{
    for (const PublishCase& c : kPublishCases) {
        PlannedSliceFeed fresh;
        for (size_t k = 0; k < c.planned; ++k)
            fresh.planned(slices[k]);
        fresh.publish(c.lastTour < 0 ? nullptr : &tours[c.lastTour],
                      c.held < 0 ? nullptr : &slices[c.held]);
        size_t n = 0;
        while (n < kSlices && fresh.released(slices[n]))
            ++n;
        EXPECT_EQ(n, c.expected) << c.what;
    }
}

TEST_F(PlannedSliceFeedTest, ReleasedSlicesStayReleased)
{
    for (size_t k = 0; k < 3; ++k)
        feed.planned(slices[k]);
    EXPECT_TRUE(feed.publish(&tours[2]));
    EXPECT_EQ(releasedCount(), 2u);
    // planned again (a layer planned twice for a tool change) keeps its place
    EXPECT_FALSE(feed.planned(slices[1]));
    EXPECT_FALSE(feed.publish(&tours[2]));
    EXPECT_EQ(releasedCount(), 2u);
    // a tour whose item lies in no slice's tree holds what is not released yet
    TravelTSP loose;
    TravelOrderItem alone;
    loose.item = &alone;
    EXPECT_FALSE(feed.publish(&loose));
    EXPECT_EQ(releasedCount(), 2u);
    // a tour that knows only its slice
    EXPECT_TRUE(feed.planned(slices[3]));
    TravelTSP own;
    own.slice = &slices[3];
    EXPECT_TRUE(feed.publish(&own));
    EXPECT_EQ(releasedCount(), 3u);
    feed.finish();
    EXPECT_EQ(releasedCount(), kSlices);
}

TEST_F(PlannedSliceFeedTest, AWaitingReaderGetsEachSliceOnceItIsFinished)
{
    std::vector<size_t> got;
    bool all = true;
    std::thread reader([&] {
        for (size_t k = 0; k < kSlices; ++k) {
            all = feed.await(slices[k]) && all;
            got.push_back(k);
        }
    });
    for (size_t k = 0; k < kSlices; ++k) {
        feed.planned(slices[k]);
        feed.publish(&tours[k]);
    }
    feed.finish();
    reader.join();
    EXPECT_TRUE(all);
    EXPECT_EQ(got.size(), kSlices);
}

TEST_F(PlannedSliceFeedTest, ACancelledPassStopsTheReader)
{
    feed.planned(slices[0]);
    feed.planned(slices[1]);
    feed.publish(&tours[1]);
    bool second = true;
    std::thread reader([&] {
        feed.await(slices[0]); // may come before or after the cancel
        second = feed.await(slices[1]);
    });
    feed.cancel();
    reader.join();
    EXPECT_FALSE(second);
    EXPECT_FALSE(feed.released(slices[0]));
}

} // namespace
