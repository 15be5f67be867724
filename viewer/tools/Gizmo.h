#pragma once

#include <map>
#include <string>
#include <vector>

#include <OgreQuaternion.h>
#include <OgreVector.h>

class OgreViewer;

namespace Ogre {
class Entity;
class SceneNode;
}  // namespace Ogre

// A manipulator in the plate scene: a node holding handle entities, each mapped to the
// selection state it stands for. Hidden when made. The handle meshes, entities and nodes
// belong to the gizmo and go with it while the viewer's scene lives.
// The combined gizmo holds arrows, rings and scaling handles; the rings hang on
// `rotatingNode`, which takes the orientation of the selection.
class Gizmo {
public:
    enum State {
        NONE = 0,
        TRANSLATE_X, TRANSLATE_Y, TRANSLATE_Z,
        ROTATE_X, ROTATE_Y, ROTATE_Z,
        SCALE_X, SCALE_Y, SCALE_Z, SCALE_XYZ
    };

    explicit Gizmo(OgreViewer* viewer);
    virtual ~Gizmo();
    Gizmo(const Gizmo&) = delete;
    Gizmo& operator=(const Gizmo&) = delete;

    // Builds the node and the handles of this set; `name` prefixes every scene name.
    virtual void createHandles(const std::string& name);
    void setScale(const Ogre::Vector3& scale);
    void setPosition(const Ogre::Vector3& position);
    void show();
    void hide();
    bool isVisible() const { return visible; }
    // Remembers `entity` as the picked handle and gives it `material`; null only forgets.
    void setSelectedEntity(Ogre::Entity* entity, const std::string& material);
    // Gives the picked handle its own material back.
    void restoreSelectedEntityMaterial();
    // The state of a handle entity, NONE for any other.
    int stateOf(Ogre::Entity* entity) const;
    static const char* stateName(int state);
    // Prints the current state's name.
    void DescribeState() const;

    Ogre::SceneNode* node = nullptr;          // the gizmo; its world box gives its size
    Ogre::SceneNode* rotatingNode = nullptr;  // rings of the combined gizmo
    std::map<Ogre::Entity*, int> handleStates;
    std::map<Ogre::Entity*, std::string> handleMaterials;  // each handle's own material
    int selectionState = NONE;
    Ogre::Entity* selectedEntity = nullptr;
    unsigned int queryFlags = 64;  // while shown

protected:
    enum class Shape { Arrow, Ring, Stick, Cube };
    Ogre::Entity* addHandle(Ogre::SceneNode* parent, const std::string& name, Shape shape, int axis,
                            const std::string& material, int state);
    void addArrows(const std::string& name);
    void addRings(Ogre::SceneNode* parent, const std::string& name);
    void addScaleHandles(const std::string& name);

    OgreViewer* viewer = nullptr;  // borrowed
    std::vector<std::string> meshNames;
    std::vector<Ogre::Entity*> entities;
    std::vector<Ogre::SceneNode*> nodes;
    bool visible = false;
};

// Arrows along X, Y and Z (query flags 2).
class TranslationGizmo : public Gizmo {
public:
    explicit TranslationGizmo(OgreViewer* viewer);
    void createHandles(const std::string& name) override;
};

// Three rings about X, Y and Z (query flags 4); turns with the selection.
class RotationGizmo : public Gizmo {
public:
    explicit RotationGizmo(OgreViewer* viewer);
    void createHandles(const std::string& name) override;
    void setOrientation(const Ogre::Quaternion& orientation);
    Ogre::Entity* ringX = nullptr;
    Ogre::Entity* ringY = nullptr;
    Ogre::Entity* ringZ = nullptr;
};

// Sticks with cubes along X, Y, Z and a uniform cube in the middle (query flags 8).
class ScalingGizmo : public Gizmo {
public:
    explicit ScalingGizmo(OgreViewer* viewer);
    void createHandles(const std::string& name) override;
    Ogre::Entity* handleX = nullptr;
    Ogre::Entity* handleY = nullptr;
    Ogre::Entity* handleZ = nullptr;
    Ogre::Entity* handleXYZ = nullptr;
};
