/*
 * Finds out which closed paths lie inside which others and derives nesting heights from that.
 * Clipping pairs of paths gives edges for all containments, pruning reduces them towards direct
 * ones, and a depth-first walk then fills in levels, heights and the island flag. The list owns
 * the nodes, while `children` and `parent` are plain pointers into it, so they last only as long
 * as the list keeps its nodes.
 */
#include "slicing/travel/IslandTree.h"

#include <algorithm>
#include <climits>

#include "geometry/Log.h"
#include "slicing/travel/PathBoxIndex.h"

using ClipperLib::Path;
using ClipperLib::Paths;

namespace {

struct Box {
    ClipperLib::cInt minX = LLONG_MAX, minY = LLONG_MAX, maxX = LLONG_MIN, maxY = LLONG_MIN;
};

Box boxOf(const Path& path)
{
    // An empty path leaves the limits inverted, so its box meets no other.
    Box b;
    for (const ClipperLib::IntPoint& p : path) {
        b.minX = std::min(b.minX, p.X);
        b.minY = std::min(b.minY, p.Y);
        b.maxX = std::max(b.maxX, p.X);
        b.maxY = std::max(b.maxY, p.Y);
    }
    return b;
}

bool boxesMeet(const Box& a, const Box& b)
{
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

Paths clip(const Path& subject, const Path& clipPath, ClipperLib::ClipType type)
{
    ClipperLib::Clipper clipper;
    clipper.AddPath(subject, ClipperLib::ptSubject, true);
    clipper.AddPath(clipPath, ClipperLib::ptClip, true);
    Paths result;
    // Even-odd filling makes the result independent of the direction in which the paths run.
    clipper.Execute(type, result, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    return result;
}

void addChild(IslandTreeNode& parent, IslandTreeNode* child)
{
    if (std::find(parent.children.begin(), parent.children.end(), child) == parent.children.end())
        parent.children.push_back(child);
}

// Level is set on the way down, Pert on the way back once the children have theirs. A child
// visited earlier is not entered again, but its finished Pert still counts here. Three nested
// paths get Pert 2, 1 and 0 from the outside in.
void visit(IslandTreeNode& node, uint32_t depth)
{
    node.visited = true;
    if (node.Level < depth)
        node.Level = depth;
    if (node.children.empty()) {
        node.Pert = 0;
        return;
    }
    for (IslandTreeNode* child : node.children) {
        child->parent = &node;
        if (!child->visited)
            visit(*child, depth + 1);
    }
    for (IslandTreeNode* child : node.children) {
        if (node.Pert <= child->Pert)
            node.Pert = child->Pert + 1;
        // Having a parent is enough to lose the flag, so only outermost nodes remain islands.
        child->IsIsland = false;
    }
}

} // namespace

void buildIslandTree(IslandTree& nodes, const Paths& paths)
{
    nodes.clear();
    if (paths.empty())
        return;
    for (uint32_t i = 0; i < paths.size(); ++i) {
        auto node = std::make_unique<IslandTreeNode>();
        node->index = i;
        nodes.push_back(std::move(node));
    }
    // Pairs whose boxes do not meet have an empty intersection: skipping them changes
    // nothing. The pairs left are visited in the order of the full double loop.
    PathBoxIndex index;
    index.build(paths);
    std::vector<uint32_t> near;
    for (uint32_t a = 0; a + 1 < paths.size(); ++a) {
        if (paths[a].empty())
            continue;
        index.query(index.box(a), near);
        for (uint32_t b : near) {
            if (b <= a)
                continue;
            if (clip(paths[a], paths[b], ClipperLib::ctIntersection).empty())
                continue;
            // For nested paths, nothing of a left outside b means that a is the inner one;
            // otherwise b is. Identical paths make a the child of b, so a pair never gets edges
            // both ways.
            if (clip(paths[a], paths[b], ClipperLib::ctDifference).empty())
                addChild(*nodes[b], nodes[a].get());
            else
                addChild(*nodes[a], nodes[b].get());
        }
    }
}

void keepDirectChildren(IslandTree& nodes, const Paths& paths)
{
    for (auto& node : nodes) {
        std::vector<IslandTreeNode*>& children = node->children;
        if (children.size() < 2)
            continue;
        // Runs parallel to `children`: an erase must hit both lists, or boxes[i] would no longer
        // describe children[i].
        std::vector<Box> boxes;
        for (const IslandTreeNode* child : children)
            boxes.push_back(boxOf(paths[child->index]));
        for (size_t i = 0; i < children.size(); ++i)
            for (size_t j = 0; j < children.size() && i < children.size(); ++j) {
                if (i == j)
                    continue;
                if (!boxesMeet(boxes[i], boxes[j]))
                    continue;
                const Path& pi = paths[children[i]->index];
                const Path& pj = paths[children[j]->index];
                // Child i overlaps j and also reaches outside it, so j is taken as the inner one.
                // With A around B around C, A drops C and still reaches it through B.
                if (!clip(pi, pj, ClipperLib::ctIntersection).empty() &&
                    !clip(pi, pj, ClipperLib::ctDifference).empty()) {
                    children.erase(children.begin() + long(j));
                    boxes.erase(boxes.begin() + long(j));
                }
            }
    }
}

// Only `visited` is reset. Level is only ever raised and IsIsland only cleared, so the walk
// expects freshly built nodes.
void computeIslandLevels(IslandTree& nodes)
{
    for (auto& node : nodes)
        node->visited = false;
    for (auto& node : nodes)
        if (!node->visited)
            visit(*node, 0);
}

// Only the owning pointers move, not the nodes, so `children` and `parent` stay valid. Afterwards
// a node's place in the list no longer tells its path; use `index`.
void sortIslandTree(IslandTree& nodes)
{
    std::sort(nodes.begin(), nodes.end(),
              [](const std::unique_ptr<IslandTreeNode>& a,
                 const std::unique_ptr<IslandTreeNode>& b) { return a->Pert < b->Pert; });
}

void makeIslandTree(IslandTree& nodes, const Paths& paths)
{
    // Building relies on list position being the path number, so the sort has to come last. Levels
    // follow the pruning because `parent` is overwritten by each node that still lists the child.
    buildIslandTree(nodes, paths);
    keepDirectChildren(nodes, paths);
    computeIslandLevels(nodes);
    sortIslandTree(nodes);
}

void debugIslandTree(const IslandTree& nodes)
{
    if (!logging::enabled(LogLevel::Debug, LogCategory::Travel))
        return;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const IslandTreeNode& node = *nodes[i];
        SLOG_DEBUG(Travel) << "Tree[" << i << "]: children.size() = " << node.children.size()
                           << " Level = " << node.Level << " Pert = " << node.Pert
                           << " IsIsland = " << (node.IsIsland ? 1 : 0);
        if (node.children.empty())
            SLOG_DEBUG(Travel) << "No Child";
        for (size_t k = 0; k < node.children.size(); ++k)
            SLOG_DEBUG(Travel) << "Child[" << k << "] : index = " << node.children[k]->index;
    }
}
