#include "viewer/OgreCommon.h"

#include <cmath>
#include <stdexcept>

#include <dlfcn.h>

#include <QDir>
#include <QFileInfo>

#include <Ogre.h>
#include <OgreFontManager.h>
#include <OgreOverlaySystem.h>

#include "app/ResourcePaths.h"
#include "geometry/Log.h"
#include "store/DebugLog.h"

namespace {

// The angle between the rim points of a circle of `parts` parts, computed in single
// precision.
double circleStep(int parts) { return double(float(2.0f * Ogre::Math::PI / float(parts))); }

// The shared shape of the solid builders: the quad q[0..3] at the heights zb and zt as 12
// triangles, each vertex with its triangle's normal and the colour. A quad counter-clockwise
// seen from +Z with zt above zb faces outward everywhere.
void emitBoxTemplate(Ogre::ManualObject* target, const Ogre::Vector2 (&q)[4], float zb, float zt,
                     const Ogre::ColourValue& colour)
{
    enum Corner { Q0b, Q1b, Q2b, Q3b, Q0t, Q1t, Q2t, Q3t };
    const Ogre::Vector3 corners[8] = {{q[0].x, q[0].y, zb}, {q[1].x, q[1].y, zb}, {q[2].x, q[2].y, zb},
                                      {q[3].x, q[3].y, zb}, {q[0].x, q[0].y, zt}, {q[1].x, q[1].y, zt},
                                      {q[2].x, q[2].y, zt}, {q[3].x, q[3].y, zt}};
    static const Corner triangles[12][3] = {
        {Q2b, Q1b, Q0b}, {Q2b, Q0b, Q3b},  // bottom
        {Q0b, Q1b, Q0t}, {Q1b, Q1t, Q0t},  // side Q0-Q1
        {Q0t, Q1t, Q2t}, {Q2t, Q3t, Q0t},  // top
        {Q2b, Q3t, Q2t}, {Q3b, Q3t, Q2b},  // side Q2-Q3
        {Q2t, Q1t, Q2b}, {Q1t, Q1b, Q2b},  // side Q1-Q2
        {Q0b, Q0t, Q3b}, {Q0t, Q3t, Q3b},  // side Q3-Q0
    };
    for (const auto& t : triangles) {
        const Ogre::Vector3& a = corners[t[0]];
        const Ogre::Vector3& b = corners[t[1]];
        const Ogre::Vector3& c = corners[t[2]];
        Ogre::Vector3 normal = (b - a).crossProduct(c - a);
        const float length = normal.length();
        if (length > 0.0f)
            normal /= length;
        for (const Ogre::Vector3* p : {&a, &b, &c}) {
            target->position(*p);
            target->normal(normal);
            target->colour(colour);
        }
    }
}

const Ogre::ColourValue kBoxGreen(0, 1, 0, 1);

// Keeps every plug-in that `cfgFile` names loaded until the process ends. The root unloads
// its plug-ins when it goes, and what a plug-in's code allocated and never freed (a start
// that fails early leaves some) would then belong to no library: the leak checker could
// neither name nor suppress it. A library opened once with RTLD_NODELETE stays mapped through
// the root's dlclose, and the root's own load finds the same library.
void keepPluginsLoaded(const std::string& cfgFile)
{
    Ogre::ConfigFile config;
    try {
        config.load(cfgFile);
    } catch (const Ogre::Exception&) {
        return;  // the root reports a missing file itself
    }
    std::string folder = config.getSetting("PluginFolder");
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    // the name the root opens: without ".so" it adds the full version, as the runtime
    // package ships the plug-ins (the bare ".so" links come with the development package)
    const std::string version = "." + std::to_string(OGRE_VERSION_MAJOR) + "." + std::to_string(OGRE_VERSION_MINOR) +
                                "." + std::to_string(OGRE_VERSION_PATCH);
    for (const std::string& plugin : config.getMultiSetting("Plugin")) {
        std::string path = folder + plugin;
        if (path.find(".so") == std::string::npos)
            path += ".so" + version;
        dlopen(path.c_str(), RTLD_LAZY | RTLD_NODELETE);  // a missing one fails in the root
    }
}

}  // namespace

OgreCommon::OgreCommon()
{
    mSceneScale = 10.0;
    // OGRE's logs and settings go to the per-user folder, not into the folder the program
    // was started from; the plug-in list is a resource file.
    const std::string userFolder = DebugLog::getUserFolder();
    // The log manager is a process singleton: a second one throws. A set-up built again
    // (after the last view closed, or by another main window) keeps the first one.
    if (Ogre::LogManager::getSingletonPtr() == nullptr) {
        Ogre::LogManager* logManager = new Ogre::LogManager();
        logManager->createLog(userFolder + "OgreLog.log", true, false, false);
    }
    const std::string plugins = ResourcePaths::file(std::string("plugins.cfg"));
    keepPluginsLoaded(plugins);
    mRoot = new Ogre::Root(plugins, userFolder + "ogre.cfg", userFolder + "Ogre.log");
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
    const QString file = ResourcePaths::file(QStringLiteral("resources.cfg"));
    config.load(file.toStdString(), "\t:=", true);
    // a relative location is relative to the file's own folder
    const QDir folder = QFileInfo(file).absoluteDir();
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    const Ogre::ConfigFile::SettingsBySection_& sections = config.getSettingsBySection();
    for (const auto& section : sections) {
        for (const auto& setting : section.second) {
            const std::string location =
                QDir::cleanPath(folder.absoluteFilePath(QString::fromStdString(setting.second))).toStdString();
            groups.addResourceLocation(location, setting.first, section.first, false, true);
        }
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
        SLOG_WARNING(View) << "OgreCommon::createOverlaySystem font BlueHighway not loaded: no bluehigh.ttf in the "
                              "resource group Popular. Ignored.";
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
        SLOG_WARNING(View) << "OgreCommon::createOverlaySystem font BlueHighway not loaded: " << e.getDescription()
                           << " Ignored.";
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
    const double step = circleStep(sides);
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

void OgreCommon::createCylinder(Ogre::SceneManager* sceneManager, const std::string& material,
                                const std::string& baseName, double radius, int segments,
                                double height, Ogre::ManualObject*& bottom,
                                Ogre::ManualObject*& top, Ogre::ManualObject*& side)
{
    bottom = nullptr;
    top = nullptr;
    side = nullptr;
    top = createRegularPolygon(sceneManager, material, baseName + "_top", radius, segments, height);
    bottom = createRegularPolygon(sceneManager, material, baseName + "_bottom", radius, segments, 0.0);
    side = createCylinderSide(sceneManager, material, baseName + "_side", radius, height, segments);
}

Ogre::ManualObject* OgreCommon::createCylinderSide(Ogre::SceneManager* sceneManager,
                                                   const std::string& material,
                                                   const std::string& name, double radius,
                                                   double height, int segments)
{
    const double step = circleStep(segments);
    Ogre::ManualObject* object = sceneManager->createManualObject(name);
    object->begin(material, Ogre::RenderOperation::OT_TRIANGLE_STRIP);
    // Clockwise seen from +Z, bottom before top: every strip triangle faces outward. Each
    // vertex takes the radial normal; the strip triangles' own normals alternate in and out.
    for (int i = segments; i >= 0; --i) {
        const double c = std::cos(i * step);
        const double s = std::sin(i * step);
        const float x = float(radius * c);
        const float y = float(radius * s);
        object->position(x, y, 0.0f);
        object->normal(float(c), float(s), 0.0f);
        object->position(x, y, float(height));
        object->normal(float(c), float(s), 0.0f);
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
    const Ogre::Vector2 quad[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    emitBoxTemplate(target, quad, float(z * s), float((z + height) * s), kBoxGreen);
}

Ogre::ManualObject* OgreCommon::createPillar(Ogre::SceneManager* sceneManager, const std::string& name,
                                             double sizeX, double sizeY, double height)
{
    const float sx = float(sizeX * mSceneScale);
    const float sy = float(sizeY * mSceneScale);
    Ogre::ManualObject* object = sceneManager->createManualObject(name);
    object->begin("BaseWhiteNoLighting", Ogre::RenderOperation::OT_TRIANGLE_LIST);
    const Ogre::Vector2 quad[4] = {{0, 0}, {sx, 0}, {sx, sy}, {0, sy}};
    emitBoxTemplate(object, quad, 0.0f, float(height * mSceneScale), kBoxGreen);
    object->end();
    return object;
}

void OgreCommon::createPathSegment(Ogre::ManualObject* target, double x0, double y0, double x1,
                                   double y1, double zBottom, double zTop, double width,
                                   const Ogre::ColourValue* colour)
{
    if (target == nullptr)
        return;
    const double half = width / 2.0;
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double length = std::hypot(dx, dy);
    // Square to the segment, on its right looking from the start to the end, so the quad
    // below runs counter-clockwise and every face looks outward whatever the direction.
    double ox = half;
    double oy = half;
    if (length > 0.0) {
        ox = half * dy / length;
        oy = -half * dx / length;
    }
    const Ogre::Vector2 quad[4] = {{float(x0 + ox), float(y0 + oy)},
                                   {float(x1 + ox), float(y1 + oy)},
                                   {float(x1 - ox), float(y1 - oy)},
                                   {float(x0 - ox), float(y0 - oy)}};
    emitBoxTemplate(target, quad, float(zBottom), float(zTop), colour != nullptr ? *colour : kBoxGreen);
}
