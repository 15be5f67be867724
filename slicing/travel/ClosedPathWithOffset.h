#pragma once

#include <cstdint>
#include <vector>

#include <clipper.hpp>

// The path of a helicoidal layer change: a closed path walked from a start vertex for a
// given distance while Z climbs by `_zRise`, optionally beside the path on an XY spiral.
class ClosedPathWithOffset {
public:
    ClosedPathWithOffset(double zRise, const ClipperLib::Path& path);

    ClipperLib::Path _path;   // closed, without a repeated closing point; micrometres
    double _zRise = 0.0;      // mm gained over the whole ramp
    std::vector<double> _zRamp; // mm, one value per visited vertex in walk order
    uint32_t _turns = 0;      // 0: no ramp
    uint32_t _startIndex = 0;
    uint32_t _endIndex = 0;
    const ClipperLib::IntPoint* _startPosition = nullptr; // not owned
    double _helicoidalOffset = 0.0;
    ClipperLib::Path _perimeterOffsetPosition; // replaces the walk's vertices when set
};
