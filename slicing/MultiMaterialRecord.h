#pragma once

#include <vector>

#include <clipper.hpp>

#include "slicing/WipeTowerConfiguration.h"

// Wipe-tower geometry of one slice, in plate micrometres. Every list is index-aligned
// with `towers`. Owned by its slice.
class MultiMaterialRecord {
public:
    MultiMaterialRecord() = default;

    // One outline per tower.
    void computeFootprints();
    // Per tower, `insetsCount` rings, the j-th j half line widths inside the footprint.
    void computeInsets();
    // Per tower with a pattern, its infill inside the innermost inset (inside the
    // footprint itself when the tower has no insets).
    void computeInfill();

    std::vector<WipeTowerEntry> towers;
    std::vector<ClipperLib::Paths> footprints;
    std::vector<std::vector<ClipperLib::Paths>> insets; // per tower, outermost first
    std::vector<ClipperLib::Paths> infills;
    double sceneScale = 10.0;    // scene units per millimetre
    double slicerScale = 1000.0; // micrometres per millimetre
};

// The outline of one tower (one closed path), placed by its position and orientation.
ClipperLib::Paths towerFootprint(const MultiMaterialRecord& record, const WipeTowerEntry& tower);
