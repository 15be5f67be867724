#pragma once

#include <string>
#include <vector>

#include <QString>

#include <QUndoCommand>

#include <OgreQuaternion.h>
#include <OgreVector.h>

class OgreViewer;

namespace Ogre {
class SceneNode;
}  // namespace Ogre

// Undo steps name their instance node by its scene name, which is never handed out twice
// in a plate: a step whose node was deleted (or the bed cleared) finds nothing, does
// nothing and is dropped from the stack.

// The node named `nodeName` in the viewer's scene, or null once it is gone.
Ogre::SceneNode* liveInstanceNode(OgreViewer* viewer, const std::string& nodeName);

// Undo step of one material change of one instance node ("Material"). Pushing it runs its
// redo. Steps never merge.
class MaterialCommand : public QUndoCommand {
public:
    MaterialCommand(OgreViewer* viewer, Ogre::SceneNode* node, std::string oldMaterial,
                    std::string newMaterial, QUndoCommand* parent = nullptr);
    void undo() override;
    void redo() override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    void apply(const std::string& material);

    OgreViewer* viewer_;  // not owned
    std::string nodeName_;
    std::string oldMaterial_, newMaterial_;
};

// Undo step of one move of one node ("Translate"): undo sets the old position, redo the
// new one, the supports carried along. Pushing it runs its redo. Steps never merge.
class TranslateCommand : public QUndoCommand {
public:
    TranslateCommand(OgreViewer* viewer, Ogre::SceneNode* node, const Ogre::Vector3& oldPosition,
                     const Ogre::Vector3& newPosition, QUndoCommand* parent = nullptr);
    void undo() override;
    void redo() override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    void apply(const Ogre::Vector3& position);

    OgreViewer* viewer_;  // not owned
    std::string nodeName_;
    Ogre::Vector3 oldPosition_, newPosition_;
};

// Undo step of one rotation of one node ("Rotate"): undo sets the old orientation, redo the
// new one, the pillar exits turned along.
class RotateCommand : public QUndoCommand {
public:
    RotateCommand(OgreViewer* viewer, Ogre::SceneNode* node, const Ogre::Quaternion& oldOrientation,
                  const Ogre::Quaternion& newOrientation, QUndoCommand* parent = nullptr);
    void undo() override;
    void redo() override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    void apply(const Ogre::Quaternion& orientation);

    OgreViewer* viewer_;  // not owned
    std::string nodeName_;
    Ogre::Quaternion oldOrientation_, newOrientation_;
};

// Undo step of one absolute scale of one node ("Scale"). It also keeps the node's position
// before the scale and at the push: undo sets the old scale at the old position, redo the
// new scale at the new position, so no height shift is computed again (a mirror in Z stays
// where it was, and redo after undo lands exactly where the first run did).
class ScaleCommand : public QUndoCommand {
public:
    ScaleCommand(OgreViewer* viewer, Ogre::SceneNode* node, const Ogre::Vector3& oldScale,
                 const Ogre::Vector3& newScale, const Ogre::Vector3& oldPosition,
                 QUndoCommand* parent = nullptr);
    void undo() override;
    void redo() override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    void apply(const Ogre::Vector3& scale, const Ogre::Vector3& position);

    OgreViewer* viewer_;  // not owned
    std::string nodeName_;
    Ogre::Vector3 oldScale_, newScale_;
    Ogre::Vector3 oldPosition_, newPosition_;
};

// One mesh instance of the plate as an undo step brings it back: read again from its file
// (the mesh goes with its last instance), with its transform and material. Scene units.
struct PlateInstanceRecord {
    std::string nodeName;  // the instance node's name while it stands; a new one once brought back
    QString file;          // the file's path as imported
    QString sha1;          // the file's SHA-1 when it was read: another content goes to the repair dialog
    qulonglong fileSize = 0;
    bool centred = true;   // the import centred the mesh and kept its box
    Ogre::Vector3 position, scale;
    Ogre::Quaternion orientation;
    std::string material;  // empty: the default
};

// Every mesh instance of the viewer's plate (wipe towers are none), in mesh and instance order.
std::vector<PlateInstanceRecord> plateInstanceRecords(OgreViewer* viewer);

// Undo step of instances taken off the plate (Delete, Clear Bed) or put on it (Duplicate),
// named by `text`. The change has happened when it is pushed: its first redo does nothing.
// Bringing an instance back reads its file again and gives it its transform and material
// (its supports and its group are not kept); taking one away deletes it as Delete does.
class PlateInstancesCommand : public QUndoCommand {
public:
    enum class Change { Removed, Added };
    PlateInstancesCommand(OgreViewer* viewer, Change change, std::vector<PlateInstanceRecord> instances,
                          const QString& text, QUndoCommand* parent = nullptr);
    void undo() override;
    void redo() override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    void bringBack();
    void takeAway();
    // The instances brought back (`present`) or taken away, then the views refreshed.
    void apply(bool present);

    OgreViewer* viewer_;  // not owned
    Change change_;
    std::vector<PlateInstanceRecord> instances_;
    bool pushed_ = false;  // the first redo, at the push, found the change made
};
