/*
 * These tests call the viewer's transform handlers directly on a small plate and compare the scene
 * nodes, the undo stack, the modified flag and the dock page with what each handler should leave
 * behind. The fixture builds a new plate for each test and ends with an empty stack and a cleared
 * flag, so counts start at zero. A typical test records the values before a handler runs, checks
 * the result, and then steps through onUndo and onRedo. Handlers that work on the selection need
 * select() first, while the others take the node as an argument. Two extra nodes registered with
 * the first mesh's support show whether its support follows each change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include <Ogre.h>

#include <QLineEdit>
#include <QTabWidget>
#include <QUndoStack>

#include "dialogs/MeshInstanceSupport.h"
#include "support/ProjectWindowTest.h"
#include "ui_viewerMainWindow.h"
#include "viewer/OgreViewer.h"
#include "viewer/tools/Gizmo.h"
#include "viewer/tools/RotationGizmo.h"

namespace {

// A shown plate with three imported 20 mm cubes; the first has a support state with two
// pillar-exit nodes.
class TransformUndoTest : public ProjectWindowTest {
protected:
    TransformUndoTest() : ProjectWindowTest("transformundo") {}

    void SetUp() override
    {
        // A fatal failure in the base SetUp only returns from that function, so this macro also
        // stops here, before the viewer is used.
        ASSERT_NO_FATAL_FAILURE(ProjectWindowTest::SetUp());
        writeCubeStl(env.work + "/cube.stl", 20.0f);
        const QString cube = QString::fromStdString(env.work + "/cube.stl");
        std::vector<Ogre::ManualObject*> objects;
        std::vector<OgreViewer::InstanceKey> keys;
        OgreViewer::Fixes<QString> fileFixes, sha1Fixes;
        OgreViewer::Fixes<qulonglong> sizeFixes;
        viewer->importFiles({cube, cube, cube}, {}, {}, objects, nodes, keys, true, fileFixes, sha1Fixes,
                            sizeFixes, true, nullptr);
        ASSERT_EQ(nodes.size(), 3u);
        MeshInstanceSupport* support = viewer->supportOfNode(nodes[0]);
        ASSERT_NE(support, nullptr);
        // The loop variable is a reference to a pointer, so the new nodes land in the member
        // array. They are children of the root, not of the mesh node, so the scene graph does not
        // carry them along and the viewer has to move them itself. Starting at the mesh's position
        // lets tests compare the two positions for plain equality.
        for (Ogre::SceneNode*& exit : exits) {
            exit = viewer->sceneManager->getRootSceneNode()->createChildSceneNode();
            exit->setPosition(nodes[0]->getPosition());
            support->sceneNodes.push_back(exit);
        }
        // This comes last, so that nothing the import left on the stack or in the flag counts in a
        // test.
        viewer->undoStack->clear();
        viewer->modified = false;
    }

    // The tests expect page 0 after a recorded move, page 1 after a rotation reset and page 2
    // after a scale reset.
    int dockPage() const { return viewer->ui->tabWidget->currentIndex(); }
    // Texts run from the oldest step to the newest. Undone steps that can still be redone are
    // included, because count() covers them too.
    std::vector<QString> stackTexts() const
    {
        std::vector<QString> texts;
        for (int i = 0; i < viewer->undoStack->count(); ++i)
            texts.push_back(viewer->undoStack->text(i));
        return texts;
    }
    // The first node becomes selectedNode and only the rest go into selectionList: {a, b, c} gives
    // a, and a list of b and c. An empty selection sets a null selectedNode and an empty list.
    void select(std::vector<Ogre::SceneNode*> selection)
    {
        viewer->selectedNode = selection.empty() ? nullptr : selection[0];
        viewer->selectionList.clear();
        for (size_t i = 1; i < selection.size(); ++i)
            viewer->selectionList.push_back(selection[i]);
    }
    // Measures the world extent along z. The bounding box is cached, so the node is updated first;
    // otherwise a scale set just before would not show in the result.
    static double height(Ogre::SceneNode* node)
    {
        node->_update(true, false);
        const Ogre::AxisAlignedBox& box = node->_getWorldAABB();
        return double(box.getMaximum().z) - double(box.getMinimum().z);
    }

    // Filled by the import in SetUp. These are plain pointers into the scene, so a test that
    // deletes a mesh must also erase its entry.
    std::vector<Ogre::SceneNode*> nodes;
    Ogre::SceneNode* exits[2] = {nullptr, nullptr};
};

// Same rotation (q and -q are one) within `tolerance`.
::testing::AssertionResult sameRotation(const Ogre::Quaternion& p, const Ogre::Quaternion& q, float tolerance)
{
    // A negative dot product means that q has the opposite sign, so it is flipped before
    // comparing. For q = -p the sign is -1 and each difference is p[i] - p[i] = 0. The tolerance
    // applies to each component, not to the angle between the rotations.
    const float sign = p.Dot(q) < 0 ? -1.0f : 1.0f;
    for (int i = 0; i < 4; ++i)
        if (std::abs(p[i] - sign * q[i]) > tolerance)
            return ::testing::AssertionFailure() << p << " differs from " << q;
    return ::testing::AssertionSuccess();
}

TEST_F(TransformUndoTest, UnrecordedMovesKeepTheStackAndTheDockPage)
{
    Ogre::SceneNode* a = nodes[0];
    // Page 2 is not the page a recorded move turns to, so staying on it shows that the dock was
    // not refreshed.
    viewer->ui->tabWidget->setCurrentIndex(2);
    const Ogre::Vector3 start = a->getPosition();
    viewer->onPerformTranslation(a, Ogre::Vector3(10, 20, 0), true, false);
    EXPECT_EQ(a->getPosition(), start + Ogre::Vector3(10, 20, 0));
    EXPECT_EQ(exits[0]->getPosition(), start + Ogre::Vector3(10, 20, 0));
    EXPECT_EQ(viewer->undoStack->count(), 0);
    EXPECT_TRUE(viewer->modified);
    EXPECT_EQ(dockPage(), 2);

    // a quiet absolute move: recorded, but no flag and no refresh of the dock
    viewer->modified = false;
    viewer->onPerformAbsTranslation(a, Ogre::Vector3(1, 2, 3), true, false, true);
    EXPECT_EQ(a->getPosition(), Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(exits[1]->getPosition(), Ogre::Vector3(1, 2, 3));
    EXPECT_FALSE(viewer->modified);
    EXPECT_EQ(dockPage(), 2);
    EXPECT_EQ(stackTexts(), std::vector<QString>{"Translate"});

    // a recorded move turns the dock to its translate page
    viewer->onPerformTranslation(a, Ogre::Vector3(1, 0, 0), true);
    EXPECT_EQ(dockPage(), 0);
    // The quiet absolute move and this one make two separate steps; the first, unrecorded move
    // added none.
    EXPECT_EQ(viewer->undoStack->count(), 2);
}

// Undo and redo carry the pillar exits with the mesh, for moves and for rotations.
TEST_F(TransformUndoTest, UndoAndRedoCarryThePillarExits)
{
    // Each case performs exactly one recorded step; its name appears in the trace of a failure.
    struct Case {
        const char* what;
        std::function<void(OgreViewer*, Ogre::SceneNode*)> run;
    };
    const Case cases[] = {
        {"move", [](OgreViewer* v, Ogre::SceneNode* n) { v->onPerformTranslation(n, {40, -30, 5}, true, true); }},
        {"rotate",
         [](OgreViewer* v, Ogre::SceneNode* n) {
             Ogre::Degree pitch(30), roll(-70);
             v->onPerformRotation(n, &pitch, nullptr, &roll, true, true);
         }},
        {"absolute rotation",
         [](OgreViewer* v, Ogre::SceneNode* n) {
             v->onPerformAbsRotation(n, Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y), true, true);
         }},
    };
    Ogre::SceneNode* a = nodes[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Node changes carry over, since each pass ends redone: the rotate case starts where the
        // move case left the mesh. Only the stack is emptied, so the count of one holds in each
        // pass, and the starting values are read anew.
        viewer->undoStack->clear();
        const Ogre::Vector3 position = a->getPosition();
        const Ogre::Quaternion orientation = a->getOrientation();
        c.run(viewer, a);
        ASSERT_EQ(viewer->undoStack->count(), 1);
        const Ogre::Vector3 movedPosition = a->getPosition();
        const Ogre::Quaternion movedOrientation = a->getOrientation();
        for (Ogre::SceneNode* exit : exits) {
            EXPECT_EQ(exit->getPosition(), movedPosition);
            EXPECT_TRUE(sameRotation(exit->getOrientation(), movedOrientation, 1e-6f));
        }
        viewer->onUndo();
        // The comparison is exact, so undo has to bring back the stored values. Turning back by an
        // inverse rotation could leave rounding errors and fail.
        EXPECT_EQ(a->getPosition(), position);
        EXPECT_EQ(a->getOrientation(), orientation);
        for (Ogre::SceneNode* exit : exits) {
            EXPECT_EQ(exit->getPosition(), position);
            EXPECT_EQ(exit->getOrientation(), orientation);
        }
        viewer->onRedo();
        EXPECT_EQ(a->getPosition(), movedPosition);
        for (Ogre::SceneNode* exit : exits) {
            EXPECT_EQ(exit->getPosition(), movedPosition);
            EXPECT_TRUE(sameRotation(exit->getOrientation(), movedOrientation, 1e-6f));
        }
    }
}

TEST_F(TransformUndoTest, RotationsFollowTheRotationSpace)
{
    Ogre::SceneNode* a = nodes[0];
    // Starts from the identity so that results are comparable, and sets the space before rotating.
    // The lambda returns a copy of the orientation, which matters because two calls on the same
    // node are compared with each other below.
    auto turned = [&](uint32_t space, Ogre::Degree* pitch, Ogre::Degree* yaw, Ogre::Degree* roll) {
        viewer->onPerformAbsRotation(a, Ogre::Quaternion::IDENTITY, true, false);
        viewer->gizmo->rotationSpace = space;
        viewer->onPerformRotation(a, pitch, yaw, roll, true, true);
        return a->getOrientation();
    };
    Ogre::Degree ninety(90);
    // With pitch and yaw of 90 degrees the order matters: space 0 gives rx * ry = (0.5, 0.5, 0.5,
    // 0.5), space 4 gives ry * rx = (0.5, 0.5, 0.5, -0.5). A single axis, as in the next check,
    // leaves no order to differ in.
    EXPECT_FALSE(sameRotation(turned(0, &ninety, &ninety, nullptr), turned(4, &ninety, &ninety, nullptr), 1e-3f));
    EXPECT_TRUE(sameRotation(turned(0, nullptr, nullptr, &ninety), turned(4, nullptr, nullptr, &ninety), 1e-6f));

    std::mt19937 random(20240611);
    std::uniform_real_distribution<float> angle(-180.0f, 180.0f);
    for (int run = 0; run < 20; ++run) {
        // The fixed z of 1 keeps the axis from having zero length, which could not be normalised.
        const Ogre::Quaternion start(Ogre::Degree(angle(random)), Ogre::Vector3(angle(random), angle(random), 1).normalisedCopy());
        Ogre::Degree pitch(angle(random)), yaw(angle(random)), roll(angle(random));
        const Ogre::Quaternion rx(Ogre::Radian(pitch.valueDegrees() * Ogre::Math::fDeg2Rad), Ogre::Vector3::UNIT_X);
        const Ogre::Quaternion ry(Ogre::Radian(yaw.valueDegrees() * Ogre::Math::fDeg2Rad), Ogre::Vector3::UNIT_Y);
        const Ogre::Quaternion rz(Ogre::Radian(roll.valueDegrees() * Ogre::Math::fDeg2Rad), Ogre::Vector3::UNIT_Z);
        for (uint32_t space : {0u, 4u}) {
            SCOPED_TRACE(testing::Message() << "run " << run << ", space " << space);
            // Both spaces begin at the same orientation; without this the second would build on
            // the result of the first.
            viewer->onPerformAbsRotation(a, start, true, false);
            viewer->gizmo->rotationSpace = space;
            viewer->onPerformRotation(a, &pitch, &yaw, &roll, true, true);
            // Space 4 multiplies from the left, turning about the fixed axes, x first, then y,
            // then z. Space 0 multiplies from the right, so each turn is about the node's own,
            // already turned axes.
            const Ogre::Quaternion expected = space == 4 ? rz * ry * rx * start : start * rx * ry * rz;
            EXPECT_TRUE(sameRotation(a->getOrientation(), expected, 1e-5f));
            EXPECT_TRUE(sameRotation(exits[0]->getOrientation(), expected, 1e-5f));
            EXPECT_TRUE(sameRotation(viewer->gizmo->rotateNode->getOrientation(), expected, 1e-5f));
            EXPECT_TRUE(sameRotation(viewer->rotationGizmo->gizmoNode->getOrientation(), expected, 1e-5f));
            // index() is the position after the last step done, so index() - 1 is the step just
            // recorded.
            EXPECT_EQ(viewer->undoStack->text(viewer->undoStack->index() - 1), "Rotate");
        }
    }
}

// A scale raises the node by half its height growth; undo and redo set exactly the values
// of before and after, also when undoing both steps and redoing both.
TEST_F(TransformUndoTest, ScaleUndoAndRedoRestoreScaleAndHeightExactly)
{
    Ogre::SceneNode* a = nodes[0];
    const Ogre::Vector3 start = a->getPosition();
    const double h = height(a);
    ASSERT_GT(h, 0.0);
    // Doubling z grows the height from h to 2h, so the node rises by h / 2; with h = 20 that is
    // 10.
    viewer->onSetScalePerformJob(a, Ogre::Vector3(1, 1, 2));
    EXPECT_NEAR(a->getPosition().z, start.z + h / 2, 1e-3);
    EXPECT_EQ(a->getScale(), Ogre::Vector3(1, 1, 2));
    EXPECT_EQ(exits[0]->getScale(), Ogre::Vector3(1, 1, 2));
    EXPECT_EQ(exits[1]->getPosition(), a->getPosition());
    EXPECT_EQ(stackTexts(), (std::vector<QString>{"Translate", "Scale"}));
    const Ogre::Vector3 scaledPosition = a->getPosition();

    // The scale sits on top of the translate step, yet this one undo restores both scale and
    // height. The second undo must then leave them unchanged.
    viewer->onUndo();
    EXPECT_EQ(a->getScale(), Ogre::Vector3::UNIT_SCALE);
    EXPECT_EQ(a->getPosition(), start);
    EXPECT_EQ(exits[0]->getPosition(), start);
    EXPECT_EQ(exits[0]->getScale(), Ogre::Vector3::UNIT_SCALE);
    viewer->onUndo();
    EXPECT_EQ(a->getScale(), Ogre::Vector3::UNIT_SCALE);
    EXPECT_EQ(a->getPosition(), start);
    viewer->onRedo();
    viewer->onRedo();
    EXPECT_EQ(a->getScale(), Ogre::Vector3(1, 1, 2));
    EXPECT_EQ(a->getPosition(), scaledPosition);
    EXPECT_EQ(exits[0]->getPosition(), scaledPosition);

    // Scaling back computes a new height instead of restoring a stored one, hence the tolerance.
    // It adds another two steps, which makes four.
    viewer->onSetScalePerformJob(a, Ogre::Vector3::UNIT_SCALE);
    EXPECT_NEAR(a->getPosition().z, start.z, 1e-3);
    EXPECT_EQ(viewer->undoStack->count(), 4);
}

// Mirrors move nothing, and their undo moves nothing either (a Z mirror keeps its height).
TEST_F(TransformUndoTest, MirrorsKeepThePositionThroughUndoAndRedo)
{
    Ogre::SceneNode* a = nodes[0];
    viewer->onZZeroAlign(false);  // nothing selected: nothing moves
    select({a});
    // Aligns the mesh before the start position is read; clearing the stack then leaves only the
    // mirror's steps to check.
    viewer->onZZeroAlign(false);
    viewer->undoStack->clear();
    const Ogre::Vector3 start = a->getPosition();
    viewer->modified = false;

    viewer->onMirrorZ();
    EXPECT_EQ(a->getPosition(), start);
    EXPECT_EQ(a->getScale(), Ogre::Vector3(1, 1, -1));
    EXPECT_EQ(stackTexts(), (std::vector<QString>{"Translate", "Scale"}));
    EXPECT_FALSE(viewer->modified);
    EXPECT_EQ(dockPage(), 2);
    viewer->onUndo();
    EXPECT_EQ(a->getScale(), Ogre::Vector3::UNIT_SCALE);
    EXPECT_EQ(a->getPosition(), start);
    viewer->onRedo();
    EXPECT_EQ(a->getScale(), Ogre::Vector3(1, 1, -1));
    EXPECT_EQ(a->getPosition(), start);

    // Flips all three axes, so (1, 1, -1) becomes (-1, -1, 1) and a second call brings it back.
    viewer->onMirror();
    EXPECT_EQ(a->getScale(), Ogre::Vector3(-1, -1, 1));
    viewer->onMirror();
    EXPECT_EQ(a->getScale(), Ogre::Vector3(1, 1, -1));
    EXPECT_EQ(a->getPosition(), start);
}

TEST_F(TransformUndoTest, ResetsRecordOneStepPerNode)
{
    // Copies of the positions, which must not be zero, or the reset would have nothing to show.
    const Ogre::Vector3 before[] = {nodes[0]->getPosition(), nodes[1]->getPosition(), nodes[2]->getPosition()};
    for (const Ogre::Vector3& p : before)
        ASSERT_NE(p, Ogre::Vector3::ZERO);
    select(nodes);
    viewer->onResetTranslate();
    for (Ogre::SceneNode* node : nodes)
        EXPECT_EQ(node->getPosition(), Ogre::Vector3::ZERO);
    EXPECT_EQ(viewer->undoStack->count(), 3);
    EXPECT_EQ(dockPage(), 0);
    // Each node has its own step, recorded in selection order, so one undo brings back only the
    // last node.
    viewer->onUndo();
    EXPECT_EQ(nodes[0]->getPosition(), Ogre::Vector3::ZERO);
    EXPECT_EQ(nodes[1]->getPosition(), Ogre::Vector3::ZERO);
    EXPECT_EQ(nodes[2]->getPosition(), before[2]);

    viewer->undoStack->clear();
    // This turn is unrecorded, so the three steps counted below come from the reset alone. The two
    // nodes that were not turned get a step as well.
    viewer->onPerformAbsRotation(nodes[1], Ogre::Quaternion(Ogre::Degree(45), Ogre::Vector3::UNIT_Z), true, false);
    viewer->onResetRotate();
    EXPECT_EQ(nodes[1]->getOrientation(), Ogre::Quaternion::IDENTITY);
    EXPECT_EQ(viewer->undoStack->count(), 3);
    EXPECT_EQ(dockPage(), 1);

    // scale reset without a selection: only the refresh and the flag
    select({});
    viewer->undoStack->clear();
    viewer->modified = false;
    viewer->onScaleReset();
    EXPECT_TRUE(viewer->modified);
    EXPECT_EQ(viewer->undoStack->count(), 0);
    EXPECT_EQ(dockPage(), 2);
}

TEST_F(TransformUndoTest, TypedCoordinateOnlyForOneSelectedMesh)
{
    QLineEdit edit("12.5");
    const Ogre::Vector3 start = nodes[0]->getPosition();
    select({nodes[0], nodes[1]});
    viewer->setPositionXFromEdit(&edit);
    EXPECT_EQ(nodes[0]->getPosition(), start);
    EXPECT_EQ(viewer->undoStack->count(), 0);

    select({nodes[0]});
    viewer->setPositionXFromEdit(&edit);
    // The typed 12.5 arrives as 125, so the edit's value is multiplied by ten; y and z stay as
    // they were.
    EXPECT_EQ(nodes[0]->getPosition(), Ogre::Vector3(125, start.y, start.z));
    EXPECT_EQ(exits[0]->getPosition(), nodes[0]->getPosition());
    edit.setText("not a number");
    viewer->setPositionZFromEdit(&edit);
    // Text that is not a number counts as 0 and is still recorded as a step.
    EXPECT_EQ(nodes[0]->getPosition(), Ogre::Vector3(125, start.y, 0));
    EXPECT_EQ(viewer->undoStack->count(), 2);
}

// Undo and redo that moved the stack changed the plate; one that did nothing did not.
TEST_F(TransformUndoTest, UndoAndRedoSetTheModifiedFlag)
{
    viewer->onPerformTranslation(nodes[1], Ogre::Vector3(5, 0, 0), true);
    // The flag is cleared before each call, so a true value afterwards can only come from that
    // call.
    viewer->modified = false;
    viewer->onUndo();
    EXPECT_TRUE(viewer->modified);
    viewer->modified = false;
    viewer->onUndo();  // nothing left to undo
    EXPECT_FALSE(viewer->modified);
    viewer->onRedo();
    EXPECT_TRUE(viewer->modified);
    viewer->modified = false;
    viewer->onRedo();
    EXPECT_FALSE(viewer->modified);
}

// Steps of a deleted mesh (or of a cleared bed) are dropped when reached; the steps of the
// other meshes still undo.
TEST_F(TransformUndoTest, StepsOfRemovedMeshesAreDroppedAndTheOthersStillUndo)
{
    // othersStay tells whether the second mesh survives the removal; if not, its pointer must not
    // be used afterwards.
    struct Removal {
        const char* what;
        std::function<void(OgreViewer*, Ogre::SceneNode*)> run;
        bool othersStay;
    };
    // The order matters: deletion leaves two of the three meshes for the second case, while
    // clearing leaves none.
    const Removal removals[] = {
        {"delete", [](OgreViewer* v, Ogre::SceneNode* n) { v->onDeleteHelper(n); }, true},
        // the plate cleared without the Clear Bed command's own step
        {"clear bed", [](OgreViewer* v, Ogre::SceneNode*) { v->clearPlate(); }, false},
    };
    for (const Removal& removal : removals) {
        SCOPED_TRACE(removal.what);
        Ogre::SceneNode* doomed = nodes[0];
        Ogre::SceneNode* other = nodes[1];
        const Ogre::Vector3 otherStart = other->getPosition();
        // The other mesh's move is recorded first, so it lies at the bottom and undo has to get
        // past all steps of the removed mesh to reach it.
        viewer->onPerformTranslation(other, Ogre::Vector3(0, 30, 0), true);
        viewer->onPerformTranslation(doomed, Ogre::Vector3(30, 0, 0), true);
        viewer->onChangeMaterial(doomed, "blue_widget", true);
        viewer->onSetScalePerformJob(doomed, Ogre::Vector3(2, 2, 2));
        Ogre::Degree yaw(20);
        viewer->onPerformRotation(doomed, nullptr, &yaw, nullptr, true);
        const int steps = viewer->undoStack->count();
        removal.run(viewer, doomed);
        // Two calls more than there are steps, so undo also runs against the end of the stack. The
        // redo and undo pairs below do the same: with one step left, the first call of each pair
        // moves it and the second finds nothing, which ends with the move undone.
        for (int i = 0; i < steps + 2; ++i)
            viewer->onUndo();
        for (int i = 0; i < 2; ++i)
            viewer->onRedo();
        for (int i = 0; i < 2; ++i)
            viewer->onUndo();
        if (removal.othersStay) {
            EXPECT_EQ(other->getPosition(), otherStart);
            EXPECT_EQ(viewer->undoStack->count(), 1);  // only the other mesh's move is left
            viewer->onRedo();
            EXPECT_EQ(other->getPosition(), otherStart + Ogre::Vector3(0, 30, 0));
            // Drops the deleted node's pointer, so the next pass takes the two remaining meshes as
            // nodes[0] and nodes[1].
            nodes.erase(nodes.begin());
        } else {
            EXPECT_EQ(viewer->undoStack->count(), 0);
        }
        viewer->undoStack->clear();
    }
}

}  // namespace
