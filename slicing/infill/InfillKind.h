#pragma once

#include <cstdint>
#include <optional>

// Pattern kind as configurations and dialogs hold it; the values are the numbers the
// database stores, 0 meaning no pattern.
enum InfillKind : uint32_t {
    InfillKindNone = 0,
    InfillKindParallelLine = 1,
    InfillKindGridLine = 2,
    InfillKindTriangleLine = 3,
    InfillKindConcentric = 4,
    InfillKindHex = 5,
    InfillKindZigZag = 6,
    InfillKindStrongHex = 7,
    InfillKindRoundZigZag = 8,
};

// The kind a stored number stands for; none for a number outside 0 to 8, which each reader
// treats as it always has (usually a logged line and nothing made).
constexpr std::optional<InfillKind> infillKindOf(int64_t number)
{
    if (number < InfillKindNone || number > InfillKindRoundZigZag)
        return std::nullopt;
    return static_cast<InfillKind>(number);
}
