#pragma once

#include <string>

#include <QUndoCommand>

#include <OgreQuaternion.h>

class OgreViewer;

namespace Ogre {
class SceneNode;
}

// One rotation of one node on the plate ("Rotate"): redo and undo set the new or the old
// orientation through the viewer, without pushing again. Never merges. The node is named
// by its scene name: once it is gone the step does nothing and leaves the stack.
class RotateCommand : public QUndoCommand {
public:
    RotateCommand(OgreViewer* viewer, Ogre::SceneNode* node, const Ogre::Quaternion& oldOrientation,
                  const Ogre::Quaternion& newOrientation, QUndoCommand* parent = nullptr);
    void undo() override;
    void redo() override;

private:
    void apply(const Ogre::Quaternion& orientation);

    OgreViewer* viewer;
    std::string nodeName;
    Ogre::Quaternion oldOrientation;
    Ogre::Quaternion newOrientation;
};
