// The step slots of the transform views and the gizmos on the selection and its groups:
// translation, rotation and scale steps, the relative scaling of instances and groups.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <Ogre.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QUndoStack>

#include "dialogs/MeshInstanceSupport.h"
#include "support/ProjectWindowTest.h"
#include "ui_combinedTRS.h"
#include "ui_rotateDialog.h"
#include "ui_scaleDialog.h"
#include "ui_translateDialog.h"
#include "ui_viewerMainWindow.h"
#include "viewer/OgreViewer.h"
#include "viewer/TreeItemKind.h"

namespace {

// Three 10 mm cubes of three files (each its own mesh item), placed apart by the import.
class StepSlotsTest : public CubeWindowTest {
protected:
    // The name goes to the base fixture, as each test class of this kind passes its own.
    StepSlotsTest() : CubeWindowTest("stepslots") {}

    // Imports the three files in one call, so entry i of the mesh list belongs to file i and each
    // entry has its own first instance. The helpers below index by that order. The base set-up has
    // to come first, because viewer and env are used straight after it, and a fatal failure there
    // ends this one too.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CubeWindowTest::SetUp());
        QStringList files = {QString::fromStdString(cube)};
        for (const char* name : {"/second.stl", "/third.stl"}) {
            writeCubeStl(env.work + name, 10.0f);
            files << QString::fromStdString(env.work + name);
        }
        viewer->onImport(&files);
        // Fatal, since object() indexes the entries without a bounds check.
        ASSERT_EQ(viewer->meshList.entries.size(), 3u);
        tree = viewer->ui->treeWidget;
    }
    // Looked up afresh on each call instead of being kept. The index into entries is unchecked,
    // while at(0) throws for an entry without instances.
    Ogre::ManualObject* object(int i) { return viewer->meshList.entries[size_t(i)].instances.at(0); }
    Ogre::SceneNode* node(int i) { return object(i)->getParentSceneNode(); }
    // Goes through the viewer's map from object to tree item. An object without an item throws
    // here instead of giving a null pointer.
    QTreeWidgetItem* item(int i) { return viewer->objectTreeItems.at(object(i)); }
    // Replaces the selection. The tree's signals stay on, so the viewer's own selection handling
    // runs as it does for a click and may widen the selection, for example from a member to its
    // group.
    void select(const std::vector<QTreeWidgetItem*>& items)
    {
        tree->clearSelection();
        for (QTreeWidgetItem* i : items)
            i->setSelected(true);
    }
    // Groups instances 0 and 1; the group item.
    QTreeWidgetItem* groupFirstTwo()
    {
        select({item(0), item(1)});
        viewer->onGroup();
        // An instance item sits under its mesh item, and that one under the group, hence two steps
        // up. The inner check covers an item with no parent. The expectations below do not stop
        // the test, so a null group can reach the caller.
        QTreeWidgetItem* group = item(0)->parent() != nullptr ? item(0)->parent()->parent() : nullptr;
        EXPECT_NE(group, nullptr);
        EXPECT_EQ(group != nullptr ? group->type() : 0, int(TreeItemGroup));
        return group;
    }
    // Copies of the node positions in scene units, taken by value so that a later move does not
    // change a stored "before".
    std::vector<Ogre::Vector3> positions()
    {
        return {node(0)->getPosition(), node(1)->getPosition(), node(2)->getPosition()};
    }
    // QUndoStack counts undone commands as well until a new one is pushed, so undo() alone does
    // not lower this number.
    int commands() { return viewer->undoStack->count(); }
    QString lastCommand() { return viewer->undoStack->text(viewer->undoStack->count() - 1); }

    QTreeWidget* tree = nullptr;
};

// Compares component by component. Scene units are tenths of a millimetre here (100 mm typed is
// position 1000), so the default tolerance is 0.0001 mm.
bool near(const Ogre::Vector3& a, const Ogre::Vector3& b, float tolerance = 1e-3f)
{
    return a.positionEquals(b, tolerance);
}

}  // namespace

TEST_F(StepSlotsTest, TranslationStepsMoveInstancesAndGroupsOnce)
{
    // The field multiplies the built-in step: 10 mm × 0.5 = 5 mm, which is 50 scene units.
    viewer->presets.TranslateIncrement = 0.5;
    select({item(2)});
    std::vector<Ogre::Vector3> before = positions();
    int n = commands();
    viewer->onXUpTranslate();
    EXPECT_TRUE(near(node(2)->getPosition(), before[2] + Ogre::Vector3(50, 0, 0)));
    EXPECT_EQ(commands(), n + 1);
    EXPECT_EQ(lastCommand(), "Translate");

    struct Step {
        const char* what;
        // A pointer to member carries no default arguments, so each slot in the table needs a form
        // that takes none.
        void (OgreViewer::*slot)();
        Ogre::Vector3 move;  // scene units, with the presets field 0.5
    };
    const Step steps[] = {{"X down", &OgreViewer::onXDownTranslate, {-50, 0, 0}},
                          {"Y up", &OgreViewer::onYUpTranslate, {0, 50, 0}},
                          {"Y down", &OgreViewer::onYDownTranslate, {0, -50, 0}},
                          {"Z up", &OgreViewer::onZUpTranslate, {0, 0, 50}},
                          {"Z down", &OgreViewer::onZDownTranslate, {0, 0, -50}}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Read again for each step, because the moves add up: X down starts where the X up above
        // ended. Node 0 is not selected and shows that a step leaves other meshes alone.
        before = positions();
        std::invoke(s.slot, viewer);
        EXPECT_TRUE(near(node(2)->getPosition(), before[2] + s.move));
        EXPECT_TRUE(near(node(0)->getPosition(), before[0]));
    }

    // a group with one of its members selected moves once, each member with its own command
    QTreeWidgetItem* group = groupFirstTwo();
    // Node 0 is now reachable twice, through its group and by itself. Counted twice it would move
    // 100 units instead of 50 and leave a third command.
    select({group, item(0)});
    before = positions();
    n = commands();
    viewer->onXUpTranslate();
    EXPECT_TRUE(near(node(0)->getPosition(), before[0] + Ogre::Vector3(50, 0, 0)));
    EXPECT_TRUE(near(node(1)->getPosition(), before[1] + Ogre::Vector3(50, 0, 0)));
    EXPECT_TRUE(near(node(2)->getPosition(), before[2]));
    EXPECT_EQ(commands(), n + 2);

    // a member alone (the tree would select its whole group: without its signal)
    {
        // Blocks the tree's signals up to the closing brace, so the item is marked selected
        // without the viewer's handler adding the rest of the group.
        const QSignalBlocker quiet(tree);
        tree->clearSelection();
        item(1)->setSelected(true);
    }
    before = positions();
    n = commands();
    viewer->onXUpTranslate();
    viewer->onZUpRotate();
    // Exact equality is right here, as nothing may be written at all. The unchanged command count
    // also covers the rotation, which positions would not show.
    EXPECT_EQ(positions(), before);
    EXPECT_EQ(commands(), n);

    // the group form itself, as the align and gizmo code call it
    before = positions();
    n = commands();
    // The argument is in millimetres and the presets field, still 0.5, is not applied: 5 mm gives
    // 50 units, not 25.
    viewer->onXDownTranslateGroup(group, 5);
    EXPECT_TRUE(near(node(0)->getPosition(), before[0] - Ogre::Vector3(50, 0, 0)));
    EXPECT_TRUE(near(node(1)->getPosition(), before[1] - Ogre::Vector3(50, 0, 0)));
    EXPECT_EQ(commands(), n + 2);
}

// The no-argument slots pick the direction themselves, while the form with arguments turns by
// exactly angle × field. The group form takes its angle as it is.
TEST_F(StepSlotsTest, RotationStepsTakeTheirSignFromTheCaller)
{
    select({item(2)});
    // Pitch is the turn about X and roll the turn about Z. Pitch is brought back to 0 before roll
    // is read, so the two do not mix.
    auto pitchOf = [this] { return node(2)->getOrientation().getPitch().valueDegrees(); };
    viewer->onXDownRotate();
    EXPECT_NEAR(pitchOf(), -10, 1e-3);
    // Passed by pointer, this value stands in for the presets field: 5 × 2 = +10 degrees, which
    // cancels the -10 of the first step.
    double field = 2.0;
    viewer->onXDownRotate(5, &field);  // the down slot does not negate
    EXPECT_NEAR(pitchOf(), 0, 1e-3);
    // Now the presets field counts again: 10 degrees × 0.5 = 5 degrees.
    viewer->presets.RotateIncrement = 0.5;
    viewer->onZUpRotate();
    EXPECT_NEAR(node(2)->getOrientation().getRoll().valueDegrees(), 5, 1e-3);

    // a group turned about Z: each member about its own origin, none moves
    QTreeWidgetItem* group = groupFirstTwo();
    select({group});
    const std::vector<Ogre::Vector3> before = positions();
    // The members end at 90 degrees although the presets field is still 0.5, so the group form
    // does not multiply by it.
    viewer->onZUpRotateGroup(group, 90);
    EXPECT_EQ(positions(), before);
    for (int i : {0, 1})
        EXPECT_NEAR(node(i)->getOrientation().getRoll().valueDegrees(), 90, 1e-3) << i;
}

TEST_F(StepSlotsTest, ScaleStepsUseThePresetsFieldInTheirDirection)
{
    select({item(2)});
    struct Case {
        const char* what;
        double field;  // ScaleIncrement
        void (OgreViewer::*slot)();
        float expected;  // scale x after one step from 1
    };
    // An up step multiplies 1.1 by the field, a down step divides 0.9 by it: 1.1 × 2 = 2.2 and 0.9
    // / 2 = 0.45. A result on the wrong side of 1 is replaced by its reciprocal, so 1.1 × 0.5 =
    // 0.55 becomes 1 / 0.55, about 1.82. A field of 0 gives no usable factor and leaves the scale
    // as it was.
    const Case cases[] = {
        {"down with 2", 2.0, &OgreViewer::onScaleDown, 0.45f},
        {"up with 2", 2.0, &OgreViewer::onScaleUp, 2.2f},
        {"defaults up", 1.0, &OgreViewer::onScaleUp, 1.1f},
        {"defaults down", 1.0, &OgreViewer::onScaleDown, 0.9f},
        // a small field must not turn a step around
        {"up with 0.5", 0.5, &OgreViewer::onScaleUp, 1.0f / 0.55f},
        {"down with 0.5", 0.5, &OgreViewer::onScaleDown, 1.0f / 1.8f},  // 0.9 / 0.5 = 1.8 would grow
        {"up with 0", 0.0, &OgreViewer::onScaleUp, 1.0f},
        {"down with 0", 0.0, &OgreViewer::onScaleDown, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set directly on the node, past the undo stack, so that each expected value is the factor
        // of one single step.
        node(2)->setScale(1, 1, 1);
        viewer->presets.ScaleIncrement = c.field;
        std::invoke(c.slot, viewer);
        const Ogre::Vector3 s = node(2)->getScale();
        EXPECT_NEAR(s.x, c.expected, 1e-4);
        EXPECT_FLOAT_EQ(s.x, s.z);
        EXPECT_TRUE(std::isfinite(s.y) && s.y > 0);
    }
    // the gizmo's slow step: 1.01 × 0.987 is below 1, the up step still grows
    node(2)->setScale(1, 1, 1);
    // The product is 0.99687, so the step uses its reciprocal, about 1.0031. The presets field is
    // still 0 from the last case and would allow no change, which shows that the passed value is
    // the one used.
    double slow = 0.987;
    viewer->onScaleXUp(1.01, &slow);
    EXPECT_NEAR(node(2)->getScale().x, 1 / (1.01 * 0.987), 1e-5);
    EXPECT_FLOAT_EQ(node(2)->getScale().y, 1);
}

// With nothing selected the step has no mesh to scale, yet it still changes the mode: the per-axis
// box gets checked, the axis buttons become usable and the project counts as modified.
TEST_F(StepSlotsTest, AnAxisStepWithoutSelectionStillSwitchesToPerAxis)
{
    tree->clearSelection();
    ASSERT_EQ(viewer->selectedNode, nullptr);
    // Cleared by hand, since the import and set-up may have set it already.
    viewer->modified = false;
    const std::vector<Ogre::Vector3> before = positions();
    viewer->onScaleYUp();
    EXPECT_TRUE(viewer->modified);
    EXPECT_TRUE(viewer->ui->checkBoxNonUniform->isChecked());
    EXPECT_TRUE(viewer->ui->pushButtonScaleXUp->isEnabled());
    EXPECT_EQ(positions(), before);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(node(i)->getScale(), Ogre::Vector3::UNIT_SCALE);
}

// With true as second argument the vector is a factor on the present scale, so two calls with 2
// give 4 and not 2.
TEST_F(StepSlotsTest, GroupScalingStepsMultiplyAndUndoBack)
{
    QTreeWidgetItem* group = groupFirstTwo();
    select({group});
    const int n = commands();
    viewer->onScalePerformJob(Ogre::Vector3(2, 2, 2), true);
    viewer->onScalePerformJob(Ogre::Vector3(2, 2, 2), true);
    for (int i : {0, 1})
        EXPECT_EQ(node(i)->getScale(), Ogre::Vector3(4, 4, 4)) << i;
    EXPECT_EQ(node(2)->getScale(), Ogre::Vector3::UNIT_SCALE);
    // Two calls on two members: each member gets its own command per call, so it takes four undos
    // to get back.
    EXPECT_EQ(commands(), n + 4);
    for (int k = 0; k < 4; ++k)
        viewer->undoStack->undo();
    for (int i : {0, 1})
        EXPECT_EQ(node(i)->getScale(), Ogre::Vector3::UNIT_SCALE) << i;

    // factors that are not finite numbers above 0 change nothing
    for (float bad : {0.0f, -1.0f, std::nanf(""), INFINITY}) {
        // One bad component is enough to refuse the whole vector, even with the other two at 1.
        // Multiplied in, 0 would flatten the mesh for good, as no later factor could bring it
        // back.
        viewer->onScalePerformJob(Ogre::Vector3(bad, 1, 1), true);
        EXPECT_EQ(node(0)->getScale(), Ogre::Vector3::UNIT_SCALE) << bad;
    }
}

// The cube's origin is its centre, 5 mm above the bed. Doubling z about it would push the bottom
// to -5 mm, so the scaling is followed by a move that lifts the node to 10 mm.
TEST_F(StepSlotsTest, ScalingOneInstanceKeepsItOnTheBed)
{
    select({item(2)});
    // The world box is cached by Ogre and follows the node only after an update, so both readings
    // of the bottom need one first.
    node(2)->_update(true, false);
    const float bottom = node(2)->_getWorldAABB().getMinimum().z;
    ASSERT_NEAR(bottom, 0, 1e-3);
    const int n = commands();
    viewer->onScalePerformJob_MESH(Ogre::Vector3(1, 1, 2), true, item(2));
    EXPECT_EQ(node(2)->getScale(), Ogre::Vector3(1, 1, 2));
    node(2)->_update(true, false);
    EXPECT_NEAR(node(2)->_getWorldAABB().getMinimum().z, 0, 1e-3);
    // Fatal, because the two texts are read by index. The first new command sits at index n, the
    // count before the call.
    ASSERT_EQ(commands(), n + 2);
    EXPECT_EQ(viewer->undoStack->text(n), "Scale");
    EXPECT_EQ(viewer->undoStack->text(n + 1), "Translate");
    // This is the lifted position after the scaling, not the one before it. The undos take back
    // the move first and then the scale, so the node must no longer be here.
    const Ogre::Vector3 start = node(2)->getPosition();
    viewer->undoStack->undo();
    viewer->undoStack->undo();
    EXPECT_EQ(node(2)->getScale(), Ogre::Vector3::UNIT_SCALE);
    EXPECT_FALSE(near(node(2)->getPosition(), start));
}

// The nodes a support keeps in sceneNodes must follow the scale of their mesh. The test hangs a
// node of its own into that list and takes it out again.
TEST_F(StepSlotsTest, PillarExitsEndAtTheMeshScale)
{
    MeshInstanceSupport* support = viewer->supportOfNode(node(2));
    ASSERT_NE(support, nullptr);
    // an exit node as the supports make them
    Ogre::SceneNode* exit = viewer->sceneManager->getRootSceneNode()->createChildSceneNode("testExit");
    // Noted before the push, so that the list can be checked at the end: empty again means the
    // scaling itself added no node.
    const bool hadNone = support->sceneNodes.empty();
    support->sceneNodes.push_back(exit);
    viewer->onScalePerformJob_MESH(Ogre::Vector3(2, 2, 2), true, item(2));
    EXPECT_EQ(exit->getScale(), node(2)->getScale());
    EXPECT_EQ(exit->getScale(), Ogre::Vector3(2, 2, 2));
    // Taken off the list before the node is destroyed, or the support would keep a dangling
    // pointer. The checks in between are not fatal, so this clean-up is reached even when they
    // fail.
    support->sceneNodes.pop_back();
    if (hadNone)
        EXPECT_TRUE(support->sceneNodes.empty());
    viewer->sceneManager->destroySceneNode(exit);
}

// --- typed values ------------------------------------------------------------------------------

TEST_F(StepSlotsTest, TypedValuesMoveScaleAndTurnAGroup)
{
    QTreeWidgetItem* group = groupFirstTwo();
    select({group});
    // Typed values are absolute for the selected node. The other members get the same change, so
    // the test has to know which node is the reference.
    ASSERT_EQ(viewer->selectedNode, node(0));
    Ui::viewerMainWindow* d = viewer->ui;

    // typed X 100 mm with the selected node at 20 mm: every member 80 mm on
    node(0)->setPosition(200, 0, 50);
    node(1)->setPosition(500, 30, 50);
    d->lineEditXT->setText("100");
    // setText does not emit editingFinished, so the slot is called by hand. The change is 1000 -
    // 200 = 800 units, and 500 + 800 = 1300 for the other member, whose y stays.
    viewer->onXLineEditTranslateDock();
    EXPECT_TRUE(near(node(0)->getPosition(), Ogre::Vector3(1000, 0, 50)));
    EXPECT_TRUE(near(node(1)->getPosition(), Ogre::Vector3(1300, 30, 50)));

    // typed width 20 of a 10 mm cube, uniform: every member at scale 2
    d->lineEditWidth->setText("20");
    viewer->onScaleObjectWidthLineEditDock();
    for (int i : {0, 1})
        EXPECT_EQ(node(i)->getScale(), Ogre::Vector3(2, 2, 2)) << i;
    EXPECT_EQ(node(2)->getScale(), Ogre::Vector3::UNIT_SCALE);

    // typed yaw 30 with the members at yaw 0 (selected) and 90: at 30 and 120
    node(1)->setOrientation(Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y));
    // All three angles are filled in, so that the typed orientation is a turn about Y alone.
    d->lineEditXR->setText("0");
    d->lineEditYR->setText("30");
    d->lineEditZR->setText("0");
    viewer->onLineEditRotateDock();
    const Ogre::Quaternion at30(Ogre::Degree(30), Ogre::Vector3::UNIT_Y);
    const Ogre::Quaternion at120(Ogre::Degree(120), Ogre::Vector3::UNIT_Y);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(node(0)->getOrientation().Dot(at30)), 1, 1e-5);
    EXPECT_NEAR(std::abs(node(1)->getOrientation().Dot(at120)), 1, 1e-5);
    // The dot products above measure an angle only between unit quaternions, so the lengths are
    // checked as well.
    for (int i : {0, 1})
        EXPECT_NEAR(node(i)->getOrientation().Norm(), 1, 1e-5) << i;

    // a group floating from 5 to 9 mm drops 5 mm
    for (int i : {0, 1}) {
        // Back to 10 mm cubes without a turn, so that each one reaches 5 mm below its origin.
        node(i)->setScale(1, 1, 1);
        node(i)->setOrientation(Ogre::Quaternion::IDENTITY);
    }
    node(0)->setPosition(0, 0, 100);  // 5 to 15 mm
    node(1)->setPosition(300, 0, 120);
    // The lowest member sets the drop for all: its bottom is at 50 units, so 100 becomes 50 and
    // 120 becomes 70, and the 20 units between the two stay.
    viewer->onZZeroAlignGroup(group);
    EXPECT_NEAR(node(0)->getPosition().z, 50, 1e-3);
    EXPECT_NEAR(node(1)->getPosition().z, 70, 1e-3);
}

// Each refused text must leave the scale at 1 and open exactly one box, whose wording depends on
// the mode.
TEST_F(StepSlotsTest, NoTypedValueGivesADegenerateScale)
{
    select({item(2)});
    Ui::viewerMainWindow* d = viewer->ui;
    struct Case {
        const char* what;
        bool perAxis;
        const char* width;   // typed into the width field, null: the factor fields
        const char* factor;  // typed into lineEditScale (uniform) or lineEditScaleY (per axis)
        bool box;
    };
    const Case cases[] = {
        {"width 0", false, "0", nullptr, true},
        {"width inf", false, "inf", nullptr, true},
        {"width nan", false, "nan", nullptr, true},
        {"factor 0", false, nullptr, "0", true},
        {"factor letters", false, nullptr, "abc", true},
        {"factor nan", false, nullptr, "nan", true},
        {"factor inf", false, nullptr, "inf", true},
        {"per-axis Y 0", true, nullptr, "0", true},
        {"per-axis Y inf", true, nullptr, "inf", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        node(2)->setScale(1, 1, 1);
        // The argument is a check box state: 2 (Qt::Checked) turns per-axis scaling on, 0
        // (Qt::Unchecked) goes back to uniform.
        viewer->onScaleUniformScale(c.perAxis ? 2 : 0);
        // Puts the axis fields back to 1, so a "0" or "inf" of one case does not reach the next
        // and only Y is bad in the per-axis cases.
        d->lineEditScaleX->setText("1");
        d->lineEditScaleY->setText("1");
        d->lineEditScaleZ->setText("1");
        // Has to exist before the slot runs, as the box opens inside that call. A new one per case
        // keeps the boxes of earlier cases out of the count.
        ModalAnswerer answerer;
        if (c.width != nullptr) {
            d->lineEditWidth->setText(c.width);
            viewer->onScaleObjectWidthLineEditDock();
        } else {
            (c.perAxis ? d->lineEditScaleY : d->lineEditScale)->setText(c.factor);
            viewer->onScaleXYZLineEditDock();
        }
        // Fatal, because boxes[0] is read next.
        ASSERT_EQ(answerer.boxes.size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(answerer.boxes[0].title, "Scale");
            EXPECT_EQ(answerer.boxes[0].text, c.perAxis ? "Scale cannot be 0 for at least a dimension"
                                                        : "Scale cannot be 0");
        }
        EXPECT_EQ(node(2)->getScale(), Ogre::Vector3::UNIT_SCALE);
    }
    viewer->onScaleUniformScale(0);

    // a typed X of "inf" puts the mesh at 0, like letters
    d->lineEditXT->setText("inf");
    viewer->onXLineEditTranslateDock();
    EXPECT_EQ(node(2)->getPosition().x, 0);
}

// A flat mesh has no height to divide by, so a typed height gives no factor for z and must neither
// raise a box nor spoil the other two axes.
TEST_F(StepSlotsTest, AFlatPlateKeepsItsFactorAlongItsFlatAxis)
{
    const std::string flat = env.work + "/plate.stl";
    {
        // one square of 10 mm in the plane z = 0
        FILE* f = std::fopen(flat.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // Binary STL: an 80-byte header, a 32-bit triangle count, then 50 bytes per triangle,
        // which are twelve floats and a 16-bit attribute.
        char header[80] = {};
        std::fwrite(header, 1, 80, f);
        const uint32_t count = 2;
        std::fwrite(&count, 4, 1, f);
        // The first three numbers of each row are the normal, left at zero, followed by three
        // corners. The two triangles share the diagonal from (0, 0) to (10, 10).
        const float t[2][12] = {{0, 0, 0, 0, 0, 0, 10, 0, 0, 10, 10, 0}, {0, 0, 0, 0, 0, 0, 10, 10, 0, 0, 10, 0}};
        for (const auto& tri : t) {
            std::fwrite(tri, 4, 12, f);
            const uint16_t attributes = 0;
            std::fwrite(&attributes, 2, 1, f);
        }
        // Closing flushes the data, which has to be on disk before the import reads it.
        std::fclose(f);
    }
    QStringList files = {QString::fromStdString(flat)};
    viewer->onImport(&files);
    Ogre::ManualObject* plate = viewer->meshList.entries.back().instances.at(0);
    select({viewer->objectTreeItems.at(plate)});
    Ui::viewerMainWindow* d = viewer->ui;
    viewer->onScaleUniformScale(2);
    d->lineEditWidth->setText("20");
    d->lineEditLength->setText("30");
    d->lineEditHeight->setText("5");
    ModalAnswerer answerer;
    // One call applies all three fields: 20 / 10 = 2 and 30 / 10 = 3, while z keeps its 1.
    viewer->onScaleObjectHeightLineEditDock();
    EXPECT_TRUE(answerer.boxes.empty());
    EXPECT_EQ(plate->getParentSceneNode()->getScale(), Ogre::Vector3(2, 3, 1));
    viewer->onScaleUniformScale(0);
    viewer->onScaleObjectHeightLineEditDock();  // uniform from the flat axis: no change
    EXPECT_EQ(plate->getParentSceneNode()->getScale(), Ogre::Vector3(2, 3, 1));
}

// The axis with the least room decides: 200 / 400 = 0.5 for x, where y and z alone would allow 200
// / 100 = 2.
TEST_F(StepSlotsTest, FitToBedScalesUniformlyIntoTheBed)
{
    // a 400 × 100 × 100 mm box: a cube file stretched by its corners
    const std::string big = env.work + "/big.stl";
    writeCubeStl(big, 100.0f);
    {
        std::vector<char> bytes;
        FILE* f = std::fopen(big.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        // 84 bytes of header and count, then the 12 facets of a cube at 50 bytes each, 684 in all.
        bytes.resize(84 + 12 * 50);
        ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
        std::fclose(f);
        for (int facet = 0; facet < 12; ++facet)
            for (int v = 0; v < 3; ++v) {
                float x;
                // Skips the facet's 12-byte normal and then 12 bytes per corner, which lands on
                // the corner's x. Facet 1, corner 2: 84 + 50 + 12 + 24 = 170.
                char* at = bytes.data() + 84 + facet * 50 + 12 + v * 12;
                // Copied with memcpy because these offsets are often not multiples of 4. The
                // normals can stay, as stretching a box along an axis does not tilt its faces.
                std::memcpy(&x, at, 4);
                x *= 4;
                std::memcpy(at, &x, 4);
            }
        f = std::fopen(big.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    QStringList files = {QString::fromStdString(big)};
    {
        // twice the bed's width: no free room for it, and a box says so
        ModalAnswerer answerer;
        // The mesh is added in spite of the box, so the entry read below is the new one.
        viewer->onImport(&files);
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes.front().title, "Import");
    }
    Ogre::ManualObject* object = viewer->meshList.entries.back().instances.at(0);
    Ogre::SceneNode* n = object->getParentSceneNode();
    select({viewer->objectTreeItems.at(object)});
    viewer->bed.volumeX = viewer->bed.volumeY = viewer->bed.volumeZ = 200;
    viewer->modified = false;
    viewer->onScaleFitToBed();
    EXPECT_NEAR(n->getScale().x, 0.5, 1e-5);
    EXPECT_NEAR(n->getScale().z, 0.5, 1e-5);
    // The field shows the size after the fit in millimetres, not the factor.
    EXPECT_EQ(viewer->ui->lineEditWidth->text(), "200");
    n->_update(true, false);
    EXPECT_NEAR(n->_getWorldAABB().getMinimum().z, 0, 1e-2);
    EXPECT_TRUE(viewer->modified);
}

// Walks through the dialogs, the combined view and the dock, checking for a sample of their
// controls that each is wired to a slot that acts on the selected mesh.
TEST_F(StepSlotsTest, EveryViewsStepButtonsAndFieldsActOnTheSelection)
{
    select({item(2)});
    Ogre::SceneNode* n = node(2);
    Ui::viewerMainWindow* d = viewer->ui;
    Ui_combinedTRS* c = viewer->trsForm;
    Ui_translateDialog* t = viewer->translateForm;
    Ui_rotateDialog* r = viewer->rotateForm;
    Ui_scaleDialog* s = viewer->scaleForm;
    viewer->onScaleUniformScale(2);  // the axis buttons usable
    // The inner lambda is stored in the table and outlives this call, so it copies the node
    // pointer and the distance instead of referring to them.
    auto moved = [n](Ogre::Vector3 by) {
        return [n, by](const Ogre::Vector3& p0) { return near(n->getPosition(), p0 + by); };
    };
    // The rows build on each other and must keep their order: yaw goes to 10 and back to 0, and
    // scale x to 1.1 and then 1.1 × 0.9 = 0.99.
    const struct {
        const char* what;
        QPushButton* button;
        std::function<bool(const Ogre::Vector3&)> acted;  // given the position before
    } buttons[] = {
        {"dialog X up", t->pushButtonXUp, moved({100, 0, 0})},
        {"dialog Z down", t->pushButtonZDown, moved({0, 0, -100})},
        {"combined Y up", c->pushButtonYUpT, moved({0, 100, 0})},
        {"dock X down", d->pushButtonXDownT, moved({-100, 0, 0})},
        {"dock Z up", d->pushButtonZUpT, moved({0, 0, 100})},
        {"rotate dialog Y up", r->pushButtonYUp,
         [n](const Ogre::Vector3&) { return std::abs(n->getOrientation().getYaw().valueDegrees() - 10) < 1e-3; }},
        {"dock rotate Y down", d->pushButtonYDownR,
         [n](const Ogre::Vector3&) { return std::abs(n->getOrientation().getYaw().valueDegrees()) < 1e-3; }},
        {"scale dialog X up", s->pushButtonScaleXUp,
         [n](const Ogre::Vector3&) { return std::abs(n->getScale().x - 1.1f) < 1e-4; }},
        {"combined X down", c->pushButtonScaleXDown,
         [n](const Ogre::Vector3&) { return std::abs(n->getScale().x - 0.99f) < 1e-4; }},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.what);
        const Ogre::Vector3 before = n->getPosition();
        // click() does nothing on a disabled button, so a control that is wired but not enabled
        // fails as well.
        b.button->click();
        EXPECT_TRUE(b.acted(before));
    }
    // The button rows leave x at 0.99. The field rows start from 1 again.
    n->setScale(1, 1, 1);
    // Typed positions are absolute, so 12 mm means 120 units wherever the mesh was. Height 40 on a
    // 10 mm cube gives factor 4.
    const struct {
        const char* what;
        QLineEdit* field;
        const char* text;
        std::function<bool()> acted;
    } fields[] = {
        {"dialog X", t->lineEditX, "12", [n] { return std::abs(n->getPosition().x - 120) < 1e-3; }},
        {"combined Y", c->lineEditYT, "13", [n] { return std::abs(n->getPosition().y - 130) < 1e-3; }},
        {"dock Z", d->lineEditZT, "14", [n] { return std::abs(n->getPosition().z - 140) < 1e-3; }},
        {"scale dialog Y factor", s->lineEditScaleY, "3", [n] { return n->getScale().y == 3; }},
        {"combined height", c->lineEditHeight, "40", [n] { return std::abs(n->getScale().z - 4) < 1e-4; }},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.what);
        f.field->setText(f.text);
        // Stands for Enter or leaving the field, since setText alone does not emit this signal.
        emit f.field->editingFinished();
        EXPECT_TRUE(f.acted());
    }
    // the Set buttons read their view's angle fields
    for (QPushButton* set : {r->pushButtonSet, c->pushButtonSetR, d->pushButtonSetR}) {
        // Picks the Z field of the same view as the button. A button that read another view's
        // fields would miss the typed 30.
        QLineEdit* z = set == r->pushButtonSet ? r->lineEditZ : set == c->pushButtonSetR ? c->lineEditZR : d->lineEditZR;
        // Turned back each time, or the 30 degrees set by the previous button would let this one
        // pass without doing anything.
        n->setOrientation(Ogre::Quaternion::IDENTITY);
        z->setText("30");
        set->click();
        EXPECT_NEAR(n->getOrientation().getRoll().valueDegrees(), 30, 1e-3) << set->objectName().toStdString();
    }
}
