#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <clipper.hpp>
#include "slicing/ConcurrentTable.h"

#include "slicing/travel/TravelOrderPath.h"

class InfillBase2D;
class SliceLayer;

// Raft under the first layers: its outline, perimeter rings and the infill of a thick
// and a thin raft layer. Lengths in micrometres, heights in mm. The job keeps the
// generator that ran; each raft slice holds a copy sharing its ring list.
class RaftGenerator {
public:
    RaftGenerator() = default;
    RaftGenerator(const RaftGenerator&) = delete;
    RaftGenerator& operator=(const RaftGenerator&) = delete;
    // Frees the ring list only when this generator's run made it.
    ~RaftGenerator();

    // The window and footprint of the skirt, grown by half a width plus `distance`;
    // paths shorter than `minimumLength` or smaller in absolute area than `minimumArea`
    // dropped (holes alike). Then at least one perimeter ring offset from that outline
    // per loop, stopping at the first empty one, and the thick and thin infill of the
    // outline from their patterns (empty without a pattern). The layers are only read.
    void run(const ConcurrentTable<SliceLayer*>& layers);

    // The raft's outer edge after `run`: the outline grown by the width of its perimeter
    // rings (the outline itself without rings).
    ClipperLib::Paths outerEdge() const;

    // Appends a picture of the rings (blue) and the thick infill (black) to
    // prefix + "_Raft.svg".
    void writeSVG(const std::string& prefix) const;

    ClipperLib::Paths outline;
    // Owned by the generator whose run made it; raft slices' copies only point to it.
    std::vector<TravelOrderPath>* perimeterRings = nullptr;
    TravelOrderPath thickInfillPaths;
    TravelOrderPath thinInfillPaths;
    double thickSliceHeight = 0.2; // mm
    double thinSliceHeight = 0.1;  // mm
    InfillBase2D* thickInfill = nullptr; // not owned
    InfillBase2D* thinInfill = nullptr;  // not owned
    int32_t distance = 0;
    int32_t extrusionWidth = 400;
    int32_t perimeters = 3;
    int32_t thickSlices = 0;
    int32_t thinSlices = 1;
    int32_t slices = 0;
    int32_t additionalSlices = 0;
    int32_t minimumLength = 10000;
    double minimumArea = 1e8; // square micrometres
    double separation = 0.2;  // mm

private:
    bool ownsRings_ = false;
};
