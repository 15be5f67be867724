#pragma once

#include <string>

namespace Ogre {
class Entity;
class ManualObject;
class OverlaySystem;
class Plane;
class Root;
class RenderWindow;
class RenderSystem;
class SceneManager;
class SceneNode;
}  // namespace Ogre

// The process's OGRE set-up: log manager, root, resource locations and the OpenGL render
// system. The owner calls, in this order and nothing in between, the constructor,
// setupResources and selectRenderSystem; only then may a view be created. The owner
// deletes mRoot before deleting this object (the destructor does not), while the
// QApplication still lives.
class OgreCommon {
public:
    // Creates OGRE's log manager ("OgreLog.log") when the process has none yet, then the
    // root with "plugins.cfg", "ogre.cfg" and "Ogre.log". Throws OGRE's exceptions.
    OgreCommon();
    ~OgreCommon();
    OgreCommon(const OgreCommon&) = delete;
    OgreCommon& operator=(const OgreCommon&) = delete;

    // Registers every location of "resources.cfg" (section = group, key = archive type).
    // A missing file throws OGRE's file-not-found exception.
    void setupResources();

    // Chooses "OpenGL Rendering Subsystem" and initialises the root without a window.
    // Throws std::runtime_error when that render system was not loaded.
    void selectRenderSystem();

    // The process's one overlay system and the overlay font "BlueHighway" ("bluehigh.ttf"
    // of the resource group "Popular", TrueType size 32), made after selectRenderSystem;
    // views register the overlay system with their scenes. A font that cannot be loaded is
    // logged and left out. Once per set-up: OGRE allows one overlay system per process.
    void createOverlaySystem();
    // Deletes the overlay system (and with it the font); must run before mRoot is deleted.
    void destroyOverlaySystem();

    // Display primitives. Sizes in millimetres are multiplied by mSceneScale; objects
    // belong to the caller. Decoration objects get query flags 16, so no pick hits them.

    // The axes "XYZ" (100 mm each, red X, green Y, blue Z) on the node "xyz_" at
    // (-1000, -1000, -100) scene units.
    void createAxes(Ogre::SceneManager* sceneManager, Ogre::ManualObject*& object,
                    Ogre::SceneNode*& node);
    // The plate entity `name`: the plane z = 0 of width x depth whole millimetres centred on
    // the origin, on a new child of the root. `plane` is new and owned by the caller. Its
    // mesh is named after the entity and the scene manager, so every scene has its own.
    void createFloorPlane(Ogre::SceneManager* sceneManager, const std::string& name,
                          const std::string& material, Ogre::Plane*& plane, Ogre::Entity*& entity,
                          int width, int depth);
    // Lines every stepX / stepY millimetres over sizeX x sizeY centred on the origin, at
    // height z (mm), on the root child `name`. Steps that are not positive draw no line
    // in their direction.
    void createGrid(Ogre::SceneManager* sceneManager, const std::string& name,
                    const std::string& material, double sizeX, double sizeY, double z, double stepX,
                    double stepY, Ogre::SceneNode*& node, Ogre::ManualObject*& object);
    // A filled regular polygon (triangle fan facing +Z), radius and z in scene units; not
    // attached.
    Ogre::ManualObject* createRegularPolygon(Ogre::SceneManager* sceneManager,
                                             const std::string& material, const std::string& name,
                                             double radius, int sides, double z);
    // Appends an axis-aligned box (8 vertices, 12 triangles) to the open section of
    // `target`: corner (x, y), base z, sizes in whole millimetres.
    void createBox(Ogre::ManualObject* target, int width, int depth, int height, double x,
                   double y, double z);

    Ogre::Root* mRoot = nullptr;                  // owned by whoever owns this object
    Ogre::RenderWindow* mRenderWindow = nullptr;  // always null: views make their own
    Ogre::RenderSystem* mRenderSystem = nullptr;
    double mSceneScale = 10.0;                    // scene units per millimetre
    Ogre::RenderWindow* mContextWindow = nullptr; // hidden holder of the GL context
    Ogre::OverlaySystem* mOverlaySystem = nullptr; // owned; null until createOverlaySystem
};
