// The tube pass of the perimeter builders on hand-made path lists: piece kinds, materials,
// moves, wipes, cuts, playback stops, extruder order, tool deferral and the extruders left
// as the result had them.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <Ogre.h>

#include "slicing/gcode/MultimaterialScheduling.h"
#include "slicing/gcode/SliceGCodes.h"
#include "tests/toolpath/ToolpathFixtures.h"

using namespace toolpathfixtures;

namespace {

class TubePassTest : public ToolpathWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ToolpathWindowTest::SetUp());
        open(JobShape());
        // the result draws nothing of its own: every tree item hidden
        preview->shownItems[1] = false;
        node.name = "Insets";
        node.node.type = TravelOrderItemInset;
    }

    // One perimeter pass over `paths` with `extruders` in an emptied scene, its objects
    // ended afterwards.
    void draw(TourList* paths, ExtruderList* extruders, bool moves = true)
    {
        const int64_t limit = preview->playbackLimit;
        build(0, 20);
        preview->playbackLimit = limit;
        preview->pieceCounter = 0;
        preview->runTubePass({&counter, paths, extruders, node.node.OutsideToInsidePerimeters, 1.0, 0.2, moves,
                              &node.name, &node, &schedule, &stop, &done, &holder, "Templates/RadioactiveGreen",
                              2, nullptr});
        endTubeObjects();
    }

    // Line pieces of one kind's object, as (from, to) pairs in display units.
    static std::vector<std::pair<Ogre::Vector3, Ogre::Vector3>> pieces(
        const std::map<std::string, Ogre::ManualObject*>& map)
    {
        std::vector<std::pair<Ogre::Vector3, Ogre::Vector3>> out;
        const auto found = map.find("Insets");
        if (found == map.end())
            return out;
        const std::vector<SectionVertex> v = readSectionVertices(found->second);
        for (size_t k = 0; k + 1 < v.size(); k += 2)
            out.emplace_back(v[k].position, v[k + 1].position);
        return out;
    }

    static Ogre::Vector3 at(int64_t x, int64_t y) { return Ogre::Vector3(float(x / 100.0), float(y / 100.0), 10.0f); }

    TravelOrderItem node;
    uint32_t counter = 0;
    MultimaterialScheduling schedule;
    uint8_t stop = 0;
    TravelBits done;
    ToolStatePtr holder;
};

TEST_F(TubePassTest, NullAndEmptyListsAndDefaultMaterials)
{
    ExtruderList extruders{extruderOfTool("T0")};
    preview->writeMaterials.clear();
    preview->avoidCrossingPerimetersMaterials.clear();
    draw(nullptr, &extruders);
    EXPECT_TRUE(preview->featureNodes.empty());
    EXPECT_TRUE(preview->writeMaterials.empty());

    TourList empty;
    draw(&empty, &extruders);
    EXPECT_EQ(preview->featureNodes.size(), 1u);
    EXPECT_TRUE(preview->pathManualObjects.empty());
    // the feature entered every material table with an empty name
    ASSERT_EQ(preview->writeMaterials.count("Insets"), 1u);
    EXPECT_EQ(preview->writeMaterials.at("Insets"), "");
    EXPECT_EQ(preview->avoidCrossingPerimetersMaterials.count("Insets"), 1u);

    TourList one(1);
    setTour(one[0], {{0, 0}, {1000, 0}}, {true});
    draw(&one, &extruders);
    ASSERT_EQ(preview->tubeObjects.count("Insets"), 1u);
    EXPECT_EQ(preview->tubeObjects.at("Insets")->getSections().front()->getMaterialName(),
              "Templates/RadioactiveGreen");
    delete extruders[0];
}

TEST_F(TubePassTest, ARetractionDrawsItsExtrasAndCountsOnceAtItsEnd)
{
    ExtruderList extruders{extruderOfTool("T0")};
    TourList paths(1);
    TravelTSP& tour = paths[0];
    // write, travel with a retraction, write
    setTour(tour, {{0, 0}, {1000, 0}, {5000, 0}, {6000, 0}}, {true, false, true});
    tour.retractions->set(1);
    const auto wipe = [](ClipperLib::Path points, uint32_t repetition, bool backAndForth) {
        auto w = std::make_unique<WipeRecord>();
        w->points = std::move(points);
        w->repetition = repetition;
        w->backAndForth = backAndForth;
        return w;
    };
    tour.wipeBeforeRetraction = std::make_unique<WipeList>(3);
    (*tour.wipeBeforeRetraction)[1] = wipe({{1000, 0}, {1000, 100}}, 3, true);
    tour.wipeAfterRetraction = std::make_unique<WipeList>(3);
    (*tour.wipeAfterRetraction)[1] = wipe({{1000, 0}, {1100, 0}, {1200, 0}, {1300, 0}}, 3, true);
    tour.combedTravels = std::make_unique<DetourList>(3);
    (*tour.combedTravels)[1] = std::make_unique<ClipperLib::Path>(ClipperLib::Path{{1000, 0}, {3000, 500}, {5000, 0}});
    tour.wipeBeforeDeRetraction = std::make_unique<WipeList>(3);
    (*tour.wipeBeforeDeRetraction)[1] = wipe({{5000, 0}, {5000, 200}}, 1, false);

    draw(&paths, &extruders);
    EXPECT_EQ(pieces(preview->tubeObjects).size(), 2u);
    EXPECT_EQ(pieces(preview->tubeRetractObjects).size(), 1u);
    EXPECT_TRUE(pieces(preview->tubeMoveObjects).empty());
    // two points back and forth: no back run, one piece per repetition
    EXPECT_EQ(pieces(preview->tubeWipeBeforeRetractionObjects).size(), 3u);
    // four points: three forward, two back
    const auto after = pieces(preview->tubeWipeAfterRetractionObjects);
    ASSERT_EQ(after.size(), 15u);
    EXPECT_EQ(after[3].first, at(1300, 0));
    EXPECT_EQ(after[4].second, at(1100, 0));
    EXPECT_EQ(pieces(preview->tubeAvoidCrossingPerimetersObjects).size(), 2u);
    EXPECT_EQ(pieces(preview->tubeWipeBeforeDeRetractionObjects).size(), 1u);
    EXPECT_EQ(preview->tubeWipeBeforeRetractionObjects.at("Insets")->getRenderQueueGroup(), 102);

    // counted: 2 writes, 3 + 15 wipes, 2 detour pieces, 1 wipe, and the retraction once
    preview->playbackLimit = 100;
    done.clear();
    draw(&paths, &extruders);
    EXPECT_EQ(preview->pieceCounter, 2 + 3 + 15 + 2 + 1 + 1);
    // a stop on the retraction: the toolhead at its end, retracting
    preview->playbackLimit = 1 + 3 + 15 + 2 + 1 + 1;
    done.clear();
    draw(&paths, &extruders);
    EXPECT_EQ(preview->pieceCounter, preview->playbackLimit);
    EXPECT_FLOAT_EQ(preview->toolheadX, 50.0f);
    EXPECT_TRUE(preview->toolheadRetracting);
    EXPECT_FALSE(preview->toolheadExtruding);
    EXPECT_EQ(preview->toolheadSegment, 2u);

    // without moves only the writes
    preview->playbackLimit = -1;
    done.clear();
    draw(&paths, &extruders, false);
    EXPECT_EQ(pieces(preview->tubeObjects).size(), 2u);
    EXPECT_TRUE(pieces(preview->tubeRetractObjects).empty());
    EXPECT_TRUE(pieces(preview->tubeWipeAfterRetractionObjects).empty());

    // a travel without retraction: its move only, the detour left out
    tour.retractions->reset(1);
    done.clear();
    draw(&paths, &extruders);
    EXPECT_EQ(pieces(preview->tubeMoveObjects).size(), 1u);
    EXPECT_TRUE(pieces(preview->tubeAvoidCrossingPerimetersObjects).empty());
    delete extruders[0];
}

TEST_F(TubePassTest, CutsAndPlaybackStops)
{
    ExtruderList extruders{extruderOfTool("T0"), extruderOfTool("T0")};
    TourList paths(2);
    setTour(paths[0], {{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}, {4000, 0}, {5000, 0}, {6000, 0}},
            {true, true, true, true, true, true});
    setTour(paths[1], {{0, 1000}, {1000, 1000}}, {true});
    paths[0].extrusionCuts = std::make_unique<CutList>(7);
    (*paths[0].extrusionCuts)[0] = std::make_unique<ExtrusionCut>();  // inactive: hidden
    auto split = std::make_unique<ExtrusionCut>();
    split->active = true;
    split->cutHere = true;
    split->cutPoint = {5500, 0};
    (*paths[0].extrusionCuts)[5] = std::move(split);
    draw(&paths, &extruders);
    EXPECT_EQ(pieces(preview->tubeObjects).size(), 4u + 1u);  // segments 1-4 of path 0, path 1
    const auto cut = pieces(preview->tubeCutAtDistanceObjects);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].second, at(5500, 0));
    ASSERT_EQ(pieces(preview->tubeMoveObjects).size(), 1u);
    EXPECT_EQ(pieces(preview->tubeMoveObjects)[0].first, at(5500, 0));

    // a limit of 3: three pieces, the toolhead at the third's end, both paths done
    preview->playbackLimit = 3;
    done.clear();
    draw(&paths, &extruders);
    EXPECT_EQ(pieces(preview->tubeObjects).size(), 3u);
    EXPECT_FLOAT_EQ(preview->toolheadX, 40.0f);
    EXPECT_TRUE(testBit(done, 0));
    EXPECT_TRUE(testBit(done, 1));
    // a later pass returns before making anything
    const size_t objects = preview->pathManualObjects.size();
    TourList more(1);
    setTour(more[0], {{0, 0}, {10, 0}}, {true});
    preview->runTubePass({&counter, &more, &extruders, false, 1.0, 0.2, true, &node.name, &node, &schedule, &stop,
                          &done, &holder, "Templates/RadioactiveGreen", 2, nullptr});
    EXPECT_EQ(preview->pathManualObjects.size(), objects);

    // a limit of 0: the first open path is set done, nothing drawn
    preview->playbackLimit = 0;
    done.clear();
    draw(&paths, &extruders);
    EXPECT_TRUE(pieces(preview->tubeObjects).empty());
    EXPECT_TRUE(testBit(done, 0));
    EXPECT_FALSE(testBit(done, 1));
    for (GCodeExtruder* e : extruders)
        delete e;
}

TEST_F(TubePassTest, ExtrudersByInsetOrderAndToolsThatWait)
{
    ExtruderList extruders{extruderOfTool("A"), extruderOfTool("B"), extruderOfTool("C")};
    TourList paths(3);
    for (int p = 0; p < 3; ++p)
        setTour(paths[size_t(p)], {{0, p * 1000}, {1000, p * 1000}}, {true});
    preview->ViewerMode = 2;
    preview->toolColours.clear();
    Ogre::ColourValue a, b, c;
    preview->getToolColour("A", a);
    preview->getToolColour("B", b);
    preview->getToolColour("C", c);
    const auto colours = [&] {
        std::vector<Ogre::ColourValue> out;
        for (const SectionVertex& v : readSectionVertices(preview->tubeObjects.at("Insets")))
            out.push_back(v.colour);
        return out;
    };
    const auto near = [](const Ogre::ColourValue& x, const Ogre::ColourValue& y) {
        return std::abs(x.r - y.r) < 0.01f && std::abs(x.g - y.g) < 0.01f && std::abs(x.b - y.b) < 0.01f;
    };
    schedule.active = false;  // no multi-material order here
    draw(&paths, &extruders);
    std::vector<Ogre::ColourValue> drawn = colours();
    ASSERT_EQ(drawn.size(), 6u);
    EXPECT_TRUE(near(drawn[0], c) && near(drawn[2], b) && near(drawn[4], a));
    node.node.OutsideToInsidePerimeters = true;
    done.clear();
    draw(&paths, &extruders);
    drawn = colours();
    EXPECT_TRUE(near(drawn[0], a) && near(drawn[2], b) && near(drawn[4], c));

    // the schedule holds tool A: the second path (tool B) waits
    preview->ViewerMode = 0;
    schedule = MultimaterialScheduling();
    holder.reset();
    done.clear();
    const std::string name = extruders[1]->Name;
    draw(&paths, &extruders);
    EXPECT_EQ(stop, 1);
    ASSERT_EQ(schedule.pending.size(), 1u);
    EXPECT_EQ(schedule.pending[0].item, &node);
    EXPECT_EQ(schedule.pending[0].pathIndex, 1u);
    EXPECT_TRUE(testBit(done, 0));
    EXPECT_FALSE(testBit(done, 1));
    EXPECT_EQ(schedule.roundTool, "A");

    // the next pass takes tool B; the build puts the extruder's name back at its end
    stop = 0;
    schedule.pending.clear();
    schedule.roundTool.clear();
    draw(&paths, &extruders);
    EXPECT_TRUE(testBit(done, 1));
    EXPECT_EQ(extruders[1]->Name, "Insets");
    preview->updateToolpath(false);
    EXPECT_EQ(extruders[1]->Name, name);
    for (GCodeExtruder* e : extruders)
        delete e;
}

TEST_F(TubePassTest, EachFeatureHasItsOwnNodeAndObjects)
{
    JobShape shape;
    shape.modelSlices = 2;
    open(shape);
    for (SliceLayer* slice : job->slices[0]) {
        TravelOrderItem* skirt = addItem(slice->travelOrder.root(), TravelOrderItemInset, "Skirt Insets");
        skirt->node.insetTours = std::make_unique<TourList>(1);
        setTour(skirt->node.insetTours->front(), {{-5000, 0}, {-4000, 0}}, {true});
        skirt->node.extruders.perimetersExtruder = new ExtruderList{extruderOfTool("T0")};
    }
    preview->shownItems[4] = true;
    build(0, 20);
    ASSERT_EQ(preview->featureNodes.count("Skirt Insets"), 1u);
    ASSERT_EQ(preview->featureNodes.count("Insets"), 1u);
    EXPECT_NE(preview->featureNodes.at("Skirt Insets"), preview->featureNodes.at("Insets"));
    Ogre::ManualObject* skirt = preview->tubeObjects.at("Skirt Insets");
    Ogre::ManualObject* insets = preview->tubeObjects.at("Insets");
    EXPECT_NE(skirt, insets);
    EXPECT_EQ(skirt->getParentSceneNode(), preview->featureNodes.at("Skirt Insets"));
    EXPECT_EQ(insets->getParentSceneNode(), preview->featureNodes.at("Insets"));
    EXPECT_EQ(readSectionVertices(skirt).size(), 2u * 2u);  // one line in each slice
}

// A Sequential Island item whose first island stops at child 2 for another tool: the other
// islands go up to that child in the same pass, the rest waits for the next.
TEST_F(TubePassTest, AnIslandThatStopsHoldsTheOtherIslandsToItsChildren)
{
    JobShape shape;
    shape.modelSlices = 1;
    open(shape);
    TravelOrderItem& root = job->slices[0][0]->travelOrder.root();
    TravelOrderItem* islands = addItem(root, TravelOrderItemSequentialIsland, "Islands");
    const char* const tools[] = {"A", "A", "B", "A"};
    const int children = 4;
    const int islandCount = 2;
    islands->node.islandExtruders = std::make_unique<IslandExtruderRows>(1);
    islands->node.islandExtruders->front().resize(children);
    for (int k = 0; k < children; ++k) {
        const std::string name = "Island child " + std::to_string(k);
        TravelOrderItem* child = addItem(*islands, TravelOrderItemInset, name);
        (void)child;
        islands->node.islandExtruders->front()[size_t(k)].perimetersExtruder =
            new ExtruderList{extruderOfTool(tools[k])};
        // the feature tree's indices: root 1, its two items, the island item 4, then these
        preview->treeIndexByName[name] = 5 + k;
        preview->shownItems[5 + k] = true;
    }
    islands->node.islandTours.resize(islandCount);
    for (int j = 0; j < islandCount; ++j) {
        islands->node.islandTours[size_t(j)].resize(children);
        for (int k = 0; k < children; ++k) {
            TourList& tours = islands->node.islandTours[size_t(j)][size_t(k)];
            tours.resize(1);
            setTour(tours[0], {{k * 3000, j * 10000}, {k * 3000 + 1000, j * 10000}}, {true});
        }
        islands->node.islandOrder.push_back(uint32_t(j));
    }
    preview->shownItems[1] = true;
    preview->shownItems[2] = preview->shownItems[3] = false;  // the slice's own items
    preview->shownItems[4] = true;

    // the islands each child of the scene drew, by the y of its lines
    const auto drawnIslands = [&](int k) {
        std::vector<int> out;
        const auto found = preview->tubeObjects.find("Island child " + std::to_string(k));
        if (found == preview->tubeObjects.end())
            return out;
        const std::vector<SectionVertex> v = readSectionVertices(found->second);
        for (size_t m = 0; m < v.size(); m += 2)
            out.push_back(int(std::lround(v[m].position.y * 100.0 / 10000.0)));
        return out;
    };

    // one pass by hand: island 0 stops at child 2, island 1 draws children 0-2 (child 2
    // waits for its tool as well), child 3 of no island
    build(0, 0);
    schedule = MultimaterialScheduling();
    holder.reset();
    stop = 0;
    preview->createLayerNew(0, 0, &counter, job->slices, &schedule, &stop, &holder);
    endTubeObjects();
    EXPECT_EQ(stop, 1);
    EXPECT_EQ(drawnIslands(0), (std::vector<int>{0, 1}));
    EXPECT_EQ(drawnIslands(1), (std::vector<int>{0, 1}));
    EXPECT_TRUE(drawnIslands(2).empty());
    EXPECT_TRUE(drawnIslands(3).empty());
    ASSERT_EQ(schedule.pending.size(), 2u);
    EXPECT_EQ(schedule.pending[0].item, islands->children[2]);
    EXPECT_EQ(schedule.pending[1].item, islands->children[2]);

    // the build's later passes draw the rest: tool B for child 2, then A for child 3
    const std::string log = build(0, 1);
    EXPECT_EQ(log.find("Major multimaterial scheduling error"), std::string::npos) << log;
    for (int k = 0; k < children; ++k)
        EXPECT_EQ(drawnIslands(k), (std::vector<int>{0, 1})) << k;
}

// A build leaves the result's extruders as they were: the next saved file must not depend
// on a preview.
TEST_F(TubePassTest, ABuildLeavesTheExtrudersAsTheResultHadThem)
{
    JobShape shape;
    shape.modelSlices = 3;
    shape.insetTool = "T0";
    shape.infillTool = "T1";
    open(shape);
    TravelOrderItem* insets = job->slices[0][1]->travelOrder.root().children[0];
    GCodeExtruder* extruder = insets->node.extruders.perimetersExtruder->front();
    extruder->Name = "kept";
    extruder->tool = "T1";  // a tool change on slice 1
    extruder->lastContinuousExtrusionDistance = 12.5;
    preview->updateToolpath(false);
    EXPECT_EQ(extruder->Name, "kept");
    EXPECT_EQ(extruder->tool, "T1");
    EXPECT_EQ(extruder->lastContinuousExtrusionDistance, 12.5);
}

}  // namespace
