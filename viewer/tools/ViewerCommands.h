#pragma once

#include <string>

#include <QUndoCommand>

#include <OgreVector.h>

class OgreViewer;

namespace Ogre {
class SceneNode;
}  // namespace Ogre

// Undo step of one material change of one instance node ("Material"). Pushing it runs its
// redo. Steps never merge.
class MaterialCommand : public QUndoCommand {
public:
    MaterialCommand(OgreViewer* viewer, Ogre::SceneNode* node, std::string oldMaterial,
                    std::string newMaterial, QUndoCommand* parent = nullptr);
    void undo() override;
    void redo() override;

private:
    OgreViewer* viewer_;  // not owned
    Ogre::SceneNode* node_;
    std::string oldMaterial_, newMaterial_;
};

// Undo step of one move of one node by an increment in scene units ("Translate"). Recorded
// after the move was made: the push does not move the node again.
class TranslateCommand : public QUndoCommand {
public:
    TranslateCommand(OgreViewer* viewer, Ogre::SceneNode* node, const Ogre::Vector3& increment,
                     bool updateSupports, QUndoCommand* parent = nullptr);
    void undo() override;
    void redo() override;

private:
    OgreViewer* viewer_;  // not owned
    Ogre::SceneNode* node_;
    Ogre::Vector3 increment_;
    bool updateSupports_;
    bool done_ = true;  // the move happened before the push
};
