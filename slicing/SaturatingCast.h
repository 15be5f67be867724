#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

// A double truncated toward zero into an integer type, clamped to the type's range: values
// beyond it give the nearest limit, NaN gives 0. A plain cast of such values is undefined.
template <typename T>
T saturatingCast(double value) {
    static_assert(std::is_integral<T>::value, "an integer type");
    if (std::isnan(value)) return 0;
    constexpr T lowest = std::numeric_limits<T>::min();
    constexpr T highest = std::numeric_limits<T>::max();
    // A limit a double cannot hold exactly rounds up to the next power of two, so every
    // value strictly between the two tests truncates into range.
    if (value <= static_cast<double>(lowest)) return lowest;
    if (value >= static_cast<double>(highest)) return highest;
    return static_cast<T>(value);
}
