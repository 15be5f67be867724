/*
 * Drives the viewer window through the commands of its object tree (group, ungroup, rename, hide,
 * duplicate, delete, change material, translate) and checks that the tree, the scene, the mesh
 * list, the slicer dialogs and the undo stack still agree. The fixture imports four cube instances
 * from two files, and its tests address them by import index. A selection is made with the tree's
 * signals on, so the viewer expands it and fills its scene selection, or with them blocked, so
 * only the tree changes; commands read one or the other, which decides the helper a test needs.
 * Modal dialogs are answered by a hook that a test can extend. The last test works without the
 * fixture: it opens and destroys whole main windows holding wipe towers and compares the
 * allocations left behind.
 */
#include <gtest/gtest.h>

#include <memory>

#include <Ogre.h>

#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QListWidgetItem>
#include <QProgressDialog>
#include <QSettings>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTreeWidget>
#include <QUndoStack>

#include "app/SlicerMain.h"
#include "dialogs/MeshInstanceSupport.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "store/WipeTowerData.h"
#include "dialogs/WipeTowersDialog.h"
#include "geometry/MeshModel.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/supports/FaceSupports.h"
#include "support/GuiTestEnv.h"
#include "support/LiveAllocations.h"
#include "support/ProjectWindowTest.h"
#include "support/ViewerTestTools.h"
#include "ui_combinedTRS.h"
#include "ui_viewerMainWindow.h"
#include "viewer/OgreViewer.h"
#include "viewer/TreeItemKind.h"
#include "viewer/tools/CameraDialog.h"

namespace {

// Reads the material really set on the drawn object, which can differ from the name recorded in
// objectMaterials. Only the first section counts, and at() throws for an object without sections.
std::string materialOf(Ogre::ManualObject* object) {
    return object->getSections().at(0)->getMaterialName();
}

// Two files, four instances (a, a, b, b), all through the import.
class GroupsTest : public ProjectWindowTest {
protected:
    GroupsTest() : ProjectWindowTest("groups") {}

    // The base SetUp must come first, as the viewer and the work folder are used right after it. A
    // fatal failure there or in the count check below ends SetUp, and gtest then skips the test
    // body.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ProjectWindowTest::SetUp());
        tree = viewer->ui->treeWidget;
        a = env.work + "/a.stl";
        b = env.work + "/b.stl";
        writeCubeStl(a, 10.0f);
        writeCubeStl(b, 20.0f);
        // A progress dialog is reported as handled so that the import can run on. Any other modal
        // goes to the test's own hook, or is reported as not handled when no hook is set. The hook
        // is looked up at call time, so a test can set it later.
        answerer.otherModal = [this](QWidget* modal) {
            if (qobject_cast<QProgressDialog*>(modal) != nullptr) return true;
            return otherModal ? otherModal(modal) : false;
        };
        // Naming a file twice gives two instances of one mesh entry, not two entries. The order
        // fixes the indices used by the tests: 0 and 1 are the 10 mm cubes, 2 and 3 the 20 mm
        // ones.
        QStringList files = {QString::fromStdString(a), QString::fromStdString(a),
                             QString::fromStdString(b), QString::fromStdString(b)};
        std::vector<Ogre::SceneNode*> nodes;
        std::vector<OgreViewer::InstanceKey> keys;
        OgreViewer::Fixes<QString> fileFixes, sha1Fixes;
        OgreViewer::Fixes<qulonglong> sizeFixes;
        viewer->importFiles(files, {}, {}, objects, nodes, keys, true, fileFixes, sha1Fixes,
                            sizeFixes, true, nullptr);
        ASSERT_EQ(objects.size(), 4u);
        // Starts the tests from an unmodified project, so that a later true can only come from the
        // command under test.
        viewer->modified = false;
    }

    // Gives the instance's own item, not the item right below a group. The levels are group, mesh
    // file item, instance item, so item(0)->parent()->parent() is the group, or null for an
    // ungrouped instance.
    QTreeWidgetItem* item(int instance) {
        return viewer->objectTreeItems.at(objects[size_t(instance)]);
    }
    // Asks the live object for its node, so a test that deletes an instance has to fetch the node
    // beforehand.
    Ogre::SceneNode* node(int instance) { return objects[size_t(instance)]->getParentSceneNode(); }

    // Selects the items through the tree (the synchronisation runs).
    void select(const std::vector<QTreeWidgetItem*>& items) {
        // The signals stay on here, so the viewer reacts to the clearing and to each added item
        // and may select more than was asked for.
        tree->clearSelection();
        for (QTreeWidgetItem* i : items) i->setSelected(true);
    }
    // Selects exactly these items, without the synchronisation.
    void selectQuiet(const std::vector<QTreeWidgetItem*>& items) {
        // Blocks the tree's signals until the method returns. The viewer's selectedNode and
        // selectionList therefore keep their former values, and a test whose command reads them
        // has to set them by hand.
        const QSignalBlocker blocker(tree);
        tree->clearSelection();
        for (QTreeWidgetItem* i : items) i->setSelected(true);
    }

    // Groups instances 0 and 1, then that group again: outer > inner > {0, 1}.
    void groupTwice() {
        // A new group is appended at the top level, which is why the last top level item is read
        // after both calls. The count goes from 4 to 3 (b, b, inner) and stays 3 when outer takes
        // the place of inner.
        select({item(0), item(1)});
        viewer->onGroup();
        inner = tree->topLevelItem(tree->topLevelItemCount() - 1);
        selectQuiet({inner});
        viewer->onGroup();
        outer = tree->topLevelItem(tree->topLevelItemCount() - 1);
    }

    // Group of instances 0 and 1 inside an outer group: outer > inner > {a, a}.
    void makeNestedGroups() {
        // Checks the starting point the tests rely on, then clears the selection with signals on,
        // so that the scene selection is emptied along with the tree's.
        groupTwice();
        ASSERT_EQ(inner->parent(), outer);
        ASSERT_EQ(tree->topLevelItemCount(), 3);  // b, b, outer
        tree->clearSelection();
    }

    // The leading :: is needed, since the member's name hides the free function and the call would
    // otherwise find the member itself.
    size_t instanceCount() const { return ::instanceCount(viewer); }

    // No holder keeps the object.
    void expectForgotten(Ogre::ManualObject* object, Ogre::SceneNode* node) {
        // Both pointers serve to look up entries after the deletion, so callers must save them
        // while the object still exists. The node is passed separately because the deleted object
        // can no longer be asked for it.
        EXPECT_EQ(viewer->objectTreeItems.count(object), 0u);
        EXPECT_EQ(viewer->objectMaterials.count(object), 0u);
        EXPECT_EQ(viewer->quickSliceDialog->objectItems.count(object), 0u);
        EXPECT_EQ(viewer->sliceDialog->instanceItems.count(object), 0u);
        EXPECT_EQ(viewer->cameraDialog->faceNormals.count(node), 0u);
        EXPECT_FALSE(viewer->meshList.findEntryByNode(object));
    }

    QTreeWidget* tree = nullptr;
    // Paths of the two cube files in the test's work folder.
    std::string a, b;
    // Records the message boxes it answers in boxes. Tests clear that list before a command, so
    // that a size of 1 counts the boxes of this command alone.
    ModalAnswerer answerer;
    // A test's own answer to modals other than progress dialogs: returns true when it dealt with
    // the modal. Tests store lambdas here that capture locals by reference, so it must not be
    // called once the test body has ended.
    std::function<bool(QWidget*)> otherModal;
    // The imported instances in import order, behind item() and node(). Deleting an instance
    // leaves its pointer in place here, so its index must not be used afterwards.
    std::vector<Ogre::ManualObject*> objects;
    // Set by groupTwice and null before it; inner and outer dangle once their groups are deleted
    // or dissolved.
    QTreeWidgetItem* inner = nullptr;
    QTreeWidgetItem* outer = nullptr;
};

}  // namespace

// One instance of the nested pair is picked, and the synchronisation has to climb past inner to
// outer and then select the members below it. The ungrouped cube shows that the selection stops at
// the group.
TEST_F(GroupsTest, OneMemberSelectsTheWholeTopLevelGroupThroughNesting) {
    makeNestedGroups();
    select({item(1)});
    EXPECT_TRUE(outer->isSelected());
    EXPECT_TRUE(item(0)->isSelected());
    EXPECT_TRUE(item(1)->isSelected());
    EXPECT_FALSE(item(2)->isSelected());
    // the scene selection is the group's two instances
    std::vector<Ogre::SceneNode*> selected(viewer->selectionList.begin(),
                                           viewer->selectionList.end());
    // selectedNode is kept apart from selectionList, so the scene selection is only complete with
    // both. Sorting by address makes the comparison independent of which node became the main one.
    selected.push_back(viewer->selectedNode);
    std::sort(selected.begin(), selected.end());
    std::vector<Ogre::SceneNode*> expected = {node(0), node(1)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(selected, expected);
    // SetUp cleared the flag and selecting does not set it, so it was the grouping that marked the
    // project as changed.
    EXPECT_TRUE(viewer->modified);
    saveWindowPng(viewer, "groups_after_grouping");
}

// A refused grouping has to report once and leave the tree as it was. In the first case the items
// differ both in type and in level, since inner lies below outer and the cube at the top; the type
// message is expected, so that check comes first.
TEST_F(GroupsTest, GroupingMessagesLeaveNoEmptyGroup) {
    makeNestedGroups();
    struct Case {
        const char* what;
        std::vector<int> instances;  // selected instance items
        bool withInner;              // the nested group selected too
        QString message;
    };
    const std::vector<Case> cases = {
        {"group with an ungrouped mesh",
         {2},
         true,
         "We can group only items of the same type: mesh or group"},
        {"instances under different parents",
         {0, 2},
         false,
         "We can only group items at the same hierarchy level"},
    };
    for (const Case& c : cases) {
        std::vector<QTreeWidgetItem*> items;
        for (int i : c.instances) items.push_back(item(i));
        if (c.withInner) items.push_back(inner);
        selectQuiet(items);
        viewer->selectionMode = 2;  // keep the selection as given
        answerer.boxes.clear();
        const int before = tree->topLevelItemCount();
        viewer->onGroup();
        processEventsFor(50);
        // Back to the mode in which picking a member selects its whole group, before the checks
        // that may end the test.
        viewer->selectionMode = 1;
        ASSERT_EQ(answerer.boxes.size(), 1u) << c.what;
        EXPECT_EQ(answerer.boxes[0].title, "Group") << c.what;
        EXPECT_EQ(answerer.boxes[0].text, c.message) << c.what;
        EXPECT_EQ(tree->topLevelItemCount(), before) << c.what;
        EXPECT_EQ(inner->parent(), outer) << c.what;
    }
}

// An empty selection is no error: the command shows no message here and appends a group with the
// default name, already selected.
TEST_F(GroupsTest, GroupingNothingGivesAnEmptySelectedGroup) {
    tree->clearSelection();
    viewer->onGroup();
    QTreeWidgetItem* group = tree->topLevelItem(tree->topLevelItemCount() - 1);
    EXPECT_EQ(group->type(), TreeItemGroup);
    EXPECT_EQ(group->text(0), "Group");
    EXPECT_EQ(group->childCount(), 0);
    EXPECT_TRUE(group->isSelected());
}

// Dissolving inner hands its two file items to outer, which then has 2 children. Dissolving outer
// moves them to the top level beside the two b items, giving 4, one per instance as after the
// import.
TEST_F(GroupsTest, UngroupingANestedGroupMovesItsContentOneLevelUp) {
    makeNestedGroups();
    selectQuiet({inner});
    viewer->onUnGroup();
    ASSERT_EQ(outer->childCount(), 2);
    EXPECT_EQ(item(0)->parent()->parent(), outer);
    EXPECT_EQ(item(1)->parent()->parent(), outer);
    selectQuiet({outer});
    viewer->onUnGroup();
    EXPECT_EQ(tree->topLevelItemCount(), 4);
    EXPECT_EQ(item(0)->parent()->parent(), nullptr);
}

TEST_F(GroupsTest, RenamingNeedsOneGroupAndKeepsTheNameOnEmptyText) {
    makeNestedGroups();
    // Both orders are tried so that the refusal does not depend on which group was selected first.
    for (const auto& order : {std::vector<QTreeWidgetItem*>{inner, outer},
                              std::vector<QTreeWidgetItem*>{outer, inner}}) {
        selectQuiet(order);
        answerer.boxes.clear();
        viewer->onRenameGroup();
        processEventsFor(50);
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "Rename Group");
        EXPECT_EQ(answerer.boxes[0].text, "Please select one group");
    }
    QString typed;
    // Reads typed by reference, so one hook serves both renames below with different texts.
    // Returning false for other modals leaves them to the answerer.
    otherModal = [&](QWidget* modal) {
        auto* input = qobject_cast<QInputDialog*>(modal);
        if (input == nullptr) return false;
        input->setTextValue(typed);
        input->accept();
        return true;
    };
    selectQuiet({inner});
    typed = "Wheels";
    viewer->onRenameGroup();
    EXPECT_EQ(inner->text(0), "Wheels");
    // Accepting the dialog with an empty text has to act like a cancel: the name from the first
    // rename stays.
    typed = "";
    viewer->onRenameGroup();
    EXPECT_EQ(inner->text(0), "Wheels");
}

// Checks the lookups that turn a tree selection into one top level group and one ungrouped
// instance, and then those that go from a group to its objects and box and from a node back to its
// item.
TEST_F(GroupsTest, SingleSelectedTakesOneTopGroupAndOneUngroupedInstance) {
    makeNestedGroups();
    QTreeWidgetItem* group = nullptr;
    QTreeWidgetItem* mesh = nullptr;
    selectQuiet({outer, item(2)});
    EXPECT_TRUE(viewer->GETSINGLESELECTED(group, mesh));
    EXPECT_EQ(group, outer);
    EXPECT_EQ(mesh, item(2));
    // Two ungrouped instances are one too many, so the call has to fail instead of taking one of
    // them.
    selectQuiet({item(2), item(3)});
    EXPECT_FALSE(viewer->GETSINGLESELECTED(group, mesh));
    // instances inside a group and nested groups do not count
    selectQuiet({inner, item(0)});
    // A selection in which nothing qualifies still succeeds, with both results null. Callers
    // therefore have to test the pointers and not only the returned value.
    EXPECT_TRUE(viewer->GETSINGLESELECTED(group, mesh));
    EXPECT_EQ(group, nullptr);
    EXPECT_EQ(mesh, nullptr);

    std::vector<Ogre::ManualObject*> members;
    viewer->GETMESHINSTANCES(outer, members);
    // The members are found through the nested group and compared in sequence, so their order
    // counts too.
    EXPECT_EQ(members, (std::vector<Ogre::ManualObject*>{objects[0], objects[1]}));
    Ogre::AxisAlignedBox box;
    viewer->GETAXISALIGNEDBOX(outer, box);
    Ogre::AxisAlignedBox expected = objects[0]->getWorldBoundingBox(true);
    expected.merge(objects[1]->getWorldBoundingBox(true));
    EXPECT_NEAR(box.getMinimum().x, expected.getMinimum().x, 0.01);
    EXPECT_NEAR(box.getMaximum().x, expected.getMaximum().x, 0.01);
    // A millimetre is 10 scene units, so the 10 mm cube standing on z = 0 reaches z = 100.
    EXPECT_NEAR(box.getMaximum().z, 100.0, 0.01);  // a 10 mm cube on the bed
    QTreeWidgetItem* found = nullptr;
    Ogre::ManualObject* toAlign = nullptr;
    // The object is found in either case, but an item is given only for an ungrouped instance, so
    // callers have to expect a null item.
    viewer->GETTREEITEM(node(0), found, toAlign);
    EXPECT_EQ(toAlign, objects[0]);
    EXPECT_EQ(found, nullptr);  // inside a group
    viewer->GETTREEITEM(node(2), found, toAlign);
    EXPECT_EQ(found, item(2));
}

TEST_F(GroupsTest, HidingAndShowing) {
    // Counts the instance items drawn in the colour of hidden ones, which is how the tree shows
    // visibility.
    auto grayCount = [&] {
        int n = 0;
        for (int i = 0; i < 4; ++i) n += item(i)->foreground(0) == viewer->hiddenItemForeground;
        return n;
    };
    // nothing selected: the selection commands do nothing
    viewer->onHideSelection();
    EXPECT_EQ(grayCount(), 0);
    // Selects one cube first, so that the checks on bounding boxes cover a node whose box would
    // otherwise be shown.
    select({item(0)});
    viewer->onHideAll();
    EXPECT_EQ(grayCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(node(i)->getAttachedObject(0)->isVisible());
        EXPECT_FALSE(node(i)->getShowBoundingBox());
    }
    viewer->onShowAll();
    EXPECT_EQ(grayCount(), 0);
    EXPECT_TRUE(objects[0]->isVisible());
    EXPECT_FALSE(node(0)->getShowBoundingBox());  // off, also for the selected node

    select({item(1), item(2)});
    viewer->onHideSelection();
    EXPECT_FALSE(objects[1]->isVisible());
    EXPECT_NE(viewer->selectedNode, nullptr);  // a hidden node stays selected
    viewer->onShowSelection();
    EXPECT_TRUE(objects[1]->isVisible());
    // Unlike onShowAll, showing the selection also turns the bounding boxes of the selected nodes
    // back on.
    EXPECT_TRUE(node(1)->getShowBoundingBox());

    // Cubes 1 and 2 are still the selection, so 0 and 3 have to disappear while these two keep
    // their boxes.
    viewer->onHideAllExceptSelection();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(objects[size_t(i)]->isVisible(), i == 1 || i == 2) << i;
    EXPECT_TRUE(node(2)->getShowBoundingBox());
    EXPECT_FALSE(viewer->modified);  // no project stores visibility
    saveWindowPng(viewer, "groups_after_hide_all_except_selection");
}

// With a group and its nested group both selected, deleting outer already takes inner with it, so
// the command must not delete inner a second time. The two rounds swap the order of selection; the
// first removes the a cubes and the second the b cubes.
TEST_F(GroupsTest, DeletingANestedGroupWithItsTopGroupOnce) {
    for (const bool innerFirst : {true, false}) {
        SCOPED_TRACE(innerFirst);
        if (!innerFirst) {
            // the two b instances become the nested groups of the second round
            objects = {objects[2], objects[3]};
            // Not makeNestedGroups, which expects 3 top level items: only the two b items are left
            // by now, and grouping them twice leaves just outer.
            groupTwice();
        } else {
            makeNestedGroups();
        }
        // Grouping has set the flag, so it is cleared to let the check at the end of the round see
        // the deletion alone.
        viewer->modified = false;
        // Saved before the deletion, because the objects cannot be asked for their nodes
        // afterwards.
        const std::vector<Ogre::ManualObject*> gone = {objects[0], objects[1]};
        const std::vector<Ogre::SceneNode*> goneNodes = {node(0), node(1)};
        const size_t entries = viewer->meshList.entries.size();
        // The count is 3 in the first round and 1 in the second, so the tree is empty at the end.
        // The mesh entries and the dialogs' items go from 2 to 1 and then to 0.
        const int topLevel = tree->topLevelItemCount();
        // the slicer dialogs' trees: one item per file, which goes with the file's last instance
        QTreeWidget* quickTree = viewer->quickSliceDialog->cfgTreeMeshes;
        QTreeWidget* sliceTree = viewer->sliceDialog->form.ui.cfgTreeMeshes;
        const int dialogTopLevel = quickTree->topLevelItemCount();
        EXPECT_EQ(sliceTree->topLevelItemCount(), dialogTopLevel);
        selectQuiet(innerFirst ? std::vector<QTreeWidgetItem*>{inner, outer}
                               : std::vector<QTreeWidgetItem*>{outer, inner});
        viewer->onDelete();
        EXPECT_EQ(tree->topLevelItemCount(), topLevel - 1);
        EXPECT_EQ(viewer->meshList.entries.size(),
                  entries - 1);  // the last instance took its entry
        EXPECT_EQ(quickTree->topLevelItemCount(), dialogTopLevel - 1);
        EXPECT_EQ(sliceTree->topLevelItemCount(), dialogTopLevel - 1);
        EXPECT_EQ(viewer->quickSliceDialog->meshItems.size(), size_t(dialogTopLevel - 1));
        EXPECT_EQ(viewer->sliceDialog->meshItems.size(), size_t(dialogTopLevel - 1));
        for (size_t i = 0; i < gone.size(); ++i) expectForgotten(gone[i], goneNodes[i]);
        EXPECT_EQ(viewer->selectedNode, nullptr);
        EXPECT_TRUE(viewer->modified);  // a deleted mesh is a change to save
    }
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_EQ(instanceCount(), 0u);
}

// Deleting the members one by one differs from deleting their group: inner and outer stay in the
// tree even though nothing is left in them. The mesh entry of a still goes with its last instance.
TEST_F(GroupsTest, SingleInstancesLeaveTheirGroupEvenEmpty) {
    makeNestedGroups();
    viewer->selectionMode = 2;
    selectQuiet({item(0), item(1)});
    viewer->selectionMode = 1;
    // the scene selection as a pick leaves it
    viewer->selectedNode = node(0);
    viewer->selectionList = {node(1)};
    Ogre::ManualObject* first = objects[0];
    Ogre::SceneNode* firstNode = node(0);
    viewer->onDelete();
    EXPECT_EQ(inner->childCount(), 0);
    EXPECT_EQ(inner->parent(), outer);
    EXPECT_EQ(viewer->meshList.entries.size(), 1u);
    expectForgotten(first, firstNode);
}

// The tower is put together by hand, without the wipe tower dialog, so it has to be entered in the
// scene, in the tree and in both maps, which mirror each other.
TEST_F(GroupsTest, AWipeTowerItemWithAGroupDeletesTheGroupOnly) {
    makeNestedGroups();
    Ogre::ManualObject* tower = viewer->sceneManager->createManualObject("tower");
    tower->begin("BaseWhite", Ogre::RenderOperation::OT_TRIANGLE_LIST);
    tower->position(0, 0, 0);
    tower->position(1, 0, 0);
    tower->position(0, 1, 0);
    tower->end();
    viewer->sceneManager->getRootSceneNode()
        ->createChildSceneNode("tower_node")
        ->attachObject(tower);
    auto* towerItem = new QTreeWidgetItem(tree, QStringList("Tower"), TreeItemWipeTower);
    viewer->objectTreeItems[tower] = towerItem;
    viewer->treeItemObjects[towerItem] = tower;
    selectQuiet({towerItem, outer});
    viewer->onDelete();
    // The tower was appended behind b, b and outer at index 3, and moves to 2 when outer goes. The
    // two b cubes remain as instances.
    EXPECT_EQ(tree->indexOfTopLevelItem(towerItem), 2);
    EXPECT_EQ(viewer->treeItemObjects.at(towerItem), tower);
    EXPECT_EQ(instanceCount(), 2u);
}

// Changes one property after another on the two members, so that a copy built from defaults
// instead of from its source would show: names on the groups, the material on cube 0, scale,
// rotation and height on cube 1.
TEST_F(GroupsTest, ADuplicatedGroupKeepsNestingNamesMaterialsAndPlacement) {
    makeNestedGroups();
    inner->setText(0, "Inner");
    outer->setText(0, "Outer");
    viewer->onChangeMaterial(node(0), "BaseWhiteNoLighting", false);
    node(1)->setScale(2, 2, 2);
    node(1)->setOrientation(Ogre::Quaternion(Ogre::Degree(30), Ogre::Vector3::UNIT_Z));
    node(1)->setPosition(node(1)->getPosition().x, node(1)->getPosition().y, 42);
    viewer->selectionMode = 2;
    selectQuiet({outer});
    viewer->selectionMode = 1;
    // The set-up above may have set the flag, so it is cleared to tie the next check to the
    // duplication.
    viewer->modified = false;
    viewer->onDuplicate();
    EXPECT_TRUE(viewer->modified);
    // The three top level items plus the copy, which is appended last and so has index 3.
    ASSERT_EQ(tree->topLevelItemCount(), 4);
    QTreeWidgetItem* copy = tree->topLevelItem(3);
    EXPECT_EQ(copy->type(), TreeItemGroup);
    EXPECT_EQ(copy->text(0), "Outer");
    ASSERT_EQ(copy->childCount(), 1);
    QTreeWidgetItem* innerCopy = copy->child(0);
    EXPECT_EQ(innerCopy->text(0), "Inner");
    ASSERT_EQ(innerCopy->childCount(), 2);
    EXPECT_EQ(instanceCount(), 6u);
    EXPECT_FALSE(copy->isSelected());
    Ogre::ManualObject* copies[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(innerCopy->child(i)->type(), TreeItemMeshFile);
        // Goes down from the file item to its instance item, as only the latter is a key of
        // treeItemObjects.
        copies[i] = viewer->treeItemObjects.at(innerCopy->child(i)->child(0));
    }
    EXPECT_EQ(materialOf(copies[0]), "BaseWhiteNoLighting");
    EXPECT_EQ(viewer->objectMaterials.at(copies[0]), "BaseWhiteNoLighting");
    Ogre::SceneNode* copyNode = copies[1]->getParentSceneNode();
    EXPECT_EQ(copyNode->getScale(), Ogre::Vector3(2, 2, 2));
    // Compares within a small angle, since the rotation may pick up rounding errors on its way to
    // the copy.
    EXPECT_TRUE(copyNode->getOrientation().equals(node(1)->getOrientation(), Ogre::Radian(1e-4f)));
    EXPECT_FLOAT_EQ(copyNode->getPosition().z, 42.0f);
    EXPECT_EQ(viewer->meshList.entries.size(), 2u);  // no file read again
}

TEST_F(GroupsTest, DuplicateManyCopiesEachInstanceAndNamesTheFileOnce) {
    makeNestedGroups();
    // a group selected: nothing copied, still modified
    viewer->modified = false;
    // Only the group's item is selected and the scene selection was emptied before, so there is no
    // instance to copy.
    selectQuiet({outer});
    viewer->onDuplicateMany();
    EXPECT_TRUE(viewer->modified);
    EXPECT_EQ(instanceCount(), 4u);

    // QSettings objects of the same application share their values, so this temporary one reaches
    // the viewer. The path of b is put second to show that it moves to the front and is not listed
    // twice.
    QSettings().setValue("recentImportFilesList",
                         QStringList{"other.stl", QString::fromStdString(b)});
    otherModal = [&](QWidget* modal) {
        auto* input = qobject_cast<QInputDialog*>(modal);
        if (input == nullptr) return false;
        input->setIntValue(3);
        input->accept();
        return true;
    };
    select({item(2), item(3)});
    ASSERT_NE(viewer->selectedNode, nullptr);
    viewer->onDuplicateMany();
    // Three copies for each of the two selected cubes make 6 more: 4 + 6 = 10 in total, and 2 + 6
    // = 8 in the entry of b.
    EXPECT_EQ(instanceCount(), 10u);
    EXPECT_EQ(viewer->meshList.entries[1].instances.size(), 8u);
    const QStringList recent = QSettings().value("recentImportFilesList").toStringList();
    EXPECT_EQ(recent, (QStringList{QString::fromStdString(b), "other.stl"}));
}

TEST_F(GroupsTest, CopiesGetTheSourceSupportStateOnTheirOwnPlacedMesh) {
    // The reference is used across the duplication, which relies on a copy joining the entry of
    // its source and not adding a new one to entries.
    ProjectMeshEntry& entry = viewer->meshList.entries[1];
    MeshInstanceSupport* source = entry.supports[0];
    // The same value is set in the interface settings and in the grid, as the copy has to take
    // over both.
    source->uiConf.gridXInc = 1234;
    source->cGrid = new FaceSupports();
    source->cGrid->gridXInc = 1234;
    select({item(2)});
    viewer->undoStack->clear();
    viewer->onDuplicate();
    ASSERT_EQ(entry.supports.size(), 3u);
    MeshInstanceSupport* copy = entry.supports[2];
    EXPECT_EQ(copy->uiConf.gridXInc, 1234);
    ASSERT_NE(copy->cGrid, nullptr);
    // A grid of its own, so that changing or freeing one instance's supports leaves the other's
    // alone. Its model must also be the copy's placed mesh and not that of the source.
    EXPECT_NE(copy->cGrid, source->cGrid);
    ASSERT_NE(copy->cGrid->model, nullptr);
    EXPECT_EQ(copy->cGrid->model, copy->placedModel);
    // the placed mesh stands where the copy stands (micrometres = scene units x 100)
    const Ogre::AxisAlignedBox box = entry.instances[2]->getWorldBoundingBox(true);
    EXPECT_NEAR(copy->placedModel->box.xMin, box.getMinimum().x * 100.0, 1.0);
    EXPECT_EQ(copy->sceneNodes.size(), 2u);  // bed and object pillar displays
    // the move of the copy is recorded, with no increment, then the Duplicate itself, whose
    // undo takes the copy away
    ASSERT_EQ(viewer->undoStack->count(), 2);
    EXPECT_EQ(viewer->undoStack->text(0), "Translate");
    EXPECT_EQ(viewer->undoStack->text(1), "Duplicate");
    viewer->undoStack->undo();
    // Undo empties the slot but does not remove it, so the later indices stay valid and loops over
    // an entry have to skip null.
    EXPECT_EQ(entry.instances[2], nullptr);
}

TEST_F(GroupsTest, TranslationMovesSupportsAndUndoes) {
    MeshInstanceSupport* support = viewer->meshList.entries[0].supports[0];
    support->cGrid = new FaceSupports();
    // Creates the two display nodes whose movement is checked below; without them the translation
    // would have no supports to move.
    support->showPillarsOnExit(viewer, true, true, "BaseWhite", "BaseWhite");
    ASSERT_EQ(support->sceneNodes.size(), 2u);
    const Ogre::Vector3 start = node(0)->getPosition();
    viewer->undoStack->clear();
    // QUndoStack::push calls redo() at once. As the node has already been moved, that first redo
    // must not move it again, or it would end at 10 instead of 5.
    viewer->onPerformTranslation(node(0), Ogre::Vector3(5, 0, 0), true, true);
    EXPECT_EQ(node(0)->getPosition(),
              start + Ogre::Vector3(5, 0, 0));  // moved once, not again by the push
    // The support nodes hold an offset that starts at zero, not the cube's position, so they have
    // to show exactly the distance moved.
    EXPECT_EQ(support->sceneNodes[0]->getPosition(), Ogre::Vector3(5, 0, 0));
    EXPECT_TRUE(viewer->modified);
    viewer->undoStack->undo();
    EXPECT_EQ(node(0)->getPosition(), start);
    EXPECT_EQ(support->sceneNodes[0]->getPosition(), Ogre::Vector3::ZERO);
    // This redo, unlike the one made by the push, really has to move the node.
    viewer->undoStack->redo();
    EXPECT_EQ(node(0)->getPosition(), start + Ogre::Vector3(5, 0, 0));
}

// Deletes a cube once with the normals hidden and once with them shown. Both ways the normals kept
// under its node must go with it, as switching the display later walks over what is left.
TEST_F(GroupsTest, DeletedInstanceThenShowNormals) {
    for (const bool shownFirst : {false, true}) {
        SCOPED_TRACE(shownFirst);
        // onShowNormals is a toggle, so it is called only when the state differs from the one this
        // round needs.
        if (viewer->cameraDialog->normalsShown != shownFirst) viewer->cameraDialog->onShowNormals();
        select({item(shownFirst ? 3 : 2)});
        Ogre::SceneNode* gone = viewer->selectedNode;
        ASSERT_NE(gone, nullptr);
        // Built before the deletion, since the object's name cannot be read afterwards.
        const std::string normalsName =
            objects[shownFirst ? 3 : 2]->getName() + "_QUINTREL3D_Normals";
        // The entry exists in the round with hidden normals too, so it does not depend on the
        // display being on.
        ASSERT_EQ(viewer->cameraDialog->faceNormals.count(gone), 1u);
        viewer->onDelete();
        EXPECT_EQ(viewer->cameraDialog->faceNormals.count(gone), 0u);
        EXPECT_FALSE(viewer->sceneManager->hasManualObject(normalsName));
        // freed memory would be touched here (the sanitizer build reports it)
        viewer->cameraDialog->onShowNormals();
        // The second call restores the state, so both switching on and switching off run after the
        // deletion.
        viewer->cameraDialog->onShowNormals();
    }
    EXPECT_EQ(viewer->cameraDialog->faceNormals.size(), 2u);
}

TEST_F(GroupsTest, MaterialChangesPushOneStepPerInstance) {
    // Stands in for the clicked row; it belongs to no list, so the handler can go only by the item
    // itself.
    QListWidgetItem clicked("BaseWhiteNoLighting");
    // nothing selected: nothing changes, no step
    tree->clearSelection();
    viewer->onChangeMaterial(&clicked);
    EXPECT_EQ(viewer->undoStack->count(), 0);
    EXPECT_FALSE(viewer->modified);

    viewer->objectMaterials.erase(objects[2]);  // an instance whose material was never recorded
    select({item(0), item(2), item(3)});
    viewer->undoStack->clear();
    viewer->onChangeMaterial(&clicked);
    // One step per selected instance and not one for the whole click: three undos are needed to
    // take a click back.
    ASSERT_EQ(viewer->undoStack->count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(viewer->undoStack->text(i), "Material");
    for (int i : {0, 2, 3}) {
        EXPECT_EQ(materialOf(objects[size_t(i)]), "BaseWhiteNoLighting")
            << i;  // not the selection material
        EXPECT_EQ(viewer->objectMaterials.at(objects[size_t(i)]), "BaseWhiteNoLighting");
    }
    EXPECT_TRUE(viewer->modified);  // a material change is a change to save

    // the same material again still pushes
    viewer->onChangeMaterial(&clicked);
    // The second click adds three more steps although nothing changes, so the stack holds 6.
    // Undoing the last three returns to the state after the first click, which has the same
    // material.
    EXPECT_EQ(viewer->undoStack->count(), 6);
    for (int k = 0; k < 3; ++k) viewer->undoStack->undo();
    EXPECT_EQ(viewer->objectMaterials.at(objects[0]), "BaseWhiteNoLighting");
    // Takes back the first click, so each instance gets the material recorded before it.
    for (int k = 0; k < 3; ++k) viewer->undoStack->undo();
    EXPECT_EQ(viewer->objectMaterials.at(objects[0]), viewer->solidMaterial);
    EXPECT_EQ(viewer->objectMaterials.at(objects[3]), viewer->solidMaterial);
    EXPECT_EQ(viewer->objectMaterials.at(objects[2]), "");  // undone to the empty text
    // Replays the oldest step alone, and it is the one of cube 0, so the steps were pushed with
    // that cube first.
    viewer->undoStack->redo();
    EXPECT_EQ(viewer->objectMaterials.at(objects[0]), "BaseWhiteNoLighting");
}

// Two widgets offer the materials, and a click in either has to reach the same handler.
TEST_F(GroupsTest, ClicksInBothMaterialListsChangeTheSelection) {
    struct Case {
        const char* name;
        QListWidget* list;
    };
    const Case cases[] = {{"transform dock", viewer->ui->materialListWidget},
                          {"combined dialog", viewer->trsForm->materialListWidget}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QListWidgetItem*> found =
            c.list->findItems("BaseWhiteNoLighting", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        // Gives the cube its plain material again, or the second round would find it already
        // changed by the first and prove nothing.
        viewer->onChangeMaterial(node(1), viewer->solidMaterial, false);
        select({item(1)});
        viewer->undoStack->clear();
        emit c.list->itemClicked(found[0]);
        EXPECT_EQ(viewer->objectMaterials.at(objects[1]), "BaseWhiteNoLighting");
        // A count of 1 also shows that the handler ran just once for the click.
        EXPECT_EQ(viewer->undoStack->count(), 1);
    }
}

// Creates the tower through the dialog, so that its table and its maps are filled too, and checks
// that deleting the tree item clears them together with the viewer's own maps.
TEST_F(GroupsTest, ADeletedWipeTowerLeavesTheDialogsTable) {
    WipeTowersDialog* dialog = viewer->wipeTowersDialog;
    auto* record = new WipeTowerData();
    record->id.tool = "T0";
    record->width = record->length = 10.0;
    record->extruder = new GCodeExtruder();
    record->extruder->tool = "T0";
    dialog->createFromData({record});
    ASSERT_EQ(dialog->ui.tableWidget->rowCount(), 1);
    // Serves as the key of the dialog's maps. The row is gone after the deletion, so from then on
    // the pointer may be looked up but not followed.
    QTableWidgetItem* row = dialog->ui.tableWidget->item(0, 0);
    Ogre::ManualObject* tower = dialog->rowToObject[row];
    ASSERT_NE(tower, nullptr);
    QTreeWidgetItem* towerItem = viewer->objectTreeItems.at(tower);
    EXPECT_EQ(towerItem->type(), int(TreeItemWipeTower));
    selectQuiet({towerItem});
    // Blocked signals leave the scene selection alone, so the tower's node is selected by hand
    // before the command.
    viewer->selectedNode = tower->getParentSceneNode();
    viewer->onDelete();
    EXPECT_EQ(dialog->ui.tableWidget->rowCount(), 0);
    // operator[] gives null for a missing key as well, so the check accepts an entry that was
    // erased as well as one set to null.
    EXPECT_EQ(dialog->rowToObject[row], nullptr);
    EXPECT_EQ(dialog->rowToData[row], nullptr);
    WipeTowerId key;
    key.tool = "T0";
    // Looked up with a newly built id, as the map compares ids by their content.
    EXPECT_EQ(dialog->idToObject[key], nullptr) << "the key is free again";
    EXPECT_EQ(tree->indexOfTopLevelItem(towerItem), -1);
    EXPECT_EQ(viewer->treeItemObjects.count(towerItem), 0u);
    EXPECT_EQ(instanceCount(), 4u);
}

// A support state finds its mesh by the entry that holds it, not by a position: after the
// first file leaves the plate, the second file's instance still generates from its own mesh.
TEST_F(GroupsTest, SupportsOfAMeshAfterAnEarlierFileWasDeletedUseItsOwnMesh) {
    const std::string c = env.work + "/c.stl";
    writeCubeStl(c, 30.0f);
    // Collected apart from objects, so that item() and node() keep their indices; the new cube is
    // reached through nodes[0].
    std::vector<Ogre::ManualObject*> more;
    std::vector<Ogre::SceneNode*> nodes;
    std::vector<OgreViewer::InstanceKey> keys;
    OgreViewer::Fixes<QString> fileFixes, sha1Fixes;
    OgreViewer::Fixes<qulonglong> sizeFixes;
    viewer->importFiles({QString::fromStdString(c)}, {}, {}, more, nodes, keys, true, fileFixes, sha1Fixes,
                        sizeFixes, true, nullptr);
    ASSERT_EQ(viewer->meshList.entries.size(), 3u);
    // The entry of a survives the first call and leaves with the second, its last instance.
    viewer->onDeleteHelper(node(0));
    viewer->onDeleteHelper(node(1));
    ASSERT_EQ(viewer->meshList.entries.size(), 2u);  // a is gone, b and c moved forward

    struct Case {
        const char* what;
        Ogre::SceneNode* node;
        // Expected height of the placed mesh: a cube of 20 mm gives 20000 micrometres.
        double heightMicrons;
    };
    // The heights differ so that a wrong mesh shows. Entry b has moved from position 1 to 0 and c
    // from 2 to 1, so a state of b that still used position 1 would get c's mesh and measure 30000
    // instead of 20000.
    const Case cases[] = {
        {"b, was the second file", node(2), 20000.0},
        {"c, was the third file", nodes[0], 30000.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        MeshInstanceSupport* support = nullptr;
        // Searches by node, because the positions of the entries have changed. Empty slots are
        // passed over.
        for (const ProjectMeshEntry& entry : viewer->meshList.entries)
            for (MeshInstanceSupport* s : entry.supports)
                if (s != nullptr && s->node == k.node) support = s;
        ASSERT_NE(support, nullptr);
        support->generateFacesSupports(true);
        ASSERT_NE(support->placedModel, nullptr);
        EXPECT_NEAR(support->placedModel->box.zMax - support->placedModel->box.zMin, k.heightMicrons, 1.0);
    }
}

// Destroying the main window (not only closing the tab) while a plate holds wipe towers:
// the root takes the scene and the towers' objects; the dialog then frees its records
// without touching the freed scene, and nothing of the window stays allocated.
TEST(WipeTowersOfTheMainWindow, DestroyingTheWindowWithTowersTouchesNoFreedScene) {
    GuiTestEnv env("wipetowerswindow");
    writeVersionOnlyDatabase(env.work + "/Core.db", "R1_1_0");
    // Opens a window, fills its plate with the given number of towers and destroys it. The fatal
    // checks only leave the lambda, so callers wrap the call to stop the test.
    auto cycle = [&](int towers) {
        ModalAnswerer answerer;  // none is expected: each extruder has its tower's tool
        auto window = std::make_unique<SlicerMain>();
        window->show();
        window->ProjectNew();
        OgreViewer* viewer = window->currentViewer();
        ASSERT_NE(viewer, nullptr);
        std::vector<WipeTowerData*> records;
        for (int t = 0; t < towers; ++t) {
            auto* record = new WipeTowerData();
            // Different tools, T0, T1 and so on, keep the tower ids apart, so the table gets one
            // row per record.
            record->id.tool = "T" + std::to_string(t);
            record->width = record->length = 10.0;
            record->extruder = new GCodeExtruder();
            record->extruder->tool = record->id.tool;
            records.push_back(record);
        }
        viewer->wipeTowersDialog->createFromData(records);
        ASSERT_EQ(viewer->wipeTowersDialog->ui.tableWidget->rowCount(), towers);
        processEventsFor(50);
        // Destroys the window with the towers still on the plate. The viewer pointer and the
        // records must not be used from here on.
        window.reset();
        // what the window's objects left to the loop (deferred deletes, short timers) goes
        // before anything is counted, however slow the machine
        for (int round = 0; round < 3; ++round) {
            // processEvents does not carry out deferred deletes, so they are sent explicitly. The
            // rounds repeat because a deleted object can leave further events behind.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            processEventsFor(150);
        }
    };
    // the first windows set up what lives for the process
    ASSERT_NO_FATAL_FAILURE(cycle(2));
    ASSERT_NO_FATAL_FAILURE(cycle(2));
#if LIVEALLOCATIONS_SANITIZER
    // the sanitizer's count takes in every block of the graphics libraries, which vary by
    // the hundred from window to window: here the sanitizer's own checks are the test
    ASSERT_NO_FATAL_FAILURE(cycle(32));
#else
    // Without a working counter the differences below would say nothing, so the test stops here.
    ASSERT_TRUE(liveallocations::available());
    // What a window leaves regardless of its towers cancels out in the comparison. If it left 5
    // blocks, the counts could run 1000, 1005, 1010, giving 5 - 5 = 0; with one more block per
    // tower they would run 1000, 1069, 1106, giving 69 - 37 = 32, which is over the limit.
    const int64_t before = liveallocations::count();
    ASSERT_NO_FATAL_FAILURE(cycle(64));
    const int64_t afterMany = liveallocations::count();
    ASSERT_NO_FATAL_FAILURE(cycle(32));
    const int64_t afterFewer = liveallocations::count();
    // a window with 64 towers leaves no more behind than one with 32 (a few objects of the
    // toolkit's own vary from window to window, and a shown tree item adds a few once per
    // window, up to 17 seen on a loaded machine; each record left would be 32 more, one per
    // extra tower, and a record holds more than one block)
    EXPECT_LE((afterMany - before) - (afterFewer - afterMany), 24) << before << " " << afterMany << " " << afterFewer;
#endif
}
