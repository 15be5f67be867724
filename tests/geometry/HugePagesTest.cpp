#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <vector>

#include "geometry/HugePages.h"

namespace {

constexpr size_t kMB = size_t(1) << 20;

}  // namespace

// Room of every size is aligned, holds every byte written into it and goes back whole,
// several at once (room of 1 to 2 MB on a huge page of its own when asked); room beyond
// any size is refused.
TEST(HugePagesTest, RoomHoldsItsBytesAndIsAligned) {
    const size_t sizes[] = {
        0,       1,       kMB - 1,     kMB,     kMB + kMB / 2 + 3, kMB + kMB / 2 + 3,
        2 * kMB, 2 * kMB, 2 * kMB + 1, 3 * kMB, 4 * kMB,           4 * kMB + 1,
        9 * kMB};
    std::vector<unsigned char*> rooms;
    for (size_t k = 0; k < std::size(sizes); ++k) {
        // every other room on a page of its own when it is 1 to 2 MB
        const bool ownPage = k % 2 == 1;
        void* room = newHugePageRoom(sizes[k], ownPage);
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(room) % alignof(std::max_align_t), 0u);
        if (ownPage && sizes[k] >= kMB && sizes[k] <= 2 * kMB)
            EXPECT_EQ(reinterpret_cast<uintptr_t>(room) % (2 * kMB), 0u) << sizes[k];
        rooms.push_back(static_cast<unsigned char*>(room));
        for (size_t i = 0; i < sizes[k]; ++i)
            rooms[k][i] = static_cast<unsigned char>(i * 7 + k);
    }
    for (size_t k = 0; k < std::size(sizes); ++k) {
        SCOPED_TRACE(sizes[k]);
        size_t wrong = 0;
        for (size_t i = 0; i < sizes[k]; ++i)
            if (rooms[k][i] != static_cast<unsigned char>(i * 7 + k)) ++wrong;
        EXPECT_EQ(wrong, 0u);
        deleteHugePageRoom(rooms[k]);  // the start the allocator gave is found again
    }
    deleteHugePageRoom(nullptr);
    EXPECT_THROW(newHugePageRoom(SIZE_MAX - 100), std::bad_alloc);
}

// The advice changes no byte of memory already written, whatever the range.
TEST(HugePagesTest, AdviceKeepsTheContents) {
    std::vector<uint32_t> table(3 * kMB / sizeof(uint32_t) + 5);
    for (size_t i = 0; i < table.size(); ++i) table[i] = uint32_t(i * 2654435761u);
    adviseHugePages(table.data(), table.size() * sizeof(uint32_t));
    adviseHugePages(table.data() + 3, 100);
    adviseHugePages(nullptr, 4 * kMB);
    size_t wrong = 0;
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i] != uint32_t(i * 2654435761u)) ++wrong;
    EXPECT_EQ(wrong, 0u);
}
