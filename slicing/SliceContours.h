#pragma once

#include <clipper.hpp>

// Contour lists and polygon settings of one slice (or of one part of one slice while its
// segments are assembled). Coordinates in micrometres. Owns its two lists.
class SliceContours {
public:
    ClipperLib::Paths openPolygons;   // chains not closed yet
    ClipperLib::Paths closedPolygons; // the contours
    double cleanDistance = 10.0;      // micrometres
    bool debug = false;
    bool performPolygonsUnion = true;
    bool keepShellOnly = false;
    bool openPolygonIssue = false;
};
