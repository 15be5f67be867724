// The step slots of the transform views and the gizmos on the selection and its groups:
// translation, rotation and scale steps, the relative scaling of instances and groups.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <Ogre.h>

#include <QCheckBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QUndoStack>

#include "dialogs/MeshInstanceSupport.h"
#include "support/ProjectWindowTest.h"
#include "ui_viewerMainWindow.h"
#include "viewer/OgreViewer.h"
#include "viewer/TreeItemKind.h"

namespace {

// Three 10 mm cubes of three files (each its own mesh item), placed apart by the import.
class StepSlotsTest : public CubeWindowTest {
protected:
    StepSlotsTest() : CubeWindowTest("stepslots") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CubeWindowTest::SetUp());
        QStringList files = {QString::fromStdString(cube)};
        for (const char* name : {"/second.stl", "/third.stl"}) {
            writeCubeStl(env.work + name, 10.0f);
            files << QString::fromStdString(env.work + name);
        }
        viewer->onImport(&files);
        ASSERT_EQ(viewer->meshList.entries.size(), 3u);
        tree = viewer->ui->treeWidget;
    }
    Ogre::ManualObject* object(int i) { return viewer->meshList.entries[size_t(i)].instances.at(0); }
    Ogre::SceneNode* node(int i) { return object(i)->getParentSceneNode(); }
    QTreeWidgetItem* item(int i) { return viewer->objectTreeItems.at(object(i)); }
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
        QTreeWidgetItem* group = item(0)->parent() != nullptr ? item(0)->parent()->parent() : nullptr;
        EXPECT_NE(group, nullptr);
        EXPECT_EQ(group != nullptr ? group->type() : 0, int(TreeItemGroup));
        return group;
    }
    std::vector<Ogre::Vector3> positions()
    {
        return {node(0)->getPosition(), node(1)->getPosition(), node(2)->getPosition()};
    }
    int commands() { return viewer->undoStack->count(); }
    QString lastCommand() { return viewer->undoStack->text(viewer->undoStack->count() - 1); }

    QTreeWidget* tree = nullptr;
};

bool near(const Ogre::Vector3& a, const Ogre::Vector3& b, float tolerance = 1e-3f)
{
    return a.positionEquals(b, tolerance);
}

}  // namespace

TEST_F(StepSlotsTest, TranslationStepsMoveInstancesAndGroupsOnce)
{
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
        before = positions();
        (viewer->*s.slot)();
        EXPECT_TRUE(near(node(2)->getPosition(), before[2] + s.move));
        EXPECT_TRUE(near(node(0)->getPosition(), before[0]));
    }

    // a group with one of its members selected moves once, each member with its own command
    QTreeWidgetItem* group = groupFirstTwo();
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
        const QSignalBlocker quiet(tree);
        tree->clearSelection();
        item(1)->setSelected(true);
    }
    before = positions();
    n = commands();
    viewer->onXUpTranslate();
    viewer->onZUpRotate();
    EXPECT_EQ(positions(), before);
    EXPECT_EQ(commands(), n);

    // the group form itself, as the align and gizmo code call it
    before = positions();
    n = commands();
    viewer->onXDownTranslateGroup(group, 5);
    EXPECT_TRUE(near(node(0)->getPosition(), before[0] - Ogre::Vector3(50, 0, 0)));
    EXPECT_TRUE(near(node(1)->getPosition(), before[1] - Ogre::Vector3(50, 0, 0)));
    EXPECT_EQ(commands(), n + 2);
}

TEST_F(StepSlotsTest, RotationStepsTakeTheirSignFromTheCaller)
{
    select({item(2)});
    auto pitchOf = [this] { return node(2)->getOrientation().getPitch().valueDegrees(); };
    viewer->onXDownRotate();
    EXPECT_NEAR(pitchOf(), -10, 1e-3);
    double field = 2.0;
    viewer->onXDownRotate(5, &field);  // the down slot does not negate
    EXPECT_NEAR(pitchOf(), 0, 1e-3);
    viewer->presets.RotateIncrement = 0.5;
    viewer->onZUpRotate();
    EXPECT_NEAR(node(2)->getOrientation().getRoll().valueDegrees(), 5, 1e-3);

    // a group turned about Z: each member about its own origin, none moves
    QTreeWidgetItem* group = groupFirstTwo();
    select({group});
    const std::vector<Ogre::Vector3> before = positions();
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
        node(2)->setScale(1, 1, 1);
        viewer->presets.ScaleIncrement = c.field;
        (viewer->*c.slot)();
        const Ogre::Vector3 s = node(2)->getScale();
        EXPECT_NEAR(s.x, c.expected, 1e-4);
        EXPECT_FLOAT_EQ(s.x, s.z);
        EXPECT_TRUE(std::isfinite(s.y) && s.y > 0);
    }
    // the gizmo's slow step: 1.01 × 0.987 is below 1, the up step still grows
    node(2)->setScale(1, 1, 1);
    double slow = 0.987;
    viewer->onScaleXUp(1.01, &slow);
    EXPECT_NEAR(node(2)->getScale().x, 1 / (1.01 * 0.987), 1e-5);
    EXPECT_FLOAT_EQ(node(2)->getScale().y, 1);
}

TEST_F(StepSlotsTest, AnAxisStepWithoutSelectionStillSwitchesToPerAxis)
{
    tree->clearSelection();
    ASSERT_EQ(viewer->selectedNode, nullptr);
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
    EXPECT_EQ(commands(), n + 4);
    for (int k = 0; k < 4; ++k)
        viewer->undoStack->undo();
    for (int i : {0, 1})
        EXPECT_EQ(node(i)->getScale(), Ogre::Vector3::UNIT_SCALE) << i;

    // factors that are not finite numbers above 0 change nothing
    for (float bad : {0.0f, -1.0f, std::nanf(""), INFINITY}) {
        viewer->onScalePerformJob(Ogre::Vector3(bad, 1, 1), true);
        EXPECT_EQ(node(0)->getScale(), Ogre::Vector3::UNIT_SCALE) << bad;
    }
}

TEST_F(StepSlotsTest, ScalingOneInstanceKeepsItOnTheBed)
{
    select({item(2)});
    node(2)->_update(true, false);
    const float bottom = node(2)->_getWorldAABB().getMinimum().z;
    ASSERT_NEAR(bottom, 0, 1e-3);
    const int n = commands();
    viewer->onScalePerformJob_MESH(Ogre::Vector3(1, 1, 2), true, item(2));
    EXPECT_EQ(node(2)->getScale(), Ogre::Vector3(1, 1, 2));
    node(2)->_update(true, false);
    EXPECT_NEAR(node(2)->_getWorldAABB().getMinimum().z, 0, 1e-3);
    ASSERT_EQ(commands(), n + 2);
    EXPECT_EQ(viewer->undoStack->text(n), "Scale");
    EXPECT_EQ(viewer->undoStack->text(n + 1), "Translate");
    const Ogre::Vector3 start = node(2)->getPosition();
    viewer->undoStack->undo();
    viewer->undoStack->undo();
    EXPECT_EQ(node(2)->getScale(), Ogre::Vector3::UNIT_SCALE);
    EXPECT_FALSE(near(node(2)->getPosition(), start));
}

TEST_F(StepSlotsTest, PillarExitsEndAtTheMeshScale)
{
    MeshInstanceSupport* support = viewer->supportOfNode(node(2));
    ASSERT_NE(support, nullptr);
    // an exit node as the supports make them
    Ogre::SceneNode* exit = viewer->sceneManager->getRootSceneNode()->createChildSceneNode("testExit");
    const bool hadNone = support->sceneNodes.empty();
    support->sceneNodes.push_back(exit);
    viewer->onScalePerformJob_MESH(Ogre::Vector3(2, 2, 2), true, item(2));
    EXPECT_EQ(exit->getScale(), node(2)->getScale());
    EXPECT_EQ(exit->getScale(), Ogre::Vector3(2, 2, 2));
    support->sceneNodes.pop_back();
    if (hadNone)
        EXPECT_TRUE(support->sceneNodes.empty());
    viewer->sceneManager->destroySceneNode(exit);
}
