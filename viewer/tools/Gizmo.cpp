#include "viewer/tools/Gizmo.h"

#include <cmath>
#include <iostream>

#include <Ogre.h>

#include "viewer/OgreCommon.h"
#include "viewer/OgreViewer.h"

namespace {
// Handle sizes, scene units before the gizmo's scale.
constexpr float armLength = 100.0f;
constexpr float shaftHalf = 2.5f;
constexpr float headLength = 25.0f;
constexpr float headHalf = 8.0f;
constexpr float ringRadius = 80.0f;
constexpr float ringHalfWidth = 3.0f;
constexpr int ringSegments = 48;

const char* axisMaterials[] = {"red_widget", "green_widget", "blue_widget"};

// Maps a point given along the handle's own axis (first coordinate) to X, Y or Z.
Ogre::Vector3 onAxis(int axis, float along, float u, float v)
{
    switch (axis) {
    case 0: return {along, u, v};
    case 1: return {v, along, u};
    default: return {u, v, along};
    }
}

void addTriangle(Ogre::ManualObject* mo, const Ogre::Vector3& a, const Ogre::Vector3& b, const Ogre::Vector3& c)
{
    const Ogre::Vector3 n = (b - a).crossProduct(c - a).normalisedCopy();
    for (const Ogre::Vector3& p : {a, b, c}) {
        mo->position(p);
        mo->normal(n);
    }
}

void addQuad(Ogre::ManualObject* mo, const Ogre::Vector3& a, const Ogre::Vector3& b, const Ogre::Vector3& c,
             const Ogre::Vector3& d)
{
    addTriangle(mo, a, b, c);
    addTriangle(mo, a, c, d);
}

// Axis-aligned box from `from` to `to` along the axis, `half` wide across it.
void addBar(Ogre::ManualObject* mo, int axis, float from, float to, float half)
{
    Ogre::Vector3 p[8];
    for (int i = 0; i < 8; ++i)
        p[i] = onAxis(axis, (i & 1) ? to : from, (i & 2) ? half : -half, (i & 4) ? half : -half);
    const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : faces)
        addQuad(mo, p[f[0]], p[f[1]], p[f[2]], p[f[3]]);
}

void addCone(Ogre::ManualObject* mo, int axis, float from, float to, float half)
{
    const Ogre::Vector3 tip = onAxis(axis, to, 0, 0);
    const Ogre::Vector3 b[4] = {onAxis(axis, from, -half, -half), onAxis(axis, from, half, -half),
                                onAxis(axis, from, half, half), onAxis(axis, from, -half, half)};
    for (int i = 0; i < 4; ++i)
        addTriangle(mo, b[i], b[(i + 1) % 4], tip);
    addQuad(mo, b[3], b[2], b[1], b[0]);
}

// Flat band about the axis, seen from both sides.
void addRing(Ogre::ManualObject* mo, int axis)
{
    for (int i = 0; i < ringSegments; ++i) {
        const float a0 = float(2.0 * M_PI * i / ringSegments), a1 = float(2.0 * M_PI * (i + 1) / ringSegments);
        const float r0 = ringRadius - ringHalfWidth, r1 = ringRadius + ringHalfWidth;
        const Ogre::Vector3 p0 = onAxis(axis, 0, r0 * std::cos(a0), r0 * std::sin(a0));
        const Ogre::Vector3 p1 = onAxis(axis, 0, r1 * std::cos(a0), r1 * std::sin(a0));
        const Ogre::Vector3 p2 = onAxis(axis, 0, r1 * std::cos(a1), r1 * std::sin(a1));
        const Ogre::Vector3 p3 = onAxis(axis, 0, r0 * std::cos(a1), r0 * std::sin(a1));
        addQuad(mo, p0, p1, p2, p3);
        addQuad(mo, p3, p2, p1, p0);
    }
}
}  // namespace

// The combined gizmo is found by the selection pick (1) as well as by its own (64).
Gizmo::Gizmo(OgreViewer* viewer_) : queryFlags(64 | 1), viewer(viewer_) {}

Gizmo::~Gizmo()
{
    // Without the scene (the root went first) the objects went with it.
    Ogre::SceneManager* scene = viewer != nullptr && viewer->ogreCommon != nullptr ? viewer->sceneManager : nullptr;
    if (scene != nullptr) {
        for (Ogre::Entity* entity : entities)
            scene->destroyEntity(entity);
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
            scene->destroySceneNode(*it);
        for (const std::string& mesh : meshNames)
            Ogre::MeshManager::getSingleton().remove(mesh, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    }
    entities.clear();
    nodes.clear();
    handleStates.clear();
    handleMaterials.clear();
    meshNames.clear();
}

Ogre::Entity* Gizmo::addHandle(Ogre::SceneNode* parent, const std::string& name, Shape shape, int axis,
                               const std::string& material, int state)
{
    Ogre::SceneManager* scene = viewer->sceneManager;
    Ogre::ManualObject* mo = scene->createManualObject(name + "_MO");
    mo->begin(material, Ogre::RenderOperation::OT_TRIANGLE_LIST);
    switch (shape) {
    case Shape::Arrow:
        addBar(mo, axis, 0.0f, armLength, shaftHalf);
        addCone(mo, axis, armLength, armLength + headLength, headHalf);
        break;
    case Shape::Ring:
        addRing(mo, axis);
        break;
    case Shape::Stick:
        addBar(mo, axis, 0.0f, armLength, shaftHalf);
        addBar(mo, axis, armLength, armLength + 2 * headHalf, headHalf);
        break;
    case Shape::Cube:
        addBar(mo, 0, -headHalf * 1.5f, headHalf * 1.5f, headHalf * 1.5f);
        break;
    }
    mo->end();
    // OGRE keeps one mesh per name in the whole root: the scene's name makes it ours.
    const std::string meshName = scene->getName() + "_" + name + "_Mesh";
    mo->convertToMesh(meshName);
    scene->destroyManualObject(mo);
    meshNames.push_back(meshName);
    Ogre::Entity* entity = scene->createEntity(name, meshName);
    entity->setQueryFlags(queryFlags);
    entity->setRenderQueueGroup(Ogre::RENDER_QUEUE_OVERLAY - 1);  // over the meshes
    parent->attachObject(entity);
    entities.push_back(entity);
    handleStates[entity] = state;
    handleMaterials[entity] = material;
    return entity;
}

void Gizmo::addArrows(const std::string& name)
{
    const char* axisNames[] = {"_X", "_Y", "_Z"};
    for (int axis = 0; axis < 3; ++axis)
        addHandle(node, name + "_Arrow" + axisNames[axis], Shape::Arrow, axis, axisMaterials[axis],
                  TRANSLATE_X + axis);
}

void Gizmo::addRings(Ogre::SceneNode* parent, const std::string& name)
{
    const char* axisNames[] = {"_X", "_Y", "_Z"};
    for (int axis = 0; axis < 3; ++axis)
        addHandle(parent, name + "_Ring" + axisNames[axis], Shape::Ring, axis, axisMaterials[axis], ROTATE_X + axis);
}

void Gizmo::addScaleHandles(const std::string& name)
{
    const char* axisNames[] = {"_X", "_Y", "_Z"};
    for (int axis = 0; axis < 3; ++axis)
        addHandle(node, name + "_Scale" + axisNames[axis], Shape::Stick, axis, axisMaterials[axis],
                  SCALE_X + axis);
    addHandle(node, name + "_ScaleXYZ", Shape::Cube, 0, "yellow_widget", SCALE_XYZ);
}

void Gizmo::createHandles(const std::string& name)
{
    node = viewer->sceneManager->getRootSceneNode()->createChildSceneNode(name + "_Node");
    nodes.push_back(node);
    rotatingNode = node->createChildSceneNode(name + "_RotatingNode");
    nodes.push_back(rotatingNode);
    addArrows(name);
    addRings(rotatingNode, name);
    addScaleHandles(name);
    hide();
}

void Gizmo::setScale(const Ogre::Vector3& scale)
{
    if (node != nullptr)
        node->setScale(scale);
}

void Gizmo::setPosition(const Ogre::Vector3& position)
{
    if (node != nullptr)
        node->setPosition(position);
}

// A ray query also finds hidden objects: a hidden gizmo takes no query flags.
void Gizmo::show()
{
    visible = true;
    if (node != nullptr)
        node->setVisible(true, true);
    for (Ogre::Entity* entity : entities)
        entity->setQueryFlags(queryFlags);
}

void Gizmo::hide()
{
    visible = false;
    if (node != nullptr)
        node->setVisible(false, true);
    for (Ogre::Entity* entity : entities)
        entity->setQueryFlags(0);
}

void Gizmo::setSelectedEntity(Ogre::Entity* entity, const std::string& material)
{
    selectedEntity = entity;
    if (entity != nullptr)
        entity->setMaterialName(material);
}

void Gizmo::restoreSelectedEntityMaterial()
{
    if (selectedEntity == nullptr)
        return;
    auto it = handleMaterials.find(selectedEntity);
    if (it != handleMaterials.end())
        selectedEntity->setMaterialName(it->second);
}

int Gizmo::stateOf(Ogre::Entity* entity) const
{
    auto it = handleStates.find(entity);
    return it == handleStates.end() ? NONE : it->second;
}

const char* Gizmo::stateName(int state)
{
    static const char* names[] = {"NONE",     "TRANSLATE_X", "TRANSLATE_Y", "TRANSLATE_Z",
                                  "ROTATE_X", "ROTATE_Y",    "ROTATE_Z",    "SCALE_X",
                                  "SCALE_Y",  "SCALE_Z",     "SCALE_XYZ"};
    return state >= 0 && state <= SCALE_XYZ ? names[state] : "UNKNOWN";
}

void Gizmo::DescribeState() const { std::cout << "Gizmo state " << stateName(selectionState) << std::endl; }

TranslationGizmo::TranslationGizmo(OgreViewer* viewer_) : Gizmo(viewer_) { queryFlags = 2; }

void TranslationGizmo::createHandles(const std::string& name)
{
    node = viewer->sceneManager->getRootSceneNode()->createChildSceneNode(name + "_Node");
    nodes.push_back(node);
    addArrows(name);
    hide();
}

RotationGizmo::RotationGizmo(OgreViewer* viewer_) : Gizmo(viewer_) { queryFlags = 4; }

void RotationGizmo::createHandles(const std::string& name)
{
    node = viewer->sceneManager->getRootSceneNode()->createChildSceneNode(name + "_Node");
    nodes.push_back(node);
    addRings(node, name);
    ringX = entities[0];
    ringY = entities[1];
    ringZ = entities[2];
    hide();
}

void RotationGizmo::setOrientation(const Ogre::Quaternion& orientation)
{
    if (node != nullptr)
        node->setOrientation(orientation);
}

ScalingGizmo::ScalingGizmo(OgreViewer* viewer_) : Gizmo(viewer_) { queryFlags = 8; }

void ScalingGizmo::createHandles(const std::string& name)
{
    node = viewer->sceneManager->getRootSceneNode()->createChildSceneNode(name + "_Node");
    nodes.push_back(node);
    addScaleHandles(name);
    handleX = entities[0];
    handleY = entities[1];
    handleZ = entities[2];
    handleXYZ = entities[3];
    hide();
}
