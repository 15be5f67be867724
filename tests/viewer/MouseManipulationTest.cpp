// Left-button drags on the plate: the selection follows the bed under the cursor, turns on
// the rotation rings, scales on the scaling handles and takes gizmo steps, one undo step per
// move event.
#include <functional>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <Ogre.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QUndoStack>

#include "support/ProjectWindowTest.h"
#include "ui_viewerMainWindow.h"
#include "viewer/OgreViewer.h"
#include "viewer/QOgreWidget.h"
#include "viewer/tools/CameraDialog.h"
#include "viewer/tools/Gizmo.h"
#include "viewer/tools/RotationGizmo.h"
#include "viewer/tools/ScalingGizmo.h"

namespace {

// A shown plate with two 20 mm cubes side by side, seen from straight above.
class MouseManipulationTest : public ProjectWindowTest {
protected:
    MouseManipulationTest() : ProjectWindowTest("mousedrags") {}

    void SetUp() override
    {
        // The wrapper passes a fatal failure of the base SetUp on to this one, so the import does
        // not run on a half-made window.
        ASSERT_NO_FATAL_FAILURE(ProjectWindowTest::SetUp());
        processEventsFor(100);
        writeCubeStl(env.work + "/cube.stl", 20.0f);
        const QString cube = QString::fromStdString(env.work + "/cube.stl");
        const std::vector<Ogre::SceneNode*> nodes = importOntoPlate(viewer, {cube, cube});
        ASSERT_EQ(nodes.size(), 2u);
        a = nodes[0];
        b = nodes[1];
        // Comes last because the view is worked out from the positions of the imported nodes.
        lookFromAbove();
    }

    // Aims the camera at the bed between the two cubes. The eye stands 100 units back along Y and
    // 2500 up, about 2.3 degrees off the vertical, so the view direction is not parallel to the Z
    // axis.
    void lookFromAbove()
    {
        const Ogre::Vector3 middle = (a->getPosition() + b->getPosition()) * 0.5f;
        cameraNode()->setPosition(middle.x, middle.y - 100.0f, 2500.0f);
        cameraNode()->lookAt(Ogre::Vector3(middle.x, middle.y, 0.0f), Ogre::Node::TS_WORLD);
        // The camera dialog's target is moved to the same bed point, so the target and the actual
        // view agree when a drag turns the camera.
        viewer->cameraDialog->targetNode->setPosition(middle.x, middle.y, 0.0f);
        processEventsFor(50);
    }

    // Fetched from the dialog on each call, so the helpers work on whichever camera is current.
    // That camera must be attached to a node.
    Ogre::SceneNode* cameraNode() { return viewer->cameraDialog->currentCamera->getParentSceneNode(); }

    QPoint pixelOf(const Ogre::Vector3& p) { return projectToImage(viewer, p.x, p.y, p.z); }
    QPoint topOf(Ogre::SceneNode* node)
    {
        // Brings the node's world transform up to date first; after a move the bounding box could
        // otherwise still be the old one.
        node->_update(true, false);
        const Ogre::AxisAlignedBox box = node->_getWorldAABB();
        return pixelOf(Ogre::Vector3(box.getCenter().x, box.getCenter().y, box.getMaximum().z));
    }
    // A point 600 units along +Y from the first cube, well past its half width of 100 units. The
    // pixel is computed afresh on each call, so it changes once the camera has turned.
    QPoint emptySpace() { return pixelOf(a->getPosition() + Ogre::Vector3(0, 600, 0)); }

    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // sendEvent runs the handler before it returns, so the tests can check the result straight
        // after a call without processing events.
        QMouseEvent event(type, at, viewer->ogreWidget->mapToGlobal(at), button, held, modifiers);
        QApplication::sendEvent(viewer->ogreWidget, &event);
    }
    // The cursor comes to `at` without a button, then the left button goes down there.
    void press(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // This move without a button also sets the previous cursor position, so the first step of
        // the drag is measured from here and not from wherever the cursor was before.
        mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
    }
    void dragTo(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Qt reports NoButton as the cause of a move and lists the held button separately; that
        // held left button is what makes the move a drag.
        mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, modifiers);
    }
    // On a release the button is named as the cause but no longer counts as held.
    void release(QPoint at) { mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
    void doubleClick(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, modifiers);
    }
    // A plain double click selects the first cube and one with Ctrl adds the second, so a leads
    // and b is the further node. Needs a view in which both tops are visible.
    void selectBoth()
    {
        doubleClick(topOf(a));
        doubleClick(topOf(b), Qt::ControlModifier);
        ASSERT_EQ(viewer->selectedNode, a);
        ASSERT_EQ(viewer->selectionList, std::list<Ogre::SceneNode*>{b});
    }
    // The point of the bed plane under a pixel, as the viewer's camera casts it.
    Ogre::Vector3 bedPointUnder(QPoint at)
    {
        // The ray is asked for in fractions of the view from 0 to 1, so the pixel is divided by
        // the widget's size.
        const QRect g = viewer->ogreWidget->geometry();
        const Ogre::Ray ray = viewer->cameraDialog->currentCamera->getCameraToViewportRay(
            float(at.x()) / float(g.width()), float(at.y()) / float(g.height()));
        // The result pairs a hit flag with the distance along the ray; the distance is of use only
        // when the flag is set.
        const auto hit = ray.intersects(Ogre::Plane(Ogre::Vector3::UNIT_Z, 0.0f));
        EXPECT_TRUE(hit.first);
        return ray.getPoint(hit.second);
    }
    // Arms a drag the way a left press on `handle` does (mode 4 or 8).
    void armOn(Ogre::Entity* handle)
    {
        // Goes by the current mode, so the tool has to be chosen first: mode 4 arms the rotation
        // and any other mode the scaling. Setting the fields directly spares the test from finding
        // the handle's pixel.
        if (viewer->selectionMode == 4) {
            viewer->rotateHandlePicked = true;
            viewer->rotateHandleEntity = handle;
        } else {
            viewer->scaleHandlePicked = true;
            viewer->scaleHandleEntity = handle;
        }
    }
    // The texts of the steps done since the stack's index was `from`.
    std::vector<QString> undoTexts(int from)
    {
        std::vector<QString> texts;
        // index() is the number of commands in effect, so commands that were undone but are still
        // on the stack are left out.
        for (int i = from; i < viewer->undoStack->index(); ++i)
            texts.push_back(viewer->undoStack->text(i));
        return texts;
    }

    // Borrowed from the scene; a is the node the tests select first.
    Ogre::SceneNode* a = nullptr;
    Ogre::SceneNode* b = nullptr;
};

// Compares component by component after giving the actual value the sign of the expected one. The
// label appears in the trace of a failure, to tell several checks in one test apart.
void expectSameOrientation(const Ogre::Quaternion& actual, const Ogre::Quaternion& expected, const char* what = "")
{
    SCOPED_TRACE(what);
    // q and -q are the same turn
    const float sign = actual.Dot(expected) < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(actual.w * sign, expected.w, 1e-5);
    EXPECT_NEAR(actual.x * sign, expected.x, 1e-5);
    EXPECT_NEAR(actual.y * sign, expected.y, 1e-5);
    EXPECT_NEAR(actual.z * sign, expected.z, 1e-5);
}

}  // namespace

// --- translate ---------------------------------------------------------------------------

TEST_F(MouseManipulationTest, TranslateFollowsTheBedPointScaledByTheIncrement)
{
    viewer->presets.MouseTranslateIncrement = 0.5;
    doubleClick(topOf(a));
    viewer->onTranslateAction();
    ASSERT_EQ(viewer->selectionMode, 2);
    const Ogre::Vector3 start = a->getPosition(), other = b->getPosition();
    // Both pixels are fixed before the drag, since topOf would follow the cube as it moves.
    const QPoint from = topOf(a), to = from + QPoint(60, 25);
    const int commands = viewer->undoStack->index();
    viewer->modified = false;
    press(from);
    ASSERT_TRUE(viewer->translateDragOnSelection);
    // The stop on the way costs an undo step of its own but does not change the end position,
    // because the steps from bed point to bed point add up to the whole way.
    dragTo(from + QPoint(30, 10));
    dragTo(to);
    release(to);
    // Both pixels are cast after the drag, which is valid because an armed drag leaves the camera
    // where it was. With an increment of 0.5, a cursor path of 100 units on the bed moves the cube
    // by 50.
    const Ogre::Vector3 cursor = bedPointUnder(to) - bedPointUnder(from);
    EXPECT_NEAR(a->getPosition().x, start.x + 0.5f * cursor.x, 1e-2);
    EXPECT_NEAR(a->getPosition().y, start.y + 0.5f * cursor.y, 1e-2);
    // Compared exactly: the drag runs in the bed plane and must not touch the height.
    EXPECT_EQ(a->getPosition().z, start.z);
    EXPECT_EQ(b->getPosition(), other);
    // One entry for each of the two moves; the press and the release add none.
    EXPECT_EQ(undoTexts(commands), (std::vector<QString>{"Translate", "Translate"}));
    EXPECT_TRUE(viewer->modified);
}

TEST_F(MouseManipulationTest, TranslateMovesEverySelectedNodeWithOneCommandEachPerMove)
{
    selectBoth();
    viewer->onTranslateAction();
    const Ogre::Vector3 startA = a->getPosition(), startB = b->getPosition();
    const QPoint from = topOf(b);  // a further selected node arms the drag too
    const int commands = viewer->undoStack->index();
    press(from);
    ASSERT_TRUE(viewer->translateDragOnSelection);
    const int n = 4;
    // The offsets are counted from the start pixel, so each event moves the cursor by a further
    // (-12, 5).
    for (int i = 1; i <= n; ++i)
        dragTo(from + QPoint(-12 * i, 5 * i));
    release(from + QPoint(-12 * n, 5 * n));
    // Four moves with two nodes make 8 commands.
    EXPECT_EQ(undoTexts(commands), std::vector<QString>(2 * n, "Translate"));
    const Ogre::Vector3 moved = a->getPosition() - startA;
    // The cursor went 48 pixels to the left. Without this check the comparison of the two cubes
    // would also pass if neither had moved.
    EXPECT_LT(moved.x, -1.0f);
    const Ogre::Vector3 movedB = b->getPosition() - startB;
    EXPECT_NEAR(movedB.x, moved.x, 1e-2);
    EXPECT_NEAR(movedB.y, moved.y, 1e-2);
    EXPECT_EQ(moved.z, 0.0f);
    // every move is undone on its own
    viewer->onUndo();
    viewer->onUndo();
    // Two undos take back only the last move, one command for each cube, so the first cube is
    // still away from its start.
    EXPECT_NE(a->getPosition(), startA);
    // Undoes the remaining 2 x 4 - 2 = 6 commands.
    for (int i = 2; i < 2 * n; ++i)
        viewer->onUndo();
    // Compared exactly, so undoing has to bring back the old position without any rounding left
    // over.
    EXPECT_EQ(a->getPosition(), startA);
    EXPECT_EQ(b->getPosition(), startB);
}

TEST_F(MouseManipulationTest, TranslateWithTheCursorRayAboveTheBedMovesNothing)
{
    doubleClick(topOf(a));
    viewer->onTranslateAction();
    // level with the cubes' middle, looking along +Y: the cubes' upper halves lie above the
    // horizon, where no ray meets the bed
    const Ogre::Vector3 c = a->getPosition();
    // With the eye at the height of the cube's middle and a level view, the horizon runs through
    // that middle.
    cameraNode()->setPosition(c.x, c.y - 2000.0f, c.z);
    cameraNode()->lookAt(Ogre::Vector3(c.x, c.y, c.z), Ogre::Node::TS_WORLD);
    viewer->cameraDialog->targetNode->setPosition(c.x, c.y, c.z);
    processEventsFor(50);
    a->_update(true, false);
    // A point on the face towards the camera, 60 units above the middle. It hits the cube, yet the
    // ray through it climbs and cannot reach the bed at Z 0.
    const QPoint from = pixelOf(Ogre::Vector3(c.x, a->_getWorldAABB().getMinimum().y, c.z + 60.0f));
    const Ogre::Vector3 start = a->getPosition(), eye = cameraNode()->getPosition();
    const Ogre::Quaternion look = cameraNode()->getOrientation();
    const int commands = viewer->undoStack->index();
    press(from);
    // The drag has to be armed, or it would turn the camera and the test would prove nothing about
    // rays that miss the bed.
    ASSERT_TRUE(viewer->translateDragOnSelection);
    // Pixel rows count downwards, so -3 and -6 move the cursor further up and keep its ray above
    // the horizon.
    dragTo(from + QPoint(20, -3));
    dragTo(from + QPoint(40, -6));
    release(from + QPoint(40, -6));
    EXPECT_EQ(a->getPosition(), start);
    EXPECT_EQ(cameraNode()->getPosition(), eye);
    EXPECT_TRUE(cameraNode()->getOrientation().equals(look, Ogre::Degree(0.01)));
    // A move without a bed point must not leave an empty step on the undo stack either.
    EXPECT_EQ(viewer->undoStack->index(), commands);
}

TEST_F(MouseManipulationTest, DragsNotArmedOnTheSelectionTurnTheCamera)
{
    struct Row {
        const char* name;
        void (OgreViewer::*tool)();
        int mode;
    };
    const Row rows[] = {{"translate", &OgreViewer::onTranslateAction, 2},
                        {"rotate", &OgreViewer::onRotateAction, 4},
                        {"scale", &OgreViewer::onScaleAction, 8},
                        {"gizmo", &OgreViewer::onGizmoAction, 64}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row returns to the select tool first, so the double click is handled the same way
        // whichever tool the row before left active.
        viewer->onSelectAction();
        doubleClick(topOf(a));
        std::invoke(row.tool, viewer);
        ASSERT_EQ(viewer->selectionMode, row.mode);
        const Ogre::Vector3 start = a->getPosition();
        const Ogre::Quaternion turned = a->getOrientation(), look = cameraNode()->getOrientation();
        const int commands = viewer->undoStack->index();
        // A press beside the cubes must arm none of the four tools; all their flags are checked,
        // not just the one of the current mode.
        press(emptySpace());
        EXPECT_FALSE(viewer->translateDragOnSelection);
        EXPECT_FALSE(viewer->rotateHandlePicked);
        EXPECT_FALSE(viewer->scaleHandlePicked);
        EXPECT_EQ(viewer->gizmo->state, uint32_t(NoneSelection));
        dragTo(emptySpace() + QPoint(40, 0));
        dragTo(emptySpace() + QPoint(80, 10));
        release(emptySpace() + QPoint(80, 10));
        // At least half a degree of turn is asked for, so the drag demonstrably went to the camera
        // and not to nothing.
        EXPECT_FALSE(cameraNode()->getOrientation().equals(look, Ogre::Degree(0.5)));
        EXPECT_EQ(a->getPosition(), start);
        EXPECT_EQ(a->getOrientation(), turned);
        EXPECT_EQ(viewer->undoStack->index(), commands);
        // The drag has turned the camera, so the view is put back before the next row looks for
        // the cube.
        lookFromAbove();
    }
}

// --- rotate ------------------------------------------------------------------------------

TEST_F(MouseManipulationTest, RotateTurnsByTheRingAndTheMoveInTheChosenSpace)
{
    const Ogre::Quaternion tilted(Ogre::Degree(90), Ogre::Vector3::UNIT_X);  // own axes differ from the parent's
    struct Row {
        const char* name;
        bool onX;           // rotateXEntity, else rotateZEntity
        int left;           // pixels moved to the left
        Qt::KeyboardModifiers modifiers;
        float degrees;
        Ogre::Vector3 axis;
        bool parentSpace;
    };
    const Row rows[] = {
        {"Z ring: roll of 0.05 degrees per pixel", false, 10, Qt::NoModifier, 0.5f, Ogre::Vector3::UNIT_Z, false},
        {"X ring: yaw of 0.1 degrees per pixel", true, 10, Qt::NoModifier, 1.0f, Ogre::Vector3::UNIT_Y, false},
        {"to the right turns back", false, -4, Qt::NoModifier, -0.2f, Ogre::Vector3::UNIT_Z, false},
        {"Shift: the parent's space", false, 10, Qt::ShiftModifier, 0.5f, Ogre::Vector3::UNIT_Z, true},
        {"Alt: the parent's space", true, 10, Qt::AltModifier, 1.0f, Ogre::Vector3::UNIT_Y, true},
    };
    // Two nodes are selected so that the further one is seen to turn as well.
    selectBoth();
    viewer->onRotateAction();
    ASSERT_EQ(viewer->selectionMode, 4);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Only this tilted node can tell the two spaces apart: for the untilted one, turning in
        // its own or in the parent's space gives the same result.
        a->setOrientation(tilted);
        b->setOrientation(Ogre::Quaternion::IDENTITY);
        // The gizmo's node starts from the same tilt as the first cube, so a turn applied once for
        // each selected node would show as double the angle.
        viewer->gizmo->rotateNode->setOrientation(tilted);
        armOn(row.onX ? viewer->rotationGizmo->rotateXEntity : viewer->rotationGizmo->rotateZEntity);
        const int commands = viewer->undoStack->index();
        // The handle is armed directly, so this pixel need not lie on a ring; only the distance
        // moved from it counts.
        const QPoint at(500, 400);
        mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        // Left is subtracted, so a row with 10 goes to X 490 and the row with -4 goes to X 504.
        dragTo(at - QPoint(row.left, 0), row.modifiers);
        const Ogre::Quaternion turn(Ogre::Degree(row.degrees), row.axis);
        // Multiplying the turn from the left applies it about the parent's axes, from the right
        // about the node's own. For the first row the turn is 10 x 0.05 = 0.5 degrees about Z.
        auto turned = [&](const Ogre::Quaternion& q) { return row.parentSpace ? turn * q : q * turn; };
        expectSameOrientation(a->getOrientation(), turned(tilted), "selected");
        expectSameOrientation(b->getOrientation(), turned(Ogre::Quaternion::IDENTITY), "further");
        // the gizmos follow the first node once, not once per node
        expectSameOrientation(viewer->gizmo->rotateNode->getOrientation(), turned(tilted), "combined");
        expectSameOrientation(viewer->rotationGizmo->gizmoNode->getOrientation(), a->getOrientation(), "rotation");
        EXPECT_EQ(undoTexts(commands), (std::vector<QString>{"Rotate", "Rotate"}));
        EXPECT_EQ(viewer->gizmo->rotationSpace, row.parentSpace ? 4u : 0u);
        // One undo for each of the two nodes, which leaves the stack's index where the row began.
        viewer->onUndo();
        viewer->onUndo();
        expectSameOrientation(a->getOrientation(), tilted);
    }
}

// The space is set by drag moves alone: neither the release nor a move without a button resets it,
// although both come without a modifier.
TEST_F(MouseManipulationTest, RotationSpaceStaysParentUntilAMoveWithoutModifier)
{
    doubleClick(topOf(a));
    viewer->onRotateAction();
    armOn(viewer->rotationGizmo->rotateZEntity);
    const QPoint at(500, 400);
    mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    dragTo(at + QPoint(3, 0), Qt::ShiftModifier);
    EXPECT_EQ(viewer->gizmo->rotationSpace, 4u);
    release(at + QPoint(3, 0));
    mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);  // without a button: no drag
    EXPECT_EQ(viewer->gizmo->rotationSpace, 4u);
    // The first drag move without Shift or Alt switches back to the node's own space.
    dragTo(at + QPoint(6, 0));
    EXPECT_EQ(viewer->gizmo->rotationSpace, 0u);
}

TEST_F(MouseManipulationTest, APressOnARingArmsTheRotateDrag)
{
    doubleClick(topOf(a));
    viewer->onRotateAction();
    // inside the flat ring's box, clear of the upright rings' boxes
    Ogre::Entity* ring = viewer->rotationGizmo->rotateZEntity;
    // Passing true derives the box anew from the current transform instead of returning the stored
    // one.
    const Ogre::AxisAlignedBox box = ring->getWorldBoundingBox(true);
    const QPoint on = pixelOf(Ogre::Vector3(box.getMinimum().x + 0.1f * box.getSize().x,
                                            box.getMinimum().y + 0.1f * box.getSize().y, box.getCenter().z));
    press(on);
    // A real press must set the same two fields that armOn fills in by hand for the other tests.
    ASSERT_TRUE(viewer->rotateHandlePicked);
    ASSERT_EQ(viewer->rotateHandleEntity, ring);
    const Ogre::Quaternion before = a->getOrientation();
    dragTo(on - QPoint(10, 0));
    // Ten pixels to the left are half a degree, multiplied from the right because no modifier is
    // held.
    expectSameOrientation(a->getOrientation(), before * Ogre::Quaternion(Ogre::Degree(0.5f), Ogre::Vector3::UNIT_Z));
    release(on - QPoint(10, 0));
}

// --- scale -------------------------------------------------------------------------------

TEST_F(MouseManipulationTest, ScaleByTheHandleAndTheDirectionOfTheMove)
{
    struct Row {
        const char* name;
        int handle;  // 0 X, 1 Y, 2 Z, 3 all
        QPoint move;  // cursor displacement, pixels
        Ogre::Vector3 factors;
        bool perAxis;  // the scale views' state afterwards
    };
    const float up = 1.03f, down = 0.97f;  // 1 +- 0.01 x MouseScaleIncrement 3
    const Row rows[] = {
        {"Y, move to the right: dy = 0 grows", 1, {10, 0}, {1, up, 1}, true},
        {"Y, move down shrinks", 1, {0, 7}, {1, down, 1}, true},
        {"X, move to the right shrinks", 0, {10, 0}, {down, 1, 1}, true},
        {"X, move up: dx = 0 grows", 0, {0, -7}, {up, 1, 1}, true},
        {"Z follows the horizontal move", 2, {-4, 9}, {1, 1, up}, true},
        {"all axes, move to the left", 3, {-4, 0}, {up, up, up}, false},
    };
    doubleClick(topOf(a));
    viewer->presets.MouseScaleIncrement = 3.0;
    viewer->onScaleAction();
    ASSERT_EQ(viewer->selectionMode, 8);
    Ogre::Entity* handles[] = {viewer->scalingGizmo->scaleXEntity, viewer->scalingGizmo->scaleYEntity,
                               viewer->scalingGizmo->scaleZEntity, viewer->scalingGizmo->scaleAllEntity};
    // Each row tells growing from shrinking by the sign of one cursor difference, with zero
    // counted as growing on the Y and X handles. The distance does not matter: 7 pixels and 10
    // pixels change the scale by the same 3 percent.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Starting from the opposite state means the check box must really be switched by the
        // drag, and not merely happen to be right.
        viewer->onScaleUniformScale(row.perAxis ? 0 : 2);  // the opposite state first
        // From a scale of 2, a growing step ends at 2.06 and a shrinking one at 1.94. Starting
        // away from 1 shows that the step multiplies and does not add.
        a->setScale(Ogre::Vector3(2, 2, 2));
        armOn(handles[row.handle]);
        viewer->modified = false;
        const QPoint at(500, 400);
        mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        dragTo(at + row.move);
        const Ogre::Vector3 s = a->getScale();
        EXPECT_FLOAT_EQ(s.x, 2.0f * row.factors.x);
        EXPECT_FLOAT_EQ(s.y, 2.0f * row.factors.y);
        EXPECT_FLOAT_EQ(s.z, 2.0f * row.factors.z);
        EXPECT_EQ(viewer->ui->checkBoxNonUniform->isChecked(), row.perAxis);
        EXPECT_TRUE(viewer->modified);
    }
}

// --- the combined gizmo ------------------------------------------------------------------

TEST_F(MouseManipulationTest, EveryGizmoHandleTakesOneStepSlotPerMove)
{
    // (dx, dy): previous minus current cursor position, so +dx is a move to the left
    const QPoint moves[] = {{0, 0}, {5, 0}, {-5, 0}, {0, 5}, {0, -5}, {3, 3}, {3, -3}, {-3, 3}};
    enum Kind { Turn, Move, Scale };
    struct Effect {
        Kind kind;
        int axis;  // 0 X, 1 Y, 2 Z, 3 all
        int sign;  // +1 up, -1 down
    };
    struct Row {
        uint32_t state;
        // One letter for each element of moves, in the same order, so both must be changed
        // together.
        const char* firstCallFor;  // per move: F the first call, O the other one
        Effect first, otherwise;
    };
    // To read a row: RotationX has F in third place, so the move (-5, 0) turns by +1 step about X,
    // while the O in first place means that (0, 0) turns by -1. No move is without effect, not
    // even one of zero length.
    const Row rows[] = {
        {RotationX, "OOFOFOFO", {Turn, 0, +1}, {Turn, 0, -1}},
        {RotationY, "OOFOFOFO", {Turn, 1, +1}, {Turn, 1, -1}},
        {RotationZ, "OOFOFOOF", {Turn, 2, +1}, {Turn, 2, -1}},
        {TranslateXUp, "OOFFOFOF", {Move, 0, +1}, {Move, 0, -1}},
        {TranslateXDown, "FOFFOFOF", {Move, 0, +1}, {Move, 0, -1}},
        {TranslateYUp, "OFOFOFOF", {Move, 1, +1}, {Move, 1, -1}},
        {TranslateYDown, "FFOFOFOF", {Move, 1, +1}, {Move, 1, -1}},
        {TranslateZUp, "OFOFOFFO", {Move, 2, +1}, {Move, 2, -1}},
        {TranslateZDown, "FFOFOFFO", {Move, 2, +1}, {Move, 2, -1}},
        {ScaleXUp, "OOFFOFOF", {Scale, 0, +1}, {Scale, 0, -1}},
        {ScaleXDown, "FFOFOFOF", {Scale, 0, +1}, {Scale, 0, -1}},
        {ScaleYUp, "OFOFOFFO", {Scale, 1, +1}, {Scale, 1, -1}},
        {ScaleYDown, "FOFFOOOF", {Scale, 1, +1}, {Scale, 1, -1}},
        {ScaleZUp, "OFOFOFFO", {Scale, 2, +1}, {Scale, 2, -1}},
        {ScaleZDown, "FFOFOFFO", {Scale, 2, +1}, {Scale, 2, -1}},
        {ScaleSelection, "OOFFOOOF", {Scale, 3, +1}, {Scale, 3, -1}},
    };
    // The three increments differ from each other and from 1, so a step that used the wrong one
    // would give a visibly wrong result.
    viewer->presets.GizmoRotateIncrement = 2.0;
    viewer->presets.GizmoTranslateIncrement = 3.0;
    viewer->presets.GizmoScaleIncrement = 1.5;
    doubleClick(topOf(a));
    viewer->onGizmoAction();
    ASSERT_EQ(viewer->selectionMode, 64);
    const Ogre::Vector3 home(300, 400, 100);
    const Ogre::Vector3 axes[] = {Ogre::Vector3::UNIT_X, Ogre::Vector3::UNIT_Y, Ogre::Vector3::UNIT_Z};
    for (const Row& row : rows) {
        // 16 states with 8 moves each make 128 separate drags.
        for (size_t m = 0; m < std::size(moves); ++m) {
            SCOPED_TRACE(testing::Message() << "state " << row.state << ", dx " << moves[m].x() << ", dy "
                                            << moves[m].y());
            // Each drag changes the node, so it is put back to the same start before the next one.
            a->setPosition(home);
            a->setOrientation(Ogre::Quaternion::IDENTITY);
            a->setScale(Ogre::Vector3::UNIT_SCALE);
            // Assigned directly in place of a press, because a press would set the state from
            // whatever lies under the cursor.
            viewer->gizmo->state = row.state;
            const QPoint at(500, 400);
            mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
            // Subtracted because the table holds previous minus current: the move (5, 0) takes the
            // cursor from X 500 to 495.
            dragTo(at - moves[m]);
            const Effect& e = row.firstCallFor[m] == 'F' ? row.first : row.otherwise;
            Ogre::Vector3 position = home, scale = Ogre::Vector3::UNIT_SCALE;
            Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
            // A translation step is 3 mm x 10 units = 30 units. A turning step is 2 degrees, and a
            // scaling step is 1.01 x 1.5 = 1.515 up or 0.99 / 1.5 = 0.66 down, on one axis or on
            // all three when the axis is 3.
            if (e.kind == Move)
                position += axes[e.axis] * float(e.sign * 3.0 * 10.0);
            else if (e.kind == Turn)
                orientation = Ogre::Quaternion(Ogre::Degree(float(e.sign * 2.0)), axes[e.axis]);
            else
                for (int k = 0; k < 3; ++k)
                    if (e.axis == 3 || e.axis == k)
                        scale[size_t(k)] = float(e.sign > 0 ? 1.01 * 1.5 : 0.99 / 1.5);
            // The axes the state does not name are checked as well and have to keep a scale of 1.
            EXPECT_FLOAT_EQ(a->getScale().x, scale.x);
            EXPECT_FLOAT_EQ(a->getScale().y, scale.y);
            EXPECT_FLOAT_EQ(a->getScale().z, scale.z);
            expectSameOrientation(a->getOrientation(), orientation);
            EXPECT_NEAR(a->getPosition().x, position.x, 1e-3);
            EXPECT_NEAR(a->getPosition().y, position.y, 1e-3);
            if (e.kind != Scale)  // a scale lifts the node to keep it on the bed
                EXPECT_NEAR(a->getPosition().z, position.z, 1e-3);
        }
    }
}

TEST_F(MouseManipulationTest, SlowPresetsStillGrowOnTheGrowingScaleStep)
{
    // Loads increments that include a scale factor below 1, the case in which a growing step could
    // turn into a shrinking one.
    viewer->presets.setSlow();
    doubleClick(topOf(a));
    viewer->onGizmoAction();
    viewer->gizmo->state = ScaleXUp;
    const QPoint at(500, 400);
    mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    dragTo(at + QPoint(5, 0));  // dx = -5: the growing step, 1.01 x 0.987 would shrink
    // Only the direction is checked, not the exact size of the step.
    EXPECT_GT(a->getScale().x, 1.0f);
    EXPECT_FLOAT_EQ(a->getScale().y, 1.0f);
}

TEST_F(MouseManipulationTest, GizmoPlanesMoveNothingAndNoHandleOrbits)
{
    doubleClick(topOf(a));
    viewer->onGizmoAction();
    // The plane states take the drag without acting on it: neither the cube nor the camera moves.
    // In the state without a handle, tested after the loop, the same drag turns the camera.
    for (const uint32_t state : {uint32_t(PlaneXY), uint32_t(PlaneXZ), uint32_t(PlaneYZ)}) {
        SCOPED_TRACE(state);
        const Ogre::Vector3 position = a->getPosition(), scale = a->getScale(), eye = cameraNode()->getPosition();
        const Ogre::Quaternion orientation = a->getOrientation(), look = cameraNode()->getOrientation();
        const int commands = viewer->undoStack->index();
        press(emptySpace());
        // Set after the press, because the press on empty space puts the state back to
        // NoneSelection.
        viewer->gizmo->state = state;
        dragTo(emptySpace() + QPoint(30, 20));
        release(emptySpace() + QPoint(30, 20));
        EXPECT_EQ(a->getPosition(), position);
        EXPECT_EQ(a->getScale(), scale);
        EXPECT_EQ(a->getOrientation(), orientation);
        EXPECT_EQ(cameraNode()->getPosition(), eye);
        EXPECT_TRUE(cameraNode()->getOrientation().equals(look, Ogre::Degree(0.01)));
        // A drag without effect must not fill the undo stack.
        EXPECT_EQ(viewer->undoStack->index(), commands);
    }
    const Ogre::Quaternion look = cameraNode()->getOrientation();
    press(emptySpace());
    // Confirms that the press itself cleared the plane state left by the loop, so the following
    // drag runs without a handle.
    ASSERT_EQ(viewer->gizmo->state, uint32_t(NoneSelection));
    dragTo(emptySpace() + QPoint(30, 20));
    dragTo(emptySpace() + QPoint(60, 30));
    EXPECT_FALSE(cameraNode()->getOrientation().equals(look, Ogre::Degree(0.5)));
}

TEST_F(MouseManipulationTest, GizmoStepsTurnInTheParentsSpaceWithAModifier)
{
    doubleClick(topOf(a));
    viewer->onGizmoAction();
    const Ogre::Quaternion tilted(Ogre::Degree(90), Ogre::Vector3::UNIT_X);
    const QPoint at(500, 400);
    // The run with Shift comes first, so the second one also shows that the space goes back from 4
    // to 0.
    for (const bool shift : {true, false}) {
        SCOPED_TRACE(shift);
        a->setOrientation(tilted);
        viewer->gizmo->state = RotationZ;
        mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        dragTo(at + QPoint(0, 5), shift ? Qt::ShiftModifier : Qt::NoModifier);  // dy = -5: +1 step
        // No rotation increment is set in this test, so the single degree comes from the presets
        // in force.
        const Ogre::Quaternion turn(Ogre::Degree(1), Ogre::Vector3::UNIT_Z);
        expectSameOrientation(a->getOrientation(), shift ? turn * tilted : tilted * turn);
        EXPECT_EQ(viewer->gizmo->rotationSpace, shift ? 4u : 0u);
    }
}

// --- the picture -------------------------------------------------------------------------

TEST_F(MouseManipulationTest, ScreenPictureAfterAGizmoDrag)
{
    doubleClick(topOf(a));
    viewer->onGizmoAction();
    viewer->presets.GizmoTranslateIncrement = 4.0;
    // Read before the drag, as both the target pixel and the final check are measured from here.
    const Ogre::Vector3 start = a->getPosition();
    // The spot where the cube's top should end up: 400 units further along Y and 100 above its
    // middle. The cube is 200 units wide, so it does not cover this place beforehand.
    const QPoint target = pixelOf(start + Ogre::Vector3(0, 400, 100));  // bare bed before
    const QImage before = grabViewer(viewer, "mousedrags-before-gizmo-drag");
    // Set after the first picture and without a press, so the drag works on this handle wherever
    // the cursor is.
    viewer->gizmo->state = TranslateYUp;
    const QPoint at(500, 400);
    mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    // The offset grows by one pixel with each event, so each is a move up of a single pixel. Ten
    // steps of 4 mm, or 40 units, add up to 400.
    for (int i = 1; i <= 10; ++i)
        dragTo(at + QPoint(0, -i));  // each move up: one step of 4 mm along +Y
    release(at + QPoint(0, -10));
    // Fatal on failure, since comparing the pictures says nothing if the cube did not arrive.
    ASSERT_NEAR(a->getPosition().y, start.y + 400.0f, 1e-2);
    const QImage after = grabViewer(viewer, "mousedrags-after-gizmo-drag");
    EXPECT_FALSE(isUniform(after));
    // The same pixel showed the bed before and must show the cube now, which proves that the move
    // reached the screen and not only the node.
    EXPECT_NE(before.pixel(target), after.pixel(target));
}
