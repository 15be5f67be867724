#pragma once

#include <clipper.hpp>

// The path record of every generator (inset rings, infill paths, supports, skirt,
// brim, raft): closed or open paths in micrometres. Owns what it holds.
struct TravelOrderPath {
    ClipperLib::Paths paths;
};
