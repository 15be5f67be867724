/*
 * Draws the tours of a computed tree as one SVG element for debugging. The type of the root
 * decides what is drawn: a sequential layer is walked one level down, each child going to the
 * helper that fits where its tours are stored, while a sequential island is drawn directly. Each
 * helper takes the next free step id and returns the one after its last, so numbering runs on
 * through the whole picture.
 */
#include "slicing/travel/TravelOrderDebug.h"

#include <fstream>

#include "geometry/Log.h"
#include "slicing/travel/TravelOrderItem.h"
#include "slicing/travel/PrintPhase.h"
#include "slicing/travel/TravelTSPSolver.h"

namespace {

// Draws a stored tour through a solver that only reads it; returns the next step id.
uint32_t drawTour(std::ostream& out, const TravelTSP& tour, uint32_t firstId)
{
    const ClipperLib::Path points = tour.points.flat();
    TravelTSPSolver view(points);
    // The stored order and step kinds are put straight into the solver, so the picture shows the
    // tour as computed and nothing is searched again.
    view.order = tour.order;
    view.stepKinds = tour.stepKinds;
    return view.writeTourSVGToStream(out, 100, 50, firstId);
}

uint32_t drawIslands(std::ostream& out, const TravelOrderNode& node, uint32_t id)
{
    for (const auto& island : node.islandTours)
        for (const TourList& child : island)
            for (const TravelTSP& tour : child)
                id = drawTour(out, tour, id);
    return id;
}

uint32_t drawList(std::ostream& out, const TravelOrderNode& node, uint32_t id)
{
    if (node.insetTours)
        for (const TravelTSP& tour : *node.insetTours)
            id = drawTour(out, tour, id);
    return id;
}

uint32_t drawSingle(std::ostream& out, const TravelOrderNode& node, uint32_t id)
{
    // Without a tour the id goes back unchanged, so the next tour takes it up without a gap.
    return node.infillTour ? drawTour(out, *node.infillTour, id) : id;
}

} // namespace

void debugCompute(const TravelOrderItem& root, const std::string& name,
                  const ClipperLib::Paths& overlay)
{
    // Append mode puts a second picture of the same name behind the first as another svg element.
    // The stream does not create the output directory; without it the open fails and the call
    // returns silently.
    std::ofstream out("output/" + name + ".svg", std::ios::app);
    if (!out)
        return;
    out << "<svg width=\"2000px\" height=\"2000px\" viewBox=\"0 0 2000 2000\">" << "\n";
    uint32_t id = 0;
    switch (root.node.type) {
    case TravelOrderItemSequentialLayer:
        for (const TravelOrderItem* child : root.children) {
            const TravelOrderNode& node = child->node;
            switch (node.type) {
            case TravelOrderItemInset: id = drawList(out, node, id); break;
            case TravelOrderItemInfill: id = drawSingle(out, node, id); break;
            case TravelOrderItemMergePaths:
                // Subtype 1 keeps a list of tours, one per toured level; any other subtype keeps a
                // single infill tour.
                id = node.subtype == 1 ? drawList(out, node, id) : drawSingle(out, node, id);
                break;
            case TravelOrderItemSequentialIsland: id = drawIslands(out, node, id); break;
            default: break;
            }
        }
        break;
    case TravelOrderItemSequentialIsland: id = drawIslands(out, root.node, id); break;
    default:
        // Only the tours are left out for such a root; the overlay and the closing tag below are
        // still written.
        SLOG_WARNING(Travel) << "debugCompute" << " : error, not a top level kind of node ";
        break;
    }
    for (const ClipperLib::Path& path : overlay) {
        // The first point is read without a check below, so an empty path has to be skipped.
        if (path.empty())
            continue;
        out << "<path fill=\"none\" " << "d=\"M" << path[0].X << " " << path[0].Y << " ";
        // The first point is already written as the move. The path (0,0), (10,0), (10,5) becomes
        // M0 0 L 10 0 L 10 5 Z, where Z closes the contour.
        for (size_t k = 1; k < path.size(); ++k)
            out << " L " << path[k].X << " " << path[k].Y;
        out << " Z\" stroke=\"green\" stroke-width=\"50\" />" << "\n";
    }
    out << "</svg>" << "\n";
}
