// The mesh tree's groups, hiding and showing, deletion, duplication and material changes
// of the plate viewer.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>

#include <Ogre.h>

#include <QInputDialog>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QUndoStack>

#include "app/SlicerMain.h"
#include "dialogs/MeshInstanceSupport.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "dialogs/WipeTowersDialog.h"
#include "geometry/Log.h"
#include "geometry/MeshModel.h"
#include "slicing/supports/FaceSupports.h"
#include "ui_translateDialog.h"
#include "ui_viewerMainWindow.h"
#include "viewer/OgreCommon.h"
#include "viewer/OgreViewer.h"
#include "viewer/PolygonRayCaster.h"
#include "viewer/tools/ViewerCommands.h"
#include "viewer/QOgreWidget.h"
#include "viewer/TreeItemKind.h"
#include "viewer/tools/CameraDialog.h"
#include "viewer/tools/MeshPropertiesDialog.h"
#include "viewer/tools/ViewerCommands.h"

namespace {

// Walks up the parent links to the item at the tree's top level, and returns the item itself when
// it has no parent. The item must not be null. topGroupOf and groupWorkList use it to tell whether
// an item sits inside a group, however deeply the groups are nested.
QTreeWidgetItem* highestAncestor(QTreeWidgetItem* item) {
    while (item->parent() != nullptr) item = item->parent();
    return item;
}

// The highest ancestor when it is a group (the item itself when it is a top-level group).
QTreeWidgetItem* topGroupOf(QTreeWidgetItem* item) {
    QTreeWidgetItem* top = highestAncestor(item);
    // A null result means the item stands outside the groups. An instance in a plain mesh item
    // gives null, since the top is then the mesh item. For an instance in group B inside group A
    // the result is A, not B.
    return top->type() == TreeItemGroup ? top : nullptr;
}

// Takes the item out of its parent, or out of the tree's top level.
void takeItem(QTreeWidget* tree, QTreeWidgetItem* item) {
    // Removing an item does not free it: after this call the caller owns it and either deletes it
    // or adds it elsewhere, as onGroup does.
    if (QTreeWidgetItem* parent = item->parent()) {
        parent->setSelected(false);
        parent->setExpanded(true);
        parent->removeChild(item);
    } else {
        const int index = tree->indexOfTopLevelItem(item);
        // indexOfTopLevelItem gives -1 for an item that is not at this tree's top level, and then
        // nothing is taken.
        if (index >= 0) tree->takeTopLevelItem(index);
    }
}

using NormalsMap = std::map<Ogre::SceneNode*, Ogre::ManualObject*>;

// The mesh objects of a node: its manual objects except its normals object when shown.
std::vector<Ogre::ManualObject*> manualObjectsOf(Ogre::SceneNode* node,
                                                 const NormalsMap& normalsMap) {
    // The pointers go into a list of their own, so a caller such as onDeleteHelper can destroy the
    // objects while it loops. Walking the node's attached objects by index would skip some as the
    // list shrinks.
    std::vector<Ogre::ManualObject*> out;
    const auto found = normalsMap.find(node);
    Ogre::ManualObject* normals = found != normalsMap.end() ? found->second : nullptr;
    // The normals object is a ManualObject too, so the type test alone would let it through. With
    // no entry in normalsMap the pointer stays null and excludes nothing.
    for (unsigned short i = 0; i < node->numAttachedObjects(); ++i) {
        Ogre::MovableObject* object = node->getAttachedObject(i);
        if (object->getMovableType() == "ManualObject" && object != normals)
            out.push_back(static_cast<Ogre::ManualObject*>(object));
    }
    return out;
}

// What a deletion or copy with a group selected works on, in selection order: each top-level
// group of a selected group once, and the selected instances outside any group.
std::vector<QTreeWidgetItem*> groupWorkList(const QList<QTreeWidgetItem*>& selected) {
    std::vector<QTreeWidgetItem*> work;
    for (QTreeWidgetItem* item : selected) {
        QTreeWidgetItem* top = highestAncestor(item);
        if (item->type() == TreeItemGroup) {
            // Selecting a group and a group nested in it leads twice to the same top item. Without
            // this search a deletion would visit the freed item a second time, and a duplication
            // would copy the whole group twice.
            if (std::find(work.begin(), work.end(), top) == work.end()) work.push_back(top);
        } else if (item->type() == TreeItemMeshInstance && top->type() != TreeItemGroup) {
            // Instances below a group are passed over: if their group is selected, its own entry
            // already covers them.
            work.push_back(item);
        }
    }
    return work;
}

// Decides which way deletion and duplication go: with a group among the items they work from the
// tree items, otherwise from selectedNode and selectionList.
bool anyGroup(const QList<QTreeWidgetItem*>& items) {
    return std::any_of(items.begin(), items.end(),
                       [](QTreeWidgetItem* i) { return i->type() == TreeItemGroup; });
}

// A slicer dialog's instance item of `object` leaves that dialog's tree, and the item's mesh
// item with it once that holds no instance, taking its `meshItems` entry along (the mesh may
// be freed with its last instance, and a later one could take its address). The tree's
// signals are blocked: a current item going selects nothing on the plate.
template <class Items, class Instances, class MeshItems>
void removeFromDialogTree(QTreeWidget* tree, Items& items, Instances& instances, MeshItems& meshItems,
                          Ogre::ManualObject* object) {
    const auto found = items.find(object);
    if (found == items.end()) return;
    const QSignalBlocker blocker(tree);
    QTreeWidgetItem* instanceItem = found->second;
    // Both maps are cleared while the item still exists, so neither keeps a pointer to a freed
    // item. The item pointer is copied first because erasing ends the life of `found`.
    items.erase(found);
    instances.erase(instanceItem);
    QTreeWidgetItem* meshItem = instanceItem->parent();
    takeItem(tree, instanceItem);
    delete instanceItem;
    // A mesh item that still holds another instance stays, together with its meshItems entry.
    if (meshItem == nullptr || meshItem->childCount() > 0) return;
    // The map is searched by value since the item is not its key. erase returns the next iterator,
    // so the loop advances by hand only when nothing was erased.
    for (auto m = meshItems.begin(); m != meshItems.end();) {
        if (m->second == meshItem)
            m = meshItems.erase(m);
        else
            ++m;
    }
    takeItem(tree, meshItem);
    delete meshItem;
}

// The instance's per-mesh set goes with its item.
void removeFromDialogTree(QuickSliceDialog* dialog, Ogre::ManualObject* object) {
    if (dialog == nullptr) return;
    const auto found = dialog->objectItems.find(object);
    // Has to come before the call below, which deletes the item that is passed here.
    if (found != dialog->objectItems.end()) dialog->releaseMeshEntry(found->second);
    removeFromDialogTree(dialog->cfgTreeMeshes, dialog->objectItems, dialog->itemObjects, dialog->meshItems,
                         object);
}

// The same removal with the detailed dialog's maps. Nothing is released here for the instance's
// own configuration: onDeleteHelper calls releaseModelConfiguration before this. A null dialog,
// one that does not exist yet, is left alone.
void removeFromDialogTree(SliceDialog* dialog, Ogre::ManualObject* object) {
    if (dialog == nullptr) return;
    removeFromDialogTree(dialog->form.ui.cfgTreeMeshes, dialog->instanceItems, dialog->itemInstances,
                         dialog->meshItems, object);
}

}  // namespace

// ---- groups ---------------------------------------------------------------------------

void OgreViewer::onGroup() {
    // Puts the selected meshes, wipe towers or groups under a new top-level group. The selection
    // is read before the new item is made, and the tree's signals stay blocked until the end, so
    // the selection handler does not run on a half-moved tree.
    QTreeWidget* tree = ui->treeWidget;
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    QSignalBlocker blocker(tree);
    auto* group = new QTreeWidgetItem(tree, QStringList(QStringLiteral("Group")), TreeItemGroup);
    group->setExpanded(true);

    QList<QTreeWidgetItem*> list;
    // Once a group is selected, items that already lie inside some group are dropped from the
    // list. Selecting group A together with a mesh inside it therefore groups A alone and does not
    // fail on the mixed types.
    if (anyGroup(selected)) {
        for (QTreeWidgetItem* item : selected) {
            if (item->type() == TreeItemGroup)
                list.push_back(item);
            else if ((item->type() == TreeItemMeshInstance || item->type() == TreeItemWipeTower) &&
                     topGroupOf(item) == nullptr)
                list.push_back(item);
        }
    } else {
        list = selected;
    }

    // Comparing neighbours is enough: if each pair agrees in type and level, so does the whole
    // list. Nothing has been moved yet, so a refusal has only the empty new group to undo. A list
    // of one item passes without a test.
    for (int i = 1; i < list.size(); ++i) {
        QTreeWidgetItem* previous = list[i - 1];
        QTreeWidgetItem* item = list[i];
        QString problem;
        // A group and a loose mesh instance together end here, as their types differ. Equal
        // parents, asked for below, also mean that no group in the list lies inside another one.
        if (item->type() != previous->type())
            problem = tr("We can group only items of the same type: mesh or group");
        else if ((item->type() == TreeItemGroup || item->type() == TreeItemWipeTower) &&
                 item->parent() != previous->parent())
            problem = tr("We can only group items at the same hierarchy level");
        else if (item->type() == TreeItemMeshInstance && item->parent() != nullptr &&
                 previous->parent() != nullptr &&
                 item->parent()->parent() != previous->parent()->parent())
            problem = tr("We can only group items at the same hierarchy level");
        // The new item was put into the tree on creation. Deleting it takes it out again, which
        // leaves the tree as it was before the command.
        if (!problem.isEmpty()) {
            delete group;
            QMessageBox::information(this, tr("Group"), problem);
            return;
        }
    }

    for (QTreeWidgetItem* item : list) {
        QTreeWidgetItem* moved = nullptr;
        // A mesh instance is not moved on its own: its parent, the mesh item, goes into the group
        // with what it holds. Two selected instances of one mesh item lead to the same parent,
        // which is then taken out of the new group and added again.
        if (item->type() == TreeItemGroup || item->type() == TreeItemWipeTower)
            moved = item;
        else if (item->type() == TreeItemMeshInstance)
            moved = item->parent();
        if (moved == nullptr) continue;
        // An item has to be detached before addChild, because Qt does not add a child that still
        // has a parent or belongs to a tree.
        takeItem(tree, moved);
        group->addChild(moved);
        moved->setExpanded(true);
        // The expanded state is set again after the move, since taking an item out of the tree
        // loses it. This reaches the moved item and its direct children.
        for (int c = 0; c < moved->childCount(); ++c) moved->child(c)->setExpanded(true);
    }
    group->setSelected(true);
    group->setExpanded(true);
    modified = true;
    // The handler is called by hand once the tree is complete, in place of the signals that were
    // blocked during the moves.
    blocker.unblock();
    meshChangeSelectedItems();
}

// Dissolves the selected groups one level at a time: the children move to the group's parent or to
// the top level. When an outer and an inner group are both selected, the parent is looked up anew
// for each, so it does not matter which comes first.
void OgreViewer::onUnGroup() {
    QTreeWidget* tree = ui->treeWidget;
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    {
        const QSignalBlocker blocker(tree);
        for (QTreeWidgetItem* group : selected) {
            if (group->type() != TreeItemGroup) continue;
            QTreeWidgetItem* parent = group->parent();
            // The children must leave the group before it is deleted, because a QTreeWidgetItem
            // deletes its children with itself.
            const QList<QTreeWidgetItem*> children = group->takeChildren();
            if (parent == nullptr) {
                tree->takeTopLevelItem(tree->indexOfTopLevelItem(group));
                tree->addTopLevelItems(children);
            } else {
                parent->removeChild(group);
                parent->addChildren(children);
                parent->setExpanded(true);
            }
            for (QTreeWidgetItem* child : children) child->setExpanded(true);
            delete group;
        }
    }
    modified = true;
    meshChangeSelectedItems();
}

void OgreViewer::onRenameGroup() {
    QTreeWidgetItem* group = nullptr;
    int groups = 0;
    // The last group found is kept along with a count, so that both no group and several groups
    // end in the message. Other selected items do not matter.
    for (QTreeWidgetItem* item : ui->treeWidget->selectedItems())
        if (item->type() == TreeItemGroup) {
            group = item;
            ++groups;
        }
    if (groups != 1) {
        QMessageBox::information(this, tr("Rename Group"), tr("Please select one group"));
    } else {
        bool ok = false;
        const QString name = QInputDialog::getText(this, tr("Rename Group"), tr("Name:"),
                                                   QLineEdit::Normal, group->text(0), &ok);
        // A cancelled dialog and an empty name both leave the old text in place.
        if (ok && !name.isEmpty()) group->setData(0, Qt::DisplayRole, name);
    }
    modified = true;
}

// Looks for at most one top-level group and at most one mesh instance outside the groups. Nested
// groups and instances inside groups are ignored. False means a second one of either kind was
// found, and the outputs then hold what was found up to there. True with both outputs null means
// that nothing suitable was selected.
bool OgreViewer::GETSINGLESELECTED(QTreeWidgetItem*& myTopGroup, QTreeWidgetItem*& myMesh) {
    myTopGroup = nullptr;
    myMesh = nullptr;
    for (QTreeWidgetItem* item : ui->treeWidget->selectedItems()) {
        if (item->type() == TreeItemGroup && item->parent() == nullptr) {
            if (myTopGroup != nullptr && myTopGroup != item) return false;
            myTopGroup = item;
        } else if (item->type() == TreeItemMeshInstance && topGroupOf(item) == nullptr) {
            if (myMesh != nullptr && myMesh != item) return false;
            myMesh = item;
        }
    }
    return true;
}

// Merges the placed boxes of the mesh instances below the item into `result`, which is not reset
// here. The caller passes a null box to start afresh, or a filled one to extend it. Instances
// without an object, a parent node or a mesh add nothing.
void OgreViewer::GETAXISALIGNEDBOX(QTreeWidgetItem* group, Ogre::AxisAlignedBox& result) {
    if (group == nullptr) return;
    if (group->type() != TreeItemMeshInstance) {
        for (int i = 0; i < group->childCount(); ++i) GETAXISALIGNEDBOX(group->child(i), result);
        return;
    }
    const auto found = treeItemObjects.find(group);
    if (found == treeItemObjects.end() || found->second == nullptr ||
        found->second->getParentSceneNode() == nullptr)
        return;
    std::array<uint32_t, 2> at{};
    if (!meshList.findIndexesByNode(found->second, at) || meshList.entries[at[0]].mesh == nullptr)
        return;
    // The model is made for this measurement and belongs to this function. `box` refers into it,
    // so it may be deleted only after the merge.
    MeshModel* placed = generateFromSceneNode(nullptr, at[0], at[1]);
    const BoundingBox& box = placed->box;
    // micrometres to scene units
    result.merge(Ogre::AxisAlignedBox(Ogre::Real(box.xMin / 100), Ogre::Real(box.yMin / 100),
                                      Ogre::Real(box.zMin / 100), Ogre::Real(box.xMax / 100),
                                      Ogre::Real(box.yMax / 100), Ogre::Real(box.zMax / 100)));
    delete placed;
}

// Appends the objects of the instances below the item in tree order, without clearing `result`
// first. The recorded pointers are passed on as they are, with no test for null, unlike in
// GETAXISALIGNEDBOX.
void OgreViewer::GETMESHINSTANCES(QTreeWidgetItem* group,
                                  std::vector<Ogre::ManualObject*>& result) {
    if (group == nullptr) return;
    if (group->type() == TreeItemMeshInstance) {
        const auto found = treeItemObjects.find(group);
        if (found != treeItemObjects.end()) result.push_back(found->second);
        return;
    }
    for (int i = 0; i < group->childCount(); ++i) GETMESHINSTANCES(group->child(i), result);
}

// The two outputs are independent. toAlign is the node's first mesh object, whereas `result` is
// set only if that object has a tree item outside the groups. For a mesh inside a group the caller
// gets toAlign and a null `result`.
void OgreViewer::GETTREEITEM(Ogre::SceneNode* sceneNode, QTreeWidgetItem*& result,
                             Ogre::ManualObject*& toAlign) {
    result = nullptr;
    toAlign = nullptr;
    if (sceneNode == nullptr) return;
    const std::vector<Ogre::ManualObject*> objects =
        manualObjectsOf(sceneNode, cameraDialog->faceNormals);
    if (objects.empty()) return;
    toAlign = objects.front();
    const auto found = objectTreeItems.find(toAlign);
    if (found != objectTreeItems.end() && topGroupOf(found->second) == nullptr)
        result = found->second;
}

// ---- visibility ------------------------------------------------------------------------

namespace {
void setNodeShown(Ogre::SceneNode* node, bool shown, bool box,
                  std::map<Ogre::ManualObject*, QTreeWidgetItem*>& items, const QBrush& brush,
                  const NormalsMap& normalsMap) {
    // The second argument passes the visibility on to the child nodes.
    node->setVisible(shown, true);
    node->showBoundingBox(box);
    for (Ogre::ManualObject* object : manualObjectsOf(node, normalsMap)) {
        const auto item = items.find(object);
        // Objects without a tree item are shown or hidden all the same; just the colouring is
        // skipped.
        if (item != items.end()) item->second->setData(0, Qt::ForegroundRole, brush);
    }
}
}  // namespace

namespace {
// Every mesh instance of the plate shown or hidden, with its box off.
void setAllShown(OgreViewer* viewer, bool shown) {
    const QBrush& brush = shown ? viewer->defaultItemForeground : viewer->hiddenItemForeground;
    // Goes through the mesh list and not the scene, so other objects of the scene keep their
    // state. Instances that are null or attached to no node are passed over.
    for (const ProjectMeshEntry& entry : viewer->meshList.entries)
        for (Ogre::ManualObject* object : entry.instances)
            if (object != nullptr && object->getParentSceneNode() != nullptr)
                setNodeShown(object->getParentSceneNode(), shown, false, viewer->objectTreeItems,
                             brush, viewer->cameraDialog->faceNormals);
    viewer->ogreWidget->requestRender();
}

// The selected nodes shown with their boxes, or hidden without; nothing without a selection.
void setSelectionShown(OgreViewer* viewer, bool shown) {
    if (viewer->selectedNode == nullptr) return;
    const QBrush& brush = shown ? viewer->defaultItemForeground : viewer->hiddenItemForeground;
    // selectedNode is not part of selectionList, so it is put in front. Without a selectedNode the
    // function has already returned, even if the list holds nodes.
    std::vector<Ogre::SceneNode*> nodes{viewer->selectedNode};
    nodes.insert(nodes.end(), viewer->selectionList.begin(), viewer->selectionList.end());
    for (Ogre::SceneNode* node : nodes)
        setNodeShown(node, shown, shown, viewer->objectTreeItems, brush,
                     viewer->cameraDialog->faceNormals);
    viewer->ogreWidget->requestRender();
}
}  // namespace

void OgreViewer::onHideAll() { setAllShown(this, false); }

void OgreViewer::onShowAll() { setAllShown(this, true); }

void OgreViewer::onHideSelection() { setSelectionShown(this, false); }

void OgreViewer::onShowSelection() { setSelectionShown(this, true); }

// The order matters: hiding covers the selected nodes too, and showing then brings them back with
// their boxes. With nothing selected the second call does nothing and the whole plate stays
// hidden.
void OgreViewer::onHideAllExceptSelection() {
    onHideAll();
    onShowSelection();
}

// ---- deletion --------------------------------------------------------------------------

namespace {
// The records of `before` whose instance node is gone from the plate now.
std::vector<PlateInstanceRecord> instancesGone(OgreViewer* viewer, std::vector<PlateInstanceRecord> before) {
    // Instances are matched by node name and not by pointer, because a node of `before` may have
    // been destroyed by now. This relies on a node keeping its name between the two listings.
    std::set<std::string> standing;
    for (const PlateInstanceRecord& r : plateInstanceRecords(viewer)) standing.insert(r.nodeName);
    before.erase(std::remove_if(before.begin(), before.end(),
                                [&](const PlateInstanceRecord& r) { return standing.count(r.nodeName) != 0; }),
                 before.end());
    return before;
}

// The records of the plate's instances whose node was not among `before`.
std::vector<PlateInstanceRecord> instancesMade(OgreViewer* viewer, const std::vector<PlateInstanceRecord>& before) {
    std::set<std::string> old;
    for (const PlateInstanceRecord& r : before) old.insert(r.nodeName);
    // The plate is listed afresh here, after the change, so the records show the new instances as
    // they finally stand, with the place, scale and material already given to them.
    std::vector<PlateInstanceRecord> made = plateInstanceRecords(viewer);
    made.erase(std::remove_if(made.begin(), made.end(),
                              [&](const PlateInstanceRecord& r) { return old.count(r.nodeName) != 0; }),
               made.end());
    return made;
}
}  // namespace

void OgreViewer::pushPlateInstancesStep(bool removed, std::vector<PlateInstanceRecord> instances,
                                        const QString& text) {
    // With nothing removed or added no step is pushed, so an undo does not meet an empty entry.
    if (instances.empty() || undoStack == nullptr) return;
    undoStack->push(new PlateInstancesCommand(
        this, removed ? PlateInstancesCommand::Change::Removed : PlateInstancesCommand::Change::Added,
        std::move(instances), text));
}

void OgreViewer::onDelete() {
    // an undo step brings back what goes
    const std::vector<PlateInstanceRecord> before = plateInstanceRecords(this);
    deleteSelection();
    pushPlateInstancesStep(true, instancesGone(this, before), tr("Delete"));
}

// Deletes from the tree items when a group is selected, otherwise from the selected nodes, and
// records no undo step itself. onDelete wraps it for that.
void OgreViewer::deleteSelection() {
    QTreeWidget* tree = ui->treeWidget;
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    {
        const QSignalBlocker blocker(tree);
        if (anyGroup(selected)) {
            // The list of top groups is made before the first deletion. The entries of `selected`
            // may point to items that are freed along with their group, so they are not read after
            // this.
            const std::vector<QTreeWidgetItem*> work = groupWorkList(selected);
            for (QTreeWidgetItem* item : work) {
                if (item->type() == TreeItemGroup) {
                    onDeleteGroupHelper(item);
                } else {
                    const auto found = treeItemObjects.find(item);
                    // An instance item without a recorded object gives a null node, which
                    // onDeleteHelper ignores.
                    onDeleteHelper(found != treeItemObjects.end() && found->second != nullptr
                                       ? found->second->getParentSceneNode()
                                       : nullptr);
                }
            }
            // The deleted groups may have held selected nodes. Dropping the whole selection here
            // keeps no pointer to one of them.
            selectedNode = nullptr;
            selectionList.clear();
        } else if (selectedNode != nullptr) {
            selectedNode->showBoundingBox(false);
            onDeleteHelper(selectedNode);
            selectedNode = nullptr;
            // Works on a copy, since onDeleteHelper removes the node from selectionList, which
            // would upset a loop over that list.
            const std::list<Ogre::SceneNode*> rest = selectionList;
            selectionList.clear();
            for (Ogre::SceneNode* node : rest) {
                node->showBoundingBox(false);
                onDeleteHelper(node);
            }
        }
    }
    meshChangeSelectedItems();  // the transform views show what is left selected, or nothing
}

// Removes one instance with everything that refers to it. References held by the pillar modes,
// dialogs, maps and ray casters go first, then the objects, and the node last, because those
// holders work with pointers that must still be valid when they are released.
void OgreViewer::onDeleteHelper(Ogre::SceneNode* toDelete) {
    if (toDelete == nullptr) return;
    const QSignalBlocker blocker(ui->treeWidget);
    // the pillars of the instance's supports go with it: forget the ones the pillar modes hold
    for (const ProjectMeshEntry& entry : meshList.entries)
        for (const MeshInstanceSupport* support : entry.supports)
            if (support != nullptr && support->node == toDelete)
                for (const Ogre::SceneNode* pillar : support->sceneNodes) {
                    if (pillar == hoveredPillarNode) hoveredPillarNode = nullptr;
                    if (pillar == pickedPillarNode) pickedPillarNode = nullptr;
                }
    // the normal lines go with their instance's node, before its mesh objects are listed
    cameraDialog->forgetNormals(toDelete);
    for (Ogre::ManualObject* object : manualObjectsOf(toDelete, cameraDialog->faceNormals)) {
        if (meshPropertiesDialog != nullptr)
            meshPropertiesDialog->forgetInstance(object);  // its part highlights go with it
        meshList.removeNode(object);

        const auto item = objectTreeItems.find(object);
        if (item != objectTreeItems.end()) {
            QTreeWidgetItem* instanceItem = item->second;
            // The two maps mirror each other and are cleared as a pair. The item pointer was saved
            // first, as it is needed after the entry is gone.
            objectTreeItems.erase(item);
            treeItemObjects.erase(instanceItem);
            if (QTreeWidgetItem* meshItem = instanceItem->parent()) {
                // Detached before the mesh item is deleted: deleting a parent deletes its
                // children, and the instance item is deleted separately below.
                meshItem->removeChild(instanceItem);
                if (QTreeWidgetItem* holder = meshItem->parent())
                    holder->removeChild(meshItem);
                else
                    ui->treeWidget->takeTopLevelItem(ui->treeWidget->indexOfTopLevelItem(meshItem));
                delete meshItem;
            } else {
                ui->treeWidget->takeTopLevelItem(ui->treeWidget->indexOfTopLevelItem(instanceItem));
            }
            delete instanceItem;
            removeFromDialogTree(quickSliceDialog.existing(), object);
            // The configuration is released while the dialog's maps still know the object. The
            // call after it drops those entries.
            if (SliceDialog* detailed = sliceDialog.existing()) detailed->releaseModelConfiguration(object);
            removeFromDialogTree(sliceDialog.existing(), object);
            if (wipeTowersDialog != nullptr) wipeTowersDialog->removeWipeTower(object);
        }
        // The map is keyed by address, and a later object could be created at the same one. An
        // entry left behind would give that object the old material.
        objectMaterials.erase(object);
        // Comes before destroyManualObject, so the ray casters let go of their displays while the
        // object still exists.
        forgetRayCastDisplays(object, toDelete);
        sceneManager->destroyManualObject(object);
    }
    // Remembered here because selectedNode is cleared on the next line, while the views are
    // refreshed only after the node is gone.
    const bool wasSelected = selectedNode == toDelete;
    if (wasSelected) selectedNode = nullptr;
    selectionList.remove(toDelete);
    if (translatePickNode == toDelete) translatePickNode = nullptr;
    toDelete->showBoundingBox(false);
    sceneManager->destroySceneNode(toDelete);
    modified = true;
    if (wasSelected) {  // the views show no numbers of a mesh that is gone
        updateTranslationDialog();
        updateRotationDialog();
        updateScalingDialog();
        updateTRSDialog();
        updateTRSDock();
    }
    ogreWidget->requestRender();
}

// Both ray casters are optional. The one for face orientation is redrawn after the release, the
// one for painting supports is not.
void OgreViewer::forgetRayCastDisplays(Ogre::ManualObject* object, Ogre::SceneNode* /*node*/) {
    if (faceOrientationRayCaster != nullptr) {
        faceOrientationRayCaster->releaseDisplay(object);
        faceOrientationRayCaster->redrawAll();
    }
    if (supportPaintRayCaster != nullptr) supportPaintRayCaster->releaseDisplay(object);
}

// Deletes a group from the leaves upward. Instances go through onDeleteHelper, which also removes
// their mesh item, so that by the time the recursion is back at a mesh item there is nothing left
// to do, and the group itself is deleted last.
void OgreViewer::onDeleteGroupHelper(QTreeWidgetItem* group) {
    if (group == nullptr) return;
    // Read before the children are handled: deleting an instance also deletes its mesh item, so
    // for that kind `group` may no longer be read after the loop.
    const int type = group->type();
    std::vector<QTreeWidgetItem*> children;
    // The children are listed first, since the recursion takes items out of this group and would
    // shift the indexes of a direct loop.
    for (int i = 0; i < group->childCount(); ++i) children.push_back(group->child(i));
    for (QTreeWidgetItem* child : children) onDeleteGroupHelper(child);
    switch (type) {
        case TreeItemGroup:
            takeItem(ui->treeWidget, group);
            delete group;
            break;
        case TreeItemMeshInstance: {
            const auto found = treeItemObjects.find(group);
            Ogre::SceneNode* node = nullptr;
            if (found == treeItemObjects.end() || found->second == nullptr)
                SLOG_WARNING(View) << "onDeleteGroupHelper"
                                   << " group not found ";
            else
                node = found->second->getParentSceneNode();
            onDeleteHelper(node);
            break;
        }
        // Must not touch `group`: onDeleteHelper has deleted this item together with its instance.
        case TreeItemMeshFile:
            break;
        default:
            SLOG_WARNING(View) << "onDeleteGroupHelper"
                               << " No such kind of type ";
            break;
    }
}

// ---- duplication -----------------------------------------------------------------------

// Free room for copies, in a namespace of its own: the unity batches share file-local names.
namespace copyroom {

// A box on the bed's plane, scene units.
struct Footprint {
    double minX, minY, maxX, maxY;
};

// The world box of the node's plate meshes (query flags 1); null when it has none.
Ogre::AxisAlignedBox meshesBoxOf(Ogre::SceneNode* node) {
    Ogre::AxisAlignedBox result;
    // Brings the derived transforms up to date. Without it a node that was just moved or scaled
    // would be measured at its old place.
    node->_update(true, false);
    for (unsigned short i = 0; i < node->numAttachedObjects(); ++i) {
        const Ogre::MovableObject* object = node->getAttachedObject(i);
        // Normal lines and other helper objects whose query flags differ from 1 do not enlarge the
        // box.
        if (object->getMovableType() != "ManualObject" || object->getQueryFlags() != 1) continue;
        Ogre::AxisAlignedBox box = object->getBoundingBox();
        if (box.isNull() || box.isInfinite()) continue;
        // The local box is turned and then enclosed again along the axes. For a rotated mesh the
        // result can be larger than the mesh itself, so the room kept is on the generous side.
        box.transform(node->_getFullTransform());
        result.merge(box);
    }
    return result;
}

// Whether the footprint lies on the bed (centred on the origin, the outline the slicers get)
// at least `margin` inside its edge.
bool insideBed(const OgreBed& bed, double sceneScale, const Footprint& f, double margin) {
    const double halfX = bed.volumeX * 0.5 * sceneScale, halfY = bed.volumeY * 0.5 * sceneScale;
    // Testing the four corners is enough for the circle and the hexagon: both are convex, so a
    // rectangle with its corners inside lies inside as a whole.
    const double corners[4][2] = {{f.minX, f.minY}, {f.maxX, f.minY}, {f.maxX, f.maxY}, {f.minX, f.maxY}};
    switch (bed.bedShapeType) {
        case 1: {  // a circle of the X size
            // With volumeX 200, sceneScale 1 and margin 5, r is 95 and r * r is 9025. A corner at
            // (60, 70) gives 8500 and passes, one at (70, 70) gives 9800 and fails. A margin that
            // uses up the radius leaves no room at all.
            const double r = halfX - margin;
            if (r <= 0) return false;
            for (const auto& c : corners)
                if (c[0] * c[0] + c[1] * c[1] > r * r) return false;
            return true;
        }
        case 2: {  // a hexagon of corner radius half the X size, a corner on +X
            // The distance from the centre to an edge is the corner radius times cos 30°. For a
            // radius of 100 and a margin of 5 that is 86.6 - 5 = 81.6.
            const double apothem = halfX * std::cos(M_PI / 6) - margin;
            if (apothem <= 0) return false;
            for (const auto& c : corners)
                for (int k = 0; k < 6; ++k) {
                    // The edge normals point at 30°, 90°, 150° and so on. A corner lies inside
                    // when its projection on each of the six stays within the apothem. With 81.6,
                    // the point (90, 0) projects to 77.9 at most and passes, while (0, 90)
                    // projects to 90 and fails.
                    const double a = M_PI / 6 + k * M_PI / 3;
                    if (c[0] * std::cos(a) + c[1] * std::sin(a) > apothem) return false;
                }
            return true;
        }
        default:
            return f.minX >= -halfX + margin && f.maxX <= halfX - margin && f.minY >= -halfY + margin &&
                   f.maxY <= halfY - margin;
    }
}

// Whether the footprint keeps `gap` from every other one (exactly `gap` is enough).
bool clearOf(const Footprint& f, const std::vector<Footprint>& others, double gap) {
    // Two footprints are too close only if they overlap on both axes once widened by the gap. With
    // a gap of 5, a right side at 10 and a left side at 15 are clear, as 15 < 15 is false; a left
    // side at 14 is too close if the Y ranges meet as well.
    for (const Footprint& o : others)
        if (f.minX < o.maxX + gap && o.minX < f.maxX + gap && f.minY < o.maxY + gap && o.minY < f.maxY + gap)
            return false;
    return true;
}

// The footprints of the plate's meshes (query flags 1), but those of `except`.
std::vector<Footprint> plateFootprints(Ogre::SceneManager* scene, const Ogre::SceneNode* except) {
    std::vector<Footprint> taken;
    for (const auto& named : scene->getMovableObjects("ManualObject")) {
        // A node with several plate meshes is added once per mesh, each time with the box of the
        // whole node. The repeats do not change what clearOf answers.
        Ogre::SceneNode* node = named.second->getParentSceneNode();
        if (named.second->getQueryFlags() != 1 || node == nullptr || node == except) continue;
        const Ogre::AxisAlignedBox box = meshesBoxOf(node);
        if (!box.isNull())
            taken.push_back({box.getMinimum().x, box.getMinimum().y, box.getMaximum().x, box.getMaximum().y});
    }
    return taken;
}

// Lower-left corners (scene units) for up to `count` footprints `w` by `d`, each inside the
// bed and `clearance` clear of every footprint of `taken` and of the ones placed before it
// (added to `taken`): the one whose centre lies nearest to `target` first, a distance along Y
// counting `yWeight` times one along X, the first of equals. Fewer when the bed is full.
std::vector<std::array<double, 2>> freeCorners(const OgreBed& bed, double sceneScale, double clearance,
                                               double w, double d, std::vector<Footprint>& taken,
                                               int count, const std::array<double, 2>& target,
                                               double yWeight) {
    std::vector<std::array<double, 2>> found;
    const double halfX = bed.volumeX * 0.5 * sceneScale, halfY = bed.volumeY * 0.5 * sceneScale;
    // a grid over the bed for the rest, about a hundred steps across and never below 1 mm
    const double step = std::max(sceneScale, std::max(halfX, halfY) / 50.0);
    // The range of the lower-left corner, so the footprint's own size is taken off the far side. A
    // footprint wider or deeper than the bed allows makes the range empty, and the grid adds no
    // corner.
    const double fromX = -halfX + clearance, toX = halfX - clearance - w;
    const double fromY = -halfY + clearance, toY = halfY - clearance - d;
    // Places one footprint per round. `count` must not be negative, as the cast would turn it into
    // a huge number; placesForCopies refuses less than 1 and placeInFreeRoom passes 1.
    while (found.size() < size_t(count)) {
        // lower-left corners to try: beside each mesh (right, left, behind, in front), then
        // the grid
        std::vector<std::array<double, 2>> corners;
        // Rebuilt in each round, because the footprint placed last offers new sides. For a 20 by
        // 20 source centred on the origin and a clearance of 5, the corners are (15, -10), (-35,
        // -10), (-10, 15) and (-10, -35). Their centres all lie 25 from the source's, so on an
        // otherwise empty bed with enough room the copies go right, left, behind and in front, in
        // this order.
        for (const Footprint& o : taken) {
            corners.push_back({o.maxX + clearance, o.minY});
            corners.push_back({o.minX - clearance - w, o.minY});
            corners.push_back({o.minX, o.maxY + clearance});
            corners.push_back({o.minX, o.minY - clearance - d});
        }
        for (double y = fromY; y <= toY; y += step)
            for (double x = fromX; x <= toX; x += step) corners.push_back({x, y});

        double best = std::numeric_limits<double>::infinity();
        std::array<double, 2> chosen{};
        for (const std::array<double, 2>& c : corners) {
            const Footprint f{c[0], c[1], c[0] + w, c[1] + d};
            // The weight is applied before squaring. With yWeight 4, a centre 10 away in Y counts
            // like one 40 away in X, so a row along X fills up before a new one starts.
            const double dx = c[0] + w * 0.5 - target[0], dy = (c[1] + d * 0.5 - target[1]) * yWeight;
            const double distance = dx * dx + dy * dy;
            // The cheap distance test comes first and spares most corners the two geometric ones.
            // `>=` lets the earlier of two equal corners win, which is why the corners beside the
            // meshes go into the list before the grid.
            if (distance >= best || !insideBed(bed, sceneScale, f, clearance) || !clearOf(f, taken, clearance))
                continue;
            best = distance;
            chosen = c;
        }
        if (!std::isfinite(best)) break;  // the bed is full
        // Counted as occupied at once, so the next round keeps clear of it and may build on its
        // sides.
        taken.push_back({chosen[0], chosen[1], chosen[0] + w, chosen[1] + d});
        found.push_back(chosen);
    }
    return found;
}

}  // namespace copyroom

// Returns node positions for copies that have the source's size, scale and orientation. The list
// may be shorter than `count`, or empty if the source has no plate mesh, so the caller has to
// compare sizes. Nothing in the scene is moved.
std::vector<Ogre::Vector3> OgreViewer::placesForCopies(Ogre::SceneNode* source, int count) {
    std::vector<Ogre::Vector3> places;
    if (source == nullptr || count < 1 || sceneManager == nullptr) return places;
    const Ogre::AxisAlignedBox sourceBox = copyroom::meshesBoxOf(source);
    if (sourceBox.isNull()) return places;
    const copyroom::Footprint from{sourceBox.getMinimum().x, sourceBox.getMinimum().y,
                                   sourceBox.getMaximum().x, sourceBox.getMaximum().y};
    // every plate mesh stands in the way, the source first: its sides are the first places
    std::vector<copyroom::Footprint> taken{from};
    for (const copyroom::Footprint& f : copyroom::plateFootprints(sceneManager, source)) taken.push_back(f);
    const Ogre::Vector3 origin = source->getPosition();
    for (const std::array<double, 2>& c : copyroom::freeCorners(
             bed, sceneScale, copyClearanceMm * sceneScale, from.maxX - from.minX, from.maxY - from.minY, taken,
             count, {(from.minX + from.maxX) * 0.5, (from.minY + from.maxY) * 0.5}, 1.0))
        places.emplace_back(float(double(origin.x) + c[0] - from.minX), float(double(origin.y) + c[1] - from.minY),
                            origin.z);
    return places;
}

// True means the node stands with enough clearance, either because it did already and was not
// moved, or because it was moved here. False leaves it where it was: it has no plate mesh, or the
// bed has no room for it.
bool OgreViewer::placeInFreeRoom(Ogre::SceneNode* node) {
    if (node == nullptr || sceneManager == nullptr) return false;
    const Ogre::AxisAlignedBox box = copyroom::meshesBoxOf(node);
    if (box.isNull()) return false;
    const copyroom::Footprint at{box.getMinimum().x, box.getMinimum().y, box.getMaximum().x, box.getMaximum().y};
    // The node itself is left out, or it would collide with its own footprint.
    std::vector<copyroom::Footprint> taken = copyroom::plateFootprints(sceneManager, node);
    const double clearance = copyClearanceMm * sceneScale;
    if (copyroom::insideBed(bed, sceneScale, at, clearance) && copyroom::clearOf(at, taken, clearance)) return true;
    // along X before Y: the imports line up in rows through the bed's centre
    const std::vector<std::array<double, 2>> room = copyroom::freeCorners(
        bed, sceneScale, clearance, at.maxX - at.minX, at.maxY - at.minY, taken, 1, {0.0, 0.0}, 4.0);
    if (room.empty()) return false;
    const Ogre::Vector3 position = node->getPosition();
    node->setPosition(float(double(position.x) + room[0][0] - at.minX),
                      float(double(position.y) + room[0][1] - at.minY), position.z);
    return true;
}

// Shows the collected lines in one message and empties the list, so the next command starts
// without them. An empty list shows nothing. The text needs %1 for the clearance in millimetres
// and %2 for the lines.
void OgreViewer::reportWithoutRoom(QStringList& lines, const char* title, const char* text) {
    if (lines.isEmpty()) return;
    const QString joined = lines.join(QLatin1Char('\n'));
    lines.clear();
    QMessageBox::warning(this, tr(title), tr(text).arg(copyClearanceMm).arg(joined));
}

void OgreViewer::reportCopiesWithoutRoom() {
    reportWithoutRoom(copiesWithoutRoom, QT_TR_NOOP("Duplicate"),
                      QT_TR_NOOP("The bed has no free room for these copies, with %1 mm around each for the "
                                 "skirt and the brim:\n%2"));
}

// Compares the plate before and after, so the undo step holds just the copies that were really
// made, including those inside duplicated groups. If none found room, no step is pushed.
void OgreViewer::onDuplicate() {
    const std::vector<PlateInstanceRecord> before = plateInstanceRecords(this);
    duplicateSelection();
    pushPlateInstancesStep(false, instancesMade(this, before), tr("Duplicate"));
}

void OgreViewer::duplicateSelection() {
    QTreeWidget* tree = ui->treeWidget;
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    const QSignalBlocker blocker(tree);
    if (anyGroup(selected)) {
        for (QTreeWidgetItem* item : groupWorkList(selected)) onDuplicateHelperNew(item, nullptr);
    } else {
        // Copied before the first import, so the loop does not depend on selectionList staying
        // unchanged while copies are made.
        const std::list<Ogre::SceneNode*> rest = selectionList;
        onDuplicateHelper(selectedNode, 1, nullptr);
        for (Ogre::SceneNode* node : rest) onDuplicateHelper(node, 1, nullptr);
    }
    modified = true;
    reportCopiesWithoutRoom();
}

// Works on the selected nodes only; with a group selected the question is not asked.
void OgreViewer::onDuplicateMany() {
    if (!anyGroup(ui->treeWidget->selectedItems()) && selectedNode != nullptr) {
        bool ok = false;
        // The upper limit is the largest int. The number of copies is bounded by the bed, because
        // placesForCopies stops as soon as no place is left.
        const int count = QInputDialog::getInt(this, tr("Duplicate Many"), tr("How many times ?"),
                                               1, 1, 2147483647, 1, &ok);
        if (ok) {
            const std::vector<PlateInstanceRecord> before = plateInstanceRecords(this);
            {
                const QSignalBlocker blocker(ui->treeWidget);
                const std::list<Ogre::SceneNode*> rest = selectionList;
                onDuplicateHelper(selectedNode, count, nullptr);
                for (Ogre::SceneNode* node : rest) onDuplicateHelper(node, count, nullptr);
            }
            pushPlateInstancesStep(false, instancesMade(this, before), tr("Duplicate"));
        }
    }
    modified = true;
    reportCopiesWithoutRoom();
}

// Copies a part of the tree below `parent`, or at the top level when that is null. Groups are
// recreated as items, while mesh instances are imported anew by onDuplicateHelper.
void OgreViewer::onDuplicateHelperNew(QTreeWidgetItem* t, QTreeWidgetItem* parent) {
    if (t == nullptr) return;
    switch (t->type()) {
        case TreeItemGroup: {
            auto* copy =
                parent != nullptr
                    ? new QTreeWidgetItem(parent, QStringList(t->text(0)), TreeItemGroup)
                    : new QTreeWidgetItem(ui->treeWidget, QStringList(t->text(0)), TreeItemGroup);
            copy->setExpanded(true);
            for (int i = 0; i < t->childCount(); ++i) onDuplicateHelperNew(t->child(i), copy);
            // A source group that is itself empty still gets its empty copy.
            if (copy->childCount() == 0 && t->childCount() > 0) delete copy;  // no copy found room
            break;
        }
        case TreeItemMeshInstance: {
            const auto found = treeItemObjects.find(t);
            if (found != treeItemObjects.end() && found->second != nullptr)
                onDuplicateHelper(found->second->getParentSceneNode(), 1, parent);
            if (parent != nullptr)
                SLOG_DEBUG(View) << "onDuplicateHelperNew"
                                 << " Parent->type = " << parent->type()
                                 << " name = " << parent->text(0).toStdString();
            break;
        }
        case TreeItemMeshFile:
            // The mesh item is not copied here. Its instances get the group as their parent, which
            // is handed on to importFiles.
            for (int i = 0; i < t->childCount(); ++i) onDuplicateHelperNew(t->child(i), parent);
            break;
        default:
            break;
    }
}

// Makes up to `count` copies of the node's meshes by importing their files again, then gives them
// the source's scale, orientation, material and supports. Copies without room are noted in
// copiesWithoutRoom, which the calling command reports at its end.
void OgreViewer::onDuplicateHelper(Ogre::SceneNode* toDuplicate, int count,
                                   QTreeWidgetItem* parent) {
    if (toDuplicate == nullptr) return;
    // Read before the import, and the height on its own: X and Y come from the free places,
    // whereas the copies keep the source's height.
    const Ogre::Real z = toDuplicate->getPosition().z;
    const Ogre::Vector3 scale = toDuplicate->getScale();
    const Ogre::Quaternion orientation = toDuplicate->getOrientation();
    for (Ogre::ManualObject* object : manualObjectsOf(toDuplicate, cameraDialog->faceNormals)) {
        const auto recorded = objectMaterials.find(object);
        const std::string material =
            recorded != objectMaterials.end() ? recorded->second : std::string();
        const ProjectMeshEntry* entry = meshList.findEntryByNode(object);
        // Worked out before importFiles, since `entry` points into the mesh list, which the import
        // extends. It is not used after that.
        const bool keepBox =
            entry != nullptr && entry->mesh != nullptr && entry->mesh->originalBox != nullptr;
        std::string name;
        if (!meshList.nameOfNode(object, name)) continue;  // a wipe tower
        // placed by the bed's room, not by the import's push along X, which ends off the bed
        const std::vector<Ogre::Vector3> places = placesForCopies(toDuplicate, count);
        // With 5 copies asked for and 3 places found, the line reads "2 of 5 copies not made" and
        // the 3 are still made.
        if (count > 0 && places.size() < size_t(count))
            copiesWithoutRoom << tr("%1: %2 of %3 copies not made")
                                     .arg(QString::fromUtf8(name.c_str()))
                                     .arg(count - int(places.size()))
                                     .arg(count);
        QStringList files;
        // One entry per place found, not per copy asked for, so that each imported node has a
        // place waiting for it.
        for (size_t i = 0; i < places.size(); ++i) files << QString::fromUtf8(name.c_str());
        if (files.isEmpty()) continue;

        std::vector<Ogre::ManualObject*> newObjects;
        std::vector<Ogre::SceneNode*> newNodes;
        std::vector<InstanceKey> newKeys;
        Fixes<QString> fileFixes, sha1Fixes;
        Fixes<qulonglong> sizeFixes;
        // placed below, by the bed's room
        importFiles(files, {}, {}, newObjects, newNodes, newKeys, false, fileFixes, sha1Fixes,
                    sizeFixes, keepBox, parent);

        // Runs before the supports are copied, because the placed models made further down are
        // generated from the copies' transforms. Both sizes are tested, so an import that yields
        // fewer nodes is harmless.
        for (size_t i = 0; i < newNodes.size() && i < places.size(); ++i) {
            Ogre::SceneNode* node = newNodes[i];
            node->setScale(scale);
            node->setOrientation(orientation);
            node->setPosition(places[i].x, places[i].y, z);
            if (MeshInstanceSupport* support = supportOfNode(node)) support->saveTransform();
        }
        // Without a recorded material the copies keep the one the import gave them. The map is
        // updated too, so a later material change knows what to go back to.
        if (!material.empty())
            for (Ogre::ManualObject* copy : newObjects) {
                copy->setMaterialName(0, material,
                                      Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
                objectMaterials[copy] = material;
            }

        std::array<uint32_t, 2> source{};
        // The indexes are looked up after the import and not carried over it, as the list has
        // grown in between.
        if (!meshList.findIndexesByNode(object, source)) {
            SLOG_ERROR(View) << "onDuplicateHelper"
                             << " Error ";
        } else {
            const ProjectMeshEntry& from = meshList.entries[source[0]];
            const MeshInstanceSupport* sourceSupport =
                source[1] < from.supports.size() ? from.supports[source[1]] : nullptr;
            // Follows the keys the import returned. An entry's supports run parallel to its
            // instances but may be fewer, hence the test of the index before the access.
            for (const InstanceKey& key : newKeys) {
                ProjectMeshEntry& to = meshList.entries[key.first];
                MeshInstanceSupport* support =
                    key.second < to.supports.size() ? to.supports[key.second] : nullptr;
                if (support == nullptr || sourceSupport == nullptr) continue;
                copyMeshInstanceSupport(sourceSupport, support);
                // Without a grid the source has no generated pillars to show, so the copied data
                // is enough.
                if (support->cGrid == nullptr) continue;
                // the grid is the source's, made where the source stood: the pillar display
                // below moves it under the copy from there
                support->referencePosition = sourceSupport->referencePosition;
                support->referenceOrientation = sourceSupport->referenceOrientation;
                support->referenceScale = sourceSupport->referenceScale;
                support->setPlacedModel(generateFromSceneNode(nullptr, key.first, key.second));
                support->showPillarsOnExit(this, true, true, supportPillarMaterial,
                                           supportPlaterPillarMaterial);
                // the copy already stands at its place: the step records no move
                onPerformTranslation(support->node, Ogre::Vector3::ZERO, true, true);
            }
        }
        if (slicerMain != nullptr)
            for (const QString& file : files) slicerMain->setCurrentFile(file);
    }
    ogreWidget->requestRender();
}

// ---- materials and moves ---------------------------------------------------------------

void OgreViewer::onChangeMaterial(Ogre::SceneNode* selectedSceneNode, std::string material,
                                  bool performUndo) {
    if (selectedSceneNode == nullptr) return;
    for (Ogre::ManualObject* object :
         manualObjectsOf(selectedSceneNode, cameraDialog->faceNormals)) {
        // The old name is read before the map is overwritten below, as the undo step needs it. An
        // object without a record gives an empty name.
        const auto recorded = objectMaterials.find(object);
        const std::string old =
            recorded != objectMaterials.end() ? recorded->second : std::string();
        if (performUndo)
            undoStack->push(new MaterialCommand(this, selectedSceneNode, old, material, nullptr));
        // setMaterialName throws for a section that does not exist, so an object without sections
        // is passed over. An empty name changes nothing on screen but is still recorded.
        if (!material.empty() && !object->getSections().empty())
            object->setMaterialName(0, material,
                                    Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
        objectMaterials[object] = material;
        modified = true;
    }
    ogreWidget->requestRender();
}

// Applies the list entry's text as the material name to the selected node and the further ones,
// with an undo step per mesh object. Without a selectedNode nothing happens.
void OgreViewer::onChangeMaterial(QListWidgetItem* item) {
    if (item == nullptr || selectedNode == nullptr) return;
    onChangeMaterial(selectedNode, item->data(Qt::DisplayRole).toString().toStdString(), true);
    for (Ogre::SceneNode* node : selectionList)
        onChangeMaterial(node, item->data(Qt::DisplayRole).toString().toStdString(), true);
    ogreCommon->mRoot->renderOneFrame();
}

// Finds the support through the node's first attached object, so that one must be the instance's
// mesh. Null comes back for an empty node, another kind of object, an object the mesh list does
// not know, and an instance without an entry in `supports`. Callers have to test for it.
MeshInstanceSupport* OgreViewer::supportOfNode(Ogre::SceneNode* node) {
    if (node == nullptr || node->numAttachedObjects() == 0) return nullptr;
    auto* object = dynamic_cast<Ogre::ManualObject*>(node->getAttachedObject(0));
    std::array<uint32_t, 2> found{};
    if (object == nullptr || !meshList.findIndexesByNode(object, found)) return nullptr;
    const ProjectMeshEntry& entry = meshList.entries[found[0]];
    return found[1] < entry.supports.size() ? entry.supports[found[1]] : nullptr;
}

namespace {
// The pillar-exit and pillar nodes of the instance's supports, when asked and found.
std::vector<Ogre::SceneNode*> pillarExits(OgreViewer* viewer, Ogre::SceneNode* node, bool asked) {
    std::vector<Ogre::SceneNode*> exits;
    MeshInstanceSupport* support = asked ? viewer->supportOfNode(node) : nullptr;
    if (support != nullptr) {
        // Null entries of sceneNodes are dropped, as the callers use the nodes without a test. The
        // pillarNodes are taken as they are.
        for (Ogre::SceneNode* exit : support->sceneNodes)
            if (exit != nullptr) exits.push_back(exit);
        exits.insert(exits.end(), support->pillarNodes.begin(), support->pillarNodes.end());
    }
    return exits;
}

// The primary selected node first, then the further selected nodes in order.
std::vector<Ogre::SceneNode*> selectedNodes(const OgreViewer* viewer) {
    std::vector<Ogre::SceneNode*> nodes;
    if (viewer->selectedNode == nullptr) return nodes;
    nodes.push_back(viewer->selectedNode);
    nodes.insert(nodes.end(), viewer->selectionList.begin(), viewer->selectionList.end());
    return nodes;
}
}  // namespace

// Moves a node by an increment and takes its support nodes along when updateSupports is set. Those
// stand in the scene by themselves, so without the second move they would stay behind.
void OgreViewer::onPerformTranslation(Ogre::SceneNode* meshInstance, Ogre::Vector3 positionIncrement,
                                      bool updateSupports, bool performUndoStack) {
    if (meshInstance == nullptr) return;
    const Ogre::Vector3 oldPosition = meshInstance->getPosition();
    const Ogre::Vector3 newPosition = oldPosition + positionIncrement;
    meshInstance->setPosition(newPosition);
    // The step keeps both absolute positions, not the increment. QUndoStack runs a pushed
    // command's redo at once, at which point the node already stands at newPosition.
    if (performUndoStack)
        undoStack->push(new TranslateCommand(this, meshInstance, oldPosition, newPosition));
    for (Ogre::SceneNode* exit : pillarExits(this, meshInstance, updateSupports))
        exit->translate(positionIncrement);
    modified = true;
    ogreWidget->requestRender();
    updateAfterTranslation(performUndoStack);
}

void OgreViewer::onPerformAbsTranslation(Ogre::SceneNode* meshInstance, Ogre::Vector3 absolutePosition,
                                         bool updateSupports, bool updateTranslateTab,
                                         bool performUndoStack) {
    if (meshInstance == nullptr) return;
    const Ogre::Vector3 oldPosition = meshInstance->getPosition();
    meshInstance->setPosition(absolutePosition);
    if (performUndoStack)
        undoStack->push(new TranslateCommand(this, meshInstance, oldPosition, absolutePosition));
    for (Ogre::SceneNode* exit : pillarExits(this, meshInstance, updateSupports))
        exit->translate(absolutePosition - oldPosition);
    // With updateTranslateTab false the caller takes over: `modified`, the render request and the
    // refresh of the views are all left out. onSetScalePerformJob uses this to move the node as
    // part of a larger change.
    if (!updateTranslateTab) return;
    modified = true;
    ogreWidget->requestRender();
    updateAfterTranslation(performUndoStack);
}

// Scales the node to absolute factors and shifts it in Z by half the growth in height, so that a
// mesh centred on its node keeps its underside where it was. The supports get the same scale.
void OgreViewer::onSetScalePerformJob(Ogre::SceneNode* s, Ogre::Vector3 scaleVec, bool mirror,
                                      bool performUndo) {
    if (s == nullptr) return;
    s->_update(true, false);
    const Ogre::AxisAlignedBox& box = s->_getWorldAABB();
    // Taken before setScale, because `box` refers to the node's own world box, which changes with
    // the scale. An empty box counts as height 0 and causes no shift.
    const double h = box.isNull()       ? 0.0
                     : box.isInfinite() ? std::numeric_limits<double>::infinity()
                                        : double(box.getMaximum().z) - double(box.getMinimum().z);
    const Ogre::Vector3 oldScale = s->getScale();
    const Ogre::Vector3 oldPosition = s->getPosition();
    // the world height grows by the size of the ratio; a sign change (mirror) keeps it
    const double shift =
        mirror ? 0.0 : 0.5 * double(std::fabs(float(h) * scaleVec.z / oldScale.z)) - 0.5 * h;
    s->setScale(scaleVec);
    Ogre::Vector3 position = s->getPosition();
    position.z = float(double(position.z) + shift);
    // The supports move by the same shift. With performUndo this call pushes a translation step,
    // and the scale step follows below with the position from before both.
    onPerformAbsTranslation(s, position, true, false, performUndo);
    for (Ogre::SceneNode* exit : pillarExits(this, s, true)) exit->setScale(scaleVec);
    if (performUndo) undoStack->push(new ScaleCommand(this, s, oldScale, scaleVec, oldPosition));
}

void OgreViewer::onResetTranslate() {
    const std::vector<Ogre::SceneNode*> nodes = selectedNodes(this);
    if (nodes.empty()) return;
    for (Ogre::SceneNode* node : nodes)
        onPerformAbsTranslation(node, node->getInitialPosition(), true, true, true);
    updateAfterTranslation(true);
    ogreWidget->requestRender();
}

void OgreViewer::onResetRotate() {
    const std::vector<Ogre::SceneNode*> nodes = selectedNodes(this);
    if (nodes.empty()) return;
    for (Ogre::SceneNode* node : nodes)
        onPerformAbsRotation(node, node->getInitialOrientation(), true, true);
    updateAfterRotation();
    ogreWidget->requestRender();
}

void OgreViewer::onScaleReset() {
    for (Ogre::SceneNode* node : selectedNodes(this))
        onSetScalePerformJob(node, node->getInitialScale(), false, true);
    modified = true;
    ogreWidget->requestRender();
    updateAfterScaling();
}

namespace {
// Each selected node mirrored by the factors in `flip` (-1 mirrors an axis), recorded.
void mirrorSelection(OgreViewer* viewer, const Ogre::Vector3& flip) {
    for (Ogre::SceneNode* node : selectedNodes(viewer))
        viewer->onSetScalePerformJob(node, node->getScale() * flip, true, true);
    viewer->updateAfterScaling();
    viewer->ogreWidget->requestRender();
}

// The single selected node gets `axis` from the edit's millimetres; else nothing.
void setPositionFromEdit(OgreViewer* viewer, QLineEdit* edit, int axis) {
    // With several nodes selected a typed value would put them all at the same coordinate, so
    // nothing is done then.
    if (viewer->selectedNode == nullptr || !viewer->selectionList.empty() || edit == nullptr) return;
    Ogre::Vector3 position = viewer->selectedNode->getPosition();
    const double typed = edit->text().toDouble();  // "inf" and "nan" count as 0, like letters
    // At a sceneScale of 10, typing 12.5 gives 125 scene units. The other two axes keep the values
    // just read from the node.
    position[axis] = float((std::isfinite(typed) ? typed : 0.0) * viewer->sceneScale);
    viewer->onPerformAbsTranslation(viewer->selectedNode, position, true, true, true);
}
}  // namespace

// Reversing all three axes is a reflection through the node's origin; the variants below reverse a
// single axis.
void OgreViewer::onMirror() { mirrorSelection(this, Ogre::Vector3(-1, -1, -1)); }
void OgreViewer::onMirrorX() { mirrorSelection(this, Ogre::Vector3(-1, 1, 1)); }
void OgreViewer::onMirrorY() { mirrorSelection(this, Ogre::Vector3(1, -1, 1)); }
void OgreViewer::onMirrorZ() { mirrorSelection(this, Ogre::Vector3(1, 1, -1)); }

void OgreViewer::setPositionXFromEdit(QLineEdit* edit) { setPositionFromEdit(this, edit, 0); }
void OgreViewer::setPositionYFromEdit(QLineEdit* edit) { setPositionFromEdit(this, edit, 1); }
void OgreViewer::setPositionZFromEdit(QLineEdit* edit) { setPositionFromEdit(this, edit, 2); }
