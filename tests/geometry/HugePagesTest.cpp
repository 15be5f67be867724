#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "geometry/HugePages.h"

namespace {

constexpr size_t kMB = size_t(1) << 20;

}  // namespace

// Room of every size is aligned, holds every byte written into it and goes back whole; from
// 1 MB on it starts on a 2 MB boundary. Room beyond any size is refused.
TEST(HugePagesTest, RoomHoldsItsBytesAndIsAligned) {
    struct Case {
        size_t bytes;
        bool onBoundary;
    };
    const Case cases[] = {{0, false},          {1, false},      {kMB - 1, false},
                          {kMB, true},         {3 * kMB, true}, {4 * kMB, true},
                          {4 * kMB + 1, true}, {9 * kMB, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        void* room = newHugePageRoom(c.bytes);
        ASSERT_NE(room, nullptr);
        const auto at = reinterpret_cast<uintptr_t>(room);
        EXPECT_EQ(at % alignof(std::max_align_t), 0u);
        if (c.onBoundary) EXPECT_EQ(at % (2 * kMB), 0u);
        auto* bytes = static_cast<unsigned char*>(room);
        for (size_t i = 0; i < c.bytes; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 1);
        size_t wrong = 0;
        for (size_t i = 0; i < c.bytes; ++i)
            if (bytes[i] != static_cast<unsigned char>(i * 7 + 1)) ++wrong;
        EXPECT_EQ(wrong, 0u);
        deleteHugePageRoom(room);  // the start the allocator gave is found again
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
    table.reserve(table.size() * 2);
    adviseHugePagesForRoom(table);
    size_t wrong = 0;
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i] != uint32_t(i * 2654435761u)) ++wrong;
    EXPECT_EQ(wrong, 0u);
}
