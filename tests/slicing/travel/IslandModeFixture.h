/*
 * Builds a synthetic slice of hollow square islands, runs the travel-order driver over it and
 * condenses the resulting tours into one number that a test can compare. The constructor lays out
 * the geometry and turns a small configuration into the slice's travel-order tree. Both planning
 * calls work on that same tree and geometry, the first pass before the second. The digest then
 * reads what planning left in the tree's first child, so it is taken last.
 */
#pragma once

// A slice of N square islands, each with a square hole, three inset rings and a few
// infill lines on either side of the hole, planned under a Sequential Island node (insets
// then infills, island by island) in both passes. Shared by the island-mode test and the
// benchmark. Micrometres.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <clipper.hpp>

#include "slicing/SliceLayer.h"
#include "slicing/travel/TravelOrder.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/travel/PrintPhase.h"
#include "slicing/travel/TravelOrderConfiguration.h"
#include "slicing/travel/TravelOrderDriver.h"
#include "slicing/travel/TravelOrderTree.h"
#include "slicing/travel/TravelTSP.h"

namespace islandmode {

// Holes run the opposite way round from outer squares, which is Clipper's convention for telling
// them apart. The closing point is left out because a polygon's last point joins its first
// implicitly.
inline ClipperLib::Path squarePath(int64_t x, int64_t y, int64_t side, bool hole)
{
    ClipperLib::Path p = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
    if (hole)
        std::reverse(p.begin(), p.end());
    return p;
}

struct IslandSlice {
    explicit IslandSlice(int64_t count)
    {
        levels.resize(3);
        int64_t side = 1;
        // Finds the smallest grid width whose square holds all islands: 1000 islands give 32,
        // since 31 * 31 is only 961.
        while (side * side < count)
            ++side;
        for (int64_t i = 0; i < count; ++i) {
            // a slightly uneven pitch, so that no two islands are equally far
            const int64_t x = (i % side) * 12000 + (i * 37) % 900;
            // The offsets stay below 900 and 700, so islands 10000 wide at a pitch of 12000 keep
            // more than 1000 between them.
            const int64_t y = (i / side) * 12000 + (i * 53) % 700;
            outlines.push_back(squarePath(x, y, 10000, false));
            outlines.push_back(squarePath(x + 4000, y + 4000, 2000, true));
            for (int64_t k = 0; k < 3; ++k) {
                // Outer rings shrink and hole rings grow with k, so both move into the wall
                // between outline and hole. The outer ring spans 200 to 9800 at k = 0 and 1000 to
                // 9000 at k = 2; the hole ring spans 3800 to 6200, then 3000 to 7000.
                levels[k].paths.push_back(
                    squarePath(x + 200 + 400 * k, y + 200 + 400 * k, 9600 - 800 * k, false));
                levels[k].paths.push_back(
                    squarePath(x + 3800 - 400 * k, y + 3800 - 400 * k, 2400 + 800 * k, true));
            }
            for (int64_t line = 0; line < 4; ++line) {
                // The offsets from y are 1600, 3800, 6000 and 8200.
                const int64_t ly = y + 1600 + 2200 * line;
                infill.paths.push_back({{x + 1400, ly}, {x + 3200, ly}});
                infill.paths.push_back({{x + 6800, ly}, {x + 8600, ly}});
            }
        }
        slice.zHeight = 0.2;
        slice.accZHeight = 0.2;
        slice.contours.closedPolygons = outlines;
        TravelOrderConfiguration root("Main");
        root.Type = TravelOrderItemSequentialLayer;
        auto* island = root.addChild(new TravelOrderConfiguration("Sequential Island"));
        island->Type = TravelOrderItemSequentialIsland;
        island->islandExtruders =
            std::make_unique<std::vector<std::vector<ExtruderSelection>>>(1);
        for (const char* phase : {"Insets", "Infills"}) {
            auto* child = island->addChild(new TravelOrderConfiguration(phase));
            // The conversion to std::string makes this compare text; two char pointers would
            // compare addresses.
            const bool insets = std::string(phase) == "Insets";
            child->Type = insets ? TravelOrderItemInset : TravelOrderItemInfill;
            child->Configuration.minimizeRetraction = true;
            // Each call makes a separate extruder, but all carry the same tool, so the phases
            // never differ in tool.
            auto tool = [] {
                auto* e = new GCodeExtruder();
                e->tool = "T0";
                return e;
            };
            if (insets) {
                child->extruders.perimetersExtruder = new ExtruderList();
                for (int k = 0; k < 3; ++k)
                    child->extruders.perimetersExtruder->push_back(tool());
            } else {
                child->extruders.infillExtruder = tool();
            }
            // Pushed only after the branch above has set the extruders, so the row's entries are
            // filled and follow the order of the children.
            island->islandExtruders->front().push_back(child->extruders);
        }
        buildTravelOrderTree(slice.travelOrder, root);
    }

    // One driver call; both passes make one planning of the slice.
    void plan(bool firstPass)
    {
        // These locals start afresh in each call, so the second pass again begins at the origin
        // with no last tour or tool. Only the members carry anything over from the first.
        ClipperLib::IntPoint start(0, 0);
        TravelTSP* last = nullptr;
        ClipperLib::Paths pending;
        WipeTowerUse used, reused;
        bool stop = false;
        ToolStatePtr tool;
        computeTravelOrder(slice.travelOrder, &start, &levels, &infill, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0,
                           &outlines, false, &last, &pending, &outlines, nullptr, firstPass,
                           &used, &reused, nullptr, nullptr, &stop, &tool, slice, false);
    }

    // FNV-1a over the island order, the groups' sizes and every tour's order, step kinds
    // and retraction flags: equal digests mean equal tours.
    uint64_t digest() const
    {
        uint64_t h = 1469598103934665603ull;
        // Feeds each value as eight bytes, lowest first, so the digest depends on neither the
        // value's original width nor the machine's byte order.
        auto add = [&h](int64_t v) {
            for (int b = 0; b < 8; ++b) {
                h ^= uint64_t(v >> (8 * b)) & 0xff;
                h *= 1099511628211ull;
            }
        };
        const TravelOrderNode& node = slice.travelOrder.children.at(0)->node;
        for (uint32_t k : node.islandOrder)
            add(k);
        for (const auto& island : node.islandGroups)
            for (const auto& child : island)
                for (const TravelOrderPath& level : child)
                    add(int64_t(level.paths.size()));
        for (const auto& island : node.islandTours)
            for (const auto& child : island)
                for (const TravelTSP& tour : child) {
                    for (int32_t o : tour.order)
                        add(o);
                    for (size_t b = 0; b < tour.stepKinds.size(); ++b)
                        add(tour.stepKinds[b]);
                    // A tour without retraction flags adds nothing here.
                    if (tour.retractions)
                        for (size_t b = 0; b < tour.retractions->size(); ++b)
                            add((*tour.retractions)[b]);
                }
        return h;
    }

    std::vector<TravelOrderPath> levels; // the inset rings, outside in
    // As built, island i owns the eight lines from index 8 * i on, left and right of the hole in
    // turn.
    TravelOrderPath infill;
    ClipperLib::Paths outlines;
    SliceLayer slice;
};

} // namespace islandmode
