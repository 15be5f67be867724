#pragma once

#include <QUndoCommand>

#include <OgreQuaternion.h>

class OgreViewer;

namespace Ogre {
class SceneNode;
}

// One rotation of one node on the plate ("Rotate"): redo and undo set the new or the old
// orientation through the viewer, without pushing again. Never merges.
class RotateCommand : public QUndoCommand {
public:
    RotateCommand(OgreViewer* viewer, Ogre::SceneNode* node, const Ogre::Quaternion& oldOrientation,
                  const Ogre::Quaternion& newOrientation, QUndoCommand* parent = nullptr);
    void undo() override;
    void redo() override;

private:
    OgreViewer* viewer;
    Ogre::SceneNode* node;
    Ogre::Quaternion oldOrientation;
    Ogre::Quaternion newOrientation;
};
