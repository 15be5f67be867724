// The walk of one slice's print-order tree, the dispatch of its items to the tube builders,
// and the least tube builders: every extruded segment as one line.
#include <tbb/concurrent_vector.h>

#include "toolpath/OgrePathViewer.h"

#include <iostream>

#include <Ogre.h>

#include "slicing/SliceLayer.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/gcode/MultimaterialScheduling.h"
#include "slicing/travel/PrintPhase.h"
#include "slicing/travel/TravelOrderItem.h"
#include "toolpath/ToolpathItems.h"

namespace {

// Items below `item`, its own not counted.
uint32_t itemsBelow(const TravelOrderItem& item)
{
    uint32_t count = 0;
    for (const TravelOrderItem* child : item.children)
        if (child != nullptr)
            count += 1 + itemsBelow(*child);
    return count;
}

// Entry `i` of `list`, null when absent.
template <class List>
auto* entryOf(List& list, size_t i)
{
    return i < list.size() ? &list[i] : nullptr;
}

}  // namespace

void OgrePathViewer::createLayerNew(int32_t meshIndex, int32_t sliceIndex, uint32_t* objectCounter,
                                    const std::vector<SliceTable>& tables, MultimaterialScheduling* schedule,
                                    uint8_t* stop, ToolStatePtr* holder)
{
    if (meshIndex < 0 || size_t(meshIndex) >= tables.size())
        return;
    const SliceTable& table = tables[size_t(meshIndex)];
    if (sliceIndex < 0 || size_t(sliceIndex) >= table.size())
        return;
    SliceLayer* slice = table[size_t(sliceIndex)];
    if (slice == nullptr || slice->insertedByMerger != 0)
        return;
    uint32_t treeIndex = 0;
    createLayerNew_rec(meshIndex, sliceIndex, objectCounter, slice->accZHeight, &slice->travelOrder.root(),
                       &treeIndex, slice->zHeight, schedule, stop, holder);
}

void OgrePathViewer::createLayerNew_rec(int32_t meshIndex, int32_t sliceIndex, uint32_t* objectCounter,
                                        double accZHeight, TravelOrderItem* item, uint32_t* treeIndex,
                                        double zHeight, MultimaterialScheduling* schedule, uint8_t* stop,
                                        ToolStatePtr* holder)
{
    if (item == nullptr)
        return;
    const uint32_t index = ++*treeIndex;
    // an index the feature tree does not know enters hidden
    if (!shownItems[int(index)]) {
        *treeIndex += itemsBelow(*item);  // later items keep the feature tree's indices
        return;
    }
    TravelOrderNode& node = item->node;
    const auto inset = [&] {
        createPerimeters(meshIndex, sliceIndex, objectCounter, node.insetPaths, node.insetTours.get(),
                         node.extruders.perimetersExtruder, accZHeight, showMoves, &item->name, zHeight, item,
                         schedule, stop, &node.pathDone, holder);
    };
    const auto infill = [&] {
        createInfill(meshIndex, sliceIndex, objectCounter, node.infillPath, node.infillTour.get(),
                     infillExtruderOf(node.extruders, sliceIndex), accZHeight, showMoves, &item->name, zHeight,
                     item, schedule, stop, &node.done, holder);
    };
    switch (node.type) {
    case TravelOrderItemInset: inset(); break;
    case TravelOrderItemInfill: infill(); break;
    case TravelOrderItemMergePaths:
        if (node.subtype == 1)
            inset();
        else
            infill();
        break;
    case TravelOrderItemSequentialLayer:
        for (TravelOrderItem* child : item->children) {
            createLayerNew_rec(meshIndex, sliceIndex, objectCounter, accZHeight, child, treeIndex, zHeight,
                               schedule, stop, holder);
            if (*stop != 0)
                return;
        }
        break;
    case TravelOrderItemSequentialIsland: {
        if (*stop != 0 || node.islandTours.empty())
            return;
        int32_t childLimit = -1;
        for (uint32_t island : node.islandOrder)
            createLayerNew_SequentialIslandHelper(meshIndex, sliceIndex, objectCounter, accZHeight, item, zHeight,
                                                  schedule, stop, holder, int32_t(island), &childLimit);
        break;
    }
    default:
        std::cout << "createLayerNew_rec"
                  << ": no such kind of item " << node.type << " for item with name " << item->name
                  << " order = " << index << std::endl;
        break;
    }
}

void OgrePathViewer::createLayerNew_SequentialIslandHelper(int32_t meshIndex, int32_t sliceIndex,
                                                           uint32_t* objectCounter, double accZHeight,
                                                           TravelOrderItem* item, double zHeight,
                                                           MultimaterialScheduling* schedule, uint8_t* stop,
                                                           ToolStatePtr* holder, int32_t islandIndex,
                                                           int32_t* childLimit)
{
    const size_t n = *childLimit < 0 ? item->children.size() : size_t(*childLimit);
    if (n == 0 || islandIndex < 0)
        return;
    TravelOrderNode& node = item->node;
    const size_t j = size_t(islandIndex);
    // a table without this island's entry leaves the island's children out
    auto* groups = entryOf(node.islandGroups, j);
    auto* tours = entryOf(node.islandTours, j);
    if (tours == nullptr)
        return;
    if (node.islandPathDone.size() <= j)
        node.islandPathDone.resize(j + 1);
    std::vector<TravelBits>& doneOfIsland = node.islandPathDone[j];
    const std::vector<ExtruderSelection>* selections =
        node.islandExtruders != nullptr && !node.islandExtruders->empty() ? &node.islandExtruders->front() : nullptr;

    const uint8_t stopBefore = *stop;
    for (size_t k = 0; k < n && k < item->children.size(); ++k) {
        TravelOrderItem* child = item->children[k];
        if (child == nullptr)
            continue;
        const bool shown = shownItems[treeIndexByName[child->name]];
        const TravelOrderNode& childNode = child->node;
        std::vector<TravelOrderPath>* data = groups != nullptr ? entryOf(*groups, k) : nullptr;
        TourList* paths = entryOf(*tours, k);
        const ExtruderSelection* extruders = selections != nullptr ? entryOf(*selections, k) : nullptr;
        if (doneOfIsland.size() <= k)
            doneOfIsland.resize(k + 1);
        TravelBits& done = doneOfIsland[k];
        if (insetLike(childNode)) {
            if (shown)
                createPerimeters(meshIndex, sliceIndex, objectCounter, data, paths,
                                 extruders != nullptr ? extruders->perimetersExtruder : nullptr, accZHeight,
                                 showMoves, &child->name, zHeight, child, schedule, stop, &done, holder);
        } else if (childNode.type == TravelOrderItemInfill || childNode.type == TravelOrderItemMergePaths) {
            if (shown && (childNode.type == TravelOrderItemInfill || childNode.subtype == 2)) {
                bool infillDone = testBit(done, 0);
                createInfill(meshIndex, sliceIndex, objectCounter,
                             data != nullptr && !data->empty() ? &data->front() : nullptr,
                             paths != nullptr && !paths->empty() ? &paths->front() : nullptr,
                             extruders != nullptr ? infillExtruderOf(*extruders, sliceIndex) : nullptr, accZHeight,
                             showMoves, &child->name, zHeight, child, schedule, stop, &infillDone, holder);
                if (infillDone)
                    setBit(done, 0);
                else if (done.size() > 0)
                    done.reset(0);
            }
        } else {
            std::cout << "createLayerNew_SequentialIslandHelper"
                      << " : error unknown child type" << std::endl;
        }
        // the following islands handle only the children up to this one in this pass
        if (*stop != stopBefore) {
            *childLimit = int32_t(k + 1);
            return;
        }
    }
}

void OgrePathViewer::createPerimeters(int32_t meshIndex, int32_t sliceIndex, uint32_t* objectCounter,
                                      std::vector<TravelOrderPath>* insetData, TourList* orderedInsets,
                                      ExtruderList* extruders, double accZHeight, bool moves,
                                      const std::string* feature, double zHeight, TravelOrderItem* item,
                                      MultimaterialScheduling* schedule, uint8_t* stop, TravelBits* doneBits,
                                      ToolStatePtr* holder)
{
    if (extruders != nullptr && !extruders->empty() && insetData != nullptr) {
        createForcedWipeTowersOfInsets(meshIndex, sliceIndex, objectCounter, accZHeight, moves, feature, zHeight,
                                       item, insetData, extruders, schedule, stop, holder);
        createWipeTowersOfInsets(meshIndex, sliceIndex, objectCounter, accZHeight, moves, feature, zHeight, item,
                                 insetData, schedule, stop, holder);
    }
    switch (ToolpathMode) {
    case 2:
        createPerimetersAsLines(meshIndex, sliceIndex, objectCounter, orderedInsets, extruders, accZHeight, moves,
                                feature, zHeight, item, schedule, stop, doneBits, holder);
        break;
    case 3:
        createPerimetersAsSolidLayers(meshIndex, sliceIndex, objectCounter, orderedInsets, extruders, accZHeight,
                                      moves, feature, zHeight, item, schedule, stop, doneBits, holder);
        break;
    default: std::cout << "createPerimeters"
                       << ": Unknown mode " << std::endl;
    }
}

void OgrePathViewer::createInfill(int32_t meshIndex, int32_t sliceIndex, uint32_t* objectCounter,
                                  TravelOrderPath* infillData, TravelTSP* orderedInfill, GCodeExtruder* extruder,
                                  double accZHeight, bool moves, const std::string* feature, double zHeight,
                                  TravelOrderItem* item, MultimaterialScheduling* schedule, uint8_t* stop,
                                  bool* done, ToolStatePtr* holder)
{
    if (orderedInfill != nullptr) {
        createForcedWipeTowerInfill(meshIndex, sliceIndex, objectCounter, accZHeight, moves, feature, zHeight, item,
                                    infillData, extruder, schedule, stop, holder);
        createWipeTowerInfill(meshIndex, sliceIndex, objectCounter, accZHeight, moves, feature, zHeight, item,
                              infillData, schedule, stop, holder);
    }
    switch (ToolpathMode) {
    case 2:
        createInfillAsLines(meshIndex, sliceIndex, objectCounter, orderedInfill, extruder, accZHeight, moves,
                            feature, zHeight, item, schedule, stop, done, holder);
        break;
    case 3:
        createInfillAsSolidLayers(meshIndex, sliceIndex, objectCounter, orderedInfill, extruder, accZHeight, moves,
                                  feature, zHeight, item, schedule, stop, done, holder);
        break;
    default: std::cout << "createInfill"
                       << ": Unknown mode = " << ToolpathMode << std::endl;
    }
}

// The wipe towers draw nothing yet.
void OgrePathViewer::createForcedWipeTowersOfInsets(int32_t, int32_t, uint32_t*, double, bool, const std::string*,
                                                    double, TravelOrderItem*, std::vector<TravelOrderPath>*,
                                                    ExtruderList*, MultimaterialScheduling*, uint8_t*, ToolStatePtr*)
{
}
void OgrePathViewer::createWipeTowersOfInsets(int32_t, int32_t, uint32_t*, double, bool, const std::string*, double,
                                              TravelOrderItem*, std::vector<TravelOrderPath>*,
                                              MultimaterialScheduling*, uint8_t*, ToolStatePtr*)
{
}
void OgrePathViewer::createForcedWipeTowerInfill(int32_t, int32_t, uint32_t*, double, bool, const std::string*,
                                                 double, TravelOrderItem*, TravelOrderPath*, GCodeExtruder*,
                                                 MultimaterialScheduling*, uint8_t*, ToolStatePtr*)
{
}
void OgrePathViewer::createWipeTowerInfill(int32_t, int32_t, uint32_t*, double, bool, const std::string*, double,
                                           TravelOrderItem*, TravelOrderPath*, MultimaterialScheduling*, uint8_t*,
                                           ToolStatePtr*)
{
}

// Until the tube pass: the extruded segments only, no travels, tool tracking or counting.
void OgrePathViewer::createPerimetersAsLines(int32_t, int32_t, uint32_t* objectCounter, TourList* orderedInsets,
                                             ExtruderList* extruders, double accZHeight, bool,
                                             const std::string* feature, double zHeight, TravelOrderItem* item,
                                             MultimaterialScheduling*, uint8_t*, TravelBits* doneBits, ToolStatePtr*)
{
    if (orderedInsets == nullptr)
        return;
    LeastPass pass{feature, "Templates/RadioactiveGreen", accZHeight, zHeight};
    pass.extruders = extruders;
    pass.outsideToInside = item != nullptr && item->node.OutsideToInsidePerimeters;
    drawExtrudedSegments(objectCounter, pass, orderedInsets, nullptr, doneBits, nullptr);
}

void OgrePathViewer::createPerimetersAsSolidLayers(int32_t meshIndex, int32_t sliceIndex, uint32_t* objectCounter,
                                                   TourList* orderedInsets, ExtruderList* extruders,
                                                   double accZHeight, bool moves, const std::string* feature,
                                                   double zHeight, TravelOrderItem* item,
                                                   MultimaterialScheduling* schedule, uint8_t* stop,
                                                   TravelBits* doneBits, ToolStatePtr* holder)
{
    createPerimetersAsLines(meshIndex, sliceIndex, objectCounter, orderedInsets, extruders, accZHeight, moves,
                            feature, zHeight, item, schedule, stop, doneBits, holder);
}

void OgrePathViewer::createInfillAsLines(int32_t, int32_t, uint32_t* objectCounter, TravelTSP* orderedInfill,
                                         GCodeExtruder* extruder, double accZHeight, bool, const std::string* feature,
                                         double zHeight, TravelOrderItem*, MultimaterialScheduling*, uint8_t*,
                                         bool* done, ToolStatePtr*)
{
    if (orderedInfill == nullptr || *done)
        return;
    LeastPass pass{feature, "Ogre/Earring", accZHeight, zHeight};
    pass.extruder = extruder;
    drawExtrudedSegments(objectCounter, pass, nullptr, orderedInfill, nullptr, done);
}

void OgrePathViewer::createInfillAsSolidLayers(int32_t meshIndex, int32_t sliceIndex, uint32_t* objectCounter,
                                               TravelTSP* orderedInfill, GCodeExtruder* extruder, double accZHeight,
                                               bool moves, const std::string* feature, double zHeight,
                                               TravelOrderItem* item, MultimaterialScheduling* schedule,
                                               uint8_t* stop, bool* done, ToolStatePtr* holder)
{
    createInfillAsLines(meshIndex, sliceIndex, objectCounter, orderedInfill, extruder, accZHeight, moves, feature,
                        zHeight, item, schedule, stop, done, holder);
}

Ogre::SceneNode* OgrePathViewer::featureNode(const std::string& feature, uint32_t* objectCounter)
{
    Ogre::SceneNode*& node = featureNodes[feature];
    if (node == nullptr) {
        node = sceneManager->getRootSceneNode()->createChildSceneNode("tubeNode_" + std::to_string((*objectCounter)++));
        pathSceneNodes.push_back(node);
    }
    return node;
}

void OgrePathViewer::drawExtrudedSegments(uint32_t* objectCounter, const LeastPass& pass, TourList* tours,
                                          TravelTSP* tour, TravelBits* doneBits, bool* done)
{
    const std::string& feature = *pass.feature;
    Ogre::SceneNode* node = featureNode(feature, objectCounter);
    const size_t count = tours != nullptr ? tours->size() : 1;
    // a mode without colour rule begins no section
    if (count == 0 || ViewerMode < 0 || ViewerMode > 4)
        return;
    const bool solid = ToolpathMode == 3;
    Ogre::ManualObject*& object = tubeObjects[feature];
    if (object == nullptr) {
        Ogre::ManualObject* created =
            sceneManager->createManualObject("tube_" + std::to_string((*objectCounter)++));
        pathManualObjects.push_back(created);
        const std::string& material = writeMaterials[feature];
        const std::string& phaseMaterial = material.empty() ? pass.defaultMaterial : material;
        created->begin(ViewerMode == 0 ? phaseMaterial : colourMaterial,
                       solid ? Ogre::RenderOperation::OT_TRIANGLE_LIST : Ogre::RenderOperation::OT_LINE_LIST);
        node->attachObject(created);
        object = created;
    }
    const float z = float(sceneScale * pass.accZHeight);
    for (size_t i = 0; i < count; ++i) {
        if (doneBits != nullptr && testBit(*doneBits, i))
            continue;
        const TravelTSP& path = tours != nullptr ? (*tours)[i] : *tour;
        GCodeExtruder* extruder = pass.extruder;
        if (pass.extruders != nullptr) {
            const size_t entry = pass.outsideToInside ? i : count - 1 - i;
            extruder = entry < pass.extruders->size() ? (*pass.extruders)[entry] : nullptr;
        }
        // the four colours of the path's write pieces
        Ogre::ColourValue speed = Ogre::ColourValue::Green;
        Ogre::ColourValue tool = Ogre::ColourValue::Green;
        Ogre::ColourValue temperature = Ogre::ColourValue::Green;
        Ogre::ColourValue layerHeight = Ogre::ColourValue::Green;
        if (extruder != nullptr && ViewerMode != 0) {
            toolpathColourRamp(double(maxMoveSpeed), double(extruder->writeSpeed), speed);
            getToolColour(extruder->tool, tool);
            toolpathColourRamp(500.0, extruder->temperature, temperature);
            toolpathColourRamp(1.0, extruder->layerThickness, layerHeight);
        }
        const Ogre::ColourValue* const colours[] = {nullptr, &speed, &tool, &temperature, &layerHeight};
        const Ogre::ColourValue* colour = colours[ViewerMode];
        const double width = 10.0 * 0.5 * (extruder != nullptr ? extruder->lineWidth : 0.0);
        const size_t points = path.points.size();
        for (size_t k = 1; k < path.order.size(); ++k) {
            const int32_t a = path.order[k - 1];
            const int32_t b = path.order[k];
            if (!testBit(path.stepKinds, k - 1) || a < 0 || b < 0 || size_t(a) >= points || size_t(b) >= points)
                continue;
            const ClipperLib::IntPoint& p = path.points[size_t(a)];
            const ClipperLib::IntPoint& q = path.points[size_t(b)];
            const Ogre::Vector3 from(float(double(p.X) / 100.0), float(double(p.Y) / 100.0), z);
            const Ogre::Vector3 to(float(double(q.X) / 100.0), float(double(q.Y) / 100.0), z);
            if (solid) {
                appendSolidPiece(object, from, to, width, sceneScale * pass.zHeight, &speed, &tool, &temperature,
                                 &layerHeight);
                continue;
            }
            object->position(from);
            if (colour != nullptr)
                object->colour(*colour);
            object->position(to);
            if (colour != nullptr)
                object->colour(*colour);
        }
        if (doneBits != nullptr)
            setBit(*doneBits, i);
    }
    if (done != nullptr)
        *done = true;
}
