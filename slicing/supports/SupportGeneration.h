#pragma once

#include <vector>

#include <clipper.hpp>
#include <tbb/concurrent_vector.h>

class InfillBase2D;
class MeshInstanceSupport;
class SliceLayer;
class SupportSettings;
struct SupportConicBase;

using SupportSliceTable = tbb::concurrent_vector<SliceLayer*>;

// The passes of the support generation of one instance, in the order the supports step
// calls them. Each works on the settings' per-slice lists; `manualSupports` may be null,
// which the passes that need it report on standard output.

// Overhanging areas per slice into overhangSlices (record l holds what overhangs it).
void detectOverhangs(SupportSettings& settings, SupportSliceTable& slices);
// Support areas from the user's manual selection.
void GenerateUserSelection(SupportSettings& settings, SupportSliceTable& slices,
                           MeshInstanceSupport* manualSupports);
// Top-down, bottom-up, air-gap and top/bottom passes; air gaps may add thin slices.
void generateAllSupportsV3(SupportSettings& settings, SupportSliceTable& slices);
// Keeps only the supports the user selected.
void FilterSupports(SupportSettings& settings, SupportSliceTable& slices,
                    MeshInstanceSupport* manualSupports);
void cleanupCustomObjects(SupportSettings& settings, SupportSliceTable& slices,
                          MeshInstanceSupport* manualSupports);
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
