// The plate viewer's camera controller as its camera dialog sets it up and the view's mouse
// drives it.
#include <gtest/gtest.h>

#include <Ogre.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "geometry/IndexModel.h"
#include "store/DAOProject.h"
#include "support/ProjectWindowTest.h"
#include "ui_MainWindow.h"
#include "tests/store/StoreFixtures.h"
#include "viewer/CameraRigChecks.h"
#include "viewer/QOgreWidget.h"
#include "viewer/tools/CameraDialog.h"
#include "viewer/tools/QCameraMan.h"

namespace {

// Feeds synthetic mouse events to the viewer widget and reads the resulting pose from the scene
// node that carries the standard camera. Delivery is synchronous, so a test can send an event and
// check the pose on the next line without running the event loop. A drag has to be sent whole and
// in order: press, a first move at the press point, further moves, release.
class CameraControllerTest : public ProjectWindowTest {
protected:
    CameraControllerTest() : ProjectWindowTest("camera-controller") {}

    // `at` is in widget coordinates and the global position is derived from it. `button` is the
    // one that changed and `held` the state after the event, so a press passes left and left, a
    // move none and left, and a release left and none.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, at, viewer->ogreWidget->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(viewer->ogreWidget, &event);
    }
    Ogre::SceneNode* cameraNode() { return viewer->cameraDialog->standardCamera->getParentSceneNode(); }
};

// Compares by straight-line distance, not per axis, and does not stop the test on a mismatch.
void expectWithin(const Ogre::Vector3& actual, const Ogre::Vector3& expected, float tolerance)
{
    EXPECT_LT(actual.distance(expected), tolerance) << "got (" << actual.x << ", " << actual.y << ", " << actual.z
                                                    << ") expected (" << expected.x << ", " << expected.y << ", "
                                                    << expected.z << ")";
}

TEST_F(CameraControllerTest, TheDialogOrbitsItsStandardCameraAboutTheSceneRootFromItsStartPose)
{
    CameraDialog* cameras = viewer->cameraDialog;
    ASSERT_NE(cameras->cameraMan, nullptr);
    EXPECT_EQ(cameras->cameraMan->getCamera(), cameras->standardCamera);
    EXPECT_EQ(cameras->cameraMan->getStyle(), OgreBites::QCameraMan::CS_ORBIT);
    EXPECT_EQ(cameras->cameraMan->getTarget(), viewer->sceneManager->getRootSceneNode());
    EXPECT_EQ(cameras->currentCamera, cameras->standardCamera);
    expectWithin(cameraNode()->_getDerivedPosition(), Ogre::Vector3(850, -2110, 2180), 1e-3f);

    // a left drag over empty space: 40 px to the right yaws the camera by -10 degrees
    // about the target, at the same distance
    const Ogre::Vector3 target = viewer->sceneManager->getRootSceneNode()->_getDerivedPosition();
    // Taken by value before the drag, as the node itself is about to move. With the target at the
    // origin, the start pose (850, -2110, 2180) gives an orbit radius of about 3150.7.
    const Ogre::Vector3 before = cameraNode()->_getDerivedPosition();
    const float distance = before.distance(target);
    const Ogre::Quaternion turn = cameraNode()->_getDerivedOrientation();
    const QPoint start(200, 150);
    mouse(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    // The drag is measured from this move, so the pose must still be unchanged after it.
    mouse(QEvent::MouseMove, start, Qt::NoButton, Qt::LeftButton);  // records only
    expectWithin(cameraNode()->_getDerivedPosition(), before, 1e-3f);
    mouse(QEvent::MouseMove, start + QPoint(40, 0), Qt::NoButton, Qt::LeftButton);
    // 40 px at a quarter degree per pixel makes 10 degrees. The turn is about the world's Z axis,
    // so it is multiplied on the left of the old orientation.
    const Ogre::Quaternion yaw(Ogre::Degree(-10.0f), Ogre::Vector3::UNIT_Z);
    // An Ogre camera looks along its local -Z, so an orbiting camera sits at the target plus its
    // orientation applied to (0, 0, distance). The drag shifts the camera by roughly 396 units,
    // which leaves the 0.05 tolerance for float rounding only.
    expectWithin(cameraNode()->_getDerivedPosition(), target + yaw * (turn * Ogre::Vector3(0, 0, distance)), 0.05f);
    EXPECT_TRUE(cameraNode()->_getDerivedOrientation().equals(yaw * turn, Ogre::Degree(0.01f)));
    mouse(QEvent::MouseButtonRelease, start + QPoint(40, 0), Qt::LeftButton, Qt::NoButton);
}

// Handles the four cameras of the dialog by index and compares their poses in world space. Tests
// typically snapshot poses, disturb them, run a dialog action and compare again.
class CameraRigTest : public CubeWindowTest {
protected:
    CameraRigTest() : CubeWindowTest("camera-rig") {}

    // One instance of the 10 mm cube; its node.
    Ogre::SceneNode* importCube()
    {
        const std::vector<Ogre::SceneNode*> nodes = importOntoPlate(viewer, {QString::fromStdString(cube)});
        // Null unless the import made exactly one node; callers must assert on it before using it.
        return nodes.size() == 1 ? nodes[0] : nullptr;
    }
    CameraDialog* rig() { return viewer->cameraDialog; }
    // The order standard, front, top, side is relied on by the tests, which match index i with the
    // i-th saved camera. `i` must lie in 0 to 3.
    Ogre::Camera* cameras(int i)
    {
        Ogre::Camera* all[] = {rig()->standardCamera, rig()->frontCamera, rig()->topCamera, rig()->sideCamera};
        return all[i];
    }
    // Moves and turns all four poses away from where they are.
    void disturb()
    {
        for (int i = 0; i < 4; ++i) {
            Ogre::SceneNode* node = cameras(i)->getParentSceneNode();
            // Relative to the current pose, so repeated calls add up. The shift is about 14 units
            // long and the roll 20 degrees, both far beyond the tolerances in expectPose, so an
            // action that restores nothing cannot pass.
            node->translate(Ogre::Vector3(11, -7, 5));
            node->roll(Ogre::Degree(20));
        }
    }
    // Holds copies, so a snapshot stays as it was when the node moves later.
    struct Pose {
        Ogre::Vector3 position;
        Ogre::Quaternion orientation;
    };
    Pose pose(int i)
    {
        Ogre::SceneNode* node = cameras(i)->getParentSceneNode();
        return {node->_getDerivedPosition(), node->_getDerivedOrientation()};
    }
    void expectPose(int i, const Pose& expected)
    {
        SCOPED_TRACE(cameras(i)->getName());
        expectNear(pose(i).position, expected.position, 1e-3f);
        // A quaternion and its negative are the same rotation and count as equal here.
        EXPECT_TRUE(pose(i).orientation.equals(expected.orientation, Ogre::Degree(0.01f)));
    }
};

TEST_F(CameraRigTest, StartsOnItsPoseWithTheLightOnItAndTheStoredPosesOfTheBed)
{
    expectStartRig(rig(), "QOgreWidget_Cam", 200.0, 200.0);
}

TEST_F(CameraRigTest, ProjectCamerasAreStoredAndRestoredByName)
{
    DAOProject::Cameras saved;
    rig()->getCameras(saved);
    ASSERT_EQ(saved.size(), 4);
    const char* names[] = {"QOgreWidget_Cam", "Front_Cam", "Top_Cam", "Side_Cam"};
    Pose start[4];
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(saved[i].Name, names[i]);
        start[i] = pose(i);
        // The stored look-at is a point 2000 units ahead along the view direction, not the orbit
        // target. The tolerance below is wider than for positions because the direction's rounding
        // error is scaled by 2000.
        const Ogre::Vector3 ahead = start[i].position + 2000.0f * cameras(i)->getDerivedDirection();
        expectNear(Ogre::Vector3(float(saved[i].lookAtX), float(saved[i].lookAtY), float(saved[i].lookAtZ)), ahead,
                   1e-2f);
    }

    disturb();
    rig()->setCameras(saved);
    for (int i = 0; i < 4; ++i)
        expectPose(i, start[i]);

    // a list of one name changes that pose alone; names match exactly; the last one wins
    DAOProject::Camera front = saved[1];
    DAOProject::Camera moved = front;
    // Only the position differs from the stored front camera, so the two entries can be told apart
    // by 500 units in x.
    moved.positionX += 500.0;
    DAOProject::Camera wrongCase = moved;
    wrongCase.Name = "front_cam";
    disturb();
    Pose disturbed[4];
    for (int i = 0; i < 4; ++i)
        disturbed[i] = pose(i);
    // Differs from a real name only in case, so no pose may change.
    rig()->setCameras({wrongCase});
    for (int i = 0; i < 4; ++i)
        expectPose(i, disturbed[i]);
    // Both entries name the front camera. Had the first one won, the pose would be 500 units off
    // in x; the other three must stay disturbed.
    rig()->setCameras({moved, front});
    expectPose(1, start[1]);
    for (int i : {0, 2, 3})
        expectPose(i, disturbed[i]);

    // through the project store
    storetest::TestDatabase store("camera-rig-store");
    ASSERT_TRUE(store.ok);
    // 3 is the project key and has to match in the load below; 0 means success for both calls.
    ASSERT_EQ(DAOProject::SaveProject_Cameras(store.db(), saved, 3), 0);
    DAOProject::Cameras loaded;
    ASSERT_EQ(DAOProject::LoadProject_Cameras(store.db(), 3, &loaded), 0);
    ASSERT_EQ(loaded.size(), 4);
    // Moves the poses away again, so the check below can only pass through the loaded list.
    disturb();
    rig()->setCameras(loaded);
    for (int i = 0; i < 4; ++i)
        expectPose(i, start[i]);
}

TEST_F(CameraRigTest, StoredPosesSwitchModeAndRelevelling)
{
    // the front pose shown after a reset, in the style chosen before
    rig()->onCameraQuintrel3d();
    // The reset has to take this shift back: the check below expects x = 10, not 310.
    rig()->frontCamera->getParentSceneNode()->translate(Ogre::Vector3(300, 0, 0));
    rig()->resetFrontCamera();
    rig()->onCameraFront();
    EXPECT_EQ(rig()->cameraMan->getStyle(), OgreBites::QCameraMan::CS_ROTATE_IN_PLACE);
    // Showing the front view puts its pose on the standard camera; the current camera does not
    // change.
    EXPECT_EQ(rig()->currentCamera, rig()->standardCamera);
    expectNear(poseOf(rig()->standardCamera), Ogre::Vector3(10, -3000, 500), 1e-3f);
    // A turn of 89 degrees about X: 0.713254 is the cosine of 44.5 degrees. The camera thus looks
    // along +Y, one degree below the horizontal.
    EXPECT_TRUE(rig()->cameraNode->_getDerivedOrientation().equals(Ogre::Quaternion(0.713254f, 0.700914f, 0, 0),
                                                                   Ogre::Degree(0.01f)));

    // "Switch Mode" twice: the target 2 units before the camera, then at the origin
    ASSERT_EQ(rig()->switchMode, 1);
    rig()->onCameraSwitchMode();
    EXPECT_EQ(rig()->switchMode, 0);
    expectNear(rig()->targetNode->getPosition(),
               poseOf(rig()->currentCamera) + 2.0f * rig()->currentCamera->getDerivedDirection(), 1e-3f);
    rig()->onCameraSwitchMode();
    EXPECT_EQ(rig()->switchMode, 1);
    expectNear(rig()->targetNode->getPosition(), Ogre::Vector3::ZERO, 1e-3f);
    EXPECT_EQ(rig()->cameraMan->getStyle(), OgreBites::QCameraMan::CS_ORBIT);
    // ... or at the selected cube
    Ogre::SceneNode* node = importCube();
    ASSERT_NE(node, nullptr);
    node->setPosition(300, 200, 0);
    viewer->selectedNode = node;
    rig()->onCameraSwitchMode();
    // The first call leaves mode 1 and the second returns to it, which is when the target is
    // placed at the selected node.
    rig()->onCameraSwitchMode();
    expectNear(rig()->targetNode->getPosition(), Ogre::Vector3(300, 200, 0), 1e-3f);

    // a roll is undone by the next helper call
    rig()->onRollUp();
    // Z is up, so a level camera has a right vector with no z part; a roll shows as a non-zero
    // one.
    EXPECT_GT(std::abs(rig()->currentCamera->getDerivedRight().z), 0.01f);
    rig()->onCameraHelper(rig()->currentCamera);
    EXPECT_NEAR(rig()->currentCamera->getDerivedRight().z, 0.0f, 1e-5f);
}

TEST_F(CameraRigTest, VertexNormalsOfADeletedInstanceGoWithIt)
{
    Ogre::SceneNode* node = importCube();
    ASSERT_NE(node, nullptr);
    rig()->onShowVertexNormals();
    ASSERT_EQ(rig()->vertexNormals.size(), 1u);
    Ogre::ManualObject* lines = rig()->vertexNormals.at(node);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->getParentSceneNode(), node);
    EXPECT_EQ(lines->getQueryFlags(), 16u);
    EXPECT_NE(lines->getName().find("_QUINTREL3D_VNormals"), std::string::npos);
    // Eight shared corners with two line ends each make 16; one line per triangle corner would
    // give 72.
    EXPECT_EQ(lines->getSection(0)->getRenderOperation()->vertexData->vertexCount, 16u);
    EXPECT_EQ(lines->getSection(0)->getRenderOperation()->operationType, Ogre::RenderOperation::OT_LINE_LIST);
    // every line runs 100 units along its unit normal from its vertex
    const IndexModel index(viewer->meshList.entries.at(0).mesh);
    Ogre::AxisAlignedBox box;
    for (size_t i = 0; i < index.vertices.size(); ++i) {
        // The index model counts in hundredths of a scene unit: a coordinate of 1000 becomes 10.
        const Ogre::Vector3 p(float(index.vertices[i].x / 100.0), float(index.vertices[i].y / 100.0),
                              float(index.vertices[i].z / 100.0));
        const Ogre::Vector3 n(index.vertexNormals[i][0], index.vertexNormals[i][1], index.vertexNormals[i][2]);
        EXPECT_NEAR(n.length(), 1.0f, 1e-5f);
        // Both ends of each line go into the box, so its extents depend on the vertices as well as
        // on the direction and length of the normals.
        box.merge(p);
        box.merge(p + 100.0f * n);
    }
    expectNear(lines->getBoundingBox().getMinimum(), box.getMinimum(), 1e-2f);
    expectNear(lines->getBoundingBox().getMaximum(), box.getMaximum(), 1e-2f);

    // Copied now, because the lines object is gone after the deletion and its name is needed to
    // look it up.
    const std::string name = lines->getName();
    viewer->onDeleteHelper(node);
    EXPECT_TRUE(rig()->vertexNormals.empty());
    EXPECT_FALSE(viewer->sceneManager->hasManualObject(name));
    rig()->onShowVertexNormals();  // freed memory would be touched here (the sanitizer build reports it)
    // Each call toggles between shown and hidden, so two calls run both branches.
    rig()->onShowVertexNormals();
    EXPECT_TRUE(rig()->vertexNormals.empty());
}

// A mesh imported after the vertex normals were first shown gets its own lines as well.
TEST_F(CameraRigTest, VertexNormalsOfALaterInstanceAreShownToo)
{
    Ogre::SceneNode* first = importCube();
    ASSERT_NE(first, nullptr);
    rig()->onShowVertexNormals();
    // Kept to prove by address that the later call reuses this object.
    Ogre::ManualObject* firstLines = rig()->vertexNormals.at(first);
    rig()->onShowVertexNormals();  // hidden
    Ogre::SceneNode* second = importCube();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    rig()->onShowVertexNormals();
    ASSERT_EQ(rig()->vertexNormals.size(), 2u);
    EXPECT_EQ(rig()->vertexNormals.at(first), firstLines);  // kept, not built again
    Ogre::ManualObject* secondLines = rig()->vertexNormals.at(second);
    ASSERT_NE(secondLines, nullptr);
    EXPECT_EQ(secondLines->getParentSceneNode(), second);
    EXPECT_EQ(firstLines->getParentSceneNode(), first);
    EXPECT_EQ(secondLines->getSection(0)->getRenderOperation()->vertexData->vertexCount, 16u);
}

TEST_F(CameraRigTest, TheTopCameraLooksAtTheFloor)
{
    rig()->onCameraTop();
    const QImage image = grabViewer(viewer, "camera-rig-top-plate");
    ASSERT_FALSE(image.isNull());
    const QRgb centre = image.pixel(image.width() / 2, image.height() / 2);
    EXPECT_GT(qGray(centre), 0) << "black at the centre: the floor is not in sight";
}


// The top face of a lit cube keeps its colour when the view looks straight down on it: what
// the screen shows from the top camera against the standard camera's view of the same face.
TEST_F(CameraRigTest, TheTopCameraShowsATopFaceInTheColourOfTheStandardView)
{
    Ogre::SceneNode* node = importCube();
    ASSERT_NE(node, nullptr);
    viewer->selectedNode = nullptr;  // unselected: the mesh's own material
    const auto topFaceColour = [&](const std::string& png) {
        // Brings the world box up to date before it is read, as the node may have changed since
        // the last frame.
        node->_updateBounds();
        const Ogre::AxisAlignedBox box = node->_getWorldAABB();
        const Ogre::Vector3 top(box.getCenter().x, box.getCenter().y, box.getMaximum().z);
        const QImage image = grabViewer(viewer, png);
        // Half a unit below the face centre. Seen at a slant, this pixel still falls on the top
        // face, about half a unit nearer the camera than the centre.
        const QPoint at = projectToImage(viewer, top.x, top.y, top.z - 0.5f);
        EXPECT_TRUE(image.rect().contains(at)) << png;
        // The expectation above does not end the lambda, so a point outside the image must not be
        // read. The 0 returned instead fails the green check for the standard view.
        return image.rect().contains(at) ? image.pixel(at) : QRgb(0);
    };
    const QRgb standard = topFaceColour("camera-rig-top-face-standard");
    // Without this guard, two equal background pixels could pass the comparison at the end.
    ASSERT_GT(qGreen(standard), 100) << std::hex << standard << ": the cube's green face is not at the point";

    window.ui->actionCamera->trigger();
    // The button is clicked as a user would, so the dialog must be on screen first; the wait gives
    // up after 3000 ms.
    ASSERT_TRUE(processEventsUntil([&] { return rig()->isVisible(); }, 3000));
    auto* topButton = rig()->findChild<QPushButton*>("pushButtonTopCamera");
    ASSERT_NE(topButton, nullptr);
    QTest::mouseClick(topButton, Qt::LeftButton);
    const QRgb fromAbove = topFaceColour("camera-rig-top-face-top");
    // the face is seen head-on from above, so it is no darker; washed out it turns pale
    using Channel = int (*)(QRgb);
    // Channels are compared one by one, so a shift in hue cannot hide behind equal brightness. A
    // green of 150 in the standard view allows 126 to 174 from above.
    for (Channel channel : {Channel(qRed), Channel(qGreen), Channel(qBlue)})
        EXPECT_NEAR(channel(fromAbove), channel(standard), 24)
            << std::hex << fromAbove << " from above, " << standard << " from the standard camera";
}

}  // namespace
