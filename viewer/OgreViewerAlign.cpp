// Alignment of the selection, its groups and meshes; Fit to Bed and the scale jobs of whole
// groups; the mesh origins.
#include "viewer/OgreViewer.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <vector>

#include <Ogre.h>

#include <QMessageBox>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QUndoStack>

#include "dialogs/MeshInstanceSupport.h"
#include "geometry/Log.h"
#include "geometry/MeshModel.h"
#include "ui_viewerMainWindow.h"
#include "viewer/QOgreWidget.h"
#include "viewer/TreeItemKind.h"
#include "viewer/tools/CameraDialog.h"
#include "viewer/tools/ViewerCommands.h"

namespace {

// Minimum X and Y and the height of a world box (scene units); an empty box gives 0s, an
// infinite one 0s and an infinite height.
struct Footprint {
    // Zeros are the result for an empty box, so arithmetic on a footprint of a node without
    // geometry yields no shift.
    double minX = 0, minY = 0, height = 0;
};

// The null and infinite cases are settled first because the corners of such a box say nothing
// about a place or a size.
Footprint footprintOf(const Ogre::AxisAlignedBox& box)
{
    Footprint f;
    if (box.isNull())
        return f;
    if (box.isInfinite()) {
        f.height = std::numeric_limits<double>::infinity();
        return f;
    }
    f.minX = box.getMinimum().x;
    f.minY = box.getMinimum().y;
    // Both corners are widened before the subtraction so that the height is not rounded to float
    // once more.
    f.height = double(box.getMaximum().z) - double(box.getMinimum().z);
    return f;
}

// Ogre caches a node's world box at its last update. The forced update, children included, makes a
// scale or position set just before count in the box returned.
Ogre::AxisAlignedBox worldBoxOf(Ogre::SceneNode* node)
{
    node->_update(true, false);
    return node->_getWorldAABB();
}

enum class Edge { Min, Max, Center };

// Picks one coordinate of the box on the given axis (0 is X, 1 is Y, 2 is Z). For a box from 2 to
// 6, Min gives 2, Max gives 6 and Center gives 6 - 4 * 0.5 = 4. A null box must be sorted out by
// the caller.
float edgeOf(const Ogre::AxisAlignedBox& box, size_t axis, Edge edge)
{
    const float lo = box.getMinimum()[axis], hi = box.getMaximum()[axis];
    return edge == Edge::Min ? lo : edge == Edge::Max ? hi : hi - (hi - lo) * 0.5f;
}

// Climbs to the top-level ancestor; an item without a parent is its own result. Callers compare
// the result with the item to tell a top group from a nested one, and look at its type to tell a
// group member from a free instance. The item must not be null.
QTreeWidgetItem* highestOf(QTreeWidgetItem* item)
{
    while (item->parent() != nullptr)
        item = item->parent();
    return item;
}

// The exact world box of an instance's triangles, scene units; null when the object is in
// no entry.
Ogre::AxisAlignedBox exactBox(OgreViewer* viewer, Ogre::ManualObject* object)
{
    // Receives the two indexes that identify the instance in meshList; they are read only after
    // the lookup has succeeded.
    std::array<uint32_t, 2> at{};
    if (object == nullptr || !viewer->meshList.findIndexesByNode(object, at))
        return Ogre::AxisAlignedBox::BOX_NULL;
    // The generated model is a temporary owned here and freed on return, which is why its box is
    // converted into a box returned by value.
    const std::unique_ptr<MeshModel> placed(viewer->generateFromSceneNode(nullptr, at[0], at[1]));
    if (placed == nullptr)
        return Ogre::AxisAlignedBox::BOX_NULL;
    const BoundingBox& b = placed->box;
    // The model's box is in units a hundred times finer than the scene's: an xMin of 250 becomes
    // 2.5.
    return Ogre::AxisAlignedBox(float(b.xMin / 100.0), float(b.yMin / 100.0), float(b.zMin / 100.0),
                                float(b.xMax / 100.0), float(b.yMax / 100.0), float(b.zMax / 100.0));
}

// Every instance at or below `item` moved by minus `shift` on one axis.
void shiftTree(OgreViewer* viewer, QTreeWidgetItem* item, size_t axis, const Ogre::Vector3& shift)
{
    if (item == nullptr)
        return;
    if (item->type() == TreeItemMeshInstance) {
        Ogre::ManualObject* object = viewer->treeItemObjects[item];
        // An item without an object, or an object attached to no scene node, is passed over, yet
        // its children are still visited.
        if (Ogre::SceneNode* node = object != nullptr ? object->getParentSceneNode() : nullptr) {
            Ogre::Vector3 p = node->getPosition();
            // Only the component on the chosen axis is used. The shift is a distance to subtract:
            // with a position of 5 and a shift of 3 the instance ends at 2.
            p[axis] = p[axis] - shift[axis];
            viewer->onPerformAbsTranslation(node, p, true, false, true);
        }
    }
    for (int i = 0; i < item->childCount(); ++i)
        shiftTree(viewer, item->child(i), axis, shift);
}

// Puts one instance's exact minimum, maximum or centre on `target` along the axis.
void alignInstance(OgreViewer* viewer, QTreeWidgetItem* item, size_t axis, Edge edge, const Ogre::Vector3& target)
{
    Ogre::ManualObject* object = viewer->treeItemObjects[item];
    Ogre::SceneNode* node = object != nullptr ? object->getParentSceneNode() : nullptr;
    if (node == nullptr)
        return;
    const Ogre::AxisAlignedBox box = exactBox(viewer, object);
    if (box.isNull())
        return;
    Ogre::Vector3 p = node->getPosition();
    // The gap between the box edge and the target is taken off the node position, so the node's
    // origin need not lie on that edge. With a box minimum of 3.5, a target of 1 and a position of
    // 5, the gap is 2.5 and the node goes to 2.5, which brings the minimum to 1.
    p[axis] = p[axis] - (edgeOf(box, axis, edge) - target[axis]);
    viewer->onPerformAbsTranslation(node, p, true, false, true);
}

// The selection aligned on the selected node's exact box: groups as wholes, their members
// never alone; the reference stays.
void alignSelection(OgreViewer* viewer, size_t axis, Edge edge, const QString& title)
{
    // The reference is selectedNode and the others are in selectionList, so both are needed before
    // there is anything to align.
    if (viewer->selectedNode == nullptr || viewer->selectionList.empty()) {
        QMessageBox::information(viewer, title, OgreViewer::tr("Please select at least 2 meshes before"),
                                 QMessageBox::Ok);
        return;
    }
    QTreeWidgetItem* refItem = nullptr;
    Ogre::ManualObject* refObject = nullptr;
    viewer->GETTREEITEM(viewer->selectedNode, refItem, refObject);
    Ogre::AxisAlignedBox refBox;
    viewer->GETAXISALIGNEDBOX(refItem, refBox);
    if (refBox.isNull())
        return;
    // The reference edges are read once, before anything moves, so every item is measured against
    // the same target. All three axes are filled in, but only the one at index axis is used below.
    const Ogre::Vector3 reference(edgeOf(refBox, 0, edge), edgeOf(refBox, 1, edge), edgeOf(refBox, 2, edge));
    for (QTreeWidgetItem* item : viewer->ui->treeWidget->selectedItems()) {
        QTreeWidgetItem* top = highestOf(item);
        if (item->type() == TreeItemGroup) {
            // A nested group already moves with its top group through shiftTree; shifting it here
            // as well would move its instances twice.
            if (top != item || item == refItem)
                continue;
            Ogre::AxisAlignedBox groupBox;
            viewer->GETAXISALIGNEDBOX(item, groupBox);
            if (groupBox.isNull())
                continue;
            Ogre::Vector3 shift = Ogre::Vector3::ZERO;
            // One shift is worked out from the box of the whole group and applied to each instance
            // in it, which keeps their arrangement. With a group minimum of 5 and a reference of 2
            // the shift is 3, and every instance moves by -3.
            shift[axis] = edgeOf(groupBox, axis, edge) - reference[axis];
            shiftTree(viewer, item, axis, shift);
        } else if (item->type() == TreeItemMeshInstance && top->type() != TreeItemGroup &&
                   viewer->treeItemObjects[item] != refObject) {
            alignInstance(viewer, item, axis, edge, reference);
        }
    }
    viewer->modified = true;  // the moves themselves leave the flag to their callers
    viewer->ogreWidget->requestRender();
    viewer->updateAfterTranslation(true);
}

}  // namespace

// Generates the nine slots of one axis. The parameter named shift has two meanings: the AlignGroup
// slots take a distance to subtract, so Min, Max and Center do the same there, while the AlignMesh
// slots take the target coordinate that the chosen edge is to reach.
#define ALIGN_AXIS(Axis, axis)                                                                        \
    void OgreViewer::on##Axis##MinAlign() { alignSelection(this, axis, Edge::Min, tr("Align Meshes on " #Axis "Min")); } \
    void OgreViewer::on##Axis##MaxAlign() { alignSelection(this, axis, Edge::Max, tr("Align Meshes on " #Axis "Max")); } \
    void OgreViewer::on##Axis##CenterAlign()                                                          \
    {                                                                                                 \
        alignSelection(this, axis, Edge::Center, tr("Align Meshes on " #Axis "Center"));              \
    }                                                                                                 \
    void OgreViewer::on##Axis##MinAlignGroup(QTreeWidgetItem* item, Ogre::Vector3 shift)              \
    {                                                                                                 \
        shiftTree(this, item, axis, shift);                                                           \
    }                                                                                                 \
    void OgreViewer::on##Axis##MaxAlignGroup(QTreeWidgetItem* item, Ogre::Vector3 shift)              \
    {                                                                                                 \
        shiftTree(this, item, axis, shift);                                                           \
    }                                                                                                 \
    void OgreViewer::on##Axis##CenterAlignGroup(QTreeWidgetItem* item, Ogre::Vector3 shift)           \
    {                                                                                                 \
        shiftTree(this, item, axis, shift);                                                           \
    }                                                                                                 \
    void OgreViewer::on##Axis##MinAlignMesh(QTreeWidgetItem* item, Ogre::Vector3 shift)               \
    {                                                                                                 \
        alignInstance(this, item, axis, Edge::Min, shift);                                            \
    }                                                                                                 \
    void OgreViewer::on##Axis##MaxAlignMesh(QTreeWidgetItem* item, Ogre::Vector3 shift)               \
    {                                                                                                 \
        alignInstance(this, item, axis, Edge::Max, shift);                                            \
    }                                                                                                 \
    void OgreViewer::on##Axis##CenterAlignMesh(QTreeWidgetItem* item, Ogre::Vector3 shift)            \
    {                                                                                                 \
        alignInstance(this, item, axis, Edge::Center, shift);                                         \
    }

ALIGN_AXIS(X, 0)
ALIGN_AXIS(Y, 1)
ALIGN_AXIS(Z, 2)
#undef ALIGN_AXIS

// --- drop onto the bed ------------------------------------------------------------------------

void OgreViewer::onZZeroAlignMesh(QTreeWidgetItem* item) { alignInstance(this, item, 2, Edge::Min, Ogre::Vector3::ZERO); }

// Works in two passes: the first finds the lowest exact point of the whole group, the second
// lowers or raises each instance by that one amount. Instances with minimums of 0.5 and 2 end at 0
// and 1.5, so the group keeps its shape. Since the first pass moves nothing, its early return
// leaves the group untouched.
void OgreViewer::onZZeroAlignGroup(QTreeWidgetItem* topGroup)
{
    std::vector<Ogre::ManualObject*> objects;
    GETMESHINSTANCES(topGroup, objects);
    float zMin = 1e10f;
    for (Ogre::ManualObject* object : objects) {
        const Ogre::AxisAlignedBox box = exactBox(this, object);
        if (box.isNull())
            return;  // an instance the list does not hold: nothing moves
        zMin = std::min(zMin, box.getMinimum().z);
    }
    for (Ogre::ManualObject* object : objects) {
        // No null check on the object is needed here: exactBox gives a null box for a null object,
        // and the first pass has then already returned.
        Ogre::SceneNode* node = object->getParentSceneNode();
        if (node == nullptr)
            continue;
        const Ogre::Vector3 p = node->getPosition();
        onPerformAbsTranslation(node, Ogre::Vector3(p.x, p.y, p.z - zMin), true, false, true);
    }
}

// Drops each selected top group as a whole and each selected instance that stands outside groups.
// Nested groups and group members are skipped, because dropping them alone would break up their
// group.
void OgreViewer::onZZeroAlign(bool updateTab)
{
    bool any = false;
    for (QTreeWidgetItem* item : ui->treeWidget->selectedItems()) {
        QTreeWidgetItem* top = highestOf(item);
        if (item->type() == TreeItemGroup && top == item) {
            onZZeroAlignGroup(item);
            any = true;
        } else if (item->type() == TreeItemMeshInstance && top->type() != TreeItemGroup) {
            onZZeroAlignMesh(item);
            any = true;
        }
    }
    if (any)
        modified = true;
    ogreWidget->requestRender();
    updateAfterTranslation(updateTab);
}



void OgreViewer::onScalePerformJob_MESH(Ogre::Vector3 scaleVec, bool updateSupports, QTreeWidgetItem* item,
                                        bool performUndo)
{
    Ogre::ManualObject* object = treeItemObjects[item];
    Ogre::SceneNode* node = object != nullptr ? object->getParentSceneNode() : nullptr;
    if (node == nullptr)
        return;
    // The footprint must be taken before setScale, since the lift and the placing of the exits
    // below start from the unscaled box.
    const Footprint mesh = footprintOf(worldBoxOf(node));
    // Half of the growth in height. At a height of 4 and a Z factor of 1.5 it is 3 - 2 = 1; at a
    // factor of 0.5 it is -1. For a mesh whose origin is at mid-height this keeps the bottom where
    // it was.
    const double shift = 0.5 * double(scaleVec.z * float(mesh.height)) - 0.5 * mesh.height;
    const Ogre::Vector3 oldScale = node->getScale();
    // The factor is relative to the present scale, component by component: a scale of 2 with a
    // factor of 1.5 gives 3.
    const Ogre::Vector3 newScale = oldScale * scaleVec;
    node->setScale(newScale);
    // QUndoStack takes ownership of the command and runs its redo at once. The command records
    // absolute scales and the position from before the lift.
    if (performUndo)
        undoStack->push(new ScaleCommand(this, node, oldScale, newScale, node->getPosition()));
    // Read again after the push, because redo has run in between.
    Ogre::Vector3 p = node->getPosition();
    p.z = float(double(p.z) + shift);
    onPerformAbsTranslation(node, p, false, false, true);
    MeshInstanceSupport* support = updateSupports ? supportOfNode(node) : nullptr;
    if (support == nullptr)
        return;
    for (Ogre::SceneNode* exit : support->sceneNodes) {
        if (exit == nullptr)
            continue;
        // The exit is measured before its own scale is set below.
        const Footprint pillar = footprintOf(worldBoxOf(exit));
        // the exits end at the mesh's own scale, however often a command set it before
        exit->setScale(newScale);
        // Moves the exit in X and Y by the difference of the two minimums; with 3 for the mesh and
        // 5 for the exit, X changes by -2. Z is left alone.
        exit->translate(Ogre::Vector3(float(mesh.minX - pillar.minX), float(mesh.minY - pillar.minY), 0));
    }
}

// Multiplies the scale of each instance in the group, and of its support exits if asked. Unlike
// onScalePerformJob_MESH it applies no lift and sets no positions itself.
void OgreViewer::onScalePerformJob_GROUP(Ogre::Vector3 scaleVec, bool updateSupports, QTreeWidgetItem* myTopGroup,
                                         bool performUndo)
{
    std::vector<Ogre::ManualObject*> objects;
    GETMESHINSTANCES(myTopGroup, objects);
    for (Ogre::ManualObject* object : objects) {
        Ogre::SceneNode* node = object != nullptr ? object->getParentSceneNode() : nullptr;
        if (node == nullptr)
            continue;
        // Read before the call to scale, which multiplies the node's scale in place; the undo
        // command needs both absolute values.
        const Ogre::Vector3 oldScale = node->getScale();
        const Ogre::Vector3 newScale = oldScale * scaleVec;
        node->scale(scaleVec);
        if (MeshInstanceSupport* support = updateSupports ? supportOfNode(node) : nullptr)
            for (Ogre::SceneNode* exit : support->sceneNodes)
                if (exit != nullptr)
                    exit->scale(scaleVec);
        // Each instance gets a command of its own, so a group is one undo step only if the caller
        // has a macro open.
        if (performUndo)
            undoStack->push(new ScaleCommand(this, node, oldScale, newScale, node->getPosition()));
    }
}

namespace {
// Where a new instance of `mesh` stands when it takes over `reference`'s placement: a mesh
// re-centred at import is moved back by its old centre (scene units), under the reference's
// scale and orientation, so that it keeps its place in its file.
Ogre::Vector3 filePlacement(const MeshModel* mesh, Ogre::SceneNode* reference)
{
    // Stays zero for a null mesh or one without an original box; the result is then the
    // reference's own position.
    Ogre::Vector3 offset = Ogre::Vector3::ZERO;
    if (mesh != nullptr && mesh->originalBox != nullptr) {
        const BoundingBox& b = *mesh->originalBox;
        // The middle of the original box, converted to scene units: an X range of 100 to 300 has
        // its centre at 200, which gives 2.
        offset = Ogre::Vector3(float((b.xMin + b.xMax) * 0.5 / 100.0), float((b.yMin + b.yMax) * 0.5 / 100.0),
                               float((b.zMin + b.zMax) * 0.5 / 100.0));
    }
    // The order matters: scale first, then rotation, then the position, as Ogre transforms a point
    // of a node. An X offset of 2 under a scale of 1.5 becomes 3 before it is turned.
    return reference->getPosition() + reference->getOrientation() * (reference->getScale() * offset);
}
}  // namespace

// Imports the files of the selected instances again, places the new instances by selectedNode,
// then deletes the old ones and selects the new.
void OgreViewer::onAlignMeshesOrigins()
{
    if (selectedNode == nullptr || selectionList.empty()) {
        QMessageBox::information(this, tr("Align Meshes Origins"), tr("Please select at least 2 meshes before"),
                                 QMessageBox::Ok);
        return;
    }
    std::vector<Ogre::SceneNode*> old{selectedNode};
    old.insert(old.end(), selectionList.begin(), selectionList.end());
    QStringList files;
    for (Ogre::SceneNode* node : old) {
        // A node may also carry the object that faceNormals holds for it. That is a ManualObject
        // too, so the type test alone would not keep it out of the file list.
        const auto normals = cameraDialog->faceNormals.find(node);
        for (unsigned short i = 0; i < node->numAttachedObjects(); ++i) {
            Ogre::MovableObject* object = node->getAttachedObject(i);
            if (object->getMovableType() != "ManualObject" ||
                (normals != cameraDialog->faceNormals.end() && object == normals->second))
                continue;
            std::string name;
            if (meshList.nameOfNode(static_cast<Ogre::ManualObject*>(object), name))
                files << QString::fromUtf8(name.c_str());
            else
                SLOG_ERROR(View) << "onAlignMeshesOrigins" << " : Error : No filename set for entity ";
        }
    }

    std::vector<Ogre::ManualObject*> objects;
    std::vector<Ogre::SceneNode*> nodes;
    if (!importChosen(files, false, "onAlignMeshesOrigins", objects, nodes)) {
        // the instances built before the failure have no tree items yet: they go again
        SLOG_WARNING(View) << "onAlignMeshesOrigins" << " the selection is kept";
        for (Ogre::SceneNode* node : nodes)
            onDeleteHelper(node);
        return;
    }
    if (nodes.empty())
        return;  // nothing to take the old instances' place

    // A name already held is not read again: its new instance is re-centred like the old.
    for (size_t i = 0; i < nodes.size(); ++i) {
        // If there are fewer objects than nodes, the extra nodes get no entry and so land on the
        // reference's position.
        const ProjectMeshEntry* entry = i < objects.size() ? meshList.findEntryByNode(objects[i]) : nullptr;
        nodes[i]->setPosition(filePlacement(entry != nullptr ? entry->mesh : nullptr, selectedNode));
        // Multiplied rather than assigned, so a scale the import gave the new node is kept.
        nodes[i]->setScale(nodes[i]->getScale() * selectedNode->getScale());
        nodes[i]->setOrientation(selectedNode->getOrientation());
    }
    // Must come after the placing loop, which reads selectedNode as its reference, and before the
    // new selection is stored, as it acts on the current one.
    deleteSelection();  // the new instances replace them: no step of its own
    selectedNode = nodes.front();
    // The list of nodes is known not to be empty here; with a single node selectionList simply
    // becomes empty.
    selectionList.assign(nodes.begin() + 1, nodes.end());
    {
        // Keeps the tree widget from emitting signals while the selection boxes are updated. The
        // inner scope ends the blocking before meshChangeSelectedItems runs.
        const QSignalBlocker blocker(ui->treeWidget);
        selectionJob_UpdateBoundingBox();
    }
    meshChangeSelectedItems();
}

void OgreViewer::onResetMeshesOrigins()
{
    if (selectedNode == nullptr || selectionList.empty()) {
        QMessageBox::information(this, tr("Reset Meshes Origins"), tr("Please select at least 2 meshes before"),
                                 QMessageBox::Ok);
        return;
    }
    modified = true;
}
void OgreViewer::job_onResetMeshesOrigins(Ogre::ManualObject*, uint, MeshModel*) {}
