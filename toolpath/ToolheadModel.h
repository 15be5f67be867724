#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <OgrePrerequisites.h>
#include <OgreVector.h>

#include "geometry/ProjectMeshList.h"
#include "geometry/StlReader.h"

class OgrePathViewer;

// The printer's head at the playback position: three models read from STL files (at rest,
// extruding, retracting) on one node of the preview's scene. The models are kept by role,
// so a file that failed to load leaves its role empty and never shifts the others. The
// meshes belong to `meshes`; the node and the objects belong to the scene. GUI thread only.
class ToolheadModel : public StlReader<ToolheadModel> {
public:
    enum Role { Rest, Extruding, Retracting, Roles };

    ToolheadModel(OgrePathViewer* viewer, uint32_t index);
    ~ToolheadModel();
    ToolheadModel(const ToolheadModel&) = delete;
    ToolheadModel& operator=(const ToolheadModel&) = delete;

    // Forgets the viewer and the node, empties the model lists and frees the meshes read.
    void reset();
    // Takes the node and the models out of the viewer's scene, while that scene lives;
    // the toolhead then holds nothing.
    void destroySceneObjects();
    // Reads "Extruder.stl", "Extruding.stl" and "Retracting.stl" of `folder` anew.
    void createModels(const std::string& folder);
    // One model of `folder`/`file`; a file that cannot be opened is reported in a critical
    // box on the viewer and leaves nothing behind.
    void loadModel(const std::string& folder, const std::string& file, const std::string& material, uint32_t index);
    // The reader's facet, by axis; coordinates in mm.
    void addStlFacet(double x1, double x2, double x3, double y1, double y2, double y3, double z1, double z2,
                     double z3);

    void show();
    void hide();
    void setPosition(const Ogre::Vector3& position);
    void setScale(const Ogre::Vector3& scale);
    uint8_t isVisible() const { return visible; }
    // Attach (true) or detach the extruding, respectively retracting, model.
    void showExtruding(bool shown);
    void showRetracting(bool shown);

    Ogre::SceneNode* node = nullptr;  // "My_Extruder_" + index, the scene's
    std::map<Ogre::SceneNode*, Ogre::ManualObject*> nodeObjects;
    uint8_t visible = 0;
    uint32_t index = 0;
    OgrePathViewer* viewer = nullptr;
    ProjectMeshList meshes;  // one entry per file that loaded, named by its path
    std::vector<Ogre::ManualObject*> modelObjects;  // the loaded models in load order
    std::vector<Ogre::SceneNode*> builderNodes;
    std::map<Ogre::MovableObject*, std::string> objectMaterials;
    // The model of each role, null when its file failed.
    Ogre::ManualObject* roleObjects[Roles] = {nullptr, nullptr, nullptr};

private:
    void clearModels();
    void destroyModelObjects();
    void attach(Role role, bool shown);
};
