// Wipe-tower tubes and helicoidal layer-change tubes on hand-made records: what is drawn,
// in which order and object, what is counted, the done flags, the tool tracking and the
// toolhead state.
#include <memory>
#include <string>
#include <vector>

#include <Ogre.h>

#include "slicing/gcode/MultimaterialScheduling.h"
#include "slicing/travel/ClosedPathWithOffset.h"
#include "slicing/travel/ExtruderSelection.h"
#include "slicing/travel/TravelConf.h"
#include "slicing/travel/TravelOrderPath.h"
#include "slicing/travel/WipeTowerItem.h"
#include "tests/toolpath/ToolpathFixtures.h"
#include "toolpath/ToolpathStatusDialog.h"

using namespace toolpathfixtures;

namespace {

using Piece = std::pair<Ogre::Vector3, Ogre::Vector3>;

// Equal as a vertex colour stores them, in bytes.
bool sameColour(const Ogre::ColourValue& a, const Ogre::ColourValue& b)
{
    // A colour byte step is 1/255, about 0.0039, so 0.006 accepts values one byte apart and
    // refuses those two apart (0.0078). Alpha is not compared.
    return std::abs(a.r - b.r) < 0.006f && std::abs(a.g - b.g) < 0.006f && std::abs(a.b - b.b) < 0.006f;
}

// The counters, schedule, stop flag and tool holder below are handed by address to the builders,
// so successive calls in one test carry on from each other until clearScene() resets them. The
// done flags live in the records instead, and clearScene() does not touch those.
class TowerAndHelicoidalTest : public ToolpathWindowTest {
protected:
    // The base set-up may fail fatally. The wrapper makes this function return then, before the
    // job is opened or the preview is used.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ToolpathWindowTest::SetUp());
        open(JobShape());
        clearScene();
        node.name = "Insets";
        node.node.type = TravelOrderItemInset;
    }

    // An emptied scene: the job's own items hidden, the maps cleared by a build.
    void clearScene()
    {
        // Hidden before the build below, so that the job's own items add no pieces to those a test
        // draws by hand.
        preview->shownItems[1] = false;
        // Kept over the build, so a limit that a test sets before clearing still holds afterwards.
        const int64_t limit = preview->playbackLimit;
        build(0, 20);
        preview->playbackLimit = limit;
        // A playback limit is compared with this count, so it must start at zero for a limit of 3
        // to mean the third piece drawn by hand.
        preview->pieceCounter = 0;
        counter = 0;
        stop = 0;
        holder.reset();
        schedule = MultimaterialScheduling();
    }

    // The objects stay open after this call so that further calls can add to them. Tests call
    // endTubeObjects() before reading vertices back.
    void forced(TravelOrderPath& record, GCodeExtruder* recordExtruder, bool moves = true, int32_t mesh = 0)
    {
        preview->createForcedWipeTowerInfill(mesh, 0, &counter, 1.0, moves, &node.name, 0.2, &node, &record,
                                             recordExtruder, &schedule, &stop, &holder);
    }
    // Takes no record extruder, unlike the forced builder, and the tower it draws is flagged by
    // the single record.done instead of one bit per tower.
    void normal(TravelOrderPath& record, bool moves = true)
    {
        preview->createWipeTowerInfill(0, 0, &counter, 1.0, moves, &node.name, 0.2, &node, &record, &schedule, &stop,
                                       &holder);
    }

    // Works for line drawing, where two vertices make a piece. Solid drawing uses 36 vertices a
    // piece and is read with readSectionVertices() directly. A key that is missing or holds null
    // gives an empty list, so "nothing drawn" can be tested without looking up the key first.
    static std::vector<Piece> pieces(const std::map<std::string, Ogre::ManualObject*>& map, const std::string& key)
    {
        std::vector<Piece> out;
        const auto found = map.find(key);
        if (found == map.end() || found->second == nullptr)
            return out;
        const std::vector<SectionVertex> v = readSectionVertices(found->second);
        for (size_t k = 0; k + 1 < v.size(); k += 2)
            out.emplace_back(v[k].position, v[k + 1].position);
        return out;
    }
    // Path coordinates are divided by 100 for display: (300, 500) becomes (3, 5). The default
    // height of 10 is the layer top of 1.0 mm that the helpers pass, at 10 display units per mm.
    static Ogre::Vector3 at(int64_t x, int64_t y, float z = 10.0f)
    {
        return Ogre::Vector3(float(x / 100.0), float(y / 100.0), z);
    }

    // The feature name, the mesh index and the kind of tube make up the key. The layer is not part
    // of it, so towers of several layers share one object.
    const std::string forcedKey = "Insets_0_ForcedWipeTower";
    const std::string normalKey = "Insets_0_WipeTower";
    // Its address is what the schedule and the status dialog record, so tests compare against
    // &node and not against a copy.
    TravelOrderItem node;
    uint32_t counter = 0;
    MultimaterialScheduling schedule;
    uint8_t stop = 0;
    ToolStatePtr holder;
};

// The two builders differ when there is nothing to draw: the forced one still creates its feature
// node, the normal one leaves without it.
TEST_F(TowerAndHelicoidalTest, TowersWithNothingOpenDrawNothing)
{
    TravelOrderPath record;
    record.appendForcedWipeTower(makeTower(0, 1, true, "T0"));
    // Set by hand before the call, so the tower is present but counts as drawn.
    setBit(record.forcedWipeTowersDone, 0);
    forced(record, nullptr);
    EXPECT_EQ(preview->featureNodes.count(forcedKey), 1u);
    EXPECT_TRUE(preview->pathManualObjects.empty());

    // the normal builder: no tower, then a tower already drawn
    normal(record);
    EXPECT_EQ(preview->featureNodes.count(normalKey), 0u);
    record.attachWipeTower(makeTower(0, 1, false, "T0"), true);
    record.done = true;
    normal(record);
    EXPECT_EQ(preview->featureNodes.count(normalKey), 0u);
    EXPECT_TRUE(preview->pathManualObjects.empty());
}

// An inset square gives 4 pieces and the infill 1, so two insets make 9 pieces and one inset makes
// 5. In the joined list, pieces 0-3 and 4-7 are the first tower's insets, 8 is its infill, 9-12
// are the second tower's inset and 13 is its infill.
TEST_F(TowerAndHelicoidalTest, TwoForcedTowersOneAfterTheOtherInsetsFirst)
{
    TravelOrderPath record;
    record.appendForcedWipeTower(makeTower(0, 2, true, "T0"));
    record.appendForcedWipeTower(makeTower(5000, 1, true, "T0"));
    // With no material entered for the feature, the builder has to fall back on its default, which
    // is checked below.
    preview->writeMaterials.clear();
    forced(record, nullptr);
    endTubeObjects();
    const std::vector<Piece> writes = pieces(preview->tubeObjects, forcedKey);
    // tower 1: 4 + 4 + 1, tower 2: 4 + 1
    ASSERT_EQ(writes.size(), 14u);
    EXPECT_EQ(writes[0].first, at(0, 0));
    EXPECT_EQ(writes[4].first, at(100, 100));
    EXPECT_EQ(writes[8].first, at(300, 500));
    EXPECT_EQ(writes[9].first, at(5000, 0));
    EXPECT_EQ(writes[13].first, at(5300, 500));
    EXPECT_TRUE(testBit(record.forcedWipeTowersDone, 0));
    EXPECT_TRUE(testBit(record.forcedWipeTowersDone, 1));
    // the defaults, the tower key then held with empty names in the three tables only
    Ogre::ManualObject* object = preview->tubeObjects.at(forcedKey);
    EXPECT_EQ(object->getSection(0)->getMaterialName(), "Ogre/Earring");
    EXPECT_EQ(object->getRenderQueueGroup(), Ogre::RENDER_QUEUE_MAIN);
    // Searching backwards from position 0 can match nowhere but at the start, so this tests for a
    // prefix.
    EXPECT_EQ(object->getName().rfind("tube_", 0), 0u);
    EXPECT_EQ(preview->writeMaterials.at(forcedKey), "");
    EXPECT_EQ(preview->moveMaterials.at(forcedKey), "");
    EXPECT_EQ(preview->retractionMaterials.at(forcedKey), "");
    EXPECT_EQ(preview->wipeBeforeRetractionMaterials.count(forcedKey), 0u);
    EXPECT_EQ(object->getParentSceneNode(), preview->featureNodes.at(forcedKey));

    // a second call finds both flagged: nothing more
    forced(record, nullptr);
    // Had the second call drawn anything, it would have needed a new object, as the first was
    // already ended.
    EXPECT_EQ(preview->pathManualObjects.size(), 1u);
}

// The same tower is drawn twice, first with moves hidden and then as solids with moves shown.
TEST_F(TowerAndHelicoidalTest, MovesRetractionsAndShowMoves)
{
    TravelOrderPath record;
    // The tower carries travels with retractions, so that hiding the moves has something to leave
    // out.
    record.attachWipeTower(makeTower(0, 1, true, "T0", true, true), true);
    // moves hidden: only writes, the travels neither drawn nor counted
    preview->playbackLimit = 100;
    // The limit of 100 is far above the five writes, so the counter is not cut short and a counted
    // travel would show up as a sixth piece.
    normal(record, false);
    endTubeObjects();
    EXPECT_EQ(pieces(preview->tubeObjects, normalKey).size(), 5u);
    EXPECT_EQ(preview->tubeRetractObjects.count(normalKey), 0u);
    EXPECT_EQ(preview->pieceCounter, 5);
    EXPECT_TRUE(record.done);

    // solid with moves: the retractions are solid pieces of their own object, the toolhead
    // never retracting
    clearScene();
    preview->ToolpathMode = 3;
    // The first drawing set this flag and clearScene() does not reset it. Left set, the builder
    // would draw nothing.
    record.done = false;
    normal(record, true);
    endTubeObjects();
    const auto retract = preview->tubeRetractObjects.find(normalKey);
    ASSERT_NE(retract, preview->tubeRetractObjects.end());
    EXPECT_EQ(retract->second->getSection(0)->getRenderOperation()->operationType,
              Ogre::RenderOperation::OT_TRIANGLE_LIST);
    // Two retractions, each a box of 12 triangles with 3 vertices apiece.
    EXPECT_EQ(readSectionVertices(retract->second).size(), 2u * 36u);
    EXPECT_EQ(retract->second->getSection(0)->getMaterialName(), "red_widget");
    EXPECT_FALSE(preview->toolheadRetracting);
    // Back to line drawing, the mode in which pieces() can pair the vertices.
    preview->ToolpathMode = 2;
}

// With reuse on, the tower's writes take the colour of the record's tool T1, while its travels
// keep that of the tower's own tool T0. With reuse off, both are drawn in T0's colour.
TEST_F(TowerAndHelicoidalTest, AReusedToolPrintsInTheRecordsToolColour)
{
    GCodeExtruder recordExtruder;
    recordExtruder.tool = "T1";
    Ogre::ColourValue own, records;
    preview->getToolColour("T0", own);
    preview->getToolColour("T1", records);
    // If both tools had the same colour, the comparisons below would pass whichever tool was used.
    ASSERT_NE(own, records);
    for (bool reuse : {true, false}) {
        SCOPED_TRACE(reuse);
        clearScene();
        // Mode 2 colours pieces by tool. In another mode the vertex colours would say nothing
        // about which tool was chosen.
        preview->ViewerMode = 2;
        TravelOrderPath record;
        WipeTowerItem* tower = makeTower(0, 1, false, "T0", true);
        tower->reuseCurrentTool = reuse;
        record.appendForcedWipeTower(tower);
        forced(record, &recordExtruder);
        endTubeObjects();
        const std::vector<SectionVertex> writes = readSectionVertices(preview->tubeObjects.at(forcedKey));
        ASSERT_FALSE(writes.empty());
        EXPECT_TRUE(sameColour(writes[0].colour, reuse ? records : own));
        const std::vector<SectionVertex> moves = readSectionVertices(preview->tubeMoveObjects.at(forcedKey));
        ASSERT_FALSE(moves.empty());
        EXPECT_TRUE(sameColour(moves[0].colour, own));
    }
    preview->ViewerMode = 0;
}

// Of the 4 + 4 + 1 pieces, the inset without a selection loses its 4 and the other 5 are still
// drawn. The tower is flagged as done all the same, so the skipped path is not tried again.
TEST_F(TowerAndHelicoidalTest, APathWithoutSelectionIsLoggedAndSkipped)
{
    TravelOrderPath record;
    WipeTowerItem* tower = makeTower(0, 2, true, "T0");
    (*tower->towerInsetTours)[0].extruderSelection = nullptr;
    record.appendForcedWipeTower(tower);
    // Has to exist before the builder runs, or the message would be missed.
    LogCapture capture;
    forced(record, nullptr);
    const std::string out = capture.text();
    endTubeObjects();
    EXPECT_NE(out.find("createForcedWipeTowerInfill Error ! \n"), std::string::npos) << out;
    EXPECT_EQ(pieces(preview->tubeObjects, forcedKey).size(), 5u);
    EXPECT_TRUE(testBit(record.forcedWipeTowersDone, 0));
}

// The third side of the first inset ends at (0, 1000), which is (0, 10) on display, and the
// toolhead must rest there. A tower cut short by the limit still counts as done, and its remaining
// paths are walked for the dialog without being drawn.
TEST_F(TowerAndHelicoidalTest, APlaybackStopInsideATower)
{
    TravelOrderPath record;
    WipeTowerItem* tower = makeTower(0, 2, true, "T0");
    (*tower->towerSelection->perimetersExtruder)[1]->writeSpeed = 1200;
    tower->towerSelection->infillExtruder->writeSpeed = 600;
    record.appendForcedWipeTower(tower);
    preview->playbackLimit = 3;
    forced(record, nullptr);
    endTubeObjects();
    EXPECT_EQ(pieces(preview->tubeObjects, forcedKey).size(), 3u);
    EXPECT_EQ(preview->pieceCounter, 3);
    EXPECT_FLOAT_EQ(preview->toolheadX, 0.0f);
    EXPECT_FLOAT_EQ(preview->toolheadY, 10.0f);
    EXPECT_TRUE(testBit(record.forcedWipeTowersDone, 0));
    // every path after the stop reported: the dialog ends on the infill's extruder
    EXPECT_EQ(preview->statusDialog->currentExtruder, tower->towerSelection->infillExtruder);
    EXPECT_EQ(preview->statusDialog->currentItem, &node);
}

// The first inset drawn fixes the tool for this pass and gives its 4 pieces. The next one needs
// another tool, so it raises the stop flag, and the infill behind it is held back too: 4 pieces,
// not 5. The done bit stays clear so that a later pass can return to the tower.
TEST_F(TowerAndHelicoidalTest, ASecondToolWaitsAndLeavesTheTowerOpen)
{
    TravelOrderPath record;
    WipeTowerItem* tower = makeTower(0, 2, false, "T0");
    (*tower->towerSelection->perimetersExtruder)[1]->tool = "T1";
    record.appendForcedWipeTower(tower);
    schedule.active = true;
    forced(record, nullptr);
    endTubeObjects();
    EXPECT_EQ(stop, 1);
    EXPECT_EQ(pieces(preview->tubeObjects, forcedKey).size(), 4u);
    EXPECT_FALSE(testBit(record.forcedWipeTowersDone, 0));
    ASSERT_EQ(schedule.pending.size(), 1u);
    EXPECT_EQ(schedule.pending[0].item, &node);
    // The inset that waits is the second one drawn, yet the index is 0, so it does not number the
    // insets within the tower.
    EXPECT_EQ(schedule.pending[0].pathIndex, 0u);
}

// A job whose "Insets" items carry one forced tower in their first record.
class TowersInABuildTest : public TowerAndHelicoidalTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TowerAndHelicoidalTest::SetUp());
        // Sized in full before any address is taken. Growing it later could move the inner vectors
        // and leave the items with dangling pointers.
        records.resize(job->slices[0].size());
        for (size_t s = 0; s < job->slices[0].size(); ++s) {
            TravelOrderItem* insets = job->slices[0][s]->travelOrder.root().children[0];
            records[s].resize(1);
            records[s][0].appendForcedWipeTower(makeTower(50000, 1, true, "T0"));
            // The item merely points at the fixture's vector, which is why TearDown() has to
            // detach it again.
            insets->node.insetPaths = &records[s];
        }
        // The base set-up hid this item through clearScene(). These tests build through the job's
        // own items and need it visible.
        preview->shownItems[1] = true;
    }
    // The base teardown runs while the records are still alive, so the items' pointers remain
    // valid during it. They are cleared afterwards because the records go away with this fixture.
    void TearDown() override
    {
        ToolpathWindowTest::TearDown();
        for (auto& table : job->slices)
            for (SliceLayer* slice : table)
                slice->travelOrder.root().children[0]->node.insetPaths = nullptr;
    }
    std::vector<std::vector<TravelOrderPath>> records;
};

// The done bits sit in records that outlive a build. The first build already draws from one of
// these towers, so a bit left over from it would make the count of 15 fall short, and one left
// from the second build would empty the third.
TEST_F(TowersInABuildTest, TowersComeFirstAndEveryBuildDrawsThemAgain)
{
    // the first piece of a playback is the tower's
    preview->playbackLimit = 1;
    build(0, 1);
    EXPECT_EQ(pieces(preview->tubeObjects, forcedKey).size(), 1u);
    EXPECT_EQ(pieces(preview->tubeObjects, "Insets").size(), 0u);

    preview->playbackLimit = -1;
    build(0, 3);
    const size_t first = pieces(preview->tubeObjects, forcedKey).size();
    EXPECT_EQ(first, 3u * 5u);
    build(0, 3);
    EXPECT_EQ(pieces(preview->tubeObjects, forcedKey).size(), first);
}

// --- helicoidal layer change ---

class HelicoidalTest : public TowerAndHelicoidalTest {
protected:
    // A ramp of `samples` points along a square at x0, rising 0.2 mm over the walk.
    void setRamp(TravelTSP& path, size_t samples, int64_t x0 = 0)
    {
        // Sets the flag again on each call. A test that wants it off must clear it after this.
        conf.hasHelicoidalLayerChange = true;
        path.travelConf = &conf;
        path.helicoidalMove = std::make_unique<ClosedPathWithOffset>(
            0.2, ClipperLib::Path{{x0, 0}, {x0 + 1000, 0}, {x0 + 1000, 1000}, {x0, 1000}});
        ClosedPathWithOffset& ramp = *path.helicoidalMove;
        ramp._turns = 1;
        ramp._startIndex = 0;
        // The heights run 0.02, 0.04 and so on, so 10 samples reach the full 0.2 mm and 4 stop at
        // 0.08. Pieces join neighbouring samples: n samples give n - 1 pieces, and 4 samples end
        // on the square's fourth corner.
        for (size_t m = 0; m < samples; ++m)
            ramp._zRamp.push_back(0.02 * double(m + 1));
    }
    // Show Moves is passed as false throughout, so what these tests find drawn does not depend on
    // it.
    void helicoidal(TravelTSP* path, GCodeExtruder* extruder, uint32_t mesh = 0, const std::string* feature = nullptr)
    {
        preview->buildHelicoidalLayerChange(mesh, 0, &counter, path, extruder, nullptr, nullptr, 1.0, false,
                                            feature != nullptr ? feature : &node.name, 0.2, &node, &holder);
    }
    const std::string key = "Insets_0_HelicoidalLChange";
    // Paths hold a pointer to this one object, so changing its flag affects each path set up with
    // setRamp().
    TravelConf conf;
};

// Three separate reasons to draw nothing: the flag off, a single sample with no neighbour to join,
// and no extruder. The feature node is created even in the first case.
TEST_F(HelicoidalTest, NothingWithoutTheFlagYetTheFeatureNode)
{
    GCodeExtruder extruder;
    TravelTSP path;
    setRamp(path, 10);
    conf.hasHelicoidalLayerChange = false;
    helicoidal(&path, &extruder);
    EXPECT_EQ(preview->featureNodes.count("Insets"), 1u);
    EXPECT_TRUE(preview->pathManualObjects.empty());
    // one sample: nothing, no object
    conf.hasHelicoidalLayerChange = true;
    TravelTSP single;
    setRamp(single, 1);
    helicoidal(&single, &extruder);
    EXPECT_TRUE(preview->pathManualObjects.empty());
    // no extruder: nothing
    helicoidal(&path, nullptr);
    EXPECT_TRUE(preview->pathManualObjects.empty());
}

TEST_F(HelicoidalTest, APolylineRisingFromThePreviousTop)
{
    GCodeExtruder extruder;
    TravelTSP path;
    setRamp(path, 4);
    preview->playbackLimit = 100;
    helicoidal(&path, &extruder);  // Show Moves is clear: drawn and counted all the same
    endTubeObjects();
    const std::vector<Piece> p = pieces(preview->tubeMoveObjects, key);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(preview->pieceCounter, 3);
    // the previous layer's top 0.8 mm plus the first rise 0.02 mm, in display units
    EXPECT_FLOAT_EQ(p[0].first.z, float(10.0 * double(float(0.8 + 0.02))));
    EXPECT_FLOAT_EQ(p[0].first.x, 0.0f);
    EXPECT_EQ(p[0].second, p[1].first);
    EXPECT_EQ(p[2].second.x, 0.0f);
    EXPECT_EQ(p[2].second.y, 10.0f);
    Ogre::ManualObject* object = preview->tubeMoveObjects.at(key);
    EXPECT_EQ(object->getName().rfind("tube_", 0), 0u);
    EXPECT_EQ(object->getSection(0)->getMaterialName(), "yellow_widget");
    EXPECT_EQ(object->getParentSceneNode(), preview->featureNodes.at("Insets"));
    // the head at the last piece's end, the layer's top, neither extruding nor retracting
    EXPECT_FLOAT_EQ(preview->toolheadX, 0.0f);
    EXPECT_FLOAT_EQ(preview->toolheadY, 10.0f);
    // The last sample lies at 0.88 mm, or 8.8 on display, but the head is placed at the layer top
    // of 10 and does not follow the ramp's height.
    EXPECT_FLOAT_EQ(preview->toolheadZ, 10.0f);
    EXPECT_FALSE(preview->toolheadExtruding);
}

TEST_F(HelicoidalTest, SolidBlocksStartAtTheirFirstSample)
{
    GCodeExtruder extruder;
    extruder.lineWidth = 0.4;
    TravelTSP path;
    setRamp(path, 3);
    preview->ToolpathMode = 3;
    helicoidal(&path, &extruder);
    endTubeObjects();
    const std::vector<SectionVertex> v = readSectionVertices(preview->tubeMoveObjects.at(key));
    ASSERT_EQ(v.size(), 2u * 36u);
    for (int block = 0; block < 2; ++block) {
        float low = 1e9f;
        for (int i = 0; i < 36; ++i)
            low = std::min(low, v[size_t(block * 36 + i)].position.z);
        EXPECT_FLOAT_EQ(low, float(10.0 * double(float(0.8 + 0.02 * (block + 1))))) << block;
    }
    preview->ToolpathMode = 2;
}

// Drawing a ramp does not mark it as done: the second call for mesh 0 adds 2 more pieces to the
// same object, while mesh 1 gets an object of its own.
TEST_F(HelicoidalTest, OneObjectPerFeatureAndMesh)
{
    GCodeExtruder extruder;
    TravelTSP path;
    setRamp(path, 3);
    helicoidal(&path, &extruder, 0);
    helicoidal(&path, &extruder, 0);
    helicoidal(&path, &extruder, 1);
    endTubeObjects();
    EXPECT_EQ(pieces(preview->tubeMoveObjects, key).size(), 4u);
    EXPECT_EQ(pieces(preview->tubeMoveObjects, "Insets_1_HelicoidalLChange").size(), 2u);
    EXPECT_EQ(preview->pathManualObjects.size(), 2u);
}

// A ramp of 5 samples gives 4 pieces, so a limit of 5 leaves room for exactly one write after it.
TEST_F(HelicoidalTest, APerimeterNodeDrawsItOnceBeforeItsFirstPath)
{
    ExtruderList extruders{extruderOfTool("T0"), extruderOfTool("T0")};
    TourList paths(2);
    setTour(paths[0], {{0, 0}, {1000, 0}}, {true});
    setTour(paths[1], {{0, 500}, {1000, 500}}, {true});
    setRamp(paths[0], 5);
    setRamp(paths[1], 5);
    TravelBits done;
    preview->playbackLimit = 5;
    preview->runTubePass({&counter, &paths, &extruders, true, 1.0, 0.2, false, &node.name, &node, &schedule, &stop,
                          &done, &holder, "Templates/RadioactiveGreen", 2, nullptr, 0, 0});
    endTubeObjects();
    EXPECT_EQ(pieces(preview->tubeMoveObjects, key).size(), 4u);
    // the fifth piece is path 0's write, after the layer change
    ASSERT_EQ(pieces(preview->tubeObjects, "Insets").size(), 1u);
    EXPECT_EQ(pieces(preview->tubeObjects, "Insets")[0].first, at(0, 0));

    // a stop inside it: three pieces, the head at the third's end, no path drawn
    clearScene();
    preview->playbackLimit = 3;
    // The first pass flagged the paths it handled. Without clearing, the second pass would find
    // them closed and not reach the ramp.
    done.clear();
    preview->runTubePass({&counter, &paths, &extruders, true, 1.0, 0.2, false, &node.name, &node, &schedule, &stop,
                          &done, &holder, "Templates/RadioactiveGreen", 2, nullptr, 0, 0});
    endTubeObjects();
    EXPECT_EQ(pieces(preview->tubeMoveObjects, key).size(), 3u);
    EXPECT_EQ(preview->pieceCounter, 3);
    EXPECT_TRUE(pieces(preview->tubeObjects, "Insets").empty());
    EXPECT_FLOAT_EQ(preview->toolheadX, 0.0f);
    EXPECT_FLOAT_EQ(preview->toolheadY, 10.0f);
    // With the outside-to-inside order passed here, the second extruder belongs to the second
    // path. Finding it in the dialog shows that the paths behind the stop were still reported.
    EXPECT_EQ(preview->statusDialog->currentExtruder, extruders[1]);
    for (GCodeExtruder* e : extruders)
        delete e;
}

// Ten samples would give 9 pieces, so the limit of 3 falls inside the ramp in both halves of the
// test.
TEST_F(HelicoidalTest, ALimitOfThreeOnTenSamples)
{
    GCodeExtruder extruder;
    TravelTSP path;
    setRamp(path, 10);
    preview->playbackLimit = 3;
    helicoidal(&path, &extruder);
    endTubeObjects();
    EXPECT_EQ(pieces(preview->tubeMoveObjects, key).size(), 3u);
    EXPECT_EQ(preview->pieceCounter, 3);
    // the infill pass stops after it too
    clearScene();
    TravelTSP infill;
    // A single write that would be the fourth piece. Its absence below shows that the pass does
    // not go on to the path once the ramp has used up the limit.
    setTour(infill, {{0, 0}, {1000, 0}}, {true});
    setRamp(infill, 10);
    preview->playbackLimit = 3;
    bool done = false;
    TravelBits unused;
    // The path and extruder lists are null here: the infill pass receives its one path, its
    // extruder and a plain done flag as separate arguments.
    preview->runInfillTubePass({&counter, nullptr, nullptr, false, 1.0, 0.2, false, &node.name, &node, &schedule,
                                &stop, &unused, &holder, "Ogre/Earring", 10, nullptr, 0, 0},
                               &infill, &extruder, &done);
    endTubeObjects();
    EXPECT_EQ(pieces(preview->tubeMoveObjects, key).size(), 3u);
    EXPECT_TRUE(pieces(preview->tubeObjects, "Insets").empty());
}

}  // namespace
