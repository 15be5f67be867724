#pragma once

// Stored or typed doubles turned into integers. A damaged row or a field such as "1e10"
// can hold any double: each conversion is held to the range of its target type first
// (`saturatingCast`), so no cast ever sees a value it cannot hold. NaN gives 0.
#include <cmath>

#include "slicing/SaturatingCast.h"

namespace daonumbers {

// The nearest whole number (halves away from zero).
template <typename T>
T rounded(double value)
{
    return saturatingCast<T>(std::round(value));
}

// Towards zero, as a plain cast would take it.
template <typename T>
T truncated(double value)
{
    return saturatingCast<T>(value);
}

} // namespace daonumbers
