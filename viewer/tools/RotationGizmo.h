#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include "geometry/ProjectMeshList.h"
#include "geometry/StlReader.h"

class OgreViewer;

namespace Ogre {
class Entity;
class ManualObject;
class MovableObject;
class SceneNode;
}  // namespace Ogre

// Three rings about X, Y and Z on "My_RotationGizmoRotate", shown with the rotate tool and
// picked with the ray mask 4 (its handles' query flags while shown). Handles, ownership and
// visibility as for Gizmo.
class RotationGizmo : public StlReader<RotationGizmo> {
public:
    enum RotationGizmoSelection : uint32_t { NoneSelection = 0, RotationX, RotationY, RotationZ };

    explicit RotationGizmo(OgreViewer* viewer);
    ~RotationGizmo();
    RotationGizmo(const RotationGizmo&) = delete;
    RotationGizmo& operator=(const RotationGizmo&) = delete;

    void createHandles(const std::string& folder);
    void loadObjectHelper(const std::string& folder, const std::string& fileName,
                          uint32_t handleState, const std::string& material);
    void addStlFacet(double x1, double x2, double x3, double y1, double y2, double y3, double z1,
                     double z2, double z3);
    void show();
    void hide();
    bool isVisible() const { return visible; }
    void setPosition(const Ogre::Vector3& position);
    void setScale(const Ogre::Vector3& scale);
    void setOrientation(const Ogre::Quaternion& orientation);
    void setSelectedEntity(Ogre::Entity* entity, const std::string& material);
    Ogre::Entity* getSelectedEntity() const { return selectedEntity; }
    void restoreSelectedEntityMaterial();
    void DescribeState() const;
    void reset();

    uint32_t state = NoneSelection;
    Ogre::SceneNode* gizmoNode = nullptr;
    std::map<Ogre::Entity*, uint32_t> entityStates;
    std::map<Ogre::Entity*, std::string> entityMaterials;
    std::map<Ogre::SceneNode*, Ogre::ManualObject*> builtNormals;
    Ogre::Entity* rotateXEntity = nullptr;
    Ogre::Entity* rotateYEntity = nullptr;
    Ogre::Entity* rotateZEntity = nullptr;
    bool visible = false;
    Ogre::Entity* selectedEntity = nullptr;
    OgreViewer* viewer = nullptr;  // the owner
    ProjectMeshList meshList;
    std::vector<Ogre::ManualObject*> handleObjects;
    std::vector<Ogre::Entity*> handleEntities;
    std::vector<Ogre::SceneNode*> buildNodes;
    std::map<Ogre::ManualObject*, uint32_t> objectStates;
    std::map<Ogre::MovableObject*, std::string> builtMaterials;
};
