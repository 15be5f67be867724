#include "viewer/tools/RotateCommand.h"

#include "viewer/OgreViewer.h"

RotateCommand::RotateCommand(OgreViewer* viewer_, Ogre::SceneNode* node_, const Ogre::Quaternion& oldOrientation_,
                             const Ogre::Quaternion& newOrientation_, QUndoCommand* parent)
    : QUndoCommand(QObject::tr("Rotate"), parent), viewer(viewer_), node(node_), oldOrientation(oldOrientation_),
      newOrientation(newOrientation_)
{
}

void RotateCommand::undo() { viewer->onPerformAbsRotation(node, oldOrientation, true, false); }

void RotateCommand::redo() { viewer->onPerformAbsRotation(node, newOrientation, true, false); }
