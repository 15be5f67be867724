/*
 * Builds real viewers in tabs of a real SlicerMain and checks their defaults, bed, layer-range
 * boxes, loaded meshes, gizmos, bed dialog and teardown. Each test makes its window as a local and
 * gets viewers from the fixture's addViewer, then reads their fields and scene objects directly or
 * compares grabbed frames. Viewers in one window share the OGRE root through window.ogreCommon,
 * which is why object counters, mesh names and frame listeners are tested across viewers. Lengths
 * appear in three units: millimetres in dialogs and files, micrometres in meshes, tenths of a
 * millimetre in the scene. A test that deletes a viewer itself first takes its tab out of the
 * window.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <Ogre.h>

#include <QStatusBar>
#include <QTabWidget>
#include <QUndoStack>

#include "app/SlicerMain.h"
#include "dialogs/MeshInstanceSupport.h"
#include "geometry/MeshModel.h"
#include "support/GuiTestEnv.h"
#include "support/TestPaths.h"
#include "support/ViewerTestTools.h"
#include "viewer/OgreCommon.h"
#include "viewer/OgreViewer.h"
#include "viewer/tools/BedParametersDialog.h"
#include "viewer/tools/Gizmo.h"
#include "viewer/tools/RotationGizmo.h"
#include "viewer/tools/ScalingGizmo.h"
#include "viewer/tools/TranslationGizmo.h"

#include <QComboBox>
#include <QLineEdit>

#include "app/PreferencesDialog.h"
#include "ui_Preferences.h"
#include "support/LogCapture.h"

namespace {

class OgreViewerTest : public testing::Test {
protected:
    // Runs before the test body, so the database file is in the work directory by the time the
    // body constructs its SlicerMain.
    void SetUp() override { writeVersionOnlyDatabase(env.work + "/Core.db", "R1_1_0"); }

    // A viewer built as the main window builds one, with these initial files and all fifteen
    // material names empty, held in a tab of `window`.
    OgreViewer* addViewer(SlicerMain& window, std::vector<std::string> files = {})
    {
        const std::string e;
        // The counter is raised before use, so the first viewer of a test is named
        // OgreViewer_test1 and the second OgreViewer_test2; two viewers on one root never get the
        // same name.
        auto* viewer = new OgreViewer(&window.database, e, e, e, e, e, e, e, e, e, e, e, e, e, e, e, files,
                                      window.ogreCommon, "OgreViewer_test" + std::to_string(++made),
                                      window.statusBar(), window.preferencesDialog, &window);
        viewer->slicerMain = &window;
        // closeTab_ is expected to take the viewer out of this list again, so a viewer left
        // unregistered here would make the closing test meaningless.
        window.viewers.append(viewer);
        // addTab makes the tab widget the viewer's Qt parent, so the viewer is destroyed with the
        // window unless a test takes it out. The index it returns makes the newest viewer the
        // current tab.
        window.tabs->setCurrentIndex(window.tabs->addTab(viewer, "Project: untitled"));
        return viewer;
    }

    // A new fixture object is built for each test, and as a member the environment outlives the
    // windows that the test body creates as locals.
    GuiTestEnv env{"ogreviewer"};
    int made = 0;
};

// The size of an object's box in scene units.
Ogre::Vector3 sizeOf(const Ogre::MovableObject* object) { return object->getBoundingBox().getSize(); }

}  // namespace

TEST_F(OgreViewerTest, BuiltWithItsDefaultsAndMilestones)
{
    SlicerMain window;
    // The window has already logged lines of its own by now. Remembering their number lets the
    // check below look at the viewer's lines alone: with 12 lines here, the viewer's first is at
    // index 12.
    const size_t before = env.debugLogLines().size();
    OgreViewer* viewer = addViewer(window);
    EXPECT_EQ(viewer->solidMaterial, "Templates/RadioactiveGreen");
    EXPECT_EQ(viewer->wireframeMaterial, "Templates/toto");
    EXPECT_EQ(viewer->platerMaterial, "KV/Metal");
    EXPECT_EQ(viewer->selectionMaterial, "red_widget");
    EXPECT_EQ(viewer->supportPillarMaterial, "green_widget");
    EXPECT_EQ(viewer->supportPlaterPillarMaterial, "yellow_widget");
    EXPECT_EQ(viewer->supportSelectionPillarMaterial, "red_widget");
    EXPECT_EQ(viewer->supportFaceMaterial, "yellow_widget");
    EXPECT_EQ(viewer->supportFaceObjMaterial, "blue_widget");
    EXPECT_EQ(viewer->supportFacePlaterMaterial, "Ogre/Tusks");
    EXPECT_EQ(viewer->freeSupportSelectionMaterial, "Template/Red50");
    EXPECT_TRUE(viewer->modified);
    EXPECT_EQ(viewer->selectionMode, 1);
    // These two factors link the units used in the tests: a 20 mm cube is 20 * 1000 = 20000
    // micrometres wide in its mesh and 20 * 10 = 200 units wide in the scene.
    EXPECT_EQ(viewer->sceneScale, 10.0);
    EXPECT_EQ(viewer->unitFactor, 1000.0);
    // The mask keeps the window type bits and drops the hint bits. Plain Qt::Widget makes the
    // viewer a page inside the tab rather than a top-level window.
    EXPECT_EQ(viewer->windowFlags() & Qt::WindowType_Mask, Qt::Widget);
    EXPECT_EQ(viewer->ui != nullptr, true);

    const std::vector<std::string> log = env.debugLogLines();
    const std::vector<std::string> milestones(log.begin() + long(before), log.end());
    const std::vector<std::string> expected = {"Before setWindowFlags", "Before setMouseTracking",
                                               "Before Ui_viewerMainWindow", "Before createQtWidgets",
                                               "After QOgreWidget", "End createQtWidgets",
                                               "Before createScene", "Before createTranslateDialog"};
    // The whole list is compared, so a debug line added, dropped or moved during construction
    // fails here, even if the viewer works.
    EXPECT_EQ(milestones, expected);

    // The flag tells whether the key is valid: false leaves the optional empty and the 5 is
    // ignored. With true the key is stored, and a later call replaces the earlier one, so 9 wins
    // over 7.
    viewer->setProjectPK(false, 5);
    EXPECT_FALSE(viewer->projectPK.has_value());
    viewer->setProjectPK(true, 7);
    viewer->setProjectPK(true, 9);
    ASSERT_TRUE(viewer->projectPK.has_value());
    EXPECT_EQ(*viewer->projectPK, 9u);

    EXPECT_EQ(viewer->undoStack->count(), 0);
    // Undo and redo on an empty stack must be harmless and must not push anything.
    viewer->onUndo();
    viewer->onRedo();
    EXPECT_EQ(viewer->undoStack->count(), 0);
    viewer->setModified(false);
    EXPECT_FALSE(viewer->modified);
    // Called without an argument, setModified marks the project as changed.
    viewer->setModified();
    EXPECT_TRUE(viewer->modified);
}

TEST_F(OgreViewerTest, BedPlatesInTenthsOfAMillimetreAndOneShapeShown)
{
    SlicerMain window;
    // One fixed size keeps the grabbed frames comparable; images of different sizes would compare
    // unequal whatever they show.
    window.resize(1000, 800);
    window.show();
    OgreViewer* viewer = addViewer(window);
    ASSERT_EQ(viewer->bed.volumeX, 200.0);
    // OGRE pads a mesh's box by its padding factor on every side.
    const Ogre::Vector3 floor = sizeOf(viewer->bed.floorEntity);
    // The padding is added at both ends of an axis, hence twice the factor. With a factor of 0.01
    // the 2000 unit plate has a box 2000 * 1.02 = 2040 units wide.
    const float padded = 1.0f + 2.0f * Ogre::MeshManager::getSingleton().getBoundsPaddingFactor();
    EXPECT_FLOAT_EQ(floor.x, 2000.0f * padded);
    EXPECT_FLOAT_EQ(floor.y, 2000.0f * padded);
    EXPECT_EQ(viewer->bed.floorEntity->getName(), "floor");
    EXPECT_EQ(viewer->bed.floorEntity->getQueryFlags(), 16u);
    // The circle and the hexagon are manual objects, whose boxes follow their vertices without the
    // mesh padding, so the plain 2000 is expected.
    EXPECT_FLOAT_EQ(sizeOf(viewer->bed.circleObject).x, 2000.0f);   // radius 1000
    EXPECT_FLOAT_EQ(sizeOf(viewer->bed.hexagonObject).x, 2000.0f);  // corners on +X and -X
    EXPECT_EQ(viewer->bed.hexagonObject->getSections()[0]->getRenderOperation()->vertexData->vertexCount, 8u);
    EXPECT_EQ(viewer->bed.gridObject->getName(), "grid");
    EXPECT_EQ(viewer->bed.gridNode->getName(), "grid");
    // 21 lines each way, 0.1 mm over the plate.
    EXPECT_EQ(viewer->bed.gridObject->getSections()[0]->getRenderOperation()->vertexData->vertexCount, 84u);
    // The gap lifts the grid off the plate; lines in the same plane would fight with it for depth.
    // The count above is 21 lines * 2 directions * 2 ends = 84 vertices.
    EXPECT_FLOAT_EQ(viewer->bed.gridObject->getBoundingBox().getMinimum().z, 1.0f);
    EXPECT_EQ(viewer->axesNode->getName(), "xyz_");
    // the bed dialog applied at construction puts the axes 10 mm outside the bed's corner
    EXPECT_EQ(viewer->axesNode->getPosition(), Ogre::Vector3(-1100, -1100, -100));
    for (const char* light : {"MainLight", "MainLight2", "MainLight3", "MainLight4"})
        EXPECT_TRUE(viewer->sceneManager->hasLight(light)) << light;
    EXPECT_TRUE(viewer->sceneManager->hasSceneNode("_QUINTREL3D_SceneNode_FaceOrientationRayCast"));
    EXPECT_TRUE(viewer->sceneManager->hasManualObject("_QUINTREL3D_SceneNode_FaceOrientationRayCast_MO"));
    EXPECT_TRUE(viewer->sceneManager->hasSceneNode("_QUINTREL3D_SPRAYCAST_SceneNode_"));

    std::vector<QImage> frames;
    // 0, 1 and 2 are plate, circle and hexagon; 5 lies past the last shape and tests the clamp.
    for (int shape : {0, 1, 2, 5}) {
        SCOPED_TRACE(shape);
        viewer->bed.setBedShapeType(shape);
        // The expected clamp: 0, 1 and 2 stay as they are and 5 becomes 2.
        const int kept = std::min(shape, 2);
        EXPECT_EQ(viewer->bed.bedShapeType, kept);
        // Exactly one of these three holds for each shape, so a shape that is left visible after a
        // switch is caught as well as one that fails to appear.
        EXPECT_EQ(viewer->bed.floorEntity->isVisible(), kept == 0);
        EXPECT_EQ(viewer->bed.circleNode->getAttachedObject(0)->isVisible(), kept == 1);
        EXPECT_EQ(viewer->bed.hexagonNode->getAttachedObject(0)->isVisible(), kept == 2);
        frames.push_back(grabViewer(viewer, "ogreviewer-bed-shape-" + std::to_string(shape)));
        EXPECT_FALSE(isUniform(frames.back()));
    }
    // Visibility flags alone do not prove that anything is drawn, so the pictures of the three
    // shapes must differ from each other too.
    EXPECT_NE(frames[0], frames[1]);
    EXPECT_NE(frames[1], frames[2]);
    EXPECT_NE(frames[0], frames[2]);
    EXPECT_EQ(frames[2], frames[3]);  // 5 is held to the hexagon
}

TEST_F(OgreViewerTest, LayerRangeBoxesShareOneCounter)
{
    SlicerMain window;
    OgreViewer* first = addViewer(window);
    OgreViewer* second = addViewer(window);
    first->addLayerRange(2.5, 3.2, "red_widget");
    ASSERT_EQ(first->layerRangeObjects.size(), 1);
    Ogre::ManualObject* box = first->layerRangeObjects[0];
    const std::string name = box->getName();
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // name begins with the prefix.
    ASSERT_EQ(name.rfind("FFFadd_", 0), 0u);
    // The prefix is seven characters long, so FFFadd_4 gives 4. The number is read rather than
    // assumed, because the counter is shared and may have been raised before this test.
    const int n = std::stoi(name.substr(7));
    // Height 0.7 mm cut to 0: a flat box at 2.5 mm over the whole bed.
    EXPECT_FLOAT_EQ(box->getBoundingBox().getMinimum().z, 25.0f);
    EXPECT_FLOAT_EQ(box->getBoundingBox().getMaximum().z, 25.0f);
    EXPECT_FLOAT_EQ(box->getBoundingBox().getSize().x, 2000.0f);
    EXPECT_EQ(box->getQueryFlags(), 16u);
    EXPECT_EQ(box->getSections()[0]->getMaterialName(), "red_widget");

    // Clearing has to empty the viewer's list and also destroy the objects in the scene; the two
    // checks that follow cover one half each.
    first->clearLayersRanges();
    EXPECT_TRUE(first->layerRangeObjects.isEmpty());
    EXPECT_FALSE(first->sceneManager->hasManualObject(name));
    // The second viewer has its own list and scene, yet its first box takes the number after the
    // first viewer's. Clearing the first viewer did not turn the counter back.
    second->addLayerRange(0.0, 10.0, "KV/Metal");
    EXPECT_EQ(second->layerRangeObjects[0]->getName(), "FFFadd_" + std::to_string(n + 1));
    EXPECT_FLOAT_EQ(second->layerRangeObjects[0]->getBoundingBox().getSize().z, 100.0f);

    // Clearing without boxes renders one frame and nothing else.
    struct Counter : Ogre::FrameListener {
        int frames = 0;
        // The comma expression counts the frame and then returns true, since false would ask OGRE
        // to stop rendering.
        bool frameStarted(const Ogre::FrameEvent&) override { return ++frames, true; }
    } counter;
    // The root keeps only a pointer to the listener. It is attached just around the one call, so
    // that no other frame is counted, and detached before the local counter goes out of scope
    // ahead of the window.
    window.ogreCommon->mRoot->addFrameListener(&counter);
    first->clearLayersRanges();
    window.ogreCommon->mRoot->removeFrameListener(&counter);
    EXPECT_EQ(counter.frames, 1);
    // Clearing one viewer's ranges leaves the boxes of the other in place.
    EXPECT_EQ(second->layerRangeObjects.size(), 1);
}

// The layer-range box is drawn, lit by its flat outward normals in its material's colour.
TEST_F(OgreViewerTest, LayerRangeBoxRenders)
{
    SlicerMain window;
    window.resize(1000, 800);
    window.show();
    OgreViewer* viewer = addViewer(window);
    const QImage before = grabViewer(viewer, "ogreviewer-layer-range-before");
    // From 0 to 50 mm the box reaches 500 scene units up, which is the height of the roof point
    // projected below.
    viewer->addLayerRange(0.0, 50.0, "red_widget");
    const QImage after = grabViewer(viewer, "ogreviewer-layer-range");
    EXPECT_FALSE(isUniform(after));
    EXPECT_NE(before, after);
    // the middle of the box's roof, over the bed's centre
    const QPoint roof = projectToImage(viewer, 0, 0, 500);
    ASSERT_TRUE(after.rect().contains(roof));
    const QColor shown = after.pixelColor(roof);
    // Lighting makes the exact shade unpredictable, so red only has to lead green and blue by more
    // than 40 levels. The colour's name is printed when it does not.
    EXPECT_GT(shown.red(), shown.green() + 40) << shown.name().toStdString();
    EXPECT_GT(shown.red(), shown.blue() + 40) << shown.name().toStdString();
    // Shows that the red comes from the box and was not already at this pixel.
    EXPECT_NE(before.pixelColor(roof), shown);
    // removeTab does not delete the page, so the viewer is deleted by hand afterwards, while the
    // window and its OGRE root still exist.
    window.tabs->removeTab(0);
    delete viewer;
}

TEST_F(OgreViewerTest, InitialFilesOneEntryPerNameAndAMissingOneReported)
{
    writeCubeStl(env.work + "/cube.stl", 20.0f);
    const std::string cube = env.work + "/cube.stl";
    // Stands ready before the viewer is built, because the missing file raises a modal box inside
    // the constructor, which would otherwise wait for a user.
    ModalAnswerer answerer;
    SlicerMain window;
    OgreViewer* viewer = addViewer(window, {cube, env.work + "/missing.stl", cube});
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, QString("Viewer: cannot open STL file"));
    EXPECT_EQ(answerer.boxes[0].text, QString::fromStdString("Cannot open the following file " + env.work + "/missing.stl"));
    // The cube is given twice but loaded as one entry: the mesh is shared, and each mention of the
    // name adds an instance with its own support state. The missing file leaves no entry behind
    // and does not stop the file after it.
    ASSERT_EQ(viewer->meshList.entries.size(), 1u);
    const ProjectMeshEntry& entry = viewer->meshList.entries[0];
    EXPECT_EQ(entry.name, cube);
    EXPECT_EQ(entry.instances.size(), 2u);
    EXPECT_EQ(entry.supports.size(), 2u);
    // A binary STL has an 80 byte header and a 4 byte count, then 50 bytes per facet: 84 + 12 * 50
    // = 684 for the cube's twelve triangles.
    EXPECT_EQ(entry.fileSize, 84 + 12 * 50);
    // A SHA-1 written as hexadecimal text has 40 digits.
    EXPECT_EQ(entry.sha1.size(), 40u);
    ASSERT_NE(entry.mesh, nullptr);
    EXPECT_EQ(entry.mesh->triangles.size(), 12u);
    ASSERT_NE(entry.mesh->originalBox, nullptr);
    EXPECT_DOUBLE_EQ(entry.mesh->originalBox->xMax, 20000.0);  // micrometres, before centring
    // The cube runs from 0 to 20000 as read; centring shifts it to -10000 to 10000. originalBox
    // keeps the extent from before that shift.
    EXPECT_DOUBLE_EQ(entry.mesh->box.xMin, -10000.0);
    EXPECT_EQ(entry.instances[0]->getName(), "stlDebug1");
    EXPECT_EQ(entry.instances[1]->getParentSceneNode()->getName(), "stlDebug2_");
    EXPECT_FLOAT_EQ(entry.instances[0]->getBoundingBox().getSize().x, 200.0f);  // 20 mm in tenths
    EXPECT_EQ(viewer->objectMaterials[entry.instances[0]], "Templates/RadioactiveGreen");
    // The window goes with the tab still open: the root first, then the viewer with its
    // meshes and support states, which must not reach the freed scene.
    auto* support = entry.supports[0];
    // Gives the support state an object that belongs to the scene, so its destructor has something
    // to deal with; with an empty list the teardown order would go untested.
    support->supportObjects.push_back(viewer->sceneManager->createManualObject("support_display"));
}

TEST_F(OgreViewerTest, ClosingATabFreesItsMeshesAndSupportsWhileTheSceneLives)
{
    writeCubeStl(env.work + "/cube.stl", 10.0f);
    SlicerMain window;
    OgreViewer* viewer = addViewer(window, {env.work + "/cube.stl"});
    MeshInstanceSupport* support = viewer->meshList.entries[0].supports[0];
    Ogre::SceneManager* scene = viewer->sceneManager;
    // The counterpart of the teardown with the window: here the scene still exists when the
    // support state is destroyed, so the list must hold a real scene object for the freeing path
    // to run.
    support->supportObjects.push_back(scene->createManualObject("support_display"));
    // Closing through the window, unlike removeTab, also drops the viewer from the window's list
    // and frees it. Beyond the two counts below, the test relies on this call running through
    // without a crash.
    window.closeTab_(0, true);
    EXPECT_TRUE(window.viewers.isEmpty());
    EXPECT_EQ(window.tabs->count(), 0);
}

TEST_F(OgreViewerTest, FourGizmosStartHiddenAtTheAxesWithTheirScalesAndHandles)
{
    SlicerMain window;
    OgreViewer* viewer = addViewer(window);
    // One expected handle: its file, the state value recorded for it, and the material it wears
    // when not picked.
    struct Handle {
        const char* path;
        uint32_t state;
        const char* material;
    };
    struct Row {
        const char* node;
        float scale;
        unsigned int flags;  // of the handles while shown
        std::vector<Handle> handles;
    };
    // The order of the rows matters, since the check compares them by index with the handles in
    // loading order. The combined gizmo numbers its states 1 to 16 without gaps.
    const Row combined = {"My_Gizmo", 0.5f, 64 | 1,
                          {{"gizmo/RotateX.stl", 1, "red_widget_ORIGNAL"},
                           {"gizmo/RotateY.stl", 2, "green_widget"},
                           {"gizmo/RotateZ.stl", 3, "blue_widget"},
                           {"gizmo/TranslateXUp.stl", 4, "red_widget_ORIGNAL"},
                           {"gizmo/TranslateXDown.stl", 5, "red_widget_ORIGNAL"},
                           {"gizmo/TranslateYUp.stl", 6, "green_widget"},
                           {"gizmo/TranslateYDown.stl", 7, "green_widget"},
                           {"gizmo/TranslateZUp.stl", 8, "blue_widget"},
                           {"gizmo/TranslateZDown.stl", 9, "blue_widget"},
                           {"gizmo/ScaleXUp.stl", 10, "red_widget_ORIGNAL"},
                           {"gizmo/ScaleXDown.stl", 11, "red_widget_ORIGNAL"},
                           {"gizmo/ScaleYUp.stl", 12, "green_widget"},
                           {"gizmo/ScaleYDown.stl", 13, "green_widget"},
                           {"gizmo/ScaleZUp.stl", 14, "blue_widget"},
                           {"gizmo/ScaleZDown.stl", 15, "blue_widget"},
                           {"gizmo/Scale.stl", 16, "yellow_widget"}}};
    // Only three arrows are loaded here, with states 1, 3 and 5; 2 and 4 belong to no loaded
    // handle.
    const Row translation = {"My_TranslationGizmo", 1.0f, 16,
                             {{"translationGizmo/TranslateXUp.stl", 1, "red_widget_ORIGNAL"},
                              {"translationGizmo/TranslateYUp.stl", 3, "green_widget"},
                              {"translationGizmo/TranslateZUp.stl", 5, "blue_widget"}}};
    const Row rotation = {"My_RotationGizmoRotate", 2.0f, 4,
                          {{"rotationGizmo/RotateX.stl", 1, "red_widget_ORIGNAL"},
                           {"rotationGizmo/RotateY.stl", 2, "green_widget"},
                           {"rotationGizmo/RotateZ.stl", 3, "blue_widget"}}};
    const Row scaling = {"My_ScalingGizmo", 1.0f, 8,
                         {{"scalingGizmo/ScaleX.stl", 1, "red_widget_ORIGNAL"},
                          {"scalingGizmo/ScaleY.stl", 2, "green_widget"},
                          {"scalingGizmo/ScaleZ.stl", 3, "blue_widget"},
                          {"scalingGizmo/Scale.stl", 4, "yellow_widget"}}};
    // Generic because the four gizmos are passed as their own types and only need members of the
    // same names. A failed ASSERT leaves just this lambda, so the remaining gizmos are still
    // checked.
    auto check = [&](auto* g, const Row& row) {
        SCOPED_TRACE(row.node);
        ASSERT_NE(g, nullptr);
        ASSERT_NE(g->gizmoNode, nullptr);
        EXPECT_EQ(g->gizmoNode->getName(), row.node);
        EXPECT_EQ(g->gizmoNode->getParentSceneNode(), viewer->sceneManager->getRootSceneNode());
        EXPECT_FALSE(g->isVisible());
        EXPECT_EQ(g->gizmoNode->getScale(), Ogre::Vector3(row.scale, row.scale, row.scale));
        // made at the axes; the bed rebuild then moves the axes and the combined gizmo only
        if (std::string(row.node) == "My_Gizmo")
            EXPECT_EQ(g->gizmoNode->getPosition(), viewer->axesNode->getPosition());
        else
            EXPECT_EQ(g->gizmoNode->getPosition(), Ogre::Vector3(-1000, -1000, -100));
        // The four lists run in parallel, one element per handle; their sizes are asserted first
        // because the loop indexes them all with the same k.
        ASSERT_EQ(g->handleEntities.size(), row.handles.size());
        ASSERT_EQ(g->handleObjects.size(), row.handles.size());
        ASSERT_EQ(g->buildNodes.size(), row.handles.size());
        ASSERT_EQ(g->meshList.entries.size(), row.handles.size());
        for (size_t k = 0; k < row.handles.size(); ++k) {
            const Handle& h = row.handles[k];
            SCOPED_TRACE(h.path);
            Ogre::Entity* entity = g->handleEntities[k];
            EXPECT_EQ(g->meshList.entries[k].name, h.path);
            EXPECT_EQ(entity->getName(), std::string(h.path) + "_Entity");
            EXPECT_EQ(g->handleObjects[k]->getName(), std::string(h.path) + "_ManualObject");
            EXPECT_EQ(g->buildNodes[k]->getName(), std::string(h.path) + "_SceneNode");
            // The build node ends up empty: the entity made from the manual object hangs under the
            // gizmo's own node instead.
            EXPECT_EQ(g->buildNodes[k]->numAttachedObjects(), 0u);
            // mesh names serve the whole root: each viewer's carry its scene's name
            EXPECT_EQ(entity->getMesh()->getName(),
                      viewer->sceneManager->getName() + "/" + h.path + "_Mesh");
            EXPECT_EQ(g->entityStates.at(entity), h.state);
            // The state can be looked up from the entity or from the manual object, and both maps
            // must agree.
            EXPECT_EQ(g->objectStates.at(g->handleObjects[k]), h.state);
            EXPECT_EQ(g->entityMaterials.at(entity), h.material);
            EXPECT_EQ(entity->getSubEntity(0)->getMaterialName(), h.material);
            EXPECT_EQ(entity->getQueryFlags(), 0u);  // hidden: found by no pick
            EXPECT_FALSE(entity->isVisible());
        }
        // Showing gives the handles their query flags and hiding starts from 0 again, so a ray
        // query with a matching mask finds handles only while their gizmo is visible.
        g->show();
        EXPECT_TRUE(g->isVisible());
        for (Ogre::Entity* entity : g->handleEntities)
            EXPECT_EQ(entity->getQueryFlags(), row.flags);
        // Leaves the gizmo hidden, as it was found.
        g->hide();
    };
    check(viewer->gizmo, combined);
    check(viewer->translationGizmo, translation);
    check(viewer->rotationGizmo, rotation);
    check(viewer->scalingGizmo, scaling);
    // the rings hang under their own node beside the combined gizmo's
    Gizmo* g = viewer->gizmo;
    ASSERT_NE(g->rotateNode, nullptr);
    EXPECT_EQ(g->rotateNode->getName(), "My_GizmoRotate");
    EXPECT_EQ(g->rotateNode->getParentSceneNode(), viewer->sceneManager->getRootSceneNode());
    EXPECT_EQ(g->rotateNode->numAttachedObjects(), 3u);
    // The 3 rings and these 13 arrows and scale handles make up the 16 handles of the combined
    // gizmo.
    EXPECT_EQ(g->gizmoNode->numAttachedObjects(), 13u);
    EXPECT_EQ(g->rotateNode->getScale(), Ogre::Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(viewer->rotationGizmo->rotateXEntity, viewer->rotationGizmo->handleEntities[0]);
    EXPECT_EQ(viewer->rotationGizmo->rotateYEntity, viewer->rotationGizmo->handleEntities[1]);
    EXPECT_EQ(viewer->rotationGizmo->rotateZEntity, viewer->rotationGizmo->handleEntities[2]);
    const std::vector<Ogre::Entity*> slotEntities = {viewer->scalingGizmo->scaleXEntity, viewer->scalingGizmo->scaleYEntity,
                                              viewer->scalingGizmo->scaleZEntity, viewer->scalingGizmo->scaleAllEntity};
    // Comparing whole vectors checks that the named pointers follow the loading order X, Y, Z,
    // all.
    EXPECT_EQ(slotEntities, viewer->scalingGizmo->handleEntities);

    // a picked handle shows the given material and gets its own back
    Ogre::Entity* ring = viewer->rotationGizmo->rotateZEntity;
    viewer->rotationGizmo->setSelectedEntity(ring, "BaseWhiteNoLighting");
    EXPECT_EQ(ring->getSubEntity(0)->getMaterialName(), "BaseWhiteNoLighting");
    // The material comes back from the record made at loading, which for the Z ring is
    // blue_widget, as in the table above.
    viewer->rotationGizmo->restoreSelectedEntityMaterial();
    EXPECT_EQ(ring->getSubEntity(0)->getMaterialName(), "blue_widget");
    window.tabs->removeTab(0);
    delete viewer;
}

TEST_F(OgreViewerTest, BedParametersFilledFromTheBedAndAppliedToTheScene)
{
    SlicerMain window;
    OgreViewer* viewer = addViewer(window);
    BedParametersDialog* dialog = viewer->bedParametersDialog;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->viewer, viewer);
    // The dialog formats numbers with up to six significant digits and no trailing zeros, so 200.0
    // is shown as 200.
    EXPECT_EQ(dialog->ui.maxX->text(), QString::number(viewer->bed.volumeX, 'g', 6));
    EXPECT_EQ(dialog->ui.gridY->text(), QString::number(viewer->bed.gridY, 'g', 6));
    EXPECT_EQ(dialog->ui.bedShapeType->currentIndex(), viewer->bed.bedShapeType);
    EXPECT_EQ(dialog->ui.positionX->text(), "0");

    // Editing the fields changes nothing yet; the bed takes the values when onBedParameters runs.
    dialog->ui.maxX->setText("300");
    dialog->ui.maxY->setText("250");
    dialog->ui.bedShapeType->setCurrentIndex(1);
    dialog->onBedParameters();
    // a round bed takes the larger size both ways
    EXPECT_EQ(viewer->bed.volumeX, 300.0);
    EXPECT_EQ(viewer->bed.volumeY, 300.0);
    EXPECT_EQ(viewer->bed.bedShapeType, 1);
    // The entity is fetched from the bed again after the change and checked for null before its
    // box is read.
    ASSERT_NE(viewer->bed.floorEntity, nullptr);
    // The tolerance of 60 makes room for the padding of the floor mesh's box, 2 percent of 3000 at
    // a factor of 0.01. The circle has no such padding, so 1 is enough for it.
    EXPECT_NEAR(sizeOf(viewer->bed.floorEntity).x, 3000.0f, 60.0f);
    EXPECT_NEAR(sizeOf(viewer->bed.floorEntity).y, 3000.0f, 60.0f);
    EXPECT_NEAR(sizeOf(viewer->bed.circleObject).x, 3000.0f, 1.0f);
    EXPECT_FALSE(viewer->bed.floorEntity->isVisible());
    EXPECT_TRUE(viewer->bed.circleNode->getAttachedObject(0)->isVisible());
    // the preferences form shows the new bed
    EXPECT_EQ(window.preferencesDialog->ui->bedVolumePrinterX->text(), "300");
    EXPECT_FALSE(isUniform(grabViewer(viewer, "ogreviewer-bed-parameters")));
    window.tabs->removeTab(0);
    delete viewer;
}

// A handle file that cannot be opened: one message box, the others load.
TEST_F(OgreViewerTest, AMissingHandleFileIsReportedAndLeftOut)
{
    // One file to take away, the title of the message box it should cause, and what the viewer
    // must look like without it.
    struct Case {
        const char* file;  // removed from the working directory
        const char* title;
        std::function<void(OgreViewer*)> check;
    };
    const Case cases[] = {
        {"gizmo/Scale.stl", "Gizmo: cannot open STL file",
         [](OgreViewer* viewer) {
             EXPECT_EQ(viewer->gizmo->handleEntities.size(), 15u);
             EXPECT_EQ(viewer->gizmo->meshList.entries.size(), 15u);
             // Scale.stl is the only handle of the combined gizmo with this state, so none of the
             // remaining entities may carry it.
             for (const auto& state : viewer->gizmo->entityStates)
                 EXPECT_NE(state.second, uint32_t(ScaleSelection));
         }},
        {"scalingGizmo/ScaleY.stl", "Gizmo: cannot open STL file",
         [](OgreViewer* viewer) {
             ScalingGizmo* g = viewer->scalingGizmo;
             ASSERT_EQ(g->handleEntities.size(), 3u);
             EXPECT_EQ(g->scaleXEntity, g->handleEntities[0]);
             EXPECT_EQ(g->scaleYEntity, g->handleEntities[1]);  // ScaleZ.stl's
             EXPECT_EQ(g->scaleZEntity, g->handleEntities[2]);  // Scale.stl's
             EXPECT_EQ(g->scaleAllEntity, nullptr);
             EXPECT_EQ(g->entityStates.at(g->scaleYEntity), uint32_t(ScalingGizmo::ScaleZ));
         }},
        {"rotationGizmo/RotateY.stl", "RotationGizmo: cannot open STL file",
         [](OgreViewer* viewer) {
             RotationGizmo* g = viewer->rotationGizmo;
             ASSERT_EQ(g->handleEntities.size(), 2u);
             EXPECT_EQ(g->rotateYEntity, g->rotateXEntity);
             EXPECT_EQ(g->rotateZEntity, g->handleEntities[1]);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = env.work + "/" + c.file;
        // The bytes are kept so that the file can be put back after the case. Otherwise the next
        // case would miss two files and get two boxes instead of the one it asserts.
        const std::string kept = readFileBytes(path);
        std::filesystem::remove(path);
        {
            // The inner block ends the window and the answerer before the file is restored, so
            // each case starts with a new window that loads the handles afresh.
            ModalAnswerer answerer;
            SlicerMain window;
            OgreViewer* viewer = addViewer(window);
            ASSERT_EQ(answerer.boxes.size(), 1u);
            EXPECT_EQ(answerer.boxes[0].title, QString(c.title));
            EXPECT_EQ(answerer.boxes[0].text, QString("Cannot open the following file %1").arg(c.file));
            EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
            c.check(viewer);
            window.tabs->removeTab(0);
            delete viewer;
        }
        writeFileBytes(path, kept);
    }
}

TEST_F(OgreViewerTest, HandleFacetsInMicrometresAndTheStateNames)
{
    SlicerMain window;
    OgreViewer* viewer = addViewer(window);
    Gizmo* g = viewer->gizmo;
    // one facet in millimetres, its third vertex lowest in z
    std::filesystem::create_directories(env.work + "/extra");
    {
        // The block closes the stream at its end, which flushes the facet to disk before the gizmo
        // reads it.
        std::ofstream out(env.work + "/extra/One.stl", std::ios::binary);
        char header[80] = {};
        out.write(header, 80);
        const uint32_t count = 1;
        out.write(reinterpret_cast<const char*>(&count), 4);
        // Three floats for the normal, then three per vertex: (1.5, 0, 0), (0, 2, 0) and (0, 0,
        // -3). With the 2 attribute bytes this makes the 50 bytes of a binary facet.
        const float facet[12] = {0, 0, 1, 1.5f, 0, 0, 0, 2, 0, 0, 0, -3};
        out.write(reinterpret_cast<const char*>(facet), sizeof facet);
        const uint16_t attributes = 0;
        out.write(reinterpret_cast<const char*>(&attributes), 2);
    }
    // Directory and file name are joined with a slash to form the entry's name. The state decides
    // the parent node: a translation handle goes under gizmoNode, while the rings hang under
    // rotateNode.
    g->loadObjectHelper("extra", "One.stl", TranslateZDown, "blue_widget");
    ASSERT_EQ(g->meshList.entries.back().name, "extra/One.stl");
    const MeshModel& mesh = *g->meshList.entries.back().mesh;
    ASSERT_EQ(mesh.triangles.size(), 1u);
    EXPECT_DOUBLE_EQ(mesh.triangles[0].x0, 1500.0);
    EXPECT_DOUBLE_EQ(mesh.triangles[0].y1, 2000.0);
    EXPECT_DOUBLE_EQ(mesh.triangles[0].z2, -3000.0);
    // The box is taken over all three vertices, so the lowest z comes from the last one: -3 mm *
    // 1000 = -3000.
    EXPECT_DOUBLE_EQ(mesh.box.zMin, -3000.0);
    EXPECT_DOUBLE_EQ(mesh.box.xMax, 1500.0);
    EXPECT_EQ(g->handleEntities.back()->getParentSceneNode(), g->gizmoNode);

    struct Case {
        std::function<void()> describe;
        std::string printed;
    };
    const std::string begin = "DescribeState : BEGIN \n", end = "DescribeState : END \n";
    // The same number means different things per gizmo: 4 names the overall scale in the scaling
    // gizmo but no state in the rotation gizmo, whose handles end at 3. A value without a name,
    // such as 20 in the combined gizmo, prints only the begin and end lines.
    const Case cases[] = {
        {[&] { g->state = 16; g->DescribeState(); }, begin + "ScaleSelection\n" + end},
        {[&] { g->state = 20; g->DescribeState(); }, begin + end},
        {[&] { viewer->scalingGizmo->state = 4; viewer->scalingGizmo->DescribeState(); },
         begin + "ScaleSelection\n" + end},
        {[&] { viewer->rotationGizmo->state = 4; viewer->rotationGizmo->DescribeState(); }, begin + end},
    };
    for (const Case& c : cases) {
        // Capture starts anew for each case, so the exact comparison sees only the output of one
        // call.
        captureLog();
        c.describe();
        EXPECT_EQ(capturedLog(), c.printed);
    }

    // a restore without a picked handle, or of an entity without record, changes nothing
    Ogre::Entity* stranger = viewer->sceneManager->createEntity("stranger", g->handleEntities[0]->getMesh());
    stranger->setMaterialName("KV/Metal");
    g->setSelectedEntity(nullptr, "BaseWhiteNoLighting");
    g->restoreSelectedEntityMaterial();
    // The stranger shares a handle's mesh but was never loaded as a handle, so no material is on
    // record for it. Restoring therefore leaves KV/Metal1 on it and does not bring back KV/Metal.
    g->setSelectedEntity(stranger, "KV/Metal1");
    g->restoreSelectedEntityMaterial();
    EXPECT_EQ(stranger->getSubEntity(0)->getMaterialName(), "KV/Metal1");
    // Makes the gizmo let go of the stranger before the scene destroys it, so that no dangling
    // pointer stays selected.
    g->setSelectedEntity(nullptr, "BaseWhiteNoLighting");
    viewer->sceneManager->destroyEntity(stranger);

    // only the rotation gizmo turns; its position and scale stay
    RotationGizmo* rotation = viewer->rotationGizmo;
    rotation->setPosition(Ogre::Vector3(10, 20, 30));
    const Ogre::Quaternion turn(Ogre::Degree(40), Ogre::Vector3::UNIT_X);
    rotation->setOrientation(turn);
    // Compared within a small angle because the quaternion holds rounded floats.
    EXPECT_TRUE(rotation->gizmoNode->getOrientation().equals(turn, Ogre::Radian(1e-5f)));
    EXPECT_EQ(rotation->gizmoNode->getPosition(), Ogre::Vector3(10, 20, 30));
    EXPECT_EQ(rotation->gizmoNode->getScale(), Ogre::Vector3(2, 2, 2));
    EXPECT_EQ(viewer->scalingGizmo->gizmoNode->getOrientation(), Ogre::Quaternion::IDENTITY);
    window.tabs->removeTab(0);
    delete viewer;
}

// Mesh names serve the whole root: every viewer's handles have their own.
TEST_F(OgreViewerTest, TwoViewersBothHaveGizmosAndKeepThemApart)
{
    SlicerMain window;
    OgreViewer* first = addViewer(window);
    OgreViewer* second = addViewer(window);
    ASSERT_EQ(second->gizmo->handleEntities.size(), 16u);
    // Names are copied as strings, because the first viewer's entities are gone by the time its
    // mesh name is looked up.
    const std::string mesh = second->gizmo->handleEntities[0]->getMesh()->getName();
    EXPECT_NE(first->gizmo->handleEntities[0]->getMesh()->getName(), mesh);
    const std::string firstMesh = first->gizmo->handleEntities[0]->getMesh()->getName();
    window.tabs->removeTab(0);
    delete first;
    // Deleting a viewer must also remove its meshes from the manager that the whole root shares,
    // without touching those of the other viewer.
    EXPECT_FALSE(Ogre::MeshManager::getSingleton().resourceExists(firstMesh));
    ASSERT_TRUE(Ogre::MeshManager::getSingleton().resourceExists(mesh));
    // Drawing the second gizmo after the first viewer's end shows that its meshes are still
    // usable, not just registered.
    second->gizmo->show();
    EXPECT_FALSE(isUniform(grabViewer(second, "ogreviewer-second-gizmo")));
    // With the first tab gone, the second viewer has moved up to index 0.
    window.tabs->removeTab(0);
    delete second;
}
