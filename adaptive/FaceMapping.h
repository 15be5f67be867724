#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/MeshModel.h"

// Where a layer range takes its height and quick profile from.
enum class LayerRangeSource : int32_t { FirstLayer = -1, Bottom = 0, Top = 1 };

// One row of a range table: limits in degrees of inclination from the vertical (0 a wall,
// 90 flat), layer height in millimetres. As a first layer all three are heights in mm.
struct SlopeRange {
    double from = 0.0;
    double to = 0.0;
    double layerHeight = 0.0;
};

// One placed mesh instance with the range tables it is mapped with. Move-only: the entry
// owns its placed triangles (micrometres, triangle i is triangle i of the mesh) and its
// first layer, which may be null.
struct FaceMappingEntry {
    uint32_t meshIndex = 0;
    uint32_t instanceIndex = 0;
    std::unique_ptr<MeshModel> triangles;
    std::vector<SlopeRange> topRanges;
    std::vector<SlopeRange> bottomRanges;
    std::unique_ptr<SlopeRange> firstLayer;
};

// One range of the layer stack, heights in millimetres; rangeIndex is the row of the range
// in its table (0 for the first layer).
struct AdaptiveLayerRange {
    double zFrom = 0.0;
    double zTo = 0.0;
    double layerHeight = 0.0;
    LayerRangeSource source = LayerRangeSource::FirstLayer;
    uint32_t rangeIndex = 0;
};

// The classification of one entry. slopeAngle in radians (pi/2 to pi for a classified
// triangle, 0.0 otherwise); topFlag one byte per triangle (1 a top face), so threads that
// write neighbouring triangles never share a word. All lists are empty for an entry
// without triangles.
struct FaceMappingResult {
    std::vector<double> slopeAngle;
    std::vector<uint8_t> topFlag;
    std::vector<std::vector<uint32_t>> topRangeFaces;
    std::vector<std::vector<uint32_t>> bottomRangeFaces;
    std::vector<AdaptiveLayerRange> layerRanges;
};

// Classifies the triangles of every entry by slope, bins them into the range tables and
// sweeps each entry upwards into a contiguous stack of layer ranges. Not thread-safe; only
// the classification runs in parallel (OpenMP, the current thread count).
class FaceMapping {
public:
    explicit FaceMapping(std::vector<FaceMappingEntry> entries);

    // Rebuilds all results from the entries. Returns false, with one log line and only
    // default results, when a range's layer height is below 0.001 mm (a sweep step of 0).
    bool compute();

    // Slope and top flag of every triangle of `entry`; `result` sized beforehand.
    void classifyFaces(const FaceMappingEntry& entry, FaceMappingResult& result) const;
    // Appends every triangle to each range whose closed interval holds its slope.
    void binFaces(const FaceMappingEntry& entry, FaceMappingResult& result) const;
    // The layer stack of one binned entry.
    void buildLayerRanges(const FaceMappingEntry& entry, FaceMappingResult& result) const;

    // Whole micrometres of a height in millimetres, truncated towards zero.
    static int64_t steps(double millimetres) { return static_cast<int64_t>(millimetres * 1000.0); }

    std::vector<FaceMappingEntry> entries;
    std::vector<FaceMappingResult> results;
};
