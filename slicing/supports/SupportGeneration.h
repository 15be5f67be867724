#pragma once

#include <vector>

#include <clipper.hpp>
#include "slicing/ConcurrentTable.h"

class FaceSupports;
class InfillBase2D;
class SliceLayer;
class SupportSettings;
struct SupportConicBase;

using SupportSliceTable = ConcurrentTable<SliceLayer*>;

// The passes of the support generation of one instance, in the order the supports step
// calls them. Each works on the settings' per-slice lists; `manualSupports` may be null,
// which the passes that need it report in the log.

// Overhanging areas per slice into overhangSlices (record l holds what overhangs it).
void detectOverhangs(SupportSettings& settings, SupportSliceTable& slices);
// The enabled pillars of a face-support grid reaching [zFrom, zTo] (micrometres), each as
// its cell's square, closed by d micrometres into one region.
ClipperLib::Paths selectedRegion(const FaceSupports& grid, int64_t zFrom, int64_t zTo, int64_t d);
ClipperLib::Paths selectedBedRegion(const FaceSupports& grid, int64_t zFrom, int64_t zTo,
                                    int64_t d);
ClipperLib::Paths selectedObjectRegion(const FaceSupports& grid, int64_t zFrom, int64_t zTo,
                                       int64_t d);
// Object pillars that start at zFrom or above.
ClipperLib::Paths selectedObjectRegionFrom(const FaceSupports& grid, int64_t zFrom, int64_t zTo,
                                           int64_t d);
// Grows the squares by d, unites them and shrinks the union by d again.
ClipperLib::Paths mergeCellSquares(const ClipperLib::Paths& squares, int64_t d);

// Support areas from the user's pillar selection into overhangSlices.
void GenerateUserSelection(SupportSettings& settings, SupportSliceTable& slices,
                           FaceSupports* manualSupports);
// Top-down, bottom-up, air-gap and top/bottom passes; air gaps may add thin slices.
void generateAllSupportsV3(SupportSettings& settings, SupportSliceTable& slices);
// Clips the generated supports of every enabled side to the user's selection.
void FilterSupports(SupportSettings& settings, SupportSliceTable& slices,
                    FaceSupports* manualSupports);
// After generation from the selection: clips every kind but bottom bed (and the lowest
// slice) to the selection.
void cleanupCustomObjects(SupportSettings& settings, SupportSliceTable& slices,
                          FaceSupports* manualSupports);
// Builds all six kinds from the selection alone; the supports step does not use it.
void GenerateFullUserSelection(SupportSettings& settings, SupportSliceTable& slices,
                               FaceSupports* manualSupports);
void subtractSupportOverlaps(SupportSettings& settings, SupportSliceTable& slices);
void supportsNoOpStep1(SupportSettings& settings);
void supportsNoOpStep2(SupportSettings& settings);
void subtractAndOffsetSupports(SupportSettings& settings, SupportSliceTable& slices);
// Infill of every enabled kind's regions, each record from its own pattern clone.
void generateInfills(SupportSettings& settings);
void generateInfillsHelper(SupportSettings& settings, std::vector<class SupportSlices*>& kind,
                           InfillBase2D* pattern);

// Grows every path smaller than targetArea (square mm) until it reaches it; the supports
// step does not use it.
void enlargeSmallSurfaces(const ClipperLib::Paths& in, double targetArea, ClipperLib::Paths& out);

// Conic widening of the bed supports below conicBase.enlargeFromLayer.
class SupportEnlarger {
public:
    static void compute(const SupportConicBase& conicBase, SupportSettings& settings,
                        double scale, SupportSliceTable& slices);
};
