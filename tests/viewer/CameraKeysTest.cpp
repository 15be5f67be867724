// The camera window's shortcuts and the preview's camera keys, on a shown main window with
// a quick preview of a 10 mm cube; pictures of the window's tabs and of a wireframe view.
#include <gtest/gtest.h>

#include <Ogre.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "tests/app/SlicedWindow.h"
#include "toolpath/OgrePathViewer.h"
#include "viewer/CameraRigChecks.h"
#include "viewer/QOgreWidget.h"
#include "viewer/tools/CameraDialog.h"
#include "ui_cameraDialog.h"

namespace {

// Drives the camera by key presses and reads the pose of its scene node to see what each key did.
// Keys sent to the preview's 3D view are compared with a pose computed from the start pose, while
// keys sent to the camera window go through its button shortcuts and need events processed before
// the camera moves. Both of these tests first open a quick preview and take its camera dialog; the
// picture test uses the plate viewer's dialog instead.
class CameraKeysTest : public SlicedWindowTest {
protected:
    // Relies on the preview slot to leave the new preview as the current tab. If another kind of
    // widget is current, the cast gives null, so callers assert the result before they use it.
    OgrePathViewer* openQuickPreview()
    {
        window.tabs->setCurrentWidget(viewer);
        viewer->quickSliceDialog->quickSlicer = sliceCube(true);
        window.SlicerQuickSlicePrintPreview();
        return qobject_cast<OgrePathViewer*>(window.tabs->currentWidget());
    }
    static Ogre::SceneNode* nodeOf(CameraDialog* rig) { return rig->currentCamera->getParentSceneNode(); }
};

// What one key does to the camera, in degrees or display units.
struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    // Roll and Pitch turn about the camera's own axes and WorldTurn about fixed ones, which
    // decides the side of the quaternion product below; None expects the start pose unchanged.
    enum Effect { Roll, Pitch, WorldTurn, Move, None } effect;
    Ogre::Vector3 axis;  // a turn's axis; a move in the camera's axes (+x right, +y up, +z back)
    float amount;        // a turn's angle before the rotate step, or 1 for a move
};

TEST_F(CameraKeysTest, ThePreviewsCameraKeysTurnWithoutControlAndMoveOrZoomWithIt)
{
    OgrePathViewer* preview = openQuickPreview();
    ASSERT_NE(preview, nullptr);
    CameraDialog* rig = preview->cameraDialog;
    // A rotate step other than 1 shows that the preset is applied: 10 degrees times 0.5 gives a 5
    // degree turn, and a key that ignored the preset would turn by 10.
    preview->presets.RotateIncrement = 0.5;
    preview->presets.TranslateIncrement = 1.0;
    preview->presets.ZoomIncrement = 1.0;
    const Qt::KeyboardModifiers none = Qt::NoModifier, ctrl = Qt::ControlModifier;
    const Ogre::Vector3 X = Ogre::Vector3::UNIT_X, Y = Ogre::Vector3::UNIT_Y, Z = Ogre::Vector3::UNIT_Z;
    const KeyCase cases[] = {
        {"Insert", Qt::Key_Insert, none, KeyCase::Roll, Z, 10},
        {"Delete", Qt::Key_Delete, none, KeyCase::Roll, Z, -10},
        {"Home", Qt::Key_Home, none, KeyCase::Pitch, X, 10},
        {"End", Qt::Key_End, none, KeyCase::Pitch, X, -10},
        {"Left", Qt::Key_Left, none, KeyCase::WorldTurn, X, 10},
        {"Right", Qt::Key_Right, none, KeyCase::WorldTurn, X, -10},
        {"Up", Qt::Key_Up, none, KeyCase::WorldTurn, Y, 10},
        {"Down", Qt::Key_Down, none, KeyCase::WorldTurn, Y, -10},
        {"Page Up", Qt::Key_PageUp, none, KeyCase::WorldTurn, Z, 10},
        {"Page Down", Qt::Key_PageDown, none, KeyCase::WorldTurn, Z, -10},
        {"Ctrl+Left", Qt::Key_Left, ctrl, KeyCase::Move, {100, 0, 0}, 1},
        {"Ctrl+Right", Qt::Key_Right, ctrl, KeyCase::Move, {-100, 0, 0}, 1},
        {"Ctrl+Up", Qt::Key_Up, ctrl, KeyCase::Move, {0, 100, 0}, 1},
        {"Ctrl+Down", Qt::Key_Down, ctrl, KeyCase::Move, {0, -100, 0}, 1},
        {"Ctrl+Shift+Down: Control among others", Qt::Key_Down, ctrl | Qt::ShiftModifier, KeyCase::Move,
         {0, -100, 0}, 1},
        {"Ctrl++", Qt::Key_Plus, ctrl, KeyCase::Move, {0, 0, -100}, 1},
        {"Ctrl+-", Qt::Key_Minus, ctrl, KeyCase::Move, {0, 0, 100}, 1},
        {"Ctrl+Page Up", Qt::Key_PageUp, ctrl, KeyCase::None, {}, 0},
        {"Ctrl+Insert", Qt::Key_Insert, ctrl, KeyCase::None, {}, 0},
        {"+ without Control", Qt::Key_Plus, none, KeyCase::None, {}, 0},
        {"A", Qt::Key_A, none, KeyCase::None, {}, 0},
        {"1", Qt::Key_1, none, KeyCase::None, {}, 0},
    };
    Ogre::SceneNode* node = nodeOf(rig);
    const Ogre::Vector3 startAt = node->_getDerivedPosition();
    const Ogre::Quaternion startFacing = node->_getDerivedOrientation();
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Going back to the start pose keeps the cases independent, so a wrong key fails its own
        // case and does not shift the ones after it.
        node->_setDerivedPosition(startAt);
        node->_setDerivedOrientation(startFacing);
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        QApplication::sendEvent(preview->ogreWidget, &press);
        Ogre::Vector3 at = startAt;
        Ogre::Quaternion facing = startFacing;
        const Ogre::Quaternion by(Ogre::Degree(c.amount * 0.5f), c.axis);
        switch (c.effect) {
        case KeyCase::Roll:
        // Multiplying on the right turns about the camera's own axis, multiplying on the left
        // about the world's. For a camera that is already turned the two products differ in
        // general.
        case KeyCase::Pitch: facing = startFacing * by; break;
        case KeyCase::WorldTurn: facing = by * startFacing; break;
        // The start orientation carries the offset from the camera's axes into world space: the
        // (100, 0, 0) of Ctrl+Left becomes 100 units along wherever the camera's right points.
        case KeyCase::Move: at = startAt + startFacing * c.axis; break;
        case KeyCase::None: break;
        }
        // Both parts of the pose are checked for each key, so a turn must not shift the camera and
        // a move must not turn it.
        expectNear(node->_getDerivedPosition(), at, 1e-2f);
        EXPECT_TRUE(node->_getDerivedOrientation().equals(facing, Ogre::Degree(0.01f)));
    }
}

class CameraShortcutsTest : public CameraKeysTest {};

TEST_F(CameraShortcutsTest, WorkWhileTheWindowIsActiveAndNotFromThePreviewsView)
{
    OgrePathViewer* preview = openQuickPreview();
    ASSERT_NE(preview, nullptr);
    CameraDialog* rig = preview->cameraDialog;
    Ogre::SceneNode* node = nodeOf(rig);
    const Ogre::Vector3 top = poseOf(rig->topCamera);
    ASSERT_GT(node->_getDerivedPosition().distance(top), 100.0f);

    ASSERT_TRUE(showActive(rig));
    // the keys of the shown tab: a button on a hidden tab is hidden, and so is its shortcut
    rig->ui->tabWidget->setCurrentWidget(rig->ui->tab_3);
    QTest::keyClick(rig, Qt::Key_2);  // the front pose...
    EXPECT_TRUE(processEventsUntil([&] { return node->_getDerivedPosition().distance(poseOf(rig->frontCamera)) < 1e-2f; }, 2000));
    rig->ui->tabWidget->setCurrentWidget(rig->ui->tab);
    QTest::keyClick(rig, Qt::Key_1);  // ... stays while "Cameras" is not shown
    // The wait is longer than the click animation, so a press that did get through would have
    // moved the camera by now.
    processEventsFor(300);
    expectNear(node->_getDerivedPosition(), poseOf(rig->frontCamera), 1e-2f);
    rig->ui->tabWidget->setCurrentWidget(rig->ui->tab_3);
    // a shortcut clicks its button with an animation: the release comes about 100 ms later
    QTest::keyClick(rig, Qt::Key_1);
    EXPECT_TRUE(processEventsUntil([&] { return node->_getDerivedPosition().distance(top) < 1e-2f; }, 2000));
    // Space toggles the mode, so it has to be 1 here for the later wait on 0 to prove anything.
    ASSERT_EQ(rig->switchMode, 1);
    rig->ui->tabWidget->setCurrentWidget(rig->ui->tab_7);
    QTest::keyClick(rig, Qt::Key_Space);
    EXPECT_TRUE(processEventsUntil([&] { return rig->switchMode == 0; }, 2000));

    // the same keys in the preview's 3D view: the view's own keys do nothing with them
    rig->onCameraStandard();
    // Backing off 500 units along the camera's own axis takes it away from the top pose, so a key
    // 1 that still reached its button would show as a jump.
    node->translate(Ogre::Vector3(0, 0, 500), Ogre::Node::TS_LOCAL);
    const Ogre::Vector3 at = node->_getDerivedPosition();
    ASSERT_TRUE(showActive(&window));
    preview->ogreWidget->setFocus();
    ASSERT_TRUE(processEventsUntil([&] { return preview->ogreWidget->hasFocus(); }, 2000));
    QTest::keyClick(preview->ogreWidget, Qt::Key_1);
    QTest::keyClick(preview->ogreWidget, Qt::Key_Space);
    processEventsFor(400);
    expectNear(node->_getDerivedPosition(), at, 1e-3f);
    EXPECT_EQ(rig->switchMode, 0);
}

TEST_F(CameraKeysTest, PicturesOfTheWindowsTabsAndOfAWireframeView)
{
    CameraDialog* rig = viewer->cameraDialog;
    rig->show();
    const char* names[] = {"main", "display", "cameras", "mode"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        rig->ui->tabWidget->setCurrentIndex(i);
        const QImage image = saveWindowPng(rig, std::string("camera-dialog-") + names[i]);
        EXPECT_FALSE(isUniform(image));
        EXPECT_EQ(image.size(), rig->size());
    }
    rig->hide();

    importCube();
    ASSERT_EQ(instanceCount(), 1u);
    const QImage solid = grabViewer(viewer, "camera-view-solid");
    // click() runs the slot before it returns, unlike a shortcut's animated click, so the polygon
    // mode can be read on the next line.
    rig->findChild<QPushButton*>("pushButtonWireframeMode")->click();
    EXPECT_EQ(rig->currentCamera->getPolygonMode(), Ogre::PM_WIREFRAME);
    const QImage wireframe = grabViewer(viewer, "camera-view-wireframe");
    EXPECT_FALSE(isUniform(wireframe));
    EXPECT_NE(wireframe, solid);
}

}  // namespace
