#pragma once

#include <string>

#include <QUndoCommand>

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

private:
    void apply(const std::string& material);

    OgreViewer* viewer_;  // not owned
    std::string nodeName_;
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
    void apply(const Ogre::Vector3& increment);

    OgreViewer* viewer_;  // not owned
    std::string nodeName_;
    Ogre::Vector3 increment_;
    bool updateSupports_;
    bool done_ = true;  // the move happened before the push
};
