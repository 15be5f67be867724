#pragma once

#include <map>
#include <string>

class MeshModel;
class QProgressDialog;
class QStatusBar;

namespace Ogre {
class ManualObject;
class MovableObject;
class SceneManager;
class SceneNode;
}  // namespace Ogre

// Turns a MeshModel (micrometres) into a manual object on a new child of the scene root,
// plus an unattached normals object (one short line per facet). The results stay in
// `object` and `node`; both belong to the scene manager.
class SceneMeshBuilder {
public:
    // Every vertex is multiplied by `scale` (0.01: micrometres to scene units). Records
    // the object's material in `objectMaterials` and the normals object (named objectName
    // + "_QUINTREL3D_Normals", query flags 0x10) in `normals` under the new node. The
    // progress dialog (may be null) advances with the facets, in about a hundred steps;
    // the status bar (may be null) is not used yet. OGRE's exceptions pass through (a
    // taken name, for instance).
    void build(Ogre::SceneManager* sceneManager, const MeshModel& model,
               std::map<Ogre::MovableObject*, std::string>& objectMaterials, const std::string& material,
               const std::string& normalsMaterial, const std::string& objectName, const std::string& nodeName,
               double scale, unsigned int queryFlags, QProgressDialog* progress, QStatusBar* statusBar,
               std::map<Ogre::SceneNode*, Ogre::ManualObject*>& normals);

    Ogre::ManualObject* object = nullptr;
    Ogre::SceneNode* node = nullptr;
};
