// The gizmos of the plate, their placement over the selection, rotations with undo, and
// the bed display.
#include "viewer/OgreViewer.h"

#include <limits>
#include <utility>
#include <vector>

#include <Ogre.h>

#include <QUndoStack>

#include "dialogs/MeshInstanceSupport.h"
#include "viewer/OgreCommon.h"
#include "viewer/QOgreWidget.h"
#include "viewer/tools/BedParametersDialog.h"
#include "viewer/tools/Gizmo.h"
#include "viewer/tools/RotationGizmo.h"
#include "viewer/tools/ScalingGizmo.h"
#include "viewer/tools/TranslationGizmo.h"
#include "viewer/tools/ViewerCommands.h"

namespace {
// Height of a node's world box: 0 when null, +inf when infinite.
double boxHeight(Ogre::SceneNode* node)
{
    // Brings the derived transforms and world boxes of the node and its children up to date first;
    // otherwise a node moved since the last frame would still report its old box.
    node->_update(true, false);
    const Ogre::AxisAlignedBox& box = node->_getWorldAABB();
    if (box.isNull())
        return 0.0;
    if (box.isInfinite())
        return std::numeric_limits<double>::infinity();
    // Measured along the world's z axis, so tilting a node can change the result: a box from z = 2
    // to z = 12 gives 10.
    return double(box.getMaximum().z) - double(box.getMinimum().z);
}

// Lifts the selected node's position by half its own height plus half the gizmo's. A node at z = 5
// with height 10 and a gizmo of height 4 gives 5 + 5 + 2 = 12. Without a gizmo node the last term
// is left out.
Ogre::Vector3 raisedPosition(Ogre::SceneNode* selected, Ogre::SceneNode* gizmoNode)
{
    Ogre::Vector3 p = selected->getPosition();
    p.z = float(double(p.z) + 0.5 * boxHeight(selected));
    if (gizmoNode != nullptr)
        p.z = float(double(p.z) + 0.5 * boxHeight(gizmoNode));
    return p;
}

// G needs a constructor taking the viewer, as well as createHandles, setScale and setPosition. The
// gizmo comes from a plain `new`, and the caller keeps the pointer.
template <class G>
G* makeGizmo(OgreViewer* viewer, const std::string& name, float scale)
{
    G* g = new G(viewer);
    g->createHandles(name);
    g->setScale(Ogre::Vector3(scale, scale, scale));
    // There may be no axes node yet; the gizmo then starts at the origin until a placing method
    // moves it.
    g->setPosition(viewer->axesNode != nullptr ? viewer->axesNode->getPosition() : Ogre::Vector3::ZERO);
    return g;
}
}  // namespace

void OgreViewer::createGizmo() { gizmo = makeGizmo<Gizmo>(this, "gizmo", 0.5f); }
void OgreViewer::createTranslationGizmo() { translationGizmo = makeGizmo<TranslationGizmo>(this, "translationGizmo", 1.0f); }
void OgreViewer::createRotationGizmo() { rotationGizmo = makeGizmo<RotationGizmo>(this, "rotationGizmo", 2.0f); }
void OgreViewer::createScalingGizmo() { scalingGizmo = makeGizmo<ScalingGizmo>(this, "scalingGizmo", 1.0f); }

// Without a selection the gizmo stays where it was; followBedWithGizmos handles that case.
void OgreViewer::placeGizmo()
{
    if (selectedNode != nullptr && gizmo != nullptr)
        gizmo->setPosition(raisedPosition(selectedNode, gizmo->gizmoNode));
}

void OgreViewer::placeTranslationGizmo()
{
    if (selectedNode != nullptr && translationGizmo != nullptr)
        translationGizmo->setPosition(raisedPosition(selectedNode, translationGizmo->gizmoNode));
}

void OgreViewer::placeRotationGizmo()
{
    if (selectedNode == nullptr || rotationGizmo == nullptr)
        return;
    // The lift uses the translation gizmo's height rather than that of the rings, which puts both
    // gizmos at the same point. Before the translation gizmo exists, half the selection's height
    // alone is added.
    rotationGizmo->setPosition(
        raisedPosition(selectedNode, translationGizmo != nullptr ? translationGizmo->gizmoNode : nullptr));
    // Keeps the rings aligned with the node's own axes after it has turned.
    rotationGizmo->setOrientation(selectedNode->getOrientation());
}

void OgreViewer::placeScalingGizmo()
{
    // Takes the translation gizmo's height like placeRotationGizmo, so the handles share its
    // position.
    if (selectedNode != nullptr && scalingGizmo != nullptr)
        scalingGizmo->setPosition(
            raisedPosition(selectedNode, translationGizmo != nullptr ? translationGizmo->gizmoNode : nullptr));
}

// With a selection all four gizmos go to it. Without one, only the combined gizmo is moved, back
// to the axes node.
void OgreViewer::followBedWithGizmos()
{
    if (selectedNode != nullptr) {
        placeGizmo();
        placeTranslationGizmo();
        placeRotationGizmo();
        placeScalingGizmo();
        return;
    }
    if (axesNode != nullptr && gizmo != nullptr)
        gizmo->setPosition(axesNode->getPosition());
}

// Callers pass false for `switchTab` to refresh the displayed values without changing the tab the
// user is on.
void OgreViewer::updateAfterTranslation(bool switchTab)
{
    updateTranslationDialog();
    updateTRSDialog();
    updateTRSDock();
    if (switchTab)
        onTranslateTab();
    placeGizmo();
    placeTranslationGizmo();
    placeRotationGizmo();
    placeScalingGizmo();
}

// Run by both the ring drag and onPerformRotation. The gizmos are placed again because a turned
// node can have a different height in the world, which raisedPosition depends on.
void OgreViewer::updateAfterRotation()
{
    updateRotationDialog();
    updateTRSDialog();
    updateTRSDock();
    onRotateTab();
    placeGizmo();
    placeTranslationGizmo();
    placeRotationGizmo();
    placeScalingGizmo();
}

// Scaling changes the height of the selection, so the gizmos have to be lifted anew even though
// its position may be the same.
void OgreViewer::updateAfterScaling()
{
    updateScalingDialog();
    updateTRSDialog();
    updateTRSDock();
    onScaleTab();
    placeGizmo();
    placeTranslationGizmo();
    placeRotationGizmo();
    placeScalingGizmo();
}


// Turns by the given angles relative to the current orientation; a null angle skips that axis. Use
// onPerformAbsRotation to set a given orientation instead.
void OgreViewer::onPerformRotation(Ogre::SceneNode* meshInstance, Ogre::Degree* pitch, Ogre::Degree* yaw,
                                   Ogre::Degree* roll, bool updateSupports, bool performUndoStack)
{
    if (meshInstance == nullptr)
        return;
    // Collects the nodes that receive the same turns: the instance, its support nodes if wanted,
    // and the nodes of both gizmos, so that these stay in step with it.
    std::vector<Ogre::SceneNode*> turned{meshInstance};
    if (MeshInstanceSupport* support = updateSupports ? supportOfNode(meshInstance) : nullptr)
        for (Ogre::SceneNode* exit : support->sceneNodes)
            if (exit != nullptr)
                turned.push_back(exit);
    if (gizmo != nullptr && gizmo->rotateNode != nullptr)
        turned.push_back(gizmo->rotateNode);
    if (rotationGizmo != nullptr && rotationGizmo->gizmoNode != nullptr)
        turned.push_back(rotationGizmo->gizmoNode);
    // Read before the loop below changes it, for the undo command.
    const Ogre::Quaternion oldOrientation = meshInstance->getOrientation();
    // The drag handlers set rotationSpace to 4 while a modifier is held. Without a gizmo the turns
    // are made in local space.
    const Ogre::Node::TransformSpace space =
        gizmo != nullptr && gizmo->rotationSpace == 4 ? Ogre::Node::TS_PARENT : Ogre::Node::TS_LOCAL;
    using Turn = void (Ogre::Node::*)(const Ogre::Radian&, Ogre::Node::TransformSpace);
    // The order matters because rotations do not commute. In local space a pitch of 90 degrees
    // brings the node's y axis onto the parent's z axis, so a yaw that follows turns about that
    // axis.
    const std::pair<Ogre::Degree*, Turn> turns[] = {
        {pitch, &Ogre::Node::pitch}, {yaw, &Ogre::Node::yaw}, {roll, &Ogre::Node::roll}};
    for (const auto& [degrees, turn] : turns) {
        if (degrees == nullptr)
            continue;
        const Ogre::Radian angle(degrees->valueDegrees() * Ogre::Math::fDeg2Rad);
        for (Ogre::SceneNode* node : turned)
            (node->*turn)(angle, space);
    }
    if (performUndoStack)
        undoStack->push(new RotateCommand(this, meshInstance, oldOrientation, meshInstance->getOrientation()));
    modified = true;
    ogreWidget->requestRender();
    updateAfterRotation();
}

// Gives the instance, its supports and the gizmo nodes the same absolute orientation. Unlike
// onPerformRotation it does not set `modified`, request a render or refresh the dialogs.
void OgreViewer::onPerformAbsRotation(Ogre::SceneNode* meshInstance, Ogre::Quaternion quat, bool updateSupports,
                                      bool performUndoStack)
{
    if (meshInstance == nullptr)
        return;
    const Ogre::Quaternion oldOrientation = meshInstance->getOrientation();
    meshInstance->setOrientation(quat);
    if (MeshInstanceSupport* support = updateSupports ? supportOfNode(meshInstance) : nullptr)
        for (Ogre::SceneNode* exit : support->sceneNodes)
            if (exit != nullptr)
                exit->setOrientation(quat);
    if (gizmo != nullptr && gizmo->rotateNode != nullptr)
        gizmo->rotateNode->setOrientation(quat);
    if (rotationGizmo != nullptr && rotationGizmo->gizmoNode != nullptr)
        rotationGizmo->gizmoNode->setOrientation(quat);
    // With `performUndoStack` false no undo entry is made, as is needed when the call comes from a
    // running undo command.
    if (performUndoStack)
        undoStack->push(new RotateCommand(this, meshInstance, oldOrientation, quat));
}


void OgreViewer::createBedParametersDialog()
{
    bedParametersDialog = new BedParametersDialog(this);
    // Set before onBedParameters is called at the end, by which time the bed's values have been
    // handed over as well.
    bedParametersDialog->viewer = this;
    bedParametersDialog->updateProperties(bed.volumeX, bed.volumeY, bed.volumeZ, bed.gridX, bed.gridY,
                                          bed.bedShapeType);
    // Format 'g' with 6 keeps six significant digits, not six decimals: 123.4567 becomes
    // "123.457".
    bedParametersDialog->updateModelProperties(
        bed.enableMesh, QString::fromStdString(bed.meshFile), QString::fromStdString(bed.meshMaterial),
        QString::number(bed.meshPositionX, 'g', 6), QString::number(bed.meshPositionY, 'g', 6),
        QString::number(bed.meshPositionZ, 'g', 6));
    bedParametersDialog->onBedParameters();
}

// createBedParametersDialog must have run before, as the pointer is not checked. Since show() does
// nothing for a dialog that is already visible, raise() and activateWindow() bring it to the
// front.
void OgreViewer::showBedParametersDialog()
{
    bedParametersDialog->show();
    bedParametersDialog->raise();
    bedParametersDialog->activateWindow();
}
