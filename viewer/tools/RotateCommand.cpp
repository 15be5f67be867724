/*
 * Undo step that sets a stored absolute orientation, so repeated undo and redo add up no rounding.
 * Pushing it on a QUndoStack already calls redo once.
 */
#include "viewer/tools/RotateCommand.h"

#include <Ogre.h>

#include "viewer/OgreViewer.h"
#include "viewer/tools/ViewerCommands.h"

RotateCommand::RotateCommand(OgreViewer* viewer_, Ogre::SceneNode* node_, const Ogre::Quaternion& oldOrientation_,
                             const Ogre::Quaternion& newOrientation_, QUndoCommand* parent)
    : QUndoCommand(QObject::tr("Rotate"), parent), viewer(viewer_),
      nodeName(node_ != nullptr ? node_->getName() : std::string()), oldOrientation(oldOrientation_),
      newOrientation(newOrientation_)
{
}

void RotateCommand::apply(const Ogre::Quaternion& orientation)
{
    Ogre::SceneNode* node = liveInstanceNode(viewer, nodeName);
    if (node == nullptr) {
        // The stack deletes an obsolete command after the undo or redo that marked it.
        setObsolete(true);
        return;
    }
    viewer->onPerformAbsRotation(node, orientation, true, false);
}

void RotateCommand::undo() { apply(oldOrientation); }

void RotateCommand::redo() { apply(newOrientation); }
