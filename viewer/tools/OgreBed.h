#pragma once

#include <string>

namespace Ogre {
class Entity;
class ManualObject;
class Plane;
class SceneNode;
}  // namespace Ogre

// The bed of one view: its sizes (millimetres), shape and optional bed model, and the scene
// objects that show it. The objects belong to the view's scene manager; the record only
// points at them. The owner sets the sizes right after construction.
class OgreBed {
public:
    double volumeX;  // mm; the diameter of a round or hexagonal bed
    double volumeY;  // mm
    double volumeZ;  // mm, printable height
    double gridX;    // mm between grid lines
    double gridY;    // mm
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

    // Keeps the shape (at most 2) and shows only its plate: the floor entity (0), the
    // circle node (1) or the hexagon node (2). Missing objects are skipped.
    void setBedShapeType(int shape);
};
