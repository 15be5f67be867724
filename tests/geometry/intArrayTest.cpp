/*
 * Checks strided index views over raw bytes, from reading one element up to producing a checked
 * list of indices. Views are first built directly over small byte arrays, then through
 * makeIndexArray, which returns null when the elements do not fit the buffer. Last, readIndexArray
 * turns a view into a vector and refuses indices that reach the vertex count. Refusals by these
 * two functions are observed through a LogCapture created just before the call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "geometry/intArray.h"
#include "geometry/intArrayBase.h"
#include "support/LogCapture.h"

namespace {

std::vector<uint32_t> readAll(const intArrayBase& view) {
    std::vector<uint32_t> out;
    for (uint64_t i = 0; i < view.size(); ++i) out.push_back(view.get(i));
    return out;
}

// The fallback text marks a get that returned normally; an exception of another type still escapes
// to the test framework.
std::string outOfRangeMessage(const intArrayBase& view, uint64_t index) {
    try {
        view.get(index);
    } catch (const std::out_of_range& e) {
        return e.what();
    }
    return "no exception";
}

}  // namespace

TEST(intArrayTest, ReadsEveryElementTypeWithStride) {
    // 0x01 0x00 0x02 0x00 0x03 0x00 0xFF 0xFF 0xFF 0xFF, one byte past the last in use.
    const unsigned char bytes[] = {1, 0, 2, 0, 3, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0};
    struct Case {
        std::unique_ptr<intArrayBase> view;
        std::vector<uint32_t> expected;
        const char* what;
    };
    // Constructor arguments are data, element count and stride in bytes. Signed elements are
    // widened with their sign before becoming uint32_t: byte 0x80 is -128, which gives 0xFFFFFF80
    // or 4294967168. From bytes + 1, the bytes 00 02 00 03 combine to 0x03000200.
    Case cases[] = {
        {std::make_unique<intArray<unsigned short>>(bytes, 3, 2), {1, 2, 3}, "packed 16-bit"},
        {std::make_unique<intArray<unsigned short>>(bytes, 2, 4), {1, 3}, "interleaved: stride 4"},
        {std::make_unique<intArray<short>>(bytes + 6, 1, 2), {4294967295u}, "signed 16-bit -1"},
        {std::make_unique<intArray<char>>(bytes + 6, 1, 1), {4294967295u}, "signed 8-bit -1"},
        {std::make_unique<intArray<unsigned char>>(bytes + 6, 1, 1), {255}, "unsigned 8-bit"},
        {std::make_unique<intArray<char>>(bytes + 10, 1, 1), {4294967168u}, "-128 sign-extended"},
        {std::make_unique<intArray<unsigned int>>(bytes, 2, 4), {0x00020001u, 0xFFFF0003u},
         "32-bit little-endian"},
        {std::make_unique<intArray<int>>(bytes + 6, 1, 4), {4294967295u}, "signed 32-bit bits kept"},
        {std::make_unique<intArray<unsigned int>>(bytes + 1, 1, 4), {0x03000200u},
         "unaligned 32-bit read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.view->size(), c.expected.size());
        EXPECT_EQ(readAll(*c.view), c.expected);
    }
}

TEST(intArrayTest, GetPastTheEndThrowsOutOfRange) {
    const unsigned char bytes[] = {1, 0, 2, 0, 3, 0};
    const intArray<unsigned short> view(bytes, 3, 2);
    EXPECT_EQ(outOfRangeMessage(view, 3),
              "Tried to access beyond the last element of an array adapter with count 3 while "
              "getting elemnet number 3");
    EXPECT_EQ(view.get(2), 3u);  // still usable
    // With a null data pointer, get has to throw before it reads anything.
    const intArray<unsigned int> empty(nullptr, 0, 4);
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_EQ(outOfRangeMessage(empty, 0),
              "Tried to access beyond the last element of an array adapter with count 0 while "
              "getting elemnet number 0");
    // Adding one to this index wraps to 0, so a bound check written as index + 1 > count would let
    // it through.
    EXPECT_NE(outOfRangeMessage(empty, std::numeric_limits<uint64_t>::max()), "no exception");
}

TEST(intArrayTest, MakeIndexArrayChecksTheBuffer) {
    const unsigned char buffer[16] = {0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0};
    const uint64_t huge = std::numeric_limits<uint64_t>::max();
    struct Case {
        int componentType;
        uint64_t offset, count, stride;
        bool made;
        const char* what;
    };
    // Elements fit when offset + (count - 1) * stride + element size is at most 16. Two 4-byte
    // elements at stride 13 end at 13 + 4 = 17 and are refused. For the largest offset, adding the
    // 2-byte size wraps to 1, which would look like a fit in plain 64-bit arithmetic.
    const Case cases[] = {
        {5123, 0, 8, 2, true, "16-bit elements filling the buffer exactly"},
        {5123, 2, 8, 2, false, "the same shifted by one element: last one past the end"},
        {5123, 0, 8, 0, true, "no stride: tightly packed"},
        {5121, 15, 1, 1, true, "8-bit, last byte"},
        {5121, 16, 1, 1, false, "8-bit, offset at the end"},
        {5125, 0, 4, 4, true, "32-bit filling the buffer"},
        {5125, 4, 4, 4, false, "32-bit one element too many"},
        {5125, 0, 2, 13, false, "stride carries the last element past the end"},
        {5123, 0, huge, 2, false, "count overflows the multiplication"},
        {5123, huge, 1, 2, false, "offset overflows the addition"},
        {5123, 0, 0, 2, true, "no elements always fit"},
        {5126, 0, 4, 4, false, "float is no index type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture capture;
        std::unique_ptr<intArrayBase> view(
            makeIndexArray(c.componentType, buffer, sizeof buffer, c.offset, c.count, c.stride));
        const std::string log = capture.text();
        EXPECT_EQ(view != nullptr, c.made);
        // Searching backwards from position 0 makes rfind a prefix test; the prefix must appear
        // exactly when null came back.
        EXPECT_EQ(log.rfind("makeIndexArray ", 0) == 0, !c.made) << log;
        EXPECT_EQ(capture.count(LogLevel::Warning), c.made ? 0u : 1u) << log;
        if (view) {
            EXPECT_EQ(view->size(), c.count);
        }
    }
    // The elements start at bytes 2, 6 and 10, which hold 1, 3 and 5.
    std::unique_ptr<intArrayBase> shorts(makeIndexArray(5123, buffer, 16, 2, 3, 4));
    ASSERT_TRUE(shorts);
    EXPECT_EQ(readAll(*shorts), (std::vector<uint32_t>{1, 3, 5}));
}

TEST(intArrayTest, ReadIndexArrayChecksTheVertexCount) {
    const unsigned char bytes[] = {0, 1, 2, 7, 0xFF};
    struct Case {
        uint64_t count;
        uint64_t vertexCount;
        bool ok;
        const char* what;
    };
    // An index must be strictly below the vertex count: 7 passes with 8 vertices and fails with 7.
    const Case cases[] = {
        {4, 8, true, "all below the vertex count"},
        {4, 7, false, "index 7 of 7 vertices"},
        {5, 1000, false, "-1 read as 4294967295"},
        {0, 0, true, "no indices"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const intArray<char> view(bytes, c.count, 1);
        // The old 42 must be gone in both outcomes: replaced on success, cleared on failure, even
        // when four good indices precede the bad one.
        std::vector<uint32_t> indices = {42};
        LogCapture capture;
        const bool ok = readIndexArray(view, c.vertexCount, indices);
        const std::string log = capture.text();
        EXPECT_EQ(ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(indices.size(), c.count);
            EXPECT_TRUE(log.empty());
        } else {
            EXPECT_TRUE(indices.empty());
            EXPECT_EQ(log.rfind("readIndexArray Index ", 0), 0u) << log;
            EXPECT_EQ(capture.count(LogLevel::Warning), 1u) << log;
        }
    }
}
