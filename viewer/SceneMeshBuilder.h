#pragma once

#include <map>
#include <string>

class MeshModel;

namespace Ogre {
class ManualObject;
class MovableObject;
class SceneManager;
class SceneNode;
}  // namespace Ogre

// Turns a MeshModel (micrometres) into a manual object on a new child of the scene root.
// The results stay in `object` and `node`; both belong to the scene manager.
class SceneMeshBuilder {
public:
    // Every vertex is multiplied by `scale` (0.01: micrometres to scene units). Records
    // the object's material in `objectMaterials`. OGRE's exceptions pass through (a taken
    // name, for instance).
    void build(Ogre::SceneManager* sceneManager, const MeshModel& model,
               std::map<Ogre::MovableObject*, std::string>& objectMaterials,
               const std::string& material, const std::string& objectName,
               const std::string& nodeName, double scale, unsigned int queryFlags);

    Ogre::ManualObject* object = nullptr;
    Ogre::SceneNode* node = nullptr;
};
