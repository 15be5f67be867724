#include "slicing/infill/InfillKind.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace {

struct StoredNumberCase {
    int64_t number;
    std::optional<InfillKind> kind;
};

// Every stored number in 0 to 8 is a kind, with the value the database holds; anything
// else is none, so that each reader keeps its own handling of an unknown kind.
const StoredNumberCase kStoredNumbers[] = {
    {0, InfillKindNone},
    {1, InfillKindParallelLine},
    {2, InfillKindGridLine},
    {3, InfillKindTriangleLine},
    {4, InfillKindConcentric},
    {5, InfillKindHex},
    {6, InfillKindZigZag},
    {7, InfillKindStrongHex},
    {8, InfillKindRoundZigZag},
    {9, std::nullopt},                  // one past the last kind
    {-1, std::nullopt},                 // a NULL key read as -1
    {0xffffffffLL, std::nullopt},       // a combo box's -1 taken as unsigned
    {0x100000001LL, std::nullopt},      // 1 in its low 32 bits only
    {INT64_MIN, std::nullopt},
    {INT64_MAX, std::nullopt},
};

TEST(InfillKindTest, StoredNumbersBecomeKindsOnlyInTheirRange)
{
    for (const StoredNumberCase& c : kStoredNumbers) {
        const std::optional<InfillKind> kind = infillKindOf(c.number);
        EXPECT_EQ(kind, c.kind) << c.number;
        if (kind)
            EXPECT_EQ(static_cast<int64_t>(*kind), c.number) << "the value is the stored number";
    }
}

} // namespace
