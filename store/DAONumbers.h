#pragma once

// Stored or typed doubles turned into integers. A damaged row or a field such as "1e10"
// can hold any double: each conversion is held to the range of its target type first, so
// no cast ever sees a value it cannot hold. A value that is not a number gives 0.
#include <cmath>
#include <limits>

namespace daonumbers {

template <typename T>
T inRange(double whole)
{
    if (std::isnan(whole))
        return 0;
    // the bounds as doubles: the upper one rounds up to a power of two, out of range itself
    constexpr double low = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double high = static_cast<double>(std::numeric_limits<T>::max());
    if (whole <= low)
        return std::numeric_limits<T>::min();
    if (whole >= high)
        return std::numeric_limits<T>::max();
    return static_cast<T>(whole);
}

// The nearest whole number (halves away from zero).
template <typename T>
T rounded(double value)
{
    return inRange<T>(std::round(value));
}

// Towards zero, as a plain cast would take it.
template <typename T>
T truncated(double value)
{
    return inRange<T>(std::trunc(value));
}

} // namespace daonumbers
