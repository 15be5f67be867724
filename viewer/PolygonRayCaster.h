#pragma once

#include <cstdint>
#include <map>
#include <memory>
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

// One picked vertex: its number in the record's `vertices` and the ordinal of its triangle
// in the record's `indexes` (index position / 3), which is the face number of a scene mesh.
struct IndexPair {
    uint32_t vertex = 0;
    uint32_t triangle = 0;
};

// What the caster knows of one scene object: a copy of its indexed triangles (local
// space, read once), the triangles picked on it, and the manual object that shows them.
class PickDisplay {
public:
    PickDisplay() = default;
    ~PickDisplay() = default;  // the display object belongs to the scene manager
    PickDisplay(const PickDisplay&) = delete;
    PickDisplay& operator=(const PickDisplay&) = delete;

    // Copies the positions and indexes of the indexed triangle-list sections of `manual`
    // (whole buffers, read-only locks); other sections take no place in the numbering.
    void readBuffers(Ogre::ManualObject* manual);
    // Enables drawing; with a scene manager makes the display object `name`, attached to
    // `node` when one is given.
    void createDisplay(const std::string& name, Ogre::SceneManager* sceneManager, Ogre::SceneNode* node);
    // Draws the triangles of `pairs` as a new section of the display.
    void appendToShow(const std::vector<IndexPair>& pairs, const Ogre::Vector3& position,
                      const Ogre::Quaternion& orientation, const Ogre::Vector3& scale);
    // Replaces the display's sections by one with every pick.
    void redraw(const Ogre::Vector3& position, const Ogre::Quaternion& orientation, const Ogre::Vector3& scale);
    // Empties every pick whose vertices equal, in order, one triangle of `pairs`.
    void removeTriangles(const std::vector<IndexPair>& pairs);
    // Drops the picks; the buffer copy and the display stay.
    void clear() { pickedIndexes.clear(); }

    Ogre::MovableObject* object = nullptr;  // the scene's
    std::vector<Ogre::Vector3> vertices;
    std::vector<uint32_t> indexes;
    std::vector<std::vector<IndexPair>> pickedIndexes;  // oldest first, three pairs each
    bool enabled = false;
    Ogre::ManualObject* display = nullptr;  // the scene manager's

private:
    void drawSection(const std::vector<const std::vector<IndexPair>*>& picks, const Ogre::Vector3& position,
                     const Ogre::Quaternion& orientation, const Ogre::Vector3& scale);
};

// Finds the front-facing triangle under a ray among the manual objects a ray scene query
// reports, and keeps one PickDisplay record per object it examined. A record must be
// released (`releaseDisplay`) before its object is destroyed: records are keyed by the
// object's address.
class PolygonRayCaster {
public:
    PolygonRayCaster() = default;
    ~PolygonRayCaster() = default;
    PolygonRayCaster(const PolygonRayCaster&) = delete;
    PolygonRayCaster& operator=(const PolygonRayCaster&) = delete;

    // The query whose mask the caller has set, sorting by distance, without a limit.
    void setQuery(Ogre::RaySceneQuery* query) { this->query = query; }
    // The nearest front-facing triangle hit by `ray`: the hit point, its world corners,
    // its three pairs and its object; the pairs also become a new pick of that object's
    // record. The outputs are written only when the result is true.
    bool cast(const Ogre::Ray& ray, Ogre::Vector3& hit, std::vector<Ogre::Vector3>& triangle,
              std::vector<IndexPair>& pairs, Ogre::MovableObject*& object);
    // The record of `object`, or none (an empty entry is left for an unknown object).
    PickDisplay* getDisplay(Ogre::MovableObject* object);
    // Frees the record of `object` and destroys its display object.
    void releaseDisplay(Ogre::MovableObject* object);
    // namePrefix + "_" + nameInfix + the next number.
    std::string nextDisplayName();
    void removePicked(Ogre::MovableObject* object, const std::vector<IndexPair>& pairs);
    // Redraws every record with the current transform of its object's node.
    void redrawAll();

    uint32_t displayCounter = 0;
    std::string namePrefix;
    std::string nameInfix;
    Ogre::RaySceneQuery* query = nullptr;  // borrowed
    std::map<Ogre::MovableObject*, std::unique_ptr<PickDisplay>> displays;
};
