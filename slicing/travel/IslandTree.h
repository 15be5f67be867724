#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <clipper.hpp>

#include "slicing/travel/PathBoxIndex.h"

// One closed path of an island tree.
struct IslandTreeNode {
    bool visited = false;
    uint32_t Level = 0; // depth at which the node was first reached
    uint32_t Pert = 0;  // height: 0 without children, else 1 + the largest child height
    std::vector<IslandTreeNode*> children; // the nodes directly inside this one
    IslandTreeNode* parent = nullptr;
    uint32_t index = 0; // number of the node's path
    bool IsIsland = true;
};

using IslandTree = std::vector<std::unique_ptr<IslandTreeNode>>;

// One node per path, containment edges by clipping every pair whose boxes meet.
void buildIslandTree(IslandTree& nodes, const ClipperLib::Paths& paths);
// Removes from every node the children that lie inside a sibling.
void keepDirectChildren(IslandTree& nodes, const ClipperLib::Paths& paths);
void computeIslandLevels(IslandTree& nodes);
// Ascending `Pert`, equal heights in no defined order.
void sortIslandTree(IslandTree& nodes);
void debugIslandTree(const IslandTree& nodes);
// The three steps and the sort.
void makeIslandTree(IslandTree& nodes, const ClipperLib::Paths& paths);

// The island tree of one slice computation's innermost inset level, with its outlines.
struct IslandCache {
    IslandTree nodes;          // sorted by ascending Pert
    ClipperLib::Paths outlines; // paths of the island nodes, in list order
    // Boxes of the outlines and of the combing paths and obstacles last combed with
    // (`indexedCombing`, `indexedObstacles`, not owned), so a travel looks only at the
    // paths near it.
    PathBoxIndex outlineIndex, combingIndex, obstacleIndex;
    const ClipperLib::Paths* indexedCombing = nullptr;
    const ClipperLib::Paths* indexedObstacles = nullptr;
};
