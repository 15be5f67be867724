#pragma once

#include <cstdint>
#include <vector>

#include "slicing/ConcurrentTable.h"

class SliceLayer;
class SlicerConfiguration;
class SupportSettings;
class SupportSlices;

using SupportSliceTable = ConcurrentTable<SliceLayer*>;
using SupportKindList = std::vector<SupportSlices*>;

// Air gaps between the supports and the model, for one instance. Top contacts (bed and
// object) move down below the gap, bottom object contacts up above it; a gap that ends
// inside a slice inserts a thin slice into the table and an empty record into every
// kind list at the same position. Runs on the calling thread.
void generateAirGaps(SupportSettings& settings, SupportSliceTable& slices);

// One top contact at slice `index`; `created` is set when a thin slice was inserted.
// The kind lists are passed by pointer; a missing contact list does nothing.
void generateAirGap(SupportSettings& settings, SupportSliceTable& slices, uint32_t index,
                    double airGap, SupportKindList* contact, bool& created,
                    SupportKindList* tableA, SupportKindList* tableB);
void generateBottomAirGap(SupportSettings& settings, SupportSliceTable& slices, uint32_t index,
                          double airGap, SupportKindList* contact, bool& created,
                          SupportKindList* tableA, SupportKindList* tableB);

// The gap ends on the top of slice k - 1.
void generateAirGapHelper_Equal(SupportSettings& settings, SupportSliceTable& slices,
                                uint32_t index, uint32_t k, SupportKindList* contact,
                                SupportKindList* tableA, SupportKindList* tableB);
void generateBottomAirGapHelper_Equal(SupportSettings& settings, SupportSliceTable& slices,
                                      uint32_t index, uint32_t k, SupportKindList* contact,
                                      SupportKindList* tableA, SupportKindList* tableB);
// The gap ends inside slice newIndex; layerHeight (micrometres) is the part that keeps
// the support.
void generateAirGapHelper_NewSlice(SupportSettings& settings, SupportSliceTable& slices,
                                   uint32_t index, SupportKindList* contact, uint32_t newIndex,
                                   int64_t layerHeight, bool& created, SupportKindList* tableA,
                                   SupportKindList* tableB);
void generateBottomAirGapHelper_NewSlice(SupportSettings& settings, SupportSliceTable& slices,
                                         uint32_t index, SupportKindList* contact,
                                         uint32_t newIndex, int64_t layerHeight, bool& created,
                                         SupportKindList* tableA, SupportKindList* tableB);

// The thin slice under a top gap, over neighbour N: thickness L micrometres (merged with
// N's thickness when L is below the minimum). Always returns a new slice with its own
// configuration (airGapConfiguration); smallLayer is false for a merged slice.
void generateAirGapHelper_NewSlice_Create(int64_t L, int64_t minLayerHeightThreshold,
                                          int64_t maxLayerHeightThreshold, const SliceLayer* N,
                                          SliceLayer*& S, bool& smallLayer);
// The thin slice over a bottom gap, between A (above) and B (below).
void generateBottomAirGapHelper_NewSlice_Create(const SliceLayer* A, const SliceLayer* B,
                                                int64_t L, int64_t minLayerHeightThreshold,
                                                int64_t maxLayerHeightThreshold, SliceLayer*& S,
                                                bool& smallLayer);

// A configuration of its own for an air-gap slice of thickness zHeight (mm): the layer
// range, support section (shared patterns and selection), scheduling tree (every
// extruder cloned at the new thickness) and G-code values of `neighbour`; no skirt,
// brim, raft or wipe towers, no infill patterns. It owns its copies. Null neighbour:
// a configuration with construction values.
SlicerConfiguration* airGapConfiguration(const SlicerConfiguration* neighbour, double zHeight);
