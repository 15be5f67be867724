#pragma once

#include <map>
#include <string>
#include <vector>

#include <OgreVector.h>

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
// plus an unattached normals object (one line per face along its normal, 1 mm of model
// length). Made for one build; `object` and `node` belong to the scene manager.
class SceneMeshBuilder {
public:
    // Every coordinate is multiplied by `scale` (0.01: micrometres to scene units). Filled,
    // the object is an indexed triangle list, three vertices of its own per face (face f
    // is the triangle 3f, 3f + 1, 3f + 2), each with position, face normal and green; with
    // `wireframe` set, a line list of the face edges in `wireframeMaterial`. Records
    // `material` for the object in `materialOf` and the normals object (objectName +
    // "_QUINTREL3D_Normals", "BaseWhiteNoLighting", query flags 16) in `normalsOf` under
    // the new node. The progress dialog and the status bar may be null; the progress moves
    // and a "Face f/n" line is printed once per 100 000 faces. OGRE's exceptions pass
    // through (a taken name, for instance); a mesh whose box times `scale` is no finite
    // float throws std::range_error before anything is created.
    void build(Ogre::SceneManager* sceneManager, const MeshModel& mesh,
               std::map<Ogre::MovableObject*, std::string>& materialOf, const std::string& material,
               const std::string& wireframeMaterial, const std::string& objectName,
               const std::string& nodeName, double scale, unsigned int queryFlags,
               QProgressDialog* progress, QStatusBar* statusBar,
               std::map<Ogre::SceneNode*, Ogre::ManualObject*>& normalsOf);

    bool wireframe = false;
    Ogre::ManualObject* object = nullptr;
    Ogre::SceneNode* node = nullptr;
};

// The unit normal of the closed polygon `points` (the last point joins the first) by
// Newell's method; (0, 0, 0) for an empty or degenerate polygon.
void polygonNormal(const std::vector<Ogre::Vector3>& points, Ogre::Vector3& normal);
