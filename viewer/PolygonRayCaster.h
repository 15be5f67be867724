#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <OgreQuaternion.h>
#include <OgreRay.h>
#include <OgreVector.h>

namespace Ogre {
class ManualObject;
class MovableObject;
class RaySceneQuery;
class SceneManager;
class SceneNode;
}  // namespace Ogre

using PickTriangle = std::array<Ogre::Vector3, 3>;

// The triangles picked on one scene object and the manual object that shows them. The
// triangles are kept in scene coordinates as picked.
class PickDisplay {
public:
    // Creates the display object `name` in `sceneManager`, attached under `parent`.
    void createObject(Ogre::SceneManager* sceneManager, const std::string& name, Ogre::SceneNode* parent,
                      const std::string& material = "BaseWhiteNoLighting");
    // Adds a triangle and redraws; a triangle without vertices is refused with a log line.
    void appendToShow(const std::vector<Ogre::Vector3>& triangle, const Ogre::Vector3& position,
                      const Ogre::Quaternion& orientation, const Ogre::Vector3& scale);
    // Removes every stored triangle with these three vertices; true when one went.
    bool removeTriangle(const PickTriangle& triangle);
    void redraw(const Ogre::Vector3& position, const Ogre::Quaternion& orientation, const Ogre::Vector3& scale);

    std::vector<PickTriangle> triangles;
    Ogre::ManualObject* object = nullptr;  // the scene's
    std::string material = "BaseWhiteNoLighting";
};

// Casts rays against the triangles of the manual objects that a ray scene query reports,
// and keeps one PickDisplay per scene object.
class PolygonRayCaster {
public:
    PolygonRayCaster() = default;
    ~PolygonRayCaster();
    PolygonRayCaster(const PolygonRayCaster&) = delete;
    PolygonRayCaster& operator=(const PolygonRayCaster&) = delete;

    // The query whose ray and mask the caller has set; its results are the candidates.
    void setQuery(Ogre::RaySceneQuery* query) { this->query = query; }
    // The nearest triangle of a "ManualObject" candidate hit by `ray`: hit point, its three
    // vertices in scene coordinates (mesh order) and the object. False without a hit.
    bool raycast(const Ogre::Ray& ray, Ogre::Vector3& hit, std::vector<Ogre::Vector3>& triangle,
                 Ogre::MovableObject*& object);
    // The display of `object`, made empty when it has none.
    PickDisplay* getDisplay(Ogre::MovableObject* object);
    // A new display object name: prefix, running number, suffix.
    std::string nextDisplayName();
    // Removes the triangle from every display.
    void removeTriangle(const std::vector<Ogre::Vector3>& triangle);
    void updateDisplays(const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                        const Ogre::Vector3& scale);
    // Drops the display of `object` and takes its display object out of the scene; called
    // before `object` is destroyed.
    void forgetObject(Ogre::MovableObject* object);

    uint32_t displayCounter = 0;
    std::string namePrefix = "_PolygonRayCaster_";
    std::string nameSuffix = "_";
    Ogre::RaySceneQuery* query = nullptr;  // borrowed
    std::map<Ogre::MovableObject*, PickDisplay*> displays;  // owned
};
