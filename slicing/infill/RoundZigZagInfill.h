#pragma once

#include "slicing/infill/ZigZagInfill.h"

#include <memory>
#include <vector>

// One piece of a band in the round zigzag's graph; the root holds the output lists.
struct RoundZigZagNode {
    ClipperLib::Path sourcePath;  // outline walk from bottomMax; empty for an ear
    ClipperLib::Path piece;       // the piece as the clipping gave it
    bool complex = false;         // no half circle and no chord
    ClipperLib::IntPoint topMin, topMax, bottomMin, bottomMax;
    int32_t band = 0;
    std::vector<RoundZigZagNode*> parents;   // nodes this one rests on (not owned)
    std::vector<ClipperLib::Paths> contacts; // overlap with each lower parent, in order
    std::vector<RoundZigZagNode*> children;  // not owned
    bool visited = false;
    int32_t depth = 0;
    ClipperLib::Paths closedPaths;  // root only
    ClipperLib::Paths openPaths;    // root only
};

// Chords `distance` apart joined by half circles of diameter `distance` where the region
// leaves room (kind 8); elsewhere by the region's outline as the zigzag does. Every call
// also writes debug pictures under "output/" when that folder exists; the file numbers come
// from process-wide atomic counters, so concurrent calls never share a file.
class RoundZigZagInfill : public ZigZagInfill {
public:
    RoundZigZagInfill() = default;

    ClipperLib::Paths getInfill(const ClipperLib::Paths& region,
                                const SlicerProjectInstance* instance,
                                int32_t frameScale) override;
    std::unique_ptr<InfillBase2D> clone() const override;
    ~RoundZigZagInfill() override = default;
    void setAngle(double degrees) override { rotation = degrees; }

    // Fills root's closed and open lists from the region.
    void Build(RoundZigZagNode* rootNode, const ClipperLib::Paths& region,
               const SlicerProjectInstance* instance, int32_t frameScale);
    static void AddSon(RoundZigZagNode* parent, RoundZigZagNode* child);
    // Appends the node's half circle or outline part and its chord; w = 4 d.
    static void GenerateTopSegments(RoundZigZagNode* node, ClipperLib::Paths& open, bool even,
                                    int64_t d, int64_t w);

    // Root of the most recent call's tree (its output lists), or null.
    const RoundZigZagNode* getRoot() const { return root.get(); }

private:
    // Straight two-point stretches on one line that overlap keep the overlap once (the
    // first stretch keeps it; later ones lose it, split where needed).
    static void printOverlapsOnce(ClipperLib::Paths& open);
    // Cuts the open paths (turned frame) that leave the turned region back to it.
    void keepInside(ClipperLib::Paths& open, const ClipperLib::Paths& region,
                    const PatternFrame& pivot) const;

    std::unique_ptr<RoundZigZagNode> root;
    // Nodes of the most recent Build; released when the next call starts.
    std::vector<std::unique_ptr<RoundZigZagNode>> graph;
};
