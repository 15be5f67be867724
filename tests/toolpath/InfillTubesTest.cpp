// The infill builders on hand-made paths: the done byte, the tool tracking before anything
// else, the write default, playback stops and the solid detour object.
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

// Each test sets up the shared members, calls draw, and reads back the preview's object maps,
// piece counter and toolhead. SetUp opens a small job and hides its own drawing, so whatever
// appears comes from the one builder call. The builder gets counter, schedule, stop, done and
// holder by address, so their values carry over from one draw to the next. A test that draws twice
// therefore has to put done back to false in between.
class InfillTubesTest : public ToolpathWindowTest {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp only leaves that function; this wrapper ends this
        // one too, before it touches a preview that may not exist.
        ASSERT_NO_FATAL_FAILURE(ToolpathWindowTest::SetUp());
        open(JobShape());
        // Index 1 is the root item, and hiding it hides the insets and infills below it while
        // their own flags stay set.
        preview->shownItems[1] = false;  // the result draws nothing of its own
        node.name = "Infills";
        node.node.type = TravelOrderItemInfill;
        extruder.reset(extruderOfTool("T0"));
        // three writes, then a retracting travel
        setTour(path, {{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}, {8000, 0}}, {true, true, true, false});
        // Segment 3 is the one from 3000 to 8000, the only segment with a false write flag.
        path.retractions->set(3);
    }

    // One infill call in an emptied scene, its objects ended afterwards.
    void draw(TravelTSP* tour, bool moves = true)
    {
        // The limit set by a test is carried over the build call, so that it applies to the infill
        // drawn afterwards.
        const int64_t limit = preview->playbackLimit;
        build(0, 20);
        preview->playbackLimit = limit;
        // Counting restarts here, so playbackLimit is measured from the first piece of this
        // infill.
        preview->pieceCounter = 0;
        if (preview->ToolpathMode == 3)
            preview->createInfillAsSolidLayers(0, 0, &counter, tour, extruder.get(), 1.0, moves, &node.name, 0.2,
                                               &node, &schedule, &stop, &done, &holder);
        else
            preview->createInfillAsLines(0, 0, &counter, tour, extruder.get(), 1.0, moves, &node.name, 0.2, &node,
                                         &schedule, &stop, &done, &holder);
        // Ogre fills a section's vertex buffer at end(), so the vertices can be read back only
        // after this.
        endTubeObjects();
    }

    // Gives 0 for a missing object as well as an empty one. Pieces drawn as lines have two
    // vertices each, so 6 means three pieces.
    static size_t vertices(const std::map<std::string, Ogre::ManualObject*>& map)
    {
        const auto found = map.find("Infills");
        return found == map.end() ? 0 : readSectionVertices(found->second).size();
    }

    TravelOrderItem node;
    std::unique_ptr<GCodeExtruder> extruder;
    TravelTSP path;
    uint32_t counter = 0;
    MultimaterialScheduling schedule;
    uint8_t stop = 0;
    bool done = false;
    ToolStatePtr holder;
};

// The three cases differ in what they leave behind: a set done byte returns early, a null tour
// leaves done false, and a single point sets done and creates the feature node but no objects.
TEST_F(InfillTubesTest, DoneOrMissingPathsDrawNothingAndOnePointPathsOnlyTheirNode)
{
    done = true;
    draw(&path);
    EXPECT_TRUE(done);
    EXPECT_TRUE(preview->featureNodes.empty());
    EXPECT_EQ(holder, nullptr);

    done = false;
    draw(nullptr);
    EXPECT_FALSE(done);
    EXPECT_TRUE(preview->featureNodes.empty());

    TravelTSP single;
    setTour(single, {{0, 0}}, {});
    draw(&single);
    EXPECT_TRUE(done);
    EXPECT_EQ(holder, nullptr);  // no tool tracking
    EXPECT_EQ(preview->featureNodes.count("Infills"), 1u);
    EXPECT_TRUE(preview->pathManualObjects.empty());
}

TEST_F(InfillTubesTest, WritesInTheInfillDefaultAndAStopInsideAWipe)
{
    draw(&path);
    ASSERT_EQ(preview->tubeObjects.count("Infills"), 1u);
    EXPECT_EQ(preview->tubeObjects.at("Infills")->getSections().front()->getMaterialName(), "Ogre/Earring");

    auto wipe = std::make_unique<WipeRecord>();
    // Three points make two wipe pieces, attached below to segment 3, where the wipe starts at x
    // 3000.
    wipe->points = {{3000, 0}, {3000, 100}, {3000, 200}};
    wipe->repetition = 1;
    path.wipeBeforeRetraction = std::make_unique<WipeList>(5);
    (*path.wipeBeforeRetraction)[3] = std::move(wipe);
    // Three writes and two wipe pieces use up the limit of 5, which leaves the toolhead at y 200,
    // or 2 in display units.
    preview->playbackLimit = 5;
    done = false;
    draw(&path);
    EXPECT_EQ(vertices(preview->tubeObjects), 6u);
    EXPECT_EQ(vertices(preview->tubeRetractObjects), 2u);
    EXPECT_EQ(vertices(preview->tubeWipeBeforeRetractionObjects), 4u);
    EXPECT_EQ(preview->pieceCounter, 5);
    EXPECT_FLOAT_EQ(preview->toolheadY, 2.0f);  // the second wipe piece's end
    EXPECT_TRUE(done);
    EXPECT_EQ(preview->toolheadSegment, 4u);

    // Even with nothing allowed to be drawn, the path counts as done.
    preview->playbackLimit = 0;
    done = false;
    draw(&path);
    EXPECT_EQ(vertices(preview->tubeObjects), 0u);
    EXPECT_TRUE(done);
}

TEST_F(InfillTubesTest, LayerHeightColoursAndTheSolidDetour)
{
    extruder->layerThickness = 0.2;
    preview->ViewerMode = 4;
    draw(&path);
    const std::vector<SectionVertex> retraction = readSectionVertices(preview->tubeRetractObjects.at("Infills"));
    ASSERT_EQ(retraction.size(), 2u);
    // Green may be off by one step of an 8-bit colour channel.
    EXPECT_NEAR(retraction[0].colour.g, 0.8f, 1.0f / 255.0f + 1e-6f);
    EXPECT_NEAR(retraction[0].colour.b, 1.0f, 1e-6f);
    EXPECT_NEAR(retraction[0].colour.r, 0.0f, 1e-6f);

    preview->ViewerMode = 0;
    // Mode 3 makes draw call the solid builder instead of the line builder.
    preview->ToolpathMode = 3;
    path.combedTravels = std::make_unique<DetourList>(5);
    (*path.combedTravels)[3] =
        std::make_unique<ClipperLib::Path>(ClipperLib::Path{{3000, 0}, {5000, 1000}, {8000, 0}});
    done = false;
    draw(&path);
    Ogre::ManualObject* detour = preview->tubeAvoidCrossingPerimetersObjects.at("Infills");
    EXPECT_EQ(detour->getSections().front()->getRenderOperation()->operationType,
              Ogre::RenderOperation::OT_TRIANGLE_LIST);
    // The detour's three points give two pieces, each a solid of 36 vertices, or 12 triangles.
    EXPECT_EQ(readSectionVertices(detour).size(), 2u * 36u);
}

// Without moves the travels between lines are neither drawn nor counted, and the toolhead
// goes from write to write.
TEST_F(InfillTubesTest, WithoutMovesOnlyWritesAndCutsOfLinesJoinedByTravels)
{
    // write, travel, write, retracting travel, write cut at its middle
    TravelTSP lines;
    setTour(lines, {{0, 0}, {1000, 0}, {1000, 500}, {0, 500}, {0, 1000}, {1000, 1000}},
            {true, false, true, false, true});
    lines.retractions->set(3);
    lines.extrusionCuts = std::make_unique<CutList>(6);
    auto cut = std::make_unique<ExtrusionCut>();
    cut->active = true;
    cut->cutHere = true;
    // The cut splits the last line, from x 0 to 1000: 0 to 600 is written and 600 to 1000 becomes
    // a move.
    cut->cutPoint = {600, 1000};
    (*lines.extrusionCuts)[4] = std::move(cut);

    draw(&lines, false);
    EXPECT_EQ(vertices(preview->tubeObjects), 2u * 2u);
    EXPECT_EQ(vertices(preview->tubeCutAtDistanceObjects), 2u);
    EXPECT_EQ(vertices(preview->tubeMoveObjects), 2u);  // the cut's move only
    EXPECT_EQ(vertices(preview->tubeRetractObjects), 0u);

    // counted: write, write, cut piece, the cut's move; the second stop is the second write
    struct Stop {
        int64_t limit;
        float x, y;  // display units
        bool extruding;
        uint32_t segment;
    };
    // Coordinates are divided by 100, so the cut at 600 shows as 6. The segment is one past the
    // index of the path segment reached: stop 2 ends segment 2 and gives 3, while stops 3 and 4
    // share segment 4 and both give 5.
    const Stop stops[] = {{1, 10, 0, true, 1}, {2, 0, 5, true, 3}, {3, 6, 10, true, 5}, {4, 10, 10, false, 5}};
    for (const Stop& s : stops) {
        preview->playbackLimit = s.limit;
        done = false;
        draw(&lines, false);
        EXPECT_EQ(preview->pieceCounter, s.limit);
        EXPECT_FLOAT_EQ(preview->toolheadX, s.x) << s.limit;
        EXPECT_FLOAT_EQ(preview->toolheadY, s.y) << s.limit;
        EXPECT_EQ(preview->toolheadExtruding, s.extruding) << s.limit;
        EXPECT_EQ(preview->toolheadSegment, s.segment) << s.limit;
    }
    // A limit beyond the end changes nothing: the counter stays at the 4 pieces that exist.
    preview->playbackLimit = 100;
    done = false;
    draw(&lines, false);
    EXPECT_EQ(preview->pieceCounter, 4);
}

// Infill nodes of one feature in two slices draw into one node and one write object.
TEST_F(InfillTubesTest, OneFeatureInTwoSlicesSharesItsNodeAndWriteObject)
{
    JobShape shape;
    shape.modelSlices = 2;
    open(shape);
    // The root hidden in SetUp must be visible again for this test, which the second open
    // provides; only the infills are left to draw.
    preview->shownItems[2] = false;  // the insets
    build(0, 2);
    ASSERT_EQ(preview->featureNodes.size(), 1u);
    ASSERT_EQ(preview->tubeObjects.size(), 1u);
    Ogre::ManualObject* writes = preview->tubeObjects.at("Infills");
    EXPECT_EQ(writes->getParentSceneNode(), preview->featureNodes.at("Infills"));
    // A single section shows that the second slice continued the first one's section instead of
    // beginning another.
    EXPECT_EQ(writes->getNumSections(), 1u);
    EXPECT_EQ(drawn("Infills"), sliceRun(false, 0, 0, 2));
}

// The holder is already bound to T1 while the path needs T0, so the path is queued in
// schedule.pending and stop is raised. Done stays false because the path still has to be drawn.
TEST_F(InfillTubesTest, AnotherToolWaitsWithPathIndex0)
{
    holder = std::make_shared<ToolState>();
    GCodeExtruder other;
    other.tool = "T1";
    holder->extruder = &other;
    schedule.roundTool = "T1";
    draw(&path);
    EXPECT_EQ(stop, 1);
    ASSERT_EQ(schedule.pending.size(), 1u);
    EXPECT_EQ(schedule.pending[0].item, &node);
    EXPECT_EQ(schedule.pending[0].pathIndex, 0u);
    EXPECT_FALSE(done);
    EXPECT_TRUE(preview->featureNodes.empty());  // tool tracking comes before anything
}

}  // namespace
