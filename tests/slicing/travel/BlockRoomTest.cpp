#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "slicing/travel/BlockRoom.h"
#include "slicing/travel/TravelOrder.h"
#include "slicing/travel/TravelTSP.h"

namespace {

struct Live {
    unsigned char* room;
    unsigned char mark;
};

void fill(const Live& object, size_t size) { std::memset(object.room, object.mark, size); }

bool intact(const Live& object, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        if (object.room[i] != object.mark)
            return false;
    return true;
}

} // namespace

// Objects over several blocks, every third given back in a scattered order and taken
// again: no two live objects share a byte, each is aligned, and when the last goes the
// blocks go with it (and the room serves again after that).
TEST(BlockRoomTest, LiveObjectsNeverShareRoomAndTheLastGivesTheBlocksBack)
{
    const struct {
        size_t size;
        size_t alignment;
    } cases[] = {
        {1, 1},     // smaller than the link a free slot keeps
        {12, 8},    // not a multiple of its alignment
        {552, 8},   // a print-order item
        {264, 16},  // a tour, aligned wider
        {BlockRoom::kBlockBytes / 3 + 8, 8}, // two to a block
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        BlockRoom room(c.size, c.alignment);
        const size_t count = 3 * BlockRoom::kBlockBytes / c.size + 5;
        std::vector<Live> live;
        for (size_t i = 0; i < count; ++i) {
            live.push_back({static_cast<unsigned char*>(room.take()),
                            static_cast<unsigned char>(i * 7 + 1)});
            fill(live.back(), c.size);
        }
        for (const Live& object : live)
            EXPECT_EQ(reinterpret_cast<uintptr_t>(object.room) % c.alignment, 0u);
        EXPECT_EQ(room.liveCount(), count);
        const size_t blocks = room.blockCount();
        EXPECT_GE(blocks, 3u);

        std::vector<Live> kept;
        for (size_t i = 0; i < live.size(); ++i)
            if ((i * 5) % 3 == 0)
                room.give(live[i].room);
            else
                kept.push_back(live[i]);
        const size_t given = live.size() - kept.size();
        for (size_t i = 0; i < given; ++i) {
            kept.push_back({static_cast<unsigned char*>(room.take()),
                            static_cast<unsigned char>(i * 11 + 3)});
            fill(kept.back(), c.size);
        }
        EXPECT_EQ(room.blockCount(), blocks); // the given-back room served them
        for (const Live& object : kept)
            EXPECT_TRUE(intact(object, c.size));

        for (const Live& object : kept)
            room.give(object.room);
        EXPECT_EQ(room.liveCount(), 0u);
        EXPECT_EQ(room.blockCount(), 0u);
        Live again{static_cast<unsigned char*>(room.take()), 0x5a};
        fill(again, c.size);
        EXPECT_TRUE(intact(again, c.size));
        EXPECT_EQ(room.blockCount(), 1u);
        room.give(again.room);
    }
}

// Items and tours made one by one and a tree's root made on its own (a larger record)
// live side by side and are all freed.
TEST(BlockRoomTest, TreeItemsToursAndRootsMadeTogether)
{
    std::vector<TravelOrderItem*> items;
    std::vector<TravelTSP*> tours;
    std::vector<TravelOrder*> roots;
    for (int i = 0; i < 600; ++i) {
        items.push_back(new TravelOrderItem());
        items.back()->name = "item " + std::to_string(i);
        items.back()->layerIndex = static_cast<uint32_t>(i);
        tours.push_back(new TravelTSP());
        tours.back()->points = ClipperLib::Path{{i, i}, {i + 1, i}};
        tours.back()->insetLevel = static_cast<uint32_t>(i);
        if (i % 100 == 0) {
            roots.push_back(new TravelOrder());
            roots.back()->layerIndex = i;
            roots.back()->children.push_back(new TravelOrderItem());
            roots.back()->children.back()->name = "child";
        }
    }
    for (int i = 0; i < 600; ++i) {
        EXPECT_EQ(items[size_t(i)]->name, "item " + std::to_string(i));
        EXPECT_EQ(items[size_t(i)]->layerIndex, uint32_t(i));
        EXPECT_EQ(tours[size_t(i)]->points, ClipperLib::Path({{i, i}, {i + 1, i}}));
        EXPECT_EQ(tours[size_t(i)]->insetLevel, uint32_t(i));
    }
    for (size_t r = 0; r < roots.size(); ++r) {
        EXPECT_EQ(roots[r]->layerIndex, int32_t(100 * r));
        EXPECT_EQ(roots[r]->children.front()->name, "child");
        delete roots[r];
    }
    for (TravelOrderItem* item : items)
        delete item;
    for (TravelTSP* tour : tours)
        delete tour;
}
