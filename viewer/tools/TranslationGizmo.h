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

// Three arrows along +X, +Y and +Z on "My_TranslationGizmo", shown with the translate
// tool; never picked (shown, its handles carry query flags 16, which no pick asks for).
// Handles, ownership and visibility as for Gizmo.
class TranslationGizmo : public StlReader<TranslationGizmo> {
public:
    explicit TranslationGizmo(OgreViewer* viewer);
    ~TranslationGizmo();
    TranslationGizmo(const TranslationGizmo&) = delete;
    TranslationGizmo& operator=(const TranslationGizmo&) = delete;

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
    void reset();

    Ogre::SceneNode* gizmoNode = nullptr;
    std::map<Ogre::Entity*, uint32_t> entityStates;
    std::map<Ogre::Entity*, std::string> entityMaterials;
    std::map<Ogre::SceneNode*, Ogre::ManualObject*> builtNormals;
    bool visible = false;
    OgreViewer* viewer = nullptr;  // the owner
    ProjectMeshList meshList;
    std::vector<Ogre::ManualObject*> handleObjects;
    std::vector<Ogre::Entity*> handleEntities;
    std::vector<Ogre::SceneNode*> buildNodes;
    std::map<Ogre::ManualObject*, uint32_t> objectStates;
    std::map<Ogre::MovableObject*, std::string> builtMaterials;
};
