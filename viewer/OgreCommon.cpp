#include "viewer/OgreCommon.h"

#include <cmath>
#include <iostream>
#include <stdexcept>

#include <Ogre.h>
#include <OgreFontManager.h>
#include <OgreOverlaySystem.h>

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
    // No background workers: nothing here queues background work, and the queue's shutdown
    // can miss the wake-up of a worker that is about to wait, which then blocks the root's
    // destruction for ever.
    if (auto* queue = dynamic_cast<Ogre::DefaultWorkQueueBase*>(mRoot->getWorkQueue()))
        queue->setWorkerThreadCount(0);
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

void OgreCommon::createOverlaySystem()
{
    if (mOverlaySystem != nullptr)
        return;
    mOverlaySystem = new Ogre::OverlaySystem();
    // OGRE's font loader leaks its FreeType library when the file is missing: look first.
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    if (!groups.resourceGroupExists("Popular") || !groups.resourceExists("Popular", "bluehigh.ttf")) {
        std::cout << "OgreCommon::createOverlaySystem font BlueHighway not loaded: no bluehigh.ttf in the resource "
                     "group Popular. Ignored."
                  << std::endl;
        return;
    }
    try {
        Ogre::FontPtr font = Ogre::FontManager::getSingleton().create("BlueHighway", "Popular");
        font->setType(Ogre::FT_TRUETYPE);
        font->setSource("bluehigh.ttf");
        font->setTrueTypeSize(32);
        font->load();
    } catch (const Ogre::Exception& e) {
        Ogre::FontManager::getSingleton().remove("BlueHighway", "Popular");
        std::cout << "OgreCommon::createOverlaySystem font BlueHighway not loaded: " << e.getDescription()
                  << " Ignored." << std::endl;
    }
}

void OgreCommon::destroyOverlaySystem()
{
    delete mOverlaySystem;
    mOverlaySystem = nullptr;
}

void OgreCommon::createAxes(Ogre::SceneManager* sceneManager, Ogre::ManualObject*& object,
                            Ogre::SceneNode*& node)
{
    object = sceneManager->createManualObject("XYZ");
    object->begin("BaseWhiteNoLighting", Ogre::RenderOperation::OT_LINE_LIST);
    const float length = float(100.0 * mSceneScale);
    const Ogre::ColourValue colours[3] = {Ogre::ColourValue(1, 0, 0, 1), Ogre::ColourValue(0, 1, 0, 1),
                                          Ogre::ColourValue(0, 0, 1, 1)};
    const Ogre::Vector3 ends[3] = {Ogre::Vector3(length, 0, 0), Ogre::Vector3(0, length, 0),
                                   Ogre::Vector3(0, 0, length)};
    for (int i = 0; i < 3; ++i) {
        object->position(0, 0, 0);
        object->colour(colours[i]);
        object->position(ends[i]);
        object->colour(colours[i]);
    }
    object->end();
    node = sceneManager->getRootSceneNode()->createChildSceneNode("xyz_");
    node->translate(-1000, -1000, -100, Ogre::Node::TS_PARENT);
    node->attachObject(object);
    object->setQueryFlags(16);
}

void OgreCommon::createFloorPlane(Ogre::SceneManager* sceneManager, const std::string& name,
                                  const std::string& material, Ogre::Plane*& plane,
                                  Ogre::Entity*& entity, int width, int depth)
{
    plane = new Ogre::Plane(Ogre::Vector3::UNIT_Z, 0);
    const std::string meshName = name + "_" + sceneManager->getName();
    Ogre::MeshManager::getSingleton().createPlane(
        meshName, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, *plane,
        float(width * mSceneScale), float(depth * mSceneScale), 10, 10, true, 1, 50, 50,
        Ogre::Vector3::UNIT_Y, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY,
        Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true, true);
    entity = sceneManager->createEntity(name, meshName);
    entity->setMaterialName(material, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    entity->setCastShadows(false);
    entity->setQueryFlags(16);
    sceneManager->getRootSceneNode()->createChildSceneNode()->attachObject(entity);
}

void OgreCommon::createGrid(Ogre::SceneManager* sceneManager, const std::string& name,
                            const std::string& material, double sizeX, double sizeY, double z,
                            double stepX, double stepY, Ogre::SceneNode*& node,
                            Ogre::ManualObject*& object)
{
    object = sceneManager->createManualObject(name);
    object->setQueryFlags(16);
    object->begin(material, Ogre::RenderOperation::OT_LINE_LIST);
    const float scale = float(mSceneScale);
    const double hx = sizeX / 2.0;
    const double hy = sizeY / 2.0;
    if (stepX > 0.0 && hx >= -hx) {
        for (double x = -hx; x <= hx; x += stepX) {
            object->position(float(x) * scale, float(-hy) * scale, float(z) * scale);
            object->position(float(x) * scale, float(hy) * scale, float(z) * scale);
        }
    }
    if (stepY > 0.0 && hy >= -hy) {
        for (double y = -hy; y <= hy; y += stepY) {
            object->position(float(-hx) * scale, float(y) * scale, float(z) * scale);
            object->position(float(hx) * scale, float(y) * scale, float(z) * scale);
        }
    }
    object->end();
    node = sceneManager->getRootSceneNode()->createChildSceneNode(name);
    node->attachObject(object);
}

Ogre::ManualObject* OgreCommon::createRegularPolygon(Ogre::SceneManager* sceneManager,
                                                     const std::string& material,
                                                     const std::string& name, double radius,
                                                     int sides, double z)
{
    const double step = double(float(2.0f * Ogre::Math::PI / float(sides)));
    Ogre::ManualObject* object = sceneManager->createManualObject(name);
    object->begin(material, Ogre::RenderOperation::OT_TRIANGLE_FAN);
    object->position(0, 0, float(z));
    object->normal(0, 0, 1);
    for (int i = 0; i <= sides; ++i) {
        object->position(float(radius * std::cos(i * step)), float(radius * std::sin(i * step)), float(z));
        object->normal(0, 0, 1);
    }
    object->end();
    object->setQueryFlags(16);
    return object;
}

void OgreCommon::createBox(Ogre::ManualObject* target, int width, int depth, int height, double x,
                           double y, double z)
{
    const double s = mSceneScale;
    const float x0 = float(x * s), x1 = float((x + width) * s);
    const float y0 = float(y * s), y1 = float((y + depth) * s);
    const float zb = float(z * s), zt = float((z + height) * s);
    const Ogre::ColourValue green(0, 1, 0, 1);
    const Ogre::Vector3 corners[8] = {{x0, y0, zb}, {x1, y0, zb}, {x1, y1, zb}, {x0, y1, zb},
                                      {x0, y0, zt}, {x1, y0, zt}, {x1, y1, zt}, {x0, y1, zt}};
    const Ogre::uint32 base = Ogre::uint32(target->getCurrentVertexCount());
    for (const Ogre::Vector3& corner : corners) {
        target->position(corner);
        target->colour(green);
    }
    // Outward faces: bottom, top, then the four sides.
    const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                              {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    for (const auto& f : faces)
        target->triangle(base + f[0], base + f[1], base + f[2]);
}
