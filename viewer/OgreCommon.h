#pragma once

namespace Ogre {
class Root;
class RenderWindow;
class RenderSystem;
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

    Ogre::Root* mRoot = nullptr;                  // owned by whoever owns this object
    Ogre::RenderWindow* mRenderWindow = nullptr;  // always null: views make their own
    Ogre::RenderSystem* mRenderSystem = nullptr;
    double mSceneScale = 10.0;                    // scene units per millimetre
    Ogre::RenderWindow* mContextWindow = nullptr; // hidden holder of the GL context
};
