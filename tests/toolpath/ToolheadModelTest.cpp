// The toolhead at the playback position: its three models read from the working
// directory's "extruder" folder, the boxes of files that cannot be opened, the models
// switched by the last counted piece, and Show Tools.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <Ogre.h>

#include "geometry/MeshModel.h"
#include "tests/toolpath/ToolpathFixtures.h"
#include "toolpath/ToolheadModel.h"

using namespace toolpathfixtures;
namespace fs = std::filesystem;

namespace {

// Moves a file or folder of the working directory aside while it lives.
struct SetAside {
    // For extruder/Extruding.stl the waiting name is extruder/Extruding.stl.aside, in the same
    // folder, so both moves are plain renames.
    fs::path from, to;
    // This form of rename throws when the path does not exist, so a test cannot go on with nothing
    // set aside.
    explicit SetAside(const fs::path& path) : from(path), to(path.string() + ".aside") { fs::rename(from, to); }
    // Also runs when an assertion returns early from the test, so later tests find the file in its
    // place again.
    ~SetAside() { fs::rename(to, from); }
};

class ToolheadModelTest : public ToolpathWindowTest {
protected:
    // Looked up on each call, so it gives the current object even after the toolheads were made
    // again. It is null when the preview has none; attached() does not check for that.
    ToolheadModel* toolhead() const { return preview->toolheads.empty() ? nullptr : preview->toolheads[0].get(); }

    // The models hanging on the toolhead's node, by role.
    std::vector<bool> attached() const
    {
        std::vector<bool> out;
        const ToolheadModel* t = toolhead();
        for (int role = 0; role < ToolheadModel::Roles; ++role) {
            // True only for a model hanging directly on the toolhead's node. A role whose file was
            // not loaded has a null object and gives false, just like a loaded model that is
            // switched off.
            const Ogre::ManualObject* object = t->roleObjects[role];
            out.push_back(object != nullptr && object->getParentSceneNode() == t->node);
        }
        return out;
    }

    // The first slice's inset square ends with a travel instead of its last write,
    // a retracting one when `retracting`; the infill line likewise when `infillToo`.
    void endInTravel(bool retracting, bool infillToo)
    {
        // The loops change all slices of the job, while most callers then build only the first.
        for (auto& table : job->slices)
            for (SliceLayer* slice : table) {
                TravelOrderItem& root = slice->travelOrder.root();
                TravelTSP& inset = root.children[0]->node.insetTours->front();
                // One flag for each side of the square, false meaning travel; index 3 is the
                // fourth and last side.
                inset.stepKinds[3] = false;
                // Retractions are kept in a bit set of their own, with the same index as the step.
                // Without the bit the travel is a plain move.
                if (retracting)
                    setBit(*inset.retractions, 3);
                if (infillToo) {
                    // The infill is a single line, so step 0 is the whole of it.
                    TravelTSP& infill = *root.children[1]->node.infillTour;
                    infill.stepKinds[0] = false;
                    if (retracting)
                        setBit(*infill.retractions, 0);
                }
            }
        // Travels take part in the build only while moves are shown; without this the changed side
        // would not be counted as a piece.
        preview->showMoves = true;
    }

    std::vector<std::string> boxTexts() const
    {
        // Keeps the boxes in the order they came up, so comparing the list checks the order too.
        std::vector<std::string> out;
        for (const auto& box : answerer.boxes)
            out.push_back(box.title.toStdString() + " | " + box.text.toStdString());
        return out;
    }
};

TEST_F(ToolheadModelTest, ModelsLoadOntoTheirNode)
{
    open(JobShape());
    ASSERT_EQ(preview->toolheads.size(), 1u);
    ToolheadModel* t = toolhead();
    ASSERT_NE(t->node, nullptr);
    EXPECT_EQ(t->node->getName(), "My_Extruder_0");
    EXPECT_EQ(t->node->getParentSceneNode(), preview->sceneManager->getRootSceneNode());
    ASSERT_EQ(t->modelObjects.size(), 3u);
    ASSERT_EQ(t->meshes.entries.size(), 3u);
    const char* names[] = {"extruder/Extruder.stl", "extruder/Extruding.stl", "extruder/Retracting.stl"};
    const char* materials[] = {"red_widget_ORIGINAL", "green_widget", "blue_widget"};
    // The same index stands for file, material and role: 0 is the resting head, 1 extruding, 2
    // retracting.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t->meshes.entries[i].name, names[i]);
        // These agree because all three files were loaded. When one is missing, modelObjects gets
        // shorter while roleObjects keeps a null in that place.
        EXPECT_EQ(t->modelObjects[i], t->roleObjects[i]);
        EXPECT_EQ(t->modelObjects[i]->getName(), std::string(names[i]) + "_ManualObject_0");
        EXPECT_EQ(t->builderNodes[i]->getName(), std::string(names[i]) + "_SceneNode_0");
        // An Ogre object can hang on one node at a time, so it has left the node it was built on
        // before it can join the toolhead's.
        EXPECT_EQ(t->builderNodes[i]->numAttachedObjects(), 0u);
        EXPECT_EQ(t->modelObjects[i]->getSection(0)->getMaterialName(), materials[i]);
        EXPECT_TRUE(Ogre::MaterialManager::getSingleton().resourceExists(materials[i])) << materials[i];
        EXPECT_EQ(t->modelObjects[i]->getQueryFlags(), 16u);
    }
    EXPECT_EQ(t->visible, 1);
    // the nozzle tip at the origin, millimetres held as micrometres, drawn in tenths of a mm
    const BoundingBox& rest = t->meshes.entries[0].mesh->box;
    EXPECT_DOUBLE_EQ(rest.zMin, 0.0);
    EXPECT_GT(rest.zMax, 1000.0);
    EXPECT_NEAR(t->modelObjects[0]->getBoundingBox().getMinimum().z, 0.0f, 1e-4);
    // One scene unit is 100 micrometres, hence the division: a height of 20000 in the mesh is
    // drawn as 200.
    EXPECT_NEAR(t->modelObjects[0]->getBoundingBox().getMaximum().z, float(rest.zMax / 100.0), 1e-3);
}

TEST_F(ToolheadModelTest, WithoutTheFolderThreeBoxesAndNoModel)
{
    // Must come before the preview is opened, since the models are read during that step.
    SetAside aside("extruder");
    // Drops earlier boxes, so the comparison sees only those raised by this opening.
    answerer.boxes.clear();
    open(JobShape());
    const std::vector<std::string> expected = {
        "Toolpath: cannot open STL file | Cannot open the following file extruder/Extruder.stl",
        "Toolpath: cannot open STL file | Cannot open the following file extruder/Extruding.stl",
        "Toolpath: cannot open STL file | Cannot open the following file extruder/Retracting.stl",
    };
    EXPECT_EQ(boxTexts(), expected);
    for (const auto& box : answerer.boxes)
        EXPECT_EQ(box.icon, QMessageBox::Critical);
    ToolheadModel* t = toolhead();
    ASSERT_NE(t, nullptr);
    // The toolhead and its node are made even when no model could be read, so code that moves the
    // node needs no special case.
    EXPECT_EQ(t->node->numAttachedObjects(), 0u);
    EXPECT_TRUE(t->meshes.entries.empty());
    EXPECT_TRUE(t->modelObjects.empty());
    // A toolhead without models must not keep the paths from being drawn.
    build(0, 20);
    EXPECT_FALSE(drawn().empty());
    EXPECT_EQ(t->node->numAttachedObjects(), 0u);
}

TEST_F(ToolheadModelTest, AMissingFileLeavesOnlyItsOwnRoleEmpty)
{
    SetAside aside("extruder/Extruding.stl");
    answerer.boxes.clear();
    open(JobShape());
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].text, "Cannot open the following file extruder/Extruding.stl");
    ToolheadModel* t = toolhead();
    EXPECT_EQ(t->modelObjects.size(), 2u);
    EXPECT_EQ(t->roleObjects[ToolheadModel::Extruding], nullptr);
    // a write piece: nothing new joins, and the retracting model stays off
    preview->playbackLimit = 1;
    build(0, 1);
    EXPECT_TRUE(preview->toolheadExtruding);
    EXPECT_EQ(attached(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(t->node->numAttachedObjects(), 1u);
    // a retracting travel: the retracting model joins
    endInTravel(true, false);
    // The square's four sides are the first four pieces, so the last one counted is the travel at
    // step 3.
    preview->playbackLimit = 4;
    build(0, 1);
    EXPECT_TRUE(preview->toolheadRetracting);
    EXPECT_EQ(attached(), (std::vector<bool>{true, false, true}));
}

TEST_F(ToolheadModelTest, TheLastCountedPieceSwitchesTheModels)
{
    struct Case {
        const char* name;
        bool retracting;
        bool infillToo;
        // -1 stands for a build without a limit, which runs to its last piece.
        int64_t limit;
        // In role order. The resting head is attached in all cases; the other two depend on the
        // last piece.
        std::vector<bool> expected;
    };
    // The square is pieces 1 to 4 and the infill line is piece 5. Limit 2 therefore stops on a
    // written side, limit 4 on the square's travel and limit 5 on the infill's travel.
    const Case cases[] = {
        {"a write ends the build", false, false, -1, {true, true, false}},
        {"a write piece", false, false, 2, {true, true, false}},
        {"a move", false, false, 4, {true, false, false}},
        {"a perimeter's retraction", true, false, 4, {true, false, true}},
        {"an infill's retraction", true, true, 5, {true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new job for each case, because endInTravel changes the slices in place and would
        // otherwise carry over.
        open(JobShape());
        endInTravel(c.retracting, c.infillToo);
        // endInTravel has just switched the moves on; the case that should end in a write takes
        // this back and then restores the last side below.
        if (c.limit < 0 && !c.retracting)
            preview->showMoves = false;
        // no travel at all without the moves: the fixture's own writes
        if (c.limit < 0)
            for (auto& table : job->slices)
                for (SliceLayer* slice : table)
                    slice->travelOrder.root().children[0]->node.insetTours->front().stepKinds[3] = true;
        preview->playbackLimit = c.limit;
        build(0, 1);
        EXPECT_EQ(attached(), c.expected);
    }
}

TEST_F(ToolheadModelTest, PlaybackMovesTheHeadAndShowToolsHidesIt)
{
    open(JobShape());
    preview->playbackLimit = 5;
    build(0, 1);
    ToolheadModel* t = toolhead();
    // the fifth piece is the infill line, ending at (x0 + 1500, 1000) um on slice 0 (0.2 mm)
    const Ogre::Vector3 at = t->node->getPosition();
    // 1500 and 1000 micrometres are 15 and 10 scene units, and 0.2 mm is 2. The slice starts at x0
    // = 0 here.
    EXPECT_FLOAT_EQ(at.x, 15.0f);
    EXPECT_FLOAT_EQ(at.y, 10.0f);
    EXPECT_FLOAT_EQ(at.z, 2.0f);
    EXPECT_TRUE(t->modelObjects[0]->isVisible());

    preview->playbackLimit = 0;
    // 0 and 2 are Qt's values for an unchecked and a checked box.
    preview->onToolpathToolsCheckBox(0);
    // Playback goes on while the head is hidden, and no tick may bring it back.
    for (int tick = 0; tick < 5; ++tick) {
        preview->updatePlaySliceTimer();
        EXPECT_EQ(t->visible, 0);
        EXPECT_FALSE(t->modelObjects[0]->isVisible());
    }
    preview->onToolpathToolsCheckBox(2);
    EXPECT_EQ(t->visible, 1);
    EXPECT_TRUE(t->modelObjects[0]->isVisible());
    // Shown again, the head has to stand at the position the preview holds now, not where it was
    // when it was hidden.
    EXPECT_FLOAT_EQ(t->node->getPosition().x, preview->toolheadX);
    EXPECT_FLOAT_EQ(t->node->getPosition().y, preview->toolheadY);
}

TEST_F(ToolheadModelTest, FacetsByAxisScaledIntoTheMesh)
{
    open(JobShape());
    const fs::path file = "twofacets.stl";
    {
        std::ofstream out(file);
        // The first facet has a different number for each coordinate and a minus in two of them,
        // so swapped axes or a lost sign would show in the checks.
        out << "solid two\n"
               " facet normal 0 0 1\n  outer loop\n   vertex 1 2 3\n   vertex 4 -5 6\n   vertex -7 8 9\n"
               "  endloop\n endfacet\n"
               " facet normal 0 0 1\n  outer loop\n   vertex 0.5 0 -1\n   vertex 2 2 2\n   vertex 3 1 0\n"
               "  endloop\n endfacet\n"
               "endsolid two\n";
    }
    // The number 7 goes into the node's name and keeps it apart from the preview's own toolhead 0
    // in the same scene.
    ToolheadModel model(preview, 7);
    model.loadModel(".", "twofacets.stl", "green_widget", 7);
    ASSERT_EQ(model.meshes.entries.size(), 1u);
    const MeshModel& mesh = *model.meshes.entries[0].mesh;
    ASSERT_EQ(mesh.triangles.size(), 2u);
    const MeshTriangle& a = mesh.triangles[0];
    // The file's millimetres are stored as micrometres: vertex 1 2 3 becomes 1000, 2000, 3000.
    EXPECT_DOUBLE_EQ(a.x0, 1000.0);
    EXPECT_DOUBLE_EQ(a.y0, 2000.0);
    EXPECT_DOUBLE_EQ(a.z0, 3000.0);
    EXPECT_DOUBLE_EQ(a.x1, 4000.0);
    EXPECT_DOUBLE_EQ(a.y1, -5000.0);
    EXPECT_DOUBLE_EQ(a.z1, 6000.0);
    EXPECT_DOUBLE_EQ(a.x2, -7000.0);
    EXPECT_DOUBLE_EQ(a.y2, 8000.0);
    EXPECT_DOUBLE_EQ(a.z2, 9000.0);
    const MeshTriangle& b = mesh.triangles[1];
    EXPECT_DOUBLE_EQ(b.x0, 500.0);
    EXPECT_DOUBLE_EQ(b.z0, -1000.0);
    EXPECT_DOUBLE_EQ(b.x2, 3000.0);
    EXPECT_DOUBLE_EQ(b.y2, 1000.0);
    // The box spans both facets: the lowest z of -1 mm comes from the second, the other five
    // limits from the first.
    EXPECT_DOUBLE_EQ(mesh.box.xMin, -7000.0);
    EXPECT_DOUBLE_EQ(mesh.box.xMax, 4000.0);
    EXPECT_DOUBLE_EQ(mesh.box.yMin, -5000.0);
    EXPECT_DOUBLE_EQ(mesh.box.yMax, 8000.0);
    EXPECT_DOUBLE_EQ(mesh.box.zMin, -1000.0);
    EXPECT_DOUBLE_EQ(mesh.box.zMax, 9000.0);
    EXPECT_EQ(model.node->getName(), "My_Extruder_7");
    EXPECT_EQ(model.node->numAttachedObjects(), 1u);
    // A toolhead made directly starts hidden, and a model loaded into it takes over that state.
    EXPECT_EQ(model.visible, 0);
    EXPECT_FALSE(model.modelObjects[0]->isVisible());
    // Removes the objects while the preview and its scene still exist.
    model.destroySceneObjects();
    fs::remove(file);
}

TEST_F(ToolheadModelTest, ToolheadsAndModelsMadeAgainReplaceTheirObjects)
{
    open(JobShape());
    // The same count at the end shows that the old objects were destroyed. They have to go before
    // the new ones are made, because Ogre refuses a second manual object of the same name in a
    // scene.
    const size_t objects = sceneManualObjects();
    preview->createToolheads();
    preview->createToolheads();
    // Loading again replaces the lists as well: after these two calls there are still three
    // entries, not nine.
    toolhead()->createModels("extruder");
    toolhead()->createModels("extruder");
    EXPECT_TRUE(answerer.boxes.empty());
    EXPECT_EQ(sceneManualObjects(), objects);
    EXPECT_EQ(toolhead()->modelObjects.size(), 3u);
    EXPECT_EQ(toolhead()->meshes.entries.size(), 3u);
    preview->showToolheads();
    build(0, 1);
    // The unlimited build ends in a write, so the new objects must be switched by role as the
    // first ones were.
    EXPECT_EQ(attached(), (std::vector<bool>{true, true, false}));
}

TEST_F(ToolheadModelTest, PictureOfTheHeadAtAPiece)
{
    open(JobShape());
    // Stops after the third side of the square, so the picture shows the head in the middle of a
    // path.
    preview->playbackLimit = 3;
    build(0, 1);
    ASSERT_TRUE(toolhead()->modelObjects[0]->isVisible());
    const QImage image = saveWindowPng(&window, "toolpath-toolhead");
    ASSERT_FALSE(image.isNull());
    EXPECT_FALSE(isUniform(image));
}

}  // namespace
