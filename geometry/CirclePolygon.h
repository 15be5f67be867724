#pragma once

#include <clipper.hpp>

#include <cstdint>

// A circle approximated quadrant by quadrant, in integer micrometres.
class CirclePolygon {
public:
    CirclePolygon() = default;

    // Four quadrant paths for [0, pi/2], [pi/2, pi], [pi, 3pi/2], [3pi/2, 2pi]; each holds
    // its start point and every pi/divisions step that does not pass its end.
    ClipperLib::Paths build() const;

    // Replaces `out` with one counter-clockwise path: every quadrant's points but its last.
    void joinQuadrants(const ClipperLib::Paths& quadrants, ClipperLib::Paths& out) const;

    int64_t centerX = 0;  // micrometres
    int64_t centerY = 0;  // micrometres
    int64_t radius = 0;   // micrometres
    double divisions = 10.0;  // angular step is pi / divisions
};
