/*
 * Loads the toolhead's STL models, builds a scene object from each file and moves, shows or swaps
 * the objects on a single scene node. Loading pushes an empty mesh onto `meshes`; the STL reader
 * hands over facets that fill this last entry, and the scene builder turns it into an object that
 * is moved to the toolhead's own node. Other containers hold plain pointers to what is in the
 * scene, so the scene objects have to be destroyed before these are emptied.
 */
#include "toolpath/ToolheadModel.h"

#include <algorithm>

#include <botan/hash.h>

#include <Ogre.h>

#include <QCoreApplication>
#include <QMessageBox>

#include "app/ResourcePaths.h"
#include "geometry/Log.h"
#include "geometry/MeshModel.h"
#include "toolpath/OgrePathViewer.h"
#include "viewer/SceneMeshBuilder.h"

namespace {

struct ModelFile {
    const char* file;
    const char* material;
};

// Indexed by Role, so the order has to follow the enumerators Rest, Extruding, Retracting;
// loadModel finds a model's role from its place here.
const ModelFile kModelFiles[ToolheadModel::Roles] = {
    {"Extruder.stl", "red_widget_ORIGINAL"},
    {"Extruding.stl", "green_widget"},
    {"Retracting.stl", "blue_widget"},
};

// Frees what the last entry owns, then drops it.
void dropLastEntry(ProjectMeshList& list)
{
    ProjectMeshEntry& entry = list.entries.back();
    delete entry.mesh;
    entry.mesh = nullptr;
    list.entries.pop_back();
}

}  // namespace

ToolheadModel::ToolheadModel(OgrePathViewer* viewer_, uint32_t index_)
{
    _hash = Botan::HashFunction::create("SHA-1");
    // Has to come before the assignments below, since it sets viewer and node back to null.
    reset();
    viewer = viewer_;
    index = index_;
    if (viewer != nullptr && viewer->sceneManager != nullptr)
        node = viewer->sceneManager->getRootSceneNode()->createChildSceneNode("My_Extruder_" + std::to_string(index));
}

ToolheadModel::~ToolheadModel()
{
    // the scene keeps its node and objects; the meshes go with `meshes`
    modelObjects.clear();
    builderNodes.clear();
}

// Drops the pointers to scene objects and frees the meshes, but takes nothing out of the scene;
// destroyModelObjects does that first.
void ToolheadModel::clearModels()
{
    modelObjects.clear();
    builderNodes.clear();
    std::fill(std::begin(roleObjects), std::end(roleObjects), nullptr);
    while (!meshes.entries.empty())
        dropLastEntry(meshes);
}

void ToolheadModel::reset()
{
    viewer = nullptr;
    node = nullptr;
    clearModels();
    visible = 0;
}

void ToolheadModel::destroyModelObjects()
{
    // Without a viewer or scene manager nothing is destroyed and only the containers are emptied.
    Ogre::SceneManager* scene = viewer != nullptr ? viewer->sceneManager : nullptr;
    if (scene != nullptr) {
        for (Ogre::ManualObject* object : modelObjects)
            scene->destroyManualObject(object);
        for (Ogre::SceneNode* builderNode : builderNodes)
            scene->destroySceneNode(builderNode);
        for (auto& [builderNode, normals] : nodeObjects)
            if (normals != nullptr)
                scene->destroyManualObject(normals);
    }
    nodeObjects.clear();
    objectMaterials.clear();
    clearModels();
}

void ToolheadModel::destroySceneObjects()
{
    destroyModelObjects();
    if (viewer != nullptr && viewer->sceneManager != nullptr && node != nullptr)
        viewer->sceneManager->destroySceneNode(node);
    node = nullptr;
}

void ToolheadModel::createModels(const std::string& folder)
{
    // the models of an earlier call leave the scene: their names are taken again
    destroyModelObjects();
    for (const ModelFile& model : kModelFiles)
        loadModel(folder, model.file, model.material, index);
}

void ToolheadModel::loadModel(const std::string& folder, const std::string& file, const std::string& material,
                              uint32_t i)
{
    if (viewer == nullptr || viewer->sceneManager == nullptr || node == nullptr)
        return;
    // 1. - 3.
    const std::string path = folder + "/" + file;
    // The entry is in the list before the file is read because addStlFacet writes to the last
    // entry; both failure paths below take it out again, mesh included.
    ProjectMeshEntry entry;
    entry.name = path;
    entry.mesh = new MeshModel;
    meshes.entries.push_back(entry);
    // 4.
    // named by the relative path, read from the resource folder
    if (readStlFile(ResourcePaths::file(path).c_str()) == -1) {
        dropLastEntry(meshes);
        QMessageBox::critical(
            viewer, QCoreApplication::translate("ToolheadModel", "Toolpath: cannot open STL file"),
            QCoreApplication::translate("ToolheadModel", "Cannot open the following file %1")
                .arg(QString::fromStdString(path)),
            QMessageBox::Ok);
        return;
    }
    meshes.entries.back().sha1 = _sha1;
    // 5.
    SceneMeshBuilder builder;
    const std::string n = std::to_string(i);
    try {
        // Names carry the path and the index: folder "extruder" and index 0 give
        // "extruder/Extruder.stl_ManualObject_0". The scale divides by modelScale because
        // addStlFacet multiplied the coordinates by it.
        builder.build(viewer->sceneManager, *meshes.entries.back().mesh, objectMaterials, material, material,
                      path + "_ManualObject_" + n, path + "_SceneNode_" + n, viewer->sceneScale / viewer->modelScale,
                      16, nullptr, nullptr, nodeObjects);
    } catch (const Ogre::Exception& e) {
        // a name already taken in this scene (a second toolhead of one index)
        SLOG_ERROR(View) << "ToolheadModel::loadModel " << path << " : " << e.getDescription();
        dropLastEntry(meshes);
        return;
    }
    // 6.
    modelObjects.push_back(builder.object);
    builderNodes.push_back(builder.node);
    // An Ogre object can hang on one node only and attaching it twice throws, so it leaves the
    // builder's node before joining the toolhead's.
    builder.node->detachAllObjects();
    node->attachObject(builder.object);
    for (int role = 0; role < Roles; ++role)
        if (file == kModelFiles[role].file)
            roleObjects[role] = builder.object;
    // Each load leaves the toolhead hidden, so show() has to follow the last one.
    node->setVisible(false, true);
    visible = 0;
}

// Each argument triple holds one axis of the three corners: x1, x2, x3 are x values, not one
// corner. With a modelScale of 1000 a corner at x = 2.5 is stored as 2500.
void ToolheadModel::addStlFacet(double x1, double x2, double x3, double y1, double y2, double y3, double z1,
                                double z2, double z3)
{
    if (meshes.entries.empty() || meshes.entries.back().mesh == nullptr)
        return;
    const double s = viewer != nullptr ? viewer->modelScale : 1000.0;
    MeshModel& mesh = *meshes.entries.back().mesh;
    MeshTriangle t;
    t.x0 = x1 * s, t.y0 = y1 * s, t.z0 = z1 * s;
    t.x1 = x2 * s, t.y1 = y2 * s, t.z1 = z2 * s;
    t.x2 = x3 * s, t.y2 = y3 * s, t.z2 = z3 * s;
    mesh.triangles.push_back(t);
    mesh.box.extendTriangle(t.x0, t.x1, t.x2, t.y0, t.y1, t.y2, t.z0, t.z1, t.z2);
}

void ToolheadModel::show()
{
    if (node != nullptr)
        node->setVisible(true, true);
    visible = 1;
}

void ToolheadModel::hide()
{
    if (node != nullptr)
        node->setVisible(false, true);
    visible = 0;
}

void ToolheadModel::setPosition(const Ogre::Vector3& position)
{
    if (node != nullptr)
        node->setPosition(position);
}

void ToolheadModel::setScale(const Ogre::Vector3& scale)
{
    if (node != nullptr)
        node->setScale(scale);
}

// Asks the object for its parent node first, so repeating a call with the same flag changes
// nothing; a role whose file failed is skipped. `role` has to be below Roles.
void ToolheadModel::attach(Role role, bool shown)
{
    Ogre::ManualObject* object = roleObjects[role];
    if (node == nullptr || object == nullptr)
        return;
    const bool attached = object->getParentSceneNode() == node;
    if (shown && !attached)
        node->attachObject(object);
    else if (!shown && attached)
        node->detachObject(object);
}

void ToolheadModel::showExtruding(bool shown) { attach(Extruding, shown); }

void ToolheadModel::showRetracting(bool shown) { attach(Retracting, shown); }
