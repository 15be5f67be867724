// Colouring of the toolpath: the ramp, the tool colours, the top of the speed scale, the
// two display-choice slots and the solid piece.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <Ogre.h>

#include <QRadioButton>

#include "tests/toolpath/ToolpathFixtures.h"
#include "ui_toolpathMainWindow.h"
#include "viewer/OgreCommon.h"

using namespace toolpathfixtures;

namespace {

// Vertex colours come back from the render system as bytes, cut toward zero.
constexpr float kByteColour = 1.0f / 255.0f + 1e-6f;

// One point of the ramp: the scale's maximum, the value to colour and the colour expected for it.
struct RampCase {
    const char* what;
    double max;
    double value;
    Ogre::ColourValue colour;
};

// Compares channel by channel, so a failure names the channel that is off. Colours taken straight
// from a function use a tolerance of 1e-6, those read back from vertices use kByteColour.
void expectColour(const Ogre::ColourValue& actual, const Ogre::ColourValue& expected, float tolerance,
                  const std::string& what)
{
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
    EXPECT_NEAR(actual.a, expected.a, tolerance) << what;
}

// One channel changes per quarter: green rises, blue falls, red rises, green falls. For 210 of 500
// the ratio is 0.42, which is 0.17 into the second quarter, so blue is 1 - 4 * 0.17 = 0.32. Values
// outside the scale take the colour of the nearer end. On a scale of 0, the value 0 takes the red
// end and anything below it the blue one.
TEST(ToolpathColourRamp, QuartersRunFromBlueToRed)
{
    const RampCase cases[] = {
        {"below 0", 1000, -1, Ogre::ColourValue(0, 0, 1, 1)},
        {"0", 1000, 0, Ogre::ColourValue(0, 0, 1, 1)},
        {"an eighth", 1000, 125, Ogre::ColourValue(0, 0.5f, 1, 1)},
        {"a quarter: cyan", 1000, 250, Ogre::ColourValue(0, 1, 1, 1)},
        {"half: green", 1000, 500, Ogre::ColourValue(0, 1, 0, 1)},
        {"three quarters: yellow", 1000, 750, Ogre::ColourValue(1, 1, 0, 1)},
        {"seven eighths", 1000, 875, Ogre::ColourValue(1, 0.5f, 0, 1)},
        {"the maximum", 1000, 1000, Ogre::ColourValue(1, 0, 0, 1)},
        {"above the maximum", 1000, 5000, Ogre::ColourValue(1, 0, 0, 1)},
        {"a temperature", 500, 210, Ogre::ColourValue(0, 1, 0.32f, 1)},
        {"a layer height", 1.0, 0.2, Ogre::ColourValue(0, 0.8f, 1, 1)},
        // a scale of 0: nothing to divide by
        {"0 of 0", 0, 0, Ogre::ColourValue(1, 0, 0, 1)},
        {"below 0 of 0", 0, -1, Ogre::ColourValue(0, 0, 1, 1)},
        {"just below 0 of 0", 0, -1e-300, Ogre::ColourValue(0, 0, 1, 1)},
    };
    for (const RampCase& c : cases) {
        // Starts from white, so a channel the ramp forgets to write fails wherever the expected
        // value is below 1.
        Ogre::ColourValue out = Ogre::ColourValue::White;
        toolpathColourRamp(c.max, c.value, out);
        expectColour(out, c.colour, 1e-6f, c.what);
    }
}

using ToolpathColoursTest = ToolpathWindowTest;

// Each tool its own colour, told apart at a glance (far apart in RGB), the same whatever
// order the tools are met in; a tool not named "T<n>" takes a colour no tool holds.
TEST_F(ToolpathColoursTest, EachToolHasItsOwnClearlyDifferentColour) {
    open(JobShape());
    // Drops whatever the opening build entered, so the count of 3 below covers just the tools
    // asked for here.
    preview->toolColours.clear();
    // T7 comes first and again last: the second request must give the same colour and add no
    // entry. The tools are also out of order, so a colour handed out by order of arrival would
    // fail.
    const struct {
        const char* tool;
        Ogre::ColourValue colour;
    } cases[] = {
        {"T7", Ogre::ColourValue(0.55f, 0.30f, 0.10f, 1)},
        {"T0", Ogre::ColourValue(1.00f, 0.50f, 0.00f, 1)},
        {"T3", Ogre::ColourValue(0.90f, 0.10f, 0.90f, 1)},
        {"T7", Ogre::ColourValue(0.55f, 0.30f, 0.10f, 1)},
    };
    for (const auto& c : cases) {
        Ogre::ColourValue out;
        preview->getToolColour(c.tool, out);
        expectColour(out, c.colour, 1e-6f, c.tool);
    }
    ASSERT_EQ(preview->toolColours.size(), 3u);
    Ogre::ColourValue again;
    // Keeps the address of the entry: a repeated request must leave the stored object in place and
    // not swap in an equal one.
    const Ogre::ColourValue* stored = preview->toolColours.at("T7").get();
    preview->getToolColour("T7", again);
    EXPECT_EQ(preview->toolColours.at("T7").get(), stored);
    EXPECT_EQ(again, *stored);
    // The fixture prints with T0, which is in the table already, so the build has no reason to add
    // an entry.
    build(0, 20);  // a build keeps the table
    EXPECT_EQ(preview->toolColours.size(), 3u);
    // the eight tools a printer may have: far apart; more, and other names: all different
    std::vector<Ogre::ColourValue> colours;
    for (const char* tool :
         {"T0", "T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9", "A", "B"}) {
        Ogre::ColourValue out;
        preview->getToolColour(tool, out);
        colours.push_back(out);
    }
    for (size_t i = 0; i < colours.size(); ++i)
        for (size_t j = 0; j < i; ++j) {
            // Distance between two colours as points in RGB space. T0 and T7 differ by 0.45, 0.20
            // and 0.10, a distance of about 0.50 and well above the limit of 0.3.
            const float dr = colours[i].r - colours[j].r, dg = colours[i].g - colours[j].g,
                        db = colours[i].b - colours[j].b;
            // Since j stays below i, this covers all pairs among T0 to T7. Pairs with a later name
            // need only differ, as a fixed distance is hard to keep with more colours.
            if (i < 8)
                EXPECT_GT(std::sqrt(dr * dr + dg * dg + db * db), 0.3f)
                    << "T" << i << " and T" << j;
            else
                EXPECT_FALSE(colours[i] == colours[j]) << i << " and " << j;
        }
}

// A build draws one frame, so the frame count tells whether the slot rebuilt. An unknown index
// falls back to mode 0 and then follows the same rule: from mode 0 nothing changes and nothing is
// rebuilt, from mode 3 there is one rebuild.
TEST_F(ToolpathColoursTest, ViewerModeSlotRebuildsOnAChangeOnly)
{
    open(JobShape());
    FrameCounter frames;
    window.ogreCommon->mRoot->addFrameListener(&frames);
    // Sets the mode directly, which does not rebuild, then resets the count so that it covers the
    // slot call alone.
    const auto run = [&](int32_t mode, int index) {
        preview->ViewerMode = mode;
        frames.frames = 0;
        LogCapture capture;
        preview->onViewerMode(index);
        return capture.text();
    };
    // A copy of the pointers: a rebuild would replace the objects, so an equal list shows that
    // they were left alone.
    const std::vector<Ogre::ManualObject*> objects = preview->pathManualObjects;
    EXPECT_EQ(run(0, 7), "onViewerMode No such kind of viewer mode \n");
    EXPECT_EQ(preview->ViewerMode, 0);
    EXPECT_EQ(frames.frames, 0);
    EXPECT_EQ(preview->pathManualObjects, objects);

    EXPECT_EQ(run(3, 7), "onViewerMode No such kind of viewer mode \n");
    EXPECT_EQ(preview->ViewerMode, 0);
    EXPECT_EQ(frames.frames, 1);

    EXPECT_EQ(run(2, 2), "");
    EXPECT_EQ(frames.frames, 0);
    EXPECT_EQ(run(2, 4), "");
    EXPECT_EQ(preview->ViewerMode, 4);
    EXPECT_EQ(frames.frames, 1);

    // the combo box sends its index
    frames.frames = 0;
    // The mode is still 4 from the call above, so the index 2 sent by the combo box is a change
    // and causes one rebuild.
    preview->ui->viewMode->setCurrentIndex(2);
    EXPECT_EQ(preview->ViewerMode, 2);
    EXPECT_EQ(frames.frames, 1);
    // The counter is a local, so Ogre must not keep its pointer past this test.
    window.ogreCommon->mRoot->removeFrameListener(&frames);
}

TEST_F(ToolpathColoursTest, ViewModeSlotFollowsTheRadioButtons)
{
    open(JobShape());
    FrameCounter frames;
    window.ogreCommon->mRoot->addFrameListener(&frames);
    // one switch unchecks one button and checks the other: two rebuilds
    {
        LogCapture capture;
        // Both buttons are connected to the slot and both change state here, which is why the line
        // is logged twice.
        preview->ui->viewLayers->setChecked(true);
        EXPECT_EQ(capture.text(), "changeViewMode : taken \nchangeViewMode : taken \n");
    }
    EXPECT_EQ(preview->ToolpathMode, 3);
    EXPECT_EQ(frames.frames, 2);

    // neither checked: the mode stays, still one rebuild
    preview->ui->viewLines->setAutoExclusive(false);
    preview->ui->viewLayers->setAutoExclusive(false);
    {
        // Without the blockers each setChecked would run the slot itself and add rebuilds and log
        // lines. They end with this block, before the slot is called by hand.
        const QSignalBlocker a(preview->ui->viewLines);
        const QSignalBlocker b(preview->ui->viewLayers);
        preview->ui->viewLines->setChecked(false);
        preview->ui->viewLayers->setChecked(false);
    }
    frames.frames = 0;
    {
        LogCapture capture;
        preview->changeViewMode(false);
        EXPECT_EQ(capture.text(), "changeViewMode : taken \nchangeViewMode : problem \n");
        // Asserted so that the second entry exists before its level is read.
        ASSERT_EQ(capture.entries().size(), 2u);
        EXPECT_EQ(capture.entries()[1].level, LogLevel::Warning);
    }
    EXPECT_EQ(preview->ToolpathMode, 3);
    EXPECT_EQ(frames.frames, 1);
    window.ogreCommon->mRoot->removeFrameListener(&frames);
}

// The top speed is found while the preview opens, by walking the travel order of the slices. Each
// case alters one detail of a fresh job and compares the result with the 12000 of an unaltered
// one.
TEST_F(ToolpathColoursTest, TopSpeedCountsPathsThatPrint)
{
    const auto speedOf = [&](const std::function<void(Slicer&)>& change, std::string* log = nullptr) {
        JobShape shape;
        shape.modelSlices = 3;
        job = buildJob(shape);
        // The change has to be made before the preview opens, since the speed is not read again
        // afterwards in this test.
        change(*job);
        LogCapture capture;
        // Replaces the fixture's own pointer, so TearDown deletes just the last preview.
        delete preview;
        preview = openPreview(job, window.ogreCommon, &window);
        if (log != nullptr)
            *log = capture.text();
        return preview->maxMoveSpeed;
    };
    std::string log;
    EXPECT_EQ(speedOf([](Slicer&) {}, &log), 12000);
    EXPECT_NE(log.find("getMaxMoveSpeed getMaxMoveSpeed = 12000\n"), std::string::npos) << log;

    // an extruder on an empty order does not count
    EXPECT_EQ(speedOf([](Slicer& j) {
                  // children[1] is the "Infills" item, as fillSlice adds it after "Insets".
                  TravelOrderItem* infill = j.slices[0][1]->travelOrder.root().children[1];
                  // Without an order the path prints nothing, so the 20000 set on its extruder
                  // must not show up in the result. The next case keeps the order and does get
                  // 20000.
                  infill->node.infillTour->order.clear();
                  infill->node.extruders.infillExtruder->moveSpeed = 20000;
              }),
              12000);
    EXPECT_EQ(speedOf([](Slicer& j) {
                  TravelOrderItem* infill = j.slices[0][1]->travelOrder.root().children[1];
                  infill->node.extruders.infillExtruder->moveSpeed = 20000;
              }),
              20000);
    // the advanced infill list is taken at slice modulo its length: slice 1 of a list of 2
    EXPECT_EQ(speedOf([](Slicer& j) {
                  // Slices 0 and 2 take entry 0 and slice 1 takes entry 1, so only 15000 + 1 is
                  // met. A result of 15002 would mean that slice 2 read the wrong entry, and 30000
                  // that the plain infill extruder was used despite the list. The case also shows
                  // that write speeds count as well as move speeds.
                  for (uint32_t s = 0; s < 3; ++s) {
                      TravelOrderItem* infill = j.slices[0][s]->travelOrder.root().children[1];
                      infill->node.extruders.advancedInfillExtruder =
                          new ExtruderList{extruderOfTool("T0"), extruderOfTool("T1")};
                      (*infill->node.extruders.advancedInfillExtruder)[1]->writeSpeed = 15000 + s;
                      infill->node.extruders.infillExtruder->moveSpeed = 30000;  // not used
                  }
              }),
              15001);

    // island tables whose path and extruder counts differ are left out
    EXPECT_EQ(speedOf(
                  [](Slicer& j) {
                      TravelOrderItem& root = j.slices[0][0]->travelOrder.root();
                      TravelOrderItem* islands = addItem(root, TravelOrderItemSequentialIsland, "Islands");
                      addItem(*islands, TravelOrderItemInset, "Insets");
                      TravelOrderNode& node = islands->node;
                      node.islandOrder = {0};
                      node.islandTours.resize(1);
                      node.islandTours[0].resize(1);
                      // Two paths against the single perimeter extruder set below: this is the
                      // mismatch that makes the walk skip the table, so the 40000 must not appear.
                      node.islandTours[0][0].resize(2);
                      setTour(node.islandTours[0][0][0], {{0, 0}, {10, 0}}, {true});
                      node.islandExtruders = std::make_unique<IslandExtruderRows>(1);
                      (*node.islandExtruders)[0].resize(1);
                      auto* fast = extruderOfTool("T0");
                      fast->moveSpeed = 40000;
                      (*node.islandExtruders)[0][0].perimetersExtruder = new ExtruderList{fast};
                  },
                  &log),
              12000);
    EXPECT_NE(log.find("getMaxMoveSpeed_helper_rec Size Issue on Islands, skipping\n"), std::string::npos);

    // With no slices there is nothing to walk, and the speed is 0.
    JobShape empty;
    empty.modelSlices = 0;
    open(empty);
    EXPECT_EQ(preview->maxMoveSpeed, 0);
}

// The box of a solid piece: floor, roof and sides facing out, colour by viewer mode.
TEST_F(ToolpathColoursTest, SolidPieceIsAnOutwardBox)
{
    open(JobShape());
    Ogre::SceneManager* scene = preview->sceneManager;
    // Four colours that differ from each other and from the default green, so the colour drawn
    // shows which argument was used.
    const Ogre::ColourValue speed(0.1f, 0.2f, 0.3f, 1), tool(0.4f, 0.5f, 0.6f, 1), temperature(0.7f, 0.8f, 0.9f, 1),
        layer(0.9f, 0.1f, 0.1f, 1);
    int serial = 0;
    // Draws one piece of width 2 and height 3 into an object of its own and returns a copy of its
    // vertices. The piece has to be added between begin and end, and the object can go once the
    // vertices are read. The serial number keeps the names unique in the scene.
    const auto piece = [&](const Ogre::Vector3& a, const Ogre::Vector3& b, int32_t mode) {
        Ogre::ManualObject* object = scene->createManualObject("solid_" + std::to_string(serial++));
        preview->ViewerMode = mode;
        object->begin("BaseWhiteNoLighting", Ogre::RenderOperation::OT_TRIANGLE_LIST);
        preview->appendSolidPiece(object, a, b, 2.0, 3.0, &speed, &tool, &temperature, &layer);
        object->end();
        std::vector<SectionVertex> vertices = readSectionVertices(object);
        scene->destroyManualObject(object);
        return vertices;
    };
    const float z = 7.0f;
    std::vector<SectionVertex> box = piece({0, 0, z}, {10, 0, z}, 0);
    // Six faces of two triangles with three vertices each.
    ASSERT_EQ(box.size(), 36u);
    Ogre::AxisAlignedBox bounds;
    size_t floor = 0, roof = 0;
    for (const SectionVertex& v : box) {
        bounds.merge(v.position);
        EXPECT_EQ(v.colour, Ogre::ColourValue(0, 1, 0, 1));
        // Adds 1 for a vertex that has both the downward normal and the floor's height; a normal
        // on the wrong face would leave the count short of 6.
        floor += v.normal == Ogre::Vector3(0, 0, -1) && v.position.z == z;
        roof += v.normal == Ogre::Vector3(0, 0, 1) && v.position.z == z + 3;
    }
    // The width of 2 is spread evenly to y = -1 and 1, the height of 3 goes up from the path, and
    // the ends stop at the two points without an overhang.
    EXPECT_EQ(bounds.getMinimum(), Ogre::Vector3(0, -1, z));
    EXPECT_EQ(bounds.getMaximum(), Ogre::Vector3(10, 1, z + 3));
    EXPECT_EQ(floor, 6u);
    EXPECT_EQ(roof, 6u);

    // every direction: each triangle faces away from the box's centre
    const Ogre::Vector3 ends[] = {{10, 0, z}, {-10, 0, z}, {0, 10, z}, {0, -10, z}, {10, 10, z}};
    for (const Ogre::Vector3& end : ends) {
        const std::vector<SectionVertex> v = piece({0, 0, z}, end, 0);
        ASSERT_EQ(v.size(), 36u);
        // The floor lies at z and the box is 3 high, so its centre is 1.5 above the path.
        const Ogre::Vector3 centre(end.x / 2, end.y / 2, z + 1.5f);
        for (size_t t = 0; t < 36; t += 3) {
            const Ogre::Vector3 middle = (v[t].position + v[t + 1].position + v[t + 2].position) / 3.0f;
            // The normal is a stored value, while the winding follows from the order of the
            // vertices. Both have to point outwards, since lighting uses the one and face culling
            // the other.
            const Ogre::Vector3 winding =
                (v[t + 1].position - v[t].position).crossProduct(v[t + 2].position - v[t].position);
            EXPECT_GT(v[t].normal.dotProduct(middle - centre), 0.0f) << end << " triangle " << t / 3;
            EXPECT_GT(winding.dotProduct(v[t].normal), 0.0f) << end << " triangle " << t / 3;
        }
    }

    // B's height is not used
    for (const SectionVertex& v : piece({0, 0, z}, {10, 0, z + 50}, 0))
        EXPECT_TRUE(v.position.z == z || v.position.z == z + 3) << v.position;

    // coincident points: the offset runs along the diagonal
    Ogre::AxisAlignedBox point;
    // Two equal points give no direction to set the width across. The box then reaches 1 to either
    // side in both x and y, from 4 to 6, and still has its full height.
    for (const SectionVertex& v : piece({5, 5, z}, {5, 5, z}, 0))
        point.merge(v.position);
    EXPECT_EQ(point.getMinimum(), Ogre::Vector3(4, 4, z));
    EXPECT_EQ(point.getMaximum(), Ogre::Vector3(6, 6, z + 3));

    // Mode 9 stands for an unknown mode, which draws the same green as mode 0.
    const struct {
        int32_t mode;
        Ogre::ColourValue colour;
    } modes[] = {{0, Ogre::ColourValue(0, 1, 0, 1)}, {1, speed}, {2, tool}, {3, temperature}, {4, layer}, {9, Ogre::ColourValue(0, 1, 0, 1)}};
    // Needs the byte tolerance: 0.1 becomes 25.5 of 255, is cut to 25 and comes back as about
    // 0.098.
    for (const auto& m : modes)
        for (const SectionVertex& v : piece({0, 0, z}, {10, 0, z}, m.mode))
            expectColour(v.colour, m.colour, kByteColour, "mode " + std::to_string(m.mode));
    preview->ViewerMode = 0;
    // A null object has to be accepted; the check is simply that the call returns.
    preview->appendSolidPiece(nullptr, {0, 0, 0}, {1, 0, 0}, 1, 1, &speed, &tool, &temperature, &layer);
}

// Solid layers draw each write as a block of the extruder's half line width, coloured by
// the tool in mode 2.
TEST_F(ToolpathColoursTest, SolidLayersOfToolColours)
{
    JobShape shape;
    shape.modelSlices = 2;
    shape.insetTool = "T5";
    open(shape);
    preview->toolColours.clear();
    // Asked for before the build, so the build finds this entry in the table and must draw with
    // the same colour.
    Ogre::ColourValue t5;
    preview->getToolColour("T5", t5);
    // Setting the two modes directly does not rebuild; they take effect with the build below.
    preview->ToolpathMode = 3;
    preview->ViewerMode = 2;
    build(0, 20);
    ASSERT_NE(writeObject("Insets"), nullptr);
    const std::vector<SectionVertex> vertices = readSectionVertices(writeObject("Insets"));
    ASSERT_EQ(vertices.size(), 2u * 4u * 36u);  // two slices of four sides
    Ogre::AxisAlignedBox bounds;
    for (const SectionVertex& v : vertices) {
        bounds.merge(v.position);
        expectColour(v.colour, t5, kByteColour, "T5");
    }
    // 10 × 0.5 × 0.4 mm: a block 2 display units wide, 1 on either side of the path
    EXPECT_FLOAT_EQ(bounds.getMinimum().x, -1.0f);
    // The second slice's top is at 0.4 mm and the block rises from there by the slice thickness of
    // 0.2 mm, which gives 0.6 mm or 6 display units.
    EXPECT_FLOAT_EQ(bounds.getMaximum().z, float(10.0 * (modelTop(0, 1) + kModelThickness)));
    EXPECT_EQ(writeObject("Insets")->getSections().front()->getMaterialName(), "BaseWhiteNoLighting");
}

}  // namespace
