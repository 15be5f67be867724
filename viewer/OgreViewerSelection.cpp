// Picks in the 3D view and the scene selection that the mesh tree drives.
#include "viewer/OgreViewer.h"

#include <algorithm>

#include <Ogre.h>

#include <QApplication>
#include <QMouseEvent>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "dialogs/SupportDialog.h"
#include "dialogs/WipeTowersDialog.h"
#include "geometry/Log.h"
#include "ui_viewerMainWindow.h"
#include "viewer/PolygonRayCaster.h"
#include "viewer/QOgreWidget.h"
#include "viewer/TreeItemKind.h"
#include "viewer/tools/CameraDialog.h"
#include "viewer/tools/Gizmo.h"
#include "viewer/tools/RotationGizmo.h"
#include "viewer/tools/ScalingGizmo.h"
#include "viewer/tools/TranslationGizmo.h"

namespace {
// The middle-button branches of the gizmo, handle and support jobs write this value to
// selectionMode to leave their tool.
constexpr int selectMode = 1;

// True whenever Ctrl is among the held modifiers, so Ctrl+Shift counts here, while ctrlAlone
// compares the whole modifier set and rejects that combination.
bool ctrlHeld(const QMouseEvent* event) { return event->modifiers() & Qt::ControlModifier; }
bool ctrlAlone(const QMouseEvent* event) { return event->modifiers() == Qt::ControlModifier; }
bool altOrShiftAlone(const QMouseEvent* event)
{
    return event->modifiers() == Qt::AltModifier || event->modifiers() == Qt::ShiftModifier;
}

// A null node gives an empty list, so callers can loop over the result without a check. The type
// string is compared before the static_cast, because a node can also carry entities, lights and
// other movables. The pointers are borrowed from the scene.
std::vector<Ogre::ManualObject*> manualObjects(Ogre::SceneNode* node)
{
    std::vector<Ogre::ManualObject*> out;
    if (node == nullptr)
        return out;
    for (unsigned short i = 0; i < node->numAttachedObjects(); ++i) {
        Ogre::MovableObject* object = node->getAttachedObject(i);
        if (object->getMovableType() == "ManualObject")
            out.push_back(static_cast<Ogre::ManualObject*>(object));
    }
    return out;
}

// Changes section 0 only, and skips an object that has no section yet, since there would be
// nothing to assign to. An exception is logged with the caller's name in job and goes no further,
// so one failing object does not stop the loop over its siblings.
void setMaterial(Ogre::ManualObject* object, const std::string& material, const char* job)
{
    try {
        if (object->getNumSections() > 0)
            object->setMaterialName(0, material);
    } catch (const std::exception& e) {
        SLOG_ERROR(View) << job << e.what();
    }
}

// Looks for the first attached object that carries the flag and whose visibility equals the
// argument; passing false therefore searches for hidden objects. *found is written only on a
// match, and node must not be null.
bool hasQueryFlag(Ogre::SceneNode* node, uint32_t flag, bool visible, Ogre::MovableObject** found = nullptr)
{
    for (unsigned short i = 0; i < node->numAttachedObjects(); ++i) {
        Ogre::MovableObject* object = node->getAttachedObject(i);
        if ((object->getQueryFlags() & flag) && object->isVisible() == visible) {
            if (found != nullptr)
                *found = object;
            return true;
        }
    }
    return false;
}
}  // namespace

// Prepares the shared raySceneQuery but does not run it: the caller executes it, or hands it to a
// ray caster, before another pickRay call replaces the ray and mask. Objects are met only if their
// query flags share a bit with mask.
Ogre::Ray OgreViewer::pickRay(QMouseEvent* event, uint32_t mask)
{
    const QRect g = ogreWidget->geometry();
    // QRect::right() is left + width - 1, hence the + 1. A widget 800 pixels wide at left 0 has
    // right 799, which gives 800, and a click at x = 400 becomes 0.5 in the 0 to 1 range the
    // camera expects.
    const float width = float(g.right() - g.left() + 1), height = float(g.bottom() - g.top() + 1);
    const float x = float(qRound(event->localPos().x())) / width;
    const float y = float(qRound(event->localPos().y())) / height;
    const Ogre::Ray ray = cameraDialog->currentCamera->getCameraToViewportRay(x, y);
    raySceneQuery->setRay(ray);
    // Sorting makes the hits arrive nearest first, which the loops that stop at the first match
    // depend on. The 0 means no limit on the number of hits.
    raySceneQuery->setSortByDistance(true, 0);
    raySceneQuery->setQueryMask(mask);
    return ray;
}

// Keeps three marks of a node in step: bounding box, material and tree row. Changing the row makes
// the tree emit its selection signals, so the callers here block them first. On deselection, an
// object without an entry in objectMaterials keeps the material it has.
void OgreViewer::showNodeSelected(Ogre::SceneNode* node, bool selected)
{
    if (node == nullptr)
        return;
    node->showBoundingBox(selected);
    for (Ogre::ManualObject* object : manualObjects(node)) {
        if (selected) {
            setMaterial(object, selectionMaterial, "showNodeSelected");
        } else {
            auto material = objectMaterials.find(object);
            if (material != objectMaterials.end())
                setMaterial(object, material->second, "showNodeSelected");
        }
        auto item = objectTreeItems.find(object);
        if (item != objectTreeItems.end() && item->second != nullptr)
            item->second->setSelected(selected);
        else
            SLOG_DEBUG(View) << "showNodeSelected" << " no tree item ";
    }
}

void OgreViewer::doubleClickSelect(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        const bool blocked = ui->treeWidget->blockSignals(true);
        // Saved before the restore step, which sets selectedNode to null unless Ctrl is held. The
        // mouse job needs the old node to keep the selection when the click lands on the gizmo.
        Ogre::SceneNode* before = selectedNode;
        selectionJob_RestoreMaterials(event);
        selectionJob_OBJECT_MouseJob(event, before);
        selectionJob_UpdateBoundingBox();
        ui->treeWidget->blockSignals(blocked);
    }
    // Runs for any button, after the tree's signals are back to their earlier state. Group rows
    // are dropped first because a group row still selected would make meshChangeSelectedItems
    // select all its meshes again, even after a click on a mesh outside that group.
    meshChangeSelectedItems_DESELECTGROUPS();
    meshChangeSelectedItems();
}

void OgreViewer::selectionJob_RestoreMaterials(QMouseEvent* event)
{
    // With Ctrl held the click extends or reduces the selection, so the old one has to survive.
    if (ctrlHeld(event))
        return;
    const bool blocked = ui->treeWidget->blockSignals(true);
    // The marks are removed while selectedNode and selectionList still name the nodes; after the
    // clearing below there would be nothing left to walk through.
    showNodeSelected(selectedNode, false);
    for (Ogre::SceneNode* node : selectionList)
        showNodeSelected(node, false);
    selectedNode = nullptr;
    selectionList.clear();
    ui->treeWidget->blockSignals(blocked);
}

void OgreViewer::selectionJob_OBJECT_MouseJob(QMouseEvent* event, Ogre::SceneNode* selectedBefore)
{
    pickRay(event, 1);
    Ogre::SceneNode* picked = nullptr;
    for (const Ogre::RaySceneQueryResultEntry& entry : raySceneQuery->execute()) {
        if (entry.movable != nullptr) {
            picked = entry.movable->getParentSceneNode();
            break;
        }
    }
    // Nothing under the cursor. Without Ctrl the selection has already been cleared by then, so a
    // click into empty space deselects everything.
    if (picked == nullptr)
        return;
    if (gizmo != nullptr && picked == gizmo->rotateNode)
        picked = gizmo->gizmoNode;  // the rings belong to the combined gizmo
    const bool onGizmo = gizmo != nullptr && picked == gizmo->gizmoNode;
    // A plain click on the gizmo gives the primary selection back to the node that had it, so that
    // grabbing the gizmo does not count as choosing another object.
    if (!ctrlHeld(event)) {
        selectedNode = onGizmo ? selectedBefore : picked;
    } else if (std::find(selectionList.begin(), selectionList.end(), picked) != selectionList.end()) {
        showNodeSelected(picked, false);
        selectionList.remove(picked);
    } else if (selectedNode == nullptr) {
        selectedNode = picked;
    } else if (selectedNode != picked) {
        selectionList.push_back(picked);
    } else {
        showNodeSelected(picked, false);
        if (!selectionList.empty()) {
            selectedNode = selectionList.front();
            selectionList.pop_front();
        }
    }
    if (selectedNode != nullptr) {
        // The rings take over the orientation of the selected node, so their axes match the object
        // they will turn.
        if (gizmo != nullptr && gizmo->rotateNode != nullptr)
            gizmo->rotateNode->setOrientation(selectedNode->getOrientation());
        placeGizmo();
        placeTranslationGizmo();
        placeRotationGizmo();
        placeScalingGizmo();
    }
    emit selectedSceneNodeChanged();
}

void OgreViewer::selectionJob_UpdateBoundingBox()
{
    // Without a primary node, or with the gizmo as primary, the nodes in selectionList are not
    // marked either. Marking also selects the tree rows, which is how a pick in the 3D view
    // reaches the tree before meshChangeSelectedItems reads it.
    if (selectedNode == nullptr || (gizmo != nullptr && selectedNode == gizmo->gizmoNode))
        return;
    showNodeSelected(selectedNode, true);
    for (Ogre::SceneNode* node : selectionList)
        showNodeSelected(node, true);
}

// Toggles the node of one object. The object's marks are removed first; if nothing was selected,
// its node then becomes selectedNode and selectionJob_UpdateBoundingBox marks it again. Otherwise
// the node leaves the selection, and when it was the primary one, the front of selectionList takes
// its place.
void OgreViewer::selectionJob_OBJECT_ManualObject(Ogre::ManualObject* object)
{
    if (object != nullptr) {
        const bool blocked = ui->treeWidget->blockSignals(true);
        auto material = objectMaterials.find(object);
        if (material != objectMaterials.end())
            setMaterial(object, material->second, "selectionJob_OBJECT_ManualObject");
        auto item = objectTreeItems.find(object);
        if (item != objectTreeItems.end() && item->second != nullptr)
            item->second->setSelected(false);
        else
            SLOG_DEBUG(View) << "selectionJob_OBJECT_ManualObject" << " no tree item ";
        Ogre::SceneNode* node = object->getParentSceneNode();
        if (node == nullptr) {
            // This early exit has to put back the tree's signal state as well, or the tree would
            // stay silent afterwards.
            ui->treeWidget->blockSignals(blocked);
            return;
        }
        node->showBoundingBox(false);
        if (selectedNode == nullptr) {
            selectedNode = node;
        } else if (selectedNode != node) {
            selectionList.remove(node);
        } else if (!selectionList.empty()) {
            selectedNode = selectionList.front();
            selectionList.pop_front();
        } else {
            selectedNode = nullptr;
        }
        selectionJob_UpdateBoundingBox();
        ui->treeWidget->blockSignals(blocked);
    }
    meshChangeSelectedItems_DESELECTGROUPS();
    meshChangeSelectedItems();
}

void OgreViewer::startTranslateDrag(QMouseEvent* event)
{
    const Ogre::Ray ray = pickRay(event, 1);
    if (bed.floorPlane != nullptr) {
        // The pair holds whether the ray meets the plane and at what distance; getPoint turns that
        // distance into the point where the drag starts. A ray that misses the plane leaves
        // dragStartPoint as it was.
        const std::pair<bool, Ogre::Real> hit = ray.intersects(*bed.floorPlane);
        if (hit.first)
            dragStartPoint = ray.getPoint(hit.second);
    }
    // Every hit is considered, not just the nearest, so a selected mesh can be dragged even when
    // another mesh stands in front of it. The flag is only ever raised here; a miss does not lower
    // it.
    for (const Ogre::RaySceneQueryResultEntry& entry : raySceneQuery->execute()) {
        if (entry.movable == nullptr)
            continue;
        Ogre::SceneNode* node = entry.movable->getParentSceneNode();
        if (node == selectedNode) {
            translateDragOnSelection = true;
            break;
        }
        if (std::find(selectionList.begin(), selectionList.end(), node) != selectionList.end())
            translateDragOnSelection = true;
    }
}

void OgreViewer::selectionJob_TRANSLATE(QMouseEvent* event)
{
    if (!(event->buttons() & (Qt::LeftButton | Qt::MiddleButton)))
        return;
    // The previous pick loses its marks before the new ray is cast. If the ray then hits nothing,
    // translatePickNode stays null and no node is left highlighted.
    if (translatePickNode != nullptr) {
        translatePickNode->showBoundingBox(false);
        for (Ogre::ManualObject* object : manualObjects(translatePickNode)) {
            auto material = objectMaterials.find(object);
            if (material != objectMaterials.end())
                setMaterial(object, material->second, "selectionJob_TRANSLATE");
        }
        translatePickNode = nullptr;
    }
    pickRay(event, 2);
    for (const Ogre::RaySceneQueryResultEntry& entry : raySceneQuery->execute()) {
        if (entry.movable == nullptr || entry.movable->getParentSceneNode() == nullptr)
            continue;
        translatePickNode = entry.movable->getParentSceneNode();
        translatePickNode->showBoundingBox(true);
        for (Ogre::ManualObject* object : manualObjects(translatePickNode))
            setMaterial(object, selectionMaterial, "selectionJob_TRANSLATE");
        break;
    }
}

namespace {
template <class G>
void clearHandle(G* g)
{
    if (g == nullptr)
        return;
    // The old handle gets its material back before the gizmo is told to forget it, because the
    // restore call takes no argument and works from the entity the gizmo still holds.
    g->restoreSelectedEntityMaterial();
    g->setSelectedEntity(nullptr, "BaseWhiteNoLighting");
}

template <class G>
void pickHandle(G* g, Ogre::Entity* entity)
{
    // The state tells which handle is active. An entity missing from entityStates gives 0, yet it
    // is still highlighted as the selected one.
    const auto found = g->entityStates.find(entity);
    g->state = found == g->entityStates.end() ? 0 : found->second;
    g->restoreSelectedEntityMaterial();
    g->setSelectedEntity(entity, "BaseWhiteNoLighting");
}
}  // namespace

void OgreViewer::selectionJob_GIZMO(QMouseEvent* event)
{
    if (gizmo == nullptr)
        return;
    // Left wins when both buttons are down; the middle button alone leaves the tool and releases
    // the handle.
    if (!(event->buttons() & Qt::LeftButton)) {
        if (event->buttons() & Qt::MiddleButton) {
            selectionMode = selectMode;
            clearHandle(gizmo);
        }
        return;
    }
    pickRay(event, 64);
    for (const Ogre::RaySceneQueryResultEntry& entry : raySceneQuery->execute()) {
        if (entry.movable == nullptr)
            continue;
        if (entry.movable->getMovableType() == "Entity" && !ctrlAlone(event)) {
            pickHandle(gizmo, static_cast<Ogre::Entity*>(entry.movable));
            gizmo->DescribeState();
        }
        // Stops at the nearest movable whatever its type, so something else with this query flag
        // in front of a handle blocks the pick. Ctrl alone also prevents it.
        break;
    }
}

namespace {
// Rotation and scaling handles: every handle under the cursor is taken in turn, nearest
// first, so the farthest stays picked.
template <class G>
void pickToolHandle(OgreViewer* viewer, QMouseEvent* event, G* g, uint32_t mask, const std::vector<Ogre::Entity*>& handles,
                    bool& picked, Ogre::Entity*& pickedEntity)
{
    // Both outputs are references to viewer members and are reset before any return, so a miss, a
    // middle click or an absent gizmo cannot leave an earlier handle marked as picked.
    picked = false;
    pickedEntity = nullptr;
    if (g == nullptr)
        return;
    if (!(event->buttons() & Qt::LeftButton)) {
        if (event->buttons() & Qt::MiddleButton) {
            viewer->selectionMode = selectMode;
            clearHandle(g);
        }
        return;
    }
    viewer->pickRay(event, mask);
    for (const Ogre::RaySceneQueryResultEntry& entry : viewer->raySceneQuery->execute()) {
        if (entry.movable == nullptr || entry.movable->getMovableType() != "Entity" || ctrlAlone(event))
            continue;
        auto* entity = static_cast<Ogre::Entity*>(entry.movable);
        // The mask alone is not enough: an entity that is not among the tool's own handles is
        // passed over and the search continues behind it.
        if (std::find(handles.begin(), handles.end(), entity) == handles.end())
            continue;
        picked = true;
        pickedEntity = entity;
        pickHandle(g, entity);
    }
}
}  // namespace

void OgreViewer::selectionJob_ROTATE(QMouseEvent* event)
{
    std::vector<Ogre::Entity*> handles;
    // With no gizmo the list stays empty, but the call below is still made, because it resets
    // rotateHandlePicked and rotateHandleEntity.
    if (rotationGizmo != nullptr)
        handles = {rotationGizmo->rotateXEntity, rotationGizmo->rotateYEntity, rotationGizmo->rotateZEntity};
    pickToolHandle(this, event, rotationGizmo, 4, handles, rotateHandlePicked, rotateHandleEntity);
}

void OgreViewer::selectionJob_SCALE(QMouseEvent* event)
{
    std::vector<Ogre::Entity*> handles;
    if (scalingGizmo != nullptr)
        handles = {scalingGizmo->scaleXEntity, scalingGizmo->scaleYEntity, scalingGizmo->scaleZEntity,
                   scalingGizmo->scaleAllEntity};
    pickToolHandle(this, event, scalingGizmo, 8, handles, scaleHandlePicked, scaleHandleEntity);
}

// Highlights the pillar under the cursor. The last one is restored first, so at most one is marked
// through hoveredPillarNode.
void OgreViewer::selectionJob_FREESUPPORT(QMouseEvent* event)
{
    if (hoveredPillarNode != nullptr) {
        hoveredPillarNode->showBoundingBox(false);
        for (Ogre::ManualObject* object : manualObjects(hoveredPillarNode)) {
            auto material = objectMaterials.find(object);
            if (material != objectMaterials.end())
                setMaterial(object, material->second, "selectionJob_FREESUPPORT");
        }
        hoveredPillarNode = nullptr;
    }
    pickRay(event, 32);
    std::vector<Ogre::SceneNode*> nodes;
    for (const Ogre::RaySceneQueryResultEntry& entry : raySceneQuery->execute())
        if (entry.movable != nullptr && entry.movable->getParentSceneNode() != nullptr)
            nodes.push_back(entry.movable->getParentSceneNode());
    // Alt or Shift alone searches for hidden pillars, farthest first; otherwise the nearest
    // visible one is taken. With P1 and P2 visible and P3 and P4 hidden behind them, the plain
    // cursor marks P1 and Shift marks P4.
    const bool hidden = altOrShiftAlone(event);
    if (hidden)
        std::reverse(nodes.begin(), nodes.end());
    for (Ogre::SceneNode* node : nodes) {
        Ogre::MovableObject* pillar = nullptr;
        if (!hasQueryFlag(node, 32, !hidden, &pillar))
            continue;
        hoveredPillarNode = node;
        node->showBoundingBox(true);
        if (!hidden && supportsDialog != nullptr) {
            const auto found = supportsDialog->pickMap->find(pillar);
            if (found != supportsDialog->pickMap->end())
                supportsDialog->selectGridCell(found->second);
        }
        if (pillar->getMovableType() == "ManualObject")
            setMaterial(static_cast<Ogre::ManualObject*>(pillar), freeSupportSelectionMaterial,
                        "selectionJob_FREESUPPORT");
        break;
    }
}

void OgreViewer::selectionJob_SUPPORT(QMouseEvent* event)
{
    // button() is the button that caused this event, while buttons() in the other branch is the
    // set held down.
    if (event->button() == Qt::LeftButton) {
        pickedPillarNode = nullptr;
        pickRay(event, 32);
        std::vector<Ogre::SceneNode*> nodes;
        for (const Ogre::RaySceneQueryResultEntry& entry : raySceneQuery->execute())
            if (entry.movable != nullptr && entry.movable->getParentSceneNode() != nullptr)
                nodes.push_back(entry.movable->getParentSceneNode());
        // only the dialog's own pillars: an object missing from its map is left alone
        const auto pillarOf = [this](Ogre::SceneNode* node, bool visible, PillarReference& ref) {
            Ogre::MovableObject* pillar = nullptr;
            if (supportsDialog == nullptr || !hasQueryFlag(node, 32, visible, &pillar))
                return false;
            const auto found = supportsDialog->pickMap->find(pillar);
            if (found == supportsDialog->pickMap->end())
                return false;
            ref = found->second;
            return true;
        };
        PillarReference ref;
        if (event->modifiers() == Qt::NoModifier) {
            // Hides the nearest visible pillar and reports it to the dialog, so that scene and
            // dialog agree. The next click at the same place then reaches the pillar behind it.
            for (Ogre::SceneNode* node : nodes) {
                if (pillarOf(node, true, ref)) {
                    node->setVisible(false, true);
                    supportsDialog->disablePillar(ref);
                    break;
                }
            }
        } else if (event->modifiers() & (Qt::AltModifier | Qt::ShiftModifier)) {
            // Reversed so that pillars return in the opposite order: if two clicks hid P1 and then
            // P2 behind it, the first Shift click brings back P2 and the second P1. Ctrl alone
            // enters neither branch.
            std::reverse(nodes.begin(), nodes.end());
            for (Ogre::SceneNode* node : nodes) {
                if (pillarOf(node, false, ref)) {
                    node->setVisible(true, true);
                    supportsDialog->enablePillar(ref);
                    break;
                }
            }
        }
        pickedPillarNode = nullptr;
    } else if (event->buttons() & Qt::MiddleButton) {
        selectionMode = selectMode;
        SLOG_DEBUG(View) << "selectionJob_SUPPORT" << " Go back to selection mode";
        pickedPillarNode = nullptr;
        QApplication::restoreOverrideCursor();
    }
}

void OgreViewer::selectionJob_PAINT(QMouseEvent* event)
{
    if (supportPaintRayCaster == nullptr)
        return;
    const Ogre::Ray ray = pickRay(event, 256);
    Ogre::Vector3 hit;
    std::vector<Ogre::Vector3> triangle;
    std::vector<IndexPair> pairs;
    Ogre::MovableObject* object = nullptr;
    // Shift or Alt erases the triangles under the cursor and redraws; any other modifier without
    // these two does nothing.
    if (event->modifiers() != Qt::NoModifier) {
        if (!(event->modifiers() & (Qt::ShiftModifier | Qt::AltModifier)))
            return;
        // The caster gets the query that pickRay has just loaded with ray and mask, so it has to
        // be set after that call.
        supportPaintRayCaster->setQuery(raySceneQuery);
        if (supportPaintRayCaster->cast(ray, hit, triangle, pairs, object)) {
            supportPaintRayCaster->removePicked(object, pairs);
            supportPaintRayCaster->redrawAll();
        }
        return;
    }
    supportPaintRayCaster->setQuery(raySceneQuery);
    if (!supportPaintRayCaster->cast(ray, hit, triangle, pairs, object))
        return;
    PickDisplay* display = supportPaintRayCaster->getDisplay(object);
    if (display == nullptr)
        return;
    // The visible overlay is created on the first stroke on an object. Its flag 512 shares no bit
    // with the paint mask 256, so later rays pass through the painted triangles and still meet the
    // mesh.
    if (display->display == nullptr) {
        display->createDisplay(supportPaintRayCaster->nextDisplayName(), sceneManager, supportPaintNode);
        display->display->setQueryFlags(512);
    }
    if (const Ogre::SceneNode* node = object->getParentSceneNode())  // a query meets only attached objects
        display->appendToShow(pairs, node->getPosition(), node->getOrientation(), node->getScale());
}

void OgreViewer::faceOrientationRayCast(QMouseEvent* event, bool release)
{
    if (faceOrientationRayCaster == nullptr)
        return;
    const Ogre::Ray ray = pickRay(event, 1);
    faceOrientationRayCaster->setQuery(raySceneQuery);
    Ogre::Vector3 hit;
    std::vector<Ogre::Vector3> triangle;
    std::vector<IndexPair> pairs;
    Ogre::MovableObject* object = nullptr;
    if (!faceOrientationRayCaster->cast(ray, hit, triangle, pairs, object))
        return;
    // nothing reads this caster's picks: they would only pile up
    if (PickDisplay* record = faceOrientationRayCaster->getDisplay(object))
        record->clear();
    // begin() on a ManualObject adds a section, so the old triangle is cleared first; otherwise
    // highlights would pile up as the cursor moves.
    faceOrientationObject->clear();
    faceOrientationObject->begin("BaseWhiteNoLighting", Ogre::RenderOperation::OT_TRIANGLE_LIST,
                                 Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    for (const Ogre::Vector3& v : triangle)
        faceOrientationObject->position(v);
    faceOrientationObject->end();
    // drawn after the scene: the last queue OGRE has (its groups end at 105)
    faceOrientationObject->setRenderQueueGroup(Ogre::RENDER_QUEUE_MAX);
    // While the cursor only hovers, the highlight is all that is wanted; the mesh turns on
    // release.
    if (!release || triangle.size() < 3)
        return;
    // The corner order gives the direction. For (0,0,0), (1,0,0), (0,1,0) the cross product is
    // (0,0,1), an upward face; the default goal of -Z turns it by 180 degrees to face down, while
    // with Alt or Shift alone the goal is +Z and nothing turns.
    Ogre::Vector3 normal = (triangle[1] - triangle[0]).crossProduct(triangle[2] - triangle[0]);
    if (normal.length() > 0)
        normal.normalise();
    const Ogre::Vector3 goal = altOrShiftAlone(event) ? Ogre::Vector3::UNIT_Z : Ogre::Vector3::NEGATIVE_UNIT_Z;
    const Ogre::Quaternion q = normal.getRotationTo(goal);
    // without a selection, or on a face of another mesh, the face stays highlighted and
    // the tool stays on
    if (selectedNode == nullptr || object == nullptr || object->getParentSceneNode() != selectedNode)
        return;
    // the normal is in world space: the turn goes on top of the node's own orientation
    onPerformAbsRotation(selectedNode, q * selectedNode->getOrientation(), true, true);
    // The highlight was built from the face's position before the turn and no longer matches the
    // mesh.
    faceOrientationObject->clear();
    onFaceOrientationRayCastAction();
}

// The mesh tree is the authority on what is selected.
void OgreViewer::meshChangeSelectedItemsCleanup()
{
    // Unlike showNodeSelected, this leaves the tree rows alone: meshChangeSelectedItems reads them
    // right after, and deselecting them here would empty the new selection.
    auto restore = [this](Ogre::SceneNode* node) {
        node->showBoundingBox(false);
        for (Ogre::ManualObject* object : manualObjects(node)) {
            auto material = objectMaterials.find(object);
            if (material != objectMaterials.end())
                setMaterial(object, material->second, "meshChangeSelectedItemsCleanup");
        }
    };
    if (selectedNode != nullptr)
        restore(selectedNode);
    for (Ogre::SceneNode* node : selectionList)
        restore(node);
    selectedNode = nullptr;
    selectionList.clear();
}

void OgreViewer::meshChangeSelectedItems()
{
    meshChangeSelectedItemsCleanup();
    meshChangeSelectedItems_GROUP();
    if (wipeTowersDialog != nullptr)
        wipeTowersDialog->unselectAllItems();
    // Read after the group step, so that the meshes it added are in the list.
    const QList<QTreeWidgetItem*> items = ui->treeWidget->selectedItems();
    // in every mode: a tool works on what the tree shows selected
    for (int i = 0; i < items.size(); ++i) {
        QTreeWidgetItem* item = items[i];
        if (item->type() != TreeItemMeshInstance && item->type() != TreeItemWipeTower)
            continue;
        auto found = treeItemObjects.find(item);
        if (found == treeItemObjects.end() || found->second == nullptr) {
            SLOG_ERROR(View) << "meshChangeSelectedItems" << " Internal Error = ";
            continue;
        }
        Ogre::ManualObject* object = found->second;
        if (wipeTowersDialog != nullptr)
            wipeTowersDialog->itemMeshSelected(object);
        setMaterial(object, selectionMaterial, "meshChangeSelectedItems");
        Ogre::SceneNode* node = object->getParentSceneNode();
        if (node == nullptr)
            continue;
        node->showBoundingBox(true);
        // The first row decides selectedNode, the others go to selectionList without repeats: rows
        // for nodes A, B, A give A as primary and only B in the list.
        if (selectedNode == nullptr)
            selectedNode = node;
        else if (node != selectedNode &&
                 std::find(selectionList.begin(), selectionList.end(), node) == selectionList.end())
            selectionList.push_back(node);
    }
    if (selectedNode != nullptr && gizmo != nullptr && gizmo->rotateNode != nullptr)
        gizmo->rotateNode->setOrientation(selectedNode->getOrientation());
    // Sent for an empty selection too, so that listeners learn when nothing is selected any more.
    emit selectedSceneNodeChanged();
    updateAfterTranslation(false);
    ogreWidget->requestRender();
}

namespace {
// Climbs to the top-level item, so a mesh in nested groups yields the outermost group. The result
// is null when the top item is not a group; item itself must not be null.
QTreeWidgetItem* topGroupOf(QTreeWidgetItem* item)
{
    QTreeWidgetItem* top = item;
    while (top->parent() != nullptr)
        top = top->parent();
    return top->type() == TreeItemGroup ? top : nullptr;
}

// Builds the index from the top down by recursion: the second child of the first top-level item
// becomes row 1 under the index of row 0. Column 0 is used at each level.
QModelIndex indexOfItem(QTreeWidget* tree, QTreeWidgetItem* item)
{
    QTreeWidgetItem* parent = item->parent();
    if (parent == nullptr)
        return tree->model()->index(tree->indexOfTopLevelItem(item), 0);
    return tree->model()->index(parent->indexOfChild(item), 0, indexOfItem(tree, parent));
}
}  // namespace

void OgreViewer::meshChangeSelectedItems_GROUP()
{
    // Selected with the tree's signals blocked and in one selection change: one rebuild by
    // the caller instead of one nested synchronisation per item selected here.
    const QSignalBlocker blocker(ui->treeWidget);
    std::vector<QTreeWidgetItem*> groups;
    for (QTreeWidgetItem* item : ui->treeWidget->selectedItems()) {
        if (item->type() != TreeItemMeshInstance && item->type() != TreeItemGroup)
            continue;
        // One selected mesh is enough to bring in its whole group. Several rows of the same group
        // add it once.
        QTreeWidgetItem* group = topGroupOf(item);
        if (group != nullptr && std::find(groups.begin(), groups.end(), group) == groups.end())
            groups.push_back(group);
    }
    if (groups.empty())
        return;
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
    // Select adds to what is already selected, so rows outside the groups stay. The blocker
    // silences the tree widget, not its selection model, so the view still follows the change.
    ui->treeWidget->selectionModel()->select(selection, QItemSelectionModel::Select);
}

// Lists the first instance item of every mesh file below the group (through nested
// groups); the caller selects them in one change.
void OgreViewer::getMeshesFromGroup(QTreeWidgetItem* group, std::vector<QTreeWidgetItem*>& meshInstances)
{
    // A nested group contributes its meshes but not its own row. A mesh file without children, or
    // whose first child is of another type, is skipped.
    for (int i = 0; i < group->childCount(); ++i) {
        QTreeWidgetItem* child = group->child(i);
        if (child->type() == TreeItemGroup)
            getMeshesFromGroup(child, meshInstances);
        else if (child->type() == TreeItemMeshFile && child->childCount() > 0 &&
                 child->child(0)->type() == TreeItemMeshInstance)
            meshInstances.push_back(child->child(0));
    }
}

void OgreViewer::meshChangeSelectedItems_DESELECTGROUPS()
{
    // selectedItems() returns its own list, so deselecting rows inside the loop does not disturb
    // the iteration.
    for (QTreeWidgetItem* item : ui->treeWidget->selectedItems())
        if (item->type() == TreeItemGroup)
            item->setSelected(false);
}

// Changes the tree rows only; selectedNode and selectionList are not touched by this method.
void OgreViewer::onDeselectAll()
{
    for (QTreeWidgetItem* item : ui->treeWidget->selectedItems())
        item->setSelected(false);
}
