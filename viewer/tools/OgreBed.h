#pragma once

#include <string>

class OgreCommon;

namespace Ogre {
class Entity;
class ManualObject;
class Plane;
class SceneManager;
class SceneNode;
}  // namespace Ogre

// The bed of one view: its sizes (millimetres), shape and optional bed model, and the scene
// objects that show it. The objects belong to the view's scene manager; the record only
// points at them. The sizes start at 0 until the owner sets them.
class OgreBed {
public:
    double volumeX = 0.0;  // mm; the diameter of a round or hexagonal bed
    double volumeY = 0.0;  // mm
    double volumeZ = 0.0;  // mm, printable height
    double gridX = 0.0;    // mm between grid lines
    double gridY = 0.0;    // mm
    int bedShapeType = 0;  // 0 rectangle, 1 circle, 2 hexagon
    Ogre::Plane* floorPlane = nullptr;
    Ogre::Entity* floorEntity = nullptr;
    Ogre::ManualObject* gridObject = nullptr;
    Ogre::SceneNode* gridNode = nullptr;
    Ogre::ManualObject* hexagonObject = nullptr;
    Ogre::SceneNode* hexagonNode = nullptr;
    Ogre::ManualObject* circleObject = nullptr;
    Ogre::SceneNode* circleNode = nullptr;
    bool enableMesh = false;
    std::string meshFile;      // STL file of the bed model (UTF-8)
    std::string meshMaterial;  // OGRE material of the bed model
    double meshPositionX = 0.0;  // mm
    double meshPositionY = 0.0;  // mm
    double meshPositionZ = 0.0;  // mm

    // Keeps the shape (3 or more, and so any negative value passed in, becomes 2), hides
    // the three plates and shows only its own: the floor entity (0), the circle node (1) or
    // the hexagon node (2). Missing objects are skipped.
    void setBedShapeType(unsigned int shape);

    // Builds the objects that show the bed in `sceneManager` from the sizes: the floor
    // `prefix`+"floor" with `material`, the grid `prefix`+"grid" ("KV/Metal1"), and the
    // plates `prefix`+"hexagon" and `prefix`+"circle" (radius half the X size, in scene
    // units) on new nodes "_"+`prefix`+"hexagon" and "_"+`prefix`+"circle" at the origin;
    // then shows the plate of the shape. Objects built before are destroyed first.
    void buildDisplay(OgreCommon& ogreCommon, Ogre::SceneManager* sceneManager, const std::string& material,
                      const std::string& prefix, double sceneScale);
    // Destroys the floor (with its plane, its node and its plane mesh), the grid and the two
    // plates with their nodes.
    void destroyDisplay(Ogre::SceneManager* sceneManager);
};
