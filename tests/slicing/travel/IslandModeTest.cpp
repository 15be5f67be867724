// Sequential islands over many islands: the tours stay those that the scan over every
// island and path gave (its digests below); the time is measured by bench_TravelIslands.
#include <gtest/gtest.h>

#include "tests/slicing/travel/IslandModeFixture.h"

namespace {

struct DigestCase {
    int64_t islands;
    uint64_t digest; // from the scan over every island and path
};

TEST(IslandMode, ToursOfManyIslandsStayAsTheyWere)
{
    const DigestCase cases[] = {
        {1000, 0x2134988ae4a15113ull},
        {4000, 0xf7b10e273719856full},
        {8000, 0x4fc860e16de56c47ull},
    };
    for (const DigestCase& c : cases) {
        SCOPED_TRACE(c.islands);
        islandmode::IslandSlice s(c.islands);
        s.plan(true);
        s.plan(false);
        const TravelOrderNode& node = s.slice.travelOrder.children.at(0)->node;
        ASSERT_EQ(node.islandOrder.size(), size_t(c.islands));
        EXPECT_EQ(s.digest(), c.digest);
    }
}

} // namespace
