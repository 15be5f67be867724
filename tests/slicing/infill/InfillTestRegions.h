#pragma once

#include <clipper.hpp>

#include <cstdint>
#include <cstdlib>

// Small regions built in code for the pattern tests, in micrometres.
namespace infilltest {

inline ClipperLib::Path rectangle(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    return {ClipperLib::IntPoint(x0, y0), ClipperLib::IntPoint(x1, y0),
            ClipperLib::IntPoint(x1, y1), ClipperLib::IntPoint(x0, y1)};
}

inline ClipperLib::Paths square(int64_t x0, int64_t y0, int64_t side) {
    return {rectangle(x0, y0, x0 + side, y0 + side)};
}

// Within the 1 µm that truncated turns leave.
inline bool isHorizontal(const ClipperLib::Path& s) {
    return std::llabs(s[0].Y - s[1].Y) <= 1 && std::llabs(s[0].X - s[1].X) > 1;
}
inline bool isVertical(const ClipperLib::Path& s) {
    return std::llabs(s[0].X - s[1].X) <= 1 && std::llabs(s[0].Y - s[1].Y) > 1;
}

}  // namespace infilltest
