// The walk of one slice's print-order tree, the dispatch of its items to the tube builders,
// and the tube pass over a node's path list: every segment sorted into its piece kind, the
// pieces of one kind and feature in one open object, counted for playback, with the tool
// changes of a multi-material print followed.
#include <tbb/concurrent_vector.h>

#include "toolpath/OgrePathViewer.h"

#include <Ogre.h>

#include "geometry/Log.h"
#include "slicing/SliceLayer.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/gcode/MultimaterialScheduling.h"
#include "slicing/travel/PrintPhase.h"
#include "slicing/travel/ToolTracking.h"
#include "slicing/travel/ClosedPathWithOffset.h"
#include "slicing/travel/TravelConf.h"
#include "slicing/travel/TravelOrderItem.h"
#include "slicing/travel/TravelOrderPath.h"
#include "slicing/travel/WipeTowerItem.h"
#include "toolpath/ToolpathItems.h"
#include "toolpath/ToolpathPlayback.h"
#include "toolpath/ToolpathStatusDialog.h"

namespace {

// Items below `item`, its own not counted.
uint32_t itemsBelow(const TravelOrderItem& item)
{
    // Null children are left out, as in the feature tree's count. An item with two children, one
    // of which has three of its own, gives 2 + 3 = 5.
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
    // The pointer refers into the list and is valid until the list is resized.
    return i < list.size() ? &list[i] : nullptr;
}

}  // namespace

// Entry of the walk for one slice: finds the slice and starts at the root of its print-order tree.
// The walk can be repeated after a stop, because finished paths are flagged on the items
// themselves and are skipped the next time.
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
    // Slices flagged by insertedByMerger are passed over along with the null ones.
    if (slice == nullptr || slice->insertedByMerger != 0)
        return;
    // Starts at 0 and is raised before use, so the root gets 1, as in the feature tree.
    uint32_t treeIndex = 0;
    createLayerNew_rec(meshIndex, sliceIndex, objectCounter, slice->accZHeight, &slice->travelOrder.root(),
                       &treeIndex, slice->zHeight, schedule, stop, holder);
}

// Numbers an item, leaves it if hidden, and otherwise hands its paths to the builders or descends.
// Whichever branch is taken, treeIndex must have moved past the item's whole subtree on a normal
// return, or the filter would hide the wrong items from there on.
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
    // Both lambdas pass the node's own done flags, so that a walk resumed after a deferred tool
    // change does not draw finished paths again.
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
        *treeIndex += itemsBelow(*item);  // its children are drawn with it
        break;
    case TravelOrderItemSequentialLayer:
        // The children take their numbers one after another through the shared treeIndex.
        for (TravelOrderItem* child : item->children) {
            createLayerNew_rec(meshIndex, sliceIndex, objectCounter, accZHeight, child, treeIndex, zHeight,
                               schedule, stop, holder);
            // A stop means that a path was put off until its tool is due, so the later siblings
            // have to wait as well.
            if (*stop != 0)
                return;
        }
        break;
    case TravelOrderItemSequentialIsland: {
        *treeIndex += itemsBelow(*item);  // the islands walk the children themselves
        if (*stop != 0 || node.islandTours.empty())
            return;
        // Negative means no limit yet. The variable is shared by the islands of this pass, so a
        // stop in one island shortens the work of those after it.
        int32_t childLimit = -1;
        for (uint32_t island : node.islandOrder)
            createLayerNew_SequentialIslandHelper(meshIndex, sliceIndex, objectCounter, accZHeight, item, zHeight,
                                                  schedule, stop, holder, int32_t(island), &childLimit, index);
        break;
    }
    default:
        SLOG_WARNING(View) << "createLayerNew_rec"
                           << ": no such kind of item " << node.type << " for item with name " << item->name
                           << " order = " << index;
        break;
    }
}

// Draws one island's share of the children. The children are the same items for each island, while
// paths, records and done bits are found by island and then by child. The filter numbers are
// counted again from itemIndex for each island.
void OgrePathViewer::createLayerNew_SequentialIslandHelper(int32_t meshIndex, int32_t sliceIndex,
                                                           uint32_t* objectCounter, double accZHeight,
                                                           TravelOrderItem* item, double zHeight,
                                                           MultimaterialScheduling* schedule, uint8_t* stop,
                                                           ToolStatePtr* holder, int32_t islandIndex,
                                                           int32_t* childLimit, uint32_t itemIndex)
{
    // A limit of 2 set by an earlier island leaves children 0 and 1 to this one.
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
    // The done bits are kept on the node between walks. They are grown before the reference below
    // is taken, since a resize could move them.
    if (node.islandPathDone.size() <= j)
        node.islandPathDone.resize(j + 1);
    std::vector<TravelBits>& doneOfIsland = node.islandPathDone[j];
    const std::vector<ExtruderSelection>* selections =
        node.islandExtruders != nullptr && !node.islandExtruders->empty() ? &node.islandExtruders->front() : nullptr;

    // The value is kept because an earlier island may already have set the flag. If island 0 stops
    // at child 1, the limit becomes 2; island 1 then starts with the flag set, sees no change and
    // works through both children.
    const uint8_t stopBefore = *stop;
    uint32_t childIndex = itemIndex + 1;
    for (size_t k = 0; k < n && k < item->children.size(); ++k) {
        TravelOrderItem* child = item->children[k];
        if (child == nullptr)
            continue;
        // Read before childIndex moves on, since the number belongs to this child. The next line
        // then skips the child and its subtree, even if the child is hidden.
        const bool shown = shownItems[int(childIndex)];
        childIndex += 1 + itemsBelow(*child);
        const TravelOrderNode& childNode = child->node;
        std::vector<TravelOrderPath>* data = groups != nullptr ? entryOf(*groups, k) : nullptr;
        TourList* paths = entryOf(*tours, k);
        const ExtruderSelection* extruders = selections != nullptr ? entryOf(*selections, k) : nullptr;
        if (doneOfIsland.size() <= k)
            doneOfIsland.resize(k + 1);
        TravelBits& done = doneOfIsland[k];
        // Perimeters have one done bit per path, so the whole bit set goes along.
        if (insetLike(childNode)) {
            if (shown)
                createPerimeters(meshIndex, sliceIndex, objectCounter, data, paths,
                                 extruders != nullptr ? extruders->perimetersExtruder : nullptr, accZHeight,
                                 showMoves, &child->name, zHeight, child, schedule, stop, &done, holder);
        } else if (childNode.type == TravelOrderItemInfill || childNode.type == TravelOrderItemMergePaths) {
            // Merged paths of subtype 1 were taken by the inset branch; here just subtype 2 is
            // drawn.
            if (shown && (childNode.type == TravelOrderItemInfill || childNode.subtype == 2)) {
                // Infill is a single path, so bit 0 alone holds its state. The builder wants a
                // bool, hence the copy in and the write back below.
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
            SLOG_ERROR(View) << "createLayerNew_SequentialIslandHelper"
                             << " : error unknown child type";
        }
        // the following islands handle only the children up to this one in this pass
        if (*stop != stopBefore) {
            *childLimit = int32_t(k + 1);
            return;
        }
    }
}

// Prints the wipe towers kept with the perimeter records first, forced ones before planned ones,
// and then the perimeters. The order matters because both steps move the current tool and the
// playback count forward.
void OgrePathViewer::createPerimeters(int32_t meshIndex, int32_t sliceIndex, uint32_t* objectCounter,
                                      std::vector<TravelOrderPath>* insetData, TourList* orderedInsets,
                                      ExtruderList* extruders, double accZHeight, bool moves,
                                      const std::string* feature, double zHeight, TravelOrderItem* item,
                                      MultimaterialScheduling* schedule, uint8_t* stop, TravelBits* doneBits,
                                      ToolStatePtr* holder)
{
    // Without extruders or records the towers are left out, while the perimeter builder still runs
    // and deals with missing lists itself.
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
    // The towers above have been walked by then, so in an unknown mode just the perimeters are
    // missing.
    default: SLOG_ERROR(View) << "createPerimeters"
                              << ": Unknown mode ";
    }
}

void OgrePathViewer::createInfill(int32_t meshIndex, int32_t sliceIndex, uint32_t* objectCounter,
                                  TravelOrderPath* infillData, TravelTSP* orderedInfill, GCodeExtruder* extruder,
                                  double accZHeight, bool moves, const std::string* feature, double zHeight,
                                  TravelOrderItem* item, MultimaterialScheduling* schedule, uint8_t* stop,
                                  bool* done, ToolStatePtr* holder)
{
    // Towers belong to an infill that has a path; without one they are not walked.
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
    default: SLOG_ERROR(View) << "createInfill"
                              << ": Unknown mode = " << ToolpathMode;
    }
}

void OgrePathViewer::createForcedWipeTowersOfInsets(int32_t meshIndex, int32_t sliceIndex, uint32_t* objectCounter,
                                                    double accZHeight, bool moves, const std::string* feature,
                                                    double zHeight, TravelOrderItem* item,
                                                    std::vector<TravelOrderPath>* insetData, ExtruderList* extruders,
                                                    MultimaterialScheduling* schedule, uint8_t* stop,
                                                    ToolStatePtr* holder)
{
    if (insetData == nullptr)
        return;
    for (size_t i = 0; i < insetData->size(); ++i) {
        // Record i is paired with extruder i, whose tool may colour the tower. A missing extruder
        // is passed as null and the tower is still walked.
        GCodeExtruder* extruder = extruders != nullptr && i < extruders->size() ? (*extruders)[i] : nullptr;
        createForcedWipeTowerInfill(meshIndex, sliceIndex, objectCounter, accZHeight, moves, feature, zHeight, item,
                                    &(*insetData)[i], extruder, schedule, stop, holder);
    }
}

// Planned towers take their extruders from their own paths, so no list of perimeter extruders is
// needed here.
void OgrePathViewer::createWipeTowersOfInsets(int32_t meshIndex, int32_t sliceIndex, uint32_t* objectCounter,
                                              double accZHeight, bool moves, const std::string* feature,
                                              double zHeight, TravelOrderItem* item,
                                              std::vector<TravelOrderPath>* insetData,
                                              MultimaterialScheduling* schedule, uint8_t* stop, ToolStatePtr* holder)
{
    if (insetData == nullptr)
        return;
    for (TravelOrderPath& record : *insetData) {
        createWipeTowerInfill(meshIndex, sliceIndex, objectCounter, accZHeight, moves, feature, zHeight, item,
                              &record, schedule, stop, holder);
    }
}

void OgrePathViewer::createForcedWipeTowerInfill(int32_t meshIndex, int32_t, uint32_t* objectCounter,
                                                 double accZHeight, bool moves, const std::string* feature,
                                                 double zHeight, TravelOrderItem* item, TravelOrderPath* infillData,
                                                 GCodeExtruder* extruder, MultimaterialScheduling* schedule,
                                                 uint8_t* stop, ToolStatePtr* holder)
{
    runTowerPass(true, meshIndex, objectCounter, accZHeight, moves, feature, zHeight, item, infillData, extruder,
                 schedule, stop, holder);
}

void OgrePathViewer::createWipeTowerInfill(int32_t meshIndex, int32_t, uint32_t* objectCounter, double accZHeight,
                                           bool moves, const std::string* feature, double zHeight,
                                           TravelOrderItem* item, TravelOrderPath* infillData,
                                           MultimaterialScheduling* schedule, uint8_t* stop, ToolStatePtr* holder)
{
    runTowerPass(false, meshIndex, objectCounter, accZHeight, moves, feature, zHeight, item, infillData, nullptr,
                 schedule, stop, holder);
}

// Packs the arguments into one input record and runs the tube pass. It serves solid layers too,
// because the pass reads ToolpathMode itself when it opens objects and draws pieces.
void OgrePathViewer::createPerimetersAsLines(int32_t meshIndex, int32_t sliceIndex, uint32_t* objectCounter,
                                             TourList* orderedInsets,
                                             ExtruderList* extruders, double accZHeight, bool moves,
                                             const std::string* feature, double zHeight, TravelOrderItem* item,
                                             MultimaterialScheduling* schedule, uint8_t* stop, TravelBits* doneBits,
                                             ToolStatePtr* holder)
{
    TravelBits unkept;  // a node without done bits still draws each path once
    // The record is filled by position, so the values must keep the order of its fields. The size
    // estimate is the length of the first path, or 2 when there is none.
    runTubePass({objectCounter, orderedInsets, extruders, item != nullptr && item->node.OutsideToInsidePerimeters,
                 accZHeight, zHeight, moves, feature, item, schedule, stop, doneBits != nullptr ? doneBits : &unkept,
                 holder, "Templates/RadioactiveGreen",
                 orderedInsets != nullptr && !orderedInsets->empty() ? orderedInsets->front().order.size() : 2,
                 ToolpathMode == 3 ? "tubeWipeDeRetraction_" : nullptr, meshIndex, sliceIndex});
}

// Same pass as for lines; ToolpathMode 3 makes it open triangle lists and add blocks.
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

void OgrePathViewer::createInfillAsLines(int32_t meshIndex, int32_t sliceIndex, uint32_t* objectCounter,
                                         TravelTSP* orderedInfill,
                                         GCodeExtruder* extruder, double accZHeight, bool moves,
                                         const std::string* feature, double zHeight, TravelOrderItem* item,
                                         MultimaterialScheduling* schedule, uint8_t* stop, bool* done,
                                         ToolStatePtr* holder)
{
    // Infill keeps its state in the bool behind done, yet the input record still needs a bit set
    // to point at.
    TravelBits unused;
    runInfillTubePass({objectCounter, nullptr, nullptr, false, accZHeight, zHeight, moves, feature, item, schedule,
                       stop, &unused, holder, "Ogre/Earring", 10, nullptr, meshIndex, sliceIndex},
                      orderedInfill, extruder, done);
}

void OgrePathViewer::createInfillAsSolidLayers(int32_t meshIndex, int32_t sliceIndex, uint32_t* objectCounter,
                                               TravelTSP* orderedInfill, GCodeExtruder* extruder, double accZHeight,
                                               bool moves, const std::string* feature, double zHeight,
                                               TravelOrderItem* item, MultimaterialScheduling* schedule,
                                               uint8_t* stop, bool* done, ToolStatePtr* holder)
{
    // the detour object is a triangle list like every other solid one: blocks sent into a
    // line list would draw as stray lines
    createInfillAsLines(meshIndex, sliceIndex, objectCounter, orderedInfill, extruder, accZHeight, moves, feature,
                        zHeight, item, schedule, stop, done, holder);
}

// Returns the feature's scene node and makes it on first use. The counter is shared with the drawn
// objects and raised for each name, which keeps names unique, as OGRE requires: with the counter
// at 7 the node is "tubeNode_7" and the next object ends in 8.
Ogre::SceneNode* OgrePathViewer::featureNode(const std::string& feature, uint32_t* objectCounter)
{
    Ogre::SceneNode*& node = featureNodes[feature];
    if (node == nullptr) {
        node = sceneManager->getRootSceneNode()->createChildSceneNode("tubeNode_" + std::to_string((*objectCounter)++));
        pathSceneNodes.push_back(node);
    }
    return node;
}

// --- the tube pass ---

namespace {

// The order is shared with kKindTable and with the table lists in prepareTubePass and
// runTowerPass, so a new kind needs its place in each. kKinds is the count. Kinds from kWipeBefore
// on go to the late render queue, so the position of a kind decides that too.
enum Kind { kWrite, kMove, kRetraction, kWipeBefore, kWipeAfter, kCut, kWipeDeRetraction, kDetour, kKinds };

struct KindTable {
    const char* prefix;
    const char* defaultMaterial;  // null: the builder's
};

// One row per Kind, in the same order. The null in the first row is replaced by the builder's
// writeDefault before it is used.
const KindTable kKindTable[kKinds] = {
    {"tube_", nullptr},
    {"tubeMove_", "blue_widget"},
    {"tubeRetract_", "red_widget"},
    {"tubeWipeRetraction_", "green_widget"},
    {"tubeWipeAfterRetraction_", "green_widget"},
    {"tubeCutAtDistance_", "yellow_widget"},
    {"tubeWipeBeforeDeRetraction_", "yellow_widget"},
    {"tubeAvoidCrossingPerimeters_", "Template/Red50"},
};

// Drawn after the main queue (OGRE asserts above 105).
constexpr Ogre::uint8 kLateQueue = 102;

template <class List>
auto entryAt(const std::unique_ptr<List>& list, size_t k) -> decltype(list->at(k).get())
{
    // A missing list, an index past its end and an empty slot all come back as null. Where the
    // difference matters, segmentPieces tests the list's size itself. The list keeps ownership.
    return list != nullptr && k < list->size() ? (*list)[k].get() : nullptr;
}

}  // namespace

// One pass; lives for one builder call.
struct OgrePathViewer::TubePass {
    OgrePathViewer& viewer;
    // Held by reference, and its feature is a pointer, so both must outlive the pass. The tower
    // pass keeps its key in a local string for this reason.
    const TubePassInput& in;
    std::string materials[kKinds] = {};
    // Null until the pass is prepared; object() must not be called earlier. The same holds for
    // node, which is set after the playback limit has been checked.
    std::map<std::string, Ogre::ManualObject*>* maps[kKinds] = {};
    Ogre::SceneNode* node = nullptr;
    // Height of the level the pass draws on, already scaled. Pieces lie flat on it, so one value
    // serves the whole pass.
    float z = 0.0f;
    double height = 0.0;  // display units
    GCodeExtruder* extruder = nullptr;
    // (clang refuses the aggregate's brace-initialisation through ColourValue's explicit constructor)
    Ogre::ColourValue speed = Ogre::ColourValue(), tool = Ogre::ColourValue(),
                      temperature = Ogre::ColourValue(), layerHeight = Ogre::ColourValue();
    const TravelTSP* path = nullptr;
    uint32_t segment = 0;
    Ogre::ManualObject* opened[kKinds] = {};  // the pass's one feature: looked up once per kind

    // Finds the open object of a kind in three steps: the pass's own cache, the viewer's map by
    // feature, and a new one. Paths of other slices with the same feature name therefore land in
    // the same object. The section is begun here and left open, so that later passes can go on
    // adding to it.
    Ogre::ManualObject* object(Kind kind)
    {
        if (opened[kind] != nullptr)
            return opened[kind];
        // A reference into the map, so the assignment further down stores the new object for later
        // passes.
        Ogre::ManualObject*& found = (*maps[kind])[*in.feature];
        if (found != nullptr)
            return opened[kind] = found;
        const std::string prefix =
            kind == kWipeDeRetraction && in.wipeDeRetractionPrefix != nullptr ? in.wipeDeRetractionPrefix
                                                                              : kKindTable[kind].prefix;
        Ogre::ManualObject* created =
            viewer.sceneManager->createManualObject(prefix + std::to_string((*in.objectCounter)++));
        // Covers wipes, cuts and detours, which run close to printed lines and would otherwise be
        // mixed into the main queue.
        if (kind >= kWipeBefore)
            created->setRenderQueueGroup(kLateQueue);
        found = created;
        viewer.pathManualObjects.push_back(created);
        created->estimateVertexCount(kind == kWrite ? in.writeHint : 2);
        // Mode 0 shows the material of the piece kind. The other modes use one shared material and
        // colour the vertices instead.
        created->begin(viewer.ViewerMode == 0 ? materials[kind] : viewer.colourMaterial,
                       viewer.ToolpathMode == 3 ? Ogre::RenderOperation::OT_TRIANGLE_LIST
                                                : Ogre::RenderOperation::OT_LINE_LIST,
                       Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
        node->attachObject(created);
        return opened[kind] = created;
    }

    // Works out the four candidate colours for the coming pieces, so that draw only has to choose.
    // The extruder must be set first.
    void colours(int64_t speedMmPerMin)
    {
        speed = tool = temperature = layerHeight = Ogre::ColourValue::White;
        toolpathColourRamp(double(viewer.maxMoveSpeed), double(speedMmPerMin), speed);
        viewer.getToolColour(extruder->tool, tool);
        // The scale is fixed at 0 to 500: a temperature of 200 has step 125, lands in the second
        // quarter with t = 0.6 and gives (0, 1, 0.4).
        toolpathColourRamp(500.0, extruder->temperature, temperature);
        // Fixed scale as well: a layer thickness of 0.2 has step 0.25 and gives (0, 0.8, 1).
        toolpathColourRamp(1.0, extruder->layerThickness, layerHeight);
    }

    // Adds one piece to its kind's object, as a block in ToolpathMode 3 and as a pair of line
    // vertices otherwise. It does not count the piece; callers do that separately.
    void draw(Kind kind, const Ogre::Vector3& a, const Ogre::Vector3& b)
    {
        Ogre::ManualObject* target = object(kind);
        viewer.noteDrawn(target);
        if (viewer.ToolpathMode == 3) {
            viewer.appendSolidPiece(target, a, b, 10.0 * 0.5 * extruder->lineWidth, height, &speed, &tool,
                                    &temperature, &layerHeight);
            return;
        }
        const Ogre::ColourValue* const chosen[] = {nullptr, &speed, &tool, &temperature, &layerHeight};
        // Indexed without a check, so callers must let just modes 0 to 4 through. Slot 0 is null
        // because the material alone gives the colour there.
        const Ogre::ColourValue* colour = chosen[viewer.ViewerMode];
        target->position(a);
        // OGRE takes a section's vertex layout from its first vertex, so both ends get a colour or
        // neither does.
        if (colour != nullptr)
            target->colour(*colour);
        target->position(b);
        if (colour != nullptr)
            target->colour(*colour);
    }

    // Counts a piece ending at `at`; true when playback stops there.
    bool count(const Ogre::Vector3& at, bool extruding, bool retracting)
    {
        // The counter moves only under a positive limit. Beginning at 0, a limit of 3 stops after
        // the third piece, a limit of 0 matches at once and a negative one does not match.
        if (viewer.playbackLimit > 0)
            ++viewer.pieceCounter;
        viewer.toolheadExtruder = extruder;
        viewer.toolheadPath = path;
        viewer.toolheadSegment = segment;
        // The head is left at the end of the piece just counted, so when playback stops these
        // fields describe the place where it stopped.
        viewer.toolheadX = at.x;
        viewer.toolheadY = at.y;
        viewer.toolheadZ = z;
        viewer.toolheadExtruding = extruding;
        viewer.toolheadRetracting = retracting;
        viewer.notePiece();
        return viewer.pieceCounter == viewer.playbackLimit;
    }

    Ogre::Vector3 point(const ClipperLib::IntPoint& p) const
    {
        // Path coordinates are whole numbers, a hundred to one display unit: X = 2500 becomes
        // 25.0. The height comes from the pass, as the points carry none.
        return Ogre::Vector3(float(double(p.X) / 100.0), float(double(p.Y) / 100.0), z);
    }

    // Draws and counts `kind` along `points`; true when playback stops.
    bool run(Kind kind, const ClipperLib::Path& points, size_t from, size_t to)
    {
        // `to` is the index of the last point, not a count. The second test also covers an empty
        // path, for which a caller's size() - 1 wraps round to a huge value.
        for (size_t m = from; m + 1 <= to && m + 1 < points.size(); ++m) {
            draw(kind, point(points[m]), point(points[m + 1]));
            if (count(point(points[m + 1]), false, false))
                return true;
        }
        return false;
    }

    // Draws a wipe as often as its repetition says, there and, if asked, back again. A missing or
    // empty record draws nothing and lets the segment go on.
    bool wipe(Kind kind, const WipeRecord* w)
    {
        // Opens the object even if nothing follows, so an object of this kind exists whenever the
        // step has a slot in the wipe list.
        object(kind);
        if (w == nullptr || w->repetition == 0 || w->points.empty())
            return false;
        const ClipperLib::Path& p = w->points;
        const size_t n = p.size();
        for (uint32_t r = 0; r < w->repetition; ++r) {
            if (run(kind, p, 0, n - 1))
                return true;
            // The way back ends at point 1. With four points one round draws 0-1-2-3 and then
            // 3-2-1, five pieces in all, and the next round begins at point 0 again.
            if (w->backAndForth && n >= 3)
                for (size_t m = n - 1; m >= 2; --m) {
                    draw(kind, point(p[m]), point(p[m - 1]));
                    if (count(point(p[m - 1]), false, false))
                        return true;
                }
        }
        return false;
    }

    // The segment from order entry k-1 to k; true when playback stops.
    bool segmentPieces(const TravelTSP& tour, size_t k)
    {
        // Step s leads from order entry k - 1 to entry k; the step bits and the wipe, cut and
        // detour lists are indexed by s. k must be at least 1.
        const size_t s = k - 1;
        const int32_t ia = tour.order[s];
        const int32_t ib = tour.order[k];
        // A step with an index outside the points is left out and not counted, and the path goes
        // on with the next one.
        if (ia < 0 || ib < 0 || size_t(ia) >= tour.points.size() || size_t(ib) >= tour.points.size())
            return false;
        const Ogre::Vector3 P = point(tour.points[size_t(ia)]);
        const Ogre::Vector3 Q = point(tour.points[size_t(ib)]);
        segment = uint32_t(k);
        // A set bit marks a printing step; a clear one is a move, which may carry a retraction.
        if (testBit(tour.stepKinds, s)) {
            colours(extruder->writeSpeed);
            const ExtrusionCut* cut = entryAt(tour.extrusionCuts, s);
            if (cut == nullptr) {
                draw(kWrite, P, Q);
                return count(Q, true, false);
            }
            // A cut record that is not active takes the step out: nothing is drawn or counted.
            if (!cut->active)
                return false;
            object(kCut);
            // When the cut falls inside this step, P to the cut point is drawn as extrusion and
            // the rest as a move, so the step counts as two pieces. Otherwise the whole step is a
            // move and counts once.
            if (cut->cutHere) {
                const Ogre::Vector3 C = point(cut->cutPoint);
                draw(kCut, P, C);
                if (count(C, true, false))
                    return true;
                draw(kMove, C, Q);
            } else {
                draw(kMove, P, Q);
            }
            return count(Q, false, false);
        }
        // Hidden moves are not counted either, so the number of playback pieces depends on this
        // switch.
        if (!in.showMoves)
            return false;
        if (!retractionOf(tour, s)) {
            colours(extruder->moveSpeed);
            draw(kMove, P, Q);
            return count(Q, false, false);
        }
        colours(extruder->moveSpeed);
        // Drawn first but counted at the very end, so playback shows the wipes and the detour
        // before the head arrives at Q.
        draw(kRetraction, P, Q);
        // The size is tested here as well as in entryAt, because wipe() opens an object even for a
        // null record; a tour without a slot for this step must not open one.
        if (tour.wipeBeforeRetraction != nullptr && s < tour.wipeBeforeRetraction->size() &&
            wipe(kWipeBefore, entryAt(tour.wipeBeforeRetraction, s)))
            return true;
        if (tour.wipeAfterRetraction != nullptr && s < tour.wipeAfterRetraction->size() &&
            wipe(kWipeAfter, entryAt(tour.wipeAfterRetraction, s)))
            return true;
        if (tour.combedTravels != nullptr && s < tour.combedTravels->size()) {
            object(kDetour);
            if (const ClipperLib::Path* detour = entryAt(tour.combedTravels, s)) {
                // Replaces just the speed colour, which then also holds for the wipe before the
                // deretraction that follows.
                toolpathColourRamp(double(viewer.maxMoveSpeed), double(extruder->avoidCrossingPerimetersMoveSpeed),
                                   speed);
                if (run(kDetour, *detour, 0, detour->size() - 1))
                    return true;
            }
        }
        if (tour.wipeBeforeDeRetraction != nullptr && s < tour.wipeBeforeDeRetraction->size() &&
            wipe(kWipeDeRetraction, entryAt(tour.wipeBeforeDeRetraction, s)))
            return true;
        return count(Q, false, true);
    }
};

// Remembers an extruder's name, tool and last extrusion distance before they are overwritten. A
// second call for the same extruder is ignored, since its fields may have been changed by then and
// the first record holds the real ones.
void OgrePathViewer::keepExtruderFields(GCodeExtruder* extruder)
{
    for (const SavedExtruderFields& saved : savedExtruders)
        if (saved.extruder == extruder)
            return;
    savedExtruders.push_back({extruder, extruder->Name, extruder->tool, extruder->lastContinuousExtrusionDistance});
}

// Puts the remembered fields back and empties the list, so that the next build saves afresh. The
// extruders must still exist, as just their pointers are kept.
void OgrePathViewer::restoreExtruderFields()
{
    for (const SavedExtruderFields& saved : savedExtruders) {
        saved.extruder->Name = saved.name;
        saved.extruder->tool = saved.tool;
        saved.extruder->lastContinuousExtrusionDistance = saved.lastContinuousExtrusionDistance;
    }
    savedExtruders.clear();
}

// Follows the current tool before a path is drawn. True means go on; false means that the path was
// put on the schedule and *stop was set, in which case the caller must return without marking it
// done.
bool OgrePathViewer::trackTool(const TubePassInput& in, GCodeExtruder* extruder, size_t pathIndex)
{
    ToolStatePtr& holder = *in.holder;
    MultimaterialScheduling* schedule = in.schedule;
    // The first extruder met becomes the current tool, so the test below has something to compare
    // with.
    if (!holder) {
        setCurrentTool(holder, extruder);
        if (schedule != nullptr && schedule->active)
            schedule->takeToolIfUnset(extruder->tool);
    }
    const bool change = isToolChange(holder.get(), *extruder);
    if (schedule != nullptr && change && schedule->active) {
        // The item has been reached, so its entry among the later ones is dropped. The loop ends
        // right there, because erasing shifts the entries behind it.
        for (size_t e = 0; e < schedule->laterEntries.size(); ++e)
            if (schedule->laterEntries[e].item == in.item) {
                schedule->eraseEntryIfKey(in.item, e);
                break;
            }
        // If the schedule had no tool yet, it takes this one, and the path is noted by item and
        // index to be drawn when that tool is due. The holder is left alone, since nothing was
        // printed with the new tool.
        if (schedule->takeToolIfUnset(extruder->tool)) {
            ScheduledPath deferred;
            deferred.item = in.item;
            deferred.pathIndex = uint32_t(pathIndex);
            schedule->pending.push_back(deferred);
            *in.stop = 1;
            return false;
        }
        bool same = false;
        // The next call gets the extruder by reference and may write to it, so the fields are
        // saved first for restoreExtruderFields.
        keepExtruderFields(extruder);
        syncExtruderWithCurrentTool(holder.get(), *extruder, same, *in.feature);
    }
    // Also reached without a tool change, so the holder follows each path that goes on to be
    // drawn.
    changeCurrentTool(holder, extruder);
    return true;
}

// Looks up materials and object maps for the pass's feature and scales its heights. It sets
// neither node nor extruder; the callers do that once they know that something will be drawn.
void OgrePathViewer::prepareTubePass(TubePass& pass)
{
    const TubePassInput& in = pass.in;
    // In the order of Kind, as is the list below, since both are read with the same index.
    std::map<std::string, std::string>* const tables[kKinds] = {
        &writeMaterials, &moveMaterials, &retractionMaterials, &wipeBeforeRetractionMaterials,
        &wipeAfterRetractionMaterials, &cutAtDistanceMaterials, &wipeBeforeDeRetractionMaterials,
        &avoidCrossingPerimetersMaterials};
    std::map<std::string, Ogre::ManualObject*>* const maps[kKinds] = {
        &tubeObjects, &tubeMoveObjects, &tubeRetractObjects, &tubeWipeBeforeRetractionObjects,
        &tubeWipeAfterRetractionObjects, &tubeCutAtDistanceObjects, &tubeWipeBeforeDeRetractionObjects,
        &tubeAvoidCrossingPerimetersObjects};
    for (int k = 0; k < kKinds; ++k) {
        // operator[] adds an empty entry for an unknown feature, which then reads as unset.
        const std::string& name = (*tables[k])[*in.feature];
        // A material chosen for the feature wins, then the builder's default for writing, then the
        // default of the piece kind.
        pass.materials[k] = !name.empty() ? name : k == kWrite ? in.writeDefault : kKindTable[k].defaultMaterial;
        pass.maps[k] = maps[k];
    }
    pass.z = float(sceneScale * in.accZHeight);
    pass.height = sceneScale * in.zHeight;
}

// Draws one infill path, with the layer change before it. *done is set on each way out except the
// one where trackTool defers the path, so that a later walk picks up just that one.
void OgrePathViewer::runInfillTubePass(const TubePassInput& in, TravelTSP* path, GCodeExtruder* extruder, bool* done)
{
    // 1. - 2.
    if (path == nullptr || *done)
        return;
    if (extruder == nullptr) {
        *done = true;  // nothing to draw it with
        return;
    }
    // A path with fewer than two entries prints nothing and must not cause a tool change.
    if (path->order.size() >= 2 && !trackTool(in, extruder, 0))
        return;
    // 3. - 5.
    TubePass pass{*this, in};
    prepareTubePass(pass);
    // The limit was used up before this path. It is marked done and no scene node is made for it.
    if (playbackLimit > 0 && playbackLimit <= pieceCounter) {
        *done = true;
        return;
    }
    pass.node = featureNode(*in.feature, in.objectCounter);
    // 6. (a stop inside the layer change reports only a path that is drawn)
    setReport(path->order.size() >= 2 && ViewerMode >= 0 && ViewerMode <= 4, in.item, extruder);
    // Comes before the path because the head climbs to the new layer first. Its pieces count for
    // playback, hence the second look at the counter further down.
    buildHelicoidalLayerChange(uint32_t(in.meshIndex), uint32_t(in.sliceIndex), in.objectCounter, path, extruder,
                               nullptr, nullptr, in.accZHeight, in.showMoves, in.feature, in.zHeight, in.item,
                               in.holder);
    // 7.
    if (path->order.size() < 2 || ViewerMode < 0 || ViewerMode > 4) {
        *done = true;
        return;
    }
    // Playback ended inside the layer change, so the path itself is left out but still counts as
    // done.
    if (pieceCounter == playbackLimit) {
        updateStatus(in.item, extruder);
        *done = true;
        return;
    }
    // 8. - 9.
    setReport(true, in.item, extruder);
    pass.extruder = extruder;
    pass.path = path;
    // Starts at 1, as a piece joins entry k - 1 to entry k. With three entries the calls are for k
    // = 1 and k = 2.
    for (size_t k = 1; k < path->order.size(); ++k)
        if (pass.segmentPieces(*path, k)) {
            updateStatus(in.item, extruder);
            break;
        }
    *done = true;
}

// Draws the perimeter paths in list order. Each path has a done bit, which stays clear just where
// the pass returns before reaching the path or where trackTool defers it.
void OgrePathViewer::runTubePass(const TubePassInput& in)
{
    // 1. - 2.
    if (in.paths == nullptr)
        return;
    TubePass pass{*this, in};
    prepareTubePass(pass);
    // 3. - 5.
    if (playbackLimit > 0 && playbackLimit <= pieceCounter)
        return;
    pass.node = featureNode(*in.feature, in.objectCounter);
    TourList& paths = *in.paths;
    const size_t n = paths.size();
    if (n == 0)
        return;
    // a mode without colour rule draws nothing: OGRE has no section to add to
    if (ViewerMode < 0 || ViewerMode > 4)
        return;
    // 6.
    for (size_t i = 0; i < n; ++i) {
        if (testBit(*in.doneBits, i))
            continue;
        // Only the extruder lookup is mirrored, not the drawing order. With three paths and
        // inside-to-outside printing, path 0 uses extruder 2 and path 2 uses extruder 0.
        const size_t entry = in.outsideToInside ? i : n - 1 - i;
        GCodeExtruder* extruder =
            in.extruders != nullptr && entry < in.extruders->size() ? (*in.extruders)[entry] : nullptr;
        if (extruder == nullptr) {
            setBit(*in.doneBits, i);  // nothing to draw it with
            continue;
        }
        // Playback ended in an earlier path. The next open path reports its extruder, is marked
        // done and ends the pass.
        if (pieceCounter == playbackLimit) {
            updateStatus(in.item, extruder);
            setBit(*in.doneBits, i);
            return;
        }
        const TravelTSP& tour = paths[i];
        // On a deferred path the pass returns with its bit clear, so the next walk resumes at this
        // path.
        if (tour.order.size() >= 2 && !trackTool(in, extruder, i))
            return;
        if (recordingPlayback) {
            // a stop in this path ends the pass at the next open path, which reports its extruder
            GCodeExtruder* reported = extruder;
            // Looks ahead with the same index rule as the loop, so the report recorded now names
            // the extruder that a stopped build would show. If no later path is open, the current
            // extruder stays.
            for (size_t j = i + 1; j < n; ++j) {
                const size_t next = in.outsideToInside ? j : n - 1 - j;
                GCodeExtruder* e = in.extruders != nullptr && next < in.extruders->size() ? (*in.extruders)[next]
                                                                                          : nullptr;
                if (!testBit(*in.doneBits, j) && e != nullptr) {
                    reported = e;
                    break;
                }
            }
            setReport(true, in.item, reported);
        }
        // The layer change belongs before the first path. On a resumed walk whose first path is
        // done, the done test above skips it, so it is not drawn twice.
        if (i == 0) {
            buildHelicoidalLayerChange(uint32_t(in.meshIndex), uint32_t(in.sliceIndex), in.objectCounter, nullptr,
                                       nullptr, in.paths, in.extruders, in.accZHeight, in.showMoves, in.feature,
                                       in.zHeight, in.item, in.holder);
            // a stop inside the layer change leaves the path out, as a stop inside a path does
            if (pieceCounter == playbackLimit) {
                updateStatus(in.item, extruder);
                setBit(*in.doneBits, i);
                // Goes on instead of returning, so that the next open path meets the counter check
                // and makes its report.
                continue;
            }
        }
        // There is no segment to draw, but the bit is set so that later walks pass over it.
        if (tour.order.size() < 2) {
            setBit(*in.doneBits, i);
            continue;
        }
        // The pass object is reused from path to path; extruder and path must be set before the
        // first segment, since colours and playback data are read from them.
        pass.extruder = extruder;
        pass.path = &tour;
        for (size_t k = 1; k < tour.order.size(); ++k)
            if (pass.segmentPieces(tour, k)) {
                // the rest of the path is left out; the next open path is reported by the
                // counter check above, which ends the pass
                updateStatus(in.item, extruder);
                break;
            }
        // Set after a stop as well: playback that ends inside a path finishes that path for this
        // build.
        setBit(*in.doneBits, i);
    }
}

// Without a status dialog nothing is reported, so callers need not test for one.
void OgrePathViewer::updateStatus(TravelOrderItem* item, GCodeExtruder* extruder)
{
    if (statusDialog != nullptr)
        statusDialog->updateData(item, extruder);
}

// --- wipe towers ---

void OgrePathViewer::runTowerPass(bool forced, int32_t meshIndex, uint32_t* objectCounter, double accZHeight,
                                  bool moves, const std::string* feature, double zHeight, TravelOrderItem* item,
                                  TravelOrderPath* record, GCodeExtruder* recordExtruder,
                                  MultimaterialScheduling* schedule, uint8_t* stop, ToolStatePtr* holder)
{
    const char* const name = forced ? "createForcedWipeTowerInfill" : "createWipeTowerInfill";
    // 1.
    if (record == nullptr)
        return;
    // Forced towers form a list with one done bit each, while a planned tower is a single one
    // flagged on the record.
    if (forced ? record->forcedWipeTowers.empty() : record->wipeTower == nullptr || record->done)
        return;
    // 2. - 4.
    const std::string key = *feature + "_" + std::to_string(meshIndex) + (forced ? "_ForcedWipeTower" : "_WipeTower");
    TravelBits unused;
    // Points at the local key and bit set, so it must not be kept beyond this call. The paths stay
    // null, because they come from the towers below.
    const TubePassInput in{objectCounter, nullptr, nullptr, false, accZHeight, zHeight, moves, &key, item, schedule,
                           stop, &unused, holder, "Ogre/Earring", 10, nullptr, meshIndex, 0};
    TubePass pass{*this, in};
    // Tower pieces are just writes, moves and retractions, so three material tables are enough.
    // The materials of the other kinds stay empty.
    std::map<std::string, std::string>* const tables[] = {&writeMaterials, &moveMaterials, &retractionMaterials};
    std::map<std::string, Ogre::ManualObject*>* const maps[kKinds] = {
        &tubeObjects, &tubeMoveObjects, &tubeRetractObjects, &tubeWipeBeforeRetractionObjects,
        &tubeWipeAfterRetractionObjects, &tubeCutAtDistanceObjects, &tubeWipeBeforeDeRetractionObjects,
        &tubeAvoidCrossingPerimetersObjects};
    for (int k = 0; k < kKinds; ++k)
        pass.maps[k] = maps[k];
    for (int k = kWrite; k <= kRetraction; ++k) {
        // Looked up under the tower's own key rather than the feature name, so materials picked
        // for the feature do not carry over to its towers.
        const std::string& material = (*tables[k])[key];
        pass.materials[k] = !material.empty() ? material : k == kWrite ? in.writeDefault : kKindTable[k].defaultMaterial;
    }
    pass.z = float(sceneScale * accZHeight);
    pass.height = sceneScale * zHeight;
    pass.node = featureNode(key, objectCounter);
    // In other modes the pieces are counted and the tools followed, but nothing is added, as draw
    // relies on a ViewerMode from 0 to 4.
    const bool drawable = (ToolpathMode == 2 || ToolpathMode == 3) && ViewerMode >= 0 && ViewerMode <= 4;
    // hidden by the filter: walked all the same, so the tools and the playback count stay
    const auto shownEntry = shownItems.find(towerFilterIndex);
    const bool shown =
        towerFilterIndex == 0 || shownEntry == shownItems.end() || shownEntry->second;

    // 5. - 6.
    const size_t towers = forced ? record->forcedWipeTowers.size() : 1;
    for (size_t t = 0; t < towers; ++t) {
        if (forced && testBit(record->forcedWipeTowersDone, t))
            continue;
        WipeTowerItem* tower = forced ? record->forcedWipeTowers[t].get() : record->wipeTower;
        // Sets the flag that fits the kind of tower, so the exits below need not tell the two
        // apart.
        const auto flagDone = [&] {
            if (forced)
                setBit(record->forcedWipeTowersDone, t);
            else
                record->done = true;
        };
        // An empty slot is flagged at once, or each later walk would look at it again.
        if (tower == nullptr) {
            flagDone();
            continue;
        }
        for (const TowerPath& towerPath : towerPaths(tower)) {
            TravelTSP* path = towerPath.paths;
            if (path == nullptr)
                continue;
            // The extruder is looked up through the selection, so a path without one is logged and
            // skipped; the tower's other paths still go on.
            if (path->extruderSelection == nullptr) {
                SLOG_ERROR(View) << name << " Error ! ";
                continue;
            }
            GCodeExtruder* extruder = towerExtruder(towerPath);
            if (extruder == nullptr)
                continue;  // an index beyond the selection's list
            if (!trackTool(in, extruder, 0))
                return;  // the tower stays open for a later walk
            // Tested after the tool was followed, so even a tower path with nothing to draw
            // changes the current tool.
            if (path->order.size() < 2)
                continue;
            // Goes on to the next path instead of returning, so the tools of the remaining tower
            // paths are still followed after playback has ended.
            if (pieceCounter == playbackLimit) {
                updateStatus(item, extruder);
                flagDone();
                continue;
            }
            if (recordingPlayback) {
                // a build stopped at any piece so far reports this path here; one stopped
                // inside it reports it too
                playback->lateReport({true, item, extruder, extruder->tool});
                setReport(true, item, extruder);
            }
            pass.extruder = extruder;
            pass.path = path;
            for (size_t k = 1; k < path->order.size(); ++k) {
                const size_t s = k - 1;
                const int32_t ia = path->order[s];
                const int32_t ib = path->order[k];
                if (ia < 0 || ib < 0 || size_t(ia) >= path->points.size() || size_t(ib) >= path->points.size())
                    continue;
                const Ogre::Vector3 P = pass.point(path->points[size_t(ia)]);
                const Ogre::Vector3 Q = pass.point(path->points[size_t(ib)]);
                pass.segment = uint32_t(k);
                const bool write = testBit(path->stepKinds, s);
                // As in the tube pass, hidden moves are not counted either. The switch is the
                // argument here.
                if (!write && !moves)
                    continue;
                Kind kind = kWrite;
                if (write) {
                    // Set before the tool colour is replaced below, since this call fills all four
                    // colours anew.
                    pass.colours(extruder->writeSpeed);
                    // a tower that reuses the current tool prints in the record's tool
                    if (forced && tower->reuseCurrentTool && recordExtruder != nullptr &&
                        extruder->tool != recordExtruder->tool)
                        getToolColour(recordExtruder->tool, pass.tool);
                } else {
                    pass.colours(extruder->moveSpeed);
                    // A retraction is drawn in its own kind but without wipes or detours, and it
                    // is counted as a plain move.
                    kind = retractionOf(*path, s) ? kRetraction : kMove;
                }
                if (!drawable)
                    SLOG_ERROR(View) << name << ": Error Unknown ToolpathMode ";
                else if (shown)
                    pass.draw(kind, P, Q);
                // Counted even when the filter hides the tower, so hiding it does not shift
                // playback. The break leaves just this path; the next ones meet the counter check
                // above.
                if (pass.count(Q, write, false)) {
                    updateStatus(item, extruder);
                    flagDone();
                    break;
                }
            }
        }
        // Reached once the paths have been walked. After a stop the flag is already set, and
        // setting it twice changes nothing.
        flagDone();
    }
}

// --- helicoidal layer change ---

void OgrePathViewer::buildHelicoidalLayerChange(uint32_t meshIndex, uint32_t, uint32_t* objectCounter,
                                                TravelTSP* path, GCodeExtruder* extruder, TourList* paths,
                                                ExtruderList* extruders, double accZHeight, bool,
                                                const std::string* feature, double zHeight, TravelOrderItem*,
                                                ToolStatePtr*)
{
    // 1.
    Ogre::SceneNode* node = featureNode(*feature, objectCounter);
    // 2. - 4.
    if (path == nullptr && paths != nullptr && !paths->empty())
        path = &paths->front();
    // Nothing is drawn unless the path's settings ask for a helicoidal change and the move itself
    // exists. Perimeter callers pass a list, whose first path stands for it.
    if (path == nullptr || path->travelConf == nullptr || !path->travelConf->hasHelicoidalLayerChange ||
        path->helicoidalMove == nullptr)
        return;
    // Matches the fallback for the path: with no extruder given, the first of the list is used.
    if (extruder == nullptr && extruders != nullptr && !extruders->empty())
        extruder = extruders->front();
    if (extruder == nullptr)
        return;
    // 5.
    const double start = accZHeight - zHeight;
    // Sampling begins at the bottom of the layer: with accZHeight 1.2 and zHeight 0.2 it starts at
    // 1.0.
    const std::vector<PathSample> samples = path->helicoidalMove->samplePath(&start);
    if (samples.size() < 2)
        return;
    const double width = 10.0 * 0.5 * extruder->lineWidth;
    const double height = sceneScale * zHeight;
    // A key of its own in the move map, per feature and mesh, keeps the climb apart from the
    // feature's ordinary moves.
    const std::string key = *feature + "_" + std::to_string(meshIndex) + "_HelicoidalLChange";
    const bool modeKnown = ToolpathMode == 2 || ToolpathMode == 3;
    // Unlike the tube pass, the height is taken from each sample, as the head rises along the way.
    const auto display = [&](const PathSample& s) {
        return Ogre::Vector3(float(double(s.x) / 100.0), float(double(s.y) / 100.0), float(sceneScale * double(s.z)));
    };
    // 6.
    for (size_t k = 1; k < samples.size(); ++k) {
        const Ogre::Vector3 A = display(samples[k - 1]);
        const Ogre::Vector3 B = display(samples[k]);
        // A reference into the map: the object made in the first round is stored there and found
        // again in the later ones.
        Ogre::ManualObject*& object = tubeMoveObjects[key];
        if (object == nullptr) {
            object = sceneManager->createManualObject("tube_" + std::to_string((*objectCounter)++));
            pathManualObjects.push_back(object);
            object->estimateVertexCount(10);
            if (!modeKnown)
                SLOG_ERROR(View) << "buildHelicoidalLayerChange"
                                 << ": Error Unknown ToolpathMode ";
            else if (ViewerMode >= 0 && ViewerMode <= 4)
                object->begin(ViewerMode == 0 ? std::string("yellow_widget") : colourMaterial,
                              ToolpathMode == 3 ? Ogre::RenderOperation::OT_TRIANGLE_LIST
                                                : Ogre::RenderOperation::OT_LINE_LIST,
                              Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
            // Attached even if no section was begun; the drawing below tests the same modes, so no
            // vertex is added without an open section.
            node->attachObject(object);
        }
        Ogre::ColourValue speed = Ogre::ColourValue::White, tool = Ogre::ColourValue::White;
        Ogre::ColourValue temperature = Ogre::ColourValue::White, layerHeight = Ogre::ColourValue::White;
        // Coloured by travel speed, since the climb extrudes nothing.
        toolpathColourRamp(double(maxMoveSpeed), double(extruder->moveSpeed), speed);
        getToolColour(extruder->tool, tool);
        toolpathColourRamp(500.0, extruder->temperature, temperature);
        toolpathColourRamp(1.0, extruder->layerThickness, layerHeight);
        if (!modeKnown) {
            SLOG_ERROR(View) << "buildHelicoidalLayerChange"
                             << ": Error Unknown ToolpathMode ";
        } else if (ViewerMode >= 0 && ViewerMode <= 4) {
            noteDrawn(object);
            if (ToolpathMode == 3) {
                appendSolidPiece(object, A, B, width, height, &speed, &tool, &temperature, &layerHeight);
            } else {
                // Same order as ViewerMode, which was checked just above to lie between 0 and 4.
                const Ogre::ColourValue* const chosen[] = {nullptr, &speed, &tool, &temperature, &layerHeight};
                const Ogre::ColourValue* colour = chosen[ViewerMode];
                object->position(A);
                if (colour != nullptr)
                    object->colour(*colour);
                object->position(B);
                if (colour != nullptr)
                    object->colour(*colour);
            }
        }
        // the head stands at the piece's end, as after every other piece
        if (playbackLimit > 0)
            ++pieceCounter;
        toolheadExtruder = extruder;
        toolheadX = B.x;
        toolheadY = B.y;
        // The height of the finished layer, not of the sample, so the head already stands at the
        // level of the path that follows.
        toolheadZ = float(sceneScale * accZHeight);
        toolheadExtruding = false;
        toolheadRetracting = false;
        notePiece();
        // Leaves the counter equal to the limit, which is how the callers learn that playback
        // ended inside the layer change.
        if (pieceCounter == playbackLimit)
            break;
    }
}
