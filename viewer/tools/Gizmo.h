#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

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

// Handle states of the combined gizmo. 17 to 19 name no handle, so no pick yields them.
enum GizmoSelection : uint32_t {
    NoneSelection = 0,
    RotationX,
    RotationY,
    RotationZ,
    TranslateXUp,
    TranslateXDown,
    TranslateYUp,
    TranslateYDown,
    TranslateZUp,
    TranslateZDown,
    ScaleXUp,
    ScaleXDown,
    ScaleYUp,
    ScaleYDown,
    ScaleZUp,
    ScaleZDown,
    ScaleSelection,
    PlaneXY,
    PlaneXZ,
    PlaneYZ
};

// The combined manipulator of the plate: rotation rings on `rotateNode` ("My_GizmoRotate"),
// translation arrows and scaling handles on `gizmoNode` ("My_Gizmo"), both children of the
// scene root. Each handle is an entity made from an STL file (millimetres) of the folder
// given to createHandles. The scene objects belong to the viewer's scene manager; the
// destructor destroys the handles' entities and meshes while that scene lives. Hidden
// handles take no query flags (a ray query meets hidden objects too); shown, they take
// 64 | 1, so the gizmo's own pick (64) and the select pick (1) find them.
class Gizmo : public StlReader<Gizmo> {
public:
    explicit Gizmo(OgreViewer* viewer);
    ~Gizmo();
    Gizmo(const Gizmo&) = delete;
    Gizmo& operator=(const Gizmo&) = delete;

    // Forgets the handle records and loads the 16 handles from `folder`; an unreadable
    // file is reported in a message box and its handle left out.
    void createHandles(const std::string& folder);
    void loadObjectHelper(const std::string& folder, const std::string& fileName,
                          uint32_t handleState, const std::string& material);
    // Facet callback, millimetres grouped by axis.
    void addStlFacet(double x1, double x2, double x3, double y1, double y2, double y3, double z1,
                     double z2, double z3);
    void show();
    void hide();
    bool isVisible() const { return visible; }
    void setPosition(const Ogre::Vector3& position);  // scene units, both nodes
    void setScale(const Ogre::Vector3& scale);        // both nodes
    // Remembers `entity` and gives it `material`; null forgets without restoring.
    void setSelectedEntity(Ogre::Entity* entity, const std::string& material);
    Ogre::Entity* getSelectedEntity() const { return selectedEntity; }
    // Gives the remembered handle its colour back; an entity without record is left alone.
    void restoreSelectedEntityMaterial();
    // Prints the name of `state` between a BEGIN and an END line.
    void DescribeState() const;
    void reset();

    uint32_t state = NoneSelection;  // handle picked last
    uint32_t rotationSpace = 0;      // 4: rings turn in the parent's space
    Ogre::SceneNode* gizmoNode = nullptr;
    Ogre::SceneNode* rotateNode = nullptr;
    std::map<Ogre::Entity*, uint32_t> entityStates;
    std::map<Ogre::Entity*, std::string> entityMaterials;
    std::map<Ogre::SceneNode*, Ogre::ManualObject*> builtNormals;
    bool visible = false;
    Ogre::Entity* selectedEntity = nullptr;
    OgreViewer* viewer = nullptr;  // the owner
    ProjectMeshList meshList;      // one entry per handle file read, in micrometres
    std::vector<Ogre::ManualObject*> handleObjects;
    std::vector<Ogre::Entity*> handleEntities;
    std::vector<Ogre::SceneNode*> buildNodes;
    std::map<Ogre::ManualObject*, uint32_t> objectStates;
    std::map<Ogre::MovableObject*, std::string> builtMaterials;
};
