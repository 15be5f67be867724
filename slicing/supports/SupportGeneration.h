#pragma once

#include <tbb/concurrent_vector.h>

class MeshInstanceSupport;
class SliceLayer;
class SupportSettings;

using SupportSliceTable = tbb::concurrent_vector<SliceLayer*>;

// The passes of the support generation of one instance, in the order the supports step
// calls them. Each works on the settings' per-slice lists; `manualSupports` may be null,
// which the passes that need it report on standard output.

// Overhanging areas per slice.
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
// Infill of every enabled kind's areas, from a clone of the kind's pattern.
void generateInfills(SupportSettings& settings);
// Gives every slice its support records, copies of the settings' sets of that slice.
void storeSupportSlices(SupportSettings& settings, SupportSliceTable& slices);
