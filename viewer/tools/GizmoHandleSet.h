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

// What the rotation and the scaling gizmo share: the handle records, the facet callback of
// their STL reader, visibility and picking, placement of their node and highlighting. `G`
// is the gizmo, which names its pick flags `shownFlags` (its handles' query flags while
// shown). Instantiated for both in the .cpp file.
template <class G>
class GizmoHandleSet : public StlReader<G> {
public:
    void addStlFacet(double x1, double x2, double x3, double y1, double y2, double y3, double z1,
                     double z2, double z3);
    void show();
    void hide();
    bool isVisible() const { return visible; }
    void setPosition(const Ogre::Vector3& position);
    void setScale(const Ogre::Vector3& scale);
    void setSelectedEntity(Ogre::Entity* entity, const std::string& material);
    Ogre::Entity* getSelectedEntity() const { return selectedEntity; }
    void restoreSelectedEntityMaterial();

    uint32_t state = 0;  // the handle picked last, 0: none
    Ogre::SceneNode* gizmoNode = nullptr;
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
