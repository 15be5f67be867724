// What the colour of a piece tells: the ramp of a value, the tool colours, the top of the
// speed scale, the two display-choice slots and the solid piece.
#include <tbb/concurrent_vector.h>

#include "toolpath/OgrePathViewer.h"

#include <cctype>
#include <cmath>
#include <string>

#include <Ogre.h>

#include "geometry/Log.h"
#include "slicing/CommonSlicer.h"
#include "slicing/SliceLayer.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/travel/PrintPhase.h"
#include "slicing/travel/TravelOrderItem.h"
#include "toolpath/ToolpathItems.h"
#include "ui_toolpathMainWindow.h"
#include "viewer/OgreCommon.h"

// Turns speeds, temperatures, layer heights and tool names into colours, and hands solid pieces
// over in the colour the display choice asks for. The ramp runs blue, cyan, green, yellow, red
// over four equal quarters of its maximum. getMaxMoveSpeed walks the print-order trees and leaves
// the top of the speed scale in maxMoveSpeed, so it has to run before speed colours are taken. The
// two slots store ToolpathMode and ViewerMode and ask for a rebuild, and appendSolidPiece reads
// ViewerMode for each piece. Tool colours are kept in toolColours, so a tool keeps the first one
// it got.
void toolpathColourRamp(const double& max, const double& value, Ogre::ColourValue& out)
{
    out = Ogre::ColourValue::Blue;
    if (value >= max) {
        out = Ogre::ColourValue::Red;
        return;
    }
    const double step = max * 0.25;
    // checked before dividing: a step of 0 would truncate an infinity
    if (value < 0.0)
        return;
    // With ordinary numbers 0 <= value < max holds here, so this is met just when a quarter of a
    // minute max underflows to 0.
    if (step <= 0.0) {
        out = Ogre::ColourValue::Red;
        return;
    }
    // For max 6000 and value 2250 the step is 1500, i is 1 and t is 0.5, which gives (0, 1, 0.5),
    // halfway from cyan to green.
    const int32_t i = int32_t(value / step);
    const float t = float((value - i * step) / step);
    switch (i) {
    case 0: out = Ogre::ColourValue(0.0f, t, 1.0f, 1.0f); break;
    case 1: out = Ogre::ColourValue(0.0f, 1.0f, 1.0f - t, 1.0f); break;
    case 2: out = Ogre::ColourValue(t, 1.0f, 0.0f, 1.0f); break;
    case 3: out = Ogre::ColourValue(1.0f, 1.0f - t, 0.0f, 1.0f); break;
    default: break;
    }
}

void OgrePathViewer::getToolColour(const std::string& tool, Ogre::ColourValue& out)
{
    const auto found = toolColours.find(tool);
    // A null entry counts as missing and is replaced below.
    if (found != toolColours.end() && found->second != nullptr) {
        out = *found->second;
        return;
    }
    // Tool "T<n>" takes the n-th colour of a palette of clearly different hues, whatever
    // the order the tools are met in; another name takes the first colour no tool holds.
    // Past the palette, hues a golden angle apart.
    static const Ogre::ColourValue palette[] = {
        Ogre::ColourValue(1.00f, 0.50f, 0.00f, 1.0f),  // orange
        Ogre::ColourValue(0.10f, 0.35f, 1.00f, 1.0f),  // blue
        Ogre::ColourValue(0.10f, 0.80f, 0.10f, 1.0f),  // green
        Ogre::ColourValue(0.90f, 0.10f, 0.90f, 1.0f),  // magenta
        Ogre::ColourValue(1.00f, 0.90f, 0.00f, 1.0f),  // yellow
        Ogre::ColourValue(0.00f, 0.85f, 0.85f, 1.0f),  // cyan
        Ogre::ColourValue(0.85f, 0.05f, 0.05f, 1.0f),  // red
        Ogre::ColourValue(0.55f, 0.30f, 0.10f, 1.0f),  // brown
    };
    const size_t paletteSize = sizeof(palette) / sizeof(palette[0]);
    const auto colourAt = [&](size_t n) {
        if (n < paletteSize) return palette[n];
        Ogre::ColourValue c;
        // The first hue past the palette is 0. For n = 10 it is 2 * 0.618 = 1.236, of which fmod
        // keeps 0.236, since a hue has to stay below 1.
        c.setHSB(float(std::fmod(double(n - paletteSize) * 0.618033988749895, 1.0)), 0.9f, 1.0f);
        return c;
    };
    // Compares exact components, which works because the stored colours come from the same
    // colourAt.
    const auto taken = [&](const Ogre::ColourValue& candidate) {
        for (const auto& entry : toolColours)
            if (entry.second != nullptr && *entry.second == candidate)
                return true;
        return false;
    };
    size_t n = 0;
    // A length of 2 to 5 leaves at most four digits, so stoul below can neither fail nor overflow.
    // "T12345" is treated as a plain name.
    bool numbered = tool.size() > 1 && tool.size() < 6 && tool[0] == 'T';
    // The loop ends at the first character that is no digit. The cast is needed because isdigit is
    // undefined for negative char values.
    for (size_t k = 1; numbered && k < tool.size(); ++k)
        numbered = std::isdigit(static_cast<unsigned char>(tool[k])) != 0;
    // "T2" gives n = 2, the green entry. Numbered names skip the search for a free colour, so
    // their colour depends on the number alone.
    if (numbered) n = size_t(std::stoul(tool.substr(1)));
    Ogre::ColourValue candidate = colourAt(n);
    while (!numbered && taken(candidate)) candidate = colourAt(++n);
    // The map owns a copy, which the lookup at the top returns for later calls with this name.
    toolColours[tool] = std::make_unique<Ogre::ColourValue>(candidate);
    out = candidate;
}

namespace {

// Raises `max` (mm/min) by an extruder's print speed and, with moves, its travel speed;
// compared in 64 bits, the low 32 bits kept.
void raiseBy(int32_t& max, const GCodeExtruder* extruder, bool includeMoves)
{
    if (extruder == nullptr)
        return;
    if (extruder->writeSpeed > int64_t(max))
        max = int32_t(uint32_t(uint64_t(extruder->writeSpeed)));
    // Compared with a max that the print speed may just have raised, so the largest of the three
    // values remains.
    if (includeMoves && extruder->moveSpeed > int64_t(max))
        max = int32_t(uint32_t(uint64_t(extruder->moveSpeed)));
}

// A path without order entries draws nothing, so its extruder must not stretch the speed scale.
bool counts(const TravelTSP* path) { return path != nullptr && !path->order.empty(); }

void raiseByInsets(int32_t& max, const TourList* paths, const ExtruderList* extruders, bool includeMoves)
{
    if (paths == nullptr || extruders == nullptr)
        return;
    // Path k belongs to extruder k. The loop ends with the shorter list, so surplus entries on
    // either side are ignored.
    for (size_t k = 0; k < paths->size() && k < extruders->size(); ++k)
        if (counts(&(*paths)[k]))
            raiseBy(max, (*extruders)[k], includeMoves);
}

}  // namespace

// Starts again from 0 and raises the member slice by slice, rafts included. Without a slicer it
// stays 0, and the ramp then shows speeds of 0 and above in red.
void OgrePathViewer::getMaxMoveSpeed()
{
    maxMoveSpeed = 0;
    if (slicer != nullptr)
        for (uint32_t i = 0; i < numberOfMeshInstances; ++i) {
            // Either table list may hold fewer entries than there are mesh instances, so each is
            // checked on its own.
            if (i < slicer->raftSlices.size())
                for (size_t s = 0; s < slicer->raftSlices[i].size(); ++s)
                    getMaxMoveSpeed_helper(int32_t(i), int32_t(s), slicer->raftSlices, true);
            if (i < slicer->slices.size())
                for (size_t s = 0; s < slicer->slices[i].size(); ++s)
                    getMaxMoveSpeed_helper(int32_t(i), int32_t(s), slicer->slices, true);
        }
    SLOG_DEBUG(View) << "getMaxMoveSpeed"
                     << " getMaxMoveSpeed = " << maxMoveSpeed;
}

void OgrePathViewer::getMaxMoveSpeed_helper(int32_t meshIndex, int32_t sliceIndex,
                                            const std::vector<SliceTable>& tables, bool includeMoves)
{
    if (meshIndex < 0 || size_t(meshIndex) >= tables.size())
        return;
    const SliceTable& table = tables[size_t(meshIndex)];
    if (sliceIndex < 0 || size_t(sliceIndex) >= table.size() || table[size_t(sliceIndex)] == nullptr)
        return;
    getMaxMoveSpeed_helper_rec(meshIndex, sliceIndex, &table[size_t(sliceIndex)]->travelOrder.root(),
                               includeMoves);
}

// Reads an item's own paths, or for a sequential island the paths kept per island and child, and
// then descends into the children. As the maximum is only ever raised, meeting an extruder twice
// does no harm.
void OgrePathViewer::getMaxMoveSpeed_helper_rec(int32_t meshIndex, int32_t sliceIndex, const TravelOrderItem* item,
                                                bool includeMoves)
{
    if (item == nullptr)
        return;
    const TravelOrderNode& node = item->node;
    switch (node.type) {
    case TravelOrderItemInset:
    case TravelOrderItemInfill:
    case TravelOrderItemMergePaths:
        if (insetLike(node))
            raiseByInsets(maxMoveSpeed, node.insetTours.get(), node.extruders.perimetersExtruder, includeMoves);
        else if (counts(node.infillTour.get()))
            raiseBy(maxMoveSpeed, infillExtruderOf(node.extruders, sliceIndex), includeMoves);
        break;
    case TravelOrderItemSequentialLayer: break;
    // An island item keeps its paths in islandTours[island][child]. The extruders come from the
    // first entry of islandExtruders, indexed by child and shared by the islands.
    case TravelOrderItemSequentialIsland: {
        const std::vector<ExtruderSelection>* selections =
            node.islandExtruders != nullptr && !node.islandExtruders->empty() ? &node.islandExtruders->front()
                                                                                : nullptr;
        for (uint32_t j : node.islandOrder) {
            if (j >= node.islandTours.size())
                continue;
            const std::vector<TourList>& phases = node.islandTours[j];
            // Index c ties three lists together: the paths of this island, the child items and the
            // extruder selections.
            for (size_t c = 0; c < phases.size() && c < item->children.size(); ++c) {
                const TravelOrderItem* child = item->children[c];
                const ExtruderSelection* selection =
                    selections != nullptr && c < selections->size() ? &(*selections)[c] : nullptr;
                if (child == nullptr || selection == nullptr)
                    continue;
                const TravelOrderNode& phase = child->node;
                if (insetLike(phase)) {
                    const ExtruderList* extruders = selection->perimetersExtruder;
                    // Paths and extruders are paired by index, so with unequal counts a path could
                    // be given the wrong extruder; such a phase is left out.
                    if (extruders == nullptr || extruders->size() != phases[c].size())
                        SLOG_WARNING(View) << "getMaxMoveSpeed_helper_rec"
                                           << " Size Issue on Islands, skipping";
                    else
                        raiseByInsets(maxMoveSpeed, &phases[c], extruders, includeMoves);
                } else if (phase.type == TravelOrderItemInfill || phase.type == TravelOrderItemMergePaths) {
                    // An infill phase keeps its single path at the front of the list.
                    if (!phases[c].empty() && counts(&phases[c].front()))
                        raiseBy(maxMoveSpeed, infillExtruderOf(*selection, sliceIndex), includeMoves);
                } else {
                    SLOG_ERROR(View) << "getMaxMoveSpeed_helper_rec"
                                     << " Error: no such kind of path ";
                }
            }
        }
        break;
    }
    default:
        SLOG_WARNING(View) << "getMaxMoveSpeed_helper_rec"
                           << " : no such kind of item " << node.type << " for item with name " << item->name;
        break;
    }
    for (const TravelOrderItem* child : item->children)
        getMaxMoveSpeed_helper_rec(meshIndex, sliceIndex, child, includeMoves);
}

void OgrePathViewer::changeViewMode(bool)
{
    SLOG_DEBUG(View) << "changeViewMode"
                     << " : taken ";
    // With neither button checked the mode stays as it was, and the rebuild below still runs.
    if (ui->viewLines->isChecked())
        ToolpathMode = 2;
    else if (ui->viewLayers->isChecked())
        ToolpathMode = 3;
    else
        SLOG_WARNING(View) << "changeViewMode"
                           << " : problem ";
    updateToolpath(true);
}

void OgrePathViewer::onViewerMode(int mode)
{
    // Kept from before the assignment, so that choosing the mode already shown does not rebuild.
    const int32_t before = ViewerMode;
    if (mode >= 0 && mode <= 4) {
        ViewerMode = mode;
    } else {
        SLOG_WARNING(View) << "onViewerMode"
                           << " No such kind of viewer mode ";
        ViewerMode = 0;
        // The argument follows the fallback so that the test below compares the stored mode: a
        // call with 7 rebuilds when mode 3 was shown, but not when mode 0 was.
        mode = 0;
    }
    if (mode != before)
        updateToolpath(true);
}

void OgrePathViewer::appendSolidPiece(Ogre::ManualObject* tube, const Ogre::Vector3& A, const Ogre::Vector3& B,
                                      double width, double height, const Ogre::ColourValue* speedColour,
                                      const Ogre::ColourValue* toolColour, const Ogre::ColourValue* temperatureColour,
                                      const Ogre::ColourValue* layerHeightColour)
{
    // Stays null in mode 0, where the piece is passed on without a colour of its own.
    const Ogre::ColourValue* colour = nullptr;
    switch (ViewerMode) {
    case 1: colour = speedColour; break;
    case 2: colour = toolColour; break;
    case 3: colour = temperatureColour; break;
    case 4: colour = layerHeightColour; break;
    default: break;
    }
    // The piece is level: its bottom is the z of A, its top lies height above that, and B.z is not
    // read.
    const double z1 = double(A.z);
    const double z2 = z1 + height;
    ogreCommon->createPathSegment(tube, double(A.x), double(A.y), double(B.x), double(B.y), z1, z2, width, colour);
}
