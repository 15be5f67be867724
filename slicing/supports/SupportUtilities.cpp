/*
 * Helpers shared by the support steps: growing regions by pattern widths, walking the slice table
 * by thickness, and editing the kind lists and the extruder tree. Both walks take their bound from
 * supportTableSize, skip slices inserted by the merger and report failure through the return
 * value, leaving `out` as it was. A missing pattern silently counts as width 0 when growing;
 * checkHalfWidthPatterns is what makes it visible.
 */
#include "slicing/supports/SupportUtilities.h"

#include <algorithm>
#include <cmath>

#include "geometry/Log.h"
#include "geometry/PathHelpers.h"
#include "slicing/SliceLayer.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/infill/InfillBase2D.h"
#include "slicing/supports/SupportPolygons.h"
#include "slicing/supports/SupportSettings.h"
#include "slicing/travel/TravelOrderConfiguration.h"

size_t supportTableSize(const SupportSliceTable& table)
{
    return std::min(table.size(), table.capacity());
}

uint32_t patternWidth(const InfillBase2D* pattern)
{
    return pattern ? pattern->getExtrusionWidth() : 0;
}

void offsetByHalfWidth(const ClipperLib::Paths& region, const InfillBase2D* a,
                       const InfillBase2D* b, ClipperLib::Paths& out)
{
    // Integer halving drops the remainder: widths 401 and 300 give 200.
    const uint32_t delta = std::max(patternWidth(a), patternWidth(b)) / 2;
    out = supportpolygons::offset(region, static_cast<double>(delta), 5.0);
}

bool checkHalfWidthPatterns(std::initializer_list<const InfillBase2D*> patterns)
{
    for (const InfillBase2D* pattern : patterns)
        if (!pattern) {
            SLOG_WARNING(Supports) << "offsetByHalfWidth" << " infill configuration not set ";
            return false;
        }
    return true;
}

bool findSliceAbove(uint32_t start, double distance, const SupportSliceTable& table,
                    uint32_t& out)
{
    const size_t n = supportTableSize(table);
    double acc = 0.0;
    for (size_t k = size_t(start) + 1; k < n; ++k) {
        const SliceLayer* slice = table[k];
        if (slice->insertedByMerger)
            continue;
        acc += slice->zHeight;
        // The slice that reaches the distance is the result, and `start` itself is not counted:
        // with 0.2 mm slices and no spacers, start 5 and distance 0.4 give 7. The tolerance
        // absorbs rounding in the sum.
        if (acc + 1e-5 > distance) {
            out = static_cast<uint32_t>(k);
            return true;
        }
    }
    return false;
}

bool findBoundariesBelow(const SupportSettings& settings, uint32_t index, double distance,
                         const SupportSliceTable& table, uint32_t& out,
                         std::vector<uint32_t>& bedList, std::vector<uint32_t>& objectList)
{
    const size_t n = supportTableSize(table);
    if (index < 2 || index >= n)
        return false;
    // Lists shorter than the table and null entries count as no boundary.
    auto boundary = [](const std::vector<SupportSlices*>& list, size_t k) {
        return k < list.size() && list[k] && list[k]->isBoundary && !list[k]->support.empty();
    };
    double acc = 0.0;
    for (int64_t k = int64_t(index) - 1; k >= 0; --k) {
        const SliceLayer* slice = table[k];
        if (slice->insertedByMerger)
            continue;
        // Recorded before the distance test, so the slice that ends the walk is included, and the
        // lists keep what was found even when the walk runs out and returns false.
        if (boundary(settings.bottomBedSupports, k))
            bedList.push_back(static_cast<uint32_t>(k));
        if (boundary(settings.bottomObjectSupports, k))
            objectList.push_back(static_cast<uint32_t>(k));
        acc += slice->zHeight;
        if (acc + 1e-5 > distance) {
            out = static_cast<uint32_t>(k);
            return true;
        }
    }
    return false;
}

void keepSignificantPaths(const ClipperLib::Paths& in, ClipperLib::Paths& out)
{
    for (const ClipperLib::Path& path : in) {
        if (path.size() < 3 || closedPathLength(path) <= 400)
            continue;
        // fabs lets holes, whose area is negative, pass as well; the cast truncates, so 2400.9
        // counts as 2400 and is dropped.
        if (static_cast<int64_t>(std::fabs(ClipperLib::Area(path))) <= 2400)
            continue;
        out.push_back(path);
    }
}

void insertSupportSlicesAt(SupportSettings& settings, size_t index)
{
    for (std::vector<SupportSlices*>* list : settings.kindLists()) {
        list->push_back(nullptr);
        // Shifts from the back so that no owning pointer is overwritten before it has moved up.
        for (size_t k = list->size() - 1; k > index; --k)
            (*list)[k] = (*list)[k - 1];
        (*list).at(index) = new SupportSlices();
    }
}

namespace {

void setThickness(GCodeExtruder* extruder, double thickness)
{
    if (extruder)
        extruder->layerThickness = thickness;
}

void setThickness(const std::vector<GCodeExtruder*>* list, double thickness)
{
    if (list)
        for (GCodeExtruder* extruder : *list)
            setThickness(extruder, thickness);
}

void setThickness(const ExtruderSelection& selection, double thickness)
{
    setThickness(selection.infillExtruder, thickness);
    setThickness(selection.perimetersExtruder, thickness);
    setThickness(selection.advancedInfillExtruder, thickness);
}

} // namespace

// An extruder referenced from several nodes is just set again to the same value; a null node ends
// its branch.
void setLayerThicknessInTree(TravelOrderConfiguration* node, double thickness)
{
    if (!node)
        return;
    setThickness(node->extruders, thickness);
    if (node->islandExtruders)
        for (const std::vector<ExtruderSelection>& row : *node->islandExtruders)
            for (const ExtruderSelection& choice : row)
                setThickness(choice, thickness);
    for (TravelOrderConfiguration* child : node->children)
        setLayerThicknessInTree(child, thickness);
}
