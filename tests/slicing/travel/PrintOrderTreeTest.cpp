/*
 * Builds small print-order trees by hand and checks the functions that fill, walk, build and free
 * them. addItem hangs named items under a parent; a test then runs a function such as
 * setPhaseData, propagateSlice or buildTravelOrderTree over the tree and looks at the nodes it
 * reached. Many checks compare addresses and not contents, because the question is which record a
 * node points to and who owns it. Records held in local vectors play the slice's data, which the
 * tree refers to without freeing, while items and extruders made with new belong to the tree or
 * configuration they are hung on.
 */
#include <array>
#include <stdexcept>

#include <gtest/gtest.h>

#include "slicing/travel/TravelOrder.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/travel/TravelOrderConfiguration.h"
#include "slicing/travel/TravelOrderTree.h"
#include "slicing/travel/WipeTowerItem.h"
#include "support/LogCapture.h"

namespace {

// Distinct records for every data argument of the phase table.
struct AllPhaseData {
    // Points data at this object's own arrays, so an instance must stay where it was built: the
    // pointers in a copy would still lead into the original.
    AllPhaseData()
    {
        data.insets = &lists[0];
        data.supportsBedInsets = &lists[1];
        data.supportsObjectInsets = &lists[2];
        data.skirtInsets = &lists[3];
        data.brimInsets = &lists[4];
        data.raftInsets = &lists[5];
        // Addresses of the pointer members, so that one loop can give each of the twelve its own
        // record. A member added here needs the loop bound and the size of records raised with it.
        TravelOrderPath** infills[] = {
            &data.infills, &data.topBottom, &data.supportsBedInfills,
            &data.supportsObjectInfills, &data.top, &data.bottom,
            &data.supportsBedTopInfills, &data.supportsObjectTopInfills,
            &data.supportsObjectBottomInfills, &data.supportsBedBottomInfills,
            &data.raftThinInfills, &data.raftThickInfills};
        for (size_t i = 0; i < 12; ++i)
            *infills[i] = &records[i];
    }
    std::array<std::vector<TravelOrderPath>, 6> lists;
    std::array<TravelOrderPath, 12> records;
    PhaseData data;
};

// Allocates the item and hands it to the parent's children list; the tree frees it later, so
// callers keep the returned pointer just for access. Both links, parent and children, have to be
// set for the tree to be consistent.
TravelOrderItem* addItem(TravelOrderItem& parent, const std::string& name, uint32_t type = 0)
{
    auto* item = new TravelOrderItem();
    item->name = name;
    item->parent = &parent;
    item->node.type = type;
    parent.children.push_back(item);
    return item;
}

} // namespace

TEST(PrintOrderTreeTest, PhaseDataByName)
{
    AllPhaseData all;
    const PhaseData& d = all.data;
    // What one item name should receive. A non-null insets means that the inset pointer is set and
    // the infill pointer left alone; a null insets means the reverse.
    struct Case {
        const char* name;
        std::vector<TravelOrderPath>* insets;
        TravelOrderPath* infill;
    };
    // "Raft Infills" has null in both columns on purpose: with no inset list the infill column is
    // what gets compared, so its stale infill pointer must be overwritten with null, not kept.
    const Case cases[] = {
        {"Insets", d.insets, nullptr},
        {"Infills", nullptr, d.infills},
        {"Top/Bottom", nullptr, d.topBottom},
        {"Supports Bed Insets", d.supportsBedInsets, nullptr},
        {"Supports Bed Infills", nullptr, d.supportsBedInfills},
        {"Supports Object Insets", d.supportsObjectInsets, nullptr},
        {"Supports Object Infills", nullptr, d.supportsObjectInfills},
        {"Skirt Insets", d.skirtInsets, nullptr},
        {"Brim Insets", d.brimInsets, nullptr},
        {"Top", nullptr, d.top},
        {"Bottom", nullptr, d.bottom},
        {"Supports Bed Top Infills", nullptr, d.supportsBedTopInfills},
        {"Supports Object Top Infills", nullptr, d.supportsObjectTopInfills},
        {"Supports Object Bottom Infills", nullptr, d.supportsObjectBottomInfills},
        {"Supports Bed Bottom Infills", nullptr, d.supportsBedBottomInfills},
        {"Raft Infills", nullptr, nullptr},
        {"Raft Insets", d.raftInsets, nullptr},
        {"Raft Thin Infills", nullptr, d.raftThinInfills},
        {"Raft Thick Infills", nullptr, d.raftThickInfills},
    };
    TravelOrder order;
    order.name = "Main";
    // The group's own name is no phase name. It puts the named items one level down, so the test
    // also shows that setPhaseData descends into children.
    TravelOrderItem* group = addItem(order, "Sequential", TravelOrderItemSequentialLayer);
    std::vector<TravelOrderItem*> items;
    for (const Case& c : cases)
        items.push_back(addItem(*group, c.name));
    // an item already holding data keeps the kind the phase does not set
    std::vector<TravelOrderPath> stale;
    TravelOrderPath staleInfill;
    for (TravelOrderItem* item : items) {
        item->node.insetPaths = &stale;
        item->node.infillPath = &staleInfill;
    }
    // One letter short of "Insets". Both of its stale pointers must survive, which proves that
    // names are matched whole and not by prefix.
    TravelOrderItem* offByOne = addItem(*group, "Inset");
    offByOne->node.insetPaths = &stale;
    offByOne->node.infillPath = &staleInfill;

    setPhaseData(order, d, true);
    for (size_t i = 0; i < items.size(); ++i) {
        const Case& c = cases[i];
        const TravelOrderNode& node = items[i]->node;
        SCOPED_TRACE(c.name);
        // The side a phase does not set still holds the stale pointer. For "Top", for example,
        // insetPaths stays &stale while infillPath becomes d.top.
        EXPECT_EQ(node.insetPaths, c.insets ? c.insets : &stale);
        EXPECT_EQ(node.infillPath, c.insets ? &staleInfill : c.infill);
        EXPECT_TRUE(node.firstPass);
    }
    EXPECT_EQ(offByOne->node.insetPaths, &stale);
    EXPECT_EQ(offByOne->node.infillPath, &staleInfill);
    EXPECT_TRUE(order.node.firstPass);
    EXPECT_TRUE(group->node.firstPass);

    // A second run over the same tree with false must overwrite the flag that the first run left
    // at true.
    setPhaseData(order, d, false);
    EXPECT_FALSE(items[3]->node.firstPass);
}

TEST(PrintOrderTreeTest, SliceAndInsetChildren)
{
    TravelOrder order;
    TravelOrderItem* merge = addItem(order, "m", TravelOrderItemMergePaths);
    addItem(*merge, "Infills", TravelOrderItemInfill);
    TravelOrderItem* deep = addItem(*merge, "m2", TravelOrderItemMergePaths);
    // At this point the tree holds a merge group, an infill and a second, empty merge group, so
    // the search has to come back empty even after going down two levels.
    EXPECT_FALSE(hasInsetChild(order));
    addItem(*deep, "Insets", TravelOrderItemInset);
    // The inset sits three levels below the root, under both merge groups, and is still found from
    // the root and from the outer group.
    EXPECT_TRUE(hasInsetChild(order));
    EXPECT_TRUE(hasInsetChild(*merge));
    TravelOrderItem* layer = addItem(order, "l", TravelOrderItemSequentialLayer);
    addItem(*layer, "Insets", TravelOrderItemInset);
    EXPECT_FALSE(hasInsetChild(*addItem(order, "empty")));

    SliceLayer* slice = reinterpret_cast<SliceLayer*>(&order); // only compared
    // The pointer is set on the root item alone; propagateSlice has to carry it down to the
    // leaves, through nested merge groups as well as through a layer group.
    order.root().slice = slice;
    propagateSlice(order);
    EXPECT_EQ(deep->children[0]->slice, slice);
    EXPECT_EQ(layer->children[0]->slice, slice);
}

TEST(PrintOrderTreeTest, OrderFieldsAreNotTheRootItems)
{
    TravelOrder order;
    // The order has a layerIndex of its own beside the one in its root item. The order's is signed
    // and starts at -1, the item's is unsigned and starts at 0, so which one is read depends on
    // going through root().
    EXPECT_EQ(order.layerIndex, -1);
    EXPECT_EQ(order.root().layerIndex, 0u);
    order.layerIndex = 7;
    order.root().layerIndex = 3;
    order.currentPosition = {5, 5};
    // One reset restores both indices, each to its own start value, and moves the current position
    // back to the origin.
    order.reset();
    EXPECT_EQ(order.layerIndex, -1);
    EXPECT_EQ(order.root().layerIndex, 0u);
    EXPECT_EQ(order.currentPosition, ClipperLib::IntPoint(0, 0));
}

TEST(PrintOrderTreeTest, InitDoneKeepsSetBitsAndReshapesGroups)
{
    TravelOrderNode node;
    std::vector<TravelOrderPath> levels(2);
    node.insetPaths = &levels;
    // Before initDone there are no marks to find unset, so allDone answers true although two paths
    // are attached. The answer means something only once initDone has sized the marks.
    EXPECT_TRUE(node.allDone());
    node.initDone();
    node.pathDone[1] = true;
    node.done = true;
    // Growing from two paths to four keeps the mark of path 1 and adds unset marks for paths 2 and
    // 3. The overall done flag is cleared again, since there is now unfinished work.
    levels.resize(4);
    node.initDone();
    ASSERT_EQ(node.pathDone.size(), 4u);
    EXPECT_FALSE(node.pathDone[0]);
    EXPECT_TRUE(node.pathDone[1]);
    EXPECT_FALSE(node.pathDone[2]);
    EXPECT_FALSE(node.done);
    EXPECT_FALSE(node.allDone());
    EXPECT_TRUE(node.isDone(1));
    // With four paths the valid indices are 0 to 3; an index equal to the size throws and does not
    // read past the end.
    EXPECT_THROW(node.isDone(4), std::out_of_range);

    // Three groups of two islands with two paths each. After the cut to one group the marks follow
    // to one group as well, and the mark at group 0, island 1, path 1 is still there.
    node.islandGroups.resize(3);
    for (auto& island : node.islandGroups)
        island.resize(2, std::vector<TravelOrderPath>(2));
    node.initDone();
    node.islandPathDone[0][1][1] = true;
    node.islandGroups.resize(1);
    node.initDone();
    ASSERT_EQ(node.islandPathDone.size(), 1u);
    EXPECT_TRUE(node.isGroupElementDone(0, 1, 1));
    // Path 0 of that island is still unmarked, so the island is not done until the next line marks
    // it too.
    EXPECT_FALSE(node.isGroupDone(0, 1));
    node.islandPathDone[0][1][0] = true;
    EXPECT_TRUE(node.isGroupDone(0, 1));
    // Each of the three index levels is checked by itself: group 1 went away with the cut, and
    // islands and paths both end at index 1.
    EXPECT_THROW(node.isGroupDone(1, 0), std::out_of_range);
    EXPECT_THROW(node.isGroupDone(0, 2), std::out_of_range);
    EXPECT_THROW(node.isGroupElementDone(0, 0, 2), std::out_of_range);

    levels[0].done = true;
    levels[0].pathDone.resize(3, true);
    // resetDone reaches past the node's own marks into the attached path records. It clears their
    // bits but keeps the length, so the three bits of levels[0] stay three.
    node.resetDone();
    EXPECT_FALSE(node.pathDone[1]);
    EXPECT_FALSE(node.isGroupElementDone(0, 1, 1));
    EXPECT_FALSE(levels[0].done);
    EXPECT_EQ(levels[0].pathDone.size(), 3u);
    EXPECT_TRUE(levels[0].pathDone.none());
    // levels is declared after node and is therefore destroyed first; the pointer is cleared so
    // that the node does not end its life pointing at a dead vector.
    node.insetPaths = nullptr;
}

// Under the sanitizer build: every item, tour and merged record is freed once and the
// slice's records stay alive.
TEST(PrintOrderTreeTest, ReleaseFreesTheTreeButNotTheSliceData)
{
    std::vector<TravelOrderPath> sliceInsets(2);
    sliceInsets[0].paths = {{{0, 0}, {10, 0}, {10, 10}}};
    auto* tower = new WipeTowerItem();
    tower->towerInsetTours = std::make_unique<TourList>(2);
    // The flag true leaves the tower with the slice's record. The merged records below attach the
    // same tower with false and merely refer to it, which is what keeps it from being freed twice.
    sliceInsets[0].attachWipeTower(tower, true);

    auto order = std::make_unique<TravelOrder>();
    TravelOrderItem* merge = addItem(*order, "merge", TravelOrderItemMergePaths);
    TravelOrderItem* insets = addItem(*merge, "Insets", TravelOrderItemInset);
    insets->node.insetPaths = &sliceInsets;
    insets->node.insetTours = std::make_unique<TourList>(3);
    // tours holds a plain pointer into the list that insetTours owns, so releasing the item must
    // free the list once and not delete through tours.
    insets->tours.push_back(&insets->node.insetTours->front());
    std::vector<TravelOrderPath>* merged = merge->node.makeMergedInsets(2);
    (*merged)[0].attachWipeTower(sliceInsets[0].wipeTower, false);
    // Just the second of two island entries gets an extruder; the release also has to cope with
    // the first, which has none.
    merge->node.islandExtruders = std::make_unique<IslandExtruderRows>(1);
    (*merge->node.islandExtruders)[0].resize(2);
    (*merge->node.islandExtruders)[0][1].infillExtruder = new GCodeExtruder();
    merge->node.extruders.perimetersExtruder = new ExtruderList{new GCodeExtruder()};
    TravelOrderItem* island = addItem(*order, "island", TravelOrderItemSequentialIsland);
    island->node.islandGroups.resize(1);
    island->node.islandGroups[0].resize(1, std::vector<TravelOrderPath>(2));
    island->node.islandTours.resize(1);
    island->node.islandTours[0].resize(1);
    island->node.islandTours[0][0].emplace_back().retractions = std::make_unique<TravelBits>(3);

    // clear frees the children but leaves the order itself usable: the next part hangs a new tree
    // on it.
    order->clear();
    EXPECT_TRUE(order->children.empty());
    ASSERT_EQ(sliceInsets[0].wipeTower, tower);
    EXPECT_EQ(sliceInsets[0].paths.size(), 1u);

    // The merged record released after its child: a fresh tree, child freed first.
    TravelOrderItem* merge2 = addItem(*order, "merge", TravelOrderItemMergePaths);
    TravelOrderItem* child2 = addItem(*merge2, "Insets", TravelOrderItemInset);
    child2->node.insetPaths = &sliceInsets;
    merge2->node.makeMergedInsets(1)->at(0).attachWipeTower(tower, false);
    delete child2;
    // The child was deleted by hand, so its pointer has to leave the list before the tree is
    // freed, or the item would be deleted twice.
    merge2->children.clear();
    // order is a unique_ptr here, so this destroys the whole TravelOrder; it is not the reset() of
    // TravelOrder that restores start values.
    order.reset();
    EXPECT_EQ(sliceInsets[0].wipeTower, tower);
}

TEST(PrintOrderTreeTest, TreeFromConfiguration)
{
    TravelOrderConfiguration root("Main");
    root.Type = TravelOrderItemSequentialLayer;
    root.Configuration.bucketSize = 7;
    root.extruders.infillExtruder = new GCodeExtruder(); // not taken over
    auto* island = root.addChild(new TravelOrderConfiguration("islands"));
    island->Type = TravelOrderItemSequentialIsland;
    island->Debug = true;
    island->islandExtruders = std::make_unique<IslandExtruderRows>(1);
    (*island->islandExtruders)[0].resize(1);
    (*island->islandExtruders)[0][0].infillExtruder = new GCodeExtruder();
    auto* insets = island->addChild(new TravelOrderConfiguration("Insets"));
    insets->Type = TravelOrderItemInset;
    insets->OutsideToInsidePerimeters = true;
    insets->Configuration.gridGranularity = 9;
    insets->extruders.perimetersExtruder = new ExtruderList{new GCodeExtruder()};

    TravelOrder order;
    // Set before the build to show that the root's layer and mesh index survive it and are handed
    // down to every level, here to an item two levels below.
    order.root().layerIndex = 4;
    order.root().meshIndex = 2;
    // A leftover child from an earlier tree; the build has to replace it, hence the single child
    // expected afterwards.
    addItem(order, "old");
    buildTravelOrderTree(order, root);
    EXPECT_EQ(order.name, "Main");
    EXPECT_EQ(order.node.type, uint32_t(TravelOrderItemSequentialLayer));
    EXPECT_EQ(order.node.travelConf.bucketSize, 7u);
    EXPECT_EQ(order.node.extruders.infillExtruder, nullptr);
    ASSERT_EQ(order.children.size(), 1u);
    const TravelOrderItem* islandItem = order.children[0];
    EXPECT_EQ(islandItem->parent, &order);
    EXPECT_TRUE(islandItem->debugOutput);
    ASSERT_NE(islandItem->node.islandExtruders, nullptr);
    // Different addresses show that the tree got extruders of its own, so the configuration and
    // the tree can each free theirs.
    EXPECT_NE((*islandItem->node.islandExtruders)[0][0].infillExtruder,
              (*island->islandExtruders)[0][0].infillExtruder);
    ASSERT_EQ(islandItem->children.size(), 1u);
    const TravelOrderItem* insetItem = islandItem->children[0];
    EXPECT_EQ(insetItem->name, "Insets");
    EXPECT_EQ(insetItem->layerIndex, 4u);
    EXPECT_EQ(insetItem->meshIndex, 2u);
    EXPECT_TRUE(insetItem->node.OutsideToInsidePerimeters);
    EXPECT_EQ(insetItem->node.travelConf.gridGranularity, 9u);
    ASSERT_NE(insetItem->node.extruders.perimetersExtruder, nullptr);
    EXPECT_NE(insetItem->node.extruders.perimetersExtruder->at(0),
              insets->extruders.perimetersExtruder->at(0));
}

// The trees of one configuration built with one block table read the same copy of each
// node's extruders, made once and apart from the configuration's own.
TEST(PrintOrderTreeTest, TreesOfOneConfigurationShareTheirExtruders)
{
    TravelOrderConfiguration root("Main");
    root.Type = TravelOrderItemSequentialLayer;
    auto* insets = root.addChild(new TravelOrderConfiguration("Insets"));
    insets->Type = TravelOrderItemInset;
    insets->extruders.perimetersExtruder = new ExtruderList{new GCodeExtruder()};
    auto* infills = root.addChild(new TravelOrderConfiguration("Infills"));
    infills->Type = TravelOrderItemInfill;
    infills->extruders.infillExtruder = new GCodeExtruder();

    // The table has to be the same one in both calls for the trees to share. It gets one entry for
    // each node with extruders, two here, as the root has none.
    SharedExtruderBlocks blocks;
    TravelOrder first, second, alone;
    buildTravelOrderTree(first, root, &blocks);
    buildTravelOrderTree(second, root, &blocks);
    buildTravelOrderTree(alone, root);
    EXPECT_EQ(blocks.size(), 2u);
    ASSERT_EQ(first.children.size(), 2u);
    ASSERT_EQ(second.children.size(), 2u);
    const ExtruderSelection& a = first.children[0]->node.extruders;
    const ExtruderSelection& b = second.children[0]->node.extruders;
    EXPECT_TRUE(a.borrows());
    EXPECT_EQ(a.perimetersExtruder, b.perimetersExtruder);
    EXPECT_NE(a.perimetersExtruder, insets->extruders.perimetersExtruder);
    EXPECT_EQ(first.children[1]->node.extruders.infillExtruder,
              second.children[1]->node.extruders.infillExtruder);
    // Built without a table, this tree owns a separate copy and reports that it borrows nothing.
    EXPECT_FALSE(alone.children[0]->node.extruders.borrows());
    EXPECT_NE(alone.children[0]->node.extruders.perimetersExtruder, a.perimetersExtruder);

    // the trees outlive the table and the configuration's own extruders are left alone
    blocks.clear();
    insets->extruders.release();
    ASSERT_EQ(b.perimetersExtruder->size(), 1u);
    EXPECT_NE(b.perimetersExtruder->at(0), nullptr);
}

TEST(PrintOrderTreeTest, DebugOrderAndRetractionDump)
{
    TravelOrder order;
    order.name = "Main";
    TravelOrderItem* infill = addItem(order, "Infills", TravelOrderItemInfill);
    infill->node.infillTour = std::make_unique<TravelTSP>();
    infill->node.infillTour->retractions = std::make_unique<TravelBits>(4);
    (*infill->node.infillTour->retractions)[1] = true;
    (*infill->node.infillTour->retractions)[3] = true;
    captureLog();
    debugOrder(order);
    // The parent is logged before its child, one line per item.
    EXPECT_EQ(capturedLog(),
              "debugOrder : Main\ndebugOrder : Infills\n");
    captureLog();
    debugRetractions(*infill);
    const std::string out = capturedLog();
    // rfind with position 0 matches only at the very start of the text, so this is a "starts with"
    // check. Bits 1 and 3 of four are set, and their indices are what the dump lists.
    EXPECT_EQ(out.rfind("debugRetractions : Infills\n retraction = ", 0), 0u) << out;
    EXPECT_NE(out.find("1,3,\n"), std::string::npos) << out;
    captureLog();
    // The root was given no kind, so the dump has no tour to pick and logs that instead.
    debugRetractions(order);
    EXPECT_NE(capturedLog().find("debugRetractions unknown kind of type"),
              std::string::npos);
}
