#pragma once

#include <cstdint>

// Pattern kind as configurations and dialogs store it; 0 means no pattern.
using InfillKind = uint32_t;

enum : InfillKind {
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
