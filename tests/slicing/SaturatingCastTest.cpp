// Doubles into integer fields: truncation toward zero, clamping at both limits, NaN as 0,
// with no undefined conversion on the way (the sanitizer build checks that).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "slicing/SaturatingCast.h"

namespace {

template <typename T>
struct CastCase {
    double value;
    T expected;
};

TEST(SaturatingCast, Int32) {
    using L = std::numeric_limits<int32_t>;
    // 0.0004 * 1000 is about 0.4 and becomes 0. 2147483646.9 is still under the limit, so it loses
    // its fraction instead of clamping, while -2147483648.9 ends at the lower limit whether it is
    // truncated or clamped.
    const CastCase<int32_t> cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {0.0004 * 1000, 0},
        {5.0 * 1000, 5000},
        {2147483646.9, 2147483646},
        {2147483647.0, L::max()},
        {2147483648.0, L::max()},
        {-2147483648.0, L::min()},
        {-2147483648.9, L::min()},
        {-2147483647.9, -2147483647},
        {1e30, L::max()},
        {-1e30, L::min()},
        {std::numeric_limits<double>::infinity(), L::max()},
        {-std::numeric_limits<double>::infinity(), L::min()},
        {std::nan(""), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(saturatingCast<int32_t>(c.value), c.expected) << c.value;
}

TEST(SaturatingCast, Int64AndUnsigned) {
    using L = std::numeric_limits<int64_t>;
    // The int64_t maximum, 2^63 - 1, has no exact double and rounds up to 2^63. A check written as
    // value > double(max) would let this input through to an undefined conversion.
    const double twoTo63 = std::ldexp(1.0, 63);
    EXPECT_EQ(saturatingCast<int64_t>(twoTo63), L::max());
    // the largest double below 2^63 converts exactly
    EXPECT_EQ(saturatingCast<int64_t>(std::nextafter(twoTo63, 0.0)), int64_t{0x7FFFFFFFFFFFFC00});
    // -2^63 is an exact double and equals the lowest int64_t, so this input is still in range.
    EXPECT_EQ(saturatingCast<int64_t>(-twoTo63), L::min());
    EXPECT_EQ(saturatingCast<int64_t>(1e30), L::max());
    EXPECT_EQ(saturatingCast<int64_t>(5e9), int64_t{5000000000});
    EXPECT_EQ(saturatingCast<uint32_t>(-1.0), 0u);
    // Truncation toward zero already gives 0 here, whereas -1.0 above has to be clamped.
    EXPECT_EQ(saturatingCast<uint32_t>(-0.5), 0u);
    EXPECT_EQ(saturatingCast<uint32_t>(4294967295.5), std::numeric_limits<uint32_t>::max());
    EXPECT_EQ(saturatingCast<uint32_t>(1e30), std::numeric_limits<uint32_t>::max());
    EXPECT_EQ(saturatingCast<uint32_t>(std::nan("")), 0u);
}

}  // namespace
