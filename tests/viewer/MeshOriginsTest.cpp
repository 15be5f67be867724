// Giving meshes back the placement their files give them relative to each other.
#include <functional>
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include <Ogre.h>

#include <QTreeWidget>
#include <QUndoStack>

#include "support/ProjectWindowTest.h"
#include "ui_viewerMainWindow.h"
#include "viewer/OgreViewer.h"

namespace {

// A shown plate with two 10 mm cubes whose files place them at X 0-10 and 30-40 mm,
// imported centred and arranged on the bed.
class MeshOriginsTest : public ProjectWindowTest {
protected:
    // The name given to the base fixture is this suite's own.
    MeshOriginsTest() : ProjectWindowTest("meshorigins") {}

    void SetUp() override
    {
        // A failed ASSERT inside the base SetUp returns only from that function, so the wrapper is
        // needed to stop this SetUp before it uses a window that did not come up.
        ASSERT_NO_FATAL_FAILURE(ProjectWindowTest::SetUp());
        processEventsFor(100);
        fileA = QString::fromStdString(env.work + "/left.stl");
        fileB = QString::fromStdString(env.work + "/right.stl");
        writeCubeStlAt(fileA.toStdString(), 10.0f, 0, 0, 0);
        // The files differ only in their X offset of 30 mm, which the scene shows as 300 units at
        // 10 units per millimetre.
        writeCubeStlAt(fileB.toStdString(), 10.0f, 30, 0, 0);
        const std::vector<Ogre::SceneNode*> nodes = importOntoPlate(viewer, {fileA, fileB});
        ASSERT_EQ(nodes.size(), 2u);
        a = nodes[0];
        b = nodes[1];
    }

    // Relies on the mesh object being the node's first attachment; the static_cast checks nothing,
    // so the node must hold a ManualObject at index 0.
    Ogre::ManualObject* objectOf(Ogre::SceneNode* node)
    {
        return static_cast<Ogre::ManualObject*>(node->getAttachedObject(0));
    }
    // Selects the nodes' tree items in order, as a user's clicks do.
    void select(std::vector<Ogre::SceneNode*> nodes)
    {
        // Starts from an empty selection, because setSelected(true) on an item does not drop the
        // ones selected earlier.
        viewer->onDeselectAll();
        for (Ogre::SceneNode* node : nodes)
            viewer->objectTreeItems.at(objectOf(node))->setSelected(true);
        // The first node given leads as selectedNode and later ones go to selectionList. A failed
        // ASSERT here leaves only this helper, not the calling test.
        ASSERT_EQ(viewer->selectedNode, nodes.empty() ? nullptr : nodes.front());
    }
    std::string fileOf(Ogre::SceneNode* node)
    {
        std::string name;
        viewer->meshList.nameOfNode(objectOf(node), name);
        return name;
    }

    QString fileA, fileB;
    // Borrowed from the scene. A successful align destroys the selected nodes, so these pointers
    // must not be followed after it.
    Ogre::SceneNode* a = nullptr;
    Ogre::SceneNode* b = nullptr;
};

}  // namespace

TEST_F(MeshOriginsTest, NewInstancesStandAsTheirFilesPlaceThemWithTheSelectedTransform)
{
    select({a, b});
    // a scale and a turn that keep the X axis, so the files' 30 mm along X stay along X
    a->setPosition(400, 500, 100);
    a->setScale(1.0f, 2.0f, 1.5f);
    const Ogre::Quaternion tilt(Ogre::Degree(30), Ogre::Vector3::UNIT_X);
    a->setOrientation(tilt);
    // The names are copied before the align, since the nodes they are read from are gone
    // afterwards.
    const std::string oldA = a->getName(), oldB = b->getName();
    const int steps = viewer->undoStack->count();
    viewer->onAlignMeshesOrigins();

    EXPECT_FALSE(viewer->sceneManager->hasSceneNode(oldA));
    EXPECT_FALSE(viewer->sceneManager->hasSceneNode(oldB));
    // Two instances go and two come, so the count stays at 2 and only the vanished names show that
    // they were replaced.
    EXPECT_EQ(int(instanceCount(viewer)), 2);
    ASSERT_NE(viewer->selectedNode, nullptr);
    ASSERT_EQ(viewer->selectionList.size(), 1u);
    Ogre::SceneNode* first = viewer->selectedNode;
    // The new selection keeps the order of the old one: the replacement of the leading node leads
    // again.
    Ogre::SceneNode* second = viewer->selectionList.front();
    EXPECT_EQ(fileOf(first), fileA.toStdString());
    EXPECT_EQ(fileOf(second), fileB.toStdString());
    for (Ogre::SceneNode* node : {first, second}) {
        SCOPED_TRACE(node->getName());
        EXPECT_EQ(node->getScale(), Ogre::Vector3(1.0f, 2.0f, 1.5f));
        EXPECT_EQ(node->getOrientation(), tilt);
        EXPECT_TRUE(viewer->objectTreeItems.at(objectOf(node))->isSelected());
    }
    // the file's centre of the first cube, (5, 5, 5) mm, under the selected transform
    const Ogre::Vector3 expectedFirst =
        Ogre::Vector3(400, 500, 100) + tilt * (Ogre::Vector3(1.0f, 2.0f, 1.5f) * Ogre::Vector3(50, 50, 50));
    // Worked through: (50, 50, 50) units scaled gives (50, 100, 75), the 30 degree tilt makes it
    // about (50, 49.1, 114.95), and the position brings it to about (450, 549.1, 214.95).
    EXPECT_NEAR(first->getPosition().distance(expectedFirst), 0.0f, 1e-3);
    // The gap of 30 mm is 300 units, left as it is by the X scale of 1 and by a turn about X.
    const Ogre::Vector3 apart = second->getPosition() - first->getPosition();
    EXPECT_NEAR(apart.x, 300.0f, 1e-3);
    EXPECT_NEAR(apart.y, 0.0f, 1e-3);
    EXPECT_NEAR(apart.z, 0.0f, 1e-3);
    // Replacing the instances adds no step to the undo stack.
    EXPECT_EQ(viewer->undoStack->count(), steps);
}

TEST_F(MeshOriginsTest, MeshesImportedAtTheirOwnOriginKeepTheSelectedPosition)
{
    // The test brings its own two files, so a and b from SetUp are not used after this call.
    viewer->clearBed();
    std::vector<Ogre::ManualObject*> objects;
    std::vector<Ogre::SceneNode*> nodes;
    std::vector<OgreViewer::InstanceKey> keys;
    OgreViewer::Fixes<QString> fileFixes, sha1Fixes;
    OgreViewer::Fixes<qulonglong> sizeFixes;
    const QString c = QString::fromStdString(env.work + "/c.stl"), d = QString::fromStdString(env.work + "/d.stl");
    writeCubeStlAt(c.toStdString(), 10.0f, 0, 0, 0);
    writeCubeStlAt(d.toStdString(), 10.0f, 0, 30, 0);
    viewer->importFiles({c, d}, {}, {}, objects, nodes, keys, false, fileFixes, sha1Fixes, sizeFixes, false, nullptr);
    ASSERT_EQ(nodes.size(), 2u);
    // Selected against the import order, so that the leading mesh is decided by the selection and
    // not by which file came first.
    select({nodes[1], nodes[0]});
    // Only the leading node is moved. Both replacements must end at this position, although the
    // files lie 30 mm apart along Y: that distance is not added to the node positions here.
    nodes[1]->setPosition(70, 80, 0);
    viewer->onAlignMeshesOrigins();
    ASSERT_EQ(viewer->selectionList.size(), 1u);
    EXPECT_EQ(viewer->selectedNode->getPosition(), Ogre::Vector3(70, 80, 0));
    EXPECT_EQ(viewer->selectionList.front()->getPosition(), Ogre::Vector3(70, 80, 0));
    EXPECT_EQ(fileOf(viewer->selectedNode), d.toStdString());
}

TEST_F(MeshOriginsTest, FewerThanTwoSelectedMeshesAreRefused)
{
    struct Row {
        const char* name;
        // A member pointer lets one loop drive both slots, whose refusals differ only in the box
        // title.
        void (OgreViewer::*slot)();
        const char* title;
        int selected;
    };
    const Row rows[] = {
        {"align, one", &OgreViewer::onAlignMeshesOrigins, "Align Meshes Origins", 1},
        {"align, none", &OgreViewer::onAlignMeshesOrigins, "Align Meshes Origins", 0},
        {"reset, one", &OgreViewer::onResetMeshesOrigins, "Reset Meshes Origins", 1},
        {"reset, none", &OgreViewer::onResetMeshesOrigins, "Reset Meshes Origins", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        select(row.selected == 1 ? std::vector<Ogre::SceneNode*>{a} : std::vector<Ogre::SceneNode*>{});
        // Cleared for each row, so a set flag afterwards could only come from the slot under test.
        viewer->modified = false;
        // Created anew in each row, so box 0 belongs to this call and not to an earlier one.
        ModalAnswerer answerer;
        std::invoke(row.slot, viewer);
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, row.title);
        EXPECT_EQ(answerer.boxes[0].text, "Please select at least 2 meshes before");
        EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Information);
        EXPECT_FALSE(viewer->modified);
        // The refusal must leave the instances alone, which also keeps a valid for the next row.
        EXPECT_TRUE(viewer->sceneManager->hasSceneNode(a->getName()));
        EXPECT_EQ(int(instanceCount(viewer)), 2);
    }
}

TEST_F(MeshOriginsTest, ResetOnlyMarksThePlateModified)
{
    select({a, b});
    const Ogre::Vector3 pa = a->getPosition(), pb = b->getPosition();
    viewer->modified = false;
    ModalAnswerer answerer;
    viewer->onResetMeshesOrigins();
    // Gives queued work a chance to run before the positions are compared, so a delayed move would
    // be noticed too.
    processEventsFor(50);
    EXPECT_TRUE(answerer.boxes.empty());
    EXPECT_TRUE(viewer->modified);
    EXPECT_EQ(a->getPosition(), pa);
    EXPECT_EQ(b->getPosition(), pb);
    EXPECT_EQ(viewer->selectedNode, a);
    EXPECT_EQ(viewer->selectionList, std::list<Ogre::SceneNode*>{b});
}

TEST_F(MeshOriginsTest, AFailedReimportDeletesNothing)
{
    select({a, b});
    // the next instance's node name is taken: the scene refuses the import's first node
    const std::string taken = "stlDebug" + std::to_string(viewer->meshList.stlDebugCounter + 1) + "_";
    // With the counter at 2, for example, the taken name is stlDebug3_. Ogre throws when a node
    // name is used twice, and the align has to catch that before it removes the old instances. The
    // counter is read just before, as any import in between would make the name stale.
    viewer->sceneManager->getRootSceneNode()->createChildSceneNode(taken);
    const int items = viewer->ui->treeWidget->topLevelItemCount();
    EXPECT_NO_THROW(viewer->onAlignMeshesOrigins());
    EXPECT_TRUE(viewer->sceneManager->hasSceneNode(a->getName()));
    EXPECT_TRUE(viewer->sceneManager->hasSceneNode(b->getName()));
    EXPECT_EQ(int(instanceCount(viewer)), 2);
    // An unchanged row count shows that the failed import left no half-made tree item behind.
    EXPECT_EQ(viewer->ui->treeWidget->topLevelItemCount(), items);
    EXPECT_EQ(viewer->selectedNode, a);
    EXPECT_EQ(viewer->selectionList, std::list<Ogre::SceneNode*>{b});
}

TEST_F(MeshOriginsTest, InstancesWithoutAFileAreKept)
{
    // two bare scene objects that no mesh entry holds: no file to import, nothing replaced
    std::vector<Ogre::SceneNode*> bare;
    for (const char* name : {"bareOne", "bareTwo"}) {
        Ogre::SceneNode* node = viewer->sceneManager->getRootSceneNode()->createChildSceneNode(name);
        node->attachObject(viewer->sceneManager->createManualObject(std::string(name) + "_object"));
        bare.push_back(node);
    }
    // Set directly because select() looks nodes up in objectTreeItems, and these nodes were made
    // in the scene without an import.
    viewer->selectedNode = bare[0];
    viewer->selectionList = {bare[1]};
    viewer->onAlignMeshesOrigins();
    EXPECT_TRUE(viewer->sceneManager->hasSceneNode("bareOne"));
    EXPECT_TRUE(viewer->sceneManager->hasSceneNode("bareTwo"));
    EXPECT_TRUE(viewer->sceneManager->hasSceneNode(a->getName()));
    EXPECT_EQ(int(instanceCount(viewer)), 2);
    EXPECT_EQ(viewer->selectedNode, bare[0]);
    // Drops the hand-made selection, so the viewer does not still point at the bare nodes when the
    // test ends.
    viewer->selectedNode = nullptr;
    viewer->selectionList.clear();
}
