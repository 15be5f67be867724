/*
 * Declares the steps that route a travel move along a polygon contour, together with optional box
 * indexes that narrow its polygon scans. combTravel is the entry for one step of a tour and calls
 * SimpleCombing, which runs the other steps in order: choose the polygon, offset it if asked, sort
 * its vertices by distance, pick the two joining vertices and walk between them. The steps hand
 * their results on through reference parameters.
 */
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <clipper.hpp>

#include "slicing/travel/IslandTree.h"

class TravelTSP;

using ContourDistances = std::vector<std::pair<double, uint32_t>>;

// Box indexes of the polygons a travel is combed with; a null member means a full scan.
// Results are the same either way.
struct CombingIndex {
    // Query results are used directly as subscripts, so each index must be built over the same
    // Paths, in the same order, as the argument it is used with.
    const PathBoxIndex* outlines = nullptr;
    const PathBoxIndex* combing = nullptr;
    const PathBoxIndex* obstacles = nullptr;
};

// The detour of travel step `step` (from order entry step - 1 to entry step) inside its
// island, or null in `result`.
void combTravel(const ClipperLib::Paths& combing, const ClipperLib::Paths& obstacles,
                const TravelTSP& tour, uint32_t step, std::unique_ptr<ClipperLib::Path>& result,
                const ClipperLib::Paths& outlines, bool additionalOffset,
                uint32_t additionalOffsetDistance, bool shortestOne, bool followDirection,
                bool secondStage, const CombingIndex& index = {});
// Appends to result without clearing it, so pass an empty path; on failure error becomes true and
// nothing is appended.
void SimpleCombing(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b,
                   const ClipperLib::Paths& combing, const ClipperLib::Paths& obstacles,
                   ClipperLib::Path& result, bool& error, bool additionalOffset, double delta,
                   bool shortestOne, bool followDirection, const CombingIndex& index = {});
// Returns 0 with index set, or -1 with index untouched when no polygon holds both points;
// candidates is rebuilt either way.
int getMostInternalPolygonIndex(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b,
                                const ClipperLib::Paths& combing, uint32_t& index,
                                std::vector<uint32_t>& candidates,
                                const PathBoxIndex* combingIndex = nullptr);
void offsetInternalPolygon(double delta, const ClipperLib::Paths& combing,
                           const ClipperLib::Path& internal, uint32_t index,
                           const std::vector<uint32_t>& candidates, ClipperLib::Path& result,
                           bool& success);
void sortContourPointsByDistance(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b,
                                 const ClipperLib::Path& internal, ContourDistances& fromA,
                                 ContourDistances& fromB);
// Expects both lists sorted by rising distance, as sortContourPointsByDistance leaves them; use
// start and end only when error is false.
void findStartLineContour(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b,
                          const ClipperLib::Path& internal, const ClipperLib::Paths& obstacles,
                          const ContourDistances& fromA, const ContourDistances& fromB,
                          uint32_t& start, uint32_t& end, bool& error,
                          const PathBoxIndex* obstacleIndex = nullptr);
// True when the segment from `a` to `c` crosses an obstacle edge (truncated 64-bit test).
bool segmentBlocked(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& c,
                    const ClipperLib::Paths& obstacles,
                    const PathBoxIndex* obstacleIndex = nullptr);
// s and e are vertex indexes into internal; the appended points run from a through both vertices
// to b.
void shortestWayAlongContour(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b,
                             const ClipperLib::Path& internal, uint32_t s, uint32_t e,
                             ClipperLib::Path& result);
void followContourDirection(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b,
                            const ClipperLib::Path& internal, uint32_t s, uint32_t e,
                            ClipperLib::Path& result);
