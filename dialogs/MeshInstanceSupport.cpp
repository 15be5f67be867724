#include "dialogs/MeshInstanceSupport.h"

#include <Ogre.h>

#include "slicing/supports/FaceSupports.h"
#include "viewer/OgreViewer.h"

MeshInstanceSupport::MeshInstanceSupport(OgreViewer* viewer_, uint32_t entryIndex_, uint32_t instanceIndex_,
                                         Ogre::SceneNode* node_)
    : viewer(viewer_), entryIndex(entryIndex_), instanceIndex(instanceIndex_), node(node_),
      sceneManager(viewer_ != nullptr ? viewer_->sceneManager : nullptr)
{
}

void MeshInstanceSupport::saveTransform()
{
    if (node == nullptr)
        return;
    const Ogre::Vector3 p = node->getPosition();
    const Ogre::Quaternion q = node->getOrientation();
    const Ogre::Vector3 s = node->getScale();
    referencePosition = {p.x, p.y, p.z};
    referenceOrientation = {q.w, q.x, q.y, q.z};
    referenceScale = {s.x, s.y, s.z};
}

MeshInstanceSupport::~MeshInstanceSupport() {
    if (sceneManager) {
        for (Ogre::MovableObject* object : supportObjects)
            if (object) sceneManager->destroyMovableObject(object);
        for (Ogre::SceneNode* node : sceneNodes)
            if (node) sceneManager->destroySceneNode(node);
    }
    supportObjects.clear();
    sceneNodes.clear();
    grid.clear();
    cells.clear();
    storedConfigurations.configurations.clear();
    if (cGrid) {
        cGrid->clear();
        delete cGrid;
        cGrid = nullptr;
    }
    pillarsCleared = false;
}
