#pragma once

#include <string>

namespace Ogre {
class ColourValue;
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
    // root with "plugins.cfg" of the resource folder (ResourcePaths), "ogre.cfg" and
    // "Ogre.log" (these two and the log manager's file in the per-user folder). Throws
    // OGRE's exceptions.
    OgreCommon();
    ~OgreCommon();
    OgreCommon(const OgreCommon&) = delete;
    OgreCommon& operator=(const OgreCommon&) = delete;

    // Registers every location of "resources.cfg" of the resource folder (section = group,
    // key = archive type); a relative location is taken from the file's folder. A missing
    // file throws OGRE's file-not-found exception.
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
    // A filled regular polygon (triangle fan facing +Z: the centre, then sides + 1 rim
    // vertices from +X round to +X), radius and z in scene units; not attached.
    Ogre::ManualObject* createRegularPolygon(Ogre::SceneManager* sceneManager,
                                             const std::string& material, const std::string& name,
                                             double radius, int sides, double z);
    // A closed cylinder standing on z = 0, radius and height in scene units: the discs
    // `baseName`_top (at the height) and _bottom (at 0), both facing +Z, and the band _side.
    // None is attached.
    void createCylinder(Ogre::SceneManager* sceneManager, const std::string& material,
                        const std::string& baseName, double radius, int segments, double height,
                        Ogre::ManualObject*& bottom, Ogre::ManualObject*& top,
                        Ogre::ManualObject*& side);
    // The band of a cylinder (triangle strip from the angle 2 pi down to 0, a bottom vertex
    // then a top one, faces and normals outward), scene units; not attached.
    Ogre::ManualObject* createCylinderSide(Ogre::SceneManager* sceneManager,
                                           const std::string& material, const std::string& name,
                                           double radius, double height, int segments);

    // Closed boxes of 12 triangles (36 vertices, no indices), each vertex with its
    // triangle's flat outward normal and a colour, for triangle-list sections.

    // Appends an axis-aligned green box to the open section of `target`: corner (x, y),
    // base z (mm), sizes in whole millimetres. Begins and ends nothing.
    void createBox(Ogre::ManualObject* target, int width, int depth, int height, double x,
                   double y, double z);
    // A green box from the origin to (sizeX, sizeY, height) millimetres, material
    // "BaseWhiteNoLighting"; not attached. Fractions of a millimetre are kept (support
    // grids have cells of 0.5 mm and pillars end at any height).
    Ogre::ManualObject* createPillar(Ogre::SceneManager* sceneManager, const std::string& name,
                                     double sizeX, double sizeY, double height);
    // Appends a bar from (x0, y0) to (x1, y1) to the open section of `target`, floor at
    // zBottom, roof at zTop, `width` across the segment; everything in scene units (no
    // scene scale). A zero-length bar lies along the diagonal (+w/2, +w/2) of its point.
    // A null target appends nothing; a null colour gives opaque green.
    void createPathSegment(Ogre::ManualObject* target, double x0, double y0, double x1, double y1,
                           double zBottom, double zTop, double width,
                           const Ogre::ColourValue* colour);

    Ogre::Root* mRoot = nullptr;                  // owned by whoever owns this object
    Ogre::RenderWindow* mRenderWindow = nullptr;  // always null: views make their own
    Ogre::RenderSystem* mRenderSystem = nullptr;
    double mSceneScale = 10.0;                    // scene units per millimetre
    Ogre::RenderWindow* mContextWindow = nullptr; // hidden holder of the GL context
    Ogre::OverlaySystem* mOverlaySystem = nullptr; // owned; null until createOverlaySystem
};
