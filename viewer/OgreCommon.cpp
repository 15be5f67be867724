#include "viewer/OgreCommon.h"

#include <stdexcept>

#include <Ogre.h>

OgreCommon::OgreCommon()
{
    mSceneScale = 10.0;
    // The log manager is a process singleton: a second one throws. A set-up built again
    // (after the last view closed, or by another main window) keeps the first one.
    if (Ogre::LogManager::getSingletonPtr() == nullptr) {
        Ogre::LogManager* logManager = new Ogre::LogManager();
        logManager->createLog("OgreLog.log", true, false, false);
    }
    mRoot = new Ogre::Root("plugins.cfg", "ogre.cfg", "Ogre.log");
}

OgreCommon::~OgreCommon() = default;

void OgreCommon::setupResources()
{
    Ogre::ConfigFile config;
    config.load("resources.cfg", "\t:=", true);
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    const Ogre::ConfigFile::SettingsBySection_& sections = config.getSettingsBySection();
    for (const auto& section : sections) {
        for (const auto& setting : section.second)
            groups.addResourceLocation(setting.second, setting.first, section.first, false, true);
    }
}

void OgreCommon::selectRenderSystem()
{
    Ogre::RenderSystem* chosen = nullptr;
    for (Ogre::RenderSystem* system : mRoot->getAvailableRenderers()) {
        if (system->getName() == "OpenGL Rendering Subsystem") {
            chosen = system;
            break;
        }
    }
    if (chosen == nullptr)
        throw std::runtime_error(
            "We were unable to find the OpenGL renderer in ogre's list, cannot continue");
    mRenderSystem = chosen;
    mRoot->setRenderSystem(chosen);
    mRenderWindow = mRoot->initialise(false, "OGRE Render Window", "");

    // OpenGL's first context belongs to the first render window, and OGRE cannot destroy
    // that window while others live. A hidden window made here holds it, so any view can
    // close first; it goes with the root.
    Ogre::NameValuePairList params;
    params["hidden"] = "true";
    mContextWindow = mRoot->createRenderWindow("QUINTREL3D_ContextWindow", 1, 1, false, &params);
    mContextWindow->setAutoUpdated(false);
}
