#pragma once

#include <cstdint>
#include <vector>

#include <clipper.hpp>

// The path of a helicoidal layer change: a closed path walked from a start vertex for a
// given distance while Z climbs by `_zRise`, optionally beside the path on an XY spiral.
class ClosedPathWithOffset {
public:
    ClosedPathWithOffset(double zRise, const ClipperLib::Path& path);

    // The Z ramp over `distance` micrometres from `start`: flat over the first half, then
    // rising to `_zRise`; several turns when the distance is longer than the path.
    void computeZRamp(uint32_t start, double distance, const ClipperLib::IntPoint* position,
                      double helicoidalOffset);
    // XY positions beside the walk, converging onto the path at its end (or half way).
    void computeWipeOffset();
    void computeWipeOffsetHalf();
    // `_path[_endIndex]` after a ramp, else `fallback`.
    ClipperLib::IntPoint endPoint(const ClipperLib::IntPoint& fallback) const;
    // The walk's vertices, one per ramp value.
    ClipperLib::Path walkVertices() const;

    ClipperLib::Path _path;   // closed, without a repeated closing point; micrometres
    double _zRise = 0.0;      // mm gained over the whole ramp
    std::vector<double> _zRamp; // mm, one value per visited vertex in walk order
    uint32_t _turns = 0;      // 0: no ramp
    uint32_t _startIndex = 0;
    uint32_t _endIndex = 0;
    const ClipperLib::IntPoint* _startPosition = nullptr; // not owned
    double _helicoidalOffset = 0.0;
    ClipperLib::Path _perimeterOffsetPosition; // replaces the walk's vertices when set

private:
    void computeOffsets(bool half);
};
