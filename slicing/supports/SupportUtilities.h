#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include <clipper.hpp>
#include "slicing/ConcurrentTable.h"

class InfillBase2D;
class SliceLayer;
class SupportSettings;
class TravelOrderConfiguration;

using SupportSliceTable = ConcurrentTable<SliceLayer*>;

// Current size of a slice table: the smaller of its element count and its capacity.
size_t supportTableSize(const SupportSliceTable& table);

// Width of a pattern in micrometres; 0 for a missing pattern.
uint32_t patternWidth(const InfillBase2D* pattern);

// out = region grown by half the larger width of the two patterns (integer half,
// miter limit 5.0). A missing pattern counts as width 0.
void offsetByHalfWidth(const ClipperLib::Paths& region, const InfillBase2D* a,
                       const InfillBase2D* b, ClipperLib::Paths& out);
// Writes "<step> infill configuration not set " once when a pattern the step grows
// regions with is missing; true when all are set.
bool checkHalfWidthPatterns(std::initializer_list<const InfillBase2D*> patterns);

// The first slice above `start` (spacer slices skipped) at which the summed thickness
// reaches `distance` (mm, tolerance 1e-5).
bool findSliceAbove(uint32_t start, double distance, const SupportSliceTable& table,
                    uint32_t& out);
// The same downwards from index - 1, collecting on the way the slices whose bottom-bed
// and bottom-object records are boundaries with a region. False for an index below 2.
bool findBoundariesBelow(const SupportSettings& settings, uint32_t index, double distance,
                         const SupportSliceTable& table, uint32_t& out,
                         std::vector<uint32_t>& bedList, std::vector<uint32_t>& objectList);

// Appends the paths of `in` with at least 3 points, a closed length above 400
// micrometres and an absolute area above 2400 square micrometres.
void keepSignificantPaths(const ClipperLib::Paths& in, ClipperLib::Paths& out);

// Inserts an empty record at `index` into all six kind lists (index may be the old size).
void insertSupportSlicesAt(SupportSettings& settings, size_t index);

// Sets layerThickness of every extruder the tree references, depth first.
void setLayerThicknessInTree(TravelOrderConfiguration* node, double thickness);
