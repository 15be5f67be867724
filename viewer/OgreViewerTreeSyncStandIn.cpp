// The mesh tree's synchronisation with the scene selection, in its least form: the tree's
// selection, extended to whole top-level groups, becomes the scene selection.
#include <algorithm>
#include <iostream>

#include <Ogre.h>

#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "ui_viewerMainWindow.h"
#include "viewer/OgreViewer.h"
#include "viewer/QOgreWidget.h"
#include "viewer/TreeItemKind.h"

namespace {
// The selection is extended and highlighted only while selectionMode equals this value; the
// cleanup of an earlier highlight does not depend on it.
constexpr int selectMode = 1;

// Climbs to the root of the item's branch and returns null when that root is not a group, so a
// mesh whose file sits at the top level pulls in nothing else. The item must not be null.
QTreeWidgetItem* topGroupOf(QTreeWidgetItem* item) {
    while (item->parent() != nullptr) item = item->parent();
    return item->type() == TreeItemGroup ? item : nullptr;
}

// Recurses up to the top level and builds the model index on the way back. The second child of the
// first top-level item becomes row 1 under the index of row 0, in column 0.
QModelIndex indexOfItem(QTreeWidget* tree, QTreeWidgetItem* item) {
    QTreeWidgetItem* parent = item->parent();
    if (parent == nullptr) return tree->model()->index(tree->indexOfTopLevelItem(item), 0);
    return tree->model()->index(parent->indexOfChild(item), 0, indexOfItem(tree, parent));
}

void setFirstSectionMaterial(Ogre::ManualObject* object, const std::string& material) {
    // Section 0 is addressed below, so an object without sections has to be turned away here.
    if (material.empty() || object->getSections().empty()) return;
    // A failure is logged and swallowed so that the caller's loop still reaches the remaining
    // objects.
    try {
        object->setMaterialName(0, material,
                                Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    } catch (const std::exception& e) {
        std::cout << "meshChangeSelectedItemsCleanup" << e.what() << '\n';
    }
}
}  // namespace

void OgreViewer::meshChangeSelectedItemsCleanup() {
    std::list<Ogre::SceneNode*> nodes = selectionList;
    // The first selected node is held only in selectedNode, not in selectionList, so it has to be
    // added to be cleaned up too.
    if (selectedNode != nullptr) nodes.push_front(selectedNode);
    for (Ogre::SceneNode* node : nodes) {
        node->showBoundingBox(false);
        for (unsigned short i = 0; i < node->numAttachedObjects(); ++i) {
            Ogre::MovableObject* object = node->getAttachedObject(i);
            const auto material = objectMaterials.find(object);
            // The type name is checked before the downcast; objects with no entry in
            // objectMaterials keep the material they have.
            if (object->getMovableType() == "ManualObject" && material != objectMaterials.end())
                setFirstSectionMaterial(static_cast<Ogre::ManualObject*>(object), material->second);
        }
    }
    selectedNode = nullptr;
    selectionList.clear();
}

// The order matters: cleanup needs the old node lists before they are refilled, and the group
// extension must run before selectedItems() is read so that the added members are included.
void OgreViewer::meshChangeSelectedItems() {
    meshChangeSelectedItemsCleanup();
    meshChangeSelectedItems_GROUP();
    const QList<QTreeWidgetItem*> items = ui->treeWidget->selectedItems();
    // In any other mode the loop is skipped, which leaves the scene selection empty, yet the
    // signal and the redraw below still happen.
    for (int i = 0; i < items.size() && selectionMode == selectMode; ++i) {
        QTreeWidgetItem* item = items[i];
        if (item->type() != TreeItemMeshInstance && item->type() != TreeItemWipeTower) continue;
        const auto found = treeItemObjects.find(item);
        if (found == treeItemObjects.end() || found->second == nullptr) {
            std::cout << "meshChangeSelectedItems"
                      << " Internal Error = " << '\n';
            continue;
        }
        setFirstSectionMaterial(found->second, selectionMaterial);
        Ogre::SceneNode* node = found->second->getParentSceneNode();
        if (node == nullptr) continue;
        node->showBoundingBox(true);
        // Nodes are recorded once each: items on nodes A, B, A give selectedNode A and
        // selectionList {B}.
        if (selectedNode == nullptr)
            selectedNode = node;
        else if (node != selectedNode &&
                 std::find(selectionList.begin(), selectionList.end(), node) == selectionList.end())
            selectionList.push_back(node);
    }
    emit selectedSceneNodeChanged();
    ogreWidget->update();
}

// Selecting one instance in a nested group selects the first instance of every mesh file under the
// top group, plus the top group itself; the nested group's own item is not added.
void OgreViewer::meshChangeSelectedItems_GROUP() {
    if (selectionMode != selectMode) return;
    // Selected with the tree's signals blocked and in one selection change: one rebuild by
    // the caller instead of one nested synchronisation per item selected here.
    const QSignalBlocker blocker(ui->treeWidget);
    std::vector<QTreeWidgetItem*> groups;
    const QList<QTreeWidgetItem*> items = ui->treeWidget->selectedItems();
    for (QTreeWidgetItem* item : items) {
        if (item->type() != TreeItemMeshInstance && item->type() != TreeItemGroup) continue;
        QTreeWidgetItem* group = topGroupOf(item);
        // Two selected items under the same top group must not collect its members twice.
        if (group != nullptr && std::find(groups.begin(), groups.end(), group) == groups.end())
            groups.push_back(group);
    }
    if (groups.empty()) return;
    std::vector<QTreeWidgetItem*> members;
    for (QTreeWidgetItem* group : groups) {
        getMeshesFromGroup(group, members);
        members.push_back(group);
        group->setExpanded(true);
    }
    QItemSelection selection;
    for (QTreeWidgetItem* member : members) {
        const QModelIndex index = indexOfItem(ui->treeWidget, member);
        selection.select(index, index);
    }
    // Select adds to the current selection without clearing it, so a wipe tower or an ungrouped
    // mesh stays selected.
    ui->treeWidget->selectionModel()->select(selection, QItemSelectionModel::Select);
}

void OgreViewer::meshChangeSelectedItems_DESELECTGROUPS() {
    if (selectionMode != selectMode) return;
    // selectedItems() returns a list by value, so deselecting items does not disturb the
    // iteration.
    for (QTreeWidgetItem* item : ui->treeWidget->selectedItems())
        if (item->type() == TreeItemGroup) item->setSelected(false);
}

// Lists the first instance item of every mesh file below the group (through nested
// groups); the caller selects them in one change.
void OgreViewer::getMeshesFromGroup(QTreeWidgetItem* group,
                                    std::vector<QTreeWidgetItem*>& meshInstances) {
    for (int i = 0; i < group->childCount(); ++i) {
        QTreeWidgetItem* child = group->child(i);
        // A file with three instances contributes only its child 0, and a file with no children
        // contributes nothing.
        if (child->type() == TreeItemGroup)
            getMeshesFromGroup(child, meshInstances);
        else if (child->type() == TreeItemMeshFile && child->childCount() > 0 &&
                 child->child(0)->type() == TreeItemMeshInstance)
            meshInstances.push_back(child->child(0));
    }
}

// Applies in every mode and changes only the tree items, not the scene nodes directly.
void OgreViewer::onDeselectAll() {
    for (QTreeWidgetItem* item : ui->treeWidget->selectedItems()) item->setSelected(false);
}
