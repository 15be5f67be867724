#pragma once

// The handle work the four gizmo classes share: loading one handle file into a scene
// entity, the facet callback, visibility with query flags, highlighting and teardown.
// Templates over the gizmo class, which has the handle members named alike. For the
// gizmos' .cpp files only.

#include <cstdint>
#include <initializer_list>
#include <string>

#include <Ogre.h>
#include <botan/hash.h>

#include <QMessageBox>
#include <QObject>

#include "app/ResourcePaths.h"
#include "geometry/Log.h"
#include "geometry/MeshModel.h"
#include "viewer/OgreViewer.h"
#include "viewer/SceneMeshBuilder.h"

namespace gizmohandles {

// The construction shared by the gizmos: the SHA-1 of the reader, `reset`, the owner and
// the node `nodeName` under the scene's root.
template <class G>
Ogre::SceneNode* construct(G& g, OgreViewer* viewer, const char* nodeName) {
    g._hash = Botan::HashFunction::create("SHA-1", "");
    g.reset();
    g.viewer = viewer;
    return viewer->sceneManager->getRootSceneNode()->createChildSceneNode(nodeName);
}

// What `reset` clears in every gizmo: owner, node, records, meshes and visibility (the
// entity and material maps stay).
template <class G>
void resetRecords(G& g) {
    g.viewer = nullptr;
    g.gizmoNode = nullptr;
    g.objectStates.clear();
    g.handleObjects.clear();
    g.buildNodes.clear();
    ProjectMeshList gone;
    gone.entries.swap(g.meshList.entries);
    g.visible = false;
}

// Empties the records of the handles loaded before (their scene objects stay).
template <class G>
void forgetHandles(G& g) {
    g.objectStates.clear();
    g.entityStates.clear();
    g.handleObjects.clear();
    g.handleEntities.clear();
    g.buildNodes.clear();
    ProjectMeshList gone;
    gone.entries.swap(g.meshList.entries);
}

// Reads folder/fileName into a new mesh entry and turns it into an entity under the
// scene's root, not attached. Null when the file cannot be opened (after the message box
// titled `title`) or holds no facet.
template <class G>
Ogre::Entity* loadHandle(G& g, const std::string& folder, const std::string& fileName,
                         uint32_t handleState, const std::string& material, uint32_t builderFlags,
                         const char* title) {
    const std::string path = folder + "/" + fileName;
    ProjectMeshEntry entry;
    entry.name = path;
    entry.mesh = new MeshModel;
    g.meshList.entries.push_back(entry);
    // named by the relative path, read from the resource folder
    const bool opened = g.readStlFile(ResourcePaths::file(path).c_str()) != -1;
    if (!opened || g.meshList.entries.back().mesh->triangles.empty()) {
        if (!opened)
            QMessageBox::critical(
                g.viewer, QObject::tr(title),
                QObject::tr("Cannot open the following file %1").arg(QString::fromStdString(path)),
                QMessageBox::Ok);
        else
            SLOG_WARNING(View) << "loadObjectHelper " << path << " holds no facet, skipped";
        delete g.meshList.entries.back().mesh;
        g.meshList.entries.pop_back();
        return nullptr;
    }
    Ogre::SceneManager* scene = g.viewer->sceneManager;
    SceneMeshBuilder builder;
    builder.build(scene, *g.meshList.entries.back().mesh, g.builtMaterials, material, material,
                  path + "_ManualObject", path + "_SceneNode", 0.01, builderFlags, nullptr, nullptr,
                  g.builtNormals);
    g.handleObjects.push_back(builder.object);
    g.buildNodes.push_back(builder.node);
    builder.node->detachAllObjects();
    g.objectStates[builder.object] = handleState;
    // Mesh names are global to the root: the scene's name keeps every viewer's own.
    const std::string meshName = scene->getName() + "/" + path + "_Mesh";
    builder.object->convertToMesh(meshName,
                                  Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    Ogre::Entity* entity = scene->createEntity(path + "_Entity", meshName);
    entity->setMaterialName(material, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    g.handleEntities.push_back(entity);
    g.entityStates[entity] = handleState;
    g.entityMaterials[entity] = material;
    return entity;
}

// Hangs a loaded handle on `node` and hides the gizmo; says whether there was one.
template <class G>
bool attachHandle(G& g, Ogre::SceneNode* node, Ogre::Entity* entity) {
    if (entity == nullptr) return false;
    node->attachObject(entity);
    g.hide();
    return true;
}

template <class G>
void addFacet(G& g, double x1, double x2, double x3, double y1, double y2, double y3, double z1,
              double z2, double z3) {
    const double f = g.viewer->unitFactor;
    MeshModel& mesh = *g.meshList.entries.back().mesh;
    mesh.triangles.push_back(
        {x1 * f, y1 * f, z1 * f, x2 * f, y2 * f, z2 * f, x3 * f, y3 * f, z3 * f});
    mesh.box.extendTriangle(x1 * f, x2 * f, x3 * f, y1 * f, y2 * f, y3 * f, z1 * f, z2 * f, z3 * f);
}

// Shows or hides `node` with everything below it. A ray query meets hidden objects too,
// so hidden handles take no query flags and shown ones `shownFlags`.
template <class G>
void setShown(G& g, Ogre::SceneNode* node, bool shown, uint32_t shownFlags) {
    g.visible = shown;
    if (node != nullptr) node->setVisible(shown, true);
    for (Ogre::Entity* entity : g.handleEntities) entity->setQueryFlags(shown ? shownFlags : 0);
}

template <class G>
void setSelected(G& g, Ogre::Entity* entity, const std::string& material) {
    g.selectedEntity = entity;
    if (entity != nullptr)
        entity->setMaterialName(material,
                                Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
}

template <class G>
void restoreSelected(G& g) {
    if (g.selectedEntity == nullptr) return;
    const auto found = g.entityMaterials.find(g.selectedEntity);
    if (found != g.entityMaterials.end())
        g.selectedEntity->setMaterialName(
            found->second, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
}

// "DescribeState : BEGIN ", the state's name when `names` has one, "DescribeState : END ".
template <size_t N>
void describe(uint32_t state, const char* const (&names)[N]) {
    SLOG_DEBUG(View) << "DescribeState : BEGIN \n"
                     << (state < N ? std::string(names[state]) + "\n" : std::string())
                     << "DescribeState : END ";
}

// Destroys the handles' entities, built objects, normals objects, build nodes, meshes and
// the gizmo's own nodes while the viewer's scene lives (once the root is gone they went
// with it).
template <class G>
void destroyHandles(G& g, std::initializer_list<Ogre::SceneNode*> ownNodes) {
    Ogre::SceneManager* scene =
        g.viewer != nullptr && g.viewer->ogreCommon != nullptr ? g.viewer->sceneManager : nullptr;
    if (scene == nullptr) return;
    for (const auto& record : g.entityMaterials) {
        const std::string mesh = record.first->getMesh()->getName();
        scene->destroyEntity(record.first);
        Ogre::MeshManager::getSingleton().remove(
            mesh, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    }
    for (const auto& record : g.builtMaterials) scene->destroyMovableObject(record.first);
    for (const auto& record : g.builtNormals) {
        scene->destroyManualObject(record.second);
        scene->destroySceneNode(record.first);
    }
    for (Ogre::SceneNode* node : ownNodes)
        if (node != nullptr) scene->destroySceneNode(node);
}

}  // namespace gizmohandles
