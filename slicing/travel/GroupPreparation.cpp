/*
 * Readies a tree of print-order items for travel planning, then decides which travels of a tour
 * retract and which get a detour. prepare() chooses by node type: merge nodes gather their
 * children's paths, layers recurse, and sequential islands sort the children's paths into
 * islandGroups by the outline that holds them. An island prepares its merge children first,
 * because it reads the paths they gather. For a tour, computeRetractions() has to run before
 * combTour(), which looks for detours only where a retraction flag is set.
 */
#include "slicing/travel/GroupPreparation.h"

#include <algorithm>
#include <cmath>

#include "geometry/Log.h"
#include "slicing/travel/TravelOrderItem.h"
#include "slicing/travel/Combing.h"
#include "slicing/travel/IslandSelection.h"
#include "slicing/travel/PathBoxIndex.h"
#include "slicing/travel/PrintPhase.h"
#include "slicing/travel/TravelOrderTree.h"

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

namespace {

// Subtype 2 is what prepareMergePaths() gives a group without inset children, so a merge node has
// to be prepared before this test or insetLike() can place it.
bool infillLike(const TravelOrderNode& node)
{
    return node.type == TravelOrderItemInfill ||
           (node.type == TravelOrderItemMergePaths && node.subtype == 2);
}

bool insetLike(const TravelOrderNode& node)
{
    return node.type == TravelOrderItemInset ||
           (node.type == TravelOrderItemMergePaths && node.subtype == 1);
}

// PointInPolygon gives 0 outside, 1 inside and -1 on the edge, so touching the outline counts as
// held. Only vertices are tested, and an empty path passes.
bool insideOrOn(const Path& path, const Path& outline)
{
    for (const IntPoint& p : path)
        if (ClipperLib::PointInPolygon(p, outline) == 0)
            return false;
    return true;
}

} // namespace

void prepare(TravelOrderItem& item)
{
    // Types without a case, such as plain insets and infills, have nothing to group and go
    // straight to the slice and the flags.
    switch (item.node.type) {
    case TravelOrderItemSequentialLayer: prepareSequentialLayer(item); break;
    case TravelOrderItemSequentialIsland: prepareSequentialIsland(item); break;
    case TravelOrderItemMergePaths: prepareMergePaths(item); break;
    default: break;
    }
    propagateSlice(item);
    item.node.initDone();
}

void prepareMergePaths(TravelOrderItem& item)
{
    TravelOrderNode& node = item.node;
    node.subtype = 2;
    // Starts at 1 so that infill merged into an inset group has a level 0 to go to, even when no
    // inset child has paths. Inset children with two and four levels give 4.
    size_t levels = 1;
    // The children are all checked before any path is merged, so a child of a wrong type stops the
    // node before the merge begins.
    for (const TravelOrderItem* child : item.children) {
        const uint32_t type = child->node.type;
        if (type != TravelOrderItemInset && type != TravelOrderItemInfill) {
            SLOG_ERROR(Travel) << "prepareMergePaths" << ": Error not allowed type of child node";
            return;
        }
        if (type == TravelOrderItemInset) {
            node.subtype = 1;
            if (child->node.insetPaths)
                levels = std::max(levels, child->node.insetPaths->size());
        }
    }
    std::vector<TravelOrderPath>* merged = nullptr;
    TravelOrderPath* mergedInfill = nullptr;
    if (node.subtype == 1)
        merged = node.makeMergedInsets(levels);
    else
        mergedInfill = node.makeMergedInfill();
    if (!item.children.empty()) {
        // The first child's settings stand for the whole group; those of the other children are
        // not looked at here.
        node.travelConf = item.children.front()->node.travelConf;
        node.OutsideToInsidePerimeters = item.children.front()->node.OutsideToInsidePerimeters;
    }
    for (TravelOrderItem* child : item.children) {
        TravelOrderNode& c = child->node;
        if (c.type == TravelOrderItemInset && c.insetPaths) {
            // Level k of each child is appended to merged level k, so paths keep their depth.
            // `levels` is the largest count among the children, so k stays in range.
            for (size_t k = 0; k < c.insetPaths->size(); ++k) {
                const TravelOrderPath& level = (*c.insetPaths)[k];
                Paths& into = (*merged)[k].paths;
                into.insert(into.end(), level.paths.begin(), level.paths.end());
                (*merged)[k].attachWipeTower(level.wipeTower, false);
            }
        } else if (c.type == TravelOrderItemInfill && c.infillPath) {
            // In an inset group the infill joins level 0, whatever the number of levels; a group
            // of infill alone has its own single path set.
            Paths& into = merged ? (*merged)[0].paths : mergedInfill->paths;
            const Paths all = c.infillPath->allPaths();
            into.insert(into.end(), all.begin(), all.end());
        }
        c.initDone();
    }
}

void prepareSequentialLayer(TravelOrderItem& item)
{
    for (TravelOrderItem* child : item.children) {
        switch (child->node.type) {
        case TravelOrderItemNone:
            SLOG_ERROR(Travel) << "prepareSequentialLayer"
                               << ": Error not allowed type of child node";
            // Ends the whole loop, so children after this one stay unprepared.
            return;
        case TravelOrderItemSequentialLayer: prepareSequentialLayer(*child); break;
        case TravelOrderItemSequentialIsland: prepareSequentialIsland(*child); break;
        case TravelOrderItemMergePaths: prepareMergePaths(*child); break;
        default: break;
        }
        child->node.initDone();
    }
}

void prepareSequentialIsland(TravelOrderItem& item)
{
    if (item.islandPrepared)
        return;
    // Set before the checks below, so an item that fails one of them is not tried again.
    item.islandPrepared = true;
    const char* noInset = " : Error not allowed to not have any Inset node to generate islands";
    if (item.children.empty()) {
        SLOG_ERROR(Travel) << "prepareSequentialIsland" << noInset;
        return;
    }
    std::vector<std::vector<TravelOrderPath>*> sources;
    for (TravelOrderItem* child : item.children) {
        const uint32_t type = child->node.type;
        if (type == TravelOrderItemNone || type == TravelOrderItemSequentialLayer ||
            type == TravelOrderItemSequentialIsland || type > TravelOrderItemSequentialIsland) {
            SLOG_ERROR(Travel) << "prepareSequentialIsland"
                               << ": Error not allowed type of child node";
            return;
        }
        if (type == TravelOrderItemInset) {
            sources.push_back(child->node.insetPaths);
        } else if (type == TravelOrderItemMergePaths) {
            // The merge fills the insetPaths read just below, so it has to come first. A group of
            // infill alone is no source of islands, but its paths are still shared out later.
            prepare(*child);
            if (hasInsetChild(*child))
                sources.push_back(child->node.insetPaths);
        }
    }
    if (sources.empty()) {
        SLOG_ERROR(Travel) << "prepareSequentialIsland" << noInset;
        return;
    }
    // Islands come from a single set of insets. A plain inset child beside a merged group that has
    // insets already makes two sources and ends here.
    if (sources.size() > 1) {
        SLOG_ERROR(Travel)
            << "prepareSequentialIsland"
            << " : Error at most one inset must be found at the top level otherwise it has "
               "to be merged or part of another sequential island";
        return;
    }
    const std::vector<TravelOrderPath>* source = sources[0];
    // A null source counts as zero levels and adds no paths to `all`.
    const size_t levels = source ? source->size() : 0;
    Paths all;
    if (source)
        for (const TravelOrderPath& level : *source)
            all.insert(all.end(), level.paths.begin(), level.paths.end());
    IslandTree tree;
    makeIslandTree(tree, all);
    Paths outlines;
    collectIslandOutlines(item, outlines, tree, all);

    TravelOrderNode& node = item.node;
    // Indexed as islandGroups[outline][child][level]. Each child gets a slot in each island, even
    // if no path lands there, so the child index matches item.children. Without outlines it is
    // empty and no path is handed out.
    node.islandGroups.resize(outlines.size());
    for (auto& island : node.islandGroups) {
        island.resize(item.children.size());
        for (auto& child : island)
            child.resize(levels);
    }
    if (!outlines.empty())
        for (TravelOrderItem* child : item.children) {
            TravelOrderNode& c = child->node;
            if (infillLike(c)) {
                // Infill has a single row of flags and insets one row per level, matching the rows
                // handed to give() below.
                c.pathUsed.resize(1);
                c.pathUsed[0].resize(c.infillPath ? c.infillPath->pathCount() : 0, false);
            } else if (insetLike(c) && c.insetPaths) {
                c.pathUsed.resize(c.insetPaths->size());
                for (size_t k = 0; k < c.insetPaths->size(); ++k)
                    c.pathUsed[k].resize((*c.insetPaths)[k].paths.size(), false);
            }
        }
    // Every path goes to the first island, in outline order, that holds it; the outline
    // boxes give the few islands that can.
    PathBoxIndex outlineBoxes;
    outlineBoxes.build(outlines);
    std::vector<uint32_t> near;
    for (size_t ci = 0; ci < item.children.size() && !outlines.empty(); ++ci) {
        TravelOrderNode& c = item.children[ci]->node;
        auto give = [&](const TravelOrderPath& from, TravelBits& used, size_t level) {
            for (auto& island : node.islandGroups)
                if (island[ci].size() <= level)
                    island[ci].resize(level + 1);
            for (size_t p = 0; p < from.paths.size() && p < used.size(); ++p) {
                if (used[p])
                    continue;
                const Path& path = from.paths[p];
                if (path.empty()) { // held by any outline: the first takes it
                    node.islandGroups[0][ci][level].paths.push_back(path);
                    used[p] = true;
                    continue;
                }
                outlineBoxes.query(PathBoxIndex::boxOf(path), near);
                // The box query only narrows the choice; insideOrOn() decides. The break keeps a
                // path in one island: if outlines 1 and 4 both hold it, it goes to whichever
                // `near` lists first, so `near` has to be in outline order. A path that no outline
                // holds keeps its flag unset and joins no island.
                for (uint32_t i : near)
                    if (insideOrOn(path, outlines[i])) {
                        node.islandGroups[i][ci][level].paths.push_back(path);
                        used[p] = true;
                        break;
                    }
            }
        };
        if (infillLike(c) && c.infillPath && !c.pathUsed.empty()) {
            // the islands take the block's two-point paths as paths, after the others
            TravelOrderPath expanded;
            if (!c.infillPath->segments.empty())
                expanded.paths = c.infillPath->allPaths();
            // Without segments the block's own path set is passed, which saves copying its paths.
            give(c.infillPath->segments.empty() ? *c.infillPath : expanded, c.pathUsed[0], 0);
        }
        else if (insetLike(c) && c.insetPaths)
            for (size_t k = 0; k < c.insetPaths->size() && k < c.pathUsed.size(); ++k)
                give((*c.insetPaths)[k], c.pathUsed[k], k);
    }
    node.initDone();
}

Paths retractionRegion(const Paths& boundary, const Paths& extra)
{
    Paths united;
    ClipperLib::Clipper clipper;
    // Both sets go in as closed polygons. Under the non-zero rule, outlines wound the same way
    // fuse where they overlap, while a hole wound the other way stays open unless the other set
    // covers it.
    clipper.AddPaths(boundary, ClipperLib::ptSubject, true);
    clipper.AddPaths(extra, ClipperLib::ptClip, true);
    clipper.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return united;
}

void computeRetractions(const Paths& boundary, const TravelConf& conf, TravelTSP& tour,
                        Paths& extra, KeptPathEdges* kept, const Paths* united)
{
    const size_t n = tour.order.size();
    // Fewer than two points leave no travel between points. This returns before any flags are
    // made, and `extra` keeps its paths.
    if (n < 2)
        return;
    Paths own;
    if (!extra.empty() && !united) {
        own = retractionRegion(boundary, extra);
        united = &own;
    }
    // With an empty `extra` the boundary itself is the region, and a `united` passed in is not
    // used.
    const Paths& region = extra.empty() ? boundary : *united;
    // Flag k belongs to the step from tour point k to point k + 1. A step whose stepKinds entry is
    // set is not a travel and gets no retraction.
    tour.retractions = std::make_unique<TravelBits>(n);
    TravelBits& bits = *tour.retractions;
    if (!conf.minimizeRetraction) {
        for (size_t k = 0; k < n; ++k)
            bits[k] = !tour.stepKinds[k];
    } else {
        // This `own` is an edge index and hides the Paths of the same name, which `region` may
        // refer to. The kept index covers the boundary alone, so a region with `extra` in it needs
        // one built here.
        PathEdgeIndex own;
        if (!kept || !extra.empty())
            own.build(region);
        const PathEdgeIndex& index = kept && extra.empty() ? kept->of(boundary) : own;
        std::vector<uint32_t> near;
        for (size_t k = 0; k + 1 < n; ++k) {
            if (tour.stepKinds[k])
                continue;
            const IntPoint& p = tour.points[size_t(tour.order[k])];
            const IntPoint& q = tour.points[size_t(tour.order[k + 1])];
            const int64_t dx = q.X - p.X, dy = q.Y - p.Y;
            const double length = std::sqrt(double(dx * dx + dy * dy));
            // Comes before the crossing search: a travel at or above the limit retracts even if it
            // crosses nothing, and the search is spared.
            if (conf.forceRetractionAboveDistance &&
                length >= double(conf.maxNonRetractionMoveDistance)) {
                bits[k] = true;
                continue;
            }
            if (length <= 0.0)
                continue; // no direction: crosses nothing
            // (ux, uy) points along the travel and (nx, ny) is that direction turned by 90
            // degrees. In this frame a crossing test needs only one offset per vertex.
            const double ux = double(dx) / length, uy = double(dy) / length;
            const double nx = -uy, ny = ux;
            auto dotU = [&](const IntPoint& a) { return int64_t(double(a.X) * ux + double(a.Y) * uy); };
            auto dotN = [&](const IntPoint& a) { return int64_t(double(a.X) * nx + double(a.Y) * ny); };
            // Both ends share the normal offset c up to truncation, and the travel spans s1 to s2.
            // From (0, 0) to (1000, 0) this gives c = 0, s1 = 0 and s2 = 1000.
            const int64_t c = dotN(p), s1 = dotU(p), s2 = dotU(q);
            // Edges whose box misses the travel's (with a few micrometres for the
            // truncations) cannot pass the test: the crossing found lies on the edge and
            // within about three micrometres of the travel.
            const int64_t margin = 4;
            const int64_t minX = std::min(p.X, q.X) - margin, maxX = std::max(p.X, q.X) + margin;
            const int64_t minY = std::min(p.Y, q.Y) - margin, maxY = std::max(p.Y, q.Y) + margin;
            bool crosses = false;
            index.query({minX, minY, maxX, maxY}, near);
            for (size_t r = 0; r < near.size() && !crosses; ++r) {
                // A run is a stretch of consecutive vertices of one path, and vertex v stands for
                // the edge that ends in it. Vertex 0 takes the path's last vertex as its start,
                // which closes the polygon.
                const PathEdgeIndex::Run& run = index.run(near[r]);
                const Path& path = region[run.path];
                // each vertex's normal offset once: it is the next edge's start
                const size_t first = run.first, last = first + run.count;
                int64_t a = dotN(path[first == 0 ? path.size() - 1 : first - 1]);
                for (size_t v = first; v < last && !crosses; ++v) {
                    const IntPoint& cur = path[v];
                    const int64_t bb = dotN(cur);
                    // The edge has to go from strictly one side of the travel's line to the other.
                    // Edges that lie along the line or only touch it do not count, and bb - a
                    // cannot be zero in the division.
                    if ((a < c && c < bb) || (bb < c && c < a)) {
                        const IntPoint& prev = path[v == 0 ? path.size() - 1 : v - 1];
                        // Where the edge meets the line, measured along the travel. For the travel
                        // from (0, 0) to (1000, 0), an edge from (400, -50) to (600, 50) has a =
                        // -50 and bb = 50, so t = 200 * 50 / 100 + 400 = 500, which lies between 0
                        // and 1000.
                        const int64_t t =
                            (dotU(cur) - dotU(prev)) * (c - a) / (bb - a) + dotU(prev);
                        // Strict at both ends, so meeting an edge exactly at the travel's start or
                        // end point is no crossing.
                        if (s1 < t && t < s2)
                            crosses = true;
                    }
                    a = bb;
                }
            }
            bits[k] = crosses;
        }
    }
    // The last step has no next point in the tour to test against, so it is flagged whenever it is
    // a travel.
    bits[n - 1] = !tour.stepKinds[n - 1];
    extra.clear();
}

void combTour(const Paths& fallback, const std::vector<TravelOrderPath>* insetLevels,
              const TravelConf& conf, TravelTSP& tour, std::unique_ptr<IslandCache>& cache)
{
    // The flags come from computeRetractions(); without them there is no travel to pick for a
    // detour.
    if (!conf.avoidCrossingPerimeters || !tour.retractions)
        return;
    // Slot i - 1 holds the detour from point i - 1 to point i, like the retraction flags. The list
    // is made before the level check, so a tour without insets still has one, with no detours
    // filled in.
    tour.combedTravels = std::make_unique<DetourList>(tour.order.size());
    if (!insetLevels || insetLevels->empty())
        return;
    const Paths& combing = insetLevels->back().paths;
    // With three levels, combing runs on level 2 and level 1 is the obstacle. With one level,
    // combing runs on level 0 and `fallback` takes the place of the next one out.
    const Paths& obstacles =
        insetLevels->size() >= 2 ? (*insetLevels)[insetLevels->size() - 2].paths : fallback;
    // Island nodes and outlines are built only when the cache is created, so a cache has to stay
    // with the insets it was made for.
    if (!cache) {
        cache = std::make_unique<IslandCache>();
        makeIslandTree(cache->nodes, combing);
        for (const auto& node : cache->nodes)
            if (node->IsIsland)
                cache->outlines.push_back(combing[node->index]);
        cache->outlineIndex.build(cache->outlines);
    }
    // An index is reused while the address and the path count stay the same. Paths changed in
    // place with an equal count would not be noticed, so they must stay fixed while the cache is
    // in use.
    if (cache->indexedCombing != &combing || cache->combingIndex.size() != combing.size()) {
        cache->combingIndex.build(combing);
        cache->indexedCombing = &combing;
    }
    if (cache->indexedObstacles != &obstacles || cache->obstacleIndex.size() != obstacles.size()) {
        cache->obstacleIndex.build(obstacles);
        cache->indexedObstacles = &obstacles;
    }
    const CombingIndex boxes{&cache->outlineIndex, &cache->combingIndex, &cache->obstacleIndex};
    for (size_t i = 1; i < tour.order.size(); ++i) {
        if (!(*tour.retractions)[i - 1])
            continue;
        const IntPoint& p = tour.points[size_t(tour.order[i - 1])];
        const IntPoint& q = tour.points[size_t(tour.order[i])];
        const int64_t dx = q.X - p.X, dy = q.Y - p.Y;
        // The same limit as in computeRetractions(): a travel this long keeps its retraction and
        // no detour is sought.
        if (conf.forceRetractionAboveDistance &&
            std::sqrt(double(dx * dx + dy * dy)) >= double(conf.maxNonRetractionMoveDistance))
            continue;
        combTravel(combing, obstacles, tour, uint32_t(i), (*tour.combedTravels)[i - 1],
                   cache->outlines, conf.additionalOffset, conf.additionalOffsetDistance,
                   conf.acpShortestOne, conf.acpFollowPerimetersDirection,
                   conf.avoidCrossingPerimetersSecondStage, boxes);
    }
}
