// The plate viewer's camera controller as its camera dialog sets it up and the view's mouse
// drives it.
#include <gtest/gtest.h>

#include <Ogre.h>

#include <QApplication>
#include <QMouseEvent>

#include "support/ProjectWindowTest.h"
#include "viewer/QOgreWidget.h"
#include "viewer/tools/CameraDialog.h"
#include "viewer/tools/QCameraMan.h"

namespace {

class CameraControllerTest : public ProjectWindowTest {
protected:
    CameraControllerTest() : ProjectWindowTest("camera-controller") {}

    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, at, viewer->ogreWidget->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(viewer->ogreWidget, &event);
    }
    Ogre::SceneNode* cameraNode() { return viewer->cameraDialog->mainCamera->getParentSceneNode(); }
};

void expectWithin(const Ogre::Vector3& actual, const Ogre::Vector3& expected, float tolerance)
{
    EXPECT_LT(actual.distance(expected), tolerance) << "got (" << actual.x << ", " << actual.y << ", " << actual.z
                                                    << ") expected (" << expected.x << ", " << expected.y << ", "
                                                    << expected.z << ")";
}

TEST_F(CameraControllerTest, TheDialogOrbitsItsMainCameraAboutItsTargetFromTheUsualView)
{
    CameraDialog* cameras = viewer->cameraDialog;
    ASSERT_NE(cameras->cameraMan, nullptr);
    EXPECT_EQ(cameras->cameraMan->getCamera(), cameras->mainCamera);
    EXPECT_EQ(cameras->cameraMan->getStyle(), OgreBites::QCameraMan::CS_ORBIT);
    EXPECT_EQ(cameras->cameraMan->getTarget(), cameras->targetNode);
    EXPECT_EQ(cameras->currentCamera, cameras->mainCamera);
    // placed as before the controller came: in front of the bed, above it, looking at its centre
    expectWithin(cameraNode()->_getDerivedPosition(), Ogre::Vector3(0, -2600, 2000), 1e-3f);
    expectWithin(cameras->mainCamera->getDerivedDirection(), Ogre::Vector3(0, 2600, -2000).normalisedCopy(), 1e-5f);

    // a left drag over empty space: 40 px to the right yaws the camera by -10 degrees
    // about the target, at the same distance
    const Ogre::Vector3 target = cameras->targetNode->_getDerivedPosition();
    const Ogre::Vector3 before = cameraNode()->_getDerivedPosition();
    const Ogre::Quaternion turn = cameraNode()->_getDerivedOrientation();
    const QPoint start(200, 150);
    mouse(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, start, Qt::NoButton, Qt::LeftButton);  // records only
    expectWithin(cameraNode()->_getDerivedPosition(), before, 1e-3f);
    mouse(QEvent::MouseMove, start + QPoint(40, 0), Qt::NoButton, Qt::LeftButton);
    const Ogre::Quaternion yaw(Ogre::Degree(-10.0f), Ogre::Vector3::UNIT_Z);
    expectWithin(cameraNode()->_getDerivedPosition(), target + yaw * (before - target), 0.05f);
    EXPECT_TRUE(cameraNode()->_getDerivedOrientation().equals(yaw * turn, Ogre::Degree(0.01f)));
    mouse(QEvent::MouseButtonRelease, start + QPoint(40, 0), Qt::LeftButton, Qt::NoButton);
}

}  // namespace
