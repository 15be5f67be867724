#pragma once

#include <clipper.hpp>

// The polygon record of every generator (inset rings, infill paths, supports, skirt,
// brim, raft): closed or open paths in micrometres. Owns what it holds.
struct PolygonSet {
    ClipperLib::Paths polygons;
};
