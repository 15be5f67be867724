#include "dialogs/MeshInstanceSupport.h"

#include <Ogre.h>

#include "slicing/supports/FaceSupports.h"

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
