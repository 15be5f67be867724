#include <gtest/gtest.h>

#include <Ogre.h>

#include <QStatusBar>
#include <QTabWidget>
#include <QUndoStack>

#include "app/SlicerMain.h"
#include "dialogs/MeshInstanceSupport.h"
#include "geometry/MeshModel.h"
#include "support/GuiTestEnv.h"
#include "support/ViewerTestTools.h"
#include "viewer/OgreCommon.h"
#include "viewer/OgreViewer.h"
#include "viewer/tools/BedParametersDialog.h"
#include "viewer/tools/Gizmo.h"

#include <QComboBox>
#include <QLineEdit>

#include "app/PreferencesDialog.h"
#include "ui_Preferences.h"

namespace {

class OgreViewerTest : public testing::Test {
protected:
    void SetUp() override { writeVersionOnlyDatabase(env.work + "/Core.db", "R1_1_0"); }

    // A viewer built as the main window builds one, with these initial files and all fifteen
    // material names empty, held in a tab of `window`.
    OgreViewer* addViewer(SlicerMain& window, std::vector<std::string> files = {})
    {
        const std::string e;
        auto* viewer = new OgreViewer(&window.database, e, e, e, e, e, e, e, e, e, e, e, e, e, e, e, files,
                                      window.ogreCommon, "OgreViewer_test" + std::to_string(++made),
                                      window.statusBar(), window.preferencesDialog, &window);
        viewer->slicerMain = &window;
        window.viewers.append(viewer);
        window.tabs->setCurrentIndex(window.tabs->addTab(viewer, "Project: untitled"));
        return viewer;
    }

    GuiTestEnv env{"ogreviewer"};
    int made = 0;
};

// The size of an object's box in scene units.
Ogre::Vector3 sizeOf(const Ogre::MovableObject* object) { return object->getBoundingBox().getSize(); }

}  // namespace

TEST_F(OgreViewerTest, BuiltWithItsDefaultsAndMilestones)
{
    SlicerMain window;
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
    EXPECT_EQ(viewer->sceneScale, 10.0);
    EXPECT_EQ(viewer->unitFactor, 1000.0);
    EXPECT_EQ(viewer->windowFlags() & Qt::WindowType_Mask, Qt::Widget);
    EXPECT_EQ(viewer->ui != nullptr, true);

    const std::vector<std::string> log = env.debugLogLines();
    const std::vector<std::string> milestones(log.begin() + long(before), log.end());
    const std::vector<std::string> expected = {"Before setWindowFlags", "Before setMouseTracking",
                                               "Before Ui_viewerMainWindow", "Before createQtWidgets",
                                               "After QOgreWidget", "End createQtWidgets",
                                               "Before createScene", "Before createTranslateDialog"};
    EXPECT_EQ(milestones, expected);

    viewer->setProjectPK(false, 5);
    EXPECT_FALSE(viewer->projectPK.has_value());
    viewer->setProjectPK(true, 7);
    viewer->setProjectPK(true, 9);
    ASSERT_TRUE(viewer->projectPK.has_value());
    EXPECT_EQ(*viewer->projectPK, 9u);

    EXPECT_EQ(viewer->undoStack->count(), 0);
    viewer->onUndo();
    viewer->onRedo();
    EXPECT_EQ(viewer->undoStack->count(), 0);
    viewer->setModified(false);
    EXPECT_FALSE(viewer->modified);
    viewer->setModified();
    EXPECT_TRUE(viewer->modified);
}

TEST_F(OgreViewerTest, BedPlatesInTenthsOfAMillimetreAndOneShapeShown)
{
    SlicerMain window;
    window.resize(1000, 800);
    window.show();
    OgreViewer* viewer = addViewer(window);
    ASSERT_EQ(viewer->bed.volumeX, 200.0);
    // OGRE pads a mesh's box by its padding factor on every side.
    const Ogre::Vector3 floor = sizeOf(viewer->bed.floorEntity);
    const float padded = 1.0f + 2.0f * Ogre::MeshManager::getSingleton().getBoundsPaddingFactor();
    EXPECT_FLOAT_EQ(floor.x, 2000.0f * padded);
    EXPECT_FLOAT_EQ(floor.y, 2000.0f * padded);
    EXPECT_EQ(viewer->bed.floorEntity->getName(), "floor");
    EXPECT_EQ(viewer->bed.floorEntity->getQueryFlags(), 16u);
    EXPECT_FLOAT_EQ(sizeOf(viewer->bed.circleObject).x, 2000.0f);   // radius 1000
    EXPECT_FLOAT_EQ(sizeOf(viewer->bed.hexagonObject).x, 2000.0f);  // corners on +X and -X
    EXPECT_EQ(viewer->bed.hexagonObject->getSections()[0]->getRenderOperation()->vertexData->vertexCount, 8u);
    EXPECT_EQ(viewer->bed.gridObject->getName(), "grid");
    EXPECT_EQ(viewer->bed.gridNode->getName(), "grid");
    // 21 lines each way, 0.1 mm over the plate.
    EXPECT_EQ(viewer->bed.gridObject->getSections()[0]->getRenderOperation()->vertexData->vertexCount, 84u);
    EXPECT_FLOAT_EQ(viewer->bed.gridObject->getBoundingBox().getMinimum().z, 1.0f);
    EXPECT_EQ(viewer->axesNode->getName(), "xyz_");
    EXPECT_EQ(viewer->axesNode->getPosition(), Ogre::Vector3(-1000, -1000, -100));
    for (const char* light : {"MainLight", "MainLight2", "MainLight3", "MainLight4"})
        EXPECT_TRUE(viewer->sceneManager->hasLight(light)) << light;
    EXPECT_TRUE(viewer->sceneManager->hasSceneNode("_QUINTREL3D_SceneNode_FaceOrientationRayCast"));
    EXPECT_TRUE(viewer->sceneManager->hasManualObject("_QUINTREL3D_SceneNode_FaceOrientationRayCast_MO"));
    EXPECT_TRUE(viewer->sceneManager->hasSceneNode("_QUINTREL3D_SPRAYCAST_SceneNode_"));

    std::vector<QImage> frames;
    for (int shape : {0, 1, 2, 5}) {
        SCOPED_TRACE(shape);
        viewer->bed.setBedShapeType(shape);
        const int kept = std::min(shape, 2);
        EXPECT_EQ(viewer->bed.bedShapeType, kept);
        EXPECT_EQ(viewer->bed.floorEntity->isVisible(), kept == 0);
        EXPECT_EQ(viewer->bed.circleNode->getAttachedObject(0)->isVisible(), kept == 1);
        EXPECT_EQ(viewer->bed.hexagonNode->getAttachedObject(0)->isVisible(), kept == 2);
        frames.push_back(grabViewer(viewer, "ogreviewer-bed-shape-" + std::to_string(shape)));
        EXPECT_FALSE(isUniform(frames.back()));
    }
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
    ASSERT_EQ(name.rfind("FFFadd_", 0), 0u);
    const int n = std::stoi(name.substr(7));
    // Height 0.7 mm cut to 0: a flat box at 2.5 mm over the whole bed.
    EXPECT_FLOAT_EQ(box->getBoundingBox().getMinimum().z, 25.0f);
    EXPECT_FLOAT_EQ(box->getBoundingBox().getMaximum().z, 25.0f);
    EXPECT_FLOAT_EQ(box->getBoundingBox().getSize().x, 2000.0f);
    EXPECT_EQ(box->getQueryFlags(), 16u);
    EXPECT_EQ(box->getSections()[0]->getMaterialName(), "red_widget");

    first->clearLayersRanges();
    EXPECT_TRUE(first->layerRangeObjects.isEmpty());
    EXPECT_FALSE(first->sceneManager->hasManualObject(name));
    second->addLayerRange(0.0, 10.0, "KV/Metal");
    EXPECT_EQ(second->layerRangeObjects[0]->getName(), "FFFadd_" + std::to_string(n + 1));
    EXPECT_FLOAT_EQ(second->layerRangeObjects[0]->getBoundingBox().getSize().z, 100.0f);

    // Clearing without boxes renders one frame and nothing else.
    struct Counter : Ogre::FrameListener {
        int frames = 0;
        bool frameStarted(const Ogre::FrameEvent&) override { return ++frames, true; }
    } counter;
    window.ogreCommon->mRoot->addFrameListener(&counter);
    first->clearLayersRanges();
    window.ogreCommon->mRoot->removeFrameListener(&counter);
    EXPECT_EQ(counter.frames, 1);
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
    viewer->addLayerRange(0.0, 50.0, "red_widget");
    const QImage after = grabViewer(viewer, "ogreviewer-layer-range");
    EXPECT_FALSE(isUniform(after));
    EXPECT_NE(before, after);
    // the middle of the box's roof, over the bed's centre
    const QPoint roof = projectToImage(viewer, 0, 0, 500);
    ASSERT_TRUE(after.rect().contains(roof));
    const QColor shown = after.pixelColor(roof);
    EXPECT_GT(shown.red(), shown.green() + 40) << shown.name().toStdString();
    EXPECT_GT(shown.red(), shown.blue() + 40) << shown.name().toStdString();
    EXPECT_NE(before.pixelColor(roof), shown);
    window.tabs->removeTab(0);
    delete viewer;
}

TEST_F(OgreViewerTest, InitialFilesOneEntryPerNameAndAMissingOneReported)
{
    writeCubeStl(env.work + "/cube.stl", 20.0f);
    const std::string cube = env.work + "/cube.stl";
    ModalAnswerer answerer;
    SlicerMain window;
    OgreViewer* viewer = addViewer(window, {cube, env.work + "/missing.stl", cube});
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, QString("Viewer: cannot open STL file"));
    EXPECT_EQ(answerer.boxes[0].text, QString::fromStdString("Cannot open the following file " + env.work + "/missing.stl"));
    ASSERT_EQ(viewer->meshList.entries.size(), 1u);
    const ProjectMeshEntry& entry = viewer->meshList.entries[0];
    EXPECT_EQ(entry.name, cube);
    EXPECT_EQ(entry.instances.size(), 2u);
    EXPECT_EQ(entry.supports.size(), 2u);
    EXPECT_EQ(entry.fileSize, 84 + 12 * 50);
    EXPECT_EQ(entry.sha1.size(), 40u);
    ASSERT_NE(entry.mesh, nullptr);
    EXPECT_EQ(entry.mesh->triangles.size(), 12u);
    ASSERT_NE(entry.mesh->originalBox, nullptr);
    EXPECT_DOUBLE_EQ(entry.mesh->originalBox->xMax, 20000.0);  // micrometres, before centring
    EXPECT_DOUBLE_EQ(entry.mesh->box.xMin, -10000.0);
    EXPECT_EQ(entry.instances[0]->getName(), "stlDebug1");
    EXPECT_EQ(entry.instances[1]->getParentSceneNode()->getName(), "stlDebug2_");
    EXPECT_FLOAT_EQ(entry.instances[0]->getBoundingBox().getSize().x, 200.0f);  // 20 mm in tenths
    EXPECT_EQ(viewer->objectMaterials[entry.instances[0]], "Templates/RadioactiveGreen");
    // The window goes with the tab still open: the root first, then the viewer with its
    // meshes and support states, which must not reach the freed scene.
    auto* support = entry.supports[0];
    support->supportObjects.push_back(viewer->sceneManager->createManualObject("support_display"));
}

TEST_F(OgreViewerTest, ClosingATabFreesItsMeshesAndSupportsWhileTheSceneLives)
{
    writeCubeStl(env.work + "/cube.stl", 10.0f);
    SlicerMain window;
    OgreViewer* viewer = addViewer(window, {env.work + "/cube.stl"});
    MeshInstanceSupport* support = viewer->meshList.entries[0].supports[0];
    Ogre::SceneManager* scene = viewer->sceneManager;
    support->supportObjects.push_back(scene->createManualObject("support_display"));
    window.closeTab_(0, true);
    EXPECT_TRUE(window.viewers.isEmpty());
    EXPECT_EQ(window.tabs->count(), 0);
}

TEST_F(OgreViewerTest, FourGizmosStartHiddenAtTheAxesWithTheirScalesAndHandles)
{
    SlicerMain window;
    OgreViewer* viewer = addViewer(window);
    struct Row {
        Gizmo* gizmo;
        const char* node;
        float scale;
        size_t handles;
        unsigned int flags;
    };
    const Row rows[] = {{viewer->gizmo, "gizmo_Node", 0.5f, 10, 64 | 1},
                        {viewer->translationGizmo, "translationGizmo_Node", 1.0f, 3, 2},
                        {viewer->rotationGizmo, "rotationGizmo_Node", 2.0f, 3, 4},
                        {viewer->scalingGizmo, "scalingGizmo_Node", 1.0f, 4, 8}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.node);
        ASSERT_NE(row.gizmo, nullptr);
        ASSERT_NE(row.gizmo->node, nullptr);
        EXPECT_EQ(row.gizmo->node->getName(), row.node);
        EXPECT_FALSE(row.gizmo->isVisible());
        EXPECT_EQ(row.gizmo->node->getScale(), Ogre::Vector3(row.scale, row.scale, row.scale));
        EXPECT_EQ(row.gizmo->node->getPosition(), viewer->axesNode->getPosition());
        EXPECT_EQ(row.gizmo->handleStates.size(), row.handles);
        // hidden handles are not found by any pick; shown ones by their own mask
        for (const auto& handle : row.gizmo->handleStates) {
            EXPECT_EQ(handle.first->getQueryFlags(), 0u);
            EXPECT_NE(handle.second, int(Gizmo::NONE));
        }
        row.gizmo->show();
        EXPECT_TRUE(row.gizmo->isVisible());
        for (const auto& handle : row.gizmo->handleStates)
            EXPECT_EQ(handle.first->getQueryFlags(), row.flags);
        row.gizmo->hide();
    }
    EXPECT_NE(viewer->rotationGizmo->ringX, viewer->rotationGizmo->ringY);
    EXPECT_EQ(viewer->scalingGizmo->stateOf(viewer->scalingGizmo->handleXYZ), int(Gizmo::SCALE_XYZ));
    EXPECT_EQ(viewer->scalingGizmo->stateOf(nullptr), int(Gizmo::NONE));

    // a picked handle shows the given material and gets its own back
    Ogre::Entity* ring = viewer->rotationGizmo->ringZ;
    viewer->rotationGizmo->setSelectedEntity(ring, "BaseWhiteNoLighting");
    EXPECT_EQ(ring->getSubEntity(0)->getMaterialName(), "BaseWhiteNoLighting");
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
    EXPECT_EQ(dialog->volumeX->text(), QString::number(viewer->bed.volumeX, 'g', 6));
    EXPECT_EQ(dialog->gridY->text(), QString::number(viewer->bed.gridY, 'g', 6));
    EXPECT_EQ(dialog->shapeType->currentIndex(), viewer->bed.bedShapeType);
    EXPECT_EQ(dialog->modelPositionX->text(), "0");

    dialog->volumeX->setText("300");
    dialog->volumeY->setText("250");
    dialog->gridX->setText("not a number");  // keeps the bed's value
    dialog->shapeType->setCurrentIndex(1);
    const double gridX = viewer->bed.gridX;
    dialog->onBedParameters();
    EXPECT_EQ(viewer->bed.volumeX, 300.0);
    EXPECT_EQ(viewer->bed.volumeY, 250.0);
    EXPECT_EQ(viewer->bed.gridX, gridX);
    EXPECT_EQ(viewer->bed.bedShapeType, 1);
    ASSERT_NE(viewer->bed.floorEntity, nullptr);
    EXPECT_NEAR(sizeOf(viewer->bed.floorEntity).x, 3000.0f, 60.0f);
    EXPECT_NEAR(sizeOf(viewer->bed.floorEntity).y, 2500.0f, 60.0f);
    EXPECT_NEAR(sizeOf(viewer->bed.circleObject).x, 3000.0f, 1.0f);
    EXPECT_FALSE(viewer->bed.floorEntity->isVisible());
    EXPECT_TRUE(viewer->bed.circleNode->getAttachedObject(0)->isVisible());
    // the preferences form shows the new bed
    EXPECT_EQ(window.preferencesDialog->ui->bedVolumePrinterX->text(), "300");
    EXPECT_FALSE(isUniform(grabViewer(viewer, "ogreviewer-bed-parameters")));
    window.tabs->removeTab(0);
    delete viewer;
}
