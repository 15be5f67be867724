/*
 * Implements the plate's undo steps. The transform and material steps store a node name with an
 * old and a new value, and undo and redo both run one apply method that looks the node up again
 * before changing it. The instance step instead holds records made by plateInstanceRecords, from
 * which it imports instances again or deletes them, updating the stored names as nodes are
 * recreated.
 */
#include "viewer/tools/ViewerCommands.h"

#include <algorithm>
#include <utility>

#include <Ogre.h>

#include "dialogs/MeshInstanceSupport.h"
#include "geometry/MeshModel.h"
#include "viewer/OgreCommon.h"
#include "viewer/OgreViewer.h"

namespace {
// Callers must pass a viewer that isn't null; the material step ensures this because its node
// lookup has already failed for a null one. Without a render root no frame is drawn.
void renderFrame(OgreViewer* viewer) {
    if (viewer->ogreCommon != nullptr && viewer->ogreCommon->mRoot != nullptr)
        viewer->ogreCommon->mRoot->renderOneFrame();
}

// The command's node while it lives; once it is gone the command marks itself obsolete and
// the stack drops it.
Ogre::SceneNode* liveNode(QUndoCommand* command, OgreViewer* viewer, const std::string& name) {
    Ogre::SceneNode* node = liveInstanceNode(viewer, name);
    if (node == nullptr) command->setObsolete(true);
    return node;
}

// Steps of the plate never merge.
bool neverMerge(const QUndoCommand*) { return false; }
}  // namespace

Ogre::SceneNode* liveInstanceNode(OgreViewer* viewer, const std::string& nodeName) {
    if (viewer == nullptr || viewer->sceneManager == nullptr || nodeName.empty()) return nullptr;
    // The false argument makes Ogre return null for an unknown name instead of throwing, which is
    // how a deleted node is noticed.
    return viewer->sceneManager->getSceneNode(nodeName, false);
}

// Keeps the node's name, not its pointer, since the node may be destroyed while the step is on the
// stack. A null node gives an empty name, so the first apply finds nothing and marks the step
// obsolete.
MaterialCommand::MaterialCommand(OgreViewer* viewer, Ogre::SceneNode* node, std::string oldMaterial,
                                 std::string newMaterial, QUndoCommand* parent)
    : QUndoCommand(parent),
      viewer_(viewer),
      nodeName_(node != nullptr ? node->getName() : std::string()),
      oldMaterial_(std::move(oldMaterial)),
      newMaterial_(std::move(newMaterial)) {}

void MaterialCommand::apply(const std::string& material) {
    // The text is set before the lookup, and the stack runs redo during push, so the step has its
    // label by the time it is listed.
    setText(QObject::tr("Material"));
    Ogre::SceneNode* node = liveNode(this, viewer_, nodeName_);
    if (node == nullptr) return;
    viewer_->onChangeMaterial(node, material, false);
    renderFrame(viewer_);
}

void MaterialCommand::undo() { apply(oldMaterial_); }
void MaterialCommand::redo() { apply(newMaterial_); }
// None of these classes overrides id(), which stays at -1, so QUndoStack doesn't try to merge
// them; the false answer agrees with that.
bool MaterialCommand::mergeWith(const QUndoCommand* other) { return neverMerge(other); }

TranslateCommand::TranslateCommand(OgreViewer* viewer, Ogre::SceneNode* node,
                                   const Ogre::Vector3& oldPosition, const Ogre::Vector3& newPosition,
                                   QUndoCommand* parent)
    : QUndoCommand(parent),
      viewer_(viewer),
      nodeName_(node != nullptr ? node->getName() : std::string()),
      oldPosition_(oldPosition),
      newPosition_(newPosition) {}

void TranslateCommand::apply(const Ogre::Vector3& position) {
    setText(QObject::tr("Translate"));
    Ogre::SceneNode* node = liveNode(this, viewer_, nodeName_);
    if (node == nullptr) return;
    // The stored value is an absolute position, not an offset, so repeated undo and redo don't
    // build up rounding drift.
    viewer_->onPerformAbsTranslation(node, position, true, false, false);
    viewer_->updateAfterTranslation(false);
}

void TranslateCommand::undo() { apply(oldPosition_); }
void TranslateCommand::redo() { apply(newPosition_); }
bool TranslateCommand::mergeWith(const QUndoCommand* other) { return neverMerge(other); }

RotateCommand::RotateCommand(OgreViewer* viewer, Ogre::SceneNode* node,
                             const Ogre::Quaternion& oldOrientation,
                             const Ogre::Quaternion& newOrientation, QUndoCommand* parent)
    : QUndoCommand(parent),
      viewer_(viewer),
      nodeName_(node != nullptr ? node->getName() : std::string()),
      oldOrientation_(oldOrientation),
      newOrientation_(newOrientation) {}

void RotateCommand::apply(const Ogre::Quaternion& orientation) {
    setText(QObject::tr("Rotate"));
    Ogre::SceneNode* node = liveNode(this, viewer_, nodeName_);
    if (node == nullptr) return;
    // the pillar exits turn back and forth with the mesh, as they move with it
    viewer_->onPerformAbsRotation(node, orientation, true, false);
    viewer_->updateAfterRotation();
}

void RotateCommand::undo() { apply(oldOrientation_); }
void RotateCommand::redo() { apply(newOrientation_); }
bool RotateCommand::mergeWith(const QUndoCommand* other) { return neverMerge(other); }

// The new position is read from the node here, so the scale and any height shift must already be
// done when the step is created. If scaling moved the node from z 5 to z 8, oldPosition carries 5
// and the node supplies 8; undo goes back to 5 and redo to 8. With a null node both positions are
// the same.
ScaleCommand::ScaleCommand(OgreViewer* viewer, Ogre::SceneNode* node, const Ogre::Vector3& oldScale,
                           const Ogre::Vector3& newScale, const Ogre::Vector3& oldPosition,
                           QUndoCommand* parent)
    : QUndoCommand(parent),
      viewer_(viewer),
      nodeName_(node != nullptr ? node->getName() : std::string()),
      oldScale_(oldScale),
      newScale_(newScale),
      oldPosition_(oldPosition),
      newPosition_(node != nullptr ? node->getPosition() : oldPosition) {}

void ScaleCommand::apply(const Ogre::Vector3& scale, const Ogre::Vector3& position) {
    setText(QObject::tr("Scale"));
    Ogre::SceneNode* node = liveNode(this, viewer_, nodeName_);
    if (node == nullptr) return;
    // mirror true: the recorded position is set as it is, no height shift computed again
    viewer_->onSetScalePerformJob(node, scale, true, false);
    // The position is set after the scale, so the recorded one has the last word.
    viewer_->onPerformAbsTranslation(node, position, true, false, false);
    viewer_->updateAfterScaling();
}

void ScaleCommand::undo() { apply(oldScale_, oldPosition_); }
void ScaleCommand::redo() { apply(newScale_, newPosition_); }
bool ScaleCommand::mergeWith(const QUndoCommand* other) { return neverMerge(other); }

// Copies everything by value, so the records outlive the nodes. For a removal they must be taken
// before the nodes are deleted, as name, transform and material are read from the live scene.
std::vector<PlateInstanceRecord> plateInstanceRecords(OgreViewer* viewer) {
    std::vector<PlateInstanceRecord> records;
    if (viewer == nullptr) return records;
    for (const ProjectMeshEntry& entry : viewer->meshList.entries)
        for (Ogre::ManualObject* object : entry.instances) {
            Ogre::SceneNode* node = object != nullptr ? object->getParentSceneNode() : nullptr;
            // Instances not attached to a node, and entries without a mesh, get no record and so
            // can't be brought back.
            if (node == nullptr || entry.mesh == nullptr) continue;
            PlateInstanceRecord r;
            r.nodeName = node->getName();
            r.file = QString::fromStdString(entry.name);
            r.sha1 = QString::fromStdString(entry.sha1);
            // A negative size is raised to 0 first; cast directly, -1 would become
            // 18446744073709551615.
            r.fileSize = qulonglong(std::max<int64_t>(entry.fileSize, 0));
            r.centred = entry.mesh->originalBox != nullptr;
            r.position = node->getPosition();
            r.scale = node->getScale();
            r.orientation = node->getOrientation();
            // Uses find, so that looking doesn't add an entry; an object without one leaves the
            // material empty, which bringBack takes as the default.
            const auto material = viewer->objectMaterials.find(object);
            if (material != viewer->objectMaterials.end()) r.material = material->second;
            records.push_back(std::move(r));
        }
    return records;
}

// The label is passed in at construction, because apply here doesn't set one as the other steps
// do.
PlateInstancesCommand::PlateInstancesCommand(OgreViewer* viewer, Change change,
                                             std::vector<PlateInstanceRecord> instances, const QString& text,
                                             QUndoCommand* parent)
    : QUndoCommand(text, parent), viewer_(viewer), change_(change), instances_(std::move(instances)) {}

void PlateInstancesCommand::bringBack() {
    // Taken by reference, because the record's node name is rewritten below.
    for (PlateInstanceRecord& r : instances_) {
        std::vector<Ogre::ManualObject*> objects;
        std::vector<Ogre::SceneNode*> nodes;
        std::vector<OgreViewer::InstanceKey> keys;
        OgreViewer::Fixes<QString> fileFixes, sha1Fixes;
        OgreViewer::Fixes<qulonglong> sizeFixes;
        viewer_->importFiles({r.file}, {r.sha1}, {r.fileSize}, objects, nodes, keys, false, fileFixes, sha1Fixes,
                             sizeFixes, r.centred, nullptr);
        if (nodes.empty()) {  // the file is gone, or the repair dialog left it out
            // With an empty name takeAway skips this record, but the record itself stays, so the
            // next bringBack tries the file again.
            r.nodeName.clear();
            continue;
        }
        Ogre::SceneNode* node = nodes.front();
        node->setScale(r.scale);
        node->setOrientation(r.orientation);
        node->setPosition(r.position);
        // Comes after the three setters, so the support helper is told to save once the restored
        // transform is in place.
        if (MeshInstanceSupport* support = viewer_->supportOfNode(node)) support->saveTransform();
        if (!r.material.empty())
            for (Ogre::ManualObject* object : objects) {
                object->setMaterialName(0, r.material, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
                // The map is updated along with the object, since plateInstanceRecords reads the
                // material from the map.
                viewer_->objectMaterials[object] = r.material;
            }
        // The imported node has its own name; storing it lets the next takeAway find the node.
        // Other steps that still hold the former name don't follow the instance.
        r.nodeName = node->getName();
    }
}

void PlateInstancesCommand::takeAway() {
    // Each name is looked up just before its deletion, so a node that has already gone is passed
    // over.
    for (const PlateInstanceRecord& r : instances_)
        if (Ogre::SceneNode* node = liveInstanceNode(viewer_, r.nodeName)) viewer_->onDeleteHelper(node);
}

// The plate is marked modified and the views are refreshed even if no instance was found, and the
// step isn't made obsolete.
void PlateInstancesCommand::apply(bool present) {
    if (present)
        bringBack();
    else
        takeAway();
    viewer_->modified = true;
    viewer_->meshChangeSelectedItems();
    renderFrame(viewer_);
}

// A Removed step passes true on undo and false on redo; an Added step does the reverse.
void PlateInstancesCommand::undo() { apply(change_ == Change::Removed); }

void PlateInstancesCommand::redo() {
    // QUndoStack::push calls redo at once, though the change has already been made. Without this
    // flag, pushing a duplication would import the copies a second time.
    if (!pushed_) {
        pushed_ = true;
        return;
    }
    apply(change_ == Change::Added);
}

bool PlateInstancesCommand::mergeWith(const QUndoCommand* other) { return neverMerge(other); }
