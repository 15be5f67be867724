#pragma once

#include <vector>

#include "store/DAOGridSupport.h"

namespace Ogre {
class MovableObject;
class SceneManager;
class SceneNode;
}  // namespace Ogre

// The support state of one mesh instance: the support objects generated for it, the scene
// nodes that show them, and its grid, cell and stored-configuration tables. The destructor
// removes the objects and nodes from `sceneManager` (when set), then frees the tables.
class MeshInstanceSupport {
public:
    MeshInstanceSupport() = default;
    MeshInstanceSupport(const MeshInstanceSupport&) = delete;
    MeshInstanceSupport& operator=(const MeshInstanceSupport&) = delete;
    ~MeshInstanceSupport();

    // The instance's stored support configurations, copied into and out of its record when
    // a project's meshes are saved and loaded; empty, not modified, not stored when new.
    GridSupportConfigurationStore storedConfigurations;
    Ogre::SceneManager* sceneManager = nullptr;       // not owned; may be null
    std::vector<Ogre::MovableObject*> supportObjects;  // generated, destroyed by us
    std::vector<Ogre::SceneNode*> sceneNodes;          // created for them, destroyed by us
    std::vector<double> grid;                          // micrometres
    std::vector<int> cells;
};
