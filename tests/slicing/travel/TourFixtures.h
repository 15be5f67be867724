#pragma once

#include <cstdint>
#include <vector>

#include <clipper.hpp>

#include "slicing/travel/TravelTSPSolver.h"

namespace tourfixtures {

// The solver input of a group of paths, as the tours build it: every vertex, the pairs of
// consecutive vertices (and the closing pair of a loop), then the tool position.
struct TourInput {
    ClipperLib::Path points;
    std::vector<TourPair> pairs;
    std::vector<uint32_t> loopEnds;
};

inline TourInput tourInput(const ClipperLib::Paths& paths, bool loops,
                           const ClipperLib::IntPoint& tool)
{
    TourInput in;
    for (const ClipperLib::Path& path : paths) {
        if (path.empty())
            continue;
        const uint32_t b = uint32_t(in.points.size());
        const uint32_t n = uint32_t(path.size());
        for (uint32_t k = 1; k < n; ++k)
            in.pairs.emplace_back(b + k - 1, b + k);
        in.points.insert(in.points.end(), path.begin(), path.end());
        if (loops) {
            in.pairs.emplace_back(b + n - 1, b);
            in.loopEnds.push_back(b + n - 1);
        }
    }
    in.points.push_back(tool);
    return in;
}

} // namespace tourfixtures
